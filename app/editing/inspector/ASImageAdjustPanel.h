#pragma once
// The image adjustment panel (tool 8): brightness, contrast, hue, saturation, sharpness and exposure
// of the selected graphics' pictures (each −100 to 100, 0 unchanged), a button that resets all six
// (the original image), and whether the graphic is a placeholder.
//
// Shown: the first selected graphic's values (a mixed selection is not marked). Each slider snaps to
// 0 within 5 of it; beside it two step buttons move every selected graphic's own value by one. A
// sharpness slider moved within the same whole number changes nothing. A drag of a slider is one
// undo step, named after its adjustment.
//
// The placeholder box hands the selection to the canvas's placeholder definition, with its sheets.
#include "ASInspectorPanel.h"

#include <array>

class ASCompImageButton;
class ASPanelDragStep;
class HUDCheckbox;
class HUDSlider;
class HUDTextField;

class ASImageAdjustPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASImageAdjustPanel(QObject *parent = nullptr);
    ~ASImageAdjustPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 200;
    enum Adjustment { Brightness = 0, Contrast, Hue, Saturation, Sharpness, Exposure };
    static constexpr int AdjustmentCount = 6;
    // The step buttons' tags: 1000 × (2 × adjustment + 1) steps down, the next thousand up.
    static int stepTag(Adjustment adjustment, int direction);

    HUDSlider *slider(Adjustment a) const { return m_sliders[a]; }
    HUDTextField *field(Adjustment a) const { return m_fields[a]; }
    ASCompImageButton *stepButton(Adjustment a, int direction) const { return m_stepButtons[a][direction > 0 ? 1 : 0]; }
    ASCompImageButton *originalImageButton() const { return m_originalImageButton; }
    HUDCheckbox *placeholderCheckbox() const { return m_imagePlaceholderCheckbox; }
    void placeholderToolsAction();

    void sliderAction(Adjustment adjustment);
    void stepAction(int tag);
    void originalImageAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    void setControlsEnabled(bool enabled) override;

private:
    void showValue(Adjustment adjustment, double value);

    std::array<HUDSlider *, AdjustmentCount> m_sliders{};
    std::array<HUDTextField *, AdjustmentCount> m_fields{};
    std::array<std::array<ASCompImageButton *, 2>, AdjustmentCount> m_stepButtons{};
    ASCompImageButton *m_originalImageButton = nullptr;
    HUDCheckbox *m_imagePlaceholderCheckbox = nullptr;
    ASPanelDragStep *m_dragStep = nullptr;
};
