#pragma once
// The placeholder panel (tool 21, titled "Image" for shapes and text boxes): a box that is on while
// the first selected graphic is a smart-template placeholder. A click hands the selection to the
// canvas's placeholder definition with the box in the state it had: on, the graphics stop being
// placeholders; off, the canvas asks for the kind (text boxes) or opens the settings sheet.
#include "ASInspectorPanel.h"

class HUDCheckbox;

class ASPlaceholderPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASPlaceholderPanel(QObject *parent = nullptr);
    ~ASPlaceholderPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 30;

    HUDCheckbox *placeholderCheckbox() const { return m_placeholderCheckbox; }
    void placeholderToolsAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    void setControlsEnabled(bool enabled) override;

private:
    HUDCheckbox *m_placeholderCheckbox = nullptr;
};
