#pragma once
// The star with modifier1 (truncated) points, 3 to 25, on a circle of half the smaller side whatever
// the aspect of the bounds; the inner points lie at 2 × modifier2 of that radius. The variant 1 is the
// five-pointed star. Knob 10 sits on the last inner point, which building the outline records.
#include "ASModifiedShape.h"

class ASStarPolygon : public ASModifiedShape
{
public:
    // The inner ratio of the five-pointed variant.
    static constexpr double FivePointedInnerRatio = 0.1909859317102744;

    ASStarPolygon();
    ~ASStarPolygon() override;

    QString className() const override { return QStringLiteral("ASStarPolygon"); }

    void setAlternateShape(qint64 alternateShape) override;
    double minModifier1() const override { return 3.0; }
    double maxModifier1() const override { return 25.0; }
    QString modifier1Title() const override;
    double minModifier2() const override { return 0.005; }
    double maxModifier2() const override { return 0.45; }

    quint64 knobMask() const override { return 0x2FF; }
    // Where the last built outline put its last inner point; (0, 0) before any outline was built.
    QPointF modifierKnob2Point() const override { return m_modifierKnob2Point; }
    // Reads the drag as the distance from the centre over the width, whichever side is the smaller.
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    // Inset by one and a half stroke widths; the joins are mitred.
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

private:
    // A by-product of building the outline (drawing, hit-testing, handles); not stored or copied.
    mutable QPointF m_modifierKnob2Point;
};
