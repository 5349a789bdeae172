// Graphics as property lists: the "GraphicsList" of a page's contents and GraphicsPasteboardData, in
// the three nesting forms pages have been stored in (pages of layers, pages of graphics, a flat list).
#include "ASDocument.h"

#include "ASGraphic.h"
#include "PathUtilities.h"
#include "PlistDictionary.h"
#include "PropertyList.h"

#include <QFileInfo>

#include <optional>

const QString ASDocument::GraphicsPasteboardType = QStringLiteral("ZEMRA Print Line");
const QString ASDocument::LibraryGraphicsPasteboardType = QStringLiteral("ZEMRA Print Line 1");

namespace {
const QString kGraphicsListKey = QStringLiteral("GraphicsList");

// Keys of a graphic dictionary that name image files, current and older ones.
const QStringList &imagePathKeys()
{
    static const QStringList keys{QStringLiteral("FillImageFilePath"), QStringLiteral("ObjectMaskFilePath"),
                                  QStringLiteral("ImageMaskFilePath"), QStringLiteral("ImageFilePath"),
                                  QStringLiteral("ImageMaskPath")};
    return keys;
}

// What a page or a pasteboard may hold before it is taken for damaged or hostile: far beyond any real
// page, and small enough that building the graphics cannot exhaust memory.
constexpr qsizetype kMaxPages = 10000;
constexpr qsizetype kMaxLayersPerPage = 1000;
constexpr qsizetype kMaxGraphics = 200000;

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList;
}

std::optional<QVariantMap> asDictionary(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.metaType() == QMetaType::fromType<PlistDictionary>())
        return value.value<PlistDictionary>().toMap();
    return std::nullopt;
}

// A stored path is kept only when it leads into one of the allowed folders; any other is cut down to
// its file name, which the page then looks up inside its own package or auto-recover copy.
QVariantMap withContainedImagePaths(QVariantMap dict, const QStringList &allowedFolders)
{
    for (const QString &key : imagePathKeys()) {
        const auto found = dict.find(key);
        if (found == dict.end())
            continue;
        const QString path = found->toString();
        bool allowed = false;
        for (const QString &folder : allowedFolders)
            if (!folder.isEmpty() && isPathInside(path, folder)) {
                allowed = true;
                break;
            }
        if (allowed)
            continue;
        const QString name = lastPathComponent(path);
        *found = (name == QLatin1String("..") || name == QLatin1String(".") || name == QLatin1String("/"))
                     ? QString() : name;
    }
    return dict;
}

struct GraphicsReader {
    QStringList allowedFolders;
    qsizetype graphics = 0;
    bool overLimit = false;

    GraphicPtr graphic(const QVariant &entry)
    {
        const std::optional<QVariantMap> dict = asDictionary(entry);
        if (!dict)
            return nullptr;
        if (++graphics > kMaxGraphics) {
            overLimit = true;
            return nullptr;
        }
        return ASGraphic::graphicWithPropertyListRepresentation(withContainedImagePaths(*dict, allowedFolders));
    }

    GraphicList layer(const QVariant &entries)
    {
        GraphicList list;
        if (!isList(entries))
            return list;
        for (const QVariant &entry : entries.toList()) {
            if (overLimit)
                break;
            if (GraphicPtr made = graphic(entry))
                list.append(made);
        }
        return list;
    }
};

enum class Nesting { Empty, Flat, PagesOfGraphics, PagesOfLayers };

// The form is told by the first entries only, as it always has been.
Nesting nestingOf(const QVariantList &list)
{
    if (list.isEmpty())
        return Nesting::Empty;
    const QVariant &first = list.first();
    if (isList(first)) {
        const QVariantList page = first.toList();
        if (!page.isEmpty() && isList(page.first()))
            return Nesting::PagesOfLayers;
        return Nesting::PagesOfGraphics;
    }
    if (asDictionary(first))
        return Nesting::Flat;
    return Nesting::Empty;
}

