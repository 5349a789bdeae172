/*
 * Stretches the input's rectangle onto an arbitrary quadrilateral. corners supplies the four
 * target points in one fixed order to the parameter check, the extent and the rendering, which
 * must agree on it. render builds the forward map from the input's extent, inverts it, and lets
 * warpPixels ask where each output point comes from.
 */
#include "PerspectiveTransformFilter.h"

#include "ImagingKernels.h"

#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

// The four corners as top-left, top-right, bottom-right, bottom-left.
QPolygonF corners(const QVariantMap &params)
{
    return QPolygonF({pointParameter(params, QStringLiteral("inputTopLeft")), pointParameter(params, QStringLiteral("inputTopRight")),
                      pointParameter(params, QStringLiteral("inputBottomRight")), pointParameter(params, QStringLiteral("inputBottomLeft"))});
}

}  // namespace

QVariantMap PerspectiveTransformFilter::defaults() const
{
    return {{QStringLiteral("inputTopLeft"), QPointF(118, 484)}, {QStringLiteral("inputTopRight"), QPointF(646, 507)}, {QStringLiteral("inputBottomRight"), QPointF(548, 140)}, {QStringLiteral("inputBottomLeft"), QPointF(155, 153)}};
}

QString PerspectiveTransformFilter::checkParameters(const QVariantMap &params) const
{
    const QPolygonF q = corners(params);
    // Reversing the order gives bottom-left, bottom-right, top-right, top-left, which pairs each
    // target with the matching corner of the unit square below.
    const QPolygonF to({q[3], q[2], q[1], q[0]});
    QTransform t;
    // No image is at hand here, so the unit square stands in for the extent; a non-empty rectangle
    // differs from it only by scaling and shifting, which does not affect whether the map can be
    // inverted.
    const QPolygonF unit({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)});
    if (!QTransform::quadToQuad(unit, to, t) || !t.isInvertible())
        return QStringLiteral("the corners make no quadrilateral");
    return {};
}

std::optional<QRect> PerspectiveTransformFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &params) const
{
    const QPolygonF q = corners(params);
    const QRectF b = q.boundingRect();
    (void)inputs;
    // The default points span x from 118 to 646 and y from 140 to 507, whatever the input's size.
    return outwardRect(b.left(), b.top(), b.right(), b.bottom());
}

QRect PerspectiveTransformFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer PerspectiveTransformFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                              QString *error) const
{
    const ImageBuffer &source = image(inputs, inputImageKey);
    const QRect e = source.extent();
    QTransform t;
    // In y-up terms: bottom-left, bottom-right, top-right, top-left.
    const QPolygonF from({QPointF(e.x(), e.y()), QPointF(e.x() + e.width(), e.y()),
                          QPointF(e.x() + e.width(), e.y() + e.height()), QPointF(e.x(), e.y() + e.height())});
    const QPolygonF q = corners(params);
    const QPolygonF to({q[3], q[2], q[1], q[0]});
    // The test is repeated because this map also depends on the real extent. On failure the
    // message goes through error, which must not be null, and an empty buffer is returned.
    if (!QTransform::quadToQuad(from, to, t) || !t.isInvertible()) {
        *error = QStringLiteral("the corners make no quadrilateral");
        return {};
    }
    const QTransform inverse = t.inverted();
    return warpPixels(source, area, error, [&](double x, double y, double &sx, double &sy) {
        // QTransform multiplies row vectors, so the divisor comes from the third column: m13, m23
        // and m33.
        const double w = inverse.m13() * x + inverse.m23() * y + inverse.m33();
        // Points on or beyond the map's horizon have no source position; stopping here also keeps
        // the divisions below away from 0.
        if (w <= 1e-12)
            return false;
        sx = (inverse.m11() * x + inverse.m21() * y + inverse.m31()) / w;
        sy = (inverse.m12() * x + inverse.m22() * y + inverse.m32()) / w;
        return true;
    });
}
