// The main window controller's window shell: building the window, the column layout and its saved
// sizes, the design mode, the drawer tabs, the button bar and page selector, the album list and page
// grid wired to the album library, and the teardown that writes the album and library files.
#include "ASWindowController.h"

#include "ASAlbumLibraryController.h"

#include "ASAlbumTableView.h"
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASDoubleSlider.h"
#include "ASDocument.h"
#include "ASInspectorWindows.h"
#include "ASLibraryController.h"
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASMainWindow.h"
#include "ASSliderView.h"
#include "ASSplitView.h"
#include "ASSplitViewSizeButton.h"
#include "ASPageGridView.h"
#include "ASShellContext.h"
#include "ASTextDrawerController.h"
#include "Alert.h"
#include "ControlBar.h"
#include "DraggedTypes.h"
#include "HUDWindowController.h"
#include "ImageButton.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {
const QString kAlbumoraStrings = QStringLiteral("Albumora Strings");
const QString kDialogStrings = QStringLiteral("DialogStrings");
const QString kFrameKey = QStringLiteral("NSWindow Frame DocumentWindow");
constexpr int kTabStackHeight = 252;
constexpr int kTabWidth = 21;

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString drawerWidthKey(int drawer)
{
    return ASEditController::drawerWidthKey(drawer);
}

QString drawerName(int drawer)
{
    switch (drawer) {
    case 0: return QStringLiteral("Graphics");
    case 2: return QStringLiteral("Favorites");
    case 3: return QStringLiteral("Text");
    default: return {};
    }
}
}  // namespace

void ASWindowController::windowDidBecomeMain()
{
    NotificationCenter::defaultCenter().postNotification(ASGraphic::UpdateUtilityWindowsForSelectionNotification, this);
}

void ASWindowController::windowDidResignMain()
{
    // The main inspector belongs to the design area of the main window: it hides with it.
    if (m_windowMode == DesignMode)
        if (auto *inspector = ASInspectorWindows::current().main)
            inspector->orderOut();
}

QWidget *ASWindowController::window() const
{
    return m_window.get();
}

ASMainWindow *ASWindowController::mainWindow() const
{
    return m_window.get();
}

bool ASWindowController::isWindowLoaded() const
{
    return m_window != nullptr;
}

QString ASWindowController::windowTitleForDocumentDisplayName(const QString &)
{
    return QStringLiteral("Albumora");
}

void ASWindowController::loadWindow()
{
    if (m_window || m_tornDown)
        return;
    m_window = std::make_unique<ASMainWindow>(this);
    windowDidLoad();
}

void ASWindowController::showWindow()
{
    loadWindow();
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    adjustDesignSplitViewSubviews();
}

