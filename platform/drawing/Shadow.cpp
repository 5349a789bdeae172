#include "Shadow.h"

#include "AlphaBlur.h"
#include "PainterGeometry.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct Shadow::Layer
{
    QPainter *target = nullptr;
    bool passThrough = true;
    QTransform windowToDevice;  // of the target, to draw back in device pixels
    QRect deviceArea;           // device pixels the layer covers
    qreal scale = 1;            // layer pixels per device pixel (below 1 only for huge layers)
    QPointF deviceOffset;       // of the shadow, device pixels, y down
    qreal sigma = 0;            // of the blur, layer pixels
    QColor color;
    QImage image;
    std::unique_ptr<QPainter> painter;
};

namespace {

qint64 area(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * qint64(r.height());
}

// The alpha of `layer`, with `margin` pixels of room on every side for the blur to spread into.
std::vector<std::uint8_t> coveragePlane(const QImage &layer, int margin, int w, int h)
{
    std::vector<std::uint8_t> plane(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        std::uint8_t *out = plane.data() + std::size_t(y + margin) * w + margin;
        for (int x = 0; x < layer.width(); ++x)
            out[x] = std::uint8_t(qAlpha(row[x]));
    }
    return plane;
}

// The coverage blurred and tinted with the shadow colour. The plane is blurred in place.
QImage shadowImage(std::vector<std::uint8_t> &plane, int w, int h, qreal sigma, const QColor &color)
{
    gaussianBlurAlpha(plane, w, h, sigma);

    // One premultiplied pixel per coverage value.
    QRgb tint[256];
    const int r = color.red(), g = color.green(), b = color.blue(), a = color.alpha();
    for (int v = 0; v < 256; ++v) {
        const int alpha = (v * a + 127) / 255;
        tint[v] = qRgba((r * alpha + 127) / 255, (g * alpha + 127) / 255, (b * alpha + 127) / 255, alpha);
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const std::uint8_t *in = plane.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x)
            row[x] = tint[in[x]];
    }
    return image;
}

}  // namespace

Shadow::Shadow() = default;

Shadow::Shadow(const QPointF &offset, qreal blurRadius, const QColor &color)
    : m_offset(offset), m_blurRadius(blurRadius > 0 ? blurRadius : 0), m_color(color)
{
}

Shadow::Shadow(const Shadow &other)
    : m_offset(other.m_offset), m_blurRadius(other.m_blurRadius), m_color(other.m_color),
      m_baseScale(other.m_baseScale)
{
}

Shadow &Shadow::operator=(const Shadow &other)
{
    if (this != &other) {
        m_offset = other.m_offset;
        m_blurRadius = other.m_blurRadius;
        m_color = other.m_color;
        m_baseScale = other.m_baseScale;
    }
    return *this;
}

Shadow::~Shadow()
{
    stopShadow();
}

