/*
 * Turns mouse input on the breadcrumb bar into segmentClicked. A left press records the segment in
 * m_tracking, moves switch its highlight through m_pressed as the mouse leaves and returns, and a
 * release over the same segment emits the signal. Labels and widths are matched by index, so
 * setSegments replaces them together.
 */
#include "KVPathControl.h"

#include "KVPathCell.h"
#include "KVPathLayout.h"

#include <QMouseEvent>
#include <QPainter>

KVPathControl::KVPathControl(QWidget *parent) : QWidget(parent)
{
    setFont(KVPathLayout::labelFont());
    setFixedHeight(BarHeight);
    setAttribute(Qt::WA_Hover);
}

void KVPathControl::setSegments(const QStringList &labels, const QList<int> &widths)
{
    m_labels = labels;
    m_widths = widths;
    // Old indexes could name other segments now, so a press in progress is dropped and its release
    // emits nothing.
    m_pressed = m_tracking = -1;
    resize(KVPathLayout::sum(widths), height());
    update();
}

int KVPathControl::segmentAt(const QPoint &point) const
{
    int x = 0;
    for (qsizetype i = 0; i < m_widths.size(); ++i) {
        // Widths 30 and 50 map x 29 to segment 0, 30 to segment 1 and 80 to -1; the overlap of the
        // drawn frames plays no part.
        if (point.x() >= x && point.x() < x + m_widths[i])
            return int(i);
        x += m_widths[i];
    }
    return -1;
}

QPoint KVPathControl::segmentCenter(int segment) const
{
    int x = 0;
    for (int i = 0; i < segment && i < m_widths.size(); ++i)
        x += m_widths[i];
    return QPoint(x + m_widths.value(segment) / 2, height() / 2);
}

QSize KVPathControl::sizeHint() const
{
    return QSize(KVPathLayout::sum(m_widths), BarHeight);
}

void KVPathControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    KVPathCell::drawWithFrame(&painter, QRectF(rect()), m_labels, m_widths, m_pressed, font());
}

void KVPathControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_tracking = m_pressed = segmentAt(event->position().toPoint());
    update();
}

void KVPathControl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracking < 0)
        return;
    const int over = segmentAt(event->position().toPoint()) == m_tracking ? m_tracking : -1;
    if (over != m_pressed) {
        m_pressed = over;
        update();
    }
}

void KVPathControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int segment = m_tracking;
    const bool over = segment >= 0 && segmentAt(event->position().toPoint()) == segment;
    // Cleared before emitting, so a slot that calls setSegments finds no press left.
    m_tracking = m_pressed = -1;
    update();
    if (over)
        emit segmentClicked(segment);
}
