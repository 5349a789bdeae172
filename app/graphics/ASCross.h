#pragma once
// The plus-shaped cross: two arms of thickness modifier1 × the smaller side, crossing at the centre.
// Knob 9 sits on the inner corner at the top right of the centre square.
#include "ASModifiedShape.h"

class ASCross : public ASModifiedShape
{
public:
    ASCross();
    ~ASCross() override;

    QString className() const override { return QStringLiteral("ASCross"); }

    double minModifier1() const override { return 0.01; }
    double maxModifier1() const override { return 0.95; }

    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    // Reads the drag against half the width, whichever side is the smaller.
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
