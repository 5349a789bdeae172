#include "ASMainWindow.h"

#include "ASAlbumTableView.h"
#include "ASDoubleSlider.h"
#include "ASPageGridView.h"
#include "ASAlbumLibraryController.h"
#include "ASWindowController.h"
#include "ControlBar.h"
#include "ImageButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QProgressBar>
#include <QSlider>
#include <QSplitter>

namespace {
QLabel *headerStrip(const QString &title, QWidget *parent)
{
    auto *header = new QLabel(title, parent);
    header->setIndent(6);
    QFont font = header->font();
    font.setPointSizeF(10.0);
    font.setBold(true);
    header->setFont(font);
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

    designSplitView = new QSplitter(Qt::Horizontal, contentView);
    designSplitView->setObjectName(QStringLiteral("designSplitView"));
    designSplitView->setHandleWidth(1);
    designSplitView->setOpaqueResize(true);
    designSplitView->installEventFilter(this);

    albumPageSplitView = plainArea(designSplitView, Qt::white);
    albumPageSplitView->installEventFilter(this);
    albumSuperview = new QWidget(albumPageSplitView);
    pageSuperview = new QWidget(albumPageSplitView);
    albumTableHeader = headerStrip(QStringLiteral("ALBUMS"), albumSuperview);
    pageTableHeader = headerStrip(QStringLiteral("PAGES"), pageSuperview);
    albumTable = new ASAlbumTableView(&controller->library(), albumSuperview);
    pageTable = new ASPageGridView(&controller->library(), pageSuperview);
    albumSplitViewSizeButton = new QWidget(albumSuperview);
    albumSplitViewSizeButton->setFixedSize(15, 15);
    albumSplitViewSizeButton->setCursor(Qt::SizeVerCursor);
    albumSplitViewSizeButton->setToolTip(QStringLiteral("Drag to resize the album list"));
    albumSplitViewSizeButton->installEventFilter(this);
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

    designSplitView->addWidget(albumPageSplitView);
    designSplitView->addWidget(designView);
    designSplitView->addWidget(drawerSuperview);
    designSplitView->setCollapsible(0, false);
    designSplitView->setCollapsible(1, true);
    designSplitView->setCollapsible(2, true);
    designSplitView->setStretchFactor(1, 1);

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
    progressIndicator->setRange(0, 0);
    progressIndicator->setTextVisible(false);
    progressIndicator->setGeometry(0, 8, 16, 14);
    progressIndicator->hide();
    progressText = new QLabel(progressView);
    progressText->setGeometry(20, 0, 160, ButtonBarHeight);
    progressView->resize(180, ButtonBarHeight);
    sliderView = new QWidget(controlBar);
    auto *zoomOut = new QLabel(QStringLiteral("\u2212"), sliderView);
    auto *zoomIn = new QLabel(QStringLiteral("+"), sliderView);
    zoomSlider = new ASDoubleSlider(sliderView);
    zoomSlider->setDoubleRange(1.9, 10.0);  // the positions the zoom operations use
    zoomSlider->setDoubleValue(6.0);
    sliderView->resize(150, ButtonBarHeight);
    zoomOut->setGeometry(0, 0, 14, ButtonBarHeight);
    zoomSlider->setGeometry(16, 5, 118, 20);
    zoomIn->setGeometry(136, 0, 14, ButtonBarHeight);

    connect(graphicsTab, &QAbstractButton::clicked, this, [this] { if (m_controller) m_controller->toggleGraphicsDrawer(graphicsTab); });
    connect(favoritesTab, &QAbstractButton::clicked, this, [this] { if (m_controller) m_controller->toggleFavoritesDrawer(favoritesTab); });
    connect(textTab, &QAbstractButton::clicked, this, [this] { if (m_controller) m_controller->toggleTextDrawer(textTab); });
    connect(designSplitView, &QSplitter::splitterMoved, this, [this] {
        if (m_controller)
            m_controller->designSplitViewDidResizeSubviews();
    });
}

ASMainWindow::~ASMainWindow() = default;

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

bool ASMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == contentView) {
            layoutContent();
        } else if (watched == designSplitView && m_controller) {
            m_controller->adjustDesignSplitViewSubviews();
        } else if (watched == albumPageSplitView && m_controller) {
            const auto *resize = static_cast<QResizeEvent *>(event);
            m_controller->albumPageSplitViewResized(resize->oldSize(), resize->size());
        } else if (watched == designView && m_controller) {
            // The edit area's top view fills the design area.
            for (QWidget *child : designView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                child->setGeometry(designView->rect());
            m_controller->updateButtonBarPosition();
        } else if (watched == drawerTabsView && m_controller) {
            m_controller->updateDrawerTabPositions();
        }
    } else if (event->type() == QEvent::Move && watched == designView && m_controller) {
        m_controller->updateButtonBarPosition();
    } else if (watched == albumSplitViewSizeButton && m_controller) {
        // The size button drags the divider between the album and the page area from outside it.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            m_dragStartY = int(mouse->globalPosition().y());
            m_dragStartHeight = albumSuperview->height();
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                m_controller->setAlbumAreaHeight(m_dragStartHeight + int(mouse->globalPosition().y()) - m_dragStartY);
                return true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_controller->albumPageSplitViewDidResizeSubviews();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
