// The controller's life cycle, the host's calls and the hand-off of graphics to the host's builder.
#include "KVTessakitController.h"

#include <cmath>

#include "ImageButton.h"
#include "KVActionSegments.h"
#include "KVBrowserItem.h"
#include "KVBrowserModes.h"
#include "KVDeleteSheet.h"
#include "KVKitInfoSheet.h"
#include "KVBrowserPictureCache.h"
#include "KVKitPaths.h"
#include "KVLibraryPath.h"
#include "KVNamesModel.h"
#include "KVPathControl.h"
#include "KVPreviewView.h"
#include "KVSearchField.h"
#include "KVTessakitExports.h"
#include "KVTessakitGraphicBuilderDelegate.h"
#include "KVTessakitModel.h"
#include "KVTessakitStrings.h"
#include "KVTessakitViewBuilder.h"
#include "KVZoomSlider.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "StringForms.h"
#include "TWAttachedWindow.h"
#include "TessakitGUI.h"
#include "UserDefaults.h"
#include "VLPointyUtilityWindow.h"
#include "Workspace.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImageReader>
#include <QImageWriter>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;

namespace {

// The largest image file a copy or drag carries as bytes, and the largest picture read for its size.
constexpr qint64 MaxImageFileBytes = qint64(256) << 20;
// The memory one decoded picture may take in imageSizeString; the reader refuses a larger one and
// its size is then given as zero. At 4 bytes per pixel this is about 134 million pixels.
constexpr int ImageAllocationLimitMiB = 512;

// Encodes the picture as TIFF in memory. The result is empty when the picture is missing or when
// Qt has no TIFF writer, which comes from an image format plugin, so users of KVAllKitsImageData
// must expect no bytes.
QByteArray allKitsPictureData()
{
    const QImage picture = NamedImage::image(QStringLiteral("AllKits"));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    if (picture.isNull() || !writer.write(picture))
        return QByteArray();
    return data;
}

}  // namespace

// Makes no widgets; those wait for the first call of view(). The library and the importer refer to
// each other: the importer is built on the library, and the library calls back into the importer
// to verify kits. Both callbacks capture this, so they must not run after the controller is gone.
KVTessakitController::KVTessakitController(QObject *parent) : QObject(parent), m_importer(m_library), m_queries(m_library)
{
    TessakitGUI::initResources();
    m_colorNamesArray = KVTessakitStrings::localizedColorNames();
    m_library.setVerifyKits([this](const QList<RecordPtr> &kits) { return m_importer.verifyAllKits(kits); });
    m_importer.setWindowProvider([this] { return window(); });
    // Failures are not reported here: later reads and imports then find nothing, and the store
    // presents its own error when it cannot open.
    KVTessakitLibraryStore::createLibraryFolders();
    KVAllKitsImageData = allKitsPictureData();
}

KVTessakitController::~KVTessakitController()
{
    closePreviewWindow();
    // The callback captures this, so it is cut before the view and the other widgets are deleted.
    if (m_view)
        m_view->resized = nullptr;
    NotificationCenter::defaultCenter().removeObserver(this);
    RunLoop::cancelPreviousPerformRequests(this);
    delete m_view;
    delete m_deleteSheet;
    delete m_kitInfoSheet;
    delete m_outlets.coverFlowWindowK;
}

// The window the view has been placed in, or null. QWidget::window() returns the widget itself
// when it has no parent, and that case is turned into null so that a view not yet placed by the
// host is not taken for a window.
QWidget *KVTessakitController::window() const
{
    if (!m_view)
        return nullptr;
    QWidget *top = m_view->window();
    return top == m_view ? nullptr : top;
}

QWidget *KVTessakitController::view()
{
    // The interface is built on first use. Host calls that come earlier find m_view null and can
    // only leave their wishes in members, which loadView applies.
    if (!m_view)
        loadView();
    return m_view;
}

