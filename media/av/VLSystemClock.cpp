/*
 * Supplies the time and the timers from the machine itself: microseconds read off the steady
 * clock, and one-shot or repeating callbacks driven by a QTimer. One shared instance serves every
 * caller of systemClock().
 */
#include "VLSystemClock.h"

#include <QTimer>

#include <chrono>

namespace {

class QtTimer : public VLClock::Timer
{
public:
    QtTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The action may destroy this timer; keep the callable alive while it runs.
            const std::function<void()> action = m_action;
            if (action)
                action();
        });
    }
    void start(int intervalMs, bool repeats, std::function<void()> action) override
    {
        m_action = std::move(action);
        m_timer.setSingleShot(!repeats);
        // A negative interval becomes 0, which fires on the next pass of the event loop.
        m_timer.start(qMax(0, intervalMs));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_action;
};

}  // namespace

qint64 VLSystemClock::nowUs() const
{
    using namespace std::chrono;
    // The epoch is arbitrary: only the difference between two readings means anything.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<VLClock::Timer> VLSystemClock::makeTimer()
{
    return std::make_unique<QtTimer>();
}

VLClock &VLClock::systemClock()
{
    static VLSystemClock clock;
    return clock;
}
