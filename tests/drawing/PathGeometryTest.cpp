#include "BezierPath.h"
#include "DrawingTestSupport.h"
#include "PathGeometry.h"

#include <QTransform>

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using Type = BezierPath::ElementType;

namespace {

// A quarter circle of radius r about the origin, from (r, 0) to (0, r), as one cubic.
Cubic quarterCircle(double r)
{
    const double k = 0.5522847498307936 * r;
    return Cubic{QPointF(r, 0), QPointF(r, k), QPointF(k, r), QPointF(0, r)};
}

BezierPath closedSquare(double side)
{
    BezierPath path;
    path.moveTo(QPointF(0, 0));
    path.lineTo(QPointF(side, 0));
    path.lineTo(QPointF(side, side));
    path.lineTo(QPointF(0, side));
    path.closePath();
    return path;
}

QPointF firstPoint(const BezierPath &path)
{
    return path.elementAt(0).points[0];
}

}  // namespace

TEST(CubicGeometry, SplitHalvesRetraceTheCurve)
{
    const Cubic c{QPointF(0, 0), QPointF(10, 40), QPointF(60, -20), QPointF(80, 30)};
    for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        const auto [a, b] = splitCubicAt(c, t);
        EXPECT_EQ(a.p0, c.p0);
        EXPECT_EQ(b.p3, c.p3);
        EXPECT_TRUE(pointNear(a.p3, c.pointAt(t), 1e-9));
        EXPECT_EQ(a.p3, b.p0);
        for (double s : {0.3, 0.7}) {
            EXPECT_TRUE(pointNear(a.pointAt(s), c.pointAt(s * t), 1e-9));
            EXPECT_TRUE(pointNear(b.pointAt(s), c.pointAt(t + s * (1 - t)), 1e-9));
        }
    }
}

TEST(CubicGeometry, SplitAtTheMiddleGivesTheControlPointsWorkedOutByHand)
{
    // (0,0) (0,8) (8,8) (8,0): the midpoints are (0,4) (4,8) (8,4), then (2,6) (6,6), then (4,6).
    const Cubic arch{QPointF(0, 0), QPointF(0, 8), QPointF(8, 8), QPointF(8, 0)};
    const auto [first, second] = splitCubicAt(arch, 0.5);
    EXPECT_EQ(first.p0, QPointF(0, 0));
    EXPECT_EQ(first.p1, QPointF(0, 4));
    EXPECT_EQ(first.p2, QPointF(2, 6));
    EXPECT_EQ(first.p3, QPointF(4, 6));
    EXPECT_EQ(second.p0, QPointF(4, 6));
    EXPECT_EQ(second.p1, QPointF(6, 6));
    EXPECT_EQ(second.p2, QPointF(8, 4));
    EXPECT_EQ(second.p3, QPointF(8, 0));
}

TEST(CubicGeometry, ArcLengthAgainstKnownLengths)
{
    const double r = 100;
    EXPECT_NEAR(cubicArcLength(quarterCircle(r), 0.1), kTestPi * r / 2, 0.1);
    EXPECT_NEAR(cubicArcLength(quarterCircle(r), 1e-4), kTestPi * r / 2, 0.03);  // the cubic's own error
    // A straight cubic with evenly spread controls is exactly its chord, at any error.
    const Cubic straight{QPointF(0, 0), QPointF(10, 10), QPointF(20, 20), QPointF(30, 30)};
    for (double e : {1e-6, 0.1, 50.0})
        EXPECT_NEAR(cubicArcLength(straight, e), std::hypot(30, 30), 1e-9) << e;
    // Errors that cannot be met, or none at all, still answer, and accurately.
    for (double e : {0.0, -1.0, 1e-300, std::nan("")})
        EXPECT_NEAR(cubicArcLength(quarterCircle(r), e), kTestPi * r / 2, 0.03) << e;
    const Cubic point{QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)};
    EXPECT_EQ(cubicArcLength(point, 0.1), 0);
}

