#include "BezierPath.h"
#include "DrawingTestSupport.h"

#include <QPainter>
#include <QPen>
#include <QTransform>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using Type = BezierPath::ElementType;

namespace {

// The five-pointed star of the shape family: E(φ) for φ = −18, −162, 54, −90, 126 on the ellipse of r.
BezierPath starPath(const QRectF &r)
{
    const double angles[] = {-18, -162, 54, -90, 126};
    BezierPath path;
    for (int i = 0; i < 5; ++i) {
        const double a = angles[i] * kTestPi / 180;
        const QPointF p(r.center().x() + r.width() / 2 * std::cos(a), r.center().y() + r.height() / 2 * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closePath();
    return path;
}

QList<Type> typesOf(const BezierPath &path)
{
    QList<Type> types;
    for (const BezierPath::Element &e : path.elements())
        types.append(e.type);
    return types;
}

}  // namespace

TEST(BezierPathElements, SubpathsAlwaysStartWithAMove)
{
    BezierPath path;
    path.lineTo(QPointF(10, 0));  // empty path: starts at the origin
    path.lineTo(QPointF(10, 10));
    path.closePath();
    path.closePath();  // a second close adds nothing
    EXPECT_EQ(path.currentPoint(), QPointF(0, 0));
    path.relativeLineTo(QPointF(5, 5));  // after a close: a move back to the subpath start first
    EXPECT_EQ(typesOf(path), (QList<Type>{Type::MoveTo, Type::LineTo, Type::LineTo, Type::ClosePath, Type::MoveTo,
                                          Type::LineTo}));
    EXPECT_EQ(path.elementAt(4).points[0], QPointF(0, 0));
    EXPECT_EQ(path.currentPoint(), QPointF(5, 5));
    EXPECT_EQ(path.elementAt(99).type, Type::MoveTo);  // out of range is harmless
}

TEST(BezierPathElements, RelativeOperationsAndCurveOrder)
{
    BezierPath path;
    path.moveTo(QPointF(10, 10));
    path.relativeMoveTo(QPointF(5, 0));
    path.relativeCurveTo(QPointF(10, 0), QPointF(0, 5), QPointF(10, 5));
    const BezierPath::Element curve = path.elementAt(2);
    ASSERT_EQ(curve.type, Type::CurveTo);
    EXPECT_EQ(curve.points[0], QPointF(15, 15));  // control 1
    EXPECT_EQ(curve.points[1], QPointF(25, 15));  // control 2
    EXPECT_EQ(curve.points[2], QPointF(25, 10));  // end
    EXPECT_EQ(path.currentPoint(), QPointF(25, 10));
}

TEST(BezierPathShapes, RectRunsClockwiseOnScreenFromTopLeft)
{
    const BezierPath path = BezierPath::rect(QRectF(1, 2, 10, 20));
    ASSERT_EQ(path.elementCount(), 5);
    EXPECT_EQ(path.elementAt(0).points[0], QPointF(1, 2));
    EXPECT_EQ(path.elementAt(1).points[0], QPointF(11, 2));
    EXPECT_EQ(path.elementAt(2).points[0], QPointF(11, 22));
    EXPECT_EQ(path.elementAt(3).points[0], QPointF(1, 22));
    EXPECT_EQ(path.elementAt(4).type, Type::ClosePath);
    // A negative size is used as given, not normalised.
    EXPECT_EQ(BezierPath::rect(QRectF(10, 10, -4, 2)).elementAt(1).points[0], QPointF(6, 10));
}

TEST(BezierPathShapes, OvalStartsRightAndTurnsClockwise)
{
    const BezierPath oval = BezierPath::ovalInRect(QRectF(0, 0, 100, 100));
    EXPECT_EQ(typesOf(oval), (QList<Type>{Type::MoveTo, Type::CurveTo, Type::CurveTo, Type::CurveTo, Type::CurveTo,
                                          Type::ClosePath}));
    EXPECT_TRUE(pointNear(oval.elementAt(0).points[0], QPointF(100, 50), 1e-9));
    EXPECT_TRUE(pointNear(oval.elementAt(1).points[2], QPointF(50, 100), 1e-9));  // first quarter ends at the bottom
    EXPECT_NEAR(oval.length(), 2 * kTestPi * 50, 0.1);
    const QRectF b = oval.bounds();
    EXPECT_NEAR(b.left(), 0, 1e-6);
    EXPECT_NEAR(b.top(), 0, 1e-6);
    EXPECT_NEAR(b.right(), 100, 1e-6);
    EXPECT_NEAR(b.bottom(), 100, 1e-6);
}

TEST(BezierPathShapes, RoundedRectClampsRadiiAndStaysInside)
{
    const BezierPath path = BezierPath::roundedRect(QRectF(0, 0, 100, 40), 10, 10);
    EXPECT_NEAR(path.length(), 2 * 80 + 2 * 20 + 2 * kTestPi * 10, 0.1);
    EXPECT_FALSE(path.containsPoint(QPointF(1, 1)));  // the corner is cut away
    EXPECT_TRUE(path.containsPoint(QPointF(5, 20)));
    // Half the height makes a pill. Each radius is limited to half of its own side, so radii beyond
    // both halves give the inscribed oval; zero radii a plain rectangle.
    const BezierPath pill = BezierPath::roundedRect(QRectF(0, 0, 100, 40), 20, 20);
    EXPECT_NEAR(pill.length(), 2 * 60 + 2 * kTestPi * 20, 0.1);
    const BezierPath oval = BezierPath::roundedRect(QRectF(0, 0, 100, 40), 500, 500);
    EXPECT_NEAR(oval.length(), BezierPath::ovalInRect(QRectF(0, 0, 100, 40)).length(), 0.1);
    EXPECT_TRUE(pointNear(oval.positionAtLength(0).point, QPointF(50, 0), 1e-9));
    EXPECT_EQ(BezierPath::roundedRect(QRectF(0, 0, 10, 10), 0, 5), BezierPath::rect(QRectF(0, 0, 10, 10)));
}

struct ArcCase
{
    const char *name;
    double start, end;
    bool clockwise;
    double sweepDegrees;  // expected signed sweep
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const ArcCase &c, std::ostream *os)
{
    *os << c.name;
}

class BezierPathArc : public ::testing::TestWithParam<ArcCase>
{
};

// Angles are page angles: y down, so an increasing angle turns clockwise on the screen.
TEST_P(BezierPathArc, SweepAndEndPoints)
{
    const ArcCase &c = GetParam();
    const QPointF center(50, 50);
    const double r = 20;
    BezierPath path;
    path.appendArc(center, r, c.start, c.end, c.clockwise);
    const auto at = [&](double degrees) {
        const double a = degrees * kTestPi / 180;
        return QPointF(center.x() + r * std::cos(a), center.y() + r * std::sin(a));
    };
    EXPECT_EQ(path.elementAt(0).type, Type::MoveTo);
    EXPECT_TRUE(pointNear(path.elementAt(0).points[0], at(c.start), 1e-9));
    EXPECT_TRUE(pointNear(path.currentPoint(), at(c.start + c.sweepDegrees), 1e-9));
    const double length = path.lengthWithMaximumError(0.001);
    EXPECT_NEAR(length, std::abs(c.sweepDegrees) * kTestPi / 180 * r, 0.02);
    // The middle of the arc tells the direction.
    EXPECT_TRUE(pointNear(path.positionAtLength(length / 2, 0.001).point, at(c.start + c.sweepDegrees / 2), 0.02));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, BezierPathArc,
    ::testing::Values(ArcCase{"QuarterIncreasing", 0, 90, false, 90},
                      ArcCase{"IncreasingWrapsPastZero", 90, 0, false, 270},
                      ArcCase{"FullCircle", 0, 360, false, 360},
                      ArcCase{"RoundedCorner", 180, 270, false, 90},
                      ArcCase{"SpeechBubbleTail", 0, 298, true, -62},
                      ArcCase{"DecreasingQuarter", 90, 0, true, -90},
                      ArcCase{"WedgeFromTop", -90, 0, false, 90}));

TEST(BezierPathArcJoin, LineFromCurrentPointOnlyWhenApart)
{
    BezierPath path;
    path.moveTo(QPointF(0, 10));
    path.appendArc(QPointF(10, 10), 10, 180, 270);  // starts at (0, 10): no joining line
    EXPECT_EQ(typesOf(path), (QList<Type>{Type::MoveTo, Type::CurveTo}));
    path.appendArc(QPointF(50, 10), 10, 180, 270);  // starts at (40, 10): joined by a line
    EXPECT_EQ(typesOf(path), (QList<Type>{Type::MoveTo, Type::CurveTo, Type::LineTo, Type::CurveTo}));
    EXPECT_TRUE(pointNear(path.elementAt(2).points[0], QPointF(40, 10), 1e-9));
}

struct TangentArcCase
{
    const char *name;
    QPointF current, corner, towards;
    double radius;
    QPointF center;       // of the arc, when one is made
    QPointF firstTangent; // where the joining line ends
    QPointF end;          // current point afterwards
    bool straightOnly;    // no arc: a line to the corner
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const TangentArcCase &c, std::ostream *os)
{
    *os << c.name;
}

class BezierPathTangentArc : public ::testing::TestWithParam<TangentArcCase>
{
};

TEST_P(BezierPathTangentArc, TouchesBothLegs)
{
    const TangentArcCase &c = GetParam();
    BezierPath path;
    path.moveTo(c.current);
    path.appendArcFromPoint(c.corner, c.towards, c.radius);
    EXPECT_TRUE(pointNear(path.currentPoint(), c.end, 1e-9));
    if (c.straightOnly) {
        EXPECT_EQ(typesOf(path), (QList<Type>{Type::MoveTo, Type::LineTo}));
        return;
    }
    const bool joined = !pointNear(c.current, c.firstTangent, 1e-9);
    EXPECT_EQ(path.elementAt(1).type, joined ? Type::LineTo : Type::CurveTo);
    // Every point of the arc lies on the circle, and the arc is the short one (a quarter here).
    const BezierPath arc = path.bezierPathByTrimmingFromLength(joined ? std::hypot(c.firstTangent.x() - c.current.x(),
                                                                                   c.firstTangent.y() - c.current.y())
                                                                      : 0);
    const double arcLength = arc.length();
    EXPECT_NEAR(arcLength, kTestPi / 2 * c.radius, 0.15);  // the cut is within the 0.1 default error
    for (double f : {0.1, 0.5, 0.9}) {
        const QPointF p = arc.positionAtLength(arcLength * f).point;
        EXPECT_NEAR(std::hypot(p.x() - c.center.x(), p.y() - c.center.y()), c.radius, 0.01) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, BezierPathTangentArc,
    ::testing::Values(
        // A convex corner along the top edge turning down the right edge.
        TangentArcCase{"Convex", {0, 0}, {50, 0}, {50, 50}, 10, {40, 10}, {40, 0}, {50, 10}, false},
        // The reverse rounded rectangle's concave corner: the current point is the first tangent point.
        TangentArcCase{"ConcaveNoJoin", {0, 10}, {10, 10}, {10, 0}, 10, {0, 0}, {0, 10}, {10, 0}, false},
        TangentArcCase{"Collinear", {0, 0}, {10, 0}, {20, 0}, 5, {}, {}, {10, 0}, true},
        TangentArcCase{"ZeroRadius", {0, 0}, {10, 0}, {10, 10}, 0, {}, {}, {10, 0}, true},
        TangentArcCase{"CornerIsCurrentPoint", {10, 0}, {10, 0}, {10, 10}, 5, {}, {}, {10, 0}, true}));

TEST(BezierPathTangentArc, EmptyPathMovesToTheCorner)
{
    BezierPath path;
    path.appendArcFromPoint(QPointF(3, 4), QPointF(10, 10), 2);
    EXPECT_EQ(typesOf(path), QList<Type>{Type::MoveTo});
    EXPECT_EQ(path.currentPoint(), QPointF(3, 4));
}

TEST(BezierPathHitTest, StarFillsByNonZeroUnlessToldOtherwise)
{
    BezierPath star = starPath(QRectF(0, 0, 100, 100));
    const QPointF middle(50, 52);  // inside the pentagon where the star's edges cross twice
    const QPointF tip(50, 8);      // inside the top point
    EXPECT_EQ(star.windingRule(), BezierPath::WindingRule::NonZero);
    EXPECT_TRUE(star.containsPoint(middle));
    EXPECT_TRUE(star.containsPoint(tip));
    EXPECT_FALSE(star.containsPoint(QPointF(5, 5)));
    star.setWindingRule(BezierPath::WindingRule::EvenOdd);
    EXPECT_FALSE(star.containsPoint(middle));
    EXPECT_TRUE(star.containsPoint(tip));
    EXPECT_EQ(star.toQPainterPath().fillRule(), Qt::OddEvenFill);
}

TEST(BezierPathHitTest, AgreesWithQtOnAGridOfPoints)
{
    BezierPath curvy;
    curvy.moveTo(QPointF(10, 80));
    curvy.curveTo(QPointF(90, 80), QPointF(10, -40), QPointF(90, 200));  // crosses itself
    curvy.curveTo(QPointF(50, 10), QPointF(120, 40), QPointF(0, 30));
    curvy.closePath();
    BezierPath twoRings = BezierPath::ovalInRect(QRectF(0, 0, 100, 100));
    twoRings.appendBezierPath(BezierPath::ovalInRect(QRectF(25, 25, 50, 50)).reversed());
    BezierPath openTriangle;  // open: hit-tests as if closed
    openTriangle.appendPolygon({QPointF(0, 0), QPointF(100, 0), QPointF(50, 90)}, false);
    const BezierPath shapes[] = {starPath(QRectF(0, 0, 100, 100)), BezierPath::roundedRect(QRectF(5, 5, 90, 60), 20, 10),
                                 curvy, twoRings, openTriangle};
    for (const BezierPath &shape : shapes) {
        for (auto rule : {BezierPath::WindingRule::NonZero, BezierPath::WindingRule::EvenOdd}) {
            BezierPath path = shape;
            path.setWindingRule(rule);
            const QPainterPath qt = path.toQPainterPath();
            int mismatches = 0;
            for (double y = -10.37; y < 120; y += 3.1)
                for (double x = -10.21; x < 120; x += 3.3)
                    mismatches += path.containsPoint(QPointF(x, y)) != qt.contains(QPointF(x, y));
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(BezierPathHitTest, StrokeOutlineFollowsWidthAndHairline)
{
    BezierPath line = BezierPath::line(QPointF(0, 50), QPointF(100, 50));
    line.setLineWidth(10);
    EXPECT_TRUE(line.strokeContainsPoint(QPointF(50, 54)));
    EXPECT_FALSE(line.strokeContainsPoint(QPointF(50, 56)));
    EXPECT_FALSE(line.strokeContainsPoint(QPointF(-3, 50)));  // butt caps end at the end points
    line.setLineCapStyle(BezierPath::LineCap::Square);
    EXPECT_TRUE(line.strokeContainsPoint(QPointF(-3, 50)));  // the cached outline followed the cap change
    line.setLineWidth(0);  // a hairline hit-tests as one unit wide
    EXPECT_TRUE(line.strokeContainsPoint(QPointF(50, 50.4)));
    EXPECT_FALSE(line.strokeContainsPoint(QPointF(50, 51)));
}

TEST(BezierPathHitTest, MiterBecomesBevelPastTheLimit)
{
    // A 60° corner: the miter is 1 / sin(30°) = 2 line widths long.
    BezierPath corner;
    corner.moveTo(QPointF(0, 0));
    corner.lineTo(QPointF(100, 0));
    corner.lineTo(QPointF(100 - 100 * std::cos(kTestPi / 3), 100 * std::sin(kTestPi / 3)));
    corner.setLineWidth(10);
    corner.setMiterLimit(2.1);
    EXPECT_NEAR(corner.strokedOutline().boundingRect().right(), 100 + 10 * std::cos(kTestPi / 6), 0.01);
    corner.setMiterLimit(1.9);
    EXPECT_NEAR(corner.strokedOutline().boundingRect().right(), 100 + 5 * std::cos(kTestPi / 6), 0.01);
}

TEST(BezierPathGeometry, BoundsAreTightControlBoundsAreNot)
{
    // The semicircle outline: its dome's control points stand h/3 above the top edge.
    const QRectF r(0, 30, 90, 60);
    BezierPath dome;
    dome.moveTo(QPointF(r.left(), r.bottom()));
    dome.lineTo(QPointF(r.right(), r.bottom()));
    dome.curveTo(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.top() - 20), QPointF(r.left(), r.top() - 20));
    dome.closePath();
    EXPECT_NEAR(dome.controlPointBounds().top(), 10, 1e-9);
    const QRectF tight = dome.bounds();
    EXPECT_NEAR(tight.top(), 90 + 0.75 * (10 - 90), 1e-9);  // the curve's peak at t = ½
    EXPECT_NEAR(tight.left(), 0, 1e-9);
    EXPECT_NEAR(tight.right(), 90, 1e-9);
    EXPECT_TRUE(BezierPath().bounds().isNull());
}

TEST(BezierPathGeometry, CachesFollowEveryChange)
{
    BezierPath path = BezierPath::rect(QRectF(0, 0, 10, 10));
    EXPECT_EQ(path.bounds(), QRectF(0, 0, 10, 10));
    EXPECT_TRUE(path.toQPainterPath().contains(QPointF(5, 5)));
    path.transform(QTransform::fromTranslate(100, 0).scale(2, 2));
    EXPECT_EQ(path.bounds(), QRectF(100, 0, 20, 20));
    EXPECT_EQ(path.controlPointBounds(), QRectF(100, 0, 20, 20));
    EXPECT_FALSE(path.toQPainterPath().contains(QPointF(5, 5)));
    path.moveTo(QPointF(0, 0));
    path.lineTo(QPointF(-5, 50));
    EXPECT_EQ(path.bounds(), QRectF(-5, 0, 125, 50));
    path.setAssociatedPoints(6, {QPointF(-10, 60)});
    EXPECT_EQ(path.bounds(), QRectF(-10, 0, 130, 60));
    path.removeAllPoints();
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(path.toQPainterPath().isEmpty());
}

TEST(BezierPathGeometry, ReversedWalksBackwards)
{
    BezierPath path;
    path.moveTo(QPointF(0, 0));
    path.lineTo(QPointF(10, 0));
    path.curveTo(QPointF(10, 20), QPointF(20, 0), QPointF(20, 20));
    path.moveTo(QPointF(50, 50));
    path.lineTo(QPointF(60, 50));
    path.lineTo(QPointF(60, 60));
    path.closePath();
    path.setLineWidth(3);
    const BezierPath back = path.reversed();
    EXPECT_EQ(back.lineWidth(), 3);
    EXPECT_EQ(typesOf(back), (QList<Type>{Type::MoveTo, Type::LineTo, Type::LineTo, Type::ClosePath, Type::MoveTo,
                                          Type::CurveTo, Type::LineTo}));
    EXPECT_EQ(back.elementAt(0).points[0], QPointF(60, 60));
    EXPECT_EQ(back.elementAt(4).points[0], QPointF(10, 20));
    const BezierPath::Element curve = back.elementAt(5);
    EXPECT_EQ(curve.points[0], QPointF(20, 20));  // the controls swap
    EXPECT_EQ(curve.points[1], QPointF(20, 0));
    EXPECT_EQ(curve.points[2], QPointF(10, 0));
    EXPECT_NEAR(back.length(), path.length(), 1e-9);
    EXPECT_EQ(back.reversed().elements(), path.elements());
}

TEST(BezierPathGeometry, FlattenedStaysWithinTheTolerance)
{
    const BezierPath circle = BezierPath::ovalInRect(QRectF(-100, -100, 200, 200));
    for (double tolerance : {0.05, 0.6, 4.0}) {
        const BezierPath flat = circle.flattened(tolerance);
        int lines = 0;
        for (const BezierPath::Element &e : flat.elements()) {
            ASSERT_NE(e.type, Type::CurveTo);
            if (e.type == Type::LineTo) {
                ++lines;
                EXPECT_NEAR(std::hypot(e.points[0].x(), e.points[0].y()), 100, 0.1);
            }
        }
        // A chord of a circle of radius R strays R(1 − cos(θ/2)) from it: enough lines to stay within.
        const double maxStep = 2 * std::acos(1 - tolerance / 100);
        EXPECT_GE(lines, int(std::floor(2 * kTestPi / maxStep))) << tolerance;
        EXPECT_EQ(flat.elements().constLast().type, Type::ClosePath);
    }
}

struct DashCase
{
    const char *name;
    double width;
    QList<qreal> dash;
    double phase;
    QList<qreal> qtPattern;  // empty: solid
    double qtOffset;
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const DashCase &c, std::ostream *os)
{
    *os << c.name;
}

class BezierPathDash : public ::testing::TestWithParam<DashCase>
{
};

// Qt measures dashes in pen widths (in pixels for the cosmetic width 0).
TEST_P(BezierPathDash, PenUsesQtUnits)
{
    const DashCase &c = GetParam();
    BezierPath path = BezierPath::line(QPointF(0, 0), QPointF(10, 0));
    path.setLineWidth(c.width);
    path.setLineDash(c.dash, c.phase);
    const QPen pen = path.pen(Qt::black);
    EXPECT_EQ(pen.widthF(), c.width);
    EXPECT_EQ(pen.isCosmetic(), c.width == 0);
    if (c.qtPattern.isEmpty()) {
        EXPECT_EQ(pen.style(), Qt::SolidLine);
        return;
    }
    EXPECT_EQ(pen.style(), Qt::CustomDashLine);
    ASSERT_EQ(pen.dashPattern().size(), c.qtPattern.size());
    for (qsizetype i = 0; i < c.qtPattern.size(); ++i)
        EXPECT_NEAR(pen.dashPattern().at(i), c.qtPattern.at(i), 1e-9) << i;
    EXPECT_NEAR(pen.dashOffset(), c.qtOffset, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, BezierPathDash,
    ::testing::Values(DashCase{"WidthTwo", 2, {6, 2}, 4, {3, 1}, 2},
                      DashCase{"Hairline", 0, {6, 2}, 1, {6, 2}, 1},
                      DashCase{"OddPatternRepeats", 2, {3}, 0, {1.5, 1.5}, 0},
                      DashCase{"OddThree", 1, {4, 2, 1}, 0, {4, 2, 1, 4, 2, 1}, 0},
                      DashCase{"AllZeroIsSolid", 2, {0, 0}, 0, {}, 0},
                      DashCase{"NoneIsSolid", 2, {}, 0, {}, 0},
                      DashCase{"NegativeCountsAsZero", 1, {-3, 2}, 0, {1e-3, 2}, 0}));

TEST(BezierPathDrawing, DashedStrokeLandsWhereThePatternSays)
{
    QImage image = transparentImage(40, 10);
    BezierPath line = BezierPath::line(QPointF(0, 5), QPointF(40, 5));
    line.setLineWidth(2);
    const qreal dash[] = {6, 2};
    line.setLineDash(dash, 2, 0);
    {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red));
        line.stroke(&painter);
    }
    for (int x : {1, 5, 9, 13, 17})
        EXPECT_EQ(colorAt(image, x, 4), QColor(Qt::red)) << x;
    for (int x : {6, 7, 14, 15, 22})
        EXPECT_EQ(alphaAt(image, x, 4), 0) << x;
    EXPECT_EQ(alphaAt(image, 2, 2), 0);  // two units wide: rows 4 and 5 only
}

TEST(BezierPathDrawing, ZeroWidthIsOneDevicePixelAtAnyZoom)
{
    QImage image = transparentImage(80, 80);
    BezierPath line = BezierPath::line(QPointF(0, 10.1), QPointF(20, 10.1));
    line.setLineWidth(0);
    {
        QPainter painter(&image);
        painter.scale(4, 4);
        painter.setPen(QPen(Qt::black));
        line.stroke(&painter);
    }
    int painted = 0;
    for (int y = 0; y < 80; ++y)
        painted += alphaAt(image, 40, y) > 0;
    EXPECT_EQ(painted, 1);
}

TEST(BezierPathDrawing, FillUsesTheWindingRule)
{
    for (auto rule : {BezierPath::WindingRule::NonZero, BezierPath::WindingRule::EvenOdd}) {
        QImage image = transparentImage(100, 100);
        BezierPath star = starPath(QRectF(0, 0, 100, 100));
        star.setWindingRule(rule);
        {
            QPainter painter(&image);
            painter.setBrush(Qt::blue);
            star.fill(&painter);
        }
        EXPECT_EQ(alphaAt(image, 50, 8), 255);
        EXPECT_EQ(alphaAt(image, 50, 52), rule == BezierPath::WindingRule::NonZero ? 255 : 0);
    }
}

// Coordinates that are infinite or NaN (an outline built from damaged numbers) contain no point, and
// rounding a corner towards one draws a straight line instead of dividing by the missing length.
TEST(BezierPathDamagedNumbers, ContainNothingAndRoundNoCorner)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    for (const QRectF &r : {QRectF(0, 0, inf, inf), QRectF(-inf, 0, 10, 10), QRectF(nan, nan, nan, nan)}) {
        const BezierPath oval = BezierPath::ovalInRect(r);
        EXPECT_FALSE(oval.containsPoint(QPointF(5, 5)));
        EXPECT_FALSE(oval.containsPoint(QPointF(0, 0)));
    }
    EXPECT_FALSE(BezierPath::ovalInRect(QRectF(0, 0, 10, 10)).containsPoint(QPointF(nan, 5)));

    BezierPath path;
    path.moveTo(QPointF(0, 0));
    path.appendArcFromPoint(QPointF(nan, 10), QPointF(20, 10), 9);
    path.appendArcFromPoint(QPointF(20, inf), QPointF(20, 30), 9);
    ASSERT_EQ(path.elementCount(), 3);
    EXPECT_EQ(path.elementAt(1).type, Type::LineTo);
    EXPECT_EQ(path.elementAt(2).type, Type::LineTo);
}
