/*
 * Drives a drawer whose four tabs each bring up one content view. Tab clicks, kit imports and the
 * restored selection meet in setMode, which leaves the old mode, records the new one, enters it
 * and lays the drawer out again. Content controllers are made by enterMode on demand, so code
 * elsewhere tests them for null before using them. Size changes take another path: the event
 * filter fits the view to its superview, and the view's own resize then runs drawerResized.
 * Pictures chosen in the browsers come back through the graphic builder methods at the end, which
 * turn file paths into graphics for the page or the pasteboard.
 */
#include "ASDrawerController.h"

#include "ASAppController.h"
#include "ASClipArtController.h"
#include "ASCompImageButton.h"
#include "ASDocument.h"
#include "ASDrawerInsertion.h"
#include "ASDrawerTabLayout.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASShapeController.h"
#include "ASShellContext.h"
#include "Alert.h"
#include "KVLibraryPath.h"
#include "KVTessakitController.h"
#include "LocalizedString.h"
#include "RunLoop.h"
#include "StringForms.h"
#include "UserDefaults.h"
#include "Workspace.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

const QString ASDrawerController::SelectionKey = QStringLiteral("Graphics Drawer Selection");
const QString ASDrawerController::SkipKitCheckKey = QStringLiteral("SkipKitCheck2");
const QString ASDrawerController::SampleKitName = QStringLiteral("Sample Kit.tessakit");

namespace {

const QString MiscTable = QStringLiteral("Miscellaneous");
const QString DialogTable = QStringLiteral("DialogStrings");
// The two lists differ only in their digit: 1 for the tab of the current mode, 0 for the others.
// The constructor gives every tab the 0 list, then leaveMode and enterMode swap them.
const QString SelectedTabImages =
    QStringLiteral("DDividerLeft1N|DMiddle1N|DDividerRight1N|DDividerLeft1H|DMiddle1H|DDividerRight1H");
const QString UnselectedTabImages =
    QStringLiteral("DDividerLeft0N|DMiddle0N|DDividerRight0N|DDividerLeft0H|DMiddle0H|DDividerRight0H");

// The row covers y 8 up to 30, clear of the content, which starts at 52 at the earliest.
constexpr int TabRowY = 8;
constexpr int TabHeight = 22;
constexpr int ReloadButtonWidth = 64;

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

}  // namespace

// Builds the widgets first and calls awakeFromNib last, because that enters a mode and so touches
// the tabs, the hint, the buttons and the shapes place. The main view starts without a parent; the
// destructor deletes it unless a superview has done so before, which the QPointer shows.
ASDrawerController::ASDrawerController(QObject *parent) : QObject(parent)
{
    // The drawer's interface, made in code.
    m_mainView = new QWidget;
    m_mainView->setObjectName(QStringLiteral("graphicsDrawer"));
    m_mainView->resize(211, 500);
    m_tabRow = new QWidget(m_mainView);
    m_tabRow->setObjectName(QStringLiteral("graphicsDrawerTabs"));
    const QString titles[] = {QStringLiteral("Shapes"), QStringLiteral("Clip Art"), QStringLiteral("Photos"),
                              QStringLiteral("Kits")};
    const QString names[] = {QStringLiteral("shapesTab"), QStringLiteral("clipArtTab"), QStringLiteral("photosTab"),
                             QStringLiteral("kitsTab")};
    // The index is the mode number, which setMode and tabForMode rely on. The order seen on screen
    // is a different one, set in drawerResized.
    for (int mode = 0; mode < 4; ++mode) {
        auto *tab = new ASCompImageButton(m_tabRow);
        tab->setObjectName(names[mode]);
        tab->setText(LocalizedString(titles[mode], MiscTable));
        tab->setComponentImageString(UnselectedTabImages);
        connect(tab, &QAbstractButton::clicked, this, [this, tab] { toolButtonAction(tab); });
        m_tabs[size_t(mode)] = tab;
    }
    m_helpText = new QLabel(LocalizedString(QStringLiteral("Double-click or drag to the page."), MiscTable),
                            m_mainView);
    m_helpText->setObjectName(QStringLiteral("graphicsDrawerHint"));
    m_helpText->setTextFormat(Qt::PlainText);
    m_helpText->setToolTip(m_helpText->text());
    QFont small = m_helpText->font();
    // Two points smaller, but never below 7: 13 becomes 11, and 8 becomes 7. A font sized in
    // pixels reports -1 points and also ends at 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 2));
    m_helpText->setFont(small);
    // The height fixed here is the one that lasts: setMode and drawerResized pass the label's
    // current height back into helpTextFrame.
    m_helpText->resize(m_helpText->width(), m_helpText->sizeHint().height());
    auto *reload = new QPushButton(LocalizedString(QStringLiteral("Reload"), MiscTable), m_mainView);
    reload->setObjectName(QStringLiteral("reloadPhotosButton"));
    connect(reload, &QAbstractButton::clicked, this, [this] { reloadPhotosAction(); });
    m_reloadPhotosButton = reload;
    auto *moreClipArt = new QPushButton(LocalizedString(QStringLiteral("More Clip Art..."), MiscTable), m_mainView);
    moreClipArt->setObjectName(QStringLiteral("moreClipArtButton"));
    // Stays hidden until makeBrowser hands it to the clip-art browser as its footer.
    moreClipArt->hide();
    connect(moreClipArt, &QAbstractButton::clicked, this, [this] { moreClipArtAction(); });
    m_moreClipArtButton = moreClipArt;
    m_shapesView = new QWidget(m_mainView);
    m_shapesView->setObjectName(QStringLiteral("shapesLibraryPlace"));
    m_shapesView->hide();
    awakeFromNib();
}

