/*
 * Keeps one image: setImage schedules a repaint, and paintEvent asks imageRect where to draw it.
 */
#include "VLRecorderImageView.h"

#include <QPaintEvent>
#include <QPainter>

VLRecorderImageView::VLRecorderImageView(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to fill the exposed area even without
    // an image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VLRecorderImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect VLRecorderImageView::imageRect() const
{
    if (m_image.isNull())
        return {};
    QSize size = m_image.size();
    // An 800 × 600 image in a 400 × 400 widget becomes 400 × 300 at (0, 50).
    if (size.width() > width() || size.height() > height())
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    return QRect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

void VLRecorderImageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(imageRect(), m_image);
}
