#pragma once
// The cloud: six bulging curves around the inset bounds, lumpier on top than below.
#include "ASShape.h"

class ASCloud : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASCloud"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