void ASWindowController::windowDidLoad()
{
    ASMainWindow *w = m_window.get();
    w->setWindowTitle(windowTitleForDocumentDisplayName(QString()));
    w->setWindowIcon(QIcon(QPixmap::fromImage(NamedImage::image(QStringLiteral("Albumora")))));
    w->controlBar->setBarImage(NamedImage::image(QStringLiteral("ControlBar")));
    setupToolbars();
    w->albumTable->setAlbumImage(NamedImage::image(QStringLiteral("ScrapbookAlbum")));

    const bool singleColumn = defaults().boolForKey(QStringLiteral("SingleColumnPageTableKey"));
    if (singleColumn) {
        w->singlePageButton->setComponentImageString(QStringLiteral("SinglePageS|SinglePage1"));
        w->doublePageButton->setComponentImageString(QStringLiteral("DoublePage|DoublePage1"));
    } else {
        w->singlePageButton->setComponentImageString(QStringLiteral("SinglePage|SinglePage1"));
        w->doublePageButton->setComponentImageString(QStringLiteral("DoublePageS|DoublePage1"));
    }
    m_library->setNumberOfPageTableColumns(singleColumn ? 1 : 2);
    w->pageTable->setNumberOfColumns(singleColumn ? 1 : 2);
    // The lists' selection while they do not have the keyboard focus.
    for (QWidget *list : {static_cast<QWidget *>(w->albumTable), static_cast<QWidget *>(w->pageTable)}) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor::fromRgbF(0.66f, 0.73f, 0.83f));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        list->setPalette(palette);
    }

    QObject::connect(w->zoomSlider, &ASDoubleSlider::activated, this, [this] { zoomAction(m_window->zoomSlider); });
    QObject::connect(w->pageSelectorPopup, &QComboBox::activated, this, [this](int item) { m_library->pageSelectorAction(item); });
    QObject::connect(w->singlePageButton, &ImageButton::clicked, this, [this] { m_library->pageButtonAction(ASAlbumLibraryController::SinglePageButton); });
    QObject::connect(w->doublePageButton, &ImageButton::clicked, this, [this] { m_library->pageButtonAction(ASAlbumLibraryController::DoublePageButton); });

    updateButtonBarPosition();
    m_windowMode = LibraryMode;
    setMode(DesignMode, false);

    m_library->hidePageView(true, LocalizedString(QStringLiteral("Loading Library..."), kAlbumoraStrings));
    m_library->scheduleLibraryLoad();

    if (defaults().boolForKey(QStringLiteral("New Preferences"))) {
        // The first launch: a known size, centred, whatever a window manager would pick.
        w->resize(1000, 700);
        if (const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
            const QRect available = screen->availableGeometry();
            w->move(available.center() - QPoint(500, 350));
        }
    } else if (!w->restoreGeometry(QByteArray::fromBase64(defaults().stringForKey(kFrameKey).toLatin1()))) {
        w->resize(1000, 700);
    }
    registerDraggedTypes();
    // The window has no document-icon button to take away: its title never names the page, so no
    // file path is given to it. The page sheets show the program's icon.
    const QImage appIcon = NamedImage::image(QStringLiteral("Albumora"));
    m_savePageAppIcon = appIcon;
    m_fileAddedAppIcon = appIcon;
    m_templateAddedAppIcon = appIcon;
    w->pageSelectorPopup->setEnabled(true);
}

void ASWindowController::registerDraggedTypes()
{
    // Albums are reordered in the album list and pages dropped on it move to that album; pages are
    // reordered in the grid. Drags of anything else never reach either list.
    const QString album = QStringLiteral("AOAlbumPboardType");
    const QString page = QStringLiteral("AOPagePboardType");
    DraggedTypes::registerForDraggedTypes(m_window->albumTable, {album, page});
    DraggedTypes::registerForDraggedTypes(m_window->pageTable, {page});
}

void ASWindowController::closeWindow()
{
    if (m_window)
        m_window->hide();
}

void ASWindowController::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // The window's frame, under the window's autosave name.
    if (m_window)
        defaults().setString(QString::fromLatin1(m_window->saveGeometry().toBase64()), kFrameKey);
    if (m_library->needsAlbumXMLFileSave())
        m_library->saveAlbumXMLFile();
    m_library->saveLibraryXMLFile();
    RunLoop::cancelPreviousPerformRequests(this);
    RunLoop::cancelPreviousPerformRequests(m_library.get());
    NotificationCenter::defaultCenter().removeObserver(this);
    clearSlideshow();
    // The edit area goes before the window, so that it still finds the views it keeps sizes of.
    if (m_editController)
        m_editController->deleteLater();
    if (m_window) {
        m_window->hide();
        // Not destroyed at once: the quit may be running inside one of the window's own events.
        m_closingWindow = m_window.get();
        m_window.release()->deleteLater();
    }
}

bool ASWindowController::shouldCloseDocument()
{
    auto *app = ASShellContext::current().ASSharedAppController;
    if (!app || app->isTerminating())
        return true;
    app->myTerminateAction(nullptr);
    return false;
}

