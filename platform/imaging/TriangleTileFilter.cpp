#include "TriangleTileFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

// Folds (u, v) into the equilateral triangle with corners (0, 0), (side, 0) and (side / 2, side × √3 / 2)
// by reflections across its sides: the plane's triangles are then mirror images of their neighbours.
// The reflections generate translations by twice the triangle's height across each side, so the point
// is first brought into one cell of that lattice (six triangles), after which a few reflections finish.
QPointF foldIntoTriangle(double u, double v, double side)
{
    const double r3 = std::sqrt(3.0), h = side * r3 / 2;
    // Lattice basis: 2h along the base's normal (0, 1) and along the left side's normal (√3/2, −1/2).
    const double t1x = 0, t1y = 2 * h, t2x = 2 * h * r3 / 2, t2y = -h;
    const double det = t1x * t2y - t2x * t1y;
    const double alpha = std::floor((u * t2y - t2x * v) / det), beta = std::floor((t1x * v - u * t1y) / det);
    u -= alpha * t1x + beta * t2x;
    v -= alpha * t1y + beta * t2y;
    for (int i = 0; i < 16; ++i) {
        const double left = r3 / 2 * u - v / 2;            // ≥ 0 right of the left side
        const double right = r3 / 2 * (side - u) - v / 2;  // ≥ 0 left of the right side
        if (v < 0)
            v = -v;
        else if (left < 0)
            u -= 2 * left * (r3 / 2), v += left;
        else if (right < 0)
            u += 2 * right * (r3 / 2), v += right;
        else
            break;
    }
    return QPointF(u, v);
}

}  // namespace

QVariantMap TriangleTileFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputAngle"), 0.0}, {QStringLiteral("inputWidth"), 100.0}};
}

std::optional<QRect> TriangleTileFilter::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    return std::nullopt;
}

QRect TriangleTileFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer TriangleTileFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double angle = number(params, QStringLiteral("inputAngle"));
    const double side = std::max(1.0, number(params, QStringLiteral("inputWidth")));
    const double ca = std::cos(angle), sa = std::sin(angle);
    return warpPixels(image(inputs, inputImageKey), area, error, [=](double x, double y, double &sx, double &sy) {
        const double dx = x - c.x(), dy = y - c.y();
        const QPointF q = foldIntoTriangle(ca * dx + sa * dy, -sa * dx + ca * dy, side);
        sx = c.x() + ca * q.x() - sa * q.y(), sy = c.y() + sa * q.x() + ca * q.y();
        return true;
    });
}