// Builds the interface in a fixed order: widgets, their look, the store, the connections, the
// first layout and mode 0. The outlets are filled by the view builder before anything here uses
// them, and the hook for later resizing is set near the end.
void KVTessakitController::loadView()
{
    m_view = new KVTessakitView;
    m_view->resize(300, 500);
    m_outlets = KVTessakitViewBuilder::build(m_view, this);
    KVTessakitOutlets &o = m_outlets;
    m_mode = 0;

    // The look of the previews: Helvetica 12, bold titles and fields, italic descriptions.
    auto font = [](bool bold, bool italic) {
        QFont f(QStringLiteral("Helvetica"));
        f.setPixelSize(12);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    };
    o.previewView->titleField()->setFont(font(true, false));
    o.previewView->secondField()->setFont(font(false, true));
    o.previewViewG->titleField()->setFont(font(true, false));
    o.previewViewG->secondField()->setFont(font(true, false));
    o.previewViewG->tagsField()->setFont(font(true, false));
    for (KVPreviewView *preview : {o.previewView.data(), o.previewViewG.data()})
        for (int i = 0; i < 3; ++i)
            preview->label(i)->setFont(font(true, false));

    o.imageBrowserG->setController(this);
    o.imageBrowserG->setBackgroundColor(QColor(212, 221, 230));
    o.matchPrimaryColorButton->setChecked(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("MatchPrimaryColor")));
    o.plusMinusControl->setToolTip(KVTessakitStrings::view(QStringLiteral("Add, delete or get info about a kit")));
    for (KVPreviewView *preview : {o.previewView.data(), o.previewViewG.data()})
        preview->closeButton()->setNormalImage(NamedImage::controlImage(QStringLiteral("PreviewCloseButton")),
                                               NamedImage::controlImage(QStringLiteral("PreviewCloseButton1")));
    o.previewViewG->kitLinkButton()->setNormalImage(NamedImage::controlImage(QStringLiteral("KitLinkButton")),
                                                    NamedImage::controlImage(QStringLiteral("KitLinkButton!")));
    // Applies what the host asked for before the view existed; the show calls further down handle
    // the case where the buttons are already there.
    if (m_showFreeKitsButton)
        o.freeKitsButton->show();
    if (m_showCoverFlowButton)
        o.coverFlowButton->show();
    m_library.store();  // the store opens with the interface

    connectViews();
    // Nothing has been saved yet; this schedules the first preparation of the graphics order.
    afterSave();

    // The view is set: the home view fills it and the browser starts at home.
    KVTessakitViewBuilder::layout(o, m_view->size(), {m_controlMargins, m_viewerLayout});
    o.homeView->show();
    m_currentModeView = o.homeView;
    switchToMode(0, 0, true);
    // Set after the layout and the first mode switch, so that resizing during the steps above does
    // not call mainViewResized on a half-built interface.
    m_view->resized = [this] { mainViewResized(); };
    m_observing = true;
}

// Ties the widgets' signals to the controller's handlers. Passing this as the context object makes
// Qt drop the connections with the controller. The table lambdas read m_outlets when they run and
// do not keep the local reference o, which ends with this method.
void KVTessakitController::connectViews()
{
    KVTessakitOutlets &o = m_outlets;
    // Gives the first fully selected row, or -1 when the selection was cleared, so the three table
    // handlers must accept -1.
    auto tableRow = [](QTableView *table) {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    };
    // QTableView makes a new selection model whenever its model is set. The tables need their
    // models before this point, and replacing one later would leave its connection on the old
    // selection model.
    connect(o.tableViewH->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, tableRow] { homeTableSelectionDidChange(tableRow(m_outlets.tableViewH)); });
    connect(o.tableViewI->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, tableRow] { intermediateTableSelectionDidChange(tableRow(m_outlets.tableViewI)); });
    connect(o.tableViewC->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, tableRow] { colorsTableSelectionDidChange(tableRow(m_outlets.tableViewC)); });
    // The cast gives the list one element type, since the graphics grid is a subclass. Capturing
    // grid tells the shared handlers which of the two sent the signal.
    for (KVImageBrowser *grid : {o.imageBrowserK, static_cast<KVImageBrowser *>(o.imageBrowserG)}) {
        connect(grid, &KVImageBrowser::selectionDidChange, this, [this, grid] { imageBrowserSelectionDidChange(grid); });
        connect(grid, &KVImageBrowser::cellWasDoubleClicked, this, [this, grid](int row) { imageBrowserCellWasDoubleClicked(grid, row); });
        connect(grid, &KVImageBrowser::cellWasRightClicked, this, [this, grid](int row, const QPoint &) {
            imageBrowserCellWasRightClicked(grid, row);
        });
    }
    for (KVPathControl *path : {o.pathControlH, o.pathControlK, o.pathControlI, o.pathControlC, o.pathControlG})
        connect(path, &KVPathControl::segmentClicked, this, [this](int segment) { pathControlAction(segment); });
    for (KVSearchField *field : {o.searchFieldK, o.searchFieldG})
        connect(field, &KVSearchField::searchRequested, this, [this, field] { searchFieldAction(field); });
    connect(o.kitSizeMenu, &QMenu::triggered, this, [this](QAction *item) { kitSizeMenuAction(item); });
    for (QMenu *menu : {o.actionMenu, o.actionMenuPaper, o.actionMenuQuickPage})
        connect(menu, &QMenu::triggered, this, [this](QAction *item) { actionMenuAction(item); });
    connect(o.matchPrimaryColorButton, &QCheckBox::clicked, this, [this] { primaryColorButtonAction(); });
    connect(o.plusMinusControl, &KVActionSegments::segmentClicked, this, [this](int segment) { plusMinusAction(segment); });
    connect(o.freeKitsButton, &QPushButton::clicked, this, [this] { freeKitsButtonAction(); });
    connect(o.coverFlowButton, &QToolButton::clicked, this, [this] { coverFlowButtonAction(); });
    for (KVZoomSlider *slider : {o.zoomSliderK, o.zoomSliderG})
        connect(slider, &KVZoomSlider::zoomChanged, this, [this, slider] { zoomSliderAction(slider); });
    for (KVPreviewView *preview : {o.previewView.data(), o.previewViewG.data()})
        connect(preview->closeButton(), &ImageButton::clicked, this, [this] { closePreviewWindow(); });
    connect(o.previewViewG->kitLinkButton(), &ImageButton::clicked, this, [this] { kitLinkAction(); });
}

