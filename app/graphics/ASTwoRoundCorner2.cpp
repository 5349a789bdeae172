/*
 * Makes a rounded rectangle that starts with modifier 1 at 0.25 and passes its corners clockwise
 * from the top left, square and round by turns.
 */
#include "ASTwoRoundCorner2.h"

ASTwoRoundCorner2::ASTwoRoundCorner2()
{
    setModifier1(0.25);
}

ASTwoRoundCorner2::~ASTwoRoundCorner2() = default;

GraphicPtr ASTwoRoundCorner2::newGraphicOfSameClass() const
{
    return std::make_shared<ASTwoRoundCorner2>();
}

BezierPath ASTwoRoundCorner2::outlineInRect(const QRectF &r, double radius) const
{
    return cornerOutline(r, radius, Corner::Square, Corner::Round, Corner::Square, Corner::Round);
}
