#pragma once
// A page of the page grid: the thumbnail cell, drawn only when it has an image, over the selection
// gradient when selected and with one drop line when a drag would land at one of its edges.
//
// Selected, the cell fills its frame with the blue gradient and a lighter top line and writes its title
// in white while its grid has the keyboard focus in the active window, else with the grey-blue gradient
// and a black title. The drop line is a white band 4 points wide with a blue line 2 points wide inside
// it, 1 point in from the edge; only the first set edge is drawn, in the order left, right, top,
// bottom.
//
// As a delegate the cell is prepared for each cell it draws by its preparer (the grid asks its data
// source what the cell shows), as the drag image prepares each dragged cell.
#include "ASThumbnailCell.h"

#include <functional>

class ASPageThumbnailCell : public ASThumbnailCell
{
    Q_OBJECT
public:
    explicit ASPageThumbnailCell(QObject *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool on) { m_selected = on; }
    // Whether the grid has the focus in the active window (the selection's colours).
    void setFocused(bool on) { m_focused = on; }
    void setDrawLeftDropLine(bool left, bool top, bool right, bool bottom);
    bool drawsLeftDropLine() const { return m_drawLeftDropLine; }
    bool drawsTopDropLine() const { return m_drawTopDropLine; }
    bool drawsRightDropLine() const { return m_drawRightDropLine; }
    bool drawsBottomDropLine() const { return m_drawBottomDropLine; }

    static const QColor DropLineBlue;

    using Preparer = std::function<void(ASPageThumbnailCell &cell, int column, int row)>;
    void setPreparer(Preparer preparer) { m_preparer = std::move(preparer); }

    void drawWithFrame(QPainter *painter, const QRectF &frame) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_selected = false;
    bool m_focused = false;
    bool m_drawLeftDropLine = false;
    bool m_drawTopDropLine = false;
    bool m_drawRightDropLine = false;
    bool m_drawBottomDropLine = false;
    Preparer m_preparer;
};
