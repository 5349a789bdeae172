/*
 * Checks how an UndoManager turns registered actions into steps, moves them between the undo and
 * redo stacks and announces what it does. The fixture's counter registers its own inverse whenever
 * it is set, so running an undo action calls the same setter and thereby supplies the redo action.
 * With grouping by event on, a first registration outside any group opens one that closes after
 * the event-loop pass, so some tests pump the loop while others use explicit groups to be
 * independent of it. Later tests use actions that call back into the manager, throw, or release
 * their objects while it is working.
 */
#include "UndoManager.h"

#include "NotificationCenter.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Lets every pending zero-delay timer and queued call run, as one or more event-loop passes would.
void runEventLoopPasses()
{
    // More than one round, because a handler run in the first may queue work that a later one has
    // to deliver. With nothing pending the extra rounds have no effect.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A value whose setter registers its inverse, the way model setters do.
class Counter
{
public:
    explicit Counter(UndoManager &manager) : m_manager(manager) {}
    void setValue(int value)
    {
        // Read before the assignment below and captured by value, since the closure runs long
        // after this call has returned.
        const int old = m_value;
        // Going from 1 to 2 registers setValue(1). When undo runs that, this line registers
        // setValue(2) in turn, which the manager puts on the redo stack. Passing this as the
        // target is what lets removeAllActionsWithTarget(&counter) find the action.
        m_manager.registerUndo(this, [this, old] { setValue(old); });
        m_value = value;
    }
    int value() const { return m_value; }

private:
    UndoManager &m_manager;
    int m_value = 0;
};

// Records the names of the manager's notifications, and a flag read at each one.
class NotificationLog
{
public:
    explicit NotificationLog(const UndoManager &manager) : m_manager(manager)
    {
        // The null name asks for notifications of any name, and &manager limits them to this
        // sender, so a second manager in the same process would not disturb the log.
        NotificationCenter::defaultCenter().addObserver(this, QString(), &manager, [this](const Notification &n) {
            m_names << shortName(n.name());
            // Read inside the callback, because the flag changes during a single undo; read after
            // undo() returns it would show false for each entry.
            m_undoingAt << m_manager.isUndoing();
            m_userInfo << n.userInfo();
        });
    }
    // The observer closure captures this, so it has to be unregistered before the lists it appends
    // to go away.
    ~NotificationLog() { NotificationCenter::defaultCenter().removeObserver(this); }
    // The centre knows the observer by its address. A copy would have an address that was never
    // registered, and would record nothing.
    NotificationLog(const NotificationLog &) = delete;
    NotificationLog &operator=(const NotificationLog &) = delete;

    QStringList names() const { return m_names; }
    QList<bool> undoingAt() const { return m_undoingAt; }
    QList<QVariantMap> userInfo() const { return m_userInfo; }
    void clear()
    {
        m_names.clear();
        m_undoingAt.clear();
        m_userInfo.clear();
    }

private:
    // Cuts the common prefix and suffix, so that UndoManagerCheckpointNotification is logged as
    // Checkpoint. The parameter is taken by value because remove() edits the string in place.
    static QString shortName(QString name)
    {
        name.remove(QStringLiteral("UndoManager"));
        name.remove(QStringLiteral("Notification"));
        return name;
    }
    const UndoManager &m_manager;
    QStringList m_names;
    QList<bool> m_undoingAt;
    QList<QVariantMap> m_userInfo;
};

class UndoManagerTest : public ::testing::Test
{
protected:
    // Makes one complete step in an explicit group, so no event-loop pass is needed to close it.
    // The default name is a null string, which skips the naming; an empty one would be passed on,
    // and that clears a name. The name is set before the group ends so that it goes to this group
    // and not to an earlier step.
    void step(int value, const QString &name = {})
    {
        manager.beginUndoGrouping();
        counter.setValue(value);
        if (!name.isNull())
            manager.setActionName(name);
        manager.endUndoGrouping();
    }
    // Declared before the counter, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    UndoManager manager;
    Counter counter{manager};
};

TEST_F(UndoManagerTest, UndoAndRedoWalkACounterThroughSeveralGroups)
{
    step(1);
    manager.beginUndoGrouping();
    counter.setValue(2);
    counter.setValue(3);
    manager.endUndoGrouping();
    step(4);
    // The inverses now on the stack are 0 for the first step, 1 and 2 for the middle group, and 3
    // for the last.
    ASSERT_EQ(manager.undoCount(), 3);

    // Runs setValue(3), the inverse registered when the value went from 3 to 4.
    manager.undo();
    EXPECT_EQ(counter.value(), 3);
    manager.undo();
    EXPECT_EQ(counter.value(), 1);  // both changes of the middle group go at once
    manager.redo();
    EXPECT_EQ(counter.value(), 3);
    manager.redo();
    EXPECT_EQ(counter.value(), 4);
    EXPECT_FALSE(manager.canRedo());

    // The second undo of this loop runs the middle group backwards, setting 2 and then 1, and the
    // third sets 0.
    for (int i = 0; i < 3; ++i)
        manager.undo();
    EXPECT_EQ(counter.value(), 0);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.redoCount(), 3);
    for (int i = 0; i < 3; ++i)
        manager.redo();
    EXPECT_EQ(counter.value(), 4);
    EXPECT_EQ(manager.undoCount(), 3);
    EXPECT_EQ(manager.redoCount(), 0);
}