void KVTessakitController::prepareGraphicsOrder()
{
    // Without a store nothing is prepared. The sort keys are type, then subtype, then name, so the
    // name decides only between graphics that agree in the first two.
    if (ObjectStore *store = m_library.store())
        store->prepareSortOrder(KVTessakitModel::ObjectEntity,
                                {StoreSortDescriptor::textIgnoringCase(O::type), StoreSortDescriptor::textIgnoringCase(O::subtype),
                                 StoreSortDescriptor::textIgnoringCase(O::name)});
}

void KVTessakitController::afterSave()
{
    // A save forgets the graphics' prepared order; it is made again while the browser is idle, so the
    // next long list of graphics reads only its keys.
    RunLoop::cancelPreviousPerformRequests(&m_idleWork);
    // Keyed by the address of m_idleWork and not by this, so cancelling it leaves the controller's
    // other delayed calls alone. Saves that follow each other within the delay end in a single
    // preparation after the last one.
    RunLoop::performAfterDelay(&m_idleWork, [this] { prepareGraphicsOrder(); }, 500);
}

// ---- the host's calls ----

void KVTessakitController::showFreeKitsButtonWithURLString(const QString &address)
{
    // The address and the flag are kept even without a view, and loadView then shows the button.
    // With a view, the button is shown here and the layout is run again.
    m_freeKitsURLStr = address;
    m_showFreeKitsButton = true;
    if (m_outlets.freeKitsButton) {
        m_outlets.freeKitsButton->show();
        mainViewResized();
    }
}

void KVTessakitController::freeKitsButtonAction()
{
    Workspace::openURL(QUrl(m_freeKitsURLStr));
}

void KVTessakitController::showPreviewButton()
{
    // Works like the free kits button: remembered for loadView, or shown at once when the button
    // exists, in which case the path control is set up again.
    m_showCoverFlowButton = true;
    if (m_outlets.coverFlowButton) {
        m_outlets.coverFlowButton->show();
        configurePathControl();
    }
}

void KVTessakitController::importTessakit(const QString &path, int index, int count, bool displayConfirmation)
{
    KVKitImporter::BatchResult result;
    // An import that reports failure leaves the mode and the last-import flag as they were and
    // schedules no new preparation.
    if (!m_importer.importTessakit(path, index, count, displayConfirmation, &result))
        return;
    afterSave();
    // Set before the switch, so the mode being entered already finds it.
    m_showLastImport = true;
    switchToMode(1, m_mode, true);
}

// Imports one file at a time and passes its zero-based position and the total: three paths give 0,
// 1 and 2 of 3. A file that fails does not stop the ones after it.
void KVTessakitController::importTessakits(const QStringList &paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i)
        importTessakit(paths[i], int(i), int(paths.size()), true);
}

// Reaches a type by walking through the browser's modes: 12 for the names, then 13 and 14 for the
// match. The names are read after the first switch, so they are those that mode 12 left in
// m_namesArray. When no name matches, the browser stays in mode 12.
void KVTessakitController::selectImageType(const QString &name)
{
    m_showLastImport = false;
    switchToMode(12, m_mode, true);
    for (const QString &entry : std::as_const(m_namesArray)) {
        // Accepts the whole entry or its ending after a blank: "Paper" matches "Blue Paper" but
        // not "Newspaper". The first match wins.
        if (entry == name || entry.endsWith(QLatin1Char(' ') + name)) {
            // Copied before the next switches, which could refill m_namesArray and leave entry
            // dangling; returning right after them keeps the loop from going on over a changed
            // list.
            m_selectedType = entry;
            switchToMode(13, 12, true);
            switchToMode(14, 13, true);
            return;
        }
    }
}

