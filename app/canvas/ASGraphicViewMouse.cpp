// The canvas's front door for the mouse and the keyboard: what a press means, the drag threshold, the
// move loop with its axis lock and snapping, the hand scroll, keyboard nudging with its smart-guide
// correction, the momentary hiding of the knobs, and Esc and Return.
//
// A gesture is a MouseTracker fed by the press, move and release events: the undo group it opens at
// the press closes after the release, so a click, a drag or a rubber band is one undo step.
#include "ASGraphicView.h"

#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASGraphicViewClient.h"
#include "ASSettings.h"
#include "ASTextArea.h"
#include "Beep.h"
#include "KeyBindings.h"
#include "LocalizedString.h"
#include "MouseTracker.h"
#include "NotificationCenter.h"
#include "LayoutManager.h"
#include "ScrollView.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

const QString UndoStrings = QStringLiteral("UndoStrings");

// Strictly more than this many window points on either axis turns a press into a drag.
constexpr double DragThreshold = 3.0;
// The Shift axis lock takes hold, and lets go, at this distance from the start of the drag.
constexpr double AxisLockHysteresis = 3.0;
// How close the dragged selection must come to a line for a smart guide to catch it.
constexpr double DragGuideSensitivity = 4.0;
// Just under a point, so a nudge of one point never jumps onto the next line.
constexpr double NudgeGuideSensitivity = 0.99;

}  // namespace

QPointF ASGraphicView::eventPointToCanvas(const QPointF &pixels) const
{
    return pointFromPixels(pixels);
}

// ---- Qt events to the design's handlers

void ASGraphicView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        View::mousePressEvent(event);
        return;
    }
    clickCountedMouseDown(event, 1);
}

void ASGraphicView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        View::mouseDoubleClickEvent(event);
        return;
    }
    clickCountedMouseDown(event, 2);
}

void ASGraphicView::clickCountedMouseDown(QMouseEvent *event, int clickCount)
{
    setFocus(Qt::MouseFocusReason);
    // A press while a gesture is still under way means its release was lost: end it where the pointer
    // was last seen, so a knob drag stops its bounds manipulation and every gesture leaves its step.
    if (m_tracker) {
        std::unique_ptr<MouseTracker> tracker = std::move(m_tracker);
        tracker->mouseUp({m_currentEventPixels, m_currentModifiers});
    }
    m_currentEventPixels = event->position();
    m_currentEventGlobal = event->globalPosition();
    m_currentModifiers = event->modifiers();
    if (clickCount > 1 && !(m_windowController && m_windowController->textMode())) {
        // A double-click acts at once and never reaches the selection and tracking.
        mouseDown(event);
        return;
    }
    m_trackMode = TrackMode::Click;
    m_tracker = std::make_unique<MouseTracker>(
        undoManager(), [this](const MouseTracker::Event &e) { trackDragged(e.position, e.modifiers); },
        [this](const MouseTracker::Event &e) { trackReleased(e.position, e.modifiers); });
    mouseDown(event);
}

void ASGraphicView::mouseMoveEvent(QMouseEvent *event)
{
    m_currentEventPixels = event->position();
    m_currentEventGlobal = event->globalPosition();
    m_currentModifiers = event->modifiers();
    if (m_tracker && (event->buttons() & Qt::LeftButton)) {
        m_tracker->mouseDragged({event->position(), event->modifiers()});
        return;
    }
    // Hovering: a Command key pressed or let go while another window had the keyboard shows here.
    if (KeyBindings::commandHeld(event->modifiers()) != m_commandKeyDown) {
        m_commandKeyDown = !m_commandKeyDown;
        m_cursorRectsValid = false;
    }
    setCursorForPixels(event->position());
    View::mouseMoveEvent(event);
}

