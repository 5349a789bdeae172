/*
 * Draws a trapezoid whose two top corners move in by the same fraction of the width, a fraction
 * that dragging knob 9 sets from the point's x alone.
 */
#include "ASIsocelesTrapezoid.h"

ASIsocelesTrapezoid::ASIsocelesTrapezoid()
{
    setModifier1(0.25);
}

ASIsocelesTrapezoid::~ASIsocelesTrapezoid() = default;

GraphicPtr ASIsocelesTrapezoid::newGraphicOfSameClass() const
{
    return std::make_shared<ASIsocelesTrapezoid>();
}

QPointF ASIsocelesTrapezoid::modifierKnob1Point() const
{
    return {xInFromRight(modifier1()), bounds().y()};
}

KnobNumber ASIsocelesTrapezoid::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 9)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    setModifier1(fractionInFromRight(point.x()));
    return knob;
}

BezierPath ASIsocelesTrapezoid::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth);
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    // A width of 100 and a modifier of 0.25 cut 25 from each end and leave a top side of 50; at
    // 0.5 the top corners meet in a triangle.
    const double cut = modifier1() * r.width();
    BezierPath path;
    path.appendPolygon({{x, Y}, {X, Y}, {X - cut, y}, {x + cut, y}}, true);
    applyStrokeStyle(path);
    return path;
}
