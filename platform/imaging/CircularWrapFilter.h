#pragma once
// Circular wrap: wraps the image around a transparent circle, as documented for a circular-wrap
// distortion with "inputCenter" (default (150, 150)), "inputRadius" (default 150) and "inputAngle"
// (default 0). The input's bottom edge lies on the circle and its rows run outward: a point at
// distance d ≥ radius and polar angle φ samples row d − radius above the input's bottom and the column
// whose distance from the centre's x, measured along the circle, is radius × (φ − angle − π/2) (φ
// taken in (−π, π] from the angle's direction, so the image's middle column is at the top). Inside the
// circle the output is transparent. The extent is the square around the centre that holds the wrapped
// image: radius + the input's height on every side.
#include "ImageFilter.h"

class CircularWrapFilter : public ImageFilter
{
public:
    QString name() const override { return QStringLiteral("CircularWrap"); }
    QVariantMap defaults() const override;
    std::optional<QRect> outputExtent(const ImageInputs &inputs, const QVariantMap &params) const override;
    QRect regionOfInterest(const QString &key, const QRect &outputRect, const QVariantMap &params) const override;

protected:
    ImageBuffer render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                       QString *error) const override;
};
