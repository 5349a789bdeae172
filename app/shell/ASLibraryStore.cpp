// The library store: opening, collections, objects and their order, and the conversions between
// stored objects and graphics.
#include "ASLibraryStore.h"
#include "ASTemporaryFiles.h"

#include "ASApplicationContext.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASImage.h"
#include "ASLibraryModel.h"
#include "Alert.h"
#include "ImageDrawing.h"
#include "LocalizedString.h"
#include "PathUtilities.h"
#include "PostScriptConverter.h"
#include "PropertyList.h"
#include "VLProgressWindow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QUuid>

#include <algorithm>

using namespace ASLibraryModel;

namespace {

const QString LibraryStrings = QStringLiteral("Library drawer");
// Stands in a group's image list for a graphic without an image file, so that entry k still
// belongs to graphic k.
const QString NoFile = QStringLiteral("No File");
const QString GroupArrayKey = QStringLiteral("array");
// The longest side of a thumbnail, in pixels.
constexpr double ThumbnailSide = 120.0;
// The share of the page an image larger than the page is scaled down to.
constexpr double PageShare = 0.9;
// Image files are read whole into the store; larger ones are not taken in.
constexpr qint64 MaxImageFileBytes = qint64(256) << 20;

// Orders categories as well as collections, since both keep their name under "name". It is used
// with a stable sort, so names that differ only in case stay in the order they were listed.
bool lessByName(const RecordPtr &a, const RecordPtr &b)
{
    return QString::compare(a->text(Collection::name), b->text(Collection::name), Qt::CaseInsensitive) < 0;
}

bool lessByIndex(const RecordPtr &a, const RecordPtr &b)
{
    return a->integer(Object::index) < b->integer(Object::index);
}

// A file's bytes, or empty when it cannot be read or is too large to take in.
QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    // The size is asked before anything is read, so a file that is too large costs no memory. One
    // of exactly 256 MiB is still taken.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxImageFileBytes)
        return {};
    QByteArray bytes = file.readAll();
    // A read that fails midway gives nothing, never the part that was read.
    return file.error() == QFileDevice::NoError ? bytes : QByteArray();
}

QByteArray pngData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage imageFromPng(const QByteArray &data)
{
    QImage image;
    image.loadFromData(data, "PNG");
    return image;
}

// Whether the data starts as a PNG of some size: the signature and the size in the header chunk
// only (a reader made for each of a thousand items costs more than the check), the pixels are left
// for when the picture is drawn.
bool hasPngHeader(const QByteArray &data)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the 8 of the signature and the 25 of a whole IHDR chunk: length 4, type 4, data
    // 13, checksum 4. The type therefore starts at 12, the width at 16 and the height at 20.
    if (data.size() < 33 || !data.startsWith(QByteArray::fromRawData(signature, 8)) || data.mid(12, 4) != "IHDR")
        return false;
    // PNG numbers have their high byte first: 00 00 01 2C is 300. The cast to quint8 keeps a byte
    // from 0x80 up from being extended with its sign and spoiling the higher bits.
    const auto be32 = [&data](int at) {
        return (quint32(quint8(data[at])) << 24) | (quint32(quint8(data[at + 1])) << 16) | (quint32(quint8(data[at + 2])) << 8)
               | quint32(quint8(data[at + 3]));
    };
    return be32(16) > 0 && be32(20) > 0;
}

// The suffix a rebuilt image file needs to be read again: the readers go by content for most kinds,
// but a name that says what the file is keeps every reader on the right track.
QString extensionForImageData(const QByteArray &bytes)
{
    // PDF and PSD are told by their first bytes, so the answer for them does not depend on the
    // image plugins Qt finds.
    if (bytes.startsWith("%PDF-"))
        return QStringLiteral("pdf");
    if (bytes.startsWith("8BPS"))
        return QStringLiteral("psd");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    return format.isEmpty() ? QStringLiteral("img") : QString::fromLatin1(format);
}

