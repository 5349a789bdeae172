// Pictures of a curve being edited (its points, handles and red hairlines, and when they are left
// out), of a curve drawn with its fill and end decorations, and of a curve rendered on its own.
#include "CurvedLineTestSupport.h"
#include "GraphicDrawingSupport.h"

#include "NamedImage.h"

#include <QImage>

using linetest::corner;
using linetest::curveWith;
using linetest::Knot;

namespace {

// What a pixel that nothing painted on must look like; the checks against it pass 0 as the last
// argument, so even a faint trace of paint there fails them.
const QColor Clear(0, 0, 0, 0);

// These colour tests take ranges because knobs are drawn with shading and soft edges. All four
// need alpha above 200, so an empty or faint pixel matches none, and the ranges do not overlap:
// yellow needs green above 150 where red needs it below 120.
bool isYellowish(const QColor &c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() > 150 && c.blue() < 80;
}
bool isBlueish(const QColor &c)
{
    return c.alpha() > 200 && c.blue() > 200 && c.red() < 120;
}
bool isReddish(const QColor &c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() < 120 && c.blue() < 120;
}
bool isWhitish(const QColor &c)
{
    return c.alpha() > 200 && c.red() > 220 && c.green() > 220 && c.blue() > 220;
}

// Point 0 at (30, 30) with its handles on it; point 1 at (100, 60) with handles 30 to either side.
std::shared_ptr<ASCurvedLine> editedCurve()
{
    // The bounds are wider than the points need: their corner (20, 20) lies 10 away from point 0
    // on both axes, so a knob on the corner and one on the point can be sampled separately.
    return curveWith(QRectF(20, 20, 120, 60), {corner({30, 30}), {{100, 60}, {70, 60}, {130, 60}}});
}

class CurvedLineDrawing : public DrawingTest
{
};

TEST_F(CurvedLineDrawing, SelectedPointsShowTheirHandlesJoinedByHairlines)
{
    auto curve = editedCurve();
    curve->selectControlPointAtIndex(1, true);
    const QImage picture = renderInto(blankPicture(), [&](QPainter &p) { curve->drawControlAndModifierPointsInView(&p, ASDrawContext::output()); });
    EXPECT_TRUE(isYellowish(pixel(picture, 30, 30)));   // the unselected point: the modifier knob
    EXPECT_TRUE(isBlueish(pixel(picture, 100, 60)));    // the selected point
    EXPECT_TRUE(isReddish(pixel(picture, 70, 60)));     // its handles
    EXPECT_TRUE(isReddish(pixel(picture, 130, 60)));
    // The hairline between point and handle: faint red, a device pixel thin.
    int strongest = 0;
    // x = 85 is halfway between the point at 100 and the handle at 70. Several rows are scanned
    // because the thin line may land on, or be spread over, rows next to y = 60.
    for (int y = 57; y <= 62; ++y) {
        const QColor c = pixel(picture, 85, y);
        if (c.alpha() > strongest && c.red() >= c.green() && c.red() >= c.blue())
            strongest = c.alpha();
    }
    // With no reddish pixel found, strongest stays 0 and this fails; the upper limit rejects a
    // solid line, which would reach 255.
    EXPECT_GT(strongest, 25);
    EXPECT_LT(strongest, 160);
    EXPECT_TRUE(colorIs(picture, 85, 66, Clear, 0));
}

TEST_F(CurvedLineDrawing, HandlesOnTheirPointAndUnselectedPointsShowNoHandle)
{
    auto curve = editedCurve();
    // Selecting point 0 covers both reasons for a missing handle at once: its own handles coincide
    // with it, and point 1, whose handles do stick out, is not selected.
    curve->selectControlPointAtIndex(0, true);
    const QImage picture = renderInto(blankPicture(), [&](QPainter &p) { curve->drawControlAndModifierPointsInView(&p, ASDrawContext::output()); });
    EXPECT_TRUE(isBlueish(pixel(picture, 30, 30)));
    EXPECT_TRUE(isYellowish(pixel(picture, 100, 60)));
    EXPECT_TRUE(colorIs(picture, 70, 60, Clear, 0));
    EXPECT_TRUE(colorIs(picture, 85, 60, Clear, 0));
}

TEST_F(CurvedLineDrawing, LockedOrGroupedCurvesShowNoPoints)
{
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "grouped");
        auto curve = editedCurve();
        // The point is selected so that its handles would be drawn too if the curve were neither
        // locked nor grouped.
        curve->selectControlPointAtIndex(1, true);
        if (locked)
            curve->setLocked(true);
        else
            curve->setIsGrouped(true);
        const QImage picture = renderInto(blankPicture(), [&](QPainter &p) { curve->drawControlAndModifierPointsInView(&p, ASDrawContext::output()); });
        // A null box means that no pixel in the whole picture has any alpha, which is stronger
        // than sampling the known knob positions.
        EXPECT_TRUE(boxOf(picture, [](const QColor &c) { return c.alpha() > 0; }).isNull());
    }
}

