#pragma once
// Hole: a transparent circular hole that pushes the image outward, distorting the pixels nearest the
// hole most, as documented for a hole distortion with "inputCenter" (default (150, 150)) and
// "inputRadius" (default 150). A point at distance d > radius samples the input at distance
// √(d² − radius²) in the same direction; inside the hole the output is transparent. The extent is the
// input's.
#include "ImageFilter.h"

class HoleDistortionFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("HoleDistortion"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
