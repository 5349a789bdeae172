#pragma once
// The half oval: a flat bottom edge and one curve whose dome touches the middle of the top edge.
#include "ASShape.h"

class ASSemiCircle : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASSemiCircle"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;
    // The natural proportion is twice as wide as high: the height is cut to half the width, or else
    // the width to twice the height, keeping the origin (undoable through setBounds).
    void makeNaturalSize() override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
