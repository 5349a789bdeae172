#pragma once
// What a graphic and the canvas ask of the main inspector: the floating inspector implements it. They
// reach it through the application context (ASSmartInspector), which is null until the inspector
// exists. The requests to open a panel are kept until the inspector next takes in the selection.
class ASInspectorHost
{
public:
    virtual ~ASInspectorHost() = default;

    // Switches to the crop tools (first flag) for the image being cropped; the second flag says
    // whether the crop-constraint controls are shown.
    virtual void forceSelectCropTools(bool forceCropTools, bool showConstrainTools) = 0;
    // Opens the shape-modifier panel (after a polygon, gear or star is placed), the effects panel on
    // its mask effect (after an image is masked) or the group panel (after a member click selected its
    // whole group) at the next intake.
    virtual void forceSelectModifiedShapeTools(bool) {}
    virtual void forceSelectMaskTools(bool) {}
    virtual void forceSelectGroupTools(bool) {}
    // Whether the inspector has the mask tools that forceSelectMaskTools opens (Mask Image waits
    // disabled until it does).
    virtual bool offersMaskTools() const { return false; }
    // Moves the inspector under the selected graphics (it stays put while frozen).
    virtual void centerWindowUnderSelectedGraphics() = 0;
};
