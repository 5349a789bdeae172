// Lengths, trimming and positions along a BezierPath. Every walk keeps the current point c and the
// start s of the current subpath; a close adds the straight segment back to s.
#include "BezierPath.h"

#include "PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Straight-line length, used for lines and for closing segments in every walk below. hypot avoids
// the overflow or underflow that squaring extreme coordinates could bring.
qreal distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// A new path with the stroke attributes of `source` and no elements.
BezierPath emptyLike(const BezierPath &source)
{
    BezierPath path(source);
    path.removeAllPoints();
    return path;
}

}  // namespace

// Only curves are approximated, and maxError goes to each of them separately rather than being
// shared out over the path. Code that compares a distance with this total should measure with the
// same maxError. A 10 by 10 rectangle gives 30 from its three lines and 10 from its close.
qreal BezierPath::lengthWithMaximumError(qreal maxError) const
{
    qreal total = 0;
    QPointF c, s;
    for (const Element &e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            c = s = e.points[0];
            break;
        case ElementType::LineTo:
            total += distance(c, e.points[0]);
            c = e.points[0];
            break;
        case ElementType::CurveTo:
            total += cubicArcLength(Cubic{c, e.points[0], e.points[1], e.points[2]}, maxError);
            c = e.points[2];
            break;
        case ElementType::ClosePath:
            total += distance(c, s);
            c = s;
            break;
        }
    }
    return total;
}

// Walks the source with `done` as the length already passed. Elements before the cut are dropped,
// the one containing it is split, and later ones are copied. Trimming 5 from a 10 by 10 rectangle
// at the origin starts the output at (5, 0), runs round to (0, 10) and ends with a line to (0, 0),
// left open.
BezierPath BezierPath::bezierPathByTrimmingFromLength(qreal length, qreal maxError) const
{
    // Written as a negated comparison so that NaN also answers the whole path.
    if (!(length > 0))
        return *this;
    BezierPath out = emptyLike(*this);
    QPointF c, s;
    qreal done = 0;
    // Whether the output's current subpath begins at a cut rather than at the source's move.
    bool cut = false;
    for (const Element &e : m_elements) {
        const qreal rest = length - done;
        switch (e.type) {
        case ElementType::MoveTo:
            // Moves of subpaths that are dropped entirely are skipped, otherwise they would leave
            // stray points. When `done` equals `length` exactly, the next segment with any length
            // writes its own move, with `rest` 0.
            if (done > length)
                out.moveTo(e.points[0]);
            c = s = e.points[0];
            cut = false;
            break;
        case ElementType::LineTo: {
            const QPointF &p = e.points[0];
            const qreal d = distance(c, p);
            if (done > length) {
                out.lineTo(p);
            } else if (done + d > length) {
                // d cannot be 0 here, because done <= length < done + d. For a line from (0, 0) to
                // (10, 0) with 4 left to remove, the output starts at (4, 0).
                out.moveTo(c + (p - c) * (rest / d));
                out.lineTo(p);
                cut = true;
            }
            done += d;
            c = p;
            break;
        }
        case ElementType::CurveTo: {
            const Cubic cubic{c, e.points[0], e.points[1], e.points[2]};
            const qreal l = cubicArcLength(cubic, maxError);
            if (done > length) {
                // Elements store the control points first and the end point last, while curveTo
                // takes the end point first.
                out.curveTo(e.points[2], e.points[0], e.points[1]);
            } else if (done + l > length) {
                // `rest` is the length still to remove, measured from the start of this curve; the
                // second part of the split is what stays.
                const CubicLengthSplit split = splitCubicAtArcLength(cubic, rest, maxError);
                out.moveTo(split.second.p0);
                out.curveTo(split.second.p3, split.second.p1, split.second.p2);
                cut = true;
            }
            done += l;
            c = e.points[2];
            break;
        }
        case ElementType::ClosePath: {
            const qreal d = distance(c, s);
            if (done > length) {
                // Written out as a line because a cut subpath gets no close that would draw this
                // segment.
                out.lineTo(s);
                // Closing a subpath that now starts at the cut would draw the removed piece again.
                if (!cut)
                    out.closePath();
            } else if (done + d > length) {
                // The cut lies in the closing segment itself, so only its tail remains. Trimming
                // 35 from the same 10 by 10 rectangle leaves the line from (0, 5) to (0, 0).
                out.moveTo(c + (s - c) * (rest / d));
                out.lineTo(s);
                cut = true;
            }
            done += d;
            c = s;
            break;
        }
        }
    }
    return out;
}

