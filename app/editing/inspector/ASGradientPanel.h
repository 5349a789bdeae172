#pragma once
// The gradient panel (tool 13): the gradient kind of the selected graphics' fill, its two colours,
// its centre, the size of its centre and its angle.
//
// Kinds: the first cell is no gradient, and stands for fill types 0 and 1 alike, so choosing it takes
// the fill away altogether (fill type 0), a solid colour included; the other two cells are fill types
// 2 and 3. The angle snaps to the eight compass directions within 5 degrees (47 becomes 45, 357
// becomes 0; 52 stays). The centre slider runs the other way from the stored centre (1 − centre).
// A value the selection does not share shows as 0; the kind then shows as the first cell.
#include "ASInspectorPanel.h"

#include <array>

class ASCompImageButton;
class ASPanelDragStep;
class ColorWell;
class HUDRadioButton;
class HUDSlider;
class SSCircularSlider;

class ASGradientPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASGradientPanel(QObject *parent = nullptr);
    ~ASGradientPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 110;

    HUDRadioButton *typeCell(int cell) const { return m_typeCells[size_t(cell)]; }
    int selectedTypeCell() const;
    ColorWell *leftColorWell() const { return m_leftGradientColor; }
    ColorWell *rightColorWell() const { return m_rightGradientColor; }
    HUDSlider *centerSlider() const { return m_gradientCenterSlider; }
    HUDSlider *sizeSlider() const { return m_gradientSizeSlider; }
    SSCircularSlider *angleSlider() const { return m_gradientAngleSlider; }
    ASCompImageButton *swapButton() const { return m_gradientColorSwapButton; }

    void typeAction();
    void leftColorAction();
    void rightColorAction();
    void centerAction();
    void sizeAction();
    void angleAction();
    void swapAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    // Ends in-place text editing of a selected box first, so its new look shows.
    bool applyGradientChange(const QString &actionKey, const std::function<void(ASGraphic &)> &change, bool refresh);

    std::array<HUDRadioButton *, 3> m_typeCells{};
    ColorWell *m_leftGradientColor = nullptr;
    ColorWell *m_rightGradientColor = nullptr;
    HUDSlider *m_gradientCenterSlider = nullptr;
    HUDSlider *m_gradientSizeSlider = nullptr;
    SSCircularSlider *m_gradientAngleSlider = nullptr;
    ASCompImageButton *m_gradientColorSwapButton = nullptr;
    ASPanelDragStep *m_dragStep = nullptr;
};
