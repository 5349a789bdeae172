#include "HUDWindowController.h"

#include "HUDContentView.h"
#include "HUDTextPopUpButton.h"
#include "HUDWindow.h"
#include "ImageButton.h"
#include "NotificationCenter.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QMenu>

HUDWindowController::HUDWindowController(QObject *parent) : QObject(parent) {}

HUDWindowController::HUDWindowController(int mode, QObject *parent) : QObject(parent), m_inspectorMode(mode)
{
    // The main inspector loads its window when it is first shown; the others have theirs at once.
    if (mode != ContextualMode)
        loadWindow();
}

HUDWindowController::~HUDWindowController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

// ---- The window

QString HUDWindowController::closeButtonImages(int mode)
{
    return mode == ContextualMode ? QStringLiteral("HUDMinimizeButton|HUDMinimizeButton1") : QStringLiteral("HUDCloseButton|HUDCloseButton1");
}

HUDWindow *HUDWindowController::window()
{
    loadWindow();
    return m_window.get();
}

HUDContentView *HUDWindowController::contentView()
{
    loadWindow();
    return m_mainView;
}

QWidget *HUDWindowController::titleBarView()
{
    loadWindow();
    return m_titleBarView;
}

QWidget *HUDWindowController::panelView()
{
    loadWindow();
    return m_panelView;
}

HUDTextPopUpButton *HUDWindowController::toolsPopup()
{
    loadWindow();
    return m_toolsPopup;
}

ImageButton *HUDWindowController::closeButton()
{
    loadWindow();
    return m_closeHUDButton;
}

void HUDWindowController::loadWindow()
{
    if (m_window)
        return;
    m_window = std::make_unique<HUDWindow>();
    m_mainView = new HUDContentView;
    m_window->setContentView(m_mainView);
    connect(m_mainView, &HUDContentView::outlineChanged, m_window.get(), &HUDWindow::invalidateShadow);
    connect(m_window.get(), &HUDWindow::moved, this, [this](const QPoint &topLeft) {
        // The program's own moves land on the rounded origin; anything else is the user's.
        if (topLeft != m_windowOrigin.toPoint())
            m_windowOrigin = topLeft;
    });

    m_titleBarView = new QWidget(m_mainView);
    m_closeHUDButton = new ImageButton(m_titleBarView);
    m_closeHUDButton->setComponentImageString(closeButtonImages(m_inspectorMode));
    m_closeHUDButton->setGeometry(5, (TitleBarHeight - 13) / 2, 13, 13);
    m_closeHUDButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeHUDButton, &ImageButton::clicked, this, [this] { collapseButtonAction(); });
    // The tools come with the tool menus; until then the chooser has nothing to offer.
    m_toolsPopup = new HUDTextPopUpButton(false, m_titleBarView);
    m_toolsPopup->setEnabled(false);
    m_panelView = new QWidget(m_mainView);
    m_panelView->resize(EmptyPanelSize);
    m_collapsedView = new QWidget(m_mainView);
    m_collapsedView->resize(CollapsedSize);

    if (m_inspectorMode != StandaloneMode)
        NotificationCenter::defaultCenter().addObserver(this, HUDContentView::CollapseInspectorNotification, m_mainView,
                                                        [this](const Notification &) { processDoubleClickInView(); });
    layOutWindow();
    moveWindowToOrigin();
}

