// Outlines of the plain shapes: where each lies for a given bounds and stroke, what stroke attributes it
// carries, which points it encloses, the triangles at their four angles and their flips, the
// semicircle's natural size and the oval's rotated bounds.
#include "ShapeTestSupport.h"

#include "GraphicTestSupport.h"

#include <QTransform>

namespace {

const QRectF Bounds(10, 20, 160, 80);

// Bounds of each outline on Bounds, drawn with a stroke 4 wide and without a stroke. The expected
// numbers were worked out from the geometry of each outline (curve extrema included), not read off
// the code: a wrong inset, a misplaced control point or a swapped corner moves them.
struct OutlineBoundsCase
{
    const char *name;
    QRectF stroked;    // stroke 4 drawn
    QRectF unstroked;  // no stroke: the full bounds
};

const OutlineBoundsCase OutlineBounds[] = {
    {"ASRectangle", QRectF(12, 22, 156, 76), QRectF(10, 20, 160, 80)},
    {"ASCircle", QRectF(12, 22, 156, 76), QRectF(10, 20, 160, 80)},
    {"ASDiamond", QRectF(12, 22, 156, 76), QRectF(10, 20, 160, 80)},
    // The dome reaches the top edge exactly; the flat side is the bottom edge.
    {"ASSemiCircle", QRectF(12, 22, 156, 76), QRectF(10, 20, 160, 80)},
    // Points at ±18° and 54°/126° of the ellipse: narrower than the bounds and short of the bottom.
    {"ASStar", QRectF(15.8176, 22, 148.3648, 68.7426), QRectF(13.9155, 20, 152.1690, 72.3607)},
    {"ASCloud", QRectF(19.5007, 24.375, 141.8079, 71.25), QRectF(17.6931, 22.5, 145.4440, 75)},
    // The wave dips below the bounds' bottom left and rises on the right.
    {"ASFlowDocument", QRectF(12, 22, 156, 72.2351), QRectF(10, 20, 160, 76.0370)},
    // The bubble reaches 10 points left, 3 above and below and 12.725 (the tail) right of its rect.
    {"ASSpeechBubble", QRectF(2, 19, 178.7252, 82), QRectF(0, 17, 182.7252, 86)},
    // The isosceles triangle is inset by the whole stroke width.
    {"ASTriangle", QRectF(14, 24, 152, 72), QRectF(10, 20, 160, 80)},
    {"ASRightTriangle", QRectF(12, 22, 156, 76), QRectF(10, 20, 160, 80)},
};

TEST(ShapeOutline, BoundsFollowTheInsetOfEachClass)
{
    for (const OutlineBoundsCase &c : OutlineBounds) {
        SCOPED_TRACE(c.name);
        const auto shape = makeShape(QString::fromLatin1(c.name));
        ASSERT_TRUE(shape);
        shape->setBounds(Bounds);
        shape->setStrokeLineWidth(4);

        shape->setDrawsStroke(true);
        EXPECT_TRUE(rectNear(shape->shapeBezierPath().bounds(), c.stroked, 1e-3));
        EXPECT_TRUE(rectNear(shape->bezierPathForStrokeWidth(4).bounds(), c.stroked, 1e-3));

        // Without a stroke the outline takes the whole bounds, whatever the width is set to.
        shape->setDrawsStroke(false);
        EXPECT_TRUE(rectNear(shape->shapeBezierPath().bounds(), c.unstroked, 1e-3));
        EXPECT_EQ(shape->shapeBezierPath(), shape->bezierPathForStrokeWidth(0));
    }
}

TEST(ShapeOutline, EveryOutlineCarriesTheStrokeWidthAndTheDashForDrawing)
{
    for (const ShapeClass &c : plainShapeClasses()) {
        SCOPED_TRACE(c.name);
        const auto shape = c.make();
        shape->setBounds(Bounds);
        shape->setStrokeLineWidth(3);
        shape->setDrawsStroke(true);

        BezierPath solid = shape->shapeBezierPath();
        EXPECT_DOUBLE_EQ(solid.lineWidth(), 3);
        EXPECT_FALSE(solid.isDashed());

        // Dash entries are in units of the stroke width; only `count` of the four are used.
        shape->setLineDash({2, 1, 5, 7}, 3);
        const BezierPath dashed = shape->shapeBezierPath();
        EXPECT_DOUBLE_EQ(dashed.lineWidth(), 3);
        EXPECT_EQ(dashed.lineDash(), (QList<qreal>{6, 3, 15}));
        EXPECT_DOUBLE_EQ(dashed.lineDashPhase(), 0);

        // The width the outline is built for does not change the width it carries.
        EXPECT_DOUBLE_EQ(shape->bezierPathForStrokeWidth(10).lineWidth(), 3);
        // Nor does switching the stroke off: the path still has the graphic's width.
        shape->setDrawsStroke(false);
        EXPECT_DOUBLE_EQ(shape->shapeBezierPath().lineWidth(), 3);
    }
}

TEST(ShapeOutline, RectangleWithStrokeAndDash)
{
    ASRectangle rectangle;
    rectangle.setBounds(QRectF(0, 0, 100, 50));
    rectangle.setStrokeLineWidth(2);
    rectangle.setDrawsStroke(true);
    rectangle.setLineDash({3, 1, 0, 0}, 2);

    const BezierPath path = rectangle.shapeBezierPath();
    EXPECT_EQ(cornerPoints(path), (QList<QPointF>{{1, 1}, {99, 1}, {99, 49}, {1, 49}}));
    EXPECT_EQ(path.elements().constLast().type, BezierPath::ElementType::ClosePath);
    EXPECT_DOUBLE_EQ(path.lineWidth(), 2);
    EXPECT_EQ(path.lineDash(), (QList<qreal>{6, 2}));
    EXPECT_DOUBLE_EQ(path.lineDashPhase(), 0);
}

TEST(ShapeOutline, BaseShapeHasNoOutline)
{
    ASShape shape;
    shape.setBounds(Bounds);
    EXPECT_TRUE(shape.shapeBezierPath().isEmpty());
}

TEST(ShapeOutline, InsetRectangleTurnedInsideOutIsUsedAsItIs)
{
    // A stroke wider than the shape: the inset rectangle has negative size and is not normalised,
    // so the outline's corners come out in mirrored order instead of being silently corrected.
    ASRectangle rectangle;
    rectangle.setBounds(QRectF(0, 0, 10, 10));
    const BezierPath path = rectangle.bezierPathForStrokeWidth(14);
    EXPECT_EQ(cornerPoints(path), (QList<QPointF>{{7, 7}, {3, 7}, {3, 3}, {7, 3}}));
}

// Points inside the bounds that each outline must or must not enclose (no stroke, Bounds).
struct EnclosureCase
{
    const char *name;
    QList<QPointF> inside;
    QList<QPointF> outside;
};

TEST(ShapeOutline, EnclosedPoints)
{
    // Bounds (10, 20, 160, 80): centre (90, 60), right 170, bottom 100.
    const EnclosureCase cases[] = {
        {"ASRectangle", {{11, 21}, {169, 99}, {90, 60}}, {{9, 60}, {171, 60}}},
        {"ASCircle", {{90, 60}, {12, 60}, {90, 21}}, {{13, 23}, {167, 97}}},
        {"ASDiamond", {{90, 60}, {90, 22}, {12, 60}}, {{12, 22}, {168, 98}, {50, 30}}},
        // The flat side is the bottom: its corners are inside, the top corners are not.
        {"ASSemiCircle", {{90, 60}, {90, 21}, {12, 99}, {168, 99}}, {{12, 22}, {168, 22}}},
        // The middle is enclosed twice over (non-zero rule); between the two lower legs is empty.
        {"ASStar", {{90, 60}, {90, 22}, {20, 48.5}, {160, 48.5}}, {{90, 98}, {12, 22}, {40, 90}, {20, 40}}},
        {"ASCloud", {{90, 60}, {60, 35}, {120, 85}}, {{12, 22}, {168, 98}, {12, 98}}},
        // A square top; the bottom wave leaves the bottom right corner out.
        {"ASFlowDocument", {{11, 21}, {169, 21}, {90, 60}}, {{169, 99}}},
        // The sides stand out as strips 9 wide, the full height of the grown rect, joined to the body
        // (9 points short of its top and bottom) by quarter circles.
        {"ASSpeechBubble", {{90, 60}, {5, 60}, {175, 60}, {3, 22}, {177, 22}}, {{8, 18}, {12, 22}, {90, 98}, {185, 60}}},
        {"ASTriangle", {{90, 21}, {20, 99}, {160, 99}}, {{12, 22}, {168, 22}}},
        {"ASRightTriangle", {{169, 21}, {20, 99}, {169, 99}}, {{12, 22}, {80, 40}}},
    };
    for (const EnclosureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto shape = makeShape(QString::fromLatin1(c.name));
        shape->setBounds(Bounds);
        const BezierPath path = shape->shapeBezierPath();
        for (const QPointF &p : c.inside)
            EXPECT_TRUE(path.containsPoint(p)) << describePoint(p);
        for (const QPointF &p : c.outside)
            EXPECT_FALSE(path.containsPoint(p)) << describePoint(p);
    }
}

TEST(ShapeOutline, StarPointsAndWinding)
{
    ASStar star;
    star.setBounds(QRectF(0, 0, 200, 100));
    const BezierPath path = star.shapeBezierPath();
    const QList<QPointF> points = cornerPoints(path);
    ASSERT_EQ(points.size(), 5);
    // The fourth point is the top of the ellipse; the first two are the upper right and left points,
    // mirror images of each other.
    EXPECT_TRUE(pointNear(points[3], QPointF(100, 0), 1e-9));
    EXPECT_NEAR(points[0].x() + points[1].x(), 200, 1e-9);
    EXPECT_NEAR(points[0].y(), points[1].y(), 1e-9);
    EXPECT_NEAR(points[0].y(), 50 - 50 * std::sin(18 * M_PI / 180), 1e-9);
    EXPECT_EQ(path.windingRule(), BezierPath::WindingRule::NonZero);

    // The same outline by the even-odd rule would leave the middle empty: the winding matters.
    BezierPath evenOdd = path;
    evenOdd.setWindingRule(BezierPath::WindingRule::EvenOdd);
    EXPECT_FALSE(evenOdd.containsPoint(QPointF(100, 50)));
    EXPECT_TRUE(path.containsPoint(QPointF(100, 50)));
}

TEST(ShapeOutline, CloudAndFlowDocumentCurveEnds)
{
    // The outline passes through its curve end points; a few are checked, including the end of the
    // first curve, where the absolute lift of 5 points bends it.
    // A height of 60, so that neither 5 points nor a sixteenth of the width is a fixed share of it.
    ASCloud cloud;
    cloud.setBounds(QRectF(0, 0, 160, 60));
    const BezierPath c = cloud.shapeBezierPath();
    ASSERT_EQ(c.elementCount(), 8);
    EXPECT_TRUE(pointNear(c.elementAt(0).endPoint(), QPointF(20, 30)));
    EXPECT_TRUE(pointNear(c.elementAt(1).points[0], QPointF(0, 25)));
    EXPECT_TRUE(pointNear(c.elementAt(1).endPoint(), QPointF(160.0 / 3.0, 7.5)));
    // The fourth curve's first control point lies a sixteenth of the width below the middle.
    EXPECT_TRUE(pointNear(c.elementAt(4).points[0], QPointF(160, 40)));
    EXPECT_TRUE(pointNear(c.elementAt(6).endPoint(), QPointF(20, 30)));

    ASFlowDocument document;
    document.setBounds(QRectF(0, 0, 160, 80));
    const BezierPath d = document.shapeBezierPath();
    EXPECT_EQ(cornerPoints(d), (QList<QPointF>{{0, 0}, {160, 0}, {160, 60}}));
    EXPECT_TRUE(pointNear(d.currentPoint(), QPointF(0, 0)));
    EXPECT_TRUE(d.containsPoint(QPointF(2, 68)));    // the wave bulges down on the left
    EXPECT_FALSE(d.containsPoint(QPointF(158, 62))); // and up on the right
}

TEST(ShapeOutline, SpeechBubbleAroundARect)
{
    const QRectF rect(20, 30, 100, 60);
    const BezierPath bubble = ASSpeechBubble::leftSpeechBubbleAroundRect(rect, false);
    EXPECT_TRUE(rectNear(bubble.bounds(), QRectF(10, 27, 122.7252, 66), 1e-3));
    // Starts on the left edge 9 points up from the bottom of the grown rect and runs up the far left.
    EXPECT_TRUE(pointNear(bubble.elementAt(0).points[0], QPointF(19, 84)));
    EXPECT_TRUE(bubble.containsPoint(QPointF(11, 30)));
    EXPECT_TRUE(bubble.containsPoint(QPointF(70, 60)));
    EXPECT_FALSE(bubble.containsPoint(QPointF(9, 60)));
    // Made without a shape: default stroke attributes.
    EXPECT_DOUBLE_EQ(bubble.lineWidth(), 1);
    EXPECT_FALSE(bubble.isDashed());

    // Flipped, the tail edge is the top one: the bubble starts 9 points down from the top.
    const BezierPath flipped = ASSpeechBubble::leftSpeechBubbleAroundRect(rect, true);
    EXPECT_TRUE(pointNear(flipped.elementAt(0).points[0], QPointF(19, 36)));
    EXPECT_NEAR(flipped.bounds().bottom(), 93, 1e-9);

    // The shape's outline is the bubble around its inset bounds, with its stroke attributes.
    ASSpeechBubble shape;
    shape.setBounds(rect);
    shape.setStrokeLineWidth(2);
    shape.setDrawsStroke(true);
    BezierPath expected = ASSpeechBubble::leftSpeechBubbleAroundRect(rect.adjusted(1, 1, -1, -1), false);
    expected.setLineWidth(2);
    EXPECT_EQ(shape.shapeBezierPath(), expected);
}

// ---- Triangles ----

struct TriangleCase
{
    qint64 angle;
    QList<QPointF> corners;  // on (14, 24, 152, 72) for the triangle, (12, 22, 156, 76) for the right one
};

TEST(ShapeOutline, TriangleCornersAtEachAngle)
{
    // Inset 4 (the whole stroke width): x 14, y 24, X 166, Y 96, cx 90, cy 60.
    const TriangleCase cases[] = {
        {0, {{14, 96}, {90, 24}, {166, 96}}},    // apex up
        {90, {{166, 96}, {14, 60}, {166, 24}}},  // apex left
        {180, {{14, 24}, {90, 96}, {166, 24}}},  // apex down
        {270, {{14, 24}, {166, 60}, {14, 96}}},  // apex right
    };
    for (const TriangleCase &c : cases) {
        SCOPED_TRACE(c.angle);
        ASTriangle triangle;
        triangle.setBounds(Bounds);
        triangle.setStrokeLineWidth(4);
        triangle.setDrawsStroke(true);
        triangle.setAngle(c.angle);
        const BezierPath path = triangle.shapeBezierPath();
        EXPECT_EQ(cornerPoints(path), c.corners);
        EXPECT_EQ(path.elements().constLast().type, BezierPath::ElementType::ClosePath);
    }
}

TEST(ShapeOutline, RightTriangleCornersAtEachAngle)
{
    // Inset 2 (half the stroke width): x 12, y 22, X 168, Y 98.
    const TriangleCase cases[] = {
        {0, {{12, 98}, {168, 98}, {168, 22}}},    // right angle bottom right
        {90, {{12, 22}, {168, 22}, {168, 98}}},   // top right
        {180, {{12, 22}, {12, 98}, {168, 98}}},   // bottom left
        {270, {{12, 98}, {12, 22}, {168, 22}}},   // top left
    };
    for (const TriangleCase &c : cases) {
        SCOPED_TRACE(c.angle);
        ASRightTriangle triangle;
        triangle.setBounds(Bounds);
        triangle.setStrokeLineWidth(4);
        triangle.setDrawsStroke(true);
        triangle.setAngle(c.angle);
        EXPECT_EQ(cornerPoints(triangle.shapeBezierPath()), c.corners);
    }
}

using ShapeTriangleBeep = SilentBeepTest;

TEST_F(ShapeTriangleBeep, InvalidAngleBeepsOnEveryBuildAndGivesAnEmptyOutline)
{
    const std::shared_ptr<ASQuarterTurnTriangle> shapes[] = {std::make_shared<ASTriangle>(),
                                                             std::make_shared<ASRightTriangle>()};
    for (const qint64 angle : {45, -90, 360, 1}) {
        for (const auto &shape : shapes) {
            SCOPED_TRACE(testing::Message() << shape->className().toStdString() << " at " << angle);
            BeepTesting::resetBeepCount();
            shape->setBounds(Bounds);
            shape->setStrokeLineWidth(2);
            shape->setDrawsStroke(true);
            shape->setLineDash({1, 1, 0, 0}, 2);
            shape->setAngle(angle);

            const BezierPath path = shape->shapeBezierPath();
            EXPECT_TRUE(path.isEmpty());
            EXPECT_EQ(BeepTesting::beepCount(), 1);
            // Still dressed as an outline, so the drawing strokes nothing rather than something odd.
            EXPECT_DOUBLE_EQ(path.lineWidth(), 2);
            EXPECT_TRUE(path.isDashed());
            shape->bezierPathForStrokeWidth(0);
            EXPECT_EQ(BeepTesting::beepCount(), 2);

            EXPECT_EQ(shape->angle(), angle);
        }
    }
}

TEST_F(ShapeTriangleBeep, ValidAnglesDoNotBeep)
{
    for (const qint64 angle : {0, 90, 180, 270}) {
        ASTriangle triangle;
        triangle.setBounds(Bounds);
        triangle.setAngle(angle);
        ASRightTriangle right;
        right.setBounds(Bounds);
        right.setAngle(angle);
        EXPECT_FALSE(triangle.shapeBezierPath().isEmpty());
        EXPECT_FALSE(right.shapeBezierPath().isEmpty());
    }
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

struct FlipCase
{
    qint64 angle;
    qint64 horizontal;
    qint64 vertical;
};

template <class Triangle>
void checkFlips(const FlipCase &c)
{
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    for (const bool horizontal : {true, false}) {
        Triangle t;
        t.setAngle(c.angle);
        GraphicNotificationLog log(&t);
        if (horizontal)
            t.flipHorizontally();
        else
            t.flipVertically();
        EXPECT_EQ(t.angle(), horizontal ? c.horizontal : c.vertical) << (horizontal ? "horizontal" : "vertical");
        // The angle stands for the flip: the mirror flags stay off and no change is posted.
        EXPECT_FALSE(t.flippedHorizontally());
        EXPECT_FALSE(t.flippedVertically());
        EXPECT_TRUE(log.names().isEmpty());
    }
}

TEST(ShapeOutline, TriangleFlipsTurnTheAngle)
{
    const FlipCase cases[] = {{0, 0, 180}, {90, 270, 90}, {180, 180, 0}, {270, 90, 270}, {45, 45, 45}};
    for (const FlipCase &c : cases)
        checkFlips<ASTriangle>(c);
}

TEST(ShapeOutline, RightTriangleFlipsTurnTheAngle)
{
    const FlipCase cases[] = {{0, 180, 90}, {90, 270, 0}, {180, 0, 270}, {270, 90, 180}, {45, 45, 45}};
    for (const FlipCase &c : cases)
        checkFlips<ASRightTriangle>(c);
}

TEST(ShapeOutline, OtherShapesFlipThroughTheMirrorFlags)
{
    ASStar star;
    star.flipHorizontally();
    star.flipVertically();
    EXPECT_TRUE(star.flippedHorizontally());
    EXPECT_TRUE(star.flippedVertically());
}

// ---- Semicircle natural size ----

class ShapeSemiCircleNaturalSize : public GraphicOnPageTest
{
};

TEST_F(ShapeSemiCircleNaturalSize, TwiceAsWideAsHighKeepingTheOrigin)
{
    struct Case
    {
        QSizeF before;
        QSizeF after;
    } cases[] = {
        {{100, 80}, {100, 50}},  // too high: the height is cut
        {{100, 20}, {40, 20}},   // too wide: the width is cut
        {{100, 50}, {100, 50}},  // already natural
        {{30, 100}, {30, 15}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.width() << " x " << c.before.height());
        auto semi = std::make_shared<ASSemiCircle>();
        document->place(semi);
        semi->setBounds(QRectF(QPointF(7, 9), c.before));
        undo->removeAllActions();

        semi->makeNaturalSize();
        EXPECT_EQ(semi->bounds(), QRectF(QPointF(7, 9), c.after));
        if (c.after == c.before) {
            EXPECT_FALSE(undo->canUndo());
            continue;
        }
        // Through the undoable bounds setter.
        ASSERT_TRUE(undo->canUndo());
        undo->undo();
        EXPECT_EQ(semi->bounds(), QRectF(QPointF(7, 9), c.before));
    }
}

// ---- Rotated bounds ----

TEST(ShapeOutline, OvalRotatedBoundsAreTheTightBoxOfTheTurnedOval)
{
    struct Case
    {
        const char *name;
        QRectF bounds;
        double rotation;
        double groupRotation;
        QRectF expected;
        double tolerance;
    } cases[] = {
        // A circle turned any amount covers the same square (up to the curves' approximation).
        {"circle 45", QRectF(0, 0, 100, 100), 45, 0, QRectF(0, 0, 100, 100), 0.05},
        {"circle by group", QRectF(0, 0, 100, 100), 0, 30, QRectF(0, 0, 100, 100), 0.05},
        // Quarter turn of a 100 x 50 oval about its centre (50, 25).
        {"oval 90", QRectF(0, 0, 100, 50), 60, 30, QRectF(25, -25, 50, 100), 1e-6},
        // Half-extents sqrt(a² cos² + b² sin²) = sqrt((2500 + 625) / 2) for 45 degrees.
        {"oval 45", QRectF(0, 0, 100, 50), 45, 0,
         QRectF(50 - 39.528470752, 25 - 39.528470752, 79.056941504, 79.056941504), 0.05},
        {"unrotated", QRectF(3, 4, 100, 50), 0, 0, QRectF(3, 4, 100, 50), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASCircle oval;
        oval.setBounds(c.bounds);
        oval.setRotation(c.rotation);
        oval.setGroupRotation(c.groupRotation);
        EXPECT_TRUE(rectNear(oval.rotatedBounds(), c.expected, c.tolerance));
    }

    // The rectangle keeps the box of its turned corners.
    ASRectangle rectangle;
    rectangle.setBounds(QRectF(0, 0, 100, 100));
    rectangle.setRotation(45);
    EXPECT_TRUE(rectNear(rectangle.rotatedBounds(), QRectF(50 - 70.710678, 50 - 70.710678, 141.421356, 141.421356), 1e-4));
}

TEST(ShapeOutline, StrokedUnrotatedOvalReportsItsBounds)
{
    // Unrotated, the bounds themselves, not the inset outline.
    ASCircle oval;
    oval.setBounds(QRectF(0, 0, 100, 50));
    oval.setStrokeLineWidth(10);
    oval.setDrawsStroke(true);
    EXPECT_EQ(oval.rotatedBounds(), QRectF(0, 0, 100, 50));
}

}  // namespace
