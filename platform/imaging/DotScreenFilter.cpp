/*
 * Makes a halftone from a grid of dots that can be turned about a centre, supplying the screen
 * value for each point to halftoneScreen().
 */
#include "DotScreenFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

QVariantMap DotScreenFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputAngle"), 0.0}, {QStringLiteral("inputWidth"), 6.0}, {QStringLiteral("inputSharpness"), 0.7}};
}

std::optional<QRect> DotScreenFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageBuffer DotScreenFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                   QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double angle = number(params, QStringLiteral("inputAngle"));
    // The floor of 1 keeps a zero spacing out of the division below.
    const double width = std::max(1.0, number(params, QStringLiteral("inputWidth")));
    const double ca = std::cos(angle), sa = std::sin(angle), f = 2 * M_PI / width;
    return halftoneScreen(image(inputs, inputImageKey), area, error, number(params, QStringLiteral("inputSharpness")),
                    [=](double x, double y) {
                        const double dx = x - c.x(), dy = y - c.y();
                        // Turning the point back by the angle is what turns the grid forward by
                        // it.
                        const double u = ca * dx + sa * dy, v = -sa * dx + ca * dy;
                        // The value stays within 0 to 1. At width 6 it is 1 at u = v = 0, 0.5 at u
                        // = 3, v = 0, and 0 at u = v = 3.
                        return 0.5 + 0.25 * (std::cos(f * u) + std::cos(f * v));
                    });
}
