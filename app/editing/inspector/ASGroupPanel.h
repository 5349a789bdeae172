#pragma once
// The Group panel (tool 20): picks one member of the selected group. The pop-up keeps its first two
// rows and lists the selected graphics by their type names after them (row tag = place in the
// selection + 1); choosing one selects it alone. The check box asks not to be offered the panel
// again ("Show Group HUD Window" off while it is on).
#include "ASInspectorPanel.h"

class HUDCheckbox;
class HUDPopUpButton;

class ASGroupPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASGroupPanel(QObject *parent = nullptr);
    ~ASGroupPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 56;

    HUDPopUpButton *groupSelectPopup() const { return m_groupSelectPopup; }
    HUDCheckbox *groupSelectCheckbox() const { return m_groupSelectCheckbox; }
    void popupAction(int index);
    void checkboxAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    HUDPopUpButton *m_groupSelectPopup = nullptr;
    HUDCheckbox *m_groupSelectCheckbox = nullptr;
};
