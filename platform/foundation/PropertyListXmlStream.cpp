// The XML form read by QXmlStreamReader: the reader for every declared encoding, every construct of
// XML the byte reader does not take, and every fault.
#include "PropertyList.h"
#include "PropertyListXmlScalars.h"

#include <QDateTime>
#include <QVariantList>
#include <QXmlStreamReader>

#include <vector>

namespace PropertyList {

namespace {

// Views the same UTF-16 storage without copying, so the shared xml:: templates can run on Qt text;
// the result is good only as long as that storage is.
std::u16string_view view(QStringView text) { return {text.utf16(), size_t(text.size())}; }

// The result points into the caller's text rather than a copy, so it must be used before that text
// changes or goes away.
QStringView trimmedText(QStringView text)
{
    const std::u16string_view trimmed = xml::trimmed(view(text));
    return QStringView(trimmed.data(), qsizetype(trimmed.size()));
}

// Byte offset in xml of the character offset the stream reader reports.
qsizetype byteOffset(const QByteArray &xml, qint64 characters)
{
    // UTF-16 input is recognised by its byte order mark alone: two bytes for the mark, then two
    // per character, so offset 10 gives byte 22, capped at the input size.
    const auto *s = reinterpret_cast<const unsigned char *>(xml.constData());
    if (xml.size() >= 2 && ((s[0] == 0xFF && s[1] == 0xFE) || (s[0] == 0xFE && s[1] == 0xFF)))
        return qMin<qsizetype>(xml.size(), 2 + 2 * characters);
    qsizetype i = 0;
    qint64 seen = 0;
    while (i < xml.size() && seen < characters) {
        const unsigned char c = s[i];
        // The lead byte gives the length of the UTF-8 sequence.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The stream reader counts UTF-16 units, so a four-byte sequence, a surrogate pair there,
        // counts as two. For "é<", two characters give 2 + 1 = 3 bytes.
        seen += length == 4 ? 2 : 1;
        i += length;
    }
    // A sequence cut off at the end of the input can carry i past it, hence the cap.
    return qMin(i, xml.size());
}

// Pulls tokens in one forward pass and keeps open containers on an explicit stack instead of
// recursing. The reader and the error are used up by that pass, so an object serves for one
// parse().
class XmlReader
{
public:
    explicit XmlReader(const QByteArray &xml) : m_bytes(xml), m_xml(xml) {}
    QVariant parse();
    const Error &error() const { return m_error; }

private:
    // One open <dict> or <array>; isDictionary tells whether map or list is being filled. In a
    // dictionary haveKey is true from the end of a <key> until its value is stored, and key has to
    // survive in the frame while a nested container is read.
    struct Frame {
        bool isDictionary = false;
        bool haveKey = false;
        QVariantList list;
        QVariantMap map;
        QString key;
    };

    // Keeps the first error only, with the position the stream reader has at the moment of the
    // call, so call it before reading further. It returns false so that bool methods can return
    // its result directly.
    bool fail(const QString &message)
    {
        if (!m_error.isError()) {
            m_error.message = message;
            m_error.line = int(m_xml.lineNumber());
            // The stream reader counts columns from 0, the error from 1.
            m_error.column = int(m_xml.columnNumber()) + 1;
            m_error.offset = byteOffset(m_bytes, m_xml.characterOffset());
        }
        return false;
    }
    bool failFromReader() { return fail(m_xml.errorString()); }
    bool readText(QString *text);
    bool readScalar(QStringView name, QVariant *value);

