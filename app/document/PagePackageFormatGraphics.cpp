// "GraphicsList": the graphics of a page's contents and of GraphicsPasteboardData, in the three
// nesting forms pages have been stored in (pages of layers, pages of graphics, a flat list).
#include "PagePackageFormat.h"

#include "ASGraphic.h"
#include "ASTextArea.h"
#include "PathUtilities.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "TextStorage.h"

namespace PagePackageFormat {

namespace {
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
        if (!allowed)
            *found = storedNameComponent(path);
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

std::nullopt_t tooMany(IoError *error)
{
    IoError::fail(error, QStringLiteral("The graphics list holds more graphics than a page can."));
    return std::nullopt;
}
} // namespace

std::optional<QVariantMap> dictionaryFromData(const QByteArray &data, qsizetype maxBytes, IoError *error)
{
    if (data.size() > maxBytes) {
        IoError::fail(error, QStringLiteral("The data are too large (%1 bytes).").arg(data.size()));
        return std::nullopt;
    }
    PropertyList::Error parseError;
    const QVariant value = PropertyList::readOldStyle(data, &parseError);
    if (value.typeId() != QMetaType::QVariantMap) {
        if (error) {
            *error = IoError::fromParseError(parseError);
            if (!parseError.isError())
                error->message = QStringLiteral("The data do not hold a dictionary.");
        }
        return std::nullopt;
    }
    return value.toMap();
}

std::optional<GraphicsTree> readGraphicsTree(const QVariant &graphicsList, const QStringList &allowedFolders,
                                             IoError *error)
{
    GraphicsTree pages;
    if (!isList(graphicsList))
        return pages;
    const QVariantList list = graphicsList.toList();
    GraphicsReader reader{allowedFolders};
    switch (nestingOf(list)) {
    case Nesting::Empty:
        break;
    case Nesting::Flat:
        // A flat list on a page goes where the two-level form puts its graphics: above an empty layer 0.
        pages.append(Layers{GraphicList(), reader.layer(graphicsList)});
        break;
    case Nesting::PagesOfGraphics:
        if (list.size() > kMaxPages)
            return tooMany(error);
        for (const QVariant &page : list)
            pages.append(Layers{GraphicList(), reader.layer(page)});
        break;
    case Nesting::PagesOfLayers:
        if (list.size() > kMaxPages)
            return tooMany(error);
        for (const QVariant &page : list) {
            Layers layers;
            if (isList(page)) {
                const QVariantList entries = page.toList();
                if (entries.size() > kMaxLayersPerPage)
                    return tooMany(error);
                for (const QVariant &layer : entries)
                    layers.append(reader.layer(layer));
            }
            pages.append(layers);
        }
        break;
    }
    if (reader.overLimit)
        return tooMany(error);
    return pages;
}

GraphicList flattened(const GraphicsTree &pages)
{
    GraphicList graphics;
    for (const Layers &layers : pages)
        for (const GraphicList &layer : layers)
            graphics += layer;
    return graphics;
}

QVariantList graphicsListForPages(const GraphicsTree &pages, bool storedForm)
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

namespace {
// What the page file holds for the graphic once its image paths are full ones: only reads the graphic.
PlistDictionary representation(const ASGraphic &graphic, bool storedForm)
{
    PlistDictionary dict = graphic.propertyListRepresentation();
    if (storedForm) {
        // A page file names its image files by their names inside the package: that is all any
        // reader uses, and the folders the files came from are nobody's business. The names are
        // replaced in place, so the keys keep the order the graphic wrote them in.
        for (const QString &key : imagePathKeys())
            if (dict.contains(key))
                dict.insert(key, storedNameComponent(dict.value(key).toString()));
    }
    return dict;
}

PlistDictionary graphicDictionary(ASGraphic &graphic, bool storedForm)
{
    graphic.createFullImagePaths();
    return representation(graphic, storedForm);
}

// What a graphic changes in itself on its way to the page file is done here, on the graphics' own
// thread, so that its dictionary can then be made on any thread: the full image paths, and the text
// that a text box keeps as a value once asked for it.
void prepareToBeRepresentedElsewhere(ASGraphic &graphic)
{
    graphic.createFullImagePaths();
    if (const auto *text = dynamic_cast<const ASTextArea *>(&graphic))
        if (const TextStorage *own = text->ownContents())
            (void)own->attributedString();
}
}  // namespace

QVariantList graphicsListForLayer(const GraphicList &graphics, bool storedForm)
{
    QVariantList list;
    for (const GraphicPtr &graphic : graphics) {
        if (graphic)
            list.append(QVariant::fromValue(graphicDictionary(*graphic, storedForm)));
    }
    return list;
}

QVariantList generatedGraphicsListForPages(const GraphicsTree &pages)
{
    QVariantList list;
    for (const Layers &layers : pages) {
        QVariantList layerList;
        for (const GraphicList &layer : layers) {
            GraphicList graphics;
            graphics.reserve(layer.size());
            for (const GraphicPtr &graphic : layer)
                if (graphic) {
                    prepareToBeRepresentedElsewhere(*graphic);
                    graphics.append(graphic);
                }
            // Nothing changes the graphics while the page is written (the writer runs on their
            // thread and returns once every piece is written), and what a graphic's dictionary is
            // made from it only reads: pieces of a large page are made on the pool's threads.
            PropertyList::GeneratedArray generated;
            generated.count = graphics.size();
            generated.element = [graphics](qsizetype i) {
                return QVariant::fromValue(representation(*graphics.at(i), true));
            };
            generated.parallel = true;
            layerList.append(QVariant::fromValue(generated));
        }
        list.append(QVariant(layerList));
    }
    return list;
}

} // namespace PagePackageFormat
