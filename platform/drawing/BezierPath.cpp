/*
 * Builds, measures, hit-tests and draws a vector outline held as a list of move, line, curve and
 * close elements. The shape builders come down to moveTo, lineTo, curveTo and closePath, which go
 * through append; it puts a move at the head of every subpath, and the geometry code relies on
 * that. The painter path, the two bounding boxes and the stroked outline are computed on first
 * request and then kept, so code that writes to the elements directly has to call
 * invalidateGeometry afterwards. Drawing hands the cached painter path to QPainter, with a pen
 * made from the path's own stroke attributes.
 */
#include "BezierPath.h"

#include "PathGeometry.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kPi = 3.14159265358979323846;

qreal degreesToRadians(qreal degrees)
{
    return degrees * kPi / 180.0;
}

// Equality with a tolerance that grows with the coordinates, since rounding error does too: near
// 1000 two points match within about 1e-6, near 0 within about 1e-9. The builders use it to leave
// out connecting lines of practically no length.
bool samePoint(const QPointF &a, const QPointF &b)
{
    const qreal scale = 1.0 + std::max({std::abs(a.x()), std::abs(a.y()), std::abs(b.x()), std::abs(b.y())});
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) <= 1e-9 * scale;
}

// For unit vectors this is the sine of the angle from a to b; it is zero when they are parallel,
// whether they point the same way or opposite ways.
qreal cross(const QPointF &a, const QPointF &b)
{
    return a.x() * b.y() - a.y() * b.x();
}

qreal dot(const QPointF &a, const QPointF &b)
{
    return a.x() * b.x() + a.y() * b.y();
}

qreal norm(const QPointF &v)
{
    return std::hypot(v.x(), v.y());
}

// Butt, and a value outside the enum, leave the switch and get the flat cap.
Qt::PenCapStyle qtCap(BezierPath::LineCap cap)
{
    switch (cap) {
    case BezierPath::LineCap::Round:
        return Qt::RoundCap;
    case BezierPath::LineCap::Square:
        return Qt::SquareCap;
    case BezierPath::LineCap::Butt:
        break;
    }
    return Qt::FlatCap;
}

// Past the miter limit the platform's joins fall back to a bevel; Qt's plain miter join would clip
// the spike instead, the SVG one bevels.
Qt::PenJoinStyle qtJoin(BezierPath::LineJoin join)
{
    switch (join) {
    case BezierPath::LineJoin::Round:
        return Qt::RoundJoin;
    case BezierPath::LineJoin::Bevel:
        return Qt::BevelJoin;
    case BezierPath::LineJoin::Miter:
        break;
    }
    return Qt::SvgMiterJoin;
}

// The miter limit is the ratio of the miter's length (inner to outer corner) to the line width; Qt's
// SVG miter join takes the same ratio.
qreal qtMiterLimit(qreal limit)
{
    return limit;
}

// Qt's dash lengths are multiples of the pen width (of one pixel for a cosmetic pen). An odd pattern
// repeats with on and off swapped, which is the pattern written out twice. Qt wants positive entries;
// a zero-length dash (a dot with round caps) becomes a very short one.
QList<qreal> qtDashPattern(const QList<qreal> &dash, qreal unit)
{
    // With a unit of 2, {6} becomes {3} and then {3, 3}; {4, 2, 1} with a unit of 1 becomes {4, 2,
    // 1, 4, 2, 1}. The unit is a divisor, so callers pass 1 when the line width is 0.
    QList<qreal> pattern;
    pattern.reserve(dash.size() * 2);
    for (qreal length : dash)
        pattern.append(std::max(length / unit, 1e-3));
    // Appends a copy, so the list isn't read while it grows.
    if (pattern.size() % 2 == 1)
        pattern.append(QList<qreal>(pattern));
    return pattern;
}

}  // namespace

// --- Whole shapes ---------------------------------------------------------------------------------

BezierPath BezierPath::rect(const QRectF &rect)
{
    BezierPath path;
    path.appendRect(rect);
    return path;
}

BezierPath BezierPath::ovalInRect(const QRectF &rect)
{
    BezierPath path;
    path.appendOvalInRect(rect);
    return path;
}

