#include "PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

qreal distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF lerp(const QPointF &a, const QPointF &b, qreal t)
{
    return a + (b - a) * t;
}

qreal polygonLength(const Cubic &c)
{
    return distance(c.p0, c.p1) + distance(c.p1, c.p2) + distance(c.p2, c.p3);
}

bool isZeroVector(const QPointF &v, qreal scale)
{
    return std::abs(v.x()) + std::abs(v.y()) <= 1e-12 * (1.0 + scale);
}

// Halving to depth 24 gives 16 million pieces at most; no real curve needs more than a few levels.
constexpr int kMaxLengthDepth = 24;

qreal arcLengthRecursive(const Cubic &c, qreal maxError, int depth)
{
    const qreal chord = distance(c.p0, c.p3);
    const qreal polygon = polygonLength(c);
    if (!(polygon - chord > maxError) || depth >= kMaxLengthDepth)
        return (chord + polygon) / 2;
    const auto [a, b] = splitCubicAt(c, 0.5);
    return arcLengthRecursive(a, maxError, depth + 1) + arcLengthRecursive(b, maxError, depth + 1);
}

// An error too small to be met in double precision would only make the recursion hit its bound.
qreal usableError(const Cubic &c, qreal maxError)
{
    const qreal floor = 1e-9 * (1.0 + polygonLength(c));
    if (std::isnan(maxError) || maxError < floor)
        return floor;
    return maxError;
}

void solveQuadratic01(qreal a, qreal b, qreal c, qreal *roots, int &count)
{
    count = 0;
    auto add = [&](qreal t) {
        if (t > 0 && t < 1)
            roots[count++] = t;
    };
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            add(-c / b);
        return;
    }
    const qreal disc = b * b - 4 * a * c;
    if (disc < 0)
        return;
    const qreal s = std::sqrt(disc);
    add((-b + s) / (2 * a));
    add((-b - s) / (2 * a));
}

constexpr int kMaxWindingDepth = 40;

int windingRecursive(const Cubic &c, const QPointF &pt, int depth)
{
    const qreal minY = std::min({c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y()});
    const qreal maxY = std::max({c.p0.y(), c.p1.y(), c.p2.y(), c.p3.y()});
    if (pt.y() < minY || pt.y() > maxY)
        return 0;
    const qreal maxX = std::max({c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x()});
    if (maxX <= pt.x())
        return 0;
    const qreal minX = std::min({c.p0.x(), c.p1.x(), c.p2.x(), c.p3.x()});
    // A piece wholly right of the point crosses the ray's line as often, net, as its chord does: both
    // run between the same two end points and the ray covers that whole stretch of the line.
    if (minX > pt.x() || depth >= kMaxWindingDepth || (maxX - minX) + (maxY - minY) < 1e-9)
        return lineWindingCrossings(c.p0, c.p3, pt);
    const auto [a, b] = splitCubicAt(c, 0.5);
    return windingRecursive(a, pt, depth + 1) + windingRecursive(b, pt, depth + 1);
}

}  // namespace

