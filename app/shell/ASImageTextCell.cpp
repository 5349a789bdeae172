/*
 * Draws, measures and places the editor of an item whose icon stands left of its text. Painting,
 * size hint and editor geometry all take the icon from iconForIndex and share the static frame
 * functions, so the text and its editor start at the same place. The icon is painted here, and the
 * text is left to the style with the decoration taken out.
 */
#include "ASImageTextCell.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cmath>

ASImageTextCell::ASImageTextCell(QObject *parent) : QStyledItemDelegate(parent) {}

QSizeF ASImageTextCell::cellSize(const QSizeF &textSize, const QImage &icon)
{
    // A text of 50 by 16 with an icon 16 wide gives 69 by 16; without an icon it gives 53 by 16.
    return QSizeF(textSize.width() + Margin + (icon.isNull() ? 0.0 : icon.width()), textSize.height());
}

QRectF ASImageTextCell::imageFrameForCellFrame(const QRectF &frame, const QImage &icon)
{
    if (icon.isNull())
        return QRectF();
    // Rounding up keeps the icon on whole points: 16 high in a row of 21 leaves 2.5 above, which
    // becomes 3. An icon taller than the row gets a negative offset and sticks out above and
    // below.
    return QRectF(frame.x() + IconInset, frame.y() + std::ceil((frame.height() - icon.height()) * 0.5), icon.width(),
                  icon.height());
}

QRectF ASImageTextCell::textFrameForCellFrame(const QRectF &frame, const QImage &icon)
{
    const double iconPart = Margin + (icon.isNull() ? 0.0 : icon.width());
    // The width stops at zero: in a cell 10 wide, a 16 wide icon puts the text 19 in with no room
    // left.
    return QRectF(frame.x() + iconPart, frame.y(), std::max(0.0, frame.width() - iconPart), frame.height());
}

QImage ASImageTextCell::iconForIndex(const QModelIndex &index) const
{
    const QVariant decoration = index.data(Qt::DecorationRole);
    // A decoration of one of these three types is used even when its image is null; the cell's own
    // image serves the remaining cases.
    switch (decoration.metaType().id()) {
    case QMetaType::QImage: return decoration.value<QImage>();
    case QMetaType::QPixmap: return decoration.value<QPixmap>().toImage();
    case QMetaType::QIcon: {
        const QIcon icon = decoration.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        // An icon that lists no sizes is asked for 16 by 16.
        return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.first()).toImage();
    }
    default: return m_image;
    }
}

void ASImageTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QImage icon = iconForIndex(index);
    const QRectF frame = option.rect;
    const QRectF iconPart(frame.x(), frame.y(), Margin + (icon.isNull() ? 0.0 : icon.width()), frame.height());
    // A drawn background reaches under the icon as under the text.
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid())
        painter->fillRect(iconPart, background.value<QBrush>());
    else if (option.state & QStyle::State_Selected)
        painter->fillRect(iconPart, option.palette.highlight());
    if (!icon.isNull())
        painter->drawImage(imageFrameForCellFrame(frame, icon), icon);
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // Must follow initStyleOption, which fills in the decoration from the model; otherwise the
    // style would draw a second icon.
    text.features &= ~QStyleOptionViewItem::HasDecoration;
    text.icon = QIcon();
    text.rect = textFrameForCellFrame(frame, icon).toAlignedRect();
    // Drawn through the style directly: the delegate's own paint would bring the decoration back.
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

QSize ASImageTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    text.features &= ~QStyleOptionViewItem::HasDecoration;
    const QSize base = QStyledItemDelegate::sizeHint(text, index);
    const QImage icon = iconForIndex(index);
    // The row is made at least as high as the icon: a base of 40 by 14 with a 16 by 16 icon gives
    // 59 by 16.
    return cellSize(QSizeF(base), icon).toSize().expandedTo(QSize(0, icon.height()));
}

void ASImageTextCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem text = option;
    text.rect = textFrameForCellFrame(option.rect, iconForIndex(index)).toAlignedRect();
    text.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyledItemDelegate::updateEditorGeometry(editor, text, index);
}