BezierPath BezierPath::roundedRect(const QRectF &rect, qreal xRadius, qreal yRadius)
{
    BezierPath path;
    path.appendRoundedRect(rect, xRadius, yRadius);
    return path;
}

BezierPath BezierPath::line(const QPointF &from, const QPointF &to)
{
    BezierPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

// --- Building -------------------------------------------------------------------------------------

void BezierPath::invalidateGeometry()
{
    // All four caches derive from the elements, so a change to any element drops them together.
    m_painterPathCache.reset();
    m_boundsCache.reset();
    m_controlBoundsCache.reset();
    m_strokeCache.reset();
}

// Gives a line or curve a point to start from: the origin in an empty path, or the start of the
// subpath just closed. The move is stored as a real element, so walks over the list never meet a
// segment without a move before it.
void BezierPath::ensureCurrentSubpath()
{
    if (m_elements.isEmpty())
        append(Element{ElementType::MoveTo, {QPointF(0, 0)}});
    else if (m_elements.constLast().type == ElementType::ClosePath)
        append(Element{ElementType::MoveTo, {m_subpathStart}});
}

// The one place where elements are added. A close is dropped when the path is empty or was just
// closed, so there are no two closes in a row. A line or curve may first insert a move through
// ensureCurrentSubpath, which calls back here; that inner call takes the move branch and so goes
// no deeper.
void BezierPath::append(const Element &element)
{
    if (element.type == ElementType::MoveTo) {
        m_subpathStart = element.points[0];
    } else if (element.type == ElementType::ClosePath) {
        if (m_elements.isEmpty() || m_elements.constLast().type == ElementType::ClosePath)
            return;
    } else {
        ensureCurrentSubpath();
    }
    m_elements.append(element);
    invalidateGeometry();
}

void BezierPath::moveTo(const QPointF &point)
{
    append(Element{ElementType::MoveTo, {point}});
}

void BezierPath::lineTo(const QPointF &point)
{
    append(Element{ElementType::LineTo, {point}});
}

// The end point comes first in the arguments but last in the element: points[0] and points[1] are
// the controls, points[2] the end. Every walk over the elements depends on that order.
void BezierPath::curveTo(const QPointF &endPoint, const QPointF &controlPoint1, const QPointF &controlPoint2)
{
    append(Element{ElementType::CurveTo, {controlPoint1, controlPoint2, endPoint}});
}

void BezierPath::closePath()
{
    append(Element{ElementType::ClosePath, {}});
}

// Offsets count from currentPoint, which is the origin for an empty path and the subpath's start
// after a close.
void BezierPath::relativeMoveTo(const QPointF &offset)
{
    moveTo(currentPoint() + offset);
}

void BezierPath::relativeLineTo(const QPointF &offset)
{
    lineTo(currentPoint() + offset);
}

void BezierPath::relativeCurveTo(const QPointF &endOffset, const QPointF &control1Offset, const QPointF &control2Offset)
{
    // Read once before the curve is added: all three offsets are measured from the point where the
    // curve begins, not from one another.
    const QPointF origin = currentPoint();
    curveTo(origin + endOffset, origin + control1Offset, origin + control2Offset);
}

// Runs along the x axis first, then along y. The rectangle isn't normalized, so a negative width
// or height reverses the direction of travel, which matters under the non-zero winding rule when
// shapes are combined.
void BezierPath::appendRect(const QRectF &rect)
{
    const qreal x = rect.x(), y = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    moveTo(QPointF(x, y));
    lineTo(QPointF(right, y));
    lineTo(QPointF(right, bottom));
    lineTo(QPointF(x, bottom));
    closePath();
}

// Adds an elliptical arc as cubics, without a move or a connecting line: the caller must already
// have brought the current point to the arc's start, because the first curve begins wherever the
// path stands. A negative sweep runs towards smaller angles.
void BezierPath::appendArcSegments(const QPointF &center, qreal rx, qreal ry, qreal startRadians, qreal sweepRadians)
{
    if (sweepRadians == 0 || !std::isfinite(sweepRadians))
        return;
    // Quarter turns at most per cubic keeps the radial error below 0.03 % of the radius.
    const int count = std::max(1, int(std::ceil(std::abs(sweepRadians) / (kPi / 2) - 1e-9)));
    // The 1e-9 taken off above keeps rounding from adding a piece: a full turn divided by a
    // quarter turn may come out a hair over 4 and would otherwise become 5.
    const qreal step = sweepRadians / count;
    // Length of the control arms relative to the radius; for a quarter turn it is 4/3 ×
    // tan(22.5°), about 0.5523. It takes the sign of step, so the arms also point the right way on
    // a backward sweep.
    const qreal k = 4.0 / 3.0 * std::tan(step / 4);
    qreal a0 = startRadians;
    for (int i = 0; i < count; ++i) {
        // The last piece ends at exactly start plus sweep, so the rounding of the repeated
        // additions doesn't shift the arc's end.
        const qreal a1 = (i == count - 1) ? startRadians + sweepRadians : a0 + step;
        const QPointF p0(center.x() + rx * std::cos(a0), center.y() + ry * std::sin(a0));
        const QPointF p1(center.x() + rx * std::cos(a1), center.y() + ry * std::sin(a1));
        // d0 and d1 are the ellipse's derivatives by angle at the two ends. Placing the controls
        // along them makes neighbouring pieces meet without a kink.
        const QPointF d0(-rx * std::sin(a0), ry * std::cos(a0));
        const QPointF d1(-rx * std::sin(a1), ry * std::cos(a1));
        curveTo(p1, p0 + d0 * k, p1 - d1 * k);
        a0 = a1;
    }
}

// Four cubics starting at the middle of the right edge, with growing angles; that is the same way
// round as appendRect for a positive width and height.
void BezierPath::appendOvalInRect(const QRectF &rect)
{
    const QPointF center = rect.center();
    const qreal rx = rect.width() / 2, ry = rect.height() / 2;
    moveTo(QPointF(center.x() + rx, center.y()));
    appendArcSegments(center, rx, ry, 0, 2 * kPi);
    closePath();
}

void BezierPath::appendRoundedRect(const QRectF &rect, qreal xRadius, qreal yRadius)
{
    const QRectF r = rect.normalized();
    // Each radius is limited on its own to half its side: radii of 30 on a 100 × 40 rectangle
    // become 30 and 20, and the vertical edges vanish.
    const qreal rx = std::min(std::abs(xRadius), r.width() / 2);
    const qreal ry = std::min(std::abs(yRadius), r.height() / 2);
    // Written as a negation so that a NaN radius also ends up as the plain rectangle, along with a
    // zero radius or an empty side.
    if (!(rx > 0 && ry > 0)) {
        appendRect(rect);
        return;
    }
    const qreal x = r.left(), y = r.top(), right = r.right(), bottom = r.bottom();
    // Where the radii use up a whole side, two corner arcs meet and the edge between them has no
    // length; leaving it out avoids a degenerate segment that would have no direction for a join.
    const auto lineIfApart = [this](const QPointF &p) {
        if (!samePoint(currentPoint(), p))
            lineTo(p);
    };
    moveTo(QPointF(x + rx, y));
    lineIfApart(QPointF(right - rx, y));
    appendArcSegments(QPointF(right - rx, y + ry), rx, ry, -kPi / 2, kPi / 2);
    lineIfApart(QPointF(right, bottom - ry));
    appendArcSegments(QPointF(right - rx, bottom - ry), rx, ry, 0, kPi / 2);
    lineIfApart(QPointF(x + rx, bottom));
    appendArcSegments(QPointF(x + rx, bottom - ry), rx, ry, kPi / 2, kPi / 2);
    lineIfApart(QPointF(x, y + ry));
    appendArcSegments(QPointF(x + rx, y + ry), rx, ry, kPi, kPi / 2);
    closePath();
}

// Angles are in degrees; clockwise means that the angle decreases. The path is joined to the arc's
// start by a line unless it is already there, and an empty path starts with a move. A non-finite
// angle or radius adds nothing.
void BezierPath::appendArc(const QPointF &center, qreal radius, qreal startAngle, qreal endAngle, bool clockwise)
{
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle) || !std::isfinite(radius))
        return;
    qreal sweep = std::fmod(endAngle - startAngle, 360.0);  // in (−360, 360)
    // From 350 to 10 the remainder is −340: counter-clockwise it becomes 20, clockwise it stays
    // −340. From 0 to 450 it is 90, as whole turns drop out. Equal angles leave a sweep of 0, so
    // at most the start point is added.
    if (!clockwise) {
        if (sweep < 0)
            sweep += 360;
        if (sweep == 0 && endAngle != startAngle)
            sweep = 360;  // a whole number of turns is one full circle
    } else {
        if (sweep > 0)
            sweep -= 360;
        if (sweep == 0 && endAngle != startAngle)
            sweep = -360;
    }
    const qreal a = degreesToRadians(startAngle);
    const QPointF start(center.x() + radius * std::cos(a), center.y() + radius * std::sin(a));
    if (m_elements.isEmpty())
        moveTo(start);
    else if (!samePoint(currentPoint(), start))
        lineTo(start);
    appendArcSegments(center, radius, radius, a, degreesToRadians(sweep));
}

