#pragma once
// Colour inversion: straight colour c becomes 1 − c, alpha kept; on premultiplied samples a − c.
#include "ImageFilter.h"

class ColorInvertFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("ColorInvert"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    PixelRowFunction pixelRowFunction(const QVariantMap &params) const override;
};
