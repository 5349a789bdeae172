#include "ASReverseRoundedRect.h"

namespace {
const ASGraphic::ClassRegistration registration(QStringLiteral("ASReverseRoundedRect"),
                                                []() -> GraphicPtr { return std::make_shared<ASReverseRoundedRect>(); });
}

ASReverseRoundedRect::ASReverseRoundedRect()
{
    setModifier1(0.25);
}

ASReverseRoundedRect::~ASReverseRoundedRect() = default;

GraphicPtr ASReverseRoundedRect::newGraphicOfSameClass() const
{
    return std::make_shared<ASReverseRoundedRect>();
}

BezierPath ASReverseRoundedRect::outlineInRect(const QRectF &r, double radius) const
{
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double R = radius;
    BezierPath path;
    path.moveTo({x, y + R});
    path.appendArcFromPoint({x + R, y + R}, {x + R, y}, R);
    path.lineTo({X - R, y});
    path.appendArcFromPoint({X - R, y + R}, {X, y + R}, R);
    path.lineTo({X, Y - R});
    path.appendArcFromPoint({X - R, Y - R}, {X - R, Y}, R);
    path.lineTo({x + R, Y});
    path.appendArcFromPoint({x + R, Y - R}, {x, Y - R}, R);
    path.closePath();
    return path;
}