// Rounds the corner between the current point, corner and towards with a circle touching both
// legs. The path ends at the tangent point on the second leg, not at towards. Where no such circle
// can be found it goes straight to the corner, and an empty path merely moves there.
void BezierPath::appendArcFromPoint(const QPointF &corner, const QPointF &towards, qreal radius)
{
    if (m_elements.isEmpty()) {
        moveTo(corner);
        return;
    }
    const QPointF current = currentPoint();
    const QPointF v1 = current - corner;
    const QPointF v2 = towards - corner;
    const qreal n1 = norm(v1), n2 = norm(v2);
    // Legs of no length, or of no number at all (a coordinate that is infinite or NaN), have no
    // direction to round the corner between.
    if (!(radius > 0) || !std::isfinite(radius) || !(n1 > 0) || !(n2 > 0) || !std::isfinite(n1 + n2)) {
        lineTo(corner);
        return;
    }
    const QPointF u1 = v1 / n1, u2 = v2 / n2;
    const qreal sine = cross(u1, u2);
    // Legs on one line leave no corner to round. Going on would divide by a vanishing tangent when
    // they point the same way, or by a bisector of no length when they are opposite.
    if (std::abs(sine) < 1e-12) {
        lineTo(corner);
        return;
    }
    // The angle at the corner between the two legs; the tangent points lie R / tan(half of it) from
    // the corner along each leg, and the centre R / sin(half) along the bisector.
    const qreal angle = std::atan2(std::abs(sine), dot(u1, u2));
    const qreal half = angle / 2;
    const qreal tangentDistance = radius / std::tan(half);
    const QPointF t1 = corner + u1 * tangentDistance;
    const QPointF t2 = corner + u2 * tangentDistance;
    QPointF bisector = u1 + u2;
    bisector /= norm(bisector);
    const QPointF center = corner + bisector * (radius / std::sin(half));
    if (!samePoint(current, t1))
        lineTo(t1);
    const qreal a1 = std::atan2(t1.y() - center.y(), t1.x() - center.x());
    const qreal a2 = std::atan2(t2.y() - center.y(), t2.x() - center.x());
    // The arc between the tangent points is the short one, so the difference is brought into (−π,
    // π]. With the corner at (0, 0), legs along +x and +y and radius 2, the tangent points are (2,
    // 0) and (0, 2) and the centre is (2, 2); the angles are −90° and 180°, and their difference
    // of 270° becomes −90°.
    qreal sweep = a2 - a1;
    while (sweep > kPi)
        sweep -= 2 * kPi;
    while (sweep <= -kPi)
        sweep += 2 * kPi;
    appendArcSegments(center, radius, radius, a1, sweep);
}

