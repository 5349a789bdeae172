#pragma once
// A clock whose time moves only when its owner advances it: for tests, which step the recorder's
// refresh timers, the meter's peak hold, the fake devices and the player without waiting.
//
// advance(ms) moves the time forward in steps: to each timer's due time in turn (earlier first;
// timers due at the same time fire in the order they were started), telling the listeners that the
// time moved and then firing that timer, and finally to the target time, telling the listeners again.
// Listeners (fake devices) make their media for the time that passed; timers then see it. Timers
// started or stopped by an action take effect within the same advance. Main thread only, except
// nowUs(), which any thread may read.
#include "VLClock.h"

#include <QList>

#include <atomic>
#include <functional>
#include <map>

class VLManualClock : public VLClock
{
public:
    explicit VLManualClock(qint64 startUs = 1000000);
    ~VLManualClock() override;

    qint64 nowUs() const override { return m_now.load(); }
    std::unique_ptr<Timer> makeTimer() override;
    bool isManual() const override { return true; }

    void advance(qint64 milliseconds);
    void advanceUs(qint64 microseconds);

    // Called each time the time moves, on the main thread, in the order they were added.
    void addListener(const void *owner, std::function<void()> moved);
    void removeListener(const void *owner);
    int activeTimerCount() const;

private:
    class ManualTimer;
    friend class ManualTimer;

    std::atomic<qint64> m_now;
    QList<ManualTimer *> m_timers;
    quint64 m_nextStartOrder = 1;
    std::map<quint64, std::pair<const void *, std::function<void()>>> m_listeners;
    quint64 m_nextListener = 1;

    void tellListeners();
    ManualTimer *nextDue(qint64 limitUs) const;
};
