/*
 * Records the inverse of each change as a closure and runs those closures backwards to undo it,
 * gathering what they register meanwhile into the step that reverses the undo. A registration
 * lands in the innermost open group; a closed top-level group with entries becomes a step on the
 * undo stack, and a closed nested one becomes an entry of its parent. Undo and redo flatten one
 * group into a list and file a collector group on the opposite stack. Observers may change the
 * stacks during a notification, so state is read again after posting.
 */
#include "UndoManager.h"

#include "NotificationCenter.h"

#include <QTimer>
#include <QtGlobal>

const QString UndoManager::CheckpointNotification = QStringLiteral("UndoManagerCheckpointNotification");
const QString UndoManager::WillUndoChangeNotification = QStringLiteral("UndoManagerWillUndoChangeNotification");
const QString UndoManager::WillRedoChangeNotification = QStringLiteral("UndoManagerWillRedoChangeNotification");
const QString UndoManager::DidUndoChangeNotification = QStringLiteral("UndoManagerDidUndoChangeNotification");
const QString UndoManager::DidRedoChangeNotification = QStringLiteral("UndoManagerDidRedoChangeNotification");
const QString UndoManager::DidOpenUndoGroupNotification =
    QStringLiteral("UndoManagerDidOpenUndoGroupNotification");
const QString UndoManager::WillCloseUndoGroupNotification =
    QStringLiteral("UndoManagerWillCloseUndoGroupNotification");
const QString UndoManager::DidCloseUndoGroupNotification =
    QStringLiteral("UndoManagerDidCloseUndoGroupNotification");
const QString UndoManager::GroupIsTopLevelKey = QStringLiteral("UndoManagerGroupIsTopLevel");
const QString UndoManager::GroupHasActionsKey = QStringLiteral("UndoManagerGroupHasActions");

// One entry of a group: either an action with its target, or a closed nested group.
struct UndoManager::Group {
    // A set child marks a nested group, and target and action are then unused.
    struct Entry {
        const void *target = nullptr;
        Action action;
        std::unique_ptr<Group> child;
    };
    explicit Group(GroupKind k) : kind(k) {}
    GroupKind kind;
    QString name;
    // Kept in registration order; undoing walks it from the back.
    std::vector<Entry> entries;
};

// An undo or redo runs a flat copy of its group in execution order, so that removing actions while it
// runs only blanks entries and never reshapes what is being walked.
struct UndoManager::Step {
    // Kept beside the action so that removeAllActionsWithTarget can still find it while the step
    // list runs.
    const void *target = nullptr;
    Action action;
};

namespace {

// Closures may hold the last reference to objects whose destructors call back into the manager (a
// graphic dropping its own actions, say). Everything the manager discards is therefore moved here
// first and destroyed only when the manager's state is whole again.
template <class T>
using Graveyard = std::vector<T>;

// Clears the flag to false instead of restoring its old value, so a flag must not be guarded twice
// at once. The undo methods return early when it is already set.
class FlagGuard
{
public:
    explicit FlagGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
};

}  // namespace

// Sets isUndoing/isRedoing and opens the group that collects the inverse; on the way out, also when
// an action throws, it closes that group onto the other stack and clears the flag, so the manager is
// never left stuck in the undoing state.
class UndoManager::PerformScope
{
public:
    // m_base is the number of groups open before the collector, which makes it the collector's
    // index: 0 for a plain undo, 1 when a nested group is undone inside a single open group.
    PerformScope(UndoManager &manager, bool undoing, const QString &name, std::vector<Step> *steps)
        : m_manager(manager), m_undoing(undoing), m_base(manager.m_openGroups.size()),
          m_previous(manager.m_performing)
    {
        auto collector = std::make_unique<Group>(undoing ? GroupKind::UndoCollector : GroupKind::RedoCollector);
        // The inverse step starts with the same name, so redo shows what undo showed unless an
        // action sets another.
        collector->name = name;
        m_manager.m_openGroups.push_back(std::move(collector));
        (m_undoing ? m_manager.m_undoing : m_manager.m_redoing) = true;
        // Gives the removal methods access to steps that have already left the stacks.
        m_manager.m_performing = steps;
    }
    // Covers the path where an action throws; after a normal finish() the m_finished flag makes
    // this call do nothing.
    ~PerformScope() { finish(); }
    PerformScope(const PerformScope &) = delete;
    PerformScope &operator=(const PerformScope &) = delete;

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        UndoManager &m = m_manager;
        m.m_performing = m_previous;
        auto &open = m.m_openGroups;
        // An action that began a group and never ended it must not leave the collector buried.
        if (open.size() > m_base + 1)
            qWarning("UndoManager: an undo action left %d group(s) open; closing them",
                     int(open.size() - m_base - 1));
        // Folds from the innermost outwards. With collector, A and B open, B becomes the last
        // entry of A, then A the last entry of the collector, so the inverses keep their order.
        while (open.size() > m_base + 1) {
            std::unique_ptr<Group> leftover = std::move(open.back());
            open.pop_back();
            if (!leftover->entries.empty())
                open.back()->entries.push_back(Group::Entry{nullptr, {}, std::move(leftover)});
        }
        std::unique_ptr<Group> collector;
        if (open.size() == m_base + 1) {
            collector = std::move(open.back());
            open.pop_back();
        }
        (m_undoing ? m.m_undoing : m.m_redoing) = false;
        // Actions that registered no inverse leave nothing to file, so the opposite stack does not
        // grow.
        if (collector && !collector->entries.empty()) {
            (m_undoing ? m.m_redoStack : m.m_undoStack).push_back(std::move(collector));
            m.trimToLevels();
        }
        // After a nested undo the event group may be the only one open again and still needs its
        // close.
        m.scheduleEventGroupClose();
    }

