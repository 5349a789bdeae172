/*
 * Runs a 3 × 3 Sobel operator on every output pixel, working out red, green and blue separately
 * from one shared neighbourhood. regionOfInterest adds the margin that render then reads around
 * its area.
 */
#include "EdgesFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

QVariantMap EdgesFilter::defaults() const
{
    return {{QStringLiteral("inputIntensity"), 1.0}};
}

std::optional<QRect> EdgesFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect EdgesFilter::regionOfInterest(const QString &, const QRect &outputRect, const QVariantMap &) const
{
    // The kernel reads one neighbour on each side, so a 10 × 10 output needs 12 × 12 input pixels.
    return outputRect.adjusted(-1, -1, 1, 1);
}

ImageBuffer EdgesFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                               QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const float k = float(number(params, QStringLiteral("inputIntensity")));
    return generatePixels(area, error, [&](int x, int y, float *out) {
        RgbaPixel n[3][3];
        // pixel() gives transparent black outside the buffer, so an opaque picture shows edges
        // along its own border.
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i)
                n[j + 1][i + 1] = source.pixel(x + i, y + j);
        const auto component = [&](float RgbaPixel::*m) {
            // Right column minus left: a step from 0 to 1 gives 1 + 2 + 1 = 4, and nothing here
            // clamps it.
            const float gx = (n[0][2].*m + 2 * (n[1][2].*m) + n[2][2].*m) - (n[0][0].*m + 2 * (n[1][0].*m) + n[2][0].*m);
            const float gy = (n[2][0].*m + 2 * (n[2][1].*m) + n[2][2].*m) - (n[0][0].*m + 2 * (n[0][1].*m) + n[0][2].*m);
            return k * std::sqrt(gx * gx + gy * gy);
        };
        out[0] = component(&RgbaPixel::r), out[1] = component(&RgbaPixel::g), out[2] = component(&RgbaPixel::b);
        out[3] = 1.0f;
    });
}
