/*
 * Turns a QVariant tree into a little-endian byte string and back. An archive is four magic bytes,
 * a version byte and one value; a value is a tag byte followed by what that tag calls for, and
 * containers hold further values, so writeValue() and readValue() call themselves with a growing
 * depth. Writer appends to one buffer and Reader moves one position through the input; both keep
 * the first error and unwind with false. The two sides must change together, since the layout is
 * described nowhere but in their code. Single colours have their own entry points, with a small
 * per-thread cache for writing.
 */
#include "Archiver.h"

#include "AttributedString.h"
#include "PlistDictionary.h"
#include "VariantKinds.h"

#include <QDateTime>
#include <QFont>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// These numbers are stored in archives, so an existing one cannot be changed or reused without
// misreading older data. The two booleans and null are complete in the tag and have no bytes after
// it.
enum Tag : quint8 {
    TagNull = 0,
    TagFalse = 1,
    TagTrue = 2,
    TagInteger = 3,
    TagDouble = 4,
    TagString = 5,
    TagData = 6,
    TagArray = 7,
    TagDictionary = 8,
    TagColor = 9,
    TagFont = 10,
    TagAttributedString = 11,
    TagDate = 12,
};

// The byte after TagColor, which decides whether two or four doubles follow.
enum ColorSpec : quint8 { SpecRgb = 1, SpecGray = 2 };

// Bits of the last byte of a font. FontPixelSize tells which unit the stored size is in; the known
// mask lets the reader refuse bits it would otherwise drop silently.
enum FontFlag : quint8 {
    FontItalic = 1,
    FontUnderline = 2,
    FontStrikeOut = 4,
    FontPixelSize = 8,
    FontKnownFlags = FontItalic | FontUnderline | FontStrikeOut | FontPixelSize,
};

// With the version byte this makes a five-byte header: the archive of true is these four letters,
// the version and the byte 2.
constexpr char Magic[4] = {'A', 'L', 'B', 'A'};
constexpr int MinimumWeight = 1;
constexpr int MaximumWeight = 1000;
constexpr double MaximumExtendedComponent = 65504.0;  // the largest finite half float
// No real font is this large; a bigger size can only come from damaged data, and QFont would take it.
constexpr double MaximumFontSize = 1e6;

// The smallest encodings, used to refuse counts that the bytes left cannot possibly hold before any
// memory is reserved for them.
constexpr qsizetype MinimumValueBytes = 1;                 // a tag
constexpr qsizetype MinimumEntryBytes = 4 + 1;             // empty key, null value
// A run's dictionary has no tag of its own, so an empty one is just its four-byte count, giving 20
// bytes in all.
constexpr qsizetype MinimumRunBytes = 8 + 8 + 4;           // location, length, empty dictionary

QString typeName(const QVariant &value)
{
    const char *name = value.metaType().name();
    return name ? QString::fromLatin1(name) : QStringLiteral("unknown");
}

// ---------------------------------------------------------------------------------------------------
// Writing

class Writer
{
public:
    // Holds a partial value after a failure, since tags and counts go in before the contents;
    // callers must discard it when a write answers false.
    QByteArray bytes;
    QString error;

