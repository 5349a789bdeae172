#include "ASTriangle.h"

namespace {

ASQuarterTurnTriangle::Corners corners(const QRectF &r)
{
    const double x = r.x(), y = r.y(), X = r.x() + r.width(), Y = r.y() + r.height();
    const double cx = x + r.width() / 2.0, cy = y + r.height() / 2.0;
    // Apex up, left, down and right.
    return {{
        {QPointF(x, Y), QPointF(cx, y), QPointF(X, Y)},
        {QPointF(X, Y), QPointF(x, cy), QPointF(X, y)},
        {QPointF(x, y), QPointF(cx, Y), QPointF(X, y)},
        {QPointF(x, y), QPointF(X, cy), QPointF(x, Y)},
    }};
}

// Made on first use, so a triangle made during static initialisation finds it.
const ASQuarterTurnTriangle::Form &form()
{
    static const ASQuarterTurnTriangle::Form made{
        .angleKey = QStringLiteral("TriangleAngle"),
        // The whole stroke width rather than half: the miter at the sharp apex reaches well past
        // half the stroke width, and this keeps more of it inside the bounds.
        .strokeInset = 1.0,
        .corners = corners,
        .horizontalFlip = {0, 270, 180, 90},
        .verticalFlip = {180, 90, 0, 270},
    };
    return made;
}

}  // namespace

ASTriangle::ASTriangle() : ASQuarterTurnTriangle(form()) {}

GraphicPtr ASTriangle::newGraphicOfSameClass() const
{
    return std::make_shared<ASTriangle>();
}