void ASWindowController::selectPrefPaneNamed(const QString &name)
{
    if (auto *app = ASShellContext::current().ASSharedAppController)
        app->selectPrefPaneNamed(name);
}

// ---- Modes

void ASWindowController::setMode(int mode, bool closingWindow)
{
    // Leaving the design area: the main inspector has nothing to follow.
    if (m_windowMode == DesignMode)
        if (auto *inspector = ASInspectorWindows::current().main)
            inspector->resetAndHide();
    if (closingWindow)
        return;
    if (mode == DesignMode && m_window) {
        if (!editController()) {
            // The window's moves reach it through windowDidMove.
            setEditController(new ASEditController(this));
        }
        ASEditController *edit = editController();
        edit->setWindowController(this);
        edit->showPageInView(m_window->designView, QRect(0, 0, m_window->designView->width(), m_window->designView->height()));
        m_windowMode = DesignMode;
        const int open = defaults().integerForKey(QStringLiteral("Graphics Drawer Open"));
        if (unsigned(open) <= 3u)
            toggleDrawer(open);
        else if (m_firstTimeInEditView)
            openDesignDrawer(nullptr);
        updateDrawerToolbarIcons();
        setupForDocument();
        edit->restoreState();
        if (m_editToolbar) {
            m_window->addToolBar(Qt::TopToolBarArea, m_editToolbar);
            m_editToolbar->show();
            m_editToolbar->validateVisibleItems();
        }
        m_firstTimeInEditView = false;
    }
    updateButtonBarPosition();
}

// ---- Drawers

QWidget *ASWindowController::drawerSuperview() const
{
    return m_window ? m_window->drawerSuperview : nullptr;
}

void ASWindowController::toggleDrawer(int index)
{
    if (ASEditController *edit = editController()) {
        edit->toggleDrawer(index);
        return;
    }
    // No edit area yet: the drawer is only recorded, and the design area opens it when it comes.
    m_openDrawerIndex = (index == m_openDrawerIndex || drawerWidthKey(index).isEmpty()) ? -1 : index;
    defaults().setInteger(m_openDrawerIndex, QStringLiteral("Graphics Drawer Open"));
    setDrawerColumnOpen(m_openDrawerIndex >= 0);
}

void ASWindowController::setDrawerColumnOpen(bool)
{
    if (ASEditController *edit = editController())
        m_openDrawerIndex = edit->openDrawerIndex();
    if (m_window)
        m_window->drawerTitle->setText(drawerName(m_openDrawerIndex));
    // The text drawer shows in the column while drawer 3 is open.
    ASTextDrawerController::showInDrawerColumn(drawerSuperview(), m_openDrawerIndex == 3, m_editController, zoomFactor());
    // The Favorites library shows in the column while drawer 2 is open.
    ASLibraryController::showFavoritesInDrawerColumn(drawerSuperview(), m_openDrawerIndex == 2, m_editController);
    openDesignDrawer(nullptr);
    updateDrawerToolbarIcons();
}

QWidget *ASWindowController::drawerView(int, ASEditController *)
{
    return m_window ? m_window->drawerTitle : nullptr;
}

void ASWindowController::toggleGraphicsDrawer(QObject *)
{
    toggleDrawer(0);
}

void ASWindowController::toggleFavoritesDrawer(QObject *)
{
    toggleDrawer(2);
}

void ASWindowController::toggleTextDrawer(QObject *)
{
    toggleDrawer(3);
}

void ASWindowController::openGraphicsDrawer()
{
    if (m_openDrawerIndex != 0)
        toggleGraphicsDrawer(nullptr);
}

QSizeF ASWindowController::documentSize() const
{
    return m_document ? m_document->documentSize() : ASDocument::defaultPaperSize();
}

void ASWindowController::openDesignDrawer(QObject *)
{
    adjustDesignSplitViewSubviews();
    showGraphicsDrawerIfOpen();
}

