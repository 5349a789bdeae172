// The inspector's slider, label, check box and radio button, stepper, segmented control and resize
// grip: each keeps its standard control's behaviour and signals and draws from its pictures; the
// traps of each (an empty range, a mixed check box, the stepper's half, the grip's minimum size).
#include "GoldenImage.h"
#include "HUDCheckbox.h"
#include "HUDLabel.h"
#include "HUDRadioButton.h"
#include "HUDResizeBox.h"
#include "HUDSegmentedControl.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTestSupport.h"
#include "HUDWindow.h"
#include "NamedImage.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

using namespace hudtest;

// ---- Slider

TEST_F(HUDControlTest, TheSlidersKnobSitsAlongTheBarAndAnEmptyRangeKeepsItAtTheLeft)
{
    // The knob sits at drawX plus the value's share of the range times barWidth. For the offset
    // range that is 5 + (30 − 10) / (50 − 10) × 100 = 55. With minimum = maximum the share would
    // be 0 / 0, so the knob has to stay at drawX, 3 in the fifth case.
    struct Case {
        const char *name;
        double drawX, value, minimum, maximum, barWidth, knobX;
    } cases[] = {
        {"at the minimum", 0, 0, 0, 1, 88, 0},      {"halfway", 0, 0.5, 0, 1, 88, 44},
        {"at the maximum", 0, 1, 0, 1, 88, 88},     {"an offset range", 5, 30, 10, 50, 100, 55},
        {"minimum = maximum", 3, 7, 7, 7, 80, 3},   {"minimum = maximum = 0", 0, 0, 0, 0, 80, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double x = HUDSlider::knobX(c.drawX, c.value, c.minimum, c.maximum, c.barWidth);
        // Checked apart from the position, so that a division by an empty range shows up as such
        // in the failure.
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_DOUBLE_EQ(x, c.knobX);
    }
    HUDSlider slider;
    slider.resize(100, 15);
    EXPECT_DOUBLE_EQ(slider.barWidth(), 88.0);  // the caps are 6 wide each
    // Equal ends are a valid range; reversed ones are refused, as the next test shows.
    ASSERT_TRUE(slider.setDoubleRange(5, 5));
    ASSERT_TRUE(slider.setDoubleValue(5));
    EXPECT_DOUBLE_EQ(slider.knobX(), 0.0);
    // Drawn: the knob's left edge at the bar's left end.
    const QImage image = drawn(slider);
    // The knob starts at column 0, but its first bright pixel is in column 1.
    EXPECT_EQ(extentOf(image, bright).left, 1);
}

TEST_F(HUDControlTest, TheSliderRefusesValuesThatAreNoNumbersAndKeepsValuesInItsRange)
{
    HUDSlider slider;
    ASSERT_TRUE(slider.setDoubleRange(0, 10));
    ASSERT_TRUE(slider.setDoubleValue(4));
    // Neither end of the range may be NaN or infinite, and the value may not either. The checks
    // after the loop show that a refused call leaves the earlier value and maximum as they were.
    for (double bad : {std::nan(""), double(INFINITY), double(-INFINITY)}) {
        EXPECT_FALSE(slider.setDoubleValue(bad));
        EXPECT_FALSE(slider.setDoubleRange(bad, 10));
        EXPECT_FALSE(slider.setDoubleRange(0, bad));
    }
    EXPECT_FALSE(slider.setDoubleRange(3, 2));
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 4);
    EXPECT_DOUBLE_EQ(slider.doubleMaximum(), 10);
    // A finite value outside the range is accepted and clamped, 12 to 10; the setter still returns
    // true.
    ASSERT_TRUE(slider.setDoubleValue(12));
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 10);
    // Narrowing the range pulls the value along: 10 no longer fits in 0 to 8.
    ASSERT_TRUE(slider.setDoubleRange(0, 8));
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 8);
}

