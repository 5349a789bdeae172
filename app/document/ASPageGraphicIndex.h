#pragma once
// A uniform grid over the graphics of a document's pages, so that finding the graphic under a press
// looks only at the graphics whose drawn area can hold the point, not at every graphic of the layer.
//
// The index observes its document's pages and keeps itself up to date from what they tell it: a
// changed, inserted or removed graphic is re-filed at once, a page inserted or removed has the grids
// rebuilt when next asked. Changes a document does not announce (a live drag, which moves graphics
// with their redraw requests held back until the drag ends, or a silent re-placement of the page's
// graphics) are followed by invalidatePage(), or by the change that ends them.
//
// Graphics are filed by the rectangle their page observers are told (drawing bounds with shadow and
// handle room), which holds everything their hit test can answer yes for except a selected graphic's
// knobs; the selected graphics are therefore always tested as well. Answers are the same as testing
// every graphic of the layer front to back.
//
// Stacking order. The index keeps each layer's order (each filed graphic's place in the layer, by
// the number the graphic was filed under) beside a copy of the layer's list, so a candidate's place
// is read from an array rather than searched for in the layer.
// The document's lists are shared until changed, so the kept order holds exactly while the copy still
// shares the document's list; a change of the layer detaches it and the order is made again when next
// asked. The copy keeps the layer's graphics alive, so it is let go as soon as a graphic leaves the page.
#include "ASPageObserver.h"
#include "GraphicPtr.h"

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSet>

#include <vector>

class ASDocument;

class ASPageGraphicIndex : public ASPageObserver
{
public:
    explicit ASPageGraphicIndex(ASDocument *document, double cellSize = 64.0);
    ~ASPageGraphicIndex() override;
    ASPageGraphicIndex(const ASPageGraphicIndex &) = delete;
    ASPageGraphicIndex &operator=(const ASPageGraphicIndex &) = delete;

    // The graphics of the layer whose filed area holds the point, front to back as the layer holds
    // them; the selected graphics of the layer are among them wherever the point is.
    GraphicList candidatesAtPoint(const QPointF &point, int layer, int page,
                                  const QSet<const ASGraphic *> &selected = {});
    // The frontmost graphic of the layer whose hit test at the view's zoom answers yes (selected ones
    // tested as selected, on their knobs too), or null.
    GraphicPtr graphicUnderPoint(const QPointF &point, int layer, int page,
                                 const QSet<const ASGraphic *> &selected = {}, double zoom = 1.0);
    // The graphics of the layer whose filed area meets the rectangle (edges touching count), in the
    // layer's order: every graphic whose drawing bounds meet it is among them. The layer's own
    // graphics, for use at once: they are the document's while the layer stays as it is.
    std::vector<ASGraphic *> candidatesInRect(const QRectF &rect, int layer, int page);
    // The graphics of the layer whose rotated bounds have an area in common with the rectangle (as
    // QRectF::intersects has it), in the layer's order: what a rubber band takes. Each graphic's
    // rotated bounds are kept from when it was last filed, so a band tests no outline again.
    std::vector<ASGraphic *> graphicsWithRotatedBoundsInRect(const QRectF &rect, int layer, int page);

    // Rebuilds the page's grid when next asked.
    void invalidatePage(int page);
    void invalidateAll();

    // ASPageObserver
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override;
    void pageInserted(int page) override;
    void pageRemoved(int page) override;
    void pageMoved(int from, int to) override;

private:
    // Graphics are filed by address only: an address is compared, never followed, until it has been
    // found in the layer itself, so an entry of a graphic that has gone can do no harm.
    struct Filed {
        ASGraphic *graphic = nullptr;
        QRectF rect;  // the area it was filed by; a null rectangle for one that was not finite
        QRect cells;  // the cells it was filed in; null for the oversized
        int slot = 0; // the number it is filed under (see Grid::slotOf)
    };
    struct Order {
        GraphicList layer;                  // shares the document's list while it holds
        std::vector<qsizetype> placeOfSlot;  // front to back, as in the layer; -1 when not in it
    };
    struct Grid {
        bool built = false;
        QHash<quint64, std::vector<Filed>> cells;
        std::vector<Filed> oversized;     // spans too many cells to file cell by cell
        QHash<ASGraphic *, QRect> filed;  // the cell range of each; a null range for the oversized
        // A number for each address ever filed here, kept when it is filed again, so that a kept
        // order knows every entry; an order made before a new number was given is made again.
        QHash<const ASGraphic *, int> slotOf;
        std::vector<QRectF> rotatedBoundsOfSlot;  // each filed graphic's rotatedBounds() when filed
        QHash<int, Order> orders;  // by layer
    };

    Grid &gridForPage(int page);
    // The layer's order, made again when the layer has changed since it was kept.
    const Order &orderOf(Grid &grid, int layer, const GraphicList &graphics);
    static qsizetype placeOf(const Grid &grid, const Order &order, const ASGraphic *graphic);
    // The layer's graphics at the given places, sorted and without repeats, in the layer's order.
    static GraphicList inLayerOrder(std::vector<qsizetype> &places, const GraphicList &graphics);
    void build(Grid &grid, int page);
    // The layer's graphics whose filed area meets the rectangle and that `keep` (given the filed entry)
    // keeps, in the layer's order; every graphic of the layer that `keepAny` keeps when the rectangle
    // is not finite or meets most of the grid.
    template <class Keep, class KeepAny>
    std::vector<ASGraphic *> inRect(const QRectF &rect, int layer, int page, Keep keep, KeepAny keepAny);
    void file(Grid &grid, const GraphicPtr &graphic, const QRectF &rect);
    void unfile(Grid &grid, ASGraphic *graphic);
    QRect cellRange(const QRectF &rect) const;
    static quint64 key(int column, int row);

    QPointer<ASDocument> m_document;  // not owned
    double m_cellSize;
    QHash<int, Grid> m_grids;
};
