/*
 * Renders by sampling the input at inverse-mapped, clamped positions. checkParameters turns away
 * matrices that cannot be inverted, because render uses the inverse without testing it. The extent
 * and the region of interest ignore the transform: one is unbounded, the other a huge fixed
 * square.
 */
#include "AffineClampFilter.h"

#include "ImagingKernels.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    // Runs from −2^29 to 2^29 on both axes, so corner plus size stays inside int.
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

}  // namespace

QVariantMap AffineClampFilter::defaults() const
{
    return {{QStringLiteral("inputTransform"), QTransform()}};
}

QString AffineClampFilter::checkParameters(const QVariantMap &params) const
{
    const QTransform t = params.value(QStringLiteral("inputTransform")).value<QTransform>();
    if (!t.isAffine())
        return QStringLiteral("inputTransform is not affine");
    if (!t.isInvertible() || std::abs(t.determinant()) < 1e-12)
        return QStringLiteral("inputTransform cannot be inverted");
    return {};
}

std::optional<QRect> AffineClampFilter::outputExtent(const ImageInputs &, const QVariantMap &) const
{
    return std::nullopt;
}

QRect AffineClampFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer AffineClampFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                     QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const QRect e = source.extent();
    const QTransform inverse = params.value(QStringLiteral("inputTransform")).value<QTransform>().inverted();
    // With zero width the clamp bounds below would cross, which std::clamp does not allow.
    if (e.isEmpty())
        return generatePixels(area, error, [](int, int, float *out) { std::fill(out, out + 4, 0.0f); });
    return warpPixels(source, area, error, [&](double x, double y, double &sx, double &sy) {
        const QPointF p = inverse.map(QPointF(x, y));
        // For e.x() = 0 and width 4 the range is 0.5 to 3.5, so a point mapped to −7 reads column
        // 0's centre.
        sx = std::clamp(p.x(), e.x() + 0.5, e.x() + e.width() - 0.5);
        sy = std::clamp(p.y(), e.y() + 0.5, e.y() + e.height() - 0.5);
        return true;
    });
}