void KVTessakitController::setShiftKeyDown(bool down)
{
    const bool kits = m_mode == 1 || m_mode == 9 || m_mode == 13 || m_mode == 16;
    const bool graphics = KVBrowserModes::isGraphicsMode(m_mode);
    // Ignores modes without a grid, and also a repeated report of the same state, which would
    // otherwise reload the grid again and again while the key is held.
    if ((!kits && !graphics) || down == KVShiftKeyIsDown)
        return;
    KVShiftKeyIsDown = down;
    if (!m_view)
        return;
    // The flag changes what the cells show, so the grid of the current mode is reloaded and the
    // other is left alone.
    if (kits)
        m_outlets.imageBrowserK->reloadData();
    else
        m_outlets.imageBrowserG->reloadData();
}

void KVTessakitController::cleanup()
{
    // The switch home comes first, so that delayed work it may schedule under these two keys is
    // cancelled below as well. The view itself lives on until the destructor.
    switchToMode(0, m_mode, false);
    NotificationCenter::defaultCenter().removeObserver(this);
    RunLoop::cancelPreviousPerformRequests(this);
    RunLoop::cancelPreviousPerformRequests(&m_idleWork);
    if (m_view)
        m_view->resized = nullptr;
    m_observing = false;
}

QStringList KVTessakitController::selectedImageFilePaths() const
{
    if (!KVBrowserModes::isGraphicsMode(m_mode) || !m_view)
        return {};
    QStringList paths;
    // Grid indexes are used directly as positions in m_objectsArray, so the two must be in step.
    // Graphics without a usable path are left out, and the result can be shorter than the
    // selection.
    for (int index : m_outlets.imageBrowserG->selectionIndexes())
        if (const QString path = imageFilePath(m_objectsArray.at(index)); !path.isNull())
            paths.append(path);
    return paths;
}

// ---- the hand-off ----

QString KVTessakitController::imageFilePath(const RecordPtr &object)
{
    // The path is made from the kit's file name and the graphic's, so both records must still be
    // live. A null string means there is no path; callers test for it and skip the graphic.
    if (!KVBrowserItem::isLive(object))
        return QString();
    const RecordPtr kit = object->related(O::kit);
    if (!KVBrowserItem::isLive(kit))
        return QString();
    return KVKitPaths::imagePath(kit->text(K::filename), object->text(O::filename));
}

// Gives the picture's size in points as text. A file outside the library, unreadable or too large
// gives 0 × 0 instead of an error, so a caller still gets one size for each path.
QString KVTessakitController::imageSizeString(const QString &path)
{
    QImageReader reader(path);
    reader.setAllocationLimit(ImageAllocationLimitMiB);
    const QImage image = KVKitPaths::isLibraryFile(path) ? reader.read() : QImage();
    if (image.isNull())
        return stringFromSize(QSizeF(0, 0));
    // Points are pixels at 72 per inch; a picture without a resolution counts as 72. Files keep the
    // resolution as whole dots per metre (144 per inch is stored as 5669), so it is read back as the
    // whole number of dots per inch it was written from.
    auto points = [](int pixels, int dotsPerMeter) {
        // 5669 dots per metre is 143.99 per inch and rounds to 144, so 1200 pixels are exactly 600
        // points; unrounded they would be about 600.03. A resolution that rounds to 0 is not
        // divided by, and the pixel count is used as it is.
        const double dpi = std::round(dotsPerMeter * 0.0254);
        return dpi > 0.5 ? pixels * 72.0 / dpi : double(pixels);
    };
    return stringFromSize(QSizeF(points(image.width(), image.dotsPerMeterX()), points(image.height(), image.dotsPerMeterY())));
}

