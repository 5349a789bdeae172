/*
 * Builds a ring-shaped screen value from each pixel's distance to the centre and passes it to
 * halftoneScreen(), which turns the input into the halftone.
 */
#include "CircularScreenFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

QVariantMap CircularScreenFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputWidth"), 6.0}, {QStringLiteral("inputSharpness"), 0.7}};
}

std::optional<QRect> CircularScreenFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageBuffer CircularScreenFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                        QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    // Turns a distance into a phase, one turn per ring: at width 6, distance 3 gives a screen
    // value of 0 and distance 6 gives 1. The floor of 1 keeps a zero width out of the division.
    const double f = 2 * M_PI / std::max(1.0, number(params, QStringLiteral("inputWidth")));
    return halftoneScreen(image(inputs, inputImageKey), area, error, number(params, QStringLiteral("inputSharpness")),
                    [=](double x, double y) { return 0.5 + 0.5 * std::cos(f * std::hypot(x - c.x(), y - c.y())); });
}