TEST_F(UndoManagerTest, RedoStackIsClearedByNewWorkButNotByRedoItself)
{
    step(1);
    step(2);
    manager.undo();
    manager.undo();
    ASSERT_EQ(manager.redoCount(), 2);

    // Registrations made while redoing must not count as new work. If they cleared the redo stack,
    // the step to 2 would be lost after this first redo.
    manager.redo();  // registers the inverse on the undo stack
    EXPECT_EQ(counter.value(), 1);
    EXPECT_EQ(manager.redoCount(), 1);
    EXPECT_EQ(manager.undoCount(), 1);

    // An empty group records nothing, so it leaves the redo stack alone.
    manager.beginUndoGrouping();
    manager.endUndoGrouping();
    EXPECT_EQ(manager.redoCount(), 1);

    // Real work makes the undone step to 2 unreachable. The value goes from 1 to 7, so the undo
    // below has to bring back 1.
    step(7);
    EXPECT_EQ(manager.redoCount(), 0);
    EXPECT_FALSE(manager.canRedo());
    manager.undo();
    EXPECT_EQ(counter.value(), 1);
}

TEST_F(UndoManagerTest, RegistrationsInOneEventLoopPassFormOneStep)
{
    // No group is open, so this registration opens one by itself; the next joins it instead of
    // opening another.
    counter.setValue(1);
    counter.setValue(2);
    EXPECT_EQ(manager.groupingLevel(), 1);
    EXPECT_EQ(manager.undoCount(), 0);  // still being built
    EXPECT_TRUE(manager.canUndo());

    // Closes the event group, and the two registrations become a single step whose undo leads from
    // 2 back to 0.
    runEventLoopPasses();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.undoCount(), 1);

    counter.setValue(3);
    runEventLoopPasses();
    EXPECT_EQ(manager.undoCount(), 2);

    manager.undo();
    EXPECT_EQ(counter.value(), 2);
    manager.undo();
    EXPECT_EQ(counter.value(), 0);
}

TEST_F(UndoManagerTest, UndoClosesTheOpenEventGroupFirst)
{
    // Given a pass of its own, this change becomes a closed step, which the undo further down must
    // leave alone.
    counter.setValue(1);
    runEventLoopPasses();
    counter.setValue(2);
    counter.setValue(3);
    manager.undo();  // same pass: the open group is closed and undone
    EXPECT_EQ(counter.value(), 1);
    EXPECT_EQ(manager.groupingLevel(), 0);
    // What is left is the step that set 1. Had the undo skipped the open group, it would have
    // taken this step instead.
    EXPECT_EQ(manager.undoCount(), 1);

    // The undo left no group open, so this registration has to open a fresh one; closeEventGroup
    // then ends it without any event-loop pass.
    counter.setValue(4);
    manager.closeEventGroup();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.undoCount(), 2);
}