// Sending the mode to NoMode first hides the current content while its controller still exists.
// The kit browser's view is unparented before cleanup, so deleting the main view afterwards cannot
// delete it as a child. If the main view went earlier, setMode returns before it reaches the child
// widgets, which went with it.
ASDrawerController::~ASDrawerController()
{
    if (m_mainView)
        m_mainView->removeEventFilter(this);
    if (m_superview)
        m_superview->removeEventFilter(this);
    m_observingFrame = false;
    setMode(NoMode);
    if (m_tessakitController) {
        if (m_tessakitController->isViewLoaded())
            m_tessakitController->view()->setParent(nullptr);
        m_tessakitController->cleanup();
        m_tessakitController.reset();
    }
    m_clipArtController.reset();
    m_photoController.reset();
    m_shapeController.reset();
    delete m_mainView.data();
}

void ASDrawerController::awakeFromNib()
{
    const ASShellContext &context = ASShellContext::current();
    // One of the two folders is enough to keep the tab; only when both paths are empty is it
    // hidden. The restored mode cannot be clip art, so the drawer does not open on a hidden tab.
    if (context.ASSystemClipArtPath.isEmpty() && context.ASUserClipArtPath.isEmpty())
        m_tabs[ClipArtMode]->hide();
    m_mode = NoMode;
    m_mainView->installEventFilter(this);
    m_observingFrame = true;
    setMode(restoredMode(defaults().integerForKey(SelectionKey)));
    // Needed even though setMode ends with the same call: when the photos mode is refused, setMode
    // returns early and the tabs would have no layout yet.
    drawerResized();
    // Set last, so that entering the shapes mode during construction leaves the outline height
    // alone. From here on, each entry into that mode applies the stored height, as does a direct
    // call of setOutlineHeightFromPreferences.
    m_okToSetOutlineHeightFromPrefs = true;
}

int ASDrawerController::restoredMode(int saved)
{
    // Clip art is read only when asked for, so the drawer never opens on it.
    return saved < 0 || saved > 3 || saved == ClipArtMode ? ShapesMode : saved;
}

QWidget *ASDrawerController::mainView() const
{
    return m_mainView;
}