void ASGraphicView::mouseReleaseEvent(QMouseEvent *event)
{
    m_currentEventPixels = event->position();
    m_currentEventGlobal = event->globalPosition();
    m_currentModifiers = event->modifiers();
    if (event->button() == Qt::LeftButton && m_tracker) {
        // The tracker may be replaced by what its last step starts; keep it alive through the call.
        std::unique_ptr<MouseTracker> tracker = std::move(m_tracker);
        tracker->mouseUp({event->position(), event->modifiers()});
        // The gesture kept its cursor; what the pointer is over now may say otherwise.
        invalidateCursorRects();
        return;
    }
    View::mouseReleaseEvent(event);
}

void ASGraphicView::focusOutEvent(QFocusEvent *event)
{
    // A lost grab (a popup, another window) ends the gesture cleanly, keeping what it did so far.
    if (m_tracker && QApplication::mouseButtons() == Qt::NoButton) {
        std::unique_ptr<MouseTracker> tracker = std::move(m_tracker);
        tracker->mouseUp({m_currentEventPixels, m_currentModifiers});
    }
    View::focusOutEvent(event);
}

void ASGraphicView::trackDragged(const QPointF &pixels, Qt::KeyboardModifiers modifiers)
{
    m_currentEventPixels = pixels;
    m_currentModifiers = modifiers;
    switch (m_trackMode) {
    case TrackMode::Click: {
        if (!m_hasDownEvent)
            return;
        const QPointF d = pixels - m_downEventPixels;
        if (std::abs(d.x()) > DragThreshold || std::abs(d.y()) > DragThreshold) {
            if (croppingImage()) {
                dragCroppingImageOrShape(m_downEventPixels);
            } else {
                // Option (or its fallback) at the press or now: copies are dragged, the originals stay.
                if (KeyBindings::optionHeldForDrag(m_downEventModifiers | modifiers))
                    duplicateSelectionForDrag();
                startMoveTracking(m_downEventPixels);
            }
            trackDragged(pixels, modifiers);
        }
        return;
    }
    case TrackMode::CropDrag: {
        if (!m_cropDragGraphic)
            return;
        const QPointF offset = eventPointToCanvas(pixels) - m_cropDragStart;
        invalidateGraphic(m_cropDragGraphic.get());
        m_cropDragGraphic->setBounds(QRectF(m_cropDragOrigin + offset, m_cropDragGraphic->bounds().size()));
        invalidateGraphic(m_cropDragGraphic.get());
        return;
    }
    case TrackMode::Moving: {
        if (pointerLeftCanvas(pixels)) {
            // Out of the canvas the system's drag takes over, to another page or program.
            handOverDragOfSelection();
            return;
        }
        const QPointF point = eventPointToCanvas(pixels);
        const GraphicList moving = selectedGraphics(false);
        const QPointF guided = checkDynamicGuidesAtPoint(point, m_selOriginOffset, m_selBounds.size() * zoomFactor(),
                                                         DragGuideSensitivity, moving);
        performMoveLoop(guided);
        return;
    }
    case TrackMode::Rubberband:
        continueRubberband(eventPointToCanvas(pixels));
        return;
    case TrackMode::HandScroll: {
        ScrollView *scroll = enclosingScrollView();
        if (!scroll)
            return;
        // In screen points: the canvas itself moves as it scrolls.
        const QPointF d = QPointF(mapToGlobal(pixels)) - m_handPressPixels;
        const QPoint whole(int(d.x()), int(d.y()));
        if (whole == m_handLastDelta)
            return;
        m_handLastDelta = whole;
        scroll->horizontalScrollBar()->setValue(int(m_handVisibleOrigin.x()) - whole.x());
        scroll->verticalScrollBar()->setValue(int(m_handVisibleOrigin.y()) - whole.y());
        return;
    }
    case TrackMode::Knob:
        knobStep(pixels, modifiers);
        return;
    case TrackMode::ControlPoint:
    case TrackMode::ModifierPoint:
        pointStep(pixels, modifiers);
        return;
    case TrackMode::BezierTool:
        bezierToolStep(pixels);
        return;
    case TrackMode::Swallow:
        return;
    }
}

