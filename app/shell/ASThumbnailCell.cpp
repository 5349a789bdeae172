/*
 * Draws a picture with its title below it, either for an item view or from fields set by hand. For
 * a view, paint() makes a temporary cell, loads the index's picture and title into it and lets it
 * draw itself. The frame helpers place the picture and the title, and the title's band also places
 * the name editor. One shadow object serves all the cells, so each startShadow() is closed by
 * stopShadow() before anything else is drawn.
 */
#include "ASThumbnailCell.h"

#include "PainterStateGuard.h"
#include "Shadow.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

ASThumbnailCell::ASThumbnailCell(QObject *parent) : QStyledItemDelegate(parent) {}

Shadow &ASThumbnailCell::sharedShadow()
{
    static Shadow shadow(QPointF(0.0, -1.0), 4.0, Qt::black);
    return shadow;
}

QSizeF ASThumbnailCell::drawnImageSize() const
{
    if (m_image.isNull())
        return {};
    // Pixels become points first: a 400 by 200 image at ratio 2 measures 200 by 100, and a limit
    // of 150 then shrinks it to 150 by 75.
    QSizeF size = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const double longer = std::max(size.width(), size.height());
    if (m_maxImageSize != 0.0 && longer > m_maxImageSize)
        size *= m_maxImageSize / longer;
    return size;
}

QRectF ASThumbnailCell::imageFrameForCellFrame(const QRectF &frame) const
{
    const QSizeF size = drawnImageSize();
    // In a 120 by 120 cell, an 80 by 60 image lands at x 20 and y 30 - 9 = 21.
    return QRectF(frame.x() + (frame.width() - size.width()) / 2.0, frame.y() + (frame.height() - size.height()) / 2.0 - 9.0,
                  size.width(), size.height());
}

QRectF ASThumbnailCell::textFrameForCellFrame(const QRectF &frame)
{
    // In a cell 120 high the band runs from 101 to 115, leaving 5 points free below it.
    return QRectF(frame.x(), frame.y() + frame.height() - 12.0 - 7.0, frame.width(), 14.0);
}

void ASThumbnailCell::drawThumbnailAndTitle(QPainter *painter, const QRectF &frame, const QColor &titleColor) const
{
    if (!m_image.isNull()) {
        const QRectF target = imageFrameForCellFrame(frame);
        if (!m_inhibitBackground) {
            Shadow &shadow = sharedShadow();
            QPainter *shadowed = shadow.startShadow(painter, target);
            shadowed->fillRect(target, Qt::white);
            shadow.stopShadow();
        }
        const PainterStateGuard saved(painter);
        // Set afresh so that a mode or opacity left on the painter doesn't change the picture.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setOpacity(1.0);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, m_image);
    }
    const PainterStateGuard saved(painter);
    const QRectF text = textFrameForCellFrame(frame);
    painter->setPen(titleColor);
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);
    // The title is shortened to 4 points less than the band, about 2 on each side; the lower bound
    // of 0 covers very narrow cells.
    painter->drawText(text, Qt::AlignCenter, metrics.elidedText(m_title, Qt::ElideRight, std::max(0.0, text.width() - 4.0)));
}

void ASThumbnailCell::drawWithFrame(QPainter *painter, const QRectF &frame) const
{
    drawThumbnailAndTitle(painter, frame, m_titleColor);
}

void ASThumbnailCell::prepareForIndex(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    m_image = index.data(Qt::DecorationRole).value<QImage>();
    m_title = index.data(Qt::DisplayRole).toString();
    m_font = option.font;
}

void ASThumbnailCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The delegate is shared by the cells: each index is drawn by a copy prepared for it.
    ASThumbnailCell cell;
    // Font, image and title are not copied, as prepareForIndex() fills them. The temporary cell is
    // a plain ASThumbnailCell, so a subclass must override paint() too for its own drawing to be
    // used.
    cell.m_maxImageSize = m_maxImageSize;
    cell.m_inhibitBackground = m_inhibitBackground;
    cell.m_titleColor = m_titleColor;
    cell.prepareForIndex(option, index);
    cell.drawWithFrame(painter, option.rect);
}

void ASThumbnailCell::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Names are edited in the title band.
    const QRectF band = textFrameForCellFrame(option.rect);
    // The editor gets a pixel more above and below the band, 16 high instead of 14.
    editor->setGeometry(QRect(int(band.x()), int(band.y()) - 1, int(band.width()), int(band.height()) + 2));
}
