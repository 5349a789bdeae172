#pragma once
// The line colour panel (tool 12): stroke colour, width and dash style of lines and open curves, and
// the arrowheads at their two ends (type and size).
//
// Shown values come from the first selected line; a width, style, arrow type or arrow size that
// differs among the selection shows as an empty field, no item, or "-" in that end's size field. A
// size field shows four times the size of its end, as a whole number.
//
// Width: as in the shape colour panel, only widths strictly between 0 and 1000 are taken; the
// stepper steps every line towards the stepper's own value (by 1 above 1, by 0.25 at or below it).
#include "ASInspectorPanel.h"

#include <array>

class ColorWell;
class HUDPopUpButton;
class HUDStepper;
class HUDTextField;

class ASLineColorPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASLineColorPanel(QObject *parent = nullptr);
    ~ASLineColorPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 96;
    static constexpr int ArrowTypeCount = 12;

    ColorWell *strokeColorWell() const { return m_lineStrokeColor; }
    HUDTextField *strokeSizeField() const { return m_lineStrokeSizeField; }
    HUDStepper *strokeSizeStepper() const { return m_lineStrokeSizeStepper; }
    HUDPopUpButton *strokeStylePopup() const { return m_lineStrokeStylePopup; }
    // End 1 is the start of the line, end 2 its end.
    HUDPopUpButton *endpointPopup(int end) const { return m_endpointPopups[size_t(end - 1)]; }
    HUDStepper *endpointStepper(int end) const { return m_endpointSteppers[size_t(end - 1)]; }
    HUDTextField *endpointSizeField(int end) const { return m_endpointSizeFields[size_t(end - 1)]; }

    void strokeColorAction();
    void strokeWidthFieldAction();
    void strokeWidthStepperAction();
    void strokeStyleAction();
    void endpointTypeAction(int end);
    void endpointSizeAction(int end);

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    void showNothing() override;

private:
    ColorWell *m_lineStrokeColor = nullptr;
    HUDTextField *m_lineStrokeSizeField = nullptr;
    HUDStepper *m_lineStrokeSizeStepper = nullptr;
    HUDPopUpButton *m_lineStrokeStylePopup = nullptr;
    std::array<HUDPopUpButton *, 2> m_endpointPopups{};
    std::array<HUDStepper *, 2> m_endpointSteppers{};
    std::array<HUDTextField *, 2> m_endpointSizeFields{};
};
