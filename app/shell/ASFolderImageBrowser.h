#pragma once
// The clip-art and photo browsers of the graphics drawer: one browser of picture folders, made for
// a type (0 clip art, 2 photos). The folders' subfolders are its categories, chosen in a pop-up whose
// first entry, "All", shows every picture; a search field (ASSearchField) filters by file name once the
// user pauses typing; a grid of thumbnails shows the pictures. Double-clicking a picture, or a selection, hands the files to the graphic
// builder's insert; dragging them carries the builder's pasteboard data and the file list, so both
// go the way kit graphics go.
//
// Roots: clip art lives in the computer-wide and the user's clip-art folders (ASSystemClipArtPath,
// ASUserClipArtPath); photos in one folder, the one the "Photos Folder" preference names, else the
// user's Pictures folder. Reading follows no symbolic link out of its root (a link whose target lies
// elsewhere is skipped), goes at most MaxDepth folders down and lists at most MaxPictures pictures.
//
// Thumbnails are decoded off the main thread, first rows first, on a pool of its own, and kept in a
// cache by path with the file's modification time and size, which the pool checks (a changed file is
// decoded again, an unchanged one shown from the cache with no reading on the main thread); a picture that cannot be read, or that would take more
// memory than the image size limit (QImageReader::allocationLimit) at its full size, shows a blank
// cell and is never decoded. A rescan drops thumbnails still being made for the old list.
//
// The browser asks its owner two questions while it works: the edit area's zoom (the drag shows the
// pictures at the size they land at) and the top page's rectangle (a picture larger than the page is
// handed over scaled down to fit it). The base answers 1 and no page; ASClipArtController asks the
// edit controller.
#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

class ASEditController;
class ASSearchField;
class KVTessakitGraphicBuilderDelegate;
class QComboBox;
class QDrag;
class QListView;
class QMimeData;
class QStandardItemModel;
class QWidget;

class ASFolderImageBrowser : public QObject
{
    Q_OBJECT
public:
    enum Type { ClipArtType = 0, PhotosType = 2 };
    static constexpr int ThumbnailSide = 64;
    static constexpr int MaxDepth = 4;
    static constexpr int MaxPictures = 20000;
    static const QString PhotosFolderKey;  // "Photos Folder": the photo folder, empty for Pictures

    explicit ASFolderImageBrowser(int type, QObject *parent = nullptr);
    ~ASFolderImageBrowser() override;

    int type() const { return m_type; }
    void setEditController(ASEditController *controller);
    ASEditController *editController() const;
    // Not owned; the drawer outlives its browsers.
    void setGraphicBuilder(KVTessakitGraphicBuilderDelegate *builder) { m_builder = builder; }
    QWidget *view() const;

    // ---- what the drawer calls ----
    void drawerResized();
    // Reads the folders into the catalogue (the categories and their pictures). The clip-art
    // catalogue is kept for the whole run (the program's context), so later clip-art browsers take it
    // as it is; the photos are read anew each time.
    void loadClipArt();
    // Whether the clip-art catalogue has been read in this run.
    static bool clipArtCatalogueLoaded();
    // Fills the category pop-up from the catalogue, reading the folders first when they were never read.
    void cleanupAfterLoading();
    // The chosen category's pictures; null: the category shown stays, its pictures read again.
    void tableViewSelectionDidChange(QObject *sender);
    // Filters the shown pictures by name (case ignored); an empty or null text shows them all and
    // empties the search field. The field's text is the user's: other texts only filter.
    void processSearchStr(const QString &text);
    QString searchText() const { return m_searchText; }

    // ---- the owner's two questions ----
    virtual double zoomFactor() const { return 1.0; }
    virtual QRectF topPageRect() const { return {}; }

    // ---- roots ----
    QStringList rootFolders() const;
    static QString photosFolder();
    // The folder exists and holds a picture within MaxDepth folders.
    static bool folderHoldsPicture(const QString &folder);
    static bool isPictureFile(const QString &path);

    // ---- for the drawer and tests ----
    QStringList categories() const { return m_categoryNames; }
    int selectedCategory() const;
    void selectCategory(int index);
    QStringList shownFiles() const;
    QListView *gridView() const;
    ASSearchField *searchField() const;
    // A control of the owner's shown below the grid (the clip-art browser's "More Clip Art" button).
    void setFooter(QWidget *footer);
    QComboBox *categoryPopUp() const { return m_categoryPopUp; }
    // The thumbnail of a shown row once it is made (null while it is pending or when it is blank).
    QImage thumbnailAt(int row) const;
    bool isThumbnailPending(int row) const;
    // Waits for the pool (tests and teardown).
    void waitForThumbnails();

    // The pictures' sizes as the builder takes them, "{w, h}" in points (a pixel a point), scaled down
    // to fit the top page when one is known; "{0, 0}" for a file that cannot be read.
    QStringList imageSizesForFiles(const QStringList &files) const;
    void insertFiles(const QStringList &files);
    // The drag's data: the builder's data under its type, and the files as "text/uri-list".
    QMimeData *mimeDataForFiles(const QStringList &files) const;
    QStringList selectedFiles() const;

    // What carries out a drag the grid starts: QDrag::exec unless a test installs one that records
    // (an empty function puts exec back).
    using DragPerformer = std::function<Qt::DropAction(QDrag *)>;
    static void setDragPerformer(DragPerformer performer);

    // Decodes a thumbnail within the limits above; safe on any thread.
    static QImage decodeThumbnail(const QString &path, int side);

    // A category of the catalogue: a subfolder's name (or "All") and its pictures.
    struct Category {
        QString name;
        QStringList files;
    };

signals:
    void thumbnailReady(int row);

private:
    // The pictures under folder, depth folders below its root, at most *budget of them.
    static void scanFolder(const QString &canonicalRoot, const QString &folder, int depth, QStringList *into, int *budget);
    void showFiles(const QStringList &files);
    void requestThumbnails();
    struct FileStamp {
        qint64 modified = 0, size = -1;
        bool operator==(const FileStamp &) const = default;
    };
    struct Thumbnail {
        QImage image;  // null: a blank cell
        FileStamp stamp;
    };
    static FileStamp fileStamp(const QString &path);
    void thumbnailDecoded(quint64 generation, int row, const QString &path, FileStamp stamp, const QImage &image);

    int m_type = ClipArtType;
    QPointer<ASEditController> m_editController;
    KVTessakitGraphicBuilderDelegate *m_builder = nullptr;
    // Placed in the drawer, whose window may delete it first; deleted here otherwise.
    QPointer<QWidget> m_view;
    QComboBox *m_categoryPopUp = nullptr;
    QPointer<ASSearchField> m_search;
    bool m_clearingSearchField = false;  // the field's own announcement of the emptied text is ours
    QListView *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    bool m_loaded = false;
    QList<Category> m_catalogue;
    QStringList m_categoryNames;
    QStringList m_categoryFiles;  // the chosen category's pictures, before the search filter
    QStringList m_shown;
    QString m_searchText;
    QList<bool> m_pending;
    bool m_listRead = false;  // the folders were read since the grid was last filled
    QCache<QString, Thumbnail> m_cache{64 * 1024};  // KiB of decoded thumbnails, by path
    QThreadPool m_pool;
    quint64 m_generation = 0;
};
