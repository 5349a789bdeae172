// The XML form with the standard property-list DTD: the byte reader and the writer.
//
// The byte reader works on the UTF-8 bytes as they are: it looks for '<', knows only the fixed set of
// elements a property list has, decodes entities only where an '&' occurs and makes each string once,
// from its bytes. Whatever it does not take (another declared encoding, a DTD with an internal subset,
// attributes on elements other than <plist>, and every fault) it leaves to the stream reader, which
// reads the same input again: the values are the same either way, and the messages and positions of
// faults are the stream reader's own.
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "PropertyListText.h"
#include "PropertyListXmlScalars.h"
#include "StringForms.h"
#include "VariantKinds.h"

#include <QDateTime>
#include <QVariantHash>
#include <QVariantList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PropertyList {

namespace {

QString unsafeCharacterMessage(char16_t c)
{
    if (QChar::isSurrogate(c))
        return QStringLiteral("string holds an unpaired surrogate U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return QStringLiteral("string holds U+%1, which XML cannot carry").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// ---- byte reader ----

enum class Element : quint8 { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data };

struct ElementName {
    std::string_view name;
    Element element;
};
constexpr ElementName elementNames[] = {
    {"plist", Element::Plist}, {"dict", Element::Dict},       {"array", Element::Array}, {"key", Element::Key},
    {"string", Element::String}, {"integer", Element::Integer}, {"real", Element::Real}, {"true", Element::True},
    {"false", Element::False}, {"date", Element::Date},       {"data", Element::Data},
};

std::string_view nameOf(Element element) { return elementNames[int(element)].name; }

constexpr bool isSpace(char c) { return xml::isSpace(c); }

constexpr bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// Bytes that end a plain run of text: the start of markup, an entity, a line end to normalise and
// the ']' that could begin the "]]>" text may not hold.
struct TextStops {
    bool stop[256] = {};
    constexpr TextStops()
    {
        for (char c : {'<', '&', '\r', ']'})
            stop[static_cast<unsigned char>(c)] = true;
    }
};
constexpr TextStops textStops;

void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the bytes at p begin with the few of text: a loop the compiler writes out, where a call to
// memcmp for the names of tags cost more than the comparison.
inline bool same(const char *p, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (p[i] != text[i])
            return false;
    return true;
}

// Every member answers false when the input is not in the subset of XML this reader takes; the caller
// then hands the whole input to the stream reader.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &xml) : m_p(xml.constData()), m_end(xml.constData() + xml.size()) {}
    bool parse(QVariant *result);

private:
    struct Frame {
        Element element;
        bool haveKey = false;
        size_t firstEntry = 0;
        QString key;
    };
    qsizetype left() const { return m_end - m_p; }
    bool at(std::string_view text) const
    {
        return left() >= qsizetype(text.size()) && same(m_p, text);
    }
    bool skipSpace()
    {
        const char *from = m_p;
#if defined(__SSE2__)
        // A line end and its indentation at a time: sixteen bytes compared at once.
        const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'),
                      cr = _mm_set1_epi8('\r');
        while (m_end - m_p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_p));
            const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)),
                                               _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
            const unsigned other = ~unsigned(_mm_movemask_epi8(blank)) & 0xFFFF;
            if (other) {
                m_p += __builtin_ctz(other);
                return m_p > from;
            }
            m_p += 16;
        }