private:
    UndoManager &m_manager;
    const bool m_undoing;
    const size_t m_base;
    std::vector<Step> *const m_previous;
    bool m_finished = false;
};

namespace {

// Depth first from the back: entries a, [b, c], d come out as d, c, b, a. The actions are moved
// out, so the group is only fit to be discarded afterwards.
template <class GroupT, class StepT>
void flattenReversed(GroupT &group, std::vector<StepT> &out)
{
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it) {
        if (it->child)
            flattenReversed(*it->child, out);
        else
            out.push_back(StepT{it->target, std::move(it->action)});
    }
}

// Drops target's actions from group and its nested groups; nested groups left empty go too.
template <class GroupT, class EntryT>
void pruneTarget(GroupT &group, const void *target, Graveyard<EntryT> &dead)
{
    // Survivors move to a new vector in their old order, and the rest go to dead, so no closure is
    // destroyed while the entries are half rebuilt.
    std::vector<EntryT> kept;
    kept.reserve(group.entries.size());
    for (EntryT &entry : group.entries) {
        bool keep;
        if (entry.child) {
            pruneTarget(*entry.child, target, dead);
            keep = !entry.child->entries.empty();
        } else {
            keep = entry.target != target;
        }
        (keep ? kept : dead).push_back(std::move(entry));
    }
    group.entries.swap(kept);
}

}  // namespace

UndoManager::UndoManager(QObject *parent) : QObject(parent) {}

UndoManager::~UndoManager()
{
    // Done in the destructor body, while all members are still alive, because a dying closure may
    // call back into this manager.
    removeAllActions();
}

void UndoManager::post(const QString &name)
{
    NotificationCenter::defaultCenter().postNotification(name, this);
}

void UndoManager::post(const QString &name, const QVariantMap &userInfo)
{
    NotificationCenter::defaultCenter().postNotification(name, this, userInfo);
}

void UndoManager::registerUndo(const void *target, Action action)
{
    // Returns before the redo stack is touched, so work done with registration disabled keeps the
    // undone steps.
    if (!action || m_disableCount > 0)
        return;
    // Declared before the rest so that it is destroyed last, once the new action is filed. During
    // an undo or redo the stack stays: redoing the top one of two steps must leave the other
    // available.
    Graveyard<std::unique_ptr<Group>> clearedRedo;
    if (!m_undoing && !m_redoing)
        clearedRedo.swap(m_redoStack);  // new work makes the undone steps unreachable
    bool singleStep = false;
    // When grouping by event, the first registration opens the group and later ones join it until
    // the event loop runs the scheduled close, so they become one step.
    if (m_openGroups.empty()) {
        if (m_groupsByEvent) {
            openGroup(GroupKind::Automatic);
            scheduleEventGroupClose();
        } else {
            // Not grouping by event and no group open: rather than lose the action, it is a step of its own.
            openGroup(GroupKind::Explicit);
            singleStep = true;
        }
    }
    if (m_openGroups.empty()) {
        qWarning("UndoManager: the group opened for a registration was closed at once; action dropped");
        return;
    }
    m_openGroups.back()->entries.push_back(Group::Entry{target, std::move(action), nullptr});
    if (singleStep)
        closeInnermostGroup();
}

