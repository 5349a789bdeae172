#pragma once
// Circle splash: the pixels on the circumference of a circle spread outward to the edges, as
// documented for a circle-splash distortion with "inputCenter" (default (150, 150)) and "inputRadius"
// (default 150). Inside the circle the image is unchanged; every point outside takes the colour of the
// circle's point in its direction, so the streaks fill the whole plane: the output has no bounds.
#include "ImageFilter.h"

class CircleSplashDistortionFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("CircleSplashDistortion"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
