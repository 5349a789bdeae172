#pragma once
// The Curved Text panel (tool 22): text set on a circle or a spiral. It shows the first selected
// box's settings: the starting angle on the circular slider and as text (0 to 359 and the degree
// mark), the text outside or inside the curve, circle or spiral, and the spiral's rate; a change goes
// to every selected text box as one undo step ("Curved Text Settings"). The angle is taken in whole
// degrees, the fraction cut off.
#include "ASInspectorPanel.h"

class HUDLabel;
class HUDRadioButton;
class HUDSlider;
class SSCircularSlider;

class ASCurvedTextPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASCurvedTextPanel(QObject *parent = nullptr);
    ~ASCurvedTextPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 112;
    static constexpr double MinSpiralRate = 0.0;
    static constexpr double MaxSpiralRate = 1.0;

    // The angle as the panel shows it: 360 and more come down by 360 once, 1 to 359 show as they are,
    // anything else as 0; the degree mark follows.
    static QString angleText(qint64 degrees);

    SSCircularSlider *angleSlider() const { return m_curvedTextSlider; }
    HUDLabel *angleLabel() const { return m_curvedTextSliderValueText; }
    HUDRadioButton *outsideButton() const { return m_outsideButton; }
    HUDRadioButton *insideButton() const { return m_insideButton; }
    HUDRadioButton *circleButton() const { return m_circleButton; }
    HUDRadioButton *spiralButton() const { return m_spiralButton; }
    HUDSlider *spiralRateSlider() const { return m_spiralRateSlider; }

    enum Control { AngleSlider, InsideOutside, CircleSpiral, SpiralRate };
    void curvedTextToolsAction(Control control);

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    SSCircularSlider *m_curvedTextSlider = nullptr;
    HUDLabel *m_curvedTextSliderValueText = nullptr;
    HUDRadioButton *m_outsideButton = nullptr;
    HUDRadioButton *m_insideButton = nullptr;
    HUDRadioButton *m_circleButton = nullptr;
    HUDRadioButton *m_spiralButton = nullptr;
    HUDSlider *m_spiralRateSlider = nullptr;
};
