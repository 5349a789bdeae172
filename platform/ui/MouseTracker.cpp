/*
 * Runs a gesture's steps and holds an undo group open from construction until finish, which the
 * release, a cancel and the destructor all reach.
 */
#include "MouseTracker.h"

#include "UndoManager.h"

MouseTracker::MouseTracker(UndoManager *undo, Step dragged, Step released)
    : m_undo(undo), m_dragged(std::move(dragged)), m_released(std::move(released))
{
    if (m_undo) {
        m_undo->beginUndoGrouping();
        m_groupOpen = true;
        // Read after opening, so the level counts the gesture's own group.
        m_groupLevel = m_undo->groupingLevel();
    }
}

MouseTracker::~MouseTracker()
{
    finish();
}

void MouseTracker::mouseDragged(const Event &event)
{
    if (m_active && m_dragged)
        m_dragged(event);
}

void MouseTracker::mouseUp(const Event &event)
{
    if (!m_active)
        return;
    if (m_released)
        m_released(event);
    finish();
}

void MouseTracker::cancel()
{
    finish();
}

void MouseTracker::finish()
{
    m_active = false;
    // A lower level means the group is already closed: opened at level 1 and now at 0, nothing is
    // left to end.
    if (m_groupOpen && m_undo && m_undo->groupingLevel() >= m_groupLevel)
        m_undo->endUndoGrouping();
    m_groupOpen = false;
}
