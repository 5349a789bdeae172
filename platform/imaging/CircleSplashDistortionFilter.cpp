/*
 * Warps the image so that points within the radius stay put and every point outside is pulled back
 * onto the circle along its own direction, which render() does in the callback it hands to
 * warpPixels().
 */
#include "CircleSplashDistortionFilter.h"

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

QVariantMap CircleSplashDistortionFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 150.0}};
}

std::optional<QRect> CircleSplashDistortionFilter::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    // The streaks run outward without end, so there is no extent to report.
    return std::nullopt;
}

QRect CircleSplashDistortionFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer CircleSplashDistortionFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                                QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double radius = std::max(0.0, number(params, QStringLiteral("inputRadius")));
    return warpPixels(image(inputs, inputImageKey), area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y(), d = std::hypot(dx, dy);
        // With radius 150, a point 300 from the centre gets k = 0.5 and reads the input 150 from
        // it. With radius 0, every point gets the centre's colour.
        const double k = d > radius && d > 0 ? radius / d : 1.0;
        sx = c.x() + dx * k, sy = c.y() + dy * k;
        return true;
    });
}
