/*
 * Serves library records to the grid views as a flat list and answers each role through
 * KVBrowserItem. A cell's picture comes from m_pictures, which decodes it on a miss;
 * preparePictures fills the same cache ahead of drawing, under the same UID, version and side, so
 * data then finds it there. Neither setRecords nor reloadItems empties the cache, so pictures
 * already decoded are used again.
 */
#include "KVBrowserItemModel.h"

#include "KVBrowserItem.h"
#include "ParallelWork.h"

#include <vector>

KVBrowserItemModel::KVBrowserItemModel(int maxPictureSide, QObject *parent)
    : QAbstractListModel(parent), m_maxPictureSide(maxPictureSide)
{
}

void KVBrowserItemModel::setRecords(const StoreRecordList &records)
{
    beginResetModel();
    m_records = records;
    endResetModel();
}

RecordPtr KVBrowserItemModel::recordAt(int row) const
{
    // The row is not checked here; data and preparePictures bring it into range before they call.
    const RecordPtr record = m_records.at(row);
    return KVBrowserItem::isLive(record) ? record : nullptr;
}

void KVBrowserItemModel::reloadItems()
{
    // An empty model has no last row: rowCount() - 1 would be -1.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

void KVBrowserItemModel::preparePictures(int first, int last) const
{
    struct Pending {
        QString uid;
        QByteArray bytes;
        QImage image;
    };
    const int version = KVBrowserItem::imageVersion();
    std::vector<Pending> pending;
    // Callers may pass rows beyond the list: with 20 rows, -5 to 1000 covers 0 to 19, and an empty
    // list runs no turn.
    for (int row = qMax(0, first); row <= qMin(last, rowCount() - 1); ++row) {
        const RecordPtr record = recordAt(row);
        if (!record)
            continue;
        QString uid = KVBrowserItem::imageUID(record);
        if (uid.isEmpty() || m_pictures.contains(uid, version, m_maxPictureSide))
            continue;
        pending.push_back({std::move(uid), KVBrowserItem::imageRepresentation(record), QImage()});
    }
    if (pending.size() < 2)
        return;  // one picture is decoded where it is drawn
    // Each call writes only its own element and the vector does not grow meanwhile, so no lock is
    // needed. The cache is left to the loop below, which needs every decode finished.
    ParallelWork::forEach(int(pending.size()), [&](int i) {
        pending[size_t(i)].image = KVBrowserPictureCache::decode(pending[size_t(i)].bytes, m_maxPictureSide);
    });
    // A picture that failed to decode is inserted too, as a null image, so its file is not read
    // again for each draw.
    for (const Pending &done : pending)
        m_pictures.insert(done.uid, version, m_maxPictureSide, done.image);
}

int KVBrowserItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

Qt::ItemFlags KVBrowserItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant KVBrowserItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const RecordPtr record = recordAt(index.row());
    if (!record)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return KVBrowserItem::imageTitle(record);
    case Qt::ToolTipRole: return QVariant();
    case SubtitleRole: return KVBrowserItem::imageSubtitle(record);
    case UIDRole: return KVBrowserItem::imageUID(record);
    case VersionRole: return KVBrowserItem::imageVersion();
    case Qt::DecorationRole: {
        const QString uid = KVBrowserItem::imageUID(record);
        // The UID is part of the cache key; records without one would share a single picture.
        if (uid.isEmpty())
            return QVariant();
        // The bytes are fetched only on a cache miss, so a cached cell reads no file.
        const QImage picture = m_pictures.picture(uid, KVBrowserItem::imageVersion(),
                                                  [&record] { return KVBrowserItem::imageRepresentation(record); },
                                                  m_maxPictureSide);
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    default: return QVariant();
    }
}
