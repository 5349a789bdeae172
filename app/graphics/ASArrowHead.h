#pragma once
// The notched arrow head: a tip, two barbs and a notch point on the axis, pointing up, left, down or
// right by its angle (0, 90, 180, 270). modifier1 is how deep the notch reaches into the head, as a
// fraction of the head's length. Knob 9 sits on the axis, modifier1 × the head's length in from the
// edge opposite the tip.
//
// The angle is a plain setting like a triangle's: no undo, no change notification, and the flips
// turn it instead of mirroring the graphic. Any other angle beeps each time the outline is built and
// draws nothing.
#include "ASModifiedShape.h"

class ASArrowHead : public ASModifiedShape
{
public:
    ASArrowHead();
    ~ASArrowHead() override;

    QString className() const override { return QStringLiteral("ASArrowHead"); }

    // The base copy and modifiers, then the angle.
    GraphicPtr copy() const override;

    qint64 angle() const { return m_angle; }
    void setAngle(qint64 angle) { m_angle = angle; }
    // 90 and 270 swap; other angles stay.
    void flipHorizontally() override;
    // 0 and 180 swap; other angles stay.
    void flipVertically() override;

    double minModifier1() const override { return 0.0; }
    double maxModifier1() const override { return 0.95; }

    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    // Inset by the full stroke width.
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

    // The modified-shape keys, then "ArrowHeadAngle".
    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

private:
    qint64 m_angle = 0;
};
