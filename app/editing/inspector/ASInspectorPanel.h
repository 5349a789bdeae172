#pragma once
// The base of the inspector's panels. A panel shows one group of settings of the graphics selected on
// a page canvas (size and place, rotation, colour, shadow, …) in its controls and edits them from its
// controls' actions. The inspector makes its panels from the registry (ASInspectorPanelRegistry) by
// their tool tags, one file per panel in this folder.
//
// Binding: a panel is a client of the canvas whose selection it shows (ASGraphicViewClient). It keeps
// the canvas without owning it, guarded, so a canvas that goes away leaves the panel with none rather
// than with a pointer to nothing. What a panel shows and edits is always the canvas's selection as it
// is at that moment: its unlocked graphics, in selection order. updateFromGraphicView binds the panel
// to a canvas and shows its selection; update shows the bound canvas's selection again (after a change
// of a selected graphic). A panel without a canvas, or with nothing selected, shows nothing: its
// controls are off.
//
// Changes: a panel changes graphics only through applyChange, which makes the whole change, however
// many graphics it reaches, one undo step on the page's undo manager, named from "UndoStrings". A
// change that changes nothing leaves no step; one made while the page has no undo manager still
// changes the graphics.
//
// Host: the inspector that shows the panel (ASInspectorPanelHost). It defers the typing of the
// panel's fields (each keystroke restarts a half-second wait after which the field's action runs, the
// host saying meanwhile that the action came from the wait), sizes its window when the panel changes
// its height, and converts the user's display unit. A panel without a host acts at once.
#include "ASGraphicViewClient.h"
#include "GraphicPtr.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class ASGraphic;
class ASGraphicView;
class ASInspectorPanel;
class QLineEdit;
class QWidget;
class TextView;
class UndoManager;

class ASInspectorPanelHost
{
public:
    virtual ~ASInspectorPanelHost() = default;
    // Whether the action running now was sent by a field's deferred entry rather than by Return.
    virtual bool textChangeInvokedByTimer() const = 0;
    // Each keystroke in the field restarts the wait; when it ends, action runs once.
    virtual void deferTextEntry(QLineEdit *field, std::function<void()> action) = 0;
    // The panel's view took a new height; the window follows, keeping its top edge.
    virtual void panelHeightChanged(ASInspectorPanel *panel) = 0;
    // Whether the panel is in a standalone inspector.
    virtual bool isStandaloneInspector() const = 0;
    // The crop panel's layouts: the window's height now, and a new height that keeps the window's
    // origin (its lower edge) where the other panels keep its top edge; the panel's view follows.
    virtual double windowHeight() const { return 0; }
    virtual void setWindowHeightKeepingOrigin(ASInspectorPanel *, double) {}
    // The panel ended what it drove (a crop): the inspector takes in the canvas's selection again.
    virtual void updateInspectorFromGraphicView(ASGraphicView *) {}
    // The editors of the text boxes being edited in place, which the text panels act on instead of
    // the selected boxes; none while nothing is edited.
    virtual QList<TextView *> textViews() const { return {}; }
    // Switches the inspector to another tool's panel, as choosing it in the tools pop-up does.
    virtual void showTool(int) {}
};

class ASInspectorPanel : public QObject, public ASGraphicViewClient
{
    Q_OBJECT
public:
    explicit ASInspectorPanel(int toolTag, QObject *parent = nullptr);
    ~ASInspectorPanel() override;

    // The tool tag the inspector knows the panel by (its tool-tag table).
    int toolTag() const { return m_toolTag; }
    // The panel's view, made on first use; it belongs to whoever shows it (the inspector window), the
    // panel only watches it.
    QWidget *view();

    // ---- Binding (ASGraphicViewClient) ----
    ASGraphicView *selectedGraphicView() const override;
    void setSelectedGraphicView(ASGraphicView *view) override;
    // Binds the panel to the canvas and shows its selection.
    void updateFromGraphicView(ASGraphicView *view) override;

    // The unlocked graphics selected on the bound canvas, in selection order; empty without a canvas.
    GraphicList selectedGraphics() const;
    // Shows the selection of the bound canvas in the controls, or turns them off when there is none.
    void update();
    // How many times the controls were filled from a selection (the tests watch it).
    int updateCount() const { return m_updateCount; }

    // Changes every selected graphic with `change` as one undo step named by the "UndoStrings" entry
    // `actionKey` (an empty key names no step), and shows the result unless told not to; answers
    // whether there was a selection to change.
    bool applyChange(const QString &actionKey, const std::function<void(ASGraphic &)> &change, bool refresh = true);

    // Ends what the panel turned on for the moment (perspective knobs): the selection or the tool is
    // about to change, or the inspector goes.
    virtual void endTemporaryModes() {}

    // The canvas forces the panel open (a crop began, or Mask Image was chosen): told before the
    // inspector shows it, with whether its optional tools are offered, and once it is shown; the
    // crop panel and the effects panel (which then puts the mask effect on) answer.
    virtual void willBeForcedOpen(bool showOptionalTools) { (void)showOptionalTools; }
    virtual void wasForcedOpen() {}

    void setHost(ASInspectorPanelHost *host) { m_host = host; }
    ASInspectorPanelHost *host() const { return m_host; }

protected:
    // The panel's controls, made once.
    virtual QWidget *makeView() = 0;
    // Fills the controls from a selection that is never empty.
    virtual void showSelection(const GraphicList &selection) = 0;
    // Turns the controls on or off; off while there is nothing to show.
    virtual void setControlsEnabled(bool enabled);
    // Clears what the controls show when there is no selection (nothing by default).
    virtual void showNothing() {}
    // Whether the action running now came from a field's deferred entry.
    bool textChangeInvokedByTimer() const { return m_host && m_host->textChangeInvokedByTimer(); }
    // The field's typing is deferred through the host; without one only Return acts.
    void deferTextEntry(QLineEdit *field, std::function<void()> action);
    // Names the undo step being built on the page's undo manager after an "UndoStrings" entry.
    void setUndoActionName(const QString &actionKey) const;
    UndoManager *undoManager() const;

private:
    int m_toolTag;
    ASInspectorPanelHost *m_host = nullptr;
    QPointer<ASGraphicView> m_canvas;
    QPointer<QWidget> m_view;
    int m_updateCount = 0;
};
