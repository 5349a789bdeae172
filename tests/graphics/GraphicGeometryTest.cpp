// Geometry of the graphic base: the rectangles derived from bounds, rotation, stroke and shadow, the
// rounding and transforms drawing relies on, and the small pure helpers.
#include "GraphicTestSupport.h"

#include <cmath>

namespace {

// An absolute tolerance, tight enough for values reached by plain sums. Tests whose rectangles
// come out of a turn pass 1e-6 instead, because sines and cosines leave larger residues.
constexpr double Tolerance = 1e-9;

// Compares origin and size component by component, so a failure names the one that is off and an
// error in the origin does not hide one in the size.
void expectRectNear(const QRectF &actual, const QRectF &expected, double tolerance = Tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

void expectPointNear(const QPointF &actual, const QPointF &expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

TEST(GraphicGeometry, DrawingBoundsMarginFollowsTheStroke)
{
    // With a stroke the expected margin is max(width / 2 + 1, 4) + 1, without one a flat 5. Up to
    // width 6 the 4 wins, so thin strokes share one margin; at width 10 the margin is 7 and the
    // bounds become (3, 13, 114, 64).
    struct Case {
        bool stroke;
        double width;
        double margin;
    } cases[] = {
        {false, 1.0, 5.0},   // no stroke
        {true, 1.0, 5.0},    // max(1.5, 4) + 1
        {true, 2.0, 5.0},    // max(2, 4) + 1
        {true, 10.0, 7.0},   // max(6, 4) + 1
        {true, 0.0, 5.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stroke " << c.stroke << " width " << c.width);
        ProbeGraphic g;
        g.setBounds(QRectF(10, 20, 100, 50));
        g.setStrokeLineWidth(c.width);
        g.setDrawsStroke(c.stroke);
        expectRectNear(g.drawingBounds(), QRectF(10, 20, 100, 50).adjusted(-c.margin, -c.margin, c.margin, c.margin));
    }
}

TEST(GraphicGeometry, ShadowDrawingBoundsGrowByTheShadowSpread)
{
    // The numbers stand in the order setShadowInfo takes them, height before radius, while the
    // case names put the radius first. A swap of the two would go unseen in the 3 and 3 cases; the
    // last case, with 10 and 5, tells them apart.
    struct Case {
        const char *name;
        qint64 type, height, radius;
        bool withHandles;
        QRectF expected;
    } cases[] = {
        // Stroke width 1 on bounds (10, 20, 100, 50): handles give a margin of 5, without them half the width.
        {"no shadow, handles", 0, 3, 3, true, QRectF(5, 15, 110, 60)},
        {"no shadow, no handles", 0, 3, 3, false, QRectF(9.5, 19.5, 101, 51)},
        // s = 3 div 2 + 3 = 4: the origin moves by 4.5, the size grows by 8.
        {"radius 3 height 3", 1, 3, 3, true, QRectF(0.5, 10.5, 118, 68)},
        {"radius 3 height 3, no handles", 1, 3, 3, false, QRectF(5.0, 15.0, 109, 59)},
        // s = 0 + 0: only the half-point shift.
        {"zero shadow", 1, 0, 0, true, QRectF(4.5, 14.5, 110, 60)},
        // Odd radius divides down: 5 div 2 = 2, s = 2 + 10.
        {"radius 5 height 10", 1, 10, 5, true, QRectF(-7.5, 2.5, 134, 84)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGraphic g;
        g.setBounds(QRectF(10, 20, 100, 50));
        g.setShadowInfo(c.type, c.height, c.radius, -1, -1.0, QColor());
        // The origin moves out by s + 0.5 but the size grows by 2 s, so the result is not centred
        // on the plain rectangle. For s = 12, (5, 15, 110, 60) becomes (-7.5, 2.5, 134, 84).
        expectRectNear(g.shadowDrawingBoundsWithHandles(c.withHandles), c.expected);
    }
}

TEST(GraphicGeometry, RotatedBoundsEncloseTheTurnedRectangle)
{
    // The sine and cosine of 45 degrees. Half extents of 50 and 25 turned by 45 degrees reach (50
    // + 25) * s = 75 s from the centre on both axes, which gives the square of side 150 s in the
    // last two cases.
    const double s = std::sqrt(0.5);
    struct Case {
        double rotation, groupRotation;
        QRectF expected;
    } cases[] = {
        {0, 0, QRectF(0, 0, 100, 50)},
        {90, 0, QRectF(25, -25, 50, 100)},
        {0, 90, QRectF(25, -25, 50, 100)},
        {60, 30, QRectF(25, -25, 50, 100)},  // the two angles add up
        {180, 0, QRectF(0, 0, 100, 50)},
        {45, 0, QRectF(50 - 75 * s, 25 - 75 * s, 150 * s, 150 * s)},
        {-45, 0, QRectF(50 - 75 * s, 25 - 75 * s, 150 * s, 150 * s)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " group " << c.groupRotation);
        ProbeGraphic g;
        g.setBounds(QRectF(0, 0, 100, 50));
        g.setRotation(c.rotation);
        g.setGroupRotation(c.groupRotation);
        // No stroke is set, so the turned rectangle is the same for both calls. The turn is about
        // the centre (50, 25): at 90 degrees the half extents swap to 25 and 50, giving x from 25
        // to 75 and y from -25 to 75.
        expectRectNear(g.rotatedDrawingBounds(), c.expected, 1e-6);
        expectRectNear(g.rotatedBounds(), c.expected, 1e-6);
        // The margin is added after the turn, to the upright enclosing rectangle. Adding it before
        // would make it grow with the angle at 45 degrees.
        expectRectNear(g.drawingBounds(), c.expected.adjusted(-5, -5, 5, 5), 1e-6);
    }
}

TEST(GraphicGeometry, GroupRectanglesTurnWithTheGroupRotationOnly)
{
    // The graphic is never marked as grouped here: the group rectangles depend on the group bounds
    // and group rotation alone.
    ProbeGraphic g;
    g.setGroupBounds(QRectF(0, 0, 100, 50));
    g.setRotation(90);  // the graphic's own turn is not the group's
    expectRectNear(g.groupRotatedDrawingBounds(), QRectF(0, 0, 100, 50));
    g.setGroupRotation(90);
    expectRectNear(g.groupRotatedDrawingBounds(), QRectF(25, -25, 50, 100), 1e-6);
    // The same margin of 5 as for a single graphic, again laid around the rectangle after it has
    // turned.
    expectRectNear(g.groupDrawingBounds(), QRectF(20, -30, 60, 110), 1e-6);
}

TEST(GraphicGeometry, RoundingToWholePointsTakesHalvesUpward)
{
    // The rule is floor(v + 0.5), so -2.5 goes to -2 and not to -3 as rounding away from zero
    // would have it. Each component is rounded by itself: in the first case the edges 2.5 and 3
    // would both round to 3 and leave no width, but the width 0.5 becomes 1.
    struct Case {
        QRectF input, expected;
    } cases[] = {
        {QRectF(2.5, -2.5, 0.5, -0.5), QRectF(3, -2, 1, 0)},
        {QRectF(10.4, 10.6, 50.5, 20.2), QRectF(10, 11, 51, 20)},
        {QRectF(-3.5, -0.49, 1.49, 7), QRectF(-3, 0, 1, 7)},
    };
    for (const Case &c : cases) {
        const QRectF r = ASGraphic::roundRectToIntegerBoundaries(c.input);
        EXPECT_EQ(r.x(), c.expected.x());
        EXPECT_EQ(r.y(), c.expected.y());
        EXPECT_EQ(r.width(), c.expected.width());
        EXPECT_EQ(r.height(), c.expected.height());
    }
}

// The two probe points complement each other. (51, 25) lies on the horizontal axis and does not
// move under a vertical flip, and (50, 0) lies on the vertical axis and does not move under a
// horizontal one, so neither would be enough alone.
TEST(GraphicGeometry, FlipAndRotateTransformAboutTheCentre)
{
    // Bounds centred on (50, 25); where does the point one unit right of the centre go?
    const QRectF rect(0, 0, 100, 50);
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct Case {
        const char *name;
        bool vFlip, hFlip;
        double rotation;
        QPointF right;  // image of (51, 25)
        QPointF top;    // image of (50, 0)
    } cases[] = {
        {"vertical flip", true, false, 0, QPointF(51, 25), QPointF(50, 50)},
        {"horizontal flip", false, true, 0, QPointF(49, 25), QPointF(50, 0)},
        {"both flips", true, true, 0, QPointF(49, 25), QPointF(50, 50)},
        // Clockwise on the y-down page: (1, 0) turns to (cos 30, sin 30).
        {"rotation only", false, false, 30, QPointF(50 + c30, 25 + s30), QPointF(50 + 25 * s30, 25 - 25 * c30)},
        // One flip turns the rotation round: rotate by −30, then mirror left to right.
        {"horizontal flip and rotation", false, true, 30, QPointF(50 - c30, 25 - s30),
         QPointF(50 + 25 * s30, 25 - 25 * c30)},
        {"vertical flip and rotation", true, false, 30, QPointF(50 + c30, 25 + s30),
         QPointF(50 - 25 * s30, 25 + 25 * c30)},
        // Both flips keep the rotation's sign: rotate by +30, then mirror both ways.
        {"both flips and rotation", true, true, 30, QPointF(50 - c30, 25 - s30),
         QPointF(50 - 25 * s30, 25 + 25 * c30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QTransform> t = ASGraphic::transformForBounds(rect, c.vFlip, c.hFlip, c.rotation);
        // The optional is dereferenced next, so an empty one has to end the test here.
        ASSERT_TRUE(t.has_value());
        expectPointNear(t->map(QPointF(51, 25)), c.right);
        expectPointNear(t->map(QPointF(50, 0)), c.top);
    }
    // Nothing to flip or turn gives an empty optional, not an identity matrix. Callers can tell
    // from it that there is no painter state to save.
    EXPECT_FALSE(ASGraphic::transformForBounds(rect, false, false, 0).has_value());
}

TEST(GraphicGeometry, ApplyingTheTransformSavesStateOnlyWhenThereIsOne)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The returned guard holds no painter and converts to false, and the painter's transform is
    // left as it was.
    EXPECT_FALSE(ASGraphic::applyTransformForBounds(&painter, QRectF(0, 0, 10, 10), false, false, 0));
    EXPECT_TRUE(painter.worldTransform().isIdentity());
    {
        PainterStateGuard restore = ASGraphic::applyTransformForBounds(&painter, QRectF(0, 0, 10, 10), false, true, 0);
        ASSERT_EQ(restore.painter(), &painter);
        // The flip is about the centre (5, 5), so the left edge at x = 0 lands on x = 10 while y
        // stays.
        expectPointNear(painter.worldTransform().map(QPointF(0, 0)), QPointF(10, 0));
        // Restoring early must work as well as waiting for the destructor, which still runs at the
        // end of this block.
        restore.restore();
        EXPECT_TRUE(painter.worldTransform().isIdentity());
    }
    // The end of the guard's scope restores as well, and a guard moved away restores once.
    {
        // Starts out without a painter, so that it can take over the saved state from the inner
        // guard and outlive it.
        PainterStateGuard outer;
        {
            PainterStateGuard inner = ASGraphic::applyTransformForBounds(&painter, QRectF(0, 0, 10, 10), true, false, 0);
            ASSERT_TRUE(inner);
            outer = std::move(inner);
            // Reading the moved-from guard is intended: it must have given up the painter, or its
            // destructor would restore too early.
            EXPECT_FALSE(inner);
        }
        // The inner guard is gone by now, yet the vertical flip still holds, taking (0, 0) to (0,
        // 10). The state is undone only when the outer guard leaves its scope.
        expectPointNear(painter.worldTransform().map(QPointF(0, 0)), QPointF(0, 10));
    }
    EXPECT_TRUE(painter.worldTransform().isIdentity());
}

TEST(GraphicGeometry, PointsTurnAboutTheBoundsOrTheGroupBounds)
{
    // The two centres differ on purpose, so a turn about the wrong one gives a visibly wrong
    // point.
    ProbeGraphic g;
    g.setBounds(QRectF(0, 0, 100, 50));        // centre (50, 25)
    g.setGroupBounds(QRectF(0, 0, 200, 200));  // centre (100, 100)
    g.setRotation(30);
    // Group only with no group rotation: unchanged even though the graphic is rotated.
    expectPointNear(g.rotatedPoint(QPointF(7, 9), true), QPointF(7, 9));
    g.setRotation(60);
    g.setGroupRotation(30);
    // Without the group-only flag the angles add up to 90 degrees. (60, 25) lies 10 to the right
    // of the centre and ends up 10 below it, since positive angles run clockwise with y pointing
    // down.
    expectPointNear(g.rotatedPoint(QPointF(60, 25), false), QPointF(50, 35));     // 90° about (50, 25)
    // Group-only uses just the 30 degrees about (100, 100): the offset (10, 0) becomes (10 cos 30,
    // 5).
    expectPointNear(g.rotatedPoint(QPointF(110, 100), true), QPointF(100 + 10 * std::cos(M_PI / 6), 105));
    // Undoing a turn has to use the same centre and angle as making it, so the round trip is
    // checked with both settings of the flag.
    for (bool groupOnly : {false, true}) {
        const QPointF p(13, 77);
        expectPointNear(g.unrotatedPoint(g.rotatedPoint(p, groupOnly), groupOnly), p);
    }
    // The rotated path of the bounds hit-tests the turned rectangle.
    const BezierPath path = g.rotatedPathFromRect(g.bounds());
    EXPECT_TRUE(path.containsPoint(QPointF(50, 70)));   // below the unturned rectangle, inside the turned one
    EXPECT_FALSE(path.containsPoint(QPointF(95, 25)));  // inside the unturned rectangle only
    const QPointF corner(0, 0);
    // A given point replaces the centre of the turn. About (0, 0), 90 degrees carries the square
    // to x from -10 to 0 and y from 0 to 10, which holds (-5, 5); about its own centre the square
    // would land on itself and miss that point.
    EXPECT_TRUE(g.rotatedPathFromRect(QRectF(0, 0, 10, 10), &corner).containsPoint(QPointF(-5, 5)));
}

TEST(GraphicGeometry, MirrorKnobs)
{
    // Entry k is the knob that k turns into. Both tables undo themselves, such as 1 to 3 and 3 to
    // 1, so flipping twice gives the first knob back, and 0 stays 0.
    const KnobNumber horizontal[9] = {0, 3, 2, 1, 5, 4, 8, 7, 6};
    const KnobNumber vertical[9] = {0, 6, 7, 8, 4, 5, 1, 2, 3};
    for (KnobNumber k = 0; k <= 8; ++k) {
        EXPECT_EQ(ASGraphic::flipKnob(k, true), horizontal[k]) << k;
        EXPECT_EQ(ASGraphic::flipKnob(k, false), vertical[k]) << k;
    }
}

TEST(GraphicGeometry, ImageResolutionAtADrawingSize)
{
    // The result is 72 times the smaller ratio of pixels to drawn size, so the more stretched axis
    // decides. With a drawn width of 0 only the height counts: 300 / 100 = 3 gives 216. With no
    // usable axis or no picture it falls back to 72.
    struct Case {
        QSize pixels;
        QSizeF drawn;
        double dpi;
    } cases[] = {
        {QSize(600, 300), QSizeF(200, 200), 108.0},  // min(3, 1.5) × 72
        {QSize(300, 300), QSizeF(300, 300), 72.0},
        {QSize(600, 300), QSizeF(0, 100), 216.0},    // an axis of no size says nothing
        {QSize(600, 300), QSizeF(0, 0), 72.0},
        {QSize(), QSizeF(100, 100), 72.0},           // no bitmap
    };
    for (const Case &c : cases) {
        QImage image;
        // A default QSize is invalid, and then the image stays null. The pixels are left unfilled
        // because the expected values follow from the sizes alone.
        if (c.pixels.isValid())
            image = QImage(c.pixels, QImage::Format_RGB32);
        EXPECT_DOUBLE_EQ(ASGraphic::dpiOfImage(image, c.drawn), c.dpi);
    }
}

TEST(GraphicGeometry, NaturalSizeIsTheSquareOfTheSmallerSide)
{
    ProbeGraphic g;
    g.setBounds(QRectF(5, 6, 100, 50));
    g.makeNaturalSize();
    EXPECT_EQ(g.bounds(), QRectF(5, 6, 50, 50));
    // Attached after the first call, so it records only the second one. The graphic is already
    // square by then, and a call that changes nothing must not notify.
    GraphicNotificationLog log(&g);
    g.makeNaturalSize();
    EXPECT_TRUE(log.names().isEmpty());
}

TEST(GraphicGeometry, MovingWithoutSideEffectsCarriesTheGroupBounds)
{
    ProbeGraphic g;
    g.setBounds(QRectF(10, 10, 20, 20));
    g.setGroupBounds(QRectF(0, 0, 100, 100));
    // Listening starts before the graphic joins its group, so setIsGrouped has to stay silent here
    // too, along with both bounds changes.
    GraphicNotificationLog log(&g);
    g.setBoundsNoOtherChanges(QRectF(15, 7, 40, 40));
    EXPECT_EQ(g.groupBounds(), QRectF(0, 0, 100, 100));  // not grouped: the group bounds stay
    g.setIsGrouped(true);
    // The offset is taken from the bounds just before the call: (25, 9) less (15, 7) is (10, 2).
    // The smaller size has no effect on the group bounds.
    g.setBoundsNoOtherChanges(QRectF(25, 9, 5, 5));
    EXPECT_EQ(g.groupBounds(), QRectF(10, 2, 100, 100));  // origin moved by (10, 2), size kept
    EXPECT_TRUE(log.names().isEmpty());
}

TEST(GraphicGeometry, ScriptingPositionsMoveAGroupMemberWithItsGroup)
{
    ProbeGraphic g;
    g.setBounds(QRectF(10, 20, 30, 40));
    g.setGroupBounds(QRectF(0, 0, 100, 100));
    g.setIsGrouped(true);
    // Setting a position works as a move: x goes from 10 to 25, so the group bounds shift by 15 in
    // x and keep their size. Below, y going from 20 to 10 shifts them by -10.
    g.setXPosition(25);
    EXPECT_EQ(g.bounds(), QRectF(25, 20, 30, 40));
    EXPECT_EQ(g.groupBounds(), QRectF(15, 0, 100, 100));
    g.setYPosition(10);
    EXPECT_EQ(g.groupBounds(), QRectF(15, -10, 100, 100));
    g.setWidth(5);
    g.setHeight(6);
    EXPECT_EQ(g.bounds(), QRectF(25, 10, 5, 6));
    EXPECT_EQ(g.groupBounds(), QRectF(15, -10, 100, 100));  // size changes leave the group alone
    EXPECT_EQ(g.xPosition(), 25.0);
    EXPECT_EQ(g.yPosition(), 10.0);
    EXPECT_EQ(g.width(), 5.0);
    EXPECT_EQ(g.height(), 6.0);
    EXPECT_EQ(g.graphicType(), QStringLiteral("ProbeGraphic"));
}

TEST(GraphicGeometry, LeavingTheGroupFoldsItsRotationIntoTheGraphic)
{
    ProbeGraphic g;
    g.setIsGrouped(true);
    g.setRotation(10);
    g.setGroupRotation(20);
    // The graphic takes over the sum of both angles, 10 + 20. The group rotation has to drop to
    // zero with it, or the 20 degrees would count twice, as the turned bounds add the two.
    g.setIsGrouped(false);
    EXPECT_EQ(g.rotation(), 30.0);
    EXPECT_EQ(g.groupRotation(), 0.0);
}

TEST(GraphicGeometry, MoveByMovesTheGroupBoundsOfAMember)
{
    ProbeGraphic g;
    g.setBounds(QRectF(10, 10, 5, 5));
    g.setGroupBounds(QRectF(0, 0, 50, 50));
    // Before the graphic is grouped a move touches its own bounds only, taking them to (13, 6).
    g.moveBy(QPointF(3, -4));
    EXPECT_EQ(g.groupBounds(), QRectF(0, 0, 50, 50));
    g.setIsGrouped(true);
    g.moveBy(QPointF(3, -4));
    // Both moves show in the graphic's bounds, 10 + 3 + 3 and 10 - 4 - 4, while the group bounds
    // have followed just the second one.
    EXPECT_EQ(g.bounds(), QRectF(16, 2, 5, 5));
    EXPECT_EQ(g.groupBounds(), QRectF(3, -4, 50, 50));
}

}  // namespace