    // The depth is the number of containers around the value, 0 for the outermost one.
    bool writeValue(const QVariant &value, int depth);
    // A colour on its own, as writeValue writes one in a variant.
    bool writeColor(const QColor &color);

private:
    void u8(quint8 value) { bytes.append(char(value)); }
    void u32(quint32 value)
    {
        char buffer[4];
        qToLittleEndian(value, buffer);
        bytes.append(buffer, 4);
    }
    void i32(qint32 value) { u32(quint32(value)); }
    void i64(qint64 value)
    {
        char buffer[8];
        qToLittleEndian(quint64(value), buffer);
        bytes.append(buffer, 8);
    }
    void f64(double value)
    {
        // The bit pattern is copied rather than converted, so the sign of -0.0 survives.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        char buffer[8];
        qToLittleEndian(bits, buffer);
        bytes.append(buffer, 8);
    }
    bool length(qsizetype size, const char *what)
    {
        // Counts are stored in 32 bits; a larger one is refused instead of being cut to its low
        // bits.
        if (size < 0 || quint64(size) > std::numeric_limits<quint32>::max())
            return fail(QStringLiteral("%1 of %2 bytes is too large to archive").arg(QLatin1String(what)).arg(size));
        u32(quint32(size));
        return true;
    }
    bool string(const QString &text)
    {
        // The stored length counts UTF-8 bytes, not characters: "é" is written as length 2 and two
        // bytes.
        const QByteArray utf8 = text.toUtf8();
        if (!length(utf8.size(), "string"))
            return false;
        bytes.append(utf8);
        return true;
    }
    bool fail(const QString &message)
    {
        // Only the first message is kept, as the callers unwinding after it have nothing more
        // exact to say.
        if (error.isEmpty())
            error = message;
        return false;
    }
    bool enter(int depth)
    {
        // Only containers are checked, so a plain value may still stand inside the deepest
        // container allowed. The reader uses the same limit, so what is written here is not
        // refused there for its nesting.
        if (depth >= Archiver::MaxDepth)
            return fail(QStringLiteral("nesting deeper than %1 levels cannot be archived").arg(Archiver::MaxDepth));
        return true;
    }

    bool writeInteger(const QVariant &value);
    bool writeList(const QVariantList &list, int depth);
    bool writeDictionaryBody(const QStringList &keys, const auto &lookup, int depth);
    bool writeMap(const QVariantMap &map, int depth);
    bool writeFont(const QFont &font);
    bool writeAttributedString(const AttributedString &text, int depth);
};

bool Writer::writeInteger(const QVariant &value)
{
    // Unsigned types that can exceed the signed 64-bit range are checked first; a value above
    // 9223372036854775807 would otherwise be stored as a negative number.
    if (VariantKinds::isWideUnsigned(value.metaType().id())) {
        const qulonglong wide = value.toULongLong();
        if (wide > qulonglong(std::numeric_limits<qint64>::max()))
            return fail(QStringLiteral("unsigned integer %1 is beyond the archived integer range").arg(wide));
        u8(TagInteger);
        i64(qint64(wide));
        return true;
    }
    u8(TagInteger);
    // The original width is not stored: an int 5 takes eight bytes and is read back as a qint64.
    i64(value.toLongLong());
    return true;
}

bool Writer::writeList(const QVariantList &list, int depth)
{
    if (!enter(depth))
        return false;
    // The list [true, null] becomes 7, then 2 0 0 0, then 2 and 0: tag, count, and the two
    // elements with their own tags.
    u8(TagArray);
    if (!length(list.size(), "array"))
        return false;
    for (const QVariant &element : list)
        if (!writeValue(element, depth + 1))
            return false;
    return true;
}

// Writes the count and then key and value pairs, without a tag, because the runs of an attributed
// string use the same body untagged. The keys come as a list so that the caller settles their
// order.
bool Writer::writeDictionaryBody(const QStringList &keys, const auto &lookup, int depth)
{
    if (!length(keys.size(), "dictionary"))
        return false;
    for (const QString &key : keys) {
        if (!string(key) || !writeValue(lookup(key), depth + 1))
            return false;
    }
    return true;
}

bool Writer::writeMap(const QVariantMap &map, int depth)
{
    if (!enter(depth))
        return false;
    u8(TagDictionary);
    // QVariantMap gives its keys sorted, so equal maps have their entries written in the same
    // order.
    return writeDictionaryBody(map.keys(), [&](const QString &key) { return map.value(key); }, depth);
}

