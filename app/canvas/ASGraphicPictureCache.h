#pragma once
// Pictures of graphics as the canvas last drew them on screen, so that a redraw composites a kept
// picture instead of drawing the graphic again: a graphic's shadow (an offscreen layer blurred) and
// its image effects cost far more than copying their pixels, and a small redraw after one graphic
// moved meets many graphics that did not change.
//
// A picture holds everything the graphic draws (fill, stroke, text, shadow, effects) in device pixels,
// aligned to the device's pixel grid as the direct drawing would be; compositing it source-over gives
// what drawing the graphic directly over the same background gives.
//
// When a picture is used: only for screen drawing through a painter that scales and moves but does not
// turn, never for the graphic being edited in place, and only for a picture of at most MaxPicturePixels.
// What makes a picture stale: the canvas forgets a graphic that its document reports changed; besides,
// a picture is made again when the graphic's area, the zoom or picture resolution of the draw context,
// the selection state it was drawn with, or the painter's scale or sub-pixel offset differ. A picture
// of a graphic that has gone (its weak reference expired) is never used, even when a new graphic takes
// its address.
//
// A graphic that only moved keeps its picture: after a change of its geometry the canvas tells the
// cache it moved, and the picture serves again, shifted, when the graphic was translated by a whole
// number of device pixels and nothing else of its geometry changed (its size, turn, mirroring and
// outline against its own corner; a grouped graphic, which draws its share of the group, is drawn
// again). Anything else about it that changed is reported as a change of its look or content, which
// makes it stale as before.
//
// The pictures together stay within a byte budget. Room for a new picture is made by dropping the
// least recently used pictures that the current paint has not used; when that is not enough the
// graphic is drawn directly instead, so a paint that meets more graphics than the budget holds does not
// drop pictures only to make them again (a full redraw at a high zoom).
#include "ASDrawContext.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>

#include <memory>

class ASGraphic;
class QPainter;

class ASGraphicPictureCache
{
public:
    static constexpr qint64 DefaultBudgetBytes = qint64(128) << 20;
    static constexpr qint64 MaxPicturePixels = qint64(4) << 20;

    explicit ASGraphicPictureCache(qint64 budgetBytes = DefaultBudgetBytes);
    ~ASGraphicPictureCache();

    // Draws the graphic from its picture, making the picture first when needed. Answers false, drawing
    // nothing, when the graphic is not to be drawn from a picture; the caller then draws it itself.
    bool draw(QPainter *painter, ASGraphic &graphic, const ASDrawContext &context, bool selected, const QRectF &area);

    // Marks the start of a paint: pictures used from here on are kept for its length.
    void beginPaint() { ++m_paint; }
    void forget(const ASGraphic *graphic);
    // The graphic's geometry changed: its picture is kept until its next draw, which uses it again
    // when the graphic was only translated (see above).
    void moved(const ASGraphic *graphic);
    void clear();

    qint64 bytes() const { return m_bytes; }
    int count() const { return int(m_entries.size()); }
    // How many pictures were made so far; the tests and the benchmark watch it.
    qint64 picturesMade() const { return m_picturesMade; }

private:
    struct Entry {
        std::weak_ptr<const ASGraphic> graphic;
        QImage picture;
        QPoint pixel;        // the picture's top left, in pixels from the painter's whole-pixel origin
        QRectF area;         // what was drawn, in the painter's units
        QPointF subpixel;    // the painter's offset within a pixel
        double scale = 0.0;  // pixels per unit
        double zoom = 0.0;        // the draw context's zoom and picture resolution
        double resolution = 0.0;
        bool selected = false;
        bool moved = false;  // its geometry changed since the picture was made
        // The geometry the picture was made for: where the graphic's corner was, and what is compared
        // after a move.
        QPointF corner;
        QSizeF size;
        double rotation = 0.0;
        bool flippedHorizontally = false;
        bool flippedVertically = false;
        QPainterPath outline;  // against the corner
        quint64 lastUsed = 0;
        quint64 paint = 0;  // the last paint that used it
    };
    QHash<const ASGraphic *, Entry> m_entries;
    qint64 m_budget;
    qint64 m_bytes = 0;
    qint64 m_picturesMade = 0;
    quint64 m_clock = 0;
    quint64 m_paint = 0;
    void drop(QHash<const ASGraphic *, Entry>::iterator it);
    static void noteGeometry(Entry &entry, const ASGraphic &graphic);
    // Shifts a moved graphic's picture to where it now lies; false when it cannot serve there.
    static bool followMove(Entry &entry, const ASGraphic &graphic, const QRectF &area, double scale);
    // Drops pictures the current paint has not used, oldest first, until `bytes` more fit; answers
    // whether they do.
    bool makeRoom(qint64 bytes);
};
