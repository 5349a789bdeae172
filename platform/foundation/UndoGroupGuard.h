#pragma once
// An explicit undo group for the length of a scope: opened when made, closed when the scope ends,
// however it ends. A command that registers several changes is one undo step inside it, whatever the
// undo manager's event grouping, and the name it sets goes to its own group: a command that in the end
// registered nothing leaves no step and renames none that came before it. A null manager does nothing.
#include "UndoManager.h"

class UndoGroupGuard
{
public:
    explicit UndoGroupGuard(UndoManager *undo) : m_undo(undo)
    {
        if (m_undo)
            m_undo->beginUndoGrouping();
    }
    ~UndoGroupGuard()
    {
        if (m_undo)
            m_undo->endUndoGrouping();
    }
    UndoGroupGuard(const UndoGroupGuard &) = delete;
    UndoGroupGuard &operator=(const UndoGroupGuard &) = delete;

private:
    UndoManager *m_undo;
};