bool Writer::writeColor(const QColor &color)
{
    // An invalid colour is stored as null and so comes back from the reader as an empty variant,
    // not as a QColor.
    if (!color.isValid()) {
        u8(TagNull);
        return true;
    }
    // Extended colours stay extended only while a component is outside 0..1: that is how the reader
    // will build them again, so what it reads archives to the same bytes.
    QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    float r, g, b, a;
    rgb.getRgbF(&r, &g, &b, &a);
    const auto inUnitRange = [](float component) { return component >= 0 && component <= 1; };
    // An extended (0.5, 0.25, 0) is brought back to plain RGB, while (1.2, 0, 0) stays extended. A
    // NaN fails both comparisons, so it stays extended too and is caught by the loop below.
    if (rgb.spec() == QColor::ExtendedRgb && inUnitRange(r) && inUnitRange(g) && inUnitRange(b)) {
        rgb = rgb.toRgb();
        // Read again because the conversion rounds the components to the 16 bits of plain RGB, and
        // those rounded values are what must be stored.
        rgb.getRgbF(&r, &g, &b, &a);
    }
    for (const float component : {r, g, b, a})
        if (!std::isfinite(component))
            return fail(QStringLiteral("a colour with a component of %1 cannot be archived").arg(component));
    u8(TagColor);
    // Equal components are stored once: a gray takes 18 bytes with its tag, any other colour 34.
    // The reader copies the single value into all three channels.
    if (r == g && g == b) {
        u8(SpecGray);
        f64(r);
        f64(a);
    } else {
        u8(SpecRgb);
        f64(r);
        f64(g);
        f64(b);
        f64(a);
    }
    return true;
}

bool Writer::writeFont(const QFont &font)
{
    quint8 flags = 0;
    double size = font.pointSizeF();
    // pointSizeF() is -1 for a font whose size was set in pixels; the pixel size then goes into
    // the same field and the flag records the unit.
    if (size <= 0) {
        size = font.pixelSize();
        flags |= FontPixelSize;
    }
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // too.
    if (!(size > 0 && size <= MaximumFontSize))
        return fail(QStringLiteral("font size %1 cannot be archived").arg(size));
    // Oblique and italic share one flag, so an oblique font comes back as italic.
    if (font.style() != QFont::StyleNormal)
        flags |= FontItalic;
    if (font.underline())
        flags |= FontUnderline;
    if (font.strikeOut())
        flags |= FontStrikeOut;
    u8(TagFont);
    if (!string(font.family()))
        return false;
    f64(size);
    // The reader refuses weights outside 1 to 1000, so the value is brought into that range here.
    i32(std::clamp(int(font.weight()), MinimumWeight, MaximumWeight));
    u8(flags);
    return true;
}

bool Writer::writeAttributedString(const AttributedString &text, int depth)
{
    // An attributed string takes two levels, one for itself and one for the attribute dictionaries
    // of its runs. Both are checked before anything is written, matching the reader's two checks.
    if (!enter(depth) || !enter(depth + 1))
        return false;
    u8(TagAttributedString);
    if (!string(text.string()) || !length(text.runs().size(), "run list"))
        return false;
    for (const AttributedString::Run &run : text.runs()) {
        i64(run.location);
        i64(run.length);
        const QVariantMap &attributes = run.attributes;
        // The body is written at depth + 1, so attribute values stand at depth + 2, as they do in
        // readAttributedString().
        if (!writeDictionaryBody(attributes.keys(), [&](const QString &key) { return attributes.value(key); },
                                 depth + 1))
            return false;
    }
    return true;
}