#endif
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        return m_p > from;
    }
    bool skipName()
    {
        if (m_p >= m_end || !isNameStart(*m_p))
            return false;
        while (m_p < m_end && isNameChar(*m_p))
            ++m_p;
        return true;
    }
    // The end of a start tag: ">", or "/>" for an empty element.
    bool readTagEnd(bool *empty)
    {
        *empty = at("/>");
        if (!*empty && !at(">"))
            return false;
        m_p += *empty ? 2 : 1;
        return true;
    }
    bool skipMisc();
    bool skipCommentOrInstruction(bool *skipped);
    bool skipComment();
    bool skipProcessingInstruction();
    bool readQuoted(std::string_view *value);
    bool readDeclaration();
    bool readDoctype();
    bool readPlistStart(bool *empty);
    bool readStartTag(Element *element, bool *empty);
    bool readEndTag(Element element);
    bool readText(Element element, std::string_view *text, bool *ascii);
    bool readScalar(Element element, bool empty, QVariant *value);
    void deliver(QVariant &&value, QVariant *result, bool *haveResult);
    // The string of text just read; only text that lies in the input may go through the cache, which
    // keeps pointers to it.
    // Strings too long for the cache (paths, captions) go into the arena: one heap block for many.
    QString stringOf(std::string_view text, bool ascii)
    {
        const qsizetype n = qsizetype(text.size());
        if (n > text::SharedStrings::MaxLength && n <= text::StringArena::MaxUnits)
            return m_arena.fromUtf8(text.data(), n, ascii);
        return m_textInScratch ? text::fromUtf8(text.data(), n, ascii) : m_shared.get(text.data(), n, ascii);
    }

    const char *m_p;
    const char *m_end;
    text::SharedStrings m_shared;
    text::StringArena m_arena;
    std::string m_scratch;  // text that needed entities decoded, sections joined or line ends normalised
    bool m_textInScratch = false;
    std::vector<Frame> m_stack;
    text::Containers m_containers;
};

// White space, comments and processing instructions, as they may come between elements.
bool ByteReader::skipMisc()
{
    for (;;) {
        skipSpace();
        bool skipped = false;
        if (!skipCommentOrInstruction(&skipped))
            return false;
        if (!skipped)
            return true;
    }
}

// A comment or a processing instruction at m_p, if there is one; false when it is malformed.
bool ByteReader::skipCommentOrInstruction(bool *skipped)
{
    *skipped = at("<!--") || at("<?");
    if (!*skipped)
        return true;
    return m_p[1] == '!' ? skipComment() : skipProcessingInstruction();
}

bool ByteReader::skipComment()
{
    // "--" may appear in a comment only as the start of its end.
    const char *q = m_p + 4;
    for (;;) {
        q = static_cast<const char *>(memchr(q, '-', size_t(m_end - q)));
        if (!q || m_end - q < 3)
            return false;
        if (q[1] == '-') {
            if (q[2] != '>')
                return false;
            m_p = q + 3;
            return true;
        }
        ++q;
    }
}

