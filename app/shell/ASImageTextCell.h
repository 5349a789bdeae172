#pragma once
// A text cell with an icon to the left of its text, as a delegate of a list or table: the row's text
// is drawn 3 points plus the icon's width in from the cell's left edge, also without an icon (the
// 3-point margin stays), and an editor opened on the row covers the text part only, never the icon.
// The icon is the row's decoration when it has one, else the one the cell was given.
#include <QImage>
#include <QRectF>
#include <QStyledItemDelegate>

class ASImageTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr double Margin = 3.0;
    static constexpr double IconInset = 2.0;

    explicit ASImageTextCell(QObject *parent = nullptr);

    // Kept as it is, no redisplay.
    void setImage(const QImage &image) { m_image = image; }
    QImage image() const { return m_image; }

    // The text's size widened by the margin and the icon.
    static QSizeF cellSize(const QSizeF &textSize, const QImage &icon);
    // Where the icon goes in a cell frame (y down); the zero rectangle without an icon.
    static QRectF imageFrameForCellFrame(const QRectF &frame, const QImage &icon);
    // The part of the frame right of the icon, where the text and any editor go.
    static QRectF textFrameForCellFrame(const QRectF &frame, const QImage &icon);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The icon the cell draws for a row.
    QImage iconForIndex(const QModelIndex &index) const;

private:
    QImage m_image;
};