bool Writer::writeValue(const QVariant &value, int depth)
{
    if (!value.isValid()) {
        u8(TagNull);
        return true;
    }
    const QMetaType type = value.metaType();
    // Integer types are recognised by VariantKinds before the switch, so none needs a case there.
    if (VariantKinds::isInteger(type.id()))
        return writeInteger(value);
    switch (type.id()) {
    case QMetaType::Nullptr:
        u8(TagNull);
        return true;
    case QMetaType::Bool:
        u8(value.toBool() ? TagTrue : TagFalse);
        return true;
    case QMetaType::Double:
    // A float is widened to a double, which holds it exactly, and is read back as a double.
    case QMetaType::Float:
        u8(TagDouble);
        f64(value.toDouble());
        return true;
    case QMetaType::QString:
        u8(TagString);
        return string(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        u8(TagData);
        if (!length(data.size(), "data"))
            return false;
        bytes.append(data);
        return true;
    }
    case QMetaType::QVariantList:
        return writeList(value.toList(), depth);
    case QMetaType::QStringList: {
        // A string list is stored as an ordinary array of strings, so it comes back as a
        // QVariantList.
        QVariantList list;
        const QStringList strings = value.toStringList();
        list.reserve(strings.size());
        for (const QString &string : strings)
            list.append(string);
        return writeList(list, depth);
    }
    case QMetaType::QVariantMap:
        return writeMap(value.toMap(), depth);
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QStringList keys = hash.keys();
        // A hash has no fixed order; sorting the keys makes equal hashes list their entries alike,
        // as a map with the same keys would.
        std::sort(keys.begin(), keys.end());
        if (!enter(depth))
            return false;
        u8(TagDictionary);
        return writeDictionaryBody(keys, [&](const QString &key) { return hash.value(key); }, depth);
    }
    case QMetaType::QColor:
        return writeColor(value.value<QColor>());
    case QMetaType::QFont:
        return writeFont(value.value<QFont>());
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        // Like an invalid colour, an invalid date is stored as null and loses its type.
        if (!date.isValid()) {
            u8(TagNull);
            return true;
        }
        u8(TagDate);
        // Only the instant is stored, not the time zone or offset it was expressed in.
        i64(date.toMSecsSinceEpoch());
        return true;
    }
    default:
        break;
    }
    // The ids of these two types are given out at run time and cannot be case labels, so they are
    // compared here. A PlistDictionary is written in the order of its keys() under the same tag as
    // a map, and is read back as a QVariantMap.
    if (type == QMetaType::fromType<PlistDictionary>()) {
        const PlistDictionary dictionary = value.value<PlistDictionary>();
        if (!enter(depth))
            return false;
        u8(TagDictionary);
        return writeDictionaryBody(dictionary.keys(), [&](const QString &key) { return dictionary.value(key); },
                                   depth);
    }
    if (type == QMetaType::fromType<AttributedString>())
        return writeAttributedString(value.value<AttributedString>(), depth);
    // One unsupported value, however deep, fails the whole archive; nothing is left out silently.
    return fail(QStringLiteral("a value of type %1 cannot be archived").arg(typeName(value)));
}

// ---------------------------------------------------------------------------------------------------
// Reading

class Reader
{
public:
    // Keeps a pointer into the array without copying it, so the data must stay alive and unchanged
    // while the reader is used.
    explicit Reader(const QByteArray &data) : m_data(reinterpret_cast<const uchar *>(data.constData())), m_size(data.size()) {}

    QString error;

    bool readArchive(QVariant *out);

private:
    const uchar *m_data;
    qsizetype m_size;
    // Stays between 0 and m_size, because it moves only after a check that the bytes are there.
    qsizetype m_position = 0;

