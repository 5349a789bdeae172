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
    struct Grid {
        bool built = false;
        QHash<quint64, std::vector<ASGraphic *>> cells;
        std::vector<ASGraphic *> oversized;  // spans too many cells to file cell by cell
        QHash<ASGraphic *, QRect> filed;     // the cell range of each; a null range for the oversized
    };

    Grid &gridForPage(int page);
    void build(Grid &grid, int page);
    void file(Grid &grid, const GraphicPtr &graphic, const QRectF &rect);
    void unfile(Grid &grid, ASGraphic *graphic);
    QRect cellRange(const QRectF &rect) const;
    static quint64 key(int column, int row);

    QPointer<ASDocument> m_document;  // not owned
    double m_cellSize;
    QHash<int, Grid> m_grids;
};
