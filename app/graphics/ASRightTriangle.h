#pragma once
// The right triangle, its right angle at the bottom right (angle 0), top right (90), bottom left (180)
// or top left (270); the angle, its flips and its refusal of other angles are those of
// ASQuarterTurnTriangle. Its outline is inset by half the stroke width, as most shapes' are.
#include "ASQuarterTurnTriangle.h"

class ASRightTriangle : public ASQuarterTurnTriangle
{
public:
    ASRightTriangle();

    QString className() const override { return QStringLiteral("ASRightTriangle"); }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
