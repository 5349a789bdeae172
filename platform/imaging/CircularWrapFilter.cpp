/*
 * Bends the image into a ring by turning each output point into polar coordinates about the
 * centre. The angle picks the input column and the distance beyond the circle picks the row.
 */
#include "CircularWrapFilter.h"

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

QVariantMap CircularWrapFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 150.0}, {QStringLiteral("inputAngle"), 0.0}};
}

std::optional<QRect> CircularWrapFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    // The input's rows are laid outward from the circle, so radius 150 and height 100 reach 250
    // from the centre.
    const double reach = std::max(0.0, number(params, QStringLiteral("inputRadius"))) + image(inputs, inputImageKey).height();
    return outwardRect(c.x() - reach, c.y() - reach, c.x() + reach, c.y() + reach);
}

QRect CircularWrapFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer CircularWrapFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double radius = std::max(0.0, number(params, QStringLiteral("inputRadius")));
    const double angle = number(params, QStringLiteral("inputAngle"));
    const double bottom = source.extent().y();
    return warpPixels(source, area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y(), d = std::hypot(dx, dy);
        // Returning false gives the point no sample, which leaves the inside of the circle
        // transparent.
        if (d < radius)
            return false;
        // Zero is straight up when the angle is 0, and remainder() keeps the result within half a
        // turn either way, so the seam lies opposite. A point directly right of the centre gives
        // −π/2 and so reads radius × π/2 to the right of the centre's x.
        const double phi = std::remainder(std::atan2(dy, dx) - angle - M_PI / 2, 2 * M_PI);
        // Angles grow anticlockwise, so the image's left runs anticlockwise: its columns go the other way.
        sx = c.x() - radius * phi;
        sy = bottom + (d - radius);
        return true;
    });
}
