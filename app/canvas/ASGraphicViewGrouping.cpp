// Delete, lock and grouping on the canvas, with the two enabling queries of grouping and the crop
// queries the menus and the toolbar ask.
//
// A group lives in one layer as a run: the parent (its frontmost member) whose groupedChildrenCount is
// the number of children that follow it directly; every member answers isGrouped and carries the
// group's frame. Groups do not nest: grouping a group with other graphics makes one flat group.
//
// Every command runs in an undo group of its own, so it is one step however the undo manager groups
// events, and the name it sets cannot fall on an earlier step when it changed nothing.
#include "ASGraphicView.h"

#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASImage.h"
#include "ASLine.h"
#include "NotificationCenter.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <algorithm>

namespace {

// A frame a picture can be cropped with: any graphic that is no picture, no text box and no line, a
// closed curve excepted (it is a line that encloses something).
bool isFrameShape(const ASGraphic *graphic)
{
    if (dynamic_cast<const ASImage *>(graphic) || graphic->isTextBox())
        return false;
    if (const auto *curve = dynamic_cast<const ASCurvedLine *>(graphic))
        return curve->closedPath();
    return !dynamic_cast<const ASLine *>(graphic);
}

}  // namespace

// ---- Delete

void ASGraphicView::deleteSelection(QObject *)
{
    ASDocument *doc = document();
    if (!doc)
        return;
    if (croppingImage()) {
        cancelCrop();
        return;
    }
    const int layer = doc->selectedLayerIndex();
    const int page = int(m_multitextPageNum);
    if (m_windowController && m_windowController->bezierMode() && m_editingBezierGraphic) {
        UndoGroupGuard step(undoManager());
        ASCurvedLine *curve = m_editingBezierGraphic;
        if (curve->numControlPoints() > 1) {
            curve->removeControlPointAndModifiersAtIndex(curve->numControlPoints() - 1);
            return;
        }
        GraphicPtr held;
        for (const GraphicPtr &g : selectedLayerGraphics())
            if (g.get() == curve)
                held = g;
        NotificationCenter::defaultCenter().postNotification(DeleteGraphicNotification, curve);
        deselectGraphic(curve);
        if (held)
            doc->removeGraphic(held, layer, page);
        setEditingBezierGraphic(nullptr);
        m_windowController->setBezierMode(false);
        invalidateCursorRects();
        unsetCursor();
        return;
    }

    UndoGroupGuard step(undoManager());
    const GraphicList regroup = std::exchange(m_graphicsToRegroup, {});
    const GraphicList doomed = selectedGraphics(false);
    for (const GraphicPtr &g : doomed) {
        if (auto *curve = dynamic_cast<ASCurvedLine *>(g.get()); curve && !curve->selectedControlPoints().isEmpty()) {
            // The list is kept in ascending order: from its end, each removal leaves the indices still
            // to go where they were.
            const QList<qint64> points = curve->selectedControlPoints();
            for (qsizetype i = points.size() - 1; i >= 0; --i)
                curve->removeControlPointAndModifiersAtIndex(points.at(i));
            curve->selectControlPointAtIndex(-1, true);
            continue;
        }
        NotificationCenter::defaultCenter().postNotification(DeleteGraphicNotification, g.get());
        deselectGraphic(g.get());
        doc->removeGraphic(g, layer, page);
    }
    if (!doomed.isEmpty())
        setUndoActionName("Delete");
    if (!regroup.isEmpty()) {
        regroupGraphics(regroup);
        // Regrouping names its own part "Group"; the step the user took is the deletion.
        if (!doomed.isEmpty())
            setUndoActionName("Delete");
    }
}

// ---- Lock and unlock

void ASGraphicView::lock(QObject *)
{
    UndoGroupGuard step(undoManager());
    for (const GraphicPtr &g : selectedGraphics(false))
        g->setLocked(true);
    clearSelection();
    setUndoActionName("Lock");
}

void ASGraphicView::unlock(QObject *)
{
    UndoGroupGuard step(undoManager());
    const GraphicList all = m_selectedGraphics;
    bool cleared = false;
    for (const GraphicPtr &g : all) {
        if (!g->locked())
            continue;
        if (!cleared) {
            clearSelection();
            cleared = true;
        }
        g->setLocked(false);
        selectGraphic(g);
    }
    setUndoActionName("Unlock");
}

// ---- Enabling queries

