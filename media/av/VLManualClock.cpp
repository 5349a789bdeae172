/*
 * Runs timers and listeners from a time that moves only inside advanceUs(). Timers belong to their
 * callers and enter themselves in the clock's list; the clock picks the earliest due one, moves
 * the time there, tells the listeners and then runs the action. Both walks look up their next
 * entry afresh after each call, because an action or listener may change the lists.
 */
#include "VLManualClock.h"

class VLManualClock::ManualTimer : public VLClock::Timer
{
public:
    explicit ManualTimer(VLManualClock *clock) : m_clock(clock) { m_clock->m_timers.append(this); }
    ~ManualTimer() override
    {
        if (m_clock)
            m_clock->m_timers.removeOne(this);
    }
    void start(int intervalMs, bool repeats, std::function<void()> action) override
    {
        if (!m_clock)
            return;
        m_intervalUs = qMax(0, intervalMs) * 1000LL;
        m_repeats = repeats;
        m_action = std::move(action);
        m_dueUs = m_clock->nowUs() + m_intervalUs;
        // A restart takes a new number too, which puts the timer behind others due at the same
        // moment.
        m_startOrder = m_clock->m_nextStartOrder++;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    VLManualClock *m_clock;
    qint64 m_intervalUs = 0;
    qint64 m_dueUs = 0;
    quint64 m_startOrder = 0;
    bool m_repeats = false;
    bool m_active = false;
    std::function<void()> m_action;
};

VLManualClock::VLManualClock(qint64 startUs) : m_now(startUs) {}

VLManualClock::~VLManualClock()
{
    // Timers may outlive the clock; with the pointer cleared, their start() does nothing and their
    // destructor leaves the list alone.
    for (ManualTimer *timer : std::as_const(m_timers))
        timer->m_clock = nullptr;
}

std::unique_ptr<VLClock::Timer> VLManualClock::makeTimer()
{
    return std::make_unique<ManualTimer>(this);
}

VLManualClock::ManualTimer *VLManualClock::nextDue(qint64 limitUs) const
{
    ManualTimer *best = nullptr;
    for (ManualTimer *timer : m_timers) {
        if (!timer->m_active || timer->m_dueUs > limitUs)
            continue;
        if (!best || timer->m_dueUs < best->m_dueUs
            || (timer->m_dueUs == best->m_dueUs && timer->m_startOrder < best->m_startOrder))
            best = timer;
    }
    return best;
}

void VLManualClock::advance(qint64 milliseconds)
{
    advanceUs(milliseconds * 1000);
}

void VLManualClock::advanceUs(qint64 microseconds)
{
    // A negative step counts as 0, so time does not run backwards, but timers already due still
    // fire.
    const qint64 target = m_now.load() + qMax<qint64>(0, microseconds);
    while (ManualTimer *timer = nextDue(target)) {
        // Timers due at the same moment share one telling: with two due at 10 ms, the listeners
        // hear once and then both fire.
        if (timer->m_dueUs > m_now.load()) {
            m_now.store(timer->m_dueUs);
            tellListeners();
        }
        // A timer of interval 0 that repeats would never let the time move on; it fires once a step.
        if (timer->m_repeats) {
            // Set up again before the action runs, so a stop() or start() from within the action
            // holds. Counting from the due time keeps the rhythm: an interval of 10 ms advanced by
            // 35 fires at 10, 20 and 30.
            timer->m_dueUs += qMax<qint64>(timer->m_intervalUs, 1);
            timer->m_startOrder = m_nextStartOrder++;
        } else {
            timer->m_active = false;
        }
        const std::function<void()> action = timer->m_action;  // the action may destroy the timer
        if (action)
            action();
    }
    // Skipped when the last timer fell exactly on the target, as the listeners have heard of that
    // time already.
    if (target > m_now.load()) {
        m_now.store(target);
        tellListeners();
    }
}

void VLManualClock::addListener(const void *owner, std::function<void()> moved)
{
    // Keys only grow, so the map's order is the order of adding.
    m_listeners.emplace(m_nextListener++, std::make_pair(owner, std::move(moved)));
}

// Removes every entry of the owner, however often it was added.
void VLManualClock::removeListener(const void *owner)
{
    for (auto it = m_listeners.begin(); it != m_listeners.end();)
        it = it->second.first == owner ? m_listeners.erase(it) : std::next(it);
}

int VLManualClock::activeTimerCount() const
{
    int count = 0;
    for (const ManualTimer *timer : m_timers)
        count += timer->m_active ? 1 : 0;
    return count;
}

void VLManualClock::tellListeners()
{
    // A listener may remove itself or others while being told; walk by key.
    quint64 key = 0;
    for (;;) {
        // The first key above the last one told, which works even if that entry has been erased. A
        // listener added meanwhile has a higher key and is told in the same pass.
        auto it = m_listeners.upper_bound(key);
        if (it == m_listeners.end())
            break;
        key = it->first;
        // A copy, because the listener may erase its own entry while it runs.
        const std::function<void()> moved = it->second.second;
        moved();
    }
}
