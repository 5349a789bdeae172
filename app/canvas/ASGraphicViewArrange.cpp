// The arrange commands of the canvas: stacking order, alignment, same width and height, natural size
// and distributing evenly. They act on the unlocked selection of the shown page, keep no state of
// their own, and leave the redrawing to the model's setters and moves, which invalidate what they
// change; each is one undo step in a group of its own.
#include "ASGraphicView.h"

#include "ASDocument.h"
#include "ASGraphic.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <QVariant>

#include <algorithm>

// ---- Shared steps

qsizetype ASGraphicView::indexInSelectedLayer(const ASGraphic *graphic) const
{
    const GraphicList layer = selectedLayerGraphics();
    for (qsizetype i = 0; i < layer.size(); ++i)
        if (layer.at(i).get() == graphic)
            return i;
    return -1;
}

QList<int> ASGraphicView::linkedPages() const
{
    ASDocument *doc = document();
    if (!doc || !doc->hasPage(int(m_multitextPageNum)))
        return {};
    const int parent = doc->parentPageNumForPage(int(m_multitextPageNum));
    QList<int> pages;
    for (int page = 0; page < doc->numPages(); ++page)
        if (doc->parentPageNumForPage(page) == parent)
            pages.append(page);
    return pages;
}

// Moves the graphics, in the order given, to one index of the selected layer on every linked page. A
// page that does not hold a graphic is left alone by the document.
void ASGraphicView::restack(const GraphicList &order, qsizetype index, const char *undoName)
{
    ASDocument *doc = document();
    if (!doc || order.isEmpty())
        return;
    UndoGroupGuard step(undoManager());
    const int layer = doc->selectedLayerIndex();
    for (const int page : linkedPages())
        for (const GraphicPtr &g : order)
            doc->moveGraphic(g, int(index), layer, page);
    setUndoActionName(undoName);
}

// ---- Stacking order

void ASGraphicView::bringForward(QObject *)
{
    const GraphicList s = orderedSelectedGraphics();
    if (s.isEmpty())
        return;
    const GraphicList layer = selectedLayerGraphics();
    const qsizetype front = indexInSelectedLayer(s.first().get());
    if (front < 0)
        return;
    qsizetype target = 0;
    if (front > 0) {
        target = front - 1;
        // The selection passes in front of a whole group, not between its members.
        if (layer.at(target)->isGrouped())
            if (const GraphicPtr parent = groupParentOfGraphic(layer.at(target).get(), true))
                target = indexInSelectedLayer(parent.get());
    }
    GraphicList backToFront = s;
    std::reverse(backToFront.begin(), backToFront.end());
    restack(backToFront, target, "Bring Forward");
}

void ASGraphicView::sendBackward(QObject *)
{
    const GraphicList s = orderedSelectedGraphics();
    if (s.isEmpty())
        return;
    const GraphicList layer = selectedLayerGraphics();
    const qsizetype back = indexInSelectedLayer(s.last().get());
    if (back < 0)
        return;
    qsizetype target = layer.size() - 1;
    if (back != layer.size() - 1) {
        target = back + 1;
        // Behind a whole group: its last member.
        if (layer.at(target)->isGrouped())
            if (const GraphicPtr parent = groupParentOfGraphic(layer.at(target).get(), true))
                target = indexInSelectedLayer(parent.get()) + parent->groupedChildrenCount();
    }
    restack(s, target + 1, "Send Backward");
}

void ASGraphicView::bringToFront(QObject *)
{
    GraphicList backToFront = orderedSelectedGraphics();
    std::reverse(backToFront.begin(), backToFront.end());
    restack(backToFront, 0, "Bring To Front");
}

void ASGraphicView::sendToBack(QObject *)
{
    // The count of the shown page's layer, taken once, for every linked page.
    restack(orderedSelectedGraphics(), selectedLayerGraphics().size(), "Send To Back");
}

// ---- Alignment

namespace {

// A graphic's frame for alignment: its group's when it is a member of one.
QRectF alignmentFrame(const ASGraphic &g)
{
    return g.isGrouped() ? g.groupBounds() : g.bounds();
}

}  // namespace