TEST_F(UndoManagerTest, AnExplicitGroupSpansEventLoopPasses)
{
    // A drag: the group opened on press stays open until release, however many passes go by.
    manager.beginUndoGrouping();
    // Joins the explicit group without opening an event group around it, which is why the level is
    // 1, not 2, after the passes.
    counter.setValue(1);
    runEventLoopPasses();
    counter.setValue(2);
    runEventLoopPasses();
    EXPECT_EQ(manager.groupingLevel(), 1);
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoCount(), 1);

    // An explicit group opened inside the event group keeps that one open too; ending it lets the
    // event group close at the end of the pass.
    counter.setValue(3);
    manager.beginUndoGrouping();
    counter.setValue(4);
    runEventLoopPasses();
    // One level is the event group opened by setting 3, the other the explicit group inside it.
    // Had the passes closed the outer one, its nested group would have lost its parent.
    EXPECT_EQ(manager.groupingLevel(), 2);
    manager.endUndoGrouping();
    EXPECT_EQ(manager.groupingLevel(), 1);
    runEventLoopPasses();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.undoCount(), 2);
    // The changes to 3 and 4 ended up in one step, so a single undo goes back to 2, the value
    // before both.
    manager.undo();
    EXPECT_EQ(counter.value(), 2);
}

TEST_F(UndoManagerTest, NestedGroupsBelongToTheirParentAndUndoInReverse)
{
    QStringList log;
    // These actions just write to the log and register no inverse, so the order in which they run
    // can be read directly. The text is captured by value because the parameter is gone by the
    // time the action runs.
    auto note = [&](const QString &what) { manager.registerUndo(&log, [&log, what] { log << what; }); };
    manager.beginUndoGrouping();
    note("a");
    manager.beginUndoGrouping();
    EXPECT_EQ(manager.groupingLevel(), 2);
    note("b");
    manager.beginUndoGrouping();
    note("c");
    manager.endUndoGrouping();
    manager.beginUndoGrouping();  // empty: leaves nothing behind in its parent
    manager.endUndoGrouping();
    manager.endUndoGrouping();
    note("d");
    manager.endUndoGrouping();

    EXPECT_EQ(manager.undoCount(), 1);
    manager.undo();
    // Reverse order holds across group borders: d was registered after the nested group closed, so
    // it runs before c and b, and a comes last.
    EXPECT_EQ(log, (QStringList{"d", "c", "b", "a"}));
}

TEST_F(UndoManagerTest, UndoNestedGroupUndoesTheLatestClosedGroupInsideTheOpenOne)
{
    manager.beginUndoGrouping();
    counter.setValue(1);
    manager.beginUndoGrouping();
    counter.setValue(2);
    counter.setValue(3);
    manager.endUndoGrouping();

    // Runs the closed inner group, setting 2 and then 1, and leaves the outer group open with its
    // own action in it. The inverses form a redo step at once, although the outer group is
    // unfinished.
    manager.undoNestedGroup();
    EXPECT_EQ(counter.value(), 1);
    EXPECT_EQ(manager.groupingLevel(), 1);
    EXPECT_EQ(manager.redoCount(), 1);

    // Now the latest entry is the plain action: there is no nested group to undo.
    manager.undoNestedGroup();
    EXPECT_EQ(counter.value(), 1);
    // The outer group still holds the inverse that sets 0, so it closes as a regular step and not
    // as an empty one.
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoCount(), 1);

    // With no group open it is a plain undo.
    manager.undoNestedGroup();
    EXPECT_EQ(counter.value(), 0);
}

