#pragma once
// The shape colour panel (tool 11): fill colour and fill style (none, solid colour, soft colour, or
// the background colour of text), the soft-fill settings, and the stroke's colour, width and style of
// shapes, text boxes and shapes with text; for a selection of images only, the tint in place of the
// fill.
//
// Shown values come from the first selected graphic; a style, width or stroke switch that differs
// among the selection shows as no item or an empty field. The layout follows the *last* selected
// graphic: soft-fill controls while it has a soft fill, the tint while only images are selected.
//
// Fill style items: none and "Background Color" while the selection's only fill-capable graphics are
// text; none, "Solid Color" and "Soft Color" as soon as another fill-capable graphic is selected.
// "Soft Color" reaches the graphics that are not text; text boxes keep their background as it is.
//
// Soft fill is the graphic's colour mask. Its settings (offset, size, softness, opacity, angle) are
// edited only on graphics that have a soft fill: the model fills in its starting settings for any
// edit of a graphic without one, which would change a graphic the user never gave a soft fill.
// The angle is shown on the circular slider as 450 − the stored angle.
//
// Stroke width: the field and the stepper take widths strictly between 0 and 1000; anything else
// (0, 1000, a text that is no number) is refused, the graphic keeps its width and the field shows it
// again. The stepper steps each graphic by 1 above a width of 1 and by 0.25 at or below it, each
// graphic compared with the width the one before it reached.
//
// Tint: the image effect of kind 3 whose "modifier0" is the amount; 0 removes it, more than 0 adds one
// where there is none, with the tint well's colour.
#include "ASInspectorPanel.h"

#include <QColor>

#include <array>

class ASPanelDragStep;
class ColorWell;
class HUDLabel;
class HUDPopUpButton;
class HUDRadioButton;
class HUDSlider;
class HUDStepper;
class HUDTextField;
class SSCircularSlider;
class QWidget;

class ASShapeColorPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASShapeColorPanel(QObject *parent = nullptr);
    ~ASShapeColorPanel() override;

    static constexpr int PanelWidth = 200;
    // Panel heights by layout type (the window adds the title strip).
    static constexpr int SolidHeight = 69;
    static constexpr int SoftHeight = 200;
    static constexpr int OtherHeight = 41;
    enum LayoutType { OtherLayout = 0, SolidLayout = 1, SoftLayout = 2, TintLayout = 3 };
    enum SoftSetting { SoftOffset = 0, SoftSize, SoftSoftness, SoftOpacity };
    static constexpr qint64 TintKind = 3;

    // A graphic's fill style index (0 none, 1 solid or background, 2 soft), or −1 for a graphic that
    // has none (images, straight lines).
    static int fillStyleIndex(const ASGraphic &graphic);
    LayoutType layoutType() const { return m_layoutType; }

    ColorWell *fillColorWell() const { return m_fillColor; }
    ColorWell *strokeColorWell() const { return m_strokeColor; }
    HUDTextField *strokeSizeField() const { return m_strokeSizeField; }
    HUDStepper *strokeSizeStepper() const { return m_strokeSizeStepper; }
    HUDPopUpButton *strokeStylePopup() const { return m_strokeStylePopup; }
    HUDPopUpButton *fillStylePopup() const { return m_fillStylePopup; }
    HUDRadioButton *softFillTypeCell(int column) const { return m_softFillType[size_t(column)]; }
    HUDSlider *softFillSlider(SoftSetting s) const { return m_softSliders[s]; }
    HUDTextField *softFillField(SoftSetting s) const { return m_softFields[s]; }
    HUDStepper *softFillStepper(SoftSetting s) const { return m_softSteppers[s]; }
    SSCircularSlider *softFillAngleSlider() const { return m_softFillAngleSlider; }
    HUDTextField *softFillAngleField() const { return m_softFillAngleField; }
    QWidget *fillControlsView() const { return m_fillControlsView; }
    QWidget *softFillControlsView() const { return m_softFillControlsView; }
    QWidget *imageTintControlsView() const { return m_imageTintControlsView; }
    ColorWell *imageTintColorWell() const { return m_imageTintColor; }
    HUDSlider *imageTintSlider() const { return m_imageTintSlider; }
    HUDTextField *imageTintField() const { return m_imageTintField; }

    // The actions of the controls.
    void fillColorAction();
    void strokeColorAction();
    void fillStyleAction();
    void strokeWidthFieldAction();
    void strokeWidthStepperAction();
    void strokeStyleAction();
    void imageTintSliderAction();
    void imageTintColorAction();
    void softFillTypeAction();
    // From the slider, field or stepper of a setting.
    enum SoftSender { FromSlider, FromField, FromStepper };
    void softFillSettingAction(SoftSetting setting, SoftSender sender);
    void softFillAngleAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    void showNothing() override;

private:
    void setLayoutType(LayoutType type);
    void setFillStyleItems(bool hasText, bool hasOtherFill);
    void updateImageTintControlsForGraphic(const ASGraphic &graphic);
    void applyStrokeWidths(const std::function<double(double width)> &next);
    void reloadUnlessTyping();

    ColorWell *m_fillColor = nullptr;
    ColorWell *m_strokeColor = nullptr;
    HUDTextField *m_strokeSizeField = nullptr;
    HUDStepper *m_strokeSizeStepper = nullptr;
    HUDPopUpButton *m_strokeStylePopup = nullptr;
    HUDPopUpButton *m_fillStylePopup = nullptr;
    QWidget *m_fillControlsView = nullptr;
    QWidget *m_strokeControlsView = nullptr;
    std::array<HUDRadioButton *, 2> m_softFillType{};
    std::array<HUDSlider *, 4> m_softSliders{};
    std::array<HUDTextField *, 4> m_softFields{};
    std::array<HUDStepper *, 4> m_softSteppers{};
    SSCircularSlider *m_softFillAngleSlider = nullptr;
    HUDTextField *m_softFillAngleField = nullptr;
    QWidget *m_softFillControlsView = nullptr;
    QWidget *m_imageTintControlsView = nullptr;
    ColorWell *m_imageTintColor = nullptr;
    HUDSlider *m_imageTintSlider = nullptr;
    HUDTextField *m_imageTintField = nullptr;
    LayoutType m_layoutType = SolidLayout;
    ASPanelDragStep *m_dragStep = nullptr;
};
