/*
 * Makes a rounded rectangle that starts with modifier 1 at 0.25, half its limit of 0.5, and passes
 * its corners clockwise from the top left, the first one square.
 */
#include "ASThreeRoundCorner.h"

ASThreeRoundCorner::ASThreeRoundCorner()
{
    setModifier1(0.25);
}

ASThreeRoundCorner::~ASThreeRoundCorner() = default;

GraphicPtr ASThreeRoundCorner::newGraphicOfSameClass() const
{
    return std::make_shared<ASThreeRoundCorner>();
}

BezierPath ASThreeRoundCorner::outlineInRect(const QRectF &r, double radius) const
{
    return cornerOutline(r, radius, Corner::Square, Corner::Round, Corner::Round, Corner::Round);
}