void ASGraphicView::alignEdges(Edge edge, const char *undoName)
{
    const GraphicList a = selectedGraphics(false);
    if (a.size() < 2)
        return;
    const bool horizontal = edge == Edge::Left || edge == Edge::Right || edge == Edge::HorizontalCenter;
    // The compared value of a frame, and the origin coordinate that gives a frame the value v.
    const auto value = [edge](const QRectF &f) {
        switch (edge) {
        case Edge::Left: return f.x();
        case Edge::Right: return f.x() + f.width();
        case Edge::Top: return f.y();
        case Edge::Bottom: return f.y() + f.height();
        case Edge::HorizontalCenter: return f.x() + 0.5 * f.width();
        case Edge::VerticalCenter: return f.y() + 0.5 * f.height();
        }
        return 0.0;
    };
    const auto origin = [edge](const QRectF &f, double v) {
        switch (edge) {
        case Edge::Left:
        case Edge::Top: return v;
        case Edge::Right: return v - f.width();
        case Edge::Bottom: return v - f.height();
        case Edge::HorizontalCenter: return v - 0.5 * f.width();
        case Edge::VerticalCenter: return v - 0.5 * f.height();
        }
        return v;
    };
    UndoGroupGuard step(undoManager());
    const double reference = value(alignmentFrame(*a.first()));
    for (qsizetype i = 1; i < a.size(); ++i) {
        ASGraphic &g = *a.at(i);
        const QRectF frame = alignmentFrame(g);
        if (value(frame) == reference)
            continue;
        const double coordinate = origin(frame, reference);
        const double d = coordinate - (horizontal ? frame.x() : frame.y());
        const QPointF by = horizontal ? QPointF(d, 0.0) : QPointF(0.0, d);
        // Each member measures from its own copy of the group frame, so all of a group move by one d.
        g.setBounds(g.bounds().translated(by));
        if (g.isGrouped())
            g.setGroupBounds(g.groupBounds().translated(by));
    }
    setUndoActionName(undoName);
}

void ASGraphicView::alignLeftEdges(QObject *)
{
    alignEdges(Edge::Left, "Align Left Edges");
}

void ASGraphicView::alignRightEdges(QObject *)
{
    alignEdges(Edge::Right, "Align Right Edges");
}

void ASGraphicView::alignTopEdges(QObject *)
{
    alignEdges(Edge::Top, "Align Top Edges");
}

void ASGraphicView::alignBottomEdges(QObject *)
{
    alignEdges(Edge::Bottom, "Align Bottom Edges");
}

void ASGraphicView::alignHorizontalCenters(QObject *)
{
    alignEdges(Edge::HorizontalCenter, "Align Horizontal Centers");
}

void ASGraphicView::alignVerticalCenters(QObject *)
{
    alignEdges(Edge::VerticalCenter, "Align Vertical Centers");
}

// ---- Sizes

void ASGraphicView::makeSameSize(bool width, const char *undoName)
{
    const GraphicList a = selectedGraphics(false);
    if (a.size() < 2)
        return;
    UndoGroupGuard step(undoManager());
    // The first one's own bounds, never its group frame.
    const QRectF reference = a.first()->bounds();
    for (qsizetype i = 1; i < a.size(); ++i) {
        ASGraphic &g = *a.at(i);
        QRectF b = g.bounds();
        if (width && b.width() != reference.width())
            b.setWidth(reference.width());
        else if (!width && b.height() != reference.height())
            b.setHeight(reference.height());
        else
            continue;
        g.setBounds(b);
    }
    setUndoActionName(undoName);
}

void ASGraphicView::makeSameWidth(QObject *)
{
    makeSameSize(true, "Make Same Width");
}

void ASGraphicView::makeSameHeight(QObject *)
{
    makeSameSize(false, "Make Same Height");
}

void ASGraphicView::makeNaturalSize(QObject *)
{
    const GraphicList a = selectedGraphics(false);
    if (a.isEmpty())
        return;
    UndoGroupGuard step(undoManager());
    for (const GraphicPtr &g : a)
        g->makeNaturalSize();
    setUndoActionName("Make Natural Size");
}

// ---- Distributing

void ASGraphicView::distributeEvenly(QObject *sender)
{
    const GraphicList a = selectedGraphics(false);
    if (a.isEmpty())
        return;
    const int tag = sender ? sender->property(SenderTagProperty).toInt() : 0;
    const bool horizontal = tag / 1000 == 12;
    UndoGroupGuard step(undoManager());
    const auto minOf = [horizontal](const GraphicPtr &g) { return horizontal ? g->bounds().x() : g->bounds().y(); };
    const auto lengthOf = [horizontal](const GraphicPtr &g) {
        return horizontal ? g->bounds().width() : g->bounds().height();
    };
    // Equal values keep the order of selecting.
    GraphicList sorted = a;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&minOf](const GraphicPtr &l, const GraphicPtr &r) { return minOf(l) < minOf(r); });
    const qsizetype n = sorted.size();
    if (n >= 3) {
        const GraphicPtr &first = sorted.first();
        const GraphicPtr &last = sorted.last();
        double free = minOf(last) - (minOf(first) + lengthOf(first));
        for (qsizetype i = 1; i < n - 1; ++i)
            free -= lengthOf(sorted.at(i));
        // Negative when they overlap: they are then spread with equal overlaps.
        const double gap = free / double(n - 1);
        double at = minOf(first) + lengthOf(first) + gap;
        for (qsizetype i = 1; i < n - 1; ++i) {
            ASGraphic &g = *sorted.at(i);
            QRectF b = g.bounds();
            if (horizontal)
                b.moveLeft(at);
            else
                b.moveTop(at);
            g.setBounds(b);
            at += (horizontal ? b.width() : b.height()) + gap;
        }
    }
    setUndoActionName(horizontal ? "Distribute Horizontally" : "Distribute Vertically");
}
