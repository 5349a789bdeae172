#include "WindowUpdates.h"

#include "NotificationCenter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

namespace WindowUpdates {

const QString WindowDidUpdateNotification = QStringLiteral("NSWindowDidUpdateNotification");

namespace {
QPointer<QAbstractEventDispatcher> installedOn;
bool posting = false;
} // namespace

void install()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(qApp ? qApp->thread() : nullptr);
    if (!dispatcher || dispatcher == installedOn)
        return;
    installedOn = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { postUpdates(); });
}

void postUpdates()
{
    // An observer that spins an event loop of its own (a modal alert) would come back here; the
    // outer pass finishes first.
    if (posting)
        return;
    posting = true;
    // The list is taken first: an observer may open or close windows.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            windows.append(widget);
    for (const QPointer<QWidget> &window : windows)
        if (window)
            postUpdate(window);
    posting = false;
}

void postUpdate(QWidget *window)
{
    NotificationCenter::defaultCenter().postNotification(WindowDidUpdateNotification, window);
}

} // namespace WindowUpdates