void ASWindowController::updateDrawerToolbarIcons()
{
    if (!m_window)
        return;
    const int o = m_openDrawerIndex;
    struct Tab {
        ImageButton *button;
        QString images;
        int height;
    };
    const Tab favorites{m_window->favoritesTab,
                        o == 2 ? QStringLiteral("FavoritesTab1|FavoritesTab1H") : QStringLiteral("FavoritesTab0|FavoritesTab0H"),
                        o == 2 ? 87 : 79};
    const Tab text{m_window->textTab,
                   o == 3 ? QStringLiteral("TextTab1|TextTab1H")
                          : (o == 2 ? QStringLiteral("TextTab0S|TextTab0SH") : QStringLiteral("TextTab0|TextTab0H")),
                   o == 3 ? 72 : (o == 2 ? 56 : 64)};
    const Tab graphics{m_window->graphicsTab,
                       o == 0 ? QStringLiteral("GraphicsTab1|GraphicsTab1H")
                              : (o == 3 ? QStringLiteral("GraphicsTab0S|GraphicsTab0SH") : QStringLiteral("GraphicsTab0|GraphicsTab0H")),
                       o == 3 ? 77 : 85};
    // Stacked from 12 points above the stack's bottom edge upwards: Favorites, text, graphics.
    int bottom = kTabStackHeight - 12;
    for (const Tab &tab : {favorites, text, graphics}) {
        tab.button->setComponentImageString(tab.images);
        tab.button->setGeometry(0, bottom - tab.height, kTabWidth, tab.height);
        bottom -= tab.height;
    }
}

void ASWindowController::updateDrawerTabPositions()
{
    if (!m_window)
        return;
    const int T = m_window->drawerTabsView->height();
    const int b = int((T - kTabStackHeight - 1) / 2.0);
    const int y = std::min(b + 1, T - kTabStackHeight);
    const int top = int(T - (y + kTabStackHeight));
    // The frames are measured from the strip's bottom edge; the widgets' y runs down from the top.
    m_window->tabOutsideBottom->setGeometry(0, T - 1 - b, kTabWidth, std::max(0, b));
    m_window->tabStackView->setGeometry(0, T - y - kTabStackHeight, kTabWidth, kTabStackHeight);
    m_window->tabOutsideTop->setGeometry(0, 0, kTabWidth, std::max(0, top));
}

// ---- Columns

void ASWindowController::layoutLeftColumn()
{
    if (!m_window)
        return;
    const int C = m_window->albumPageSplitView->width();
    const int H = m_window->albumPageSplitView->height();
    const int A = m_albumAreaHeight;
    const int P = H - A - 1;
    const int header = ASMainWindow::HeaderHeight;
    m_window->albumPageSplitView->setSizes({A, std::max(0, P)});
    // Headers at the top of their areas, the lists below them one point wider on each side.
    m_window->albumTableHeader->setGeometry(0, 1, C, header);
    m_window->albumTable->setGeometry(-1, 19, C + 2, std::max(0, A - 19));
    const QSize button = m_window->albumSplitViewSizeButton->size();
    m_window->albumSplitViewSizeButton->move(C - button.width(), A - button.height());
    m_window->albumSplitViewSizeButton->raise();
    m_window->pageTableHeader->setGeometry(0, 0, C, header);
    m_window->pageTable->setGeometry(-1, header, C + 2, std::max(0, P - header));
    m_window->singlePageButton->setGeometry(C - 40, 1, 16, 16);
    m_window->doublePageButton->setGeometry(C - 22, 1, 16, 16);
}

