/*
 * Builds a closed toothed outline from two modifiers, the tooth count and the valley depth.
 * Dragging knob 10 changes only the depth; the knob's own position follows when the outline is
 * next built, since that is where it is recorded.
 */
#include "ASGear.h"

#include <algorithm>
#include <cmath>

ASGear::ASGear()
{
    setModifier1(5.0);
    setModifier2(0.5);
}

ASGear::~ASGear() = default;

GraphicPtr ASGear::newGraphicOfSameClass() const
{
    return std::make_shared<ASGear>();
}

QString ASGear::modifier1Title() const
{
    return sliderTitle(QStringLiteral("Sides"));
}

KnobNumber ASGear::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 10)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    const QRectF b = bounds();
    const QPointF d = point - b.center();
    setModifier2(dragFraction(2.0 * std::hypot(d.x(), d.y()), b.width()));
    return knob;
}

BezierPath ASGear::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth);
    const QPointF c = r.center();
    const int teeth = int(std::trunc(modifier1()));
    const double outer = std::min(r.width() / 2.0, r.height() / 2.0);
    const double inner = modifier2() * outer;
    // The count must not be zero here; a modifier of 5.9 truncates to 5 teeth, 72 degrees each.
    const double period = 360.0 / teeth;
    const double quarter = period / 4.0;
    BezierPath path;
    path.moveTo(pointOnCircle(c, outer, -90.0));
    QPointF lastValley;
    for (int k = 1; k <= teeth; ++k) {
        // Angles run downwards from the previous tooth's end at start + period. With 5 teeth the
        // first pass visits -108, -126, -144 and -162; the last ends a full turn on, at the
        // starting point.
        const double start = -90.0 - k * period;
        lastValley = pointOnCircle(c, inner, start + 3.0 * quarter);
        path.lineTo(lastValley);
        path.lineTo(pointOnCircle(c, inner, start + 2.0 * quarter));
        path.lineTo(pointOnCircle(c, outer, start + quarter));
        path.lineTo(pointOnCircle(c, outer, start));
    }
    path.closePath();
    m_modifierKnob2Point = lastValley;
    applyStrokeStyle(path);
    return path;
}
