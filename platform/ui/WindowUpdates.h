#pragma once
// The once-per-pass window update: each time the event loop has worked through what was waiting and
// is about to wait, every visible top-level window is announced with WindowDidUpdateNotification
// (object: the QWidget that is the window). Observers that collect changes during a pass (a
// selection changing many times in one drag step) act on them once here instead of per change.
#include <QString>

class QWidget;

namespace WindowUpdates {

extern const QString WindowDidUpdateNotification;  // "NSWindowDidUpdateNotification"

// Starts posting, from the main thread's event dispatcher; harmless to call again.
void install();
// Posts the notification for every visible top-level window now, as the event loop does before it
// waits; for the loop itself and for tests that want one pass without running the loop.
void postUpdates();
// Posts it for one window.
void postUpdate(QWidget *window);

} // namespace WindowUpdates
