#pragma once
// The click count of the design's mouse events (1 for a single click, 2 for a double click, 3 for a
// triple click, …), which Qt does not carry: Qt marks the second press of a double click as a
// double-click event and the third as a plain press again. Fed every press and double-click event a
// view receives, it answers the count of that press: one more than the previous press when it follows
// within the double-click interval and distance (a double-click event always follows its press),
// else 1.
#include <QPointF>

class QMouseEvent;

class ClickCounter
{
public:
    // Counts the press or double-click event and answers its click count; other events answer 0.
    int press(const QMouseEvent &event);
    // The count of the last press (0 before any).
    int count() const { return m_count; }
    void reset() { m_count = 0; }

    // The counting itself, on the parts of an event.
    int press(bool doubleClickEvent, quint64 timestamp, const QPointF &globalPosition);

private:
    int m_count = 0;
    quint64 m_lastTimestamp = 0;
    QPointF m_lastPosition;
};
