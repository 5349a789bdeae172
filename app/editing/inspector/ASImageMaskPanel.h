#pragma once
// The image-mask panel (tool 7): how the first selected graphic's fill image is laid into its shape,
// as a pop-up of the fill-image scalings (item tags 0 the picture at its own size, 1 tiled, 2 filling
// the shape). A scaling above 2 shows as 2. The choice goes to the first selected graphic only,
// through its undoable setter, without a step name of its own.
#include "ASInspectorPanel.h"

class HUDPopUpButton;

class ASImageMaskPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASImageMaskPanel(QObject *parent = nullptr);
    ~ASImageMaskPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 40;

    // The item tag the pop-up shows for a scaling.
    static int itemTagForScaling(qint64 scaling);

    HUDPopUpButton *scalingPopup() const { return m_maskScalingPopup; }
    void imageMaskToolsAction();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    HUDPopUpButton *m_maskScalingPopup = nullptr;
};
