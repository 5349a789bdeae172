/*
 * Answers, for a library record, what a grid cell shows of it. Nothing is kept between calls: each
 * answer follows the record's fields and the KVShiftKeyIsDown and KVShowAuthorKits flags as they
 * stand at that moment. The functions that take a record test it with isLive before reading its
 * fields. For a picture, imagePath picks the file and imageRepresentation reads it.
 */
#include "KVBrowserItem.h"

#include "KVKitPaths.h"
#include "KVTessakitExports.h"
#include "KVTessakitLibraryStore.h"
#include "KVTessakitModel.h"
#include "PathUtilities.h"

#include <QFileInfo>

namespace KVBrowserItem {

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;

bool isLive(const RecordPtr &record)
{
    return record && record->state() != StoreRecord::State::Gone;
}

// The All Kits item is stored as a Kit record with a reserved filename, so isKit is true for it as
// well; code that needs an actual kit must test both.
bool isAllKitsItem(const RecordPtr &record)
{
    return isLive(record) && record->entityName() == KVTessakitModel::KitEntity
           && record->text(K::filename) == KVTessakitLibraryStore::allKitsFilename;
}

bool isKit(const RecordPtr &record)
{
    return isLive(record) && record->entityName() == KVTessakitModel::KitEntity;
}

QString imageUID(const RecordPtr &record)
{
    return isLive(record) ? record->text(K::UID) : QString();
}

int imageVersion()
{
    // Shift wins: with both flags set the version is 2, not 3.
    if (KVShiftKeyIsDown)
        return 2;
    return KVShowAuthorKits ? 3 : 1;
}

QString imageTitle(const RecordPtr &record)
{
    if (!isLive(record))
        return QString();
    return record->text(KVShowAuthorKits ? K::author : K::name);
}

QString imageSubtitle(const RecordPtr &record)
{
    // Object records have no author of their own: the value is empty for them.
    return isLive(record) ? record->text(K::author) : QString();
}

QString imagePath(const RecordPtr &record)
{
    if (!isLive(record) || isAllKitsItem(record))
        return QString();
    if (record->entityName() == KVTessakitModel::KitEntity) {
        const QString filename = record->text(K::filename);
        if (pathExtension(filename) != QLatin1String("tessakit"))
            return QString();
        if (KVShowAuthorKits || KVShiftKeyIsDown)
            return KVKitPaths::artistPicturePath(filename);
        // The first preview that passes isLibraryFile wins, so the order of kitPreviewPaths is the
        // order of preference.
        for (const QString &preview : KVKitPaths::kitPreviewPaths(filename))
            if (KVKitPaths::isLibraryFile(preview))
                return preview;
        return QString();
    }
    // An object's file is found through its kit's filename, so an object whose kit is gone has no
    // picture.
    const RecordPtr kit = record->related(O::kit);
    if (!isLive(kit))
        return QString();
    const QString kitFilename = kit->text(K::filename);
    const QString filename = record->text(O::filename);
    if (KVShiftKeyIsDown) {
        const QString detail = KVKitPaths::detailedThumbnailPath(kitFilename, filename);
        if (KVKitPaths::isLibraryFile(detail))
            return detail;
    }
    return KVKitPaths::thumbnailPath(kitFilename, filename);
}

QByteArray imageRepresentation(const RecordPtr &record)
{
    // Tested before the path, because imagePath answers null for this item.
    if (isAllKitsItem(record))
        return KVAllKitsImageData;
    const QString path = imagePath(record);
    return path.isNull() ? QByteArray() : KVKitPaths::readPictureData(path);
}

}  // namespace KVBrowserItem
