#pragma once
// Perspective transform: maps the input's four corners to four given points, as documented for a
// perspective-transform filter with "inputTopLeft" (default (118, 484)), "inputTopRight" (default
// (646, 507)), "inputBottomRight" (default (548, 140)) and "inputBottomLeft" (default (155, 153)), in
// the y-up pixel space. The projective map taking the corners of the input's extent to the points is
// inverted for each output pixel centre, which is sampled bilinearly (transparent beyond the input).
// The extent is the points' bounding box rounded outward. Points that make no proper quadrilateral
// (three in a line, or crossed so the map cannot be inverted) are refused.
#include "ImageFilter.h"

class PerspectiveTransformFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("PerspectiveTransform"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    QString checkParameters(const QVariantMap &params) const override;
};