bool ByteReader::skipProcessingInstruction()
{
    m_p += 2;
    const char *target = m_p;
    if (!skipName())
        return false;
    // The target "xml" in any case is the declaration, which belongs only at the very start.
    if (m_p - target == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
        return false;
    if (at("?>")) {
        m_p += 2;
        return true;
    }
    if (!skipSpace())
        return false;
    for (const char *q = m_p; m_end - q >= 2; ++q) {
        if (q[0] == '?' && q[1] == '>') {
            m_p = q + 2;
            return true;
        }
    }
    return false;
}

bool ByteReader::readQuoted(std::string_view *value)
{
    if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
        return false;
    const char quote = *m_p++;
    const char *close = static_cast<const char *>(memchr(m_p, quote, size_t(left())));
    if (!close)
        return false;
    *value = std::string_view(m_p, size_t(close - m_p));
    m_p = close + 1;
    return true;
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, encoding and standalone optional. Other
// versions and encodings are the stream reader's.
bool ByteReader::readDeclaration()
{
    m_p += 5;
    auto attribute = [&](std::string_view name, std::string_view *value) {
        const char *before = m_p;
        if (!skipSpace() || !at(name)) {
            m_p = before;
            return false;
        }
        m_p += name.size();
        skipSpace();
        if (m_p >= m_end || *m_p != '=')
            return false;
        ++m_p;
        skipSpace();
        return readQuoted(value);
    };
    std::string_view value;
    if (!attribute("version", &value) || value != "1.0")
        return false;
    if (attribute("encoding", &value) && !xml::equalsIgnoringCase(value, "utf-8"))
        return false;
    if (attribute("standalone", &value) && value != "yes" && value != "no")
        return false;
    skipSpace();
    if (!at("?>"))
        return false;
    m_p += 2;
    return true;
}

// <!DOCTYPE name>, optionally with a SYSTEM or PUBLIC identifier; an internal subset is the stream
// reader's, since only it can tell whether the subset declares entities.
bool ByteReader::readDoctype()
{
    m_p += 9;
    if (!skipSpace() || !skipName())
        return false;
    const bool spaced = skipSpace();
    if (spaced && (at("SYSTEM") || at("PUBLIC"))) {
        const bool isPublic = at("PUBLIC");
        m_p += 6;
        // Identifiers made of other characters than these (an '&', say) are the stream reader's.
        auto madeOf = [](std::string_view text, std::string_view others) {
            return std::all_of(text.begin(), text.end(), [&](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || others.find(c) != std::string_view::npos;
            });
        };
        std::string_view literal;
        if (!skipSpace() || !readQuoted(&literal))
            return false;
        if (isPublic) {
            if (!madeOf(literal, " -'()+,./:=?;!*#@$_"))
                return false;
            if (!skipSpace() || !readQuoted(&literal))
                return false;
        }
        if (!madeOf(literal, "-._~:/?#@!$()*+,;= "))
            return false;
        skipSpace();
    }
    if (m_p >= m_end || *m_p != '>')
        return false;
    ++m_p;
    return true;
}

// The attributes of <plist> (version, say) are read past and not kept.
bool ByteReader::readPlistStart(bool *empty)
{
    m_p += 6;
    std::vector<std::string_view> names;
    for (;;) {
        const bool spaced = skipSpace();
        if (readTagEnd(empty))
            return true;
        const char *name = m_p;
        if (!spaced || !skipName())
            return false;
        const std::string_view attribute(name, size_t(m_p - name));
        // Names in the xml space (xmlns among them) and repeated names are the stream reader's.
        if (attribute.size() >= 3 && xml::equalsIgnoringCase(attribute.substr(0, 3), "xml"))
            return false;
        if (std::find(names.begin(), names.end(), attribute) != names.end())
            return false;
        names.push_back(attribute);
        skipSpace();
        if (m_p >= m_end || *m_p != '=')
            return false;
        ++m_p;
        skipSpace();
        std::string_view value;
        if (!readQuoted(&value) || value.find_first_of("<&") != std::string_view::npos)
            return false;
    }
}

// m_p at '<' of a start tag of one of the known elements, without attributes.
bool ByteReader::readStartTag(Element *element, bool *empty)
{
    const char *name = ++m_p;
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    const std::string_view found(name, size_t(m_p - name));
    // The names differ in length or in their first or last letter: one comparison, not a search.
    const auto is = [&](std::string_view known, Element e) {
        if (found.size() != known.size() || !same(found.data(), known))
            return false;
        *element = e;
        return true;
    };
    bool matched = false;
    switch (found.size()) {
    case 3: matched = is("key", Element::Key); break;
    case 4:
        matched = found[0] == 'd' ? (found[3] == 't' ? is("dict", Element::Dict)
                                                     : found[3] == 'e' ? is("date", Element::Date) : is("data", Element::Data))
                                  : found[0] == 'r' ? is("real", Element::Real) : is("true", Element::True);
        break;
    case 5:
        matched = found[0] == 'a' ? is("array", Element::Array) : found[0] == 'f' ? is("false", Element::False) : is("plist", Element::Plist);
        break;
    case 6: matched = is("string", Element::String); break;
    case 7: matched = is("integer", Element::Integer); break;
    default: break;
    }
    if (!matched)
        return false;
    skipSpace();
    return readTagEnd(empty);
}

// m_p at the "</" of what must be the end tag of element.
bool ByteReader::readEndTag(Element element)
{
    const std::string_view name = nameOf(element);
    if (left() < qsizetype(name.size()) + 3 || !same(m_p + 2, name))
        return false;
    m_p += 2 + name.size();
    skipSpace();
    if (m_p >= m_end || *m_p != '>')
        return false;
    ++m_p;
    return true;
}

// The text of element up to its end tag, which is read too. The answer points into the input when the
// text is one plain run (the usual case), else into m_scratch.
bool ByteReader::readText(Element element, std::string_view *text, bool *ascii)
{
    unsigned char bits = 0;
    auto plainRun = [&] {
        const char *from = m_p;
#if defined(__SSE2__)
        // Sixteen bytes at a time up to the first that ends the run; the bytes before it tell
        // whether the run is all ASCII.
        const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), cr = _mm_set1_epi8('\r'),
                      bracket = _mm_set1_epi8(']');
        while (m_end - m_p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m_p));
            const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                                               _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, bracket)));
            const unsigned stop = unsigned(_mm_movemask_epi8(stops));
            const unsigned high = unsigned(_mm_movemask_epi8(v));
            if (stop) {
                const int n = __builtin_ctz(stop);
                if (high & ((1u << n) - 1))
                    bits |= 0x80;
                m_p += n;
                return std::string_view(from, size_t(m_p - from));
            }
            if (high)
                bits |= 0x80;
            m_p += 16;
        }
