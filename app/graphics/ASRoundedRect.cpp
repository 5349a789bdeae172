#include "ASRoundedRect.h"

#include <algorithm>

ASRoundedRect::ASRoundedRect()
{
    setModifier1(0.25);
}

ASRoundedRect::~ASRoundedRect() = default;

GraphicPtr ASRoundedRect::newGraphicOfSameClass() const
{
    return std::make_shared<ASRoundedRect>();
}

void ASRoundedRect::setAlternateShape(qint64 alternateShape)
{
    ASModifiedShape::setAlternateShape(alternateShape);
    if (alternateShape == 1)
        setModifier1(0.5);
}

quint64 ASRoundedRect::knobMask() const
{
    return alternateShape() == 0 ? 0x1FF : 0xFF;
}

QPointF ASRoundedRect::modifierKnob1Point() const
{
    if (alternateShape() != 0)
        return ASModifiedShape::modifierKnob1Point();
    const QRectF b = bounds();
    return {b.x() + b.width(), b.y() + modifier1() * b.height()};
}

KnobNumber ASRoundedRect::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    // The variants other than 0 have no knob to drag.
    if (knob != 9 || alternateShape() != 0)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    const QRectF b = bounds();
    setModifier1(dragFraction(point.y() - b.y(), b.height()));
    return knob;
}

BezierPath ASRoundedRect::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth / 2.0);
    BezierPath path = outlineInRect(r, modifier1() * std::min(r.width(), r.height()));
    applyStrokeStyle(path);
    return path;
}

BezierPath ASRoundedRect::outlineInRect(const QRectF &r, double radius) const
{
    const double x = r.x(), y = r.y();
    // The rectangle of the four arc centres.
    const double ix = x + radius, iy = y + radius;
    const double iw = r.width() - 2.0 * radius, ih = r.height() - 2.0 * radius;
    BezierPath path;
    path.moveTo({x, y + radius});
    path.appendArc({ix, iy}, radius, 180.0, 270.0);
    path.relativeLineTo({iw, 0.0});
    path.appendArc({ix + iw, iy}, radius, 270.0, 360.0);
    path.relativeLineTo({0.0, ih});
    path.appendArc({ix + iw, iy + ih}, radius, 0.0, 90.0);
    path.relativeLineTo({-iw, 0.0});
    path.appendArc({ix, iy + ih}, radius, 90.0, 180.0);
    path.closePath();
    return path;
}

BezierPath ASRoundedRect::cornerOutline(const QRectF &r, double radius, Corner topLeft, Corner topRight,
                                        Corner bottomRight, Corner bottomLeft)
{
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double R = radius;
    // Each corner with the points a rounded one needs: where its arc starts on the side coming in,
    // the point R inside the corner on both sides, and where the arc ends on the side going out.
    struct Place {
        Corner shape;
        QPointF corner, entry, inner, exit;
    };
    const Place places[] = {
        {topLeft, {x, y}, {x, y + R}, {x + R, y + R}, {x + R, y}},
        {topRight, {X, y}, {X - R, y}, {X - R, y + R}, {X, y + R}},
        {bottomRight, {X, Y}, {X, Y - R}, {X - R, Y - R}, {X - R, Y}},
        {bottomLeft, {x, Y}, {x + R, Y}, {x + R, Y - R}, {x, Y - R}},
    };
    BezierPath path;
    for (const Place &place : places) {
        const QPointF &reach = place.shape == Corner::Square ? place.corner : place.entry;
        if (&place == places)
            path.moveTo(reach);
        else
            path.lineTo(reach);
        // A round corner's arc turns at the corner itself, a concave one's at the inner point, so that
        // it curves into the rectangle.
        if (place.shape != Corner::Square)
            path.appendArcFromPoint(place.shape == Corner::Round ? place.corner : place.inner, place.exit, R);
    }
    path.closePath();
    return path;
}