TEST_F(UndoManagerTest, ActionNamesFollowStepsOntoTheOtherStack)
{
    step(1, "Move");
    step(2, "Resize");
    EXPECT_EQ(manager.undoActionName(), "Resize");
    // Null means that there is no redo step to take a name from.
    EXPECT_TRUE(manager.redoActionName().isNull());

    manager.undo();
    EXPECT_EQ(manager.undoActionName(), "Move");
    EXPECT_EQ(manager.redoActionName(), "Resize");
    manager.redo();
    EXPECT_EQ(manager.undoActionName(), "Resize");

    // With no group open the last closed step is renamed; a null name changes nothing.
    manager.setActionName("Scale");
    manager.setActionName(QString());
    EXPECT_EQ(manager.undoActionName(), "Scale");

    // Inside nested groups the name goes to the top-level group, the one that becomes the step.
    manager.beginUndoGrouping();
    counter.setValue(3);
    manager.beginUndoGrouping();
    manager.setActionName("Rotate");
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoActionName(), "Rotate");  // the open group would be undone first
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoActionName(), "Rotate");

    manager.setActionName("");  // an empty name clears
    EXPECT_TRUE(manager.undoActionName().isEmpty());
}

TEST_F(UndoManagerTest, NameSetWhileUndoingNamesTheRedoStep)
{
    manager.beginUndoGrouping();
    // The action names the step being built while it runs, which is the redo step. Without that
    // call the redo step would take over the name Original from the step being undone.
    manager.registerUndo(this, [this] {
        manager.setActionName("Renamed");
        // Puts an action into the redo step. An empty group records nothing, and then there would
        // be no step to carry the name.
        counter.setValue(9);
    });
    manager.setActionName("Original");
    manager.endUndoGrouping();
    manager.undo();
    EXPECT_EQ(manager.redoActionName(), "Renamed");
    EXPECT_TRUE(manager.undoActionName().isNull());
}

TEST_F(UndoManagerTest, DisabledRegistrationIsCounted)
{
    manager.disableUndoRegistration();
    manager.disableUndoRegistration();
    // The group is opened and closed as usual, but the registration inside it is ignored, so the
    // empty group leaves no step.
    step(1);
    manager.enableUndoRegistration();
    // Two disables need two enables: after the first the count is still 1, and step(2) goes
    // unrecorded as well.
    EXPECT_FALSE(manager.isUndoRegistrationEnabled());
    step(2);
    EXPECT_EQ(manager.undoCount(), 0);

    manager.enableUndoRegistration();
    manager.enableUndoRegistration();  // unbalanced: ignored, not negative
    EXPECT_TRUE(manager.isUndoRegistrationEnabled());
    step(3);
    // One disable must take effect at once. Had the surplus enable driven the count to -1, this
    // call would just bring it back to 0 and leave registration on.
    manager.disableUndoRegistration();
    EXPECT_FALSE(manager.isUndoRegistrationEnabled());
    manager.enableUndoRegistration();
    // The values 1 and 2 were set unrecorded, so the only inverse on the stack is the one of
    // step(3), which sets 2.
    manager.undo();
    EXPECT_EQ(counter.value(), 2);
}

TEST_F(UndoManagerTest, RemoveAllActionsWithTargetDropsStepsLeftEmpty)
{
    Counter other(manager);
    step(1);  // counter only
    manager.beginUndoGrouping();
    counter.setValue(2);
    manager.beginUndoGrouping();
    other.setValue(20);
    manager.endUndoGrouping();
    manager.endUndoGrouping();
    manager.beginUndoGrouping();
    other.setValue(30);
    manager.endUndoGrouping();
    // Moves the last step to the redo stack, so that the removals below have to search both
    // stacks.
    manager.undo();
    ASSERT_EQ(manager.redoCount(), 1);
    ASSERT_EQ(manager.undoCount(), 2);

    // The undo stack goes from two steps to one: the first becomes empty and disappears, the mixed
    // one keeps the nested action of the other counter.
    manager.removeAllActionsWithTarget(&counter);
    EXPECT_EQ(manager.undoCount(), 1);  // the first step held only the counter
    EXPECT_EQ(manager.redoCount(), 1);

    manager.undo();
    EXPECT_EQ(other.value(), 0);
    EXPECT_EQ(counter.value(), 2);  // its action was dropped from the mixed step
    EXPECT_FALSE(manager.canUndo());

    // By now the undo of the mixed step has added a second redo step. Both belong to this target,
    // so the stack ends up empty.
    manager.removeAllActionsWithTarget(&other);
    EXPECT_EQ(manager.redoCount(), 0);
}