void ASGraphicView::trackReleased(const QPointF &pixels, Qt::KeyboardModifiers modifiers)
{
    trackDragged(pixels, modifiers);
    switch (m_trackMode) {
    case TrackMode::Moving:
        endMoveTracking();
        break;
    case TrackMode::Rubberband:
        endRubberband();
        break;
    case TrackMode::HandScroll:
        unsetCursor();
        break;
    case TrackMode::Knob:
        endKnobTracking();
        break;
    case TrackMode::ControlPoint:
    case TrackMode::ModifierPoint:
        endPointTracking();
        break;
    case TrackMode::BezierTool:
        endBezierToolTracking();
        break;
    case TrackMode::CropDrag:
        m_cropDragGraphic.reset();
        m_hasDownEvent = false;
        for (ASGraphicViewClient *inspector : inspectorClients(false))
            inspector->updateFromGraphicView(this);
        setUndoActionName("Move");
        break;
    case TrackMode::Click:
    case TrackMode::Swallow:
        break;
    }
    m_trackMode = TrackMode::Click;
    mouseUp(nullptr);
}

// ---- Press dispatch

void ASGraphicView::mouseDown(QMouseEvent *event)
{
    ASDocument *doc = document();
    if (m_pageIsHidden || !doc || !doc->layerAtIndexIsVisible(doc->selectedLayerIndex())) {
        m_tracker.reset();
        return;
    }
    NotificationCenter::defaultCenter().postNotification(MouseDownNotification, this);
    const QPointF point = eventPointToCanvas(event->position());
    const bool textMode = m_windowController && m_windowController->textMode();
    const bool bezierMode = m_windowController && m_windowController->bezierMode();
    if (!textMode && event->type() == QEvent::MouseButtonDblClick) {
        if (bezierMode) {
            finishEditingBezierGraphic();
            return;
        }
        const GraphicPtr g = graphicUnderPointCheckForPlaceholder(point, false);
        if (g && g->isPlaceholder() && !g->isTextBox()) {
            const QString type = g->placeholderTypeString();
            NotificationCenter::defaultCenter().postNotification(
                PlaceholderDoubleClickedNotification, this,
                {{QStringLiteral("placeholderTypeStr"), type.isNull() ? QStringLiteral("Photo") : type}});
        } else if (g && g->isEditable() && !g->isGrouped()) {
            startEditingGraphic(g.get(), event, false);
            m_hasDownEvent = false;
        } else if (g) {
            const QList<HitMenuRow> rows = buildMenuOfGraphicsUnderPoint(point);
            if (!rows.isEmpty()) {
                QMenu menu(QStringLiteral("Contextual Menu"), this);
                for (const HitMenuRow &row : rows) {
                    const int tag = row.tag;
                    menu.addAction(row.title, this, [this, tag] { hitGraphicsMenuAction(tag); });
                }
                menu.exec(event->globalPosition().toPoint());
            }
        } else if (doc->hasBackgroundPlaceholder() || !doc->backgroundImage().isNull()) {
            NotificationCenter::defaultCenter().postNotification(
                PlaceholderDoubleClickedNotification, this, {{QStringLiteral("placeholderTypeStr"), QStringLiteral("Paper")}});
        }
        return;
    }
    if (textMode) {
        ASGraphic *edited = m_editingGraphic;
        const GraphicPtr g = graphicUnderPointCheckForPlaceholder(point, false);
        if (edited && g.get() == edited) {
            // A press on the text being edited only puts the insertion point at the end of its text.
            if (auto *box = dynamic_cast<ASTextArea *>(edited))
                if (TextView *editor = box->textEditor()) {
                    const qint64 length = editor->textStorage() ? editor->textStorage()->length() : 0;
                    editor->setSelectedRange(TextRange{length, 0});
                    editor->setFocus(Qt::MouseFocusReason);
                }
            return;
        }
        endEditing();
        clearSelection();
        if (edited)
            invalidateGraphic(edited);
        NotificationCenter::defaultCenter().postNotification(StopEditingTextDuringDragNotification, this);
    } else if (bezierMode) {
        trackBezierMouseWithEvent(event->position());
        return;
    }
    selectAndTrackMouseWithEvent(event);
}

