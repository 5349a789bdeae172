#pragma once
// Where a painter draws, in its own coordinates and in device pixels. The shadow needs the device
// pixels it may touch; the shadings need the logical area worth filling.
#include <QRectF>
#include <QTransform>

class QPainter;

class PainterGeometry
{
public:
    // Maps the painter's window coordinates (after the world transform) to device pixels: the
    // window–viewport mapping and the device pixel ratio. Identity for a plain image.
    static QTransform windowToDevice(const QPainter *painter);
    // The whole paint device, in device pixels.
    static QRectF deviceRect(const QPainter *painter);
    // The part of the device that drawing can still change: the device within the clip, in device pixels.
    static QRectF visibleDeviceRect(const QPainter *painter);
    // The same area in the painter's current (logical) coordinates: the clip's bounds, or the device
    // mapped back through the transform. Empty when the transform cannot be inverted.
    static QRectF visibleLogicalRect(const QPainter *painter);
    // Device pixels per unit of the base space that shadows are measured in: one point (1/72 inch) on
    // a printer or PDF writer, one device-independent pixel on screens and images.
    static qreal baseSpaceScale(const QPainter *painter);
};
