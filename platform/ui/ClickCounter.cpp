/*
 * Turns presses into running click counts by comparing each with the press before it, in time and
 * in global position.
 */
#include "ClickCounter.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

int ClickCounter::press(const QMouseEvent &event)
{
    const bool doubleClick = event.type() == QEvent::MouseButtonDblClick;
    if (!doubleClick && event.type() != QEvent::MouseButtonPress)
        return 0;
    return press(doubleClick, event.timestamp(), event.globalPosition());
}

int ClickCounter::press(bool doubleClickEvent, quint64 timestamp, const QPointF &globalPosition)
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    const quint64 interval = quint64(std::max(0, hints->mouseDoubleClickInterval()));
    const double distance = hints->mouseDoubleClickDistance();
    const QPointF moved = globalPosition - m_lastPosition;
    // The order of the timestamps is tested first because the unsigned subtraction would wrap.
    // With a 400 ms interval, presses at 1000, 1300 and 1600 count 1, 2 and 3; a plain press at
    // 2100 counts 1.
    const bool follows = m_count > 0 && timestamp >= m_lastTimestamp && timestamp - m_lastTimestamp <= interval
                         && std::abs(moved.x()) <= distance && std::abs(moved.y()) <= distance;
    if (follows)
        ++m_count;
    else
        m_count = doubleClickEvent ? 2 : 1;
    m_lastTimestamp = timestamp;
    m_lastPosition = globalPosition;
    return m_count;
}
