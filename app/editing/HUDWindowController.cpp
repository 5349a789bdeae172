/*
 * Runs the floating inspector: it follows the canvas selection, offers the tools that suit it, and
 * swaps their panels in one window. A selection enters through updateFromGraphicView(), is kept in
 * m_selectedGraphics, becomes menu entries in rebuildToolMenus() and reaches the shown panel
 * through updateSelectedTools(). selectToolsWithTag() and collapseButtonAction() move between open
 * and collapsed, keeping m_currTools and m_currToolsTag in step with the view on screen. Frames
 * are held y-down with m_windowOrigin as the master position, and are flipped to y-up just for the
 * HUDWindowPlacement calculations. The inspector mode decides whether a selection change shows,
 * hides or merely enables the window.
 */
#include "HUDWindowController.h"

#include "ASDocument.h"
#include "ASFontPreviewPanel.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASInspectorPanelRegistry.h"
#include "ASSettings.h"
#include "HUDContentView.h"
#include "HUDTextPopUpButton.h"
#include "HUDWindow.h"
#include "ImageButton.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "RunLoop.h"
#include "ScrollView.h"
#include "StringForms.h"
#include "TextContainer.h"
#include "TextView.h"
#include "UndoManager.h"
#include "UserDefaults.h"
#include "View.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace {

using namespace HUDToolTable;

const QString kStandaloneInspectorLocation = QStringLiteral("Standalone Inspector Location");
const QString kSmartInspectorWindowGap = QStringLiteral("Smart Inspector Window Gap");
const QString kToolsActionName = QStringLiteral("inspectorToolsAction:");
constexpr int TextEntryDelay = 500;      // milliseconds after the last keystroke
constexpr int InitialCollapseDelay = 500;

// The heights some panels take whenever they are chosen; the others keep theirs.
int panelHeightForTag(int tag)
{
    switch (tag) {
    case SizeTools:
        return 116;
    case ImageEffectsTools:
        return 40;
    case ShapeColorTools:
        return 69;
    case CropTools:
        return 144;
    default:
        // Zero means no fixed height: selectToolsWithTag() then skips the resize and the view
        // keeps the height it has.
        return 0;
    }
}

// The widget at the top of the chain a menu hangs from (the main window for the menu bar's menus).
QWidget *topOfMenu(QMenu *menu)
{
    QWidget *top = menu;
    while (top->parentWidget())
        top = top->parentWidget();
    return top;
}

}  // namespace

HUDWindowController::HUDWindowController(QObject *parent) : HUDWindowController(ContextualMode, parent) {}

HUDWindowController::HUDWindowController(int mode, QObject *parent)
    : QObject(parent), m_registry(std::make_unique<ASInspectorPanelRegistry>()), m_inspectorMode(mode)
{
    ASInspectorPanelRegistry::registerPanels(*m_registry);
    for (int slot = 0; slot < SlotCount; ++slot)
        m_preferredToolsTags[slot] = initialPreferredTag(PreferredSlot(slot));
    m_textFieldTimer = new RunLoop::Timer(this);
    m_textFieldTimer->setSingleShot(true);
    connect(m_textFieldTimer, &RunLoop::Timer::timeout, this, [this] { textTimerFired(); });
    // A field being typed in commits what it holds before the selection it edits goes.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::SelectionWillChangeNotification, nullptr,
                                                    [this](const Notification &) {
                                                        // The timer's state tells whether an edit is
                                                        // waiting. After Return the timer is stopped while
                                                        // the pending action is still stored, so testing the
                                                        // action instead would run it again here.
                                                        if (m_textFieldTimer->isActive()) {
                                                            m_textFieldTimer->stop();
                                                            textTimerFired();
                                                        }
                                                        for (auto &[tag, panel] : m_panels)
                                                            panel->endTemporaryModes();
                                                    });
    // The main inspector loads its window when it is first shown; the others have theirs at once.
    if (mode != ContextualMode)
        loadWindow();
}

