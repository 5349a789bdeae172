/*
 * Cuts quarter circles into two opposite corners through the base class's corner outline.
 */
#include "ASReverseTwoRoundCorner.h"

ASReverseTwoRoundCorner::ASReverseTwoRoundCorner()
{
    setModifier1(0.25);
}

ASReverseTwoRoundCorner::~ASReverseTwoRoundCorner() = default;

GraphicPtr ASReverseTwoRoundCorner::newGraphicOfSameClass() const
{
    return std::make_shared<ASReverseTwoRoundCorner>();
}

BezierPath ASReverseTwoRoundCorner::outlineInRect(const QRectF &r, double radius) const
{
    // Corners go clockwise from the top left, so the second and fourth are cut.
    return cornerOutline(r, radius, Corner::Square, Corner::Concave, Corner::Square, Corner::Concave);
}
