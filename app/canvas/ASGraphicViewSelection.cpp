// The selection of the canvas: its rules, its one mutation protocol, hit-testing, the rubber band and
// the graphics-under-mouse menu.
#include "ASGraphicView.h"

#include "ASArrow.h"
#include "ASArrowHead.h"
#include "ASCircle.h"
#include "ASCloud.h"
#include "ASCross.h"
#include "ASCurvedLine.h"
#include "ASDiamond.h"
#include "ASDocument.h"
#include "ASGear.h"
#include "ASGraphic.h"
#include "ASImage.h"
#include "ASLine.h"
#include "ASOneRoundCorner.h"
#include "ASPageGraphicIndex.h"
#include "ASPerformExtras.h"
#include "ASPolygon.h"
#include "ASRectangle.h"
#include "ASReverseRoundedRect.h"
#include "ASReverseTwoRoundCorner.h"
#include "ASRightTriangle.h"
#include "ASRoundedRect.h"
#include "ASStar.h"
#include "ASStarPolygon.h"
#include "ASThreeRoundCorner.h"
#include "ASTriangle.h"
#include "ASTwoRoundCorner.h"
#include "ASTwoRoundCorner2.h"
#include "LocalizedString.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Keeps the list of selected graphics and changes it in step with undo, repainting and the
// selection notices. Clicks, Select All, the rubber band and the menu of stacked graphics end in
// selectGraphic or deselectGraphic, which settle a pending crop or regroup, widen the change to
// the whole group and pass each graphic to selectGraphic2 or deselectGraphic2. A group has no
// object of its own: it is a run of neighbours in a layer, whose first member carries the count of
// those that follow. Hit-testing reads the same layer lists, through an index when there is one,
// and the names at the end label the menu's rows.
const QString UndoStrings = QStringLiteral("UndoStrings");
const QString GraphicTypeNames = QStringLiteral("Graphic Type Names");

QString selectionChangeName()
{
    return LocalizedString(QStringLiteral("Selection Change"), UndoStrings);
}

// The canvas is flipped: a point on the top or left edge is inside, one on the bottom or right is not.
bool pointInRect(const QPointF &p, const QRectF &r)
{
    // Half-open on both axes, so of two rectangles sharing an edge just one claims a point on it.
    // With left 0 and right 10, x = 0 is inside and x = 10 is not; a rectangle of no width or
    // height holds no point.
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

}  // namespace

// ---- Queries

UndoManager *ASGraphicView::undoManager() const
{
    ASDocument *doc = document();
    return doc ? doc->undoManager() : nullptr;
}

// Empty without a document or when the selected index is outside the layers, so callers can loop
// over the result without checking first.
GraphicList ASGraphicView::selectedLayerGraphics() const
{
    ASDocument *doc = document();
    if (!doc)
        return {};
    const QList<GraphicList> layers = graphics();
    const int selected = doc->selectedLayerIndex();
    if (selected < 0 || selected >= layers.size())
        return {};
    return layers.at(selected);
}

// The selection can hold locked graphics, since selectGraphic doesn't test for them. Pass false
// wherever the result is to be edited or grabbed by its knobs.
GraphicList ASGraphicView::selectedGraphics(bool includeLocked) const
{
    if (includeLocked)
        return m_selectedGraphics;
    GraphicList unlocked;
    for (const GraphicPtr &g : m_selectedGraphics)
        if (!g->locked())
            unlocked.append(g);
    return unlocked;
}

// The selection is kept in the order of picking; this gives its unlocked part in layer order
// instead. With layer [A, B, C] and picks C, then A, the result is [A, C].
GraphicList ASGraphicView::orderedSelectedGraphics() const
{
    const GraphicList layer = selectedLayerGraphics();
    auto indexOf = [&layer](const GraphicPtr &g) {
        for (qsizetype i = 0; i < layer.size(); ++i)
            if (layer.at(i) == g)
                return i;
        // A graphic outside the selected layer sorts behind the rest, and the stable sort keeps
        // several such graphics in their order of picking.
        return std::numeric_limits<qsizetype>::max();
    };
    GraphicList ordered = selectedGraphics(false);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const GraphicPtr &a, const GraphicPtr &b) { return indexOf(a) < indexOf(b); });
    return ordered;
}