// Copies elements until one would pass the limit, writes the part of it that fits and returns at
// once, so later subpaths are dropped.
BezierPath BezierPath::bezierPathByTrimmingToLength(qreal length, qreal maxError) const
{
    // This test keeps the closes of an untrimmed path; it measures with the same maxError as the
    // walk below, so both agree on where the path ends.
    if (length >= lengthWithMaximumError(maxError))
        return *this;
    const qreal limit = std::max<qreal>(length, 0);
    BezierPath out = emptyLike(*this);
    QPointF c, s;
    qreal done = 0;
    for (const Element &e : m_elements) {
        const qreal rest = limit - done;
        switch (e.type) {
        case ElementType::MoveTo:
            out.moveTo(e.points[0]);
            c = s = e.points[0];
            break;
        case ElementType::LineTo: {
            const QPointF &p = e.points[0];
            const qreal d = distance(c, p);
            if (done + d > limit) {
                // With a limit of 0 this writes a line of no length at the start point, so the
                // result is not empty. The strict comparison above guarantees d > 0.
                out.lineTo(c + (p - c) * (rest / d));
                return out;
            }
            out.lineTo(p);
            done += d;
            c = p;
            break;
        }
        case ElementType::CurveTo: {
            const Cubic cubic{c, e.points[0], e.points[1], e.points[2]};
            const qreal l = cubicArcLength(cubic, maxError);
            if (done + l > limit) {
                const CubicLengthSplit split = splitCubicAtArcLength(cubic, rest, maxError);
                out.curveTo(split.first.p3, split.first.p1, split.first.p2);
                return out;
            }
            out.curveTo(e.points[2], e.points[0], e.points[1]);
            done += l;
            c = e.points[2];
            break;
        }
        case ElementType::ClosePath: {
            const qreal d = distance(c, s);
            if (done + d > limit) {
                // A partly used closing segment becomes a plain line; a close would draw it in
                // full.
                out.lineTo(c + (s - c) * (rest / d));
                return out;
            }
            out.closePath();
            done += d;
            c = s;
            break;
        }
        }
    }
    return out;
}

// `length` counts from the first cut, not from the start of this path: from 30 and length 20 keep
// the stretch between 30 and 50.
BezierPath BezierPath::bezierPathByTrimmingFromLengthToLength(qreal from, qreal length, qreal maxError) const
{
    return bezierPathByTrimmingFromLength(from, maxError).bezierPathByTrimmingToLength(length, maxError);
}

// With a total of 100 and a length of 10, the first 10 go and 80 of the remaining 90 are kept.
// Beyond half the total the second argument turns negative and counts as 0; a negative length
// answers the whole path.
BezierPath BezierPath::bezierPathByTrimmingFromBothEnds(qreal length, qreal maxError) const
{
    const qreal total = lengthWithMaximumError(maxError);
    return bezierPathByTrimmingFromLengthToLength(length, total - 2 * length, maxError);
}

// With a total of 100 and a length of 20, the pieces are 0 to 40 and 60 to 100. A gap longer than
// the path leaves nothing of the second piece.
BezierPath BezierPath::bezierPathByTrimmingFromCentre(qreal length, qreal maxError) const
{
    const qreal gap = std::max<qreal>(length, 0);
    const qreal total = lengthWithMaximumError(maxError);
    BezierPath result = bezierPathByTrimmingToLength(total / 2 - gap / 2, maxError);
    result.appendBezierPath(bezierPathByTrimmingFromLength(total / 2 + gap / 2, maxError));
    return result;
}

// A close as second element gives two equal points and therefore an angle of 0.
qreal BezierPath::slopeStartingPath() const
{
    if (m_elements.size() < 2)
        return 0;
    const QPointF p0 = m_elements.at(0).points[0];
    const Element &second = m_elements.at(1);
    // A close has no point of its own; it leads back to the start of the subpath.
    const QPointF p1 = second.type == ElementType::ClosePath ? p0 : second.points[0];
    return std::atan2(p1.y() - p0.y(), p1.x() - p0.x());
}

// Along (0, 0), (10, 0), (10, 10), a distance of 15 gives (10, 5) with angle π/2, as y points
// down. A distance exactly on a joint belongs to the segment that ends there: 10 gives angle 0.
// Past the end, the last measured segment supplies both point and angle.
BezierPath::Position BezierPath::positionAtLength(qreal distanceAlong, qreal maxError) const
{
    Position result;
    if (m_elements.isEmpty())
        return result;
    const qreal target = std::max<qreal>(distanceAlong, 0);
    result.point = m_elements.constFirst().points[0];
    bool haveSegment = false;
    QPointF c, s;
    qreal done = 0;
    // Measures one straight segment and answers true once the target lies on it. Otherwise it
    // records the segment's end in `result`, as the answer should nothing longer follow.
    const auto straight = [&](const QPointF &from, const QPointF &to) -> bool {
        const qreal d = distance(from, to);
        // Segments of no length are passed over, which avoids dividing by zero and keeps the
        // previous direction.
        if (d <= 0)
            return false;
        result.angle = std::atan2(to.y() - from.y(), to.x() - from.x());
        haveSegment = true;
        if (done + d >= target) {
            result.point = from + (to - from) * ((target - done) / d);
            return true;
        }
        result.point = to;
        done += d;
        return false;
    };
    for (const Element &e : m_elements) {
        switch (e.type) {
        case ElementType::MoveTo:
            c = s = e.points[0];
            // Once a segment has been measured, a move leaves the answer alone, so a trailing move
            // does not pull the end position away from the drawn line.
            if (!haveSegment)
                result.point = c;
            break;
        case ElementType::LineTo:
            if (straight(c, e.points[0]))
                return result;
            c = e.points[0];
            break;
        case ElementType::CurveTo: {
            const Cubic cubic{c, e.points[0], e.points[1], e.points[2]};
            const qreal l = cubicArcLength(cubic, maxError);
            if (l > 0) {
                haveSegment = true;
                if (done + l >= target) {
                    const CubicLengthSplit split = splitCubicAtArcLength(cubic, target - done, maxError);
                    result.point = split.first.p3;
                    // The split's curve parameter is used here, since equal steps of the parameter
                    // are not equal steps of length.
                    result.angle = cubic.tangentAngleAt(split.t);
                    return result;
                }
                result.point = cubic.p3;
                result.angle = cubic.tangentAngleAt(1);
                done += l;
            }
            c = e.points[2];
            break;
        }
        case ElementType::ClosePath:
            if (straight(c, s))
                return result;
            c = s;
            break;
        }
    }
    return result;
}
