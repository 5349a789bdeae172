#include "Shading.h"

#include "PainterGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

qreal distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// Qt's default blends premultiplied colours; the shading's function runs on the components as stored.
template <class Gradient> void prepare(Gradient &gradient)
{
    gradient.setSpread(QGradient::PadSpread);
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
}

void fillArea(QPainter *painter, const QPolygonF &area, const QBrush &brush)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPolygon(area);
    painter->restore();
}

}  // namespace

Shading Shading::axial(const QPointF &start, const QPointF &end, const QColor &startColor, const QColor &endColor,
                       bool extendStart, bool extendEnd)
{
    Shading shading;
    shading.m_kind = Kind::Axial;
    shading.m_start = start;
    shading.m_end = end;
    shading.m_startColor = startColor.toRgb();
    shading.m_endColor = endColor.toRgb();
    shading.m_extendStart = extendStart;
    shading.m_extendEnd = extendEnd;
    return shading;
}

Shading Shading::radial(const QPointF &startCenter, qreal startRadius, const QPointF &endCenter, qreal endRadius,
                        const QColor &startColor, const QColor &endColor)
{
    Shading shading;
    shading.m_kind = Kind::Radial;
    shading.m_start = startCenter;
    shading.m_end = endCenter;
    shading.m_startRadius = std::max<qreal>(0, startRadius);
    shading.m_endRadius = std::max<qreal>(0, endRadius);
    shading.m_startColor = startColor.toRgb();
    shading.m_endColor = endColor.toRgb();
    shading.m_extendStart = shading.m_extendEnd = true;
    return shading;
}

QColor Shading::colorAt(qreal t) const
{
    const qreal f = std::clamp<qreal>(std::isfinite(t) ? t : 0, 0, 1);
    const auto mix = [f](float a, float b) { return qreal(a) + (qreal(b) - qreal(a)) * f; };
    return QColor::fromRgbF(float(mix(m_startColor.redF(), m_endColor.redF())),
                            float(mix(m_startColor.greenF(), m_endColor.greenF())),
                            float(mix(m_startColor.blueF(), m_endColor.blueF())),
                            float(mix(m_startColor.alphaF(), m_endColor.alphaF())));
}

void Shading::draw(QPainter *painter) const
{
    if (!painter || !painter->isActive())
        return;
    if (m_kind == Kind::Axial)
        drawAxial(painter);
    else
        drawRadial(painter);
}

void Shading::draw(QPainter *painter, const QPainterPath &within) const
{
    if (!painter || !painter->isActive() || within.isEmpty())
        return;
    if (m_kind == Kind::Radial) {
        drawRadial(painter, &within);
        return;
    }
    painter->save();
    painter->setClipPath(within, Qt::IntersectClip);
    drawAxial(painter);
    painter->restore();
}

void Shading::drawAxial(QPainter *painter) const
{
    const QRectF region = PainterGeometry::visibleLogicalRect(painter);
    const qreal length = distance(m_start, m_end);
    if (region.isEmpty() || !(length > 1e-12) || !std::isfinite(length))
        return;
    // The band between the two end lines, made long enough to cross the whole region, then cut to it.
    const QPointF u = (m_end - m_start) / length;
    const QPointF n(-u.y(), u.x());
    const qreal reach = std::hypot(region.width(), region.height()) + distance(m_start, region.center()) + length + 1;
    const QPointF a = m_extendStart ? m_start - u * reach : m_start;
    const QPointF b = m_extendEnd ? m_end + u * reach : m_end;
    const QPolygonF band({a + n * reach, b + n * reach, b - n * reach, a - n * reach});
    const QPolygonF area = band.intersected(QPolygonF(region));
    if (area.isEmpty())
        return;
    QLinearGradient gradient(m_start, m_end);
    prepare(gradient);
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    fillArea(painter, area, gradient);
}

void Shading::drawRadial(QPainter *painter, const QPainterPath *within) const
{
    const QRectF region = PainterGeometry::visibleLogicalRect(painter);
    if (region.isEmpty())
        return;
    const QPolygonF area(region);
    // A radial shading covers all it is given: the region, or only what `within` holds of it.
    auto fill = [&](const QBrush &brush) {
        if (within)
            painter->fillPath(*within, brush);
        else
            fillArea(painter, area, brush);
    };
    const qreal scale = 1 + std::max({std::abs(m_start.x()), std::abs(m_start.y()), m_startRadius, m_endRadius});
    const bool concentric = distance(m_start, m_end) <= 1e-9 * scale;
    if (!concentric) {
        // Qt's two-circle gradient runs from its focal circle (0) to its centre circle (1) and wants the
        // focal circle to be the smaller one; for nested circles every point lies on one circle only,
        // so running the same family the other way round gives the same picture.
        const bool startLarger = m_startRadius >= m_endRadius;
        QRadialGradient gradient = startLarger ? QRadialGradient(m_start, m_startRadius, m_end, m_endRadius)
                                               : QRadialGradient(m_end, m_endRadius, m_start, m_startRadius);
        prepare(gradient);
        gradient.setColorAt(0, startLarger ? m_endColor : m_startColor);
        gradient.setColorAt(1, startLarger ? m_startColor : m_endColor);
        fill(gradient);
        return;
    }
    // Concentric circles: the colour depends on the distance from the centre alone, which a plain
    // radial gradient to the outer circle gives exactly, padded inwards from the inner circle.
    const bool startOutside = m_startRadius >= m_endRadius;
    const qreal outer = startOutside ? m_startRadius : m_endRadius;
    const qreal inner = startOutside ? m_endRadius : m_startRadius;
    const QColor outerColor = startOutside ? m_startColor : m_endColor;
    const QColor innerColor = startOutside ? m_endColor : m_startColor;
    if (!(outer > 0) || outer - inner <= 1e-9 * scale) {
        fill(m_startColor);
        if (inner > 0) {
            painter->save();
            if (within)
                painter->setClipPath(*within, Qt::IntersectClip);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_endColor);
            painter->drawEllipse(m_start, inner, inner);
            painter->restore();
        }
        return;
    }
    QRadialGradient gradient(m_start, outer);
    prepare(gradient);
    gradient.setColorAt(inner / outer, innerColor);
    gradient.setColorAt(1, outerColor);
    fill(gradient);
}