void ASDrawerController::placeInView(QWidget *superview)
{
    if (!m_mainView || !superview)
        return;
    // Without this, resizes of the former superview would still arrive in eventFilter. Installing
    // the filter again on the same superview is harmless, since Qt keeps a filter object once per
    // watched object.
    if (m_superview && m_superview != superview)
        m_superview->removeEventFilter(this);
    m_superview = superview;
    if (m_mainView->parentWidget() != superview)
        m_mainView->setParent(superview);
    superview->installEventFilter(this);
    m_mainView->setGeometry(superview->rect());
    // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
    m_mainView->show();
    // Above whatever else the column holds (its placeholder title, another drawer's view).
    m_mainView->raise();
}

// Works in two steps: a resize of the superview sets the main view's geometry, and the resize
// event this causes in the main view runs drawerResized. The parent check leaves the view alone
// once someone else has placed it elsewhere. The event is passed on to the base class, not
// swallowed.
bool ASDrawerController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_superview && m_mainView && m_mainView->parentWidget() == m_superview)
            m_mainView->setGeometry(m_superview->rect());
        else if (watched == m_mainView && m_observingFrame)
            drawerResized();
    }
    return QObject::eventFilter(watched, event);
}

// Reaches the controllers that exist now; those made later take m_editController in
// makeShapeController and makeBrowser. The call may therefore come before or after a mode is first
// entered.
void ASDrawerController::setEditController(ASEditController *controller)
{
    m_editController = controller;
    if (m_shapeController)
        m_shapeController->setEditController(controller);
    if (m_clipArtController)
        m_clipArtController->setEditController(controller);
    if (m_photoController)
        m_photoController->setEditController(controller);
}

ASEditController *ASDrawerController::editController() const
{
    return m_editController;
}

// ---- modes ----

QRect ASDrawerController::contentRect(int mode, int W, int H)
{
    // y-up (16, 12, W - 33, H - 64): its top edge lies 52 points below the view's top; the browsers
    // of clip art and photos keep the bottom and give 16 points at the top to the hint line.
    const int shorten = mode == ClipArtMode || mode == PhotosMode ? 16 : 0;
    // For a view of 211 by 500, shapes and kits get (16, 52, 178, 436), while clip art and photos
    // get (16, 68, 178, 420). Both end at y 488.
    return QRect(16, 52 + shorten, W - 33, H - 64 - shorten);
}

// The line hangs from a fixed bottom edge at y 65, so a taller font grows upwards and stays clear
// of the browsers, which start at 68. With W 211 and h 15 the frame is (13, 50, 193, 15), or 123
// wide in the photos mode. The view's height plays no part.
QRect ASDrawerController::helpTextFrame(int mode, int W, int H, int h)
{
    (void)H;
    // y-up its bottom edge is at H - 65, so its top is 65 - h below the view's top. The photos mode
    // leaves 70 points at the right for the reload button.
    return QRect(13, 65 - h, mode == PhotosMode ? W - 18 - 70 : W - 18, h);
}

// Null means that there is no view to hide or place: the mode was not entered yet, or it is
// NoMode. Callers must test for it.
QWidget *ASDrawerController::contentViewForMode(int mode) const
{
    switch (mode) {
    case ShapesMode: return m_shapesView;
    case ClipArtMode: return m_clipArtController ? m_clipArtController->view() : nullptr;
    case PhotosMode: return m_photoController ? m_photoController->view() : nullptr;
    case KitsMode: return m_tessakitController && m_tessakitController->isViewLoaded() ? m_tessakitController->view() : nullptr;
    default: return nullptr;
    }
}

ASCompImageButton *ASDrawerController::tabForMode(int mode) const
{
    // NoMode and numbers out of range give null, which lets leaveMode and enterMode take any mode
    // without a check of their own.
    return mode >= 0 && mode < 4 ? m_tabs[size_t(mode)] : nullptr;
}

QAbstractButton *ASDrawerController::reloadPhotosButton() const
{
    return m_reloadPhotosButton;
}

QAbstractButton *ASDrawerController::moreClipArtButton() const
{
    return m_moreClipArtButton.data();
}