// Finds the run that a group occupies in the selected layer: *parent is the index of its first
// member and *count the number of members after it, so the run is *parent to *parent + *count
// inclusive. Call it for a graphic known to be grouped, as it doesn't check that the run reaches
// that graphic. On false the outputs are left untouched.
bool ASGraphicView::groupRun(const ASGraphic *graphic, qsizetype *parent, qsizetype *count) const
{
    const GraphicList layer = selectedLayerGraphics();
    qsizetype k = -1;
    for (qsizetype i = 0; i < layer.size(); ++i)
        if (layer.at(i).get() == graphic) {
            k = i;
            break;
        }
    if (k < 0)
        return false;
    *parent = k;
    *count = 0;
    // Walks toward the front to the nearest graphic with a count. In [A, P, x, y] with a count of
    // 2 on P, asking for y starts at 3 and stops at 1, giving the run 1 to 3. If none is found,
    // the run is the graphic alone.
    for (qsizetype i = k; i >= 0; --i)
        if (layer.at(i)->groupedChildrenCount() != 0) {
            *parent = i;
            *count = layer.at(i)->groupedChildrenCount();
            break;
        }
    return true;
}

// Unlike groupRun, this can search every layer and confirms that the group found really covers the
// graphic. The result is null for a null or ungrouped graphic, or when no such group exists.
GraphicPtr ASGraphicView::groupParentOfGraphic(const ASGraphic *graphic, bool checkSelectedLayerOnly) const
{
    if (!graphic || !graphic->isGrouped())
        return {};
    QList<GraphicList> layers;
    if (checkSelectedLayerOnly)
        layers.append(selectedLayerGraphics());
    else
        layers = graphics();
    for (const GraphicList &layer : std::as_const(layers)) {
        for (qsizetype k = 0; k < layer.size(); ++k) {
            if (layer.at(k).get() != graphic)
                continue;
            for (qsizetype i = k; i >= 0; --i) {
                const qint64 c = layer.at(i)->groupedChildrenCount();
                // The run must reach the graphic. With the parent at 1 and a count of 2 it ends at
                // 3: a graphic at 3 belongs to it, one at 4 gets null.
                if (c != 0)
                    return i + c >= k ? layer.at(i) : GraphicPtr();
            }
            // A graphic is looked for in one place; once it is found without a parent, the
            // remaining layers aren't searched.
            return {};
        }
    }
    return {};
}

// ---- Mutations

void ASGraphicView::registerSelectionUndo(std::function<void()> action)
{
    UndoManager *undo = undoManager();
    if (!undo)
        return;
    // The actions passed in capture the bare view pointer, so this guarded one is tested before
    // they run. An undo step that outlives the view then does nothing.
    QPointer<ASGraphicView> self(this);
    undo->registerUndo(this, [self, action = std::move(action)] {
        if (self)
            action();
    });
}

// Returns false when the change must not go on (nothing in this design stops it yet); commits a crop
// and regroups a pending sub-selection first. A null graphic stands for clearing the selection, which
// commits a crop whatever is pressed.
bool ASGraphicView::selectionPreamble(const ASGraphic *graphic)
{
    if (const GraphicPtr image = croppingImage()) {
        const GraphicPtr frame = croppingShape();
        // Pressing the image being cropped or its frame is part of cropping and leaves it running;
        // any other graphic, or null, ends it.
        if (!graphic || (graphic != image.get() && graphic != frame.get()))
            finishCroppingImage();
    }
    if (!m_graphicsToRegroup.isEmpty() && !m_recropping) {
        // The list is emptied before regrouping, so a selection call made from within
        // regroupGraphics can't start the same regroup again.
        const GraphicList members = std::exchange(m_graphicsToRegroup, {});
        regroupGraphics(members);
    }
    return true;
}

// Writes the group marks that groupRun and groupParentOfGraphic read back. The graphics must lie
// next to each other in the layer in this same order, or the run found later would take in
// strangers. An empty list changes nothing and returns a null rectangle.
QRectF ASGraphicView::markAsGroup(const GraphicList &frontToBack)
{
    QRectF frame;
    for (const GraphicPtr &g : frontToBack)
        frame = frame.united(g->rotatedBounds());
    for (qsizetype i = 0; i < frontToBack.size(); ++i) {
        const GraphicPtr &g = frontToBack.at(i);
        g->setIsGrouped(true);
        g->setGroupBounds(frame);
        // The first graphic alone carries the count: three graphics get 2, 0 and 0. A lone graphic
        // gets 0, which the searches can't tell from a plain member.
        g->setGroupedChildrenCount(i == 0 ? frontToBack.size() - 1 : 0);
    }
    return frame;
}

