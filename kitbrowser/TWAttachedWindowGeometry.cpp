/*
 * Computes the size and place of an attached window and the outline of its background from the
 * settings in one struct. windowFrame and backgroundPath must agree: both derive the arrow's place
 * from the same side, radius and base width, so that at distance 0 the tip meets the attach point,
 * or its height for sides 0 and 2 follows the target point. bestSide chooses a side from the room
 * on the screen, and the clamps limit radius and arrow base by the view's shorter dimension.
 */
#include "TWAttachedWindowGeometry.h"

#include <algorithm>

namespace {

// An arc from the current point via the corner to end, tangent to both edges: the quarter circle
// of the corner, as one cubic curve.
void cornerArc(QPainterPath &path, const QPointF &corner, const QPointF &end)
{
    // For a radius of 8 each control point lies about 4.42 from its end of the arc, towards the
    // corner.
    constexpr double k = 0.5522847498;  // the control distance of a quarter circle
    const QPointF start = path.currentPosition();
    path.cubicTo(start + k * (corner - start), end + k * (corner - end), end);
}

bool in(int side, std::initializer_list<int> sides)
{
    return std::find(sides.begin(), sides.end(), side) != sides.end();
}

}  // namespace

// How far the arrow's tip lies from the window's corner, along the edge. The defaults give 8 + 20
// / 2 = 18; with a square corner beside the arrow it is 10.
double TWAttachedWindowGeometry::arrowInset() const
{
    const double radius = drawsRoundCornerBesideArrow ? cornerRadius : 0;
    return (radius + arrowBaseWidth / 2) * scale;
}

QRectF TWAttachedWindowGeometry::viewFrame() const
{
    const double m = viewMargin * scale;
    const double h = arrowHeight * scale;
    // The origin is the bottom-left corner, so only an arrow on the left or bottom edge pushes the
    // view; one on the right or top just adds size beyond it.
    QRectF frame(m, m, viewSize.width(), viewSize.height());
    if (in(side, {2, 6, 7}))
        frame.moveLeft(frame.x() + h);
    else if (in(side, {3, 8, 9}))
        frame.moveTop(frame.y() + h);  // y-up: the view moves up, over the arrow at the bottom
    return frame;
}

QSizeF TWAttachedWindowGeometry::windowSize() const
{
    const double m = viewMargin * scale;
    const double h = arrowHeight * scale;
    // A 100 × 50 view with margin 2 and arrow height 16 gives 104 × 70 for side 1 and 120 × 54 for
    // side 2.
    double w = viewSize.width() + 2 * m, ht = viewSize.height() + 2 * m;
    if (in(side, {0, 4, 5, 2, 6, 7}))
        w += h;
    else if (in(side, {1, 10, 11, 3, 8, 9}))
        ht += h;
    return QSizeF(w, ht);
}

QRectF TWAttachedWindowGeometry::windowFrame() const
{
    const QSizeF size = windowSize();
    const double W = size.width(), H = size.height(), d = distance, i = arrowInset();
    const QPointF &P = point;
    QPointF origin;
    // Each origin puts the arrow's tip at distance d from P. For side 11 with P = (300, 400), d =
    // 0, a 104 × 70 window and inset 18, the origin is (282, 330): the top edge is at 400 and the
    // tip at 282 + 18 = 300.
    switch (side) {
    case 0: origin = {P.x() - W - d, P.y() - H / 2}; break;
    case 1: origin = {P.x() - W / 2, P.y() - H - d}; break;
    case 2: origin = {P.x() + d, P.y() - H / 2}; break;
    case 3: origin = {P.x() - W / 2, P.y() + d}; break;
    case 4: origin = {P.x() - W - d, P.y() - i}; break;
    case 5: origin = {P.x() - W - d, P.y() - (H - i)}; break;
    case 6: origin = {P.x() + d, P.y() - i}; break;
    case 7: origin = {P.x() + d, P.y() - (H - i)}; break;
    case 8: origin = {P.x() - (W - i), P.y() + d}; break;
    case 9: origin = {P.x() - i, P.y() + d}; break;
    case 10: origin = {P.x() - (W - i), P.y() - H - d}; break;
    case 11: origin = {P.x() - i, P.y() - H - d}; break;
    default: origin = {P.x() - W - d, P.y() - H / 2}; break;
    }
    return QRectF(origin, size);
}

