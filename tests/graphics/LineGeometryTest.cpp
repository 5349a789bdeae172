// The straight line's geometry: end points by orientation, decoration outlines, sizes and turns,
// knobs, flips, the hit test and the bounds.
#include "LineTestSupport.h"

#include "NotificationCenter.h"

#include <QList>

#include <cmath>
#include <functional>

using linetest::pointNear;
using linetest::rectHolds;
using linetest::rectNear;

namespace {

// The returned line stands alone and has just its box and orientation set. The rest stays at its
// defaults, which later tests count on: stroke width 1, no decorations, both decoration factors
// 1.0.
std::shared_ptr<ASLine> makeLine(const QRectF &bounds, qint64 angle, bool startsAtLowerLeft)
{
    auto line = std::make_shared<ASLine>();
    line->setBounds(bounds);
    line->setAngle(angle);
    line->setStartsAtLowerLeft(startsAtLowerLeft);
    return line;
}

class LineTest : public ::testing::Test
{
protected:
    // Some tests compare the beep count with absolute numbers, so it must start from zero; beeps
    // left from an earlier test would otherwise be counted too.
    void SetUp() override
    {
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
    }
};

// ---- End points ----

TEST_F(LineTest, EndPointsFollowTheOrientationAndTheStartFlag)
{
    // Bounds (10, 20, 100, 40): right edge 110, bottom 60, centre (60, 40).
    struct Case
    {
        qint64 angle;
        QPointF lowerLeftStart;  // start with startsAtLowerLeft set; the end is the other point
        QPointF lowerLeftEnd;
    };
    // The angle picks one of four layouts and is not measured. At 45 the line joins opposite
    // corners of the box, here a rise of 40 over a run of 100. With the flag set the start is the
    // left end, but at 90 there is no left end and the start is the top, (60, 20). At 135 it is
    // the upper left corner, so the flag's name fits 45 alone.
    const Case cases[] = {
        {0, {10, 40}, {110, 40}},
        {45, {10, 60}, {110, 20}},
        {90, {60, 20}, {60, 60}},
        {135, {10, 20}, {110, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        const auto line = makeLine(QRectF(10, 20, 100, 40), c.angle, true);
        QPointF start, end;
        EXPECT_TRUE(line->startPoint(&start, &end));
        EXPECT_TRUE(pointNear(start, c.lowerLeftStart));
        EXPECT_TRUE(pointNear(end, c.lowerLeftEnd));

        // Clearing the flag on the same line must exchange the two points and move neither. The
        // line stays in this state for the outline check below, which is why that check expects
        // lowerLeftEnd first.
        line->setStartsAtLowerLeft(false);
        EXPECT_TRUE(line->startPoint(&start, &end));
        EXPECT_TRUE(pointNear(start, c.lowerLeftEnd));
        EXPECT_TRUE(pointNear(end, c.lowerLeftStart));

        // The outline runs from the start to the end.
        const BezierPath path = line->shapeBezierPath();
        // Stops here if the count is wrong, since the next lines index both elements.
        ASSERT_EQ(path.elementCount(), 2);
        EXPECT_TRUE(pointNear(path.elementAt(0).endPoint(), c.lowerLeftEnd));
        EXPECT_TRUE(pointNear(path.elementAt(1).endPoint(), c.lowerLeftStart));
    }
}

TEST_F(LineTest, ANewLineRunsFromRightToLeftWithDecorationOneOnTheLeft)
{
    auto line = std::make_shared<ASLine>();
    line->setBounds(QRectF(0, 0, 100, 20));
    EXPECT_EQ(line->angle(), 0);
    EXPECT_FALSE(line->startsAtLowerLeft());
    EXPECT_EQ(line->arrow1Size(), 1.0);
    EXPECT_EQ(line->arrow2Size(), 1.0);
    QPointF start, end;
    line->startPoint(&start, &end);
    EXPECT_TRUE(pointNear(start, QPointF(100, 10)));
    EXPECT_TRUE(pointNear(end, QPointF(0, 10)));

    // Decoration 1 belongs to the end point and decoration 2 to the start. Both outlines are
    // centred on their point, so the centre of the bounds gives the point back: (0, 10) for the
    // end and (100, 10) for the start.
    line->setArrow1Type(7);
    line->setArrow2Type(5);
    BezierPath arrow1, arrow2;
    line->arrow1Path(&arrow1, &arrow2);
    EXPECT_TRUE(pointNear(arrow1.bounds().center(), QPointF(0, 10)));
    EXPECT_TRUE(pointNear(arrow2.bounds().center(), QPointF(100, 10), 1e-6));
}

TEST_F(LineTest, OutlineCarriesStrokeWidthAndDashWhetherOrNotStroked)
{
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, true);
    line->setStrokeLineWidth(2.0);
    // Dash entries are multiples of the stroke width and the second argument says how many of the
    // four count. With width 2, {3, 1} becomes {6, 2} and the two trailing zeros are dropped.
    line->setLineDash({3.0, 1.0, 0.0, 0.0}, 2);
    line->setDrawsStroke(false);
    const BezierPath path = line->shapeBezierPath();
    ASSERT_EQ(path.elementCount(), 2);
    EXPECT_EQ(path.lineWidth(), 2.0);
    EXPECT_EQ(path.lineDash(), (QList<qreal>{6.0, 2.0}));
    EXPECT_EQ(path.lineDashPhase(), 0.0);

    // The decorations are never dashed.
    line->setArrow1Type(1);
    BezierPath arrow1;
    // Either output pointer may be null when the caller wants one decoration.
    line->arrow1Path(&arrow1, nullptr);
    EXPECT_FALSE(arrow1.isDashed());
    EXPECT_EQ(arrow1.lineWidth(), 2.0);
}

TEST_F(LineTest, AnAngleWithoutEndsDrawsNothingAndOffersNoKnobs)
{
    // 30 is stored as given, although it is none of the four layouts; the calls below have to cope
    // with it.
    auto line = makeLine(QRectF(0, 0, 100, 20), 30, false);
    line->setArrow1Type(1);
    QPointF start, end;
    EXPECT_FALSE(line->startPoint(&start, &end));
    EXPECT_TRUE(line->shapeBezierPath().isEmpty());
    BezierPath arrow1, arrow2;
    line->arrow1Path(&arrow1, &arrow2);
    EXPECT_TRUE(arrow1.isEmpty());
    EXPECT_FALSE(line->hitTest(QPointF(50, 10), false));

    EXPECT_EQ(line->knobMask(), 0u);
    // Exactly one beep so far: knobMask gave it, while startPoint, the two path calls and hitTest
    // stayed silent. knobUnderPoint then adds a second beep and returns 0, meaning no knob.
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    EXPECT_EQ(line->knobUnderPoint(QPointF(0, 10)), 0);
    EXPECT_EQ(BeepTesting::beepCount(), 2);
    // Still a box to select and redraw.
    EXPECT_TRUE(rectNear(line->rotatedBounds(), QRectF(0, 0, 100, 20)));
}

// ---- Decorations ----

TEST_F(LineTest, DecorationOutlinesPointingTowardsPlusX)
{
    // Size 10 at (50, 50) relative to a point on the left: the decoration points towards +x.
    struct Case
    {
        qint64 type;
        QRectF bounds;
        QList<QPointF> inside;
        QList<QPointF> outside;
        bool closed;
    };
    // Centre (50, 50) with 5 points to each side; the outlines that have an area fill this box
    // exactly, whatever their shape.
    const QRectF square(45, 45, 10, 10);
    // The probes tell the shapes apart. The triangle narrows from x = 45 to its tip at x = 55: at
    // x = 46 it reaches 4.5 points from the axis, so (46, 46) is inside, but at x = 53 just 1
    // point, so (53, 46) is outside. (46, 46) is 5.7 points from the centre, outside the dot of
    // radius 5 but inside the square. Types 11, 12 and the unlisted 99 all give a bar of no width,
    // so it contains no probe.
    const Case cases[] = {
        {1, square, {{53, 50}, {46, 46}}, {{53, 46}, {44, 50}}, true},
        {2, square, {{53, 50}, {46, 46}}, {{53, 46}}, true},
        // The barbs: the back edge is pulled in to 3 points behind the back corners.
        {3, square, {{49, 50}, {46, 46}}, {{47, 50}, {53, 46}}, true},
        {4, square, {{49, 49}}, {{53, 46}}, false},
        {5, square, {{50, 50}, {53, 50}}, {{46, 46}, {54, 54}}, true},
        {6, square, {{50, 50}}, {{46, 46}}, true},
        {7, square, {{46, 46}, {54, 54}}, {{44, 50}}, true},
        {8, square, {{46, 46}}, {{56, 50}}, true},
        {9, square, {{50, 46}, {54, 50}}, {{46, 46}, {54, 54}}, true},
        {10, square, {{50, 54}}, {{46, 54}}, true},
        {11, QRectF(50, 45, 0, 10), {}, {{49, 50}}, false},
        {12, QRectF(50, 45, 0, 10), {}, {{49, 50}}, false},
        {99, QRectF(50, 45, 0, 10), {}, {{49, 50}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const BezierPath path = ASLine::arrowPathForPoint(QPointF(50, 50), QPointF(0, 50), c.type, 10.0, false);
        // An empty outline has no last element for the closed check below, so the test must stop
        // here.
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(rectNear(path.bounds(), c.bounds, 1e-6));
        // containsPoint also works on an open outline: type 4 holds (49, 49) although its path
        // does not end in a ClosePath.
        for (const QPointF &p : c.inside)
            EXPECT_TRUE(path.containsPoint(p)) << linetest::describe(p);
        for (const QPointF &p : c.outside)
            EXPECT_FALSE(path.containsPoint(p)) << linetest::describe(p);
        const bool closed = path.elements().last().type == BezierPath::ElementType::ClosePath;
        EXPECT_EQ(closed, c.closed);
    }
    // The barbed head's fourth corner, and the open head's separate centre line.
    const BezierPath barbed = ASLine::arrowPathForPoint(QPointF(50, 50), QPointF(0, 50), 3, 10.0, false);
    // The back edge lies at x = 45 and its middle is pulled 3 points towards the tip, to x = 48.
    // This is why (47, 50) is outside type 3 although it is inside a plain triangle.
    EXPECT_TRUE(pointNear(barbed.elementAt(3).endPoint(), QPointF(48, 50), 1e-9));
    const BezierPath open = ASLine::arrowPathForPoint(QPointF(50, 50), QPointF(0, 50), 4, 10.0, false);
    // Three elements make the head and two the centre line, which begins with its own MoveTo so
    // that it is not joined to the head.
    ASSERT_EQ(open.elementCount(), 5);
    EXPECT_EQ(open.elementAt(3).type, BezierPath::ElementType::MoveTo);
    EXPECT_TRUE(pointNear(open.elementAt(3).endPoint(), QPointF(45, 50)));
    EXPECT_TRUE(pointNear(open.elementAt(4).endPoint(), QPointF(55, 50)));
}

TEST_F(LineTest, TypeZeroAndNegativeTypesHaveNoDecoration)
{
    // Negative types count as none, just like 0, whereas a positive type outside the list, such as
    // 99 above, still gets a bar.
    for (const qint64 type : {qint64(0), qint64(-1), qint64(-12)})
        EXPECT_TRUE(ASLine::arrowPathForPoint(QPointF(5, 5), QPointF(0, 0), type, 10.0, false).isEmpty()) << type;
}

TEST_F(LineTest, DecorationsPointAwayFromTheOtherPoint)
{
    // A triangle of size 10 at (50, 50): its tip lies 5 points from the point, away from q.
    struct Case
    {
        QPointF q;
        QPointF tip;
    };
    // On the diagonal the 5 points from centre to tip split evenly over x and y: 5 / √2 is about
    // 3.54, so the tip is near (53.54, 53.54).
    const double d = 5.0 / std::sqrt(2.0);
    const Case cases[] = {
        {{0, 50}, {55, 50}},          // q on the left: points right
        {{90, 50}, {45, 50}},         // q on the right: points left
        {{50, 10}, {50, 55}},         // q above: points down the page
        {{50, 90}, {50, 45}},         // q below: points up
        {{10, 10}, {50 + d, 50 + d}}, // q up and left: points down and right
        {{50, 50}, {50, 45}},         // the same point: 270°, towards smaller y
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(linetest::describe(c.q));
        const BezierPath path = ASLine::arrowPathForPoint(QPointF(50, 50), c.q, 1, 10.0, false);
        // Element 1 of the triangle is its tip; elements 0 and 2 are not looked at. Other tests
        // here rely on this order too.
        EXPECT_TRUE(pointNear(path.elementAt(1).endPoint(), c.tip, 1e-9));
    }
}

TEST_F(LineTest, DecorationSizeGrowsWithStrokeWidthAndFactor)
{
    struct Case
    {
        double stroke;
        double factor;
        double across;
    };
    // The size is factor × (stroke width + 6): 1 × 7 = 7, 0.75 × 8 = 6, 2 × 6 = 12 and 1.5 × 10 =
    // 15. The constant part keeps a decoration visible in size even at stroke width 0.
    const Case cases[] = {{1.0, 1.0, 7.0}, {2.0, 0.75, 6.0}, {0.0, 2.0, 12.0}, {4.0, 1.5, 15.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stroke << " x " << c.factor);
        auto line = makeLine(QRectF(0, 0, 100, 20), 0, true);
        line->setStrokeLineWidth(c.stroke);
        line->setArrow1Type(7);
        line->setArrow2Type(7);
        line->setArrow2Size(c.factor);
        line->setArrow1Size(c.factor);
        EXPECT_DOUBLE_EQ(line->arrowPointSize(c.factor), c.across);
        BezierPath arrow1, arrow2;
        line->arrow1Path(&arrow1, &arrow2);
        // On a horizontal line the square is not tilted, so its width and height both equal the
        // size. One is taken from each decoration.
        EXPECT_NEAR(arrow1.bounds().width(), c.across, 1e-9);
        EXPECT_NEAR(arrow2.bounds().height(), c.across, 1e-9);
    }
}

TEST_F(LineTest, TriangleAtTheRightEndReachesHalfItsSizeBeyondAndBack)
{
    // A line that ends on the right: decoration 1 at its end point (100, 10).
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, true);
    line->setArrow1Type(1);
    BezierPath arrow1, arrow2;
    line->arrow1Path(&arrow1, &arrow2);
    EXPECT_TRUE(arrow2.isEmpty());
    // Stroke 1 and factor 1 give 7 points, so the triangle reaches from 96.5 to 103.5. The line's
    // end is the middle of the decoration and not its tip, which lies 3.5 points past the line.
    EXPECT_TRUE(rectNear(arrow1.bounds(), QRectF(96.5, 6.5, 7, 7), 1e-9));
    EXPECT_TRUE(pointNear(arrow1.elementAt(1).endPoint(), QPointF(103.5, 10), 1e-9));
}

// ---- Knobs ----

TEST_F(LineTest, KnobsSitAtTheEndsForEachOrientation)
{
    struct Case
    {
        qint64 angle;
        quint64 mask;
    };
    // Two bits are set in each mask, one for each end: 0x18 is bits 3 and 4, 0x24 bits 2 and 5,
    // 0x42 bits 1 and 6, 0x81 bits 0 and 7. The start flag plays no part, as exchanging the ends
    // leaves the same two points.
    const Case cases[] = {{0, 0x18}, {45, 0x24}, {90, 0x42}, {135, 0x81}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        for (const bool lowerLeft : {false, true}) {
            const auto line = makeLine(QRectF(10, 20, 100, 40), c.angle, lowerLeft);
            EXPECT_EQ(line->knobMask(), c.mask);
            // Each end of the line is a knob.
            QPointF start, end;
            line->startPoint(&start, &end);
            EXPECT_NE(line->knobUnderPoint(start), 0);
            EXPECT_NE(line->knobUnderPoint(end), 0);
            // Grouping comes last because it changes the mask: a grouped line reports all eight
            // bits whatever its angle, so the checks above must run first.
            line->setIsGrouped(true);
            EXPECT_EQ(line->knobMask(), 0xFFu);
        }
    }
    // The beep is kept for angles without ends; the four valid ones stay silent.
    EXPECT_EQ(BeepTesting::beepCount(), 0);
}

// ---- Flips ----

TEST_F(LineTest, FlipsTurnTheOrientationAndExchangeTheEnds)
{
    struct Case
    {
        qint64 angle;
        bool lowerLeft;
        qint64 angleAfterH;
        bool lowerLeftAfterH;
        qint64 angleAfterV;
    };
    // A horizontal flip exchanges 45 with 135 and also toggles the flag. Take 45 without the flag,
    // from (100, 0) to (0, 40): mirrored it runs from (0, 0) to (100, 40), which is 135 with the
    // flag set. A vertical flip exchanges the two angles but leaves the flag alone. Other angles,
    // even 30, are kept.
    const Case cases[] = {
        {0, false, 0, true, 0},     {0, true, 0, false, 0},     {90, false, 90, true, 90},
        {45, false, 135, true, 135}, {135, true, 45, false, 45}, {30, false, 30, true, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << (c.lowerLeft ? " lower left" : ""));
        auto h = makeLine(QRectF(0, 0, 100, 40), c.angle, c.lowerLeft);
        h->flipHorizontally();
        EXPECT_EQ(h->angle(), c.angleAfterH);
        EXPECT_EQ(h->startsAtLowerLeft(), c.lowerLeftAfterH);
        // The flip is expressed wholly through the angle and the start flag, so the general flip
        // flags stay false.
        EXPECT_FALSE(h->flippedHorizontally());
        EXPECT_FALSE(h->flippedVertically());

        // A second line is needed because the first has already been flipped.
        auto v = makeLine(QRectF(0, 0, 100, 40), c.angle, c.lowerLeft);
        v->flipVertically();
        EXPECT_EQ(v->angle(), c.angleAfterV);
        EXPECT_EQ(v->startsAtLowerLeft(), c.lowerLeft);
        EXPECT_FALSE(v->flippedVertically());
    }
}

TEST_F(LineTest, VerticalFlipOfADiagonalKeepsTheDecorationOnTheLeft)
{
    auto line = makeLine(QRectF(0, 0, 100, 40), 45, true);
    QPointF start, end;
    line->startPoint(&start, &end);
    // The start is (0, 40) here and (0, 0) after the flip. Had the flip toggled the flag as well,
    // the start would have moved to the right end.
    ASSERT_LT(start.x(), end.x());
    line->flipVertically();
    EXPECT_EQ(line->angle(), 135);
    line->startPoint(&start, &end);
    EXPECT_LT(start.x(), end.x());
}

// ---- Hit test ----

TEST_F(LineTest, HitTestNearTheSegmentAndInsideDecorations)
{
    // Horizontal through y = 10 from x = 0 to 100, stroke width 1: tolerance 2.5.
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, false);
    struct Case
    {
        QPointF point;
        bool hit;
    };
    // The tolerance of 2.5 is half the stroke width plus 2, and it works across the line, not past
    // its ends: (101, 10) misses though it is 1 point away. (50, 0) shows that lying on the edge
    // of the box does not count as a hit.
    const Case plain[] = {
        {{50, 12.4}, true}, {{50, 7.6}, true}, {{50, 12.6}, false}, {{0, 10}, true},
        {{100, 11}, true},  {{-1, 10}, false}, {{101, 10}, false},  {{50, 0}, false},
    };
    for (const Case &c : plain)
        EXPECT_EQ(line->hitTest(c.point, false), c.hit) << linetest::describe(c.point);

    // Decoration 1 sits at the left end (the end point of a line starting on the right): a square of
    // 21 points there is hit outside the segment's reach, decoration 2 (none) is not.
    line->setArrow1Type(7);
    line->setArrow1Size(3.0);
    // The square has size 3 × (1 + 6) = 21 and covers x from -10.5 to 10.5 and y from -0.5 to
    // 20.5, so (-5, 17) is inside it. The mirrored point at the right end finds nothing.
    EXPECT_TRUE(line->hitTest(QPointF(-5, 17), false));
    EXPECT_FALSE(line->hitTest(QPointF(105, 17), false));

    // A wider stroke widens the tolerance.
    line->setStrokeLineWidth(5.0);
    EXPECT_TRUE(line->hitTest(QPointF(50, 14.4), false));
    EXPECT_FALSE(line->hitTest(QPointF(50, 14.6), false));
}

TEST_F(LineTest, HitTestOfADiagonalMeasuresTheDistanceToTheSegment)
{
    // From (0, 100) to (100, 0); a point 2.4 off the middle across the line hits, 2.6 does not.
    auto line = makeLine(QRectF(0, 0, 100, 100), 45, true);
    const QPointF middle(50, 50);
    // A unit vector at right angles to the line, so the factors 2.4 and 2.6 are true distances on
    // either side of the 2.5 limit.
    const QPointF normal(1.0 / std::sqrt(2.0), 1.0 / std::sqrt(2.0));
    EXPECT_TRUE(line->hitTest(middle + 2.4 * normal, false));
    EXPECT_FALSE(line->hitTest(middle + 2.6 * normal, false));
    // This point lies on the line's extension, about 2.8 points past the start, and misses.
    EXPECT_FALSE(line->hitTest(QPointF(-2, 102), false));
}

TEST_F(LineTest, HitTestTurnsWithTheRotation)
{
    // Turned a quarter about (50, 10): the segment runs from (50, -40) to (50, 60).
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, false);
    line->setRotation(90);
    EXPECT_TRUE(line->hitTest(QPointF(51, 40), false));
    // (80, 10) would be on the line without the rotation, so a miss proves that the old position
    // no longer counts.
    EXPECT_FALSE(line->hitTest(QPointF(80, 10), false));
    // Rotation goes back to zero so that the next hit can come from the group rotation alone. (51,
    // -30) is far above the unturned box.
    line->setRotation(0);
    line->setGroupRotation(90);
    EXPECT_TRUE(line->hitTest(QPointF(51, -30), false));
}

TEST_F(LineTest, ASelectedLineIsHitOnItsKnobs)
{
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, false);
    // Left of the left end, inside knob 4 but beyond the segment.
    const QPointF nearKnob(-4.5, 10);
    EXPECT_FALSE(line->hitTest(nearKnob, false));
    // The second argument says whether the line is selected; without it the knobs take no part in
    // the hit test.
    EXPECT_TRUE(line->hitTest(nearKnob, true));
}

