// The end decorations of lines and curves: their outlines, built pointing towards +x and then turned
// to the direction of the line's end, and how they are filled and stroked.
#include "ASLine.h"

#include "ShadowScope.h"

#include <QColor>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

// Filled in the stroke colour; the other filled kinds are white with a stroked rim.
bool filledWithStrokeColor(qint64 type)
{
    return type == 1 || type == 3 || type == 5 || type == 7 || type == 9;
}

// The open head and the bar are lines only.
bool isFilled(qint64 type)
{
    return type != 4 && type != 11;
}

}  // namespace

BezierPath ASLine::arrowPathForPoint(const QPointF &point, const QPointF &relativeTo, qint64 arrowType, double size,
                                     bool /*slideArrow*/)
{
    if (arrowType <= 0)
        return BezierPath();
    const double px = point.x(), py = point.y();
    const double a = size / 2.0;
    BezierPath path;
    switch (arrowType) {
    case 1:
    case 2:
        path.appendPolygon({QPointF(px - a, py - a), QPointF(px + a, py), QPointF(px - a, py + a)});
        break;
    case 3:
        // The barbs: the back edge is pulled in towards the tip.
        path.appendPolygon({QPointF(px - a, py - a), QPointF(px + a, py), QPointF(px - a, py + a),
                            QPointF(px - a + 0.3 * size, py)});
        break;
    case 4:
        path.appendPolygon({QPointF(px - a, py - a), QPointF(px + a, py), QPointF(px - a, py + a)}, false);
        path.moveTo(QPointF(px - a, py));
        path.lineTo(QPointF(px + a, py));
        break;
    case 5:
    case 6:
        path.appendOvalInRect(QRectF(px - a, py - a, size, size));
        break;
    case 7:
    case 8:
        path.appendRect(QRectF(px - a, py - a, size, size));
        break;
    case 9:
    case 10:
        path.appendPolygon({QPointF(px, py - a), QPointF(px + a, py), QPointF(px, py + a), QPointF(px - a, py)});
        break;
    default:
        // 11, and any larger value from a newer or damaged file: a bar across the line.
        path.moveTo(QPointF(px, py - a));
        path.lineTo(QPointF(px, py + a));
        break;
    }

    // Point away from relativeTo. Without a direction (both points the same) the decoration points
    // towards smaller y, which is up on the page.
    const double dx = px - relativeTo.x(), dy = py - relativeTo.y();
    const double degrees = (dx == 0.0 && dy == 0.0) ? 270.0 : std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    QTransform turn;
    turn.translate(px, py);
    turn.rotate(degrees);
    turn.translate(-px, -py);
    path.transform(turn);
    return path;
}

void ASLine::drawArrowsInView(QPainter *painter, const ASDrawContext &context, bool drawShadow)
{
    if (!painter || (arrow1Type() == 0 && arrow2Type() == 0))
        return;
    BezierPath arrow1, arrow2;
    arrow1Path(&arrow1, &arrow2);
    if (arrow1.isEmpty() && arrow2.isEmpty())
        return;
    const QColor stroke = strokeColor();
    const qint64 types[2] = {arrow1Type(), arrow2Type()};
    const BezierPath *paths[2] = {&arrow1, &arrow2};

    // The fills cast one shadow together; each stroke casts its own.
    {
        const ShadowScope shadow(*this, painter, context, QRectF(), drawShadow);
        for (int i = 0; i < 2; ++i) {
            if (paths[i]->isEmpty() || !isFilled(types[i]))
                continue;
            const QColor color = filledWithStrokeColor(types[i]) ? stroke : QColor(Qt::white);
            if (color.isValid())
                paths[i]->fill(shadow.painter(), color);
        }
    }

    if (!stroke.isValid())
        return;
    for (const BezierPath *path : paths) {
        if (path->isEmpty())
            continue;
        const ShadowScope shadow(*this, painter, context, QRectF(), drawShadow);
        path->stroke(shadow.painter(), stroke);
    }
}