void UndoManager::openGroup(GroupKind kind)
{
    // Posted before the push, so its observers still see the old grouping level; the notification
    // after the push shows the new one.
    post(CheckpointNotification);
    m_openGroups.push_back(std::make_unique<Group>(kind));
    if (kind == GroupKind::Automatic)
        m_eventGroupOpen = true;
    post(DidOpenUndoGroupNotification);
}

void UndoManager::closeInnermostGroup()
{
    if (m_openGroups.empty())
        return;
    // After the two posts below this pointer is only compared, not dereferenced, since an observer
    // may have closed and freed the group.
    Group *closing = m_openGroups.back().get();
    if (closing->kind == GroupKind::UndoCollector || closing->kind == GroupKind::RedoCollector)
        return;  // only the undo or redo that opened it may close it
    post(CheckpointNotification);
    post(WillCloseUndoGroupNotification);
    if (m_openGroups.empty() || m_openGroups.back().get() != closing)
        return;  // an observer closed it already
    std::unique_ptr<Group> group = std::move(m_openGroups.back());
    m_openGroups.pop_back();
    // Read after the pop, so it is true when no enclosing group remains.
    const bool topLevel = m_openGroups.empty();
    const bool hasActions = !group->entries.empty();
    if (group->kind == GroupKind::Automatic)
        m_eventGroupOpen = false;
    Graveyard<std::unique_ptr<Group>> dropped;
    if (!hasActions) {
        dropped.push_back(std::move(group));  // an empty group leaves no step
    } else if (!topLevel) {
        m_openGroups.back()->entries.push_back(Group::Entry{nullptr, {}, std::move(group)});
    } else {
        m_undoStack.push_back(std::move(group));
        trimToLevels();
    }
    // Posted once the group is filed, so observers see the final stacks.
    post(DidCloseUndoGroupNotification, {{GroupIsTopLevelKey, topLevel}, {GroupHasActionsKey, hasActions}});
    // Closing an explicit group can leave the event group alone, and this is where its postponed
    // close is scheduled again.
    scheduleEventGroupClose();
}

void UndoManager::scheduleEventGroupClose()
{
    // Only when the event group is the one group open: a drag's explicit group inside it keeps it
    // open, and the end of that drag schedules the close again.
    if (!m_eventGroupOpen || m_openGroups.size() != 1 || m_eventCloseScheduled)
        return;
    // One pending close is enough; without the flag, each registration path could queue another.
    m_eventCloseScheduled = true;
    // Passing this as context drops the callback if the manager is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that whatever the close triggers can schedule a new one.
        m_eventCloseScheduled = false;
        closeEventGroup();
    });
}

void UndoManager::beginUndoGrouping()
{
    // Opens no event group around itself: with nothing else open, the explicit group is top level
    // and forms its own step even when grouping by event.
    openGroup(GroupKind::Explicit);
}

void UndoManager::endUndoGrouping()
{
    if (m_openGroups.empty()) {
        qWarning("UndoManager::endUndoGrouping: no group is open");
        return;
    }
    const GroupKind kind = m_openGroups.back()->kind;
    if (kind == GroupKind::UndoCollector || kind == GroupKind::RedoCollector) {
        qWarning("UndoManager::endUndoGrouping: unbalanced inside an undo or redo; ignored");
        return;
    }
    closeInnermostGroup();
}

int UndoManager::groupingLevel() const
{
    // Counts every open group, including the event group and an undo or redo collector.
    return int(m_openGroups.size());
}

bool UndoManager::groupsByEvent() const
{
    return m_groupsByEvent;
}

void UndoManager::setGroupsByEvent(bool on)
{
    // Affects only the next registration that finds no group open; an event group already open
    // still closes as scheduled.
    m_groupsByEvent = on;
}

void UndoManager::closeEventGroup()
{
    // Checked afresh when the timer fires, since the group may have closed or gained a nested one
    // in the meantime.
    if (m_eventGroupOpen && m_openGroups.size() == 1 && m_openGroups.front()->kind == GroupKind::Automatic)
        closeInnermostGroup();
}

UndoManager::Group *UndoManager::topLevelUserGroup() const
{
    if (m_openGroups.empty())
        return nullptr;
    Group *group = m_openGroups.front().get();
    return group->kind == GroupKind::Explicit || group->kind == GroupKind::Automatic ? group : nullptr;
}

