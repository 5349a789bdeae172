/*
 * Builds the main window's widgets and passes what happens to them on to the controller. The
 * constructor creates the whole tree and hooks up three channels: tab clicks, the split views'
 * resize notifications, and an event filter on the containers. A resize of the content view is
 * laid out here; the geometries this sets come back through the same filter as resizes of the
 * inner areas, which the controller answers. Calls are passed on only while m_controller is set,
 * though construction itself needs a controller.
 */
#include "ASMainWindow.h"

#include "ASAlbumTableView.h"
#include "ASDoubleSlider.h"
#include "ASPageGridView.h"
#include "ASSliderView.h"
#include "ASSplitView.h"
#include "ASSplitViewSizeButton.h"
#include "ASAlbumLibraryController.h"
#include "ASWindowController.h"
#include "ControlBar.h"
#include "ImageButton.h"
#include "NotificationCenter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMoveEvent>
#include <QProgressBar>
#include <QSlider>

namespace {
QLabel *headerStrip(const QString &title, QWidget *parent)
{
    auto *header = new QLabel(title, parent);
    header->setIndent(6);
    QFont font = header->font();
    font.setPointSizeF(10.0);
    font.setBold(true);
    header->setFont(font);
    // A label does not fill its background by default, so without this the Window colour set below
    // would not show.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(214, 221, 229));
    palette.setColor(QPalette::WindowText, QColor(70, 80, 95));
    header->setPalette(palette);
    return header;
}

QWidget *plainArea(QWidget *parent, const QColor &color)
{
    auto *area = new QWidget(parent);
    area->setAutoFillBackground(true);
    // This is a copy of the widget's palette, so the changed colour takes effect only once the
    // palette is set back.
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, color);
    area->setPalette(palette);
    return area;
}
}  // namespace

ASMainWindow::ASMainWindow(ASWindowController *controller) : m_controller(controller)
{
    setObjectName(QStringLiteral("MainWindowB"));
    contentView = new QWidget(this);
    setCentralWidget(contentView);
    contentView->installEventFilter(this);

    designSplitView = new ASSplitView(Qt::Horizontal, contentView);
    designSplitView->setObjectName(QStringLiteral("designSplitView"));
    designSplitView->installEventFilter(this);

    albumPageSplitView = new ASSplitView(Qt::Vertical, designSplitView);
    albumPageSplitView->setObjectName(QStringLiteral("albumPageSplitView"));
    albumPageSplitView->setBackgroundColor(QColor(Qt::white));
    albumPageSplitView->installEventFilter(this);
    albumSuperview = new QWidget(albumPageSplitView);
    pageSuperview = new QWidget(albumPageSplitView);
    albumTableHeader = headerStrip(QStringLiteral("ALBUMS"), albumSuperview);
    pageTableHeader = headerStrip(QStringLiteral("PAGES"), pageSuperview);
    // Both tables get the address of the controller's library, so the controller must not be null
    // during construction.
    albumTable = new ASAlbumTableView(&controller->library(), albumSuperview);
    pageTable = new ASPageGridView(&controller->library(), pageSuperview);
    albumPageSplitView->addWidget(albumSuperview);
    albumPageSplitView->addWidget(pageSuperview);
    albumSplitViewSizeButton = new ASSplitViewSizeButton(albumSuperview);
    albumSplitViewSizeButton->setSplitView(albumPageSplitView);
    albumSplitViewSizeButton->setTag(0);
    albumSplitViewSizeButton->setToolTip(QStringLiteral("Drag to resize the album list"));
    singlePageButton = new ImageButton(pageTableHeader);
    doublePageButton = new ImageButton(pageTableHeader);

    designView = plainArea(designSplitView, QColor(230, 230, 230));
    designView->setObjectName(QStringLiteral("designView"));
    designView->installEventFilter(this);

    drawerSuperview = plainArea(designSplitView, QColor(242, 242, 242));
    drawerSuperview->setObjectName(QStringLiteral("drawerSuperview"));
    drawerTitle = new QLabel(drawerSuperview);
    drawerTitle->setAlignment(Qt::AlignCenter);
    drawerTitle->setWordWrap(true);

    // The order of adding is the order from left to right, and the enabled dividers below are
    // counted by it: 0 is the one between the left column and the design area.
    designSplitView->addWidget(albumPageSplitView);
    designSplitView->addWidget(designView);
    designSplitView->addWidget(drawerSuperview);
    // A thin divider with a wider grab after the left column; the drawer column's stays put.
    designSplitView->setDividerThickness(1.0);
    designSplitView->setUseArtificialDivider(true);
    designSplitView->setDividerEnabledArray(QList<int>{0});

    // The tab strip is a child of the content view and not a pane of the split view, so dragging a
    // divider never changes its width.
    drawerTabsView = plainArea(contentView, QColor(200, 200, 200));
    drawerTabsView->setObjectName(QStringLiteral("drawerTabsView"));
    drawerTabsView->installEventFilter(this);
    tabOutsideBottom = new QLabel(drawerTabsView);
    tabOutsideTop = new QLabel(drawerTabsView);
    tabStackView = new QWidget(drawerTabsView);
    favoritesTab = new ImageButton(tabStackView);
    textTab = new ImageButton(tabStackView);
    graphicsTab = new ImageButton(tabStackView);
    graphicsTab->setToolTip(QStringLiteral("Graphics"));
    textTab->setToolTip(QStringLiteral("Text"));
    favoritesTab->setToolTip(QStringLiteral("Favorites"));

    controlBar = new ControlBar(contentView);
    pageSelectorSuperview = new QWidget(controlBar);
    pageSelectorPopup = new QComboBox(pageSelectorSuperview);
    progressView = new QWidget(controlBar);
    progressIndicator = new QProgressBar(progressView);
    // An empty range makes the bar a busy indicator that shows activity without a percentage.
    progressIndicator->setRange(0, 0);
    progressIndicator->setTextVisible(false);
    progressIndicator->setGeometry(0, 8, 16, 14);
    progressIndicator->hide();
    progressText = new QLabel(progressView);
    // The text starts 4 points after the 16-point indicator, and 20 + 160 gives the 180 of the
    // view's width.
    progressText->setGeometry(20, 0, 160, ButtonBarHeight);
    progressView->resize(180, ButtonBarHeight);
    sliderView = new ASSliderView(controlBar);
    zoomSlider = new ASDoubleSlider(sliderView);
    zoomSlider->setDoubleRange(1.9, 10.0);  // the positions the zoom operations use
    zoomSlider->setDoubleValue(6.0);
    sliderView->resize(150, ButtonBarHeight);
    // Leaves 16 points free on either side of the slider: 16 + 118 + 16 = 150, the view's width.
    zoomSlider->setGeometry(16, 5, 118, 20);

    // The lambdas read m_controller at each click, not at connection time, and hand over the
    // clicked tab itself.
    connect(graphicsTab, &QAbstractButton::clicked, this, [this] { if (m_controller) m_controller->toggleGraphicsDrawer(graphicsTab); });
    connect(favoritesTab, &QAbstractButton::clicked, this, [this] { if (m_controller) m_controller->toggleFavoritesDrawer(favoritesTab); });
    connect(textTab, &QAbstractButton::clicked, this, [this] { if (m_controller) m_controller->toggleTextDrawer(textTab); });
    // A divider dragged in either split view: the controller keeps the column's width or the album
    // area's height.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both split views post under the same name, so each observer is bound to its sender. The
    // lambdas capture this window, which is also the key that the destructor removes them by.
    center.addObserver(this, ASSplitView::DidResizeSubviewsNotification, designSplitView, [this](const Notification &) {
        if (m_controller)
            m_controller->designSplitViewDidResizeSubviews();
    });
    center.addObserver(this, ASSplitView::DidResizeSubviewsNotification, albumPageSplitView, [this](const Notification &) {
        if (!m_controller)
            return;
        // The height goes over first, so the controller already holds the new value when it is
        // told of the resize.
        m_controller->setAlbumAreaHeight(albumSuperview->height());
        m_controller->albumPageSplitViewDidResizeSubviews();
    });
}

