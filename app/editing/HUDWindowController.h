#pragma once
// The floating inspector: a frameless dark tool window (HUDWindow) whose content view (HUDContentView)
// draws the frame, holding a title bar row (the tools pop-up and the close button) over the panel of
// the shown tool, or the collapsed pill alone. It shows one tool panel at a time for the graphics
// selected on a page canvas.
//
// Modes: 0 contextual, which follows the selection (shown under it while something is selected,
// hidden otherwise; its button collapses it); 1 the main inspector not contextual, hidden on a
// selection change and opened by the Tools menu (its button closes and collapses it); 2 standalone,
// on one tool where the user left it, never moved to the selection, its controls off while nothing is
// selected (its button discards it, leaving its place in "Standalone Inspector Location").
//
// Intake (updateFromGraphicView): the canvas's unlocked selection is classified into a selection kind
// and the tools of that kind fill the tools pop-up, the contextual pull-down and, for the main
// inspector, the application's Tools menu (HUDToolTable); the panel shown stays when it is offered,
// else the kind's remembered tool is shown. Tools without a panel in this build are left out of the
// menus. A collapsed inspector stays collapsed. Requests from the canvas (the force flags) open a
// particular panel at the next intake.
//
// Shown state (selectedToolsTag): 0 nothing yet, 1 collapsed, 2 and up a panel. The window is the
// panel plus a 20-point title bar, keeping its top edge and horizontal centre on every switch and
// collapse; a contextual inspector is placed by constrainedWindowRect (HUDWindowPlacement). The
// window origin is its top-left corner on the screen (kept as given, to the fraction of a point; a
// drag of the window updates it). The main inspector loads its window on first use, the others at
// once, and starts collapsed half a second after loading.
//
// Deferred entry: the panels' text fields act half a second after the last keystroke (on the run
// loop's clock), marked as sent by the timer so the panel leaves the typed text alone; Return acts at
// once. Keys the inspector's controls do not take go to the canvas, and undo and redo in the
// inspector act on the page.
#include "ASGraphicViewClient.h"
#include "ASInspectorHost.h"
#include "ASInspectorPanel.h"
#include "GraphicPtr.h"
#include "HUDToolTable.h"
#include "HUDWindowPlacement.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>

#include <array>
#include <map>
#include <memory>

class ASGraphicView;
class ASInspectorPanelRegistry;
class HUDContentView;
class HUDTextPopUpButton;
class HUDWindow;
class ImageButton;
class QLineEdit;
class QMenu;
class QWidget;
class TextView;
class UndoManager;
namespace RunLoop {
class Timer;
}

