/*
 * Mixes two images pixel by pixel in one pass over the requested area, with the luma of a third as
 * the weight.
 */
#include "BlendWithMaskFilter.h"

#include "ImagingKernels.h"

std::optional<QRect> BlendWithMaskFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    // The mask's extent is left out: where neither image has pixels, any weight mixes transparent
    // with transparent.
    return unitedExtent(image(inputs, inputImageKey).extent(), image(inputs, backgroundImageKey).extent());
}

ImageBuffer BlendWithMaskFilter::render(const ImageInputs &inputs, const QVariantMap &, const QRect &area,
                                        QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const ImageBuffer &background = image(inputs, backgroundImageKey);
    const ImageBuffer &mask = image(inputs, maskImageKey);
    ImageBuffer output = ImageBuffer::create(area, error);
    if (output.isNull())
        return output;
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r;
            float *out = output.row(r);
            for (int x = 0; x < area.width(); ++x) {
                const RgbaPixel s = source.pixel(area.x() + x, y);
                const RgbaPixel d = background.pixel(area.x() + x, y);
                const RgbaPixel k = mask.pixel(area.x() + x, y);
                // Float samples can lie outside 0 to 1; without the clamp a luma of 1.5 would
                // subtract half of the background.
                const float m = std::clamp(lumaRed * k.r + lumaGreen * k.g + lumaBlue * k.b, 0.0f, 1.0f);
                // Alpha takes the same weights as colour, which keeps the result premultiplied.
                // With s.r 0.8, d.r 0.4 and m 0.25 the red is 0.2 + 0.3 = 0.5.
                out[4 * x] = s.r * m + d.r * (1 - m);
                out[4 * x + 1] = s.g * m + d.g * (1 - m);
                out[4 * x + 2] = s.b * m + d.b * (1 - m);
                out[4 * x + 3] = s.a * m + d.a * (1 - m);
            }
        }
    });
    return output;
}