void ASGraphicView::selectAndTrackMouseWithEvent(QMouseEvent *event)
{
    if (m_spaceKeyIsDown) {
        m_spaceKeyIsDown = false;
        setCursor(Qt::ClosedHandCursor);
        handDrag(event->position());
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = KeyBindings::shiftHeld(modifiers);
    const QPointF pixels = event->position();
    const QPointF point = eventPointToCanvas(pixels);
    const GraphicPtr g = graphicUnderPointCheckForPlaceholder(point, false);
    bool wasSelected = g && graphicIsSelected(g.get());

    if (textTabUnderPoint(point))
        return;

    // A press on the image being cropped or on its frame leaves crop mode on: clearing the selection
    // would otherwise finish the crop. Any other press ends crop mode once the selection has changed.
    const GraphicPtr cropImage = croppingImage();
    const bool pressOnCrop = cropImage && g && (g == cropImage || g == croppingShape());
    if (pressOnCrop)
        m_imageGraphicForCrop.reset();
    if (!g || !graphicIsSelected(g.get()))
        if (!shift)
            clearSelection();
    if (pressOnCrop)
        m_imageGraphicForCrop = cropImage;
    else if (cropImage)
        m_imageGraphicForCrop.reset();

    if (!g) {
        m_trackMode = TrackMode::Rubberband;
        beginRubberband(point, KeyBindings::optionHeldForDrag(modifiers));
        return;
    }
    const bool locked = g->locked();
    // Grouped graphics are resized and rotated as a whole: their knobs are the group parent's.
    auto trackKnobOf = [this, &point, &pixels, modifiers](const GraphicPtr &graphic) {
        GraphicPtr target = graphic;
        if (graphic->isGrouped())
            if (GraphicPtr parent = groupParentOfGraphic(graphic.get(), true))
                target = parent;
        const KnobNumber knob = target->knobUnderPoint(point, zoomFactor());
        if (knob != 0)
            trackKnob(knob, target, pixels, modifiers);
        return knob != 0;
    };
    auto *curve = dynamic_cast<ASCurvedLine *>(g.get());
    // A handle, else a control point, of the pressed curve starts its drag; clear makes the point the
    // only selected one instead of adding it.
    auto trackCurvePoint = [this, curve, &point, &pixels](bool clear) {
        bool first = false;
        const qint64 modifier = curve->modifierPointUnderPoint(point, &first, zoomFactor());
        if (modifier >= 0) {
            trackBezierModifierPointAtIndex(modifier, first, curve, pixels);
            return true;
        }
        const qint64 index = curve->controlPointUnderPoint(point, zoomFactor());
        if (index < 0)
            return false;
        const bool pointWasSelected = curve->isControlPointSelected(index);
        curve->selectControlPointAtIndex(index, clear);
        trackBezierControlPointAtIndex(index, curve, pixels, pointWasSelected);
        return true;
    };
    if (shift) {
        if (!graphicIsSelected(g.get())) {
            selectGraphic(g);
            setUndoActionName("Selection Change");
            wasSelected = true;
        } else {
            // A locked curve's points still follow a Shift-drag; Shift adds the point to the selected ones.
            if ((curve && trackCurvePoint(false)) || trackKnobOf(g))
                return;
            deselectGraphic(g.get());
            setUndoActionName("Selection Change");
            wasSelected = false;
        }
    } else {
        if (wasSelected) {
            if ((curve && !locked && trackCurvePoint(true)) || trackKnobOf(g))
                return;
        } else {
            selectGraphic(g);
            setUndoActionName("Selection Change");
            wasSelected = true;
        }
        if (mergeFieldUnderPoint(g, point))
            return;
    }

    if (locked) {
        m_trackMode = TrackMode::Rubberband;
        beginRubberband(point, KeyBindings::optionHeldForDrag(modifiers));
    } else if (wasSelected) {
        m_hasDownEvent = true;
        m_downEventPixels = pixels;
        m_downEventModifiers = modifiers;
    } else {
        m_trackMode = TrackMode::Swallow;
    }
}

void ASGraphicView::mouseDragged(QMouseEvent *event)
{
    trackDragged(event->position(), event->modifiers());
}

void ASGraphicView::mouseUp(QMouseEvent *)
{
    m_hasDownEvent = false;
}

// ---- Dragging the selection

void ASGraphicView::startMoveTracking(const QPointF &pressPixels)
{
    m_trackMode = TrackMode::Moving;
    m_dragOriginatedInThisView = true;
    m_gvFlags.knobsHidden = true;
    for (ASGraphicViewClient *inspector : inspectorClients(false))
        inspector->orderOutForGesture();
    m_draggingGraphic = true;
    const GraphicList moving = selectedGraphics(false);
    m_selBounds = ASDocument::boundsForGraphics(moving);
    m_lastPoint = m_origPoint = eventPointToCanvas(pressPixels);
    m_selOriginOffset = m_origPoint - m_selBounds.topLeft();
    m_constrainedH = m_constrainedV = false;
    invalidateGraphics(moving);
    beginEchoingMoveToRulers(m_selBounds);
}

void ASGraphicView::endMoveTracking()
{
    // The release puts the selection on the guides it came within 4 points of.
    snapSelectionToGuides();
    resetDynamicGuides();
    stopEchoingMoveToRulers();
    m_hasDownEvent = false;
    m_dragOriginatedInThisView = false;
    m_gvFlags.knobsHidden = false;
    invalidateGraphics(selectedGraphics(false));
    for (ASGraphicViewClient *inspector : inspectorClients(false))
        inspector->updateFromGraphicView(this);
    setUndoActionName("Move");
    m_draggingGraphic = false;
}

void ASGraphicView::dragCroppingImageOrShape(const QPointF &pressPixels)
{
    const GraphicList selected = orderedSelectedGraphics();
    if (selected.isEmpty() || !croppingImage())
        return;
    m_trackMode = TrackMode::CropDrag;
    m_cropDragGraphic = selected.first();
    m_cropDragOrigin = m_cropDragGraphic->bounds().topLeft();
    m_cropDragStart = eventPointToCanvas(pressPixels);
}

void ASGraphicView::performMoveLoop(const QPointF &given)
{
    QPointF point = given;
    if (point.x() == -1.0)
        point = eventPointToCanvas(m_currentEventPixels);
    const double dx = std::abs(point.x() - m_origPoint.x());
    const double dy = std::abs(point.y() - m_origPoint.y());
    if (!KeyBindings::shiftHeld(m_currentModifiers)) {
        m_constrainedH = m_constrainedV = false;
    } else {
        if (m_constrainedH && dx < AxisLockHysteresis)
            m_constrainedH = false;
        if (m_constrainedV && dy < AxisLockHysteresis)
            m_constrainedV = false;
        if (!m_constrainedH && !m_constrainedV) {
            if (dx >= dy && dx >= AxisLockHysteresis)
                m_constrainedH = true;  // ties go to horizontal
            else if (dy > dx && dy >= AxisLockHysteresis)
                m_constrainedV = true;
        }
        if (m_constrainedH)
            point.setY(m_origPoint.y());
        else if (m_constrainedV)
            point.setX(m_origPoint.x());
    }
    // The selection's origin lands on whole steps counted from the page origin, halves rounding up.
    // A grid of no spacing (a spacing that was no number is stored as 0) snaps to whole points.
    const double step = snapsToGrid() && gridSpacing() > 0.0 ? gridSpacing() : 1.0;
    const QPointF o = m_selOriginOffset;
    const QPointF p0 = m_visiblePageRect.topLeft();
    auto snap = [step](double v, double offset, double origin) {
        return offset + origin + std::floor(0.5 + (v - offset - origin) / step) * step;
    };
    const QPointF snapped(snap(point.x(), o.x(), p0.x()), snap(point.y(), o.y(), p0.y()));
    if (snapped != m_lastPoint) {
        const QPointF delta = snapped - m_lastPoint;
        ScrollView *scroll = enclosingScrollView();
        const bool echo = scroll && scroll->rulersVisible();
        for (const GraphicPtr &g : selectedGraphics(false)) {
            invalidateGraphic(g.get());
            g->moveBy(delta);
            invalidateGraphic(g.get());
            if (echo)
                continueEchoingMoveToRulers(QRectF(snapped - m_selOriginOffset, m_selBounds.size()));
            NotificationCenter::defaultCenter().postNotification(DraggingGraphicNotification, g.get());
        }
        m_pasteCascadeDelta += delta;
    }
    m_lastPoint = snapped;
}

// ---- Hand scroll

void ASGraphicView::handDrag(const QPointF &pressPixels)
{
    m_trackMode = TrackMode::HandScroll;
    m_handPressPixels = QPointF(mapToGlobal(pressPixels));
    m_handLastDelta = QPoint();
    if (ScrollView *scroll = enclosingScrollView())
        m_handVisibleOrigin = QPointF(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
}

// ---- Nudging

double ASGraphicView::largeNudge() const
{
    const double s = gridSpacing();
    return s > 1.0 ? s : 10.0;
}

void ASGraphicView::moveSelectedGraphicsByPoint(const QPointF &d)
{
    const GraphicList moving = selectedGraphics(false);
    if (moving.isEmpty())
        return;
    UndoManager *undo = undoManager();
    // Each key press is its own step, whatever the event grouping does with neighbouring presses.
    if (undo)
        undo->beginUndoGrouping();
    hideKnobsMomentarily();
    for (const GraphicPtr &g : moving) {
        auto *curve = dynamic_cast<ASCurvedLine *>(g.get());
        if (curve && !curve->selectedControlPoints().isEmpty()) {
            const QList<qint64> points = curve->selectedControlPoints();
            for (qsizetype i = points.size() - 1; i >= 0; --i)
                curve->moveControlPointAtIndex(points.at(i), d.x(), d.y());
        } else {
            g->moveBy(d);
        }
    }
    const QRectF b = ASDocument::boundsForGraphics(moving);
    const QPointF p = checkDynamicGuidesAtPoint(b.topLeft(), QPointF(0, 0), b.size() * zoomFactor(),
                                                NudgeGuideSensitivity, moving);
    QPointF c = p - b.topLeft();
    if (!(std::abs(c.x()) < 1.0))
        c.setX(0.0);
    if (!(std::abs(c.y()) < 1.0))
        c.setY(0.0);
    if (c.x() != 0.0 || c.y() != 0.0)
        for (const GraphicPtr &g : moving)
            g->moveBy(c);
    if (ASSettings::DrawDynamicGuides.value()) {
        if (!m_hideDynamicGuidesTimer) {
            m_hideDynamicGuidesTimer = new QTimer(this);
            m_hideDynamicGuidesTimer->setSingleShot(true);
            connect(m_hideDynamicGuidesTimer, &QTimer::timeout, this, [this] { resetDynamicGuides(); });
        }
        m_hideDynamicGuidesTimer->start(150);
    }
    setUndoActionName("Nudge");
    if (undo)
        undo->endUndoGrouping();
}

void ASGraphicView::hideKnobsMomentarily()
{
    if (!m_unhideKnobsTimer) {
        m_unhideKnobsTimer = new QTimer(this);
        m_unhideKnobsTimer->setSingleShot(true);
        connect(m_unhideKnobsTimer, &QTimer::timeout, this, [this] { unhideKnobs(); });
    }
    // Restarting it: the knobs come back half a second after the last nudge.
    m_unhideKnobsTimer->start(500);
    m_gvFlags.knobsHidden = true;
    invalidateGraphics(selectedGraphics(false));
    for (ASGraphicViewClient *inspector : inspectorClients(false))
        inspector->orderOutForGesture();
}

void ASGraphicView::unhideKnobs()
{
    m_gvFlags.knobsHidden = false;
    invalidateGraphics(selectedGraphics(false));
    if (m_unhideKnobsTimer)
        m_unhideKnobsTimer->stop();
    for (ASGraphicViewClient *inspector : inspectorClients(false))
        inspector->updateFromGraphicView(this);
}

// ---- Keys

namespace {

// The modifier a modifier key stands for, or none for any other key.
Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

}  // namespace

void ASGraphicView::keyPressEvent(QKeyEvent *event)
{
    // The event's modifiers may or may not include the key itself; what is held after it is what counts.
    if (const Qt::KeyboardModifier modifier = modifierOfKey(event->key()); modifier != Qt::NoModifier) {
        flagsChanged(event->modifiers() | modifier);
        return;
    }
    if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (!event->isAutoRepeat()) {
            m_spaceKeyIsDown = true;
            invalidateCursorRects();
        }
        return;
    }
    if (event->key() == Qt::Key_Escape && m_tracker) {
        std::unique_ptr<MouseTracker> tracker = std::move(m_tracker);
        tracker->mouseUp({m_currentEventPixels, m_currentModifiers});
    }
    if (!performKeyAction(KeyBindings::actionForEvent(*event)) && !typeKeyOnCanvas(event))
        View::keyPressEvent(event);
}

void ASGraphicView::keyReleaseEvent(QKeyEvent *event)
{
    if (const Qt::KeyboardModifier modifier = modifierOfKey(event->key()); modifier != Qt::NoModifier) {
        flagsChanged(event->modifiers() & ~modifier);
        return;
    }
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_spaceKeyIsDown = false;
        invalidateCursorRects();
        return;
    }
    View::keyReleaseEvent(event);
}

