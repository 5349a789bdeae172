#pragma once
// What a graphic asks of the main inspector: the floating inspector implements it. A graphic reaches
// it through the application context (ASSmartInspector), which is null until the inspector exists.
class ASInspectorHost
{
public:
    virtual ~ASInspectorHost() = default;

    // Switches to the crop tools (first flag) for the image being cropped; the second flag says
    // whether the crop-constraint controls are shown.
    virtual void forceSelectCropTools(bool forceCropTools, bool showConstrainTools) = 0;
    // Moves the inspector under the selected graphics (it stays put while frozen).
    virtual void centerWindowUnderSelectedGraphics() = 0;
};
