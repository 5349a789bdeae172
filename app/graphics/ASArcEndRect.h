#pragma once
// A bar whose left and right ends bulge out as curves reaching modifier1 × the smaller side beyond
// the straight edges. Knob 9 sits on the top edge, modifier1 × the width in from the right; its drag
// reads the same measure.
#include "ASModifiedShape.h"

class ASArcEndRect : public ASModifiedShape
{
public:
    ASArcEndRect();
    ~ASArcEndRect() override;

    QString className() const override { return QStringLiteral("ASArcEndRect"); }

    double minModifier1() const override { return 0.01; }
    double maxModifier1() const override { return 0.5; }

    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