// A curved line's handles stay out of its bounds while it is measured or drawn for the library.
class ModifierRectsExcluded
{
public:
    // The class name guards the static_cast; for any other graphic m_line is null and the guard
    // does nothing. The pointer is borrowed, so the graphic must outlive the guard.
    explicit ModifierRectsExcluded(const GraphicPtr &graphic)
        : m_line(graphic->className() == QLatin1String("ASCurvedLine") ? static_cast<ASCurvedLine *>(graphic.get()) : nullptr)
    {
        if (m_line)
            m_line->setIncludeModifierRectsInBounds(false);
    }
    // Turns the handles on whatever the setting was before. Guards on one line must therefore
    // follow each other and not nest, as the inner one would end the effect of the outer.
    // boundsForGraphics has released its guards before createImageFromGraphics makes its own.
    ~ModifierRectsExcluded()
    {
        if (m_line)
            m_line->setIncludeModifierRectsInBounds(true);
    }
    ModifierRectsExcluded(const ModifierRectsExcluded &) = delete;
    ModifierRectsExcluded &operator=(const ModifierRectsExcluded &) = delete;
    bool isCurvedLine() const { return m_line != nullptr; }

private:
    ASCurvedLine *m_line;
};

// The objects from position p on make room for `count` new ones before them. Done once for a whole
// command, rather than once per new item, which would list the category again for each of them:
// the indexes end the same.
void shiftLaterObjects(const QList<RecordPtr> &sorted, qsizetype p, qsizetype count)
{
    for (qsizetype i = p; count > 0 && i < sorted.size(); ++i)
        sorted.at(i)->setValue(Object::index, sorted.at(i)->integer(Object::index) + count);
}

}  // namespace

ASLibraryStore::ASLibraryStore() = default;
ASLibraryStore::~ASLibraryStore() = default;

QString ASLibraryStore::collectionDescription() const
{
    return LocalizedString(QStringLiteral("Collection"), LibraryStrings);
}

// ---- The store

ObjectStore *ASLibraryStore::store()
{
    // The file is opened at the first need and only once. After a failure each later call gets
    // null without a second alert, so callers check for null and stay quiet.
    if (!m_tried)
        open();
    return m_store.isOpen() ? &m_store : nullptr;
}

void ASLibraryStore::open()
{
    // Set before the attempt: the alert for a failed opening runs an event loop, and a call to
    // store() from there must not open the file again.
    m_tried = true;
    const QString path = libraryPath();
    // Asked before the opening, which may create the file; afterwards a new library could not be
    // told from an old one.
    const bool existed = QFileInfo::exists(path);
    const ObjectStore::Options options = storeOptions();
    if (!options.readOnly)
        QDir().mkpath(QFileInfo(path).absolutePath());  // a folder that cannot be made shows as the store's error
    // Whatever the error, the file stays as it is: it may hold the user's only copy of his items.
    m_openError = m_store.open(path, schema(), options);
    if (!m_openError.ok()) {
        presentError(QStringLiteral("The library could not be opened."), m_openError);
        return;
    }
    // Reached only with an open store, so a library that failed to open never asks for an import.
    m_importOldLibraries = !existed;
}

void ASLibraryStore::presentError(const QString &message, const StoreError &error) const
{
    Alert alert;
    alert.style = Alert::Critical;
    alert.messageText = LocalizedString(message, QStringLiteral("DialogStrings"));
    alert.informativeText = error.message;
    alert.plainText = true;  // the message may quote a path
    alert.runModal();
}

// Writes everything pending in the store, not just the last change. The other methods here that
// add, move or remove records leave the save to their caller, except loadObjects when it drops
// items.
bool ASLibraryStore::saveChanges()
{
    ObjectStore *s = store();
    if (!s)
        return false;  // the opening error was presented already
    const StoreError error = s->save();
    if (error.ok())
        return true;
    // Rolled back before the alert, so whatever is redrawn while it is up shows the stored state.
    // All pending changes are lost, and record lists fetched earlier should be loaded again.
    s->rollback();
    presentError(QStringLiteral("The library could not be saved."), error);
    return false;
}

