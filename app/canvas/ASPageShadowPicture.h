#pragma once
// The drop shadow under a page, drawn from a picture made once per page size and device scale.
//
// A page is a large rectangle: blurring it at every paint would cost more than everything else a
// small redraw does. The shadow of a filled rectangle depends only on its size in device pixels, so
// the blurred, tinted plane is kept and composited (clipped to what is dirty) under the page instead.
// Offset and blur are in device-independent pixels, the offset's y pointing up, as Shadow's are.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QPainter;

class ASPageShadowPicture
{
public:
    ASPageShadowPicture(const QPointF &offset, double blurRadius, const QColor &color);
    // The shadow under a page on the canvas and on the backdrop, which differ only in their blur: 4
    // below the page at an angle a little under a quarter turn (so very nearly straight down), grey
    // 0.2 at 0.6.
    static std::unique_ptr<ASPageShadowPicture> underPage(double blurRadius);

    QPointF offset() const { return m_offset; }
    double blurRadius() const { return m_blurRadius; }
    QColor color() const { return m_color; }

    // Draws the shadow of page (in the painter's units) under where the page will be filled.
    void draw(QPainter *painter, const QRectF &page);

    // How often the picture was made; a benchmark and a test watch it stay at one.
    int picturesMade() const { return m_picturesMade; }

private:
    QPointF m_offset;
    double m_blurRadius;
    QColor m_color;
    QImage m_picture;
    QSizeF m_pagePixels;
    double m_ratio = 0.0;
    int m_margin = 0;
    int m_picturesMade = 0;
    void make(const QSizeF &pagePixels, double ratio);
};
