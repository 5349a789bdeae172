/*
 * Shows the pictures of the photo or clip-art folders in a grid, by category and search text, and
 * hands chosen ones to the builder or to a drag. cleanupAfterLoading reads the folders into the
 * catalogue and refills the pop-up silently; tableViewSelectionDidChange then takes the category's
 * files, processSearchStr narrows them, and showFiles fills the grid and queues the thumbnails.
 * Worker threads only read files: their results return to the main thread, where a generation
 * number drops those meant for an earlier list. Shown files, pending flags and model rows run in
 * parallel, so one row number serves all three.
 */
#include "ASFolderImageBrowser.h"

#include "ASApplicationContext.h"
#include "ASEditController.h"
#include "ASSearchField.h"
#include "ASShellContext.h"
#include "KVTessakitGraphicBuilderDelegate.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDrag>
#include <QFileInfo>
#include <QImageReader>
#include <QListView>
#include <QMimeData>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

const QString ASFolderImageBrowser::PhotosFolderKey = QStringLiteral("Photos Folder");

namespace {

const QString MiscTable = QStringLiteral("Miscellaneous");
constexpr int PathRole = Qt::UserRole + 1;

// One hook serves all browsers; while it is empty, drags go through QDrag's own loop.
ASFolderImageBrowser::DragPerformer &dragPerformer()
{
    static ASFolderImageBrowser::DragPerformer performer;
    return performer;
}

// The grid: a drag carries what the browser makes of the selected pictures.
class FolderGridView : public QListView
{
public:
    std::function<QMimeData *()> makeDragData;
    std::function<QPixmap()> makeDragPixmap;