// Copies elements only; this path keeps its own line width, dash and other attributes. The other
// path begins with a move, so its first subpath stays separate from the current one.
void BezierPath::appendBezierPath(const BezierPath &other)
{
    if (other.m_elements.isEmpty())
        return;
    m_elements.reserve(m_elements.size() + other.m_elements.size());
    for (const Element &element : other.m_elements)
        append(element);
}

// A single point gives a lone move, followed by a close if one was asked for.
void BezierPath::appendPolygon(const QList<QPointF> &points, bool close)
{
    if (points.isEmpty())
        return;
    moveTo(points.constFirst());
    for (qsizetype i = 1; i < points.size(); ++i)
        lineTo(points.at(i));
    if (close)
        closePath();
}

// Only the outline goes; the stroke and fill attributes stay for the next one.
void BezierPath::removeAllPoints()
{
    m_elements.clear();
    m_subpathStart = QPointF();
    invalidateGeometry();
}

// --- Elements -------------------------------------------------------------------------------------

BezierPath::Element BezierPath::elementAt(int index) const
{
    if (index < 0 || index >= m_elements.size())
        return Element{};
    return m_elements.at(index);
}

// Replaces an element's points but never its type. An index out of range or a close is ignored. A
// curve takes all three points, a move or line only the first.
void BezierPath::setAssociatedPoints(int index, const std::array<QPointF, 3> &points)
{
    if (index < 0 || index >= m_elements.size())
        return;
    Element &element = m_elements[index];
    if (element.type == ElementType::ClosePath)
        return;
    element.points = points;
    if (element.type != ElementType::CurveTo)
        element.points[1] = element.points[2] = QPointF();  // unused, kept zero so equal paths compare equal
    // The move that starts the last subpath may have been the one changed.
    for (qsizetype i = m_elements.size() - 1; i >= 0; --i) {
        if (m_elements.at(i).type == ElementType::MoveTo) {
            m_subpathStart = m_elements.at(i).points[0];
            break;
        }
    }
    invalidateGeometry();
}

