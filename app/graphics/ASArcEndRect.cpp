/*
 * Draws a bar with curved ends and lets knob 9 set how deep the curves are. Dragging the knob
 * changes modifier1, from which both the knob's place and the outline are computed again.
 */
#include "ASArcEndRect.h"

#include <algorithm>

ASArcEndRect::ASArcEndRect()
{
    setModifier1(0.25);
}

ASArcEndRect::~ASArcEndRect() = default;

GraphicPtr ASArcEndRect::newGraphicOfSameClass() const
{
    return std::make_shared<ASArcEndRect>();
}

QPointF ASArcEndRect::modifierKnob1Point() const
{
    return {xInFromRight(modifier1()), bounds().y()};
}

KnobNumber ASArcEndRect::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 9)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    setModifier1(fractionInFromRight(point.x()));
    return knob;
}

BezierPath ASArcEndRect::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double cy = y + r.height() / 2.0;
    const double d = modifier1() * std::min(r.width(), r.height());
    BezierPath path;
    path.moveTo({x + d, y});
    path.lineTo({X - d, y});
    // The end point comes first, then the two controls. For a 200 by 100 box and modifier1 0.25, d
    // is 25; with both controls on the side X, the curve reaches 0.75 × 25 = 18.75 past the
    // straight edge.
    path.curveTo({X - d, Y}, {X, cy - d}, {X, cy + d});
    path.lineTo({x + d, Y});
    path.curveTo({x + d, y}, {x, cy + d}, {x, cy - d});
    path.closePath();
    applyStrokeStyle(path);
    return path;
}