TEST_F(HUDControlTest, TheSliderFollowsTheMouseWhereItsKnobIsDrawnAndSendsItsSignals)
{
    HUDSlider slider;
    slider.resize(100, 15);
    ASSERT_TRUE(slider.setDoubleRange(0, 8));
    // 2 / 8 of the 88 point bar gives 22.
    ASSERT_TRUE(slider.setDoubleValue(2));  // knob at 22
    QSignalSpy activated(&slider, &HUDSlider::activated);
    QSignalSpy moved(&slider, &QSlider::sliderMoved);
    QSignalSpy released(&slider, &QSlider::sliderReleased);
    // Grabbed on the knob, 3 points into it, and dragged 22 points: a quarter of the bar.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(25, 6));
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 2);
    // The grab offset is kept during the drag: 47 − 3 puts the knob at 44, and 44 / 88 × 8 = 4.
    // Without it the knob would jump on the first move.
    QTest::mouseMove(&slider, QPoint(47, 6));
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 4);
    EXPECT_DOUBLE_EQ(slider.knobX(), 44);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(47, 6));
    // The whole drag counts as one activation, while the number of sliderMoved signals may depend
    // on how many move events arrive.
    EXPECT_EQ(activated.count(), 1);
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(released.count(), 1);
    // A press on the bar brings the knob's middle under the mouse.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(88 + 5, 6));
    // The knob now begins at 44, so 93 lies well clear of it and counts as a press on the bar. Its
    // middle is 5.5 from its left edge, which puts that edge at 87.5 and the value at about 7.95.
    EXPECT_NEAR(slider.doubleValue(), 8 * (88 + 5 - 5.5) / 88, 1e-9);
    // The keyboard steps a hundredth of the range.
    ASSERT_TRUE(slider.setDoubleValue(4));
    slider.setFocus();
    QTest::keyClick(&slider, Qt::Key_Right);
    // A hundredth of 0 to 8 is 0.08; a step in whole numbers would not land here.
    EXPECT_NEAR(slider.doubleValue(), 4.08, 1e-9);
}

// ---- Label

TEST_F(HUDControlTest, TheLabelIsDrawnInWhiteOverABlackCopyOnePointLower)
{
    HUDLabel label(QStringLiteral("Opacity"));
    label.resize(60, 20);
    const QImage image = drawn(label);
    const Extent white = extentOf(image, bright);
    // The alpha test leaves out the empty background, whose red is also 0, and the faint edges of
    // the smoothed glyphs.
    const Extent black = extentOf(image, [](QRgb p) { return qAlpha(p) > 200 && qRed(p) < 40; });
    // An extent that found no pixel holds −1. Without this stop a label drawn without white could
    // still pass the comparison below.
    ASSERT_GE(white.bottom, 0);
    EXPECT_EQ(black.bottom, white.bottom + 1);
}

// ---- Check box and radio button