bool TWAttachedWindowGeometry::isCornerRounded(int corner) const
{
    if (cornerRadius <= 0)
        return false;
    if (drawsRoundCornerBesideArrow)
        return true;
    // Only the corner that the arrow's base touches becomes square. Side 11, for example, has its
    // arrow at the left end of the top edge, so the top-left corner loses its arc.
    switch (corner) {
    case 0: return !in(side, {7, 11});
    case 1: return !in(side, {5, 10});
    case 2: return !in(side, {4, 8});
    case 3: return !in(side, {6, 9});
    default: return true;
    }
}

QPainterPath TWAttachedWindowGeometry::backgroundPath() const
{
    const double m = viewMargin * scale;
    // The body is the view plus its margin, without the arrow's strip; the arrow is drawn out of
    // the body into that strip.
    const QRectF outline = viewFrame().adjusted(-m, -m, m, m);
    const double minX = outline.left(), maxX = outline.right(), midX = outline.center().x();
    const double minY = outline.top(), maxY = outline.bottom(), midY = outline.center().y();  // y-up: top() is the lowest y
    const double R = cornerRadius * scale, B = arrowBaseWidth * scale, h = arrowHeight * scale;
    // Moves the arrow for sides 0 and 2 only: a target 10 above the attach point puts the tip 10
    // above midY.
    const double dy = targetPoint.y() - point.y();
    const bool tl = isCornerRounded(0), tr = isCornerRounded(1), br = isCornerRounded(2), bl = isCornerRounded(3);
    const double topLeftOnTop = tl ? minX + R : minX, topLeftOnLeft = tl ? maxY - R : maxY;
    const double topRight = tr ? maxX - R : maxX;
    const double bottomRight = br ? minY + R : minY;
    const double bottomLeft = bl ? minX + R : minX;

    QPainterPath path;
    // With winding fill, parts of the outline that overlap in the same direction stay filled
    // instead of cancelling out.
    path.setFillRule(Qt::WindingFill);
    // Starts at the current point, so the path must already stand at the beginning of the arrow's
    // base. The outline runs clockwise, which fixes the direction of each branch. Without an arrow
    // nothing is added and the next lineTo simply continues the straight edge.
    auto arrow = [&] {
        if (!hasArrow)
            return;
        const QPointF c = path.currentPosition();
        if (in(side, {0, 4, 5})) {  // right edge, downward
            path.lineTo(c.x() + h, c.y() - B / 2);
            path.lineTo(c.x(), c.y() - B);
        } else if (in(side, {2, 6, 7})) {  // left edge, upward
            path.lineTo(c.x() - h, c.y() + B / 2);
            path.lineTo(c.x(), c.y() + B);
        } else if (in(side, {3, 8, 9})) {  // bottom edge, leftward
            path.lineTo(c.x() - B / 2, c.y() - h);
            path.lineTo(c.x() - B, c.y());
        } else {  // top edge, rightward
            path.lineTo(c.x() + B / 2, c.y() + h);
            path.lineTo(c.x() + B, c.y());
        }
    };

    path.moveTo(topLeftOnTop, maxY);
    // Top edge, left to right.
    if (side == 11) {
        // No lineTo is needed first: the path already stands where the corner ends, which is where
        // the base begins. Sides 5, 8 and 6 start right after a corner in the same way.
        arrow();
    } else if (side == 1) {
        path.lineTo(midX - B / 2, maxY);
        arrow();
    } else if (side == 10) {
        // The base ends where the corner begins. On a body 104 wide with the defaults it runs from
        // 76 to 96, so the tip is at 86, which is 104 less the inset of 18.
        path.lineTo(topRight - B, maxY);
        arrow();
    }
    path.lineTo(topRight, maxY);
    if (tr)
        cornerArc(path, {maxX, maxY}, {maxX, maxY - R});
    // Right edge, top to bottom.
    if (side == 5) {
        arrow();
    } else if (side == 0) {
        // This edge is walked downward, so the base starts half its width above the tip; on the
        // left edge, walked upward, side 2 starts below it.
        path.lineTo(maxX, midY + B / 2 + dy);
        arrow();
    } else if (side == 4) {
        path.lineTo(maxX, bottomRight + B);
        arrow();
    }
    path.lineTo(maxX, bottomRight);
    if (br)
        cornerArc(path, {maxX, minY}, {maxX - R, minY});
    // Bottom edge, right to left.
    if (side == 8) {
        arrow();
    } else if (side == 3) {
        path.lineTo(midX + B / 2, minY);
        arrow();
    } else if (side == 9) {
        path.lineTo(bottomLeft + B, minY);
        arrow();
    }
    path.lineTo(bottomLeft, minY);
    if (bl)
        cornerArc(path, {minX, minY}, {minX, minY + R});
    // Left edge, bottom to top.
    if (side == 6) {
        arrow();
    } else if (side == 2) {
        path.lineTo(minX, midY - B / 2 + dy);
        arrow();
    } else if (side == 7) {
        path.lineTo(minX, topLeftOnLeft - B);
        arrow();
    }
    path.lineTo(minX, topLeftOnLeft);
    if (tl)
        cornerArc(path, {minX, maxY}, {minX + R, maxY});
    path.closeSubpath();
    return path;
}

