/*
 * Finds graphics by place through one grid of square cells per page, built from the document the
 * first time a page is queried. Filing enters a graphic in each cell its area covers, or in the
 * oversized list, and gives it a slot number; queries gather entries, turn slots into places in
 * the layer and sort these back into stacking order. Page observer calls keep built grids current
 * by taking a graphic out and filing it again, while changes to the set of pages drop all grids.
 * Grid entries are matched by address and place, and graphics are reached through the layer's own
 * list.
 */
#include "ASPageGraphicIndex.h"

#include "ASDocument.h"
#include "ASGraphic.h"

#include <algorithm>
#include <cmath>

namespace {
// A graphic spanning more cells than this is kept in a list that every query looks at, so a huge
// background shape costs one test rather than thousands of cell entries.
constexpr qint64 MaxCellsPerGraphic = 1024;
// Cell coordinates are bounded so that absurd rectangles cannot overflow the key.
constexpr double MaxCellCoordinate = 1 << 20;

// Serves the oversized list and the cells' lists alike, and leaves the remaining entries in their
// order.
template <class Entries>
void removeFrom(Entries &list, ASGraphic *graphic)
{
    list.erase(std::remove_if(list.begin(), list.end(), [graphic](const auto &f) { return f.graphic == graphic; }),
               list.end());
}

// Edges count: a hit test may answer yes on the very edge of the area.
bool holds(const QRectF &r, const QPointF &p)
{
    // A null rectangle passes for any point, which is how entries without a finite area stay in
    // play. The comparison is spelled out because QRectF::contains() refuses a rectangle of zero
    // width or height, such as that of a straight line.
    return r.isNull() || (r.left() <= p.x() && p.x() <= r.right() && r.top() <= p.y() && p.y() <= r.bottom());
}

// Unlike QRectF::intersects(), touching is enough: spans 0 to 10 and 10 to 20 meet.
bool meets(const QRectF &r, const QRectF &q)
{
    return r.isNull()
           || (r.left() <= q.right() && q.left() <= r.right() && r.top() <= q.bottom() && q.top() <= r.bottom());
}
} // namespace

// A cell size that is zero, negative or NaN falls back to 64, since cellRange() divides by it.
ASPageGraphicIndex::ASPageGraphicIndex(ASDocument *document, double cellSize)
    : m_document(document), m_cellSize(cellSize > 0 ? cellSize : 64.0)
{
    if (m_document)
        m_document->addPageObserver(this);
}

// The QPointer is null if the document went first, and then there is nothing to unregister from.
ASPageGraphicIndex::~ASPageGraphicIndex()
{
    if (m_document)
        m_document->removePageObserver(this);
}

// Each half is narrowed to 32 bits before widening. Otherwise a row of -1 would be sign-extended
// over the column's half, and all columns would share one key there.
quint64 ASPageGraphicIndex::key(int column, int row)
{
    return (quint64(quint32(column)) << 32) | quint32(row);
}

// Callers must rule out non-finite values first, because converting NaN to int is undefined.
// Rounding is downwards, so -10 falls in cell -1 and 10 in cell 0. Both corners are inclusive: 60
// to 130 with cells of 64 covers columns 0 to 2. Far coordinates share the outermost cell, and
// queries are clamped the same way, so they still find them.
QRect ASPageGraphicIndex::cellRange(const QRectF &rect) const
{
    const auto cell = [this](double v) {
        return int(std::clamp(std::floor(v / m_cellSize), -MaxCellCoordinate, MaxCellCoordinate));
    };
    const QRectF r = rect.normalized();
    return QRect(QPoint(cell(r.left()), cell(r.top())), QPoint(cell(r.right()), cell(r.bottom())));
}