// ---- Collections and categories

QList<RecordPtr> ASLibraryStore::loadCollections()
{
    ObjectStore *s = store();
    if (!s)
        return {};
    const StoreFetchRequest all(CollectionEntity, StorePredicate::all(), {StoreSortDescriptor::textIgnoringCase(Collection::name)});
    StoreFetchResult found = s->fetch(all);
    // An empty library gets a default collection, then the list is fetched again so that the
    // result holds it. It is not saved here.
    if (found.error.ok() && found.records.isEmpty() && addCollectionWithName(defaultCollectionName()))
        found = s->fetch(all);
    if (!found.error.ok()) {
        presentError(QStringLiteral("The library could not be read."), found.error);
        // Also takes back the default collection when the second fetch is the one that failed.
        s->rollback();
        return {};
    }
    return found.records;
}

// A collection comes with one category, "Standard", because objects hang on categories and a
// collection without one could take none. An empty name becomes "New" with the collection
// description, such as "New Collection" in English.
RecordPtr ASLibraryStore::addCollectionWithName(const QString &name)
{
    ObjectStore *s = store();
    if (!s)
        return {};
    const RecordPtr collection = s->insert(CollectionEntity);
    const RecordPtr category = collection ? s->insert(CategoryEntity) : RecordPtr();
    if (!category)
        return {};
    const QString named = name.isEmpty()
                              ? LocalizedString(QStringLiteral("New %@"), LibraryStrings).replace(QStringLiteral("%@"), collectionDescription())
                              : name;
    collection->setValue(Collection::name, named);
    category->setValue(Category::name, LocalizedString(QStringLiteral("Standard"), LibraryStrings));
    category->setRelated(Category::collection, collection);
    return collection;
}

void ASLibraryStore::removeCollection(const RecordPtr &collection)
{
    if (ObjectStore *s = store(); s && collection)
        s->remove(collection);  // its categories, their objects and the objects' data go with it
}

QList<RecordPtr> ASLibraryStore::categoriesOfCollection(const RecordPtr &collection)
{
    if (!collection)
        return {};
    QList<RecordPtr> categories = collection->relatedRecords(Collection::categories);
    // The relation's own order is not relied on. Sorting here gives loadObjects the same sequence
    // of categories at each call.
    std::stable_sort(categories.begin(), categories.end(), lessByName);
    return categories;
}

// The order returned here is what the positions in addGraphics, addImageFiles, removeObject and
// adjustIndexes count in.
QList<RecordPtr> ASLibraryStore::objectsOfCategory(const RecordPtr &category)
{
    if (!category)
        return {};
    QList<RecordPtr> objects = category->relatedRecords(Category::objects);
    std::stable_sort(objects.begin(), objects.end(), lessByIndex);
    return objects;
}

// ---- Objects

QImage ASLibraryStore::thumbnailFromData(const QByteArray &png)
{
    return imageFromPng(png);
}

