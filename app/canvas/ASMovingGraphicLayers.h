#pragma once
// What the view shows of the graphics behind and in front of the one graphic being moved, each kept
// composited into one picture, so that a redraw while it moves (a drag, a nudge) composites three
// pictures instead of every graphic of the dirty area. At a high zoom a moved graphic's dirty area
// meets a few dozen graphics, and compositing each one's kept picture costs more than the move allows.
//
// Which graphic: the last one the canvas reported moved (ASGraphicPictureCache::moved). Another graphic
// moved or changed, a new look of a graphic behind or in front of it, or everything forgotten, and the
// layers are made again. Besides those reports, each paint compares what the layers were made from
// with what it would draw now: every graphic of the shown rectangle in its stacking order, with its
// area and selection state, the painter's scale and sub-pixel offset, the zoom and resolution, and the
// shown rectangle itself; anything different and the paint draws graphic by graphic instead.
//
// When the layers are used: for screen drawing only, when the paint lies inside the shown rectangle,
// and only when every graphic of either layer could be drawn from its kept picture (one drawn
// directly, such as the graphic edited in place, might draw other than source-over). The layers are
// made on the second paint that finds the same graphics, so one move alone costs nothing more. The
// pictures are composited source-over, as the graphics are, so the pixels differ from drawing graphic by
// graphic only by rounding.
#include "ASDrawContext.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

#include <memory>

class ASGraphic;
class ASGraphicPictureCache;
class QPainter;

class ASMovingGraphicLayers
{
public:
    // One graphic of the paint, back to front.
    struct Item {
        ASGraphic *graphic = nullptr;
        bool selected = false;
        QRectF reach;         // where it may draw, in the painter's units
        bool inArea = false;  // it meets what the paint draws
    };

    // The graphic reported moved; any other graphic's change is a change to the layers' contents.
    void moved(const ASGraphic *graphic);
    void changed(const ASGraphic *graphic);
    void clear();

    // Draws the graphics of `items` (every graphic meeting the paint's area or the shown rectangle)
    // through the layers and the moving graphic's own picture; false, drawing nothing, when the layers
    // cannot serve this paint. area is what the paint draws and shown what the view shows, both in the
    // painter's units.
    bool draw(QPainter *painter, ASGraphicPictureCache &pictures, const QList<Item> &items, const QRectF &area,
              const QRectF &shown, const ASDrawContext &context);

    bool hasLayers() const { return !m_below.isNull(); }
    // How many times the layers were made; the tests and the benchmark watch it.
    qint64 layersMade() const { return m_layersMade; }

private:
    std::weak_ptr<const ASGraphic> m_moving;
    const ASGraphic *m_movingAddress = nullptr;
    QImage m_below;
    QImage m_above;
    QRect m_pixels;  // what the layers hold, in pixels from the painter's whole-pixel origin
    size_t m_key = 0;
    size_t m_seenKey = 0;    // what the last paint that did not use layers found
    size_t m_failedKey = 0;  // contents that cannot go into layers
    qint64 m_layersMade = 0;

    void dropLayers();
    bool makeLayers(QPainter *painter, ASGraphicPictureCache &pictures, const QList<Item> &items, qsizetype moving,
                    const QRectF &shown, const ASDrawContext &context, const QTransform &toLayer, double ratio);
};
