#include "ASCircle.h"

#include <QTransform>

GraphicPtr ASCircle::newGraphicOfSameClass() const
{
    return std::make_shared<ASCircle>();
}

BezierPath ASCircle::bezierPathForStrokeWidth(double strokeWidth) const
{
    BezierPath path;
    path.appendOvalInRect(insetBounds(strokeWidth / 2.0));
    applyStrokeStyle(path);
    return path;
}

QRectF ASCircle::rotatedBounds() const
{
    if (rotation() == 0.0 && groupRotation() == 0.0)
        return bounds();
    const QPointF c = bounds().center();
    QTransform about;
    about.translate(c.x(), c.y());
    about.rotate(rotation() + groupRotation());
    about.translate(-c.x(), -c.y());
    // Bounds of the turned curves, not of their control points: the control polygon of an oval
    // reaches past the oval itself.
    return shapeBezierPath().transformed(about).bounds();
}
