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

class QPainter;

class ASPageShadowPicture
{
public:
    ASPageShadowPicture(const QPointF &offset, double blurRadius, const QColor &color);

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