    // A reference, kept to turn positions into byte offsets; the caller's array must outlive this
    // object.
    const QByteArray &m_bytes;
    QXmlStreamReader m_xml;
    Error m_error;
};

// The text of the element just started, up to its end tag. Unlike readElementText this refuses an
// entity it cannot expand (an external one) instead of dropping it, so no text is silently lost.
bool XmlReader::readText(QString *text)
{
    text->clear();
    const QString element = m_xml.name().toString();
    for (;;) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::Characters:
            // Text can arrive in several pieces, split by a comment or a CDATA section for
            // example, so each is appended: "1<!-- -->2" reads as "12".
            text->append(m_xml.text());
            continue;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            continue;
        case QXmlStreamReader::EndElement:
            // Leaves only the switch; the break after the switch then ends the loop, while the
            // cases that continue go on to the next token.
            break;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("entity &%1; cannot be expanded").arg(m_xml.name()));
        case QXmlStreamReader::StartElement:
            return fail(QStringLiteral("unexpected <%1> inside <%2>").arg(m_xml.name(), element));
        default:
            return m_xml.hasError() ? failFromReader() : fail(QStringLiteral("unterminated <%1>").arg(element));
        }
        break;
    }
    // The stream reader takes any encoding the declaration names, and some decoders let through what
    // XML cannot hold (an unpaired surrogate from UTF-7, say); such text is refused here so that
    // whatever reads can be written again.
    QString problem;
    return xml::isXmlSafe(*text, &problem) || fail(problem);
}

bool XmlReader::readScalar(QStringView name, QVariant *value)
{
    QString text;
    // The text is read before the name is looked at, so an unknown element with a child is
    // reported for the child: <foo><bar/></foo> gives "unexpected <bar> inside <foo>". On success
    // the end tag has been consumed too.
    if (!readText(&text))
        return false;
    // A string keeps its white space exactly; the other scalars trim or skip it.
    if (name == u"string") {
        *value = std::move(text);
    } else if (name == u"integer") {
        if (!xml::parseInteger(view(text), value))
            return fail(QStringLiteral("malformed integer \"%1\"").arg(text.left(40)));
    } else if (name == u"real") {
        double real = 0;
        if (!xml::parseReal(view(text), &real))
            return fail(QStringLiteral("malformed real \"%1\"").arg(text.left(40)));
        *value = real;
    } else if (name == u"true" || name == u"false") {
        // White space between the tags is let through, so <true> </true> is as good as <true/>.
        if (!xml::trimmed(view(text)).empty())
            return fail(QStringLiteral("<%1> must be empty").arg(name));
        *value = name == u"true";
    } else if (name == u"date") {
        QDateTime date;
        if (!xml::parseDate(view(text), &date))
            return fail(QStringLiteral("malformed date \"%1\"").arg(text.left(40)));
        *value = date;
    } else if (name == u"data") {
        QByteArray decoded;
        switch (xml::decodeBase64(view(text), &decoded)) {
        case xml::Base64::BadCharacter:
            return fail(QStringLiteral("bad character in base64 data"));
        case xml::Base64::Malformed:
            return fail(QStringLiteral("malformed base64 data"));
        case xml::Base64::Decoded:
            break;
        }
        *value = std::move(decoded);
    } else {
        return fail(QStringLiteral("unknown element <%1>").arg(name));
    }
    return true;
}