    qsizetype left() const { return m_size - m_position; }
    bool fail(const QString &message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }
    // Offsets count from the start of the archive, header included.
    bool failAt(qsizetype offset, const QString &message)
    {
        return fail(QStringLiteral("%1 at offset %2").arg(message).arg(offset));
    }
    bool need(qsizetype count, const char *what)
    {
        // Compared with what is left instead of adding the count to the position, so a huge count
        // cannot overflow the sum.
        if (count > left())
            return fail(QStringLiteral("archive ends inside %1 at offset %2: %3 bytes needed, %4 left")
                            .arg(QLatin1String(what)).arg(m_position).arg(count).arg(left()));
        return true;
    }
    bool u8(quint8 *value, const char *what)
    {
        if (!need(1, what))
            return false;
        *value = m_data[m_position++];
        return true;
    }
    bool u32(quint32 *value, const char *what)
    {
        if (!need(4, what))
            return false;
        *value = qFromLittleEndian<quint32>(m_data + m_position);
        m_position += 4;
        return true;
    }
    bool i32(qint32 *value, const char *what)
    {
        quint32 bits;
        if (!u32(&bits, what))
            return false;
        *value = qint32(bits);
        return true;
    }
    bool i64(qint64 *value, const char *what)
    {
        if (!need(8, what))
            return false;
        *value = qint64(qFromLittleEndian<quint64>(m_data + m_position));
        m_position += 8;
        return true;
    }
    bool f64(double *value, const char *what)
    {
        if (!need(8, what))
            return false;
        const quint64 bits = qFromLittleEndian<quint64>(m_data + m_position);
        std::memcpy(value, &bits, sizeof bits);
        m_position += 8;
        return true;
    }
    // A count of items each taking at least minimumBytes: refused when the bytes left cannot hold them.
    bool count(quint32 *value, qsizetype minimumBytes, const char *what)
    {
        // Remembered before the count is read, so that the message points at the count itself and
        // not past it.
        const qsizetype at = m_position;
        if (!u32(value, what))
            return false;
        // With 12 bytes left a dictionary may claim at most 12 / 5 = 2 entries, so a damaged count
        // of a million fails at once. Dividing the bytes left avoids a product that could
        // overflow.
        if (qsizetype(*value) > left() / minimumBytes)
            return failAt(at, QStringLiteral("%1 of %2 items does not fit in the %3 bytes left")
                                  .arg(QLatin1String(what)).arg(*value).arg(left()));
        return true;
    }
    bool bytes(QByteArray *out, const char *what)
    {
        quint32 size;
        // The length must be followed by that many bytes before they are copied out; the copy does
        // not refer to the input afterwards.
        if (!u32(&size, what) || !need(qsizetype(size), what))
            return false;
        *out = QByteArray(reinterpret_cast<const char *>(m_data + m_position), qsizetype(size));
        m_position += size;
        return true;
    }
    bool string(QString *out, const char *what)
    {
        const qsizetype at = m_position;
        quint32 size;
        if (!u32(&size, what) || !need(qsizetype(size), what))
            return false;
        // A byte-order mark at the start is text like any other, and malformed UTF-8 is damage, not
        // something to paper over with replacement characters.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        // Being stateless, the decoder reports a character cut off at the end as an error instead
        // of holding it back for a next call.
        QString text = decoder(QByteArrayView(m_data + m_position, qsizetype(size)));
        if (decoder.hasError())
            return failAt(at, QStringLiteral("%1 is not valid UTF-8").arg(QLatin1String(what)));
        *out = std::move(text);
        m_position += size;
        return true;
    }
    bool enter(int depth, qsizetype at)
    {
        // The nesting comes from the input, so this limit is what bounds the recursion and the
        // stack it uses.
        if (depth >= Archiver::MaxDepth)
            return failAt(at, QStringLiteral("nesting deeper than %1 levels").arg(Archiver::MaxDepth));
        return true;
    }

    bool readValue(QVariant *out, int depth);
    bool readDictionaryBody(QVariantMap *out, int depth);
    bool readColor(QVariant *out, qsizetype at);
    bool readFont(QVariant *out, qsizetype at);
    bool readAttributedString(QVariant *out, int depth, qsizetype at);
};

bool Reader::readArchive(QVariant *out)
{
    // The size is tested first so that memcmp does not read past the end of a short input.
    if (m_size < qsizetype(sizeof Magic) || std::memcmp(m_data, Magic, sizeof Magic) != 0)
        return fail(QStringLiteral("not an archive: it does not start with \"ALBA\""));
    m_position = sizeof Magic;
    quint8 version;
    if (!u8(&version, "the header"))
        return false;
    // A newer version stops the reading here, before its value is interpreted by rules that may no
    // longer fit it.
    if (version > Archiver::CurrentVersion)
        return fail(QStringLiteral("the archive has format version %1, newer than version %2 which this "
                                   "program reads; it was written by a newer program")
                        .arg(version).arg(Archiver::CurrentVersion));
    if (version == 0)
        return fail(QStringLiteral("the archive has format version 0, which does not exist"));
    // Read into a local value and handed over only after the last check, so the caller's variant
    // is untouched on failure.
    QVariant value;
    if (!readValue(&value, 0))
        return false;
    // The single value must use up the input; bytes left over mean that the data is damaged or is
    // something else.
    if (left() != 0)
        return failAt(m_position, QStringLiteral("%1 unexpected bytes after the archived value").arg(left()));
    *out = std::move(value);
    return true;
}

