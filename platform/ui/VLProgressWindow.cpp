/*
 * Starts a progress sheet with its total, switching to an indeterminate bar for a maximum that is
 * zero, negative or not a number, and repaints the sheet on request only while it exists and is
 * visible.
 */
#include "VLProgressWindow.h"

#include <QProgressDialog>

VLProgressWindow *VLProgressWindow::startProgressWindowWithTitle(const QString &title, double max, QWidget *docWindow)
{
    auto *progress = new VLProgressWindow(title, max, docWindow);
    // A maximum of 0 is a bar without value from the start.
    if (!(max > 0.0))
        progress->setIndeterminate(true);
    return progress;
}

VLProgressWindow::VLProgressWindow(const QString &title, double max, QWidget *docWindow)
    : ProgressWindow(title, max, docWindow, false)
{
}

QWidget *VLProgressWindow::window() const
{
    return dialog();
}

void VLProgressWindow::display()
{
    if (QWidget *sheet = window(); sheet && sheet->isVisible())
        sheet->repaint();
}
