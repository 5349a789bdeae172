/*
 * Paints one template as a card, a picture and a title, working out both rectangles from the cell
 * frame alone. Direct calls through drawInteriorWithFrame() use the stored image, title and state,
 * while paint() takes them from the model row; both end in the same static draw().
 */
#include "ASTemplateCell.h"

#include "PainterStateGuard.h"
#include "Shadow.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

ASTemplateCell::ASTemplateCell(QObject *parent) : QStyledItemDelegate(parent) {}

const Shadow &ASTemplateCell::sharedShadow()
{
    // The platform's shadow offset points up: (0, -1) falls one point below the card.
    static const Shadow shadow(QPointF(0, -1), 4.0, Qt::black);
    return shadow;
}

QRectF ASTemplateCell::cardRectForFrame(const QRectF &frame, const QSizeF &imageSize)
{
    // The picture is not scaled: an 80 by 100 image in a 120 by 150 frame at the origin gets its
    // card at x 20, y 25 - 6 = 19.
    return QRectF(frame.x() + (frame.width() - imageSize.width()) * 0.5,
                  frame.y() + (frame.height() - imageSize.height()) * 0.5 - CardLift, imageSize.width(), imageSize.height());
}

QRectF ASTemplateCell::titleRectForFrame(const QRectF &frame)
{
    // The title takes 14 points and leaves 4 below it; in a frame 150 high it runs from 132 to
    // 146.
    return QRectF(frame.x(), frame.y() + frame.height() - 18, frame.width(), 14);
}

void ASTemplateCell::drawInteriorWithFrame(QPainter *painter, const QRectF &frame) const
{
    draw(painter, frame, m_image, m_title, m_state == 1);
}

void ASTemplateCell::draw(QPainter *painter, const QRectF &frame, const QImage &image, const QString &title, bool chosen)
{
    if (!painter || image.isNull())
        return;
    const QRectF card = cardRectForFrame(frame, image.size());
    {
        // The white card casts the soft shadow; the picture lies on it.
        Shadow shadow(sharedShadow());
        // Drawing between startShadow() and stopShadow() must go to the returned painter. A copy
        // of the shared shadow is used, so the shared one stays unchanged.
        QPainter *p = shadow.startShadow(painter, card.adjusted(-1, -1, 1, 1));
        p->fillRect(card, Qt::white);
        shadow.stopShadow();
    }
    PainterStateGuard guard(painter);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setOpacity(1.0);
    painter->drawImage(card, image);
    if (chosen) {
        // The pen is centred on the card's edge, so 1.5 points of the frame cover the picture and
        // 1.5 lie outside.
        painter->setPen(QPen(QApplication::palette().color(QPalette::Highlight), SelectionLineWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(card);
    }
    QFont font = QApplication::font();
    font.setPointSizeF(TitleFontSize);
    painter->setFont(font);
    painter->setPen(QApplication::palette().color(QPalette::Text));
    painter->drawText(titleRectForFrame(frame), Qt::AlignHCenter | Qt::AlignTop, title);
}

void ASTemplateCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // One delegate serves many rows, so the stored image, title and state are not used here.
    const QVariant decoration = index.data(Qt::DecorationRole);
    QImage image = decoration.value<QImage>();
    if (image.isNull() && decoration.metaType().id() == QMetaType::QPixmap)
        image = decoration.value<QPixmap>().toImage();
    draw(painter, option.rect, image, index.data(Qt::DisplayRole).toString(), option.state & QStyle::State_Selected);
}