TEST_F(HUDControlTest, AClickOnAMixedCheckBoxTurnsItOnAndClicksNeverMakeItMixed)
{
    HUDCheckbox box(QStringLiteral("Constrain"));
    box.resize(box.sizeHint());
    QSignalSpy changed(&box, &QCheckBox::stateChanged);
    // In Qt this also makes the box tristate, and a plain tristate QCheckBox passes through the
    // mixed state as it is clicked. The steps below hold HUDCheckbox to on and off alone.
    box.setCheckState(Qt::PartiallyChecked);
    struct Step {
        Qt::CheckState after;
    } steps[] = {{Qt::Checked}, {Qt::Unchecked}, {Qt::Checked}, {Qt::Unchecked}};
    for (const Step &step : steps) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 3, box.height() / 2));  // on the title too
        EXPECT_EQ(box.checkState(), step.after);
    }
    // One change from setCheckState above and one from each of the four clicks.
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(HUDControlTest, CheckBoxesAndRadioButtonsDrawTheirStatesPicture)
{
    struct Case {
        const char *name;
        // −1 is mixed, 0 off and 1 on, the numbers checkboxImage takes; the loop turns them into
        // Qt's check states for the box itself.
        int state;
        bool pressed;
        const char *picture;
    } cases[] = {
        {"off", 0, false, "HUDCheckbox0N"}, {"off, pressed", 0, true, "HUDCheckbox0H"}, {"on", 1, false, "HUDCheckbox1N"},
        {"on, pressed", 1, true, "HUDCheckbox1H"}, {"mixed", -1, false, "HUDCheckboxMN"}, {"mixed, pressed", -1, true, "HUDCheckboxMH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HUDCheckbox box;
        box.resize(16, 16);
        box.setCheckState(c.state < 0 ? Qt::PartiallyChecked : (c.state ? Qt::Checked : Qt::Unchecked));
        box.setDown(c.pressed);
        // QImage's == is false for images of different formats, so the picture is brought to
        // ARGB32 before it is compared with the drawn pixels.
        const QImage picture = NamedImage::image(QString::fromLatin1(c.picture)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        // Equal cache keys mean the same shared image, not merely equal pixels. The picture is
        // looked up again by name because a converted image may have a key of its own.
        EXPECT_EQ(HUDCheckbox::checkboxImage(c.state, c.pressed).cacheKey(), NamedImage::image(QString::fromLatin1(c.picture)).cacheKey());
        // At (2, h − 2): 12 high, so from row 2.
        const QImage image = drawn(box);
        EXPECT_EQ(image.copy(2, 2, 12, 12), picture);
    }
    HUDRadioButton radio;
    radio.resize(16, 16);
    radio.setChecked(true);
    EXPECT_EQ(drawn(radio).copy(2, 2, 12, 12), NamedImage::image(QStringLiteral("HUDRadioButton1N")).convertToFormat(QImage::Format_ARGB32));
}

// ---- Stepper

TEST_F(HUDControlTest, TheSteppersHalfIsChosenInItsYUpCell)
{
    // Y grows upwards here, so the larger values are the top half. The border is cellY + height /
    // 2 and belongs to the top: in a cell at 0, 22 high, 11 is top and 10.9 bottom. In the cell at
    // 10 the border moves to 21, which makes 15 bottom.
    struct Case {
        double cellY, height, mouseY;
        HUDStepper::Half half;
    } cases[] = {
        {0, 22, 5, HUDStepper::BottomHalf},  {0, 22, 16, HUDStepper::TopHalf}, {0, 22, 11, HUDStepper::TopHalf},
        {0, 22, 10.9, HUDStepper::BottomHalf}, {10, 22, 15, HUDStepper::BottomHalf}, {10, 22, 25, HUDStepper::TopHalf},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HUDStepper::halfForPoint(c.cellY, c.height, c.mouseY), c.half) << c.cellY << " " << c.mouseY;
}

TEST_F(HUDControlTest, TheStepperStepsAndDrawsTheHalfUnderTheLiveMouse)
{
    // The stepper needs a window on screen, because the half it draws follows the real cursor and
    // not just the events sent to it.
    QWidget window;
    window.resize(40, 40);
    auto *stepper = new HUDStepper(&window);
    stepper->setGeometry(10, 10, 11, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(stepper->setRange(0, 3));
    ASSERT_TRUE(stepper->setValue(1));
    QSignalSpy activated(stepper, &HUDStepper::activated);
    struct Case {
        const char *name;
        // The opposite direction to halfForPoint: 4 from the top of a 22 high stepper is 18 from
        // its bottom, hence the top half.
        int y;  // in the stepper, y down
        double after;
        const char *picture;
    } cases[] = {
        {"top half", 4, 2, "HUDStepperT"},
        {"top again", 6, 3, "HUDStepperT"},
        {"past the maximum", 6, 3, "HUDStepperT"},
        {"bottom half", 18, 2, "HUDStepperB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QTest's press does not serve as the cursor's position, so the cursor is put on the same
        // point first.
        QCursor::setPos(stepper->mapToGlobal(QPoint(5, c.y)));
        QTest::mousePress(stepper, Qt::LeftButton, {}, QPoint(5, c.y));
        // Read before the release: the step is taken on the press.
        EXPECT_DOUBLE_EQ(stepper->value(), c.after);
        // While held, the picture is the half the mouse is over now.
        EXPECT_EQ(drawn(*stepper), NamedImage::image(QString::fromLatin1(c.picture)).convertToFormat(QImage::Format_ARGB32));
        QTest::mouseRelease(stepper, Qt::LeftButton, {}, QPoint(5, c.y));
    }
    // The press at the maximum changes no value but still sends the signal, so all four presses
    // count.
    EXPECT_EQ(activated.count(), 4);
    EXPECT_EQ(drawn(*stepper), NamedImage::image(QStringLiteral("HUDStepper0")).convertToFormat(QImage::Format_ARGB32));
    stepper->setValueWraps(true);
    // The value is 2 here: the first step reaches the maximum 3, and the second wraps round to the
    // minimum 0.
    stepper->step(1);
    stepper->step(1);
    EXPECT_DOUBLE_EQ(stepper->value(), 0);
    EXPECT_FALSE(stepper->setValue(std::nan("")));
    EXPECT_FALSE(stepper->setIncrement(INFINITY));
    EXPECT_DOUBLE_EQ(stepper->value(), 0);
}

// ---- Segmented control

TEST_F(HUDControlTest, SegmentsShareTheWidthInWholePointsAndOnlyTheFirstHasALeftCap)
{
    // Division rounds down: 100 / 3 gives 33 and leaves one point over. A control with no segments
    // gets 0 instead of a division by zero.
    struct Case {
        int width, count, segment;
    } cases[] = {{100, 3, 33}, {50, 4, 12}, {90, 2, 45}, {10, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(HUDSegmentedControl::segmentWidth(c.width, c.count), c.segment) << c.width << "/" << c.count;

    // The arguments are the segment's index, the number of segments and whether it is selected. A
    // segment that is not the last ends in a divider, the last one in the right cap.
    EXPECT_FALSE(HUDSegmentedControl::segmentImages(0, 3, false).left.isNull());
    EXPECT_TRUE(HUDSegmentedControl::segmentImages(1, 3, false).left.isNull());
    EXPECT_EQ(HUDSegmentedControl::segmentImages(1, 3, false).end.cacheKey(),
              NamedImage::image(QStringLiteral("HUDSegmentedControlDivider")).cacheKey());
    EXPECT_EQ(HUDSegmentedControl::segmentImages(2, 3, true).end.cacheKey(),
              NamedImage::image(QStringLiteral("HUDSegmentedControlRight1")).cacheKey());

    HUDSegmentedControl control;
    for (const char *label : {"Left", "Centre", "Right"})
        control.addTab(QString::fromLatin1(label));
    control.resize(100, 21);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    EXPECT_EQ(control.tabRect(1), QRect(33, 0, 33, 21));
    // Made after the tabs are added, since QTabBar also sends currentChanged when its first tab
    // becomes current.
    QSignalSpy changed(&control, &QTabBar::currentChanged);
    // With segments 33 wide the third covers 66 to 98, so 80 falls inside it.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_EQ(control.currentIndex(), 2);
    EXPECT_EQ(changed.count(), 1);
}

// ---- Resize grip

TEST_F(HUDControlTest, TheResizeGripStopsAtItsMinimumWithTheTopLeftCornerFixedAndStoresTheSize)
{
    // The new size is start plus the mouse's travel since the press, with each side held to its
    // own minimum, 495 by 148. In the last case the width goes to 600 − 20 = 580 freely, while the
    // height, 300 − 200 = 100, is raised to 148.
    struct Case {
        QSize start;
        QPoint press, mouse;
        QSize size;
    } cases[] = {
        {{600, 300}, {600, 300}, {650, 340}, {650, 340}},
        {{600, 300}, {600, 300}, {100, 100}, {495, 148}},
        {{600, 300}, {600, 300}, {580, 100}, {580, 148}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HUDResizeBox::resizedSize(c.start, c.press, c.mouse), c.size);

    TempHome home;
    // The standard defaults are shared, so they are reset before the sizes are stored and again at
    // the end, to keep this test apart from others.
    UserDefaults::resetStandardUserDefaults();
    HUDWindow window;
    window.setGeometry(100, 80, 600, 300);
    auto *grip = new HUDResizeBox(&window);
    grip->move(600 - 16, 300 - 16);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint at(8, 8);
    QTest::mousePress(grip, Qt::LeftButton, {}, at);
    // The size asked for goes 540 × 240, 480 × 180, 420 × 120, 360 × 60: the width meets its
    // minimum at the second move and the height at the third, and further moves must not shift the
    // window.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(grip, at - QPoint(60, 60) * step);
    EXPECT_EQ(window.geometry(), QRect(100, 80, 495, 148));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, at - QPoint(240, 240));
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("ASFontPreviewWindowWidth")), 495);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("ASFontPreviewWindowHeight")), 148);
    UserDefaults::resetStandardUserDefaults();
}

}  // namespace
