/*
 * Checks which action name a key press gives, how held modifiers are read, and how a mouse gesture
 * becomes a single undo step. The keys are a table run through one parameterised test. The tracker
 * tests turn grouping by event off, so groupingLevel() counts just the groups that the tracker or
 * the test opened. A tracker opens its group when it is made, its drags register undo steps inside
 * that group, and a release, a cancel or its destruction closes it. The handlers capture locals by
 * reference, so those locals are declared before the tracker and outlive it.
 */
#include "KeyBindings.h"
#include "MouseTracker.h"
#include "UndoManager.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *action;  // null: no binding
};

// Empty because the test needs no shared state; it just ties the suite to its parameter type.
class KeyBindingTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyBindingTest, KeyGivesItsAction)
{
    const KeyCase &c = GetParam();
    const QString action = KeyBindings::actionForKey(c.key, c.modifiers);
    // A key without a binding must give a null QString, which is stricter than an empty one:
    // isNull() is false for "".
    if (c.action)
        EXPECT_EQ(action, QString::fromLatin1(c.action));
    else
        EXPECT_TRUE(action.isNull()) << action.toStdString();
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// KeypadModifier must not hide a binding, as KeypadDown and Enter show, while Ctrl or Alt with an
// arrow must give no action so that the combination stays free for shortcuts.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyBindingTest,
    ::testing::Values(KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, "moveLeft:"},
                      KeyCase{"Up", Qt::Key_Up, Qt::NoModifier, "moveUp:"},
                      KeyCase{"KeypadDown", Qt::Key_Down, Qt::KeypadModifier, "moveDown:"},
                      KeyCase{"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, "moveRightAndModifySelection:"},
                      KeyCase{"ShiftDown", Qt::Key_Down, Qt::ShiftModifier, "moveDownAndModifySelection:"},
                      KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, "deleteBackward:"},
                      KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, "deleteForward:"},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, "cancelOperation:"},
                      KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, "insertNewline:"},
                      KeyCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier, "insertNewline:"},
                      KeyCase{"CtrlLeftIsAShortcut", Qt::Key_Left, Qt::ControlModifier, nullptr},
                      KeyCase{"AltUpIsAShortcut", Qt::Key_Up, Qt::AltModifier, nullptr},
                      KeyCase{"LetterIsText", Qt::Key_A, Qt::NoModifier, nullptr}));

