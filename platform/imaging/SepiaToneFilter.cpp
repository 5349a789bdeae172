/*
 * Recolours each pixel from its own values alone, so rows can be changed in place. render passes
 * the request to renderByRows, while the arithmetic sits in the function that pixelRowFunction
 * returns.
 */
#include "SepiaToneFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

QVariantMap SepiaToneFilter::defaults() const
{
    return {{QStringLiteral("inputIntensity"), 1.0}};
}

std::optional<QRect> SepiaToneFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageFilter::PixelRowFunction SepiaToneFilter::pixelRowFunction(const QVariantMap &params) const
{
    const float k = float(number(params, QStringLiteral("inputIntensity")));
    // The intensity is captured by value, so the function stays valid after the parameter map is
    // gone.
    return [k](float *row, int count) {
        for (float *p = row; p < row + 4 * std::ptrdiff_t(count); p += 4) {
            // With no alpha there is no straight colour to recover, so such a pixel stays as it
            // is.
            if (p[3] <= 0.0f)
                continue;
            float c[3];
            unpremultiply(p, c);
            const float sepia[3] = {0.393f * c[0] + 0.769f * c[1] + 0.189f * c[2],
                                    0.349f * c[0] + 0.686f * c[1] + 0.168f * c[2],
                                    0.272f * c[0] + 0.534f * c[1] + 0.131f * c[2]};
            // At full intensity opaque white gives 1.351, 1.203 and 0.937, clamped to (1, 1,
            // 0.937).
            for (int i = 0; i < 3; ++i)
                p[i] = std::clamp(c[i] + k * (sepia[i] - c[i]), 0.0f, 1.0f) * p[3];
        }
    };
}

ImageBuffer SepiaToneFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                   QString *error) const
{
    return renderByRows(inputs, params, area, error);
}
