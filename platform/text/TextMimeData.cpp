/*
 * Converts styled text to and from clipboard data, and carries merge fields beside it. Writing
 * produces the archived, HTML and plain forms from one attributed string; reading tries them in
 * turn and stops at the first usable one. Fields are collected from attribute runs, written as a
 * property list of ranges and values, and on reading are checked against the text length before
 * being laid over the text. The text must therefore be read first, since its length decides which
 * ranges are valid.
 */
#include "TextMimeData.h"

#include "Archiver.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "TextAttributes.h"
#include "TextStorage.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextDocument>
#include <QUrl>

using namespace TextAttributes;

namespace {

// HTML from the clipboard may name pictures by path or URL; a document that loads nothing cannot be
// made to read a local file (a device file would never end) or to fetch anything.
class ClosedDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// Field data beyond this size is taken as damaged; a real selection's fields take a few hundred bytes each.
constexpr qsizetype MaximumFieldDataBytes = 4 * 1024 * 1024;
const QString FieldRangeKey = QStringLiteral("ASFieldRangeKey");
const QString FieldDictKey = QStringLiteral("ASFieldDictKey");

// A QVariant can be valid and still hold a null value; both cases count as no field here.
bool hasValue(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

// A range string read strictly: "{location, length}" with whole numbers (rangeFromString reads any
// leading numbers, so "{3" or "garbage" would pass as a range there).
bool strictRange(const QString &text, TextRange *out)
{
    // Spaces around the braces and numbers are allowed, so " { 3, 4 } " gives location 3 and
    // length 4, while "{3" fails the brace test and "{1,2,3}" the count of parts. Negative numbers
    // pass here; readMergeFieldData rejects them against the text.
    QString body = text.trimmed();
    if (!body.startsWith(QLatin1Char('{')) || !body.endsWith(QLatin1Char('}')))
        return false;
    const QStringList parts = body.mid(1, body.size() - 2).split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okLocation = false, okLength = false;
    const qint64 location = parts[0].trimmed().toLongLong(&okLocation);
    const qint64 length = parts[1].trimmed().toLongLong(&okLength);
    if (!okLocation || !okLength)
        return false;
    *out = {location, length};
    return true;
}

// Beyond this many characters pasted HTML is taken as plain text: the HTML importer is far slower.
constexpr qsizetype MaximumHtmlLength = 8 * 1024 * 1024;

}  // namespace

namespace TextMimeData {

void writeAttributedString(QMimeData *data, const AttributedString &text)
{
    if (!data)
        return;
    const QByteArray archived = Archiver::archive(QVariant::fromValue(text));
    // An empty archive is not offered at all, so readers go straight to the HTML.
    if (!archived.isEmpty())
        data->setData(AttributedStringMimeType, archived);
    data->setHtml(htmlFromAttributedString(text));
    data->setText(plainTextFromAttributedString(text));
}

bool canReadAttributedString(const QMimeData *data)
{
    // Looks only at which formats are present and decodes nothing, so a later read can still
    // report ok as false.
    return data && (data->hasFormat(AttributedStringMimeType) || data->hasHtml() || data->hasText());
}

AttributedString readAttributedString(const QMimeData *data, bool *ok)
{
    if (ok)
        *ok = false;
    if (!data)
        return {};
    if (data->hasFormat(AttributedStringMimeType)) {
        const QVariant value = Archiver::unarchive(data->data(AttributedStringMimeType));
        // The exact type is required: an archive that yields nothing, or some other kind of value,
        // leads on to the HTML form instead of an empty text reported as success.
        if (value.metaType() == QMetaType::fromType<AttributedString>()) {
            if (ok)
                *ok = true;
            return value.value<AttributedString>();
        }
    }
    if (data->hasHtml()) {
        const QString html = data->html();
        // Longer HTML is passed over, not cut; if there is no plain text either, the read ends
        // with ok false.
        if (html.size() <= MaximumHtmlLength) {
            if (ok)
                *ok = true;
            return attributedStringFromHtml(html);
        }
    }
    if (data->hasText()) {
        if (ok)
            *ok = true;
        return attributedStringFromPlainText(data->text());
    }
    return {};
}

QString readPlainText(const QMimeData *data)
{
    if (!data)
        return {};
    // The plain form is returned just as the data gives it; only text taken from the styled forms
    // has its separators turned into "\n".
    if (data->hasText())
        return data->text();
    return plainTextFromAttributedString(readAttributedString(data));
}

AttributedString attributedStringFromHtml(const QString &html)
{
    ClosedDocument document;
    // The document is filled once and only read, so an undo history would be wasted work.
    document.setUndoRedoEnabled(false);
    document.setHtml(html);
    QString text;
    QList<AttributedString::Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QVariantMap style = paragraphStyleFromQtProperties(block.blockFormat());
        auto withStyle = [&](QVariantMap attributes) {
            if (!style.isEmpty())
                attributes.insert(ParagraphStyle, style);
            return attributes;
        };
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString piece = fragment.text();
            // The run starts at the present end of the text, so it has to be recorded before the
            // piece is appended. For paragraphs "ab" and "c" the runs are {0, 2}, {2, 1} for the
            // break and {3, 1}, covering the text without gaps.
            runs.append({text.size(), piece.size(), withStyle(attributesFromQtProperties(fragment.charFormat()))});
            text += piece;
        }
        // Breaks go between blocks, so the last paragraph gains no trailing "\n". A break takes
        // its paragraph style from the block it ends and its character attributes from the block
        // that follows.
        if (block.next().isValid()) {
            runs.append({text.size(), 1, withStyle(attributesFromQtProperties(block.next().charFormat()))});
            text += QLatin1Char('\n');
        }
    }
    AttributedString result;
    // If the runs are refused, the words survive without their styling.
    if (!AttributedString::fromRuns(text, runs, &result))
        result = AttributedString(text);
    return result;
}

