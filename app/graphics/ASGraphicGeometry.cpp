// Geometry of a graphic: bounds and their interactive manipulation, zoom, flips, rotation and group
// rotation with the rectangles and transforms derived from them, grouping, lock and proportions.
#include "ASGraphic.h"

#include "ASDocumentHost.h"
#include "NotificationCenter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rectangles compare exactly: a move of a fraction of a point is still a move that must be undoable.
bool sameRect(const QRectF &a, const QRectF &b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Decides whether a change of bounds is a plain move, after which the rendered picture can be
// kept.
bool sameSize(const QRectF &a, const QRectF &b)
{
    return a.width() == b.width() && a.height() == b.height();
}

// QTransform puts each new operation in front of the earlier ones, so a point goes through these
// calls from last to first: the centre moves to the origin, the turn happens, the centre moves
// back. About (10, 10) by 90 degrees, (20, 10) becomes (10, 0), then (0, 10), then (10, 20).
QTransform rotationAbout(const QPointF &center, double degrees)
{
    QTransform transform;
    transform.translate(center.x(), center.y());
    transform.rotate(degrees);
    transform.translate(-center.x(), -center.y());
    return transform;
}

}  // namespace

// ---- Bounds ----

void ASGraphic::setBounds(const QRectF &newBounds)
{
    if (sameRect(newBounds, m_bounds))
        return;
    // While a drag is under way, the steps register no undo and announce nothing;
    // stopBoundsManipulation does both once for the whole drag.
    const bool manipulating = m_gFlags.manipulatingBounds;
    if (manipulating) {
        // A live resize of a reduced picture means the full picture must be reduced again later.
        if (m_imageWasDownsampled)
            m_downSampledImageBoundsWereChanged = true;
    } else {
        didChange(ASGraphicChange::Geometry);  // invalidates the old area
        // The old rectangle is captured by value before it is overwritten. Undoing runs this same
        // setter, which registers the rectangle it replaces in turn.
        const QRectF old = m_bounds;
        registerUndo([old](ASGraphic &g) { g.setBounds(old); });
    }
    // A move keeps the rendered picture; only a new size needs it made again.
    if (!sameSize(newBounds, m_bounds)) {
        clearCachedImage();
        m_colorMaskImage = QImage();
    }
    m_bounds = newBounds;
    if (!manipulating)
        didChange(ASGraphicChange::Geometry);  // invalidates the new area
}

// Sets the bounds without undo, change notice or clearing of caches, so a caller that needs those
// must see to them. The group rectangle only follows the shift of the origin and keeps its size:
// from (10, 10) to (15, 8) it moves by (5, −2). That shift has to be taken before m_bounds is
// overwritten.
void ASGraphic::setBoundsNoOtherChanges(const QRectF &newBounds)
{
    if (m_isGrouped)
        m_groupBounds.translate(newBounds.x() - m_bounds.x(), newBounds.y() - m_bounds.y());
    m_bounds = newBounds;
}

// Origin and size are rounded separately, so the far edge can move by more than half a point: x
// 0.5 with width 1.5 ends at 2, but becomes x 1 with width 2 and ends at 3. A width or height
// below 0.5 becomes 0.
QRectF ASGraphic::roundRectToIntegerBoundaries(const QRectF &rect)
{
    // floor(v + 0.5), not round-half-away-from-zero: −2.5 goes to −2.
    return QRectF(std::floor(rect.x() + 0.5), std::floor(rect.y() + 0.5), std::floor(rect.width() + 0.5),
                  std::floor(rect.height() + 0.5));
}

// Outside a drag, a grouped graphic registers two undo actions here, one for each rectangle.
void ASGraphic::moveBy(const QPointF &offset)
{
    setBounds(bounds().translated(offset));
    if (m_isGrouped)
        setGroupBounds(groupBounds().translated(offset));
}

// Must be paired with stopBoundsManipulation: until then the bounds setters stay silent. A second
// start before the stop replaces the remembered rectangles, and undo would then lead back only to
// the later ones.
void ASGraphic::startBoundsManipulation()
{
    m_gFlags.manipulatingBounds = 1;
    m_origBounds = m_bounds;
    if (m_isGrouped)
        m_origGroupBounds = m_groupBounds;
}

