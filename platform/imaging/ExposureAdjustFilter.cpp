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

ImageBuffer ExposureAdjustFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                         QString *error) const
{
    // Beyond ±64 stops a float would overflow or vanish; the picture is white or black long before.
    const float gain = float(std::exp2(std::clamp(number(params, QStringLiteral("inputEV")), -64.0, 64.0)));
    return mapPixels(image(inputs, inputImageKey), area, error, [gain](float *p) {
        p[0] *= gain;
        p[1] *= gain;
        p[2] *= gain;
    });
}
