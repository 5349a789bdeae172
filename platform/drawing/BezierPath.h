#pragma once
// A vector path with its stroke attributes: the outline type every shape, line and curve hands to the
// drawing, the hit-testing and the text along a shape.
//
// The path keeps its own list of elements (move, line, cubic curve, close) because the geometry walks
// elements and control points; a QPainterPath is made from it on demand and cached until the next
// change of the elements.
//
// Conventions:
// - Page coordinates: y points down. An angle θ names the point (cx + r·cos θ, cy + r·sin θ), so θ
//   grows clockwise on the screen and −90° is straight up.
// - Every subpath starts with an explicit move: a line or curve appended after a close first moves to
//   the start of the closed subpath, and one appended to an empty path first moves to (0, 0), the
//   origin the length measure starts from. After a close the current point is the subpath's start.
// - Line width 0 is the thinnest line the device shows: a cosmetic one-device-pixel hairline. Its dash
//   lengths are then device pixels too; for any other width they are in path units, as given.
// - The default winding rule is non-zero, so a self-crossing outline (the star) is filled solid and
//   hit-tests inside its middle; even-odd leaves the middle empty.
// - A path is a value: copies are independent. The caches make a const path unsafe to share between
//   threads while they are being filled; the drawing and hit-testing run on the main thread.
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <array>
#include <optional>

class QPainter;
class QPen;
class QBrush;
class QTransform;

class BezierPath
{
public:
    enum class ElementType { MoveTo, LineTo, CurveTo, ClosePath };
    // MoveTo and LineTo use points[0]; CurveTo holds control point 1, control point 2 and the end point
    // in that order; ClosePath uses none.
    struct Element
    {
        ElementType type = ElementType::MoveTo;
        std::array<QPointF, 3> points{};
        QPointF endPoint() const { return type == ElementType::CurveTo ? points[2] : points[0]; }
        bool operator==(const Element &) const = default;
    };
    enum class LineCap { Butt, Round, Square };
    enum class LineJoin { Miter, Round, Bevel };
    enum class WindingRule { NonZero, EvenOdd };

    BezierPath() = default;

    // Whole shapes, each a closed subpath.
    static BezierPath rect(const QRectF &rect);
    static BezierPath ovalInRect(const QRectF &rect);
    static BezierPath roundedRect(const QRectF &rect, qreal xRadius, qreal yRadius);
    static BezierPath line(const QPointF &from, const QPointF &to);

    // --- Building -----------------------------------------------------------------------------
    void moveTo(const QPointF &point);
    void lineTo(const QPointF &point);
    void curveTo(const QPointF &endPoint, const QPointF &controlPoint1, const QPointF &controlPoint2);
    void closePath();
    // Relative to the current point ((0, 0) on an empty path).
    void relativeMoveTo(const QPointF &offset);
    void relativeLineTo(const QPointF &offset);
    void relativeCurveTo(const QPointF &endOffset, const QPointF &control1Offset, const QPointF &control2Offset);

