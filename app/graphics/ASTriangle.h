#pragma once
// The isosceles triangle, its apex pointing up (angle 0), left (90), down (180) or right (270); the
// angle, its flips and its refusal of other angles are those of ASQuarterTurnTriangle. Its outline is
// inset by the whole stroke width, not half, so more of the stroke's miter at the sharp apex stays
// inside the bounds.
#include "ASQuarterTurnTriangle.h"

class ASTriangle : public ASQuarterTurnTriangle
{
public:
    ASTriangle();

    QString className() const override { return QStringLiteral("ASTriangle"); }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
