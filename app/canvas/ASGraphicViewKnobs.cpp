// Knob drags: resizing through the eight resize knobs (rotation, flipping through zero, proportions, a
// fixed centre, minimum sizes and whole groups taken into account), rotating with Command held at the
// press, and moving the shape-modifier and effect-location knobs. The drag is a mode of the press's
// gesture, so everything it changes falls into the undo group the press opened: one step, named at the
// release.
//
// Bounds changes during the drag go through the graphics' bounds manipulation, which keeps them out of
// undo until it stops and then records one change per graphic.
#include "ASGraphicView.h"

#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASGraphicViewClient.h"
#include "ASTextArea.h"
#include "KeyBindings.h"
#include "NotificationCenter.h"
#include "ScrollView.h"
#include "UndoManager.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The numbers run in rows from the top left: 1 to 3 along the top, 4 and 5 halfway down the left
// and right sides, 6 to 8 along the bottom. That makes 1, 3, 6 and 8 the corners.
bool isResizeKnob(KnobNumber knob)
{
    return knob >= 1 && knob <= 8;
}
bool isModifierKnob(KnobNumber knob)
{
    return knob == 9 || knob == 10;
}
bool isEffectKnob(KnobNumber knob)
{
    return knob >= 12 && knob <= 15;
}
bool isLeftKnob(KnobNumber knob)
{
    return knob == 1 || knob == 4 || knob == 6;
}
bool isRightKnob(KnobNumber knob)
{
    return knob == 3 || knob == 5 || knob == 8;
}
bool isTopKnob(KnobNumber knob)
{
    return knob == 1 || knob == 2 || knob == 3;
}
bool isBottomKnob(KnobNumber knob)
{
    return knob == 6 || knob == 7 || knob == 8;
}

// The point that stays put while the knob is dragged.
QPointF oppositePoint(KnobNumber knob, const QRectF &r)
{
    // A corner gives the diagonally opposite corner, a side knob the middle of the opposite side.
    // For knob 1 on a rectangle at (10, 20) sized 100 by 50 the point is (110, 70).
    switch (knob) {
    case 1: return {r.x() + r.width(), r.y() + r.height()};
    case 2: return {r.x() + r.width() / 2.0, r.y() + r.height()};
    case 3: return {r.x(), r.y() + r.height()};
    case 4: return {r.x() + r.width(), r.y() + r.height() / 2.0};
    case 5: return {r.x(), r.y() + r.height() / 2.0};
    case 6: return {r.x() + r.width(), r.y()};
    case 7: return {r.x() + r.width() / 2.0, r.y()};
    case 8: return {r.x(), r.y()};
    default: return r.center();
    }
}

}  // namespace

// Relies on the layer's order: a group's parent is followed directly by its children. A parent
// that is not on the selected layer gives an empty list, which trackKnob replaces with the graphic
// alone.
GraphicList ASGraphicView::groupMembers(const ASGraphic *parent) const
{
    const GraphicList layer = selectedLayerGraphics();
    for (qsizetype i = 0; i < layer.size(); ++i) {
        if (layer.at(i).get() != parent)
            continue;
        // The count is clamped at both ends: a negative one yields just the parent, and one
        // reaching past the layer stops at its end. A parent at index 2 of 5 with 3 children
        // yields 3 graphics, not 4.
        const qsizetype n = std::max<qint64>(0, parent->groupedChildrenCount());
        return layer.mid(i, std::min(n + 1, layer.size() - i));
    }
    return {};
}

