#include "ColorControlsFilter.h"

#include "ImagingKernels.h"

QVariantMap ColorControlsFilter::defaults() const
{
    return {{QStringLiteral("inputSaturation"), 1.0},
            {QStringLiteral("inputBrightness"), 0.0},
            {QStringLiteral("inputContrast"), 1.0}};
}

std::optional<QRect> ColorControlsFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageBuffer ColorControlsFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                        QString *error) const
{
    const float saturation = float(number(params, QStringLiteral("inputSaturation")));
    const float brightness = float(number(params, QStringLiteral("inputBrightness")));
    const float contrast = float(number(params, QStringLiteral("inputContrast")));
    const bool neutral = saturation == 1.0f && brightness == 0.0f && contrast == 1.0f;
    return mapPixels(image(inputs, inputImageKey), area, error, [=](float *p) {
        const float a = p[3];
        if (neutral || a <= 0.0f)
            return;
        const float r = p[0] / a, g = p[1] / a, b = p[2] / a;
        const float luma = lumaRed * r + lumaGreen * g + lumaBlue * b;
        const float straight[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            const float saturated = luma + saturation * (straight[c] - luma);
            const float v = (saturated + brightness - 0.5f) * contrast + 0.5f;
            p[c] = std::clamp(v, 0.0f, 1.0f) * a;
        }
    });
}
