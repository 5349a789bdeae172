#include "UnsharpMaskFilter.h"

#include "GaussianBlurFilter.h"
#include "ImagingKernels.h"

QVariantMap UnsharpMaskFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 2.5}, {QStringLiteral("inputIntensity"), 0.5}};
}

QString UnsharpMaskFilter::checkParameters(const QVariantMap &params) const
{
    if (number(params, QStringLiteral("inputRadius")) > GaussianBlurFilter::maxRadius)
        return QStringLiteral("inputRadius above %1").arg(GaussianBlurFilter::maxRadius);
    return {};
}

std::optional<QRect> UnsharpMaskFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect UnsharpMaskFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    const int r = gaussianHalfWidth(number(params, QStringLiteral("inputRadius")));
    return outputRect.adjusted(-r, -r, r, r);
}

ImageBuffer UnsharpMaskFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                      QString *error) const
{
    const double radius = number(params, QStringLiteral("inputRadius"));
    const float intensity = float(number(params, QStringLiteral("inputIntensity")));
    const ImageBuffer &source = image(inputs, inputImageKey);
    if (radius <= 0 || intensity == 0.0f)
        return mapPixels(source, area, error, [](float *) {});
    ImageBuffer output = separableConvolve(source, gaussianKernel(radius), area, error, EdgeMode::Extend);
    if (output.isNull())
        return output;
    const QRect src = source.extent();
    const QRect overlap = intersectedExtent(area, src);
    // Outside the source the original is transparent, so there output = −intensity × blur.
    parallelRows(area.height(), area.width(), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r;
            float *out = output.row(r);
            for (int x = 0; x < area.width(); ++x) {
                const int sx = area.x() + x;
                const bool inside = sx >= overlap.x() && sx < overlap.x() + overlap.width() && y >= overlap.y()
                                    && y < overlap.y() + overlap.height() && !overlap.isEmpty();
                const float *orig = inside ? source.row(y - src.y()) + 4 * (sx - src.x()) : nullptr;
                for (int c = 0; c < 4; ++c) {
                    const float o = orig ? orig[c] : 0.0f;
                    out[4 * x + c] = o + intensity * (o - out[4 * x + c]);
                }
            }
        }
    });
    return output;
}
