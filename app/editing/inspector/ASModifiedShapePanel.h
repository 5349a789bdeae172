#pragma once
// The shape-modifier panel (tool 18, titled by the first selected shape's modifier): a slider over the
// first shape's range of its first modifier (sides of a polygon, points of a star, teeth of a gear)
// and the value it shows, "-" while the selected shapes differ. The slider's value cut to a whole
// number toward zero goes to every selected shape, which keeps it within its own range: one undo step
// "Modify Shape" per click or per drag (a drag acts when the mouse goes up).
#include "ASInspectorPanel.h"

class HUDLabel;
class HUDSlider;

class ASModifiedShapePanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASModifiedShapePanel(QObject *parent = nullptr);
    ~ASModifiedShapePanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 36;

    HUDSlider *slider() const { return m_modifiedShapeSlider; }
    HUDLabel *valueText() const { return m_modifiedShapeValueText; }
    void modifiedShapeToolsAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    HUDSlider *m_modifiedShapeSlider = nullptr;
    HUDLabel *m_modifiedShapeValueText = nullptr;
};
