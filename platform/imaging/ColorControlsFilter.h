#pragma once
// Brightness, contrast and saturation, on the colour taken out of premultiplication:
//   luma  = 0.2126 r + 0.7152 g + 0.0722 b
//   c1    = luma + saturation × (c − luma)          saturation about the pixel's own luma
//   c2    = c1 + brightness                         brightness added
//   c'    = clamp((c2 − 0.5) × contrast + 0.5, 0, 1)  contrast about mid-grey
// then premultiplied again; alpha is kept. Keys (defaults): "inputSaturation" (1), "inputBrightness"
// (0), "inputContrast" (1). The neutral values leave every pixel as it was.
#include "ImageFilter.h"

class ColorControlsFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("ColorControls"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    PixelRowFunction pixelRowFunction(const QVariantMap &params) const override;
};
