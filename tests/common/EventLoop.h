#pragma once
// Running the event loop from a test. A test that waits for a delay or a timer of the program's own
// puts a RunLoop::ManualClock in place and advances it: the wait then costs no real time and the
// work runs exactly when the delay has passed. These helpers wait for the rest:
// - runPendingEvents() runs what is due now: posted events, deferred deletes, the run loop's requests
//   of delay 0 and what they in turn post for now.
// - advanceClock(ms) moves the manual clock on and then runs what that made due.
// - runEventsUntil(condition) for what comes from outside the clock (another thread, a process, the
//   window system): it polls, and under a manual clock moves it on a little each round, so delays of
//   the program's own on the way come due too.
// - runEventsFor(ms) spends real time with the event loop running; only for a wait that no clock
//   can stand in for.
#include "RunLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <functional>

namespace eventloop {

inline void runOnePass()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Objects deleted later go now, as they would when control returns to the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (RunLoop::ManualClock *clock = RunLoop::ManualClock::current())
        clock->advance(0);
}

// A few passes: a work run in one pass may post more for the next.
inline void runPendingEvents()
{
    for (int pass = 0; pass < 4; ++pass)
        runOnePass();
}

inline void advanceClock(int milliseconds)
{
    RunLoop::ManualClock *clock = RunLoop::ManualClock::current();
    if (clock)
        clock->advance(milliseconds);
    runPendingEvents();
}

// Whether the condition came to hold within the limit of real time (a loaded machine under the
// sanitizers is slow). Under a manual clock each round also moves it on by `clockStep` milliseconds.
inline bool runEventsUntil(const std::function<bool()> &condition, int limitMilliseconds = 10000,
                           int clockStep = 10)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        runPendingEvents();
        if (condition())
            return true;
        if (timer.elapsed() > limitMilliseconds)
            return false;
        if (RunLoop::ManualClock *clock = RunLoop::ManualClock::current())
            clock->advance(clockStep);
        QThread::msleep(1);  // lets another thread or process get on
    }
}

inline void runEventsFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        runOnePass();
        QThread::msleep(1);
    }
    runOnePass();
}

}  // namespace eventloop