bool Reader::readDictionaryBody(QVariantMap *out, int depth)
{
    quint32 entries;
    // On success the claimed number of entries is known to be possible for the bytes left, though
    // each entry is still checked as it is read.
    if (!count(&entries, MinimumEntryBytes, "dictionary"))
        return false;
    QVariantMap map;
    for (quint32 i = 0; i < entries; ++i) {
        const qsizetype at = m_position;
        QString key;
        QVariant value;
        if (!string(&key, "dictionary key") || !readValue(&value, depth + 1))
            return false;
        // A map holds a key once, so a second value would silently replace the first; a repeated
        // key is treated as damage. The order of the keys is not checked.
        if (map.contains(key))
            return failAt(at, QStringLiteral("duplicate dictionary key \"%1\"").arg(key));
        map.insert(key, value);
    }
    *out = std::move(map);
    return true;
}

// The tag has been read already; the offset passed in is the tag's, so errors point at the start
// of the colour.
bool Reader::readColor(QVariant *out, qsizetype at)
{
    quint8 space;
    if (!u8(&space, "colour"))
        return false;
    double components[4];
    int componentCount;
    if (space == SpecRgb)
        componentCount = 4;
    else if (space == SpecGray)
        componentCount = 2;
    else
        return failAt(at, QStringLiteral("unknown colour space %1").arg(space));
    for (int i = 0; i < componentCount; ++i) {
        if (!f64(&components[i], "colour"))
            return false;
        // Extended colours may leave 0..1, but QColor holds them as half floats: beyond that range they
        // would turn into infinities that could not be archived again.
        if (!std::isfinite(components[i]) || std::fabs(components[i]) > MaximumExtendedComponent)
            return failAt(at, QStringLiteral("colour component %1 is out of range").arg(components[i]));
    }
    // Alpha comes last in both layouts: index 3 for RGB, 1 for gray. Unlike the other components
    // it may not leave 0 to 1.
    const double alpha = components[componentCount - 1];
    if (alpha < 0 || alpha > 1)
        return failAt(at, QStringLiteral("colour alpha %1 is outside 0 to 1").arg(alpha));
    // fromRgbF() yields an extended colour when a component is outside 0 to 1 and plain RGB
    // otherwise, which is the rule writeColor() follows.
    const QColor color = space == SpecRgb
        ? QColor::fromRgbF(float(components[0]), float(components[1]), float(components[2]), float(alpha))
        : QColor::fromRgbF(float(components[0]), float(components[0]), float(components[0]), float(alpha));
    if (!color.isValid())
        return failAt(at, QStringLiteral("colour cannot be represented"));
    *out = color;
    return true;
}

bool Reader::readFont(QVariant *out, qsizetype at)
{
    QString family;
    double size;
    qint32 weight;
    quint8 flags;
    if (!string(&family, "font family") || !f64(&size, "font") || !i32(&weight, "font") || !u8(&flags, "font"))
        return false;
    // A bit without a meaning here would be lost when the font is archived again, so it is
    // refused.
    if ((flags & ~FontKnownFlags) != 0)
        return failAt(at, QStringLiteral("unknown font flags 0x%1").arg(flags, 2, 16, QLatin1Char('0')));
    if (!(size > 0 && size <= MaximumFontSize))
        return failAt(at, QStringLiteral("font size %1 is out of range").arg(size));
    // QFont holds pixel sizes as whole numbers: 12.5 would become 12 and no longer match the
    // archive.
    if ((flags & FontPixelSize) && size != std::floor(size))
        return failAt(at, QStringLiteral("font pixel size %1 is not a whole number").arg(size));
    if (weight < MinimumWeight || weight > MaximumWeight)
        return failAt(at, QStringLiteral("font weight %1 is outside 1 to 1000").arg(weight));
    // QFont(family) would split "A, B" into two families; setFamily keeps the stored name whole. The
    // empty-name constructor starts from plain defaults, as fonts made with QFont(name, size) do, rather
    // than from the application font.
    QFont font{QString()};
    font.setFamily(family);
    if (flags & FontPixelSize)
        font.setPixelSize(int(size));
    else
        font.setPointSizeF(size);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(flags & FontItalic);
    font.setUnderline(flags & FontUnderline);
    font.setStrikeOut(flags & FontStrikeOut);
    *out = font;
    return true;
}