// The graphic must not be filed in this grid at the time, or it would be entered twice: build()
// starts from an empty grid and graphicChanged() calls unfile() first.
void ASPageGraphicIndex::file(Grid &grid, const GraphicPtr &graphic, const QRectF &rect)
{
    ASGraphic *g = graphic.get();
    // Slots are never given back, so the size of slotOf is always the next free number.
    auto known = grid.slotOf.constFind(g);
    if (known == grid.slotOf.cend())
        known = grid.slotOf.insert(g, int(grid.slotOf.size()));
    const int slot = *known;
    if (grid.rotatedBoundsOfSlot.size() <= size_t(slot))
        grid.rotatedBoundsOfSlot.resize(size_t(slot) + 1);
    // Stored ahead of the early returns below, so that oversized graphics have their rotated
    // bounds as well.
    grid.rotatedBoundsOfSlot[size_t(slot)] = g->rotatedBounds();
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height())) {
        // Nothing sensible to file it under: tested on every query.
        grid.oversized.push_back({g, QRectF(), QRect(), slot});
        grid.filed.insert(g, QRect());
        return;
    }
    const QRectF area = rect.normalized();
    const QRect range = cellRange(area);
    // Counted in 64 bits because clamped sides can still multiply past an int. With cells of 64,
    // an area from 0 to 2047 both ways covers 32 by 32, exactly 1024, and is filed by cell; up to
    // 2048 it covers 33 by 33 and goes to the oversized list.
    if (qint64(range.width()) * qint64(range.height()) > MaxCellsPerGraphic) {
        grid.oversized.push_back({g, area, QRect(), slot});
        grid.filed.insert(g, QRect());
        return;
    }
    for (int row = range.top(); row <= range.bottom(); ++row)
        for (int column = range.left(); column <= range.right(); ++column)
            grid.cells[key(column, row)].push_back({g, area, range, slot});
    grid.filed.insert(g, range);
}

// Relies on the cell range saved at filing, not on the graphic's present bounds, which may have
// moved since. The slot stays in slotOf for the next filing.
void ASPageGraphicIndex::unfile(Grid &grid, ASGraphic *graphic)
{
    const auto found = grid.filed.constFind(graphic);
    if (found == grid.filed.cend())
        return;
    // Its old place in a kept order is harmless (the order is made again once the layer changes).
    const QRect range = *found;
    if (range.isNull()) {
        removeFrom(grid.oversized, graphic);
    } else {
        for (int row = range.top(); row <= range.bottom(); ++row)
            for (int column = range.left(); column <= range.right(); ++column) {
                const auto cell = grid.cells.find(key(column, row));
                if (cell == grid.cells.end())
                    continue;
                removeFrom(*cell, graphic);
                // Empty cells are dropped so that the cell count, which inRect() weighs a band
                // against, counts occupied cells only.
                if (cell->empty())
                    grid.cells.erase(cell);
            }
    }
    grid.filed.remove(graphic);
}

// Files the graphics of all the page's layers together; a query picks out its own layer through
// the order. Starting from a new Grid also drops old slots and kept orders.
void ASPageGraphicIndex::build(Grid &grid, int page)
{
    grid = Grid();
    grid.built = true;
    if (!m_document)
        return;
    for (const GraphicList &layer : m_document->graphicsOnPage(page))
        for (const GraphicPtr &graphic : layer)
            if (graphic)
                file(grid, graphic, graphic->shadowDrawingBoundsWithHandles(true));
}

// The reference points into a QHash, so it must not be kept across a call that may add or remove a
// page's grid.
ASPageGraphicIndex::Grid &ASPageGraphicIndex::gridForPage(int page)
{
    Grid &grid = m_grids[page];
    if (!grid.built)
        build(grid, page);
    return grid;
}

const ASPageGraphicIndex::Order &ASPageGraphicIndex::orderOf(Grid &grid, int layer, const GraphicList &graphics)
{
    Order &order = grid.orders[layer];
    // The slot count is checked because a graphic filed later may have a number past the array's
    // end: with slots 0 to 4 in the order, a new slot 5 forces a new one.
    if (!order.layer.isSharedWith(graphics) || order.layer.size() != graphics.size()
        || order.placeOfSlot.size() != size_t(grid.slotOf.size())) {
        order.layer = graphics;
        order.placeOfSlot.assign(size_t(grid.slotOf.size()), -1);
        for (qsizetype i = 0; i < graphics.size(); ++i) {
            const auto slot = grid.slotOf.constFind(graphics.at(i).get());
            if (slot != grid.slotOf.cend())
                order.placeOfSlot[size_t(*slot)] = i;
        }
    }
    return order;
}

