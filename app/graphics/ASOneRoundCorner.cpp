#include "ASOneRoundCorner.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASOneRoundCorner"),
                                                []() -> GraphicPtr { return std::make_shared<ASOneRoundCorner>(); });
}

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
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double R = radius;
    BezierPath path;
    path.moveTo({x, y});
    path.lineTo({X - R, y});
    path.appendArcFromPoint({X, y}, {X, y + R}, R);
    path.lineTo({X, Y});
    path.lineTo({x, Y});
    path.closePath();
    return path;
}
