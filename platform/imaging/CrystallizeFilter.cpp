#include "CrystallizeFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

// A fixed offset in [0, 1)² for grid square (gx, gy), the same on every run.
QPointF cellJitter(qint64 gx, qint64 gy)
{
    quint64 h = quint64(gx) * 0x9E3779B97F4A7C15ull ^ (quint64(gy) + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return QPointF(double(h & 0xFFFFF) / double(0x100000), double((h >> 20) & 0xFFFFF) / double(0x100000));
}

// The nearest cell point to (x, y): one point per square of side `size` on the grid through `c`.
[[maybe_unused]] QPointF nearestCellPoint(QPointF c, double size, double x, double y)
{
    const double gx = std::floor((x - c.x()) / size), gy = std::floor((y - c.y()) / size);
    QPointF best;
    double bestD = -1;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const QPointF o = cellJitter(qint64(gx) + i, qint64(gy) + j);
            const double px = c.x() + (gx + i + o.x()) * size, py = c.y() + (gy + j + o.y()) * size;
            const double d = (px - x) * (px - x) + (py - y) * (py - y);
            if (bestD < 0 || d < bestD)
                bestD = d, best = QPointF(px, py);
        }
    return best;
}

}  // namespace

QVariantMap CrystallizeFilter::defaults() const
{
    return {{QStringLiteral("inputRadius"), 20.0}, {QStringLiteral("inputCenter"), QPointF(150, 150)}};
}

std::optional<QRect> CrystallizeFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect CrystallizeFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer CrystallizeFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                     QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const double size = std::max(1.0, number(params, QStringLiteral("inputRadius")));
    const QPointF c = pointParameter(params, QStringLiteral("inputCenter"));
    const QRect e = source.extent();
    if (e.isEmpty())
        return generatePixels(area, error, [](int, int, float *out) { std::fill(out, out + 4, 0.0f); });
    return generatePixels(area, error, [&](int x, int y, float *out) {
        const QPointF p = nearestCellPoint(c, size, x + 0.5, y + 0.5);
        // A cell point beyond the edge takes the nearest edge pixel, so the cells along the edges keep
        // a colour of the image.
        const RgbaPixel v = source.pixel(std::clamp(int(std::floor(p.x())), e.x(), e.x() + e.width() - 1),
                                         std::clamp(int(std::floor(p.y())), e.y(), e.y() + e.height() - 1));
        out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
    });
}
