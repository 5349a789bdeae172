/*
 * Works out which device pixels and which logical area a painter can touch, from its transforms,
 * window and clip. The window mapped to the device gives the full area, and the two visible
 * rectangles start from that and narrow it by the clip.
 */
#include "PainterGeometry.h"

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>

QTransform PainterGeometry::windowToDevice(const QPainter *painter)
{
    if (!painter)
        return {};
    bool invertible = false;
    // Qt applies the left factor first, so the inverse cancels the world part: a world scale of 2
    // within a device scale of 4 leaves 2.
    const QTransform worldInverse = painter->worldTransform().inverted(&invertible);
    if (!invertible)
        return {};
    // deviceTransform = world × (window → device); peel the world part off.
    return worldInverse * painter->deviceTransform();
}

QRectF PainterGeometry::deviceRect(const QPainter *painter)
{
    if (!painter || !painter->isActive())
        return {};
    return windowToDevice(painter).mapRect(QRectF(painter->window()));
}

QRectF PainterGeometry::visibleDeviceRect(const QPainter *painter)
{
    QRectF area = deviceRect(painter);
    // Also catches a null or inactive painter, so the calls below can use the pointer.
    if (area.isEmpty())
        return {};
    // The clip bounds are in logical coordinates and need the full transform, world part included.
    if (painter->hasClipping())
        area &= painter->deviceTransform().mapRect(painter->clipBoundingRect());
    return area;
}

QRectF PainterGeometry::visibleLogicalRect(const QPainter *painter)
{
    if (!painter || !painter->isActive())
        return {};
    bool invertible = false;
    const QTransform deviceInverse = painter->deviceTransform().inverted(&invertible);
    if (!invertible)
        return {};
    QRectF area = deviceInverse.mapRect(deviceRect(painter));
    if (painter->hasClipping())
        area &= painter->clipBoundingRect();
    return area;
}

qreal PainterGeometry::baseSpaceScale(const QPainter *painter)
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    if (!device)
        return 1.0;
    // At 1200 dpi a point covers 1200 / 72, about 16.7 pixels.
    if (dynamic_cast<const QPagedPaintDevice *>(device))
        return device->logicalDpiX() / 72.0;
    return device->devicePixelRatioF();
}