// The tree, or nothing when the list is larger than any page can be.
std::optional<ASDocument::GraphicsTree> readPages(const QVariant &graphicsList, const QStringList &allowedFolders)
{
    ASDocument::GraphicsTree pages;
    if (!isList(graphicsList))
        return pages;
    const QVariantList list = graphicsList.toList();
    GraphicsReader reader{allowedFolders};
    switch (nestingOf(list)) {
    case Nesting::Empty:
        break;
    case Nesting::Flat:
        // A flat list on a page goes where the two-level form puts its graphics: above an empty layer 0.
        pages.append(ASDocument::Layers{GraphicList(), reader.layer(graphicsList)});
        break;
    case Nesting::PagesOfGraphics:
        if (list.size() > kMaxPages)
            return std::nullopt;
        for (const QVariant &page : list)
            pages.append(ASDocument::Layers{GraphicList(), reader.layer(page)});
        break;
    case Nesting::PagesOfLayers:
        if (list.size() > kMaxPages)
            return std::nullopt;
        for (const QVariant &page : list) {
            ASDocument::Layers layers;
            if (isList(page)) {
                const QVariantList entries = page.toList();
                if (entries.size() > kMaxLayersPerPage)
                    return std::nullopt;
                for (const QVariant &layer : entries)
                    layers.append(reader.layer(layer));
            }
            pages.append(layers);
        }
        break;
    }
    if (reader.overLimit)
        return std::nullopt;
    return pages;
}

GraphicList flatten(const ASDocument::GraphicsTree &pages)
{
    GraphicList graphics;
    for (const ASDocument::Layers &layers : pages)
        for (const GraphicList &layer : layers)
            graphics += layer;
    return graphics;
}
} // namespace

QVariantList ASDocument::graphicsListForPages(const GraphicsTree &pages, bool storedForm)
{
    QVariantList list;
    for (const Layers &layers : pages) {
        QVariantList layerList;
        for (const GraphicList &layer : layers)
            layerList.append(QVariant(graphicsListForLayer(layer, storedForm)));
        list.append(QVariant(layerList));
    }
    return list;
}

QVariantList ASDocument::graphicsListForLayer(const GraphicList &graphics, bool storedForm)
{
    QVariantList list;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        graphic->createFullImagePaths();
        QVariant dict = QVariant::fromValue(graphic->propertyListRepresentation());
        if (storedForm) {
            // A page file names its image files by their names inside the package: that is all any
            // reader uses, and the folders the files came from are nobody's business.
            if (std::optional<QVariantMap> map = asDictionary(dict))
                dict = withContainedImagePaths(*map, {});
        }
        list.append(dict);
    }
    return list;
}

PlistDictionary ASDocument::dictionaryForGraphics(const GraphicList &graphics)
{
    return PlistDictionary{{kGraphicsListKey, graphicsListForLayer(graphics, false)}};
}

PlistDictionary ASDocument::dictionaryForGraphics(const GraphicsTree &pages)
{
    return PlistDictionary{{kGraphicsListKey, graphicsListForPages(pages, false)}};
}

QVariantMap ASDocument::dictionaryFromDocumentData(const QByteArray &data)
{
    if (data.isEmpty() || data.size() > MaxContentsFileBytes)
        return {};
    PropertyList::Error error;
    const QVariant value = PropertyList::readOldStyle(data, &error);
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    return value.toMap();
}

GraphicList ASDocument::graphicsFromDocumentDictionary(const QVariantMap &dict, const QStringList &allowedFolders)
{
    const std::optional<GraphicsTree> pages = readPages(dict.value(kGraphicsListKey), allowedFolders);
    return pages ? flatten(*pages) : GraphicList();
}

ASDocument::GraphicsTree ASDocument::pagesFromDocumentDictionary(const QVariantMap &dict, const QStringList &allowedFolders)
{
    return readPages(dict.value(kGraphicsListKey), allowedFolders).value_or(GraphicsTree());
}

std::optional<ASDocument::GraphicsTree> ASDocument::readGraphicsTree(const QVariantMap &dict)
{
    return readPages(dict.value(kGraphicsListKey), {});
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
    if (data.size() > MaxPasteboardDataBytes)
        return {};
    return graphicsFromDocumentDictionary(dictionaryFromDocumentData(data), allowedFolders);
}
