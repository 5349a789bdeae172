/*
 * Magnifies or pinches a circular area of an image by mapping each output position to a source
 * position at a scaled distance from the centre, leaving positions outside the radius unchanged.
 */
#include "BumpDistortionFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    // Spans -2^29 to 2^29 on both axes, so edge sums still fit in a 32-bit int.
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

}  // namespace

QVariantMap BumpDistortionFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 300.0}, {QStringLiteral("inputScale"), 0.5}};
}

std::optional<QRect> BumpDistortionFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect BumpDistortionFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer BumpDistortionFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                        QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double radius = number(params, QStringLiteral("inputRadius"));
    const double scale = number(params, QStringLiteral("inputScale"));
    return warpPixels(image(inputs, inputImageKey), area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y(), d = std::hypot(dx, dy);
        double k = 1.0;
        // The radius test also prevents division by zero below.
        if (radius > 0 && d < radius) {
            const double t = d / radius;
            // k rises from 1 - scale at the centre to 1 at the rim, so no seam appears there. With
            // radius 300, scale 0.5 and d 150, k is 0.625 and the source lies 93.75 from the
            // centre, which magnifies; a negative scale pinches.
            k = 1.0 - scale * (1.0 - t * t);
        }
        sx = c.x() + dx * k, sy = c.y() + dy * k;
        return true;
    });
}
