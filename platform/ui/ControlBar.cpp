/*
 * Paints the bar as a picture scaled to the widget's whole rectangle or, while the stored image is
 * null, as a vertical light grey gradient; a new picture schedules the repaint.
 */
#include "ControlBar.h"

#include <QLinearGradient>
#include <QPainter>

ControlBar::ControlBar(QWidget *parent) : QWidget(parent) {}

void ControlBar::setBarImage(const QImage &image)
{
    m_image = image;
    update();
}

void ControlBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_image);
        return;
    }
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(236, 236, 236));
    gradient.setColorAt(1.0, QColor(206, 206, 206));
    painter.fillRect(rect(), gradient);
}
