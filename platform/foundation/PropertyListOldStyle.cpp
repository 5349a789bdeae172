// The old-style ASCII form: the reader, the strings-table reader built on it, and the writer.
#include "ParallelWork.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "PropertyListText.h"
#include "StringForms.h"
#include "VariantKinds.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QVariantHash>
#include <QVariantList>

#include <bit>
#include <charconv>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace PropertyList {

namespace {

unsigned char byteAt(const QByteArray &bytes, qsizetype i)
{
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

// Characters of an unquoted string.
struct UnquotedTable {
    bool allowed[256] = {};
    constexpr UnquotedTable()
    {
        for (int c = 'a'; c <= 'z'; ++c)
            allowed[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c)
            allowed[c] = true;
        for (int c = '0'; c <= '9'; ++c)
            allowed[c] = true;
        for (char c : {'_', '$', '+', '/', ':', '.', '-'})
            allowed[static_cast<unsigned char>(c)] = true;
    }
};
constexpr UnquotedTable unquoted;

bool isUnquoted(char c) { return unquoted.allowed[static_cast<unsigned char>(c)]; }

// Blanks, and the '/' that may start a comment: what skipBlanks has to look at.
struct BlankTable {
    bool blank[256] = {};
    bool blankOrSlash[256] = {};
    constexpr BlankTable()
    {
        for (char c : {' ', '\n', '\t', '\r', '\f', '\v'})
            blank[static_cast<unsigned char>(c)] = blankOrSlash[static_cast<unsigned char>(c)] = true;
        blankOrSlash[static_cast<unsigned char>('/')] = true;
    }
};
constexpr BlankTable blanks;

bool isBlank(char c) { return blanks.blank[static_cast<unsigned char>(c)]; }

constexpr quint64 repeated(unsigned char c) { return 0x0101010101010101ULL * c; }

// High bit set in each byte of x that is zero, and only there (no carry crosses bytes).
constexpr quint64 zeroBytes(quint64 x) { return ~(((x & repeated(0x7F)) + repeated(0x7F)) | x | repeated(0x7F)); }

// Past the blanks from p on. Written files put a line end and a run of tabs before every entry, so
// eight bytes are looked at a time; the rarer blanks (form feed, vertical tab) go byte by byte.
const char *skipWhiteSpace(const char *p, const char *end)
{
    for (;;) {
        while (end - p >= 8) {
            quint64 word;
            memcpy(&word, p, 8);
            const quint64 blank = zeroBytes(word ^ repeated('\t')) | zeroBytes(word ^ repeated('\n'))
                | zeroBytes(word ^ repeated(' ')) | zeroBytes(word ^ repeated('\r'));
            const quint64 other = ~blank & repeated(0x80);
            if (other) {
                // The first byte in memory order.
                if constexpr (std::endian::native == std::endian::little)
                    p += std::countr_zero(other) / 8;
                else
                    p += std::countl_zero(other) / 8;
                break;
            }
            p += 8;
        }
        if (p >= end || !isBlank(*p))
            return p;
        ++p;
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An error found in the UTF-8 form of a UTF-16 text, moved to the original: the byte offset in the
// UTF-16 input and the column in UTF-16 code units.
Error errorInUtf16(const QByteArray &utf8, Error error)
{
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.constData());
    qsizetype units = 0, unitsAtLineStart = 0;
    for (qsizetype i = 0; i < error.offset && i < utf8.size(); ++i) {
        if ((s[i] & 0xC0) == 0x80)
            continue;
        if (s[i] == '\n')
            unitsAtLineStart = units + 1;
        units += s[i] >= 0xF0 ? 2 : 1;
    }
    error.offset = 2 + 2 * units;
    error.column = int(qMin<qsizetype>(units - unitsAtLineStart + 1, std::numeric_limits<int>::max()));
    return error;
}

// The text as UTF-8 and where it starts: a UTF-16 text (with its byte order mark) is converted, a UTF-8
// byte order mark skipped. Checks the encoding and refuses NUL bytes.
bool prepareText(const QByteArray &text, QByteArray *utf8, qsizetype *start, bool *fromUtf16, Error *error)
{
    *fromUtf16 = false;
    if (text.size() > MaxInputBytes) {
        *error = Error{QStringLiteral("input too large (%1 bytes)").arg(text.size()), 0, 0, 0};
        return false;
    }
    const unsigned char b0 = byteAt(text, 0);
    const unsigned char b1 = byteAt(text, 1);
    *start = 0;
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
        QStringDecoder decoder(b0 == 0xFF ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(QByteArrayView(text).sliced(2));
        if (decoder.hasError() || text.size() % 2 != 0) {
            *error = detail::errorAt(text, 0, QStringLiteral("invalid UTF-16 text"));
            return false;
        }
        *utf8 = decoded.toUtf8();
        *fromUtf16 = true;
    } else {
        *utf8 = text;
        if (b0 == 0xEF && b1 == 0xBB && byteAt(text, 2) == 0xBF)
            *start = 3;
    }
    bool isNul = false;
    const qsizetype bad = text::firstBadByte(utf8->constData(), *start, utf8->size(), text::Check::Utf8, &isNul);
    if (bad >= 0) {
        *error = detail::errorAt(*utf8, bad, isNul ? QStringLiteral("NUL byte in text") : QStringLiteral("invalid UTF-8"));
        if (*fromUtf16)
            *error = errorInUtf16(*utf8, *error);
        return false;
    }
    return true;
}


class OldStyleReader
{
public:
    OldStyleReader(const QByteArray &text, qsizetype start, bool stringsTable)
        : m_text(text),
          m_begin(text.constData()),
          m_p(text.constData() + start),
          m_end(text.constData() + text.size()),
          m_stringsTable(stringsTable)
    {
    }

    QVariant parse();
    const Error &error() const { return m_error; }

private:
    struct Frame {
        bool isDictionary = false;
        bool implicit = false;  // the brace-less outer dictionary of a strings table
        qsizetype start = 0;
        size_t firstEntry = 0;  // in m_containers
        QString key;
    };

    bool fail(const char *at, const QString &message)
    {
        m_error = detail::errorAt(m_text, at - m_begin, message);
        return false;
    }
    // Most tokens are followed by no blank or by one (as around the '=' of an entry), so those cases
    // stay inline.
    bool skipBlanks()
    {
        if (m_p < m_end && !blanks.blankOrSlash[static_cast<unsigned char>(*m_p)])
            return true;
        if (m_end - m_p >= 2 && *m_p == ' ' && !blanks.blankOrSlash[static_cast<unsigned char>(m_p[1])]) {
            ++m_p;
            return true;
        }
        return skipBlanksAndComments();
    }
    bool skipBlanksAndComments();
    bool atEnd() const { return m_p >= m_end; }
    // Quoted or unquoted; m_p at its first character. Keys and values are made apart, see stringOf.
    template<bool Key>
    bool parseString(QString *out);
    template<bool Key>
    bool parseQuoted(QString *out);
    template<bool Write>
    bool decodeEscaped(const char *open, const char *q, const char *stop, char16_t **target);
    bool parseData(QByteArray *out);
    // Keys recur and are shared; values are mostly unique or so short that copying them into the
    // arena costs less than looking them up.
    template<bool Key>
    QString stringOf(const char *text, qsizetype length, bool ascii)
    {
        return Key ? m_keys.get(text, length, ascii) : m_arena.fromUtf8(text, length, ascii);
    }
    static QString describe(char c);

    const QByteArray &m_text;
    const char *m_begin;
    const char *m_p;
    const char *m_end;
    bool m_stringsTable;
    Error m_error;
    text::StringArena m_arena;
    text::SharedKeys m_keys{&m_arena};
    text::Containers m_containers;
};

QString OldStyleReader::describe(char c)
{
    if (c >= 0x20 && c < 0x7F)
        return QStringLiteral("'%1'").arg(QLatin1Char(c));
    return QStringLiteral("byte 0x%1").arg(static_cast<unsigned char>(c), 2, 16, QLatin1Char('0'));
}

bool OldStyleReader::skipBlanksAndComments()
{
    for (;;) {
        m_p = skipWhiteSpace(m_p, m_end);
        if (m_end - m_p < 2 || m_p[0] != '/')
            return true;
        if (m_p[1] == '/') {
            m_p += 2;
            while (m_p < m_end && *m_p != '\n' && *m_p != '\r')
                ++m_p;
        } else if (m_p[1] == '*') {
            const char *open = m_p;
            m_p += 2;
            for (;;) {
                if (m_end - m_p < 2) {
                    m_p = m_end;
                    return fail(open, QStringLiteral("unterminated comment"));
                }
                if (m_p[0] == '*' && m_p[1] == '/') {
                    m_p += 2;
                    break;
                }
                ++m_p;
            }
        } else {
            return true;
        }
    }
}

template<bool Key>
bool OldStyleReader::parseString(QString *out)
{
    if (*m_p == '"')
        return parseQuoted<Key>(out);
    // A local pointer: stores through m_p would otherwise be kept in memory, since the characters
    // read may alias it.
    const char *const start = m_p;
    const char *p = start;
    while (p < m_end && isUnquoted(*p))
        ++p;
    m_p = p;
    *out = stringOf<Key>(start, p - start, true);
    return true;
}

template<bool Key>
bool OldStyleReader::parseQuoted(QString *out)
{
    const char *open = m_p;
    const char *q = ++m_p;
    bool ascii = true;
    while (q < m_end && *q != '"' && *q != '\\') {
        ascii &= static_cast<unsigned char>(*q) < 0x80;
        ++q;
    }
    if (q >= m_end)
        return fail(open, QStringLiteral("unterminated string"));
    if (*q == '"') {
        *out = stringOf<Key>(m_p, q - m_p, ascii);
        m_p = q + 1;
        return true;
    }

    // Escapes: find the closing quote first (an escape's first byte after the backslash is never a
    // quote that ends the string), then decode straight into UTF-16. The string never holds more code
    // units than the text has bytes. Without a closing quote the escapes are still checked, so that a
    // fault in one is reported before the missing quote, in the order the text has them.
    const char *close = q;
    while (close < m_end && *close != '"') {
        if (*close == '\\' && ++close >= m_end)
            break;
        ++close;
    }
    if (close >= m_end)
        return decodeEscaped<false>(open, m_p, m_end, nullptr) && fail(open, QStringLiteral("unterminated string"));
    const qsizetype most = close - m_p;
    if (most <= text::StringArena::MaxUnits) {
        char16_t *const begin = m_arena.room(most);
        char16_t *target = begin;
        if (!decodeEscaped<true>(open, m_p, close, &target))
            return false;
        *out = m_arena.take(target - begin);
    } else {
        QString decoded(most, Qt::Uninitialized);
        char16_t *target = reinterpret_cast<char16_t *>(decoded.data());
        if (!decodeEscaped<true>(open, m_p, close, &target))
            return false;
        decoded.truncate(target - reinterpret_cast<const char16_t *>(decoded.constData()));
        *out = std::move(decoded);
    }
    m_p = close + 1;
    return true;
}

// Decodes the quoted text [q, stop) into *target (when Write) and moves *target past what it wrote.
// The text is well-formed UTF-8, checked before parsing.
template<bool Write>
bool OldStyleReader::decodeEscaped(const char *open, const char *q, const char *stop, char16_t **target)
{
    char16_t *out = Write ? *target : nullptr;
    auto put = [&](char16_t unit) {
        if constexpr (Write)
            *out++ = unit;
    };
    // One character of UTF-8 at q, which moves past it.
    auto character = [&] {
        const auto c = static_cast<unsigned char>(*q);
        if (c < 0x80) {
            put(c);
            ++q;
        } else if (c < 0xE0) {
            put(char16_t((c & 0x1F) << 6 | (q[1] & 0x3F)));
            q += 2;
        } else if (c < 0xF0) {
            put(char16_t((c & 0x0F) << 12 | (q[1] & 0x3F) << 6 | (q[2] & 0x3F)));
            q += 3;
        } else {
            const char32_t code = char32_t(c & 0x07) << 18 | char32_t(q[1] & 0x3F) << 12 | char32_t(q[2] & 0x3F) << 6
                | char32_t(q[3] & 0x3F);
            put(QChar::highSurrogate(code));
            put(QChar::lowSurrogate(code));
            q += 4;
        }
    };
    while (q < stop) {
        if (*q != '\\') {
            character();
            continue;
        }
        const char *escape = q++;
        if (q >= stop)
            return fail(open, QStringLiteral("unterminated string"));
        const char e = *q++;
        switch (e) {
        case 'n': put(u'\n'); break;
        case 't': put(u'\t'); break;
        case 'r': put(u'\r'); break;
        case 'a': put(u'\a'); break;
        case 'b': put(u'\b'); break;
        case 'f': put(u'\f'); break;
        case 'v': put(u'\v'); break;
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
            char16_t code = char16_t(e - '0');
            for (int k = 0; k < 2 && q < stop && *q >= '0' && *q <= '7'; ++k)
                code = char16_t(code * 8 + (*q++ - '0'));
            put(code);
            break;
        }
        case 'U': {
            auto readUnit = [&](char16_t *unit) {
                int digits = 0;
                *unit = 0;
                while (digits < 4 && q < stop && hexValue(*q) >= 0) {
                    *unit = char16_t(*unit * 16 + hexValue(*q++));
                    ++digits;
                }
                return digits > 0;
            };
            auto unpaired = [&](char16_t unit) {
                return fail(escape, QStringLiteral("unpaired surrogate escape \\U%1").arg(uint(unit), 4, 16, QLatin1Char('0')));
            };
            char16_t unit;
            if (!readUnit(&unit))
                return fail(escape, QStringLiteral("\\U escape without hex digits"));
            if (QChar::isLowSurrogate(unit))
                return unpaired(unit);
            if (QChar::isHighSurrogate(unit)) {
                char16_t second = 0;
                if (stop - q < 2 || q[0] != '\\' || q[1] != 'U')
                    return unpaired(unit);
                q += 2;
                if (!readUnit(&second) || !QChar::isLowSurrogate(second))
                    return unpaired(unit);
                put(unit);
                unit = second;
            }
            put(unit);
            break;
        }
        default:
            // Any other escaped character stands for itself.
            --q;
            character();
            break;
        }
    }
    if constexpr (Write)
        *target = out;
    return true;
}

// What each byte is inside data: a hex digit's value, a blank, the closing bracket, or a fault.
struct DataTable {
    static constexpr unsigned char Blank = 16, Close = 17, Bad = 18;
    unsigned char kind[256] = {};
    constexpr DataTable()
    {
        for (int c = 0; c < 256; ++c)
            kind[c] = Bad;
        for (int c = 0; c < 10; ++c)
            kind['0' + c] = static_cast<unsigned char>(c);
        for (int c = 0; c < 6; ++c)
            kind['a' + c] = kind['A' + c] = static_cast<unsigned char>(10 + c);
        for (char c : {' ', '\n', '\t', '\r', '\f', '\v'})
            kind[static_cast<unsigned char>(c)] = Blank;
        kind[static_cast<unsigned char>('>')] = Close;
    }
};
constexpr DataTable dataBytes;

bool OldStyleReader::parseData(QByteArray *out)
{
    const char *open = m_p++;
    // Count the digits first so that the buffer is allocated once and its size is known to be sane.
    const char *q = m_p;
    qsizetype digits = 0;
    for (;; ++q) {
        if (q >= m_end)
            return fail(open, QStringLiteral("unterminated data"));
        const unsigned char kind = dataBytes.kind[static_cast<unsigned char>(*q)];
        if (kind < DataTable::Blank)
            ++digits;
        else if (kind == DataTable::Close)
            break;
        else if (kind == DataTable::Bad)
            return fail(q, QStringLiteral("bad character %1 in data").arg(describe(*q)));
    }
    if (digits % 2 != 0)
        return fail(q, QStringLiteral("odd number of hex digits in data"));
    QByteArray bytes(digits / 2, Qt::Uninitialized);
    char *target = bytes.data();
    const char *r = m_p;
    for (qsizetype k = 0; k < digits / 2; ++k) {
        // Only digits and blanks lie before the bracket.
        while (dataBytes.kind[static_cast<unsigned char>(*r)] == DataTable::Blank)
            ++r;
        const int high = dataBytes.kind[static_cast<unsigned char>(*r++)];
        while (dataBytes.kind[static_cast<unsigned char>(*r)] == DataTable::Blank)
            ++r;
        const int low = dataBytes.kind[static_cast<unsigned char>(*r++)];
        *target++ = char(high << 4 | low);
    }
    *out = std::move(bytes);
    m_p = q + 1;
    return true;
}

QVariant OldStyleReader::parse()
{
    std::vector<Frame> stack;
    stack.reserve(16);
    if (!skipBlanks())
        return {};
    if (m_stringsTable && (atEnd() || *m_p != '{')) {
        Frame frame;
        frame.isDictionary = true;
        frame.implicit = true;
        frame.start = m_p - m_begin;
        frame.firstEntry = m_containers.mark();
        stack.push_back(std::move(frame));
    } else if (atEnd()) {
        fail(m_p, QStringLiteral("no property list in the text"));
        return {};
    }

    // Every value is made in the place it ends up in: the next entry of the innermost container, or
    // the result when it is the whole text.
    QVariant result;
    const auto slot = [&]() -> QVariant & {
        if (stack.empty())
            return result;
        Frame &top = stack.back();
        return top.isDictionary ? m_containers.add(std::move(top.key)) : m_containers.add();
    };
    for (;;) {
        if (!skipBlanks())
            return {};
        bool haveValue = false;
        if (!stack.empty()) {
            Frame &top = stack.back();
            if (top.isDictionary) {
                if (atEnd() || (*m_p == '}' && !top.implicit)) {
                    if (atEnd() && !top.implicit) {
                        fail(m_begin + top.start, QStringLiteral("unterminated dictionary"));
                        return {};
                    }
                    if (!atEnd())
                        ++m_p;
                    QVariantMap map = m_containers.takeMap(top.firstEntry);
                    stack.pop_back();
                    text::emplace<QVariantMap>(slot()) = std::move(map);
                    haveValue = true;
                } else {
                    if (*m_p != '"' && !isUnquoted(*m_p)) {
                        fail(m_p, QStringLiteral("expected a key string, found %1").arg(describe(*m_p)));
                        return {};
                    }
                    QString key;
                    if (!parseString<true>(&key) || !skipBlanks())
                        return {};
                    if (m_stringsTable && !atEnd() && *m_p == ';') {
                        ++m_p;
                        QString value = key;
                        m_containers.add(std::move(key), text::variantOf(std::move(value)));
                        continue;
                    }
                    if (atEnd() || *m_p != '=') {
                        fail(m_p, QStringLiteral("expected '=' after the key \"%1\"").arg(key));
                        return {};
                    }
                    ++m_p;
                    top.key = std::move(key);
                    if (!skipBlanks())
                        return {};
                }
            } else {
                if (atEnd()) {
                    fail(m_begin + top.start, QStringLiteral("unterminated array"));
                    return {};
                }
                if (*m_p == ')') {
                    ++m_p;
                    QVariantList list = m_containers.takeList(top.firstEntry);
                    stack.pop_back();
                    text::emplace<QVariantList>(slot()) = std::move(list);
                    haveValue = true;
                }
            }
        }

        if (!haveValue) {
            if (atEnd()) {
                fail(m_p, QStringLiteral("expected a value"));
                return {};
            }
            const char c = *m_p;
            if (c == '{' || c == '(') {
                if (stack.size() >= size_t(MaxDepth)) {
                    fail(m_p, QStringLiteral("nesting deeper than %1 levels").arg(MaxDepth));
                    return {};
                }
                Frame frame;
                frame.isDictionary = c == '{';
                frame.start = m_p - m_begin;
                frame.firstEntry = m_containers.mark();
                stack.push_back(std::move(frame));
                ++m_p;
                continue;
            }
            if (c == '<') {
                if (!parseData(&text::emplace<QByteArray>(slot())))
                    return {};
            } else if (c == '"' || isUnquoted(c)) {
                if (!parseString<false>(&text::emplace<QString>(slot())))
                    return {};
            } else {
                fail(m_p, QStringLiteral("unexpected %1").arg(describe(c)));
                return {};
            }
        }

        // After the value: the end of the text when it is the whole of it, or its container's separator.
        if (stack.empty()) {
            if (!skipBlanks())
                return {};
            if (!atEnd()) {
                fail(m_p, QStringLiteral("unexpected %1 after the property list").arg(describe(*m_p)));
                return {};
            }
            return result;
        }
        Frame &top = stack.back();
        if (!skipBlanks())
            return {};
        if (top.isDictionary) {
            if (atEnd() || *m_p != ';') {
                fail(m_p, QStringLiteral("missing ';' after the value of \"%1\"").arg(m_containers.lastKey()));
                return {};
            }
            ++m_p;
        } else if (!atEnd() && *m_p == ',') {
            ++m_p;
        } else if (atEnd() || *m_p != ')') {
            fail(m_p, atEnd() ? QStringLiteral("unterminated array")
                              : QStringLiteral("expected ',' or ')' in array, found %1").arg(describe(*m_p)));
            return {};
        }
    }
}

// ---- writer ----

class OldStyleWriter
{
public:
    bool write(const QVariant &value, int indent);
    QByteArray output() { return m_out.take(); }
    const QString &error() const { return m_error; }

private:
    bool writeString(const QString &string);
    void writeData(const QByteArray &data);
    void writeIndent(int indent) { m_out.tabs(indent); }
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }
    template<typename Integer>
    void writeInteger(Integer value)
    {
        char *target = m_out.room(24);
        m_out.commitTo(std::to_chars(target, target + 24, value).ptr);
    }
    bool writeDictionary(const QVariant &dictionary, int indent);
    // count elements, element(i) giving each (a reference or a value made for the moment).
    template<typename Element>
    bool writeArray(qsizetype count, const Element &element, int indent)
    {
        if (count <= 0) {
            m_out.append("()");
            return true;
        }
        m_out.append("(\n");
        for (qsizetype i = 0; i < count; ++i) {
            writeIndent(indent + 1);
            if (!write(element(i), indent + 1))
                return false;
            m_out.append(i + 1 < count ? std::string_view(",\n") : std::string_view("\n"));
        }
        writeIndent(indent);
        m_out.append(')');
        return true;
    }

    // A parallel GeneratedArray: each piece of it made, put into words and dropped on one of the
    // pool's threads; the pieces' texts joined here in order.
    bool writeGeneratedInPieces(const GeneratedArray &generated, int indent);

    text::OutputBuffer m_out;
    QString m_error;
    bool m_refusesGenerated = false;  // a piece's writer: a generated array inside would be made off its thread
};

namespace {
// Elements a piece of a parallel generated array holds (a page's graphics: some forty kilobytes of
// text), and how many pieces may be under way at once, so that memory stays bounded.
constexpr qsizetype kPieceElements = 16;
int piecesInFlight() { return 2 * ParallelWork::threadCount(); }
}  // namespace

bool OldStyleWriter::writeGeneratedInPieces(const GeneratedArray &generated, int indent)
{
    struct Piece {
        QByteArray text;
        QString error;
        std::optional<ParallelWork::Task> task;
    };
    std::deque<std::unique_ptr<Piece>> underWay;
    QString error;
    // The oldest piece's text joins the output once it is written; the first failure is the array's.
    const auto takeOldest = [&] {
        Piece &piece = *underWay.front();
        piece.task->wait();
        if (error.isEmpty()) {
            if (piece.error.isEmpty())
                m_out.append(std::string_view(piece.text.constData(), size_t(piece.text.size())));
            else
                error = piece.error;
        }
        underWay.pop_front();
    };

    m_out.append("(\n");
    const qsizetype count = generated.count;
    for (qsizetype first = 0; first < count && error.isEmpty(); first += kPieceElements) {
        const qsizetype end = std::min(count, first + kPieceElements);
        auto piece = std::make_unique<Piece>();
        Piece *p = piece.get();
        // Made, written and dropped by one thread: its memory stays with that thread.
        piece->task.emplace([p, &generated, first, end, count, indent] {
            OldStyleWriter writer;
            writer.m_refusesGenerated = true;
            for (qsizetype i = first; i < end; ++i) {
                writer.writeIndent(indent + 1);
                if (!writer.write(generated.element(i), indent + 1)) {
                    p->error = writer.error();
                    break;
                }
                writer.m_out.append(i + 1 < count ? std::string_view(",\n") : std::string_view("\n"));
            }
            p->text = writer.output();
        });
        underWay.push_back(std::move(piece));
        while (qsizetype(underWay.size()) > piecesInFlight())
            takeOldest();
    }
    while (!underWay.empty())
        takeOldest();
    if (!error.isEmpty())
        return fail(error);
    writeIndent(indent);
    m_out.append(')');
    return true;
}

bool OldStyleWriter::writeString(const QString &string)
{
    // Most strings go out bare: copied while they are checked, in one pass, and written again quoted
    // from the start when a character turns out to need the quotes.
    const char16_t *s = reinterpret_cast<const char16_t *>(string.constData());
    const qsizetype n = string.size();
    if (n > 0) {
        char *target = m_out.room(n);
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = s[i];
            if (c >= 0x80 || !isUnquoted(char(c)) || (c == u'/' && i + 1 < n && (s[i + 1] == u'/' || s[i + 1] == u'*')))
                break;
            target[i] = char(c);
        }
        if (i == n) {
            m_out.commit(n);
            return true;
        }
    }
    static const char hex[] = "0123456789abcdef";
    // Each code unit takes at most six bytes ("\\U00e9"), and the quotes two.
    char *target = m_out.room(n * 6 + 2);
    *target++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        char escape = 0;
        switch (c) {
        case u'"': escape = '"'; break;
        case u'\\': escape = '\\'; break;
        case u'\n': escape = 'n'; break;
        case u'\t': escape = 't'; break;
        case u'\r': escape = 'r'; break;
        case u'\a': escape = 'a'; break;
        case u'\b': escape = 'b'; break;
        case u'\f': escape = 'f'; break;
        case u'\v': escape = 'v'; break;
        default: break;
        }
        if (escape) {
            *target++ = '\\';
            *target++ = escape;
            continue;
        }
        if (c >= 0x20 && c < 0x7F) {
            *target++ = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(s[i + 1]))
                return fail(QStringLiteral("string holds an unpaired surrogate"));
        } else if (QChar::isLowSurrogate(c) && (i == 0 || !QChar::isHighSurrogate(s[i - 1]))) {
            return fail(QStringLiteral("string holds an unpaired surrogate"));
        }
        const char escaped[6] = {'\\', 'U', hex[(c >> 12) & 0xF], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF], hex[c & 0xF]};
        memcpy(target, escaped, 6);
        target += 6;
    }
    *target++ = '"';
    m_out.commitTo(target);
    return true;
}

