#pragma once
// A mouse gesture that the design tracks in a loop inside the press, as a state machine fed by the
// view's move and release events instead. The undo group the loop would have kept open is opened when
// the tracker starts and closed after its release step has run, so everything one gesture changes is
// one undo step (the release step names it). Cancelling (Escape, a lost grab, the view going away)
// ends the group too, without the release step. An undo while the gesture is under way closes its
// group early (the undo manager closes a group left open to undo it); the tracker then closes nothing.
#include <QPointF>
#include <QPointer>
#include <Qt>

#include <functional>

class UndoManager;

class MouseTracker
{
public:
    struct Event {
        QPointF position;  // in the view's pixels
        Qt::KeyboardModifiers modifiers;
    };
    using Step = std::function<void(const Event &)>;

    // undo may be null (nothing to group). Starting opens the group at once.
    MouseTracker(UndoManager *undo, Step dragged, Step released);
    ~MouseTracker();
    MouseTracker(const MouseTracker &) = delete;
    MouseTracker &operator=(const MouseTracker &) = delete;

    bool isActive() const { return m_active; }
    void mouseDragged(const Event &event);
    // The release is the last step: it runs, then the group closes and the tracker is done.
    void mouseUp(const Event &event);
    void cancel();

private:
    void finish();

    QPointer<UndoManager> m_undo;
    Step m_dragged;
    Step m_released;
    bool m_active = true;
    bool m_groupOpen = false;
    int m_groupLevel = 0;  // the undo manager's grouping level with the gesture's group open
};
