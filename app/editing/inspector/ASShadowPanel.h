#pragma once
// The shadow panel (tool 6): the selected graphics' drop shadow on or off, its offset, blur,
// strength, direction and colour.
//
// Shown values come from the first graphic; a type, offset, blur or strength that differs shows as
// the mixed box or an empty field. Graphics whose shadow is of the kind the panel does not switch
// (type 2) hide the box behind a note. The offset and blur sliders reach 30 and 100; a larger value
// typed into the field is stored all the same and the slider shows its end.
//
// Strength is 100 − 100 × the shadow's alpha (the drawn colour has the opacity 1 − alpha); a chosen
// strength is stored half a percent off where binary fractions would read back one less (43 is
// stored as 0.575). Values below 0, and strengths above 100, change nothing. The direction is shown
// on the circular slider as 450 − the azimuth.
#include "ASInspectorPanel.h"

#include <array>

class ASPanelDragStep;
class ColorWell;
class HUDCheckbox;
class HUDLabel;
class HUDSlider;
class HUDStepper;
class HUDTextField;
class SSCircularSlider;

class ASShadowPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASShadowPanel(QObject *parent = nullptr);
    ~ASShadowPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 150;
    static constexpr int OffsetSliderReach = 30;
    static constexpr int BlurSliderReach = 100;
    enum Setting { Offset = 0, Blur, Strength };
    enum Sender { FromSlider, FromField, FromStepper };

    HUDCheckbox *shadowCheckbox() const { return m_shadowCheckbox; }
    HUDLabel *shadowColorText() const { return m_shadowColorText; }
    HUDSlider *slider(Setting s) const { return m_sliders[s]; }
    HUDTextField *field(Setting s) const { return m_fields[s]; }
    HUDStepper *stepper(Setting s) const { return m_steppers[s]; }
    SSCircularSlider *angleSlider() const { return m_shadowAngleSlider; }
    HUDTextField *angleField() const { return m_shadowAngleField; }
    ColorWell *colorWell() const { return m_shadowColor; }

    void checkboxAction();
    void settingAction(Setting setting, Sender sender);
    void angleAction();
    void colorAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    HUDCheckbox *m_shadowCheckbox = nullptr;
    HUDLabel *m_shadowColorText = nullptr;
    std::array<HUDSlider *, 3> m_sliders{};
    std::array<HUDTextField *, 3> m_fields{};
    std::array<HUDStepper *, 3> m_steppers{};
    SSCircularSlider *m_shadowAngleSlider = nullptr;
    HUDTextField *m_shadowAngleField = nullptr;
    ColorWell *m_shadowColor = nullptr;
    ASPanelDragStep *m_dragStep = nullptr;
};
