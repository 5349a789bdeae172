/*
 * Averages samples taken from each pixel toward a centre, which smears detail along the radii. The
 * amount sets the length of the smear, the number of samples and the margins of both rectangles,
 * so its limits have to be the same in all three methods.
 */
#include "ZoomBlurFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

QVariantMap ZoomBlurFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputAmount"), 20.0}};
}

std::optional<QRect> ZoomBlurFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    // Clamping comes before the conversion so that the integer stays in range.
    const int a = int(std::ceil(std::clamp(number(params, QStringLiteral("inputAmount")), 0.0, 5000.0)));
    return image(inputs, inputImageKey).extent().adjusted(-a, -a, a, a);
}

QRect ZoomBlurFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    // Rounding up also covers the neighbour that bilinear sampling needs: an amount of 2.5 asks
    // for 3 pixels.
    const int a = int(std::ceil(std::clamp(number(params, QStringLiteral("inputAmount")), 0.0, 5000.0)));
    return outputRect.adjusted(-a, -a, a, a);
}

ImageBuffer ZoomBlurFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                  QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const double amount = std::clamp(number(params, QStringLiteral("inputAmount")), 0.0, 5000.0);
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const int n = int(std::ceil(amount)) + 1;
    return generatePixels(area, error, [&](int x, int y, float *out) {
        const double px = x + 0.5, py = y + 0.5, dx = c.x() - px, dy = c.y() - py, d = std::hypot(dx, dy);
        // Stopping at d keeps samples from passing the centre, and the zero direction avoids 0 / 0
        // on the centre itself.
        const double len = std::min(amount, d), ux = d > 0 ? dx / d : 0, uy = d > 0 ? dy / d : 0;
        float sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k) {
            // Amount 20 gives 21 samples, 1 pixel apart far out but 0.5 apart at 10 pixels from
            // the centre. A single sample would divide by zero, hence the test.
            const double t = n > 1 ? len * k / (n - 1) : 0.0;
            const RgbaPixel p = sampleBilinear(source, px + t * ux, py + t * uy);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
        }
        for (int c2 = 0; c2 < 4; ++c2)
            out[c2] = sum[c2] / float(n);
    });
}