// The refusals come before anything changes, so a rejected photos mode leaves tab, content and
// stored selection as they were. Callers that need a particular mode cannot assume they got it.
void ASDrawerController::setMode(int m)
{
    if (!m_mainView)
        return;
    if (m == m_mode) {
        m_mainView->update();
        return;
    }
    // The photo folder is looked at on every entry, so one that went away since is told, not shown
    // empty; the drawer then stays in the mode it was in.
    if (m == PhotosMode && !checkPhotosFolder())
        return;
    const int W = m_mainView->width();
    const int H = m_mainView->height();
    leaveMode(m_mode);
    // Must follow leaveMode, which needs the old value, and precede enterMode and drawerResized,
    // since the outline height and the hint's frame depend on m_mode. The hint and the reload
    // button are settled before enterMode too, because a first entry into a browser mode repaints
    // at once.
    m_mode = m;
    m_reloadPhotosButton->setVisible(m == PhotosMode);
    if (m == ClipArtMode || m == PhotosMode) {
        m_helpText->setGeometry(helpTextFrame(m, W, H, m_helpText->height()));
        m_helpText->show();
    } else {
        m_helpText->hide();
    }
    // Only a change is written: each write makes the preferences file be written out and flushed to
    // the disk from the main thread, which on a busy disk held the drawer's opening for up to a
    // second, and the mode restored at start-up is the stored one already.
    if (m >= ShapesMode && m <= KitsMode
        && !(defaults().hasStoredValue(SelectionKey) && defaults().integerForKey(SelectionKey) == m))
        defaults().setInteger(m, SelectionKey);
    enterMode(m, W, H);
    // Runs after enterMode so that a controller made just now takes part in the layout as well.
    drawerResized();
    m_mainView->update();
}

void ASDrawerController::leaveMode(int mode)
{
    if (ASCompImageButton *tab = tabForMode(mode))
        tab->setComponentImageString(UnselectedTabImages);
    if (QWidget *content = contentViewForMode(mode))
        content->hide();
}

bool ASDrawerController::checkPhotosFolder()
{
    if (ASFolderImageBrowser::folderHoldsPicture(ASFolderImageBrowser::photosFolder()))
        return true;
    Alert alert;
    alert.style = Alert::Informational;
    alert.messageText = LocalizedString(QStringLiteral("Photos Folder Not Found"), DialogTable);
    alert.informativeText = LocalizedString(
        QStringLiteral("It appears that your photos folder doesn't contain any photos. When you've added some photos "
                       "to it, you'll be able to view them by clicking the 'Photos' button."),
        DialogTable);
    alert.buttons = {LocalizedString(QStringLiteral("OK"), DialogTable)};
    alert.runModal(m_mainView ? m_mainView->window() : nullptr);
    return false;
}

// Gives back a browser that is wired up and parented but not yet placed or shown; enterMode does
// both. The drawer passes itself as a plain pointer, so the browser must not outlive it.
std::unique_ptr<ASClipArtController> ASDrawerController::makeBrowser(int type)
{
    auto browser = std::make_unique<ASClipArtController>(type);
    browser->setEditController(m_editController);
    browser->setGraphicBuilder(this);
    browser->view()->setParent(m_mainView);
    // The QPointer is tested because the button can be deleted along with a browser's view. It was
    // hidden by the constructor and needs its own show to appear inside the footer.
    if (type == ASFolderImageBrowser::ClipArtType && m_moreClipArtButton) {
        browser->setFooter(m_moreClipArtButton);
        m_moreClipArtButton->show();
    }
    return browser;
}

// The kit browser gets the drawer as its builder and no edit controller: its files return through
// insertTessakitFiles, which uses the drawer's own. The view is only parented here, and enterMode
// sizes and shows it.
void ASDrawerController::makeTessakitController()
{
    m_tessakitController = std::make_unique<KVTessakitController>();
    m_tessakitController->setGraphicBuilder(this);
    m_tessakitController->showFreeKitsButtonWithURLString(LocalizedString(QStringLiteral("Free Kits Address"), MiscTable));
    m_tessakitController->showPreviewButton();
    m_tessakitController->view()->setParent(m_mainView);
}

