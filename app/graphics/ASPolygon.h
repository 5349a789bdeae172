#pragma once
// The regular polygon: modifier1 (truncated) sides, 3 to 13, with its vertices on the ellipse of the
// outline's rectangle and its bottom edge horizontal. It has no modifier knob; the inspector's
// "Sides" slider sets the number.
#include "ASModifiedShape.h"

class ASPolygon : public ASModifiedShape
{
public:
    ASPolygon();
    ~ASPolygon() override;

    QString className() const override { return QStringLiteral("ASPolygon"); }

    double minModifier1() const override { return 3.0; }
    double maxModifier1() const override { return 13.0; }
    QString modifier1Title() const override;

    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;
};
