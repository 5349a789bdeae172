#include "ASRightTriangle.h"

namespace {

ASQuarterTurnTriangle::Corners corners(const QRectF &r)
{
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    // The right angle at the bottom right, top right, bottom left and top left.
    return {{
        {QPointF(x, Y), QPointF(X, Y), QPointF(X, y)},
        {QPointF(x, y), QPointF(X, y), QPointF(X, Y)},
        {QPointF(x, y), QPointF(x, Y), QPointF(X, Y)},
        {QPointF(x, Y), QPointF(x, y), QPointF(X, y)},
    }};
}

// Made on first use, so a triangle made during static initialisation finds it.
const ASQuarterTurnTriangle::Form &form()
{
    static const ASQuarterTurnTriangle::Form made{
        .angleKey = QStringLiteral("RightTriangleAngle"),
        .strokeInset = 0.5,
        .corners = corners,
        .horizontalFlip = {180, 270, 0, 90},
        .verticalFlip = {90, 0, 270, 180},
    };
    return made;
}

}  // namespace

ASRightTriangle::ASRightTriangle() : ASQuarterTurnTriangle(form()) {}

GraphicPtr ASRightTriangle::newGraphicOfSameClass() const
{
    return std::make_shared<ASRightTriangle>();
}
