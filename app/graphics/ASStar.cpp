#include "ASStar.h"

#include <cmath>
#include <numbers>

GraphicPtr ASStar::newGraphicOfSameClass() const
{
    return std::make_shared<ASStar>();
}

BezierPath ASStar::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double rx = r.width() / 2.0, ry = r.height() / 2.0;
    const double cx = r.x() + rx, cy = r.y() + ry;
    // Page angles (y down): -90 is the top point. Each point is 144 degrees on from the one before,
    // so the edges cross and the path goes round the middle twice.
    static constexpr double Angles[] = {-18.0, -162.0, 54.0, -90.0, 126.0};
    QList<QPointF> points;
    points.reserve(5);
    for (const double degrees : Angles) {
        const double a = degrees * std::numbers::pi / 180.0;
        points << QPointF(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    BezierPath path;
    path.appendPolygon(points);
    // Even-odd would leave the middle hollow.
    path.setWindingRule(BezierPath::WindingRule::NonZero);
    applyStrokeStyle(path);
    return path;
}
