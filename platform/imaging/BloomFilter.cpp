#include "BloomFilter.h"

#include "GaussianBlurFilter.h"
#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// Bloom (screen of the image with intensity × its blur) or gloom (the image times 1 − i + i × blur).
ImageBuffer glow(const ImageBuffer &source, const QRect &area, QString *error, double radius, float intensity,
                 bool bloom)
{
    ImageBuffer output = gaussianBlur(source, radius, area, error);
    if (output.isNull())
        return output;
    const QRect src = source.extent();
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r;
            float *o = output.row(r);
            for (int x = 0; x < area.width(); ++x) {
                const RgbaPixel s = src.contains(area.x() + x, y) ? source.pixel(area.x() + x, y) : RgbaPixel{};
                const float orig[4] = {s.r, s.g, s.b, s.a};
                for (int c = 0; c < 4; ++c) {
                    const float b = o[4 * x + c];
                    if (bloom)
                        o[4 * x + c] = orig[c] + intensity * b - orig[c] * intensity * b;
                    else
                        o[4 * x + c] = c == 3 ? orig[c] : orig[c] * (1 - intensity + intensity * b);
                }
            }
        }
    });
    return output;
}

}  // namespace

QVariantMap BloomFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 10.0}, {QStringLiteral("inputIntensity"), 0.5}};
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
    const int r = gaussianHalfWidth(number(params, QStringLiteral("inputRadius")));
    return outputRect.adjusted(-r, -r, r, r);
}

ImageBuffer BloomFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                               QString *error) const
{
    return glow(image(inputs, inputImageKey), area, error, number(params, QStringLiteral("inputRadius")),
                float(number(params, QStringLiteral("inputIntensity"))), screensWithBlur());
}
