#include "BloomFilter.h"

#include "GaussianBlurFilter.h"
#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// Bloom (screen of the image with intensity × its blur) or gloom (the image times 1 − i + i × blur).
ImageBuffer glow(const ImageBuffer &source, const QRect &area, QString *error, double radius, float intensity,
                 bool bloom, bool preview)
{
    ImageBuffer output = preview ? previewGaussianBlur(source, radius, area, error) : gaussianBlur(source, radius, area, error);
    if (output.isNull())
        return output;
    const QRect src = source.extent();
    const int w = area.width();
    // The columns of the area that lie over the source; the image is transparent beyond them.
    const int x0 = std::clamp(src.x() - area.x(), 0, w), x1 = std::clamp(src.x() + src.width() - area.x(), x0, w);
    parallelRows(area.height(), w, [&](int begin, int end) {
        static constexpr float none[4] = {0, 0, 0, 0};
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r;
            float *o = output.row(r);
            const bool rowInside = y >= src.y() && y < src.y() + src.height();
            const float *in = rowInside ? source.row(y - src.y()) + 4 * (area.x() - src.x()) : nullptr;
            for (int x = 0; x < w; ++x) {
                const float *orig = rowInside && x >= x0 && x < x1 ? in + 4 * x : none;
                float *q = o + 4 * x;
                for (int c = 0; c < 4; ++c) {
                    const float b = q[c];
                    if (bloom)
                        q[c] = orig[c] + intensity * b - orig[c] * intensity * b;
                    else
                        q[c] = c == 3 ? orig[c] : orig[c] * (1 - intensity + intensity * b);
                }
            }
        }
    });
    return output;
}

}  // namespace

QVariantMap BloomFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 10.0}, {QStringLiteral("inputIntensity"), 0.5}, {previewKey, false}};
}

QString BloomFilter::checkParameters(const QVariantMap &params) const
{
    if (number(params, QStringLiteral("inputRadius")) > GaussianBlurFilter::maxRadius)
        return QStringLiteral("inputRadius above %1").arg(GaussianBlurFilter::maxRadius);
    return {};
}

std::optional<QRect> BloomFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const int r = gaussianHalfWidth(number(params, QStringLiteral("inputRadius")));
    return image(inputs, inputImageKey).extent().adjusted(-r, -r, r, r);
}

QRect BloomFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    const double radius = number(params, QStringLiteral("inputRadius"));
    const int r = params.value(previewKey).toBool() ? previewBlurMargin(radius) : gaussianHalfWidth(radius);
    return outputRect.adjusted(-r, -r, r, r);
}

ImageBuffer BloomFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                               QString *error) const
{
    return glow(image(inputs, inputImageKey), area, error, number(params, QStringLiteral("inputRadius")),
                float(number(params, QStringLiteral("inputIntensity"))), screensWithBlur(),
                params.value(previewKey).toBool());
}
