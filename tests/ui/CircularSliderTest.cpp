// The circular slider: its angle units, constraints and snap marks, where its knob sits, what the
// mouse does to it (a press on the knob, a press elsewhere, Option for fine control, the actions
// sent), and how it draws disabled.
#include "SSCircularSlider.h"

#include "NamedImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The macro must expand to a string literal, since it is joined to the rest of the path at compile
// time.
QString programImages()
{
    return QStringLiteral(ALBUMORA_TEST_DATA "/../../resources/Albumora/images");
}

class CircularSliderTest : public ::testing::Test
{
protected:
    // Knob pictures are looked up by name, so their folder has to be registered before a test
    // draws or compares one. The registration is shared by the program and is undone in TearDown.
    void SetUp() override { NamedImage::registerImageFolder(programImages()); }
    void TearDown() override { NamedImage::unregisterImageFolder(programImages()); }
};

// Compass degrees start at the top and run clockwise; radians start at the right and run
// counterclockwise. The conversion is pi/2 - degrees * pi/180, so 90 gives 0 and 180 gives -pi/2.
// A full turn is the same place as 0 and reads as 0.
TEST_F(CircularSliderTest, CompassDegreesRoundTripAndAFullTurnReadsZero)
{
    struct Case {
        double set;
        double read;
        double radians;
    } cases[] = {
        {0, 0, kPi / 2},         {90, 90, 0},     {180, 180, -kPi / 2}, {270, 270, kPi},
        {359.9, 359.9, kPi / 2 + 0.1 * kPi / 180}, {360, 0, kPi / 2}, {45.5, 45.5, kPi / 2 - 45.5 * kPi / 180},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        SSCircularSlider slider;
        slider.setAngleUnits(SSCircularSlider::CompassDegrees);
        ASSERT_TRUE(slider.setAngle(c.set, 1.0));
        EXPECT_NEAR(slider.angle(), c.read, 1e-9);
        EXPECT_LT(slider.angle(), 360.0);
        // Only the units change here, not the knob, so the second reading shows the same position
        // on the other scale.
        slider.setAngleUnits(SSCircularSlider::Radians);
        // The remainder brings the difference to the nearest whole turn, so -pi/2 and 3 * pi/2
        // count as equal.
        EXPECT_NEAR(std::remainder(slider.angle() - c.radians, 2 * kPi), 0.0, 1e-9);
    }
}