#endif
        while (m_p < m_end && !textStops.stop[static_cast<unsigned char>(*m_p)]) {
            bits |= static_cast<unsigned char>(*m_p);
            ++m_p;
        }
        return std::string_view(from, size_t(m_p - from));
    };
    std::string_view run = plainRun();
    m_textInScratch = false;
    if (at("</")) {
        *text = run;
        *ascii = bits < 0x80;
        return readEndTag(element);
    }
    m_scratch.assign(run);
    m_textInScratch = true;
    for (;;) {
        if (m_p >= m_end)
            return false;
        const char c = *m_p;
        if (c == '\r') {
            // Line ends reach the value as "\n", whether written "\r\n" or "\r".
            m_scratch += '\n';
            ++m_p;
            if (m_p < m_end && *m_p == '\n')
                ++m_p;
        } else if (c == ']') {
            if (at("]]>"))
                return false;
            m_scratch += ']';
            ++m_p;
        } else if (c == '&') {
            const char *semicolon = static_cast<const char *>(memchr(m_p, ';', size_t(std::min<qsizetype>(left(), 12))));
            if (!semicolon)
                return false;
            const std::string_view entity(m_p + 1, size_t(semicolon - m_p - 1));
            m_p = semicolon + 1;
            if (entity == "lt") {
                m_scratch += '<';
            } else if (entity == "gt") {
                m_scratch += '>';
            } else if (entity == "amp") {
                m_scratch += '&';
            } else if (entity == "apos") {
                m_scratch += '\'';
            } else if (entity == "quot") {
                m_scratch += '"';
            } else if (entity.size() >= 2 && entity[0] == '#') {
                const bool hex = entity[1] == 'x';
                const std::string_view digits = entity.substr(hex ? 2 : 1);
                quint32 code = 0;
                const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
                if (digits.empty() || digits[0] == '+' || digits[0] == '-' || parsed.ec != std::errc()
                    || parsed.ptr != digits.data() + digits.size() || !isXmlCharacter(code))
                    return false;
                if (code >= 0x80)
                    bits = 0x80;
                appendUtf8(m_scratch, code);
            } else {
                // Any other entity is undeclared (declarations are refused) and so a fault.
                return false;
            }
        } else if (at("</")) {
            *text = m_scratch;
            *ascii = bits < 0x80;
            return readEndTag(element);
        } else if (at("<![CDATA[")) {
            m_p += 9;
            for (;;) {
                if (left() < 3)
                    return false;
                if (m_p[0] == ']' && m_p[1] == ']' && m_p[2] == '>') {
                    m_p += 3;
                    break;
                }
                if (*m_p == '\r') {
                    m_scratch += '\n';
                    ++m_p;
                    if (m_p < m_end && *m_p == '\n')
                        ++m_p;
                    continue;
                }
                bits |= static_cast<unsigned char>(*m_p);
                m_scratch += *m_p++;
            }
        } else {
            bool skipped = false;
            if (!skipCommentOrInstruction(&skipped) || !skipped)
                return false;  // a malformed comment or instruction, or an element inside a scalar
        }
        m_scratch += plainRun();
    }
}

