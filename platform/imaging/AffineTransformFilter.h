#pragma once
// An affine transform of the image: "inputTransform" (a QTransform, default the identity) maps input
// points to output points in the y-up pixel space (x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy).
// The output extent is the bounding box of the transformed input extent, rounded outward to whole
// pixels. Each output pixel centre is mapped back through the inverse and sampled bilinearly, with
// transparent pixels beyond the input's edges. A translation by whole pixels moves the extent and
// copies the pixels exactly. A transform that cannot be inverted, or a projective one, is refused.
#include "ImageFilter.h"

class AffineTransformFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("AffineTransform"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    QString checkParameters(const QVariantMap &params) const override;
};
