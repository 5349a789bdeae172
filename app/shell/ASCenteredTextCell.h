#pragma once
// A text cell that centres its single line vertically in the cell, also while it is edited: the
// editor opens in the same centred rectangle, so the text does not jump when editing begins. A frame
// shorter than the text is left as it is (never moved up).
#include <QRectF>
#include <QSizeF>
#include <QStyledItemDelegate>

class ASCenteredTextCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ASCenteredTextCell(QObject *parent = nullptr);

    // The text's rectangle in bounds for a text of cellSize: as tall as the text and moved down by
    // half the difference when the bounds are taller; the bounds themselves otherwise.
    static QRectF drawingRectForBounds(const QRectF &bounds, const QSizeF &cellSize);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    bool isEditingOrSelecting() const { return m_isEditingOrSelecting; }

private:
    QSizeF textSize(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // Set only while an editor is being placed.
    mutable bool m_isEditingOrSelecting = false;
};
