#include "StringForms.h"

#include "VariantKinds.h"

#include <QVariant>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

// These readers run for every key of every graphic a page holds, so they scan the UTF-16 text by hand
// and hand only the ASCII span of the number to std::from_chars: no regular expression, no locale,
// no allocation for ordinary numbers.

namespace {

bool isSpace(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(c);
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

const char16_t *skipSpace(const char16_t *p, const char16_t *end)
{
    while (p < end && isSpace(*p))
        ++p;
    return p;
}

// The extent of a decimal floating number at p: [sign] digits [. digits] [(e|E) [sign] digits], at
// least one mantissa digit. Answers p when there is none.
struct FloatSpan {
    const char16_t *end = nullptr;
    bool negative = false;
    const char16_t *mantissa = nullptr;  // after the sign
    // Decimal exponent of the leading significant digit, used only to tell overflow from underflow.
    long long magnitude = 0;
    bool allZero = true;
};

FloatSpan scanFloat(const char16_t *p, const char16_t *end)
{
    FloatSpan span;
    span.end = p;
    const char16_t *q = p;
    if (q < end && (*q == u'+' || *q == u'-')) {
        span.negative = *q == u'-';
        ++q;
    }
    span.mantissa = q;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    bool seenDigit = false;
    while (q < end && isDigit(*q)) {
        if (*q != u'0' || !span.allZero) {
            span.allZero = false;
            ++integerDigits;
        }
        seenDigit = true;
        ++q;
    }
    if (q < end && *q == u'.') {
        ++q;
        while (q < end && isDigit(*q)) {
            if (span.allZero) {
                if (*q == u'0')
                    ++leadingFractionZeros;
                else
                    span.allZero = false;
            }
            seenDigit = true;
            ++q;
        }
    }
    if (!seenDigit)
        return span;
    long long exponent = 0;
    if (q < end && (*q == u'e' || *q == u'E')) {
        const char16_t *e = q + 1;
        bool negativeExponent = false;
        if (e < end && (*e == u'+' || *e == u'-')) {
            negativeExponent = *e == u'-';
            ++e;
        }
        if (e < end && isDigit(*e)) {
            while (e < end && isDigit(*e)) {
                if (exponent < 1000000000)
                    exponent = exponent * 10 + (*e - u'0');
                ++e;
            }
            if (negativeExponent)
                exponent = -exponent;
            q = e;
        }
    }
    span.magnitude = (integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1)) + exponent;
    span.end = q;
    return span;
}

template<typename Real>
Real convertSpan(const FloatSpan &span)
{
    // from_chars takes no '+' sign; the span is ASCII, so it narrows losslessly.
    const qsizetype length = span.end - span.mantissa;
    char small[128];
    std::string large;
    char *chars = small;
    if (length > qsizetype(sizeof small)) {
        large.resize(size_t(length));
        chars = large.data();
    }
    for (qsizetype i = 0; i < length; ++i)
        chars[i] = char(span.mantissa[i]);
    Real value = 0;
    const auto result = std::from_chars(chars, chars + length, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        value = (!span.allZero && span.magnitude > 0) ? std::numeric_limits<Real>::infinity() : Real(0);
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return span.negative ? -value : value;
}

template<typename Real>
Real leadingFloat(const QString &text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = p + text.size();
    p = skipSpace(p, end);
    const FloatSpan span = scanFloat(p, end);
    if (span.end == p)
        return 0;
    return convertSpan<Real>(span);
}

// [sign] digits at p, saturating at the qint64 range. Answers false when there are no digits.
bool scanInteger(const char16_t *&p, const char16_t *end, qint64 *value)
{
    const char16_t *q = p;
    bool negative = false;
    if (q < end && (*q == u'+' || *q == u'-')) {
        negative = *q == u'-';
        ++q;
    }
    if (q >= end || !isDigit(*q))
        return false;
    // Accumulate as a negative number so that the qint64 minimum is reachable.
    qint64 accumulated = 0;
    bool saturated = false;
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    while (q < end && isDigit(*q)) {
        const int digit = *q - u'0';
        if (!saturated) {
            if (accumulated < (minimum + digit) / 10)
                saturated = true;
            else
                accumulated = accumulated * 10 - digit;
        }
        ++q;
    }
    if (saturated)
        *value = negative ? minimum : std::numeric_limits<qint64>::max();
    else if (negative)
        *value = accumulated;
    else
        *value = accumulated == minimum ? std::numeric_limits<qint64>::max() : -accumulated;
    p = q;
    return true;
}

// Fills numbers[0..count) with the numbers found in text, in order, 0 for those missing.
void scanNumbers(const QString &text, double *numbers, int count)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = p + text.size();
    int found = 0;
    while (p < end && found < count) {
        const char16_t c = *p;
        if (isDigit(c) || c == u'.' || c == u'+' || c == u'-') {
            const FloatSpan span = scanFloat(p, end);
            if (span.end != p) {
                numbers[found++] = convertSpan<double>(span);
                p = span.end;
                continue;
            }
        }
        ++p;
    }
    for (int i = found; i < count; ++i)
        numbers[i] = 0;
}

// The shortest digits that read back to the same value, laid out the way "%.17g" lays numbers out:
// plain decimal for exponents from -4 to 16, scientific beyond ("1000000", "0.0001", "1e-05", "1e+20").
template<typename Real>
char *writeShortest(char *first, char *last, Real value)
{
    if (std::isnan(value)) {
        // to_chars writes "-nan" for a NaN with its sign bit set; a NaN has no sign worth keeping.
        constexpr char nan[] = {'n', 'a', 'n'};
        return std::copy(nan, nan + sizeof nan, first);
    }
    if (!std::isfinite(value))
        return std::to_chars(first, last, value).ptr;
    const auto scientific = std::to_chars(first, last, value, std::chars_format::scientific);
    // The exponent follows the 'e' of the scientific form.
    const char *e = std::find(first, scientific.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), scientific.ptr, exponent);
    if (exponent < -4 || exponent >= 17)
        return scientific.ptr;
    return std::to_chars(first, last, value, std::chars_format::fixed).ptr;
}

