#pragma once
// A drop shadow: an offset, a blur radius and a colour, and the bracket that casts it.
//
//     QPainter *p = shadow.startShadow(painter, drawingBounds);
//     path.fill(p);            // everything drawn with p between the two calls casts the shadow
//     shadow.stopShadow();     // shadow composited, then the drawing itself on top
//
// What is drawn between the calls goes into an offscreen premultiplied layer in device pixels; at the
// stop its alpha is blurred, tinted with the shadow colour, composited at the offset, and the layer
// itself is drawn over it. The target painter must not be used inside the bracket.
//
// Units: the offset and the blur radius are in base space, like the platform's shadow object: device
// pixels per base unit are those of PainterGeometry::baseSpaceScale (one device-independent pixel on
// screens and images, one point on printers), or setBaseScale(). The painter's own transform (zoom,
// rotation) does not change them: the graphic model scales the shadow by its zoom itself, and the
// shadow falls in the same screen direction however the graphic is turned.
// Sign: the offset's y points UP, as in the platform's unflipped base space; (4, −4) puts the shadow 4
// units right of and 4 units below the drawing on the y-down page.
// Blur: a Gaussian of standard deviation blurRadius / 2, so the soft edge spreads about blurRadius
// either side of the outline.
// The shadow and the drawing are clipped by the target's clip when composited; the drawing casts its
// shadow unclipped, so a shape outside the clip can still cast a shadow into it.
#include <QColor>
#include <QPointF>
#include <QImage>
#include <QRectF>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

class Shadow
{
public:
    Shadow();
    Shadow(const QPointF &offset, qreal blurRadius, const QColor &color);
    // Copies take the settings, never a bracket in progress.
    Shadow(const Shadow &other);
    Shadow &operator=(const Shadow &other);
    ~Shadow();  // finishes a bracket left open

    QPointF shadowOffset() const { return m_offset; }
    void setShadowOffset(const QPointF &offset) { m_offset = offset; }
    qreal shadowBlurRadius() const { return m_blurRadius; }
    void setShadowBlurRadius(qreal radius) { m_blurRadius = radius > 0 ? radius : 0; }
    QColor shadowColor() const { return m_color; }
    void setShadowColor(const QColor &color) { m_color = color; }
    // Device pixels per base unit; 0 (the default) takes the paint device's.
    qreal baseScale() const { return m_baseScale; }
    void setBaseScale(qreal scale) { m_baseScale = scale > 0 ? scale : 0; }

    // Starts the bracket and answers the painter to draw with until stopShadow(). drawingBounds, in
    // the painter's coordinates, is where the drawing may reach (strokes included); a null rectangle
    // means anywhere. Without a painter the answer is null; when the shadow cannot show (transparent
    // colour, nothing visible, a transform that cannot be undone) the answer is `painter` itself and
    // the drawing goes straight to it. A bracket already open on this object is finished first.
    QPainter *startShadow(QPainter *painter, const QRectF &drawingBounds = QRectF());
    void stopShadow();
    bool isShadowing() const { return m_layer != nullptr; }
    // How many pictures this object has blurred; a drawing that could reuse a kept picture adds none.
    quint64 picturesBlurred() const { return m_picturesBlurred; }

    // Limits that keep untrusted settings (a blur radius or offset read from a file) from asking for
    // unbounded memory: the blur's standard deviation in device pixels, and the layer's size. A larger
    // layer is drawn at a reduced resolution.
    static constexpr qreal kMaxBlurSigma = 256;
    static constexpr qint64 kMaxLayerPixels = 32 * 1024 * 1024;
    // Blurred pictures kept for drawing the same coverage again: how many (a graphic casts its
    // stroke's and its fill's shadows separately), and the largest one kept, in pixels.
    static constexpr std::size_t kKeptPictures = 4;
    static constexpr qint64 kMaxKeptPixels = 4 * 1024 * 1024;

private:
    struct Layer;
    // A blurred, tinted picture with what it was made from.
    struct KeptPicture {
        int width = 0;
        int height = 0;
        qreal sigma = 0;
        QRgb rgba = 0;
        std::vector<std::uint8_t> coverage;  // the unblurred alpha, margins included
        QImage picture;
    };
    // The shadow picture of a finished layer: a kept one when the coverage, blur and colour are the
    // same as when it was made, else made now (and kept when small enough).
    QImage shadowPicture(const QImage &layer, int margin, qreal sigma, const QColor &color);
    // The platform's defaults: no offset, no blur, black at a third of full opacity.
    QPointF m_offset{0, 0};
    qreal m_blurRadius = 0;
    QColor m_color = QColor(0, 0, 0, 85);
    qreal m_baseScale = 0;
    std::unique_ptr<Layer> m_layer;
    std::vector<KeptPicture> m_kept;  // never copied: a copy makes its own
    std::size_t m_nextKept = 0;       // the entry replaced next once all are in use
    quint64 m_picturesBlurred = 0;
};
