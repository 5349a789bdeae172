/*
 * Computes every pixel from its distance to the centre and its position along two crossed axes,
 * with no input image read. render prepares the constants once, then generatePixels calls the
 * lambda for each pixel of the requested area. The core and both spike pairs add up to one
 * brightness, which scales all four channels of the colour.
 */
#include "StarShineGenerator.h"

#include "ImagingKernels.h"

#include <QColor>
#include <algorithm>
#include <cmath>

QVariantMap StarShineGenerator::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputColor"), QColor::fromRgbF(1.0f, 0.8f, 0.6f)}, {QStringLiteral("inputRadius"), 50.0}, {QStringLiteral("inputCrossScale"), 15.0}, {QStringLiteral("inputCrossAngle"), 0.6}, {QStringLiteral("inputCrossOpacity"), -2.0}, {QStringLiteral("inputCrossWidth"), 2.5}, {QStringLiteral("inputEpsilon"), -2.0}};
}

std::optional<QRect> StarShineGenerator::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    return std::nullopt;
}

ImageBuffer StarShineGenerator::render(const ImageInputs &, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const RgbaPixel colour = colorParameter(params, QStringLiteral("inputColor"));
    // The small floors here and below keep the divisions in the exponentials away from zero.
    const double radius = std::max(1e-3, number(params, QStringLiteral("inputRadius")));
    const double length = std::max(1e-3, number(params, QStringLiteral("inputCrossScale")) * radius);
    const double angle = number(params, QStringLiteral("inputCrossAngle"));
    const double strength = std::pow(10.0, number(params, QStringLiteral("inputCrossOpacity")));
    const double width = std::max(1e-3, number(params, QStringLiteral("inputCrossWidth")));
    const double thinning = std::pow(10.0, number(params, QStringLiteral("inputEpsilon")));
    const double ca = std::cos(angle), sa = std::sin(angle);
    return generatePixels(area, error, [&](int x, int y, float *out) {
        const double dx = x + 0.5 - c.x(), dy = y + 0.5 - c.y();
        // Turning the offset by the angle makes u the distance along one axis and v the distance
        // along the other.
        const double u = ca * dx + sa * dy, v = -sa * dx + ca * dy, d2 = dx * dx + dy * dy;
        double b = std::exp(-d2 / (radius * radius));
        // With the defaults, 50 pixels out on an axis, length is 750 and the spike gives 0.01 ×
        // 0.936 / 1.5, about 0.006, beside a core of 0.368.
        const auto spike = [&](double along, double across) {
            return strength * std::exp(-std::abs(across) / width) * std::exp(-std::abs(along) / length)
                   / (1.0 + thinning * std::abs(along));
        };
        // The swapped arguments draw the second line at right angles; the absolute values make
        // each line reach both ways.
        b += spike(u, v) + spike(v, u);
        // At the exact centre the default sum is 1 + 0.01 + 0.01, so without the limit the colour
        // would exceed its own value.
        const float k = float(std::min(1.0, b));
        out[0] = colour.r * k, out[1] = colour.g * k, out[2] = colour.b * k, out[3] = colour.a * k;
    });
}