QPainter *Shadow::startShadow(QPainter *painter, const QRectF &drawingBounds)
{
    stopShadow();
    if (!painter)
        return nullptr;
    m_layer = std::make_unique<Layer>();
    Layer &layer = *m_layer;
    layer.target = painter;
    const QColor color = m_color.toRgb();
    if (!painter->isActive() || !color.isValid() || color.alpha() == 0)
        return painter;
    // A transform that collapses the drawing leaves nothing to cast a shadow.
    const QTransform windowToDevice = PainterGeometry::windowToDevice(painter);
    if (!painter->worldTransform().isInvertible() || !windowToDevice.isInvertible())
        return painter;
    const QRectF visible = PainterGeometry::visibleDeviceRect(painter);
    if (visible.isEmpty())
        return painter;

    const qreal baseScale = m_baseScale > 0 ? m_baseScale : PainterGeometry::baseSpaceScale(painter);
    const QPointF deviceOffset(m_offset.x() * baseScale, -m_offset.y() * baseScale);
    if (!std::isfinite(deviceOffset.x()) || !std::isfinite(deviceOffset.y()))
        return painter;
    const qreal sigma = std::min(m_blurRadius * baseScale / 2, kMaxBlurSigma);
    const qreal reach = std::ceil(3 * sigma) + 1;

    // The layer must hold what shows itself (inside the visible area) and what casts a shadow into it
    // (the visible area moved back by the offset, grown by the blur's reach) — and no more than the
    // drawing can cover.
    QRectF needed = visible.united(visible.translated(-deviceOffset).adjusted(-reach, -reach, reach, reach));
    QRectF contentOnly = visible;
    if (!drawingBounds.isNull()) {
        const QRectF reachable = painter->deviceTransform().mapRect(drawingBounds).adjusted(-2, -2, 2, 2);
        needed &= reachable;
        contentOnly &= reachable;
    }
    QRect deviceArea = needed.toAlignedRect();
    // A far offset makes the union mostly empty space between the two areas: rather than a huge layer,
    // keep the visible drawing and let the shadow of what lies outside go.
    if (area(deviceArea) > kMaxLayerPixels)
        deviceArea = contentOnly.toAlignedRect();
    if (deviceArea.isEmpty())
        return painter;
    qreal scale = 1;
    if (area(deviceArea) > kMaxLayerPixels)
        scale = std::sqrt(double(kMaxLayerPixels) / double(area(deviceArea)));

    QImage image(std::max(1, int(std::ceil(deviceArea.width() * scale))),
                 std::max(1, int(std::ceil(deviceArea.height() * scale))), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return painter;
    image.fill(Qt::transparent);
    // Font sizes in points resolve against the device's resolution, as they would on the target.
    if (const QPaintDevice *device = painter->device()) {
        image.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
        image.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
    }

    layer.passThrough = false;
    layer.windowToDevice = windowToDevice;
    layer.deviceArea = deviceArea;
    layer.scale = scale;
    layer.deviceOffset = deviceOffset;
    layer.sigma = sigma * scale;
    layer.color = color;
    layer.image = image;
    layer.painter = std::make_unique<QPainter>(&layer.image);
    QPainter &p = *layer.painter;
    p.setRenderHints(painter->renderHints());
    p.setTransform(painter->deviceTransform() * QTransform::fromTranslate(-deviceArea.x(), -deviceArea.y())
                   * QTransform::fromScale(scale, scale));
    p.setPen(painter->pen());
    p.setBrush(painter->brush());
    p.setBrushOrigin(painter->brushOrigin());
    p.setFont(painter->font());
    p.setBackground(painter->background());
    p.setBackgroundMode(painter->backgroundMode());
    p.setLayoutDirection(painter->layoutDirection());
    p.setOpacity(painter->opacity());
    return &p;
}

QImage Shadow::shadowPicture(const QImage &layer, int margin, qreal sigma, const QColor &color)
{
    const int w = layer.width() + 2 * margin;
    const int h = layer.height() + 2 * margin;
    std::vector<std::uint8_t> plane = coveragePlane(layer, margin, w, h);
    // The picture is a function of the coverage, the blur and the colour alone: a drawing that casts
    // the same coverage again (the same graphic drawn again, unchanged, at the same scale) gets the
    // picture it got before, pixel for pixel, without blurring again.
    const QRgb rgba = color.rgba();
    for (const KeptPicture &kept : m_kept) {
        if (kept.width == w && kept.height == h && kept.sigma == sigma && kept.rgba == rgba
            && kept.coverage == plane)
            return kept.picture;
    }
    const bool keep = qint64(w) * qint64(h) <= kMaxKeptPixels;
    std::vector<std::uint8_t> coverage;
    if (keep)
        coverage = plane;
    QImage picture = shadowImage(plane, w, h, sigma, color);
    ++m_picturesBlurred;
    if (keep && !picture.isNull()) {
        KeptPicture entry{w, h, sigma, rgba, std::move(coverage), picture};
        if (m_kept.size() < kKeptPictures) {
            m_kept.push_back(std::move(entry));
        } else {
            m_kept[m_nextKept] = std::move(entry);
            m_nextKept = (m_nextKept + 1) % kKeptPictures;
        }
    }
    return picture;
}

void Shadow::stopShadow()
{
    if (!m_layer)
        return;
    std::unique_ptr<Layer> layer = std::move(m_layer);
    if (layer->passThrough)
        return;
    layer->painter->end();
    layer->painter.reset();

    const int margin = int(std::ceil(3 * layer->sigma)) + 1;
    const QImage shadow = shadowPicture(layer->image, margin, layer->sigma, layer->color);
    const qreal inverseScale = 1 / layer->scale;
    QPainter *target = layer->target;
    target->save();
    target->setWorldTransform(layer->windowToDevice.inverted());
    target->setOpacity(1);
    target->setCompositionMode(QPainter::CompositionMode_SourceOver);
    target->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!shadow.isNull()) {
        const QRectF shadowRect(layer->deviceArea.x() + layer->deviceOffset.x() - margin * inverseScale,
                                layer->deviceArea.y() + layer->deviceOffset.y() - margin * inverseScale,
                                shadow.width() * inverseScale, shadow.height() * inverseScale);
        target->drawImage(shadowRect, shadow);
    }
    const QRectF contentRect(layer->deviceArea.x(), layer->deviceArea.y(), layer->image.width() * inverseScale,
                             layer->image.height() * inverseScale);
    target->drawImage(contentRect, layer->image);
    target->restore();
}