// Adds a graphic, or its whole group, to the selection without clearing what is there.
void ASGraphicView::selectGraphic(const GraphicPtr &graphic)
{
    if (!graphic)
        return;
    // Runs even if the graphic is already selected, and before its group state is read, because
    // the regrouping in it can change that state.
    selectionPreamble(graphic.get());
    if (graphicIsSelected(graphic.get()))
        return;
    if (!graphic->isGrouped()) {
        selectGraphic2(graphic);
        return;
    }
    qsizetype p = 0;
    qsizetype c = 0;
    if (!groupRun(graphic.get(), &p, &c))
        return;
    const GraphicList layer = selectedLayerGraphics();
    // Both ends are included, as the count leaves out the parent. The second test stops a count
    // that runs past the end of the layer.
    for (qsizetype i = p; i <= p + c && i < layer.size(); ++i)
        selectGraphic2(layer.at(i));
    // The inspector's group panel ("Show Group HUD Window") is asked for once the inspector has one.
}

// The mirror of selectGraphic: one grouped graphic takes its whole run out of the selection. Undo
// steps come through here too, so undoing the selection of one member drops the group, and the
// steps of the other members then find nothing left to do.
void ASGraphicView::deselectGraphic(const ASGraphic *graphic)
{
    if (!graphic)
        return;
    selectionPreamble(graphic);
    if (!graphicIsSelected(graphic))
        return;
    if (!graphic->isGrouped()) {
        deselectGraphic2(graphic);
        return;
    }
    qsizetype p = 0;
    qsizetype c = 0;
    if (!groupRun(graphic, &p, &c))
        return;
    const GraphicList layer = selectedLayerGraphics();
    for (qsizetype i = p; i <= p + c && i < layer.size(); ++i)
        deselectGraphic2(layer.at(i).get());
}

// Adds just this graphic, with no look at its group and no preamble. selectSubGraphicInGroup
// relies on that to pick a single member.
void ASGraphicView::selectGraphic2(const GraphicPtr &graphic)
{
    if (!graphic || graphicIsSelected(graphic.get()))
        return;
    postSelectionNotification(SelectionWillChangeNotification);
    // The undo step holds the shared pointer, which keeps the graphic alive as long as the step
    // exists. It calls the public method, so an undo also settles a crop or regroup first.
    registerSelectionUndo([this, graphic] { deselectGraphic(graphic.get()); });
    m_selectedGraphics.append(graphic);
    invalidateGraphic(graphic.get());
    m_pasteCascadeDelta = QPointF(10.0, 10.0);
    postSelectionNotification(SelectionDidChangeNotification);
    updateRulers();
}

// Removes just this graphic, leaving the other members of its group selected.
void ASGraphicView::deselectGraphic2(const ASGraphic *graphic)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_selectedGraphics.size(); ++i)
        if (m_selectedGraphics.at(i).get() == graphic)
            index = i;
    // Checked before editing is touched, so a call for a graphic that isn't selected doesn't close
    // an open editor.
    if (index < 0)
        return;
    if (graphic == m_editingGraphic)
        endEditing();
    // Ending the editing may have changed the selection.
    index = -1;
    // The index is looked up afresh, as the earlier one could now point at another graphic or past
    // the end.
    for (qsizetype i = 0; i < m_selectedGraphics.size(); ++i)
        if (m_selectedGraphics.at(i).get() == graphic)
            index = i;
    if (index < 0)
        return;
    postSelectionNotification(SelectionWillChangeNotification);
    // Held until its area is marked: the selection may have been its last owner.
    const GraphicPtr held = m_selectedGraphics.takeAt(index);
    registerSelectionUndo([this, held] { selectGraphic(held); });
    // Marked as any change of it is, so a member also clears its share of the group's frame and knobs.
    invalidateGraphicArea(held.get(), held->shadowDrawingBoundsWithHandles(true));
    m_pasteCascadeDelta = QPointF(10.0, 10.0);
    postSelectionNotification(SelectionDidChangeNotification);
    updateRulers();
    if (auto *curve = dynamic_cast<ASCurvedLine *>(held.get()))
        curve->selectControlPointAtIndex(-1, true);
    held->downsampleFillImage(false);
}

