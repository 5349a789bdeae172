/*
 * Draws a table cell as a picture followed by one line of text and estimates the size that this
 * needs. Both paint and sizeHint turn the decoration value into a QImage with imageFromValue;
 * paint then places it with imageRect and starts the text where the picture ends. The style paints
 * the background first, so picture and text lie on top of it.
 */
#include "VLImageTextCell.h"

#include "PainterStateGuard.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

VLImageTextCell::VLImageTextCell(QObject *parent) : QStyledItemDelegate(parent) {}

QImage VLImageTextCell::imageFromValue(const QVariant &value, int height)
{
    switch (value.metaType().id()) {
    case QMetaType::QImage: return value.value<QImage>();
    case QMetaType::QPixmap: return value.value<QPixmap>().toImage();
    case QMetaType::QIcon: {
        const QIcon icon = value.value<QIcon>();
        return icon.isNull() ? QImage() : icon.pixmap(QSize(height, height)).toImage();
    }
    default: return QImage();
    }
}

QRect VLImageTextCell::imageRect(const QRect &cell, const QSize &image, bool centred)
{
    if (image.isEmpty() || cell.isEmpty())
        return QRect();
    // One point stays free above and below. A 64 by 40 image in a cell 22 high has room 20,
    // becomes 32 by 20 and sits 1 below the cell's top; qMax keeps very flat cells and very narrow
    // images at 1 or more.
    const int room = qMax(1, cell.height() - 2);
    QSize size = image;
    if (size.height() > room)
        size = QSize(qMax(1, qRound(double(size.width()) * room / size.height())), room);
    const int y = cell.top() + (cell.height() - size.height()) / 2;
    const int x = centred ? cell.left() + (cell.width() - size.width()) / 2 : cell.left() + ImageInset;
    return QRect(QPoint(x, y), size);
}

void VLImageTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    PainterStateGuard guard(painter);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QImage image = imageFromValue(index.data(Qt::DecorationRole), option.rect.height());
    // The background and the selection come from the style; the picture and text are ours.
    opt.text.clear();
    // With the icon and its feature flag left in, the style would draw the decoration as well,
    // under the picture painted below.
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QRect picture = imageRect(option.rect, image.size(), text.isEmpty());
    if (!picture.isEmpty()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(picture, image);
    }
    if (text.isEmpty())
        return;
    // QRect::right() is the last column inside, hence the + 1: a picture 32 wide at inset 4 puts
    // the text 42 from the cell's left edge, and a row without a picture puts it at 10.
    const int left = (picture.isEmpty() ? option.rect.left() + ImageInset : picture.right() + 1) + TextGap;
    const QRect textRect(left, option.rect.top(), qMax(0, option.rect.right() - left - 2), option.rect.height());
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    const QString shown = opt.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

QSize VLImageTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const QImage image = imageFromValue(index.data(Qt::DecorationRole), option.rect.height() > 0 ? option.rect.height() : 20);
    // The + 2 matches what imageRect takes off, so at this height the picture is drawn unscaled.
    const int height = qMax(option.fontMetrics.height() + 4, image.isNull() ? 0 : image.height() + 2);
    const int width = ImageInset + (image.isNull() ? 0 : image.width()) + TextGap + option.fontMetrics.horizontalAdvance(text) + 4;
    return QSize(width, height);
}
