// The XML form with the standard property-list DTD: reader and writer.
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "StringForms.h"
#include "VariantKinds.h"

#include <QDateTime>
#include <QVariantHash>
#include <QVariantList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <vector>

namespace PropertyList {

namespace {

bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

QStringView trimmedXml(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isXmlSpace(text[begin]))
        ++begin;
    while (end > begin && isXmlSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

bool parseInteger(QStringView text, QVariant *out)
{
    text = trimmedXml(text);
    char buffer[32];
    if (text.isEmpty() || text.size() >= qsizetype(sizeof buffer))
        return false;
    qsizetype i = 0, n = 0;
    if (text[0] == u'+' || text[0] == u'-') {
        if (text[0] == u'-')
            buffer[n++] = '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        buffer[n++] = char(c);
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

bool parseReal(QStringView text, double *out)
{
    text = trimmedXml(text);
    const QString lower = text.toString().toLower();
    if (lower == u"nan") {
        *out = std::nan("");
        return true;
    }
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity") {
        *out = HUGE_VAL;
        return true;
    }
    if (lower == u"-inf" || lower == u"-infinity") {
        *out = -HUGE_VAL;
        return true;
    }
    // [sign] digits [. digits] [(e|E) [sign] digits], at least one mantissa digit, nothing else.
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digits = [&]() {
        const qsizetype from = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != n)
        return false;
    *out = doubleValue(text.toString());
    return true;
}

bool twoDigits(QStringView text, qsizetype at, int *value)
{
    const char16_t a = text[at].unicode(), b = text[at + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return false;
    *value = (a - u'0') * 10 + (b - u'0');
    return true;
}

bool parseDate(QStringView text, QDateTime *out)
{
    text = trimmedXml(text);
    // yyyy-MM-ddTHH:mm:ssZ
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'Z')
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

// Byte offset in xml of the character offset the stream reader reports.
qsizetype byteOffset(const QByteArray &xml, qint64 characters)
{
    const auto *s = reinterpret_cast<const unsigned char *>(xml.constData());
    if (xml.size() >= 2 && ((s[0] == 0xFF && s[1] == 0xFE) || (s[0] == 0xFE && s[1] == 0xFF)))
        return qMin<qsizetype>(xml.size(), 2 + 2 * characters);
    qsizetype i = 0;
    qint64 seen = 0;
    while (i < xml.size() && seen < characters) {
        const unsigned char c = s[i];
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        seen += length == 4 ? 2 : 1;
        i += length;
    }
    return qMin(i, xml.size());
}

// Characters XML 1.0 can carry; surrogates only in pairs.
bool isXmlSafe(const QString &text, QString *problem)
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
        if (QChar::isSurrogate(c)) {
            *problem = QStringLiteral("string holds an unpaired surrogate U+%1").arg(uint(c), 4, 16, QLatin1Char('0'));
            return false;
        }
        *problem = QStringLiteral("string holds U+%1, which XML cannot carry").arg(uint(c), 4, 16, QLatin1Char('0'));
        return false;
    }
    return true;
}

class XmlReader
{
public:
    explicit XmlReader(const QByteArray &xml) : m_bytes(xml), m_xml(xml) {}
    QVariant parse();
    const Error &error() const { return m_error; }

private:
    struct Frame {
        bool isDictionary = false;
        bool haveKey = false;
        QVariantList list;
        QVariantMap map;
        QString key;
    };

    bool fail(const QString &message)
    {
        if (!m_error.isError()) {
            m_error.message = message;
            m_error.line = int(m_xml.lineNumber());
            m_error.column = int(m_xml.columnNumber()) + 1;
            m_error.offset = byteOffset(m_bytes, m_xml.characterOffset());
        }
        return false;
    }
    bool failFromReader() { return fail(m_xml.errorString()); }
    bool readText(QString *text);
    bool readScalar(QStringView name, QVariant *value);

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
            text->append(m_xml.text());
            continue;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            continue;
        case QXmlStreamReader::EndElement:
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
    return isXmlSafe(*text, &problem) || fail(problem);
}

bool XmlReader::readScalar(QStringView name, QVariant *value)
{
    QString text;
    if (!readText(&text))
        return false;
    if (name == u"string") {
        *value = std::move(text);
    } else if (name == u"integer") {
        if (!parseInteger(text, value))
            return fail(QStringLiteral("malformed integer \"%1\"").arg(text.left(40)));
    } else if (name == u"real") {
        double real = 0;
        if (!parseReal(text, &real))
            return fail(QStringLiteral("malformed real \"%1\"").arg(text.left(40)));
        *value = real;
    } else if (name == u"true" || name == u"false") {
        if (!trimmedXml(text).isEmpty())
            return fail(QStringLiteral("<%1> must be empty").arg(name));
        *value = name == u"true";
    } else if (name == u"date") {
        QDateTime date;
        if (!parseDate(text, &date))
            return fail(QStringLiteral("malformed date \"%1\"").arg(text.left(40)));
        *value = date;
    } else if (name == u"data") {
        QByteArray base64;
        base64.reserve(text.size());
        for (QChar c : std::as_const(text)) {
            if (isXmlSpace(c))
                continue;
            if (c.unicode() >= 0x80)
                return fail(QStringLiteral("bad character in base64 data"));
            base64.append(char(c.unicode()));
        }
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("malformed base64 data"));
        *value = std::move(*decoded);
    } else {
        return fail(QStringLiteral("unknown element <%1>").arg(name));
    }
    return true;
}

QVariant XmlReader::parse()
{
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
                fail(QStringLiteral("unexpected text \"%1\"").arg(trimmedXml(m_xml.text()).left(40)));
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
                if (name != u"plist" || plistDone) {
                    fail(QStringLiteral("expected <plist>, found <%1>").arg(name));
                    return {};
                }
                inPlist = true;
                continue;
            }
            Frame *top = stack.empty() ? nullptr : &stack.back();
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
            if (!top && haveResult) {
                fail(QStringLiteral("<plist> holds more than one value"));
                return {};
            }
            QVariant value;
            if (name == u"dict" || name == u"array") {
                if (stack.size() >= size_t(MaxDepth)) {
                    fail(QStringLiteral("nesting deeper than %1 levels").arg(MaxDepth));
                    return {};
                }
                Frame frame;
                frame.isDictionary = name == u"dict";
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
                top->map.insert(top->key, std::move(value));
                top->haveKey = false;
            } else {
                top->list.append(std::move(value));
            }
            continue;
        }
        case QXmlStreamReader::EndElement: {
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

// ---- writer ----

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    return stringFromDouble(value);
}

class XmlWriter
{
public:
    explicit XmlWriter(QByteArray *out) : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(-1);  // one tab
    }
    bool writeDocument(const QVariant &value);
    const QString &error() const { return m_error; }

private:
    bool write(const QVariant &value, int depth);
    bool writeString(const QString &element, const QString &text);
    bool writeEntries(const QStringList &keys, const auto &lookup, int depth);
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    QXmlStreamWriter m_xml;
    QString m_error;
};

