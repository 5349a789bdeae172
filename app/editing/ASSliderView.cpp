/*
 * Loads the two zoom pictures once at construction and paints them at places worked out from the
 * strip's current size.
 */
#include "ASSliderView.h"

#include "NamedImage.h"

#include <QPainter>

ASSliderView::ASSliderView(QWidget *parent)
    : QWidget(parent), m_zoomLeft(NamedImage::controlImage(QStringLiteral("ZoomLeft"))),
      m_zoomRight(NamedImage::controlImage(QStringLiteral("ZoomRight")))
{
}

QRectF ASSliderView::zoomLeftRect() const
{
    const QSizeF s = m_zoomLeft.size();
    // Widget y grows downward, so the top edge is counted back from the bottom: strip height 30,
    // picture height 10 gives 15.
    return QRectF(0, height() - 5 - s.height(), s.width(), s.height());
}

QRectF ASSliderView::zoomRightRect() const
{
    const QSizeF s = m_zoomRight.size();
    return QRectF(width() - 14, height() - 3 - s.height(), s.width(), s.height());
}

void ASSliderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_zoomLeft.isNull())
        painter.drawImage(zoomLeftRect(), m_zoomLeft);
    if (!m_zoomRight.isNull())
        painter.drawImage(zoomRightRect(), m_zoomRight);
}