bool ASGraphicView::ungroupCommandEnabled() const
{
    const GraphicList unlocked = selectedGraphics(false);
    return std::any_of(unlocked.cbegin(), unlocked.cend(), [](const GraphicPtr &g) { return g->isGrouped(); });
}

bool ASGraphicView::groupCommandEnabled() const
{
    const GraphicList unlocked = selectedGraphics(false);
    const auto member = std::find_if(unlocked.cbegin(), unlocked.cend(), [](const GraphicPtr &g) { return g->isGrouped(); });
    if (member != unlocked.cend()) {
        const GraphicPtr parent = groupParentOfGraphic(member->get(), true);
        if (parent && parent->groupedChildrenCount() == unlocked.size() - 1)
            return false;
    }
    return unlocked.size() >= 2;
}

int ASGraphicView::cropUncropCommandType() const
{
    const GraphicList unlocked = selectedGraphics(false);
    if (unlocked.size() != 1)
        return 0;
    const ASGraphic *only = unlocked.first().get();
    if (only->isImageCrop())
        return 2;
    return dynamic_cast<const ASImage *>(only) ? 1 : 0;
}

int ASGraphicView::cropWithShapeCommandType() const
{
    const GraphicList unlocked = selectedGraphics(false);
    if (unlocked.size() != 2)
        return 0;
    // The picture and the other one, whichever order they were selected in.
    for (int i = 0; i < 2; ++i) {
        if (!dynamic_cast<const ASImage *>(unlocked.at(i).get()))
            continue;
        const ASGraphic *other = unlocked.at(1 - i).get();
        if (other->isTextBox())
            return 2;
        return isFrameShape(other) ? 1 : 0;
    }
    return 0;
}

// ---- Group and ungroup

void ASGraphicView::group(QObject *)
{
    ASDocument *doc = document();
    const GraphicList members = orderedSelectedGraphics();
    if (!doc || members.size() < 2)
        return;
    UndoGroupGuard step(undoManager());
    const GraphicPtr &parent = members.first();
    const qsizetype n = members.size();
    QRectF frame = parent->rotatedBounds();
    parent->setGroupedChildrenCount(n - 1);
    parent->setIsGrouped(true);
    const qsizetype p = indexInSelectedLayer(parent.get());
    for (qsizetype i = 1; i < n; ++i) {
        const GraphicPtr &child = members.at(i);
        // A former group parent becomes a plain child: the new group is flat.
        child->setGroupedChildrenCount(0);
        frame = frame.united(child->rotatedBounds());
        child->setIsGrouped(true);
    }
    // The children go directly behind the parent, in their order; each comes from behind its target,
    // so every move lands exactly there.
    const int layer = doc->selectedLayerIndex();
    if (p >= 0)
        for (const int page : linkedPages())
            for (qsizetype i = 1; i < n; ++i)
                doc->moveGraphic(members.at(i), int(p + i), layer, page);
    for (const GraphicPtr &g : members)
        g->setGroupBounds(frame);
    invalidateGraphic(parent.get());
    invalidateCursorRects();
    setUndoActionName("Group");
}

void ASGraphicView::ungroup(QObject *)
{
    const GraphicList ordered = orderedSelectedGraphics();
    UndoGroupGuard step(undoManager());
    // Every linked page holding these graphics would find them ungrouped after the first pass, so one
    // pass does the work of all.
    for (qsizetype i = ordered.size() - 1; i >= 0; --i) {
        ASGraphic *g = ordered.at(i).get();
        if (!g->isGrouped())
            continue;
        // The frame and knobs of the group go with it: its whole area is drawn again.
        if (const GraphicPtr parent = groupParentOfGraphic(g, true))
            setNeedsDisplayInRect(parent->groupDrawingBounds());
        else
            setNeedsDisplayInRect(g->groupDrawingBounds());
        g->setGroupedChildrenCount(0);
        g->setIsGrouped(false);
        invalidateGraphic(g);
    }
    setUndoActionName("Ungroup");
}

void ASGraphicView::regroupGraphics(const GraphicList &members)
{
    // The saved list itself is let go first, so the selection changes below do not regroup again.
    const GraphicList list = members;
    if (&members == &m_graphicsToRegroup || list == m_graphicsToRegroup)
        m_graphicsToRegroup.clear();
    UndoGroupGuard step(undoManager());
    clearSelection();
    const GraphicList layer = selectedLayerGraphics();
    for (const GraphicPtr &g : list)
        if (layer.contains(g))
            selectGraphic(g);
    if (selectedGraphics(false).size() >= 2)
        group(nullptr);
}
