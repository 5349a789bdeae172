#include "ASTwoRoundCorner2.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASTwoRoundCorner2"),
                                                []() -> GraphicPtr { return std::make_shared<ASTwoRoundCorner2>(); });
}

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
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double R = radius;
    BezierPath path;
    path.moveTo({x, y});
    path.lineTo({X - R, y});
    path.appendArcFromPoint({X, y}, {X, y + R}, R);
    path.lineTo({X, Y});
    path.lineTo({x + R, Y});
    path.appendArcFromPoint({x, Y}, {x, Y - R}, R);
    path.closePath();
    return path;
}
