/*
 * Draws a four-point arrowhead with a notch in its back edge, turned to one of four angles.
 * m_angle selects the matching case in the outline, the knob position and the knob drag, so these
 * three switches must agree. Flips, copies and the property list carry the angle along with the
 * base class's state.
 */
#include "ASArrowHead.h"

#include "Beep.h"
#include "StringForms.h"

namespace {

const QString ArrowHeadAngleKey = QStringLiteral("ArrowHeadAngle");
}

ASArrowHead::ASArrowHead()
{
    setModifier1(0.25);
}

ASArrowHead::~ASArrowHead() = default;

GraphicPtr ASArrowHead::newGraphicOfSameClass() const
{
    return std::make_shared<ASArrowHead>();
}

// The angle is handed over here on top of what the base class copies; without this step the copy
// could point another way.
GraphicPtr ASArrowHead::copy() const
{
    GraphicPtr graphic = ASModifiedShape::copy();
    if (auto *head = dynamic_cast<ASArrowHead *>(graphic.get()))
        head->setAngle(m_angle);
    return graphic;
}

void ASArrowHead::flipHorizontally()
{
    // 90 points left and 270 right, so a horizontal flip swaps them; 0 and 180 are symmetric
    // across and stay.
    if (m_angle == 90)
        m_angle = 270;
    else if (m_angle == 270)
        m_angle = 90;
    forgetHitOutline();  // the outline turned without a change being announced
}

void ASArrowHead::flipVertically()
{
    if (m_angle == 0)
        m_angle = 180;
    else if (m_angle == 180)
        m_angle = 0;
    forgetHitOutline();
}

// The knob sits on the notch, modifier1 of the box in from the back edge. At angle 0 with height
// 80 and modifier1 0.25 that is 20 above the bottom. moveModifierKnob inverts this per angle.
QPointF ASArrowHead::modifierKnob1Point() const
{
    const QRectF b = bounds();
    const double m = modifier1();
    const double bx = b.x(), by = b.y(), bX = b.x() + b.width(), bY = b.y() + b.height();
    const QPointF c = b.center();
    switch (m_angle) {
    case 0: return {c.x(), bY - m * b.height()};
    case 90: return {bX - m * b.width(), c.y()};
    case 180: return {c.x(), by + m * b.height()};
    case 270: return {bx + m * b.width(), c.y()};
    default: return {};
    }
}

KnobNumber ASArrowHead::moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (knob != 9)
        return ASModifiedShape::moveModifierKnob(knob, point, constrainProportions);
    const QRectF b = bounds();
    const double bx = b.x(), by = b.y(), bX = b.x() + b.width(), bY = b.y() + b.height();
    switch (m_angle) {
    case 0: setModifier1(dragFraction(bY - point.y(), b.height())); break;
    case 90: setModifier1(dragFraction(bX - point.x(), b.width())); break;
    case 180: setModifier1(dragFraction(point.y() - by, b.height())); break;
    case 270: setModifier1(dragFraction(point.x() - bx, b.width())); break;
    default: setModifier1(0.0); break;
    }
    return knob;
}

BezierPath ASArrowHead::bezierPathForStrokeWidth(double strokeWidth) const
{
    const QRectF r = insetBounds(strokeWidth);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height(), X = x + w, Y = y + h;
    const double cx = x + w / 2.0, cy = y + h / 2.0;
    const double m = modifier1();
    BezierPath path;
    switch (m_angle) {
    case 0: path.appendPolygon({{x, Y}, {cx, y}, {X, Y}, {cx, y + (1.0 - m) * h}}, true); break;
    case 90: path.appendPolygon({{X, Y}, {x, cy}, {X, y}, {x + (1.0 - m) * w, cy}}, true); break;
    case 180: path.appendPolygon({{x, y}, {cx, Y}, {X, y}, {cx, y + m * h}}, true); break;
    case 270: path.appendPolygon({{x, y}, {X, cy}, {x, Y}, {x + m * w, cy}}, true); break;
    // An angle outside the four leaves the path empty.
    default: Beep(); break;
    }
    applyStrokeStyle(path);
    return path;
}

PlistDictionary ASArrowHead::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASModifiedShape::propertyListRepresentation();
    dictionary.insert(ArrowHeadAngleKey, formatInt(m_angle));
    return dictionary;
}

void ASArrowHead::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASModifiedShape::loadPropertyListRepresentation(dictionary);
    const auto found = dictionary.constFind(ArrowHeadAngleKey);
    // A dictionary without the key leaves the current angle unchanged.
    if (found != dictionary.cend())
        setAngle(intValue(*found));
}