// Lists the items of a category or a whole collection, and clears out those without a usable
// thumbnail when the store can be written. It may therefore save, together with any other change
// pending at that time.
ASLibraryStore::LoadedObjects ASLibraryStore::loadObjects(const RecordPtr &item, bool decodeThumbnails)
{
    LoadedObjects loaded;
    if (!item || !store())
        return loaded;
    QList<RecordPtr> objects;
    // A collection gives the objects of its categories one category after another, so the indexes
    // start again at 0 within the list. Any other kind of record gives an empty result.
    if (item->entityName() == CategoryEntity) {
        objects = objectsOfCategory(item);
    } else if (item->entityName() == CollectionEntity) {
        for (const RecordPtr &category : categoriesOfCollection(item))
            objects.append(objectsOfCategory(category));
    }
    QList<RecordPtr> withoutThumbnail;
    for (const RecordPtr &object : objects) {
        const QByteArray data = object->bytes(Object::thumbnail);
        const QImage thumbnail = decodeThumbnails ? imageFromPng(data) : QImage();
        if (decodeThumbnails ? thumbnail.isNull() : !hasPngHeader(data)) {
            withoutThumbnail.append(object);
            continue;
        }
        // The lists run in parallel: entry i of each belongs to object i. Without decoding,
        // thumbnails stays empty and the PNG data serves for drawing later.
        loaded.objects.append(object);
        if (decodeThumbnails)
            loaded.thumbnails.append(thumbnail);
        loaded.thumbnailData.append(data);
        loaded.names.append(object->text(Object::name));
    }
    if (withoutThumbnail.isEmpty() || m_store.isReadOnly())
        return loaded;  // a read-only library shows what it has and changes nothing
    // From the last to the first, so that no item about to be removed is renumbered on the way.
    for (auto it = withoutThumbnail.crbegin(); it != withoutThumbnail.crend(); ++it)
        removeObject(*it);
    // Loaded again only after a good save: after a failed one the rollback brings the items back, and
    // loading again would try the same removal for ever.
    if (saveChanges())
        return loadObjects(item, decodeThumbnails);
    // Reached after a failed save: the result holds the good items only, although the others are
    // back in the store.
    return loaded;
}

// Moves the indexes from position p on by one, up to open a gap or down to close one. A negative p
// counts as 0, and a p past the end changes nothing.
void ASLibraryStore::adjustIndexes(qsizetype p, const RecordPtr &category, bool up)
{
    const QList<RecordPtr> objects = objectsOfCategory(category);
    for (qsizetype i = std::max<qsizetype>(p, 0); i < objects.size(); ++i)
        objects.at(i)->setValue(Object::index, objects.at(i)->integer(Object::index) + (up ? 1 : -1));
}

void ASLibraryStore::removeObject(const RecordPtr &object)
{
    ObjectStore *s = store();
    if (!s || !object)
        return;
    // Read first, while the object still has its relation.
    const RecordPtr category = object->related(Object::category);
    // The positions are taken before the removal: a fetch no longer lists an object pending deletion.
    const QList<RecordPtr> before = objectsOfCategory(category);
    // An object without a category is in no list: the position is -1 and nothing is renumbered.
    const qsizetype position = before.indexOf(object);
    if (!s->remove(object).ok())
        return;
    // Closes the gap. With indexes 0 to 4 and position 1 removed, the objects at 2, 3 and 4 become
    // 1, 2 and 3.
    for (qsizetype i = position + 1; position >= 0 && i < before.size(); ++i)
        before.at(i)->setValue(Object::index, before.at(i)->integer(Object::index) - 1);
}

// The list must be one category's objects in index order, since positions are written straight as
// indexes. The target is a gap in the list as it stands before the move: 0 is before the first
// object, size() after the last. False means that nothing was changed.
bool ASLibraryStore::moveObject(const QList<RecordPtr> &objects, qsizetype from, qsizetype to)
{
    if (from == to || from < 0 || from >= objects.size() || to < 0 || to > objects.size())
        return false;
    // Towards the front, the objects in between move back by one. In A B C D, from 3 to 1 gives B
    // 2, C 3 and D 1: A D B C.
    if (from > to) {
        for (qsizetype i = to; i < from; ++i)
            objects.at(i)->setValue(Object::index, qint64(i + 1));
        objects.at(from)->setValue(Object::index, qint64(to));
    } else {
        if (to == from + 1)
            return false;  // before the next one is where it is
        // Towards the end, the objects in between move up and the target loses one, as the moved
        // object no longer stands before it. In A B C D, from 0 to 3 gives B 0, C 1 and A 2: B C A
        // D.
        for (qsizetype i = from + 1; i < to; ++i)
            objects.at(i)->setValue(Object::index, qint64(i - 1));
        objects.at(from)->setValue(Object::index, qint64(to - 1));
    }
    return true;
}

