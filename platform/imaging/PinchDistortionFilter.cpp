/*
 * Remaps distances from a centre by a power curve and leaves directions alone. render works out
 * the exponent once, and the function given to warpPixels turns it into a factor k on each point's
 * offset from the centre.
 */
#include "PinchDistortionFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

}  // namespace

QVariantMap PinchDistortionFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 300.0}, {QStringLiteral("inputScale"), 0.5}};
}

std::optional<QRect> PinchDistortionFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect PinchDistortionFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer PinchDistortionFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                         QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double radius = number(params, QStringLiteral("inputRadius"));
    // The default scale of 0.5 gives 2 / 3, so with radius 300 a point at 150 samples at 300 ×
    // 0.5^(2 / 3), about 189. A negative scale gives an exponent above 1 and enlarges the middle
    // instead.
    const double exponent = 1.0 / (1.0 + std::max(-0.99, number(params, QStringLiteral("inputScale"))));
    return warpPixels(image(inputs, inputImageKey), area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y(), d = std::hypot(dx, dy);
        double k = 1.0;
        // The centre itself is left out because k would divide by 0. At the rim the formula
        // reaches k = 1, so it joins the untouched outside without a step.
        if (radius > 0 && d < radius && d > 0)
            k = radius * std::pow(d / radius, exponent) / d;
        sx = c.x() + dx * k, sy = c.y() + dy * k;
        return true;
    });
}
