#include "ASSplitViewSizeButton.h"

#include "ASSplitView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ASSplitViewSizeButton::ASSplitViewSizeButton(QWidget *parent) : QWidget(parent)
{
    setFixedSize(15, 15);
    updateCursor();
}

void ASSplitViewSizeButton::setSplitView(ASSplitView *splitter)
{
    m_splitter = splitter;
    updateCursor();
}

void ASSplitViewSizeButton::updateCursor()
{
    setCursor(!m_splitter || m_splitter->isVertical() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void ASSplitViewSizeButton::mousePressEvent(QMouseEvent *event)
{
    m_initializeMinMax = true;
    m_pressLocation = windowPoint(event->position());
    event->accept();
}

QPointF ASSplitViewSizeButton::windowPoint(const QPointF &local) const
{
    // Window coordinates as the drag measures them: y grows upward from the window's bottom edge.
    const QWidget *top = window();
    const QPointF p = mapTo(top, local);
    return QPointF(p.x(), top->height() - p.y());
}

void ASSplitViewSizeButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_initializeMinMax = true;
    m_pressLocation.reset();
    event->accept();
}

void ASSplitViewSizeButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    dragToWindowPoint(windowPoint(event->position()));
    event->accept();
}

void ASSplitViewSizeButton::dragToWindowPoint(const QPointF &p)
{
    ASSplitView *split = m_splitter;
    if (!split || m_tag < 0 || m_tag + 1 >= split->count())
        return;
    const bool vertical = split->isVertical();
    if (m_initializeMinMax) {
        m_initializeMinMax = false;
        // Measured from where the mouse went down, so the first movement counts too.
        const QPointF start = m_pressLocation.value_or(p);
        m_prevLoc = vertical ? start.x() : start.y();
        // The limits are where the pointer stands when either pane is down to its minimum; the button
        // is not on the divider, so they are measured from the panes' extents, not their edges.
        const QList<int> extents = split->sizes();
        const double leading = extents.at(m_tag) - MinimumPaneExtent;
        const double trailing = extents.at(m_tag + 1) - MinimumPaneExtent;
        if (vertical) {
            m_minLoc = m_prevLoc - leading;
            m_maxLoc = m_prevLoc + trailing;
        } else {
            // Upward coordinates: the upper (leading) pane grows as the pointer goes down.
            m_minLoc = m_prevLoc - trailing;
            m_maxLoc = m_prevLoc + leading;
        }
    }
    const double next = std::clamp(vertical ? p.x() : p.y(), m_minLoc, std::max(m_minLoc, m_maxLoc));
    // Upward coordinates: a horizontal split view's leading pane grows as the mouse goes down.
    const double step = vertical ? next - m_prevLoc : m_prevLoc - next;
    m_prevLoc = next;
    if (step == 0.0)
        return;
    split->resizePanes(m_tag, step);
}

void ASSplitViewSizeButton::paintEvent(QPaintEvent *)
{
    // Three short grip lines.
    QPainter painter(this);
    painter.setPen(QColor(128, 128, 128));
    for (int i = 0; i < 3; ++i) {
        const int y = 4 + 3 * i;
        painter.drawLine(4, y, width() - 4, y);
    }
}
