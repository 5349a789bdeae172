/*
 * Inverts colours in place on premultiplied rows, with render() leaving the walk over the area to
 * renderByRows().
 */
#include "ColorInvertFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cstddef>

QVariantMap ColorInvertFilter::defaults() const
{
    return {};
}

std::optional<QRect> ColorInvertFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageFilter::PixelRowFunction ColorInvertFilter::pixelRowFunction(const QVariantMap &) const
{
    // Subtracting from alpha avoids a division: red 0.2 at alpha 0.5 becomes 0.3, which is
    // straight 0.4 turned into 0.6. The max() stops a sample larger than its alpha from going
    // negative.
    return [](float *row, int count) {
        for (float *p = row; p < row + 4 * std::ptrdiff_t(count); p += 4)
            for (int c = 0; c < 3; ++c)
                p[c] = std::max(0.0f, p[3] - p[c]);
    };
}

ImageBuffer ColorInvertFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    return renderByRows(inputs, params, area, error);
}
