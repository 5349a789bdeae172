// Graphics as property lists for the page and the pasteboard. The forms themselves, and the reader
// that refuses what a page cannot hold, are the page package format's.
#include "ASDocument.h"

#include "ASTextArea.h"
#include "PagePackageFormat.h"
#include "PlistDictionary.h"
#include "PropertyList.h"

const QString ASDocument::GraphicsPasteboardType = QStringLiteral("ZEMRA Print Line");
const QString ASDocument::LibraryGraphicsPasteboardType = QStringLiteral("ZEMRA Print Line 1");

QVariantList ASDocument::graphicsListForPages(const GraphicsTree &pages, bool storedForm)
{
    return PagePackageFormat::graphicsListForPages(pages, storedForm);
}

QVariantList ASDocument::graphicsListForLayer(const GraphicList &graphics, bool storedForm)
{
    return PagePackageFormat::graphicsListForLayer(graphics, storedForm);
}

PlistDictionary ASDocument::dictionaryForGraphics(const GraphicList &graphics)
{
    // Graphics that leave the page stand alone: a box of a linked text flow goes as its standalone
    // copy with the text it shows, not with a container number that would join it to whatever flow
    // the page it lands on has.
    GraphicList standalone;
    standalone.reserve(graphics.size());
    for (const GraphicPtr &graphic : graphics) {
        const auto *box = graphic && graphic->isTextBox() ? dynamic_cast<const ASTextArea *>(graphic.get()) : nullptr;
        standalone.append(box && box->isLinked() ? graphic->copy() : graphic);
    }
    return PlistDictionary{{PagePackageFormat::GraphicsListKey, graphicsListForLayer(standalone, false)}};
}

PlistDictionary ASDocument::dictionaryForGraphics(const GraphicsTree &pages)
{
    return PlistDictionary{{PagePackageFormat::GraphicsListKey, graphicsListForPages(pages, false)}};
}

QVariantMap ASDocument::dictionaryFromDocumentData(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    return PagePackageFormat::dictionaryFromData(data, MaxContentsFileBytes).value_or(QVariantMap());
}

GraphicList ASDocument::graphicsFromDocumentDictionary(const QVariantMap &dict, const QStringList &allowedFolders)
{
    return PagePackageFormat::flattened(pagesFromDocumentDictionary(dict, allowedFolders));
}

ASDocument::GraphicsTree ASDocument::pagesFromDocumentDictionary(const QVariantMap &dict, const QStringList &allowedFolders)
{
    return PagePackageFormat::readGraphicsTree(dict.value(PagePackageFormat::GraphicsListKey), allowedFolders)
        .value_or(GraphicsTree());
}

std::optional<ASDocument::GraphicsTree> ASDocument::readGraphicsTree(const QVariantMap &dict)
{
    return PagePackageFormat::readGraphicsTree(dict.value(PagePackageFormat::GraphicsListKey), {});
}

QByteArray ASDocument::dataForGraphics(const GraphicList &graphics)
{
    return PropertyList::writeOldStyle(QVariant::fromValue(dictionaryForGraphics(graphics)));
}

QByteArray ASDocument::dataForGraphics(const GraphicsTree &pages)
{
    return PropertyList::writeOldStyle(QVariant::fromValue(dictionaryForGraphics(pages)));
}

GraphicList ASDocument::graphicsForData(const QByteArray &data, const QStringList &allowedFolders)
{
    if (data.isEmpty())
        return {};
    const std::optional<QVariantMap> dict = PagePackageFormat::dictionaryFromData(data, MaxPasteboardDataBytes);
    return dict ? graphicsFromDocumentDictionary(*dict, allowedFolders) : GraphicList();
}