void ASGraphic::stopBoundsManipulation()
{
    if (m_gFlags.manipulatingBounds) {
        // The flag has to fall before the setters run below; while it is set they would register
        // no undo and announce no change.
        m_gFlags.manipulatingBounds = 0;
        // Put the starting rectangle back and set the final one through the setter, so the whole drag
        // is a single undo step with one pair of invalidations.
        if (m_isGrouped && !sameRect(m_groupBounds, m_origGroupBounds)) {
            const QRectF finalRect = m_groupBounds;
            m_groupBounds = m_origGroupBounds;
            setGroupBounds(finalRect);
        }
        // A drag that ends exactly where it began leaves no undo step.
        if (!sameRect(m_bounds, m_origBounds)) {
            const QRectF finalRect = m_bounds;
            m_bounds = m_origBounds;
            setBounds(finalRect);
        }
    }
    // Posted on each call, even when no manipulation was under way or nothing moved.
    NotificationCenter::defaultCenter().postNotification(StopBoundsManipulationNotification,
                                                         static_cast<const ASGraphic *>(this));
}

// ---- Flips and rotation ----

void ASGraphic::setFlippedHorizontally(bool flag)
{
    if (flag == m_flippedHorizontally)
        return;
    const bool old = m_flippedHorizontally;
    registerUndo([old](ASGraphic &g) { g.setFlippedHorizontally(old); });
    m_flippedHorizontally = flag;
    clearCachedImage();
    didChange(ASGraphicChange::Geometry);
}

void ASGraphic::setFlippedVertically(bool flag)
{
    if (flag == m_flippedVertically)
        return;
    const bool old = m_flippedVertically;
    registerUndo([old](ASGraphic &g) { g.setFlippedVertically(old); });
    m_flippedVertically = flag;
    clearCachedImage();
    didChange(ASGraphicChange::Geometry);
}

void ASGraphic::flipHorizontally()
{
    setFlippedHorizontally(!m_flippedHorizontally);
}

void ASGraphic::flipVertically()
{
    setFlippedVertically(!m_flippedVertically);
}

// The tables pair knobs 1, 2, 3 with 6, 7, 8 across a vertical flip, and swap 1 with 3, 4 with 5
// and 6 with 8 in a horizontal one. Knobs on the mirror's axis, and 0, map to themselves. Knob 1
// flipped both ways goes to 3 and then 8; the same flip twice gives back the first knob.
KnobNumber ASGraphic::flipKnob(KnobNumber knob, bool horizontal)
{
    static constexpr KnobNumber horizontalMirror[9] = {0, 3, 2, 1, 5, 4, 8, 7, 6};
    static constexpr KnobNumber verticalMirror[9] = {0, 6, 7, 8, 4, 5, 1, 2, 3};
    // Keeps the table lookup in range; a number outside 0 to 8 comes back unchanged.
    if (knob < 0 || knob > 8)
        return knob;
    return horizontal ? horizontalMirror[knob] : verticalMirror[knob];
}

void ASGraphic::setRotation(double degrees)
{
    // Setting the angle already in force still drops the rendered picture, but registers no undo
    // and announces nothing. Angles are compared and stored as given, without reduction to one
    // turn, so 0 and 360 count as different.
    if (degrees == m_rotationDegrees) {
        clearCachedImage();
        return;
    }
    const double old = m_rotationDegrees;
    registerUndo([old](ASGraphic &g) { g.setRotation(old); });
    m_rotationDegrees = degrees;
    didChange(ASGraphicChange::Geometry);
    clearCachedImage();
}

void ASGraphic::setGroupRotation(double degrees)
{
    if (degrees == m_groupRotationDegrees) {
        clearCachedImage();
        return;
    }
    const double old = m_groupRotationDegrees;
    registerUndo([old](ASGraphic &g) { g.setGroupRotation(old); });
    m_groupRotationDegrees = degrees;
    didChange(ASGraphicChange::Geometry);
    clearCachedImage();
}

// ---- Rotated geometry ----

QRectF ASGraphic::rotatedDrawingBounds() const
{
    const QRectF rect = bounds();
    if (rotation() == 0.0 && groupRotation() == 0.0)
        return rect;
    // mapRect gives the upright rectangle that encloses the turned one: 100 by 40 becomes 40 by
    // 100 at 90 degrees, and about 99 by 99 at 45. Both angles are applied about the graphic's own
    // centre, not the group's.
    return rotationAbout(rect.center(), rotation() + groupRotation()).mapRect(rect);
}

