#pragma once
// The transparency panel (tool 5): one slider from opaque (0) to clear (1) for the selected graphics'
// overall opacity; an image crop (a shape or text box filled with a picture) takes the same value for
// its picture too. The field beside the slider only shows the value as a percentage: typing into it
// is not offered, since the slider's value is a fraction and a typed "50" would read as fifty times
// clear.
//
// Shown: the first graphic's transparency (for an image crop the larger of its picture's and its
// own); a selection whose values differ shows 0. A drag of the slider is one undo step.
#include "ASInspectorPanel.h"

class ASPanelDragStep;
class HUDSlider;
class HUDTextField;

class ASTransparencyPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASTransparencyPanel(QObject *parent = nullptr);
    ~ASTransparencyPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 36;

    HUDSlider *transparencySlider() const { return m_transparencySlider; }
    HUDTextField *transparencyField() const { return m_transparencyField; }
    void transparencyToolsAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    HUDSlider *m_transparencySlider = nullptr;
    HUDTextField *m_transparencyField = nullptr;
    ASPanelDragStep *m_dragStep = nullptr;
};
