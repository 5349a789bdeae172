// The canvas's cursor rectangles: what the pointer shows over each part of the canvas, so the user
// sees what a press will do (the hand while the space bar is held, the bezier tool while a curve is
// drawn, the I-beam over text in text mode, the pop-up cursor over merge fields, and over the knobs of
// the selection a resize cursor, or a rotation cursor while Command is held).
//
// The rectangles are rebuilt lazily: invalidating only marks them stale and asks for one update of
// the cursor under the pointer on the next pass of the event loop, so a burst of selection changes
// costs one rebuild. Which rectangle wins where they overlap is CursorRectSet's rule (the smallest).
#include "ASGraphicView.h"

#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASTextArea.h"
#include "KeyBindings.h"
#include "StringForms.h"

#include <QCursor>
#include <QMetaObject>

namespace {

// A knob's cursor square is this wide on screen at any zoom.
constexpr double KnobCursorSide = 8.0;
// The effect-location knob's half side on screen, by its knob type (1 a centre, 2 the corners).
constexpr double EffectKnobHalfSideType1 = 9.5;
constexpr double EffectKnobHalfSideType2 = 4.0;

QRectF squareAround(const QPointF &centre, double half)
{
    return QRectF(centre.x() - half, centre.y() - half, 2.0 * half, 2.0 * half);
}

bool handleOnPoint(const QPointF &handle, const QPointF &point)
{
    return handle == point;
}

}  // namespace

void ASGraphicView::invalidateCursorRects()
{
    m_cursorRectsValid = false;
    if (m_cursorUpdatePosted)
        return;
    m_cursorUpdatePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_cursorUpdatePosted = false;
            updateCursorUnderPointer();
        },
        Qt::QueuedConnection);
}

const CursorRectSet &ASGraphicView::cursorRects()
{
    if (!m_cursorRects)
        m_cursorRects = std::make_unique<CursorRectSet>();
    if (!m_cursorRectsValid) {
        m_cursorRects->reset(visibleRect());
        resetCursorRects();
        m_cursorRectsValid = true;
    }
    return *m_cursorRects;
}

const QCursor *ASGraphicView::cursorAtPoint(const QPointF &point)
{
    return cursorRects().cursorAt(point);
}

void ASGraphicView::updateCursorUnderPointer()
{
    // A gesture keeps the cursor it started with (the closed hand of a hand scroll, a knob's cursor).
    if (m_tracker)
        return;
    // The pointer where the window system has it while it is over the canvas, else where the last
    // mouse event put it.
    setCursorForPixels(underMouse() ? QPointF(mapFromGlobal(QCursor::pos())) : m_currentEventPixels);
}

void ASGraphicView::setCursorForPixels(const QPointF &pixels)
{
    if (const QCursor *cursor = cursorAtPoint(pointFromPixels(pixels)))
        setCursor(*cursor);
    else
        unsetCursor();
}

void ASGraphicView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // The zoom changes the canvas's size, and with it every rectangle.
    invalidateCursorRects();
}

void ASGraphicView::flagsChanged(Qt::KeyboardModifiers modifiers)
{
    const bool command = KeyBindings::commandHeld(modifiers);
    if (command != m_commandKeyDown) {
        m_commandKeyDown = command;
        invalidateCursorRects();
    }
    if (m_windowController)
        m_windowController->processFlagsChanged(modifiers);
}

