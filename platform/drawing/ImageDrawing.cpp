#include "ImageDrawing.h"

#include "PainterGeometry.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

qreal clampedFraction(qreal fraction)
{
    return std::isfinite(fraction) ? std::clamp<qreal>(fraction, 0, 1) : 0;
}

// Saves the painter and sets what every picture draw uses.
void beginPictureDraw(QPainter *painter, qreal fraction)
{
    painter->save();
    painter->setOpacity(painter->opacity() * clampedFraction(fraction));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

}  // namespace

QSizeF ImageDrawing::naturalSize(const QImage &image)
{
    if (image.isNull())
        return {};
    return image.deviceIndependentSize();
}

void ImageDrawing::drawAtPoint(QPainter *painter, const QImage &image, const QPointF &point, qreal fraction)
{
    if (!painter || image.isNull())
        return;
    const QSizeF size = naturalSize(image);
    drawInRect(painter, image, QRectF(point.x(), point.y() - size.height(), size.width(), size.height()), QRectF(),
               fraction);
}

void ImageDrawing::compositeToPoint(QPainter *painter, const QImage &image, const QPointF &point, qreal fraction)
{
    if (!painter || !painter->isActive() || image.isNull())
        return;
    const QTransform windowToDevice = PainterGeometry::windowToDevice(painter);
    if (!windowToDevice.isInvertible())
        return;
    const QPointF corner = painter->deviceTransform().map(point);
    const QSizeF size = naturalSize(image) * PainterGeometry::baseSpaceScale(painter);
    beginPictureDraw(painter, fraction);
    // Draw in device pixels: undo the window mapping and drop the world transform.
    painter->setWorldTransform(windowToDevice.inverted());
    painter->drawImage(QRectF(corner.x(), corner.y() - size.height(), size.width(), size.height()), image,
                       QRectF(image.rect()));
    painter->restore();
}

void ImageDrawing::drawInRect(QPainter *painter, const QImage &image, const QRectF &destination, const QRectF &source,
                              qreal fraction)
{
    if (!painter || image.isNull() || destination.isEmpty())
        return;
    // Only the default rectangle stands for the whole picture: (5, 5, 0, 0) is an empty source.
    const QRectF from = source == QRectF() ? QRectF(image.rect()) : source;
    // Qt reads a source of zero size as "the rest of the picture"; here it is nothing at all.
    if (!(from.width() > 0) || !(from.height() > 0))
        return;
    if (!from.intersects(QRectF(image.rect())))
        return;
    beginPictureDraw(painter, fraction);
    painter->drawImage(destination, image, from);
    painter->restore();
}
