#include "ASTwoRoundCorner.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASTwoRoundCorner"),
                                                []() -> GraphicPtr { return std::make_shared<ASTwoRoundCorner>(); });
}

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
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double R = radius;
    BezierPath path;
    path.moveTo({x, y + R});
    path.appendArcFromPoint({x, y}, {x + R, y}, R);
    path.lineTo({X - R, y});
    path.appendArcFromPoint({X, y}, {X, y + R}, R);
    path.lineTo({X, Y});
    path.lineTo({x, Y});
    path.closePath();
    return path;
}