void ASGraphicView::resetCursorRects()
{
    if (!m_cursorRects) {
        (void)cursorRects();  // makes the set and rebuilds it with its clip
        return;
    }
    CursorRectSet &set = *m_cursorRects;
    const QRectF visible = set.clipRect();
    const auto add = [&set](const QRectF &rect, const QCursor &cursor) { set.addCursorRect(rect, cursor); };

    if (m_spaceKeyIsDown) {
        add(visible, QCursor(Qt::OpenHandCursor));
        return;
    }
    if (m_editingBezierGraphic) {
        if (m_triggerBezierToolCursor) {
            // Under the pointer at once, before the pointer moves to ask for it.
            const QPointF pointer = pointFromPixels(QPointF(mapFromGlobal(QCursor::pos())));
            add(QRectF(pointer, QSizeF(1.0, 1.0)), cursor(BezierToolCursor));
            m_triggerBezierToolCursor = false;
        }
        add(visible, cursor(BezierToolCursor));
        return;
    }

    const bool textMode = m_windowController && m_windowController->textMode();
    if (!m_editingGraphic) {
        // The text of the selected layer, a group standing for its members as the rubber band sees it
        // (only its frontmost member, the parent, is looked at). A graphic out of view needs no test of
        // its own: its rectangles are clipped away.
        const QList<GraphicList> layers = graphics();
        const int selected = document() ? document()->selectedLayerIndex() : -1;
        const GraphicList none;
        const GraphicList &layer = selected >= 0 && selected < layers.size() ? layers.at(selected) : none;
        for (const GraphicPtr &held : layer) {
            ASGraphic *g = held.get();
            if (g->isGrouped() && g->groupedChildrenCount() == 0)
                continue;
            if (!g->isTextBox() && !g->isShapeWithText())
                continue;
            if (textMode)
                add(g->bounds(), QCursor(Qt::IBeamCursor));
            auto *box = dynamic_cast<ASTextArea *>(g);
            const QVariantList *records = box ? box->fieldRolloverArray() : nullptr;
            if (!records)
                continue;
            const QSizeF delta = box->blockAlignmentDelta();
            const QPointF offset = g->bounds().topLeft() + QPointF(delta.width(), delta.height());
            for (const QVariant &record : *records)
                for (const QVariant &rect : record.toMap().value(QStringLiteral("ASRolloverRectArray")).toList())
                    add(rectFromString(rect.toString()).translated(offset), cursor(FieldPopupCursor));
        }
    }
    if (textMode) {
        if (m_editingGraphic)
            add(m_editingGraphic->bounds(), QCursor(Qt::IBeamCursor));
        return;
    }
    add(visible, QCursor(Qt::ArrowCursor));

    // ---- Knobs of the selection: an ungrouped multiple selection has none.
    const GraphicList unlocked = selectedGraphics(false);
    if (unlocked.isEmpty() || (unlocked.size() > 1 && !unlocked.first()->isGrouped()))
        return;
    const GraphicPtr &g = unlocked.first();
    const bool grouped = g->isGrouped();
    QRectF b = g->bounds();
    if (grouped)
        if (const GraphicPtr parent = groupParentOfGraphic(g.get(), true))
            b = parent->groupBounds();
    const double z = zoomFactor() > 0.0 ? zoomFactor() : 1.0;
    const double half = KnobCursorSide / 2.0 / z;
    const auto knobRect = [&](const QPointF &p, bool groupOnly) { return squareAround(g->rotatedPoint(p, groupOnly), half); };
    const quint64 mask = g->knobMask();

    // A group member is resized and turned with its group only: the press on its own modifier,
    // effect or curve knobs does nothing, so they show no cursor of their own.
    if (!grouped) {
        if (mask & 0x300)
            add(knobRect((mask & 0x100) ? g->modifierKnob1Point() : g->modifierKnob2Point(), false),
                cursor(ModifierKnobCursor));
        if (auto *curve = dynamic_cast<ASCurvedLine *>(g.get()); curve && (mask & 0x400)) {
            for (qint64 i = 0; i < curve->numControlPoints(); ++i) {
                const QPointF point = curve->controlPointAtIndex(i, true);
                add(knobRect(point, false), cursor(BezierControlCursor));
                const QRectF handles = curve->modifierRectAtIndex(i, true);
                const QPointF first = handles.topLeft();
                const QPointF second(handles.width(), handles.height());
                if (!handleOnPoint(first, point))
                    add(knobRect(first, false), cursor(BezierModifierCursor));
                if (!handleOnPoint(second, point))
                    add(knobRect(second, false), cursor(BezierModifierCursor));
            }
        }
        for (qint64 index = 0; index < 4; ++index) {
            if (!(mask & (quint64(0x800) << index)))
                continue;
            const qint64 type = g->effectLocationKnobType();
            const double effectHalf = type == 1 ? EffectKnobHalfSideType1 / z : type == 2 ? EffectKnobHalfSideType2 / z : 0.0;
            add(squareAround(g->rotatedPoint(g->effectLocationKnobPointForIndex(index), false), effectHalf),
                cursor(ModifierKnobCursor));
            break;
        }
    }

    struct ResizeKnob {
        double u, v;  // the place on b, as fractions of its width and height
        CursorKind resize;
        CursorKind rotate;
        QMarginsF trim;  // taken off after clipping: left, top, right, bottom
    };
    static const ResizeKnob knobs[8] = {
        {0.0, 0.0, UpperLeftResizeCursor, UpperLeftRotateCursor, {1, 1, 0, 0}},
        {0.5, 0.0, VResizeCursor, UpperMiddleRotateCursor, {}},
        {1.0, 0.0, UpperRightResizeCursor, UpperRightRotateCursor, {0, 1, 0, 0}},
        {0.0, 0.5, HResizeCursor, MiddleLeftRotateCursor, {1, 0, 0, 0}},
        {1.0, 0.5, HResizeCursor, MiddleRightRotateCursor, {}},
        {0.0, 1.0, UpperRightResizeCursor, LowerLeftRotateCursor, {1, 0, 0, 0}},
        {0.5, 1.0, VResizeCursor, LowerMiddleRotateCursor, {}},
        {1.0, 1.0, UpperLeftResizeCursor, LowerRightRotateCursor, {}},
    };
    for (int k = 0; k < 8; ++k) {
        if (!(mask & (quint64(1) << k)))
            continue;
        const ResizeKnob &knob = knobs[k];
        const QPointF p(b.x() + knob.u * b.width(), b.y() + knob.v * b.height());
        // The rectangle turns with the graphic; the cursor does not.
        const QRectF clipped = (knobRect(p, grouped) & visible).marginsRemoved(knob.trim);
        add(clipped, cursor(m_commandKeyDown ? knob.rotate : knob.resize));
    }
}
