// Curves point by point: the bezier tool's presses (each adds a point, a drag pulls out its handle, a
// press on the first point closes the path), the drags of a selected curve's control points and
// handles, and the end of drawing. Each drag is a mode of the press's gesture, so it is one undo step.
#include "ASGraphicView.h"

#include "ASBezierStatusWindow.h"
#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphicViewClient.h"
#include "KeyBindings.h"
#include "UndoManager.h"

#include <cmath>

namespace {

// The bezier tool pulls a handle only once the pointer is this far from the press (canvas points).
constexpr double BezierToolThreshold = 2.0;
// A control point follows the pointer once it is this far from the press, in screen points.
constexpr double ControlPointThreshold = 3.0;
constexpr double ControlPointGuideSensitivity = 4.0;

// Shift keeps a point on one axis: it moves horizontally only when it has gone further across than
// down, otherwise (ties too) vertically only.
QPointF lockToAxis(QPointF q, const QPointF &p0)
{
    if (std::abs(q.x() - p0.x()) > std::abs(q.y() - p0.y()))
        q.setY(p0.y());
    else
        q.setX(p0.x());
    return q;
}

}  // namespace

void ASGraphicView::trackBezierMouseWithEvent(const QPointF &pressPixels)
{
    ASCurvedLine *c = m_editingBezierGraphic;
    if (!c)
        return;
    const QPointF p = eventPointToCanvas(pressPixels);
    const qint64 n = c->numControlPoints();
    const qint64 h = c->controlPointUnderPoint(p, zoomFactor());
    if (h == 0 && n >= 2) {
        c->setClosedPath(true);
    } else if (h == -1) {
        c->addControlPointAndModifiersAtPoint(p);
        c->selectControlPointAtIndex(c->numControlPoints() - 1, true);
    }
    invalidateGraphic(c);
    auto drag = std::make_unique<PointDrag>();
    drag->curve = c->shared_from_this();
    drag->pressPoint = p;
    m_pointDrag = std::move(drag);
    m_trackMode = TrackMode::BezierTool;
}

void ASGraphicView::bezierToolStep(const QPointF &pixels)
{
    if (!m_pointDrag)
        return;
    PointDrag &d = *m_pointDrag;
    auto *c = static_cast<ASCurvedLine *>(d.curve.get());
    const QPointF q = eventPointToCanvas(pixels);
    if (!d.moved && std::abs(q.x() - d.pressPoint.x()) <= BezierToolThreshold
        && std::abs(q.y() - d.pressPoint.y()) <= BezierToolThreshold)
        return;
    d.moved = true;
    const qint64 count = c->numControlPoints();
    if (count == 0)
        return;
    invalidateGraphic(c);
    if (!c->closedPath()) {
        c->moveModifier(1, count - 1, q, true);
    } else {
        c->selectControlPointAtIndex(0, true);
        const QRectF handles = c->modifierRectAtIndex(0, true);
        // A second handle still on the point gives the first handle no partner to keep in line.
        if (QPointF(handles.width(), handles.height()) == c->controlPointAtIndex(0, true))
            c->moveModifier(0, 0, q, false);
        else
            c->moveModifier(1, 0, q, true);
    }
    invalidateGraphic(c);
}

void ASGraphicView::endBezierToolTracking()
{
    if (!m_pointDrag)
        return;
    const std::unique_ptr<PointDrag> drag = std::move(m_pointDrag);
    auto *c = static_cast<ASCurvedLine *>(drag->curve.get());
    if (c->closedPath()) {
        c->selectControlPointAtIndex(-1, true);
        selectGraphic(drag->curve);
        setNeedsDisplayInRect(c->bezierPathBoundsWithModifierRects(true));
        if (m_windowController)
            m_windowController->setBezierMode(false);
    }
    setUndoActionName("Add Point");
}

void ASGraphicView::trackBezierControlPointAtIndex(qint64 index, ASCurvedLine *curve, const QPointF &pressPixels,
                                                   bool wasSelected)
{
    (void)wasSelected;  // the drag is the same for a point that was selected before the press
    beginPointDrag(TrackMode::ControlPoint, curve, index, false, pressPixels);
}

void ASGraphicView::trackBezierModifierPointAtIndex(qint64 index, bool isFirstModifier, ASCurvedLine *curve,
                                                    const QPointF &pressPixels)
{
    beginPointDrag(TrackMode::ModifierPoint, curve, index, isFirstModifier, pressPixels);
}

