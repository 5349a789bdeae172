/*
 * Replaces each cell of a square grid with a single input pixel's colour. outputExtent and render
 * derive the same grid from the scale and centre, and must keep doing so, or the extent would cut
 * through squares.
 */
#include "PixellateFilter.h"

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

QVariantMap PixellateFilter::defaults() const
{
    return {{QStringLiteral("inputScale"), 8.0}, {QStringLiteral("inputCenter"), QPointF(150, 150)}};
}

std::optional<QRect> PixellateFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const QRect e = image(inputs, inputImageKey).extent();
    const double size = std::max(1.0, number(params, QStringLiteral("inputScale")));
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    // down and up move an edge outward to the nearest grid line, leaving one already on a line.
    // With size 8 and centre 150, an input from 0 to 100 grows to −2 to 102, which is 13 whole
    // squares.
    const auto down = [&](double v, double o) { return o + std::floor((v - o) / size) * size; };
    const auto up = [&](double v, double o) { return o + std::ceil((v - o) / size) * size; };
    return outwardRect(down(e.x(), c.x()), down(e.y(), c.y()), up(e.x() + e.width(), c.x()), up(e.y() + e.height(), c.y()));
}

QRect PixellateFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer PixellateFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                   QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const double size = std::max(1.0, number(params, QStringLiteral("inputScale")));
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    return generatePixels(area, error, [&](int x, int y, float *out) {
        // floor, unlike a cast to int, also rounds down left of the centre. With the defaults x =
        // 0 falls in cell −19, whose middle is 150 − 18.5 × 8 = 2, as it does for every x from −2
        // to 5.
        const double mx = c.x() + (std::floor((x + 0.5 - c.x()) / size) + 0.5) * size;
        const double my = c.y() + (std::floor((y + 0.5 - c.y()) / size) + 0.5) * size;
        const RgbaPixel v = source.pixel(int(std::floor(mx)), int(std::floor(my)));
        out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
    });
}
