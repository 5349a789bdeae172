/*
 * Takes the knob, radius and stroke handling from the rounded rectangle and changes the outline
 * and its range.
 */
#pragma once
// A rectangle with its top right corner rounded.
#include "ASRoundedRect.h"

class ASOneRoundCorner : public ASRoundedRect
{
public:
    ASOneRoundCorner();
    ~ASOneRoundCorner() override;

    QString className() const override { return QStringLiteral("ASOneRoundCorner"); }
    // No side holds two arcs, so the radius may nearly fill the smaller side instead of stopping
    // at half.
    double maxModifier1() const override { return 0.99; }

protected:
    GraphicPtr newGraphicOfSameClass() const override;
    BezierPath outlineInRect(const QRectF &r, double radius) const override;
};
