/*
 * Combines an image with its own Gaussian blur, by screening or by multiplying. render hands the
 * parameters to glow, which lets the blur fill the output buffer and then works the source into it
 * in place, row by row. regionOfInterest has to follow the same preview flag as glow, because the
 * two blurs read different margins.
 */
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
    // From here output holds the blur; the loops below read each q sample before overwriting it,
    // so no second buffer is needed.
    ImageBuffer output = preview ? previewGaussianBlur(source, radius, area, error) : gaussianBlur(source, radius, area, error);
    if (output.isNull())
        return output;
    const QRect src = source.extent();
    const int w = area.width();
    // The columns of the area that lie over the source; the image is transparent beyond them.
    const int x0 = std::clamp(src.x() - area.x(), 0, w), x1 = std::clamp(src.x() + src.width() - area.x(), x0, w);
    // Over transparency (beyond the picture) the screen leaves intensity × the blur and the multiply
    // nothing; over the picture each sample mixes with its own. Plain loops over samples, which vectorise.
    const auto beyond = [&](float *q, int n) {
        for (int i = 0; i < n; ++i)
            q[i] = bloom ? intensity * q[i] : 0.0f;
    };
    parallelRows(area.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r;
            float *o = output.row(r);
            if (y < src.y() || y >= src.y() + src.height() || x1 <= x0) {
                beyond(o, 4 * w);
                continue;
            }
            beyond(o, 4 * x0);
            beyond(o + 4 * x1, 4 * (w - x1));
            // Points at the first shared pixel: with the area at x −10 and the source at 0, x0 is
            // 10 and the source column is 0.
            const float *in = source.row(y - src.y()) + 4 * (area.x() + x0 - src.x());
            float *q = o + 4 * x0;
            const int n = 4 * (x1 - x0);
            if (bloom) {
                // All four channels are screened, alpha included: source 0.5, blur 0.4 and
                // intensity 0.5 give 0.5 + 0.2 − 0.1 = 0.6.
                for (int i = 0; i < n; ++i)
                    q[i] = in[i] + intensity * q[i] - in[i] * intensity * q[i];
            } else {
                // Steps by whole pixels because alpha stays the picture's own. Colour 0.8 with
                // blur 0.5 and intensity 0.5 becomes 0.8 × 0.75 = 0.6.
                for (int i = 0; i < n; i += 4) {
                    for (int c = 0; c < 3; ++c)
                        q[i + c] = in[i + c] * (1 - intensity + intensity * q[i + c]);
                    q[i + 3] = in[i + 3];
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
    // The preview flag is not consulted, so the extent is the same with and without it.
    const int r = gaussianHalfWidth(number(params, QStringLiteral("inputRadius")));
    return image(inputs, inputImageKey).extent().adjusted(-r, -r, r, r);
}

QRect BloomFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    const double radius = number(params, QStringLiteral("inputRadius"));
    // The margin must belong to the blur that glow will run; too small a one would leave out
    // source pixels that count near the area's border.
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
