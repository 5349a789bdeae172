#pragma once
// Deferred work on the main thread: perform after a delay, perform on the next pass of the event loop,
// timers, and cancelling every pending request of a target. A target is any object's address; a target
// that goes away must cancel its requests first (QObject targets are cancelled automatically when
// destroyed).
//
// - Requests run from the event loop, never inside the call that makes them; perform() is a delay
//   of 0, which runs on the next pass. A negative delay counts as 0; an empty work is ignored.
// - Requests with equal delays run in the order they were made, and a request never runs before
//   one made earlier with a shorter or equal delay.
// - A request made while requests are running (a work that schedules more work) waits for the next
//   pass, so a work that keeps rescheduling itself cannot starve the event loop.
// - A target that is not a QObject must call cancelPreviousPerformRequests(this) before it is
//   destroyed. For a QObject target the request is dropped when the object is destroyed, and its
//   address stops counting as a target at once; the QObject overloads are chosen for any pointer to
//   a QObject subclass (QObject must be its first base, as moc requires).
// - Delays are measured on the run loop's clock: the real one in the program. A test puts a
//   ManualClock in place, and then a delay passes only when the test advances that clock.
// - Main thread only, after the QCoreApplication exists.
#include <QObject>
#include <functional>

namespace RunLoop {

using Work = std::function<void()>;

void performAfterDelay(const void *target, Work work, int milliseconds);
void perform(const void *target, Work work);  // next pass, default mode
void performAfterDelay(QObject *target, Work work, int milliseconds);  // dropped if target is destroyed
void perform(QObject *target, Work work);
// Drops every request of target that has not started yet (also from inside one of its works).
void cancelPreviousPerformRequests(const void *target);
int pendingRequestCount(const void *target);

// A timer on the run loop's clock, single-shot or repeating, which emits timeout() from the event loop.
// start() (re)starts it from now; a repeating timer's next period is counted from when it fired, and
// stop() or start() from inside timeout() takes effect for that very timer. Destroying it stops it.
class Timer : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent = nullptr);
    ~Timer() override;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    // Milliseconds; a negative interval counts as 0.
    void setInterval(int milliseconds) { m_interval = std::max(0, milliseconds); }
    int interval() const { return m_interval; }
    bool isActive() const { return m_active; }

    void start(int milliseconds);
    void start() { start(m_interval); }
    void stop();

signals:
    void timeout();

private:
    void schedule();
    void fire();

    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
};

// The clock of a test. While one exists the run loop measures every delay on it instead of on the real
// clock, so a test sees a delayed request, a timer's period or a timeout happen exactly when it moves
// this clock past it, and never waits for real time to pass:
// - advance(ms) moves the clock on and, inside the call, runs every request that falls due on the
//   way in due order, each at its own time (a repeating timer fires once per period passed); work
//   that such a request schedules runs within the same call when it falls due within the span.
// - Requests of delay 0 are due at once: the event loop's next pass runs them as with the real clock,
//   and advance(0) runs them (and what they schedule for now) without waiting for a pass.
// - One manual clock at a time. The time it starts from is the real clock's; when it goes, the real
//   clock takes over and pending requests keep the delays they still had.
class ManualClock
{
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    void advance(int milliseconds);
    // Milliseconds this clock has been advanced since it was put in place.
    qint64 elapsed() const;

    // The clock in place, or null while the real clock is.
    static ManualClock *current();
};

}  // namespace RunLoop