QRectF ASGraphic::groupRotatedDrawingBounds() const
{
    const QRectF rect = groupBounds();
    if (groupRotation() == 0.0)
        return rect;
    return rotationAbout(rect.center(), groupRotation()).mapRect(rect);
}

namespace {
// Room around the outline for the stroke and the knobs.
double drawingMargin(bool drawsStroke, double lineWidth)
{
    // Up to a line width of 6 the result is 5, the same as without a stroke; a width of 10 gives
    // max(6, 4) + 1 = 7.
    return drawsStroke ? std::max(lineWidth / 2.0 + 1.0, 4.0) + 1.0 : 5.0;
}
}  // namespace

QRectF ASGraphic::drawingBounds() const
{
    const double margin = drawingMargin(drawsStroke(), strokeLineWidth());
    return rotatedDrawingBounds().adjusted(-margin, -margin, margin, margin);
}

QRectF ASGraphic::groupDrawingBounds() const
{
    const double margin = drawingMargin(drawsStroke(), strokeLineWidth());
    return groupRotatedDrawingBounds().adjusted(-margin, -margin, margin, margin);
}

// With handles the base is drawingBounds, whose margin already covers the stroke; without them
// only the half of the stroke that lies outside the outline is added.
QRectF ASGraphic::shadowDrawingBoundsWithHandles(bool withHandles) const
{
    QRectF rect;
    if (withHandles) {
        rect = drawingBounds();
    } else {
        rect = rotatedDrawingBounds();
        if (drawsStroke()) {
            const double half = strokeLineWidth() / 2.0;
            rect.adjust(-half, -half, half, half);
        }
    }
    // Only shadow type 1 takes extra room. A radius of 8 and a height of 3 give a spread of 7: the
    // origin moves out by 7.5 and each dimension grows by 14.
    if (m_shadowType == 1) {
        const double spread = double(m_shadowRadius / 2) + double(m_shadowHeight);
        rect = QRectF(rect.x() - (spread + 0.5), rect.y() - (spread + 0.5), rect.width() + 2.0 * spread,
                      rect.height() + 2.0 * spread);
    }
    return rect;
}

QPointF ASGraphic::rotatedPoint(const QPointF &point, bool groupOnly) const
{
    return rotatedPoint(point, groupOnly ? groupBounds() : bounds(), groupOnly);
}

QPointF ASGraphic::rotatedPoint(const QPointF &point, const QRectF &rect, bool groupOnly) const
{
    // With groupOnly the graphic's own angle is left out; otherwise both angles add up to one turn
    // about the centre of the given rectangle.
    const double angle = m_groupRotationDegrees + (groupOnly ? 0.0 : m_rotationDegrees);
    if (angle == 0.0)
        return point;
    return rotationAbout(rect.center(), angle).map(point);
}

QPointF ASGraphic::unrotatedPoint(const QPointF &point, bool groupOnly) const
{
    return unrotatedPoint(point, groupOnly ? m_groupBounds : m_bounds, groupOnly);
}

// Reverses rotatedPoint, apart from rounding, provided both get the same rectangle and the same
// groupOnly: the centre and angle are the same and only the sign differs.
QPointF ASGraphic::unrotatedPoint(const QPointF &point, const QRectF &rect, bool groupOnly) const
{
    const double angle = m_groupRotationDegrees + (groupOnly ? 0.0 : m_rotationDegrees);
    if (angle == 0.0)
        return point;
    return rotationAbout(rect.center(), -angle).map(point);
}

// Without a centre the rectangle turns about its own middle; a given centre makes it swing round
// that point instead.
BezierPath ASGraphic::rotatedPathFromRect(const QRectF &rect, const QPointF *center) const
{
    const BezierPath path = BezierPath::rect(rect);
    if (m_rotationDegrees == 0.0 && m_groupRotationDegrees == 0.0)
        return path;
    return path.transformed(rotationAbout(center ? *center : rect.center(), m_rotationDegrees + m_groupRotationDegrees));
}

