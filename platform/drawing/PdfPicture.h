#pragma once
// A PDF picture (clip art, the calibration page, PDF fill images), drawn by rasterising the page at
// the resolution it is drawn at. The data is untrusted: a file that does not load, is encrypted or
// has no pages gives a null picture, and renders are limited in size.
//
// A value type: copies share the loaded document. Not for use from several threads at once.
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>

class QPainter;

class PdfPicture
{
public:
    PdfPicture();
    ~PdfPicture();
    PdfPicture(const PdfPicture &);
    PdfPicture &operator=(const PdfPicture &);

    static PdfPicture fromData(const QByteArray &data);

    bool isNull() const;
    QByteArray data() const;
    int pageCount() const;
    // The page's size in points (after its own rotation); empty for a page that does not exist.
    QSizeF pageSize(int page = 0) const;
    // The page at `scale` pixels per point, transparent where the page has no marks, premultiplied.
    // Null for a missing page or a non-positive scale. A render above kMaxRenderPixels is made at the
    // largest scale that fits.
    QImage render(int page, qreal scale) const;
    QImage render(int page, qreal xScale, qreal yScale) const;
    // Draws the page stretched over `destination`, rendered for the device pixels it covers there.
    // The last render is kept, so redrawing at the same size costs no new render.
    void draw(QPainter *painter, const QRectF &destination, int page = 0, qreal fraction = 1.0) const;

    static constexpr qint64 kMaxRenderPixels = 64 * 1024 * 1024;

private:
    struct Document;
    std::shared_ptr<Document> m_document;
};
