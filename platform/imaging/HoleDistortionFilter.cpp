/*
 * Maps each output point back to the input point it shows, and leaves the sampling to warpPixels.
 * Since the mapping is not bounded here, the whole plane is given as the region of interest.
 */
#include "HoleDistortionFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    // Sides of 2^30 centred on the origin keep the edges well inside int range; FilterChain cuts
    // the rectangle to the real extent.
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

}  // namespace

QVariantMap HoleDistortionFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 150.0}};
}

std::optional<QRect> HoleDistortionFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect HoleDistortionFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer HoleDistortionFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                        QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double radius = std::max(0.0, number(params, QStringLiteral("inputRadius")));
    return warpPixels(image(inputs, inputImageKey), area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y(), d = std::hypot(dx, dy);
        // With radius 0 only the centre itself gets here; it maps to itself, which also avoids
        // dividing by d = 0 below.
        if (d <= radius)
            return radius == 0 && (sx = x, sy = y, true);
        // With radius 150, a point at distance 250 gets k = 200 / 250 = 0.8 and samples at
        // distance 200.
        const double k = std::sqrt(d * d - radius * radius) / d;
        sx = c.x() + dx * k, sy = c.y() + dy * k;
        return true;
    });
}