void HUDWindowController::layOutWindow()
{
    if (!m_window)
        return;
    const QSize old = m_window->size();
    const QSize size = m_collapsed ? CollapsedSize : QSize(m_panelView->width(), m_panelView->height() + TitleBarHeight);
    m_titleBarView->setVisible(!m_collapsed);
    m_panelView->setVisible(!m_collapsed);
    m_collapsedView->setVisible(m_collapsed);
    if (m_mainView->isCollapsed() != m_collapsed)
        m_mainView->setCollapsed(m_collapsed);
    if (size == old)
        return;
    // The top edge stays, and so does the horizontal centre (a shown window only; a new one is placed
    // by its origin).
    if (m_window->testAttribute(Qt::WA_Resized) && !old.isEmpty())
        m_windowOrigin.setX(m_windowOrigin.x() + (old.width() - size.width()) / 2);
    m_window->resize(size);
    m_titleBarView->setGeometry(0, 0, size.width(), TitleBarHeight);
    m_panelView->move(0, TitleBarHeight);
    m_collapsedView->move(0, 0);
    // The chooser sits in the middle of the title bar, an odd difference leaving it half a point left.
    const QRect popup = m_toolsPopup->geometry();
    m_toolsPopup->move(int(size.width() - popup.width()) / 2, (TitleBarHeight - popup.height()) / 2);
    moveWindowToOrigin();
}

void HUDWindowController::moveWindowToOrigin()
{
    if (m_window)
        m_window->move(m_windowOrigin.toPoint());
}

void HUDWindowController::setWindowOrigin(const QPointF &origin)
{
    m_windowOrigin = origin;
    moveWindowToOrigin();
}

void HUDWindowController::orderOut()
{
    m_windowVisible = false;
    if (m_window)
        m_window->hide();
}

void HUDWindowController::orderFront()
{
    m_windowVisible = true;
    loadWindow();
    m_window->show();
    m_window->raise();
}

void HUDWindowController::processDoubleClickInView()
{
    if (!m_collapsed) {
        collapseButtonAction();
        return;
    }
    // Collapsed: back to the tool shown last, when there is one.
    if (m_selectedToolsTag >= 2)
        toolsPopupAction(m_selectedToolsTag);
}

// ---- Modes and tools

void HUDWindowController::setInspectorMode(int mode)
{
    if (m_inspectorMode == StandaloneMode || (mode != ContextualMode && mode != NonContextualMode))
        return;
    m_inspectorMode = mode;
    if (m_closeHUDButton)
        m_closeHUDButton->setComponentImageString(closeButtonImages(mode));
}

void HUDWindowController::setToolsMenu(QMenu *menu)
{
    m_toolsMenu = menu;
}

QMenu *HUDWindowController::toolsMenu() const
{
    return qobject_cast<QMenu *>(m_toolsMenu.data());
}

void HUDWindowController::setStandaloneToolTag(int tag, const QPointF &origin)
{
    m_toolTag = tag;
    toolsPopupAction(tag);
    setWindowOrigin(origin);
    orderFront();
}

void HUDWindowController::toolsPopupAction(int tag)
{
    m_selectedToolsTag = tag;
    m_collapsed = false;
    layOutWindow();
}

void HUDWindowController::collapseButtonAction()
{
    if (m_inspectorMode == StandaloneMode) {
        // Where it was is where the next standalone inspector opens.
        UserDefaults::standardUserDefaults().setString(stringFromPoint(m_windowOrigin), QStringLiteral("Standalone Inspector Location"));
        orderOut();
        emit standaloneInspectorClosed(this);
        return;
    }
    // An open non-contextual inspector closes: it goes away, collapsed for its next opening.
    if (m_inspectorMode == NonContextualMode && !m_collapsed)
        orderOut();
    m_collapsed = !m_collapsed;
    layOutWindow();
}

void HUDWindowController::forceOpen()
{
    if (m_inspectorMode != NonContextualMode)
        return;
    m_collapsed = false;
    layOutWindow();
    orderFront();
}

void HUDWindowController::resetAndHide()
{
    m_selectedGraphicView = nullptr;
    orderOut();
}

void HUDWindowController::forceSelectCropTools(bool forceCropTools, bool showConstrainTools)
{
    m_forceCropTools = forceCropTools;
    m_showConstrainTools = showConstrainTools;
}

void HUDWindowController::setFreezeWindow(bool freeze)
{
    m_freezeWindow = freeze;
}