// Eight marks stand 45 degrees apart with the midpoint at 22.5, so 20 goes down to 0 and 23 up to
// 45. 350 is nearest to 360, which reads 0. Four marks stand a quarter turn apart, and pi/4 is an
// exact tie that goes to the larger angle in radians.
TEST_F(CircularSliderTest, SnappingPicksTheNearerMarkAndATieGoesUp)
{
    struct Case {
        const char *name;
        int units;
        int marks;
        double set;
        double read;
    } cases[] = {
        {"20 with 8 marks", SSCircularSlider::CompassDegrees, 8, 20, 0},
        {"23 with 8 marks", SSCircularSlider::CompassDegrees, 8, 23, 45},
        {"just past a mark", SSCircularSlider::CompassDegrees, 8, 91, 90},
        {"near the top from the left", SSCircularSlider::CompassDegrees, 8, 350, 0},
        {"halfway between 0 and a quarter turn", SSCircularSlider::Radians, 4, kPi / 4, kPi / 2},
        {"halfway between a quarter and a half turn", SSCircularSlider::Radians, 4, 3 * kPi / 4, kPi},
        {"a negative angle", SSCircularSlider::Radians, 4, -kPi / 2 + 0.1, 3 * kPi / 2},
        {"no marks: no snapping", SSCircularSlider::Radians, 0, 0.3, 0.3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SSCircularSlider slider;
        // Behaviour, marks and units are set before the angle, because setAngle uses them: the
        // number passed is read in the current units and snapped straight away.
        slider.setSnapBehavior(SSCircularSlider::SnapAlways);
        slider.setNumberOfSnapMarks(c.marks);
        slider.setAngleUnits(c.units);
        ASSERT_TRUE(slider.setAngle(c.set, 1.0));
        EXPECT_NEAR(slider.angle(), c.read, 1e-9);
    }
}

TEST_F(CircularSliderTest, SnappingWhileShiftWaitsForShift)
{
    SSCircularSlider slider;
    slider.setSnapBehavior(SSCircularSlider::SnapWhileShiftHeld);
    slider.setAngleUnits(SSCircularSlider::CompassDegrees);
    // No Shift is held, so the angle is stored as given although snapping is switched on in
    // principle.
    ASSERT_TRUE(slider.setAngle(20, 1.0));
    EXPECT_NEAR(slider.angle(), 20.0, 1e-9);
}

// A distance above the maximum is cut to it. With only the rim allowed, a knob less than halfway
// out goes to the centre if that is permitted and otherwise to the rim: 0.4 becomes 0, 0.6 becomes
// 1. Where the centre is forbidden, 0 becomes 0.01. A knob put at the centre, or just off it in
// this way, also gets angle 0.
TEST_F(CircularSliderTest, ConstraintsHoldTheKnobToTheRimOrTheCentre)
{
    struct Case {
        const char *name;
        bool allowsCenter;
        bool allowsNonEdge;
        double angle, distance;
        double wantAngle, wantDistance;
        // Whether constrainAngle altered what it was given. A position that already obeys the
        // rules yields false, even the centre itself.
        bool changed;
    } cases[] = {
        {"anywhere", true, true, 1.0, 0.4, 1.0, 0.4, false},
        {"beyond the rim", true, true, 1.0, 1.7, 1.0, 1.0, true},
        {"rim only, near the centre", true, false, 1.0, 0.4, 0.0, 0.0, true},
        {"rim only, past halfway", true, false, 1.0, 0.6, 1.0, 1.0, true},
        {"rim only, already at the centre", true, false, 0.0, 0.0, 0.0, 0.0, false},
        {"rim only without the centre", false, false, 1.0, 0.3, 1.0, 1.0, true},
        {"the centre forbidden", false, true, 2.0, 0.0, 0.0, 0.01, true},
        {"the centre forbidden, off it", false, true, 2.0, 0.5, 2.0, 0.5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SSCircularSlider slider;
        slider.setAllowsCenterPoint(c.allowsCenter);
        slider.setAllowsNonEdgePositions(c.allowsNonEdge);
        // constrainAngle changes its arguments in place, so it gets copies and the case's own
        // values stay intact for setAngle below.
        double a = c.angle, d = c.distance;
        EXPECT_EQ(slider.constrainAngle(a, d), c.changed);
        EXPECT_DOUBLE_EQ(a, c.wantAngle);
        EXPECT_DOUBLE_EQ(d, c.wantDistance);
        // True here means the numbers were accepted, not that they were kept: it also comes back
        // when the constraints moved the knob.
        ASSERT_TRUE(slider.setAngle(c.angle, c.distance));
        EXPECT_DOUBLE_EQ(slider.distance(), c.wantDistance);
    }
}

// Each setter moves the knob at once if its place is no longer allowed, without waiting for the
// next setAngle. The distance goes from 0 to 0.01 when the centre is forbidden, then to 1 when
// only the rim is left.
TEST_F(CircularSliderTest, ChangingASettingReappliesTheConstraints)
{
    SSCircularSlider slider;
    ASSERT_TRUE(slider.setAngle(0.5, 0.0));
    slider.setAllowsCenterPoint(false);
    EXPECT_DOUBLE_EQ(slider.distance(), 0.01);
    slider.setAllowsNonEdgePositions(false);
    EXPECT_DOUBLE_EQ(slider.distance(), 1.0);
    ASSERT_TRUE(slider.setMaximumDistance(4.0));
    // With only the rim allowed, the knob follows the maximum in both directions, out to 4 and
    // back to 2.
    EXPECT_DOUBLE_EQ(slider.distance(), 4.0);
    ASSERT_TRUE(slider.setMaximumDistance(2.0));
    EXPECT_DOUBLE_EQ(slider.distance(), 2.0);
}

TEST_F(CircularSliderTest, ValuesThatAreNoNumbersAreRefusedAndTheOldOneKept)
{
    const double bad[] = {std::nan(""), INFINITY, -INFINITY};
    for (double b : bad) {
        SCOPED_TRACE(b);
        SSCircularSlider slider;
        ASSERT_TRUE(slider.setAngle(0.75, 0.5));
        EXPECT_FALSE(slider.setAngle(b, 0.5));
        // The angle is fine and only the distance is bad, so the call must be refused as a whole.
        // Storing 0.2 before noticing would show in the angle check below.
        EXPECT_FALSE(slider.setAngle(0.2, b));
        EXPECT_FALSE(slider.setXOffset(b, 0.1));
        EXPECT_FALSE(slider.setXOffset(0.1, b));
        EXPECT_FALSE(slider.setMaximumDistance(b));
        EXPECT_DOUBLE_EQ(slider.angle(), 0.75);
        EXPECT_DOUBLE_EQ(slider.distance(), 0.5);
        EXPECT_DOUBLE_EQ(slider.maximumDistance(), 1.0);
    }
    SSCircularSlider slider;
    // Zero and negative maxima are finite numbers but leave no circle to move on, so they are
    // refused like the others.
    EXPECT_FALSE(slider.setMaximumDistance(0.0));
    EXPECT_FALSE(slider.setMaximumDistance(-1.0));
    EXPECT_DOUBLE_EQ(slider.maximumDistance(), 1.0);
}

TEST_F(CircularSliderTest, OffsetsAndTheKnobsPlace)
{
    SSCircularSlider slider;
    slider.resize(100, 100);
    EXPECT_EQ(slider.circleCentre(), QPointF(50, 50));
    // The drawn circle has radius 39.5, while the knob's centre travels on a smaller one of 36.5.
    // Positions of the knob below are reckoned with the smaller radius.
    EXPECT_DOUBLE_EQ(slider.circleRadius(), 39.5);
    // The centre has no direction of its own; its angle is defined as 0.
    ASSERT_TRUE(slider.setXOffset(0.0, 0.0));
    EXPECT_DOUBLE_EQ(slider.angle(), 0.0);
    EXPECT_DOUBLE_EQ(slider.distance(), 0.0);
    // Offsets are parts of the maximum distance, here 1. A 3-4-5 triangle gives a distance of
    // exactly 0.5.
    ASSERT_TRUE(slider.setXOffset(0.3, 0.4));
    EXPECT_NEAR(slider.distance(), 0.5, 1e-12);
    double x = 0, y = 0;
    slider.getXOffset(&x, &y);
    EXPECT_NEAR(x, 0.3, 1e-12);
    EXPECT_NEAR(y, 0.4, 1e-12);
    // y counts upward: a positive y offset is above the centre.
    const QPointF knob = slider.knobCentre();
    EXPECT_NEAR(knob.x(), 50 + 0.3 * 36.5, 1e-9);
    EXPECT_NEAR(knob.y(), 50 + 0.4 * 36.5, 1e-9);
    // A point of the window maps back onto the same offset.
    slider.setBallToClosestFitForLocationInWindow(QPointF(50 + 36.5, 50));
    EXPECT_NEAR(slider.angle(), 0.0, 1e-12);
    EXPECT_NEAR(slider.distance(), 1.0, 1e-12);
    // Window points count y downward, unlike knobCentre. Taking 18.25 from 50 is therefore a point
    // above the centre, half of 36.5 away: angle pi/2, distance 0.5.
    slider.setBallToClosestFitForLocationInWindow(QPointF(50, 50 - 36.5 / 2));
    EXPECT_NEAR(slider.angle(), kPi / 2, 1e-12);
    EXPECT_NEAR(slider.distance(), 0.5, 1e-12);
}

// A slider 100 points square: centre (50, 50), the knob's circle 36.5 from it.
class CircularSliderMouseTest : public CircularSliderTest
{
protected:
    void SetUp() override
    {
        // The base class registers the image folder, so it must still run when this SetUp replaces
        // it.
        CircularSliderTest::SetUp();
        slider.resize(100, 100);
        ASSERT_TRUE(slider.setAngle(0.0, 1.0));  // the knob at (86.5, 50)
        QObject::connect(&slider, &SSCircularSlider::activated, [this] { ++actions; });
    }
    // Pixels (y down) for view units (y up).
    static QPoint pixel(double x, double yUp) { return QPoint(int(x), int(100 - yUp)); }
    // A move has no button that caused it, so the held left button is passed only in the set of
    // pressed buttons. The position is in pixels with y down; pixel() converts from view units.
    void move(const QPoint &at, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), slider.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(&slider, &event);
    }
    SSCircularSlider slider;
    int actions = 0;
};

TEST_F(CircularSliderMouseTest, APressOnTheKnobDragsItWithoutAJump)
{
    QTest::mousePress(&slider, Qt::LeftButton, {}, pixel(86, 50));
    EXPECT_TRUE(slider.isBallHighlighted());
    EXPECT_NEAR(slider.angle(), 0.0, 1e-12);
    EXPECT_EQ(actions, 0);
    move(QPoint(86, 14));  // straight up by 36
    EXPECT_NEAR(slider.angle(), std::atan2(36.0, 36.5), 1e-9);
    EXPECT_EQ(actions, 1);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(86, 14));
    EXPECT_FALSE(slider.isBallHighlighted());
    EXPECT_EQ(actions, 2);  // one for the move, one at the end
}