// Empties the selection in one pass over a saved copy, ignoring groups since everything goes
// anyway. Calling it with nothing selected still commits a crop and regroups a dissolved group.
void ASGraphicView::clearSelection()
{
    selectionPreamble(nullptr);
    if (m_selectedGraphics.isEmpty())
        return;
    postSelectionNotification(SelectionWillChangeNotification);
    // One step, however the undo manager groups the events around it.
    UndoGroupGuard group(undoManager());
    // The copy keeps the graphics alive and at hand after the member list is cleared, for the
    // repaint that follows.
    const GraphicList old = m_selectedGraphics;
    // Goes backward because undo plays steps in reverse. For [A, B, C] the steps are recorded as
    // C, B, A and play back as A, B, C, restoring the original order.
    for (qsizetype i = old.size() - 1; i >= 0; --i) {
        const GraphicPtr g = old.at(i);
        registerSelectionUndo([this, g] { selectGraphic(g); });
        invalidateGraphic(g.get());
        g->downsampleFillImage(false);
        if (auto *curve = dynamic_cast<ASCurvedLine *>(g.get()))
            curve->selectControlPointAtIndex(-1, true);
    }
    if (UndoManager *undo = undoManager())
        undo->setActionName(selectionChangeName());
    m_selectedGraphics.clear();
    invalidateGraphics(old);
    m_pasteCascadeDelta = QPointF(10.0, 10.0);
    postSelectionNotification(SelectionDidChangeNotification);
    updateRulers();
}

// Adds every graphic of the selected layer, locked ones included, as one undo group. What is
// already selected stays so and records no step.
void ASGraphicView::selectAll(QObject *)
{
    UndoGroupGuard group(undoManager());
    const GraphicList layer = selectedLayerGraphics();
    // One pair of selection notices for the whole layer, not one a graphic: each observer (the
    // toolbar, the inspector) judges the selection again on every notice, which over thousands of
    // graphics made selecting them all take time in the square of their number.
    QSet<const ASGraphic *> selected;
    selected.reserve(m_selectedGraphics.size());
    for (const GraphicPtr &g : std::as_const(m_selectedGraphics))
        selected.insert(g.get());
    // Worked out ahead of the loop because the first notice has to go out before the selection
    // changes. If the whole layer is already selected, neither notice is sent from here.
    const bool changes =
        std::any_of(layer.cbegin(), layer.cend(), [&selected](const GraphicPtr &g) { return !selected.contains(g.get()); });
    if (changes)
        postSelectionNotification(SelectionWillChangeNotification);
    // Raised after the first notice and lowered before the last, so that the count holds back just
    // the notices of the calls in between. A return placed between the two lines would leave it
    // raised.
    ++m_selectionNoticesHeld;
    for (const GraphicPtr &g : layer) {
        // The first member of a group brings in the rest, so the later turns for those members
        // return early.
        selectGraphic(g);
        if (UndoManager *undo = undoManager())
            undo->setActionName(selectionChangeName());
    }
    --m_selectionNoticesHeld;
    if (changes)
        postSelectionNotification(SelectionDidChangeNotification);
}

// Selects one member of a group by unmarking the group and remembering its members. The next
// selection change that passes through selectionPreamble puts the group together again, unless a
// recrop is under way.
void ASGraphicView::selectSubGraphicInGroup(const GraphicPtr &graphic)
{
    if (!graphic)
        return;
    // Dissolving the group for the time being: its members keep their places but lose the group.
    const GraphicPtr parent = graphic->isGrouped() ? groupParentOfGraphic(graphic.get(), true) : GraphicPtr();
    GraphicList members;
    if (parent) {
        qsizetype p = 0;
        qsizetype c = 0;
        if (groupRun(parent.get(), &p, &c)) {
            const GraphicList layer = selectedLayerGraphics();
            for (qsizetype i = p; i <= p + c && i < layer.size(); ++i)
                members.append(layer.at(i));
        }
    }
    for (const GraphicPtr &g : std::as_const(members)) {
        g->setIsGrouped(false);
        g->setGroupedChildrenCount(0);
    }
    // The order matters here. clearSelection runs the preamble, which would regroup at once if the
    // new members were already stored, so they are stored last. selectGraphic2 skips the preamble
    // and the group, so just this one graphic is picked.
    clearSelection();
    selectGraphic2(graphic);
    m_graphicsToRegroup = members;
}

