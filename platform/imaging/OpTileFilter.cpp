/*
 * Fills the plane with magnified square pieces of the input. render gives warpPixels a function
 * from output position to input position: it turns the point into the grid's axes, shrinks its
 * offset from the tile's middle, and turns it back.
 */
#include "OpTileFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    // The square runs from −2^29 to 2^29, so its edges and its side of 2^30 all fit in a 32-bit
    // int.
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

}  // namespace

QVariantMap OpTileFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputScale"), 2.8}, {QStringLiteral("inputAngle"), 0.0}, {QStringLiteral("inputWidth"), 65.0}};
}

std::optional<QRect> OpTileFilter::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    return std::nullopt;
}

QRect OpTileFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer OpTileFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    // The lower limit keeps the divisions by scale below away from 0 and from negative, mirroring
    // values.
    const double scale = std::max(0.01, number(params, QStringLiteral("inputScale")));
    const double angle = number(params, QStringLiteral("inputAngle"));
    const double width = std::max(1.0, number(params, QStringLiteral("inputWidth")));
    const double ca = std::cos(angle), sa = std::sin(angle);
    return warpPixels(image(inputs, inputImageKey), area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y();
        const double u = ca * dx + sa * dy, v = -sa * dx + ca * dy;
        // With width 65, u = 100 lies in the tile from 65 to 130, so mu = 97.5; at scale 2.8 it
        // samples 97.5 + 2.5 / 2.8, about 98.4.
        const double mu = (std::floor(u / width) + 0.5) * width, mv = (std::floor(v / width) + 0.5) * width;
        const double su = mu + (u - mu) / scale, sv = mv + (v - mv) / scale;
        sx = c.x() + ca * su - sa * sv, sy = c.y() + sa * su + ca * sv;
        return true;
    });
}