TEST(KeyModifiersTest, CommandIsCtrlAndOptionIsAltWithShiftCtrlForDrags)
{
    EXPECT_TRUE(KeyBindings::commandHeld(Qt::ControlModifier));
    EXPECT_FALSE(KeyBindings::commandHeld(Qt::MetaModifier));
    EXPECT_TRUE(KeyBindings::optionHeld(Qt::AltModifier));
    // Shift with Ctrl stands for option during a drag but not elsewhere, and both keys are needed:
    // either one alone gives false below.
    EXPECT_FALSE(KeyBindings::optionHeld(Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_TRUE(KeyBindings::optionHeldForDrag(Qt::AltModifier));
    EXPECT_TRUE(KeyBindings::optionHeldForDrag(Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_FALSE(KeyBindings::optionHeldForDrag(Qt::ShiftModifier));
    EXPECT_FALSE(KeyBindings::optionHeldForDrag(Qt::ControlModifier));
}

TEST(MouseTrackerTest, AGestureIsOneUndoStepClosedAfterItsReleaseStep)
{
    UndoManager undo;
    // With grouping by event on, the manager could open groups of its own and the levels checked
    // below would not be the tracker's alone.
    undo.setGroupsByEvent(false);
    int value = 0;
    QList<QPointF> seen;
    {
        MouseTracker tracker(
            &undo,
            [&](const MouseTracker::Event &e) {
                seen.append(e.position);
                // Each drag remembers the value it found: the first stores 0 and leaves 1, the
                // second stores 1 and leaves 2. Undone in reverse they restore 1 and then 0; in
                // forward order the value would end at 1.
                const int old = value++;
                undo.registerUndo(&value, [&value, old] { value = old; });
            },
            [&](const MouseTracker::Event &e) {
                seen.append(e.position);
                // The group must still be open here, so that the action name set next belongs to
                // the gesture's undo step.
                EXPECT_EQ(undo.groupingLevel(), 1) << "the release runs inside the gesture's group";
                undo.setActionName(QStringLiteral("Move"));
            });
        EXPECT_TRUE(tracker.isActive());
        tracker.mouseDragged({QPointF(1, 1), Qt::NoModifier});
        tracker.mouseDragged({QPointF(2, 2), Qt::NoModifier});
        tracker.mouseUp({QPointF(3, 3), Qt::NoModifier});
        EXPECT_FALSE(tracker.isActive());
        // A drag after the release has to be ignored: (9, 9) must not turn up in seen, nor add an
        // undo step outside the closed group.
        tracker.mouseDragged({QPointF(9, 9), Qt::NoModifier});
    }
    EXPECT_EQ(seen, (QList<QPointF>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(undo.groupingLevel(), 0);
    // Two drags registered two undo operations, yet they count as one step because they share the
    // gesture's group.
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move"));
    undo.undo();
    EXPECT_EQ(value, 0);
}

TEST(MouseTrackerTest, CancellingOrGoingAwayClosesTheGroupWithoutTheReleaseStep)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    bool released = false;
    {
        MouseTracker cancelled(&undo, {}, [&](const MouseTracker::Event &) { released = true; });
        cancelled.cancel();
        // A release that arrives after cancel() must neither run the release handler nor close a
        // group again.
        cancelled.mouseUp({QPointF(), Qt::NoModifier});
    }
    EXPECT_EQ(undo.groupingLevel(), 0);
    {
        // This tracker gets neither a release nor a cancel, so leaving the scope is what has to
        // close its group.
        MouseTracker forgotten(&undo, {}, [&](const MouseTracker::Event &) { released = true; });
        EXPECT_EQ(undo.groupingLevel(), 1);
    }
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_FALSE(released);
}

TEST(MouseTrackerTest, AnUndoDuringTheGestureClosesItsGroupAndTheTrackerClosesNoOtherGroup)
{
    UndoManager undo;
    undo.setGroupsByEvent(false);
    int value = 0;
    // This is level 1, and the tracker's own group makes it 2. A tracker that closed a group
    // without checking whose it is would bring the level to 0 on release.
    undo.beginUndoGrouping();  // a group of the caller's, around the gesture
    {
        MouseTracker tracker(&undo, [&](const MouseTracker::Event &) {
            const int old = value++;
            undo.registerUndo(&value, [&value, old] { value = old; });
        }, {});
        tracker.mouseDragged({QPointF(1, 1), Qt::NoModifier});
        ASSERT_EQ(undo.groupingLevel(), 2);
        undo.endUndoGrouping();  // the gesture's own group, closed early by the one who undoes it
        // The tracker's group is already closed, so the release has to notice that and leave the
        // level at 1.
        tracker.mouseUp({QPointF(2, 2), Qt::NoModifier});
        EXPECT_EQ(undo.groupingLevel(), 1) << "the caller's group stays open";
    }
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 0);
    // The drag's undo was registered in a group nested in the caller's, so undoing the caller's
    // group takes it back too.
    undo.undo();
    EXPECT_EQ(value, 0);

    {
        MouseTracker tracker(&undo, [&](const MouseTracker::Event &) {
            const int old = value++;
            undo.registerUndo(&value, [&value, old] { value = old; });
        }, {});
        tracker.mouseDragged({QPointF(1, 1), Qt::NoModifier});
        undo.undo();  // closes the open gesture group and takes it back
        EXPECT_EQ(value, 0);
        EXPECT_EQ(undo.groupingLevel(), 0);
        // undo() has already closed the group, so this late release finds nothing to close and
        // must not leave an empty undo step behind, which undoCount() would show.
        tracker.mouseUp({QPointF(2, 2), Qt::NoModifier});
    }
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoCount(), 0);
}

}  // namespace
