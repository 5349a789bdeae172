#pragma once
// The store of one library (the Favorites, the Shapes): collections, each holding categories, each
// holding ordered objects (ASLibraryModel.h), over one object-store file, and the conversions between
// stored objects and page graphics. The library controller owns one and calls it for every change; a
// subclass names the file and the default collection, and may answer its own kinds of object.
//
// Opening, at the first use: the file is made when missing (and then importOldLibrariesPending() is
// true for this run). A file that cannot be opened (damaged, locked, made by a later version, in a
// folder that cannot be written) is never deleted or replaced: it may be the user's only copy of his
// collections. Its error is presented once, and the library runs without a store: fetches answer
// nothing and saves fail without presenting again.
//
// Changes are pending until saveChanges(), which every command calls after changing records; a failed
// save rolls every unsaved change back and presents the error. Fetches see pending inserts, so a
// command can list what it has just added before it saves.
//
// Positions: an object's "index" is its place in its category, from 0, without gaps. Inserting at p
// first moves the objects from p on up by one; removing the object at p moves those after it down.
//
// Errors and questions go through the platform's alert service (Alert.h), so tests answer them.
// Main thread only.
#include "GraphicPtr.h"
#include "ObjectStore.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QWidget;

class ASLibraryStore
{
public:
    ASLibraryStore();
    virtual ~ASLibraryStore();
    ASLibraryStore(const ASLibraryStore &) = delete;
    ASLibraryStore &operator=(const ASLibraryStore &) = delete;

    // ---- Variation points ----
    virtual QString libraryPath() const = 0;
    virtual QString defaultCollectionName() const = 0;
    virtual ObjectStore::Options storeOptions() const { return ObjectStore::Options(); }
    // The localised "Collection" that names new collections ("New Collection").
    virtual QString collectionDescription() const;
    // The graphics an object stands for, made anew (image files rebuilt in the temporary-files folder);
    // empty when it gives none: a linked file that is gone, data that does not read, a kind this
    // library does not know. pageSize: the page's size in points, which images are fitted to.
    virtual GraphicList graphicsForObject(const RecordPtr &object, const QSizeF &pageSize);
    // Run once, when this start made the store file: the items of the library's older version are
    // taken in and everything is saved. zoom: the thumbnails' zoom. False when the save failed. A
    // library without an older version only saves.
    virtual bool importOldLibraries(double zoom)
    {
        (void)zoom;
        return saveChanges();
    }

    // ---- The store ----
    // The open store, opened at the first call; null when it could not be opened.
    ObjectStore *store();
    const StoreError &openError() const { return m_openError; }
    // True when the first use of this object made the store file: the old library is to be imported.
    bool importOldLibrariesPending() const { return m_importOldLibraries; }
    // Saves; on failure rolls back and presents the error. False after a failure, and (silently) when
    // there is no store.
    bool saveChanges();

    // ---- Collections and categories ----
    // Every collection, sorted by name ignoring case. With none, the default collection is made
    // (pending) and listed.
    QList<RecordPtr> loadCollections();
    // A new collection (named "New Collection" when name is empty) with its one category "Standard";
    // pending. Null without a store.
    RecordPtr addCollectionWithName(const QString &name);
    // Deletes the collection with its categories and objects; pending.
    void removeCollection(const RecordPtr &collection);
    static QList<RecordPtr> categoriesOfCollection(const RecordPtr &collection);  // by name, ignoring case
    static QList<RecordPtr> objectsOfCategory(const RecordPtr &category);         // by "index"

    // ---- Objects ----
    struct LoadedObjects {
        QList<RecordPtr> objects;  // in grid order
        QList<QImage> thumbnails;  // one per object; empty when not decoded
        QList<QByteArray> thumbnailData;  // one per object: the stored PNG
        QStringList names;         // one per object; empty for graphics
    };
    // The objects a category shows, or a collection (its categories by name, each one's objects in
    // order). Objects without a thumbnail are deleted (and the rest renumbered and saved) on the way.
    // Without decodeThumbnails only the thumbnails' headers are read: a grid decodes the ones it shows.
    LoadedObjects loadObjects(const RecordPtr &categoryOrCollection, bool decodeThumbnails = true);
    static QImage thumbnailFromData(const QByteArray &png);

    // Moves the objects of the category at sorted positions from p to the end up (or down) by one.
    static void adjustIndexes(qsizetype p, const RecordPtr &category, bool up);
    // Deletes the object and closes the gap it leaves in its category; pending.
    void removeObject(const RecordPtr &object);
    // Reorders objects, the list in grid order: the object at from ends before the one that was at
    // to (to may be the list's size: after the last). Pending; false when nothing moved.
    static bool moveObject(const QList<RecordPtr> &objects, qsizetype from, qsizetype to);

    // Graphics as stored objects at position p of the category: a group (the first graphic a group
    // member, or group) as one object, else one object each. zoom: the page's zoom, which the
    // thumbnails are drawn at. Answers the objects made; pending.
    QList<RecordPtr> addGraphics(const GraphicList &graphics, const RecordPtr &category, bool group, qsizetype p,
                                 double zoom);

    struct AddedFiles {
        QList<RecordPtr> objects;  // in the order of the paths
        int skipped = 0;           // paths that are not image files
    };
    // Image files at position p of the category, copied (the bytes stored; an EPS file as PDF) or
    // linked (the path stored). With a window, a progress sheet runs on it. Paths whose extension is
    // not an image file type are skipped and reported in one alert. Pending.
    AddedFiles addImageFiles(const QStringList &paths, const RecordPtr &category, bool copy, qsizetype p,
                             QWidget *window = nullptr);

    // The image file extensions the libraries take (compared exactly, so "JPG" and "jpg" are both
    // listed).
    static const QStringList &imageFileTypes();

    // ---- Conversions ----
    // A group's image files: the old-style text of {"array" = (data or "No File", …)}; empty when
    // no graphic has one. imageFileArrayForData reads it back (empty for data that does not read).
    static QByteArray imageFileDataForGroup(const GraphicList &graphics);
    static QVariantList imageFileArrayForData(const QByteArray &data);

    static QRectF boundsForGraphics(const GraphicList &graphics, bool includeShadows);
    // The graphics drawn at zoom into a new transparent image of their bounds with shadows.
    static QImage createImageFromGraphics(const GraphicList &graphics, double zoom);
    // Pictures larger than 120 points either way are drawn centred into 120 × 120; others are their
    // own thumbnail.
    static QImage thumbnailFromImage(const QImage &image);
    // An image's size fitted within 90 % of the page when it is larger than the page either way.
    static QSizeF fittedImageSize(const QSizeF &image, const QSizeF &pageSize);

protected:
    // The bytes written to a new file in the temporary-files folder, under a name no other file has
    // (created exclusively); empty, with nothing written, when that fails.
    static QString writeTemporaryImageFile(const QByteArray &bytes);
    void presentError(const QString &message, const StoreError &error) const;

private:
    void open();

    ObjectStore m_store;
    bool m_tried = false;
    StoreError m_openError;
    bool m_importOldLibraries = false;
};
