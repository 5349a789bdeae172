#include "ASGradientFill.h"

#include "Shading.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A colour that was never given paints nothing rather than black.
QColor shadingColor(const QColor &color)
{
    return color.isValid() ? color.toRgb() : QColor(0, 0, 0, 0);
}

bool isFinitePoint(const QPointF &point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// The point reflected through the centre of rect.
QPointF reflectedThroughCentre(const QPointF &point, const QRectF &rect)
{
    return QPointF(2.0 * rect.x() + rect.width() - point.x(), 2.0 * rect.y() + rect.height() - point.y());
}

}  // namespace

void ASGradientFill::setGradientType(qint64 gradientType, double gradientCenter, double gradientCenterSize,
                                     double gradientAngle)
{
    m_gradientType = gradientType;
    m_gradientCenter = gradientCenter;
    m_gradientCenterSize = gradientCenterSize;
    m_gradientAngle = gradientAngle;
}

void ASGradientFill::setStartColor(const QColor &startColor, const QColor &endColor)
{
    m_startColor = startColor;
    m_endColor = endColor;
}

void ASGradientFill::calculateGradientStartPoint(QPointF *startPoint, QPointF *centerPoint, double *radius,
                                                 double center, const QRectF &bounds) const
{
    const double x = bounds.x();
    const double y = bounds.y();
    const double w = bounds.width();
    const double h = bounds.height();

    // Fold the angle into the quarter the formula below handles; the halves past 90 degrees run the
    // other way along the axis, hence 1 − c. 90 and 270 stay a hair short so the cosine is never 0.
    const double a = m_gradientAngle;
    double c = center;
    double folded = a;
    if (a > 0.0 && a < 90.0) {
        folded = -a;
    } else if (a == 90.0) {
        folded = -89.95;
    } else if (a > 90.0 && a < 270.0) {
        c = 1.0 - c;
        folded = 180.0 - a;
    } else if (a == 270.0) {
        folded = 89.95;
    } else if (a > 270.0) {
        folded = 360.0 - a;
    }

    const double theta = std::abs(folded) * std::numbers::pi / 180.0;
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);

    // On the line through the centre with direction (sin θ, cos θ), S lies half the rectangle's extent
    // E = h·cos θ + w·sin θ before the centre, and C = S + c·E along the line.
    const double k = (h / 2.0) / cs;
    const double m = w / 2.0 - k * sn;
    QPointF start(x + cs * cs * m, y - cs * sn * m);
    const double q = sn * m;
    const double along = 2.0 * c * (k + q) - q;
    QPointF end(x + m + sn * along, y + cs * along);

    if (m_gradientType == 3 && radius) {
        const double f = c > 0.5 ? (c + 0.5) / 2.0 : (1.5 - c) / 2.0;
        *radius = std::min(w, h) * f;
    }

    // Negative angles lean the other way: mirror about the vertical centre line.
    if (folded < 0.0) {
        start.setX(2.0 * x + w - start.x());
        end.setX(2.0 * x + w - end.x());
    }
    if (startPoint)
        *startPoint = start;
    if (centerPoint)
        *centerPoint = end;
}

void ASGradientFill::drawGradientFromStartPoint(QPainter *painter, const QPointF &startPoint,
                                                const QPointF &centerPoint, double radius,
                                                const QPainterPath *within) const
{
    const auto paint = [painter, within](const Shading &shading) {
        if (within)
            shading.draw(painter, *within);
        else
            shading.draw(painter);
    };
    if (!painter || !isFinitePoint(startPoint) || !isFinitePoint(centerPoint) || !std::isfinite(radius))
        return;
    const QColor start = shadingColor(m_startColor);
    const QColor end = shadingColor(m_endColor);
    if (m_gradientType == 2) {
        paint(Shading::axial(startPoint, centerPoint, start, end));
        return;
    }
    const double innerRadius = radius * m_gradientCenterSize;
    if (!std::isfinite(innerRadius))
        return;
    paint(Shading::radial(centerPoint, radius, centerPoint, innerRadius, start, end));
}

void ASGradientFill::drawGradientInRect(QPainter *painter, const QRectF &rect, const QPainterPath *within) const
{
    if (!painter)
        return;
    if (within && m_gradientType == 2) {
        // The two linear shadings share the outline: clipped to it once. A radial one fills it.
        painter->save();
        painter->setClipPath(*within, Qt::IntersectClip);
        drawGradientInRect(painter, rect);
        painter->restore();
        return;
    }
    const bool linear = m_gradientType == 2;
    double radius = 0.0;
    double c = m_gradientCenter;
    const double s = m_gradientCenterSize;
    QPointF start;
    QPointF end;

    if (c == -1.0) {
        if (linear) {
            c = 1.0;
        } else if (m_gradientType == 3) {
            calculateGradientStartPoint(&start, &end, &radius, 0.5, rect);
            drawGradientFromStartPoint(painter, start, end, radius, within);
            return;
        } else {
            return;
        }
    }

    const double first = linear && s > 0.0 ? std::max(0.0, c - s / 2.0) : c;
    calculateGradientStartPoint(&start, &end, &radius, first, rect);
    if (c >= 0.0)
        drawGradientFromStartPoint(painter, start, end, radius, within);

    if (linear && c <= 1.0) {
        // The same shading from the opposite edge; a centre of 0.5 is symmetric already.
        if (c != 0.5) {
            double second = 1.0 - c;
            if (s > 0.0)
                second = std::min(1.0, second - s / 2.0);
            calculateGradientStartPoint(&start, &end, &radius, second, rect);
        }
        drawGradientFromStartPoint(painter, reflectedThroughCentre(start, rect), reflectedThroughCentre(end, rect),
                                   radius, within);
    }
}