    // Rectangle: top-left, top-right, bottom-right, bottom-left, closed (clockwise on the screen). The
    // numbers are used as they are; a negative size is not normalised.
    void appendRect(const QRectF &rect);
    // Oval: four curves from the right-hand middle point, clockwise on the screen, closed.
    void appendOvalInRect(const QRectF &rect);
    // Rounded rectangle with elliptical corners, from the top edge, clockwise on the screen. Each radius
    // is limited to half of its own side (x to the width, y to the height); 0 gives a plain rectangle.
    void appendRoundedRect(const QRectF &rect, qreal xRadius, qreal yRadius);
    // Circular arc about center from startAngle to endAngle (degrees, page angles as above). With
    // clockwise false the angle increases from start to end, which turns CLOCKWISE on the y-down
    // screen; with clockwise true it decreases. (The flag is named in the y-up sense of the angles:
    // "clockwise" there means decreasing angle.) The sweep is end − start brought into [0, 360] for
    // increasing and [−360, 0] for decreasing angles, so 0 to 360 is a full circle and 0 to 298 with
    // clockwise true sweeps −62°. The arc is joined to the current point by a straight line, or
    // starts the path with a move when it is empty; no line is added when the current point already
    // is the arc's start.
    void appendArc(const QPointF &center, qreal radius, qreal startAngle, qreal endAngle, bool clockwise = false);
    // Tangent arc: the arc of `radius` tangent to the line from the current point to `corner` and to the
    // line from `corner` to `towards`, joined to the current point by a straight line when that is not
    // the first tangent point. When the three points are in line, a point coincides or the radius is
    // not positive, a straight line to `corner` is appended instead. On an empty path it moves to
    // `corner`. The current point ends on the second tangent point.
    void appendArcFromPoint(const QPointF &corner, const QPointF &towards, qreal radius);
    // Appends the other path's elements (its attributes are not taken). A leading move of `other` starts
    // a new subpath as usual.
    void appendBezierPath(const BezierPath &other);
    void appendPolygon(const QList<QPointF> &points, bool close = true);
    void removeAllPoints();

    // --- Elements -----------------------------------------------------------------------------
    bool isEmpty() const { return m_elements.isEmpty(); }
    int elementCount() const { return int(m_elements.size()); }
    // Out of range answers a MoveTo to (0, 0).
    Element elementAt(int index) const;
    const QList<Element> &elements() const { return m_elements; }
    // Replaces the points of one element (its type stays); out of range does nothing.
    void setAssociatedPoints(int index, const std::array<QPointF, 3> &points);
    // The end of the last element; after a close the start of that subpath; (0, 0) when empty.
    QPointF currentPoint() const;