QPointF Cubic::pointAt(qreal t) const
{
    const qreal u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

QPointF Cubic::derivativeAt(qreal t) const
{
    const qreal u = 1 - t;
    return (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
}

qreal Cubic::tangentAngleAt(qreal t) const
{
    const qreal scale = polygonLength(*this);
    QPointF d = derivativeAt(t);
    if (isZeroVector(d, scale)) {
        // At an end whose handle lies on the point the curve leaves towards the other control point.
        const QPointF candidates[] = {t < 0.5 ? p2 - p0 : p3 - p1, p3 - p0};
        for (const QPointF &v : candidates) {
            if (!isZeroVector(v, scale)) {
                d = v;
                break;
            }
        }
    }
    if (isZeroVector(d, scale))
        return 0;
    return std::atan2(d.y(), d.x());
}

std::pair<Cubic, Cubic> splitCubicAt(const Cubic &c, qreal t)
{
    const QPointF m01 = lerp(c.p0, c.p1, t);
    const QPointF m12 = lerp(c.p1, c.p2, t);
    const QPointF m23 = lerp(c.p2, c.p3, t);
    const QPointF m012 = lerp(m01, m12, t);
    const QPointF m123 = lerp(m12, m23, t);
    const QPointF m = lerp(m012, m123, t);
    return {Cubic{c.p0, m01, m012, m}, Cubic{m, m123, m23, c.p3}};
}

qreal cubicArcLength(const Cubic &c, qreal maxError)
{
    return arcLengthRecursive(c, usableError(c, maxError), 0);
}

CubicLengthSplit splitCubicAtArcLength(const Cubic &c, qreal length, qreal maxError)
{
    const qreal e = usableError(c, maxError);
    CubicLengthSplit result;
    // The ends are cut exactly rather than to within the error.
    if (!(length > 0)) {
        result.first = Cubic{c.p0, c.p0, c.p0, c.p0};
        result.second = c;
        return result;
    }
    const qreal total = cubicArcLength(c, e);
    if (length >= total) {
        result.first = c;
        result.second = Cubic{c.p3, c.p3, c.p3, c.p3};
        result.firstLength = total;
        result.t = 1;
        return result;
    }
    qreal lo = 0, hi = 1, t = 0.5;
    // Bisection stops when the length is met or the parameter no longer moves; 200 steps is far more
    // than double precision allows, and only guards against a comparison that never settles.
    for (int step = 0; step < 200; ++step) {
        auto [a, b] = splitCubicAt(c, t);
        const qreal l = cubicArcLength(a, e / 2);
        result.first = a;
        result.second = b;
        result.firstLength = l;
        result.t = t;
        if (std::abs(length - l) < e)
            break;
        const qreal previous = t;
        if (length > l) {
            lo = t;
            t = (t + hi) / 2;
        } else if (l > length) {
            hi = t;
            t = (lo + t) / 2;
        }
        if (t == previous)
            break;
    }
    return result;
}

QRectF cubicBounds(const Cubic &c)
{
    qreal minX = std::min(c.p0.x(), c.p3.x()), maxX = std::max(c.p0.x(), c.p3.x());
    qreal minY = std::min(c.p0.y(), c.p3.y()), maxY = std::max(c.p0.y(), c.p3.y());
    const auto extend = [&](qreal a, qreal b, qreal cc, bool horizontal) {
        qreal roots[2];
        int count = 0;
        solveQuadratic01(a, b, cc, roots, count);
        for (int i = 0; i < count; ++i) {
            const QPointF p = c.pointAt(roots[i]);
            if (horizontal) {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
            } else {
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
        }
    };
    // B'(t)/3 = a t² + b t + c per axis.
    const QPointF a = c.p3 - c.p2 * 3 + c.p1 * 3 - c.p0;
    const QPointF b = (c.p2 - c.p1 * 2 + c.p0) * 2;
    const QPointF cc = c.p1 - c.p0;
    extend(a.x(), b.x(), cc.x(), true);
    extend(a.y(), b.y(), cc.y(), false);
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

void flattenCubic(const Cubic &c, qreal tolerance, QList<QPointF> &out)
{
    // A polyline of n equal parameter steps stays within max|B''| / (8 n²) of the curve, and
    // |B''| ≤ 6 × the larger second difference of the control points.
    const QPointF d1 = c.p0 - c.p1 * 2 + c.p2;
    const QPointF d2 = c.p1 - c.p2 * 2 + c.p3;
    const qreal m = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    const qreal tol = tolerance > 1e-6 ? tolerance : 1e-6;
    qreal steps = std::ceil(std::sqrt(0.75 * m / tol));
    if (!std::isfinite(steps))
        steps = 1;
    const int n = int(std::clamp<qreal>(steps, 1, 4096));
    for (int i = 1; i < n; ++i)
        out.append(c.pointAt(qreal(i) / n));
    out.append(c.p3);
}

int cubicWindingCrossings(const Cubic &c, const QPointF &point)
{
    // A NaN coordinate fails every comparison that ends the subdivision, which would then run to its
    // full depth (2^40 pieces); such a curve crosses nothing.
    for (const QPointF &p : {c.p0, c.p1, c.p2, c.p3, point})
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return 0;
    return windingRecursive(c, point, 0);
}

int lineWindingCrossings(const QPointF &a, const QPointF &b, const QPointF &point)
{
    // Half-open in y, so a vertex shared by two segments is counted once.
    const bool down = a.y() <= point.y() && point.y() < b.y();
    const bool up = b.y() <= point.y() && point.y() < a.y();
    if (!down && !up)
        return 0;
    const qreal x = a.x() + (point.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
    if (x <= point.x())
        return 0;
    return down ? 1 : -1;
}

qreal usableZoom(qreal zoom)
{
    return zoom > 0.0 && std::isfinite(zoom) ? zoom : 1.0;
}

void includeInBox(std::optional<QRectF> &box, const QRectF &rect)
{
    if (!box) {
        box = rect;
        return;
    }
    const qreal left = std::min(box->left(), rect.left());
    const qreal top = std::min(box->top(), rect.top());
    const qreal right = std::max(box->right(), rect.right());
    const qreal bottom = std::max(box->bottom(), rect.bottom());
    box = QRectF(left, top, right - left, bottom - top);
}

void includeInBox(std::optional<QRectF> &box, const QPointF &point)
{
    includeInBox(box, QRectF(point, QSizeF(0.0, 0.0)));
}
