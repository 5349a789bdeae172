#include "ASCloud.h"

GraphicPtr ASCloud::newGraphicOfSameClass() const
{
    return std::make_shared<ASCloud>();
}

BezierPath ASCloud::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const double X = x + w, Y = y + h, cy = y + h / 2.0;
    BezierPath path;
    path.moveTo(QPointF(x + w / 8.0, cy));
    // The first curve's lift of 5 is in points whatever the size, and the fourth curve's first control
    // point drops by a sixteenth of the width: kept so that saved clouds keep their exact look.
    path.curveTo(QPointF(x + w / 3.0, y + h / 8.0), QPointF(x, cy - 5.0), QPointF(x, y));
    path.curveTo(QPointF(x + 0.66 * w, y + h / 8.0), QPointF(x + 3.0 * w / 8.0, y), QPointF(x + 5.0 * w / 8.0, y));
    path.curveTo(QPointF(x + 7.0 * w / 8.0, cy - h / 16.0), QPointF(x + 7.0 * w / 8.0, y), QPointF(X, cy - h / 8.0));
    path.curveTo(QPointF(x + 3.0 * w / 4.0, Y - h / 8.0), QPointF(X, cy + w / 16.0), QPointF(X, Y - h / 16.0));
    path.curveTo(QPointF(x + 7.0 * w / 16.0, Y - h / 8.0), QPointF(x + 2.0 * w / 3.0, Y), QPointF(x + w / 2.0, Y));
    path.curveTo(QPointF(x + w / 8.0, cy), QPointF(x + w / 4.0, Y), QPointF(x, Y - h / 3.0));
    path.closePath();
    applyStrokeStyle(path);
    return path;
}