void ASWindowController::adjustDesignSplitViewSubviews()
{
    if (!m_window)
        return;
    ASSplitView *split = m_window->designSplitView;
    const int handles = int(split->dividerThickness()) * (split->count() - 1);
    const double W = split->width() - handles;
    const double H = split->height();
    const double C = defaults().floatForKey(QStringLiteral("Column 1 Width v2"));
    const QString widthKey = drawerWidthKey(m_openDrawerIndex);
    const double D = widthKey.isEmpty() ? 0.0 : defaults().floatForKey(widthKey);
    const bool first = !m_columnWidthsInitialized;
    if (first)
        m_albumAreaHeight = int(defaults().floatForKey(QStringLiteral("Album Table Height")));
    // Only the divider between the left column and the design area may be dragged (the split view
    // lists it as its one enabled divider).
    split->setSizes({int(C), int(std::max(W - C - D, 0.0)), int(D)});
    layoutLeftColumn();
    m_window->drawerTitle->setGeometry(0, 0, m_window->drawerSuperview->width(), int(H));
    if (first)
        updateDrawerTabPositions();
    // A window not shown yet has no real size: its first full layout is still to come.
    if (m_window->isVisible() && W > 0 && H > 0)
        m_columnWidthsInitialized = true;
    updateButtonBarPosition();
}

void ASWindowController::albumPageSplitViewResized(const QSize &oldSize, const QSize &newSize)
{
    if (oldSize == newSize)
        return;
    // The album area keeps its height; the page area takes every change.
    layoutLeftColumn();
}

void ASWindowController::setAlbumAreaHeight(int height)
{
    if (!m_window)
        return;
    const int column = m_window->albumPageSplitView->height();
    m_albumAreaHeight = std::clamp(height, 19 + ASMainWindow::HeaderHeight, std::max(19 + ASMainWindow::HeaderHeight, column - 60));
    layoutLeftColumn();
}

void ASWindowController::designSplitViewDidResizeSubviews()
{
    if (!m_columnWidthsInitialized || !m_window)
        return;
    defaults().setDouble(m_window->albumPageSplitView->width(), QStringLiteral("Column 1 Width v2"));
    const QString key = drawerWidthKey(m_openDrawerIndex);
    if (!key.isEmpty())
        defaults().setDouble(m_window->drawerSuperview->width(), key);
    layoutLeftColumn();
}

void ASWindowController::albumPageSplitViewDidResizeSubviews()
{
    if (!m_columnWidthsInitialized || !m_window)
        return;
    defaults().setDouble(m_window->albumSuperview->height(), QStringLiteral("Album Table Height"));
}

// ---- Button bar

void ASWindowController::updateButtonBarPosition()
{
    if (!m_window)
        return;
    ASMainWindow *w = m_window.get();
    const QWidget *bar = w->controlBar;
    const int barHeight = ASMainWindow::ButtonBarHeight;
    w->pageSelectorSuperview->move(8, 0);
    w->pageSelectorPopup->setGeometry(0, 4, w->pageSelectorSuperview->width(), barHeight - 8);
    const int designX = w->designView->mapTo(w->contentView, QPoint(0, 0)).x() - bar->x();
    const int right = w->pageSelectorSuperview->x() + w->pageSelectorSuperview->width();
    const int progressX = int(std::max(right + 5, designX));
    w->progressView->move(progressX, w->progressView->y());
    const double centred = designX + (w->designView->width() - w->sliderView->width()) * 0.5;
    const int sliderX = int(std::max<double>(centred, progressX + w->progressView->width()));
    w->sliderView->move(sliderX, w->sliderView->y());
    w->controlBar->update();
}

void ASWindowController::truncateStringInField(QLabel *field)
{
    if (!field)
        return;
    const double limit = field->width() - 5;
    const QFontMetricsF metrics(field->font());
    QString text = field->text();
    while (metrics.horizontalAdvance(text) > limit && text.size() >= 2)
        text = text.left(text.size() - 2) + QChar(0x2026);
    field->setText(text);
}

void ASWindowController::pageViewMessageChanged()
{
    // The canvases show the message in place of the page.
    if (m_editController)
        for (ASGraphicView *canvas : m_editController->graphicViews())
            canvas->setPageIsHidden(!m_library->pageViewMessage().isEmpty(), m_library->pageViewMessage());
    m_library->refreshPageGrid();
}