void ASGraphicView::trackKnob(KnobNumber knob, const GraphicPtr &graphic, const QPointF &pressPixels,
                              Qt::KeyboardModifiers modifiers)
{
    (void)pressPixels;
    // Returning here stores no drag and leaves m_trackMode as the caller set it.
    if (!graphic || graphic->locked())
        return;
    auto drag = std::make_unique<KnobDrag>();
    drag->knob = knob;
    // As for moves: a grid of no spacing snaps to whole points.
    drag->step = snapsToGrid() && gridSpacing() > 0.0 ? gridSpacing() : 1.0;
    ScrollView *scroll = enclosingScrollView();
    drag->rulersShown = scroll && scroll->rulersVisible();
    GraphicPtr g = graphic;
    // The rectangle the resize is measured from. A group replaces it with its group bounds below,
    // and resizeGraphic shifts it whenever the graphic flips.
    drag->preResizeBounds = g->bounds();

    // Several ungrouped graphics resize as one: they are grouped for the drag, the frontmost as the
    // parent, and ungrouped at its end. They need not stand together on the layer, so the drag keeps
    // the members itself instead of reading them from the layer.
    const GraphicList selected = orderedSelectedGraphics();
    const bool anyGrouped = std::any_of(m_selectedGraphics.cbegin(), m_selectedGraphics.cend(),
                                        [](const GraphicPtr &s) { return s->isGrouped(); });
    if (selected.size() > 1 && !anyGrouped) {
        markAsGroup(selected);
        g = selected.first();
        drag->temporaryGroup = true;
        drag->members = selected;
    }
    if (g->groupedChildrenCount() > 0) {
        drag->preResizeBounds = g->groupBounds();
        if (!drag->temporaryGroup)
            drag->members = groupMembers(g.get());
        if (drag->members.isEmpty())
            drag->members = {g};
        // Any rotation in the group forces proportional resizing in knobStep: stretching a turned
        // rectangle unevenly would make it a slanted shape, which bounds and an angle cannot
        // describe.
        drag->rotatedGroup = g->rotation() != 0.0 || g->groupRotation() != 0.0;
        for (const GraphicPtr &m : std::as_const(drag->members)) {
            m->startBoundsManipulation();
            if (m != g && m->rotation() != 0.0)
                drag->rotatedGroup = true;
        }
    } else {
        drag->members = {g};
        g->startBoundsManipulation();
    }
    drag->graphic = g;
    if (drag->rulersShown)
        beginEchoingMoveToRulers(g->rotatedBounds());
    drag->rotating = KeyBindings::commandHeld(modifiers);
    // knobStep turns rotatedGroup into the constrain flag, which would make a rotation snap to 45
    // degree steps and hold a modifier knob to constrained moves without Shift.
    if (drag->rotating || isModifierKnob(knob))
        drag->rotatedGroup = false;
    if (isResizeKnob(knob))
        for (ASGraphicViewClient *inspector : inspectorClients(false))
            inspector->orderOutForGesture();
    // Constrained moves of an effect knob keep to an axis through where the knobs were at the press.
    if (isEffectKnob(knob) && g->effectLocationKnobType() != 3)
        g->saveOriginalEffectLocations();
    m_knobDrag = std::move(drag);
    m_trackMode = TrackMode::Knob;
}

void ASGraphicView::knobStep(const QPointF &pixels, Qt::KeyboardModifiers modifiers)
{
    if (!m_knobDrag)
        return;
    KnobDrag &d = *m_knobDrag;
    ASGraphic *g = d.graphic.get();
    QPointF p = eventPointToCanvas(pixels);
    invalidateGraphics(d.members);
    // Knobs land on whole steps from the page origin, whole points when the grid is off.
    const QPointF o = m_visiblePageRect.topLeft();
    // Adding a half before the floor rounds to the nearest step, halves towards the larger
    // coordinate. With the page origin at 3 and a step of 10, 17 lands on 13 and 18 on 23.
    p = QPointF(o.x() + std::floor((p.x() - o.x()) / d.step + 0.5) * d.step,
                o.y() + std::floor((p.y() - o.y()) / d.step + 0.5) * d.step);
    auto *box = g->isTextBox() ? dynamic_cast<ASTextArea *>(g) : nullptr;
    const bool option = KeyBindings::optionHeldForDrag(modifiers) || (box && box->isCurved());
    // What the flag does depends on the mode: proportions for a resize, 45 degree steps for a
    // rotation. The graphic's own setting therefore counts only while resizing.
    const bool constrain = KeyBindings::shiftHeld(modifiers) || d.rotatedGroup
                           || (g->constrainProportions() && !d.rotating && isResizeKnob(d.knob));
    if (d.rotating) {
        // The first step returns the pointer's angle as the start angle. It has to be stored,
        // since later steps turn relative to it.
        d.initialAngle = rotateGraphic(g, d.knob, p, d.initialAngle, constrain);
    } else if (isModifierKnob(d.knob)) {
        d.knob = g->moveModifierKnob(d.knob, g->unrotatedPoint(p, false), constrain);
    } else if (isEffectKnob(d.knob)) {
        d.knob = g->moveEffectKnob(d.knob, g->unrotatedPoint(p, false), constrain);
    } else if (isResizeKnob(d.knob)) {
        // Without a minimum the size may pass below zero, which is how resizeGraphic detects a
        // flip. Grouped graphics get a small positive minimum because they do not flip.
        QSizeF minimum(NoMinimumSize, NoMinimumSize);
        if (g->isGrouped())
            minimum = QSizeF(0.1, 0.1);
        else if (box)
            minimum = box->minSize();
        // The reset argument is true only on the first step after Option is let go. The centred
        // resize has moved the opposite side as well, so the anchor is taken from the starting
        // rectangle once instead of from the current bounds. The returned knob replaces the old
        // one because a flip changes it.
        d.knob = resizeGraphic(g, d.knob, p, d.preResizeBounds, constrain, option, d.previousOption && !option,
                               minimum);
    }
    // The second invalidation covers the area the graphics occupy now; the one before the change
    // covered the area they left.
    invalidateGraphics(d.members);
    if (d.rulersShown)
        continueEchoingMoveToRulers(g->rotatedBounds());
    NotificationCenter::defaultCenter().postNotification(DraggingGraphicNotification, g);
    d.previousOption = option;
}

