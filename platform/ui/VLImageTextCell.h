#pragma once
// The table cell that draws a picture beside its text: the home list's icons and the colour list's
// swatches. As an item delegate it reads the row's picture from the model's decoration role (a QImage,
// QPixmap or QIcon) and its text from the display role, and draws them in one line: the picture at
// the left, scaled down (never up) to fit the row's height less 2 points and kept in proportion, then
// the text, elided at the right, vertically centred. A row without text (a divider) draws its picture
// alone, centred across the cell. Selected rows take the style's highlight.
//
// The text is drawn as plain text: a model that passes outside texts (kit names) can never make it
// rich text.
#include <QStyledItemDelegate>

class VLImageTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit VLImageTextCell(QObject *parent = nullptr);

    // Space between the cell's left edge and the picture, and between the picture and the text.
    static constexpr int ImageInset = 4;
    static constexpr int TextGap = 6;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the picture of a row lands in a cell: scaled to fit the height less 2, never enlarged.
    static QRect imageRect(const QRect &cell, const QSize &image, bool centred);
    // The picture of a model value (QImage, QPixmap or QIcon at the given height); null for others.
    static QImage imageFromValue(const QVariant &value, int height);
};