// ---- Hit-testing

QRectF ASGraphicView::boundsForHit(const ASGraphic *graphic) const
{
    // A group's first member answers for the area of the whole group; the other members and
    // ungrouped graphics answer for their own.
    return graphic->groupedChildrenCount() != 0 ? graphic->groupDrawingBounds() : graphic->drawingBounds();
}

// Finds what a press at the point is meant for. In the plain mode the knobs of selected graphics
// come first, then the frontmost graphic hit. In placeholder mode knobs are ignored and a
// placeholder is preferred over whatever covers it.
GraphicPtr ASGraphicView::graphicUnderPointCheckForPlaceholder(const QPointF &point, bool checkForPlaceholder)
{
    // Knob squares keep their size on screen, so what lies under the point depends on the zoom.
    const double zoom = zoomFactor();
    if (!checkForPlaceholder) {
        // Knobs win over graphics lying in front, so a selected graphic that is partly covered can
        // still be resized. Locked graphics are left out and offer no knobs.
        for (const GraphicPtr &s : selectedGraphics(false)) {
            if (auto *curve = dynamic_cast<ASCurvedLine *>(s.get())) {
                bool first = false;
                // A curve's points are tested before the bounds check below, so one lying outside
                // the curve's drawn area can still be grabbed.
                if (curve->controlPointUnderPoint(point, zoom) >= 0
                    || curve->modifierPointUnderPoint(point, &first, zoom) >= 0)
                    return s;
            }
            if (pointInRect(point, boundsForHit(s.get())) && s->hitTest(point, true, zoom)
                && s->knobUnderPoint(point, zoom) != 0)
                return s;
        }
    }
    ASDocument *doc = document();
    if (!doc)
        return {};
    // A set, because each candidate is checked against it; scanning the selection list each time
    // would be slow with many graphics selected.
    QSet<const ASGraphic *> selected;
    for (const GraphicPtr &g : std::as_const(m_selectedGraphics))
        selected.insert(g.get());
    // The index hands out only the graphics whose drawn area can hold the point, front to back.
    const GraphicList candidates = m_hitIndex ? m_hitIndex->candidatesAtPoint(point, doc->selectedLayerIndex(),
                                                                              int(m_multitextPageNum), selected)
                                              : selectedLayerGraphics();
    // Remembers the frontmost hit as the fallback of placeholder mode. With a photo over a text
    // placeholder over an image placeholder, the image placeholder is returned; without that last
    // one, the photo is.
    GraphicPtr first;
    for (const GraphicPtr &g : candidates) {
        if (!pointInRect(point, boundsForHit(g.get())) || !g->hitTest(point, selected.contains(g.get()), zoom))
            continue;
        if (!first)
            first = g;
        if (!checkForPlaceholder)
            return g;
        if (g->isPlaceholder()) {
            // Passed over in favour of a placeholder further back, though it can still be returned
            // as the first hit.
            if (g->isTextBox() && g->placeholderTypeString() != QLatin1String("Text+Image"))
                continue;
            return g;
        }
    }
    return first;
}