std::optional<QTransform> ASGraphic::transformForBounds(const QRectF &rect, bool vFlip, bool hFlip, double rotation)
{
    // No value means there is nothing to apply, which lets applyTransformForBounds leave the
    // painter alone.
    if (!vFlip && !hFlip && rotation == 0.0)
        return std::nullopt;
    const double cx = rect.center().x();
    const double cy = rect.center().y();
    // Operations added later act on a point first, so the rectangle is turned, then mirrored
    // horizontally, then vertically. Each mirror keeps the centre in place: with cy 50, y 30
    // becomes 30 − 100 = −70 and, negated, 70.
    QTransform transform;
    if (vFlip) {
        transform.scale(1.0, -1.0);
        transform.translate(0.0, -2.0 * cy);
    }
    if (hFlip) {
        transform.scale(-1.0, 1.0);
        transform.translate(-2.0 * cx, 0.0);
    }
    if (rotation != 0.0) {
        // A single mirror reverses the sense of turning; turning the other way keeps the visible angle.
        transform.translate(cx, cy);
        transform.rotate(vFlip != hFlip ? -rotation : rotation);
        transform.translate(-cx, -cy);
    }
    return transform;
}

PainterStateGuard ASGraphic::applyTransformForBounds(QPainter *painter, const QRectF &rect, bool vFlip, bool hFlip,
                                                    double rotation)
{
    const std::optional<QTransform> transform = transformForBounds(rect, vFlip, hFlip, rotation);
    if (!transform || !painter)
        return PainterStateGuard();
    // The guard is taken before the transform is changed, so it holds the painter's earlier state.
    // The caller must keep the returned guard for as long as it draws in the transformed space.
    PainterStateGuard saved(painter);
    // The second argument combines the transform with the one already set, so the painter's
    // existing zoom and offset still apply.
    painter->setWorldTransform(*transform, true);
    return saved;
}

// The axis with fewer pixels per point decides, since fillImageAtResolution uses the result to
// tell whether the picture has enough detail. 600 by 300 pixels drawn at 144 by 144 points give
// ratios of about 4.17 and 2.08, hence 150 dpi.
double ASGraphic::dpiOfImage(const QImage &image, const QSizeF &drawingSize)
{
    if (image.isNull())
        return 72.0;
    // An axis drawn at no size says nothing about the resolution; without either axis there is none.
    double ratio = std::numeric_limits<double>::infinity();
    if (drawingSize.width() > 0.0)
        ratio = std::min(ratio, image.width() / drawingSize.width());
    if (drawingSize.height() > 0.0)
        ratio = std::min(ratio, image.height() / drawingSize.height());
    if (!std::isfinite(ratio))
        return 72.0;
    return ratio * 72.0;
}

// ---- Grouping, lock and proportions ----

void ASGraphic::setIsGrouped(bool grouped)
{
    if (grouped == m_isGrouped)
        return;
    const bool old = m_isGrouped;
    registerUndo([old](ASGraphic &g) { g.setIsGrouped(old); });
    m_isGrouped = grouped;
    if (!grouped) {
        // Leaving the group keeps the graphic where it appears: its share of the group's turn becomes its own.
        setRotation(rotation() + groupRotation());
        // Has to come after setRotation, which reads the group's angle: own 10 and group 30 become
        // 40 and 0. Each setter registers its own undo, so both angles come back along with the
        // membership.
        setGroupRotation(0.0);
    }
}

void ASGraphic::setGroupedChildrenCount(qint64 count)
{
    // Registers an undo step even when the count stays the same, and announces no change.
    const qint64 old = m_groupedChildrenCount;
    registerUndo([old](ASGraphic &g) { g.setGroupedChildrenCount(old); });
    m_groupedChildrenCount = count;
}

// Works like setBounds, including its silence during a drag, but keeps the rendered picture even
// when the size changes.
void ASGraphic::setGroupBounds(const QRectF &newGroupBounds)
{
    if (sameRect(newGroupBounds, m_groupBounds))
        return;
    const bool manipulating = m_gFlags.manipulatingBounds;
    if (!manipulating) {
        didChange(ASGraphicChange::Geometry);
        const QRectF old = m_groupBounds;
        registerUndo([old](ASGraphic &g) { g.setGroupBounds(old); });
    }
    m_groupBounds = newGroupBounds;
    if (!manipulating)
        didChange(ASGraphicChange::Geometry);
}

void ASGraphic::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    const bool old = m_locked;
    registerUndo([old](ASGraphic &g) { g.setLocked(old); });
    m_locked = locked;  // a lock changes nothing on screen
}

void ASGraphic::setConstrainProportions(bool constrain)
{
    if (constrain == m_constrainProportions)
        return;
    const bool old = m_constrainProportions;
    registerUndo([old](ASGraphic &g) { g.setConstrainProportions(old); });
    m_constrainProportions = constrain;
    didChange();
}