bool Reader::readAttributedString(QVariant *out, int depth, qsizetype at)
{
    // readValue() has checked the string's own level; this checks the level of the dictionaries in
    // its runs, which carry no tag and so do not pass through readValue().
    if (!enter(depth + 1, at))
        return false;
    QString text;
    quint32 runCount;
    if (!string(&text, "attributed text") || !count(&runCount, MinimumRunBytes, "run list"))
        return false;
    QList<AttributedString::Run> runs;
    // The count has been held against the bytes left at 20 bytes a run, so this reservation stays
    // in proportion to the input.
    runs.reserve(runCount);
    for (quint32 i = 0; i < runCount; ++i) {
        AttributedString::Run run;
        qint64 location, length;
        if (!i64(&location, "run") || !i64(&length, "run") || !readDictionaryBody(&run.attributes, depth + 1))
            return false;
        // Locations and lengths are taken as stored; whether they fit the text is left to
        // fromRuns() once all runs are read.
        run.location = qsizetype(location);
        run.length = qsizetype(length);
        runs.append(std::move(run));
    }
    AttributedString result;
    if (!AttributedString::fromRuns(text, runs, &result))
        return failAt(at, QStringLiteral("the runs of an attributed string do not cover its text"));
    *out = QVariant::fromValue(result);
    return true;
}

bool Reader::readValue(QVariant *out, int depth)
{
    // The offset of the tag, passed on so that a bad value is reported where it begins.
    const qsizetype at = m_position;
    quint8 tag;
    if (!u8(&tag, "a value"))
        return false;
    switch (tag) {
    case TagNull:
        *out = QVariant();
        return true;
    case TagFalse:
    case TagTrue:
        *out = QVariant(tag == TagTrue);
        return true;
    case TagInteger: {
        qint64 value;
        if (!i64(&value, "integer"))
            return false;
        *out = QVariant(qint64(value));
        return true;
    }
    case TagDouble: {
        double value;
        if (!f64(&value, "double"))
            return false;
        *out = QVariant(value);
        return true;
    }
    case TagString: {
        QString text;
        if (!string(&text, "string"))
            return false;
        *out = text;
        return true;
    }
    case TagData: {
        QByteArray data;
        if (!bytes(&data, "data"))
            return false;
        *out = data;
        return true;
    }
    case TagArray: {
        // Checked before the count, so a container that is too deep fails without reserving
        // memory.
        if (!enter(depth, at))
            return false;
        quint32 elements;
        if (!count(&elements, MinimumValueBytes, "array"))
            return false;
        QVariantList list;
        // Each element takes at least one byte, so the count can be no larger than the number of
        // bytes left.
        list.reserve(elements);
        for (quint32 i = 0; i < elements; ++i) {
            QVariant element;
            if (!readValue(&element, depth + 1))
                return false;
            list.append(std::move(element));
        }
        *out = list;
        return true;
    }
    case TagDictionary: {
        if (!enter(depth, at))
            return false;
        QVariantMap map;
        // Given the dictionary's own depth; the body adds one for the values it reads.
        if (!readDictionaryBody(&map, depth))
            return false;
        *out = map;
        return true;
    }
    case TagColor:
        return readColor(out, at);
    case TagFont:
        return readFont(out, at);
    case TagAttributedString:
        if (!enter(depth, at))
            return false;
        return readAttributedString(out, depth, at);
    case TagDate: {
        qint64 milliseconds;
        if (!i64(&milliseconds, "date"))
            return false;
        // The date comes back in UTC: the same instant as the one archived, though perhaps shown
        // with another clock time.
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
        if (!date.isValid())
            return failAt(at, QStringLiteral("date %1 is out of range").arg(milliseconds));
        *out = date;
        return true;
    }
    default:
        // The length of an unknown value cannot be told from its tag, so there is no way to skip
        // it and go on.
        return failAt(at, QStringLiteral("unknown value tag %1").arg(tag));
    }
}

}  // namespace