TEST_F(UndoManagerTest, LevelsOfUndoKeepTheNewestSteps)
{
    manager.setLevelsOfUndo(3);
    for (int v = 1; v <= 5; ++v)
        step(v);
    EXPECT_EQ(manager.undoCount(), 3);
    // Lowering the limit trims steps already stored. Steps 4 and 5 survive with the inverses 3 and
    // 4, so the two undos below end at 3.
    manager.setLevelsOfUndo(2);
    EXPECT_EQ(manager.undoCount(), 2);
    manager.undo();
    manager.undo();
    EXPECT_EQ(counter.value(), 3);
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.redoCount(), 2);

    // A negative limit is stored as 0.
    manager.setLevelsOfUndo(-1);
    EXPECT_EQ(manager.levelsOfUndo(), 0);
}

// One row of the table below. The entries of undoing belong to those of expected by position: each
// is what isUndoing() returned while that notification was delivered.
struct NotificationCase {
    const char *label;
    bool leaveEventGroupOpen;
    bool redo;
    QStringList expected;
    QList<bool> undoing;
};

TEST(UndoManagerNotifications, OrderForOneUndoOrRedo)
{
    // Closing an open event group contributes the first three names of the second row, and the
    // undo itself the same three as in the first. The undoing flag is up at WillUndoChange and
    // already down again at DidUndoChange; a redo does not raise it.
    const NotificationCase cases[] = {
        {"undo of a closed step", false, false,
         {"Checkpoint", "WillUndoChange", "DidUndoChange"}, {false, true, false}},
        {"undo with the event group still open", true, false,
         {"Checkpoint", "WillCloseUndoGroup", "DidCloseUndoGroup", "Checkpoint", "WillUndoChange",
          "DidUndoChange"},
         {false, false, false, false, true, false}},
        {"redo", false, true, {"Checkpoint", "WillRedoChange", "DidRedoChange"}, {false, false, false}},
    };
    for (const NotificationCase &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh manager for each row, so that steps left by one cannot show up in the next.
        UndoManager manager;
        Counter counter(manager);
        counter.setValue(1);
        if (!c.leaveEventGroupOpen)
            manager.closeEventGroup();
        if (c.redo)
            manager.undo();
        // Created after the preparation, whose own registrations and undo would otherwise fill the
        // log first.
        NotificationLog log(manager);
        if (c.redo)
            manager.redo();
        else
            manager.undo();
        EXPECT_EQ(log.names(), c.expected);
        EXPECT_EQ(log.undoingAt(), c.undoing);
    }
}

TEST(UndoManagerNotifications, OpeningAndClosingGroups)
{
    UndoManager manager;
    Counter counter(manager);
    NotificationLog log(manager);
    manager.beginUndoGrouping();
    manager.beginUndoGrouping();
    // Even a group that leaves no step announces its closing; GroupHasActionsKey is how an
    // observer can tell.
    manager.endUndoGrouping();  // empty, nested
    counter.setValue(1);
    manager.endUndoGrouping();  // top level, with an action
    EXPECT_EQ(log.names(), (QStringList{"Checkpoint", "DidOpenUndoGroup", "Checkpoint", "DidOpenUndoGroup",
                                        "Checkpoint", "WillCloseUndoGroup", "DidCloseUndoGroup", "Checkpoint",
                                        "WillCloseUndoGroup", "DidCloseUndoGroup"}));
    // Each begin logs two names, at 0 to 3, and each end three. The nested close therefore takes 4
    // to 6 and the outer one 7 to 9, with DidCloseUndoGroup last in both.
    const QVariantMap nested = log.userInfo().at(6), top = log.userInfo().at(9);
    EXPECT_FALSE(nested.value(UndoManager::GroupIsTopLevelKey).toBool());
    EXPECT_FALSE(nested.value(UndoManager::GroupHasActionsKey).toBool());
    EXPECT_TRUE(top.value(UndoManager::GroupIsTopLevelKey).toBool());
    EXPECT_TRUE(top.value(UndoManager::GroupHasActionsKey).toBool());
}

