/*
 * Averages samples along a straight segment centred on each pixel. motionMargins turns the radius
 * and angle into whole-pixel margins, which both grow the output extent and widen the region of
 * input asked for. checkParameters caps the radius, and render takes the samples for each output
 * pixel.
 */
#include "MotionBlurFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>
#include <QMargins>

namespace {

QMargins motionMargins(const QVariantMap &params)
{
    // Raising a negative radius to 0 gives no margins, which agrees with render copying the input
    // in that case.
    const double radius = std::clamp(params.value(QStringLiteral("inputRadius")).toDouble(), 0.0, 5000.0);
    const double angle = params.value(QStringLiteral("inputAngle")).toDouble();
    // Less a little, so that a quarter turn, whose cosine is not quite 0, adds no column.
    const int mx = int(std::ceil(std::abs(std::cos(angle)) * radius - 1e-9));
    const int my = int(std::ceil(std::abs(std::sin(angle)) * radius - 1e-9));
    return QMargins(mx, my, mx, my);
}

}  // namespace

QVariantMap MotionBlurFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 20.0}, {QStringLiteral("inputAngle"), 0.0}};
}

QString MotionBlurFilter::checkParameters(const QVariantMap &params) const
{
    // The cap bounds the cost: a radius of 5000 already means 10001 samples for each output pixel.
    if (number(params, QStringLiteral("inputRadius")) > 5000)
        return QStringLiteral("inputRadius above 5000");
    return {};
}

std::optional<QRect> MotionBlurFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    return image(inputs, inputImageKey).extent().marginsAdded(motionMargins(params));
}

QRect MotionBlurFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &params) const
{
    return outputRect.marginsAdded(motionMargins(params));
}

ImageBuffer MotionBlurFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                    QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const double radius = number(params, QStringLiteral("inputRadius"));
    // Returning here also protects the division by n − 1 below, since a radius of 0 would give n =
    // 1.
    if (radius <= 0)
        return mapPixels(source, area, error, [](float *) {});
    const double angle = number(params, QStringLiteral("inputAngle"));
    // n is odd, so the middle sample falls on the pixel's own centre. A radius of 2.5 gives 7
    // samples 5 / 6 of a pixel apart; rounding up keeps the spacing at one pixel or less.
    const int n = 2 * int(std::ceil(radius)) + 1;
    const double ux = std::cos(angle) * radius, uy = std::sin(angle) * radius;
    return generatePixels(area, error, [&](int x, int y, float *out) {
        float sum[4] = {0, 0, 0, 0};
        for (int k = 0; k < n; ++k) {
            const double t = 2.0 * k / (n - 1) - 1.0;
            const RgbaPixel p = sampleBilinear(source, x + 0.5 + t * ux, y + 0.5 + t * uy);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
        }
        for (int c = 0; c < 4; ++c)
            out[c] = sum[c] / float(n);
    });
}