namespace Archiver {

// An empty result means failure; a successful one has at least six bytes, the header and a tag.
// The message is cleared on success, so a caller can reuse one string.
QByteArray archive(const QVariant &value, QString *errorMessage)
{
    Writer writer;
    writer.bytes.append(Magic, sizeof Magic);
    writer.bytes.append(char(CurrentVersion));
    if (!writer.writeValue(value, 0)) {
        if (errorMessage)
            *errorMessage = writer.error;
        return {};
    }
    if (errorMessage)
        errorMessage->clear();
    return writer.bytes;
}

// An invalid variant is returned both for a failure and for an archived null; only the error
// message tells them apart.
QVariant unarchive(const QByteArray &data, QString *errorMessage)
{
    Reader reader(data);
    QVariant value;
    if (!reader.readArchive(&value)) {
        if (errorMessage)
            *errorMessage = reader.error;
        return {};
    }
    if (errorMessage)
        errorMessage->clear();
    return value;
}

namespace {
// The archive of one colour, as archive() writes it for a colour in a variant.
QByteArray archiveOneColor(const QColor &color)
{
    Writer writer;
    // Enough for the longest colour, which takes 4 + 1 + 34 = 39 bytes, so the buffer is not grown
    // while writing.
    writer.bytes.reserve(int(sizeof Magic) + 40);
    writer.bytes.append(Magic, sizeof Magic);
    writer.bytes.append(char(CurrentVersion));
    if (!writer.writeColor(color))
        return {};
    return writer.bytes;
}
}  // namespace

// Gives the bytes archive() would give for the colour, except that an invalid colour yields an
// empty array instead of an archived null. unarchiveColor() turns that empty array back into an
// invalid colour.
QByteArray archiveColor(const QColor &color)
{
    if (!color.isValid())
        return {};
    // Other specs bypass the cache: an extended colour can hold components that the 16-bit key
    // cannot tell apart.
    if (color.spec() != QColor::Rgb)
        return archiveOneColor(color);
    // A page saves each graphic's half dozen colours, many of them the same few: the last ones
    // archived are kept, by the 16-bit components an RGB colour is made of (all its archive depends on).
    struct Kept {
        // Zero is also the key of fully transparent black, so it cannot mark an unused slot; empty
        // bytes do that.
        quint64 rgba = 0;
        QByteArray bytes;
    };
    struct Cache {
        // Slots are replaced in turn and a hit does not change the order, so a ninth distinct
        // colour takes the place of the first.
        std::array<Kept, 8> kept;
        size_t next = 0;
    };
    // Each thread has its own cache, so pages can be saved on several threads without a lock.
    thread_local Cache cache;
    Cache &c = cache;
    const quint64 rgba = quint64(color.rgba64());
    for (const Kept &k : c.kept)
        if (k.rgba == rgba && !k.bytes.isEmpty())
            return k.bytes;
    QByteArray bytes = archiveOneColor(color);
    // Failures are not kept, since an entry with empty bytes would count as an unused slot.
    if (!bytes.isEmpty()) {
        c.kept[c.next] = Kept{rgba, bytes};
        c.next = (c.next + 1) % c.kept.size();
    }
    return bytes;
}

QColor unarchiveColor(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    const QVariant value = unarchive(data);
    // Damaged data, an archived null and a value of another type all end here as an invalid
    // colour, with the reason dropped.
    if (value.metaType().id() != QMetaType::QColor)
        return {};
    return value.value<QColor>();
}

}  // namespace Archiver
