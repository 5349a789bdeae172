#include "ColorInvertFilter.h"

#include "ImagingKernels.h"

QVariantMap ColorInvertFilter::defaults() const
{
    return {};
}

std::optional<QRect> ColorInvertFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageBuffer ColorInvertFilter::render(const ImageInputs &inputs, const QVariantMap &, const QRect &area,
                                      QString *error) const
{
    return mapPixels(image(inputs, inputImageKey), area, error, [](float *p) {
        for (int c = 0; c < 3; ++c)
            p[c] = std::max(0.0f, p[3] - p[c]);
    });
}
