// The curve's path and end decorations, the bounds derived from them, the knobs of its points and
// handles, the hit test, the drawing of points and handles, and rendering the curve on its own.
#include "ASCurvedLine.h"

#include "ASApplicationContext.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "PathGeometry.h"

#include <QColor>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double KnobHalfSize = 4.0;
constexpr double KnobSlop = 1.0;
constexpr double MinimumFittedExtent = 8.0;

// Left and top edges inside, right and bottom outside, like every knob square.
bool squareContains(const QPointF &centre, double half, const QPointF &point)
{
    return point.x() >= centre.x() - half && point.x() < centre.x() + half && point.y() >= centre.y() - half
        && point.y() < centre.y() + half;
}

}  // namespace

// ---- Path ----

BezierPath ASCurvedLine::shapeBezierPath() const
{
    return bezierPathForStrokeWidth(outlineStrokeWidth());
}

BezierPath ASCurvedLine::bezierPathForStrokeWidth(double strokeWidth) const
{
    BezierPath path;
    const qint64 n = numControlPoints();
    QPointF firstPoint, firstIn, previousOut;
    for (qint64 i = 0; i < n; ++i) {
        const QPointF point = controlPointAtIndex(i, true);
        QPointF in, out;
        pageHandles(i, &in, &out);
        if (i == 0) {
            path.moveTo(point);
            firstPoint = point;
            firstIn = in;
        } else {
            path.curveTo(point, previousOut, in);
            if (i == n - 1 && m_closedPath) {
                path.curveTo(firstPoint, out, firstIn);
                path.closePath();
            }
        }
        previousOut = out;
    }
    applyStrokeStyle(path);
    path.setLineWidth(strokeWidth);
    return path;
}

void ASCurvedLine::arrow1Path(BezierPath *arrow1, BezierPath *arrow2) const
{
    if (arrow1)
        *arrow1 = BezierPath();
    if (arrow2)
        *arrow2 = BezierPath();
    const qint64 n = numControlPoints();
    if (m_closedPath || n < 2 || (arrow1Type() == 0 && arrow2Type() == 0))
        return;

    const auto decoration = [this](const QPointF &at, const QPointF &from, qint64 type, double size) {
        BezierPath path = arrowPathForPoint(at, from, type, arrowPointSize(size), false);
        if (!path.isEmpty())
            path.setLineWidth(strokeLineWidth());
        return path;
    };
    // Each decoration follows its end segment: the handle next to its end, or, when that handle lies
    // on the end point, the segment's other control point.
    if (arrow1) {
        const QPointF first = controlPointAtIndex(0, true);
        QPointF in, out;
        pageHandles(0, &in, &out);
        QPointF from = out;
        if (from == first)
            pageHandles(1, &from, &out);
        *arrow1 = decoration(first, from, arrow1Type(), arrow1Size());
    }
    if (arrow2) {
        const QPointF last = controlPointAtIndex(n - 1, true);
        QPointF in, out;
        pageHandles(n - 1, &in, &out);
        QPointF from = in;
        if (from == last)
            pageHandles(n - 2, &in, &from);
        *arrow2 = decoration(last, from, arrow2Type(), arrow2Size());
    }
}

// ---- Bounds ----

QRectF ASCurvedLine::bezierPathBoundsWithModifierRects(bool includeModifierRects) const
{
    const qint64 n = numControlPoints();
    if (n == 0)
        return bounds();
    const BezierPath path = shapeBezierPath();
    BezierPath arrow1, arrow2;
    arrow1Path(&arrow1, &arrow2);

    std::optional<QRectF> box;
    if (n == 1)
        includeInBox(box, controlPointAtIndex(0, true));
    else
        includeInBox(box, includeModifierRects ? path.controlPointBounds() : path.bounds());
    for (const BezierPath *decoration : {&arrow1, &arrow2}) {
        if (!decoration->isEmpty())
            includeInBox(box, decoration->bounds());
    }
    // Never smaller than 8 × 8, so that the units of the bounds stay finite; the origin stays.
    QRectF rect = *box;
    if (rect.width() < MinimumFittedExtent)
        rect.setWidth(MinimumFittedExtent);
    if (rect.height() < MinimumFittedExtent)
        rect.setHeight(MinimumFittedExtent);

    if (includeModifierRects) {
        std::optional<QRectF> withHandles = rect;
        for (const qint64 i : {qint64(0), n - 1}) {
            QPointF in, out;
            pageHandles(i, &in, &out);
            includeInBox(withHandles, in);
            includeInBox(withHandles, out);
        }
        rect = *withHandles;
    }
    return rect;
}

QRectF ASCurvedLine::rotatedDrawingBounds() const
{
    const QRectF rect = bezierPathBoundsWithModifierRects(m_includeModifierRectsInBounds);
    const double turn = rotation() + groupRotation();
    if (turn == 0.0)
        return rect;
    QTransform transform;
    transform.translate(rect.center().x(), rect.center().y());
    transform.rotate(turn);
    transform.translate(-rect.center().x(), -rect.center().y());
    return transform.mapRect(rect);
}

// ---- Knobs and hit-testing ----

