// The outlines of the modified shapes: the stroke inset of each class, the stroke settings every path
// carries, and the geometry of each outline, checked through its corners, radii and enclosed points.
#include "ModifiedShapeSupport.h"

#include "Beep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The angle of p seen from c, in page degrees (0 right, 90 down).
double pageAngle(const QPointF &c, const QPointF &p)
{
    return std::atan2(p.y() - c.y(), p.x() - c.x()) * 180.0 / std::numbers::pi;
}

// Difference of two angles brought into (−180, 180].
double angleDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d <= -180.0)
        d += 360.0;
    if (d > 180.0)
        d -= 360.0;
    return d;
}

template <class Shape>
std::shared_ptr<Shape> unstroked(const QRectF &bounds)
{
    auto shape = std::make_shared<Shape>();
    shape->setBounds(bounds);
    shape->setDrawsStroke(false);
    return shape;
}

}  // namespace

// ---- The contract every class keeps ----

TEST(ModifiedShapeOutline, EachClassInsetsItsOutlineByItsShareOfTheStroke)
{
    struct Row
    {
        const char *name;
        double insetPerWidth;
    };
    // Every one of these outlines reaches the top edge of its inset rectangle.
    const Row rows[] = {
        {"ASRoundedRect", 0.5}, {"ASReverseRoundedRect", 0.5}, {"ASOneRoundCorner", 0.5}, {"ASTwoRoundCorner", 0.5},
        {"ASTwoRoundCorner2", 0.5}, {"ASReverseTwoRoundCorner", 0.5}, {"ASThreeRoundCorner", 0.5},
        {"ASPolygon", 0.5}, {"ASCross", 0.5}, {"ASArcEndRect", 0.5}, {"ASArrow", 0.5}, {"ASStarPolygon", 1.5},
        {"ASGear", 1.0}, {"ASWedge", 1.0}, {"ASIsocelesTrapezoid", 1.0}, {"ASArrowHead", 1.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ModifiedShapePtr shape = makeModifiedShape(row.name);
        shape->setBounds(QRectF(0, 0, 100, 100));
        shape->setStrokeLineWidth(4);
        shape->setDrawsStroke(true);
        EXPECT_NEAR(shape->shapeBezierPath().bounds().top(), 4 * row.insetPerWidth, 1e-6);
        // Without a stroke the outline fills the bounds.
        shape->setDrawsStroke(false);
        EXPECT_NEAR(shape->shapeBezierPath().bounds().top(), 0.0, 1e-6);
    }
}

TEST(ModifiedShapeOutline, EveryPathCarriesTheStrokeWidthAndTheDashForDrawing)
{
    for (const QString &name : modifiedShapeClassNames()) {
        SCOPED_TRACE(name.toStdString());
        const ModifiedShapePtr shape = makeModifiedShape(name);
        shape->setBounds(QRectF(0, 0, 100, 50));
        shape->setStrokeLineWidth(2);
        shape->setLineDash({3, 1, 0, 0}, 2);
        const BezierPath path = shape->bezierPathForStrokeWidth(2);
        EXPECT_DOUBLE_EQ(path.lineWidth(), 2);
        EXPECT_EQ(path.lineDash(), (QList<qreal>{6, 2}));
        EXPECT_DOUBLE_EQ(path.lineDashPhase(), 0);
    }
}

// ---- Rounded rectangles ----

TEST(ModifiedShapeOutline, ARoundedRectangleHasCornersOfModifierTimesTheSmallerSide)
{
    // 100 × 40 with modifier 0.25: radius 10.
    auto shape = unstroked<ASRoundedRect>(QRectF(0, 0, 100, 40));
    const BezierPath path = shape->shapeBezierPath();
    EXPECT_TRUE(pointNear(path.elementAt(0).points[0], QPointF(0, 10)));
    const QRectF box = path.bounds();
    EXPECT_NEAR(box.left(), 0, 1e-6);
    EXPECT_NEAR(box.top(), 0, 1e-6);
    EXPECT_NEAR(box.right(), 100, 1e-6);
    EXPECT_NEAR(box.bottom(), 40, 1e-6);
    // Just inside and just outside the corner circle about (10, 10).
    EXPECT_TRUE(path.containsPoint(QPointF(10 - 9.8 / std::sqrt(2.0), 10 - 9.8 / std::sqrt(2.0))));
    EXPECT_FALSE(path.containsPoint(QPointF(10 - 10.2 / std::sqrt(2.0), 10 - 10.2 / std::sqrt(2.0))));
    EXPECT_TRUE(path.containsPoint(QPointF(50, 0.5)));
    EXPECT_TRUE(path.containsPoint(QPointF(99.5, 20)));

    // The pill: half the height, so the ends are half circles.
    shape->setAlternateShape(1);
    const BezierPath pill = shape->shapeBezierPath();
    EXPECT_TRUE(pill.containsPoint(QPointF(20, 1)));
    EXPECT_FALSE(pill.containsPoint(QPointF(5, 5)));
    EXPECT_TRUE(pill.containsPoint(QPointF(0.5, 20)));
}

namespace {

enum class Corner { Square, Convex, Concave };

// A corner told by two points on its diagonal, one and five points in from the corner of a shape
// whose radius is 10: a square corner holds both, a convex one (a quarter circle bulging towards the
// corner) only the inner one, a concave one (a quarter circle about the corner) neither.
Corner cornerKind(const BezierPath &path, const QPointF &corner, const QPointF &inwards)
{
    const bool near = path.containsPoint(corner + inwards);
    const bool far = path.containsPoint(corner + 5 * inwards);
    if (near && far)
        return Corner::Square;
    if (far)
        return Corner::Convex;
    return near ? Corner::Square : Corner::Concave;
}

}  // namespace

TEST(ModifiedShapeOutline, EachCornerVariantRoundsItsOwnCorners)
{
    struct Row
    {
        const char *name;
        Corner topLeft, topRight, bottomRight, bottomLeft;
    };
    using C = Corner;
    const Row rows[] = {
        {"ASRoundedRect", C::Convex, C::Convex, C::Convex, C::Convex},
        {"ASReverseRoundedRect", C::Concave, C::Concave, C::Concave, C::Concave},
        {"ASOneRoundCorner", C::Square, C::Convex, C::Square, C::Square},
        {"ASTwoRoundCorner", C::Convex, C::Convex, C::Square, C::Square},
        {"ASReverseTwoRoundCorner", C::Square, C::Concave, C::Square, C::Concave},
        {"ASThreeRoundCorner", C::Square, C::Convex, C::Convex, C::Convex},
        {"ASTwoRoundCorner2", C::Square, C::Convex, C::Square, C::Convex},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ModifiedShapePtr shape = makeModifiedShape(row.name);
        shape->setBounds(QRectF(10, 20, 100, 40));  // radius 0.25 × 40 = 10
        shape->setDrawsStroke(false);
        const BezierPath path = shape->shapeBezierPath();
        EXPECT_EQ(cornerKind(path, {10, 20}, {1, 1}), row.topLeft) << "top left";
        EXPECT_EQ(cornerKind(path, {110, 20}, {-1, 1}), row.topRight) << "top right";
        EXPECT_EQ(cornerKind(path, {110, 60}, {-1, -1}), row.bottomRight) << "bottom right";
        EXPECT_EQ(cornerKind(path, {10, 60}, {1, -1}), row.bottomLeft) << "bottom left";
        // The middle is always inside and the edges' middles are straight.
        EXPECT_TRUE(path.containsPoint({60, 40}));
        EXPECT_TRUE(path.containsPoint({60, 20.5}));
        EXPECT_TRUE(path.containsPoint({60, 59.5}));
    }
}

// ---- Polygon, cross, trapezoid ----

TEST(ModifiedShapeOutline, APolygonHasItsVerticesOnTheEllipseAndAFlatBottom)
{
    for (double sides : {3.0, 4.0, 5.0, 6.0, 7.9, 13.0}) {
        SCOPED_TRACE(sides);
        auto polygon = unstroked<ASPolygon>(QRectF(20, 10, 200, 100));
        polygon->setModifier1(sides);
        const QList<QPointF> corners = cornersOf(polygon->shapeBezierPath());
        ASSERT_EQ(corners.size(), int(sides));
        double lowest = -1e9;
        for (const QPointF &p : corners) {
            const double ex = (p.x() - 120) / 100, ey = (p.y() - 60) / 50;
            EXPECT_NEAR(ex * ex + ey * ey, 1.0, 1e-9);
            lowest = std::max(lowest, p.y());
        }
        // The first two vertices make the bottom edge, level and centred, from left to right.
        EXPECT_NEAR(corners[0].y(), lowest, 1e-9);
        EXPECT_NEAR(corners[1].y(), lowest, 1e-9);
        EXPECT_NEAR(corners[0].x() + corners[1].x(), 240, 1e-9);
        EXPECT_LT(corners[0].x(), corners[1].x());
    }
}

TEST(ModifiedShapeOutline, CrossTrapezoidArrowHeadAndArrowCorners)
{
    struct Row
    {
        const char *name;
        const char *className;
        std::function<void(ASModifiedShape &)> configure;
        QList<QPointF> corners;
    };
    // All in bounds (0, 0, 100, 50) without a stroke.
    const Row rows[] = {
        // Arms 0.5 × 50 = 25 thick about the centre (50, 25).
        {"cross", "ASCross",
         [](ASModifiedShape &) {},
         {{37.5, 0}, {62.5, 0}, {62.5, 12.5}, {100, 12.5}, {100, 37.5}, {62.5, 37.5}, {62.5, 50}, {37.5, 50},
          {37.5, 37.5}, {0, 37.5}, {0, 12.5}, {37.5, 12.5}}},
        {"trapezoid", "ASIsocelesTrapezoid", [](ASModifiedShape &) {}, {{0, 50}, {100, 50}, {75, 0}, {25, 0}}},
        {"trapezoid at 0, a rectangle", "ASIsocelesTrapezoid", [](ASModifiedShape &s) { s.setModifier1(0); },
         {{0, 50}, {100, 50}, {100, 0}, {0, 0}}},
        {"arrow head up", "ASArrowHead", [](ASModifiedShape &) {}, {{0, 50}, {50, 0}, {100, 50}, {50, 37.5}}},
        {"arrow head left", "ASArrowHead", [](ASModifiedShape &s) { static_cast<ASArrowHead &>(s).setAngle(90); },
         {{100, 50}, {0, 25}, {100, 0}, {75, 25}}},
        {"arrow head down", "ASArrowHead", [](ASModifiedShape &s) { static_cast<ASArrowHead &>(s).setAngle(180); },
         {{0, 0}, {50, 50}, {100, 0}, {50, 12.5}}},
        {"arrow head right", "ASArrowHead", [](ASModifiedShape &s) { static_cast<ASArrowHead &>(s).setAngle(270); },
         {{0, 0}, {100, 25}, {0, 50}, {25, 25}}},
        // Head from 60 % of the width; shaft 30 % of the height in from the top and the bottom.
        {"arrow", "ASArrow", [](ASModifiedShape &) {}, {{0, 15}, {60, 15}, {60, 0}, {100, 25}, {60, 50}, {60, 35}, {0, 35}}},
        {"double-headed arrow", "ASArrow", [](ASModifiedShape &s) { s.setAlternateShape(1); },
         {{0, 25}, {40, 0}, {40, 15}, {60, 15}, {60, 0}, {100, 25}, {60, 50}, {60, 35}, {40, 35}, {40, 50}}},
        {"double-headed arrow, variant 2", "ASArrow", [](ASModifiedShape &s) { s.setAlternateShape(2); s.setModifier1(0.8); },
         {{0, 25}, {20, 0}, {20, 15}, {80, 15}, {80, 0}, {100, 25}, {80, 50}, {80, 35}, {20, 35}, {20, 50}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ModifiedShapePtr shape = makeModifiedShape(row.className);
        shape->setBounds(QRectF(0, 0, 100, 50));
        shape->setDrawsStroke(false);
        row.configure(*shape);
        EXPECT_TRUE(pointsNear(cornersOf(shape->shapeBezierPath()), row.corners));
    }
}

TEST(ModifiedShapeOutline, AnArrowHeadAtAnOddAngleBeepsEachTimeAndDrawsNothing)
{
    BeepTesting::setSilent(true);
    BeepTesting::resetBeepCount();
    auto head = unstroked<ASArrowHead>(QRectF(0, 0, 100, 50));
    head->setAngle(45);
    head->setStrokeLineWidth(3);
    const BezierPath path = head->shapeBezierPath();
    EXPECT_TRUE(path.isEmpty());
    EXPECT_DOUBLE_EQ(path.lineWidth(), 3);
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    head->shapeBezierPath();
    EXPECT_EQ(BeepTesting::beepCount(), 2);
    EXPECT_EQ(head->angle(), 45);
    head->setAngle(0);
    head->shapeBezierPath();
    EXPECT_EQ(BeepTesting::beepCount(), 2);
}

TEST(ModifiedShapeOutline, AnArcEndRectangleBulgesAtBothEnds)
{
    // 100 × 40 with modifier 0.25: the ends reach 10 beyond the straight edges.
    auto shape = unstroked<ASArcEndRect>(QRectF(0, 0, 100, 40));
    const BezierPath path = shape->shapeBezierPath();
    ASSERT_EQ(path.elementCount(), 6);
    using T = BezierPath::ElementType;
    const BezierPath::Element right = path.elementAt(2);
    const BezierPath::Element left = path.elementAt(4);
    EXPECT_EQ(path.elementAt(0).type, T::MoveTo);
    EXPECT_TRUE(pointNear(path.elementAt(0).points[0], {10, 0}));
    EXPECT_TRUE(pointNear(path.elementAt(1).points[0], {90, 0}));
    ASSERT_EQ(right.type, T::CurveTo);
    EXPECT_TRUE(pointsNear({right.points[0], right.points[1], right.points[2]}, {{100, 10}, {100, 30}, {90, 40}}));
    EXPECT_TRUE(pointNear(path.elementAt(3).points[0], {10, 40}));
    ASSERT_EQ(left.type, T::CurveTo);
    EXPECT_TRUE(pointsNear({left.points[0], left.points[1], left.points[2]}, {{0, 30}, {0, 10}, {10, 0}}));
    EXPECT_EQ(path.elementAt(5).type, T::ClosePath);
    EXPECT_TRUE(path.containsPoint({96, 20}));
    EXPECT_FALSE(path.containsPoint({96, 2}));
}

// ---- Star polygon and gear ----

TEST(ModifiedShapeOutline, AStarAlternatesOuterAndInnerPointsOnCircles)
{
    struct Row
    {
        double points;
        int expectedPoints;
        double ratio;
        qint64 variant;
    };
    const Row rows[] = {{8, 8, 0.25, 0}, {7.9, 7, 0.25, 0}, {3, 3, 0.45, 0}, {0, 5, 0, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.points << " points, variant " << row.variant);
        // Wider than tall: the star stays on a circle of half the height.
        auto star = unstroked<ASStarPolygon>(QRectF(0, 0, 200, 100));
        EXPECT_TRUE(pointNear(star->modifierKnob2Point(), {0, 0}));  // nothing built yet
        if (row.variant) {
            star->setAlternateShape(row.variant);
        } else {
            star->setModifier1(row.points);
            star->setModifier2(row.ratio);
        }
        const double innerRadius = 2 * star->modifier2() * 50;
        const QList<QPointF> corners = cornersOf(star->shapeBezierPath());
        const int n = row.expectedPoints;
        ASSERT_EQ(corners.size(), 1 + 2 * n);
        const QPointF centre(100, 50);
        EXPECT_TRUE(pointNear(corners[0], {100, 0}, 1e-9));  // the top point
        for (int i = 0; i < corners.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(distance(corners[i], centre), i % 2 ? innerRadius : 50, 1e-9);
            // Evenly spread, half a step apart, going anticlockwise on the screen.
            EXPECT_NEAR(angleDifference(pageAngle(centre, corners[i]), -90 - i * 180.0 / n), 0, 1e-9);
        }
        // The knob is the last inner point, half a step clockwise of the top.
        EXPECT_TRUE(pointNear(star->modifierKnob2Point(), corners[2 * n - 1]));
        EXPECT_NEAR(pageAngle(centre, star->modifierKnob2Point()), -90 + 180.0 / n, 1e-9);
    }
}

TEST(ModifiedShapeOutline, TheFivePointedVariantHasTheDocumentedInnerRatio)
{
    auto star = unstroked<ASStarPolygon>(QRectF(0, 0, 100, 100));
    star->setAlternateShape(1);
    const QList<QPointF> corners = cornersOf(star->shapeBezierPath());
    ASSERT_EQ(corners.size(), 11);
    EXPECT_NEAR(distance(corners[1], {50, 50}) / distance(corners[0], {50, 50}), 2 * 0.1909859317102744, 1e-12);
}

TEST(ModifiedShapeOutline, AGearHasTeethOfFourEqualQuarters)
{
    auto gear = unstroked<ASGear>(QRectF(0, 0, 100, 100));
    gear->setModifier1(6.5);
    gear->setModifier2(0.4);
    const QList<QPointF> corners = cornersOf(gear->shapeBezierPath());
    const int teeth = 6;
    ASSERT_EQ(corners.size(), 1 + 4 * teeth);
    const QPointF centre(50, 50);
    const double quarter = 360.0 / teeth / 4;
    EXPECT_TRUE(pointNear(corners[0], {50, 0}, 1e-9));
    // From the top, anticlockwise: falling flank to the valley, valley, rising flank, tooth top.
    const double radii[] = {20, 20, 50, 50};  // valley at 0.4 × 50
    const double steps[] = {1, 2, 3, 4};
    for (int k = 0; k < teeth; ++k) {
        for (int j = 0; j < 4; ++j) {
            const QPointF p = corners[1 + 4 * k + j];
            SCOPED_TRACE(::testing::Message() << "tooth " << k << " corner " << j);
            EXPECT_NEAR(distance(p, centre), radii[j], 1e-9);
            EXPECT_NEAR(angleDifference(pageAngle(centre, p), -90 - (4 * k + steps[j]) * quarter), 0, 1e-9);
        }
    }
    // The knob is the first valley point of the last period: three quarters clockwise of the top.
    EXPECT_TRUE(pointNear(gear->modifierKnob2Point(), corners[1 + 4 * (teeth - 1)]));
    EXPECT_TRUE(pointNear(gear->modifierKnob2Point(),
                          {50 + 20 * std::cos((-90 + 3 * quarter) * std::numbers::pi / 180),
                           50 + 20 * std::sin((-90 + 3 * quarter) * std::numbers::pi / 180)},
                          1e-9));
}

TEST(ModifiedShapeOutline, TheRecordedKnobFollowsTheLastOutlineBuilt)
{
    // Each outline built moves the knob: a thick stroke shrinks the star and the knob with it.
    auto star = unstroked<ASStarPolygon>(QRectF(0, 0, 100, 100));
    star->bezierPathForStrokeWidth(0);
    const QPointF wide = star->modifierKnob2Point();
    star->bezierPathForStrokeWidth(10);
    const QPointF narrow = star->modifierKnob2Point();
    EXPECT_NEAR(distance(narrow, {50, 50}) / distance(wide, {50, 50}), 35.0 / 50.0, 1e-9);
}

// ---- Wedge ----

TEST(ModifiedShapeOutline, AWedgeSweepsClockwiseFromItsStartAngle)
{
    struct Row
    {
        const char *name;
        double modifier1, modifier2;
        QList<QPointF> inside, outside;
    };
    // A circle of radius 50 about (50, 50).
    const Row rows[] = {
        {"the default quarter from the top to the right", 90, 90, {{75, 25}, {52, 5}, {95, 48}},
         {{25, 25}, {75, 75}, {25, 75}, {48, 5}, {95, 52}}},
        {"turned to the right", 405, 90, {{90, 50}, {80, 30}, {80, 70}}, {{50, 10}, {10, 50}, {50, 90}}},
        {"a half from the right to the left through the bottom", 360, 180, {{50, 90}, {20, 60}, {80, 60}},
         {{50, 10}, {20, 40}, {80, 40}}},
        {"the whole disc", 90, 360, {{25, 25}, {75, 75}, {25, 75}, {75, 25}}, {{5, 5}, {95, 95}}},
        {"an empty slice", 90, 0, {}, {{75, 25}, {25, 25}, {52, 30}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto wedge = unstroked<ASWedge>(QRectF(0, 0, 100, 100));
        wedge->setModifier1(row.modifier1);
        wedge->setModifier2(row.modifier2);
        const BezierPath path = wedge->shapeBezierPath();
        EXPECT_TRUE(pointNear(path.elementAt(0).points[0], {50, 50}));
        for (const QPointF &p : row.inside)
            EXPECT_TRUE(path.containsPoint(p)) << describePoints({p});
        for (const QPointF &p : row.outside)
            EXPECT_FALSE(path.containsPoint(p)) << describePoints({p});
    }
}

TEST(ModifiedShapeOutline, AWedgeStaysACircleInWideBounds)
{
    // Half the smaller side about the centre, inset by the full stroke width.
    auto wedge = std::make_shared<ASWedge>();
    wedge->setBounds(QRectF(0, 0, 200, 100));
    wedge->setStrokeLineWidth(5);
    wedge->setDrawsStroke(true);
    wedge->setModifier2(360);
    const QRectF box = wedge->shapeBezierPath().bounds();
    EXPECT_NEAR(box.left(), 55, 1e-6);
    EXPECT_NEAR(box.right(), 145, 1e-6);
    EXPECT_NEAR(box.top(), 5, 1e-6);
    EXPECT_NEAR(box.bottom(), 95, 1e-6);
}