void UndoManager::setActionName(const QString &name)
{
    // A null string is ignored, while an empty but non-null one clears the name.
    if (name.isNull())
        return;
    Group *target = nullptr;
    if (m_undoing || m_redoing) {
        // Searches from the innermost group for the collector, so a name set by a running action
        // goes to the inverse step, even when the action has opened groups of its own.
        for (auto it = m_openGroups.rbegin(); it != m_openGroups.rend() && !target; ++it)
            if ((*it)->kind == GroupKind::UndoCollector || (*it)->kind == GroupKind::RedoCollector)
                target = it->get();
    } else if (!m_openGroups.empty()) {
        // The outermost group takes the name because it is the one that becomes a step on the
        // stack.
        target = m_openGroups.front().get();
    } else if (!m_undoStack.empty()) {
        target = m_undoStack.back().get();
    }
    if (target)
        target->name = name;
}

QString UndoManager::undoActionName() const
{
    // An open group counts only once it has entries, as undo() would then close it and undo it
    // first.
    if (const Group *open = topLevelUserGroup(); open && !open->entries.empty())
        return open->name;
    return m_undoStack.empty() ? QString() : m_undoStack.back()->name;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back()->name;
}

bool UndoManager::canUndo() const
{
    if (m_undoRedoInProgress || m_openGroups.size() > 1)
        return false;
    // Matches undo(), which closes a single open group and then undoes it.
    if (m_openGroups.size() == 1 && !m_openGroups.front()->entries.empty())
        return true;
    return !m_undoStack.empty();
}

bool UndoManager::canRedo() const
{
    if (m_undoRedoInProgress || m_openGroups.size() > 1)
        return false;
    return !m_redoStack.empty();
}

void UndoManager::perform(std::unique_ptr<Group> group, bool undoing)
{
    std::vector<Step> steps;
    flattenReversed(*group, steps);
    const QString name = group->name;
    group.reset();  // its closures now live in steps
    // Must be declared after steps: if an action throws, the scope is destroyed first and resets
    // m_performing before the vector it points to is gone.
    PerformScope scope(*this, undoing, name, &steps);
    post(undoing ? WillUndoChangeNotification : WillRedoChangeNotification);
    for (Step &step : steps) {
        if (!step.action)
            continue;  // removed while this undo ran
        // Moved out first: the action may remove actions (its own included) while it runs.
        Action action = std::move(step.action);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
        // tests on step.action.
        step.action = nullptr;
        // What the action registers goes through registerUndo into the collector, which is how the
        // inverse step is built.
        action();
    }
    scope.finish();
}

void UndoManager::undo()
{
    if (m_undoRedoInProgress)
        return;
    if (m_openGroups.size() > 1) {
        qWarning("UndoManager::undo: %d groups are open; nothing undone", int(m_openGroups.size()));
        return;
    }
    // Work registered so far in the current event becomes the newest step, so it is what gets
    // undone.
    if (m_openGroups.size() == 1)
        closeInnermostGroup();
    // Closing may have left a group open, if an observer opened one, or produced no step because
    // the group was empty.
    if (!m_openGroups.empty() || m_undoStack.empty())
        return;
    {
        // The guard's block ends before the final notification, so observers of that one can call
        // undo() or redo() again.
        FlagGuard inProgress(m_undoRedoInProgress);
        post(CheckpointNotification);
        if (m_undoStack.empty())
            return;  // an observer removed the actions
        std::unique_ptr<Group> group = std::move(m_undoStack.back());
        m_undoStack.pop_back();
        perform(std::move(group), true);
    }
    post(DidUndoChangeNotification);
}

void UndoManager::redo()
{
    if (m_undoRedoInProgress)
        return;
    if (m_openGroups.size() > 1) {
        qWarning("UndoManager::redo: %d groups are open; nothing redone", int(m_openGroups.size()));
        return;
    }
    if (m_openGroups.size() == 1)
        closeInnermostGroup();
    if (!m_openGroups.empty() || m_redoStack.empty())
        return;
    {
        FlagGuard inProgress(m_undoRedoInProgress);
        post(CheckpointNotification);
        if (m_redoStack.empty())
            return;
        // Taken off the stack before it runs, so actions that touch the stacks cannot reach the
        // group being performed.
        std::unique_ptr<Group> group = std::move(m_redoStack.back());
        m_redoStack.pop_back();
        perform(std::move(group), false);
    }
    post(DidRedoChangeNotification);
}

