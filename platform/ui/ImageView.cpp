/*
 * Draws an image centred in the widget, shrinking it when it is too large.
 */
#include "ImageView.h"

#include <QPainter>

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect ImageView::pictureRect() const
{
    if (m_image.isNull())
        return {};
    QSize size = m_image.deviceIndependentSize().toSize();
    // Only an overflow scales: 400 by 200 points in a 100 by 100 view gives 100 by 50 at (0, 25),
    // while 40 by 20 keeps its size.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_image);
}
