/*
 * Paints a glowing, streaked ring from its parameters alone. render reads the parameters once,
 * derives a ring radius for each colour component, then works out every pixel of the requested
 * area on its own in the generatePixels callback. Because outputExtent reports no bounds, it is
 * the requested area that decides how much gets painted.
 */
#include "LenticularHaloGenerator.h"

#include "ImagingKernels.h"

#include <QColor>
#include <algorithm>
#include <cmath>

QVariantMap LenticularHaloGenerator::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputColor"), QColor::fromRgbF(1.0f, 0.9f, 0.8f)}, {QStringLiteral("inputHaloRadius"), 70.0}, {QStringLiteral("inputHaloWidth"), 87.0}, {QStringLiteral("inputHaloOverlap"), 0.77}, {QStringLiteral("inputStriationStrength"), 0.5}, {QStringLiteral("inputStriationContrast"), 1.0}, {QStringLiteral("inputTime"), 0.0}};
}

std::optional<QRect> LenticularHaloGenerator::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    return std::nullopt;
}

ImageBuffer LenticularHaloGenerator::render(const ImageInputs &, const QVariantMap &params, const QRect &area,
                                           QString *error) const
{
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const QColor colour = params.value(QStringLiteral("inputColor")).value<QColor>().toRgb();
    const double rgb[3] = {colour.redF(), colour.greenF(), colour.blueF()};
    const double radius = std::max(0.0, number(params, QStringLiteral("inputHaloRadius")));
    // The floor keeps the division by half in the pixel loop defined when the width is 0 or
    // negative.
    const double half = std::max(1e-3, number(params, QStringLiteral("inputHaloWidth")) / 2);
    // With the defaults this is (1 − 0.77) / 4 = 0.0575, which puts the rings at 74.025, 70 and
    // 65.975.
    const double spread = (1.0 - std::clamp(number(params, QStringLiteral("inputHaloOverlap")), 0.0, 1.0)) / 4;
    const double striation = number(params, QStringLiteral("inputStriationStrength"))
                             * number(params, QStringLiteral("inputStriationContrast"));
    const double time = number(params, QStringLiteral("inputTime"));
    const double rings[3] = {radius * (1 + spread), radius, radius * (1 - spread)};
    return generatePixels(area, error, [&](int x, int y, float *out) {
        const double dx = x + 0.5 - c.x(), dy = y + 0.5 - c.y(), d = std::hypot(dx, dy);
        // The factors of phi below are whole numbers, so the streaks meet without a seam where
        // atan2 jumps from π to −π.
        const double phi = std::atan2(dy, dx) + time;
        const double streaks = (std::sin(13 * phi) + std::sin(29 * phi + 1.3) + std::sin(47 * phi + 2.1)) / 3;
        // A striation above 1 could turn this factor negative where the sines dip, so it stops at
        // 0.
        const double m = std::max(0.0, 1.0 + striation * streaks);
        float v[3];
        for (int i = 0; i < 3; ++i) {
            const double t = (d - rings[i]) / half;
            v[i] = float(std::min(1.0, rgb[i] * std::exp(-t * t) * m));
        }
        const float a = std::max({v[0], v[1], v[2]});
        out[0] = v[0], out[1] = v[1], out[2] = v[2], out[3] = a;
    });
}