bool ByteReader::readScalar(Element element, bool empty, QVariant *value)
{
    std::string_view text;
    bool ascii = true;
    m_textInScratch = false;
    if (!empty && !readText(element, &text, &ascii))
        return false;
    switch (element) {
    case Element::String:
        *value = text::variantOf(stringOf(text, ascii));
        return true;
    case Element::Integer:
        return xml::parseInteger(text, value);
    case Element::Real: {
        double real = 0;
        if (!xml::parseReal(text, &real))
            return false;
        *value = real;
        return true;
    }
    case Element::True:
    case Element::False:
        if (!xml::trimmed(text).empty())
            return false;
        *value = element == Element::True;
        return true;
    case Element::Date: {
        QDateTime date;
        if (!xml::parseDate(text, &date))
            return false;
        *value = date;
        return true;
    }
    case Element::Data: {
        QByteArray data;
        if (xml::decodeBase64(text, &data) != xml::Base64::Decoded)
            return false;
        *value = text::variantOf(std::move(data));
        return true;
    }
    default:
        return false;
    }
}

void ByteReader::deliver(QVariant &&value, QVariant *result, bool *haveResult)
{
    if (m_stack.empty()) {
        *result = std::move(value);
        *haveResult = true;
        return;
    }
    Frame &top = m_stack.back();
    if (top.element == Element::Dict) {
        m_containers.add(std::move(top.key), std::move(value));
        top.haveKey = false;
    } else {
        m_containers.add(std::move(value));
    }
}

bool ByteReader::parse(QVariant *result)
{
    if (m_end - m_p > MaxInputBytes)
        return false;
    const char *begin = m_p;
    if (left() >= 3 && memcmp(m_p, "\xEF\xBB\xBF", 3) == 0)
        m_p += 3;
    // Characters XML cannot hold anywhere in the text, and anything but UTF-8, are the stream reader's.
    if (text::firstBadByte(begin, m_p - begin, m_end - begin, text::Check::XmlCharacters) >= 0)
        return false;
    if (at("<?xml") && left() > 5 && (isSpace(m_p[5]) || m_p[5] == '?') && !readDeclaration())
        return false;

    bool haveDoctype = false;
    bool empty = false;
    for (;;) {
        if (!skipMisc())
            return false;
        if (at("<!DOCTYPE") && !haveDoctype) {
            if (!readDoctype())
                return false;
            haveDoctype = true;
            continue;
        }
        if (!at("<plist") || left() < 7 || !(isSpace(m_p[6]) || m_p[6] == '>' || m_p[6] == '/'))
            return false;
        if (!readPlistStart(&empty) || empty)
            return false;
        break;
    }

    bool haveResult = false;
    for (;;) {
        if (!skipMisc() || !at("<"))
            return false;
        if (at("</")) {
            if (m_stack.empty()) {
                if (!haveResult || !readEndTag(Element::Plist))
                    return false;
                break;
            }
            Frame &top = m_stack.back();
            if (top.haveKey || !readEndTag(top.element))
                return false;
            const size_t first = top.firstEntry;
            QVariant value = top.element == Element::Dict ? text::variantOf(m_containers.takeMap(first))
                                                             : text::variantOf(m_containers.takeList(first));
            m_stack.pop_back();
            deliver(std::move(value), result, &haveResult);
            continue;
        }
        Element element;
        if (!readStartTag(&element, &empty))
            return false;
        Frame *top = m_stack.empty() ? nullptr : &m_stack.back();
        if (top && top->element == Element::Dict && !top->haveKey) {
            if (element != Element::Key)
                return false;
            std::string_view key;
            bool ascii = true;
            m_textInScratch = false;
            if (!empty && !readText(Element::Key, &key, &ascii))
                return false;
            top->key = stringOf(key, ascii);
            top->haveKey = true;
            continue;
        }
        if (!top && haveResult)
            return false;
        if (element == Element::Dict || element == Element::Array) {
            if (m_stack.size() >= size_t(MaxDepth))
                return false;
            if (empty)
                deliver(element == Element::Dict ? QVariant(QVariantMap()) : QVariant(QVariantList()), result, &haveResult);
            else
                m_stack.push_back(Frame{element, false, m_containers.mark(), QString()});
            continue;
        }
        QVariant value;
        if (!readScalar(element, empty, &value))
            return false;
        deliver(std::move(value), result, &haveResult);
    }
    // Only comments, processing instructions and white space may follow.
    return skipMisc() && m_p == m_end;
}

