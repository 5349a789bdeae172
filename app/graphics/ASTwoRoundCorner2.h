#pragma once
// A rectangle with its top right and bottom left corners rounded.
#include "ASRoundedRect.h"

class ASTwoRoundCorner2 : public ASRoundedRect
{
public:
    ASTwoRoundCorner2();
    ~ASTwoRoundCorner2() override;

    QString className() const override { return QStringLiteral("ASTwoRoundCorner2"); }
    double maxModifier1() const override { return 0.99; }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
    BezierPath outlineInRect(const QRectF &r, double radius) const override;
};
