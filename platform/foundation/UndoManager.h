#pragma once
// Undo and redo of closures, in groups, with action names. Registrations made while undoing go to the
// redo stack and the other way round. With groupsByEvent on, a registration outside any group opens a
// group that closes at the end of the current event-loop pass, so one user event is one undo step.
#include <QObject>
#include <QString>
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

    void registerUndo(const void *target, Action action);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const;
    bool groupsByEvent() const;
    void setGroupsByEvent(bool on);
    // Closes a group opened automatically for the current event; also runs at the end of the pass.
    void closeEventGroup();

    void setActionName(const QString &name);
    QString undoActionName() const;
    QString redoActionName() const;

    bool canUndo() const;
    bool canRedo() const;
    void undo();      // closes an open event group first, then undoes the top group
    void redo();
    void undoNestedGroup();
    bool isUndoing() const;
    bool isRedoing() const;

    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const;

    void removeAllActions();
    void removeAllActionsWithTarget(const void *target);

    int levelsOfUndo() const;   // 0 means unlimited
    void setLevelsOfUndo(int levels);

    int undoCount() const;      // number of top-level groups on each stack
    int redoCount() const;

private:
    struct Group;
    std::vector<std::unique_ptr<Group>> m_undoStack;
    std::vector<std::unique_ptr<Group>> m_redoStack;
    std::vector<std::unique_ptr<Group>> m_openGroups;  // innermost last
    bool m_groupsByEvent = true;
    bool m_eventGroupOpen = false;
    bool m_eventCloseScheduled = false;
    bool m_undoing = false;
    bool m_redoing = false;
    int m_disableCount = 0;
    int m_levels = 0;
    void post(const QString &name);
    void trimToLevels();
};