void ASGraphicView::beginPointDrag(TrackMode mode, ASCurvedLine *curve, qint64 index, bool firstModifier,
                                   const QPointF &pressPixels)
{
    if (!curve)
        return;
    for (ASGraphicViewClient *inspector : inspectorClients(false))
        inspector->orderOutForGesture();
    auto drag = std::make_unique<PointDrag>();
    drag->curve = curve->shared_from_this();
    drag->index = index;
    drag->firstModifier = firstModifier;
    drag->pressPoint = eventPointToCanvas(pressPixels);
    // The curve shows its points and handles instead of its knobs while one of them is dragged.
    curve->setMovingBezierPoint(true);
    m_pointDrag = std::move(drag);
    m_trackMode = mode;
}

void ASGraphicView::pointStep(const QPointF &pixels, Qt::KeyboardModifiers modifiers)
{
    if (!m_pointDrag)
        return;
    PointDrag &d = *m_pointDrag;
    auto *c = static_cast<ASCurvedLine *>(d.curve.get());
    QPointF q = eventPointToCanvas(pixels);
    invalidateGraphic(c);
    if (KeyBindings::shiftHeld(modifiers))
        q = lockToAxis(q, d.pressPoint);
    if (m_trackMode == TrackMode::ModifierPoint) {
        c->moveModifier(d.firstModifier ? 0 : 1, d.index, c->unrotatedPoint(q, false), false);
        d.moved = true;
    } else {
        const double t = ControlPointThreshold / zoomFactor();
        if (!d.moved && std::abs(q.x() - d.pressPoint.x()) <= t && std::abs(q.y() - d.pressPoint.y()) <= t)
            return;
        d.moved = true;
        if (c->rotation() == 0.0)
            q = checkBezierGuidesAtPoint(q, ControlPointGuideSensitivity, c, d.index);
        c->moveControlPointAtIndex(d.index, c->unrotatedPoint(q, false));
    }
    invalidateGraphic(c);
}

void ASGraphicView::endPointTracking()
{
    if (!m_pointDrag)
        return;
    const std::unique_ptr<PointDrag> drag = std::move(m_pointDrag);
    auto *c = static_cast<ASCurvedLine *>(drag->curve.get());
    const bool controlPoint = m_trackMode == TrackMode::ControlPoint;
    c->setMovingBezierPoint(false);
    invalidateGraphic(c);
    if (controlPoint)
        resetDynamicGuides();
    for (ASGraphicViewClient *inspector : inspectorClients(false))
        inspector->updateFromGraphicView(this);
    if (drag->moved || !controlPoint)
        setUndoActionName("Move");
}

void ASGraphicView::finishEditingBezierGraphic()
{
    if (ASCurvedLine *c = m_editingBezierGraphic) {
        c->selectControlPointAtIndex(-1, true);
        if (c->numControlPoints() > 1) {
            selectGraphic(c->shared_from_this());
            setNeedsDisplayInRect(c->bezierPathBoundsWithModifierRects(true));
        } else if (UndoManager *undo = undoManager()) {
            // A curve of one point is no curve: its last step goes, and nothing is left to redo.
            undo->disableUndoRegistration();
            undo->undo();
            undo->enableUndoRegistration();
        }
    }
    if (m_windowController)
        m_windowController->setBezierMode(false);
}

// ---- The status panel

QRectF ASGraphicView::bezierStatusWindowFrame(const QRectF &v, const QSizeF &windowSize, double zoom, double curveTop)
{
    const double z = zoom > 0.0 ? zoom : 1.0;
    const QSizeF w(windowSize.width() / z, windowSize.height() / z);
    const double x = v.x() + (v.width() - w.width()) / 2.0;
    // The panel's lower edge: the bottom of the visible area for a curve that starts in its upper
    // half, else just one panel height below its top, so the panel's top meets the top.
    const double lowerEdge = v.y() + v.height() / 2.0 > curveTop ? v.y() + v.height() : v.y() + w.height();
    return QRectF(QPointF(x, lowerEdge - w.height()), w);
}

void ASGraphicView::showBezierStatusWindow()
{
    ASCurvedLine *curve = m_editingBezierGraphic;
    ASBezierStatusWindow *status = ASBezierStatusController::current().windowMadeOnFirstUse();
    if (!curve || !status)
        return;
    const QRectF frame = bezierStatusWindowFrame(visibleRect(), QSizeF(status->frameSize()), zoomFactor(), curve->bounds().y());
    status->showAtTopLeft(mapToGlobal(rectToPixels(frame).topLeft().toPoint()));
}