// Stores graphics as new items from position p on and returns those made, in order. Each item is
// an Object with its ObjectData.
QList<RecordPtr> ASLibraryStore::addGraphics(const GraphicList &graphics, const RecordPtr &category, bool group,
                                             qsizetype p, double zoom)
{
    ObjectStore *s = store();
    if (!s || !category || graphics.isEmpty())
        return {};
    QList<GraphicList> items;
    // One item for all the graphics when the caller asks for a group or the first is already part
    // of one; otherwise one item for each graphic.
    if (group || graphics.first()->isGrouped())
        items.append(graphics);
    else
        for (const GraphicPtr &graphic : graphics)
            items.append(GraphicList{graphic});
    // Listed before the inserts, so that the shift at the end meets only the older objects.
    const QList<RecordPtr> existing = objectsOfCategory(category);
    p = std::clamp<qsizetype>(p, 0, existing.size());

    QList<RecordPtr> made;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const GraphicList &own = items.at(k);
        const RecordPtr object = s->insert(ObjectEntity);
        const RecordPtr data = object ? s->insert(ObjectDataEntity) : RecordPtr();
        if (!data)
            break;
        object->setValue(Object::index, qint64(p + k));
        object->setRelated(Object::category, category);
        data->setValue(ObjectData::graphicData, ASDocument::dataForGraphics(own));
        data->setRelated(ObjectData::object, object);
        // Kit paper and quick pages are stored as graphics too: their special image type travels in
        // the graphics data, and an item of another type could be neither placed nor dragged again.
        object->setValue(Object::type, qint64(Graphics));
        // A single graphic keeps its file's bytes as they are, a group keeps a property list.
        // Nothing in the record says which; graphicsForObject decides by the number of graphics,
        // so both places must change together.
        const QByteArray images = own.size() == 1 ? readWholeFile(own.first()->imageFilePathOfType(ASGraphic::FillImage))
                                                  : imageFileDataForGroup(own);
        if (!images.isEmpty())
            data->setValue(ObjectData::imageData, images);
        // The picture is null when the graphics have no extent. The thumbnail then stays unset,
        // and loadObjects takes such an item out of a writable store.
        const QImage picture = createImageFromGraphics(own, zoom);
        if (!picture.isNull())
            object->setValue(Object::thumbnail, pngData(thumbnailFromImage(picture)));
        made.append(object);
    }
    // Shifts by the items made, not those asked for, so stopping early leaves no gap. With 5
    // objects, p = 2 and 3 items made, the new ones have 2 to 4 and the old ones from there 5 to
    // 7.
    shiftLaterObjects(existing, p, made.size());
    return made;
}

const QStringList &ASLibraryStore::imageFileTypes()
{
    static const QStringList types = [] {
        // These three are listed whether or not Qt reads them; duplicates with Qt's own formats
        // are dropped below.
        QStringList lower{QStringLiteral("pdf"), QStringLiteral("eps"), QStringLiteral("psd")};
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            lower.append(QString::fromLatin1(format).toLower());
        lower.removeDuplicates();
        QStringList both = lower;
        // Both spellings are listed because contains() compares with case.
        for (const QString &type : lower)
            both.append(type.toUpper());
        return both;
    }();
    return types;
}

