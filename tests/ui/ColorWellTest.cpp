// The colour well: the chooser is asked through its presenter with the colour shown, a user's colour
// sends activated() once and only when it changes something, and colours travel in and out as
// "application/x-color".
#include "ColorWell.h"

#include <QApplication>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds the answers of the two events apart, so that a test can tell a drag refused on entering
// from one refused on dropping.
struct DropResult {
    bool entered = false;
    bool dropped = false;
};

// Plays a whole drag in one call: the enter goes first, as in a real drag, and the drop is sent
// whatever the enter answered. The data is only borrowed, so it stays with the caller and must
// outlive the call.
DropResult dropOn(ColorWell &well, QMimeData &data)
{
    // The centre comes from the well's present size, which is why the tests resize a well before
    // they drop on it.
    const QPointF centre(well.width() / 2.0, well.height() / 2.0);
    QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&well, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&well, &drop);
    // sendEvent() returns after delivery, so both events on the stack already carry their answers
    // here.
    return {enter.isAccepted(), drop.isAccepted()};
}

TEST(ColorWell, AClickAsksTheChooserWithTheShownColourAndSendsOnlyRealChanges)
{
    ColorWell well;
    well.resize(44, 22);
    well.setColor(QColor(10, 20, 30));
    QSignalSpy activated(&well, &ColorWell::activated);
    ScriptedColorChoices choices;
    // The answers are used in the order they are queued, one for each click below.
    choices.answer(QColor(200, 0, 0));
    choices.answer(QColor());            // Cancel
    choices.answer(QColor(200, 0, 0));   // the colour already shown

    const struct {
        QColor shownBefore;
        QColor after;
        int activations;
    } steps[] = {
        {QColor(10, 20, 30), QColor(200, 0, 0), 1},
        {QColor(200, 0, 0), QColor(200, 0, 0), 1},
        {QColor(200, 0, 0), QColor(200, 0, 0), 1},
    };
    // The well and the spy are shared by the steps, so activations is a running total: the first
    // click raises it to 1, and both Cancel and the repeated red leave it there.
    for (const auto &step : steps) {
        QTest::mouseClick(&well, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        EXPECT_EQ(choices.shown().last(), step.shownBefore);
        EXPECT_EQ(well.color(), step.after);
        EXPECT_EQ(activated.count(), step.activations);
    }
    // Three asks for three clicks show that the two steps without a signal did reach the chooser.
    ASSERT_EQ(choices.shown().size(), 3);

    // The program's own filling never sends, and an invalid colour is refused.
    EXPECT_TRUE(well.setColor(Qt::blue));
    // The refusal must leave the blue of the line before in place, not an invalid colour.
    EXPECT_FALSE(well.setColor(QColor()));
    EXPECT_EQ(well.color(), QColor(Qt::blue));
    EXPECT_EQ(activated.count(), 1);
}

TEST(ColorWell, SpaceAsksAndADisabledWellAsksNothingAndTakesNoDrop)
{
    ColorWell well;
    well.resize(44, 22);
    ScriptedColorChoices choices;
    QTest::keyClick(&well, Qt::Key_Space);
    EXPECT_EQ(choices.shown().size(), 1);

    well.setEnabled(false);
    QTest::mouseClick(&well, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClick(&well, Qt::Key_Space);
    // The total is still the one ask from the Space key before the well was disabled.
    EXPECT_EQ(choices.shown().size(), 1);
    QMimeData red;
    red.setColorData(QColor(Qt::red));
    // Red is proper colour data, so the refusal can only come from the disabled state.
    EXPECT_FALSE(dropOn(well, red).dropped);
    // Black is what a new well shows, as nothing here has set another colour.
    EXPECT_EQ(well.color(), QColor(Qt::black));
}

TEST(ColorWell, DropsTakeColoursOnlyAndSendWhenTheColourChanges)
{
    const auto colourData = [](const QColor &c) {
        auto data = std::make_unique<QMimeData>();
        data->setColorData(c);
        return data;
    };
    auto textOnly = std::make_unique<QMimeData>();
    textOnly->setText(QStringLiteral("#ff0000"));  // a colour's name is not a colour drag
    auto notAColour = std::make_unique<QMimeData>();
    // The type is right but the contents are not, so a check of the format alone would let this
    // through. The length is given by hand: two control bytes and seven letters make 9.
    notAColour->setData(QStringLiteral("application/x-color"), QByteArray("\x01\x02garbage", 9));
    const auto green = colourData(QColor(0, 255, 0, 128));
    const auto greenAgain = colourData(QColor(0, 255, 0, 128));

    ColorWell well;
    well.resize(44, 22);
    QSignalSpy activated(&well, &ColorWell::activated);
    const struct {
        const char *name;
        QMimeData *data;
        bool taken;
        QColor after;
        // Signals counted since the start of the loop, not for this case alone.
        int activations;
    } cases[] = {
        {"text only", textOnly.get(), false, Qt::black, 0},
        {"bytes under the colour type", notAColour.get(), false, Qt::black, 0},
        {"a half-transparent green", green.get(), true, QColor(0, 255, 0, 128), 1},
        {"the same green again", greenAgain.get(), true, QColor(0, 255, 0, 128), 1},
    };
    // The order of the cases matters because one well goes through them all: the last drop is
    // accepted like the third, yet sends nothing since the well is already that green.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DropResult result = dropOn(well, *c.data);
        EXPECT_EQ(result.entered, c.taken);
        EXPECT_EQ(result.dropped, c.taken);
        EXPECT_EQ(well.color(), c.after);
        EXPECT_EQ(activated.count(), c.activations);
    }
}

TEST(ColorWell, WhatADragCarriesIsTheColourWithItsAlpha)
{
    ColorWell well;
    well.setColor(QColor(12, 34, 56, 78));
    // The caller owns what makeDragData() returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(well.makeDragData());
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-color")));
    EXPECT_EQ(ColorWell::colorFromMimeData(data.get()), QColor(12, 34, 56, 78));
    // The text puts alpha first, as #AARRGGBB: 78 is 4e, 12 is 0c, 34 is 22 and 56 is 38.
    EXPECT_EQ(data->text(), QStringLiteral("#4e0c2238"));

    // Another well takes it as it is.
    ColorWell other;
    other.resize(44, 22);
    EXPECT_TRUE(dropOn(other, *data).dropped);
    EXPECT_EQ(other.color(), QColor(12, 34, 56, 78));
}

TEST(ColorWell, TheDefaultChooserIsTheColourDialogAndItsOkAnswers)
{
    // The presenter is shared by all wells, so the previous one is kept here and put back at the
    // end; the empty one selects the default chooser.
    ColorWell::Presenter before = ColorWell::setPresenter({});
    QWidget window;
    auto *well = new ColorWell(&window);
    well->setColor(QColor(1, 2, 3));
    QSignalSpy activated(well, &ColorWell::activated);
    well->activate();
    // The dialog is looked up below the window, so it has to be parented to the window or to
    // something inside it.
    QColorDialog *dialog = window.findChild<QColorDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->currentColor(), QColor(1, 2, 3));
    EXPECT_TRUE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    dialog->setCurrentColor(QColor(90, 80, 70));
    dialog->accept();
    EXPECT_EQ(well->color(), QColor(90, 80, 70));
    EXPECT_EQ(activated.count(), 1);

    // Cancel leaves the colour.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first dialog goes away by deferred deletion, which was just carried out by hand as no
    // event loop runs here. Were it still there, the next findChild() could return the old dialog
    // instead of the new one.
    ASSERT_EQ(window.findChild<QColorDialog *>(), nullptr);
    well->activate();
    dialog = window.findChild<QColorDialog *>();
    ASSERT_NE(dialog, nullptr);
    // A colour unlike the well's is picked before the reject, so that one leaking through would
    // show.
    dialog->setCurrentColor(QColor(5, 5, 5));
    dialog->reject();
    EXPECT_EQ(well->color(), QColor(90, 80, 70));
    EXPECT_EQ(activated.count(), 1);
    ColorWell::setPresenter(before);
}

}  // namespace