TEST(UndoManagerNotifications, UndoOfAnEmptyManagerDoesNothing)
{
    UndoManager manager;
    NotificationLog log(manager);
    manager.undo();
    manager.redo();
    manager.undoNestedGroup();
    // With nothing to undo or redo, the calls return without posting so much as a Checkpoint.
    EXPECT_TRUE(log.names().isEmpty());
    EXPECT_FALSE(manager.canUndo());
    EXPECT_FALSE(manager.canRedo());
    EXPECT_TRUE(manager.undoActionName().isNull());
    EXPECT_EQ(manager.groupingLevel(), 0);
}

TEST_F(UndoManagerTest, WithoutEventGroupingARegistrationIsAStepOfItsOwn)
{
    manager.setGroupsByEvent(false);
    // With no event group to collect it, the registration is closed into a step straight away, and
    // the next one makes a second.
    counter.setValue(1);
    counter.setValue(2);
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.undoCount(), 2);
    manager.undo();
    EXPECT_EQ(counter.value(), 1);
}

TEST_F(UndoManagerTest, UndoIsRefusedWhileNestedGroupsAreOpen)
{
    step(1);
    manager.beginUndoGrouping();
    manager.beginUndoGrouping();
    counter.setValue(2);
    // An undo can close a single open top-level group by itself, as an earlier test shows, but not
    // two levels: the call is refused and both groups stay open.
    EXPECT_FALSE(manager.canUndo());
    manager.undo();
    EXPECT_EQ(counter.value(), 2);
    EXPECT_EQ(manager.groupingLevel(), 2);
    manager.endUndoGrouping();
    manager.endUndoGrouping();
    // The nested action restores 1. The step from the start of the test stays on the stack.
    manager.undo();
    EXPECT_EQ(counter.value(), 1);
}

TEST_F(UndoManagerTest, ReentrantUndoIsRefusedAndItsRegistrationsKept)
{
    // This step is what the undo call inside the action would reach. If it were not refused, the
    // counter would drop to 0 and the undo stack would end up empty.
    step(1);
    manager.beginUndoGrouping();
    manager.registerUndo(this, [this] {
        EXPECT_TRUE(manager.isUndoing());
        EXPECT_FALSE(manager.canUndo());
        manager.undo();  // would undo the step below: refused
        manager.redo();
        counter.setValue(5);
    });
    manager.endUndoGrouping();

    manager.undo();
    EXPECT_EQ(counter.value(), 5);
    EXPECT_FALSE(manager.isUndoing());
    EXPECT_EQ(manager.undoCount(), 1);
    EXPECT_EQ(manager.redoCount(), 1);  // the counter's inverse, registered while undoing
    // The action replaced 1 with 5, so the inverse it registered sets 1.
    manager.redo();
    EXPECT_EQ(counter.value(), 1);
}

TEST_F(UndoManagerTest, AThrowingActionDoesNotLeaveTheManagerUndoing)
{
    manager.beginUndoGrouping();
    manager.registerUndo(this, [] { throw std::runtime_error("failed"); });
    counter.setValue(1);  // registered later, so undone first
    manager.endUndoGrouping();

    // The counter's action runs first, setting 0 and registering the inverse that sets 1; then the
    // other one throws. The exception must reach the caller, but only after the manager has put
    // its state in order.
    EXPECT_THROW(manager.undo(), std::runtime_error);
    EXPECT_FALSE(manager.isUndoing());
    // The group that collects the redo actions has to be closed on the failing path too, or later
    // registrations would land in it.
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(counter.value(), 0);
    EXPECT_EQ(manager.redoCount(), 1);  // what was undone before the failure can be redone

    manager.redo();
    EXPECT_EQ(counter.value(), 1);
    // New steps and their undo have to work as usual after the failure: from 2 back to 1.
    step(2);
    manager.undo();
    EXPECT_EQ(counter.value(), 1);
}

