#include "TextMimeData.h"

#include "Archiver.h"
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

// Beyond this many characters pasted HTML is taken as plain text: the HTML importer is far slower.
constexpr qsizetype MaximumHtmlLength = 8 * 1024 * 1024;

}  // namespace

namespace TextMimeData {

void writeAttributedString(QMimeData *data, const AttributedString &text)
{
    if (!data)
        return;
    const QByteArray archived = Archiver::archive(QVariant::fromValue(text));
    if (!archived.isEmpty())
        data->setData(AttributedStringMimeType, archived);
    data->setHtml(htmlFromAttributedString(text));
    data->setText(plainTextFromAttributedString(text));
}

bool canReadAttributedString(const QMimeData *data)
{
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
        if (value.metaType() == QMetaType::fromType<AttributedString>()) {
            if (ok)
                *ok = true;
            return value.value<AttributedString>();
        }
    }
    if (data->hasHtml()) {
        const QString html = data->html();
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
    if (data->hasText())
        return data->text();
    return plainTextFromAttributedString(readAttributedString(data));
}

AttributedString attributedStringFromHtml(const QString &html)
{
    ClosedDocument document;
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
            runs.append({text.size(), piece.size(), withStyle(attributesFromQtProperties(fragment.charFormat()))});
            text += piece;
        }
        if (block.next().isValid()) {
            runs.append({text.size(), 1, withStyle(attributesFromQtProperties(block.next().charFormat()))});
            text += QLatin1Char('\n');
        }
    }
    AttributedString result;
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
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return AttributedString(normalized, attributes);
}

QString plainTextFromAttributedString(const AttributedString &text)
{
    QString plain = text.string();
    for (QChar &c : plain)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\r'))
            c = QLatin1Char('\n');
    return plain;
}

}  // namespace TextMimeData
