/*
 * Draws graphics from kept images in place of repeating their drawing. beginPaint opens a paint by
 * advancing a counter and storing two rectangles; draw then looks up the graphic's entry, drops it
 * when it no longer matches, builds a new one if needed and composites it. Of the two change
 * reports, forget discards an entry at once, while moved only flags it and leaves the decision to
 * followMove at the next draw. m_bytes must equal the summed image sizes, because makeRoom weighs
 * it against the budget.
 */
#include "ASGraphicPictureCache.h"

#include "ASGraphic.h"
#include "PainterStateGuard.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

ASGraphicPictureCache::ASGraphicPictureCache(qint64 budgetBytes) : m_budget(budgetBytes) {}

ASGraphicPictureCache::~ASGraphicPictureCache() = default;

// The size is subtracted while the entry still exists. The iterator is dead afterwards, so a
// caller that goes on must reset its own to end().
void ASGraphicPictureCache::drop(QHash<const ASGraphic *, Entry>::iterator it)
{
    m_bytes -= it->picture.sizeInBytes();
    m_entries.erase(it);
}

void ASGraphicPictureCache::beginPaint(const QRectF &painted, const QRectF &shown)
{
    // Advancing the number releases the pictures of earlier paints: makeRoom may drop an entry
    // only when its stamp differs from this one.
    ++m_paint;
    m_painted = painted;
    m_shown = shown;
}

QRectF ASGraphicPictureCache::keptPart(const QRectF &area) const
{
    // A paint of everything needs all of it.
    if (m_shown.isNull() || m_painted.isNull())
        return area;
    // Room around the view, so that a short scroll still finds what it uncovers in the pictures.
    const double dx = m_shown.width() / 4.0, dy = m_shown.height() / 4.0;
    // The operator | gives the bounding rectangle of both. A view of 800 by 600 grows by 200 left
    // and right and 150 above and below before the painted area is joined to it.
    return area.intersected(m_shown.adjusted(-dx, -dy, dx, dy) | m_painted);
}

void ASGraphicPictureCache::forget(const ASGraphic *graphic)
{
    m_layers.changed(graphic);
    const auto it = m_entries.find(graphic);
    if (it != m_entries.end())
        drop(it);
}

void ASGraphicPictureCache::moved(const ASGraphic *graphic)
{
    m_layers.moved(graphic);
    const auto it = m_entries.find(graphic);
    if (it != m_entries.end())
        it->moved = true;
}

void ASGraphicPictureCache::noteGeometry(Entry &entry, const ASGraphic &graphic)
{
    const QRectF bounds = graphic.bounds();
    entry.corner = bounds.topLeft();
    entry.size = bounds.size();
    entry.rotation = graphic.rotation();
    entry.flippedHorizontally = graphic.flippedHorizontally();
    entry.flippedVertically = graphic.flippedVertically();
    // Stored relative to the corner, so a pure translation leaves the outline equal and followMove
    // can compare it directly.
    entry.outline = graphic.shapeBezierPath().toQPainterPath().translated(-entry.corner);
}

bool ASGraphicPictureCache::followMove(Entry &entry, const ASGraphic &graphic, const QRectF &area, double scale)
{
    if (graphic.isGrouped() || graphic.groupRotation() != 0.0)
        return false;
    const QRectF bounds = graphic.bounds();
    const QPointF shift = bounds.topLeft() - entry.corner;
    // Whole device pixels only: a picture moved by part of a pixel would be resampled.
    const QPointF pixels = shift * scale;
    // At scale 2 a shift of 1.5 units is 3 pixels and passes; a shift of 1.25 is 2.5 pixels,
    // differs from its rounded value and is refused.
    const QPoint whole(qRound(pixels.x()), qRound(pixels.y()));
    constexpr double Tolerance = 1e-6;
    auto same = [](double a, double b) { return std::abs(a - b) <= Tolerance * std::max(1.0, std::abs(a)); };
    if (!same(pixels.x(), whole.x()) || !same(pixels.y(), whole.y()))
        return false;
    const QRectF expected = entry.area.translated(shift);
    if (!same(expected.x(), area.x()) || !same(expected.y(), area.y()) || !same(expected.width(), area.width())
        || !same(expected.height(), area.height()))
        return false;
    if (!same(bounds.width(), entry.size.width()) || !same(bounds.height(), entry.size.height())
        || graphic.rotation() != entry.rotation || graphic.flippedHorizontally() != entry.flippedHorizontally
        || graphic.flippedVertically() != entry.flippedVertically)
        return false;
    if (graphic.shapeBezierPath().toQPainterPath().translated(-bounds.topLeft()) != entry.outline)
        return false;
    // Changed only after every check has passed. The caller's exact area is stored, since draw
    // compares areas without a tolerance right after this.
    entry.area = area;
    entry.pixels.translate(whole);
    entry.corner = bounds.topLeft();
    entry.moved = false;
    return true;
}

void ASGraphicPictureCache::clear()
{
    m_layers.clear();
    m_entries.clear();
    m_bytes = 0;
}

