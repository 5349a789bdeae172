#pragma once
// Twirl: rotates the pixels around "inputCenter" (default (150, 150)) within "inputRadius" (default
// 300), most at the centre, as documented for a twirl distortion with "inputAngle" (default π, in
// radians). A point at distance d < radius samples the input turned back by angle × (1 − d / radius)²
// about the centre; outside the circle nothing moves. The extent is the input's.
#include "ImageFilter.h"

class TwirlDistortionFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("TwirlDistortion"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
    // The turn at the centre, in radians, for the "inputAngle" given.
    virtual double angleInRadians(double inputAngle) const { return inputAngle; }
};
