#pragma once
// The floating inspector, as the graphics and the page document reach it. The panel itself comes
// later; these bodies keep the state the callers set, and the inspector overrides them.
#include "ASGraphicViewClient.h"
#include "ASInspectorHost.h"

#include <QObject>

class QWidget;

class HUDWindowController : public QObject, public ASInspectorHost, public ASGraphicViewClient
{
    Q_OBJECT
public:
    explicit HUDWindowController(QObject *parent = nullptr);
    ~HUDWindowController() override;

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

    virtual void orderOut() {}
    // Shows the tools for the selection of the canvas (or none).
    virtual void updateFromGraphicView(ASGraphicView *view) { (void)view; }
    // The tool panel shown (19 is the crop tools) and refreshing it for the selection as it moves.
    virtual int selectedToolsTag() const { return 0; }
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
    bool m_forceCropTools = false;
    bool m_showConstrainTools = false;
    bool m_freezeWindow = false;
    ASGraphicView *m_selectedGraphicView = nullptr;
};