bool ASGraphicPictureCache::makeRoom(qint64 bytes)
{
    if (m_bytes + bytes <= m_budget)
        return true;
    // Candidates are collected first because drop changes the hash, which must not happen while it
    // is being iterated. Each use gets its own clock value, so sorting puts the least recently
    // used first.
    std::vector<std::pair<quint64, const ASGraphic *>> byAge;
    byAge.reserve(size_t(m_entries.size()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it->paint != m_paint)
            byAge.emplace_back(it->lastUsed, it.key());
    std::sort(byAge.begin(), byAge.end());
    for (const auto &[age, graphic] : byAge) {
        if (m_bytes + bytes <= m_budget)
            break;
        // Only the picture goes; the graphic did not change, so the moving graphic's layers stay.
        drop(m_entries.find(graphic));
    }
    return m_bytes + bytes <= m_budget;
}

bool ASGraphicPictureCache::draw(QPainter *painter, ASGraphic &graphic, const ASDrawContext &context, bool selected,
                                 const QRectF &area)
{
    if (!painter || !context.drawsToScreen() || context.editingGraphic() == &graphic || area.isEmpty())
        return false;
    const QTransform transform = painter->deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() <= 0.0 || transform.m22() <= 0.0
        || transform.m11() != transform.m22())
        return false;
    // Without a shared owner there is no weak reference to tell later whether the graphic still
    // lives, so no picture is kept for it.
    std::shared_ptr<const ASGraphic> owner = graphic.weak_from_this().lock();
    if (!owner)
        return false;

    // What the painter adds after its world transform: the device's pixel ratio and any offset of a
    // redirected paint (a grab of the widget).
    bool invertible = false;
    // The device transform is the world transform followed by toDevice, so the inverse world
    // transform cancels the first part. With a world scale of 1.5 and a total of 3, toDevice
    // scales by 2.
    const QTransform toDevice = painter->worldTransform().inverted(&invertible) * transform;
    if (!invertible || toDevice.type() > QTransform::TxScale)
        return false;
    const double ratio = toDevice.m11();
    if (!(ratio > 0.0) || ratio != toDevice.m22())
        return false;
    const double scale = transform.m11();
    // An offset of 10.25 splits into 10 and 0.25, and -0.25 into -1 and 0.75. A scroll by whole
    // pixels changes only the first part, so entries still match.
    const QPointF whole(std::floor(transform.dx()), std::floor(transform.dy()));
    const QPointF subpixel(transform.dx() - whole.x(), transform.dy() - whole.y());
    auto it = m_entries.find(&graphic);
    if (it != m_entries.end()) {
        Entry &e = *it;
        if (e.moved && (e.graphic.lock() != owner || e.scale != scale || e.subpixel != subpixel
                        || !followMove(e, graphic, area, scale))) {
            drop(it);
            it = m_entries.end();
        }
    }
    if (it != m_entries.end()) {
        const Entry &e = *it;
        if (e.graphic.lock() != owner || e.area != area || e.scale != scale || e.subpixel != subpixel
            || e.zoom != context.zoom || e.resolution != context.resolution || e.selected != selected) {
            drop(it);
            it = m_entries.end();
        }
    }
    // The pixels this paint needs of the graphic; a picture cut to an earlier view may lack some.
    const QRectF needed = m_painted.isNull() ? area : area.intersected(m_painted);
    // Taken relative to the whole-pixel origin, as Entry::pixels is, so the two rectangles can be
    // compared after a scroll.
    const QRect neededPixels = transform.mapRect(needed).toAlignedRect().translated(-whole.toPoint());
    if (it != m_entries.end() && !neededPixels.isEmpty() && !it->pixels.contains(neededPixels)) {
        drop(it);
        it = m_entries.end();
    }
    if (it == m_entries.end()) {
        const QRect pixels = transform.mapRect(keptPart(area)).toAlignedRect();
        // Widened before multiplying so that a huge zoomed area cannot overflow int. The format
        // takes four bytes a pixel, hence count * 4 below.
        const qint64 count = qint64(pixels.width()) * pixels.height();
        if (pixels.isEmpty() || count > MaxPicturePixels || !makeRoom(count * 4))
            return false;
        Entry e;
        e.graphic = owner;
        e.area = area;
        e.scale = scale;
        e.subpixel = subpixel;
        e.zoom = context.zoom;
        e.resolution = context.resolution;
        e.selected = selected;
        noteGeometry(e, graphic);
        e.pixels = pixels.translated(-whole.toPoint());
        e.picture = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        if (e.picture.isNull())
            return false;
        e.picture.fill(Qt::transparent);
        // Text sizes in points resolve against the target's resolution, as they would drawn directly.
        if (const QPaintDevice *device = painter->device()) {
            // An inch is 0.0254 metres: 96 dots per inch become 3780 dots per metre.
            e.picture.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
            e.picture.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
        }
        e.picture.setDevicePixelRatio(ratio);
        {
            // The inner block ends this painter before the image is moved into the hash.
            QPainter p(&e.picture);
            p.setRenderHints(painter->renderHints());
            // The picture's painter adds the ratio itself.
            p.setWorldTransform(transform * QTransform::fromTranslate(-pixels.x(), -pixels.y())
                                * QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
            graphic.drawInView(&p, context, selected);
        }
        m_bytes += e.picture.sizeInBytes();
        ++m_picturesMade;
        it = m_entries.insert(&graphic, std::move(e));
    }
    it->lastUsed = ++m_clock;
    // This stamp keeps makeRoom from dropping the picture for the rest of the current paint.
    it->paint = m_paint;
    // Composited one device pixel to one picture pixel: with no world transform the painter maps
    // through toDevice alone.
    const PainterStateGuard saved(painter);
    painter->setWorldTransform(QTransform());
    // The picture's corner is turned back into a device pixel with the present origin, then into
    // the painter's units: at ratio 2 without an offset, device pixel 100 is drawn at 50.
    painter->drawImage(toDevice.inverted().map(QPointF(it->pixels.topLeft() + whole.toPoint())), it->picture);
    return true;
}
