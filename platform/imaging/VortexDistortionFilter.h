#pragma once
// Vortex: rotates the pixels around "inputCenter" (default (150, 150)) within "inputRadius" (default
// 300) like a whirlpool, following the documented vortex distortion with "inputAngle" (default 56.55).
// Its angle is taken in degrees, which puts the documented default near one radian and allows several
// turns for large values; otherwise it turns as the twirl does, by angle × (1 − d / radius)² about the
// centre. The extent is the input's.
#include "ImageFilter.h"

class VortexDistortionFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("VortexDistortion"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
