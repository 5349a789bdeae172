/*
 * Makes a rounded rectangle that starts with modifier 1 at 0.25 and passes its corners clockwise
 * from the top left: two round, then two square.
 */
#include "ASTwoRoundCorner.h"

ASTwoRoundCorner::ASTwoRoundCorner()
{
    setModifier1(0.25);
}

ASTwoRoundCorner::~ASTwoRoundCorner() = default;

GraphicPtr ASTwoRoundCorner::newGraphicOfSameClass() const
{
    return std::make_shared<ASTwoRoundCorner>();
}

BezierPath ASTwoRoundCorner::outlineInRect(const QRectF &r, double radius) const
{
    return cornerOutline(r, radius, Corner::Round, Corner::Round, Corner::Square, Corner::Square);
}