// ---- Bounds ----

TEST_F(LineTest, RotatedBoundsOfAFlatLineAreWidenedAcrossIt)
{
    struct Case
    {
        double stroke;
        double halfAcross;
    };
    // The half extent is the larger of 10 and half the stroke width: a width of 20 still gives 10,
    // while 30 gives 15. It is measured from the line's axis and not from the box, so the vertical
    // line in a box 40 wide covers just x = 10 to 30.
    const Case cases[] = {{0.0, 10.0}, {1.0, 10.0}, {20.0, 10.0}, {30.0, 15.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stroke);
        auto horizontal = makeLine(QRectF(0, 0, 100, 20), 0, false);
        horizontal->setStrokeLineWidth(c.stroke);
        EXPECT_TRUE(rectNear(horizontal->rotatedBounds(), QRectF(0, 10 - c.halfAcross, 100, 2 * c.halfAcross)));
        auto vertical = makeLine(QRectF(0, 0, 40, 100), 90, true);
        vertical->setStrokeLineWidth(c.stroke);
        EXPECT_TRUE(rectNear(vertical->rotatedBounds(), QRectF(20 - c.halfAcross, 0, 2 * c.halfAcross, 100)));
    }
}

TEST_F(LineTest, RotatedBoundsHoldTheDecorationsAndTurnWithTheLine)
{
    auto line = makeLine(QRectF(0, 0, 100, 100), 135, true);
    line->setArrow1Type(7);
    line->setArrow1Size(2.0);  // 14 points across, centred on the end (100, 100), turned 45°
    BezierPath arrow1;
    line->arrow1Path(&arrow1, nullptr);
    const QRectF unrotated = line->rotatedBounds();
    EXPECT_TRUE(rectHolds(unrotated, arrow1.bounds()));
    // The square is tilted by 45°, so a corner points right, at half its diagonal: 7 × √2 is about
    // 9.9 past the end. The left side stays at 0 because the start has no decoration.
    EXPECT_NEAR(unrotated.right(), 100 + 7 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(unrotated.left(), 0, 1e-9);

    // A quarter turn about (50, 50) makes it a rising diagonal whose decoration is at (0, 100).
    line->setRotation(90);
    const QRectF turned = line->rotatedBounds();
    // The same corner distance now shows on the left, so the decoration must be turned together
    // with the line before the box is taken.
    EXPECT_NEAR(turned.left(), -7 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(turned.right(), 100, 1e-9);
}

TEST_F(LineTest, DrawingBoundsGrowForDecorations)
{
    // Stroke 2: the base margin is 5; decorations of factor 0.5 add 1 on every side.
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, false);
    line->setStrokeLineWidth(2.0);
    EXPECT_TRUE(rectNear(line->drawingBounds(), QRectF(-5, -5, 110, 30)));
    line->setArrow2Type(1);
    line->setArrow2Size(0.5);
    EXPECT_TRUE(rectNear(line->drawingBounds(), QRectF(-6, -6, 112, 32)));
    // The larger factor decides and the two are not added: 0.25 beside 0.5 leaves the extra at 2 ×
    // 0.5 = 1 point.
    line->setArrow1Type(3);
    line->setArrow1Size(0.25);
    EXPECT_TRUE(rectNear(line->drawingBounds(), QRectF(-6, -6, 112, 32)));
}

TEST_F(LineTest, DrawingBoundsHoldLargeDecorations)
{
    // A square of 3 × 7 = 21 points at the left end reaches 10.5 beyond the bounds, farther than
    // the stroke-width margin alone (5 + 3) would allow for. Redrawing and rendering the line on its
    // own use these bounds, so the decoration must lie inside them.
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, false);
    line->setArrow1Type(7);
    line->setArrow1Size(3.0);
    BezierPath arrow1;
    line->arrow1Path(&arrow1, nullptr);
    // Half the stroke width of 1 is added because the outline's stroke straddles it. The ink thus
    // reaches x = -11, while a margin of 8 would end at -8.
    const QRectF painted = arrow1.bounds().adjusted(-0.5, -0.5, 0.5, 0.5);
    EXPECT_TRUE(rectHolds(line->drawingBounds(), painted));
    EXPECT_TRUE(rectHolds(line->shadowDrawingBoundsWithHandles(true), painted));
    EXPECT_TRUE(rectHolds(line->shadowDrawingBoundsWithHandles(false), painted));

    line->setShadowInfo(1, 3, 4, 90, 0.5, QColor(Qt::black));
    const QRectF shadowed = line->shadowDrawingBoundsWithHandles(false);
    // With the shadow on, the bounds must leave at least 5 points round the decoration's ink on
    // all sides.
    EXPECT_TRUE(rectHolds(shadowed, painted.adjusted(-5, -5, 5, 5)));

    // The same on a diagonal, where the turned square's corner reaches 10.5·√2 past the end.
    auto diagonal = makeLine(QRectF(0, 0, 100, 100), 45, true);
    diagonal->setArrow2Type(7);
    diagonal->setArrow2Size(3.0);
    BezierPath arrow2;
    // Decoration 2 sits at the start, (0, 100). Half of 21 times √2 is about 14.8 points, so this
    // corner needs more room than the untilted square above.
    diagonal->arrow1Path(nullptr, &arrow2);
    EXPECT_TRUE(rectHolds(diagonal->drawingBounds(), arrow2.bounds().adjusted(-0.5, -0.5, 0.5, 0.5)));
}

