#include "ASPanelDragStep.h"

#include "UndoManager.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

ASPanelDragStep::ASPanelDragStep(std::function<UndoManager *()> manager, QObject *parent)
    : QObject(parent), m_manager(std::move(manager))
{
}

ASPanelDragStep::~ASPanelDragStep()
{
    close();
}

void ASPanelDragStep::watch(QWidget *control)
{
    if (!control)
        return;
    control->installEventFilter(this);
    connect(control, &QObject::destroyed, this, [this] { close(); });
}

void ASPanelDragStep::open()
{
    close();
    UndoManager *manager = m_manager ? m_manager() : nullptr;
    if (!manager)
        return;
    // What the same event registered before (a selection change) stays a step of its own.
    manager->closeEventGroup();
    manager->beginUndoGrouping();
    m_open = manager;
}

void ASPanelDragStep::close()
{
    if (!m_open)
        return;
    UndoManager *manager = m_open;
    m_open = nullptr;
    if (manager->groupingLevel() > 0)
        manager->endUndoGrouping();
}

bool ASPanelDragStep::eventFilter(QObject *watched, QEvent *event)
{
    const auto *mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                            ? static_cast<QMouseEvent *>(event) : nullptr;
    if (!mouse || mouse->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    auto *control = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        if (control && control->isEnabled())
            open();
        return false;
    }
    if (!m_open)
        return false;
    // The control handles its release first (it sends its last value then), and the group closes
    // after it; the event is then spent.
    watched->event(event);
    close();
    return true;
}