// Must run only once per drawer, as enterMode ensures by its null test, because a widget accepts a
// single layout. Adding the library's view to the layout also makes it a child of m_shapesView, so
// showing or hiding that place is enough to switch the library.
void ASDrawerController::makeShapeController()
{
    m_shapeController = std::make_unique<ASShapeController>();
    m_shapeController->initWithNibNamed(QStringLiteral("Shapes"));
    m_shapeController->setEditController(m_editController);
    // The library fills the Shapes tab's place and follows its size.
    auto *layout = new QVBoxLayout(m_shapesView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shapeController->mainView());
}

void ASDrawerController::setOutlineHeightFromPreferences()
{
    if (m_okToSetOutlineHeightFromPrefs && m_mode == ShapesMode && m_shapeController)
        m_shapeController->setOutlineHeightFromPrefs(ASShapeController::OutlineHeightKey);
}

void ASDrawerController::enterMode(int mode, int W, int H)
{
    if (ASCompImageButton *tab = tabForMode(mode))
        tab->setComponentImageString(SelectedTabImages);
    const QRect content = contentRect(mode, W, H);
    switch (mode) {
    case ShapesMode:
        if (!m_shapeController)
            makeShapeController();
        m_shapesView->setGeometry(content);
        m_shapesView->show();
        m_shapeController->drawerResized();
        setOutlineHeightFromPreferences();
        break;
    case KitsMode: {
        if (!m_tessakitController)
            makeTessakitController();
        if (!defaults().boolForKey(SkipKitCheckKey)) {
            // Put off so that the kit view below is placed and shown before the import and its
            // sheet begin.
            if (!QFileInfo::exists(KVLibraryPath() + QStringLiteral("/Kits/") + SampleKitName))
                RunLoop::perform(this, [this] { importSampleTessakit(); });
            defaults().setBool(true, SkipKitCheckKey);
        }
        QWidget *view = m_tessakitController->view();
        view->setGeometry(content);
        view->show();
        break;
    }
    case ClipArtMode:
    case PhotosMode: {
        // A reference to the member itself, so the assignment below stores the new browser in the
        // drawer. Whether it was missing is noted before that, since afterwards the pointer is set
        // in either case.
        std::unique_ptr<ASClipArtController> &browser = mode == ClipArtMode ? m_clipArtController : m_photoController;
        const bool made = !browser;
        // Clip art is read once a run: a later drawer's browser takes the catalogue read before.
        const bool catalogueLoaded = mode == ClipArtMode && ASFolderImageBrowser::clipArtCatalogueLoaded();
        if (made)
            browser = makeBrowser(mode == ClipArtMode ? ASFolderImageBrowser::ClipArtType : ASFolderImageBrowser::PhotosType);
        browser->view()->setGeometry(content);
        browser->view()->show();
        browser->drawerResized();
        // Only the first entry reads anything; later ones show the view with what it already
        // holds.
        if (made) {
            // The drawer with its new tab shows before the folders are read.
            m_mainView->repaint();
            // Photos skip this step and go straight to the three calls below, the same ones, in
            // the same order, with which reloadPhotosAction refreshes them. The empty search
            // string leaves the list unfiltered.
            if (mode == ClipArtMode && !catalogueLoaded)
                browser->loadClipArt();
            browser->cleanupAfterLoading();
            browser->tableViewSelectionDidChange(nullptr);
            browser->processSearchStr(QString());
        }
        break;
    }
    // NoMode ends here: no content is shown, which is what the destructor needs.
    default:
        break;
    }
}

// Finds the mode by comparing pointers with the tabs. A null sender or a foreign object matches
// nothing and changes nothing.
void ASDrawerController::toolButtonAction(QObject *sender)
{
    for (int mode = 0; mode < 4; ++mode)
        if (sender && sender == m_tabs[size_t(mode)])
            setMode(mode);
}

void ASDrawerController::reloadPhotosAction()
{
    // Before the first entry into the photos mode there is nothing to reload, and no alert appears
    // either. The folder is checked before the browser is touched, which is what keeps the old
    // pictures when it fails.
    if (!m_photoController || !checkPhotosFolder())
        return;
    m_photoController->cleanupAfterLoading();
    m_photoController->tableViewSelectionDidChange(nullptr);
    m_photoController->processSearchStr(QString());
}