TEST_F(CurvedLineDrawing, PointsTurnWithTheCurve)
{
    // Bounds (20, 20, 120, 60) turned a quarter about (80, 50): (30, 30) goes to (100, -0) and
    // (100, 60) to (70, 70).
    auto curve = editedCurve();
    // Point 1 lies (20, 10) from the centre (80, 50). A quarter turn makes that offset (-10, 20),
    // hence (70, 70). Point 0 ends on the picture's top edge, so it is not sampled.
    curve->setRotation(90);
    const QImage picture = renderInto(blankPicture(), [&](QPainter &p) { curve->drawControlAndModifierPointsInView(&p, ASDrawContext::output()); });
    EXPECT_TRUE(isYellowish(pixel(picture, 70, 70)));
    // The unturned place of point 1 must be empty, or the points were drawn without the rotation.
    EXPECT_TRUE(colorIs(picture, 100, 60, Clear, 0));
}

TEST_F(CurvedLineDrawing, HandleDrawingLeavesOutTheResizeKnobsWhileAPointIsDragged)
{
    // The resize knob at the top-left corner (20, 20) and the points.
    struct Case
    {
        const char *name;
        bool moving;
        bool manipulating;
        bool resizeKnobs;
        bool points;
    };
    // Either state alone hides the resize knobs, but only resizing hides the points as well.
    const Case cases[] = {
        {"selected curve", false, false, true, true},
        {"dragging a point", true, false, false, true},
        {"resizing", false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = editedCurve();
        curve->setMovingBezierPoint(c.moving);
        if (c.manipulating)
            curve->startBoundsManipulation();
        const QImage picture = renderInto(blankPicture(), [&](QPainter &p) { curve->drawHandlesInView(&p, ASDrawContext::output()); });
        // Comparing with the expected flag checks absence as strictly as presence.
        EXPECT_EQ(isWhitish(pixel(picture, 20, 20)), c.resizeKnobs);
        EXPECT_EQ(isYellowish(pixel(picture, 30, 30)), c.points);
    }
}

TEST_F(CurvedLineDrawing, AClosedCurveIsFilledAndAnOpenOneCarriesItsDecorations)
{
    const QList<Knot> knots = {corner({20, 100}), corner({100, 20}), corner({180, 100})};
    auto closed = curveWith(QRectF(20, 20, 160, 80), knots, true);
    closed->setFillType(1);
    closed->setFillColor(QColor(0, 200, 0));
    closed->setDrawsStroke(true);
    closed->setStrokeColor(QColor(0, 0, 255));
    closed->setArrow1Type(1);
    const QImage filled = renderGraphic(*closed, nullptr, 200, 140);
    // At y = 80 the triangle's sides are at x = 40 and x = 160, so this pixel is well inside the
    // fill and away from the blue stroke.
    EXPECT_TRUE(colorIs(filled, 100, 80, QColor(0, 200, 0), 4));
    // Closed: no decoration at the first point.
    EXPECT_TRUE(colorIs(filled, 14, 106, Clear, 0));

    auto open = curveWith(QRectF(20, 20, 160, 80), knots, false);
    open->setDrawsStroke(true);
    open->setStrokeColor(QColor(0, 0, 255));
    open->setStrokeLineWidth(2.0);
    open->setArrow1Type(1);
    open->setArrow1Size(3.0);  // 24 across at (20, 100), pointing away from (100, 20): down and left
    const QImage decorated = renderGraphic(*open, nullptr, 200, 140);
    // The pixel is 6 left and 6 down from the end point, about 8.5 away: within the decoration's
    // half width of 12, but beyond the reach of a stroke 2 wide.
    const QColor tip = pixel(decorated, 14, 106);
    EXPECT_GT(tip.alpha(), 200);
    EXPECT_GT(tip.blue(), 200);
}

TEST_F(CurvedLineDrawing, ACurveOfOnePointRendersAsTheModifierKnob)
{
    auto curve = curveWith(QRectF(0, 0, 50, 50), {corner({10, 10})});
    const QImage image = curve->copyToImageWithScale(1.0, 1.0, false, false);
    const QImage knob = NamedImage::image(QStringLiteral("Knob1"));
    // Without this stop, a knob that failed to load would equal an equally empty rendering and the
    // test would pass.
    ASSERT_FALSE(knob.isNull());
    EXPECT_EQ(image.size(), knob.size());
    // QImage's comparison also fails on differing formats, so both pictures are brought to one
    // format first.
    EXPECT_TRUE(image.convertToFormat(QImage::Format_ARGB32) == knob.convertToFormat(QImage::Format_ARGB32));
    // The flag must be on again after rendering, whichever way the picture was made.
    EXPECT_TRUE(curve->includeModifierRectsInBounds());
}

TEST_F(CurvedLineDrawing, ARenderedCurveLeavesOutItsEndHandles)
{
    // A flat curve 100 wide whose last handle sticks out 200 points: the picture is cut to the curve.
    auto curve = curveWith(QRectF(0, 0, 100, 8),
                           {corner({0, 4}), {{100, 4}, {100, 4}, {300, 4}}});
    curve->setDrawsStroke(true);
    curve->setStrokeLineWidth(2.0);
    // Establishes that the handle at x = 300 does widen the drawing bounds; otherwise a narrow
    // picture would prove nothing.
    ASSERT_GT(curve->rotatedDrawingBounds().width(), 250);
    const QImage image = curve->copyToImageWithScale(1.0, 1.0, false, false);
    ASSERT_FALSE(image.isNull());
    // The limits leave room for the stroke and some margin around the 100 wide curve, but not for
    // the handle 200 further right.
    EXPECT_LT(image.width(), 130);
    EXPECT_GT(image.width(), 100);
    EXPECT_TRUE(curve->includeModifierRectsInBounds());
}

}  // namespace
