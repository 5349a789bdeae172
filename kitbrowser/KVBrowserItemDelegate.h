#pragma once
// How a grid cell is drawn: the item's picture fitted into the square cell (never enlarged past it),
// standing on the cell's bottom edge and centred across, with a light rounded frame behind it while
// selected; below the cell the title, and the subtitle when the grid shows subtitles, each one line,
// elided in the middle, as plain text. A cell without a picture (no file, a deleted record) draws its
// selection frame alone.
#include <QSizeF>
#include <QStyledItemDelegate>

class KVBrowserItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit KVBrowserItemDelegate(QObject *parent = nullptr);

    static constexpr int Padding = 6;      // around the cell, inside the grid spacing
    static constexpr int TitleGap = 3;

    void setCellSize(const QSizeF &size) { m_cellSize = size; }
    QSizeF cellSize() const { return m_cellSize; }
    void setShowsTitles(bool titles, bool subtitles);
    bool showsSubtitles() const { return m_subtitles; }

    // The whole grid cell: picture cell, padding and the title lines.
    QSize gridSize(const QFontMetrics &metrics) const;
    // Where the picture's square lies inside a grid cell at rect.
    QRect pictureSquare(const QRect &rect) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QSizeF m_cellSize{100, 100};
    bool m_titles = true;
    bool m_subtitles = false;
};