// Use only with an order fresh from orderOf() for the same grid, since the slot indexes its array
// unchecked.
qsizetype ASPageGraphicIndex::placeOf(const Grid &grid, const Order &order, const ASGraphic *graphic)
{
    const auto slot = grid.slotOf.constFind(graphic);
    return slot == grid.slotOf.cend() ? -1 : order.placeOfSlot[size_t(*slot)];
}

// Sorts the caller's vector in place. A selected graphic that also lies under the point is listed
// twice, so places 4, 1, 4 become 1, 4.
GraphicList ASPageGraphicIndex::inLayerOrder(std::vector<qsizetype> &places, const GraphicList &graphics)
{
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    GraphicList list;
    list.reserve(qsizetype(places.size()));
    for (const qsizetype at : places)
        list.append(graphics.at(at));
    return list;
}

GraphicList ASPageGraphicIndex::candidatesAtPoint(const QPointF &point, int layer, int page,
                                                  const QSet<const ASGraphic *> &selected)
{
    if (!m_document || !m_document->hasPage(page))
        return {};
    // value() yields an empty list for a layer number the page does not have.
    const GraphicList graphics = m_document->graphicsOnPage(page).value(layer);
    if (graphics.isEmpty())
        return {};
    Grid &grid = gridForPage(page);
    const Order &order = orderOf(grid, layer, graphics);

    // An address that is not in the layer is dropped unread.
    std::vector<qsizetype> places;
    auto take = [&](const Filed &f) {
        const qsizetype at = order.placeOfSlot[size_t(f.slot)];
        if (at >= 0)
            places.push_back(at);
    };
    const bool finite = std::isfinite(point.x()) && std::isfinite(point.y());
    for (const Filed &f : grid.oversized)
        if (!finite || holds(f.rect, point))
            take(f);
    // One cell is enough, as points and areas are cut by the same rule: an area from 0 to 64 is
    // filed in columns 0 and 1, and a point at 64 looks in column 1.
    if (finite) {
        const QRect cell = cellRange(QRectF(point, QSizeF(0, 0)));
        const auto inCell = grid.cells.constFind(key(cell.left(), cell.top()));
        if (inCell != grid.cells.cend())
            for (const Filed &f : *inCell)
                if (holds(f.rect, point))
                    take(f);
    }
    // The selected graphics wherever the point is, filed or not.
    for (const ASGraphic *g : selected) {
        // A selected graphic the grid does not know is searched for in the layer itself; one that
        // belongs to another layer is left out.
        qsizetype at = placeOf(grid, order, g);
        if (at < 0) {
            const auto in = std::find_if(graphics.cbegin(), graphics.cend(), [g](const GraphicPtr &p) { return p.get() == g; });
            at = in == graphics.cend() ? -1 : in - graphics.cbegin();
        }
        if (at >= 0)
            places.push_back(at);
    }
    return inLayerOrder(places, graphics);
}

template <class Keep, class KeepAny>
std::vector<ASGraphic *> ASPageGraphicIndex::inRect(const QRectF &rect, int layer, int page, Keep keep, KeepAny keepAny)
{
    std::vector<ASGraphic *> found;
    if (!m_document || !m_document->hasPage(page))
        return found;
    const GraphicList graphics = m_document->graphicsOnPage(page).value(layer);
    if (graphics.isEmpty())
        return found;
    const auto everyGraphic = [&] {
        found.reserve(size_t(graphics.size()));
        for (const GraphicPtr &g : graphics)
            if (keepAny(*g))
                found.push_back(g.get());
        return found;
    };
    const QRectF r = rect.normalized();
    if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width()) || !std::isfinite(r.height()))
        return everyGraphic();
    Grid &grid = gridForPage(page);
    // The limit is half the occupied cells plus 16: with 200 of them it is 116, so a band of 10 by
    // 11 cells walks the grid and one of 10 by 12 walks the layer.
    const QRect range = cellRange(r);
    // A band over many cells meets most of the layer: asking the layer's own list is quicker then.
    if (qint64(range.width()) * qint64(range.height()) > qint64(grid.cells.size()) / 2 + 16)
        return everyGraphic();
    const Order &order = orderOf(grid, layer, graphics);
    std::vector<qsizetype> places;
    auto take = [&](const Filed &f) {
        const qsizetype at = order.placeOfSlot[size_t(f.slot)];
        if (at >= 0 && keep(grid, f))
            places.push_back(at);
    };
    for (const Filed &f : grid.oversized)
        if (meets(f.rect, r))
            take(f);
    for (int row = range.top(); row <= range.bottom(); ++row)
        for (int column = range.left(); column <= range.right(); ++column) {
            const auto cell = grid.cells.constFind(key(column, row));
            if (cell == grid.cells.cend())
                continue;
            // For a graphic filed in columns 2 to 5 and a band over columns 4 to 9, the larger
            // left edge is 4, so it is taken at column 4 and passed over at column 5. Rows work
            // alike.
            for (const Filed &f : *cell) {
                // A graphic filed in several cells of the band is taken in the first of them only.
                if (std::max(f.cells.left(), range.left()) == column && std::max(f.cells.top(), range.top()) == row
                    && meets(f.rect, r))
                    take(f);
            }
        }
    // Cells are visited in grid order, which says nothing about stacking, so the places are sorted
    // before use.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    found.reserve(places.size());
    for (const qsizetype at : places)
        found.push_back(graphics.at(at).get());
    return found;
}

