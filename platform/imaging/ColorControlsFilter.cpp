#include "ColorControlsFilter.h"

#include "ImagingKernels.h"
#include "KernelTargets.h"

namespace {

struct Controls
{
    float saturation, brightness, contrast;
};

// Saturation, brightness and contrast are linear in the straight colour c = p / a, and the result is
// premultiplied again, so they are linear in the premultiplied sample p itself:
//   clamp(v, 0, 1) × a = clamp(contrast × saturation × p + contrast × (1 − saturation) × luma(p)
//                              + (contrast × (brightness − 0.5) + 0.5) × a, 0, a)
// with no division, and branch-free over the row so each build vectorises it; a transparent pixel
// stays transparent.
ALBUMORA_INLINE void controlsRow(Controls k, float *p, int count)
{
    const float own = k.contrast * k.saturation, shared = k.contrast * (1.0f - k.saturation);
    const float offset = k.contrast * (k.brightness - 0.5f) + 0.5f;
    for (int i = 0; i < count; ++i, p += 4) {
        const float a = std::max(p[3], 0.0f);
        const float luma = lumaRed * p[0] + lumaGreen * p[1] + lumaBlue * p[2];
        const float base = shared * luma + offset * a;
        for (int c = 0; c < 3; ++c)
            p[c] = std::min(std::max(own * p[c] + base, 0.0f), a);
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
    return renderByRows(inputs, params, area, error);
}