ASMainWindow::~ASMainWindow()
{
    // Takes out both observers at once; the default center outlives the window, and a later
    // notification would otherwise call into a destroyed object.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The bar takes the bottom strip at full width, and the split view and the tabs share the height
// above it. In a content view smaller than the fixed strips, the remainders are held at 0 instead
// of going negative.
void ASMainWindow::layoutContent()
{
    const int width = contentView->width();
    const int height = contentView->height() - ButtonBarHeight;
    designSplitView->setGeometry(0, 0, qMax(0, width - TabStripWidth), qMax(0, height));
    drawerTabsView->setGeometry(qMax(0, width - TabStripWidth), 0, TabStripWidth, qMax(0, height));
    controlBar->setGeometry(0, qMax(0, height), width, ButtonBarHeight);
}

void ASMainWindow::closeEvent(QCloseEvent *event)
{
    // Without a controller there is nobody to ask and the window closes; a refusal ignores the
    // event, which keeps the window open.
    if (!m_controller || m_controller->shouldCloseDocument())
        event->accept();
    else
        event->ignore();
}

void ASMainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && m_controller) {
        // The grid's selection colour depends on whether its window is the key window.
        pageTable->viewport()->update();
        // Losing activation counts as resigning in two cases: no window of the application is
        // active, or the active one is not a tool window.
        if (isActiveWindow())
            m_controller->windowDidBecomeMain();
        else if (!QApplication::activeWindow() || QApplication::activeWindow()->windowType() != Qt::Tool)
            m_controller->windowDidResignMain();  // a floating panel taking the keyboard leaves it main
    }
    QMainWindow::changeEvent(event);
}

void ASMainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (m_controller)
        m_controller->windowDidMove();
}

// Watches the containers without consuming anything: each event still goes on to the base class
// and then to its widget.
bool ASMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == contentView) {
            // The only branch that works without a controller, since the outer layout depends on
            // nothing but the content view's size.
            layoutContent();
        } else if (watched == designSplitView && m_controller) {
            m_controller->adjustDesignSplitViewSubviews();
        } else if (watched == albumPageSplitView && m_controller) {
            // The cast holds because the event type was checked above; the controller gets both
            // the old and the new size.
            const auto *resize = static_cast<QResizeEvent *>(event);
            m_controller->albumPageSplitViewResized(resize->oldSize(), resize->size());
        } else if (watched == designView && m_controller) {
            // The edit area's top view fills the design area.
            for (QWidget *child : designView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                child->setGeometry(designView->rect());
            // Placed after the children have taken the design area's new size.
            m_controller->updateButtonBarPosition();
        } else if (watched == drawerTabsView && m_controller) {
            m_controller->updateDrawerTabPositions();
        }
    } else if (event->type() == QEvent::Move && watched == designView && m_controller) {
        // An area that is shifted at an unchanged size sends no resize, so the button bar has to
        // follow moves as well.
        m_controller->updateButtonBarPosition();
    }
    return QMainWindow::eventFilter(watched, event);
}
