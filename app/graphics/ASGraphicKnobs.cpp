// Knobs, handles and hit-testing: where each knob of a graphic sits, which knob or graphic lies under a
// point, and how the selection handles (or the drop-target outline) are drawn.
//
// Knob numbers: 1–8 resize knobs on the reference rectangle (the bounds, or the group bounds for a
// group parent), 9 and 10 the shape modifiers, 12–15 the effect locations. Knob images are drawn at
// their screen size whatever the zoom, so their half sizes in page units are divided by the zoom: the
// zoom of the drawing's context, or the one a hit-test is asked for.
#include "ASGraphic.h"

#include "ASApplicationContext.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "PathGeometry.h"
#include "StringForms.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <array>
#include <cmath>

namespace {

constexpr double ResizeKnobHalfSize = 4.0;
constexpr double EffectKnobHalfSizeType1 = 9.5;
constexpr double EffectKnobHalfSizeType2 = 8.0;
constexpr double KnobSlop = 1.0;
constexpr double DragTargetLineWidth = 3.0;

// The order in which knobs are tried: modifiers and effect locations before the resize knobs they
// may cover.
constexpr std::array<KnobNumber, 14> HitOrder = {9, 10, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8};

constexpr quint64 knobBit(KnobNumber knob)
{
    return quint64(1) << (knob - 1);
}

QPointF resizeKnobPosition(KnobNumber knob, const QRectF &r)
{
    const double left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    const double midX = r.x() + r.width() / 2.0, midY = r.y() + r.height() / 2.0;
    switch (knob) {
    case 1: return {left, top};
    case 2: return {midX, top};
    case 3: return {right, top};
    case 4: return {left, midY};
    case 5: return {right, midY};
    case 6: return {left, bottom};
    case 7: return {midX, bottom};
    case 8: return {right, bottom};
    default: return {};
    }
}

// Left and top edges inside, right and bottom outside.
bool squareContains(const QPointF &centre, double half, const QPointF &point)
{
    return point.x() >= centre.x() - half && point.x() < centre.x() + half && point.y() >= centre.y() - half
        && point.y() < centre.y() + half;
}

bool rectContains(const QRectF &rect, const QPointF &point)
{
    const QRectF r = rect.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

}  // namespace

// ---- Positions ----

QPointF ASGraphic::effectLocationKnobPointForIndex(qint64 index) const
{
    QPointF unit;
    if (index >= 0 && index <= 3) {
        if (const QVariantMap *effect = effectDictionaryAtIndex(m_effectIndexForEffectKnob))
            unit = pointFromString(effect->value(QStringLiteral("location%1").arg(index)).toString());
    }
    // Locations are kept y-up in the picture the effect works on, which the page shows upright unless
    // it is drawn mirrored.
    const QRectF b = bounds();
    const auto [across, upDown] = effectPictureMirrors();
    const double ux = across ? 1.0 - unit.x() : unit.x();
    const double uy = upDown ? 1.0 - unit.y() : unit.y();
    return QPointF(b.x() + b.width() * ux, b.y() + b.height() - b.height() * uy);
}

std::pair<bool, bool> ASGraphic::effectPictureMirrors() const
{
    const bool fillAcross = m_fillImageFlippedHorizontally != m_origShapeFlippedHorizontally;
    const bool fillUpDown = m_fillImageFlippedVertically != m_origShapeFlippedVertically;
    // A picture graphic, and mode 2, where the effects work on the composed fill: mirrored with the
    // graphic.
    if (!isImageCrop() || m_fillImageScaling == 2)
        return {flippedHorizontally(), flippedVertically()};
    // The other crop modes undo the graphic's flips for the picture and lay it with the fill's own.
    if (m_fillImageScaling >= 3)
        return {fillAcross, fillUpDown};
    // Modes 0 and 1 lay the picture with the fill's flips inside the graphic's own.
    if (m_fillImageScaling == 0)
        return {flippedHorizontally() != fillAcross, flippedVertically() != fillUpDown};
    return {flippedHorizontally() != m_fillImageFlippedHorizontally, flippedVertically() != m_fillImageFlippedVertically};
}

QPointF ASGraphic::knobPoint(KnobNumber knob) const
{
    const bool groupParent = groupedChildrenCount() > 0;
    const QRectF reference = groupParent ? groupBounds() : bounds();
    QPointF point;
    if (knob >= 1 && knob <= 8)
        point = resizeKnobPosition(knob, reference);
    else if (knob == 9)
        point = modifierKnob1Point();
    else if (knob == 10)
        point = modifierKnob2Point();
    else if (knob >= 12 && knob <= 15)
        point = effectLocationKnobPointForIndex(knob - 12);
    return rotatedPoint(point, reference, groupParent);
}

// ---- Knob and graphic under a point ----

KnobNumber ASGraphic::knobUnderPoint(const QPointF &point, double viewZoom) const
{
    const double zoom = usableZoom(viewZoom);
    const quint64 mask = knobMask();
    const double resizeHalf = ResizeKnobHalfSize / zoom;
    double effectHalf = 0.0;
    if (effectLocationKnobType() == 1)
        effectHalf = EffectKnobHalfSizeType1 / zoom;
    else if (effectLocationKnobType() == 2)
        effectHalf = EffectKnobHalfSizeType2 / zoom;
    const double slop = KnobSlop / zoom;

    for (const KnobNumber knob : HitOrder) {
        if (!(mask & knobBit(knob)))
            continue;
        // A member of a group is edited as part of the group: it offers only its resize knobs.
        if (knob >= 9 && isGrouped())
            continue;
        const double half = knob >= 12 ? effectHalf : resizeHalf;
        if (squareContains(knobPoint(knob), half + slop, point))
            return knob;
    }
    return 0;
}

// ---- Kept outlines ----

const ASGraphic::HitOutline *ASGraphic::keptHitOutline(const std::array<double, 8> &detail) const
{
    const HitOutline &kept = m_hitOutline;
    // Compared exactly (a NaN never matches, so such a graphic builds its outline every time).
    const bool same = kept.valid && kept.bounds.x() == m_bounds.x()
                      && kept.bounds.y() == m_bounds.y() && kept.bounds.width() == m_bounds.width()
                      && kept.bounds.height() == m_bounds.height() && kept.rotation == m_rotationDegrees
                      && kept.groupRotation == m_groupRotationDegrees && kept.lineWidth == m_lineWidth
                      && kept.flippedHorizontally == m_flippedHorizontally
                      && kept.flippedVertically == m_flippedVertically
                      && kept.drawsStroke == bool(m_gFlags.drawsStroke) && kept.detail == detail;
    return same ? &kept : nullptr;
}

const ASGraphic::HitOutline &ASGraphic::keepHitOutline(BezierPath outline, BezierPath extra1, BezierPath extra2,
                                                       const std::array<double, 8> &detail) const
{
    HitOutline &kept = m_hitOutline;
    kept.valid = true;
    kept.bounds = m_bounds;
    kept.rotation = m_rotationDegrees;
    kept.groupRotation = m_groupRotationDegrees;
    kept.lineWidth = m_lineWidth;
    kept.flippedHorizontally = m_flippedHorizontally;
    kept.flippedVertically = m_flippedVertically;
    kept.drawsStroke = m_gFlags.drawsStroke;
    kept.detail = detail;
    kept.outline = std::move(outline);
    kept.extra1 = std::move(extra1);
    kept.extra2 = std::move(extra2);
    return kept;
}

bool ASGraphic::beyondTurnedReach(const QRectF &rect, const QPointF &point)
{
    // Half the diagonal, and a point more for rounding: the test must never turn a hit away.
    const double reach = 0.5 * std::hypot(rect.width(), rect.height()) + 1.0;
    const QPointF off = point - rect.center();
    return !(QPointF::dotProduct(off, off) <= reach * reach);
}

// ---- Hit-testing ----

bool ASGraphic::hitTest(const QPointF &point, bool isSelected, double zoom) const
{
    if (isSelected && knobUnderPoint(point, zoom) != 0)
        return true;
    if (rotation() != 0.0 || groupRotation() != 0.0) {
        if (beyondTurnedReach(bounds(), point))
            return false;
        const HitOutline *kept = keptHitOutline();
        if (!kept)
            kept = &keepHitOutline(rotatedPathFromRect(bounds()));
        return kept->outline.containsPoint(point);
    }

    // The outline lies inside the bounds (mirrored about their rounded centre at most half a point
    // off), so a point well outside them misses without building the outline at all.
    if (!bounds().adjusted(-1.0, -1.0, 1.0, 1.0).contains(point))
        return false;
    const HitOutline *kept = keptHitOutline();
    if (!kept) {
        BezierPath path = shapeBezierPath();
        // The drawing mirrors the outline about the centre of the rounded bounds; test the outline
        // that is seen.
        if (!path.isEmpty()) {
            if (const std::optional<QTransform> mirror = transformForBounds(
                    roundRectToIntegerBoundaries(bounds()), flippedVertically(), flippedHorizontally(), 0.0))
                path = path.transformed(*mirror);
        }
        kept = &keepHitOutline(std::move(path));
    }
    if (kept->outline.isEmpty())
        return rectContains(bounds(), point);
    return kept->outline.containsPoint(point);
}

// ---- Handles ----

void ASGraphic::drawHandlesInView(QPainter *painter, const ASDrawContext &context)
{
    if (!painter || manipulatingBounds() || context.isPreview())
        return;
    const double zoom = context.usableZoom();

    if (isDragTarget()) {
        const double turn = groupRotation() + rotation();
        const QRectF b = bounds();
        PainterStateGuard turned;
        if (turn != 0.0) {
            turned = PainterStateGuard(painter);
            painter->translate(b.center());
            painter->rotate(turn);
            painter->translate(-b.center());
        }
        // The plain outline, undashed, however the graphic is stroked.
        const std::array<double, 4> dash = m_lineDashPattern;
        const qint64 dashCount = m_lineDashCount;
        m_lineDashPattern = {0.0, 0.0, 0.0, 0.0};
        m_lineDashCount = 0;
        BezierPath outline = bezierPathForStrokeWidth(DragTargetLineWidth / zoom);
        m_lineDashPattern = dash;
        m_lineDashCount = dashCount;
        if (outline.isEmpty())
            outline = BezierPath::rect(b);
        outline.setLineWidth(DragTargetLineWidth / zoom);
        outline.setLineDash(QList<qreal>());
        outline.stroke(painter, QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
        // The outline shows for one drawing; the canvas marks the graphic again while the drag goes on.
        setIsDragTarget(false);
        return;
    }

    const quint64 mask = knobMask();
    const bool isLocked = locked();
    for (const KnobNumber knob : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15}) {
        if (!(mask & knobBit(knob)))
            continue;
        const bool corner = knob == 1 || knob == 3 || knob == 6 || knob == 8;
        if (corner) {
            // Four perspective knobs take the corners' place.
            if (effectLocationKnobType() == 2)
                continue;
            drawHandleAtPoint(painter, knobPoint(knob), context);
        } else if (knob <= 8) {
            if (!isLocked)
                drawHandleAtPoint(painter, knobPoint(knob), context);
        } else if (!isLocked && !isGrouped()) {
            if (knob <= 10)
                drawModifierHandleAtPoint(painter, knobPoint(knob), context);
            else
                drawEffectLocationHandleAtPoint(painter, knobPoint(knob), knob - 12, context);
        }
    }
}

// The knob images are placed by their lower-left corner, offset by screen points so that they centre
// on the knob at every zoom.

void ASGraphic::drawHandleAtPoint(QPainter *painter, const QPointF &point, const ASDrawContext &context) const
{
    const double zoom = context.usableZoom();
    const QString name = locked() ? QStringLiteral("KnobLocked")
                         : isGrouped() ? QStringLiteral("KnobGroup")
                                       : QStringLiteral("Knob");
    ImageDrawing::compositeToPoint(painter, NamedImage::image(name),
                                   QPointF(point.x() - ResizeKnobHalfSize / zoom, point.y() + ResizeKnobHalfSize / zoom));
}

void ASGraphic::drawModifierHandleAtPoint(QPainter *painter, const QPointF &point, const ASDrawContext &context) const
{
    const double zoom = context.usableZoom();
    ImageDrawing::compositeToPoint(painter, NamedImage::image(QStringLiteral("Knob1")),
                                   QPointF(point.x() - ResizeKnobHalfSize / zoom, point.y() + ResizeKnobHalfSize / zoom));
}

void ASGraphic::drawEffectLocationHandleAtPoint(QPainter *painter, const QPointF &point, qint64 knobIndex,
                                                const ASDrawContext &context) const
{
    const double zoom = context.usableZoom();
    if (effectLocationKnobType() == 1) {
        ImageDrawing::compositeToPoint(painter, NamedImage::image(QStringLiteral("EffectLocationKnob")),
                                       QPointF(point.x() - 14.5 / zoom, point.y() + 14.5 / zoom));
        return;
    }
    if (effectLocationKnobType() != 2 || knobIndex < 0 || knobIndex > 3)
        return;
    // Each perspective corner image is pulled a few points towards the inside of the quadrilateral.
    struct Corner
    {
        const char *name;
        double dx;
        double dy;
    };
    static constexpr std::array<Corner, 4> corners = {{{"PerspectiveKnobUpperLeft", 4.0, 5.0},
                                                       {"PerspectiveKnobUpperRight", -4.0, 5.0},
                                                       {"PerspectiveKnobLowerLeft", 4.0, -4.0},
                                                       {"PerspectiveKnobLowerRight", -4.0, -4.0}}};
    const Corner &corner = corners[size_t(knobIndex)];
    ImageDrawing::compositeToPoint(painter, NamedImage::image(QString::fromLatin1(corner.name)),
                                   QPointF(point.x() + corner.dx / zoom - 11.0 / zoom,
                                           point.y() + corner.dy / zoom + 11.0 / zoom));
}