void ASGraphicView::endKnobTracking()
{
    if (!m_knobDrag)
        return;
    // Taking the drag out of the member first means a later knobStep or a second call to this
    // method finds nothing to do.
    const std::unique_ptr<KnobDrag> drag = std::move(m_knobDrag);
    ASGraphic *g = drag->graphic.get();
    if (drag->rulersShown)
        stopEchoingMoveToRulers();
    g->stopBoundsManipulation();
    if (isResizeKnob(drag->knob))
        for (ASGraphicViewClient *inspector : inspectorClients(false))
            inspector->updateFromGraphicView(this);
    for (const GraphicPtr &m : drag->members)
        if (m.get() != g)
            m->stopBoundsManipulation();
    // The members come from the drag's own list. Both the flag and the child count are cleared, as
    // the graphic that served as parent would otherwise keep its count.
    if (drag->temporaryGroup)
        for (const GraphicPtr &m : drag->members) {
            m->setIsGrouped(false);
            m->setGroupedChildrenCount(0);
        }
    invalidateGraphics(drag->members);
    const char *name = "Resize";
    if (isModifierKnob(drag->knob))
        name = "Modify Shape";
    else if (g->effectLocationKnobType() == 1)
        name = "Effect Location";
    else if (g->effectLocationKnobType() == 2)
        name = "Perspective Change";
    setUndoActionName(name);
}