void OldStyleWriter::writeData(const QByteArray &data)
{
    static const char hex[] = "0123456789abcdef";
    const auto *s = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    char *target = m_out.room(n * 2 + n / 4 + 2);
    *target++ = '<';
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && i % 4 == 0)
            *target++ = ' ';
        *target++ = hex[s[i] >> 4];
        *target++ = hex[s[i] & 0xF];
    }
    *target++ = '>';
    m_out.commitTo(target);
}
// A dictionary, "{}" when it is empty.
bool OldStyleWriter::writeDictionary(const QVariant &dictionary, int indent)
{
    if (text::isEmptyDictionary(dictionary)) {
        m_out.append("{}");
        return true;
    }
    m_out.append("{\n");
    const bool written = text::forEachEntry(dictionary, [&](const QString &key, const QVariant &value) {
        writeIndent(indent + 1);
        if (!writeString(key))
            return false;
        m_out.append(" = ");
        if (!write(value, indent + 1))
            return false;
        m_out.append(";\n");
        return true;
    });
    if (!written)
        return false;
    writeIndent(indent);
    m_out.append('}');
    return true;
}

bool OldStyleWriter::write(const QVariant &value, int indent)
{
    const int id = value.metaType().id();
    if (VariantKinds::isSignedInteger(id)) {
        writeInteger(value.toLongLong());
        return true;
    }
    if (VariantKinds::isUnsignedInteger(id)) {
        writeInteger(value.toULongLong());
        return true;
    }
    // Strings, data and arrays are read where the variant holds them: a copy would cost a reference
    // count up and down for every value.
    switch (id) {
    case QMetaType::QString:
        return writeString(*static_cast<const QString *>(value.constData()));
    case QMetaType::QByteArray:
        writeData(*static_cast<const QByteArray *>(value.constData()));
        return true;
    case QMetaType::Bool:
        m_out.append(value.toBool() ? std::string_view("YES") : std::string_view("NO"));
        return true;
    case QMetaType::Double:
        return writeString(stringFromDouble(value.toDouble()));
    case QMetaType::Float:
        return writeString(stringFromFloat(value.toFloat()));
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return fail(QStringLiteral("invalid date"));
        return writeString(date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
    }
    default:
        break;
    }
    // Containers: only they deepen the nesting.
    if (indent >= MaxDepth)
        return fail(QStringLiteral("nesting deeper than %1 levels").arg(MaxDepth));
    switch (id) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList converted;
        if (id == QMetaType::QStringList)
            converted = value.toList();
        const QVariantList &list = id == QMetaType::QVariantList ? *static_cast<const QVariantList *>(value.constData()) : converted;
        return writeArray(list.size(), [&list](qsizetype i) -> const QVariant & { return list.at(i); }, indent);
    }
    default:
        break;
    }
    if (id == qMetaTypeId<GeneratedArray>()) {
        const auto &generated = *static_cast<const GeneratedArray *>(value.constData());
        if (generated.count > 0 && !generated.element)
            return fail(QStringLiteral("a generated array without its elements"));
        if (m_refusesGenerated)
            return fail(QStringLiteral("a generated array inside an element of a parallel one"));
        // A short array is not worth the hand-over.
        if (generated.parallel && generated.count > kPieceElements && ParallelWork::threadCount() > 1)
            return writeGeneratedInPieces(generated, indent);
        return writeArray(generated.count, [&generated](qsizetype i) { return generated.element(i); }, indent);
    }
    if (text::isDictionary(id))
        return writeDictionary(value, indent);
    return fail(detail::cannotHoldMessage(value));
}

}  // namespace

