/*
 * Loads PDF bytes through Poppler and turns single pages into images, either at a given scale or
 * at the size a destination takes up on the painter's device. Only fromData() fills the shared
 * document, and the other methods treat its absence as a null picture. Copies share that document
 * together with its single cached render, which draw() replaces without a lock although it is
 * const.
 */
#include "PdfPicture.h"

#include "ImageDrawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <poppler/qt6/poppler-qt6.h>

struct PdfPicture::Document
{
    QByteArray data;
    std::unique_ptr<Poppler::Document> document;
    // The last render, reused while the page and the pixel size stay the same.
    int cachedPage = -1;
    QSize cachedSize;
    QImage cachedImage;
};

PdfPicture::PdfPicture() = default;
PdfPicture::~PdfPicture() = default;
PdfPicture::PdfPicture(const PdfPicture &) = default;
PdfPicture &PdfPicture::operator=(const PdfPicture &) = default;

PdfPicture PdfPicture::fromData(const QByteArray &data)
{
    PdfPicture picture;
    if (data.isEmpty())
        return picture;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
    // Documents that pass have at least one page, so a picture that is not null has a page 0.
    if (!document || document->isLocked() || document->numPages() < 1)
        return picture;
    document->setRenderBackend(Poppler::Document::SplashBackend);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    document->setRenderHint(Poppler::Document::TextAntialiasing, true);
    // Clip art has no paper: what the page does not paint stays transparent.
    document->setRenderHint(Poppler::Document::IgnorePaperColor, true);
    auto holder = std::make_shared<Document>();
    holder->data = data;
    holder->document = std::move(document);
    picture.m_document = std::move(holder);
    return picture;
}

bool PdfPicture::isNull() const
{
    return !m_document;
}

QByteArray PdfPicture::data() const
{
    return m_document ? m_document->data : QByteArray();
}

int PdfPicture::pageCount() const
{
    return m_document ? m_document->document->numPages() : 0;
}

QSizeF PdfPicture::pageSize(int page) const
{
    if (!m_document || page < 0 || page >= pageCount())
        return {};
    const std::unique_ptr<Poppler::Page> p = m_document->document->page(page);
    return p ? p->pageSizeF() : QSizeF();
}

QImage PdfPicture::render(int page, qreal scale) const
{
    return render(page, scale, scale);
}

QImage PdfPicture::render(int page, qreal xScale, qreal yScale) const
{
    if (!m_document || page < 0 || page >= pageCount())
        return {};
    // Written as negated comparisons so that NaN is refused too.
    if (!(xScale > 0) || !(yScale > 0) || !std::isfinite(xScale) || !std::isfinite(yScale))
        return {};
    const std::unique_ptr<Poppler::Page> p = m_document->document->page(page);
    if (!p)
        return {};
    const QSizeF points = p->pageSizeF();
    if (!(points.width() > 0) || !(points.height() > 0))
        return {};
    const double pixels = points.width() * xScale * points.height() * yScale;
    if (pixels > double(kMaxRenderPixels)) {
        // The pixel count grows with the square of the scale, hence the root: at four times the
        // limit, shrink is 0.5. Both scales take the same factor, which keeps the proportions.
        const double shrink = std::sqrt(double(kMaxRenderPixels) / pixels);
        xScale *= shrink;
        yScale *= shrink;
    }
    // Poppler wants dots per inch and a point is 1/72 inch, so a scale of 2 means 144 dpi.
    QImage image = p->renderToImage(72.0 * xScale, 72.0 * yScale);
    if (image.isNull())
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void PdfPicture::draw(QPainter *painter, const QRectF &destination, int page, qreal fraction) const
{
    if (!painter || !m_document || destination.isEmpty())
        return;
    const QSizeF points = pageSize(page);
    if (points.isEmpty())
        return;
    // The destination's edges as they land on the device (the painter may zoom or turn).
    const QTransform toDevice = painter->deviceTransform();
    const QPointF origin = toDevice.map(destination.topLeft());
    const QPointF across = toDevice.map(destination.topRight()) - origin;
    const QPointF down = toDevice.map(destination.bottomLeft()) - origin;
    // Edge lengths, unlike a bounding box, do not change with rotation: a 100 × 50 destination at
    // zoom 2 gives 200 × 100 pixels even when turned by 90 degrees. An edge shorter than a pixel
    // still gets one.
    const QSize pixels(std::max(1, int(std::ceil(std::hypot(across.x(), across.y())))),
                       std::max(1, int(std::ceil(std::hypot(down.x(), down.y())))));
    Document &d = *m_document;
    // The key is the size asked for, before render() applies its limit, so a reduced render is
    // found again as well. A failed render leaves a null image and is tried again on the next
    // draw.
    if (d.cachedPage != page || d.cachedSize != pixels || d.cachedImage.isNull()) {
        d.cachedImage = render(page, pixels.width() / points.width(), pixels.height() / points.height());
        d.cachedPage = page;
        d.cachedSize = pixels;
    }
    // The fraction is applied here and is no part of the cache key, so changing it costs no new
    // render.
    ImageDrawing::drawInRect(painter, d.cachedImage, destination, QRectF(), fraction);
}