// Sizes are computed from the starting rectangle P and the pointer, not from the previous step, so
// rounding does not build up over a drag. P is passed by reference because a flip moves it for the
// steps that follow.
KnobNumber ASGraphicView::resizeGraphic(ASGraphic *g, KnobNumber knob, const QPointF &p, QRectF &P,
                                        bool constrain, bool centre, bool reset, const QSizeF &minimumSize)
{
    if (!g || !isResizeKnob(knob))
        return knob;
    // C is the current rectangle, already changed by earlier steps. It supplies the usual anchor
    // and the base for scaling a group.
    const bool grouped = g->isGrouped();
    const QRectF C = grouped ? g->groupBounds() : g->bounds();
    const double aspect = P.width() / P.height();
    QPointF u = g->unrotatedPoint(p, P, grouped);

    QPointF S;
    if (centre)
        S = g->rotatedPoint(P.center(), grouped);
    else if (reset)
        S = g->rotatedPoint(oppositePoint(knob, P), grouped);
    else
        S = g->rotatedPoint(oppositePoint(knob, C), grouped);

    // With the centre fixed, the opposite side moves as far as the dragged one, so the change
    // counts twice. For x 100, width 200 and knob 5 pulled to 330, the width becomes 230, or 260
    // about the centre.
    const double f = centre ? 2.0 : 1.0;
    double dw = 0.0;
    double dh = 0.0;
    if (isLeftKnob(knob))
        dw = (P.x() - u.x()) * f;
    else if (isRightKnob(knob))
        dw = (u.x() - (P.x() + P.width())) * f;
    if (isTopKnob(knob))
        dh = (P.y() - u.y()) * f;
    else if (isBottomKnob(knob))
        dh = (u.y() - (P.y() + P.height())) * f;

    const double minW = minimumSize.width();
    const double minH = minimumSize.height();
    // The pointer is pulled back along with the size, because a left knob's x is read from it
    // below. With width 100, minimum 40 and the left knob dragged 80 inwards, dw becomes -60 and
    // the edge stops 60 in.
    if ((isLeftKnob(knob) || isRightKnob(knob)) && minW != NoMinimumSize && P.width() + dw < minW) {
        dw = minW - P.width();
        if (isLeftKnob(knob))
            u.setX(P.x() - dw / f);
    }
    if ((isTopKnob(knob) || isBottomKnob(knob)) && minH != NoMinimumSize && P.height() + dh < minH) {
        dh = minH - P.height();
        if (isTopKnob(knob))
            u.setY(P.y() - dh / f);
    }
    double w = P.width() + dw;
    double h = P.height() + dh;
    double x;
    double y;
    if (centre) {
        x = P.x() - dw / 2.0;
        y = P.y() - dh / 2.0;
    } else {
        x = isLeftKnob(knob) ? u.x() : P.x();
        y = isTopKnob(knob) ? u.y() : P.y();
    }

    if (constrain) {
        if (knob == 1 || knob == 3 || knob == 6 || knob == 8) {
            // The rectangle gives way on its longer side until it has the starting proportions.
            const double r = w / h;
            if (aspect > r) {
                h = w / aspect;
                if (knob == 1 || knob == 3)
                    y = P.y() - (h - P.height());
            } else if (r > aspect) {
                const double narrower = aspect * h;
                if (knob == 1 || knob == 6)
                    x += w - narrower;
                w = narrower;
            }
        } else if (knob == 4 || knob == 5) {
            // A side knob sets its own dimension and the other follows. From 200 by 100, a width
            // of 260 gives a height of 130. The anchor shift below then spreads the extra 30
            // evenly, as the anchor is the middle of the opposite side.
            h = w / aspect;
            y = P.y() - (h - P.height());
        } else {
            w = aspect * h;
            x = P.x() - (w - P.width());
        }
    }

    // The anchor stays where it was on the screen, the rotation included.
    QRectF rect(x, y, w, h);
    // Resizing moves the centre that the rotation turns about, so even an untouched corner would
    // drift on the screen. The difference between the old and new anchor positions cancels this.
    const QPointF Q = centre ? g->rotatedPoint(rect.center(), grouped)
                             : g->rotatedPoint(oppositePoint(knob, rect), rect, grouped);
    rect.translate(S - Q);
    x = rect.x();
    y = rect.y();

    if (grouped) {
        // Groups scale their members and never flip: their minimum keeps them above zero.
        const double sx = w / C.width();
        const double sy = h / C.height();
        // During a drag its own list must be used: a temporary group's members may be scattered
        // over the layer, where groupMembers would pick the wrong ones.
        const GraphicList members = (m_knobDrag && m_knobDrag->graphic.get() == g) ? m_knobDrag->members
                                                                                   : groupMembers(g);
        for (const GraphicPtr &m : members) {
            const QRectF b = m->bounds();
            m->setBounds(QRectF(x + (b.x() - C.x()) * sx, y + (b.y() - C.y()) * sy, b.width() * sx, b.height() * sy));
            m->setGroupBounds(rect);
        }
        g->setGroupBounds(rect);
        return knob;
    }

    // P moves to the other side of the anchor and the knob is mirrored, so the next step measures
    // from there. With P at 100, width 200 and knob 5 dragged to 60, the width is -40. P moves to
    // -100 and the bounds become x 60, width 40.
    if (w < 0.0) {
        P.moveLeft(isLeftKnob(knob) ? P.x() + P.width() : P.x() - P.width());
        knob = ASGraphic::flipKnob(knob, true);
        w = -w;
        x -= w;
        g->flipHorizontally();
    }
    // Tested separately from the width, so a corner can flip both ways in one step, the knob being
    // mirrored twice.
    if (h < 0.0) {
        P.moveTop(isTopKnob(knob) ? P.y() + P.height() : P.y() - P.height());
        knob = ASGraphic::flipKnob(knob, false);
        h = -h;
        y -= h;
        g->flipVertically();
    }
    g->setBounds(QRectF(x, y, w, h));
    return knob;
}

