#pragma once
// Vortex: rotates the pixels around "inputCenter" (default (150, 150)) within "inputRadius" (default
// 300) like a whirlpool, following the documented vortex distortion with "inputAngle" (default 56.55).
// Its angle is taken in degrees, which puts the documented default near one radian and allows several
// turns for large values; otherwise it turns as the twirl does, by angle × (1 − d / radius)² about the
// centre. The extent is the input's.
#include "TwirlDistortionFilter.h"

class VortexDistortionFilter : public TwirlDistortionFilter
{
public:
    QString name() const override { return QStringLiteral("VortexDistortion"); }
    QVariantMap defaults() const override;

protected:
    double angleInRadians(double inputAngle) const override;
};