TEST_F(UndoManagerTest, AnActionThatLeavesAGroupOpenDoesNotBreakTheManager)
{
    manager.beginUndoGrouping();
    manager.registerUndo(this, [this] {
        // Deliberately never ended by the action. The manager has to close this group itself, so
        // that the inverse registered inside it becomes part of one redo step.
        manager.beginUndoGrouping();
        counter.setValue(4);
    });
    manager.endUndoGrouping();
    manager.undo();
    EXPECT_EQ(manager.groupingLevel(), 0);
    EXPECT_EQ(manager.redoCount(), 1);
    manager.redo();
    EXPECT_EQ(counter.value(), 0);
}

TEST_F(UndoManagerTest, RemovingActionsWhileUndoingSkipsTheOnesNotYetRun)
{
    Counter other(manager);
    manager.beginUndoGrouping();
    other.setValue(1);
    counter.setValue(1);
    // Registered last, so it runs first and removes the other counter's action before its turn
    // comes.
    manager.registerUndo(this, [this, &other] { manager.removeAllActionsWithTarget(&other); });
    manager.endUndoGrouping();
    manager.undo();
    EXPECT_EQ(counter.value(), 0);
    EXPECT_EQ(other.value(), 1);  // dropped before its turn

    manager.beginUndoGrouping();
    counter.setValue(2);
    manager.registerUndo(this, [this] { manager.removeAllActions(); });  // as clearing the change count does
    manager.endUndoGrouping();
    manager.undo();
    // The removal runs before the action that would set 0, so the value stays as it is. The redo
    // step under construction is dropped as well.
    EXPECT_EQ(counter.value(), 2);
    EXPECT_EQ(manager.undoCount(), 0);
    EXPECT_EQ(manager.redoCount(), 0);
}

// An object whose destructor drops its own actions, like a model object that goes away.
class SelfRemoving
{
public:
    SelfRemoving(UndoManager &manager, int &destroyed) : m_manager(manager), m_destroyed(destroyed) {}
    // Calls the manager back while it may be in the middle of discarding the closure that owned
    // this object. The manager must therefore have its stacks in a consistent state before it lets
    // closures go.
    ~SelfRemoving()
    {
        m_manager.removeAllActionsWithTarget(this);
        ++m_destroyed;
    }

private:
    UndoManager &m_manager;
    int &m_destroyed;
};

// Registers an action that keeps object alive and, when run, registers itself again, so the object
// travels between the stacks with its step.
void registerBouncing(UndoManager &manager, const std::shared_ptr<SelfRemoving> &object)
{
    // The closure's shared pointer keeps the object alive, while the raw pointer is the target,
    // the same address the destructor passes for removal. Running the action registers a new
    // closure with its own copy of the pointer before the old one is released.
    manager.registerUndo(object.get(), [&manager, object] { registerBouncing(manager, object); });
}

TEST_F(UndoManagerTest, AClosureReleasingItsObjectMayCallBackIntoTheManager)
{
    struct Case {
        const char *label;
        std::function<void()> discard;
    };
    // Three ways in which steps are discarded. In the first, two undos carry both objects to the
    // redo stack and step(3) clears it. In the last, two ordinary steps lie on top of the bouncing
    // ones, so a limit of 1 pushes both objects out.
    const Case cases[] = {
        {"redo stack cleared by new work",
         [this] {
             manager.undo();
             manager.undo();
             step(3);
         }},
        {"removeAllActions", [this] { manager.removeAllActions(); }},
        {"levels trimmed",
         [this] {
             step(1);
             step(2);
             manager.setLevelsOfUndo(1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Steps and the limit of 1 survive from the row before, because the manager belongs to the
        // fixture. Without this reset, both new steps could not be held at once.
        manager.removeAllActions();
        manager.setLevelsOfUndo(0);
        // The objects keep a reference to this local, so a discard has to destroy both before the
        // loop body ends.
        int destroyed = 0;
        for (int i = 0; i < 2; ++i) {
            manager.beginUndoGrouping();
            // The temporary pointer is gone after this statement, which leaves the registered
            // closure as sole owner.
            registerBouncing(manager, std::make_shared<SelfRemoving>(manager, destroyed));
            manager.endUndoGrouping();
        }
        ASSERT_EQ(destroyed, 0);
        c.discard();
        EXPECT_EQ(destroyed, 2);
    }
}

}  // namespace
