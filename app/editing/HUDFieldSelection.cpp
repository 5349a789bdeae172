#include "HUDFieldSelection.h"

#include "HUDWindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

HUDFieldSelection::HUDFieldSelection(QLineEdit *field, QWidget *owner, int passThroughWidth)
    : QObject(field), m_field(field), m_owner(owner), m_passThroughWidth(passThroughWidth)
{
    field->installEventFilter(this);
    // A combo box's line edit hands its focus to the combo box (its focus proxy): the focus is the
    // owner's, the presses the field's.
    if (owner != field)
        owner->installEventFilter(this);
}

bool HUDFieldSelection::passesThrough(double ownerX) const
{
    return m_passThroughWidth > 0 && ownerX >= m_owner->width() - m_passThroughWidth;
}

bool HUDFieldSelection::eventFilter(QObject *watched, QEvent *event)
{
    if (m_forwarding)
        return false;
    if (watched == m_owner && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusOut) {
            m_selectAllText = false;
            m_pressTookFocus = false;
            return false;
        }
        if (m_pressTookFocus)
            m_pressTookFocus = false;
        else
            m_selectAllText = true;
        // The owner's own handling first, which may place the cursor; then all is selected.
        m_forwarding = true;
        QCoreApplication::sendEvent(m_owner, event);
        m_forwarding = false;
        m_field->selectAll();
        return true;
    }
    if (watched != m_field)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        HUDWindow::takeKeyboard(m_field);
        const QPointF inOwner = m_owner == m_field ? mouse->position() : m_field->mapTo(m_owner, mouse->position());
        if (passesThrough(inOwner.x())) {
            m_selectAllText = false;
            Q_EMIT pressPassedToOwner();
            return true;
        }
        // The press that gives the focus, or the first press after the focus came: select all.
        const bool focusing = !m_owner->hasFocus();
        if (focusing || m_selectAllText) {
            m_pressTookFocus = focusing;
            m_selectAllText = false;
            m_owner->setFocus(Qt::MouseFocusReason);
            m_field->selectAll();
            m_swallowing = true;
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        return m_swallowing;
    case QEvent::MouseButtonRelease:
        if (m_swallowing) {
            m_swallowing = false;
            return true;
        }
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}
