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

void removeFrom(std::vector<ASGraphic *> &list, ASGraphic *graphic)
{
    list.erase(std::remove(list.begin(), list.end(), graphic), list.end());
}
} // namespace

ASPageGraphicIndex::ASPageGraphicIndex(ASDocument *document, double cellSize)
    : m_document(document), m_cellSize(cellSize > 0 ? cellSize : 64.0)
{
    if (m_document)
        m_document->addPageObserver(this);
}

ASPageGraphicIndex::~ASPageGraphicIndex()
{
    if (m_document)
        m_document->removePageObserver(this);
}

quint64 ASPageGraphicIndex::key(int column, int row)
{
    return (quint64(quint32(column)) << 32) | quint32(row);
}

QRect ASPageGraphicIndex::cellRange(const QRectF &rect) const
{
    const auto cell = [this](double v) {
        return int(std::clamp(std::floor(v / m_cellSize), -MaxCellCoordinate, MaxCellCoordinate));
    };
    const QRectF r = rect.normalized();
    return QRect(QPoint(cell(r.left()), cell(r.top())), QPoint(cell(r.right()), cell(r.bottom())));
}

void ASPageGraphicIndex::file(Grid &grid, const GraphicPtr &graphic, const QRectF &rect)
{
    ASGraphic *g = graphic.get();
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height())) {
        // Nothing sensible to file it under: tested on every query.
        grid.oversized.push_back(g);
        grid.filed.insert(g, QRect());
        return;
    }
    const QRect range = cellRange(rect);
    if (qint64(range.width()) * qint64(range.height()) > MaxCellsPerGraphic) {
        grid.oversized.push_back(g);
        grid.filed.insert(g, QRect());
        return;
    }
    for (int row = range.top(); row <= range.bottom(); ++row)
        for (int column = range.left(); column <= range.right(); ++column)
            grid.cells[key(column, row)].push_back(g);
    grid.filed.insert(g, range);
}

void ASPageGraphicIndex::unfile(Grid &grid, ASGraphic *graphic)
{
    const auto found = grid.filed.constFind(graphic);
    if (found == grid.filed.cend())
        return;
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
                if (cell->empty())
                    grid.cells.erase(cell);
            }
    }
    grid.filed.remove(graphic);
}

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

ASPageGraphicIndex::Grid &ASPageGraphicIndex::gridForPage(int page)
{
    Grid &grid = m_grids[page];
    if (!grid.built)
        build(grid, page);
    return grid;
}

GraphicList ASPageGraphicIndex::candidatesAtPoint(const QPointF &point, int layer, int page,
                                                  const QSet<const ASGraphic *> &selected)
{
    GraphicList candidates;
    if (!m_document || !m_document->hasPage(page))
        return candidates;
    const GraphicList graphics = m_document->graphicsOnPage(page).value(layer);
    if (graphics.isEmpty())
        return candidates;
    Grid &grid = gridForPage(page);

    std::vector<const ASGraphic *> found(grid.oversized.begin(), grid.oversized.end());
    if (std::isfinite(point.x()) && std::isfinite(point.y())) {
        const QRect cell = cellRange(QRectF(point, QSizeF(0, 0)));
        const auto inCell = grid.cells.constFind(key(cell.left(), cell.top()));
        if (inCell != grid.cells.cend())
            found.insert(found.end(), inCell->begin(), inCell->end());
    }
    found.insert(found.end(), selected.begin(), selected.end());
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());

    // Front to back, as the layer holds them; an address that is not in the layer is dropped unread.
    std::vector<std::pair<qsizetype, GraphicPtr>> ordered;
    for (const ASGraphic *candidate : found) {
        const auto at = std::find_if(graphics.cbegin(), graphics.cend(),
                                     [candidate](const GraphicPtr &g) { return g.get() == candidate; });
        if (at != graphics.cend())
            ordered.emplace_back(at - graphics.cbegin(), *at);
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    candidates.reserve(qsizetype(ordered.size()));
    for (auto &entry : ordered)
        candidates.append(std::move(entry.second));
    return candidates;
}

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

void ASPageGraphicIndex::graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page)
{
    const auto grid = m_grids.find(page);
    if (grid == m_grids.end() || !grid->built || !graphic)
        return;
    unfile(*grid, graphic);
    // A graphic taken off the page is told of once more, with its page already cleared.
    if (change != ASGraphicChange::Removed && graphic->document() == m_document.data() && graphic->pageIndex() == page)
        if (GraphicPtr held = graphic->weak_from_this().lock())
            file(*grid, held, rect);
}

void ASPageGraphicIndex::pageInserted(int)
{
    invalidateAll();
}

void ASPageGraphicIndex::pageRemoved(int)
{
    invalidateAll();
}

void ASPageGraphicIndex::pageMoved(int, int)
{
    invalidateAll();
}
