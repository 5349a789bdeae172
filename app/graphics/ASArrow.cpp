/*
 * Draws a block arrow with one or two heads from two fractions of its box: modifier1 places the
 * head along the width, modifier2 the shaft's edges in the height. Knob 9 stands for both, so one
 * drag sets both; other knobs go to the base class.
 */
#include "ASArrow.h"

ASArrow::ASArrow()
{
    setModifier1(0.6);
    setModifier2(0.3);
}

ASArrow::~ASArrow() = default;

GraphicPtr ASArrow::newGraphicOfSameClass() const
{
    return std::make_shared<ASArrow>();
}

QPointF ASArrow::modifierKnob1Point() const
{
    const QRectF b = bounds();
    const double y = b.y() + modifier2() * b.height();
    if (flippedHorizontally())
        return {xInFromRight(modifier1()), y};
    return {b.x() + modifier1() * b.width(), y};
}

KnobNumber ASArrow::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 9)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    const QRectF b = bounds();
    // Must mirror the choice made in modifierKnob1Point, or the knob would jump to the other side
    // when a flipped arrow is dragged.
    if (flippedHorizontally())
        setModifier1(fractionInFromRight(point.x()));
    else
        setModifier1(dragFraction(point.x() - b.x(), b.width()));
    setModifier2(dragFraction(point.y() - b.y(), b.height()));
    return knob;
}

BezierPath ASArrow::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height(), X = x + w, Y = y + h;
    const double cy = y + h / 2.0;
    const double m1 = modifier1(), m2 = modifier2();
    const double head = x + m1 * w;       // where the right head begins
    // With w 100 and modifier1 0.6 the right head begins at 60 and the left one ends at 40,
    // leaving a shaft of 20. Below 0.5 the two would cross.
    const double tail = x + (1.0 - m1) * w;  // where the left head ends (double-headed)
    const double top = y + m2 * h, bottom = Y - m2 * h;
    BezierPath path;
    if (alternateShape() == 0) {
        path.appendPolygon({{x, top}, {head, top}, {head, y}, {X, cy}, {head, Y}, {head, bottom}, {x, bottom}}, true);
    } else {
        path.appendPolygon({{x, cy}, {tail, y}, {tail, top}, {head, top}, {head, y}, {X, cy}, {head, Y},
                            {head, bottom}, {tail, bottom}, {tail, Y}},
                           true);
    }
    applyStrokeStyle(path);
    return path;
}
