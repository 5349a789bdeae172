#pragma once
// Bump: a bulge (or, with a negative scale, a dent) centred on "inputCenter" (default (150, 150)), of
// "inputRadius" (default 300) and "inputScale" (default 0.5), following the documented bump
// distortion. A point at distance d < radius from the centre samples the input at the centre +
// (d × (1 − scale × (1 − (d / radius)²))) in the same direction: the middle is magnified by 1 / (1 −
// scale) and the rim is left in place. The extent is the input's.
#include "ImageFilter.h"

class BumpDistortionFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("BumpDistortion"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