// Collects what meets the rectangle, with a group represented by its first member. The result
// holds bare addresses that own nothing, so use them while the graphics are known to exist.
QSet<ASGraphic *> ASGraphicView::graphicsIntersectingRect(const QRectF &rect, bool checkSelectedLayerOnly) const
{
    QSet<ASGraphic *> found;
    ASDocument *doc = document();
    if (!doc)
        return found;
    // The index hands out only the graphics whose drawn area can meet the rectangle; a rubber band's
    // graphics it answers whole, from the rotated bounds it keeps.
    const QList<GraphicList> all = graphics();
    // The rubber band in progress is read from the view's own state, not from an argument. While
    // it has a width, rotated bounds decide; otherwise the drawn area does.
    const bool banding = m_rubberbandRect.width() != 0.0;
    const bool tested = banding && m_hitIndex;
    // Yields one layer's graphics from the best source at hand: a finished answer, a rough one
    // from the index, or the full layer. The last two still need the test in the loop below.
    auto inRect = [&](int layer) {
        if (tested)
            return m_hitIndex->graphicsWithRotatedBoundsInRect(rect, layer, int(m_multitextPageNum));
        if (m_hitIndex)
            return m_hitIndex->candidatesInRect(rect, layer, int(m_multitextPageNum));
        std::vector<ASGraphic *> every;
        for (const GraphicPtr &g : all.value(layer))
            every.push_back(g.get());
        return every;
    };
    std::vector<ASGraphic *> candidates;
    if (checkSelectedLayerOnly) {
        const int selected = doc->selectedLayerIndex();
        if (selected >= 0 && selected < all.size())
            candidates = inRect(selected);
    } else {
        // Hidden layers are skipped here, whereas the selected layer above is searched without
        // asking whether it is visible.
        for (qsizetype i = 0; i < all.size(); ++i)
            if (doc->layerAtIndexIsVisible(int(i))) {
                const std::vector<ASGraphic *> layer = inRect(int(i));
                candidates.insert(candidates.end(), layer.begin(), layer.end());
            }
    }
    for (ASGraphic *g : candidates) {
        if (!tested && !(banding ? g->rotatedBounds() : g->drawingBounds()).intersects(rect))
            continue;
        ASGraphic *result = g;
        // Members are replaced by their parent, and the set merges repeats: three members hit give
        // one entry. A member whose parent can't be found is left out.
        if (g->isGrouped()) {
            const GraphicPtr parent = groupParentOfGraphic(g, checkSelectedLayerOnly);
            if (!parent)
                continue;
            result = parent.get();
        }
        found.insert(result);
    }
    return found;
}

// ---- Rubber band

void ASGraphicView::beginRubberband(const QPointF &point, bool deselecting)
{
    // The direction is fixed for the whole drag, and endRubberband reads it to choose between
    // adding and removing.
    m_gvFlags.rubberbandIsDeselecting = deselecting;
    m_origPoint = point;
    m_rubberbandRect = QRectF();
    m_rubberbandGraphics.reset();
}