TEST_F(LineTest, ScalingOtherSettingsScalesTheDecorations)
{
    auto line = makeLine(QRectF(0, 0, 100, 20), 0, false);
    line->setArrow1Size(1.5);
    // Both factors are multiplied, 1.5 to 3.0 and the default 1.0 to 2.0, even though neither
    // decoration has a type yet.
    line->scaleOtherSettingsByFactor(2.0);
    EXPECT_EQ(line->arrow1Size(), 3.0);
    EXPECT_EQ(line->arrow2Size(), 2.0);
}

TEST_F(LineTest, ALineIsNeitherFilledNorNaturallySized)
{
    ASLine line;
    // This speaks for the line itself. Decorations such as type 1 are still filled, with the
    // stroke colour.
    EXPECT_FALSE(line.canDrawFill());
    EXPECT_FALSE(line.hasNaturalSize());
    EXPECT_TRUE(line.isShape());
    EXPECT_EQ(line.className(), QStringLiteral("ASLine"));
}

// ---- Setters, undo and copies ----

using LineOnPage = linetest::OnPageTest<ASLine>;

TEST_F(LineOnPage, DecorationSettersAreUndoable)
{
    struct Setter
    {
        const char *name;
        std::function<void(ASLine &)> set;
        // Types are integers and sizes are doubles; returning double for both lets one table and
        // one loop serve all four setters.
        std::function<double(const ASLine &)> get;
        double before;
        double after;
    };
    const Setter setters[] = {
        {"arrow1Type", [](ASLine &l) { l.setArrow1Type(3); }, [](const ASLine &l) { return double(l.arrow1Type()); }, 0, 3},
        {"arrow2Type", [](ASLine &l) { l.setArrow2Type(11); }, [](const ASLine &l) { return double(l.arrow2Type()); }, 0, 11},
        {"arrow1Size", [](ASLine &l) { l.setArrow1Size(2.5); }, [](const ASLine &l) { return l.arrow1Size(); }, 1, 2.5},
        {"arrow2Size", [](ASLine &l) { l.setArrow2Size(0.5); }, [](const ASLine &l) { return l.arrow2Size(); }, 1, 0.5},
    };
    for (const Setter &s : setters) {
        SCOPED_TRACE(s.name);
        // Starts with an empty undo list so that the count of 1 below belongs to this setter
        // alone.
        undo->removeAllActions();
        int changes = 0;
        // The callback holds a reference to the local counter, so the observer has to be removed
        // before the counter goes out of scope at the end of the loop body.
        const auto token = NotificationCenter::defaultCenter().addObserver(
            this, ASGraphic::DidChangeNotification, static_cast<const ASGraphic *>(graphic.get()),
            [&changes](const Notification &) { ++changes; });
        s.set(*graphic);
        EXPECT_EQ(s.get(*graphic), s.after);
        EXPECT_EQ(undo->undoCount(), 1);
        EXPECT_EQ(changes, 1);
        // The same value again changes nothing and records nothing.
        s.set(*graphic);
        EXPECT_EQ(undo->undoCount(), 1);
        EXPECT_EQ(changes, 1);
        undo->undo();
        EXPECT_EQ(s.get(*graphic), s.before);
        undo->redo();
        EXPECT_EQ(s.get(*graphic), s.after);
        // Leaves the line at its old value again for the next setter.
        undo->undo();
        NotificationCenter::defaultCenter().removeObserver(token);
    }
}