    explicit FolderGridView(QWidget *parent) : QListView(parent) {}

protected:
    void startDrag(Qt::DropActions) override
    {
        if (!makeDragData)
            return;
        QMimeData *data = makeDragData();
        if (!data)
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        if (makeDragPixmap) {
            const QPixmap pixmap = makeDragPixmap();
            if (!pixmap.isNull())
                drag->setPixmap(pixmap);
        }
        // Qt disposes of a drag it has run through exec, but one given to the performer is deleted
        // here once the event loop runs again, so a performer must not keep the pointer.
        if (dragPerformer()) {
            dragPerformer()(drag);
            drag->deleteLater();
        } else {
            drag->exec(Qt::CopyAction, Qt::CopyAction);
        }
    }
};

// Whether an entry of a folder already inside the root stays inside it: only a link can lead out, so
// only a link's target is resolved (the one system call a plain entry would not need).
bool staysInside(const QFileInfo &entry, const QString &canonicalRoot)
{
    if (!entry.isSymLink())
        return true;
    // The canonical path is empty for a link whose target is gone, and such a link counts as
    // leading out. The slash added to both sides rules out a sibling with a longer name: for the
    // root /a/Pics, /a/Pics2/x.png fails while /a/Pics/x.png passes.
    const QString target = entry.canonicalFilePath();
    return !target.isEmpty() && (target + QLatin1Char('/')).startsWith(canonicalRoot + QLatin1Char('/'));
}

// The clip-art catalogue of the run, read at most once.
struct ClipArtCatalogue {
    bool loaded = false;
    QList<ASFolderImageBrowser::Category> categories;
};

// Lives with the application context, not with a browser, so a clip-art browser made later takes
// over the list instead of reading the folders again.
ClipArtCatalogue &clipArtCatalogue()
{
    return ASApplicationContext::current().part<ClipArtCatalogue>();
}

QImage blankCell(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

// Any type but PhotosType makes a clip-art browser. The view is created without a parent, so the
// destructor deletes it if it still exists by then.
ASFolderImageBrowser::ASFolderImageBrowser(int type, QObject *parent)
    : QObject(parent), m_type(type == PhotosType ? PhotosType : ClipArtType)
{
    // Two decoders at most: the drawer shares the machine with the page being edited.
    m_pool.setMaxThreadCount(2);

    m_view = new QWidget;
    m_view->setObjectName(m_type == PhotosType ? QStringLiteral("photoBrowser") : QStringLiteral("clipArtBrowser"));
    auto *layout = new QVBoxLayout(m_view.data());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_categoryPopUp = new QComboBox(m_view.data());
    m_search = new ASSearchField(m_view.data());
    m_search->setFixedHeight(ASSearchField::FieldHeight);
    auto *grid = new FolderGridView(m_view.data());
    m_grid = grid;
    m_model = new QStandardItemModel(this);
    grid->setModel(m_model);
    grid->setViewMode(QListView::IconMode);
    grid->setResizeMode(QListView::Adjust);
    grid->setMovement(QListView::Static);
    grid->setUniformItemSizes(true);
    grid->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
    grid->setGridSize(QSize(ThumbnailSide + 14, ThumbnailSide + 26));
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setDragEnabled(true);
    grid->setDragDropMode(QAbstractItemView::DragOnly);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->makeDragData = [this] { return mimeDataForFiles(selectedFiles()); };
    // Shows the first selected index, in selection order. While its thumbnail is pending the
    // pixmap is empty, and the drag goes without a picture.
    grid->makeDragPixmap = [this]() -> QPixmap {
        const QModelIndexList rows = m_grid->selectionModel()->selectedIndexes();
        if (rows.isEmpty())
            return {};
        const QImage thumb = thumbnailAt(rows.first().row());
        if (thumb.isNull())
            return {};
        // At about the size the picture lands at, within reason.
        const int side = std::clamp(int(ThumbnailSide * zoomFactor()), 32, 256);
        return QPixmap::fromImage(thumb.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    };
    layout->addWidget(m_categoryPopUp);
    layout->addWidget(m_search);
    layout->addWidget(m_grid, 1);

    connect(m_categoryPopUp, &QComboBox::currentIndexChanged, this, [this](int) { tableViewSelectionDidChange(m_categoryPopUp); });
    // The field announces its text when the user pauses typing, or at once when it is cleared.
    NotificationCenter::defaultCenter().addObserver(this, ASSearchField::ProcessSearchStringNotification, m_search,
                                                    [this](const Notification &notification) {
                                                        if (!m_clearingSearchField)
                                                            processSearchStr(notification.userInfo()
                                                                                 .value(ASSearchField::SearchTextKey)
                                                                                 .toString());
                                                    });
    // A double click inserts the whole selection in grid order, unless the clicked picture is not
    // part of it; then that picture goes in alone.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        QStringList files = selectedFiles();
        const QString clicked = index.data(PathRole).toString();
        if (!files.contains(clicked))
            files = {clicked};
        insertFiles(files);
    });
}

// The observer goes first, so no search announcement reaches a browser being taken apart. Clearing
// the pool drops decodes that have not started, which limits the wait to the two that may be
// running; results still queued for the main thread later find a null pointer and do nothing.
ASFolderImageBrowser::~ASFolderImageBrowser()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_search)
        m_search->cleanup();
    m_pool.clear();
    waitForThumbnails();
    delete m_view.data();
}

void ASFolderImageBrowser::setDragPerformer(DragPerformer performer)
{
    dragPerformer() = std::move(performer);
}

void ASFolderImageBrowser::setEditController(ASEditController *controller)
{
    m_editController = controller;
}

ASEditController *ASFolderImageBrowser::editController() const
{
    return m_editController;
}

QWidget *ASFolderImageBrowser::view() const
{
    return m_view.data();
}

ASSearchField *ASFolderImageBrowser::searchField() const
{
    return m_search.data();
}

QListView *ASFolderImageBrowser::gridView() const
{
    return m_grid;
}

// The layout makes the footer a child of the view, which then deletes it; a second footer would be
// added below the first.
void ASFolderImageBrowser::setFooter(QWidget *footer)
{
    if (footer)
        m_view->layout()->addWidget(footer);
}

void ASFolderImageBrowser::drawerResized()
{
    m_grid->doItemsLayout();
}

// ---- roots and reading ----

QString ASFolderImageBrowser::photosFolder()
{
    const QString chosen = UserDefaults::standardUserDefaults().stringForKey(PhotosFolderKey);
    return chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) : chosen;
}