TEST(CubicGeometry, SplitAtArcLengthCutsWhereAsked)
{
    const Cubic c = quarterCircle(100);
    const double total = cubicArcLength(c, 0.001);
    for (double length : {10.0, total / 2, 150.0}) {
        const CubicLengthSplit split = splitCubicAtArcLength(c, length, 0.01);
        EXPECT_NEAR(split.firstLength, length, 0.01) << length;
        EXPECT_NEAR(cubicArcLength(split.first, 0.001) + cubicArcLength(split.second, 0.001), total, 0.01);
        EXPECT_TRUE(pointNear(split.first.p3, c.pointAt(split.t), 1e-9));
    }
    EXPECT_NEAR(splitCubicAtArcLength(c, -5, 0.1).t, 0, 0.01);
    EXPECT_NEAR(splitCubicAtArcLength(c, 1000, 0.1).t, 1, 1e-9);
}

TEST(CubicGeometry, BoundsCoverTheCurveAndNoMore)
{
    const Cubic curves[] = {{QPointF(0, 0), QPointF(10, 40), QPointF(60, -20), QPointF(80, 30)},
                            {QPointF(0, 0), QPointF(100, 100), QPointF(-100, 100), QPointF(0, 0)},
                            quarterCircle(50)};
    for (const Cubic &c : curves) {
        const QRectF box = cubicBounds(c);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (int i = 0; i <= 10000; ++i) {
            const QPointF p = c.pointAt(i / 10000.0);
            minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
        }
        EXPECT_NEAR(box.left(), minX, 1e-6);
        EXPECT_NEAR(box.right(), maxX, 1e-6);
        EXPECT_NEAR(box.top(), minY, 1e-6);
        EXPECT_NEAR(box.bottom(), maxY, 1e-6);
    }
}

TEST(CubicGeometry, TangentAtAnEndWhoseHandleLiesOnIt)
{
    // The curve's first handle sits on its start: the direction comes from the second handle.
    const Cubic c{QPointF(0, 0), QPointF(0, 0), QPointF(0, 10), QPointF(10, 10)};
    EXPECT_NEAR(c.tangentAngleAt(0), kTestPi / 2, 1e-9);
    EXPECT_NEAR(c.tangentAngleAt(1), 0, 1e-9);
}

TEST(PathLength, KnownShapes)
{
    BezierPath line = BezierPath::line(QPointF(0, 0), QPointF(60, 80));
    for (double e : {0.001, 0.1, 10.0})
        EXPECT_DOUBLE_EQ(line.lengthWithMaximumError(e), 100);
    EXPECT_DOUBLE_EQ(closedSquare(10).length(), 40);  // the close counts
    EXPECT_NEAR(BezierPath::ovalInRect(QRectF(0, 0, 100, 100)).lengthWithMaximumError(0.01), 2 * kTestPi * 50, 0.05);
    BezierPath twoPieces = line;
    twoPieces.moveTo(QPointF(500, 500));  // a move adds nothing
    twoPieces.relativeLineTo(QPointF(0, 10));
    EXPECT_DOUBLE_EQ(twoPieces.length(), 110);
    EXPECT_EQ(BezierPath().length(), 0);
}

struct TrimCase
{
    const char *name;
    BezierPath (*apply)(const BezierPath &);
    QList<QPair<QPointF, QPointF>> pieces;  // expected first and last point of each subpath
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const TrimCase &c, std::ostream *os)
{
    *os << c.name;
}

class PathTrimming : public ::testing::TestWithParam<TrimCase>
{
};

