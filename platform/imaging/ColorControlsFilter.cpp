#include "ColorControlsFilter.h"

#include "ImagingKernels.h"
#include "KernelTargets.h"

namespace {

struct Controls
{
    float saturation, brightness, contrast;
};

// Branch-free over the row, so each build vectorises it; a transparent pixel stays transparent
// because its colour is multiplied by its alpha of 0 again.
ALBUMORA_INLINE void controlsRow(Controls k, float *p, int count)
{
    for (int i = 0; i < count; ++i, p += 4) {
        const float a = p[3];
        const float inverse = a > 0.0f ? 1.0f / a : 0.0f;
        const float r = p[0] * inverse, g = p[1] * inverse, b = p[2] * inverse;
        const float luma = lumaRed * r + lumaGreen * g + lumaBlue * b;
        const float straight[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            const float saturated = luma + k.saturation * (straight[c] - luma);
            const float v = (saturated + k.brightness - 0.5f) * k.contrast + 0.5f;
            p[c] = std::min(std::max(v, 0.0f), 1.0f) * a;
        }
    }
}

void controlsRowSse(Controls k, float *p, int count)
{
    controlsRow(k, p, count);
}
ALBUMORA_AVX2 void controlsRowAvx2(Controls k, float *p, int count)
{
    controlsRow(k, p, count);
}

}  // namespace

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

ImageFilter::PixelRowFunction ColorControlsFilter::pixelRowFunction(const QVariantMap &params) const
{
    const Controls k{float(number(params, QStringLiteral("inputSaturation"))),
                     float(number(params, QStringLiteral("inputBrightness"))),
                     float(number(params, QStringLiteral("inputContrast")))};
    if (k.saturation == 1.0f && k.brightness == 0.0f && k.contrast == 1.0f)
        return [](float *, int) {};
    if (haveAvx2())
        return [k](float *p, int count) { controlsRowAvx2(k, p, count); };
    return [k](float *p, int count) { controlsRowSse(k, p, count); };
}

ImageBuffer ColorControlsFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                        QString *error) const
{
    ImageBuffer output = mapPixels(image(inputs, inputImageKey), area, error, [](float *) {});
    if (output.isNull())
        return output;
    const PixelRowFunction row = pixelRowFunction(params);
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r)
            row(output.row(r), area.width());
    });
    return output;
}