// Follows the pointer from the fixed origin to b. It updates just the band and the graphics it
// would affect; the selection itself waits for endRubberband.
void ASGraphicView::continueRubberband(const QPointF &b)
{
    const QPointF a = m_origPoint;
    auto redraw = [this] {
        // One unit wider on each side, so that the band's outline is repainted along with its
        // inside.
        setNeedsDisplayInRect(m_rubberbandRect.adjusted(-1, -1, 1, 1));
        if (m_rubberbandGraphics)
            for (const ASGraphic *g : std::as_const(*m_rubberbandGraphics))
                invalidateGraphic(const_cast<ASGraphic *>(g));
    };
    // Back at the starting point there is no band: the old one is repainted away and its graphics
    // are forgotten.
    if (b == a) {
        if (!m_rubberbandRect.isNull())
            redraw();
        m_rubberbandRect = QRectF();
        m_rubberbandGraphics.reset();
        return;
    }
    // Made upright whichever way the drag goes: from (50, 40) to (20, 70) gives origin (20, 40)
    // and size 30 by 30.
    const QRectF r(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
    if (r == m_rubberbandRect)
        return;
    // Called once with the old band and again with the new one, so that graphics leaving the band
    // are repainted as well as those entering it.
    redraw();
    // Stored before the search, because graphicsIntersectingRect looks at this member to decide
    // how to test.
    m_rubberbandRect = r;
    // Built anew on each move, so a shrinking band lets go of graphics it no longer meets.
    QSet<const ASGraphic *> set;
    for (ASGraphic *g : graphicsIntersectingRect(r, true))
        set.insert(g);
    m_rubberbandGraphics = std::make_unique<QSet<const ASGraphic *>>(set);
    redraw();
}

// Applies the band to the selection as one undo group, then clears the band's state. With no band
// drawn, just the state is reset.
void ASGraphicView::endRubberband()
{
    if (m_rubberbandGraphics) {
        UndoGroupGuard group(undoManager());
        // The set holds addresses; the layer's own pointers are the ones to select, in layer order.
        const QSet<const ASGraphic *> set = *m_rubberbandGraphics;
        const GraphicList layer = selectedLayerGraphics();
        const bool deselecting = m_gvFlags.rubberbandIsDeselecting;
        // One pair of selection notices for the whole band, as Select All posts: each observer judges
        // the selection again on every notice, which made a band over thousands of graphics quadratic.
        QSet<const ASGraphic *> selected;
        selected.reserve(m_selectedGraphics.size());
        for (const GraphicPtr &g : std::as_const(m_selectedGraphics))
            selected.insert(g.get());
        const bool changes = std::any_of(layer.cbegin(), layer.cend(), [&](const GraphicPtr &g) {
            // A graphic counts as a change when its present state is the one the band removes:
            // selected while deselecting, or unselected while selecting.
            return set.contains(g.get()) && selected.contains(g.get()) == deselecting;
        });
        if (changes)
            postSelectionNotification(SelectionWillChangeNotification);
        ++m_selectionNoticesHeld;
        for (const GraphicPtr &g : layer) {
            // The set names a group by its parent alone; selectGraphic and deselectGraphic extend
            // that to the other members.
            if (!set.contains(g.get()))
                continue;
            if (deselecting)
                deselectGraphic(g.get());
            else
                selectGraphic(g);
            if (UndoManager *undo = undoManager())
                undo->setActionName(selectionChangeName());
        }
        --m_selectionNoticesHeld;
        if (changes)
            postSelectionNotification(SelectionDidChangeNotification);
    }
    if (!m_rubberbandRect.isNull())
        setNeedsDisplayInRect(m_rubberbandRect.adjusted(-1, -1, 1, 1));
    m_rubberbandRect = QRectF();
    m_rubberbandGraphics.reset();
    m_gvFlags.rubberbandIsDeselecting = false;
}

// ---- Graphics-under-mouse menu

QList<ASGraphicView::HitMenuEntry> ASGraphicView::menuEntriesUnderPoint(const QPointF &point)
{
    // One row per graphic under the point, front to back; a group shows a heading row followed by all
    // of its members, each listed once however many of them are hit.
    QList<HitMenuEntry> entries;
    QSet<const ASGraphic *> listed;
    const GraphicList layer = selectedLayerGraphics();
    // A group is met first at its parent, whose hit area covers the group, though any member can
    // open the group's rows. A group of three fills four rows: the heading and its three members.
    for (const GraphicPtr &g : layer) {
        if (listed.contains(g.get()))
            continue;
        if (!pointInRect(point, boundsForHit(g.get())) || !g->hitTest(point, graphicIsSelected(g.get()), zoomFactor()))
            continue;
        if (g->isGrouped()) {
            qsizetype q = 0;
            qsizetype c = 0;
            const GraphicPtr parent = groupParentOfGraphic(g.get(), true);
            if (!parent || !groupRun(parent.get(), &q, &c))
                continue;
            // The heading keeps the graphic that was hit and isn't marked as a member, so choosing
            // it selects the whole group.
            entries.append({LocalizedString(QStringLiteral("GROUP"), GraphicTypeNames), g, false});
            for (qsizetype i = q; i <= q + c && i < layer.size(); ++i) {
                entries.append({QStringLiteral("   ") + nameForGraphic(layer.at(i).get()), layer.at(i), true});
                listed.insert(layer.at(i).get());
            }
        } else {
            entries.append({nameForGraphic(g.get()), g, false});
        }
    }
    return entries;
}

// Remembers the point for hitGraphicsMenuAction and turns the entries into titled rows. The result
// is empty when there is nothing to choose between.
QList<ASGraphicView::HitMenuRow> ASGraphicView::buildMenuOfGraphicsUnderPoint(const QPointF &point)
{
    m_hitGraphicsMenuPoint = point;
    const QList<HitMenuEntry> entries = menuEntriesUnderPoint(point);
    // A menu of one row would only repeat the click.
    if (entries.size() <= 1)
        return {};
    QList<HitMenuRow> rows;
    // The tag is the entry's index, which is how the chosen row is found again later.
    for (int tag = 0; tag < entries.size(); ++tag)
        rows.append({entries.at(tag).title, tag});
    return rows;
}

// Carries out a choice by collecting the entries again at the remembered point, so tags match as
// long as the graphics there and their selection are as they were when the rows were built. A tag
// out of range does nothing.
void ASGraphicView::hitGraphicsMenuAction(int tag)
{
    const QList<HitMenuEntry> entries = menuEntriesUnderPoint(m_hitGraphicsMenuPoint);
    if (tag < 0 || tag >= entries.size())
        return;
    const HitMenuEntry &entry = entries.at(tag);
    // The entries were gathered before this and hold shared pointers, so clearing the selection
    // doesn't affect the chosen one.
    clearSelection();
    selectGraphic(entry.graphic);
    // By now the whole group is selected; this step narrows it to the one member.
    if (entry.groupMember)
        selectSubGraphicInGroup(entry.graphic);
}

// Returns the key of a type name, not text to show. The first match wins, so what a graphic is
// used for comes before its shape: a rectangle carrying text is "Shape + Text". The graphic must
// not be null.
QString ASGraphicView::typeNameKeyForGraphic(const ASGraphic *g)
{
    // The null pointer passed in supplies a type and is never read. The cast also accepts derived
    // classes, so a class tested below one of its bases would never be reached; keep the narrower
    // type first when adding one.
    auto is = [g](auto *tag) { return dynamic_cast<const std::remove_pointer_t<decltype(tag)> *>(g) != nullptr; };
    if (g->isPlaceholder())
        return g->isTextBox() ? QStringLiteral("Text Placeholder") : QStringLiteral("Image Placeholder");
    if (is((ASImage *)nullptr))
        return QStringLiteral("Image");
    if (g->isTextBox())
        return QStringLiteral("Text Box");
    if (g->isShapeWithText())
        return QStringLiteral("Shape + Text");
    if (is((ASRectangle *)nullptr))
        return QStringLiteral("Rectangle");
    if (is((ASCircle *)nullptr))
        return QStringLiteral("Circle");
    if (is((ASTriangle *)nullptr) || is((ASRightTriangle *)nullptr))
        return QStringLiteral("Triangle");
    if (is((ASArrow *)nullptr) || is((ASArrowHead *)nullptr))
        return QStringLiteral("Arrow");
    if (is((ASOneRoundCorner *)nullptr))
        return QStringLiteral("One Round Corner Rectangle");
    if (is((ASTwoRoundCorner *)nullptr) || is((ASTwoRoundCorner2 *)nullptr))
        return QStringLiteral("Two Round Corner Rectangle");
    if (is((ASThreeRoundCorner *)nullptr))
        return QStringLiteral("Three Round Corner Rectangle");
    if (is((ASReverseTwoRoundCorner *)nullptr))
        return QStringLiteral("Reverse Two Round Corner Rectangle");
    if (is((ASReverseRoundedRect *)nullptr))
        return QStringLiteral("Reverse Rounded Rectangle");
    if (is((ASRoundedRect *)nullptr))
        return QStringLiteral("Rounded Rectangle");
    if (is((ASDiamond *)nullptr))
        return QStringLiteral("Diamond");
    if (is((ASPolygon *)nullptr))
        return QStringLiteral("Polygon");
    if (is((ASStar *)nullptr))
        return QStringLiteral("Star");
    if (is((ASCurvedLine *)nullptr))
        return QStringLiteral("Bezier Shape");
    if (is((ASStarPolygon *)nullptr))
        return QStringLiteral("Starburst");
    if (is((ASCloud *)nullptr))
        return QStringLiteral("Cloud");
    if (is((ASCross *)nullptr))
        return QStringLiteral("Cross");
    if (is((ASGear *)nullptr))
        return QStringLiteral("Gear");
    if (is((ASLine *)nullptr))
        return QStringLiteral("Line");
    // A graphic that matches none of the tests still gets a usable name.
    return QStringLiteral("Shape");
}

QString ASGraphicView::nameForGraphic(const ASGraphic *graphic)
{
    // The null check belongs here because typeNameKeyForGraphic reads the graphic at once; null
    // gives an empty string.
    return graphic ? LocalizedString(typeNameKeyForGraphic(graphic), GraphicTypeNames) : QString();
}
