/*
 * Fits a picture into a cell and paints it: the frame is inset, the picture's natural size is
 * fitted into what remains, and an empty result paints nothing.
 */
#include "ASLibraryImageCell.h"

#include "ImageDrawing.h"

#include <QPainter>

#include <algorithm>

QRectF ASLibraryImageCell::proportionalImageRect(const QSizeF &image, const QRectF &box)
{
    if (image.isEmpty() || box.isEmpty())
        return {};
    // A 200 by 100 picture in an 80 by 80 box gets the smallest of 1, 0.4 and 0.8: drawn 80 by 40,
    // 20 down.
    const double s = std::min({1.0, box.width() / image.width(), box.height() / image.height()});
    const QSizeF drawn(image.width() * s, image.height() * s);
    return QRectF(box.x() + (box.width() - drawn.width()) / 2.0, box.y() + (box.height() - drawn.height()) / 2.0,
                  drawn.width(), drawn.height());
}

void ASLibraryImageCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame, const State &state) const
{
    if (state.image.isNull())
        return;
    const QRectF box = frame.adjusted(ImageInset, ImageInset, -ImageInset, -ImageInset);
    const QRectF drawn = proportionalImageRect(ImageDrawing::naturalSize(state.image), box);
    if (!drawn.isEmpty())
        ImageDrawing::drawInRect(&painter, state.image, drawn);
}