// Where the next segment would begin. After a close that is the start of the closed subpath, the
// same point ensureCurrentSubpath moves to.
QPointF BezierPath::currentPoint() const
{
    if (m_elements.isEmpty())
        return QPointF(0, 0);
    const Element &last = m_elements.constLast();
    if (last.type == ElementType::ClosePath)
        return m_subpathStart;
    return last.endPoint();
}

// --- Attributes -----------------------------------------------------------------------------------

void BezierPath::setLineWidth(qreal width)
{
    // Negative, NaN and infinite widths all become 0, which later code treats as the thinnest line
    // rather than as no line.
    const qreal w = (width > 0 && std::isfinite(width)) ? width : 0;
    if (w == m_lineWidth)
        return;
    m_lineWidth = w;
    invalidateStroke();
}

void BezierPath::setLineCapStyle(LineCap cap)
{
    if (cap != m_lineCap) {
        m_lineCap = cap;
        invalidateStroke();
    }
}

void BezierPath::setLineJoinStyle(LineJoin join)
{
    if (join != m_lineJoin) {
        m_lineJoin = join;
        invalidateStroke();
    }
}

void BezierPath::setMiterLimit(qreal limit)
{
    // A limit that is zero, negative or NaN is ignored and the old one stays, unlike a bad line
    // width, which turns into 0.
    if (limit > 0 && limit != m_miterLimit) {
        m_miterLimit = limit;
        invalidateStroke();
    }
}

void BezierPath::setWindingRule(WindingRule rule)
{
    if (rule == m_windingRule)
        return;
    // The rule changes no coordinates, so the cached painter path is kept and only its fill rule
    // is updated. Without that, a path already drawn once would go on filling by the old rule.
    m_windingRule = rule;
    if (m_painterPathCache)
        m_painterPathCache->setFillRule(rule == WindingRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill);
}

void BezierPath::setFlatness(qreal flatness)
{
    // No cache is dropped here: flatness is read only by flattened, which computes its result
    // afresh on each call.
    if (flatness > 0 && std::isfinite(flatness))
        m_flatness = flatness;
}

void BezierPath::setLineDash(const qreal *pattern, int count, qreal phase)
{
    // Entries that are negative or not finite are stored as 0, so their place in the on/off order
    // is kept: {4, −1, 2} becomes {4, 0, 2}. A null pattern or a count of 0 leaves an empty list,
    // which means a solid line.
    QList<qreal> dash;
    if (pattern && count > 0) {
        dash.reserve(count);
        for (int i = 0; i < count; ++i)
            dash.append(std::isfinite(pattern[i]) && pattern[i] > 0 ? pattern[i] : 0);
    }
    m_dash = dash;
    m_dashPhase = std::isfinite(phase) ? phase : 0;
    invalidateStroke();
}

