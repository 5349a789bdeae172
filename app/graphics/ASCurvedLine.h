#pragma once
// The free curve of a page: a chain of control points joined by cubic segments, each point with two
// handles (the in-handle shapes the segment arriving at the point, the out-handle the segment leaving
// it), open or closed. An open curve carries the line's end decorations at its two ends; the line's
// orientation and start flag mean nothing here.
//
// Storage: every point and handle is kept as a string in units of the bounds: a stored pair (u, v) is
// the page point (x + u·w, y + v·h) of the bounds (x, y, w, h). A plain change of the bounds therefore
// moves and scales the whole curve; the editing operations keep page positions fixed by refitting the
// bounds to the path afterwards and re-expressing every point in the new bounds (updateBounds), without
// undo, so only the edit itself is an undo step. The strings keep full precision (the shortest form
// that reads back to the same double), so a refit, a save or a copy never moves a point.
//   controlPoints[i]  the point string "{u, v}"
//   modifierRects[i]  "{{in.u, in.v}, {out.u, out.v}}": origin the in-handle, size pair the out-handle
//
// Selection: the indexes of the selected control points, kept ascending and without duplicates. The
// canvas deletes selected points from the highest index down and nudges each selected point once,
// both of which rely on exactly that.
//
// Operations that take page points ("convert" true for the accessors) work in unrotated page
// coordinates; the canvas turns mouse positions back into the curve's frame before calling them.
#include "ASLine.h"

#include <QList>
#include <QStringList>

class ASCurvedLine : public ASLine
{
public:
    ASCurvedLine();
    ~ASCurvedLine() override;

    QString className() const override { return QStringLiteral("ASCurvedLine"); }

    // The line's copy, then the points and handles; the selection is not copied.
    GraphicPtr copy() const override;

    // ---- Points and handles ----

    qint64 numControlPoints() const { return m_controlPoints.size(); }
    // Page coordinates when convert is true, stored units otherwise; the zero point past the end.
    QPointF controlPointAtIndex(qint64 index, bool convertToViewCoordinates) const;
    // Origin the in-handle, size pair the out-handle, each converted as a point when convert is true.
    // Past the end of the stored handles both handles are taken to lie on the point.
    QRectF modifierRectAtIndex(qint64 index, bool convertToViewCoordinates) const;
    const QStringList &controlPoints() const { return m_controlPoints; }
    const QStringList &modifierRects() const { return m_modifierRects; }
    // Replace the whole contents; no undo, no change notification.
    void setControlPoints(const QStringList &points) { m_controlPoints = points; }
    void setModifierRects(const QStringList &rects) { m_modifierRects = rects; }

    // Undoable insertion of a point and its handles given in units of the bounds; refits the bounds.
    // An index outside 0 … numControlPoints() beeps and does nothing.
    void insertControlPoint(const QPointF &point, const QRectF &modifierRect, qint64 index);
    // Appends a point at a page position with both handles on it.
    void addControlPointAndModifiersAtPoint(const QPointF &pagePoint);
    // Undoable removal; the undo puts the point and its handles back at their page positions. An index
    // outside the points is ignored. The selection is left as it is.
    void removeControlPointAndModifiersAtIndex(qint64 index);
    // Undoable moves of a point, its handles moving with it.
    void moveControlPointAtIndex(qint64 index, const QPointF &pagePoint);
    void moveControlPointAtIndex(qint64 index, double byH, double byV);
    // Undoable move of one handle (0 the in-handle, anything else the out-handle) to a page point. The
    // other handle is placed on the opposite side of the point on the same line, at the same distance
    // as the dragged one (keepSameDistance) or at its own distance, so the curve stays smooth through
    // the point. A handle dragged onto its point gives no direction: the other handle stays where it
    // is. The undo puts both handles back where they were.
    void moveModifier(qint64 modifier, qint64 index, const QPointF &pagePoint, bool keepSameDistance);

    // Records the current value for undo and stores; no comparison and no change notification: the
    // caller redraws.
    void setClosedPath(bool closed);
    bool closedPath() const { return m_closedPath; }

    // ---- Selection ----

    // Empties the selection first when clear is true; then adds index when it is 0 or more. The
    // selection stays ascending without duplicates, so adding a selected index changes nothing.
    // Index −1 with clear true deselects every point.
    void selectControlPointAtIndex(qint64 index, bool clearSelection);
    // Ascending, without duplicates; the live list.
    const QList<qint64> &selectedControlPoints() const { return m_selectedPoints; }
    bool isControlPointSelected(qint64 index) const;

    // ---- Knobs and hit-testing ----

