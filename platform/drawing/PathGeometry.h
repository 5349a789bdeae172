#pragma once
// Plain functions on cubic Bézier segments: evaluation, splitting, arc length, cutting at a length,
// tight bounds and flattening. BezierPath builds its lengths, trimming and positions on these. At the
// end, the small helpers that measured drawing shares: a zoom fit to divide by, and a box grown to hold
// rectangles and points that may be flat.
//
// Coordinates are page coordinates (y down); an angle is atan2(dy, dx) in radians, so it grows
// clockwise on the screen. Lengths and errors are in the same units as the points; a maximum error
// is an absolute tolerance.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <optional>
#include <utility>

struct Cubic
{
    QPointF p0;  // start
    QPointF p1;  // first control point
    QPointF p2;  // second control point
    QPointF p3;  // end

    QPointF pointAt(qreal t) const;
    QPointF derivativeAt(qreal t) const;
    // Direction of travel at t; where the derivative vanishes (a control point on its end point) the
    // direction of the nearest distinct control point is used, so an end always has a direction
    // unless all four points coincide (then 0).
    qreal tangentAngleAt(qreal t) const;
};

// The two parts of c before and after t (de Casteljau).
std::pair<Cubic, Cubic> splitCubicAt(const Cubic &c, qreal t);

// Length of c within maxError: halves are measured recursively until the control polygon is within
// maxError of the chord, and each piece then counts as the mean of chord and polygon. A maxError of
// 0 or less, or one too small for the numbers, is raised to a floor relative to the curve's size, and
// the recursion is bounded, so no input makes it run away.
qreal cubicArcLength(const Cubic &c, qreal maxError);

struct CubicLengthSplit
{
    Cubic first;           // the part from the start
    Cubic second;          // the rest
    qreal firstLength = 0; // measured length of first
    qreal t = 0;           // parameter of the cut
};

// Cuts c where the first part is `length` long (within maxError), by bisection on the parameter.
// A length of 0 or less cuts at the start, one beyond the curve's length at the end.
CubicLengthSplit splitCubicAtArcLength(const Cubic &c, qreal length, qreal maxError);

// The tight bounding box (extrema of the curve, not of its control points).
QRectF cubicBounds(const Cubic &c);

// Appends to `out` the points of a polyline within `tolerance` of c, without c.p0 and ending at c.p3.
void flattenCubic(const Cubic &c, qreal tolerance, QList<QPointF> &out);

// Signed number of times c crosses the ray from `point` towards +x (+1 going down the page, −1 going
// up), as the winding-number test of a fill needs it.
int cubicWindingCrossings(const Cubic &c, const QPointF &point);
// The same for the straight segment a → b.
int lineWindingCrossings(const QPointF &a, const QPointF &b, const QPointF &point);

// A zoom that can be divided by and scaled with: the zoom itself when it is a finite number above 0,
// else 1. Zooms come from views, contexts and files, and a zoom of 0, a NaN or an infinity must not
// reach a division that places a knob or sizes a picture.
qreal usableZoom(qreal zoom);

// Grows the box to hold the rectangle (or the point); an empty optional holds nothing yet and becomes
// the rectangle. Unlike QRectF's own union this keeps rectangles without width or height, so the box
// of a flat line or of single points is not lost.
void includeInBox(std::optional<QRectF> &box, const QRectF &rect);
void includeInBox(std::optional<QRectF> &box, const QPointF &point);
