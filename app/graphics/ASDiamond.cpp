/*
 * Makes diamond shapes and works out their outline afresh from the bounds and the stroke width
 * passed in.
 */
#include "ASDiamond.h"

GraphicPtr ASDiamond::newGraphicOfSameClass() const
{
    return std::make_shared<ASDiamond>();
}

BezierPath ASDiamond::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double cx = x + r.width() / 2.0, cy = y + r.height() / 2.0;
    BezierPath path;
    // An inset rect at (0, 0), 100 wide and 60 high, gives (50, 0), (100, 30), (50, 60), (0, 30).
    path.appendPolygon({QPointF(cx, y), QPointF(X, cy), QPointF(cx, Y), QPointF(x, cy)});
    applyStrokeStyle(path);
    return path;
}
