// The double-valued slider keeps values that are no whole step of its thumb, and only the user's
// moves send its action.
#include "ASDoubleSlider.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// Checks a slider that holds a double beside its whole-numbered thumb. Values set by code are
// limited to the range and kept exactly, without sending the action. Key presses change the value
// and send the action once each, which this helper counts into a variable that must outlive the
// slider's use.
void countActivations(ASDoubleSlider &slider, int &count)
{
    QObject::connect(&slider, &ASDoubleSlider::activated, &slider, [&count] { ++count; });
}

// sendEvent delivers the key before it returns, so the caller can check the result at once.
void press(QWidget &widget, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(DoubleSlider, KeepsTheExactValueThatItWasGivenAndSendsNoAction)
{
    ASDoubleSlider slider;
    slider.setDoubleRange(1.9, 10.0);
    int activated = 0;
    countActivations(slider, activated);
    struct Case { double given; double kept; };
    // The last two cases lie outside the range: 0.5 is raised to 1.9 and 12.0 lowered to 10.0.
    const Case cases[] = {{9.7865, 9.7865}, {9.538, 9.538}, {5.9000000000000146, 5.9000000000000146},
                          {0.5, 1.9}, {12.0, 10.0}};
    for (const Case &c : cases) {
        slider.setDoubleValue(c.given);
        EXPECT_EQ(slider.doubleValue(), c.kept) << c.given;
    }
    EXPECT_EQ(activated, 0);
}

TEST(DoubleSlider, AMoveByTheUserReplacesTheValueAndSendsTheAction)
{
    ASDoubleSlider slider;
    slider.setDoubleRange(1.9, 10.0);
    slider.setDoubleValue(6.0);
    int activated = 0;
    countActivations(slider, activated);
    press(slider, Qt::Key_Right);
    EXPECT_EQ(activated, 1);
    // One arrow key moves the value by 0.001 from the exact 6.0.
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 6.001);
    press(slider, Qt::Key_End);
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(slider.doubleValue(), 10.0);
}

} // namespace
