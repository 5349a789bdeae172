#include "ASReverseTwoRoundCorner.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASReverseTwoRoundCorner"),
                                                []() -> GraphicPtr { return std::make_shared<ASReverseTwoRoundCorner>(); });
}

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
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double R = radius;
    BezierPath path;
    path.moveTo({x, y});
    path.lineTo({X - R, y});
    path.appendArcFromPoint({X - R, y + R}, {X, y + R}, R);
    path.lineTo({X, Y});
    path.lineTo({x + R, Y});
    path.appendArcFromPoint({x + R, Y - R}, {x, Y - R}, R);
    path.closePath();
    return path;
}
