#pragma once
// The platform's text forms of geometry and numbers, always in the C locale.
//   rectangle "{{x, y}, {w, h}}", point "{x, y}", size "{w, h}", range "{location, length}"
// Numbers inside are written with %.17g-style shortest round-trip ("10", "2.5", "-0.333...").
// The parse is lenient the way the platform's is: it scans for numbers, skipping anything else,
// takes as many as it needs and uses 0 for missing ones; garbage gives the zero value.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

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

// Shortest text that reads back to the same double ("0.1", "1e+20"), C locale.
QString stringFromDouble(double value);

// Number forms used in stored files: "%d", "%.2f", "%f" (C locale, whatever the user's locale is).
QString formatInt(qint64 value);
QString format2f(double value);
QString format6f(double value);

// Readers that take the leading number the way the platform's string accessors do: leading white space
// skipped, optional sign, digits; "300 dpi" reads 300, no number reads 0. intValue saturates at the int range.
int intValue(const QString &text);
qint64 longLongValue(const QString &text);
float floatValue(const QString &text);     // single precision, as stored numbers are read back
double doubleValue(const QString &text);
// "YES", "Y", "true", "T" (any case) or a non-zero leading integer are true.
bool boolValue(const QString &text);
// The stored flag rule: true only for a string exactly "YES".
inline bool flagValue(const QString &text) { return text == QLatin1String("YES"); }
inline QString flagString(bool value) { return value ? QStringLiteral("YES") : QStringLiteral("NO"); }

// The same readers over a QVariant holding a string or a number (numbers convert directly).
int intValue(const QVariant &value);
float floatValue(const QVariant &value);
double doubleValue(const QVariant &value);
