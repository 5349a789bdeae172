#pragma once
// A rectangle with all four corners cut by concave quarter circles centred on the corners.
#include "ASRoundedRect.h"

class ASReverseRoundedRect : public ASRoundedRect
{
public:
    ASReverseRoundedRect();
    ~ASReverseRoundedRect() override;

    QString className() const override { return QStringLiteral("ASReverseRoundedRect"); }
    double maxModifier1() const override { return 0.5; }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
    BezierPath outlineInRect(const QRectF &r, double radius) const override;
};
