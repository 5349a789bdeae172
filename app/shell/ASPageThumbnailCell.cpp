/*
 * Draws one page cell in layers: selection gradient, then at most one drop line, then thumbnail
 * and title on top. When a view paints, paint() builds a temporary cell, lets the preparer fill it
 * and hands it to drawWithFrame(), which reads only the cell's own state, not the option's
 * selection flags.
 */
#include "ASPageThumbnailCell.h"

#include "GradientTableView.h"
#include "PainterStateGuard.h"

#include <QPainter>

const QColor ASPageThumbnailCell::DropLineBlue(30, 90, 220);

ASPageThumbnailCell::ASPageThumbnailCell(QObject *parent) : ASThumbnailCell(parent) {}

// Replaces all four flags at once, so passing four false values clears the line.
void ASPageThumbnailCell::setDrawLeftDropLine(bool left, bool top, bool right, bool bottom)
{
    m_drawLeftDropLine = left;
    m_drawTopDropLine = top;
    m_drawRightDropLine = right;
    m_drawBottomDropLine = bottom;
}

void ASPageThumbnailCell::drawWithFrame(QPainter *painter, const QRectF &frame) const
{
    // Without an image even the selection and the drop line are left out.
    if (image().isNull())
        return;
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    QColor title = Qt::black;
    if (m_selected) {
        if (m_focused) {
            title = Qt::white;
            GradientTableView::fillGradient(painter, frame, QColor::fromRgbF(0.31f, 0.66f, 0.96f),
                                            QColor::fromRgbF(0.1f, 0.45f, 0.85f), true);
        } else {
            GradientTableView::fillGradient(painter, frame, QColor::fromRgbF(0.66f, 0.73f, 0.83f),
                                            QColor::fromRgbF(0.53f, 0.62f, 0.72f), false);
        }
    }
    if (m_drawLeftDropLine) {
        painter->fillRect(QRectF(x, y, 4, h), Qt::white);
        painter->fillRect(QRectF(x + 1, y, 2, h), DropLineBlue);
    } else if (m_drawRightDropLine) {
        painter->fillRect(QRectF(x + w - 4, y, 4, h), Qt::white);
        painter->fillRect(QRectF(x + w - 3, y, 2, h), DropLineBlue);
    } else if (m_drawTopDropLine) {
        painter->fillRect(QRectF(x, y, w, 4), Qt::white);
        painter->fillRect(QRectF(x, y + 1, w, 2), DropLineBlue);
    } else if (m_drawBottomDropLine) {
        painter->fillRect(QRectF(x, y + h - 4, w, 4), Qt::white);
        painter->fillRect(QRectF(x, y + h - 3, w, 2), DropLineBlue);
    }
    drawThumbnailAndTitle(painter, frame, title);
}

void ASPageThumbnailCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A fresh cell for each call keeps one cell's image and flags from leaking into the next. Size
    // and font are set before the preparer runs, so it can override them.
    ASPageThumbnailCell cell;
    cell.setMaxImageSize(maxImageSize());
    cell.setFont(option.font);
    if (m_preparer)
        m_preparer(cell, index.column(), index.row());
    cell.drawWithFrame(painter, option.rect);
}
