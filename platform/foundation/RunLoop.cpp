#include "RunLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cassert>
#include <iterator>
#include <limits>
#include <vector>

namespace {

struct Request {
    quint64 sequence = 0;
    qint64 due = 0;  // milliseconds on the scheduler's clock (see now())
    const void *target = nullptr;
    bool guarded = false;         // made with a QObject target
    QPointer<QObject> guard;
    RunLoop::Work work;
    QMetaObject::Connection destroyedConnection;
};

// One queue of requests ordered by due time, then by the order they were made, behind a single
// precise timer set to the earliest one. One queue (rather than a timer per request) is what makes
// the order of equal delays certain and cancelling and counting cheap.
class Scheduler
{
public:
    static Scheduler &instance()
    {
        static Scheduler scheduler;
        return scheduler;
    }

    void add(const void *target, QObject *guard, RunLoop::Work work, int milliseconds)
    {
        if (!work)
            return;
        ensureHost();
        Request request;
        request.sequence = m_nextSequence++;
        // The clock reads whole milliseconds; rounding the start of a real delay up keeps it from ever
        // running up to a millisecond short of what was asked. No delay means the next pass.
        request.due = milliseconds > 0 ? startTime() + milliseconds : now();
        request.target = target;
        request.work = std::move(work);
        if (guard) {
            request.guarded = true;
            request.guard = guard;
            // The address must stop counting as a target at once, before another object can reuse it.
            request.destroyedConnection =
                QObject::connect(guard, &QObject::destroyed, m_host, [this, target] { cancel(target); });
        }
        const auto at = std::upper_bound(m_requests.begin(), m_requests.end(), request.due,
                                         [](qint64 due, const Request &r) { return due < r.due; });
        m_requests.insert(at, std::move(request));
        arm();
    }

    void cancel(const void *target)
    {
        // Works are destroyed only after the queue is consistent: their captures may cancel more.
        std::vector<Request> removed;
        auto keep = std::stable_partition(m_requests.begin(), m_requests.end(),
                                          [target](const Request &r) { return r.target != target; });
        std::move(keep, m_requests.end(), std::back_inserter(removed));
        m_requests.erase(keep, m_requests.end());
        for (Request &r : removed)
            QObject::disconnect(r.destroyedConnection);
        arm();
    }

    int count(const void *target) const
    {
        return int(std::count_if(m_requests.begin(), m_requests.end(),
                                 [target](const Request &r) { return r.target == target; }));
    }

    // ---- The manual clock of a test

    bool isManual() const { return m_manual; }

    void beginManual()
    {
        m_manualNow = now();
        m_manual = true;
        arm();
    }

    void endManual()
    {
        // The real clock goes on from the manual clock's time, so pending delays keep what they had.
        m_offset = m_manualNow - m_clock.elapsed();
        m_manual = false;
        arm();
    }

    void advance(qint64 milliseconds)
    {
        const qint64 until = m_manualNow + std::max<qint64>(0, milliseconds);
        // One pass at each due time on the way; a request made by a work of a pass runs in a later
        // pass of the same call when it falls due in the span.
        while (!m_requests.empty() && m_requests.front().due <= until) {
            m_manualNow = std::max(m_manualNow, m_requests.front().due);
            fire();
        }
        m_manualNow = until;
        arm();
    }

    qint64 manualNow() const { return m_manualNow; }

private:
    Scheduler() { m_clock.start(); }

    qint64 now() const { return m_manual ? m_manualNow : m_clock.elapsed() + m_offset; }

    qint64 startTime() const
    {
        if (m_manual)
            return m_manualNow;
        return (m_clock.nsecsElapsed() + 999'999) / 1'000'000 + m_offset;
    }

    void ensureHost()
    {
        if (m_host)
            return;
        // Parented to the application so the timer goes away with it rather than at static exit.
        m_host = new QObject(QCoreApplication::instance());
        m_timer = new QTimer(m_host);
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_host, [this] { fire(); });
    }