QVariant XmlReader::parse()
{
    // Checked before the first token is read. The error is set directly because there is no
    // reading position to report yet.
    if (m_bytes.size() > MaxInputBytes) {
        m_error = Error{QStringLiteral("input too large (%1 bytes)").arg(m_bytes.size()), 0, 0, 0};
        return {};
    }
    std::vector<Frame> stack;
    bool inPlist = false;
    bool plistDone = false;
    bool haveResult = false;
    QVariant result;

    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        switch (token) {
        case QXmlStreamReader::Invalid:
            failFromReader();
            return {};
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace()) {
                fail(QStringLiteral("unexpected text \"%1\"").arg(trimmedText(m_xml.text()).left(40)));
                return {};
            }
            continue;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("entity &%1; cannot be expanded").arg(m_xml.name()));
            return {};
        case QXmlStreamReader::DTD:
            // Property lists declare no entities; refusing them keeps out both entity expansion bombs
            // and references to outside files.
            if (!m_xml.entityDeclarations().isEmpty()) {
                fail(QStringLiteral("entity declarations are not supported in a property list"));
                return {};
            }
            continue;
        case QXmlStreamReader::StartElement: {
            const QStringView name = m_xml.name();
            if (!inPlist) {
                // Leaving </plist> clears inPlist, so a later element comes back to this test and
                // plistDone refuses it.
                if (name != u"plist" || plistDone) {
                    fail(QStringLiteral("expected <plist>, found <%1>").arg(name));
                    return {};
                }
                inPlist = true;
                continue;
            }
            Frame *top = stack.empty() ? nullptr : &stack.back();
            // Keys and values must alternate. A second <key> in a row has haveKey set, passes this
            // test and is refused further down.
            if (top && top->isDictionary && !top->haveKey) {
                if (name != u"key") {
                    fail(QStringLiteral("expected <key> in <dict>, found <%1>").arg(name));
                    return {};
                }
                if (!readText(&top->key))
                    return {};
                top->haveKey = true;
                continue;
            }
            // Only the top level is limited to one value. A container sets haveResult when it
            // closes, so a second one is caught here as well.
            if (!top && haveResult) {
                fail(QStringLiteral("<plist> holds more than one value"));
                return {};
            }
            QVariant value;
            if (name == u"dict" || name == u"array") {
                // Tested before the push, so at most MaxDepth containers are ever open; scalars do
                // not count.
                if (stack.size() >= size_t(MaxDepth)) {
                    fail(QStringLiteral("nesting deeper than %1 levels").arg(MaxDepth));
                    return {};
                }
                Frame frame;
                frame.isDictionary = name == u"dict";
                // The push may move the frames and leave top dangling, so nothing after it may use
                // top.
                stack.push_back(std::move(frame));
                continue;
            }
            if (name == u"key") {
                fail(QStringLiteral("<key> outside a <dict>"));
                return {};
            }
            if (!readScalar(name, &value))
                return {};
            if (!top) {
                result = std::move(value);
                haveResult = true;
            } else if (top->isDictionary) {
                // A repeated key replaces the earlier value, so the last one wins.
                top->map.insert(top->key, std::move(value));
                top->haveKey = false;
            } else {
                top->list.append(std::move(value));
            }
            continue;
        }
        case QXmlStreamReader::EndElement: {
            // readText() consumes the end tags of scalars and keys, so only those of containers
            // and <plist> arrive here.
            if (stack.empty()) {
                // The stream reader matches tags, so this is </plist>.
                if (!haveResult) {
                    fail(QStringLiteral("<plist> holds no value"));
                    return {};
                }
                inPlist = false;
                plistDone = true;
                continue;
            }
            // The finished frame is taken off first, so that stack.back() below is its parent.
            Frame frame = std::move(stack.back());
            stack.pop_back();
            if (frame.isDictionary && frame.haveKey) {
                fail(QStringLiteral("<key>%1</key> has no value").arg(frame.key.left(40)));
                return {};
            }
            QVariant value = frame.isDictionary ? QVariant(std::move(frame.map)) : QVariant(std::move(frame.list));
            if (stack.empty()) {
                result = std::move(value);
                haveResult = true;
            } else if (stack.back().isDictionary) {
                // The parent's key was read before this container opened and has waited in its
                // frame since.
                stack.back().map.insert(stack.back().key, std::move(value));
                stack.back().haveKey = false;
            } else {
                stack.back().list.append(std::move(value));
            }
            continue;
        }
        default:  // document start and end, DTD, comments, processing instructions
            continue;
        }
    }
    // Tested before plistDone, so that a reader error is not reported as a missing <plist>.
    if (m_xml.hasError()) {
        failFromReader();
        return {};
    }
    if (!plistDone) {
        fail(QStringLiteral("no <plist> element"));
        return {};
    }
    return result;
}

}  // namespace

// On failure the value is an invalid QVariant. A non-null error is written on success too, which
// clears whatever it held before.
QVariant xml::readWithStreamReader(const QByteArray &bytes, Error *error)
{
    XmlReader reader(bytes);
    QVariant value = reader.parse();
    if (reader.error().isError())
        value = QVariant();
    if (error)
        *error = reader.error();
    return value;
}

}  // namespace PropertyList
