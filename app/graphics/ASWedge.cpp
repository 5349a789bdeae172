/*
 * Draws a pie slice from two angles and lets two knobs change them. The knob points are computed
 * from the modifiers, and dragging a knob runs the same sums backwards from the pointer's
 * direction, so a change to one side needs the matching change in the other. Page angles count
 * from the right and directionFromUp from straight up, so the two differ by 90 degrees.
 */
#include "ASWedge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ASWedge::ASWedge()
{
    setModifier1(90.0);
    setModifier2(90.0);
}

ASWedge::~ASWedge() = default;

GraphicPtr ASWedge::newGraphicOfSameClass() const
{
    return std::make_shared<ASWedge>();
}

QPointF ASWedge::modifierKnob1Point() const
{
    const QRectF b = bounds();
    // The slice's middle is its start, -modifier1, plus half the sweep: the defaults give 45 - 90
    // = -45, up and to the right.
    return pointOnCircle(b.center(), b.width() / 2.0, modifier2() / 2.0 - modifier1());
}

QPointF ASWedge::modifierKnob2Point() const
{
    const QRectF b = bounds();
    return pointOnCircle(b.center(), b.width() / 4.0, modifier2() - modifier1());
}

double ASWedge::directionFromUp(const QPointF &centre, const QPointF &point)
{
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    // atan2 of (right, up) counts clockwise from straight up on the y-down screen.
    double degrees = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
    if (degrees < 0.0)
        degrees += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which lies outside the
    // promised range.
    if (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

KnobNumber ASWedge::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    const QPointF centre = bounds().center();
    if (knob == 9) {
        if (point.x() == centre.x() && point.y() == centre.y()) {
            // No direction to follow.
            setModifier1(90.0);
            return knob;
        }
        // Solves the knob 9 position for modifier1. With a sweep of 90 and the pointer straight
        // right (90), the start is 450 + 45 - 90 = 405, so the slice begins at -405, which is -45,
        // and its middle lies at 0. Results above 450 drop a full turn to stay in range.
        double start = 450.0 + modifier2() / 2.0 - directionFromUp(centre, point);
        if (start > 450.0)
            start -= 360.0;
        setModifier1(start);
        return knob;
    }
    if (knob == 10) {
        const double psi = directionFromUp(centre, point);
        // The start edge's direction in the same measure.
        const double s = 450.0 - modifier1();
        // The sweep runs clockwise from the start edge to the pointer, wrapping past straight up:
        // with modifier1 180 the start edge is at 270, and a pointer at 45 gives 45 + 360 - 270 =
        // 135. A pointer on the start edge gives 0, so dragging does not reach a full 360.
        double sweep = 0.0;
        if (s == 0.0 || s == 360.0)
            sweep = psi;
        else
            sweep = psi >= s ? psi - s : psi + 360.0 - s;
        setModifier2(sweep);
        return knob;
    }
    return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
}

BezierPath ASWedge::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth);
    const QPointF c = r.center();
    const double radius = std::min(r.width() / 2.0, r.height() / 2.0);
    BezierPath path;
    path.moveTo(c);
    path.appendArc(c, radius, -modifier1(), modifier2() - modifier1());
    path.closePath();
    path.setLineJoinStyle(BezierPath::LineJoin::Miter);
    applyStrokeStyle(path);
    return path;
}