QString htmlFromAttributedString(const AttributedString &text)
{
    const TextStorage storage(text);
    return storage.document()->toHtml();
}

AttributedString attributedStringFromPlainText(const QString &text, const QVariantMap &attributes)
{
    QString normalized = text;
    // Both characters would otherwise stay in the text, and plainTextFromAttributedString would
    // later turn them into two line breaks. A lone "\r" is left as it is.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return AttributedString(normalized, attributes);
}

QString plainTextFromAttributedString(const AttributedString &text)
{
    QString plain = text.string();
    // Each separator is replaced by exactly one character, so the length and any ranges into the
    // text stay valid.
    for (QChar &c : plain)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\r'))
            c = QLatin1Char('\n');
    return plain;
}

// ---- Merge fields ----

QList<MergeField> mergeFieldsInText(const AttributedString &text, const QString &fieldAttribute)
{
    QList<MergeField> fields;
    // Runs {0, 3} and {3, 2} with equal values become one field {0, 5}; a gap between them, or a
    // different value, starts a new field. Joining looks only at the last field, which relies on
    // the runs coming in text order.
    for (const AttributedString::Run &run : text.runs()) {
        const QVariant value = run.attributes.value(fieldAttribute);
        if (!hasValue(value))
            continue;
        // Runs split where other attributes change; a field is the longest stretch of one value.
        if (!fields.isEmpty() && fields.last().range.location + fields.last().range.length == run.location
            && fields.last().value == value)
            fields.last().range.length += run.length;
        else
            fields.append({{run.location, run.length}, value});
    }
    return fields;
}

QByteArray mergeFieldData(const QList<MergeField> &fields)
{
    QVariantList entries;
    for (const MergeField &field : fields) {
        PlistDictionary entry;
        entry.insert(FieldRangeKey, stringFromRange(field.range));
        entry.insert(FieldDictKey, field.value);
        // A value the old-style form cannot hold would spoil the whole list: that field stays behind.
        PropertyList::Error error;
        // A trial write of this entry alone, used only for its error; the bytes are discarded and
        // the accepted entries are written together below.
        PropertyList::writeOldStyle(QVariant::fromValue(entry), &error);
        if (!error.isError())
            entries.append(QVariant::fromValue(entry));
    }
    // Also reached when every field was left out, so callers see the same empty result as for a
    // text without fields.
    if (entries.isEmpty())
        return {};
    return PropertyList::writeOldStyle(entries);
}

