/*
 * Computes the cross outline and knob 9's place from the bounds and modifier1 on each call, so a
 * drag only has to store a new modifier1.
 */
#include "ASCross.h"

#include <algorithm>

ASCross::ASCross()
{
    setModifier1(0.5);
}

ASCross::~ASCross() = default;

GraphicPtr ASCross::newGraphicOfSameClass() const
{
    return std::make_shared<ASCross>();
}

QPointF ASCross::modifierKnob1Point() const
{
    const QRectF b = bounds();
    const double thickness = modifier1() * std::min(b.width(), b.height());
    const QPointF c = b.center();
    return {c.x() + thickness / 2.0, c.y() - thickness / 2.0};
}

KnobNumber ASCross::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 9)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    const QRectF b = bounds();
    // Only the horizontal offset from the centre counts; moving the knob up or down changes
    // nothing.
    setModifier1(dragFraction(point.x() - b.center().x(), b.width() / 2.0));
    return knob;
}

BezierPath ASCross::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    // One t serves both arms, so they stay equally thick: a 200 × 100 inset rectangle at 0.5 gives
    // t = 50, a = x + 75, b = y + 25.
    const double t = modifier1() * std::min(r.width(), r.height());
    const double a = x + r.width() / 2.0 - t / 2.0;
    const double b = y + r.height() / 2.0 - t / 2.0;
    BezierPath path;
    // Twelve corners in order around the outline, from the top arm's left corner.
    path.appendPolygon({{a, y}, {a + t, y}, {a + t, b}, {X, b}, {X, b + t}, {a + t, b + t}, {a + t, Y}, {a, Y},
                        {a, b + t}, {x, b + t}, {x, b}, {a, b}},
                       true);
    applyStrokeStyle(path);
    return path;
}
