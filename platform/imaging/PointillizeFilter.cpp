/*
 * Draws the input as a regular grid of round, single-coloured dots on a transparent ground. For
 * each pixel render finds the grid square it lies in, tests it against that square's dot, and
 * copies the input pixel at the dot's middle. The extent stays the input's, so dots crossing its
 * border are cut off.
 */
#include "PointillizeFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

}  // namespace

QVariantMap PointillizeFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 20.0}, {QStringLiteral("inputCenter"), QPointF(150, 150)}};
}

std::optional<QRect> PointillizeFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect PointillizeFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer PointillizeFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                     QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    // The lower limit keeps size at 2 or more, so the divisions by it are defined.
    const double radius = std::max(1.0, number(params, QStringLiteral("inputRadius")));
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const double size = 2 * radius;
    return generatePixels(area, error, [&](int x, int y, float *out) {
        const double px = x + 0.5, py = y + 0.5;
        // With radius 20 and centre 150, pixel 0 gives floor(−149.5 / 40) = −4, so its dot's
        // middle is at 150 − 160 + 20 = 10.
        const double gx = std::floor((px - c.x()) / size), gy = std::floor((py - c.y()) / size);
        // Each dot fills its square's inscribed circle, so only this square's dot can cover the pixel.
        const double cx = c.x() + gx * size + radius, cy = c.y() + gy * size + radius;
        // The test is all or nothing at the pixel's centre, so dots have hard edges and the
        // corners between them stay empty.
        if (std::hypot(px - cx, py - cy) > radius) {
            std::fill(out, out + 4, 0.0f);
            return;
        }
        const RgbaPixel v = source.pixel(int(std::floor(cx)), int(std::floor(cy)));
        out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
    });
}
