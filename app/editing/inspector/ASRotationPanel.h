#pragma once
// The Rotation panel (tool 4): the selection's rotation on a circular slider and in an editable combo
// box, and two flip buttons. A group member shows its group's rotation; rotations that differ show an
// empty box and the slider at 0.
//
// The slider cuts its angle to whole degrees and snaps to the quarter turns inside open zones (above
// 350 or below 10 to 0, 80–100 to 90, 170–190 to 180, 260–280 to 270; the zone ends themselves stay).
// The box reads its leading number (the degree mark after it is ignored, no number reads 0); outside
// −360 to 360 it beeps and shows the rotation again. An angle equal to the one shown does nothing.
// Otherwise every selected graphic turns to it, a text box leaving in-place editing first, a group as
// one about its centre: one undo step "Set Rotation". A flip button mirrors every selected graphic
// (tag 1 across, any other up and down): one step "Flip", and the panel stays as it is.
#include "ASInspectorPanel.h"

class HUDComboBox;
class QAbstractButton;
class SSCircularSlider;

class ASRotationPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASRotationPanel(QObject *parent = nullptr);
    ~ASRotationPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 70;

    // The slider's angle, cut to whole degrees and snapped to a quarter turn inside its zone.
    static double snappedSliderAngle(double degrees);
    // An angle as the panels show it: "0" or the trimmed "%f" form, then the degree mark U+00BA.
    static QString angleText(double degrees);

    SSCircularSlider *slider() const { return m_rotateSlider; }
    HUDComboBox *comboBox() const { return m_rotateComboBox; }
    QAbstractButton *flipButton(bool horizontal) const { return horizontal ? m_flipHorizontalButton : m_flipVerticalButton; }
    double origFloatValue() const { return m_origFloatValue; }

    void sliderAction();
    void comboBoxAction();
    void flipAction(int tag);

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    void rotateTo(double degrees);

    SSCircularSlider *m_rotateSlider = nullptr;
    HUDComboBox *m_rotateComboBox = nullptr;
    QAbstractButton *m_flipHorizontalButton = nullptr;
    QAbstractButton *m_flipVerticalButton = nullptr;
    double m_origFloatValue = 0.0;
};