void BezierPath::setLineDash(const QList<qreal> &pattern, qreal phase)
{
    setLineDash(pattern.constData(), int(pattern.size()), phase);
}

// A pattern whose entries are all 0 counts as solid, since it would never advance along the path.
bool BezierPath::isDashed() const
{
    qreal total = 0;
    for (qreal length : m_dash)
        total += length;
    return total > 0;
}

// --- Geometry -------------------------------------------------------------------------------------

QRectF BezierPath::bounds() const
{
    if (m_boundsCache)
        return *m_boundsCache;
    QRectF result;
    bool any = false;
    qreal minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Merges by hand because QRectF::united ignores a null rectangle, and the single points passed
    // in for moves and lines are exactly that.
    const auto include = [&](const QRectF &r) {
        if (!any) {
            minX = r.left(), minY = r.top(), maxX = r.right(), maxY = r.bottom();
            any = true;
            return;
        }
        minX = std::min(minX, r.left());
        minY = std::min(minY, r.top());
        maxX = std::max(maxX, r.right());
        maxY = std::max(maxY, r.bottom());
    };
    QPointF current;
    for (const Element &e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
        case ElementType::LineTo:
            include(QRectF(e.points[0], QSizeF(0, 0)));
            current = e.points[0];
            break;
        case ElementType::CurveTo:
            include(cubicBounds(Cubic{current, e.points[0], e.points[1], e.points[2]}));
            current = e.points[2];
            break;
        case ElementType::ClosePath:
            // The current point needn't go back to the subpath's start: whatever follows a close
            // begins with its own move.
            break;
        }
    }
    if (any)
        result = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    m_boundsCache = result;
    return result;
}

// Encloses the whole outline, because a cubic never leaves the hull of its four points. It needs
// no curve solving and so serves as the quick first test when hit-testing; it may be larger than
// bounds.
QRectF BezierPath::controlPointBounds() const
{
    if (m_controlBoundsCache)
        return *m_controlBoundsCache;
    QRectF result;
    bool any = false;
    qreal minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Element &e : m_elements) {
        const int count = e.type == ElementType::CurveTo ? 3 : (e.type == ElementType::ClosePath ? 0 : 1);
        for (int i = 0; i < count; ++i) {
            const QPointF &p = e.points[i];
            if (!any) {
                minX = maxX = p.x();
                minY = maxY = p.y();
                any = true;
            } else {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
        }
    }
    if (any)
        result = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    m_controlBoundsCache = result;
    return result;
}

void BezierPath::transform(const QTransform &matrix)
{
    if (matrix.isIdentity())
        return;
    for (Element &e : m_elements) {
        // Only the slots that the element's type uses are mapped. The others must stay zero, or a
        // translation would make equal paths compare unequal.
        const int count = e.type == ElementType::CurveTo ? 3 : (e.type == ElementType::ClosePath ? 0 : 1);
        for (int i = 0; i < count; ++i)
            e.points[i] = matrix.map(e.points[i]);
    }
    // The remembered start has to move too, otherwise a segment added after a close would begin at
    // the old place.
    m_subpathStart = matrix.map(m_subpathStart);
    invalidateGeometry();
}

BezierPath BezierPath::transformed(const QTransform &matrix) const
{
    BezierPath copy(*this);
    copy.transform(matrix);
    return copy;
}

// Reverses the order of the subpaths as well as the direction of each; attributes are kept through
// the copy. Move A, line B, line C, close becomes move C, line B, line A, close.
BezierPath BezierPath::reversed() const
{
    BezierPath result(*this);
    result.m_elements.clear();
    result.invalidateGeometry();
    // Split into subpaths (a move and what follows it up to the next move), then walk them backwards.
    QList<QPair<qsizetype, qsizetype>> subpaths;  // [first, last] element index
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        if (m_elements.at(i).type == ElementType::MoveTo || subpaths.isEmpty())
            subpaths.append({i, i});
        else
            subpaths.last().second = i;
    }
    for (qsizetype s = subpaths.size() - 1; s >= 0; --s) {
        const auto [first, last] = subpaths.at(s);
        bool closed = false;
        QList<QPointF> ends;  // end point of each element, the move's point first
        QList<const Element *> segments;
        for (qsizetype i = first; i <= last; ++i) {
            const Element &e = m_elements.at(i);
            if (e.type == ElementType::ClosePath) {
                closed = true;
                continue;
            }
            if (e.type != ElementType::MoveTo)
                segments.append(&e);
            ends.append(e.endPoint());
        }
        if (ends.isEmpty())
            continue;
        result.moveTo(ends.constLast());
        for (qsizetype k = segments.size() - 1; k >= 0; --k) {
            const Element &e = *segments.at(k);
            // The ends list has the move's point in front and so runs one ahead of segments: entry
            // k is where segment k began, which is where its reverse must end.
            const QPointF &to = ends.at(k);  // the point before segment k
            if (e.type == ElementType::CurveTo)
                result.curveTo(to, e.points[1], e.points[0]);
            else
                result.lineTo(to);
        }
        if (closed)
            result.closePath();
    }
    return result;
}

