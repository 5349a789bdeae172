#pragma once
// The clock the media layer reads and schedules on: the recorder's refresh timers, the meter's peak
// hold, the fake devices' pictures and sound and the player's time line all run on one, so a test
// that puts a manual clock in place steps all of them together instead of waiting.
//
// - nowUs(): microseconds on a monotonic time line; any thread may read it.
// - makeTimer(): a timer on this clock, made and used on the main thread; its action runs there. A
//   repeating timer fires every interval until stopped; restarting a running timer starts it over.
//   Destroying a timer stops it, also from inside its own action.
// - isManual(): time moves only when the owner says so (VLManualClock). Fake devices then make their
//   media when the clock moves, on the main thread, rather than on a thread of their own.
// The clock must outlive its timers' use: a timer left over after its clock is gone never fires.
#include <QtGlobal>

#include <functional>
#include <memory>

class VLClock
{
public:
    class Timer
    {
    public:
        virtual ~Timer() = default;
        virtual void start(int intervalMs, bool repeats, std::function<void()> action) = 0;
        virtual void stop() = 0;
        virtual bool isActive() const = 0;
    };

    virtual ~VLClock() = default;
    virtual qint64 nowUs() const = 0;
    virtual std::unique_ptr<Timer> makeTimer() = 0;
    virtual bool isManual() const { return false; }

    // The process's real clock.
    static VLClock &systemClock();
};