// Stores image files as new items from position p on, by their bytes (copy) or by their path.
// Files that give no picture are counted and reported in one alert at the end. Without a window
// there is no progress display.
ASLibraryStore::AddedFiles ASLibraryStore::addImageFiles(const QStringList &paths, const RecordPtr &category, bool copy,
                                                         qsizetype p, QWidget *window)
{
    AddedFiles added;
    ObjectStore *s = store();
    if (!s || !category || paths.isEmpty())
        return added;
    const QList<RecordPtr> existing = objectsOfCategory(category);
    p = std::clamp<qsizetype>(p, 0, existing.size());
    VLProgressWindow *progress = window ? VLProgressWindow::startProgressWindowWithTitle(QString(), paths.size(), window)
                                        : nullptr;
    if (progress)
        progress->setMessage(LocalizedString(QStringLiteral("Loading Files..."), LibraryStrings));
    const QString temporary = QDir::cleanPath(ASApplicationContext::current().ASTemporaryFilesPath);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (progress)
            progress->setValue(double(i));
        const QString &path = paths.at(i);
        const QString extension = pathExtension(path);
        QByteArray data;
        QImage picture;
        if (imageFileTypes().contains(extension) && copy) {
            data = readWholeFile(path);
            // What is stored for an EPS file is the PDF, so extensionForImageData later names its
            // temporary file "pdf". A conversion without a result leaves the data empty, and the
            // file is skipped.
            if (extension.compare(QLatin1String("eps"), Qt::CaseInsensitive) == 0 && !data.isEmpty()) {
                QDir().mkpath(temporary);
                data = PostScriptConverter::convertDataToPdf(data, temporary);
            }
            if (!data.isEmpty())
                picture = ASGraphic::imageFromData(data);
        } else if (imageFileTypes().contains(extension)) {
            picture = ASGraphic::readImageFile(path);  // a linked file is only read for its thumbnail
        }
        // Files that are not pictures, and pictures that do not read, are counted rather than stored
        // as items without a thumbnail, which would vanish unnoticed the next time the grid loads.
        if (picture.isNull()) {
            ++added.skipped;
            continue;
        }
        const RecordPtr object = s->insert(ObjectEntity);
        if (!object)
            break;
        // Counts the objects stored, not the files looked at, so a skipped file leaves no hole.
        // With p = 4 and the second of three files skipped, the first gets 4, the third gets 5,
        // and the older objects move by 2.
        const qsizetype at = p + added.objects.size();
        object->setValue(Object::name, stringByDeletingPathExtension(lastPathComponent(path)));
        object->setValue(Object::thumbnail, pngData(thumbnailFromImage(picture)));
        object->setValue(Object::index, qint64(at));
        object->setRelated(Object::category, category);
        if (copy) {
            const RecordPtr stored = s->insert(ObjectDataEntity);
            if (stored) {
                stored->setValue(ObjectData::imageData, data);
                stored->setRelated(ObjectData::object, object);
            }
            object->setValue(Object::type, qint64(CopiedImageFile));
        } else {
            // A linked item has no ObjectData. Its picture is read from this path each time it is
            // used, so it is lost when the file moves.
            object->setValue(Object::filePath, path);
            object->setValue(Object::type, qint64(LinkedImageFile));
        }
        added.objects.append(object);
    }
    shiftLaterObjects(existing, p, added.objects.size());
    if (progress)
        progress->endProgressWindow();
    // Shown after the progress window has ended, so the two are never up together.
    if (added.skipped > 0) {
        QString message;
        if (paths.size() == 1)
            message = QStringLiteral("The selected file couldn't be loaded because it doesn't appear to be a valid image file.");
        else if (added.skipped == 1)
            message = QStringLiteral("One of the selected files was skipped because it doesn't appear to be a valid image file.");
        else
            message = QStringLiteral("%d of the selected files were skipped because they don't appear to be valid image files.");
        Alert alert;
        alert.messageText = LocalizedString(QStringLiteral("Skipped File(s)"), LibraryStrings);
        // Only the last message holds "%d"; in the other two the replacement finds nothing.
        alert.informativeText = LocalizedString(message, LibraryStrings).replace(QStringLiteral("%d"), QString::number(added.skipped));
        alert.buttons = {LocalizedString(QStringLiteral("OK"), LibraryStrings)};
        alert.runModal(window);
    }
    return added;
}

