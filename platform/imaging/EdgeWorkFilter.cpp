/*
 * Draws white where the image is darker than its surroundings and leaves the rest transparent or
 * the reverse according to the difference of two Gaussian blurs of the luma.
 */
#include "EdgeWorkFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

QVariantMap EdgeWorkFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 3.0}};
}

std::optional<QRect> EdgeWorkFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    // The floor of 0.5 must match the one in regionOfInterest() and render(), so that the margin
    // fits the blur actually run.
    const int r = gaussianHalfWidth(std::max(0.5, number(params, QStringLiteral("inputRadius"))));
    return image(inputs, inputImageKey).extent().adjusted(-r, -r, r, r);
}

QRect EdgeWorkFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    const int r = gaussianHalfWidth(std::max(0.5, number(params, QStringLiteral("inputRadius"))));
    return outputRect.adjusted(-r, -r, r, r);
}

ImageBuffer EdgeWorkFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                  QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const double radius = std::max(0.5, number(params, QStringLiteral("inputRadius")));
    // The luma as an opaque grey image: the blurs then run on every component alike.
    ImageBuffer luma = mapPixels(source, source.extent(), error, [](float *p) {
        // Taken from premultiplied samples, so a transparent pixel counts as black.
        const float v = lumaRed * p[0] + lumaGreen * p[1] + lumaBlue * p[2];
        p[0] = p[1] = p[2] = v;
        p[3] = 1.0f;
    });
    if (luma.isNull())
        return luma;
    const ImageBuffer fine = gaussianBlur(luma, radius / 2, area, error, EdgeMode::Extend);
    // The wide blur goes straight into the output buffer, which the loop below then overwrites. It
    // is skipped when the fine blur failed, and the null buffer is returned.
    ImageBuffer output = fine.isNull() ? ImageBuffer() : gaussianBlur(luma, radius, area, error, EdgeMode::Extend);
    if (output.isNull())
        return output;
    const int w = area.width();
    parallelRows(area.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const float *f = fine.row(r);
            float *o = output.row(r);
            for (int x = 0; x < w; ++x) {
                // The wide blur's value has to be read before this pixel is overwritten.
                const float d = o[4 * x] - f[4 * x];  // > 0 where the pixel is darker than around it
                // A steep ramp: d of 0 or less gives 1, 0.01 gives 0.5, and 0.02 or more gives 0.
                const float white = std::clamp(0.5f - (d - 0.01f) * 50.0f, 0.0f, 1.0f);
                // Equal colour and alpha make premultiplied white, so the value acts as coverage
                // and 0 is fully transparent.
                o[4 * x] = o[4 * x + 1] = o[4 * x + 2] = o[4 * x + 3] = white;
            }
        }
    });
    return output;
}
