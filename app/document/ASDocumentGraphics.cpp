// The graphics of the tree: undoable insert, remove and move, page replacement, the layer operations
// that carry graphics, and the bounds unions.
#include "ASDocument.h"

#include "ASGraphic.h"
#include "Beep.h"

namespace {
// The platform's rectangle union: a rectangle without area adds nothing; two of them give the zero
// rectangle.
QRectF unionRect(const QRectF &a, const QRectF &b)
{
    const bool aEmpty = a.width() <= 0 || a.height() <= 0;
    const bool bEmpty = b.width() <= 0 || b.height() <= 0;
    if (aEmpty && bEmpty)
        return QRectF();
    if (aEmpty)
        return b;
    if (bEmpty)
        return a;
    return a.united(b);
}

template <class RectOf>
QRectF unionOf(const GraphicList &graphics, RectOf rectOf)
{
    QRectF result;
    bool first = true;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        result = first ? rectOf(*graphic) : unionRect(result, rectOf(*graphic));
        first = false;
    }
    return result;
}
} // namespace

GraphicList *ASDocument::layerList(int layer, int page)
{
    if (!hasPage(page))
        return nullptr;
    Layers &layers = m_graphics[page];
    if (layer < 0 || layer >= layers.size())
        return nullptr;
    return &layers[layer];
}

void ASDocument::detachGraphic(const GraphicPtr &graphic)
{
    if (graphic && graphic->document() == this) {
        graphic->setDocument(nullptr);
        graphic->setPageIndex(-1);
    }
}

void ASDocument::insertGraphic(const GraphicPtr &graphic, int index, int layer, int page)
{
    GraphicList *list = layerList(layer, page);
    if (!graphic || !list || index < 0 || index > list->size()) {
        Beep();
        return;
    }
    registerUndo([this, index, layer, page] { removeGraphicAtIndex(index, layer, page); });
    list->insert(index, graphic);
    graphic->setDocument(this);
    graphic->setPageIndex(page);
    invalidateGraphicOnPage(graphic.get(), ASGraphicChange::Geometry, page);
}

void ASDocument::removeGraphicAtIndex(int index, int layer, int page)
{
    // The layer must exist on that page. With every page holding one list per named layer this is the
    // layer count; a page given more layers than names (setGraphics) must still undo its inserts there.
    GraphicList *list = layerList(layer, page);
    if (!list || index < 0 || index >= list->size()) {
        Beep();
        return;
    }
    // Held here and by the inverse, so the graphic outlives its removal from the layer.
    const GraphicPtr graphic = list->takeAt(index);
    // Off its page it is still this document's (the undo stack may put it back), but draws nowhere;
    // the observers are told of its old area with its page already cleared.
    graphic->setPageIndex(-1);
    invalidateGraphicOnPage(graphic.get(), ASGraphicChange::Removed, page);
    registerUndo([this, graphic, index, layer, page] { insertGraphic(graphic, index, layer, page); });
    if (ASWindowHost *controller = windowController())
        controller->graphicWasRemoved();
}

void ASDocument::removeGraphic(const GraphicPtr &graphic, int layer, int page)
{
    GraphicList *list = layerList(layer, page);
    if (!list || !graphic)
        return;
    const qsizetype index = list->indexOf(graphic);
    if (index >= 0)
        removeGraphicAtIndex(int(index), layer, page);
}

void ASDocument::moveGraphic(const GraphicPtr &graphic, int toIndex, int layer, int page)
{
    GraphicList *list = layerList(layer, page);
    if (!list) {
        Beep();
        return;
    }
    // The current index is taken before anything moves: toIndex counts positions before the removal.
    const qsizetype current = graphic ? list->indexOf(graphic) : -1;
    if (current < 0 || current == toIndex)
        return;
    if (toIndex < 0 || toIndex > list->size()) {
        Beep();
        return;
    }
    const int c = int(current);
    // Moving back from a lower index must place the graphic before its old successor, hence c + 1.
    const int inverseIndex = c > toIndex ? c + 1 : c;
    registerUndo([this, graphic, inverseIndex, layer, page] { moveGraphic(graphic, inverseIndex, layer, page); });
    list->removeAt(c);
    list->insert(c < toIndex ? toIndex - 1 : toIndex, graphic);
    invalidateGraphicOnPage(graphic.get(), ASGraphicChange::Geometry, page);
}

