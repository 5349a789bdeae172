#pragma once
// A rectangle with its top right and bottom left corners cut by concave quarter circles.
#include "ASRoundedRect.h"

class ASReverseTwoRoundCorner : public ASRoundedRect
{
public:
    ASReverseTwoRoundCorner();
    ~ASReverseTwoRoundCorner() override;

    QString className() const override { return QStringLiteral("ASReverseTwoRoundCorner"); }
    double maxModifier1() const override { return 0.99; }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
    BezierPath outlineInRect(const QRectF &r, double radius) const override;
};
