// The interface services the windows are built from: the two-picture button, the control bar and
// the progress sheet.
#include "ControlBar.h"
#include "EventLoop.h"
#include "ImageButton.h"
#include "ProgressWindow.h"
#include "VLProgressWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QTest>
#include <QProgressBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every case starts from a fresh button, so no result depends on the case before it.
TEST(ImageButton, TakesOneOrTwoPictureNames)
{
    struct Case {
        const char *names;
        bool accepted;
    } cases[] = {
        {"Knob|Knob1", true},
        {"Knob", true},  // its pressed look is the picture darkened
        {"", false},
        {"Knob|Knob1|Knob2", false},
        {"NoSuchPicture|Knob1", true},  // a missing picture draws as a plain button
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names);
        ImageButton button;
        // A valid pair is set first so that a refusal can be seen: after "" or three names the
        // setter must return false and the getter must still give "Knob2|Knob3".
        button.setComponentImageString(QStringLiteral("Knob2|Knob3"));
        EXPECT_EQ(button.setComponentImageString(QLatin1String(c.names)), c.accepted);
        EXPECT_EQ(button.componentImageString(), c.accepted ? QLatin1String(c.names) : QLatin1String("Knob2|Knob3"));
    }
}

TEST(ImageButton, ThePressedPictureShowsWhileHeldDown)
{
    QImage normal(10, 10, QImage::Format_ARGB32);
    normal.fill(Qt::red);
    QImage pressed(10, 10, QImage::Format_ARGB32);
    pressed.fill(Qt::blue);
    ImageButton button;
    button.setNormalImage(normal, pressed);
    button.resize(10, 10);
    // grab() renders the button without a shown window, and the sample at (5, 5) is the middle of
    // the 10 by 10 picture, away from anything drawn at the edges.
    EXPECT_EQ(button.grab().toImage().pixelColor(5, 5), QColor(Qt::red));
    button.setDown(true);
    EXPECT_EQ(button.grab().toImage().pixelColor(5, 5), QColor(Qt::blue));
}

TEST(ControlBar, ItsPictureIsStretchedAcrossTheBar)
{
    ControlBar bar;
    bar.resize(200, 30);
    // The picture is 2 pixels wide and the bar 200, so the pixel at x = 198 has this colour only
    // if the picture is carried far past its own width.
    QImage picture(2, 30, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 10));
    bar.setBarImage(picture);
    const QImage shown = bar.grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 15), QColor(10, 200, 10));
    EXPECT_EQ(shown.pixelColor(198, 15), QColor(10, 200, 10));
}

TEST(ProgressWindow, ShowsOnItsWindowUntilEndedAndKeepsItsValueInRange)
{
    QMainWindow window;
    window.show();
    // The QPointer turns null when the object is destroyed, which is how the end of the test sees
    // that the progress window is gone.
    QPointer<ProgressWindow> progress = ProgressWindow::startProgressWindow(QStringLiteral("Exporting"), 4.0, &window);
    ASSERT_TRUE(progress);
    ASSERT_TRUE(progress->dialog());
    EXPECT_TRUE(progress->dialog()->isVisible());
    EXPECT_EQ(progress->dialog()->windowModality(), Qt::WindowModal);
    progress->setMessage(QStringLiteral("Page 2"));
    EXPECT_EQ(progress->message(), QStringLiteral("Page 2"));
    progress->setValue(2.0);
    EXPECT_EQ(progress->dialog()->value(), 5000);  // half way
    // 9.0 lies above the maximum of 4.0 and is held at 4.0. Lowering the maximum to 2.0 afterwards
    // must pull the stored value down with it.
    progress->setValue(9.0);
    EXPECT_EQ(progress->value(), 4.0);
    progress->setMaxValue(2.0);
    EXPECT_EQ(progress->value(), 2.0);
    progress->setIndeterminate(true);
    // Qt shows a progress bar whose minimum and maximum are both 0 as busy, without a value.
    EXPECT_EQ(progress->dialog()->maximum(), 0);
    progress->endProgressWindow();
    // Pending events run before the check so that a deletion left to the event loop has taken
    // place.
    eventloop::runPendingEvents();
    EXPECT_FALSE(progress);
}

