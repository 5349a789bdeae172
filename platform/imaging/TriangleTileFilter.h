#pragma once
// Triangle tile: one triangle of the image repeated over the plane, as documented for a triangle-tile
// filter with "inputCenter" (default (150, 150)), "inputAngle" (default 0, radians) and "inputWidth"
// (default 100, the triangles' side). The plane is cut into equilateral triangles of that side, with a
// corner at the centre and a side along the angle's direction; each point is reflected across the
// triangles' sides until it lies in the triangle whose base runs from the centre along the angle's
// direction (on its left-hand side), and samples the input there, so neighbouring tiles are mirror
// images. The output has no
// bounds.
#include "ImageFilter.h"

class TriangleTileFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("TriangleTile"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
