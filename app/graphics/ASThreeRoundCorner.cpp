#include "ASThreeRoundCorner.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASThreeRoundCorner"),
                                                []() -> GraphicPtr { return std::make_shared<ASThreeRoundCorner>(); });
}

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
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double R = radius;
    BezierPath path;
    path.moveTo({x, y});
    path.lineTo({X - R, y});
    path.appendArcFromPoint({X, y}, {X, y + R}, R);
    path.lineTo({X, Y - R});
    path.appendArcFromPoint({X, Y}, {X - R, Y}, R);
    path.lineTo({x + R, Y});
    path.appendArcFromPoint({x, Y}, {x, Y - R}, R);
    path.closePath();
    return path;
}
