#pragma once
// Op tile: cuts the plane into square tiles, scales and turns the image in each, and puts them back
// together for an op-art look, as documented for an op-tile filter with "inputCenter" (default (150,
// 150)), "inputScale" (default 2.8), "inputAngle" (default 0, radians) and "inputWidth" (default 65,
// the tile side). The tile grid, turned by the angle, runs through the centre; a point at offset q from
// its tile's middle m samples the input at m + q / scale (turned back to the image's axes), so each
// tile shows the image around its own middle, magnified by the scale. The tiles fill the plane: the
// output has no bounds.
#include "ImageFilter.h"

class OpTileFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("OpTile"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