// Appends the shortest round-trip form of value; negative zero is written as "0".
void appendDouble(std::string &out, double value)
{
    if (value == 0) {
        out += '0';
        return;
    }
    char buffer[64];
    out.append(buffer, writeShortest(buffer, buffer + sizeof buffer, value));
}

// The same into a buffer with at least 64 bytes of room left; answers the end of what it wrote.
char *appendDouble(char *out, double value)
{
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    return writeShortest(out, out + 64, value);
}

char *appendText(char *out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

QString latin1(const std::string &text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QString fixedText(double value, int precision)
{
    // Large enough for the widest double in fixed notation (309 integer digits) and six decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return QString::asprintf(precision == 2 ? "%.2f" : "%f", value);  // not reached
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// A page's settings are mostly small whole numbers: their texts are made once and shared, so that a
// save neither allocates nor frees a string for each of them.
constexpr int kSharedWholeMax = 10;

QString fixed(double value, int precision)
{
    if ((precision == 2 || precision == 6) && value >= 0 && value <= kSharedWholeMax && !std::signbit(value)
        && value == std::floor(value)) {
        static const auto shared = [] {
            std::array<std::array<QString, kSharedWholeMax + 1>, 2> texts;
            for (int i = 0; i <= kSharedWholeMax; ++i) {
                texts[0][i] = fixedText(double(i), 2);
                texts[1][i] = fixedText(double(i), 6);
            }
            return texts;
        }();
        return shared[precision == 6][int(value)];
    }
    return fixedText(value, precision);
}

QString integerText(qint64 value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

QString stringFromRect(const QRectF &rect)
{
    // Most graphics keep a few empty rectangles (crops and groups they do not have).
    if (rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0) {
        static const QString empty = QStringLiteral("{{0, 0}, {0, 0}}");
        return empty;
    }
    char buffer[4 * 64 + 16];
    char *out = appendText(buffer, "{{");
    out = appendDouble(out, rect.x());
    out = appendText(out, ", ");
    out = appendDouble(out, rect.y());
    out = appendText(out, "}, {");
    out = appendDouble(out, rect.width());
    out = appendText(out, ", ");
    out = appendDouble(out, rect.height());
    out = appendText(out, "}}");
    return QString::fromLatin1(buffer, out - buffer);
}

QString stringFromPoint(const QPointF &point)
{
    std::string out = "{";
    appendDouble(out, point.x());
    out += ", ";
    appendDouble(out, point.y());
    out += '}';
    return latin1(out);
}

QString stringFromSize(const QSizeF &size)
{
    std::string out = "{";
    appendDouble(out, size.width());
    out += ", ";
    appendDouble(out, size.height());
    out += '}';
    return latin1(out);
}

QString stringFromRange(const TextRange &range)
{
    return QLatin1Char('{') + formatInt(range.location) + QLatin1String(", ") + formatInt(range.length)
        + QLatin1Char('}');
}

QRectF rectFromString(const QString &text)
{
    double n[4];
    scanNumbers(text, n, 4);
    return QRectF(n[0], n[1], n[2], n[3]);
}

QPointF pointFromString(const QString &text)
{
    double n[2];
    scanNumbers(text, n, 2);
    return QPointF(n[0], n[1]);
}

QSizeF sizeFromString(const QString &text)
{
    double n[2];
    scanNumbers(text, n, 2);
    return QSizeF(n[0], n[1]);
}

TextRange rangeFromString(const QString &text)
{
    qint64 n[2] = {0, 0};
    int found = 0;
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = p + text.size();
    while (p < end && found < 2) {
        if (!scanInteger(p, end, &n[found]))
            ++p;
        else
            ++found;
    }
    return TextRange{n[0], n[1]};
}

QString stringFromDouble(double value)
{
    char buffer[64];
    return QString::fromLatin1(buffer, writeShortest(buffer, buffer + sizeof buffer, value) - buffer);
}

QString stringFromFloat(float value)
{
    char buffer[64];
    return QString::fromLatin1(buffer, writeShortest(buffer, buffer + sizeof buffer, value) - buffer);
}

char *writeStringFromDouble(char *first, char *last, double value) { return writeShortest(first, last, value); }

char *writeStringFromFloat(char *first, char *last, float value) { return writeShortest(first, last, value); }

QString formatInt(qint64 value)
{
    // Shared like the small whole numbers of fixed().
    constexpr qint64 lowest = -16, highest = 255;
    if (value >= lowest && value <= highest) {
        static const auto shared = [] {
            std::array<QString, highest - lowest + 1> texts;
            for (qint64 i = lowest; i <= highest; ++i)
                texts[size_t(i - lowest)] = integerText(i);
            return texts;
        }();
        return shared[size_t(value - lowest)];
    }
    return integerText(value);
}

QString format2f(double value) { return fixed(value, 2); }

QString format6f(double value) { return fixed(value, 6); }

int intValue(const QString &text)
{
    const qint64 value = longLongValue(text);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

qint64 longLongValue(const QString &text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = p + text.size();
    p = skipSpace(p, end);
    qint64 value = 0;
    scanInteger(p, end, &value);
    return value;
}

float floatValue(const QString &text) { return leadingFloat<float>(text); }

double doubleValue(const QString &text) { return leadingFloat<double>(text); }

bool boolValue(const QString &text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = p + text.size();
    p = skipSpace(p, end);
    if (p < end && (*p == u'+' || *p == u'-'))
        ++p;
    while (p < end && *p == u'0')
        ++p;
    if (p >= end)
        return false;
    const char16_t c = *p;
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

namespace {

template<typename Integer>
Integer saturate(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds as doubles: the maximum rounds up to 2^63 (or 2^31 exactly), so compare with >=.
    constexpr double high = double(std::numeric_limits<Integer>::max());
    constexpr double low = double(std::numeric_limits<Integer>::min());
    if (value >= high)
        return std::numeric_limits<Integer>::max();
    if (value <= low)
        return std::numeric_limits<Integer>::min();
    return Integer(value);
}

bool isString(const QVariant &value) { return value.metaType().id() == QMetaType::QString; }

bool isNumber(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::Bool || VariantKinds::isInteger(id) || VariantKinds::isReal(id);
}

bool isUnsignedWide(const QVariant &value) { return VariantKinds::isWideUnsigned(value.metaType().id()); }

bool isReal(const QVariant &value) { return VariantKinds::isReal(value.metaType().id()); }

}  // namespace

int intValue(const QVariant &value)
{
    if (isString(value))
        return intValue(value.toString());
    if (!isNumber(value))
        return 0;
    if (isReal(value))
        return saturate<int>(value.toDouble());
    if (isUnsignedWide(value)) {
        const qulonglong wide = value.toULongLong();
        return wide > qulonglong(INT_MAX) ? INT_MAX : int(wide);
    }
    const qlonglong wide = value.toLongLong();
    return wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : int(wide);
}

float floatValue(const QVariant &value)
{
    if (isString(value))
        return floatValue(value.toString());
    if (!isNumber(value))
        return 0;
    if (value.metaType().id() == QMetaType::Float)
        return value.toFloat();
    // Narrowing a double beyond the float range is undefined; the platform answers infinity.
    const double wide = doubleValue(value);
    if (std::fabs(wide) > double(std::numeric_limits<float>::max()))
        return wide > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(wide);
}

double doubleValue(const QVariant &value)
{
    if (isString(value))
        return doubleValue(value.toString());
    if (!isNumber(value))
        return 0;
    if (isUnsignedWide(value))
        return double(value.toULongLong());
    if (isReal(value))
        return value.toDouble();
    return double(value.toLongLong());
}
