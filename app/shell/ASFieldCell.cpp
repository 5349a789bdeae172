/*
 * Draws a list cell whose text can sit on a field made of three pictures. paint measures the view
 * and its viewport, layoutForFrame turns those widths and the cell's frame into rectangles, and
 * the field is painted before the text so that the text lies on top. With pictures switched off or
 * no left picture set, the text gets the whole frame.
 */
#include "ASFieldCell.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <cmath>

ASFieldCell::ASFieldCell(QObject *parent) : QStyledItemDelegate(parent) {}

void ASFieldCell::setImageLeft(const QImage &left, const QImage &middle, const QImage &right)
{
    if (left != m_imageLeft)
        m_imageLeft = left;
    if (middle != m_imageMiddle)
        m_imageMiddle = middle;
    if (right != m_imageRight)
        m_imageRight = right;
}

// For a 200 by 20 frame at the origin, both widths 200 and caps of 10 by 15, w is 200 - (200 -
// 187) = 187 and base is 18: the left cap spans -8 to 2, the middle 2 to 173, and the right cap
// starts at 173.
ASFieldCell::Layout ASFieldCell::layoutForFrame(const QRectF &frame, double viewWidth, double scrollWidth) const
{
    Layout layout;
    layout.text = frame;
    if (!m_showImages || m_imageLeft.isNull())
        return layout;
    const double x = frame.x();
    const double y = frame.y();
    const double h = frame.height();
    const double lw = m_imageLeft.width();
    const double lh = m_imageLeft.height();
    // Narrowed to what the scroll view shows of the table.
    const double w = frame.width() - (viewWidth - (scrollWidth - 13));
    // The pictures' bottom edge, a point lower for tall pictures.
    double base = y + std::ceil((h + lh) * 0.5);
    if (lh > 15)
        base += 1;
    // The right cap is placed by the left cap's width, so it starts where the middle ends even
    // when the caps differ in width.
    const double rw = m_imageRight.isNull() ? lw : m_imageRight.width();
    layout.left = QRectF(x - 8, base - lh, lw, lh);
    layout.right = QRectF(x - 8 + w - lw + 4, base - lh, rw, lh);
    layout.middle = QRectF(x - 8 + lw, base - lh, std::max(0.0, w - 2 * lw + 4), lh);
    layout.text = QRectF(x, y, std::max(0.0, w), h);
    return layout;
}

void ASFieldCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *view = option.widget;
    double viewWidth = view ? view->width() : option.rect.width();
    double scrollWidth = viewWidth;
    if (const auto *scroll = qobject_cast<const QAbstractScrollArea *>(view)) {
        // An item view is its own scroll view: the table is its viewport's content.
        viewWidth = scroll->viewport()->width();
        scrollWidth = scroll->width();
    }
    const Layout layout = layoutForFrame(option.rect, viewWidth, scrollWidth);
    if (!layout.left.isEmpty()) {
        painter->drawImage(layout.left, m_imageLeft);
        if (!m_imageMiddle.isNull())
            painter->drawImage(layout.middle, m_imageMiddle);
        if (!m_imageRight.isNull())
            painter->drawImage(layout.right, m_imageRight);
    }
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    text.rect = layout.text.toAlignedRect();
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, view);
}
