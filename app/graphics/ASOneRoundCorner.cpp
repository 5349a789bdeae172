/*
 * Draws a rectangle with one rounded corner by passing the base class's corner outline Round for
 * the top right and Square elsewhere.
 */
#include "ASOneRoundCorner.h"

ASOneRoundCorner::ASOneRoundCorner()
{
    setModifier1(0.25);
}

ASOneRoundCorner::~ASOneRoundCorner() = default;

GraphicPtr ASOneRoundCorner::newGraphicOfSameClass() const
{
    return std::make_shared<ASOneRoundCorner>();
}

BezierPath ASOneRoundCorner::outlineInRect(const QRectF &r, double radius) const
{
    return cornerOutline(r, radius, Corner::Square, Corner::Round, Corner::Square, Corner::Square);
}