// Hands over the whole selection, not just the clicked graphic; the index serves only to reject
// clicks outside the list. Double clicks in the kit grid end here without effect.
void KVTessakitController::imageBrowserCellWasDoubleClicked(KVImageBrowser *browser, int index)
{
    if (!m_view || browser != m_outlets.imageBrowserG || index < 0 || index >= m_objectsArray.size())
        return;
    if (m_graphicBuilder) {
        const QList<int> selected = m_outlets.imageBrowserG->selectionIndexes();
        // Counted on the selection before unusable graphics are skipped. With two selected and one
        // of them deleted, the remaining one is still not treated as a single paper or quick page.
        const bool one = selected.size() == 1;
        QStringList paths, sizes;
        bool paper = false, quickPage = false;
        for (int i : selected) {
            const RecordPtr object = m_objectsArray.at(i);
            const QString path = imageFilePath(object);
            if (path.isNull())
                continue;  // a graphic deleted meanwhile, or a name the library refuses
            // The stored type texts, not their translations.
            const QString type = object->text(O::type);
            if (type == QLatin1String("Quick Page") && one)
                quickPage = true;
            else if (type == QLatin1String("Paper") && one)
                paper = true;
            // Path and size are added together, so the same position in both lists means the same
            // file.
            paths.append(path);
            sizes.append(imageSizeString(path));
        }
        m_graphicBuilder->insertTessakitFiles(paths, sizes, paper, quickPage);
    }
    // Posted with or without a builder, and after the builder has been given the files.
    NotificationCenter::defaultCenter().postNotification(KVGraphicsWereDoubleClickedNotification, this);
}

QByteArray KVTessakitController::imageDataForObjectAtIndex(int index) const
{
    // The index must be a valid row, since at() does not recover from a bad one. The limit is 256
    // MiB, or 268,435,456 bytes.
    return KVKitPaths::readPictureData(imageFilePath(m_objectsArray.at(index)), MaxImageFileBytes);
}

// Needs the same two live records as imageFilePath but reads the thumbnail file instead of the
// image. A null image tells the caller there is no thumbnail.
QImage KVTessakitController::thumbnailAtIndex(int index)
{
    const RecordPtr object = m_objectsArray.at(index);
    if (!KVBrowserItem::isLive(object))
        return QImage();
    const RecordPtr kit = object->related(O::kit);
    if (!KVBrowserItem::isLive(kit))
        return QImage();
    const QString path = KVKitPaths::thumbnailPath(kit->text(K::filename), object->text(O::filename));
    return KVBrowserPictureCache::decode(KVKitPaths::readPictureData(path), 1024);
}

// Fills the caller's data object for a copy or drag with two things: bytes in one format, made by
// the builder or taken from the first file, and the URLs of the usable files. A selection without
// a usable file leaves the object untouched.
void KVTessakitController::placeSelectedGraphicsOnPasteboard(QMimeData *data)
{
    if (!data || !m_view)
        return;
    const QList<int> selected = m_outlets.imageBrowserG->selectionIndexes();
    const bool one = selected.size() == 1;
    QStringList paths, sizes;
    bool paper = false, quickPage = false;
    int first = -1;
    for (int i : selected) {
        const RecordPtr object = m_objectsArray.at(i);
        const QString path = imageFilePath(object);
        if (path.isNull())
            continue;
        // Remembers the index behind paths.first(), which differs from the first selected one when
        // that was skipped. The bytes and the type chosen below then come from the same file.
        if (first < 0)
            first = i;
        paths.append(path);
        // Types and sizes matter only to the builder, and imageSizeString decodes the picture, so
        // this work is skipped without one.
        if (m_graphicBuilder) {
            const QString type = object->text(O::type);
            if (type == QLatin1String("Quick Page") && one)
                quickPage = true;
            else if (type == QLatin1String("Paper") && one)
                paper = true;
            sizes.append(imageSizeString(path));
        }
    }
    if (paths.isEmpty())
        return;
    QString type;
    QByteArray bytes;
    if (m_graphicBuilder) {
        // The builder returns the bytes and writes their type through the pointer. If it leaves
        // the type empty, no bytes are stored and the object carries just the URLs.
        bytes = m_graphicBuilder->pasteboardDataForFiles(paths, sizes, &type, paper, quickPage);
    } else {
        // The first file's own bytes under its own type: EPS, PDF and PNG by name, anything else by
        // what its extension says it is.
        const QString extension = pathExtension(paths.first()).toLower();
        if (extension == QLatin1String("eps"))
            type = QStringLiteral("application/postscript");
        else if (extension == QLatin1String("pdf"))
            type = QStringLiteral("application/pdf");
        else if (extension == QLatin1String("png"))
            type = QStringLiteral("image/png");
        else
            type = QMimeDatabase().mimeTypeForFile(paths.first(), QMimeDatabase::MatchExtension).name();
        bytes = imageDataForObjectAtIndex(first);
    }
    // The builder names its type as the program does; it travels as the MIME format the program's
    // pasteboard reads it under.
    if (!type.isEmpty())
        data->setData(Pasteboard::mimeTypeForType(type), bytes);
    // The URLs cover the usable files of the selection, while without a builder the bytes above
    // are those of the first one alone.
    QList<QUrl> urls;
    for (const QString &path : std::as_const(paths))
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
}