// The order counts: system clip art comes before the user's, which decides the order of the
// categories and of the files in a merged one. Folders that do not exist are dropped, and with
// none left the catalogue is just an empty "All".
QStringList ASFolderImageBrowser::rootFolders() const
{
    QStringList roots;
    if (m_type == PhotosType) {
        roots.append(photosFolder());
    } else {
        const ASShellContext &context = ASShellContext::current();
        for (const QString &root : {context.ASSystemClipArtPath, context.ASUserClipArtPath})
            if (!root.isEmpty())
                roots.append(root);
    }
    QStringList existing;
    for (const QString &root : std::as_const(roots))
        if (QFileInfo(root).isDir())
            existing.append(QDir::cleanPath(root));
    return existing;
}

// Judges by the last suffix alone, in any case, without opening the file: IMG.JPG counts where the
// image plugins read jpg, whatever it contains. The suffix list is built once, on the first call.
bool ASFolderImageBrowser::isPictureFile(const QString &path)
{
    static const QStringList suffixes = [] {
        QStringList list;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            list.append(QString::fromLatin1(format).toLower());
        return list;
    }();
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

void ASFolderImageBrowser::scanFolder(const QString &canonicalRoot, const QString &folder, int depth, QStringList *into,
                                      int *budget)
{
    // The depth limit also ends link cycles: a link back to a parent folder stays inside the root,
    // so it is followed again at each level until the limit, and its pictures can be listed under
    // several paths. The budget is shared through the pointer, so it bounds the whole read and not
    // one folder.
    if (depth > MaxDepth || *budget <= 0)
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (*budget <= 0)
            return;
        // A link may point anywhere; only one whose target stays inside the root is followed.
        if (!staysInside(entry, canonicalRoot))
            continue;
        if (entry.isDir()) {
            scanFolder(canonicalRoot, entry.filePath(), depth + 1, into, budget);
        } else if (entry.isFile() && isPictureFile(entry.fileName())) {
            into->append(entry.filePath());
            --*budget;
        }
    }
}

namespace {

// The first picture under folder, in no particular order: the check stops there rather than list
// the whole folder.
bool holdsPicture(const QString &canonicalRoot, const QString &folder, int depth)
{
    if (depth > ASFolderImageBrowser::MaxDepth)
        return false;
    // Subfolders wait until the folder's own files have been looked at, so a picture lying at this
    // level is found without descending.
    QStringList subfolders;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (!staysInside(entry, canonicalRoot))
            continue;
        if (entry.isFile() && ASFolderImageBrowser::isPictureFile(entry.fileName()))
            return true;
        if (entry.isDir())
            subfolders.append(entry.filePath());
    }
    for (const QString &subfolder : std::as_const(subfolders))
        if (holdsPicture(canonicalRoot, subfolder, depth + 1))
            return true;
    return false;
}

}  // namespace

bool ASFolderImageBrowser::folderHoldsPicture(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Link targets are compared in canonical form, so the root must be canonical too, or a root
    // reached through a link would reject links that stay inside it. Depth 0 here matches
    // loadClipArt, which scans the root's subfolders at depth 1.
    return holdsPicture(QFileInfo(folder).canonicalFilePath(), folder, 0);
}

