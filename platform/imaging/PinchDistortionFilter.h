#pragma once
// Pinch: pulls the pixels inside a circle toward its centre, as documented for a pinch distortion
// with "inputCenter" (default (150, 150)), "inputRadius" (default 300) and "inputScale" (default 0.5;
// 0 changes nothing). A point at distance d < radius samples the input at radius × (d / radius)^(1 /
// (1 + scale)) in the same direction, so the middle is shrunk and the rim stays in place; scales of −1
// or less count as −0.99. The extent is the input's.
#include "ImageFilter.h"

class PinchDistortionFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("PinchDistortion"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
