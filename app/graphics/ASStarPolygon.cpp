/*
 * Builds a star by walking outer and inner points in turn around a centre. The first modifier sets
 * how many points there are, the second how deep the notches go. Building also records the last
 * inner point, where the drag knob sits.
 */
#include "ASStarPolygon.h"

#include <algorithm>
#include <cmath>

ASStarPolygon::ASStarPolygon()
{
    setModifier1(8.0);
    setModifier2(0.25);
}

ASStarPolygon::~ASStarPolygon() = default;

GraphicPtr ASStarPolygon::newGraphicOfSameClass() const
{
    return std::make_shared<ASStarPolygon>();
}

void ASStarPolygon::setAlternateShape(qint64 alternateShape)
{
    ASModifiedShape::setAlternateShape(alternateShape);
    if (alternateShape == 1) {
        setModifier1(5.0);
        // Doubled below, this puts the inner points at about 0.382 of the outer radius, where the
        // edges of a regular pentagram cross.
        setModifier2(FivePointedInnerRatio);
    }
}

QString ASStarPolygon::modifier1Title() const
{
    return sliderTitle(QStringLiteral("Points"));
}

KnobNumber ASStarPolygon::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 10)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    const QRectF b = bounds();
    const QPointF d = point - b.center();
    setModifier2(dragFraction(std::hypot(d.x(), d.y()), b.width()));
    return knob;
}

BezierPath ASStarPolygon::bezierPathForStrokeWidth(double strokeWidth) const
{
    // Half a width keeps the stroke inside the bounds; the sharp points need one more.
    const QRectF r = insetBounds(strokeWidth / 2.0 + strokeWidth);
    const QPointF c = r.center();
    const int points = int(std::trunc(modifier1()));
    const double outer = std::min(r.width(), r.height()) / 2.0;
    // A modifier2 of 0.25 gives half the outer radius.
    const double inner = 2.0 * modifier2() * outer;
    const double step = 360.0 / points;
    BezierPath path;
    path.moveTo(pointOnCircle(c, outer, -90.0));
    QPointF lastInner;
    for (int k = 1; k <= points; ++k) {
        // Five points make a step of 72 degrees, so the first inner point is at -126 and the next
        // outer one at -162.
        lastInner = pointOnCircle(c, inner, -90.0 - (k - 0.5) * step);
        path.lineTo(lastInner);
        path.lineTo(pointOnCircle(c, outer, -90.0 - k * step));
    }
    path.closePath();
    m_modifierKnob2Point = lastInner;
    path.setLineJoinStyle(BezierPath::LineJoin::Miter);
    applyStrokeStyle(path);
    return path;
}
