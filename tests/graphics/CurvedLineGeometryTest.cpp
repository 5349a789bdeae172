// The curve's geometry: the path through its points, the end decorations and which handle turns
// them, the bounds of the path, the knobs of points and handles, and the hit test.
#include "CurvedLineTestSupport.h"

#include <cmath>

using linetest::corner;
using linetest::curveWith;
using linetest::Knot;
using linetest::pointNear;
using linetest::rectHolds;
using linetest::rectNear;

namespace {

using Type = BezierPath::ElementType;

// The direction a decoration points in: from its centre to its tip (triangles only).
QPointF tipDirection(const BezierPath &triangle, const QPointF &at)
{
    const QPointF tip = triangle.elementAt(1).endPoint() - at;
    return tip / std::hypot(tip.x(), tip.y());
}

class CurvedLineGeometry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
    }
};

// ---- Path ----

TEST_F(CurvedLineGeometry, PathJoinsPointsWithCubicsThroughTheirHandles)
{
    const QList<Knot> knots = {
        {{10, 10}, {0, 0}, {20, 0}},
        {{50, 40}, {40, 40}, {60, 40}},
        {{90, 10}, {80, 0}, {100, 0}},
    };
    struct Case
    {
        const char *name;
        int count;
        bool closed;
        QList<Type> types;
    };
    const Case cases[] = {
        {"one point", 1, false, {Type::MoveTo}},
        {"one point, closed: nothing to close", 1, true, {Type::MoveTo}},
        {"two points", 2, false, {Type::MoveTo, Type::CurveTo}},
        {"three points", 3, false, {Type::MoveTo, Type::CurveTo, Type::CurveTo}},
        {"three points, closed", 3, true, {Type::MoveTo, Type::CurveTo, Type::CurveTo, Type::CurveTo, Type::ClosePath}},
        {"two points, closed", 2, true, {Type::MoveTo, Type::CurveTo, Type::CurveTo, Type::ClosePath}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = curveWith(QRectF(0, 0, 100, 50), knots.mid(0, c.count), c.closed);
        const BezierPath path = curve->bezierPathForStrokeWidth(3.0);
        QList<Type> types;
        for (const BezierPath::Element &e : path.elements())
            types << e.type;
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(path.lineWidth(), 3.0);
        EXPECT_TRUE(pointNear(path.elementAt(0).endPoint(), knots[0].point));
        // Segment i arrives at point i leaving point i − 1 by its out-handle and arriving by the in-handle.
        for (int i = 1; i < c.count; ++i) {
            const BezierPath::Element e = path.elementAt(i);
            EXPECT_TRUE(pointNear(e.points[0], knots[i - 1].out));
            EXPECT_TRUE(pointNear(e.points[1], knots[i].in));
            EXPECT_TRUE(pointNear(e.points[2], knots[i].point));
        }
        if (c.closed && c.count > 1) {
            const BezierPath::Element back = path.elementAt(c.count);
            EXPECT_TRUE(pointNear(back.points[0], knots[c.count - 1].out));
            EXPECT_TRUE(pointNear(back.points[1], knots[0].in));
            EXPECT_TRUE(pointNear(back.points[2], knots[0].point));
        }
    }
}

TEST_F(CurvedLineGeometry, ShapePathUsesTheStrokeWidthInUseAndTheDash)
{
    auto curve = curveWith(QRectF(0, 0, 100, 50), {corner({0, 0}), corner({100, 50})});
    curve->setStrokeLineWidth(4.0);
    curve->setLineDash({2.0, 1.0, 0.0, 0.0}, 2);
    curve->setDrawsStroke(false);
    EXPECT_EQ(curve->shapeBezierPath().lineWidth(), 0.0);
    curve->setDrawsStroke(true);
    const BezierPath path = curve->shapeBezierPath();
    EXPECT_EQ(path.lineWidth(), 4.0);
    EXPECT_EQ(path.lineDash(), (QList<qreal>{8.0, 4.0}));
}

// ---- Decorations ----

TEST_F(CurvedLineGeometry, DecorationsFollowTheEndSegments)
{
    // Decoration 1 at the first point, decoration 2 at the last; each turned by the handle beside its
    // end, or by the segment's far control point when that handle lies on the end point.
    struct Case
    {
        const char *name;
        QList<Knot> knots;
        QPointF direction1;  // where decoration 1's tip points
        QPointF direction2;
    };
    const double r = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {"straight, handles on the points", {corner({0, 50}), corner({100, 50})}, {-1, 0}, {1, 0}},
        {"handles pulled out along tangents",
         {{{0, 50}, {0, 50}, {0, 0}}, {{100, 50}, {100, 100}, {100, 50}}},
         {0, 1},
         {0, -1}},
        {"first out-handle on its point: the second point's in-handle turns it",
         {corner({0, 50}), {{100, 50}, {50, 0}, {100, 50}}},
         {-r, r},
         {r, r}},
        {"last in-handle on its point: the previous out-handle turns it",
         {{{0, 50}, {0, 50}, {50, 0}}, corner({100, 50})},
         {-r, r},
         {r, r}},
        {"three points: only the end segments count",
         {{{0, 50}, {0, 50}, {0, 100}}, {{50, 0}, {0, 0}, {100, 0}}, {{100, 50}, {100, 0}, {100, 50}}},
         {0, -1},
         {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = curveWith(QRectF(0, 0, 100, 100), c.knots);
        curve->setArrow1Type(1);
        curve->setArrow2Type(1);
        BezierPath arrow1, arrow2;
        curve->arrow1Path(&arrow1, &arrow2);
        ASSERT_FALSE(arrow1.isEmpty());
        ASSERT_FALSE(arrow2.isEmpty());
        EXPECT_TRUE(pointNear(tipDirection(arrow1, c.knots.first().point), c.direction1, 1e-9));
        EXPECT_TRUE(pointNear(tipDirection(arrow2, c.knots.last().point), c.direction2, 1e-9));
        EXPECT_EQ(arrow1.lineWidth(), curve->strokeLineWidth());
        // 1 × (stroke 1 + 6) across: the tip half of that from the point.
        const QPointF tip = arrow1.elementAt(1).endPoint() - c.knots.first().point;
        EXPECT_NEAR(std::hypot(tip.x(), tip.y()), 3.5, 1e-9);
    }
}

TEST_F(CurvedLineGeometry, OnlyAnOpenCurveOfTwoPointsOrMoreHasDecorations)
{
    struct Case
    {
        const char *name;
        int points;
        bool closed;
        qint64 type1;
        qint64 type2;
        bool has1;
        bool has2;
    };
    const Case cases[] = {
        {"two points", 2, false, 1, 5, true, true},
        {"closed", 2, true, 1, 5, false, false},
        {"one point", 1, false, 1, 5, false, false},
        {"only the second type set", 3, false, 0, 9, false, true},
        {"no types", 3, false, 0, 0, false, false},
    };
    const QList<Knot> knots = {corner({0, 0}), corner({50, 50}), corner({100, 0})};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = curveWith(QRectF(0, 0, 100, 50), knots.mid(0, c.points), c.closed);
        curve->setArrow1Type(c.type1);
        curve->setArrow2Type(c.type2);
        BezierPath arrow1, arrow2;
        curve->arrow1Path(&arrow1, &arrow2);
        EXPECT_EQ(!arrow1.isEmpty(), c.has1);
        EXPECT_EQ(!arrow2.isEmpty(), c.has2);
    }
}

// ---- Bounds ----

TEST_F(CurvedLineGeometry, PathBoundsWithAndWithoutTheEndHandles)
{
    // A flat curve whose end handles stick out above and below.
    const QList<Knot> knots = {
        {{0, 50}, {-20, 10}, {30, 50}},
        {{50, 50}, {40, 50}, {60, 50}},
        {{100, 50}, {70, 50}, {120, 90}},
    };
    auto curve = curveWith(QRectF(0, 0, 100, 100), knots);
    // Exactly the flat path, raised to 8 high with the origin kept.
    EXPECT_TRUE(rectNear(curve->bezierPathBoundsWithModifierRects(false), QRectF(0, 50, 100, 8), 1e-6));
    // The control points of the segments and every handle of the two ends.
    EXPECT_TRUE(rectNear(curve->bezierPathBoundsWithModifierRects(true), QRectF(-20, 10, 140, 80), 1e-9));

    curve->setArrow1Type(7);
    curve->setArrow1Size(4.0);  // 28 points across at (0, 50), pointing left
    EXPECT_TRUE(rectNear(curve->bezierPathBoundsWithModifierRects(false), QRectF(-14, 36, 114, 28), 1e-6));

    // The drawing uses the end handles unless the curve renders itself.
    EXPECT_TRUE(rectHolds(curve->rotatedDrawingBounds(), QRectF(-20, 10, 140, 80)));
    curve->setIncludeModifierRectsInBounds(false);
    EXPECT_TRUE(rectNear(curve->rotatedDrawingBounds(), QRectF(-14, 36, 114, 28), 1e-6));
}

TEST_F(CurvedLineGeometry, RotatedDrawingBoundsTurnAboutTheirOwnCentre)
{
    auto curve = curveWith(QRectF(0, 0, 200, 100), {corner({0, 0}), corner({100, 0}), corner({100, 40})});
    curve->setIncludeModifierRectsInBounds(false);
    const QRectF flat = curve->rotatedDrawingBounds();
    EXPECT_TRUE(rectNear(flat, QRectF(0, 0, 100, 40), 1e-9));
    curve->setRotation(90);
    EXPECT_TRUE(rectNear(curve->rotatedDrawingBounds(), QRectF(30, -30, 40, 100), 1e-9));
}

TEST_F(CurvedLineGeometry, ACurveWithoutPointsKeepsItsBounds)
{
    auto curve = curveWith(QRectF(5, 6, 70, 80), {corner({20, 20})});
    curve->removeControlPointAndModifiersAtIndex(0);
    EXPECT_EQ(curve->numControlPoints(), 0);
    EXPECT_TRUE(rectNear(curve->bounds(), QRectF(5, 6, 70, 80)));
    EXPECT_TRUE(rectNear(curve->bezierPathBoundsWithModifierRects(true), QRectF(5, 6, 70, 80)));
}

// ---- Knobs ----

TEST_F(CurvedLineGeometry, ControlPointUnderAPoint)
{
    struct Case
    {
        const char *name;
        double zoom;
        double rotation;
        QPointF at;
        qint64 index;
    };
    const Case cases[] = {
        {"on the first point", 1, 0, {20, 20}, 0},
        {"4 + 1 left of it", 1, 0, {15, 20}, 0},
        {"just past the right edge of the square", 1, 0, {25, 20}, -1},
        {"on the second point", 1, 0, {80, 60}, 1},
        {"between the points", 1, 0, {50, 40}, -1},
        {"zoom 2: half as far", 2, 0, {17.5, 20}, 0},
        {"zoom 2: beyond", 2, 0, {17.4, 20}, -1},
        // Bounds (0, 0, 100, 80) turned a quarter about (50, 40): (20, 20) goes to (70, 10).
        {"turned with the curve", 1, 90, {70, 10}, 0},
        {"not where it was before turning", 1, 90, {20, 20}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = curveWith(QRectF(0, 0, 100, 80), {corner({20, 20}), corner({80, 60})});
        curve->setRotation(c.rotation);
        EXPECT_EQ(curve->controlPointUnderPoint(c.at, c.zoom), c.index);
    }
    auto grouped = curveWith(QRectF(0, 0, 100, 80), {corner({20, 20})});
    grouped->setIsGrouped(true);
    EXPECT_EQ(grouped->controlPointUnderPoint(QPointF(20, 20)), -1);
}

TEST_F(CurvedLineGeometry, HandlesOfSelectedPointsOnly)
{
    // Point 0 has its in-handle on the point; point 1 both handles pulled out; point 2 none.
    auto curve = curveWith(QRectF(0, 0, 200, 200),
                           {{{20, 20}, {20, 20}, {40, 20}}, {{100, 100}, {80, 100}, {120, 100}}, corner({180, 180})});
    bool first = false;
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(80, 100), &first), -1);  // nothing selected

    curve->selectControlPointAtIndex(1, true);
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(80, 100), &first), 1);
    EXPECT_TRUE(first);
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(122, 98), &first), 1);
    EXPECT_FALSE(first);
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(100, 100), &first), -1);  // the point is no handle

    curve->selectControlPointAtIndex(0, false);
    first = true;
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(40, 20), &first), 0);
    EXPECT_FALSE(first);
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(20, 20), &first), -1);  // the in-handle lies on it

    // A selection left over from removed points is skipped.
    curve->selectControlPointAtIndex(7, false);
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(300, 300), &first), -1);

    curve->setIsGrouped(true);
    EXPECT_EQ(curve->modifierPointUnderPoint(QPointF(80, 100), &first), -1);
}