void ASFolderImageBrowser::loadClipArt()
{
    m_catalogue.clear();
    Category all{LocalizedString(QStringLiteral("All"), MiscTable), {}};
    QList<Category> categories;
    // One budget runs across all roots: with 10 left, a subfolder of 12 pictures lists 10, and the
    // subfolders after it come back empty and make no category.
    int budget = MaxPictures;
    for (const QString &root : rootFolders()) {
        const QString canonical = QFileInfo(root).canonicalFilePath();
        // The root's own pictures belong to "All" only; each subfolder is a category.
        const QFileInfoList entries = QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &entry : entries) {
            if (!staysInside(entry, canonical))
                continue;
            if (entry.isDir()) {
                QStringList files;
                scanFolder(canonical, entry.filePath(), 1, &files, &budget);
                if (files.isEmpty())
                    continue;
                all.files += files;
                // Folders of the same name in both roots become one category: the user's "Animals"
                // is added behind the system's. The comparison is case-sensitive.
                auto same = std::find_if(categories.begin(), categories.end(),
                                         [&](const Category &c) { return c.name == entry.fileName(); });
                if (same != categories.end())
                    same->files += files;
                else
                    categories.append({entry.fileName(), files});
            } else if (entry.isFile() && isPictureFile(entry.fileName()) && budget > 0) {
                all.files.append(entry.filePath());
                --budget;
            }
        }
    }
    m_catalogue.append(all);
    m_catalogue += categories;
    m_loaded = true;
    // Makes the next showFiles rebuild the grid even for an identical list of paths, since the
    // files behind them may have changed.
    m_listRead = true;
    if (m_type == ClipArtType)
        clipArtCatalogue() = {true, m_catalogue};
}

bool ASFolderImageBrowser::clipArtCatalogueLoaded()
{
    return clipArtCatalogue().loaded;
}

void ASFolderImageBrowser::cleanupAfterLoading()
{
    // Photos are read again every time (the reload button comes here); the clip-art catalogue once a run.
    if (m_type == PhotosType) {
        loadClipArt();
    } else if (!m_loaded && clipArtCatalogueLoaded()) {
        m_catalogue = clipArtCatalogue().categories;
        m_loaded = true;
        m_listRead = true;
    } else if (!m_loaded) {
        loadClipArt();
    }
    // The category is found again by name, because its position can shift when folders come or go.
    // If it has vanished, indexOf gives -1 and the first entry, "All", is chosen.
    const QString previous = m_categoryPopUp->currentText();
    m_categoryNames.clear();
    for (const Category &category : std::as_const(m_catalogue))
        m_categoryNames.append(category.name);
    // Clearing and refilling would otherwise announce passing selections and fill the grid for
    // each. Nothing is announced at the end either, so the grid keeps its old pictures until
    // tableViewSelectionDidChange is called.
    const QSignalBlocker blocker(m_categoryPopUp);
    m_categoryPopUp->clear();
    m_categoryPopUp->addItems(m_categoryNames);
    m_categoryPopUp->setCurrentIndex(std::max<int>(0, int(m_categoryNames.indexOf(previous))));
}

int ASFolderImageBrowser::selectedCategory() const
{
    return m_categoryPopUp->currentIndex();
}

void ASFolderImageBrowser::selectCategory(int index)
{
    m_categoryPopUp->setCurrentIndex(index);
}

void ASFolderImageBrowser::tableViewSelectionDidChange(QObject *)
{
    const int index = m_categoryPopUp->currentIndex();
    // An empty pop-up has index -1 and gives an empty list. The current search text is applied
    // again below, so a search carries over from one category to the next.
    m_categoryFiles = index >= 0 && index < m_catalogue.size() ? m_catalogue.at(index).files : QStringList();
    processSearchStr(m_searchText);
}

void ASFolderImageBrowser::processSearchStr(const QString &text)
{
    m_searchText = text;
    // An empty search asked for from elsewhere also empties the field. Doing so makes the field
    // announce its text at once, which would call this method again from within; the flag makes
    // the observer ignore that announcement.
    if (text.isEmpty() && !m_search->searchStr().isEmpty()) {
        m_clearingSearchField = true;
        m_search->deleteSearchTextAction();
        m_clearingSearchField = false;
    }
    // Only the name without its last suffix is searched: " rose " finds Red Rose.png, but "png"
    // does not. Text of blanks alone shows everything.
    const QString needle = text.trimmed();
    QStringList files;
    for (const QString &file : std::as_const(m_categoryFiles))
        if (needle.isEmpty() || QFileInfo(file).completeBaseName().contains(needle, Qt::CaseInsensitive))
            files.append(file);
    showFiles(files);
}

QStringList ASFolderImageBrowser::shownFiles() const
{
    return m_shown;
}

