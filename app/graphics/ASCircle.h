#pragma once
// The oval inscribed in the inset bounds.
#include "ASShape.h"

class ASCircle : public ASShape
{
public:
    QString className() const override { return QStringLiteral("ASCircle"); }
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;
    // The tight box of the turned oval rather than the box of the turned bounds rectangle, so that an
    // oval (a circle above all) does not claim corners it never reaches.
    QRectF rotatedBounds() const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
