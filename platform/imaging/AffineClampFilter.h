#pragma once
// Affine clamp: transforms the image and then extends its edge pixels outward without end, as
// documented for an affine-clamp filter with "inputTransform" (a QTransform, default the identity; the
// same convention as AffineTransformFilter). Each output pixel centre is mapped back through the
// inverse and clamped into the input's pixel centres before the bilinear sample, so every point beyond
// the image repeats the nearest edge pixel: the output has no bounds. A transform that cannot be
// inverted, or a projective one, is refused. An empty input gives transparent black.
#include "ImageFilter.h"

class AffineClampFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("AffineClamp"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    QString checkParameters(const QVariantMap &params) const override;
};
