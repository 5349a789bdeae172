#pragma once
// Hue rotation: the colour (out of premultiplication) goes to a YIQ-like space, its chroma (I, Q)
// turns by "inputAngle" radians (default 0) about the grey axis, and it comes back:
//   Y = 0.299 r + 0.587 g + 0.114 b,  I = 0.596 r − 0.274 g − 0.322 b,  Q = 0.211 r − 0.523 g + 0.312 b
//   I' = I cos θ − Q sin θ,  Q' = I sin θ + Q cos θ
// Brightness Y is kept, greys stay grey, a half turn sends each hue to its complement (red toward
// cyan). The result is clamped to [0, 1] and premultiplied again; alpha is kept.
#include "ImageFilter.h"

class HueAdjustFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("HueAdjust"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    PixelRowFunction pixelRowFunction(const QVariantMap &params) const override;
};