QList<MergeField> readMergeFieldData(const QByteArray &data, qint64 textLength)
{
    QList<MergeField> fields;
    // The size is checked before parsing, so oversized data costs no parsing work.
    if (data.isEmpty() || data.size() > MaximumFieldDataBytes)
        return fields;
    PropertyList::Error error;
    const QVariant list = PropertyList::readOldStyle(data, &error);
    if (error.isError() || list.metaType().id() != QMetaType::QVariantList)
        return fields;
    for (const QVariant &item : list.toList()) {
        if (item.metaType().id() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = item.toMap();
        TextRange range;
        const QVariant value = entry.value(FieldDictKey);
        if (!strictRange(entry.value(FieldRangeKey).toString(), &range) || !hasValue(value))
            continue;
        // Subtracting avoids the overflow that location + length could hit with huge numbers. In a
        // text of 10, {7, 3} passes because 7 is not above 7, and {8, 3} is dropped because 8 is.
        if (range.location < 0 || range.length <= 0 || range.location > textLength - range.length)
            continue;
        fields.append({range, value});
    }
    return fields;
}

AttributedString applyMergeFields(const AttributedString &text, const QList<MergeField> &fields,
                                  const QString &fieldAttribute)
{
    AttributedString result = text;
    // Clears the attribute everywhere first, so a field that the archived text carries but the
    // list does not name disappears. Only the copy is cleared: the original is still needed below
    // to look up the carried values.
    result.removeAttribute(fieldAttribute, 0, result.length());
    const auto textForm = [](const QVariant &value) { return PropertyList::writeOldStyle(value); };
    for (const MergeField &field : fields) {
        // The range is tested again because the list may come from a caller other than
        // readMergeFieldData.
        if (field.range.location < 0 || field.range.length <= 0 || field.range.location > text.length() - field.range.length)
            continue;
        QVariant value = field.value;
        const QVariant carried = text.attributeAt(fieldAttribute, field.range.location);
        // Comparing the written forms lets a number match the string it became in the field data,
        // and the typed value wins. Only the value at the start of the range is consulted, and it
        // is then applied to the whole range.
        if (hasValue(carried) && textForm(carried) == textForm(value))
            value = carried;
        result.addAttribute(fieldAttribute, value, field.range.location, field.range.length);
    }
    return result;
}

void writeAttributedStringWithFields(QMimeData *data, const AttributedString &text, const QString &fieldAttribute)
{
    if (!data)
        return;
    const QByteArray fields = mergeFieldData(mergeFieldsInText(text, fieldAttribute));
    // Without field data there is nothing to hide from plain-text readers, so the ordinary three
    // forms are written, plain text included.
    if (fields.isEmpty()) {
        writeAttributedString(data, text);
        return;
    }
    data->setData(MergeFieldsType, fields);
    const QByteArray archived = Archiver::archive(QVariant::fromValue(text));
    if (!archived.isEmpty())
        data->setData(AttributedStringMimeType, archived);
    data->setHtml(htmlFromAttributedString(text));
}

bool hasMergeFields(const QMimeData *data)
{
    return data && data->hasFormat(MergeFieldsType);
}

AttributedString readAttributedStringWithFields(const QMimeData *data, const QString &fieldAttribute, bool *ok)
{
    // A local flag is needed because the outcome decides the next step even when the caller passes
    // no ok.
    bool read = false;
    const AttributedString text = readAttributedString(data, &read);
    if (ok)
        *ok = read;
    // Without the field format the text is returned untouched, including any field attribute its
    // archive carries. With it, even an unreadable list goes through applyMergeFields, which then
    // strips the attribute and adds nothing.
    if (!read || !hasMergeFields(data))
        return text;
    return applyMergeFields(text, readMergeFieldData(data->data(MergeFieldsType), text.length()), fieldAttribute);
}

}  // namespace TextMimeData
