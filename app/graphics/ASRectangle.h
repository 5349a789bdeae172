#pragma once
// The rectangle: the inset bounds themselves. Its stroke lies inside the bounds.
#include "ASShape.h"

class ASRectangle : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASRectangle"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
