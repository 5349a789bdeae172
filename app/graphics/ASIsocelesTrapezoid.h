#pragma once
// The isosceles trapezoid with its long side at the bottom; the top side is shortened by modifier1 ×
// the width at each end. Knob 9 sits on the top edge, modifier1 × the width in from the right.
#include "ASModifiedShape.h"

class ASIsocelesTrapezoid : public ASModifiedShape
{
public:
    ASIsocelesTrapezoid();
    ~ASIsocelesTrapezoid() override;

    QString className() const override { return QStringLiteral("ASIsocelesTrapezoid"); }

    double minModifier1() const override { return 0.0; }
    double maxModifier1() const override { return 0.5; }

    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    // Inset by the full stroke width.
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
