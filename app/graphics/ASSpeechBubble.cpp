#include "ASSpeechBubble.h"

GraphicPtr ASSpeechBubble::newGraphicOfSameClass() const
{
    return std::make_shared<ASSpeechBubble>();
}

BezierPath ASSpeechBubble::bezierPathForStrokeWidth(double strokeWidth) const
{
    BezierPath path = leftSpeechBubbleAroundRect(insetBounds(strokeWidth / 2.0), false);
    applyStrokeStyle(path);
    return path;
}

BezierPath ASSpeechBubble::leftSpeechBubbleAroundRect(const QRectF &rect, bool flipped)
{
    constexpr double Radius = 9.0;
    // Built from the edges as given; a rectangle of negative size is not normalised.
    const double left = rect.x() - 1.0;
    const double right = rect.x() + rect.width() + 1.0;
    const double top = rect.y() - 3.0;
    const double bottom = rect.y() + rect.height() + 3.0;
    // The near edge carries the tail; d points from it into the rectangle.
    const double near = flipped ? top : bottom;
    const double far = flipped ? bottom : top;
    const double d = flipped ? 1.0 : -1.0;

    BezierPath path;
    path.moveTo(QPointF(left, near + Radius * d));
    path.appendArcFromPoint(QPointF(left, near), QPointF(left - Radius, near), Radius);
    path.lineTo(QPointF(left - Radius, far));
    path.appendArcFromPoint(QPointF(left, far), QPointF(left, far - Radius * d), Radius);
    path.lineTo(QPointF(right, far - Radius * d));
    path.appendArcFromPoint(QPointF(right, far), QPointF(right + Radius, far), Radius);
    path.lineTo(QPointF(right + Radius, near));
    // From 0 down to -62 degrees (page angles): decreasing angle.
    path.appendArc(QPointF(right, near), Radius, 0.0, 298.0, true);
    path.relativeCurveTo(QPointF(7.5, 8.5 * d), QPointF(-1.0, 4.0 * d), QPointF(7.5, 8.5 * d));
    path.curveTo(QPointF(right - 5.0, near + Radius * d), QPointF(right + 2.5, near + 18.0 * d),
                 QPointF(right - 5.0, near + Radius * d));
    path.closePath();
    return path;
}
