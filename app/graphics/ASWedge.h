#pragma once
// The pie wedge: a slice of the circle of half the smaller side about the centre, starting at the
// page angle −modifier1 and sweeping modifier2 degrees clockwise on the screen. The defaults give the
// quarter from straight up to the right.
//
// Knob 9 sits in the middle of the slice, half the width from the centre, and turns the slice so that
// its middle follows the pointer; knob 10 sits on the end edge, a quarter of the width from the
// centre, and moves that edge to the pointer.
#include "ASModifiedShape.h"

class ASWedge : public ASModifiedShape
{
public:
    ASWedge();
    ~ASWedge() override;

    QString className() const override { return QStringLiteral("ASWedge"); }

    double minModifier1() const override { return 90.0; }
    double maxModifier1() const override { return 450.0; }
    double minModifier2() const override { return 0.0; }
    double maxModifier2() const override { return 360.0; }
    bool hasModifier2() const override { return true; }

    quint64 knobMask() const override { return 0x3FF; }
    QPointF modifierKnob1Point() const override;
    QPointF modifierKnob2Point() const override;
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    // Inset by the full stroke width; the joins are mitred.
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

    // The direction of point from centre, clockwise on the screen from straight up, in [0, 360):
    // up 0, right 90, down 180, left 270. The centre itself answers 0.
    static double directionFromUp(const QPointF &centre, const QPointF &point);

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