QStringList ASFolderImageBrowser::selectedFiles() const
{
    // The selection model lists indexes in the order they were selected; sorting the rows gives
    // callers the order of the grid.
    QList<int> rows;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QStringList files;
    for (int row : std::as_const(rows))
        files.append(m_shown.value(row));
    return files;
}

// ---- thumbnails ----

ASFolderImageBrowser::FileStamp ASFolderImageBrowser::fileStamp(const QString &path)
{
    // Time and size stand in for the content, so a change that keeps both goes unnoticed. This
    // runs on the pool's threads and must not touch the browser.
    const QFileInfo info(path);
    return {info.lastModified().toMSecsSinceEpoch(), info.size()};
}

QImage ASFolderImageBrowser::decodeThumbnail(const QString &path, int side)
{
    QImageReader reader(path);
    // The size normally comes from the header, before any pixels are decoded; a format that cannot
    // tell it in advance gets no thumbnail.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {};
    // Nothing is decoded that would not fit the reader's limit at its full size, scaled read or not.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) << 20;
    // The limit is in megabytes, and 0 means none. At 256 it is 268,435,456 bytes: 10000 by 8000
    // pixels at 4 bytes each need 320,000,000 and are refused, while 6000 by 4000 need 96,000,000
    // and pass. The arithmetic is 64-bit, so large sizes do not overflow.
    if (limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes)
        return {};
    // Scaling as part of the read lets formats such as JPEG decode at a reduced size. Small
    // pictures are not enlarged, and the check after reading catches an image larger than its
    // header said.
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.width() > side || image.height() > side
               ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
               : image;
}

void ASFolderImageBrowser::showFiles(const QStringList &files)
{
    // The same pictures again (the drawer's first entry asks for them twice) keep their cells and the
    // thumbnails on their way, unless the folders were read since.
    if (!m_listRead && files == m_shown && m_model->rowCount() == files.size())
        return;
    m_listRead = false;
    // Clearing removes only the decodes still waiting. Those already running finish and report,
    // and the raised generation makes thumbnailDecoded discard them, since their row may now hold
    // another picture.
    m_pool.clear();
    ++m_generation;
    m_shown = files;
    m_model->clear();
    m_pending = QList<bool>(files.size(), false);
    const QIcon blank(QPixmap::fromImage(blankCell(ThumbnailSide)));
    QList<QStandardItem *> items;
    items.reserve(files.size());
    for (const QString &file : files) {
        const QFileInfo name(file);  // the name only: nothing is read from the disk here
        auto *item = new QStandardItem(name.completeBaseName());
        item->setData(file, PathRole);
        item->setToolTip(name.fileName());
        item->setIcon(blank);
        item->setEditable(false);
        item->setDragEnabled(true);
        items.append(item);
    }
    // In one insertion: the grid lays itself out once, not once a row.
    m_model->invisibleRootItem()->appendRows(items);
    requestThumbnails();
}

void ASFolderImageBrowser::requestThumbnails()
{
    // The main thread touches no file here: a kept thumbnail shows at once, and the pool looks at
    // each file, in the grid's order, decoding it when nothing is kept or the file changed since.
    const quint64 generation = m_generation;
    const QPointer<ASFolderImageBrowser> self(this);
    for (int row = 0; row < m_shown.size(); ++row) {
        const QString path = m_shown.at(row);
        std::optional<FileStamp> kept;
        if (const Thumbnail *cached = m_cache.object(path)) {
            // A kept thumbnail stays on show while its file is checked, so its row is not marked
            // pending. A kept blank counts as well: the cell stays empty and is decoded again only
            // if the stamp differs.
            kept = cached->stamp;
            if (!cached->image.isNull())
                m_model->item(row)->setIcon(QIcon(QPixmap::fromImage(cached->image)));
        } else {
            m_pending[row] = true;
        }
        m_pool.start([self, generation, row, path, kept] {
            // The stamp is taken before decoding: if the file changes meanwhile, the older stamp
            // is stored and the next check decodes it again.
            const FileStamp stamp = fileStamp(path);
            if (kept && *kept == stamp)
                return;
            const QImage image = decodeThumbnail(path, ThumbnailSide);
            // Posted to the application and not to the browser, which may be gone by now; the
            // guarded pointer is tested on the main thread, where the browser is also destroyed.
            QMetaObject::invokeMethod(
                qApp, [self, generation, row, path, stamp, image] {
                    if (self)
                        self->thumbnailDecoded(generation, row, path, stamp, image);
                },
                Qt::QueuedConnection);
        });
    }
}

