#pragma once
// Deferred work on the main thread: perform after a delay, perform on the next pass of the event loop,
// and cancelling every pending request of a target. A target is any object's address; a target that goes
// away must cancel its requests first (QObject targets are cancelled automatically when destroyed).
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

}  // namespace RunLoop
