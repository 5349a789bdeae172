#pragma once
// The gear wheel: modifier1 (truncated) teeth, 3 to 25, on a circle of half the smaller side; the
// valleys lie at modifier2 of that radius. Each tooth period is a quarter falling flank, a quarter
// valley, a quarter rising flank and a quarter tooth top. Knob 10 sits on the first valley point of
// the last period, which building the outline records.
#include "ASModifiedShape.h"

class ASGear : public ASModifiedShape
{
public:
    ASGear();
    ~ASGear() override;

    QString className() const override { return QStringLiteral("ASGear"); }

    double minModifier1() const override { return 3.0; }
    double maxModifier1() const override { return 25.0; }
    QString modifier1Title() const override;
    double minModifier2() const override { return 0.01; }
    double maxModifier2() const override { return 0.95; }
    bool hasModifier2() const override { return true; }

    quint64 knobMask() const override { return 0x2FF; }
    // Where the last built outline put the knob; (0, 0) before any outline was built.
    QPointF modifierKnob2Point() const override { return m_modifierKnob2Point; }
    // Reads the drag as twice the distance from the centre over the width, whichever side is smaller.
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    // Inset by the full stroke width.
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

private:
    // A by-product of building the outline (drawing, hit-testing, handles); not stored or copied.
    mutable QPointF m_modifierKnob2Point;
};
