/*
 * Turns the exposure value into one gain and multiplies the colour samples by it, row by row.
 * render only hands over to renderByRows; the arithmetic is all in the function pixelRowFunction
 * returns.
 */
#include "ExposureAdjustFilter.h"

#include "ImagingKernels.h"

#include <cmath>

QVariantMap ExposureAdjustFilter::defaults() const
{
    return {{QStringLiteral("inputEV"), 0.0}};
}

std::optional<QRect> ExposureAdjustFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageFilter::PixelRowFunction ExposureAdjustFilter::pixelRowFunction(const QVariantMap &params) const
{
    // Beyond ±64 stops a float would overflow or vanish; the picture is white or black long before.
    const float gain = float(std::exp2(std::clamp(number(params, QStringLiteral("inputEV")), -64.0, 64.0)));
    // The gain is captured by value because a filter chain keeps this function and calls it for
    // later bands, after params is gone.
    return [gain](float *p, int count) {
        for (int i = 0; i < 4 * count; i += 4) {
            p[i] *= gain;
            p[i + 1] *= gain;
            p[i + 2] *= gain;
        }
    };
}

ImageBuffer ExposureAdjustFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                         QString *error) const
{
    return renderByRows(inputs, params, area, error);
}