class HUDWindowController : public QObject,
                            public ASInspectorHost,
                            public ASGraphicViewClient,
                            public ASInspectorPanelHost
{
    Q_OBJECT
public:
    explicit HUDWindowController(QObject *parent = nullptr);
    ~HUDWindowController() override;

    // ---- Modes, as the application controller drives them ----
    enum InspectorMode { ContextualMode = 0, NonContextualMode = 1, StandaloneMode = 2 };
    HUDWindowController(int mode, QObject *parent);
    int inspectorMode() const { return m_inspectorMode; }
    // Switches the main inspector between contextual and not (a standalone one stays as it is).
    virtual void setInspectorMode(int mode);
    // The application's Tools menu, which the main inspector fills with its tools.
    virtual void setToolsMenu(QMenu *menu);
    QMenu *toolsMenu() const;
    // A standalone inspector's one tool and its window's place (top-left corner, screen
    // coordinates); its controls are off until something is selected, and it comes to the front.
    virtual void setStandaloneToolTag(int tag, const QPointF &origin);
    // The tool a standalone inspector was made with (saved as its "ToolTag").
    int toolTag() const { return m_toolTag; }
    // The user chose a tool (pop-up, pull-down, Tools menu): opens a closed main inspector, shows the
    // tool and remembers it for the selection's kind.
    virtual void toolsPopupAction(int tag);
    // The tag shown: 0 nothing yet, 1 collapsed, else the panel's.
    virtual int selectedToolsTag() const { return m_currToolsTag; }
    // Shows the panel of the tag (nothing when it is shown already), sizing the window around it.
    void selectToolsWithTag(int tag);
    // The title bar's button: collapses a contextual inspector; closes (hides and collapses) the main
    // one that is not contextual; discards a standalone one (standaloneInspectorClosed).
    virtual void collapseButtonAction();
    bool isCollapsed() const { return m_currToolsTag < 2; }
    // Only a non-contextual main inspector: brought up to date, under the selection, in front.
    virtual void forceOpen();
    // Forgets the canvas and the selection and hides.
    virtual void resetAndHide();
    bool isWindowVisible() const { return m_windowVisible; }
    QPointF windowOrigin() const { return m_windowOrigin; }
    virtual void setWindowOrigin(const QPointF &origin);

    // ---- The window
    static constexpr int TitleBarHeight = 20;
    static constexpr QSize CollapsedSize{40, 19};
    // The body shown for a tool whose panel this build does not have yet.
    static constexpr QSize EmptyPanelSize{200, 116};
    HUDWindow *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    HUDContentView *contentView();
    QWidget *titleBarView();
    // The shown tool's panel view (the empty body for a tool without a panel).
    QWidget *panelView();
    HUDTextPopUpButton *toolsPopup();
    ImageButton *closeButton();
    static QString closeButtonImages(int mode);
    // The panel of a tag, made on first use; null for a tag without one.
    ASInspectorPanel *panel(int tag);
    bool hasPanel(int tag) const;
    // The panels this inspector makes its tools' views from.
    ASInspectorPanelRegistry &panelRegistry() { return *m_registry; }

    // ---- Selection and tools ----
    // Takes the canvas's selection and shows, hides, places and refreshes the inspector.
    void updateFromGraphicView(ASGraphicView *view) override;
    // Classifies the selection and rebuilds the pop-up, the pull-down and the Tools menu.
    void rebuildToolMenus();
    // The tools as the canvas's contextual menu offers them (a blank title row first).
    QMenu *contextualMenuForView(QWidget *view) override;
    int selectedGraphicType() const { return m_selectedGraphicType; }
    bool selectedGraphicIsCrop() const { return m_selectedGraphicIsCrop; }
    const GraphicList &selectedGraphics() const { return m_selectedGraphics; }
    // The tool remembered for a kind of selection.
    int preferredToolsTag(HUDToolTable::PreferredSlot slot) const;
    // Refreshes the shown panel (nothing while collapsed or with nothing selected).
    virtual void updateSelectedTools();
    void updateRotateFlipTools() override;
    // The text tools, for the selection inside the text box being edited; they come with their panels.
    virtual void updateFontTools();
    virtual void updateFontPreviewTools();
    virtual void updateTypographyTools();
    // The editors of the text box being edited, which the text tools act on.
    virtual void addTextView(QWidget *editor);
    virtual void clearTextViews();

    // Requests from the canvas, carried out at the next intake. The crop request acts at once: a
    // crop beginning shows the crop panel (remembering the panel shown before), one ending collapses
    // an inspector that was collapsed before it began.
    void forceSelectCropTools(bool forceCropTools, bool showConstrainTools) override;
    int preForceToolsTag() const { return m_preForceToolsTag; }
    bool offersMaskTools() const override { return hasPanel(HUDToolTable::ImageEffectsTools); }
    void forceSelectModifiedShapeTools(bool force) override { m_forceSelectModifiedShapeTools = force; }
    void forceSelectMaskTools(bool force) override { m_forceSelectMaskTools = force; }
    void forceSelectGroupTools(bool force) override { m_forceSelectGroupTools = force; }
    bool forcesCropTools() const { return m_forceSelectCropTools; }
    bool showsConstrainTools() const { return m_showConstrainTools; }

    // ---- Placement ----
    // Moves the window to where constrainedWindowRect puts it (not while frozen, not standalone).
    void centerWindowUnderSelectedGraphics() override;
    // The window frame (Qt's screen coordinates, y down) moved by the placement rule; unchanged
    // without a canvas on a screen.
    QRectF constrainedWindowRect(const QRectF &frame) const;
    virtual void setFreezeWindow(bool freeze);
    bool freezeWindow() const { return m_freezeWindow; }

    virtual void orderOut();
    virtual void orderFront();
    void orderOutForGesture() override { orderOut(); }

    // The canvas the inspector edits the selection of, not owned; the canvas clears it when it goes.
    ASGraphicView *selectedGraphicView() const override;
    void setSelectedGraphicView(ASGraphicView *view) override;

    // ---- Text entry and keys ----
    bool textChangeInvokedByTimer() const override { return m_textChangeInvokedByTimer; }
    void deferTextEntry(QLineEdit *field, std::function<void()> action) override;
    void panelHeightChanged(ASInspectorPanel *panel) override;
    bool isStandaloneInspector() const override { return m_inspectorMode == StandaloneMode; }
    double windowHeight() const override { return windowFrame().height(); }
    void setWindowHeightKeepingOrigin(ASInspectorPanel *panel, double height) override;
    void updateInspectorFromGraphicView(ASGraphicView *view) override { updateFromGraphicView(view); }
    QList<TextView *> textViews() const override;
    void showTool(int tag) override { toolsPopupAction(tag); }
    // The page's undo manager, or none without a canvas: undo in the inspector acts on the page.
    UndoManager *windowWillReturnUndoManager() const;
    // Points per display unit of "Units Type": 72 inches, 28.3464567 centimetres, 1 points.
    static double convertValueToPixels(double value);
    static constexpr double PointsPerCentimetre = 28.3464567;
    // A "%f" number without its trailing zeros, and without the decimal point when that ends it
    // ("45.000000" is "45", "12.500000" is "12.5"); empty and all-zero texts come back unchanged.
    static QString stripTrailingZerosFromString(const QString &text);
    // Turns every control of the view on or off; the close button stays on.
    void enableControlsInView(QWidget *view, bool enable);

signals:
    void standaloneInspectorClosed(HUDWindowController *inspector);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadWindow();
    void moveWindowToOrigin();
    // The window's frame as Qt has it (top-left origin, y down) and setting it.
    QRectF windowFrame() const;
    void setWindowFrame(const QRectF &frame);
    // Frames in y-up coordinates of the screen the window is placed on, and back.
    double flipHeight() const;
    void processDoubleClickInView();
    void centreToolsPopup();
    void textTimerFired();
    int preferredTagForCurrentKind() const;
    void selectPopupItem(int tag);

    std::unique_ptr<HUDWindow> m_window;
    HUDContentView *m_mainView = nullptr;
    QWidget *m_titleBarView = nullptr;
    HUDTextPopUpButton *m_toolsPopup = nullptr;
    ImageButton *m_closeHUDButton = nullptr;
    QWidget *m_collapsedView = nullptr;
    QWidget *m_emptyPanelView = nullptr;
    std::unique_ptr<QMenu> m_toolsPulldownMenu;

    std::unique_ptr<ASInspectorPanelRegistry> m_registry;
    std::map<int, std::unique_ptr<ASInspectorPanel>> m_panels;
    QList<QPointer<TextView>> m_textViewArray;

    bool m_forceSelectModifiedShapeTools = false;
    bool m_forceSelectMaskTools = false;
    bool m_forceSelectCropTools = false;
    bool m_forceSelectGroupTools = false;
    bool m_showConstrainTools = false;
    int m_preForceToolsTag = 0;
    int m_inspectorMode = ContextualMode;
    QPointer<ASGraphicView> m_selectedGraphicView;
    GraphicList m_selectedGraphics;
    int m_selectedGraphicType = 0;
    bool m_selectedGraphicIsCrop = false;
    QPointer<QWidget> m_currTools;
    int m_currToolsTag = 0;
    QPointer<QObject> m_toolsMenu;  // a QMenu
    int m_toolTag = 0;
    std::array<int, HUDToolTable::SlotCount> m_preferredToolsTags{};
    RunLoop::Timer *m_textFieldTimer = nullptr;
    QPointer<QLineEdit> m_pendingField;
    std::function<void()> m_pendingAction;
    bool m_textChangeInvokedByTimer = false;
    bool m_freezeWindow = false;
    bool m_windowVisible = false;
    QPointF m_windowOrigin;
};
