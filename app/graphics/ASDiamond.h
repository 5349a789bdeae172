#pragma once
// The diamond: the four edge midpoints of the inset bounds, from the top one clockwise.
#include "ASShape.h"

class ASDiamond : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASDiamond"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
