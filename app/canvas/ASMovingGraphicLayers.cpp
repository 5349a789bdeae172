#include "ASMovingGraphicLayers.h"

#include "ASGraphic.h"
#include "ASGraphicPictureCache.h"
#include "PainterStateGuard.h"

#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

size_t hashRect(size_t seed, const QRectF &r)
{
    return qHashMulti(seed, r.x(), r.y(), r.width(), r.height());
}

}  // namespace

void ASMovingGraphicLayers::dropLayers()
{
    m_below = QImage();
    m_above = QImage();
    m_key = 0;
}

void ASMovingGraphicLayers::moved(const ASGraphic *graphic)
{
    if (graphic == m_movingAddress && !m_moving.expired())
        return;
    dropLayers();
    m_seenKey = m_failedKey = 0;
    m_movingAddress = graphic;
    m_moving = graphic ? graphic->weak_from_this() : std::weak_ptr<const ASGraphic>();
}

void ASMovingGraphicLayers::changed(const ASGraphic *graphic)
{
    // The moving graphic's own look is its picture's business; the layers do not hold it.
    if (graphic == m_movingAddress && !m_moving.expired())
        return;
    dropLayers();
    // Made again only once a paint finds the same graphics twice, so a page that keeps changing does not
    // pay for layers it never uses.
    m_seenKey = m_failedKey = 0;
}

void ASMovingGraphicLayers::clear()
{
    dropLayers();
    m_seenKey = m_failedKey = 0;
    m_moving.reset();
    m_movingAddress = nullptr;
}

bool ASMovingGraphicLayers::makeLayers(QPainter *painter, ASGraphicPictureCache &pictures, const QList<Item> &items,
                                       qsizetype moving, const QRectF &shown, const ASDrawContext &context,
                                       const QTransform &toLayer, double ratio)
{
    auto layer = [&](qsizetype from, qsizetype to, QImage &image) {
        image = QImage(m_pixels.size(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return false;
        image.fill(Qt::transparent);
        // Text sizes in points resolve against the target's resolution, as they would drawn directly.
        if (const QPaintDevice *device = painter->device()) {
            image.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
            image.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
        }
        image.setDevicePixelRatio(ratio);
        QPainter p(&image);
        p.setRenderHints(painter->renderHints());
        p.setWorldTransform(toLayer);
        for (qsizetype i = from; i < to; ++i) {
            const Item &item = items.at(i);
            if (item.reach.intersects(shown) && !pictures.draw(&p, *item.graphic, context, item.selected, item.reach))
                return false;
        }
        return true;
    };
    // The pictures made here must hold all the view shows, not only what this paint draws.
    pictures.beginPaint(shown, shown);
    const bool made = layer(0, moving, m_below) && layer(moving + 1, items.size(), m_above);
    if (!made)
        dropLayers();
    else
        ++m_layersMade;
    return made;
}

bool ASMovingGraphicLayers::draw(QPainter *painter, ASGraphicPictureCache &pictures, const QList<Item> &items,
                                 const QRectF &area, const QRectF &shown, const ASDrawContext &context)
{
    if (!painter || !context.drawsToScreen() || shown.isEmpty())
        return false;
    const std::shared_ptr<const ASGraphic> moving = m_moving.lock();
    if (!moving)
        return false;
    qsizetype index = -1;
    for (qsizetype i = 0; i < items.size() && index < 0; ++i)
        if (items.at(i).graphic == moving.get())
            index = i;
    if (index < 0)
        return false;

    // The same painter geometry as the kept pictures accept: a scale and a move, the device's pixel
    // ratio and a redirected paint's offset after the world transform.
    const QTransform transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() <= 0.0 || transform.m11() != transform.m22())
        return false;
    bool invertible = false;
    const QTransform toDevice = painter->worldTransform().inverted(&invertible) * transform;
    if (!invertible || toDevice.type() > QTransform::TxScale)
        return false;
    const double ratio = toDevice.m11();
    if (!(ratio > 0.0) || ratio != toDevice.m22())
        return false;
    const double scale = transform.m11();
    const QPointF wholeF(std::floor(transform.dx()), std::floor(transform.dy()));
    const QPoint whole = wholeF.toPoint();
    const QPointF subpixel(transform.dx() - wholeF.x(), transform.dy() - wholeF.y());
    const QRect shownPixels = transform.mapRect(shown).toAlignedRect().translated(-whole);
    const QRect neededPixels = transform.mapRect(area).toAlignedRect().translated(-whole);
    if (shownPixels.isEmpty() || !shownPixels.contains(neededPixels))
        return false;

    // What the layers would be made of now.
    size_t key = qHashMulti(size_t(0x5eed), scale, subpixel.x(), subpixel.y(), context.zoom, context.resolution,
                            shownPixels.x(), shownPixels.y(), shownPixels.width(), shownPixels.height(), index);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item &item = items.at(i);
        if (i == index || !item.reach.intersects(shown))
            continue;
        key = hashRect(qHashMulti(key, quintptr(item.graphic), item.selected, i < index), item.reach);
    }
    if (key == 0)
        key = 1;  // 0 stands for none

    if (!hasLayers() || key != m_key) {
        dropLayers();
        if (key == m_failedKey)
            return false;
        if (key != m_seenKey) {
            m_seenKey = key;
            return false;
        }
        m_pixels = shownPixels;
        const QTransform toLayer = transform * QTransform::fromTranslate(-(m_pixels.x() + whole.x()), -(m_pixels.y() + whole.y()))
                                   * QTransform::fromScale(1.0 / ratio, 1.0 / ratio);
        const bool made = makeLayers(painter, pictures, items, index, shown, context, toLayer, ratio);
        // Back to this paint's own area for the moving graphic's picture and what follows.
        pictures.beginPaint(area, shown);
        if (!made) {
            m_failedKey = key;
            return false;
        }
        m_key = key;
    }

    const QPointF at = toDevice.inverted().map(QPointF(m_pixels.topLeft() + whole));
    auto composite = [&](const QImage &image) {
        // One device pixel to one layer pixel: with no world transform the painter maps through toDevice.
        const PainterStateGuard saved(painter);
        painter->setWorldTransform(QTransform());
        painter->drawImage(at, image);
    };
    composite(m_below);
    const Item &item = items.at(index);
    if (item.inArea && !pictures.draw(painter, *item.graphic, context, item.selected, item.reach)) {
        const PainterStateGuard saved(painter);
        item.graphic->drawInView(painter, context, item.selected);
    }
    composite(m_above);
    return true;
}
