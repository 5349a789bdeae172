#pragma once
// The flow-chart document: a rectangle whose bottom edge is a wave.
#include "ASShape.h"

class ASFlowDocument : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASFlowDocument"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
