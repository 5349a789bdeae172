/*
 * Gives ASRoundedRect the class name, a factory for a new graphic of the same class, a ceiling of
 * 0.5 for modifier 1 and the outline.
 */
#pragma once
// A rectangle with its two top corners rounded.
#include "ASRoundedRect.h"

class ASTwoRoundCorner : public ASRoundedRect
{
public:
    ASTwoRoundCorner();
    ~ASTwoRoundCorner() override;

    QString className() const override { return QStringLiteral("ASTwoRoundCorner"); }
    double maxModifier1() const override { return 0.5; }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
    BezierPath outlineInRect(const QRectF &r, double radius) const override;
};