// ---- writer ----

// How each ASCII character is written in text: as itself (0), as a reference (the index of it in
// references) or not at all (Refused).
constexpr std::string_view references[] = {{}, "&lt;", "&gt;", "&amp;", "&quot;", "&#13;"};
struct TextEscapes {
    static constexpr quint8 Refused = 0xFF;
    quint8 kind[128] = {};
    constexpr TextEscapes()
    {
        for (int c = 0; c < 0x20; ++c)
            kind[c] = c != '\t' && c != '\n' && c != '\r' ? Refused : 0;
        kind[int('<')] = 1;
        kind[int('>')] = 2;
        kind[int('&')] = 3;
        kind[int('"')] = 4;
        // A reader turns a literal carriage return into a newline, so it travels as a reference.
        kind[int('\r')] = 5;
    }
};
constexpr TextEscapes textEscapes;

// Copies the plain ASCII at the start of [s, end) (no code unit at or above 0x80 or below 0x20, none
// of the characters written as references) to target, eight code units at a time, and answers how
// many it copied; what follows goes the slower way.
qsizetype copyPlainAscii(const char16_t *s, const char16_t *end, char *target)
{
    const char16_t *const start = s;
#if defined(__SSE2__)
    const __m128i del = _mm_set1_epi16(0x7F), space = _mm_set1_epi16(0x20);
    const __m128i lt = _mm_set1_epi16('<'), gt = _mm_set1_epi16('>'), amp = _mm_set1_epi16('&'), quot = _mm_set1_epi16('"');
    while (end - s >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        // Above 0x7F leaves a rest after subtracting 0x7F; below 0x20 compares less (and so does
        // everything at 0x8000 or above, which is no plain ASCII either).
        __m128i special = _mm_or_si128(_mm_subs_epu16(units, del), _mm_cmplt_epi16(units, space));
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi16(units, lt), _mm_cmpeq_epi16(units, gt)));
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi16(units, amp), _mm_cmpeq_epi16(units, quot)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(special, _mm_setzero_si128())) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(target), _mm_packus_epi16(units, units));
        s += 8;
        target += 8;
    }
#else
    Q_UNUSED(end);
    Q_UNUSED(target);
#endif
    return s - start;
}

// A real as the element carries it: the shortest form that reads back, or a word for the values
// that have no number form.
template<typename Real>
std::string_view realText(Real value, char (&buffer)[32])
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "+infinity" : "-infinity";
    char *end;
    if constexpr (std::is_same_v<Real, float>)
        end = writeStringFromFloat(buffer, buffer + sizeof buffer, value);
    else
        end = writeStringFromDouble(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, size_t(end - buffer));
}

class XmlWriter
{
public:
    bool writeDocument(const QVariant &value);
    QByteArray take() { return m_out.take(); }
    const QString &error() const { return m_error; }

private:
    char *room(qsizetype n) { return m_out.room(n); }
    void append(std::string_view text) { m_out.append(text); }
    void indent(int depth) { m_out.tabs(depth); }
    bool appendEscaped(const QString &text);
    void appendBase64(const QByteArray &data);
    template<typename Integer>
    void appendInteger(Integer value)
    {
        char *target = room(24);
        m_out.commit(std::to_chars(target, target + 24, value).ptr - target);
    }
    // <element>, the content written by content(), </element> and a line end.
    template<typename Content>
    bool element(std::string_view name, int depth, const Content &content)
    {
        indent(depth);
        char *target = room(qsizetype(name.size()) + 2);
        *target++ = '<';
        memcpy(target, name.data(), name.size());
        target[name.size()] = '>';
        m_out.commit(qsizetype(name.size()) + 2);
        if (!content())
            return false;
        target = room(qsizetype(name.size()) + 4);
        *target++ = '<';
        *target++ = '/';
        memcpy(target, name.data(), name.size());
        target[name.size()] = '>';
        target[name.size() + 1] = '\n';
        m_out.commit(qsizetype(name.size()) + 4);
        return true;
    }
    bool write(const QVariant &value, int depth);
    bool writeDictionary(const QVariant &dictionary, int depth);
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    text::OutputBuffer m_out;
    QString m_error;
};