// Trimming a 100-point line, by every kind of trim.
TEST_P(PathTrimming, HundredPointLine)
{
    const TrimCase &c = GetParam();
    const BezierPath trimmed = c.apply(BezierPath::line(QPointF(0, 0), QPointF(100, 0)));
    QList<QPair<QPointF, QPointF>> pieces;
    for (const BezierPath::Element &e : trimmed.elements()) {
        if (e.type == Type::MoveTo)
            pieces.append({e.points[0], e.points[0]});
        else
            pieces.last().second = e.endPoint();
    }
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(pointNear(pieces.at(i).first, c.pieces.at(i).first, 1e-9)) << i;
        EXPECT_TRUE(pointNear(pieces.at(i).second, c.pieces.at(i).second, 1e-9)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PathTrimming,
    ::testing::Values(
        TrimCase{"From30", [](const BezierPath &p) { return p.bezierPathByTrimmingFromLength(30); },
                 {{QPointF(30, 0), QPointF(100, 0)}}},
        TrimCase{"To30", [](const BezierPath &p) { return p.bezierPathByTrimmingToLength(30); },
                 {{QPointF(0, 0), QPointF(30, 0)}}},
        TrimCase{"From20Keep50", [](const BezierPath &p) { return p.bezierPathByTrimmingFromLengthToLength(20, 50); },
                 {{QPointF(20, 0), QPointF(70, 0)}}},
        TrimCase{"BothEnds10", [](const BezierPath &p) { return p.bezierPathByTrimmingFromBothEnds(10); },
                 {{QPointF(10, 0), QPointF(90, 0)}}},
        TrimCase{"Centre20", [](const BezierPath &p) { return p.bezierPathByTrimmingFromCentre(20); },
                 {{QPointF(0, 0), QPointF(40, 0)}, {QPointF(60, 0), QPointF(100, 0)}}},
        TrimCase{"FromZeroIsUnchanged", [](const BezierPath &p) { return p.bezierPathByTrimmingFromLength(0); },
                 {{QPointF(0, 0), QPointF(100, 0)}}},
        TrimCase{"FromNegativeIsUnchanged", [](const BezierPath &p) { return p.bezierPathByTrimmingFromLength(-5); },
                 {{QPointF(0, 0), QPointF(100, 0)}}},
        TrimCase{"ToTheEndIsUnchanged", [](const BezierPath &p) { return p.bezierPathByTrimmingToLength(100); },
                 {{QPointF(0, 0), QPointF(100, 0)}}},
        TrimCase{"FromBeyondTheEndIsEmpty", [](const BezierPath &p) { return p.bezierPathByTrimmingFromLength(150); },
                 {}},
        TrimCase{"ToNegativeKeepsOnlyTheStart", [](const BezierPath &p) { return p.bezierPathByTrimmingToLength(-5); },
                 {{QPointF(0, 0), QPointF(0, 0)}}}));

TEST(PathTrimmingClosed, SquareFrom35StartsOnItsLastSide)
{
    const BezierPath trimmed = closedSquare(10).bezierPathByTrimmingFromLength(35);
    ASSERT_EQ(trimmed.elementCount(), 2);
    EXPECT_TRUE(pointNear(firstPoint(trimmed), QPointF(0, 5), 1e-9));
    EXPECT_EQ(trimmed.elementAt(1).type, Type::LineTo);
    EXPECT_TRUE(pointNear(trimmed.elementAt(1).points[0], QPointF(0, 0), 1e-9));
}

TEST(PathTrimmingClosed, CutSubpathIsNotClosedAgain)
{
    // Closing the rest would run back to the cut and redraw the piece that was trimmed away.
    const BezierPath trimmed = closedSquare(10).bezierPathByTrimmingFromLength(5);
    EXPECT_DOUBLE_EQ(trimmed.length(), 35);
    EXPECT_EQ(trimmed.elements().constLast().type, Type::LineTo);
    EXPECT_TRUE(pointNear(trimmed.currentPoint(), QPointF(0, 0), 1e-9));
    // A later subpath that the cut did not reach keeps its close.
    BezierPath two = closedSquare(10);
    two.appendBezierPath(closedSquare(10).transformed(QTransform::fromTranslate(100, 0)));
    const BezierPath rest = two.bezierPathByTrimmingFromLength(5);
    EXPECT_DOUBLE_EQ(rest.length(), 75);
    EXPECT_EQ(rest.elements().constLast().type, Type::ClosePath);
}

TEST(PathTrimmingCurves, QuarterOfACircle)
{
    const BezierPath circle = BezierPath::ovalInRect(QRectF(0, 0, 100, 100));
    const double quarter = 2 * kTestPi * 50 / 4;
    const BezierPath first = circle.bezierPathByTrimmingToLength(quarter * 1.5, 0.01);
    EXPECT_NEAR(first.lengthWithMaximumError(0.01), quarter * 1.5, 0.05);
    EXPECT_TRUE(pointNear(first.currentPoint(), QPointF(50 - 50 * std::cos(kTestPi / 4), 50 + 50 * std::sin(kTestPi / 4)), 0.05));
    const BezierPath rest = circle.bezierPathByTrimmingFromLength(quarter, 0.01);
    EXPECT_TRUE(pointNear(firstPoint(rest), QPointF(50, 100), 0.05));
    EXPECT_NEAR(rest.lengthWithMaximumError(0.01), 3 * quarter, 0.1);
    EXPECT_EQ(rest.lineWidth(), circle.lineWidth());
}

// A quarter circle of radius 100 drawn as one cubic, trimmed at known lengths: the cuts lie on the
// circle at the angle the length stands for, within the error and the cubic's own departure from
// the circle (under 0.03 points at this radius).
TEST(PathTrimmingCurves, OneCubicQuarterCircleAtKnownLengths)
{
    const Cubic q = quarterCircle(100);
    BezierPath path;
    path.moveTo(q.p0);
    path.curveTo(q.p3, q.p1, q.p2);
    const double quarter = kTestPi * 100 / 2;
    EXPECT_NEAR(path.lengthWithMaximumError(0.1), quarter, 0.1);
    for (double fraction : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(fraction);
        const double angle = fraction * kTestPi / 2;
        const QPointF onCircle(100 * std::cos(angle), 100 * std::sin(angle));
        const BezierPath from = path.bezierPathByTrimmingFromLength(fraction * quarter, 0.01);
        ASSERT_EQ(from.elementCount(), 2);
        EXPECT_TRUE(pointNear(firstPoint(from), onCircle, 0.1));
        EXPECT_TRUE(pointNear(from.currentPoint(), QPointF(0, 100), 1e-9));
        EXPECT_NEAR(from.lengthWithMaximumError(0.01), (1 - fraction) * quarter, 0.1);
        const BezierPath to = path.bezierPathByTrimmingToLength(fraction * quarter, 0.01);
        EXPECT_TRUE(pointNear(firstPoint(to), QPointF(100, 0), 1e-9));
        EXPECT_TRUE(pointNear(to.currentPoint(), onCircle, 0.1));
    }
    // The cut by length meets the length within its error, measured with half the error, so the
    // first part is truly within one and a half errors of it; its halves add up to the whole.
    for (double e : {1.0, 0.1, 0.001}) {
        SCOPED_TRACE(e);
        const CubicLengthSplit split = splitCubicAtArcLength(q, 50, e);
        EXPECT_LT(std::abs(split.firstLength - 50), e);
        EXPECT_LT(std::abs(cubicArcLength(split.first, e / 100) - 50), 1.5 * e);
        EXPECT_NEAR(split.firstLength + cubicArcLength(split.second, e / 100), quarter, 0.05 + e);
    }
}

TEST(PathSlope, StartingDirection)
{
    EXPECT_EQ(BezierPath().slopeStartingPath(), 0);
    BezierPath single;
    single.moveTo(QPointF(3, 3));
    EXPECT_EQ(single.slopeStartingPath(), 0);
    EXPECT_NEAR(BezierPath::line(QPointF(0, 0), QPointF(10, 10)).slopeStartingPath(), kTestPi / 4, 1e-12);
    BezierPath curve;
    curve.moveTo(QPointF(0, 0));
    curve.curveTo(QPointF(100, 0), QPointF(0, -10), QPointF(100, 50));  // leaves upwards, towards its control
    EXPECT_NEAR(curve.slopeStartingPath(), -kTestPi / 2, 1e-12);
    BezierPath closedAtOnce;
    closedAtOnce.moveTo(QPointF(1, 1));
    closedAtOnce.closePath();
    EXPECT_EQ(closedAtOnce.slopeStartingPath(), 0);
}

TEST(PathPosition, AlongALine)
{
    const BezierPath line = BezierPath::line(QPointF(10, 20), QPointF(110, 20));
    const BezierPath::Position half = line.positionAtLength(50);
    EXPECT_TRUE(pointNear(half.point, QPointF(60, 20), 1e-9));
    EXPECT_NEAR(half.angle, 0, 1e-12);
    EXPECT_TRUE(pointNear(line.positionAtLength(-10).point, QPointF(10, 20), 1e-9));
    EXPECT_TRUE(pointNear(line.positionAtLength(1000).point, QPointF(110, 20), 1e-9));
    EXPECT_NEAR(line.reversed().positionAtLength(50).angle, kTestPi, 1e-12);
}

TEST(PathPosition, AroundACircle)
{
    // The oval runs clockwise on the y-down screen from its right-hand point.
    const BezierPath circle = BezierPath::ovalInRect(QRectF(-50, -50, 100, 100));
    const double circumference = circle.lengthWithMaximumError(0.001);  // the cubics' own length
    EXPECT_NEAR(circumference, 2 * kTestPi * 50, 0.05);
    const struct
    {
        double fraction;
        QPointF point;
        double angle;
    } cases[] = {
        {0.0, {50, 0}, kTestPi / 2},   // going down the page
        {0.25, {0, 50}, kTestPi},      // the bottom, going left
        {0.5, {-50, 0}, -kTestPi / 2}, // going up
        {0.625, {-50 * std::cos(kTestPi / 4), -50 * std::sin(kTestPi / 4)}, -kTestPi / 4},
        {1.0, {50, 0}, kTestPi / 2},
    };
    for (const auto &c : cases) {
        const BezierPath::Position p = circle.positionAtLength(c.fraction * circumference, 0.001);
        EXPECT_TRUE(pointNear(p.point, c.point, 0.02)) << c.fraction;
        EXPECT_NEAR(angleDifference(p.angle, c.angle), 0, 1e-3) << c.fraction;
    }
}

TEST(PathPosition, MovesBetweenSubpathsAddNoLength)
{
    BezierPath path = BezierPath::line(QPointF(0, 0), QPointF(10, 0));
    path.moveTo(QPointF(100, 100));
    path.lineTo(QPointF(100, 110));
    const BezierPath::Position p = path.positionAtLength(15);
    EXPECT_TRUE(pointNear(p.point, QPointF(100, 105), 1e-9));
    EXPECT_NEAR(p.angle, kTestPi / 2, 1e-12);
}

// A curve with a coordinate that is no number never shrinks under subdivision; the winding count
// must give up on it at once rather than split it to the full depth.
TEST(CubicGeometry, WindingOverACurveWithoutNumbersStopsAtOnce)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const Cubic curves[] = {
        {QPointF(0, 0), QPointF(nan, 5), QPointF(10, nan), QPointF(10, 10)},
        {QPointF(nan, nan), QPointF(nan, nan), QPointF(nan, nan), QPointF(nan, nan)},
        {QPointF(0, 0), QPointF(inf, 5), QPointF(-inf, 5), QPointF(0, 10)},
    };
    for (const Cubic &c : curves)
        EXPECT_EQ(cubicWindingCrossings(c, QPointF(-5, 5)), 0);
    EXPECT_EQ(cubicWindingCrossings(quarterCircle(10), QPointF(nan, 5)), 0);
    // An ordinary curve still counts: the quarter circle rises past a point left of it.
    EXPECT_EQ(cubicWindingCrossings(quarterCircle(10), QPointF(-5, 5)), 1);
}

