/*
 * Lays out and paints one grid cell from the top down: selection frame, picture, title, subtitle.
 * The size a cell asks for (gridSize) and the places paint uses come from the same cell size,
 * Padding, TitleGap and font metrics, so a change to one must be made in the other. The setters
 * only store values; the view has to be laid out again by whoever calls them.
 */
#include "KVBrowserItemDelegate.h"

#include "KVBrowserItemModel.h"
#include "PainterStateGuard.h"

#include <QPainter>
#include <QPainterPath>

KVBrowserItemDelegate::KVBrowserItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void KVBrowserItemDelegate::setShowsTitles(bool titles, bool subtitles)
{
    m_titles = titles;
    // A subtitle never shows without a title: (false, true) turns both off, and gridSize then
    // reserves no text lines.
    m_subtitles = titles && subtitles;
}

QSize KVBrowserItemDelegate::gridSize(const QFontMetrics &metrics) const
{
    const int lines = m_titles ? (m_subtitles ? 2 : 1) : 0;
    // With a 100 by 100 cell, a 16 point line and both texts shown, text is 3 + 2 * 16 = 35 and
    // the grid cell is 112 by 147.
    const int text = lines ? TitleGap + lines * metrics.height() : 0;
    return QSize(qCeil(m_cellSize.width()) + 2 * Padding, qCeil(m_cellSize.height()) + 2 * Padding + text);
}

QRect KVBrowserItemDelegate::pictureSquare(const QRect &rect) const
{
    return QRect(rect.left() + Padding, rect.top() + Padding, qCeil(m_cellSize.width()), qCeil(m_cellSize.height()));
}

QSize KVBrowserItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return gridSize(option.fontMetrics);
}

void KVBrowserItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view draws the next cell with the same painter, so the hints and pens set below must not
    // outlast this call.
    PainterStateGuard guard(painter);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect square = pictureSquare(option.rect);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        QPainterPath frame;
        // The frame reaches 4 points outside the square and its 2 point pen 1 more, which stays
        // within the Padding of 6.
        frame.addRoundedRect(QRectF(square).adjusted(-4, -4, 4, 4), 6, 6);
        painter->fillPath(frame, QColor(255, 255, 255, 150));
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawPath(frame);
    }
    const QImage picture = index.data(Qt::DecorationRole).value<QImage>();
    if (!picture.isNull()) {
        QSizeF fitted = QSizeF(picture.size());
        if (fitted.width() > square.width() || fitted.height() > square.height())
            fitted.scale(square.size(), Qt::KeepAspectRatio);
        // QRect::bottom() is the last row inside the rectangle, so the lower edge is one further.
        // A 200 by 100 picture in a 100 point square becomes 100 by 50 and fills the lower half.
        const QRectF target(square.left() + (square.width() - fitted.width()) / 2, square.bottom() + 1 - fitted.height(),
                            fitted.width(), fitted.height());
        painter->drawImage(target, picture);
    }
    if (!m_titles)
        return;
    const QFontMetrics &metrics = option.fontMetrics;
    QRect line(option.rect.left() + 2, square.bottom() + 1 + TitleGap, option.rect.width() - 4, metrics.height());
    painter->setPen(option.palette.color(QPalette::Text));
    const QString title = index.data(Qt::DisplayRole).toString();
    painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                      metrics.elidedText(title, Qt::ElideMiddle, line.width()));
    if (m_subtitles) {
        line.translate(0, metrics.height());
        painter->setPen(option.palette.color(QPalette::PlaceholderText));
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                          metrics.elidedText(index.data(KVBrowserItemModel::SubtitleRole).toString(), Qt::ElideMiddle, line.width()));
    }
}
