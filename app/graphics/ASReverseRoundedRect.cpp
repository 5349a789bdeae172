/*
 * Cuts a quarter circle into each corner through the base class's corner outline.
 */
#include "ASReverseRoundedRect.h"

ASReverseRoundedRect::ASReverseRoundedRect()
{
    // In a 100 by 60 outline this gives a radius of 15.
    setModifier1(0.25);
}

ASReverseRoundedRect::~ASReverseRoundedRect() = default;

GraphicPtr ASReverseRoundedRect::newGraphicOfSameClass() const
{
    return std::make_shared<ASReverseRoundedRect>();
}

BezierPath ASReverseRoundedRect::outlineInRect(const QRectF &r, double radius) const
{
    return cornerOutline(r, radius, Corner::Concave, Corner::Concave, Corner::Concave, Corner::Concave);
}
