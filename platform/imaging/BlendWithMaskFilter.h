#pragma once
// Blend through a mask: where "inputMaskImage" is white the output is "inputImage", where it is black
// (or transparent, or outside the mask) it is "inputBackgroundImage", and between them a mix:
//   m = clamp(0.2126 r + 0.7152 g + 0.0722 b, 0, 1) of the mask's premultiplied colour (a grey mask's
//       grey, as if laid on black)
//   out = I × m + B × (1 − m), every premultiplied channel
// Extent: the union of the image's and the background's. No other keys.
#include "ImageFilter.h"

class BlendWithMaskFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("BlendWithMask"); }
    QVariantMap defaults() const override { return {}; }
    QStringList imageKeys() const override { return {inputImageKey, backgroundImageKey, maskImageKey}; }
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