// The text as UTF-8 with the escapes above; fails on what XML cannot carry.
bool XmlWriter::appendEscaped(const QString &text)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A block at a time, each code unit taking at most six bytes ("&quot;").
        const qsizetype blockEnd = std::min(n, i + 4096);
        char *target = room((blockEnd - i) * 6 + 4);
        char *const start = target;
        for (; i < blockEnd; ++i) {
            // Most text is plain ASCII, copied in runs.
            const qsizetype plain = copyPlainAscii(s + i, s + blockEnd, target);
            i += plain;
            target += plain;
            if (i >= blockEnd)
                break;
            const char16_t c = s[i];
            if (c < 0x80) {
                const quint8 kind = textEscapes.kind[c];
                if (kind == 0) {
                    *target++ = char(c);
                } else if (kind == TextEscapes::Refused) {
                    return fail(unsafeCharacterMessage(c));
                } else {
                    memcpy(target, references[kind].data(), references[kind].size());
                    target += references[kind].size();
                }
            } else if (c < 0x800) {
                *target++ = char(0xC0 | (c >> 6));
                *target++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c)) {
                if (i + 1 >= n || !QChar::isLowSurrogate(s[i + 1]))
                    return fail(unsafeCharacterMessage(c));
                const char32_t code = QChar::surrogateToUcs4(c, s[i + 1]);
                ++i;  // may run one past the block, which the room reserved covers
                *target++ = char(0xF0 | (code >> 18));
                *target++ = char(0x80 | ((code >> 12) & 0x3F));
                *target++ = char(0x80 | ((code >> 6) & 0x3F));
                *target++ = char(0x80 | (code & 0x3F));
            } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
                return fail(unsafeCharacterMessage(c));
            } else {
                *target++ = char(0xE0 | (c >> 12));
                *target++ = char(0x80 | ((c >> 6) & 0x3F));
                *target++ = char(0x80 | (c & 0x3F));
            }
        }
        m_out.commit(target - start);
    }
    return true;
}

void XmlWriter::appendBase64(const QByteArray &data)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto *s = reinterpret_cast<const unsigned char *>(data.constData());
    const qsizetype n = data.size();
    char *target = room((n + 2) / 3 * 4);
    char *const start = target;
    qsizetype i = 0;
    for (; n - i >= 3; i += 3) {
        const quint32 v = quint32(s[i]) << 16 | quint32(s[i + 1]) << 8 | s[i + 2];
        *target++ = alphabet[v >> 18];
        *target++ = alphabet[(v >> 12) & 0x3F];
        *target++ = alphabet[(v >> 6) & 0x3F];
        *target++ = alphabet[v & 0x3F];
    }
    if (n - i > 0) {
        const quint32 v = quint32(s[i]) << 16 | (n - i > 1 ? quint32(s[i + 1]) << 8 : 0);
        *target++ = alphabet[v >> 18];
        *target++ = alphabet[(v >> 12) & 0x3F];
        *target++ = n - i > 1 ? alphabet[(v >> 6) & 0x3F] : '=';
        *target++ = '=';
    }
    m_out.commit(target - start);
}

bool XmlWriter::writeDocument(const QVariant &value)
{
    append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n");
    if (!write(value, 0))
        return false;
    append("</plist>\n");
    return true;
}