    void arm()
    {
        if (!m_host)
            return;
        if (m_requests.empty()) {
            m_timer->stop();
            return;
        }
        const qint64 wait = m_requests.front().due - now();
        // On a manual clock only what is due now runs from the event loop; the rest waits for advance().
        if (m_manual && wait > 0) {
            m_timer->stop();
            return;
        }
        m_timer->start(int(std::clamp<qint64>(wait, 0, std::numeric_limits<int>::max())));
    }

    void fire()
    {
        // Requests made from here on wait for the next pass.
        const quint64 limit = m_nextSequence;
        const qint64 now = this->now();
        struct Rearm {
            Scheduler &scheduler;
            ~Rearm() { scheduler.arm(); }
        } rearm{*this};
        for (;;) {
            // Taken out one at a time, so works may cancel or add requests (or spin a nested event
            // loop that fires again) without disturbing this walk.
            auto it = std::find_if(m_requests.begin(), m_requests.end(),
                                   [&](const Request &r) { return r.due > now || r.sequence < limit; });
            if (it == m_requests.end() || it->due > now)
                break;
            Request request = std::move(*it);
            m_requests.erase(it);
            QObject::disconnect(request.destroyedConnection);
            if (request.guarded && !request.guard)
                continue;
            request.work();
        }
    }

    std::vector<Request> m_requests;
    QPointer<QObject> m_host;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_clock;
    qint64 m_offset = 0;  // added to the real clock once a manual clock has been in place
    bool m_manual = false;
    qint64 m_manualNow = 0;
    quint64 m_nextSequence = 1;
};

RunLoop::ManualClock *currentManualClock = nullptr;
qint64 manualClockStart = 0;

}  // namespace

namespace RunLoop {

void performAfterDelay(const void *target, Work work, int milliseconds)
{
    Scheduler::instance().add(target, nullptr, std::move(work), milliseconds);
}

void perform(const void *target, Work work)
{
    Scheduler::instance().add(target, nullptr, std::move(work), 0);
}

void performAfterDelay(QObject *target, Work work, int milliseconds)
{
    Scheduler::instance().add(target, target, std::move(work), milliseconds);
}

void perform(QObject *target, Work work)
{
    Scheduler::instance().add(target, target, std::move(work), 0);
}

void cancelPreviousPerformRequests(const void *target)
{
    Scheduler::instance().cancel(target);
}

int pendingRequestCount(const void *target)
{
    return Scheduler::instance().count(target);
}

// ---- Timer

Timer::Timer(QObject *parent) : QObject(parent) {}

Timer::~Timer()
{
    cancelPreviousPerformRequests(static_cast<QObject *>(this));
}

void Timer::start(int milliseconds)
{
    setInterval(milliseconds);
    m_active = true;
    schedule();
}

void Timer::stop()
{
    m_active = false;
    cancelPreviousPerformRequests(static_cast<QObject *>(this));
}

void Timer::schedule()
{
    cancelPreviousPerformRequests(static_cast<QObject *>(this));
    performAfterDelay(static_cast<QObject *>(this), [this] { fire(); }, m_interval);
}

void Timer::fire()
{
    // The next period is on its way before the handlers run, so a stop() or start() in them counts.
    if (m_singleShot)
        m_active = false;
    else
        schedule();
    emit timeout();
}

// ---- ManualClock

ManualClock::ManualClock()
{
    assert(!currentManualClock && "one manual clock at a time");
    currentManualClock = this;
    Scheduler::instance().beginManual();
    manualClockStart = Scheduler::instance().manualNow();
}

ManualClock::~ManualClock()
{
    Scheduler::instance().endManual();
    currentManualClock = nullptr;
}

void ManualClock::advance(int milliseconds)
{
    Scheduler::instance().advance(milliseconds);
}

qint64 ManualClock::elapsed() const
{
    return Scheduler::instance().manualNow() - manualClockStart;
}

ManualClock *ManualClock::current()
{
    return currentManualClock;
}

}  // namespace RunLoop
