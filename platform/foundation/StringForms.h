#pragma once
// The platform's text forms of geometry and numbers, always in the C locale.
//   rectangle "{{x, y}, {w, h}}", point "{x, y}", size "{w, h}", range "{location, length}"
// Numbers inside are written in the shortest form that reads back to the same double, in plain decimal
// for decimal exponents -4 to 16 and in scientific form beyond, as "%.17g" chooses ("10", "2.5",
// "-0.3333333333333333", "1000000", "1e-06", "1e+20"); negative zero is written "0".
// The parse is lenient the way the platform's is: it scans for numbers, skipping anything else,
// takes as many as it needs and uses 0 for missing ones; garbage gives the zero value. A number that
// overflows a double reads as ±infinity, one that underflows as 0. Range parts are integers (a sign
// and digits; anything else separates them) and saturate at the qint64 range.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QVariant;

struct TextRange {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const TextRange &) const = default;
};

QString stringFromRect(const QRectF &rect);
QString stringFromPoint(const QPointF &point);
QString stringFromSize(const QSizeF &size);
QString stringFromRange(const TextRange &range);
QRectF rectFromString(const QString &text);
QPointF pointFromString(const QString &text);
QSizeF sizeFromString(const QString &text);
TextRange rangeFromString(const QString &text);

// Shortest text that reads back to the same double ("0.1", "1e+20"), C locale, laid out as above
// ("-0" stays); "nan", "inf", "-inf" for the values that have no number form.
QString stringFromDouble(double value);
QString stringFromFloat(float value);  // the same for single precision: 2.35f gives "2.35"
// The same texts written into [first, last), which must hold 32 characters; answers the end of the text.
// For writers that build their output in a byte buffer.
char *writeStringFromDouble(char *first, char *last, double value);
char *writeStringFromFloat(char *first, char *last, float value);

// Number forms used in stored files: "%d", "%.2f", "%f" (C locale, whatever the user's locale is).
QString formatInt(qint64 value);
QString format2f(double value);
QString format6f(double value);

// Readers that take the leading number the way the platform's string accessors do: leading white space
// skipped, optional sign, digits, and for the floating ones an optional fraction and exponent;
// "300 dpi" reads 300, no number reads 0. intValue saturates at the int range, longLongValue at the
// qint64 range; the floating ones read ±infinity on overflow and 0 on underflow.
int intValue(const QString &text);
qint64 longLongValue(const QString &text);
float floatValue(const QString &text);     // single precision, as stored numbers are read back
double doubleValue(const QString &text);
// After leading white space, an optional sign and any zeros: true when the next character is one of
// "YyTt" or a digit 1 to 9 ("YES", "yes", "true", "T", "1", "-5" are true; "NO", "0", "0.5", "" false).
bool boolValue(const QString &text);
// The stored flag rule: true only for a string exactly "YES".
inline bool flagValue(const QString &text) { return text == QLatin1String("YES"); }
inline QString flagString(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }

// The same readers over a QVariant holding a string or a number (numbers convert directly, a real
// truncates toward zero and saturates, NaN gives 0); any other kind reads 0.
int intValue(const QVariant &value);
float floatValue(const QVariant &value);
double doubleValue(const QVariant &value);