void ASDrawerController::drawerResized()
{
    if (!m_mainView)
        return;
    const int W = m_mainView->width();
    const int H = m_mainView->height();
    // The tabs are children of this row, so their x positions below count from its left edge and
    // their y is 0.
    m_tabRow->setGeometry(0, TabRowY, W, TabHeight);
    // The row's order is shapes, kits, clip art, photos.
    const int order[] = {ShapesMode, KitsMode, ClipArtMode, PhotosMode};
    std::array<ASDrawerTabLayout::Tab, 4> tabs{};
    for (size_t i = 0; i < 4; ++i) {
        ASCompImageButton *tab = m_tabs[size_t(order[i])];
        // isHidden reports a tab hidden on its own account. isVisible would be false for all of
        // them while the drawer itself is not on screen, as during construction.
        tabs[i] = {tab->titleWidth(), tab->isHidden()};
    }
    // With titles of 40, 30, 50 and 45 in a row 211 wide, 46 pixels are left over, 11 for each
    // tab, so the padding is 12. The tabs become 52, 42, 62 and 57 wide and run from x -1 to 212,
    // just past both edges of the row.
    const auto placements = ASDrawerTabLayout::layout(m_tabRow->width(), tabs);
    // A tab that is not placed keeps its former geometry, which does not show because it is
    // hidden.
    for (size_t i = 0; i < 4; ++i)
        if (placements[i].placed)
            m_tabs[size_t(order[i])]->setGeometry(placements[i].x, 0, placements[i].width, TabHeight);
    if (m_shapeController)
        m_shapeController->drawerResized();
    if (m_clipArtController)
        m_clipArtController->drawerResized();
    if (m_photoController)
        m_photoController->drawerResized();
    m_helpText->setGeometry(helpTextFrame(m_mode, W, H, m_helpText->height()));
    const QRect hint = m_helpText->geometry();
    // QRect::bottom is one less than the true lower edge, hence the + 1: the button ends at y 65
    // with the hint and starts at 45. For W 211 it starts at x 144, while the photos hint ends at
    // 136, so the two do not meet.
    m_reloadPhotosButton->setGeometry(W - 3 - ReloadButtonWidth, hint.bottom() + 1 - 20, ReloadButtonWidth, 20);
    // The content views follow the drawer's size.
    for (int mode = 0; mode < 4; ++mode)
        if (QWidget *content = contentViewForMode(mode))
            content->setGeometry(contentRect(mode, W, H));
}

// ---- the kit browser ----

void ASDrawerController::importTessakit(const QString &path, int index, int count)
{
    // Entering the mode also creates the kit browser if this is its first use. The test that
    // follows covers the case where setMode did nothing because the main view is gone.
    setMode(KitsMode);
    if (m_tessakitController)
        m_tessakitController->importTessakit(path, index, count, true);
}

void ASDrawerController::selectTessakitImageType(const QString &name)
{
    setMode(KitsMode);
    if (m_tessakitController)
        m_tessakitController->selectImageType(name);
}

void ASDrawerController::setShiftKeyDown(bool down)
{
    if (m_tessakitController && m_mode == KitsMode)
        m_tessakitController->setShiftKeyDown(down);
}

QString ASDrawerController::moreClipArtAddress()
{
    return LocalizedString(QStringLiteral("More Clip Art Address"), MiscTable);
}

void ASDrawerController::moreClipArtAction()
{
    Workspace::openURL(QUrl(moreClipArtAddress()));
}

QString ASDrawerController::productWebSiteAddress()
{
    return LocalizedString(QStringLiteral("Product Web Site Address"), MiscTable);
}