HUDWindowController::~HUDWindowController()
{
    // The observers and delayed calls hold this object, so they go first. The panels then end
    // their temporary modes while the window and their views still exist.
    NotificationCenter::defaultCenter().removeObserver(this);
    RunLoop::cancelPreviousPerformRequests(this);
    for (auto &[tag, panel] : m_panels)
        panel->endTemporaryModes();
    // The panels' views are children of the window, which goes first.
    m_window.reset();
    m_panels.clear();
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
    // m_currTools is null before the first tool and while collapsed; the empty view stands in, so
    // callers get a widget in every state.
    return m_currTools ? m_currTools.data() : m_emptyPanelView;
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

bool HUDWindowController::hasPanel(int tag) const
{
    return m_registry->hasPanel(tag);
}

ASInspectorPanel *HUDWindowController::panel(int tag)
{
    // A panel is made on the first request for its tag and kept until the controller goes, so its
    // state outlasts switching to other tools. A tag the registry makes nothing for gives null and
    // is not stored; callers have to allow for that.
    auto found = m_panels.find(tag);
    if (found != m_panels.end())
        return found->second.get();
    std::unique_ptr<ASInspectorPanel> made = m_registry->createPanel(tag);
    if (!made)
        return nullptr;
    made->setHost(this);
    ASInspectorPanel *panel = made.get();
    m_panels.emplace(tag, std::move(made));
    return panel;
}

void HUDWindowController::loadWindow()
{
    if (m_window)
        return;
    m_window = std::make_unique<HUDWindow>();
    m_mainView = new HUDContentView;
    m_window->setContentView(m_mainView);
    m_window->installEventFilter(this);
    connect(m_mainView, &HUDContentView::outlineChanged, m_window.get(), &HUDWindow::invalidateShadow);
    // The origin can hold fractions that the window cannot. An origin x of 100.4 moves the window
    // to 100, and the signal reports 100; comparing with the rounded origin keeps the 0.4 instead
    // of overwriting it with the window's own echo.
    connect(m_window.get(), &HUDWindow::moved, this, [this](const QPoint &topLeft) {
        // The program's own moves land on the rounded origin; anything else is the user's.
        if (topLeft != m_windowOrigin.toPoint())
            m_windowOrigin = topLeft;
    });
    // Undo and redo while the inspector has the keyboard act on the page.
    auto *undo = new QAction(m_window.get());
    undo->setShortcut(QKeySequence::Undo);
    // A crop under way is finished first, as Return would: undo would take back its open group
    // under a canvas and an inspector still cropping.
    connect(undo, &QAction::triggered, this, [this] {
        if (m_selectedGraphicView)
            m_selectedGraphicView->finishCropInProgress();
        if (UndoManager *manager = windowWillReturnUndoManager(); manager && manager->canUndo())
            manager->undo();
    });
    auto *redo = new QAction(m_window.get());
    redo->setShortcut(QKeySequence::Redo);
    connect(redo, &QAction::triggered, this, [this] {
        if (m_selectedGraphicView)
            m_selectedGraphicView->finishCropInProgress();
        if (UndoManager *manager = windowWillReturnUndoManager(); manager && manager->canRedo())
            manager->redo();
    });
    m_window->addAction(undo);
    m_window->addAction(redo);

    m_titleBarView = new QWidget(m_mainView);
    m_closeHUDButton = new ImageButton(m_titleBarView);
    m_closeHUDButton->setComponentImageString(closeButtonImages(m_inspectorMode));
    m_closeHUDButton->setGeometry(5, (TitleBarHeight - 13) / 2, 13, 13);
    m_closeHUDButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeHUDButton, &ImageButton::clicked, this, [this] { collapseButtonAction(); });
    // Empty until the first selection gives it tools.
    m_toolsPopup = new HUDTextPopUpButton(false, m_titleBarView);
    m_toolsPopup->setEnabled(false);
    m_toolsPopup->setFocusPolicy(Qt::NoFocus);
    // QComboBox emits activated for the user's choice and not for setCurrentIndex(), so
    // selectPopupItem() does not come back through here.
    connect(m_toolsPopup, &QComboBox::activated, this, [this](int index) {
        toolsPopupAction(m_toolsPopup->itemData(index).toInt());
    });
    m_emptyPanelView = new QWidget(m_mainView);
    m_emptyPanelView->resize(EmptyPanelSize);
    m_emptyPanelView->hide();
    m_collapsedView = new QWidget(m_mainView);
    m_collapsedView->resize(CollapsedSize);
    // The window is built in its collapsed form. That is why selectToolsWithTag() treats NoTool
    // like Collapsed and opens up the content view for both.
    m_titleBarView->hide();
    m_mainView->setCollapsed(true);
    m_window->resize(CollapsedSize);

    if (m_inspectorMode != StandaloneMode) {
        NotificationCenter::defaultCenter().addObserver(this, HUDContentView::CollapseInspectorNotification, m_mainView,
                                                        [this](const Notification &) { processDoubleClickInView(); });
        // The main inspector starts collapsed.
        RunLoop::performAfterDelay(this, [this] {
            // A tool may have been chosen during the delay; it is collapsed all the same. An
            // inspector already collapsed is left alone, since collapsing again would recompute
            // its frame from the small one.
            if (m_inspectorMode != StandaloneMode && m_currToolsTag != Collapsed)
                collapseButtonAction();
        }, InitialCollapseDelay);
    }
    moveWindowToOrigin();
}

QRectF HUDWindowController::windowFrame() const
{
    // The position comes from m_windowOrigin and not from the widget, so fractions survive
    // repeated frame changes. Before the window exists the collapsed size is assumed.
    return QRectF(m_windowOrigin, m_window ? QSizeF(m_window->size()) : QSizeF(CollapsedSize));
}

void HUDWindowController::setWindowFrame(const QRectF &frame)
{
    loadWindow();
    m_windowOrigin = frame.topLeft();
    const QSize size = frame.size().toSize();
    if (m_window->size() != size)
        m_window->resize(size);
    // A hidden window gets its resize event only when it is next shown, so HUDWindow would size
    // the content too late. Sizing it here keeps the layout right while hidden.
    m_mainView->resize(size);
    moveWindowToOrigin();
}

