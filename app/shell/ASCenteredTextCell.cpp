/*
 * Draws an item in two passes, first the style's backdrop over the whole cell and then the text in
 * a vertically centred rectangle. Painting and editor placement both take that rectangle from
 * textSize and drawingRectForBounds, which keeps the text and its editor aligned. Of the measured
 * size only the height affects the result.
 */
#include "ASCenteredTextCell.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

ASCenteredTextCell::ASCenteredTextCell(QObject *parent) : QStyledItemDelegate(parent) {}

QRectF ASCenteredTextCell::drawingRectForBounds(const QRectF &bounds, const QSizeF &cellSize)
{
    QRectF rect = bounds;
    // For bounds at y 10 with height 30 and a text 16 high, d is 14 and the rectangle starts at
    // 17. With d at zero or below the bounds are returned untouched.
    const double d = rect.height() - cellSize.height();
    if (d > 0) {
        rect.setHeight(cellSize.height());
        rect.moveTop(bounds.y() + d * 0.5);
    }
    return rect;
}

QSizeF ASCenteredTextCell::textSize(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem measured = option;
    // Fills in the item's own text and font, which the incoming option need not hold yet.
    initStyleOption(&measured, index);
    const QFontMetricsF metrics(measured.font);
    return QSizeF(metrics.horizontalAdvance(measured.text), metrics.height());
}

void ASCenteredTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The selection and background fill the whole cell; the text sits in the centred rectangle.
    QStyleOptionViewItem backdrop = text;
    // Without its text the style paints only the rest of the item; otherwise the text would appear
    // twice.
    backdrop.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &backdrop, painter, widget);
    // Rounding goes outward to whole pixels: a span from 17.5 to 33.5 becomes 17 to 34.
    text.rect = drawingRectForBounds(option.rect, textSize(option, index)).toAlignedRect();
    text.backgroundBrush = Qt::NoBrush;
    text.state &= ~QStyle::State_Selected;
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                          : option.palette.color(QPalette::Text));
    painter->setFont(text.font);
    painter->drawText(text.rect, int(text.displayAlignment | Qt::AlignVCenter), text.text);
}

void ASCenteredTextCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The centred rectangle first, then the editor in it, the flag set only meanwhile.
    QStyleOptionViewItem centred = option;
    centred.rect = drawingRectForBounds(option.rect, textSize(option, index)).toAlignedRect();
    // Code that runs inside setGeometry can see the flag through isEditingOrSelecting; it is
    // mutable because this method is const.
    m_isEditingOrSelecting = true;
    if (editor)
        editor->setGeometry(centred.rect);
    m_isEditingOrSelecting = false;
}
