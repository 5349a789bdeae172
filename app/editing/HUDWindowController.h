#pragma once
// The floating inspector, as the graphics and the page document reach it, with its window: a
// frameless dark tool window (HUDWindow) whose content view (HUDContentView) draws the frame, holding
// a title bar row (the tools pop-up and the close button) over the panel of the shown tool, or the
// collapsed pill alone. The panels come later: until a tool has its panel, the window shows an empty
// body of EmptyPanelSize under its title bar.
//
// The window follows the controller's state: orderFront/orderOut show and hide it, the window origin
// is its top-left corner on the screen (kept as given, to the fraction of a point; a drag of the
// window updates it), and collapsing or expanding resizes it keeping its top edge and its horizontal
// centre. A double click on the window's background (ASCollapseInspectorNotification from its own
// content view) does what the title bar's button does to an expanded main inspector (collapse it, or
// close a non-contextual one) and expands a collapsed one to the tool it showed last; a standalone
// inspector ignores it. The main inspector loads its window on first use, the others at once.
// Following the selection and placing the window under it come with the selection intake.
#include "ASGraphicViewClient.h"
#include "ASInspectorHost.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>

#include <memory>

class HUDContentView;
class HUDTextPopUpButton;
class HUDWindow;
class ImageButton;
class QMenu;

class QWidget;

class HUDWindowController : public QObject, public ASInspectorHost, public ASGraphicViewClient
{
    Q_OBJECT
public:
    explicit HUDWindowController(QObject *parent = nullptr);
    ~HUDWindowController() override;

    // ---- Modes, as the application controller drives them ----
    // The main inspector is contextual (it follows the selection) or a plain panel the Tools menu
    // opens; a standalone inspector stays on one tool where the user left it.
    enum InspectorMode { ContextualMode = 0, NonContextualMode = 1, StandaloneMode = 2 };
    HUDWindowController(int mode, QObject *parent);
    int inspectorMode() const { return m_inspectorMode; }
    // Switches the main inspector between contextual and not (a standalone one stays as it is).
    virtual void setInspectorMode(int mode);
    // The application's Tools menu, which the main inspector fills with its tools.
    virtual void setToolsMenu(QMenu *menu);
    QMenu *toolsMenu() const;
    // A standalone inspector's one tool and its window's place (top-left corner, screen
    // coordinates); the window comes to the front there.
    virtual void setStandaloneToolTag(int tag, const QPointF &origin);
    int toolTag() const { return m_toolTag; }
    // Shows the tool's panel.
    virtual void toolsPopupAction(int tag);
    virtual int selectedToolsTag() const { return m_selectedToolsTag; }
    // The title bar's button: collapses or expands a contextual inspector; closes (hides and
    // collapses) an open non-contextual one and expands it again when collapsed; a standalone one
    // closes instead, leaving its place in "Standalone Inspector Location" (standaloneInspectorClosed).
    virtual void collapseButtonAction();
    bool isCollapsed() const { return m_collapsed; }
    // Only a non-contextual main inspector: opens under the selection, in front.
    virtual void forceOpen();
    // Forgets the canvas and the selection and hides.
    virtual void resetAndHide();
    bool isWindowVisible() const { return m_windowVisible; }
    QPointF windowOrigin() const { return m_windowOrigin; }
    virtual void setWindowOrigin(const QPointF &origin);

    // ---- The window
    static constexpr int TitleBarHeight = 20;
    static constexpr QSize CollapsedSize{40, 19};
    static constexpr QSize EmptyPanelSize{200, 116};
    // The window, loaded on first use.
    HUDWindow *window();
    bool isWindowLoaded() const { return m_window != nullptr; }
    HUDContentView *contentView();
    QWidget *titleBarView();
    // Where the shown tool's panel goes (the empty body until panels come).
    QWidget *panelView();
    HUDTextPopUpButton *toolsPopup();
    ImageButton *closeButton();
    // The component images of the close button for a mode.
    static QString closeButtonImages(int mode);

signals:
    void standaloneInspectorClosed(HUDWindowController *inspector);

public:

    // Switches to the crop tools (first flag) for the image being cropped; the second flag says
    // whether the crop-constraint controls are shown.
    void forceSelectCropTools(bool forceCropTools, bool showConstrainTools) override;
    bool forcesCropTools() const { return m_forceCropTools; }
    bool showsConstrainTools() const { return m_showConstrainTools; }

    // Moves the inspector under the selected graphics (it stays put while frozen).
    void centerWindowUnderSelectedGraphics() override {}
    // While frozen the inspector keeps its place and does not follow the selection.
    virtual void setFreezeWindow(bool freeze);
    bool freezeWindow() const { return m_freezeWindow; }

    virtual void orderOut();
    virtual void orderFront();
    // Shows the tools for the selection of the canvas (or none).
    void updateFromGraphicView(ASGraphicView *view) override { (void)view; }
    // Refreshing the tool panel shown (19 is the crop tools) for the selection as it moves.
    virtual void updateSelectedTools() {}
    // The text tools, for the selection inside the text box being edited.
    virtual void updateFontTools() {}
    virtual void updateFontPreviewTools() {}
    virtual void updateTypographyTools() {}
    // The editors of the text box being edited, which the text tools act on.
    virtual void addTextView(QWidget *editor) { (void)editor; }
    virtual void clearTextViews() {}

    // The canvas the inspector edits the selection of, not owned; the canvas clears it when it goes.
    ASGraphicView *selectedGraphicView() const override { return m_selectedGraphicView; }
    void setSelectedGraphicView(ASGraphicView *view) override { m_selectedGraphicView = view; }

private:
    void loadWindow();
    // Shows the title bar and panel, or the pill, and sizes the window to them.
    void layOutWindow();
    void moveWindowToOrigin();
    void processDoubleClickInView();

    std::unique_ptr<HUDWindow> m_window;
    HUDContentView *m_mainView = nullptr;
    QWidget *m_titleBarView = nullptr;
    HUDTextPopUpButton *m_toolsPopup = nullptr;
    ImageButton *m_closeHUDButton = nullptr;
    QWidget *m_collapsedView = nullptr;
    QWidget *m_panelView = nullptr;

    int m_inspectorMode = ContextualMode;
    QPointer<QObject> m_toolsMenu;  // a QMenu; held as an object so this header needs no widgets
    int m_toolTag = 0;
    int m_selectedToolsTag = 0;
    bool m_collapsed = true;
    bool m_windowVisible = false;
    QPointF m_windowOrigin;
    bool m_forceCropTools = false;
    bool m_showConstrainTools = false;
    bool m_freezeWindow = false;
    ASGraphicView *m_selectedGraphicView = nullptr;
};