qint64 ASCurvedLine::controlPointUnderPoint(const QPointF &point, double viewZoom) const
{
    if (isGrouped())
        return -1;
    const double zoom = usableZoom(viewZoom);
    const double half = (KnobHalfSize + KnobSlop) / zoom;
    for (qint64 i = 0; i < numControlPoints(); ++i) {
        if (squareContains(rotatedPoint(controlPointAtIndex(i, true), false), half, point))
            return i;
    }
    return -1;
}

qint64 ASCurvedLine::modifierPointUnderPoint(const QPointF &point, bool *isFirstModifier, double viewZoom) const
{
    if (isGrouped())
        return -1;
    const double zoom = usableZoom(viewZoom);
    const double half = (KnobHalfSize + KnobSlop) / zoom;
    for (const qint64 index : m_selectedPoints) {
        // The selection is not trimmed when points go; an index past the end has no handles.
        if (!validIndex(index))
            continue;
        const QPointF at = controlPointAtIndex(index, true);
        QPointF in, out;
        pageHandles(index, &in, &out);
        if (in != at && squareContains(rotatedPoint(in, false), half, point)) {
            if (isFirstModifier)
                *isFirstModifier = true;
            return index;
        }
        if (out != at && squareContains(rotatedPoint(out, false), half, point)) {
            if (isFirstModifier)
                *isFirstModifier = false;
            return index;
        }
    }
    return -1;
}

bool ASCurvedLine::hitTest(const QPointF &point, bool isSelected, double zoom) const
{
    if (isSelected && knobUnderPoint(point, zoom) != 0)
        return true;
    const bool turned = rotation() != 0.0 || groupRotation() != 0.0;
    if (turned && beyondTurnedReach(bounds(), point))
        return false;
    // Kept until the curve changes. The key holds the stored points and handles themselves (hashed),
    // as they may be set whole without a change being announced.
    const std::array<double, 8> detail = {double(m_closedPath), double(m_controlPoints.size()),
                                          double(m_modifierRects.size()), double(qHash(m_controlPoints)),
                                          double(qHash(m_modifierRects))};
    const HitOutline *kept = keptHitOutline(detail);
    if (!kept)
        kept = &keepHitOutline(turned ? rotatedPathFromRect(bounds()) : shapeBezierPath(), {}, {}, detail);
    return kept->outline.containsPoint(point);
}

// ---- Drawing points and handles ----

void ASCurvedLine::drawHandlesInView(QPainter *painter, const ASDrawContext &context)
{
    if (!painter)
        return;
    if (!m_movingBezierPoint)
        ASLine::drawHandlesInView(painter, context);
    // A page preview shows no knobs of any kind.
    if (isGrouped() || manipulatingBounds() || context.isPreview())
        return;
    drawControlAndModifierPointsInView(painter, context);
}

void ASCurvedLine::drawControlAndModifierPointsInView(QPainter *painter, const ASDrawContext &context)
{
    if (!painter || isGrouped() || locked())
        return;
    const double zoom = context.usableZoom();
    const double offset = KnobHalfSize / zoom;
    const QImage pointKnob = NamedImage::image(QStringLiteral("Knob2"));
    const QImage handleKnob = NamedImage::image(QStringLiteral("Knob3"));
    const QColor hairline = QColor::fromRgbF(1.0f, 0.0f, 0.0f, 0.4f);
    // Images are placed by their lower-left corner, offset in screen points so they centre on the spot.
    const auto centredAt = [offset](const QPointF &spot) { return QPointF(spot.x() - offset, spot.y() + offset); };

    for (qint64 i = 0; i < numControlPoints(); ++i) {
        const QPointF at = controlPointAtIndex(i, true);
        const QPointF turnedPoint = rotatedPoint(at, false);
        if (!isControlPointSelected(i)) {
            drawModifierHandleAtPoint(painter, turnedPoint, context);
            continue;
        }
        QPointF in, out;
        pageHandles(i, &in, &out);
        for (const QPointF &handle : {in, out}) {
            if (handle == at)
                continue;
            const QPointF turnedHandle = rotatedPoint(handle, false);
            BezierPath line = BezierPath::line(turnedPoint, turnedHandle);
            line.setLineWidth(0.0);
            line.stroke(painter, hairline);
            ImageDrawing::compositeToPoint(painter, handleKnob, centredAt(turnedHandle));
        }
        ImageDrawing::compositeToPoint(painter, pointKnob, centredAt(turnedPoint));
    }
}

// ---- Rendering on its own ----

QImage ASCurvedLine::copyToImageWithScale(double scale, double alphaScaleFactor, bool flipVertically, bool isTextBox)
{
    // Rendered pictures are cut to the curve itself, not to handles pulled out at its ends.
    m_includeModifierRectsInBounds = false;
    // A selection would make the flip below wait for the canvas, after the picture is taken.
    if (flipVertically)
        m_selectedPoints.clear();
    QImage image;
    if (numControlPoints() == 1)
        image = NamedImage::image(QStringLiteral("Knob1"));
    else
        image = ASLine::copyToImageWithScale(scale, alphaScaleFactor, flipVertically, isTextBox);
    m_includeModifierRectsInBounds = true;
    // A QImage carries no flipped flag: its rows already run top to bottom, the way the page does.
    return image;
}
