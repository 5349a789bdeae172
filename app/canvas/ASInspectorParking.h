#pragma once
// Keeps the main inspector out of the way while a modal question or sheet about the selection is up:
// parked, it is ordered out and neither the canvases nor the graphics can reach it, so nothing the
// sheet does shows in it half-done. Restoring puts it back and lets it read a canvas's selection
// afresh. Parking twice keeps the first one's inspector; restoring when nothing is parked does nothing.
class ASGraphicView;
class ASGraphicViewClient;
class ASInspectorHost;

class ASInspectorParking
{
public:
    void park();
    // `view` may be null: the inspector is then put back without being told of a selection.
    void restore(ASGraphicView *view);
    bool isParked() const { return m_parked; }

private:
    ASGraphicViewClient *m_inspector = nullptr;
    ASInspectorHost *m_host = nullptr;
    bool m_parked = false;
};
