/*
 * Evens out small luma differences and steepens larger ones. In render, one pass over the block
 * around a pixel gathers the sum of the similar pixels, the mean of all nine and the luma range,
 * and the last loop combines them. Reads come from the source and not from finished results, so
 * the order in which pixels are worked out does not matter.
 */
#include "NoiseReductionFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

QVariantMap NoiseReductionFilter::defaults() const
{
    return {{QStringLiteral("inputNoiseLevel"), 0.02}, {QStringLiteral("inputSharpness"), 0.4}};
}

std::optional<QRect> NoiseReductionFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect NoiseReductionFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &) const
{
    // Every output pixel reads its eight neighbours: a band of the picture needs the row and column
    // beyond it, or its own edge would be repeated in place of the picture's next row.
    return outputRect.adjusted(-1, -1, 1, 1);
}

ImageBuffer NoiseReductionFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                        QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const float level = float(number(params, QStringLiteral("inputNoiseLevel")));
    const float sharpness = float(number(params, QStringLiteral("inputSharpness")));
    const QRect e = source.extent();
    return generatePixels(area, error, [&](int x, int y, float *out) {
        // A requested pixel outside the input comes out transparent; only the neighbour reads
        // below repeat the edge.
        if (!source.contains(x, y)) {
            std::fill(out, out + 4, 0.0f);
            return;
        }
        const auto luma = [](const RgbaPixel &p) { return lumaRed * p.r + lumaGreen * p.g + lumaBlue * p.b; };
        const RgbaPixel self = source.pixel(x, y);
        const float l0 = luma(self);
        float kept[4] = {0, 0, 0, 0}, all[4] = {0, 0, 0, 0}, lo = l0, hi = l0;
        int count = 0;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const RgbaPixel p = source.pixel(std::clamp(x + i, e.x(), e.x() + e.width() - 1),
                                                 std::clamp(y + j, e.y(), e.y() + e.height() - 1));
                const float l = luma(p);
                lo = std::min(lo, l), hi = std::max(hi, l);
                const float v[4] = {p.r, p.g, p.b, p.a};
                for (int c = 0; c < 4; ++c)
                    all[c] += v[c] / 9.0f;
                // The centre pixel differs from itself by 0, so at the default level of 0.02 it is
                // counted and the division by count is defined.
                if (std::abs(l - l0) <= level) {
                    for (int c = 0; c < 4; ++c)
                        kept[c] += v[c];
                    ++count;
                }
            }
        const float s[4] = {self.r, self.g, self.b, self.a};
        const bool edge = hi - lo > level;
        // For a grey pixel of 0.5 with three neighbours at 0.8 and the rest at 0.5, the similar
        // mean is 0.5 and the full mean 0.6, so the default sharpness gives 0.5 + 0.4 × (0.5 −
        // 0.6) = 0.46. Nothing is clamped here, so a result can leave the range 0 to 1.
        for (int c = 0; c < 4; ++c)
            out[c] = kept[c] / float(count) + (edge ? sharpness * (s[c] - all[c]) : 0.0f);
    });
}