// Turns curves into lines and keeps moves, lines, closes and attributes. A tolerance that isn't
// positive, NaN included, means the path's own flatness.
BezierPath BezierPath::flattened(qreal tolerance) const
{
    const qreal tol = tolerance > 0 ? tolerance : m_flatness;
    BezierPath result(*this);
    result.m_elements.clear();
    result.invalidateGeometry();
    QPointF current;
    QList<QPointF> points;
    for (const Element &e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            result.moveTo(e.points[0]);
            current = e.points[0];
            break;
        case ElementType::LineTo:
            result.lineTo(e.points[0]);
            current = e.points[0];
            break;
        case ElementType::CurveTo:
            points.clear();
            flattenCubic(Cubic{current, e.points[0], e.points[1], e.points[2]}, tol, points);
            for (const QPointF &p : points)
                result.lineTo(p);
            current = e.points[2];
            break;
        case ElementType::ClosePath:
            result.closePath();
            current = result.currentPoint();
            break;
        }
    }
    return result;
}

// Tells whether a point lies in the filled area under the path's winding rule. Open subpaths count
// as closed, as they do when filled.
bool BezierPath::containsPoint(const QPointF &point) const
{
    if (m_elements.isEmpty())
        return false;
    const QRectF box = controlPointBounds();
    // A NaN coordinate in the point makes none of these comparisons true and so gets past them;
    // the finite check below stops it.
    if (point.x() < box.left() || point.x() > box.right() || point.y() < box.top() || point.y() > box.bottom())
        return false;
    // An outline with a coordinate that is no number encloses nothing; the subdivision below would
    // never see its pieces shrink and split them to its full depth.
    if (!std::isfinite(box.width() + box.height()) || !std::isfinite(point.x() + point.y()))
        return false;
    // Winding number of the outline around the point, every subpath closed by a straight line.
    int winding = 0;
    QPointF start, current;
    for (const Element &e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            // A new move first closes the subpath before it. At the first move both points are
            // still the origin, a line of no length.
            winding += lineWindingCrossings(current, start, point);
            start = current = e.points[0];
            break;
        case ElementType::LineTo:
            winding += lineWindingCrossings(current, e.points[0], point);
            current = e.points[0];
            break;
        case ElementType::CurveTo:
            winding += cubicWindingCrossings(Cubic{current, e.points[0], e.points[1], e.points[2]}, point);
            current = e.points[2];
            break;
        case ElementType::ClosePath:
            winding += lineWindingCrossings(current, start, point);
            current = start;
            break;
        }
    }
    // Closes the last subpath if it was left open; after a close element both points are already
    // the same.
    winding += lineWindingCrossings(current, start, point);
    // The remainder is compared with 0, not with 1, because the winding may be negative: −3 % 2 is
    // −1, which is still odd.
    return m_windingRule == WindingRule::NonZero ? winding != 0 : (winding % 2) != 0;
}

// The area the stroke covers, as a path that can be filled or hit-tested. A line width of 0 is
// taken as 1 unit here, because an outline needs some area.
QPainterPath BezierPath::strokedOutline() const
{
    if (m_strokeCache)
        return *m_strokeCache;
    const qreal width = m_lineWidth > 0 ? m_lineWidth : 1.0;
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(qtCap(m_lineCap));
    stroker.setJoinStyle(qtJoin(m_lineJoin));
    stroker.setMiterLimit(qtMiterLimit(m_miterLimit));
    if (isDashed()) {
        // Pattern and offset must be divided by the same width, as Qt counts both in pen widths:
        // with width 2, dashes {6, 4} and phase 3 become {3, 2} and 1.5.
        stroker.setDashPattern(qtDashPattern(m_dash, width));
        stroker.setDashOffset(m_dashPhase / width);
    }
    m_strokeCache = stroker.createStroke(toQPainterPath());
    return *m_strokeCache;
}