// Undoes the latest nested group while the group around it stays open; with no group open it is a
// plain undo().
void UndoManager::undoNestedGroup()
{
    if (m_undoRedoInProgress)
        return;
    if (m_openGroups.empty()) {
        undo();
        return;
    }
    // Answers the innermost group only if its last entry is a closed nested group; a plain action
    // registered after that makes the method do nothing. Asked again after the post, as an
    // observer may have changed the entries.
    auto latestNested = [this]() -> Group * {
        if (m_openGroups.empty())
            return nullptr;
        Group *inner = m_openGroups.back().get();
        return !inner->entries.empty() && inner->entries.back().child ? inner : nullptr;
    };
    if (!latestNested())
        return;
    {
        FlagGuard inProgress(m_undoRedoInProgress);
        post(CheckpointNotification);
        Group *inner = latestNested();
        if (!inner)
            return;
        std::unique_ptr<Group> nested = std::move(inner->entries.back().child);
        inner->entries.pop_back();
        perform(std::move(nested), true);
    }
    post(DidUndoChangeNotification);
}

bool UndoManager::isUndoing() const
{
    return m_undoing;
}

bool UndoManager::isRedoing() const
{
    return m_redoing;
}

void UndoManager::disableUndoRegistration()
{
    // A count rather than a flag, so disabling calls nest and each needs its own enable.
    ++m_disableCount;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disableCount == 0) {
        qWarning("UndoManager::enableUndoRegistration: registration is not disabled");
        return;
    }
    --m_disableCount;
}

bool UndoManager::isUndoRegistrationEnabled() const
{
    return m_disableCount == 0;
}

void UndoManager::removeAllActions()
{
    // These three are destroyed on return, when the stacks, open groups and running steps have
    // already been emptied.
    Graveyard<std::unique_ptr<Group>> deadGroups;
    Graveyard<Group::Entry> deadEntries;
    Graveyard<Action> deadActions;
    for (auto *stack : {&m_undoStack, &m_redoStack}) {
        for (auto &group : *stack)
            deadGroups.push_back(std::move(group));
        stack->clear();
    }
    // Only the entries go; the groups stay open so that pending endUndoGrouping calls still match.
    for (auto &group : m_openGroups) {
        for (auto &entry : group->entries)
            deadEntries.push_back(std::move(entry));
        group->entries.clear();
    }
    // Steps are blanked and the vector keeps its size, because perform() may be iterating over it.
    if (m_performing) {
        for (Step &step : *m_performing) {
            if (step.action)
                deadActions.push_back(std::move(step.action));
            step.action = nullptr;
        }
    }
}

void UndoManager::removeAllActionsWithTarget(const void *target)
{
    Graveyard<std::unique_ptr<Group>> deadGroups;
    Graveyard<Group::Entry> deadEntries;
    Graveyard<Action> deadActions;
    for (auto *stack : {&m_undoStack, &m_redoStack}) {
        // A step left without entries is dropped whole, so no undo is spent on an empty group.
        std::vector<std::unique_ptr<Group>> kept;
        for (auto &group : *stack) {
            pruneTarget(*group, target, deadEntries);
            (group->entries.empty() ? deadGroups : kept).push_back(std::move(group));
        }
        stack->swap(kept);
    }
    for (auto &group : m_openGroups)
        pruneTarget(*group, target, deadEntries);  // open groups stay open, even when emptied
    if (m_performing) {
        for (Step &step : *m_performing) {
            // An action that is running has been moved out of its step already, so it finishes
            // even if it removes its own target.
            if (step.action && step.target == target) {
                deadActions.push_back(std::move(step.action));
                step.action = nullptr;
            }
        }
    }
}

int UndoManager::levelsOfUndo() const
{
    return m_levels;
}

void UndoManager::setLevelsOfUndo(int levels)
{
    // Zero means no limit, and negative values are treated as zero.
    m_levels = qMax(0, levels);
    trimToLevels();
}

void UndoManager::trimToLevels()
{
    if (m_levels <= 0)
        return;
    Graveyard<std::unique_ptr<Group>> dead;
    for (auto *stack : {&m_undoStack, &m_redoStack}) {
        if (stack->size() <= size_t(m_levels))
            continue;
        // With a limit of 3 and 5 steps the excess is 2, so the two at the front go. They are
        // moved out before the erase, which then handles only null pointers.
        const auto excess = std::ptrdiff_t(stack->size() - size_t(m_levels));
        for (auto it = stack->begin(); it != stack->begin() + excess; ++it)
            dead.push_back(std::move(*it));
        stack->erase(stack->begin(), stack->begin() + excess);  // the oldest steps
    }
}

int UndoManager::undoCount() const
{
    // Closed steps only: with work in an open group this can be 0 while canUndo() is true.
    return int(m_undoStack.size());
}

int UndoManager::redoCount() const
{
    return int(m_redoStack.size());
}
