#pragma once
// The block arrow: a shaft of height (1 − 2 × modifier2) × the height ending at modifier1 × the width
// in a head that fills the height, pointing right. Every variant other than 0 is double-headed and
// then needs modifier1 of at least 0.51, so the two heads never overlap; changing the variant does not
// move modifier1 into the new range, the next setModifier1 does.
//
// Knob 9 sits where the shaft meets the head's top barb. It is the one modifier knob that follows the
// graphic's left-to-right mirroring, because the drawing mirrors the outline under a knob that is
// placed in the unmirrored frame.
#include "ASModifiedShape.h"

class ASArrow : public ASModifiedShape
{
public:
    ASArrow();
    ~ASArrow() override;

    QString className() const override { return QStringLiteral("ASArrow"); }

    double minModifier1() const override { return alternateShape() != 0 ? 0.51 : 0.01; }
    double maxModifier1() const override { return 0.99; }
    double minModifier2() const override { return 0.01; }
    double maxModifier2() const override { return 0.49; }

    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    // Sets modifier1 from the x of the point (measured from the mirrored side when mirrored), then
    // modifier2 from its y.
    KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions) override;
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
