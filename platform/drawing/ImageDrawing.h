#pragma once
// Drawing pictures the way the program's drawing code asks for them.
//
// Pages are y-down (flipped) and a QImage's rows run top to bottom, so pictures come out upright
// without any mirroring; code that holds y-up pixels (imaging results) turns them over itself.
// "At a point" means the picture's lower-left corner is at the point: in y-down coordinates it
// occupies (x, y − height, width, height). Every draw is source-over; a fraction is an opacity from
// 0 to 1, multiplied into the painter's own.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

class ImageDrawing
{
public:
    // The picture's size in points (its pixels divided by its device pixel ratio).
    static QSizeF naturalSize(const QImage &image);

    // Lower-left corner at `point` (painter coordinates), at its natural size in the painter's units:
    // it zooms and turns with the painter.
    static void drawAtPoint(QPainter *painter, const QImage &image, const QPointF &point, qreal fraction = 1.0);

    // Lower-left corner at `point` (painter coordinates), at its natural size in base space (screen
    // points; see PainterGeometry::baseSpaceScale), upright and unscaled whatever the painter's zoom or
    // rotation: knobs and badges keep their screen size.
    static void compositeToPoint(QPainter *painter, const QImage &image, const QPointF &point, qreal fraction = 1.0);

    // The `source` part of the picture (pixels, y down; QRectF() for the whole picture) stretched over
    // `destination`. Parts of `source` beyond the picture are transparent: the picture keeps its
    // place and scale inside the destination.
    static void drawInRect(QPainter *painter, const QImage &image, const QRectF &destination,
                           const QRectF &source = QRectF(), qreal fraction = 1.0);
};