namespace {

using CanvasCommand = void (ASGraphicView::*)(QObject *);

// Every command of the canvas under the action name the key bindings, menus and toolbar use.
const QHash<QString, CanvasCommand> &canvasCommands()
{
    static const QHash<QString, CanvasCommand> commands{
        {QStringLiteral("moveLeft:"), &ASGraphicView::moveLeft},
        {QStringLiteral("moveRight:"), &ASGraphicView::moveRight},
        {QStringLiteral("moveUp:"), &ASGraphicView::moveUp},
        {QStringLiteral("moveDown:"), &ASGraphicView::moveDown},
        {QStringLiteral("moveLeftAndModifySelection:"), &ASGraphicView::moveLeftAndModifySelection},
        {QStringLiteral("moveRightAndModifySelection:"), &ASGraphicView::moveRightAndModifySelection},
        {QStringLiteral("moveUpAndModifySelection:"), &ASGraphicView::moveUpAndModifySelection},
        {QStringLiteral("moveDownAndModifySelection:"), &ASGraphicView::moveDownAndModifySelection},
        {QStringLiteral("cancelOperation:"), &ASGraphicView::cancelOperation},
        {QStringLiteral("insertNewline:"), &ASGraphicView::insertNewline},
        {QStringLiteral("deleteBackward:"), &ASGraphicView::deleteSelection},
        {QStringLiteral("deleteForward:"), &ASGraphicView::deleteSelection},
        {QStringLiteral("delete:"), &ASGraphicView::deleteSelection},
        {QStringLiteral("selectAll:"), &ASGraphicView::selectAll},
        {QStringLiteral("deselectAll:"), &ASGraphicView::deselectAll},
        {QStringLiteral("lock:"), &ASGraphicView::lock},
        {QStringLiteral("unlock:"), &ASGraphicView::unlock},
        {QStringLiteral("group:"), &ASGraphicView::group},
        {QStringLiteral("ungroup:"), &ASGraphicView::ungroup},
        {QStringLiteral("bringForward:"), &ASGraphicView::bringForward},
        {QStringLiteral("sendBackward:"), &ASGraphicView::sendBackward},
        {QStringLiteral("bringToFront:"), &ASGraphicView::bringToFront},
        {QStringLiteral("sendToBack:"), &ASGraphicView::sendToBack},
        {QStringLiteral("alignLeftEdges:"), &ASGraphicView::alignLeftEdges},
        {QStringLiteral("alignRightEdges:"), &ASGraphicView::alignRightEdges},
        {QStringLiteral("alignTopEdges:"), &ASGraphicView::alignTopEdges},
        {QStringLiteral("alignBottomEdges:"), &ASGraphicView::alignBottomEdges},
        {QStringLiteral("alignHorizontalCenters:"), &ASGraphicView::alignHorizontalCenters},
        {QStringLiteral("alignVerticalCenters:"), &ASGraphicView::alignVerticalCenters},
        {QStringLiteral("makeSameWidth:"), &ASGraphicView::makeSameWidth},
        {QStringLiteral("makeSameHeight:"), &ASGraphicView::makeSameHeight},
        {QStringLiteral("makeNaturalSize:"), &ASGraphicView::makeNaturalSize},
        {QStringLiteral("distributeEvenly:"), &ASGraphicView::distributeEvenly},
        {QStringLiteral("trimToPageAction:"), &ASGraphicView::trimToPageAction},
        {QStringLiteral("defineAsPlaceholder:"), &ASGraphicView::defineAsPlaceholder},
        {QStringLiteral("editPlaceholderSettings:"), &ASGraphicView::editPlaceholderSettings},
        {QStringLiteral("copy:"), &ASGraphicView::copy},
        {QStringLiteral("cut:"), &ASGraphicView::cut},
        {QStringLiteral("paste:"), &ASGraphicView::paste},
        {QStringLiteral("duplicate:"), &ASGraphicView::duplicate},
        // Crop and mask mode (ASGraphicViewCrop.cpp).
        {QStringLiteral("cropUncrop:"), &ASGraphicView::cropUncrop},
        {QStringLiteral("cropWithShape:"), &ASGraphicView::cropWithShape},
        {QStringLiteral("maskImage:"), &ASGraphicView::maskImage},
        {QStringLiteral("addTextToShape:"), &ASGraphicView::addTextToShape},
    };
    return commands;
}

}  // namespace

