#include "ASSemiCircle.h"

GraphicPtr ASSemiCircle::newGraphicOfSameClass() const
{
    return std::make_shared<ASSemiCircle>();
}

BezierPath ASSemiCircle::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), h = r.height(), X = r.x() + r.width(), Y = r.y() + h;
    BezierPath path;
    path.moveTo(QPointF(x, Y));
    path.lineTo(QPointF(X, Y));
    // Control points a third of the height above the top edge put the curve's middle exactly on it.
    path.curveTo(QPointF(x, Y), QPointF(X, y - h / 3.0), QPointF(x, y - h / 3.0));
    path.closePath();
    applyStrokeStyle(path);
    return path;
}

void ASSemiCircle::makeNaturalSize()
{
    const QRectF b = bounds();
    if (b.height() > b.width() / 2.0)
        setBounds(QRectF(b.x(), b.y(), b.width(), b.width() / 2.0));
    else if (b.width() / 2.0 > b.height())
        setBounds(QRectF(b.x(), b.y(), 2.0 * b.height(), b.height()));
}
