#pragma once
// The five-pointed star: the points of the ellipse of the inset bounds every 144 degrees, joined
// across the middle. The outline crosses itself, so it fills and hit-tests by the non-zero rule: the
// middle pentagon is inside, as a solid star is.
#include "ASShape.h"

class ASStar : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASStar"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