void ASDocument::setGraphics(const Layers &layers, int page)
{
    if (!hasPage(page)) {
        Beep();
        return;
    }
    for (int layer = int(m_graphics.at(page).size()) - 1; layer >= 0; --layer)
        for (int index = int(m_graphics.at(page).at(layer).size()) - 1; index >= 0; --index)
            removeGraphicAtIndex(index, layer, page);
    while (m_graphics.at(page).size() < layers.size())
        m_graphics[page].append(GraphicList());
    for (int layer = int(layers.size()) - 1; layer >= 0; --layer) {
        const GraphicList &graphics = layers.at(layer);
        for (int index = 0; index < graphics.size(); ++index)
            insertGraphic(graphics.at(index), index, layer, page);
    }
}

void ASDocument::duplicateLayerAtIndex(int index)
{
    if (!validLayer(index)) {
        Beep();
        return;
    }
    insertLayerWithName(layerNameAtIndex(index), index + 1);
    for (int page = 0; page < m_graphics.size(); ++page) {
        if (index >= m_graphics.at(page).size())
            continue;
        // Copies go in at the front from the last source to the first, so they keep the sources' order.
        const GraphicList sources = m_graphics.at(page).at(index);
        for (qsizetype k = sources.size() - 1; k >= 0; --k)
            if (GraphicPtr copy = sources.at(k)->copy())
                insertGraphic(copy, 0, index + 1, page);
    }
}

void ASDocument::deleteGraphicsOnLayer(int layer)
{
    if (!validLayer(layer)) {
        Beep();
        return;
    }
    for (int page = 0; page < m_graphics.size(); ++page) {
        if (layer >= m_graphics.at(page).size())
            continue;
        for (int index = int(m_graphics.at(page).at(layer).size()) - 1; index >= 0; --index)
            removeGraphicAtIndex(index, layer, page);
    }
}

void ASDocument::moveGraphics(const QSet<ASGraphic *> *graphics, int fromLayer, int toLayer)
{
    if (!validLayer(fromLayer) || !validLayer(toLayer)) {
        Beep();
        return;
    }
    // Onto its own layer the insert at the front would shift the index the removal uses.
    if (fromLayer == toLayer)
        return;
    for (int page = 0; page < m_graphics.size(); ++page) {
        if (!layerList(fromLayer, page) || !layerList(toLayer, page))
            continue;
        const GraphicList sources = m_graphics.at(page).at(fromLayer);
        for (int index = int(sources.size()) - 1; index >= 0; --index) {
            const GraphicPtr &graphic = sources.at(index);
            if (graphics && !graphics->contains(graphic.get()))
                continue;
            // Out of the old layer before into the new one: a graphic taken out is off its page until
            // it is put back, so the other order would leave it on the page marked as on none.
            removeGraphicAtIndex(index, fromLayer, page);
            insertGraphic(graphic, 0, toLayer, page);
        }
    }
}

QRectF ASDocument::boundsForGraphics(const GraphicList &graphics)
{
    return unionOf(graphics, [](const ASGraphic &g) { return g.rotatedBounds(); });
}

QRectF ASDocument::drawingBoundsForGraphics(const GraphicList &graphics)
{
    return unionOf(graphics, [](const ASGraphic &g) { return g.drawingBounds(); });
}

QRectF ASDocument::shadowBoundsForGraphics(const GraphicList &graphics)
{
    return unionOf(graphics, [](const ASGraphic &g) { return g.shadowDrawingBoundsWithHandles(true); });
}