// A dictionary, <dict/> when it is empty.
bool XmlWriter::writeDictionary(const QVariant &dictionary, int depth)
{
    if (text::isEmptyDictionary(dictionary)) {
        indent(depth + 1);
        append("<dict/>\n");
        return true;
    }
    return element("dict", depth + 1, [&] {
        append("\n");
        const bool written = text::forEachEntry(dictionary, [&](const QString &key, const QVariant &value) {
            return element("key", depth + 2, [&] { return appendEscaped(key); }) && write(value, depth + 1);
        });
        if (written)
            indent(depth + 1);
        return written;
    });
}

bool XmlWriter::write(const QVariant &value, int depth)
{
    const int id = value.metaType().id();
    if (VariantKinds::isSignedInteger(id))
        return element("integer", depth + 1, [&] { appendInteger(value.toLongLong()); return true; });
    if (VariantKinds::isUnsignedInteger(id))
        return element("integer", depth + 1, [&] { appendInteger(value.toULongLong()); return true; });
    switch (id) {
    case QMetaType::QString:
        return element("string", depth + 1, [&] { return appendEscaped(*static_cast<const QString *>(value.constData())); });
    case QMetaType::QByteArray:
        return element("data", depth + 1, [&] { appendBase64(*static_cast<const QByteArray *>(value.constData())); return true; });
    case QMetaType::Bool:
        indent(depth + 1);
        append(value.toBool() ? "<true/>\n" : "<false/>\n");
        return true;
    case QMetaType::Double:
        return element("real", depth + 1, [&] {
            char buffer[32];
            append(realText(value.toDouble(), buffer));
            return true;
        });
    case QMetaType::Float:
        return element("real", depth + 1, [&] {
            char buffer[32];
            append(realText(value.toFloat(), buffer));
            return true;
        });
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime().toUTC();
        if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
            return fail(QStringLiteral("date out of the range a property list can hold"));
        return element("date", depth + 1, [&] {
            const QDate day = date.date();
            const QTime time = date.time();
            char text[20];
            auto two = [&](int at, int v) {
                text[at] = char('0' + v / 10);
                text[at + 1] = char('0' + v % 10);
            };
            two(0, day.year() / 100);
            two(2, day.year() % 100);
            text[4] = '-';
            two(5, day.month());
            text[7] = '-';
            two(8, day.day());
            text[10] = 'T';
            two(11, time.hour());
            text[13] = ':';
            two(14, time.minute());
            text[16] = ':';
            two(17, time.second());
            text[19] = 'Z';
            append(std::string_view(text, sizeof text));
            return true;
        });
    }
    default:
        break;
    }
    // Containers: only they deepen the nesting.
    if (depth >= MaxDepth)
        return fail(QStringLiteral("nesting deeper than %1 levels").arg(MaxDepth));
    switch (id) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = value.toList();
        if (list.isEmpty()) {
            indent(depth + 1);
            append("<array/>\n");
            return true;
        }
        return element("array", depth + 1, [&] {
            append("\n");
            for (const QVariant &item : list) {
                if (!write(item, depth + 1))
                    return false;
            }
            indent(depth + 1);
            return true;
        });
    }
    default:
        break;
    }
    if (text::isDictionary(id))
        return writeDictionary(value, depth);
    return fail(detail::cannotHoldMessage(value));
}

}  // namespace

bool xml::isXmlSafe(const QString &text, QString *problem)
{
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c >= 0xE000 && c <= 0xFFFD)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            ++i;
            continue;
        }
        *problem = unsafeCharacterMessage(c);
        return false;
    }
    return true;
}

QVariant readXml(const QByteArray &xml, Error *error)
{
    {
        ByteReader reader(xml);
        QVariant value;
        if (reader.parse(&value)) {
            if (error)
                *error = Error{};
            return value;
        }
    }
    return xml::readWithStreamReader(xml, error);
}

QByteArray writeXml(const QVariant &value, Error *error)
{
    XmlWriter writer;
    const bool ok = writer.writeDocument(value);
    if (error)
        *error = ok ? Error{} : Error{writer.error()};
    return ok ? writer.take() : QByteArray();
}

}  // namespace PropertyList
