/*
 * Lays out and paints one library item, the picture above its title. Both rectangles come from
 * static methods that the drawing itself calls, so whoever asks them gets the places painted.
 */
#include "ASLibraryTextCell.h"

#include "ImageDrawing.h"
#include "PainterStateGuard.h"

#include <QApplication>
#include <QFont>
#include <QPainter>

QRectF ASLibraryTextCell::imageRectInFrame(const QSizeF &image, const QRectF &frame)
{
    const double s = frame.height() - TitleBand - 2.0 * Margin;
    if (image.isEmpty() || s <= 0.0)
        return {};
    QSizeF drawn = image;
    // For s = 100, an 80 × 60 picture keeps its size, while a 200 × 50 one becomes 100 × 25 and
    // starts 37.5 points below the top margin.
    if (!(image.width() < s && image.height() < s)) {
        if (image.height() > image.width())
            drawn = QSizeF(image.width() / image.height() * s, s);
        else
            drawn = QSizeF(s, image.height() / image.width() * s);
    }
    return QRectF(frame.x() + (frame.width() - drawn.width()) / 2.0, frame.y() + Margin + (s - drawn.height()) / 2.0,
                  drawn.width(), drawn.height());
}

QRectF ASLibraryTextCell::titleRectInFrame(const QRectF &frame)
{
    return QRectF(frame.x() + Margin, frame.y() + frame.height() - TitleBand + 1.0, frame.width() - 2.0 * Margin, TitleHeight);
}

void ASLibraryTextCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const State &state) const
{
    if (state.image.isNull())
        return;
    const QRectF drawn = imageRectInFrame(ImageDrawing::naturalSize(state.image), frame);
    // A frame too short for a picture gives an empty rectangle here, but the title is still drawn.
    if (!drawn.isEmpty())
        ImageDrawing::drawInRect(&painter, state.image, drawn);
    PainterStateGuard saved(&painter);
    QFont font = QApplication::font();
    font.setPointSizeF(TitleFontSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(titleRectInFrame(frame), int(Qt::AlignHCenter | Qt::AlignTop), state.title);
}
