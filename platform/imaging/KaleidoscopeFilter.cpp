/*
 * Works backwards from the output: render() gives warpPixels a function that turns an output
 * position into the input position to read, folding its angle about the centre and keeping its
 * radius.
 */
#include "KaleidoscopeFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    // Spans -2^29 to 2^29 - 1 on both axes, so the edges and the width of 2^30 still fit in an
    // int.
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

}  // namespace

QVariantMap KaleidoscopeFilter::defaults() const
{
    return {{QStringLiteral("inputCount"), 6.0}, {QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputAngle"), 0.0}};
}

std::optional<QRect> KaleidoscopeFilter::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    return std::nullopt;
}

QRect KaleidoscopeFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer KaleidoscopeFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    // The lower bound of 1 also keeps a count of zero from dividing by zero here.
    const double wedge = M_PI / std::max(1.0, number(params, QStringLiteral("inputCount")));
    const double angle = number(params, QStringLiteral("inputAngle"));
    return warpPixels(image(inputs, inputImageKey), area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y(), d = std::hypot(dx, dy);
        double phi = std::atan2(dy, dx) - angle;
        // floor, unlike truncation, brings negative angles into range too: with count 6 the wedge
        // is 30 degrees, so -10 becomes 50, which the mirroring below turns into 10.
        phi -= std::floor(phi / (2 * wedge)) * 2 * wedge;  // [0, 2 wedge)
        if (phi > wedge)
            phi = 2 * wedge - phi;
        sx = c.x() + d * std::cos(phi + angle), sy = c.y() + d * std::sin(phi + angle);
        return true;
    });
}
