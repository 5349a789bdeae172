/*
 * Paints the content of a frameless tool window and keeps that content as large as the window. The
 * setters of the content view store a value and schedule a repaint; paintEvent then builds the
 * picture from back to front: black, title band, bottom band with its line, arrow.
 */
#include "VLPointyUtilityWindow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

VLPointyContentView::VLPointyContentView(QWidget *parent) : QWidget(parent)
{
    // Tells Qt not to erase the background before painting, which holds only as long as paintEvent
    // starts by filling the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VLPointyContentView::setTitleGradientHeight(double height)
{
    m_titleHeight = qMax(0.0, height);
    update();
}

void VLPointyContentView::setTitleGradient(const QColor &top, const QColor &bottom)
{
    m_titleTop = top;
    m_titleBottom = bottom;
    update();
}

void VLPointyContentView::setBottomGradientHeight(double height)
{
    m_bottomHeight = qMax(0.0, height);
    update();
}

void VLPointyContentView::setBottomGradient(const QColor &top, const QColor &bottom)
{
    m_bottomTop = top;
    m_bottomBottom = bottom;
    update();
}

void VLPointyContentView::setHorizontalArrowColor(const QColor &color)
{
    m_arrowColor = color;
    update();
}

void VLPointyContentView::setBottomHighlightLineColor(const QColor &color)
{
    m_highlightColor = color;
    update();
}

void VLPointyContentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_titleHeight > 0) {
        const QRectF band(0, 0, width(), m_titleHeight);
        QLinearGradient gradient(band.topLeft(), band.bottomLeft());
        gradient.setColorAt(0, m_titleTop);
        gradient.setColorAt(1, m_titleBottom);
        painter.fillRect(band, gradient);
    }
    if (m_bottomHeight > 0) {
        // Measured up from the lower edge: in a view 200 high, a band of 30 starts at y 170.
        const QRectF band(0, height() - m_bottomHeight, width(), m_bottomHeight);
        QLinearGradient gradient(band.topLeft(), band.bottomLeft());
        gradient.setColorAt(0, m_bottomTop);
        gradient.setColorAt(1, m_bottomBottom);
        painter.fillRect(band, gradient);
        // A default QColor is invalid, so no line appears until a colour is set.
        if (m_highlightColor.isValid())
            painter.fillRect(QRectF(0, band.top(), width(), 1), m_highlightColor);
    }
    // The point: a small triangle standing on the top edge's middle, pointing up.
    painter.setRenderHint(QPainter::Antialiasing);
    // In a view 100 wide the corners are (43, 7), (50, 0) and (57, 7); drawn last, the arrow
    // covers the title band.
    QPainterPath arrow;
    const double middle = width() / 2.0;
    arrow.moveTo(middle - ArrowWidth / 2.0, ArrowHeight);
    arrow.lineTo(middle, 0);
    arrow.lineTo(middle + ArrowWidth / 2.0, ArrowHeight);
    arrow.closeSubpath();
    painter.fillPath(arrow, m_arrowColor);
}

VLPointyUtilityWindow::VLPointyUtilityWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_content(new VLPointyContentView(this))
{
    m_content->setGeometry(rect());
}

void VLPointyUtilityWindow::orderFront()
{
    show();
    raise();
    activateWindow();
}

void VLPointyUtilityWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the content view, so without this it would keep its old size.
    m_content->setGeometry(rect());
}