TEST_F(LineOnPage, OrientationSettersRecordNoUndo)
{
    int changes = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphic::DidChangeNotification, static_cast<const ASGraphic *>(graphic.get()),
        [&changes](const Notification &) { ++changes; });
    graphic->setAngle(45);
    // setAngle posts no change notification by itself, while setStartsAtLowerLeft posts one when
    // the value really changes. Code that sets just the angle cannot rely on observers being told.
    EXPECT_EQ(changes, 0);
    graphic->setStartsAtLowerLeft(true);
    EXPECT_EQ(changes, 1);
    graphic->setStartsAtLowerLeft(true);
    EXPECT_EQ(changes, 1);
    graphic->flipHorizontally();
    graphic->flipVertically();
    EXPECT_EQ(undo->undoCount(), 0);
    // The horizontal flip turns 45 into 135 and clears the flag; the vertical flip turns 135 back
    // into 45 and leaves the flag cleared.
    EXPECT_EQ(graphic->angle(), 45);
    EXPECT_FALSE(graphic->startsAtLowerLeft());
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(LineTest, CopyKeepsOrientationAndDecorations)
{
    // The values differ from the defaults, and the two decorations differ from each other, so a
    // copy that dropped a field or exchanged the decorations would be noticed.
    auto line = makeLine(QRectF(5, 6, 70, 80), 135, true);
    line->setArrow1Type(9);
    line->setArrow2Type(4);
    line->setArrow1Size(1.25);
    line->setArrow2Size(0.5);
    line->setStrokeLineWidth(3.0);
    const auto copy = std::dynamic_pointer_cast<ASLine>(line->copy());
    // The cast gives null if the copy is of another class, so the test must stop before using it.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->bounds(), line->bounds());
    EXPECT_EQ(copy->angle(), 135);
    EXPECT_TRUE(copy->startsAtLowerLeft());
    EXPECT_EQ(copy->arrow1Type(), 9);
    EXPECT_EQ(copy->arrow2Type(), 4);
    EXPECT_EQ(copy->arrow1Size(), 1.25);
    EXPECT_EQ(copy->arrow2Size(), 0.5);
    EXPECT_EQ(copy->strokeLineWidth(), 3.0);
}

}  // namespace
