#pragma once
// A rectangle with every corner but the top left one rounded.
#include "ASRoundedRect.h"

class ASThreeRoundCorner : public ASRoundedRect
{
public:
    ASThreeRoundCorner();
    ~ASThreeRoundCorner() override;

    QString className() const override { return QStringLiteral("ASThreeRoundCorner"); }
    double maxModifier1() const override { return 0.5; }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
    BezierPath outlineInRect(const QRectF &r, double radius) const override;
};