void ASFolderImageBrowser::thumbnailDecoded(quint64 generation, int row, const QString &path, FileStamp stamp,
                                            const QImage &image)
{
    // A late result is dropped entirely, not even cached. One that fits is cached at its size in
    // kilobytes: a 96 by 96 image of 4 bytes a pixel is 36,864 bytes and costs 36, while a null
    // image costs the minimum of 1.
    if (generation != m_generation || row < 0 || row >= m_shown.size() || m_shown.at(row) != path)
        return;
    m_pending[row] = false;
    // A blank result is kept too, so a picture that cannot be read is not tried again until it changes.
    m_cache.insert(path, new Thumbnail{image, stamp}, int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
    m_model->item(row)->setIcon(QIcon(QPixmap::fromImage(image.isNull() ? blankCell(ThumbnailSide) : image)));
    emit thumbnailReady(row);
}

QImage ASFolderImageBrowser::thumbnailAt(int row) const
{
    // A null image can mean a pending row, an unreadable picture or one the cache has since let
    // go; isThumbnailPending singles out the first.
    if (row < 0 || row >= m_shown.size() || m_pending.value(row))
        return {};
    const Thumbnail *cached = m_cache.object(m_shown.at(row));
    return cached ? cached->image : QImage();
}

bool ASFolderImageBrowser::isThumbnailPending(int row) const
{
    return m_pending.value(row);
}

void ASFolderImageBrowser::waitForThumbnails()
{
    // Finished decodes still have to be delivered by the event loop, so the cells and the cache
    // are not up to date when this returns.
    m_pool.waitForDone();
}

// ---- handing pictures over ----

QStringList ASFolderImageBrowser::imageSizesForFiles(const QStringList &files) const
{
    // The top page's rectangle is on the backdrop, at the edit area's zoom.
    const double zoom = zoomFactor() > 0 ? zoomFactor() : 1.0;
    // Dividing by the zoom gives the page in its own points: 1200 by 800 on the backdrop at zoom 2
    // is a page of 600 by 400. A picture of 3000 by 1500 pixels, one point each, is then fitted to
    // 600 by 300.
    const QSizeF page = topPageRect().size() / zoom;
    QStringList sizes;
    for (const QString &file : files) {
        // A file whose size cannot be read still adds an entry, of zero size, because the builder
        // receives files and sizes as parallel lists.
        QImageReader reader(file);
        QSizeF size = reader.size().isValid() ? QSizeF(reader.size()) : QSizeF(0, 0);
        // A picture larger than the page (most photos at 72 points per pixel) lands fitted to it.
        if (!page.isEmpty() && !size.isEmpty() && (size.width() > page.width() || size.height() > page.height()))
            size = size.scaled(page, Qt::KeepAspectRatio);
        sizes.append(stringFromSize(size));
    }
    return sizes;
}

void ASFolderImageBrowser::insertFiles(const QStringList &files)
{
    if (m_builder && !files.isEmpty())
        m_builder->insertTessakitFiles(files, imageSizesForFiles(files), false, false);
}

// The caller owns the result until it hands it to a drag; null for no files is what stops
// startDrag. Without a builder the drag still carries the file URLs.
QMimeData *ASFolderImageBrowser::mimeDataForFiles(const QStringList &files) const
{
    if (files.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    if (m_builder) {
        QString type;
        // The builder's call must come first: it fills in the type that the MIME name below is
        // made from.
        const QByteArray bytes = m_builder->pasteboardDataForFiles(files, imageSizesForFiles(files), &type, false, false);
        // Under the MIME format the program's pasteboard and drops read the named type as.
        data->setData(Pasteboard::mimeTypeForType(type), bytes);
    }
    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file));
    data->setUrls(urls);
    return data;
}