// Counts the paints of a widget and whether anything posted to the event loop ran meanwhile.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the bar still paints itself while it is being
        // counted.
        return false;
    }
};

TEST(VLProgressWindow, EveryChangePaintsTheSheetAtOnceWithoutRunningTheEventLoop)
{
    QMainWindow window;
    window.show();
    // A window gets paint events only once it is exposed, so the counts below would mean nothing
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<VLProgressWindow> progress = VLProgressWindow::startProgressWindowWithTitle(QStringLiteral(" "), 10.0, &window);
    ASSERT_TRUE(progress);
    // Work the caller queued while it works must wait until the caller is done.
    bool deferredRan = false;
    // A zero timer fires as soon as the event loop runs, so the flag gives away any change below
    // that processes events to get itself painted.
    QTimer::singleShot(0, &window, [&deferredRan] { deferredRan = true; });
    ASSERT_NE(progress->window(), nullptr);
    EXPECT_TRUE(progress->window()->isVisible());
    EXPECT_EQ(progress->window()->windowModality(), Qt::WindowModal);
    auto *bar = progress->window()->findChild<QProgressBar *>();
    ASSERT_NE(bar, nullptr);
    PaintCounter counter;
    // The filter goes in once the sheet is up, and each step compares with the count just before
    // it, so paints from opening the sheet do not count.
    bar->installEventFilter(&counter);

    struct Step {
        const char *name;
        std::function<void(VLProgressWindow &)> change;
        // A negative value means the bar's value is not compared, as a busy bar has none worth
        // checking.
        int barValue;
        int barMaximum;
    };
    // The steps build on each other and must keep their order. The sheet starts with a maximum of
    // 10.0 and "new maximum" makes it 4.0, so 1.0 becomes 1.0 / 4.0 * 10000 = 2500.
    const Step steps[] = {
        {"message", [](VLProgressWindow &p) { p.setMessage(QStringLiteral("Exporting album...")); }, 0, 10000},
        {"indeterminate", [](VLProgressWindow &p) { p.setIndeterminate(true); }, -1, 0},
        {"determinate again", [](VLProgressWindow &p) { p.setIndeterminate(false); }, 0, 10000},
        {"new maximum", [](VLProgressWindow &p) { p.setMaxValue(4.0); }, 0, 10000},
        {"first item", [](VLProgressWindow &p) { p.setValue(1.0); }, 2500, 10000},
        {"last item", [](VLProgressWindow &p) { p.setValue(4.0); }, 10000, 10000},
    };
    for (const Step &step : steps) {
        const int before = counter.paints;
        step.change(*progress);
        // Nothing here runs the event loop between the two counts, so a higher count means the
        // paint happened inside the change itself.
        EXPECT_GT(counter.paints, before) << step.name;
        if (step.barValue >= 0) {
            EXPECT_EQ(bar->value(), step.barValue) << step.name;
        }
        EXPECT_EQ(bar->maximum(), step.barMaximum) << step.name;
    }
    EXPECT_EQ(progress->message(), QStringLiteral("Exporting album..."));
    EXPECT_FALSE(deferredRan);

    progress->endProgressWindow();
    // Now the loop may run: the queued timer fires and the ended sheet goes away.
    eventloop::runPendingEvents();
    EXPECT_FALSE(progress);
    EXPECT_TRUE(deferredRan);
}

TEST(VLProgressWindow, AMaximumOfZeroStartsWithABarWithoutValue)
{
    QMainWindow window;
    window.show();
    // A plain pointer will do, as the object is not touched after endProgressWindow().
    VLProgressWindow *progress = VLProgressWindow::startProgressWindowWithTitle(QStringLiteral(" "), 0.0, &window);
    EXPECT_TRUE(progress->isIndeterminate());
    EXPECT_EQ(progress->window()->findChild<QProgressBar *>()->maximum(), 0);
    progress->endProgressWindow();
}

}  // namespace