bool ASGraphicView::hasAction(const QString &action)
{
    return canvasCommands().contains(action) || isTextEditorAction(action);
}

bool ASGraphicView::performAction(const QString &action, QObject *sender)
{
    if (performTextEditorAction(action))
        return true;
    const auto it = canvasCommands().constFind(action);
    if (it == canvasCommands().constEnd())
        return false;
    // Asked again as the command fires: a key reaches here without any menu being opened, and a
    // refused command must leave no step.
    if (!validateMenuItem(action).enabled) {
        Beep();
        return true;
    }
    (this->*it.value())(sender);
    return true;
}

bool ASGraphicView::performKeyAction(const QString &action)
{
    return performAction(action, nullptr);
}

void ASGraphicView::cancelOperation(QObject *)
{
    if (m_recropping) {
        // Cancelling a re-crop puts back the crop it started from: finish it, then take back that step
        // and, when finishing left some other step on top, the one below it too.
        finishCroppingImage();
        if (UndoManager *undo = undoManager()) {
            const QString name = undo->undoActionName();
            undo->undo();
            if (name != LocalizedString(QStringLiteral("Crop"), UndoStrings))
                undo->undo();
        }
    } else if (croppingImage()) {
        cancelCrop();
    }
    if (m_windowController && m_windowController->bezierMode())
        finishEditingBezierGraphic();
}

void ASGraphicView::insertNewline(QObject *)
{
    if (croppingImage())
        finishCroppingImage();
}

void ASGraphicView::setImageGraphicForCrop(const GraphicPtr &image, const GraphicPtr &shape, qint64 shapeFillType,
                                           bool usingShapeOrText)
{
    if (UndoManager *undo = undoManager()) {
        QPointer<ASGraphicView> self(this);
        const GraphicPtr oldImage = croppingImage();
        const GraphicPtr oldShape = croppingShape();
        const qint64 oldFill = m_origShapeGraphicForCropFillType;
        const bool oldFlag = m_croppingWithShapeOrText;
        undo->registerUndo(this, [self, oldImage, oldShape, oldFill, oldFlag] {
            if (self)
                self->setImageGraphicForCrop(oldImage, oldShape, oldFill, oldFlag);
        });
    }
    m_imageGraphicForCrop = image;
    m_shapeGraphicForCrop = shape;
    m_origShapeGraphicForCropFillType = shapeFillType;
    m_croppingWithShapeOrText = usingShapeOrText;
    if (m_windowController)
        m_windowController->cropModeChanged();
}
