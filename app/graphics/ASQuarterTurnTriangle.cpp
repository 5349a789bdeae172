/*
 * Turns the stored angle into an index from 0 to 3, which picks from the class's Form both the
 * corners to draw and the angle a flip leads to. Subclasses supply the Form, and the drawing,
 * flipping, copying and saving here work from it.
 */
#include "ASQuarterTurnTriangle.h"

#include "Beep.h"
#include "StringForms.h"

namespace {

// 0 to 3 for the quarter turns, -1 for any other angle.
int quarter(qint64 angle)
{
    // Exact matches only: angles are not wrapped, so 360 and -90 both give -1.
    switch (angle) {
    case 0: return 0;
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return -1;
    }
}

qint64 flipped(qint64 angle, const std::array<qint64, 4> &turned)
{
    // With the right triangle's horizontal table {180, 270, 0, 90}, an angle of 90 has index 1 and
    // becomes 270.
    const int q = quarter(angle);
    return q < 0 ? angle : turned[size_t(q)];
}

}  // namespace

GraphicPtr ASQuarterTurnTriangle::copy() const
{
    GraphicPtr graphic = ASShape::copy();
    // The angle belongs to this class, not to ASShape, so it is carried over here.
    if (auto *triangle = dynamic_cast<ASQuarterTurnTriangle *>(graphic.get()))
        triangle->setAngle(m_angle);
    return graphic;
}

BezierPath ASQuarterTurnTriangle::bezierPathForStrokeWidth(double strokeWidth) const
{
    BezierPath path;
    const int q = quarter(m_angle);
    if (q < 0) {
        Beep();
        path.closePath();
    } else {
        // With a strokeInset of 0.5, a stroke 4 wide insets the corners by 2.
        const Corners corners = m_form->corners(insetBounds(strokeWidth * m_form->strokeInset));
        const auto &c = corners[size_t(q)];
        path.appendPolygon({c[0], c[1], c[2]});
    }
    applyStrokeStyle(path);
    return path;
}

void ASQuarterTurnTriangle::flipHorizontally()
{
    m_angle = flipped(m_angle, m_form->horizontalFlip);
    forgetHitOutline();  // the outline turned without a change being announced
}

void ASQuarterTurnTriangle::flipVertically()
{
    m_angle = flipped(m_angle, m_form->verticalFlip);
    forgetHitOutline();  // the outline turned without a change being announced
}

PlistDictionary ASQuarterTurnTriangle::propertyListRepresentation() const
{
    PlistDictionary dictionary = ASShape::propertyListRepresentation();
    dictionary.insert(m_form->angleKey, formatInt(m_angle));
    return dictionary;
}

void ASQuarterTurnTriangle::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASShape::loadPropertyListRepresentation(dictionary);
    const auto found = dictionary.constFind(m_form->angleKey);
    if (found != dictionary.cend())
        m_angle = qint64(intValue(*found));
}