// ---- The helpers measured drawing shares ----

TEST(DrawingHelpers, AZoomThatCannotBeDividedByCountsAsOne)
{
    struct Case {
        double zoom;
        double usable;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{2.5, 2.5}, {0.25, 0.25}, {1e-6, 1e-6}, {0.0, 1.0}, {-2.0, 1.0},
                          {inf, 1.0}, {-inf, 1.0}, {std::nan(""), 1.0}};
    for (const Case &c : cases)
        EXPECT_EQ(usableZoom(c.zoom), c.usable) << c.zoom;
}

TEST(DrawingHelpers, ABoxHoldsFlatRectanglesAndPointsThatQtsUnionDrops)
{
    std::optional<QRectF> box;
    includeInBox(box, QPointF(10, 20));
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, QRectF(10, 20, 0, 0)) << "the first point is the box";
    includeInBox(box, QRectF(0, 25, 30, 0));  // a flat line, which QRectF::united would drop
    EXPECT_EQ(*box, QRectF(0, 20, 30, 5));
    includeInBox(box, QPointF(-5, 40));
    EXPECT_EQ(*box, QRectF(-5, 20, 35, 20));
    includeInBox(box, QRectF(1, 21, 2, 2));  // inside: nothing grows
    EXPECT_EQ(*box, QRectF(-5, 20, 35, 20));
    std::optional<QRectF> empty;
    includeInBox(empty, QRectF(3, 4, 5, 6));
    EXPECT_EQ(*empty, QRectF(3, 4, 5, 6));
}