int TWAttachedWindowGeometry::bestSide(const QRectF &S, const QRectF &parentFrame) const
{
    const double m = viewMargin * scale;
    // The size leaves out the arrow's strip because the side is not known yet; the strip is
    // counted in a, together with the distance.
    const double W = viewSize.width() + 2 * m, H = viewSize.height() + 2 * m;
    const double a = arrowHeight * scale + distance;
    const QPointF &P = point;
    // y-up rectangles: top() is the lowest y, bottom() the highest.
    const double sMinX = S.left(), sMaxX = S.right(), sMinY = S.top(), sMaxY = S.bottom();
    int result;
    // Tried in the order below, right, left, above; when none has room the window goes below. With
    // P.y = 60, H = 54, a = 16 and the screen's lowest y at 0, below fails, since 60 − 54 − 16 is
    // negative.
    if (P.y() - H - a >= sMinY)
        result = 1;
    else if (P.x() + W + a < sMaxX)
        result = 2;
    else if (P.x() - W - a >= sMinX)
        result = 0;
    else if (sMaxY > P.y() + H + a)
        result = 3;
    else
        result = 1;

    const QRectF &F = parentFrame;
    const double i = arrowInset();
    if (result == 1 || result == 3) {
        // A centred window that would stick out past the parent's edge is moved along to a corner
        // side, but only if the screen has room there; otherwise it stays centred. With the
        // parent's left at 0, P.x = 30 and W = 104, the left edge would be at −22, so side 1
        // becomes 11 when the screen reaches beyond 30 + 104 − 18 = 116.
        if (F.left() > P.x() - W / 2) {
            if (sMaxX > P.x() + W - i)
                result = result == 1 ? 11 : 9;
        } else if (P.x() + W / 2 >= F.right() && P.x() - W + i >= sMinX) {
            result = result == 1 ? 10 : 8;
        }
    } else {
        // The same test for the vertical direction: past the parent's lowest y the window extends
        // upward, past its highest y downward.
        if (F.top() > P.y() - H / 2) {
            if (sMaxY > P.y() + H - i)
                result = result == 0 ? 4 : 6;
        } else if (P.y() + H / 2 >= F.bottom() && P.y() - H + i >= sMinY) {
            result = result == 0 ? 5 : 7;
        }
    }
    return result;
}

double TWAttachedWindowGeometry::clampedCornerRadius(double radius) const
{
    // Two corners and the arrow's base have to share the shorter edge: a 100 × 50 view with margin
    // 2 and base 20 leaves (54 − 20) / 2 = 17.
    const double room = (qMin(viewSize.width(), viewSize.height()) + 2 * viewMargin - arrowBaseWidth) / 2;
    // The lower limit is applied last, so a base wider than the edge gives a radius of 0, not a
    // negative one.
    return qMax(qMin(radius, room), 0.0);
}

double TWAttachedWindowGeometry::clampedArrowBaseWidth(double width) const
{
    // The square corner beside the arrow takes no room, so the radius is subtracted once or twice:
    // 54 − 8 = 46, or 38 when both corners are round.
    double room = qMin(viewSize.width(), viewSize.height()) + 2 * viewMargin - cornerRadius;
    if (drawsRoundCornerBesideArrow)
        room -= cornerRadius;
    return qMin(width, room);
}
