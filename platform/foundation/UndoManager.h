#pragma once
// Undo and redo of closures, in groups, with action names. Registrations made while undoing go to the
// redo stack and the other way round. With groupsByEvent on, a registration outside any group opens a
// group that closes at the end of the current event-loop pass, so one user event is one undo step.
//
// The rules, in one place:
// - Groups nest; a nested group's actions belong to its parent (they are undone with it). Only a
//   top-level group becomes an undo step, and one that closes with no actions leaves no step.
// - registerUndo() outside undo and redo clears the redo stack. With no group open it opens the
//   automatic event group (groupsByEvent on) or, with groupsByEvent off, records a step of its own.
// - undo() closes a group left open at level 1 (the event group, or an explicit group such as a drag
//   still in progress), then runs the top step's actions in reverse order of registration. What those
//   actions register forms one step on the redo stack, named like the step undone. redo() is the
//   mirror image; its registrations go to the undo stack without clearing the redo stack. Both refuse
//   (do nothing) while more than one group is open, and while an undo or redo is already running.
// - setActionName() names the top-level group being built (during undo or redo: the step being
//   collected for the other stack); with no group open it renames the last closed step. Name a user
//   operation after its first registration or inside its explicit group: naming it before anything is
//   registered would rename the previous step. A null string changes nothing, an empty one clears.
// - Notifications, all with this manager as object:
//     opening a group:   Checkpoint, DidOpenUndoGroup
//     closing a group:   Checkpoint, WillCloseUndoGroup, DidCloseUndoGroup (user info below)
//     undo():            [closing the open group,] Checkpoint, WillUndoChange, DidUndoChange
//     redo():            [closing the open group,] Checkpoint, WillRedoChange, DidRedoChange
//   The group that collects the inverse during undo or redo opens and closes silently. isUndoing()
//   (isRedoing()) is already true when WillUndoChange (WillRedoChange) is posted and false again when
//   DidUndoChange (DidRedoChange) is posted.
// - Main thread only. An action must not destroy the manager that is running it.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class UndoManager : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Notification names, posted on NotificationCenter::defaultCenter() with this manager as object.
    static const QString CheckpointNotification;        // "UndoManagerCheckpointNotification"
    static const QString WillUndoChangeNotification;    // "UndoManagerWillUndoChangeNotification"
    static const QString WillRedoChangeNotification;    // "UndoManagerWillRedoChangeNotification"
    static const QString DidUndoChangeNotification;     // "UndoManagerDidUndoChangeNotification"
    static const QString DidRedoChangeNotification;     // "UndoManagerDidRedoChangeNotification"
    static const QString DidOpenUndoGroupNotification;  // "UndoManagerDidOpenUndoGroupNotification"
    static const QString WillCloseUndoGroupNotification;// "UndoManagerWillCloseUndoGroupNotification"
    static const QString DidCloseUndoGroupNotification; // "UndoManagerDidCloseUndoGroupNotification"

    // User info of DidCloseUndoGroupNotification, both booleans: the group was a top-level one, and it
    // held actions (a top-level group that did is now the top undo step; an empty one was dropped).
    // A document counts a change when both are true.
    static const QString GroupIsTopLevelKey;            // "UndoManagerGroupIsTopLevel"
    static const QString GroupHasActionsKey;            // "UndoManagerGroupHasActions"

    // Records action as the undo of a change to target; target only serves removeAllActionsWithTarget.
    // Ignored while registration is disabled, and for an empty action.
    void registerUndo(const void *target, Action action);

    void beginUndoGrouping();
    // Closes the innermost open group; warns and does nothing when none is open.
    void endUndoGrouping();
    // Open groups, innermost included; during undo or redo the group collecting the inverse counts too.
    int groupingLevel() const;
    bool groupsByEvent() const;
    void setGroupsByEvent(bool on);
    // Closes a group opened automatically for the current event; also runs at the end of the pass.
    // Nothing happens while explicit groups are open inside it: it then closes at the end of the pass
    // in which the last of them is ended.
    void closeEventGroup();

    void setActionName(const QString &name);
    // The name of the step undo() would undo now (the open top-level group when it holds actions,
    // else the top of the undo stack); null when there is none.
    QString undoActionName() const;
    QString redoActionName() const;

    bool canUndo() const;   // undo() would do something now
    bool canRedo() const;
    void undo();      // closes an open event group first, then undoes the top group
    void redo();
    // With no group open, the same as undo(). With a group open: undoes the most recent closed group
    // nested directly inside the innermost open group and takes it out of that group; the inverse
    // goes on the redo stack as one step. When that group's latest entry is a plain action (or it has
    // none), there is no such group and nothing happens.
    void undoNestedGroup();
    bool isUndoing() const;
    bool isRedoing() const;

    // Counted: registration resumes when every disable has been matched by an enable.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    // Drops every action, on both stacks and in the open groups (the groups themselves stay open).
    // Safe to call from an action that is being undone: the actions not yet run are dropped too.
    void removeAllActions();
    // Drops target's actions from every group; closed groups left empty are dropped.
    void removeAllActionsWithTarget(const void *target);

    int levelsOfUndo() const;   // 0 means unlimited
    void setLevelsOfUndo(int levels);  // keeps the newest steps of each stack; negative counts as 0

    int undoCount() const;      // number of top-level groups on each stack (open groups not counted)
    int redoCount() const;

private:
    // Explicit: begin/end; Automatic: the event group; the collectors gather the inverse of an undo
    // (for the redo stack) or of a redo (for the undo stack).
    enum class GroupKind { Explicit, Automatic, UndoCollector, RedoCollector };
    struct Group;
    struct Step;
    class PerformScope;
    std::vector<std::unique_ptr<Group>> m_undoStack;
    std::vector<std::unique_ptr<Group>> m_redoStack;
    std::vector<std::unique_ptr<Group>> m_openGroups;  // innermost last
    std::vector<Step> *m_performing = nullptr;        // the actions of the undo or redo under way
    bool m_groupsByEvent = true;
    bool m_eventGroupOpen = false;
    bool m_eventCloseScheduled = false;
    bool m_undoing = false;
    bool m_redoing = false;
    bool m_undoRedoInProgress = false;
    int m_disableCount = 0;
    int m_levels = 0;
    void post(const QString &name);
    void post(const QString &name, const QVariantMap &userInfo);
    void trimToLevels();
    void openGroup(GroupKind kind);
    void closeInnermostGroup();
    void scheduleEventGroupClose();
    Group *topLevelUserGroup() const;
    void perform(std::unique_ptr<Group> group, bool undoing);
};