// When the layer is walked instead of the grid, all of it is returned, so the result may hold
// graphics that do not meet the rectangle.
std::vector<ASGraphic *> ASPageGraphicIndex::candidatesInRect(const QRectF &rect, int layer, int page)
{
    return inRect(rect, layer, page, [](const Grid &, const Filed &) { return true; }, [](const ASGraphic &) { return true; });
}

// The two tests must stay equivalent, as the size of the band decides which one runs. The
// rectangle may be given unnormalised, since QRectF::intersects() normalises both sides.
std::vector<ASGraphic *> ASPageGraphicIndex::graphicsWithRotatedBoundsInRect(const QRectF &rect, int layer, int page)
{
    return inRect(
        rect, layer, page,
        [&rect](const Grid &grid, const Filed &f) { return grid.rotatedBoundsOfSlot[size_t(f.slot)].intersects(rect); },
        [&rect](const ASGraphic &g) { return g.rotatedBounds().intersects(rect); });
}

// Candidates come front to back, so the first to pass its hit test is the frontmost.
GraphicPtr ASPageGraphicIndex::graphicUnderPoint(const QPointF &point, int layer, int page,
                                                 const QSet<const ASGraphic *> &selected, double zoom)
{
    for (const GraphicPtr &graphic : candidatesAtPoint(point, layer, page, selected))
        if (graphic->hitTest(point, selected.contains(graphic.get()), zoom))
            return graphic;
    return nullptr;
}

void ASPageGraphicIndex::invalidatePage(int page)
{
    m_grids.remove(page);
}

void ASPageGraphicIndex::invalidateAll()
{
    m_grids.clear();
}

// A page whose grid is not built needs nothing here, as its first query reads the document afresh.
// Refiling also needs a live shared owner: if the weak pointer cannot be locked, the graphic stays
// out.
void ASPageGraphicIndex::graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page)
{
    const auto grid = m_grids.find(page);
    if (grid == m_grids.end() || !grid->built || !graphic)
        return;
    unfile(*grid, graphic);
    // The kept orders hold the layers' graphics alive: one that left the page is let go now.
    if (change == ASGraphicChange::Removed)
        grid->orders.clear();
    // A graphic taken off the page is told of once more, with its page already cleared.
    if (change != ASGraphicChange::Removed && graphic->document() == m_document.data() && graphic->pageIndex() == page)
        if (GraphicPtr held = graphic->weak_from_this().lock())
            file(*grid, held, rect);
}

// Grids are keyed by page number, and inserting page 2 turns the old page 2 into page 3, so the
// grids kept would answer for the wrong pages.
void ASPageGraphicIndex::pageInserted(int)
{
    invalidateAll();
}

void ASPageGraphicIndex::pageRemoved(int)
{
    invalidateAll();
}

// A move also renumbers the pages between the two positions, not just the one moved.
void ASPageGraphicIndex::pageMoved(int, int)
{
    invalidateAll();
}