// A press away from the knob takes effect only where the knob may stand. One at (50, 95) is 45
// from the centre, outside the radius of 39.5. With only the rim allowed, a press halfway out
// belongs neither to the rim nor to the centre and is ignored. A press that moves the knob sends
// one action at once, if continuous, and one on release.
TEST_F(CircularSliderMouseTest, APressElsewhereMovesTheKnobThereWhenThePlaceMayHoldIt)
{
    struct Case {
        const char *name;
        bool allowsCenter, allowsNonEdge, continuous;
        QPointF press;  // y up
        bool moves;
        double angle, distance;
        int actionsAfterRelease;
    } cases[] = {
        {"inside, anywhere allowed", true, true, true, {50, 50 + 18.25}, true, kPi / 2, 0.5, 2},
        {"outside the circle", true, true, true, {50, 95}, false, 0, 1, 0},
        {"rim only, near the rim", true, false, true, {50, 50 + 36.5}, true, kPi / 2, 1, 2},
        {"rim only, halfway", true, false, true, {50, 50 + 18.25}, false, 0, 1, 0},
        {"rim only, near the centre", true, false, true, {51, 51}, true, 0, 0, 2},
        {"near the centre, centre forbidden", false, true, true, {51, 51}, false, 0, 1, 0},
        {"not continuous: only the final action", true, true, false, {50, 50 + 18.25}, true, kPi / 2, 0.5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The slider is shared by the cases, so the limits are lifted before the knob goes back to
        // its start. That start, on the rim, is legal under each case's settings and is not moved
        // when they are applied.
        slider.setAllowsCenterPoint(true);
        slider.setAllowsNonEdgePositions(true);
        ASSERT_TRUE(slider.setAngle(0.0, 1.0));
        slider.setAllowsCenterPoint(c.allowsCenter);
        slider.setAllowsNonEdgePositions(c.allowsNonEdge);
        slider.setContinuous(c.continuous);
        actions = 0;
        QTest::mousePress(&slider, Qt::LeftButton, {}, pixel(c.press.x(), c.press.y()));
        EXPECT_EQ(slider.isBallHighlighted(), c.moves);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, pixel(c.press.x(), c.press.y()));
        // The tolerance covers pixel(), which cuts off fractions: 68.25 up becomes row 31, which
        // is 19 above the centre, and 19 / 36.5 is 0.52 instead of 0.5.
        EXPECT_NEAR(slider.angle(), c.angle, 0.03);
        EXPECT_NEAR(slider.distance(), c.distance, 0.03);
        EXPECT_EQ(actions, c.actionsAfterRelease);
    }
}