bool XmlWriter::writeDocument(const QVariant &value)
{
    m_xml.writeStartDocument();
    m_xml.writeDTD(QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    m_xml.writeStartElement(QStringLiteral("plist"));
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!write(value, 0))
        return false;
    m_xml.writeEndElement();
    m_xml.writeEndDocument();
    return !m_xml.hasError() || fail(QStringLiteral("cannot write the XML text"));
}

bool XmlWriter::writeString(const QString &element, const QString &text)
{
    QString problem;
    if (!isXmlSafe(text, &problem))
        return fail(problem);
    if (!text.contains(QLatin1Char('\r'))) {
        m_xml.writeTextElement(element, text);
        return true;
    }
    // A reader turns a literal carriage return into a newline, so it travels as a character reference.
    m_xml.writeStartElement(element);
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            m_xml.writeEntityReference(QStringLiteral("#13"));
        if (!pieces[i].isEmpty())
            m_xml.writeCharacters(pieces[i]);
    }
    m_xml.writeEndElement();
    return true;
}

bool XmlWriter::writeEntries(const QStringList &keys, const auto &lookup, int depth)
{
    if (keys.isEmpty()) {
        m_xml.writeEmptyElement(QStringLiteral("dict"));
        return true;
    }
    m_xml.writeStartElement(QStringLiteral("dict"));
    for (const QString &key : keys) {
        if (!writeString(QStringLiteral("key"), key) || !write(lookup(key), depth + 1))
            return false;
    }
    m_xml.writeEndElement();
    return true;
}

bool XmlWriter::write(const QVariant &value, int depth)
{
    const int id = value.metaType().id();
    if (VariantKinds::isSignedInteger(id)) {
        m_xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return true;
    }
    if (VariantKinds::isUnsignedInteger(id)) {
        m_xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
        return true;
    }
    switch (id) {
    case QMetaType::QString:
        return writeString(QStringLiteral("string"), value.toString());
    case QMetaType::QByteArray:
        m_xml.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        return true;
    case QMetaType::Bool:
        m_xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case QMetaType::Double:
        m_xml.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
        return true;
    case QMetaType::Float: {
        const float f = value.toFloat();
        m_xml.writeTextElement(QStringLiteral("real"), std::isfinite(f) ? stringFromFloat(f) : realText(double(f)));
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime().toUTC();
        if (!date.isValid() || date.date().year() < 1 || date.date().year() > 9999)
            return fail(QStringLiteral("date out of the range a property list can hold"));
        m_xml.writeTextElement(QStringLiteral("date"), date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
        return true;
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
            m_xml.writeEmptyElement(QStringLiteral("array"));
            return true;
        }
        m_xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant &element : list) {
            if (!write(element, depth + 1))
                return false;
        }
        m_xml.writeEndElement();
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        return writeEntries(map.keys(), [&](const QString &key) { return map.value(key); }, depth);
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        return writeEntries(detail::sortedKeys(hash), [&](const QString &key) { return hash.value(key); }, depth);
    }
    default:
        break;
    }
    if (id == qMetaTypeId<PlistDictionary>()) {
        const auto &dictionary = *static_cast<const PlistDictionary *>(value.constData());
        return writeEntries(dictionary.keys(), [&](const QString &key) { return dictionary.value(key); }, depth);
    }
    return fail(detail::cannotHoldMessage(value));
}

}  // namespace

QVariant readXml(const QByteArray &xml, Error *error)
{
    XmlReader reader(xml);
    QVariant value = reader.parse();
    if (reader.error().isError())
        value = QVariant();
    if (error)
        *error = reader.error();
    return value;
}

QByteArray writeXml(const QVariant &value, Error *error)
{
    QByteArray out;
    bool ok = false;
    QString message;
    {
        XmlWriter writer(&out);
        ok = writer.writeDocument(value);
        message = writer.error();
    }
    if (error)
        *error = ok ? Error{} : Error{message};
    return ok ? out : QByteArray();
}

}  // namespace PropertyList