double HUDWindowController::flipHeight() const
{
    // The result is the y of the screen's lower edge: a screen at y 200 that is 900 high gives
    // 1100. The canvas window's screen comes first, as the inspector is placed around the canvas.
    // A caller must use one result for flipping a frame both ways, or the frame comes back shifted
    // by the difference.
    const QWidget *anchor = m_selectedGraphicView ? m_selectedGraphicView->window() : m_window.get();
    const QScreen *screen = anchor ? anchor->screen() : nullptr;
    if (!screen)
        return 0;
    const QRect whole = screen->geometry();
    return whole.y() + whole.height();
}

void HUDWindowController::moveWindowToOrigin()
{
    // Without a window the origin is just remembered; loadWindow() applies it as its last step.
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
    // This flag records what the controller asked for. toolsPopupAction() and
    // updateFromGraphicView() read it rather than asking the widget.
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

void HUDWindowController::centreToolsPopup()
{
    // Fitting comes before centring, because the centred x depends on the fitted width.
    m_toolsPopup->fitToTitle();
    const QRect popup = m_toolsPopup->geometry();
    m_toolsPopup->move(HUDWindowPlacement::centredPopupX(m_titleBarView->width(), popup.width()),
                       (TitleBarHeight - popup.height()) / 2);
}

// ---- Switching and collapsing

void HUDWindowController::selectToolsWithTag(int tag)
{
    // Choosing the tool already shown does nothing, not even a refresh. Callers that need new
    // values in the panel call updateSelectedTools() themselves.
    if (tag == m_currToolsTag)
        return;
    loadWindow();
    for (auto &[shown, panel] : m_panels)
        panel->endTemporaryModes();
    ASInspectorPanel *chosen = panel(tag);
    // A tag without a panel still becomes the current tool, with the empty view in its place.
    QWidget *view = chosen ? chosen->view() : m_emptyPanelView;
    // Done the first time a view is shown. setParent() hides a widget, which is one reason for the
    // explicit show() further down.
    if (view->parentWidget() != m_mainView)
        view->setParent(m_mainView);
    if (chosen)
        if (const int height = panelHeightForTag(tag))
            view->resize(view->width(), height);
    // The font preview opens at the size its resize grip last left the window.
    if (chosen && tag == FontPreviewTools)
        view->resize(ASFontPreviewPanel::chosenPanelSize());

    // The top edge and the horizontal centre stay (y-down here, so the top is y itself).
    const double h = flipHeight();
    QRectF frame = View::flipRect(HUDWindowPlacement::switchedFrame(View::flipRect(windowFrame(), h), view->size()), h);
    // A standalone inspector stays where the user put it; the other modes are fitted around the
    // selection and the screen.
    if (m_inspectorMode != StandaloneMode)
        frame = constrainedWindowRect(frame);

    const int old = m_currToolsTag;
    if (old == NoTool || old == Collapsed) {
        m_collapsedView->hide();
        m_mainView->setCollapsed(false);
    }
    if (m_currTools)
        m_currTools->hide();
    setWindowFrame(frame);
    m_titleBarView->setGeometry(0, 0, int(frame.width()), TitleBarHeight);
    m_titleBarView->show();
    centreToolsPopup();
    view->move(0, TitleBarHeight);
    view->show();
    // Both fields are set before the refresh, because updateSelectedTools() finds the panel by
    // m_currToolsTag. They change after the window has its new size, so opening the font preview
    // does not make eventFilter() react to this resize.
    m_currTools = view;
    m_currToolsTag = tag;
    updateSelectedTools();
    // Leaving the effects panel puts the effect knobs back: that comes with the effects panel.
    if (m_inspectorMode == StandaloneMode)
        enableControlsInView(m_mainView, true);
}

void HUDWindowController::collapseButtonAction()
{
    if (m_inspectorMode == StandaloneMode) {
        // Where it was is where the next standalone inspector opens.
        UserDefaults::standardUserDefaults().setString(stringFromPoint(m_windowOrigin), kStandaloneInspectorLocation);
        orderOut();
        emit standaloneInspectorClosed(this);
        return;
    }
    loadWindow();
    // An open non-contextual inspector closes: it goes away, collapsed for its next opening.
    if (m_inspectorMode == NonContextualMode)
        orderOut();
    for (auto &[tag, panel] : m_panels)
        panel->endTemporaryModes();
    const QRectF expanded = windowFrame();
    if (m_currTools) {
        m_currTools->hide();
        m_titleBarView->hide();
        // With no current view, panelHeightChanged(), setWindowHeightKeepingOrigin() and the
        // resize part of eventFilter() leave the collapsed window alone. The view itself stays a
        // child of the content view and is shown again by selectToolsWithTag().
        m_currTools = nullptr;
    }
    // Two frames, as the window system steps through them; the pill keeps the top edge and centre.
    const double h = flipHeight();
    const QRectF first = constrainedWindowRect(View::flipRect(HUDWindowPlacement::collapseFirstFrame(View::flipRect(expanded, h)), h));
    setWindowFrame(first);
    m_mainView->setCollapsed(true);
    m_collapsedView->move(0, 0);
    m_collapsedView->show();
    // y counts down here, so the pill sits one pixel below the first frame's top: 300 becomes 301
    // before constraining.
    setWindowFrame(constrainedWindowRect(QRectF(first.topLeft() + QPointF(0, 1), QSizeF(CollapsedSize))));
    // Without the new tag, reopening the same tool would match m_currToolsTag and
    // selectToolsWithTag() would return at once.
    m_currToolsTag = Collapsed;
}

void HUDWindowController::processDoubleClickInView()
{
    if (m_inspectorMode == StandaloneMode)
        return;
    if (!isCollapsed()) {
        collapseButtonAction();
        return;
    }
    // A tag of 0 or less means there is no tool to open for this selection, and the inspector
    // stays collapsed.
    const int tag = preferredTagForCurrentKind();
    if (tag <= 0)
        return;
    selectPopupItem(tag);
    selectToolsWithTag(tag);
}

// ---- Modes and tools

void HUDWindowController::setInspectorMode(int mode)
{
    // Standalone is settled at construction: such an inspector cannot leave that mode, and no
    // other can enter it. Other values are ignored.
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
    loadWindow();
    // Until a selection brings the tool menus, the chooser names the one tool.
    if (m_toolsPopup->findData(tag) < 0) {
        m_toolsPopup->clear();
        m_toolsPopup->addItem(LocalizedString(titleKey(tag), stringsTable()), tag);
    }
    selectPopupItem(tag);
    selectToolsWithTag(tag);
    // This has to follow selectToolsWithTag(), which enables the controls at its end in standalone
    // mode. They stay disabled until updateFromGraphicView() brings a selection.
    enableControlsInView(m_mainView, false);
    // Set after the switch, because selectToolsWithTag() moves the frame to keep its centre and
    // would shift an origin given earlier.
    setWindowOrigin(origin);
    orderFront();
}

void HUDWindowController::selectPopupItem(int tag)
{
    if (!m_toolsPopup)
        return;
    const int index = m_toolsPopup->findData(tag);
    // A tag that is not offered leaves the chooser as it is.
    if (index < 0)
        return;
    // Blocking the signals also cuts off currentIndexChanged, which normally fits the width, so
    // the fit is called by hand below.
    const QSignalBlocker quiet(m_toolsPopup);
    m_toolsPopup->setCurrentIndex(index);
    m_toolsPopup->fitToTitle();
    centreToolsPopup();
}

void HUDWindowController::toolsPopupAction(int tag)
{
    for (auto &[shown, panel] : m_panels)
        panel->endTemporaryModes();
    // forceOpen() acts in non-contextual mode alone; in the other modes a hidden inspector changes
    // its tool and stays hidden.
    if (!m_windowVisible)
        forceOpen();
    selectPopupItem(tag);
    selectToolsWithTag(tag);
    // The kind of selection was stored by the last rebuildToolMenus(). The choice is remembered
    // for that kind, and NoSlot means it is not remembered at all.
    const PreferredSlot slot = slotToRemember(m_selectedGraphicType, m_selectedGraphicIsCrop, tag);
    if (slot != NoSlot)
        m_preferredToolsTags[slot] = tag;
}

int HUDWindowController::preferredToolsTag(PreferredSlot slot) const
{
    // NoSlot must not be used as an index; it reads as 0, which callers treat as no preferred
    // tool.
    return slot == NoSlot ? 0 : m_preferredToolsTags[slot];
}

int HUDWindowController::preferredTagForCurrentKind() const
{
    int tag = preferredToolsTag(slotToRead(m_selectedGraphicType, m_selectedGraphicIsCrop));
    if (tag <= 0 || !m_toolsPopup || m_toolsPopup->count() == 0)
        return tag;
    // A remembered tool this selection is not offered (its panel is not built yet) gives way to the
    // first tool offered.
    if (m_toolsPopup->findData(tag) < 0)
        tag = m_toolsPopup->itemData(0).toInt();
    return tag;
}

void HUDWindowController::forceOpen()
{
    if (m_inspectorMode != NonContextualMode)
        return;
    // The values and the place are brought up to date before the window is shown, so it does not
    // appear with old contents or jump.
    updateSelectedTools();
    centerWindowUnderSelectedGraphics();
    orderFront();
}

void HUDWindowController::resetAndHide()
{
    m_selectedGraphicView = nullptr;
    // Forgetting the selection makes the next non-empty one count as changed in
    // updateFromGraphicView(), even if it holds the same graphics.
    m_selectedGraphics.clear();
    orderOut();
}

void HUDWindowController::forceSelectCropTools(bool forceCropTools, bool showConstrainTools)
{
    const bool wasForced = m_forceSelectCropTools;
    m_forceSelectCropTools = forceCropTools;
    m_showConstrainTools = showConstrainTools;
    ASInspectorPanel *crop = hasPanel(CropTools) ? panel(CropTools) : nullptr;
    if (forceCropTools) {
        // A request made again while forced (the panel recropping what a double-click asked for)
        // keeps the panel that was shown before the first.
        if (!wasForced)
            m_preForceToolsTag = m_currToolsTag;
        if (crop) {
            // The crop panel learns of its canvas and the constrain choice before the update below
            // brings it up. wasForcedOpen() follows only if the crop tools really became the
            // current ones.
            crop->setSelectedGraphicView(m_selectedGraphicView.data());
            crop->willBeForcedOpen(showConstrainTools);
        }
        if (m_selectedGraphicView)
            updateFromGraphicView(m_selectedGraphicView.data());
        if (crop && m_currToolsTag == CropTools)
            crop->wasForcedOpen();
        return;
    }
    // An inspector collapsed before the crop goes back to its pill.
    if (m_preForceToolsTag == Collapsed && !isCollapsed())
        collapseButtonAction();
}

void HUDWindowController::setWindowHeightKeepingOrigin(ASInspectorPanel *changed, double height)
{
    // Only the panel on screen may size the window; a request from any other panel, or while
    // collapsed, is dropped.
    if (!m_window || !changed || m_currToolsTag != changed->toolTag() || !m_currTools)
        return;
    // The lower edge comes from this old frame: with y 100 and height 300 it lies at 400, so a new
    // height of 350 puts the top at 50. The height passed in includes the title row.
    const QRectF old = windowFrame();
    if (m_currTools->height() != int(height) - TitleBarHeight)
        m_currTools->resize(m_currTools->width(), int(height) - TitleBarHeight);
    // y down: the origin the desktop counts from is the lower edge, which stays.
    QRectF frame(old.x(), old.bottom() - height, m_currTools->width(), height);
    if (m_inspectorMode != StandaloneMode)
        frame = constrainedWindowRect(frame);
    setWindowFrame(frame);
    m_titleBarView->setGeometry(0, 0, int(frame.width()), TitleBarHeight);
    centreToolsPopup();
    if (height > old.height())
        centerWindowUnderSelectedGraphics();
}

void HUDWindowController::setFreezeWindow(bool freeze)
{
    m_freezeWindow = freeze;
}

ASGraphicView *HUDWindowController::selectedGraphicView() const
{
    return m_selectedGraphicView.data();
}

void HUDWindowController::setSelectedGraphicView(ASGraphicView *view)
{
    // Replaces the canvas alone: m_selectedGraphics, the menus and the panel keep their contents
    // until updateFromGraphicView() runs.
    m_selectedGraphicView = view;
}

void HUDWindowController::addTextView(QWidget *editor)
{
    // The edit area hands on the editor of the box that starts editing, a text view.
    if (auto *view = qobject_cast<TextView *>(editor))
        m_textViewArray.append(view);
}

QList<TextView *> HUDWindowController::textViews() const
{
    QList<TextView *> views;
    // An editor destroyed since it was added has become null and is skipped; its entry stays in
    // the array until clearTextViews().
    for (const QPointer<TextView> &view : m_textViewArray)
        if (view)
            views.append(view.data());
    return views;
}

// The text panels show the text selection of the box being edited as it moves.
void HUDWindowController::updateFontTools()
{
    // A text panel that is not on screen needs no update now, because selectToolsWithTag()
    // refreshes a panel when it is shown. The two methods below work the same way.
    if (m_currToolsTag == FontTools)
        updateSelectedTools();
}

void HUDWindowController::updateFontPreviewTools()
{
    if (m_currToolsTag == FontPreviewTools)
        updateSelectedTools();
}

void HUDWindowController::updateTypographyTools()
{
    if (m_currToolsTag == TypographyTools)
        updateSelectedTools();
}

void HUDWindowController::clearTextViews()
{
    m_textViewArray.clear();
}

// ---- Selection intake

void HUDWindowController::updateFromGraphicView(ASGraphicView *view)
{
    m_selectedGraphicView = view;
    const GraphicList selection = view ? view->selectedGraphics(false) : GraphicList();
    const bool changed = selection != m_selectedGraphics;  // by identity, position by position
    // Stored before anything else runs, since the menus, the placement and the panels all read
    // this field. The same graphics in another order have already counted as a change.
    m_selectedGraphics = selection;
    const bool any = !selection.isEmpty();

    if (m_inspectorMode == StandaloneMode) {
        // A selection does not show, hide or move a standalone window. It enables the controls,
        // and losing it disables them while the last values stay visible.
        if (any) {
            rebuildToolMenus();
            enableControlsInView(contentView(), true);
            updateSelectedTools();
        } else {
            enableControlsInView(contentView(), false);
        }
        return;
    }

    // A forced request gets past the non-contextual rule below, so the tool asked for opens even
    // though the selection changed.
    const bool forced = m_forceSelectModifiedShapeTools || m_forceSelectMaskTools || m_forceSelectCropTools
                        || m_forceSelectGroupTools;
    if (m_inspectorMode == NonContextualMode && !forced) {
        // Opened from the Tools menu, it stays open until the selection changes; a refresh of the
        // same selection (the main window coming to the front) leaves it where it is.
        if (changed)
            orderOut();
        else if (m_windowVisible)
            updateSelectedTools();
    } else if (any) {
        centerWindowUnderSelectedGraphics();
        orderFront();
        rebuildToolMenus();
        // Asks the chooser that rebuildToolMenus() has just filled, so the rebuild has to come
        // first.
        const auto offered = [this](int tag) { return m_toolsPopup && m_toolsPopup->findData(tag) >= 0; };
        bool maskForced = false;
        // One request is met per update, in this order. An unmet shape request waits until its
        // tool is offered, while a mask request is dropped at the end of this branch whether or
        // not it was met.
        if (m_forceSelectModifiedShapeTools && offered(ModifiedShapeTools)) {
            selectPopupItem(ModifiedShapeTools);
            selectToolsWithTag(ModifiedShapeTools);
            m_forceSelectModifiedShapeTools = false;
        } else if (m_forceSelectCropTools && offered(CropTools)) {
            // The flag stays until crop mode ends.
            selectPopupItem(CropTools);
            selectToolsWithTag(CropTools);
        } else if (m_forceSelectMaskTools && offered(ImageEffectsTools)) {
            selectPopupItem(ImageEffectsTools);
            selectToolsWithTag(ImageEffectsTools);
            maskForced = true;
        } else if (m_forceSelectGroupTools) {
            if (selection.size() >= 2 && offered(GroupTools)) {
                selectPopupItem(GroupTools);
                selectToolsWithTag(GroupTools);
            } else {
                m_forceSelectGroupTools = false;
            }
        }
        // Needed even after a switch was asked for: when the tool is already on screen,
        // selectToolsWithTag() returns without refreshing it. It also gives the effects panel the
        // new selection before wasForcedOpen() is called.
        updateSelectedTools();
        // Mask Image: the effects panel, shown now, puts the mask effect on the selection.
        if (maskForced)
            panel(ImageEffectsTools)->wasForcedOpen();
        m_forceSelectMaskTools = false;
    } else {
        orderOut();
    }

    if (any) {
        // A group request always leads through the branch above, where the menus were already
        // built, so it returns without building them again.
        if (m_forceSelectGroupTools) {
            m_forceSelectGroupTools = false;
            return;
        }
        // A hidden non-contextual inspector still keeps the Tools menu current.
        rebuildToolMenus();
    } else if (QMenu *menu = toolsMenu()) {
        // actions() returns its list by value, so removing items does not disturb the loop.
        // deleteLater() keeps an action alive if it is still delivering the signal that led here.
        for (QAction *item : menu->actions()) {
            menu->removeAction(item);
            item->deleteLater();
        }
        QAction *none = menu->addAction(LocalizedString(QStringLiteral("No Selection"), stringsTable()));
        none->setEnabled(false);
    }
    m_forceSelectGroupTools = false;
}

void HUDWindowController::rebuildToolMenus()
{
    loadWindow();
    ASGraphicView *canvas = m_selectedGraphicView.data();
    ToolMenuRequest request;
    request.selection = m_selectedGraphics;
    request.canvasCropping = canvas && canvas->croppingImage();
    request.standalone = m_inspectorMode == StandaloneMode;
    request.showGroupTools = ASSettings::ShowGroupHUDWindow.value();
    request.available = [this](int tag) { return hasPanel(tag); };
    const ToolMenu menu = toolMenu(request);
    m_selectedGraphicType = menu.kind;
    m_selectedGraphicIsCrop = menu.isCrop;
    // The user's last choice for this kind of selection, overridden by the crop tools while the
    // canvas is cropping.
    int preferred = preferredToolsTag(slotToRead(menu.kind, menu.isCrop));
    if (request.canvasCropping)
        preferred = CropTools;

    {
        // clear() and addItem() both change the current index; blocked, they do not fit the
        // chooser to each passing title.
        const QSignalBlocker quiet(m_toolsPopup);
        m_toolsPopup->clear();
        for (const ToolItem &item : menu.items)
            m_toolsPopup->addItem(item.title, item.tag);
    }
    m_toolsPopup->setEnabled(!menu.items.isEmpty());
    // The menu object is made once and refilled, so a pointer handed out by
    // contextualMenuForView() stays valid but shows the new entries after each rebuild.
    if (!m_toolsPulldownMenu)
        m_toolsPulldownMenu = std::make_unique<QMenu>();
    m_toolsPulldownMenu->clear();
    m_toolsPulldownMenu->addAction(QStringLiteral(" "))->setEnabled(false);

    QMenu *tools = toolsMenu();
    QList<QAction *> taken;
    if (tools) {
        for (QAction *item : tools->actions()) {
            tools->removeAction(item);
            item->deleteLater();
        }
        // A key another menu of the same window holds stays with it (the earlier menu matches first):
        // the View menu's Actual Size keeps Ctrl+0.
        taken = topOfMenu(tools)->findChildren<QAction *>();
    }
    bool found = false;
    for (const ToolItem &item : menu.items) {
        if (tools) {
            QAction *action = tools->addAction(item.title);
            action->setObjectName(kToolsActionName);
            action->setData(item.tag);
            // The entries removed above are still children of the Tools menu until the event loop
            // deletes them. Without the parent test an old entry would hold its own key and the
            // new one would get none.
            bool free = true;
            for (QAction *other : std::as_const(taken))
                if (other && other->parent() != tools && !item.key.isEmpty() && other->shortcut() == item.key)
                    free = false;
            if (free && !item.key.isEmpty()) {
                action->setShortcut(item.key);
                // The tools answer their keys while the inspector has the keyboard too.
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
        }
        QAction *copy = m_toolsPulldownMenu->addAction(item.title);
        copy->setData(item.tag);
        copy->setShortcut(item.key);
        copy->setShortcutVisibleInContextMenu(true);
        // Copied by value for the connection, because item belongs to the local menu, which is
        // gone by the time the user picks an entry.
        const int tag = item.tag;
        connect(copy, &QAction::triggered, this, [this, tag] { toolsPopupAction(tag); });
        // The crop tools do not count as found, so once cropping ends the inspector moves on to
        // the preferred tool. During a crop preferred is CropTools itself, and
        // selectToolsWithTag() then sees no change.
        if (item.tag == m_currToolsTag && item.tag != CropTools)
            found = true;
    }

    if (found) {
        if (m_currToolsTag >= 2)
            selectPopupItem(m_currToolsTag);
    } else if (m_currToolsTag >= 2) {
        // The current tool is no longer offered. The remembered tool replaces it, or the first
        // entry if that is not offered either.
        if (m_toolsPopup->findData(preferred) < 0 && m_toolsPopup->count() > 0)
            preferred = m_toolsPopup->itemData(0).toInt();
        selectPopupItem(preferred);
        selectToolsWithTag(preferred);
    }
}

QMenu *HUDWindowController::contextualMenuForView(QWidget *)
{
    // Rebuilt for each request, so the entries match the stored selection. The controller keeps
    // ownership of the menu it returns.
    rebuildToolMenus();
    return m_toolsPulldownMenu.get();
}

void HUDWindowController::updateSelectedTools()
{
    // With an empty selection the panel keeps its last values. The lookup below uses m_panels
    // directly, so a refresh does not create a panel.
    if (m_currToolsTag < 2 || m_selectedGraphics.isEmpty())
        return;
    auto found = m_panels.find(m_currToolsTag);
    if (found != m_panels.end())
        found->second->updateFromGraphicView(m_selectedGraphicView.data());
}

void HUDWindowController::updateRotateFlipTools()
{
    if (m_currToolsTag == RotateFlipTools)
        updateSelectedTools();
}

void HUDWindowController::enableControlsInView(QWidget *view, bool enable)
{
    if (!view)
        return;
    // The search goes through all levels and so includes hidden panels that were shown before. Qt
    // disables a widget's children along with it, which is why the close button's ancestors have
    // to be skipped too.
    for (QWidget *child : view->findChildren<QWidget *>()) {
        // The close button and what holds it stay on: a standalone inspector can always be closed.
        if (child == m_closeHUDButton || child->isAncestorOf(m_closeHUDButton))
            continue;
        child->setEnabled(enable);
        child->update();
    }
}

// ---- Placement

void HUDWindowController::centerWindowUnderSelectedGraphics()
{
    // Freezing stops this move alone; switching tools or changing a panel's height still places
    // the window through constrainedWindowRect().
    if (m_selectedGraphics.isEmpty() || m_freezeWindow || m_inspectorMode == StandaloneMode)
        return;
    // Only the position is taken from the constrained frame; the size stays as it is.
    setWindowOrigin(constrainedWindowRect(windowFrame()).topLeft());
}

QRectF HUDWindowController::constrainedWindowRect(const QRectF &frame) const
{
    ASGraphicView *canvas = m_selectedGraphicView.data();
    QWidget *canvasWindow = canvas ? canvas->window() : nullptr;
    QScreen *screen = canvasWindow ? canvasWindow->screen() : nullptr;
    // Without a canvas on a screen there is nothing to place against, and the frame comes back
    // unchanged.
    if (!screen)
        return frame;
    const double h = flipHeight();
    HUDWindowPlacement::Surroundings around;
    around.gap = double(UserDefaults::standardUserDefaults().integerForKey(kSmartInspectorWindowGap));
    // The scroll view gives the part of the page the user can see, whereas the canvas inside it
    // may be far larger.
    const QWidget *area = canvas->enclosingScrollView();
    if (!area)
        area = canvas;
    around.area = View::flipRect(QRectF(area->mapToGlobal(QPoint(0, 0)), QSizeF(area->size())), h);
    if (!m_selectedGraphics.isEmpty()) {
        // A null rectangle united with another gives the other, so the first graphic sets the
        // bounds and the page's origin is not drawn in.
        QRectF bounds;
        if (const GraphicPtr cropped = canvas->croppingImage()) {
            bounds = cropped->shadowDrawingBoundsWithHandles(true);
        } else {
            for (const GraphicPtr &graphic : m_selectedGraphics)
                bounds = bounds.united(graphic->shadowDrawingBoundsWithHandles(true));
        }
        // Page units become canvas pixels, then screen pixels, and are flipped last, so all the
        // rectangles handed over share one y-up system.
        const QRectF pixels = canvas->pageToViewTransform().mapRect(bounds).translated(QPointF(canvas->mapToGlobal(QPoint(0, 0))));
        around.selection = View::flipRect(pixels, h);
    }
    // The usable screen area leaves out docks and task bars, but it is flipped with the height of
    // the whole screen like the rest.
    around.screen = View::flipRect(QRectF(screen->availableGeometry()), h);
    return View::flipRect(HUDWindowPlacement::constrainedWindowRect(View::flipRect(frame, h), around), h);
}

void HUDWindowController::panelHeightChanged(ASInspectorPanel *changed)
{
    if (!m_window || !changed || m_currToolsTag != changed->toolTag() || !m_currTools)
        return;
    // The panel has already sized its view and the window follows. Unlike
    // setWindowHeightKeepingOrigin(), this holds the top: y 100 and height 300 growing to 350
    // moves the lower edge from 400 to 450 before constraining.
    const QRectF old = windowFrame();
    const double height = m_currTools->height() + TitleBarHeight;
    // The width is compared as well, since a panel may change that alone.
    if (qFuzzyCompare(height, old.height()) && m_currTools->width() == old.width())
        return;
    // y down: the top edge is y itself, so keeping it needs no arithmetic.
    QRectF frame(old.x(), old.y(), m_currTools->width(), height);
    if (m_inspectorMode != StandaloneMode)
        frame = constrainedWindowRect(frame);
    setWindowFrame(frame);
    m_titleBarView->setGeometry(0, 0, int(frame.width()), TitleBarHeight);
    centreToolsPopup();
    if (height > old.height())
        centerWindowUnderSelectedGraphics();
}

// ---- Text entry and keys

void HUDWindowController::deferTextEntry(QLineEdit *field, std::function<void()> action)
{
    if (!field || !action)
        return;
    // The field may be destroyed during the wait; the guarded pointer then turns null and
    // textTimerFired() drops the action.
    QPointer<QLineEdit> guarded(field);
    connect(field, &QLineEdit::textEdited, this, [this, guarded, action] {
        m_pendingField = guarded;
        m_pendingAction = action;
        // Each keystroke restarts the wait: keys at 0, 300 and 600 ms lead to one action, at 1100
        // ms.
        m_textFieldTimer->start(TextEntryDelay);
    });
    // Return acts at once; the wait under way has nothing left to do.
    connect(field, &QLineEdit::returnPressed, this, [this, guarded] {
        // Return in one field must not cancel an edit that is waiting in another.
        if (m_pendingField == guarded)
            m_textFieldTimer->stop();
    });
}

void HUDWindowController::textTimerFired()
{
    // The action is taken out and the fields cleared before it runs, so if it changes the
    // selection and the observer comes back here, it is not run twice.
    std::function<void()> action = std::move(m_pendingAction);
    m_pendingAction = nullptr;
    if (!m_pendingField || !action)
        return;
    m_pendingField = nullptr;
    // True only while the action runs, which sets a timed commit apart from one made with Return.
    m_textChangeInvokedByTimer = true;
    action();
    m_textChangeInvokedByTimer = false;
}

UndoManager *HUDWindowController::windowWillReturnUndoManager() const
{
    // Null without a canvas or a document; the undo and redo actions test for it and then do
    // nothing.
    ASDocument *document = m_selectedGraphicView ? m_selectedGraphicView->document() : nullptr;
    return document ? document->undoManager() : nullptr;
}

double HUDWindowController::convertValueToPixels(double value)
{
    // With unit type 0 a value of 1.5 becomes 108; a type other than 0 and 1 leaves the value
    // unchanged.
    switch (ASSettings::UnitsType.value()) {
    case 0:
        return value * 72.0;
    case 1:
        return value * PointsPerCentimetre;
    default:
        return value;
    }
}

QString HUDWindowController::stripTrailingZerosFromString(const QString &text)
{
    // Text made only of zeros is returned whole, as trimming would leave nothing. "12.500" becomes
    // "12.5" and "3.000" becomes "3". "0.00" contains a point, so it is trimmed, and gives "0".
    bool allZeros = true;
    for (QChar c : text)
        allZeros = allZeros && c == QLatin1Char('0');
    if (text.isEmpty() || allZeros)
        return text;
    QString trimmed = text;
    while (trimmed.endsWith(QLatin1Char('0')))
        trimmed.chop(1);
    if (trimmed.endsWith(QLatin1Char('.')))
        trimmed.chop(1);
    return trimmed;
}

bool HUDWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // The font preview's resize grip sizes the window; the title row and the panel follow it.
    if (m_window && watched == m_window.get() && event->type() == QEvent::Resize && m_currTools
        && m_currToolsTag == FontPreviewTools) {
        // For the font preview the window leads and the panel follows; for other panels the window
        // is sized from the view. The event is not consumed, so HUDWindow still resizes its
        // content.
        const QSize size = m_window->size();
        m_titleBarView->setGeometry(0, 0, size.width(), TitleBarHeight);
        centreToolsPopup();
        m_currTools->resize(size.width(), std::max(0, size.height() - TitleBarHeight));
    }
    // Keys no control of the inspector took act on the page: arrows nudge, Delete deletes.
    if (m_window && watched == m_window.get() && event->type() == QEvent::KeyPress && m_selectedGraphicView) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The canvas gets a copy with the same key, modifiers, text and repeat state. Returning
        // true ends the original here, so the window does not handle the key as well. Without a
        // canvas the key takes its normal course.
        QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(m_selectedGraphicView.data(), &forwarded);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