bool BezierPath::strokeContainsPoint(const QPointF &point) const
{
    if (m_elements.isEmpty())
        return false;
    // A miter tip reaches at most half the width times the limit from its corner, so this margin
    // is ample: width 4 and limit 10 give 40, while the tip stays within 20. It also gives area to
    // the box of a straight horizontal or vertical line, in which QRectF would otherwise contain
    // no point.
    const qreal grow = std::max<qreal>(m_lineWidth, 1.0) * std::max<qreal>(m_miterLimit, 1.0);
    const QRectF box = controlPointBounds().adjusted(-grow, -grow, grow, grow);
    if (!box.contains(point))
        return false;
    return strokedOutline().contains(point);
}

// --- Drawing --------------------------------------------------------------------------------------

QPainterPath BezierPath::toQPainterPath() const
{
    if (m_painterPathCache)
        return *m_painterPathCache;
    QPainterPath path;
    path.reserve(int(m_elements.size()));
    for (const Element &e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            path.moveTo(e.points[0]);
            break;
        case ElementType::LineTo:
            path.lineTo(e.points[0]);
            break;
        case ElementType::CurveTo:
            path.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case ElementType::ClosePath:
            path.closeSubpath();
            break;
        }
    }
    path.setFillRule(m_windingRule == WindingRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill);
    m_painterPathCache = path;
    return path;
}

// Carries the path's stroke attributes over to Qt. A width of 0 is passed on as it is and gives
// Qt's cosmetic one-pixel pen, whose dashes count in pixels; hence the unit of 1.
QPen BezierPath::pen(const QBrush &brush) const
{
    QPen pen(brush, m_lineWidth, Qt::SolidLine, qtCap(m_lineCap), qtJoin(m_lineJoin));
    pen.setMiterLimit(qtMiterLimit(m_miterLimit));
    if (isDashed()) {
        const qreal unit = m_lineWidth > 0 ? m_lineWidth : 1.0;
        pen.setDashPattern(qtDashPattern(m_dash, unit));
        pen.setDashOffset(m_dashPhase / unit);
    }
    return pen;
}

void BezierPath::fill(QPainter *painter) const
{
    if (painter)
        fill(painter, painter->brush());
}

void BezierPath::fill(QPainter *painter, const QBrush &brush) const
{
    if (!painter || m_elements.isEmpty())
        return;
    painter->fillPath(toQPainterPath(), brush);
}

// Takes only the brush from the painter's pen; width, cap, join and dash come from the path.
void BezierPath::stroke(QPainter *painter) const
{
    if (painter)
        stroke(painter, painter->pen().brush());
}

void BezierPath::stroke(QPainter *painter, const QBrush &brush) const
{
    if (!painter || m_elements.isEmpty())
        return;
    painter->strokePath(toQPainterPath(), pen(brush));
}

// Narrows the painter's present clip instead of replacing it, so restoring a wider clip is up to
// the caller, for instance with save and restore. The path's winding rule decides what is inside.
void BezierPath::addClip(QPainter *painter) const
{
    if (painter)
        painter->setClipPath(toQPainterPath(), Qt::IntersectClip);
}

// Compares the elements exactly, without samePoint's tolerance, and all the attributes. The caches
// and the remembered subpath start are left out because they follow from the elements and
// attributes.
bool BezierPath::operator==(const BezierPath &other) const
{
    return m_elements == other.m_elements && m_lineWidth == other.m_lineWidth && m_lineCap == other.m_lineCap
        && m_lineJoin == other.m_lineJoin && m_miterLimit == other.m_miterLimit
        && m_windingRule == other.m_windingRule && m_flatness == other.m_flatness && m_dash == other.m_dash
        && m_dashPhase == other.m_dashPhase;
}