    // --- Stroke and fill attributes -------------------------------------------------------------
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);  // negative widths are taken as 0
    LineCap lineCapStyle() const { return m_lineCap; }
    void setLineCapStyle(LineCap cap);
    LineJoin lineJoinStyle() const { return m_lineJoin; }
    void setLineJoinStyle(LineJoin join);
    qreal miterLimit() const { return m_miterLimit; }
    void setMiterLimit(qreal limit);
    WindingRule windingRule() const { return m_windingRule; }
    void setWindingRule(WindingRule rule);
    // Maximum distance of a flattened curve from the true one; used by flattened().
    qreal flatness() const { return m_flatness; }
    void setFlatness(qreal flatness);
    // Dash lengths (on, off, on, …) in path units and the distance into the pattern at which the
    // stroke starts. A count of 0 or a pattern whose lengths add up to nothing is a solid line;
    // negative lengths count as 0. Only `count` entries of `pattern` are read.
    void setLineDash(const qreal *pattern, int count, qreal phase);
    void setLineDash(const QList<qreal> &pattern, qreal phase = 0);
    const QList<qreal> &lineDash() const { return m_dash; }
    qreal lineDashPhase() const { return m_dashPhase; }
    bool isDashed() const;

    // --- Geometry -------------------------------------------------------------------------------
    // Tight bounds of the drawn outline (curve extrema, not control points); a null rect when empty.
    QRectF bounds() const;
    // Bounds of every point of the elements, control points included.
    QRectF controlPointBounds() const;
    void transform(const QTransform &matrix);
    BezierPath transformed(const QTransform &matrix) const;
    // Every subpath traversed the other way; closed subpaths stay closed. Attributes are kept.
    BezierPath reversed() const;
    // Curves replaced by lines within the tolerance (the path's flatness when none is given).
    BezierPath flattened(qreal tolerance = -1) const;
    // Whether the area the path encloses contains the point, by the path's winding rule; open subpaths
    // count as closed by a straight line.
    bool containsPoint(const QPointF &point) const;
    // The outline of the stroke (width, cap, join, miter limit, dash) as a fillable path, for
    // hit-testing strokes; a hairline counts as width 1. Cached until the path or a stroke attribute
    // changes.
    QPainterPath strokedOutline() const;
    bool strokeContainsPoint(const QPointF &point) const;

    // --- Length and trimming (errors default to 0.1 points) ------------------------------------
    qreal lengthWithMaximumError(qreal maxError) const;
    qreal length() const { return lengthWithMaximumError(0.1); }
    // The path without its first `length`. A length of 0 or less answers this path; one at or beyond the
    // end an empty path. A subpath that is cut keeps its closing segment as a line but is not closed
    // again, so the removed piece does not come back.
    BezierPath bezierPathByTrimmingFromLength(qreal length, qreal maxError = 0.1) const;
    // The first `length` of the path; a length at or beyond the end answers this path, a negative one
    // counts as 0.
    BezierPath bezierPathByTrimmingToLength(qreal length, qreal maxError = 0.1) const;
    // Trims `from`, then keeps the first `length` of the rest.
    BezierPath bezierPathByTrimmingFromLengthToLength(qreal from, qreal length, qreal maxError = 0.1) const;
    // `length` removed at both ends.
    BezierPath bezierPathByTrimmingFromBothEnds(qreal length, qreal maxError = 0.1) const;
    // A piece `length` long removed from the middle: two pieces (a negative length counts as 0).
    BezierPath bezierPathByTrimmingFromCentre(qreal length, qreal maxError = 0.1) const;
    // Direction (radians) from the first point of element 0 to the first point of element 1 (a curve's
    // first control point; the subpath start for a close); 0 with fewer than two elements.
    qreal slopeStartingPath() const;

    struct Position
    {
        QPointF point;
        qreal angle = 0;  // direction of travel, radians, atan2 in page coordinates
    };
    // Point and direction at `distance` along the path, clamped to its start and end; an empty path
    // answers (0, 0) and 0. Moves between subpaths add no length.
    Position positionAtLength(qreal distance, qreal maxError = 0.1) const;

    // --- Drawing ----------------------------------------------------------------------------------
    // With the fill rule set from the winding rule.
    QPainterPath toQPainterPath() const;
    // A pen of this path's stroke attributes with the given brush (dash converted to Qt's units of the
    // pen width; width 0 is cosmetic).
    QPen pen(const QBrush &brush) const;
    // Fill with the painter's brush (or the given one), by the winding rule.
    void fill(QPainter *painter) const;
    void fill(QPainter *painter, const QBrush &brush) const;
    // Stroke with the painter's pen brush (its colour) and this path's width, dash, cap, join and miter.
    void stroke(QPainter *painter) const;
    void stroke(QPainter *painter, const QBrush &brush) const;
    // Intersects the painter's clip with the enclosed area.
    void addClip(QPainter *painter) const;

    // Same elements and attributes.
    bool operator==(const BezierPath &other) const;
    bool operator!=(const BezierPath &other) const { return !(*this == other); }

private:
    void append(const Element &element);
    void ensureCurrentSubpath();
    void invalidateGeometry();
    void invalidateStroke() { m_strokeCache.reset(); }
    // Elliptical arc as cubics of at most a quarter turn each, from the current point (on the arc).
    void appendArcSegments(const QPointF &center, qreal rx, qreal ry, qreal startRadians, qreal sweepRadians);

    QList<Element> m_elements;
    QPointF m_subpathStart;  // start of the subpath the last element belongs to
    qreal m_lineWidth = 1.0;
    LineCap m_lineCap = LineCap::Butt;
    LineJoin m_lineJoin = LineJoin::Miter;
    qreal m_miterLimit = 10.0;
    WindingRule m_windingRule = WindingRule::NonZero;
    qreal m_flatness = 0.6;
    QList<qreal> m_dash;
    qreal m_dashPhase = 0;

    mutable std::optional<QPainterPath> m_painterPathCache;
    mutable std::optional<QRectF> m_boundsCache;
    mutable std::optional<QRectF> m_controlBoundsCache;
    mutable std::optional<QPainterPath> m_strokeCache;
};