TEST_F(CurvedLineGeometry, KnobMaskMarksThePointsAsKnobs)
{
    ASCurvedLine curve;
    EXPECT_EQ(curve.knobMask(), 0x4FFu);
    EXPECT_TRUE(curve.isEditable());
    EXPECT_TRUE(curve.canDrawFill());
    EXPECT_FALSE(curve.hasNaturalSize());
    EXPECT_EQ(curve.className(), QStringLiteral("ASCurvedLine"));
}

// ---- Hit test ----

TEST_F(CurvedLineGeometry, HitTestUsesTheEnclosedAreaOrTheTurnedBounds)
{
    // A triangle-like open curve: treated as closed by a straight line for the test.
    auto curve = curveWith(QRectF(0, 0, 100, 100), {corner({0, 100}), corner({50, 0}), corner({100, 100})});
    EXPECT_TRUE(curve->hitTest(QPointF(50, 80), false));
    EXPECT_FALSE(curve->hitTest(QPointF(10, 10), false));
    // A selected curve is hit on its resize knobs too.
    EXPECT_FALSE(curve->hitTest(QPointF(97, 2), false));
    EXPECT_TRUE(curve->hitTest(QPointF(97, 2), true));

    curve->setRotation(10);
    EXPECT_TRUE(curve->hitTest(QPointF(10, 10), false));
    EXPECT_FALSE(curve->hitTest(QPointF(-30, 50), false));
}

}  // namespace