double ASGraphicView::rotateGraphic(ASGraphic *g, KnobNumber knob, const QPointF &p, double a0, bool constrain)
{
    (void)knob;
    if (!g)
        return a0;
    const bool grouped = g->isGrouped();
    const QRectF B = grouped ? g->groupBounds() : g->bounds();
    const QPointF c = B.center();
    // The current rotation is taken out of the pointer first, so the angle found is relative to
    // the graphic as already turned.
    const QPointF u = g->unrotatedPoint(p, grouped);
    constexpr double degrees = 180.0 / std::numbers::pi;
    // Clockwise from straight up, the canvas being flipped.
    double a;
    // The axes are handled first, which keeps the divisors below from being zero. A pointer
    // exactly on the centre counts as straight up. Beyond that, each quadrant adds its base to an
    // angle under 90: 10 right and 10 below gives 90 + 45 = 135.
    if (u.x() == c.x())
        a = u.y() <= c.y() ? 0.0 : 180.0;
    else if (u.y() == c.y())
        a = u.x() > c.x() ? 90.0 : 270.0;
    else if (u.x() > c.x() && u.y() < c.y())
        a = std::atan((u.x() - c.x()) / (c.y() - u.y())) * degrees;
    else if (u.x() > c.x())
        a = 90.0 + std::atan((u.y() - c.y()) / (u.x() - c.x())) * degrees;
    else if (u.y() > c.y())
        a = 180.0 + std::atan((c.x() - u.x()) / (u.y() - c.y())) * degrees;
    else
        a = 270.0 + std::atan((c.y() - u.y()) / (c.x() - u.x())) * degrees;
    const double start = a0 == NoInitialAngle ? a : a0;
    // The start angle is where the knob was grabbed. With rotation 30, start 45 and a measured
    // angle of 65, the new rotation is 65 - 45 + 30 = 50. On the first step a equals start, so
    // nothing jumps.
    double angle = a - start + (grouped ? g->groupRotation() : g->rotation());
    if (angle < 0.0)
        angle += 360.0;
    if (angle > 360.0)
        angle -= 360.0;
    if (constrain) {
        // The comparison is strict, so 30 snaps to 45 while exactly 22.5 stays free. The loop ends
        // at 315, so angles just below a full turn, such as 350, are caught by the separate test
        // and become 0.
        bool snapped = false;
        for (int k = 0; k < 360 && !snapped; k += 45)
            if (std::abs(angle - k) < 22.5) {
                angle = k;
                snapped = true;
            }
        if (!snapped && std::abs(angle - 360.0) < 22.5)
            angle = 0.0;
    }
    // Fractions are dropped, not rounded: 44.9 becomes 44. They are not lost to the drag, since
    // the next step measures against the rotation actually set.
    angle = std::trunc(angle);
    if (grouped)
        setRotation(angle, g);
    else
        g->setRotation(angle);
    for (ASGraphicViewClient *inspector : inspectorClients(true))
        inspector->updateRotateFlipTools();
    return start;
}

// Takes the absolute group angle and turns by the difference from the current one. Members circle
// the group's centre without changing size, and their own rotation is not set here.
void ASGraphicView::setRotation(double r, ASGraphic *parent)
{
    if (!parent)
        return;
    const QPointF c = parent->groupBounds().center();
    // Built before the loop, which overwrites the parent's group rotation. The transform applies
    // its last call first: move the centre to the origin, turn, move back. About (100, 100), a
    // turn of 90 takes a member's centre from (150, 100) to (100, 150).
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(r - parent->groupRotation());
    turn.translate(-c.x(), -c.y());
    const GraphicList members = (m_knobDrag && m_knobDrag->graphic.get() == parent) ? m_knobDrag->members
                                                                                    : groupMembers(parent);
    for (const GraphicPtr &m : members) {
        const QRectF b = m->bounds();
        const QPointF mid = b.center();
        m->setBounds(b.translated(turn.map(mid) - mid));
        m->setGroupRotation(r);
    }
}
