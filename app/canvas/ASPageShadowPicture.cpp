/*
 * Blurs a filled rectangle once, tints it and keeps the result as an image that later paints only
 * composite. draw works out the page's size in device pixels and calls make when that size or the
 * device ratio differs from the kept one. make records both before anything else, so a size it
 * turns down is not tried again at each paint.
 */
#include "ASPageShadowPicture.h"

#include "AlphaBlur.h"
#include "PainterStateGuard.h"
#include "Shadow.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

ASPageShadowPicture::ASPageShadowPicture(const QPointF &offset, double blurRadius, const QColor &color)
    : m_offset(offset), m_blurRadius(blurRadius), m_color(color)
{
}

std::unique_ptr<ASPageShadowPicture> ASPageShadowPicture::underPage(double blurRadius)
{
    constexpr double angle = 1.570795;
    return std::make_unique<ASPageShadowPicture>(QPointF(-4.0 * std::cos(angle), -4.0 * std::sin(angle)), blurRadius,
                                                 QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.6f));
}

void ASPageShadowPicture::make(const QSizeF &pagePixels, double ratio)
{
    m_pagePixels = pagePixels;
    m_ratio = ratio;
    // Dropped first, so that a size turned down below leaves a null picture, which draw skips, and
    // not the shadow of the former size.
    m_picture = QImage();
    // The blur is a Gaussian of standard deviation blurRadius / 2, as Shadow's; 3 sigma holds it.
    const double sigma = m_blurRadius * ratio / 2.0;
    const int pw = int(std::lround(pagePixels.width()));
    const int ph = int(std::lround(pagePixels.height()));
    // With blur 7 at ratio 2, sigma is 7 and the margin 3 * 7 + 1 = 22 device pixels on each side.
    m_margin = int(std::ceil(3.0 * sigma)) + 1;
    const qint64 w = qint64(pw) + 2 * m_margin;
    const qint64 h = qint64(ph) + 2 * m_margin;
    if (pw <= 0 || ph <= 0 || w * h > Shadow::kMaxLayerPixels)
        return;
    std::vector<std::uint8_t> plane(size_t(w * h), 0);
    for (qint64 y = m_margin; y < m_margin + ph; ++y)
        std::fill_n(plane.begin() + y * w + m_margin, pw, std::uint8_t(255));
    gaussianBlurAlpha(plane, int(w), int(h), sigma);
    QImage picture(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    const double alpha = m_color.alphaF();
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const std::uint8_t *coverage = plane.data() + qint64(y) * w;
        for (int x = 0; x < w; ++x) {
            // The format is premultiplied, so the colour is scaled by the same factor as the
            // alpha: full coverage of red 51 at 0.6 stores 31 with alpha 153.
            const double a = coverage[x] / 255.0 * alpha;
            row[x] = qRgba(int(std::lround(m_color.red() * a)), int(std::lround(m_color.green() * a)),
                           int(std::lround(m_color.blue() * a)), int(std::lround(255.0 * a)));
        }
    }
    picture.setDevicePixelRatio(ratio);
    m_picture = picture;
    ++m_picturesMade;
}

void ASPageShadowPicture::draw(QPainter *painter, const QRectF &page)
{
    if (!painter || page.isEmpty())
        return;
    const QTransform toDevice = painter->transform();
    const double unitsToPixels = std::hypot(toDevice.m11(), toDevice.m12());
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSizeF pagePixels = page.size() * unitsToPixels * ratio;
    if (pagePixels != m_pagePixels || ratio != m_ratio)
        make(pagePixels, ratio);
    if (m_picture.isNull())
        return;
    // On the y-down screen an offset whose y points up moves the shadow down by that much.
    const QPointF at = toDevice.map(page.topLeft()) + QPointF(m_offset.x(), -m_offset.y())
                       - QPointF(m_margin, m_margin) / ratio;
    const PainterStateGuard saved(painter);
    // The position is already mapped and the picture already at device size; the painter's
    // transform would apply the zoom a second time.
    painter->setTransform(QTransform());
    painter->drawImage(at, m_picture);
}
