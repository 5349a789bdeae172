#pragma once
// The items of a grid (kits, authors or graphics) over a list of library records. Rows are the
// records of a StoreRecordList, made into records only when a cell is drawn or an item is asked for,
// so a list of thousands of graphics costs its keys until it is looked at. Each row answers the item
// questions of KVBrowserItem: the title (display role), the subtitle, the UID and version, and the
// picture (decoration role), decoded lazily and cached by (UID, version). A record deleted meanwhile
// answers nothing: its cell is empty.
#include "KVBrowserPictureCache.h"
#include "StoreRecordList.h"

#include <QAbstractListModel>

class KVBrowserItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { SubtitleRole = Qt::UserRole + 1, UIDRole, VersionRole };

    // maxPictureSide: the longest side pictures are decoded at (the grid's largest cell).
    explicit KVBrowserItemModel(int maxPictureSide, QObject *parent = nullptr);

    void setRecords(const StoreRecordList &records);
    void setRecords(const QList<RecordPtr> &records) { setRecords(StoreRecordList(records)); }
    const StoreRecordList &records() const { return m_records; }
    RecordPtr recordAt(int row) const;

    // Tells the views every item may look different now (the version changed): they ask again.
    void reloadItems();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Decodes the pictures of rows first to last that are not cached yet, spread over the program's
    // threads (the records and the files are read here, on the main thread; only the decoding is
    // spread), so that a frame that brings a screenful of new cells into view decodes them at once
    // instead of one after another as each cell is drawn.
    void preparePictures(int first, int last) const;

    KVBrowserPictureCache &pictureCache() const { return m_pictures; }
    int maxPictureSide() const { return m_maxPictureSide; }

private:
    StoreRecordList m_records;
    int m_maxPictureSide;
    mutable KVBrowserPictureCache m_pictures;
};
