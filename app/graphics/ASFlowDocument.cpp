#include "ASFlowDocument.h"

GraphicPtr ASFlowDocument::newGraphicOfSameClass() const
{
    return std::make_shared<ASFlowDocument>();
}

BezierPath ASFlowDocument::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), h = r.height(), X = r.x() + r.width(), Y = r.y() + h;
    const double cx = x + r.width() / 2.0;
    BezierPath path;
    path.moveTo(QPointF(x, y));
    path.lineTo(QPointF(X, y));
    path.lineTo(QPointF(X, Y - h / 4.0));
    // One curve pulled up on the right half and down on the left half: the wave of the bottom edge.
    path.curveTo(QPointF(x, Y - h / 8.0), QPointF(cx, Y - h / 3.0), QPointF(cx, Y + h / 8.0));
    path.closePath();
    applyStrokeStyle(path);
    return path;
}