// ---- Conversions

QByteArray ASLibraryStore::imageFileDataForGroup(const GraphicList &graphics)
{
    // One entry for each graphic, in the same order, because graphicsForObject matches them by
    // position.
    QVariantList entries;
    bool any = false;
    for (const GraphicPtr &graphic : graphics) {
        const QByteArray bytes = readWholeFile(graphic->imageFilePathOfType(ASGraphic::FillImage));
        any = any || !bytes.isEmpty();
        entries.append(bytes.isEmpty() ? QVariant(NoFile) : QVariant(bytes));
    }
    // Without a single file the result is empty, addGraphics stores no image data, and the
    // graphics are later returned as they were decoded.
    if (!any)
        return {};
    return PropertyList::writeOldStyle(QVariantMap{{GroupArrayKey, entries}});
}

QVariantList ASLibraryStore::imageFileArrayForData(const QByteArray &data)
{
    // Data without a list under the key ends as an empty list through the QVariant conversions, so
    // the caller's loop does nothing.
    return PropertyList::readOldStyle(data).toMap().value(GroupArrayKey).toList();
}

QRectF ASLibraryStore::boundsForGraphics(const GraphicList &graphics, bool includeShadows)
{
    QRectF united;
    for (qsizetype i = 0; i < graphics.size(); ++i) {
        // Lasts for one pass of the loop, long enough for the bounds taken on the next line.
        const ModifierRectsExcluded measuring(graphics.at(i));
        const QRectF r = includeShadows ? graphics.at(i)->shadowDrawingBoundsWithHandles(true) : graphics.at(i)->bounds();
        united = i == 0 ? r : united.united(r);
    }
    return united;
}

QImage ASLibraryStore::createImageFromGraphics(const GraphicList &graphics, double zoom)
{
    const QRectF b = boundsForGraphics(graphics, true);
    // A zoom of 0 or less counts as full size.
    const double z = zoom > 0.0 ? zoom : 1.0;
    const QSize size(qRound(b.width() * z), qRound(b.height() * z));
    // True as soon as one side rounds to 0 pixels, as a height of 0.4 does at zoom 1. No painter
    // could work on such an image.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the parts between the graphics must be cleared
    // first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The first graphic is frontmost, so it is drawn last.
    for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
        const GraphicPtr &g = graphics.at(i);
        // Kept to the end of the pass: the bounds read below must leave out a curved line's
        // handles as b did, or the picture would land beside its place.
        const ModifierRectsExcluded drawing(g);
        const GraphicPtr c = g->copy();
        c->copyImageFilePathsFromGraphic(*g);
        const bool asText = g->isTextBox() || drawing.isCurvedLine();
        const QImage picture = c->copyToImageWithScale(z, 1.0, !g->isTextBox(), asText);
        const QRectF r = g->shadowDrawingBoundsWithHandles(true);
        // Both the page and the image grow downwards here, so the picture goes where the graphic is.
        painter.drawImage(QPointF((r.x() - b.x()) * z, (r.y() - b.y()) * z), picture);
    }
    return image;
}