QVariant readOldStyle(const QByteArray &text, Error *error)
{
    Error local;
    QByteArray utf8;
    qsizetype start = 0;
    bool fromUtf16 = false;
    QVariant value;
    if (prepareText(text, &utf8, &start, &fromUtf16, &local)) {
        OldStyleReader reader(utf8, start, false);
        value = reader.parse();
        local = reader.error();
        if (local.isError() && fromUtf16)
            local = errorInUtf16(utf8, local);
    }
    if (local.isError())
        value = QVariant();
    if (error)
        *error = local;
    return value;
}

QVariantMap readStringsTable(const QByteArray &bytes, Error *error)
{
    Error local;
    QByteArray utf8;
    qsizetype start = 0;
    bool fromUtf16 = false;
    QVariantMap table;
    if (prepareText(bytes, &utf8, &start, &fromUtf16, &local)) {
        OldStyleReader reader(utf8, start, true);
        const QVariant value = reader.parse();
        local = reader.error();
        if (!local.isError()) {
            if (value.metaType().id() == QMetaType::QVariantMap)
                table = value.toMap();
            else
                local = detail::errorAt(utf8, start, QStringLiteral("a strings table must be a dictionary"));
        }
        if (local.isError() && fromUtf16)
            local = errorInUtf16(utf8, local);
    }
    if (error)
        *error = local;
    return local.isError() ? QVariantMap() : table;
}

QByteArray writeOldStyle(const QVariant &value, Error *error)
{
    OldStyleWriter writer;
    const bool ok = writer.write(value, 0);
    if (error)
        *error = ok ? Error{} : Error{writer.error()};
    return ok ? writer.output() : QByteArray();
}

}  // namespace PropertyList
