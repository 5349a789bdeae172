#pragma once
// The floating inspector, as the graphics and the page document reach it. The panel itself comes
// later; these bodies keep the state the callers set, and the inspector overrides them.
#include "ASGraphicViewClient.h"
#include "ASInspectorHost.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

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
    // opens; a standalone inspector stays on one tool where the user left it. The window and its
    // panels come with the inspector itself; until then these keep the state its callers rely on.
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
    // Collapses or expands the inspector; a standalone one closes instead, leaving its place in
    // "Standalone Inspector Location" (standaloneInspectorClosed).
    virtual void collapseButtonAction();
    bool isCollapsed() const { return m_collapsed; }
    // Only a non-contextual main inspector: opens under the selection, in front.
    virtual void forceOpen();
    // Forgets the canvas and the selection and hides.
    virtual void resetAndHide();
    bool isWindowVisible() const { return m_windowVisible; }
    QPointF windowOrigin() const { return m_windowOrigin; }
    virtual void setWindowOrigin(const QPointF &origin) { m_windowOrigin = origin; }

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

    virtual void orderOut() { m_windowVisible = false; }
    virtual void orderFront() { m_windowVisible = true; }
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
