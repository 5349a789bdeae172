#pragma once
// The text of the XML form's scalar elements turned into values. Both XML readers use these, the byte
// reader over UTF-8 (char) and the stream reader over UTF-16 (char16_t), so that the two agree on
// every value.
#include "PropertyList.h"
#include "StringForms.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace PropertyList::xml {

template<typename Char>
constexpr bool isSpace(Char c)
{
    return c == Char(' ') || c == Char('\t') || c == Char('\n') || c == Char('\r');
}

template<typename Char>
std::basic_string_view<Char> trimmed(std::basic_string_view<Char> text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

template<typename Char>
constexpr bool isDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// Decimal, optionally signed, surrounded by XML white space: qint64, or quint64 above its range.
template<typename Char>
bool parseInteger(std::basic_string_view<Char> text, QVariant *out)
{
    text = trimmed(text);
    char buffer[32];
    if (text.empty() || text.size() >= sizeof buffer)
        return false;
    size_t i = 0, n = 0;
    if (text[0] == Char('+') || text[0] == Char('-')) {
        if (text[0] == Char('-'))
            buffer[n++] = '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return false;
        buffer[n++] = char(text[i]);
    }
    qint64 value = 0;
    const auto result = std::from_chars(buffer, buffer + n, value);
    if (result.ec == std::errc() && result.ptr == buffer + n) {
        *out = QVariant::fromValue<qint64>(value);
        return true;
    }
    if (buffer[0] != '-') {
        quint64 unsignedValue = 0;
        const auto wide = std::from_chars(buffer, buffer + n, unsignedValue);
        if (wide.ec == std::errc() && wide.ptr == buffer + n) {
            *out = QVariant::fromValue<quint64>(unsignedValue);
            return true;
        }
    }
    return false;
}

// text equals word (lower-case ASCII) ignoring case.
template<typename Char>
bool equalsIgnoringCase(std::basic_string_view<Char> text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        Char c = text[i];
        if (c >= Char('A') && c <= Char('Z'))
            c = Char(c - Char('A') + Char('a'));
        if (c != Char(word[i]))
            return false;
    }
    return true;
}

