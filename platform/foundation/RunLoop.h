#pragma once
// Deferred work on the main thread: perform after a delay, perform on the next pass of the event loop,
// and cancelling every pending request of a target. A target is any object's address; a target that goes
// away must cancel its requests first (QObject targets are cancelled automatically when destroyed).
#include <QObject>
#include <functional>

namespace RunLoop {

using Work = std::function<void()>;

void performAfterDelay(const void *target, Work work, int milliseconds);
void perform(const void *target, Work work);  // next pass, default mode
void performAfterDelay(QObject *target, Work work, int milliseconds);  // dropped if target is destroyed
void perform(QObject *target, Work work);
void cancelPreviousPerformRequests(const void *target);
int pendingRequestCount(const void *target);

}  // namespace RunLoop
