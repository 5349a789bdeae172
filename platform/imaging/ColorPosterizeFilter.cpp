/*
 * Rounds each straight colour component to the nearest of a few evenly spaced levels, pixel by
 * pixel.
 */
#include "ColorPosterizeFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

QVariantMap ColorPosterizeFilter::defaults() const
{
    return {{QStringLiteral("inputLevels"), 6.0}};
}

std::optional<QRect> ColorPosterizeFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageBuffer ColorPosterizeFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                        QString *error) const
{
    // Six levels have five steps between them, so 0.33 scales to 1.65, rounds to 2 and becomes
    // 0.4. At least two levels keeps the divisor at 1 or more.
    const float steps = float(std::max(2.0, number(params, QStringLiteral("inputLevels")))) - 1.0f;
    return mapPixels(image(inputs, inputImageKey), area, error, [=](float *p) {
        // A transparent pixel has no straight colour to recover.
        if (p[3] <= 0.0f)
            return;
        float c[3];
        unpremultiply(p, c);
        for (int i = 0; i < 3; ++i)
            p[i] = std::round(std::clamp(c[i], 0.0f, 1.0f) * steps) / steps * p[3];
    });
}