TEST_F(CircularSliderTest, OnAnInspectorSizedRimOnlySliderAClickHalfwayToTheRimGoesToTheRim)
{
    // 40 points square: the circle has radius 9.5 around (20, 20), so halfway out is within 6 points
    // of the rim; the knob waits at the bottom, out of the way.
    SSCircularSlider slider;
    slider.resize(40, 40);
    slider.setAllowsNonEdgePositions(false);
    ASSERT_TRUE(slider.setAngle(-kPi / 2, 1.0));
    // The click is 5 points above the centre, on the far side from the knob, so it counts as a
    // press elsewhere and not as a grab.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(20, 20 - 5));
    EXPECT_NEAR(slider.angle(), kPi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(slider.distance(), 1.0);
}

// While Option is held, the knob covers a tenth of the mouse's way, measured from where the mouse
// was when the key went down. From 60 to 100 is 40 points, so the knob goes 4 further, from 10 to
// 14 above the centre. Several of these points lie beyond the rim, so only the angle is compared.
TEST_F(CircularSliderMouseTest, OptionMovesTheKnobATenthAsFastFromWhereItWentDown)
{
    // The knob is grabbed at (86, 50); positions are shifted by the half point to its centre.
    const double knobX = 86.5;
    // Dragged up to 60, then Option goes down and the mouse goes on to 100: 4 points more.
    QTest::mousePress(&slider, Qt::LeftButton, {}, pixel(86, 50));
    move(pixel(86, 60));
    EXPECT_NEAR(slider.angle(), std::atan2(10.0, knobX - 50), 1e-9);
    move(pixel(86, 60), Qt::AltModifier);
    // Pressing Option without moving the mouse must not shift the knob: the anchor is taken here
    // and the way from it is still zero.
    EXPECT_NEAR(slider.angle(), std::atan2(10.0, knobX - 50), 1e-9);
    move(pixel(86, 100), Qt::AltModifier);
    EXPECT_NEAR(slider.angle(), std::atan2(14.0, knobX - 50), 1e-9);
    // Option let go: the knob follows the mouse again.
    move(pixel(86, 100));
    // The slow movement leaves nothing behind: the knob is back under the mouse, 50 above the
    // centre, and not 50 less the distance held back.
    EXPECT_NEAR(slider.angle(), std::atan2(50.0, knobX - 50), 1e-9);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, pixel(86, 100));

    // Held from the press on: the press point is the anchor.
    ASSERT_TRUE(slider.setAngle(0.0, 1.0));
    QTest::mousePress(&slider, Qt::LeftButton, Qt::AltModifier, pixel(86, 50));
    move(pixel(86, 100), Qt::AltModifier);
    // The mouse went up 50 points from the press, and a tenth of that is 5.
    EXPECT_NEAR(slider.angle(), std::atan2(5.0, knobX - 50), 1e-9);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::AltModifier, pixel(86, 100));
}