QImage ASLibraryStore::thumbnailFromImage(const QImage &image)
{
    const double w = image.width();
    const double h = image.height();
    // An image that fits is returned as it is, neither enlarged nor made square; only larger ones
    // become 120 × 120.
    if (w <= ThumbnailSide && h <= ThumbnailSide)
        return image;
    // One factor for both sides keeps the proportions, and the rest of the square stays
    // transparent. An image of 600 × 300 gets 0.2 and is drawn 120 × 60, starting at (0, 30).
    const double s = ThumbnailSide / std::max(w, h);
    const int side = int(ThumbnailSide);
    QImage thumbnail(side, side, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF drawn(w * s, h * s);
    painter.drawImage(QRectF(QPointF((ThumbnailSide - drawn.width()) / 2.0, (ThumbnailSide - drawn.height()) / 2.0), drawn),
                      image);
    return thumbnail;
}

// Leaves an image alone as long as it fits the page, even when it takes more than 90% of it. The
// checks for sides above 0 keep the divisions valid.
QSizeF ASLibraryStore::fittedImageSize(const QSizeF &image, const QSizeF &pageSize)
{
    double w = image.width();
    double h = image.height();
    if ((w > pageSize.width() || h > pageSize.height()) && w > 0.0 && h > 0.0) {
        // The tighter side decides. An image of 1000 × 500 on a page of 500 × 800 gets the smaller
        // of 0.45 and 1.44 and ends as 450 × 225.
        const double m = std::min(PageShare * pageSize.width() / w, PageShare * pageSize.height() / h);
        w *= m;
        h *= m;
    }
    return QSizeF(w, h);
}

// Each call with bytes writes a file of its own. An empty path means there is no file, and callers
// test for that.
QString ASLibraryStore::writeTemporaryImageFile(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QString() : ASTemporaryFiles::writeNewFile(bytes, extensionForImageData(bytes));
}

// Rebuilds the graphics of a stored item, for use on a page. An empty list means that the item
// cannot give any, for instance because its linked file is gone.
GraphicList ASLibraryStore::graphicsForObject(const RecordPtr &object, const QSizeF &pageSize)
{
    if (!object)
        return {};
    const qint64 type = object->integer(Object::type);
    const RecordPtr data = object->related(Object::objectData);
    if (type == CopiedImageFile || type == LinkedImageFile) {
        QString path;
        if (type == CopiedImageFile) {
            path = writeTemporaryImageFile(data ? data->bytes(ObjectData::imageData) : QByteArray());
        } else {
            path = object->text(Object::filePath);
            if (path.isEmpty() || !QFileInfo::exists(path))
                return {};
        }
        if (path.isEmpty())
            return {};
        auto image = std::make_shared<ASImage>();
        image->setImageFilePath(path, true, false, ASGraphic::FillImage);
        // Read at once, both to refuse a file that gives no picture and to get the natural size
        // for the bounds.
        const QImage picture = image->imageOfType(ASGraphic::FillImage);
        if (picture.isNull())
            return {};
        // Placed at the origin; only the size is settled here, the position is left to the caller.
        image->setBounds(QRectF(QPointF(0, 0), fittedImageSize(ImageDrawing::naturalSize(picture), pageSize)));
        return {image};
    }
    // Any other type, such as FirstShape, gives no graphics here.
    if (type != Graphics || !data)
        return {};
    GraphicList graphics = ASDocument::graphicsForData(data->bytes(ObjectData::graphicData));
    const QByteArray images = data->bytes(ObjectData::imageData);
    if (graphics.isEmpty() || images.isEmpty())
        return graphics;
    // The counterpart of addGraphics: one graphic means that the image data is the file itself.
    if (graphics.size() == 1) {
        const QString path = writeTemporaryImageFile(images);
        if (!path.isEmpty())
            graphics.first()->setImageFilePath(path, true, false, ASGraphic::FillImage);
        return graphics;
    }
    const QVariantList entries = imageFileArrayForData(images);
    // Stops at the shorter list, so graphics beyond the stored entries keep what they were decoded
    // with.
    for (qsizetype k = 0; k < std::min(graphics.size(), entries.size()); ++k) {
        // The type is tested rather than the text: toByteArray() would turn the placeholder string
        // into bytes, and they would be written out as an image file.
        if (entries.at(k).typeId() != QMetaType::QByteArray)
            continue;  // "No File"
        const QString path = writeTemporaryImageFile(entries.at(k).toByteArray());
        if (!path.isEmpty())
            graphics.at(k)->setImageFilePath(path, true, false, ASGraphic::FillImage);
    }
    return graphics;
}