void ASDrawerController::importSampleTessakit()
{
    const QString sample = ASAppController::bundleResourcePath(SampleKitName);
    // Without the program's own sample kit there is nothing to say was added.
    if (sample.isEmpty() || !m_tessakitController)
        return;
    m_tessakitController->importTessakit(sample, 0, 1, false);
    Alert alert;
    alert.messageText = LocalizedString(
        QStringLiteral("A sample kit has been added to your Tessakit Library. Would you like to download your FREE starter kit?"),
        DialogTable);
    alert.informativeText = LocalizedString(
        QStringLiteral("The FREE starter kit contains contributions from professional artists and can be downloaded from the "
                       "Albumora Store. You'll also find hundreds of beautiful Tessakits that will make your scrapbooking "
                       "projects POP!"),
        DialogTable);
    alert.buttons = {LocalizedString(QStringLiteral("Go to Albumora Store"), DialogTable)};
    // The answer may come after the drawer was deleted, so the callback holds a QPointer and does
    // nothing once it is null.
    QPointer<ASDrawerController> self(this);
    alert.beginSheet(m_mainView ? m_mainView->window() : nullptr, [self](Alert::Answer) {
        if (self)
            self->importSampleSheetDidEnd();
    });
}

void ASDrawerController::importSampleSheetDidEnd()
{
    Workspace::openURL(QUrl(productWebSiteAddress()));
}

// ---- the graphic builder ----

GraphicList ASDrawerController::graphicsForFiles(const QStringList &files, const QStringList &imageSizes, bool isPaper,
                                                 bool isQuickPage)
{
    GraphicList graphics;
    // Makes one graphic per file, in the same order. The size list may be shorter than the file
    // list: value() then yields a default string where at() would fail.
    for (qsizetype i = 0; i < files.size(); ++i) {
        auto image = std::make_shared<ASImage>();
        image->setLazyImagePath(files.at(i));
        QSizeF size = sizeFromString(imageSizes.value(i));
        // One bad number discards the whole size: a width of 300 with a height of -5 gives 0 by 0,
        // not 300 by 0. NaN and infinity are caught here as well, before they can reach the
        // bounds.
        if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() < 0 || size.height() < 0)
            size = QSizeF(0, 0);
        image->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), size));
        if (isPaper)
            image->setSpecialImageType(ASImage::PaperImage);
        else if (isQuickPage)
            image->setSpecialImageType(ASImage::QuickPageImage);
        graphics.append(image);
    }
    return graphics;
}

void ASDrawerController::insertTessakitFiles(const QStringList &files, const QStringList &imageSizes, bool isPaper,
                                             bool isQuickPage)
{
    if (!m_editController)
        return;
    ASGraphicView *canvas = m_editController->selectedGraphicView();
    // The selection has to be looked at before deselectAll below clears it. On this path the given
    // sizes and the paper and quick page flags are not used.
    if (canvas && files.size() == 1) {
        const GraphicList selected = canvas->selectedGraphics(false);
        if (selected.size() == 1 && selected.first()->isPlaceholder()) {
            const QRectF visible = ASDrawerInsertion::visiblePartOfPage(*canvas);
            // The result is ignored and the method returns either way, so a replacement that was
            // declined does not turn into a separate new graphic on the page.
            ASDrawerInsertion::fillPlaceholder(*canvas, selected.first(), files.first(), visible.center());
            return;
        }
    }
    const GraphicList graphics = graphicsForFiles(files, imageSizes, isPaper, isQuickPage);
    m_editController->deselectAll();
    if (graphics.size() == 1)
        ASDrawerInsertion::insertGraphic(*m_editController, graphics.first());
    else if (!graphics.isEmpty())
        ASDrawerInsertion::insertGraphics(*m_editController, graphics);
}

QByteArray ASDrawerController::pasteboardDataForFiles(const QStringList &files, const QStringList &imageSizes,
                                                      QString *pasteboardType, bool isPaper, bool isQuickPage)
{
    // The caller may pass null when it does not need the type. The data is built from the same
    // graphics that insertTessakitFiles would insert.
    if (pasteboardType)
        *pasteboardType = ASDocument::LibraryGraphicsPasteboardType;
    return ASDocument::dataForGraphics(graphicsForFiles(files, imageSizes, isPaper, isQuickPage));
}
