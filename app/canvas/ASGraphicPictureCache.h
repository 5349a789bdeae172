#pragma once
// Pictures of graphics as the canvas last drew them on screen, so that a redraw composites a kept
// picture instead of drawing the graphic again: a graphic's shadow (an offscreen layer blurred) and
// its image effects cost far more than copying their pixels, and a small redraw after one graphic
// moved meets many graphics that did not change.
//
// A picture holds what the graphic draws (fill, stroke, text, shadow, effects) over its area or the
// part of it kept (below), in device pixels, aligned to the device's pixel grid as the direct drawing
// would be; compositing it source-over gives what drawing the graphic directly over the same
// background gives.
//
// When a picture is used: only for screen drawing through a painter that scales and moves but does not
// turn, never for the graphic being edited in place, and only for a picture of at most MaxPicturePixels.
// What makes a picture stale: the canvas forgets a graphic that its document reports changed; besides,
// a picture is made again when the graphic's area, the zoom or picture resolution of the draw context,
// the selection state it was drawn with, or the painter's scale or sub-pixel offset differ. A picture
// of a graphic that has gone (its weak reference expired) is never used, even when a new graphic takes
// its address. A picture that lacks part of what a paint needs is made again.
//
// A graphic that only moved keeps its picture: after a change of its geometry the canvas tells the
// cache it moved, and the picture serves again, shifted, when the graphic was translated by a whole
// number of device pixels and nothing else of its geometry changed (its size, turn, mirroring and
// outline against its own corner; a grouped graphic, which draws its share of the group, is drawn
// again). Anything else about it that changed is reported as a change of its look or content, which
// makes it stale as before.
//
// At a high zoom a graphic's whole picture can be many times the part the view shows, so a picture
// holds only what the paint needs and what lies near the view: the graphic's area met with the view's
// shown rectangle grown by a quarter of its size each way (and with the painted area, when a paint
// reaches beyond the view, as a grab of the whole canvas does). A scroll keeps a picture while it still
// holds what the paint needs; a paint that needs more of the graphic than its picture holds makes the
// picture again around the present view.
//
// The pictures together stay within a byte budget. Room for a new picture is made by dropping the
// least recently used pictures that the current paint has not used; when that is not enough the
// graphic is drawn directly instead, so a paint that meets more graphics than the budget holds does not
// drop pictures only to make them again (a full redraw at a high zoom).
#include "ASDrawContext.h"
#include "ASMovingGraphicLayers.h"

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

    // Marks the start of a paint: pictures used from here on are kept for its length. painted is what
    // the paint draws and shown what the view shows, both in the painter's units; a null rectangle
    // stands for everything.
    void beginPaint(const QRectF &painted = QRectF(), const QRectF &shown = QRectF());
    void forget(const ASGraphic *graphic);
    // The graphic's geometry changed: its picture is kept until its next draw, which uses it again
    // when the graphic was only translated (see above).
    void moved(const ASGraphic *graphic);
    void clear();

    qint64 bytes() const { return m_bytes; }
    int count() const { return int(m_entries.size()); }
    // How many pictures were made so far; the tests and the benchmark watch it.
    qint64 picturesMade() const { return m_picturesMade; }
    // The graphics behind and in front of the one being moved, composited; told of every move and
    // change reported here.
    ASMovingGraphicLayers &movingLayers() { return m_layers; }
    const ASMovingGraphicLayers &movingLayers() const { return m_layers; }

private:
    struct Entry {
        std::weak_ptr<const ASGraphic> graphic;
        QImage picture;
        QRectF area;         // the graphic's whole area, in the painter's units
        QRect pixels;        // what the picture holds, in pixels from the painter's whole-pixel origin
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
    ASMovingGraphicLayers m_layers;
    qint64 m_budget;
    qint64 m_bytes = 0;
    qint64 m_picturesMade = 0;
    quint64 m_clock = 0;
    quint64 m_paint = 0;
    QRectF m_painted;  // the current paint's area and the view's shown rectangle (null: everything)
    QRectF m_shown;
    // The part of a graphic's area a picture made now holds.
    QRectF keptPart(const QRectF &area) const;
    void drop(QHash<const ASGraphic *, Entry>::iterator it);
    static void noteGeometry(Entry &entry, const ASGraphic &graphic);
    // Shifts a moved graphic's picture to where it now lies; false when it cannot serve there.
    static bool followMove(Entry &entry, const ASGraphic &graphic, const QRectF &area, double scale);
    // Drops pictures the current paint has not used, oldest first, until `bytes` more fit; answers
    // whether they do.
    bool makeRoom(qint64 bytes);
};