TEST_F(CircularSliderMouseTest, ShiftSnapsWhileDraggingWhenAsked)
{
    slider.setSnapBehavior(SSCircularSlider::SnapWhileShiftHeld);
    QTest::mousePress(&slider, Qt::LeftButton, {}, pixel(86, 50));
    move(pixel(86, 70));
    const double free = slider.angle();
    // The free angle is atan2(20, 36.5), about 0.50, so the knob is not on a mark before Shift is
    // pressed.
    EXPECT_GT(free, 0.4);
    move(pixel(86, 70), Qt::ShiftModifier);
    move(pixel(86, 71), Qt::ShiftModifier);
    // One point higher the free angle is about 29.9 degrees. That is nearer to 45 than to 0, so
    // the knob jumps to pi/4.
    EXPECT_NEAR(slider.angle(), kPi / 4, 1e-12);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::ShiftModifier, pixel(86, 71));
}

QImage drawn(SSCircularSlider &slider)
{
    QImage image(slider.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With DrawChildren alone the window background is not painted, so a pixel's alpha is the
    // coverage of what the slider itself draws.
    slider.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST_F(CircularSliderMouseTest, ADisabledSliderDrawsAtSixtyPercentWithTheLiteKnobAndIgnoresClicks)
{
    // Drawn before the slider is disabled, as the reference for the comparison.
    const QImage enabled = drawn(slider);
    slider.setEnabled(false);
    EXPECT_EQ(slider.effectiveTint(), int(SSCircularSlider::LiteTint));
    const QImage disabled = drawn(slider);
    // Every well covered point left of the knob: its coverage drops to 60 %.
    int checked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 40; ++x) {
            // Only columns below 40 are compared. The knob is at 86.5, so its change of picture
            // cannot disturb the result, and faint edge pixels under 120 are skipped because
            // rounding weighs more there.
            const int a = qAlpha(enabled.pixel(x, y));
            if (a < 120)
                continue;
            EXPECT_NEAR(qAlpha(disabled.pixel(x, y)), a * 0.6, 2.0) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 0);
    // The same spot moves the knob on an enabled slider and sends two actions, so an unchanged
    // angle and no actions show that the click was ignored.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, pixel(50, 50 + 18.25));
    EXPECT_NEAR(slider.angle(), 0.0, 1e-12);
    EXPECT_EQ(actions, 0);
}

// The HUD look wins over the disabled state, and the disabled state wins over the chosen
// appearance: a disabled slider is lite whether graphite or blue was set, but a disabled HUD
// slider keeps the HUD tint.
TEST_F(CircularSliderTest, TheKnobPictureFollowsTheLook)
{
    struct Case {
        bool hud;
        int appearance;
        bool enabled;
        bool highlighted;
        int tint;
    } cases[] = {
        {true, 0, true, false, SSCircularSlider::HUDTint},
        {true, 0, false, false, SSCircularSlider::HUDTint},
        {false, SSCircularSlider::GraphiteTint, false, false, SSCircularSlider::LiteTint},
        {false, SSCircularSlider::BlueTint, false, false, SSCircularSlider::LiteTint},
    };
    for (const Case &c : cases) {
        SSCircularSlider slider;
        slider.setHUDAppearance(c.hud);
        slider.setAppearance(c.appearance);
        slider.setEnabled(c.enabled);
        EXPECT_EQ(slider.effectiveTint(), c.tint);
    }
    // Copies of an image that share their data have the same cache key, so equal keys mean the
    // very picture registered under that name and not just one that looks alike.
    EXPECT_EQ(SSCircularSlider::knobImageWithTint(SSCircularSlider::HUDTint, true).cacheKey(),
              NamedImage::image(QStringLiteral("HUDSliderKnobRoundH")).cacheKey());
    EXPECT_EQ(SSCircularSlider::knobImageWithTint(SSCircularSlider::BlueTint, true).cacheKey(),
              NamedImage::image(QStringLiteral("SKnobDark")).cacheKey());
    EXPECT_EQ(SSCircularSlider::knobImageWithTint(SSCircularSlider::LiteTint, false).cacheKey(),
              NamedImage::image(QStringLiteral("SKnobLite")).cacheKey());
    SSCircularSlider slider;
    slider.setAppearance(-1);
    // A negative appearance is not kept but reads back as 0.
    EXPECT_EQ(slider.appearance(), 0);
}

}  // namespace
