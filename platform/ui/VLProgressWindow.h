#pragma once
// The progress sheet of long operations of the main window (duplicating albums and pages, changing the
// album size, loading templates, exports), in the calls its callers make:
// startProgressWindowWithTitle, then setMessage, setIndeterminate, setMaxValue and setValue in any
// order, window() to redraw it, and endProgressWindow, which also ends the object (callers never
// delete it).
//
// Callers do their work synchronously on the main thread between the calls, without a pass through
// the event loop; every change paints the sheet at once, and no deferred work of the program runs in
// the middle of theirs.
#include "ProgressWindow.h"

class VLProgressWindow : public ProgressWindow
{
    Q_OBJECT
public:
    // Already shown on docWindow when it returns. max: the number of items, 0 for a bar without value,
    // 10 when the count follows later.
    static VLProgressWindow *startProgressWindowWithTitle(const QString &title, double max, QWidget *docWindow);

    // The sheet's window; display() on it paints it at once.
    QWidget *window() const;
    void display();

private:
    VLProgressWindow(const QString &title, double max, QWidget *docWindow);
};