    // The eight resize knobs and the mark that the control points are knobs too.
    quint64 knobMask() const override { return 0x4FF; }
    // The first control point whose knob square (turned with the graphic) holds the page point; −1
    // for none and for a member of a group.
    qint64 controlPointUnderPoint(const QPointF &point, double zoom = 1.0) const;
    // The selected point one of whose handles (not lying on the point itself) lies under the page
    // point, in index order, the in-handle first; −1 for none and for a member of a group.
    // isFirstModifier tells which handle was hit.
    qint64 modifierPointUnderPoint(const QPointF &point, bool *isFirstModifier, double zoom = 1.0) const;
    // A knob of a selected curve, else the area the path encloses (an open curve counted as closed
    // by a straight line); a rotated curve tests its turned bounds rectangle.
    bool hitTest(const QPointF &point, bool isSelected, double zoom = 1.0) const override;

    // The resize knobs unless a point or handle is being dragged, then the points and handles.
    void drawHandlesInView(QPainter *painter, const ASDrawContext &context) override;
    // Unselected points as modifier knobs; selected points with their handles, each handle joined to
    // its point by a faint red hairline. Nothing for a member of a group or a locked curve.
    void drawControlAndModifierPointsInView(QPainter *painter, const ASDrawContext &context);

    void setMovingBezierPoint(bool flag) { m_movingBezierPoint = flag; }
    bool movingBezierPoint() const { return m_movingBezierPoint; }
    void setIncludeModifierRectsInBounds(bool flag) { m_includeModifierRectsInBounds = flag; }
    bool includeModifierRectsInBounds() const { return m_includeModifierRectsInBounds; }

    bool isEditable() const override { return true; }
    bool canDrawFill() const override { return true; }

    // ---- Geometry ----

    // The shape contract: bezierPathForStrokeWidth() with the stroke width when stroked, else 0.
    BezierPath shapeBezierPath() const override;
    // The cubic chain through the points with line width `strokeWidth` (no inset), closed with one more
    // cubic back to the first point when the path is closed and has two points or more.
    BezierPath bezierPathForStrokeWidth(double strokeWidth) const override;
    // An open curve of two points or more: decoration 1 at the first point, decoration 2 at the last,
    // each turned by the handle next to its end (or the farther one of the end segment when that
    // handle lies on the point). Empty paths otherwise.
    void arrow1Path(BezierPath *arrow1, BezierPath *arrow2) const override;

    // Refits the bounds to the path without moving any point on the page, and without undo or change
    // notification. A curve without points keeps its bounds.
    void updateBounds();
    // Re-expresses every point and handle in units of `newBounds`, keeping their page positions.
    void updateAllPointsForNewBounds(const QRectF &newBounds);
    // The box of the path (its control points and the end handles when include is true, its exact
    // outline otherwise) and the decorations, at least 8 × 8. The bounds for a curve without points.
    QRectF bezierPathBoundsWithModifierRects(bool includeModifierRects) const;
    QRectF rotatedDrawingBounds() const override;

    // A curve of one point renders as the modifier-knob image; any other as the graphic's rendering,
    // without the end handles in its bounds.
    QImage copyToImageWithScale(double scale, double alphaScaleFactor, bool flipVertically, bool isTextBox) override;

    // Mirror the points inside the bounds. With points selected the selection is emptied and the
    // mirroring waits 0.05 s, so the canvas first redraws the curve without its point knobs.
    void flipHorizontally() override;
    void flipVertically() override;
    // Every stored u becomes 1 − u (v becomes 1 − v); no undo, mirror flags untouched.
    void doFlipHorizontally();
    void doFlipVertically();

    // ---- Property-list form ----

    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

private:
    // Page point of a stored pair in the given bounds, and the other way round. A stored value that
    // is not a finite number counts as 0; an axis of the bounds without extent gives 0.
    static QPointF pageFromUnits(const QPointF &units, const QRectF &rect);
    static QPointF unitsFromPage(const QPointF &page, const QRectF &rect);
    // Both handles of a point in page coordinates: the in-handle and the out-handle.
    void pageHandles(qint64 index, QPointF *in, QPointF *out) const;
    // Stores a point or both handles of index from page coordinates in the current bounds.
    void storePoint(qint64 index, const QPointF &pagePoint);
    void storeHandles(qint64 index, const QPointF &in, const QPointF &out);
    // Keeps one handle pair per point: pads with handles on their points, drops extra pairs.
    void matchModifierRectsToPoints();
    // Gives an axis of the bounds without extent (a damaged file, a resize to nothing) an extent, so
    // that page points can be expressed in units again; no point moves on the page.
    void ensureUsableBounds();
    // Sets new bounds and re-expresses the points in them, without undo or change notification.
    void refitBounds(const QRectF &newBounds);
    // Undoable placement of both handles of index at page offsets from their point (the undo of a
    // handle move).
    void setHandleOffsetsAtIndex(qint64 index, const QPointF &inOffset, const QPointF &outOffset);
    bool validIndex(qint64 index) const { return index >= 0 && index < numControlPoints(); }

    // Fields in their declared order.
    QStringList m_controlPoints;
    QStringList m_modifierRects;
    QList<qint64> m_selectedPoints;  // ascending, no duplicates
    bool m_closedPath = false;
    bool m_includeModifierRectsInBounds = true;
    bool m_movingBezierPoint = false;
};