template<typename Char>
bool parseReal(std::basic_string_view<Char> text, double *out)
{
    text = trimmed(text);
    auto is = [&](std::string_view word) { return equalsIgnoringCase(text, word); };
    if (is("nan")) {
        *out = std::nan("");
        return true;
    }
    if (is("inf") || is("+inf") || is("infinity") || is("+infinity")) {
        *out = HUGE_VAL;
        return true;
    }
    if (is("-inf") || is("-infinity")) {
        *out = -HUGE_VAL;
        return true;
    }
    // [sign] digits [. digits] [(e|E) [sign] digits], at least one mantissa digit, nothing else.
    size_t i = 0;
    const size_t n = text.size();
    auto digits = [&]() {
        const size_t from = i;
        while (i < n && isDigit(text[i]))
            ++i;
        return i - from;
    };
    if (i < n && (text[i] == Char('+') || text[i] == Char('-')))
        ++i;
    size_t mantissa = digits();
    if (i < n && text[i] == Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == Char('e') || text[i] == Char('E'))) {
        ++i;
        if (i < n && (text[i] == Char('+') || text[i] == Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != n)
        return false;
    // The text is ASCII now; the platform's reader gives overflow and underflow their usual meaning.
    char16_t buffer[64];
    if (n <= std::size(buffer)) {
        for (size_t k = 0; k < n; ++k)
            buffer[k] = char16_t(text[k]);
        *out = doubleValue(QString::fromRawData(reinterpret_cast<const QChar *>(buffer), qsizetype(n)));
    } else {
        QString wide(qsizetype(n), Qt::Uninitialized);
        for (size_t k = 0; k < n; ++k)
            wide[qsizetype(k)] = QChar(char16_t(text[k]));
        *out = doubleValue(wide);
    }
    return true;
}

template<typename Char>
bool twoDigits(std::basic_string_view<Char> text, size_t at, int *value)
{
    const Char a = text[at], b = text[at + 1];
    if (!isDigit(a) || !isDigit(b))
        return false;
    *value = int(a - Char('0')) * 10 + int(b - Char('0'));
    return true;
}

// yyyy-MM-ddTHH:mm:ssZ, in UTC.
template<typename Char>
bool parseDate(std::basic_string_view<Char> text, QDateTime *out)
{
    text = trimmed(text);
    if (text.size() != 20 || text[4] != Char('-') || text[7] != Char('-') || text[10] != Char('T')
        || text[13] != Char(':') || text[16] != Char(':') || text[19] != Char('Z'))
        return false;
    int y1, y2, month, day, hour, minute, second;
    if (!twoDigits(text, 0, &y1) || !twoDigits(text, 2, &y2) || !twoDigits(text, 5, &month)
        || !twoDigits(text, 8, &day) || !twoDigits(text, 11, &hour) || !twoDigits(text, 14, &minute)
        || !twoDigits(text, 17, &second))
        return false;
    const QDate date(y1 * 100 + y2, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time, Qt::UTC);
    return true;
}

enum class Base64 { Decoded, BadCharacter, Malformed };

// The value of each base64 character, -1 for the others.
struct Base64Values {
    signed char value[128] = {};
    constexpr Base64Values()
    {
        for (signed char &v : value)
            v = -1;
        for (int i = 0; i < 26; ++i) {
            value['A' + i] = static_cast<signed char>(i);
            value['a' + i] = static_cast<signed char>(26 + i);
        }
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<signed char>(52 + i);
        value[int('+')] = 62;
        value[int('/')] = 63;
    }
};
inline constexpr Base64Values base64Values;

// Well-formed base64 (groups of four, "=" only to pad the last, the padded group's spare bits zero)
// decoded in one pass; false, with *out untouched, for anything else.
template<typename Char>
bool decodeWellFormedBase64(std::basic_string_view<Char> text, QByteArray *out)
{
    QByteArray bytes(qsizetype(text.size() / 4 * 3 + 3), Qt::Uninitialized);
    char *target = bytes.data();
    quint32 group = 0;
    int count = 0, padding = 0;
    for (const Char c : text) {
        if (isSpace(c))
            continue;
        if (c == Char('=')) {
            if (++padding > 2)
                return false;
            continue;
        }
        const auto u = static_cast<std::make_unsigned_t<Char>>(c);
        if (padding > 0 || u >= 128 || base64Values.value[u] < 0)
            return false;
        group = group << 6 | quint32(base64Values.value[u]);
        if (++count == 4) {
            *target++ = char(group >> 16);
            *target++ = char(group >> 8);
            *target++ = char(group);
            group = 0;
            count = 0;
        }
    }
    if (count == 2 && padding == 2 && (group & 0xF) == 0) {
        *target++ = char(group >> 4);
    } else if (count == 3 && padding == 1 && (group & 0x3) == 0) {
        *target++ = char(group >> 10);
        *target++ = char(group >> 2);
    } else if (count != 0 || padding != 0) {
        return false;
    }
    bytes.truncate(target - bytes.constData());
    *out = std::move(bytes);
    return true;
}

// Base64 with XML white space anywhere in it.
template<typename Char>
Base64 decodeBase64(std::basic_string_view<Char> text, QByteArray *out)
{
    // The usual case in one pass; anything unusual the way Qt's decoder takes it.
    if (decodeWellFormedBase64(text, out))
        return Base64::Decoded;
    QByteArray base64(qsizetype(text.size()), Qt::Uninitialized);
    char *target = base64.data();
    for (const Char c : text) {
        if (isSpace(c))
            continue;
        if (static_cast<std::make_unsigned_t<Char>>(c) >= 0x80)
            return Base64::BadCharacter;
        *target++ = char(c);
    }
    base64.truncate(target - base64.constData());
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Base64::Malformed;
    *out = std::move(*decoded);
    return Base64::Decoded;
}

// Characters XML 1.0 can carry; surrogates only in pairs. Otherwise problem says what is wrong.
bool isXmlSafe(const QString &text, QString *problem);

// The stream reader, for what the byte reader leaves to it: other encodings, constructs it does not
// take, and every fault, so that messages and positions are the stream reader's own.
QVariant readWithStreamReader(const QByteArray &xml, Error *error);

}  // namespace PropertyList::xml
