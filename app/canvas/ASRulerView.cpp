/*
 * Draws a ruler's ticks and labels at a spacing that follows the zoom, with coloured lines echoing
 * given locations on top. calculateUnitSizeForUnitName turns a unit name and the zoom into a step,
 * grouping units that would crowd and splitting those that would lie far apart.
 * drawHashMarksAndLabelsInRect finds the first step before the visible range and hands over to
 * drawMarksInRect, which calls itself at half the spacing for finer ticks. Positions stay in
 * document coordinates until a tick or label is drawn, when the scroll position is subtracted.
 */
#include "ASRulerView.h"

#include "PainterStateGuard.h"
#include "PathGeometry.h"
#include "ScrollView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr double PointsPerInch = 72.0;
constexpr double PointsPerCentimeter = 28.3464567;
constexpr double PointsPerPointsUnit = 100.0;
// Halving stops below this spacing: a step of 72 is split into 36, 18 and 9, but not into 4.5.
constexpr double FinestHalfStep = 6.0;
}  // namespace

ASRulerView::ASRulerView(ScrollView *scrollView, Qt::Orientation orientation, QWidget *parent)
    : RulerView(scrollView, orientation, parent)
{
}

ASRulerView::~ASRulerView() = default;

void ASRulerView::installAsRulerClass()
{
    ScrollView::setRulerViewMaker([](ScrollView *scroll, Qt::Orientation orientation) -> RulerView * {
        return new ASRulerView(scroll, orientation);
    });
}

void ASRulerView::setZoomSource(ZoomSource source)
{
    m_zoomSource = std::move(source);
    update();
}

double ASRulerView::zoomFactor() const
{
    // The source is asked at each call and its answer is not kept here, so units() notices a new
    // zoom by comparing, without being told.
    return m_zoomSource ? usableZoom(m_zoomSource()) : 1.0;
}

void ASRulerView::setMeasurementUnits(const QString &unitName)
{
    // The new name is passed directly, since the base class receives it only in the next
    // statement.
    calculateUnitSizeForUnitName(unitName);
    RulerView::setMeasurementUnits(unitName);
}

const ASRulerView::Units &ASRulerView::units() const
{
    // The sizes are kept for one pair of zoom and unit name and computed afresh as soon as either
    // differs.
    if (m_units.zoom != zoomFactor() || m_units.unitName != measurementUnits())
        calculateUnitSizeForUnitName(measurementUnits());
    return m_units;
}

void ASRulerView::calculateUnitSizeForUnitName(const QString &unitName) const
{
    const double z = zoomFactor();
    Units units;
    units.zoom = z;
    units.unitName = unitName;
    double u;
    if (unitName == QLatin1String("Inches")) {
        u = PointsPerInch * z;
    } else if (unitName == QLatin1String("Centimeters")) {
        u = PointsPerCentimeter * z;
    } else {
        u = PointsPerPointsUnit * z;
        units.labelMultiplier = 100;
    }
    // The smallest whole number of units that spans more than 30. Inches at zoom 0.25 measure 18,
    // so 30 / 18 + 1 gives 2 and a step of 36.
    const double multiplier = std::trunc(30.0 / u + 1.0);
    // A size of zero makes the quotient infinite, which must not be converted to an integer.
    units.multiplier = std::isfinite(multiplier) ? qint64(multiplier) : 1;
    if (units.multiplier < 2) {
        units.divider = 1;
        // Units wider than 200 are halved at most twice. Inches at zoom 6 measure 432, then 216,
        // then 108, which leaves quarter steps.
        if (u > 200.0) {
            u /= 2.0;
            units.divider = 2;
        }
        if (u > 200.0) {
            u /= 2.0;
            units.divider = 4;
        }
    } else {
        u *= double(units.multiplier);
    }
    units.size = u;
    m_units = units;
}

QString ASRulerView::labelForStep(qint64 l) const
{
    // The vertical ruler counts the other way: step -3 is labelled 3.
    const qint64 w = isHorizontal() ? l : -l;
    const qint64 m = unitMultiplier();
    const qint64 d = unitDivider();
    const qint64 k = labelMultiplier();
    // Grouped units are never divided as well, so the divider can be left out: step 3 of a
    // multiplier 2 reads 6, or 600 in units of 100 points.
    if (m >= 2)
        return QString::number(w * m * k);
    // The product is taken before the division, so quarter steps of 100 points stay whole: step 3
    // gives 300 / 4 = 75.
    if (k >= 2)
        return QString::number(d < 2 ? w * k : (w * k) / d);
    if (d < 2)
        return QString::number(w);
    QString text;
    if (l / d != 0)
        text = QString::number(w / d);
    // The rest picks the fraction sign. With divider 4, step 5 has whole part 1 and rest 1 and
    // reads 1¼, while step 2 reads ½ with no whole part.
    const qint64 r = std::abs(l % d);
    if (r != 0) {
        if (d == 2 || r == 2)
            text += QChar(0x00BD);
        else if (r == 1)
            text += QChar(0x00BC);
        else if (r == 3)
            text += QChar(0x00BE);
    }
    return text;
}

void ASRulerView::strokeTick(QPainter *painter, const QRectF &band, double position)
{
    if (isHorizontal())
        painter->drawLine(QPointF(position, band.y()), QPointF(position, band.y() + band.height()));
    else
        painter->drawLine(toPainter(QPointF(band.x(), position)), toPainter(QPointF(band.x() + band.width(), position)));
}

void ASRulerView::drawLabel(QPainter *painter, const QRectF &band, double position, const QString &text)
{
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(painter->font());
    if (isHorizontal()) {
        // The origin is the text's top left in this flipped ruler.
        painter->drawText(QPointF(position + 3.0, band.y() - 1.0 + metrics.ascent()), text);
    } else {
        // In the unflipped ruler the origin is the text's bottom left.
        painter->drawText(toPainter(QPointF(band.x(), position)) - QPointF(0.0, metrics.descent()), text);
    }
}

void ASRulerView::drawMarksInRect(QPainter *painter, const QRectF &band, double tickSpacing, qint64 rangeLocation,
                                  qint64 rangeLength, double scrollPosition, qint64 startLabel)
{
    const double s = tickSpacing;
    // Written as a negation so that NaN is turned away too; a zero or NaN spacing would spoil the
    // tick count below.
    if (!(s > 0.0) || !std::isfinite(s))
        return;
    const bool horizontal = isHorizontal();
    const double half = s / 2.0;
    const bool finer = half >= FinestHalfStep;
    const double thickness = horizontal ? band.height() : band.width();
    // Each finer level gets the band cut to this length. Below a ruler thicker than 8, the half
    // ticks are 8 long and all finer ones 5.
    const double markLength = thickness > 8.0 ? 8.0 : 5.0;
    // Start labels can be negative, left of the origin, so the absence of labels is marked by a
    // value of its own and not by the sign.
    const bool labels = startLabel > NoLabels;
    if (labels) {
        QFont font = QApplication::font();
        font.setPointSizeF(9.0);
        painter->setFont(font);
    }
    const double start = horizontal ? band.x() : band.y();
    const double length = horizontal ? band.width() : band.height();
    // Counts the tick at the far end as well: a length of 144 at spacing 72 has 3.
    const qint64 count = qint64(std::trunc(length / s + 1.0));
    const double a = double(rangeLocation);
    const double end = double(rangeLocation + rangeLength);
    qint64 label = startLabel;
    for (qint64 i = 0; i < count; ++i) {
        // The half puts a line one pixel wide on a pixel's centre, so it is not smeared over two.
        const double x = std::trunc(double(i) * s + start) + 0.5;
        if (a <= x && x <= end)
            strokeTick(painter, band, x - scrollPosition);
        if (labels) {
            drawLabel(painter, band, x - scrollPosition, labelForStep(label));
            ++label;
        }
        const double stepStart = start + double(i) * s;
        if (finer && stepStart < end) {
            // A band one half step long holds two ticks, at the step's start and at its middle.
            // Each of these is split again in turn, so the finer ticks cover the whole step.
            const QRectF sub = horizontal ? QRectF(stepStart, band.y() + band.height() - markLength, half, markLength)
                                          : QRectF(band.x() + band.width() - markLength, stepStart, markLength, half);
            drawMarksInRect(painter, sub, half, rangeLocation, rangeLength, scrollPosition, NoLabels);
        }
    }
}

void ASRulerView::drawHashMarksAndLabelsInRect(QPainter *painter, const QRectF &rect)
{
    const QRectF b = bounds();
    const double t = ruleThickness();
    const double u = unitSize();
    if (!(u > 0.0) || !std::isfinite(u))
        return;
    const QRectF v = scrollView() ? scrollView()->documentVisibleRect() : QRectF();
    const PainterStateGuard saved(painter);
    painter->setPen(QPen(Qt::black, 1.0));
    double p;
    qint64 a;
    qint64 n;
    if (isHorizontal()) {
        p = v.x();
        a = qint64(std::trunc(p + rect.x()));
        n = qint64(std::trunc(rect.width()));
        const double y = b.height() - t + 0.5;
        painter->drawLine(QPointF(double(a) - p, y), QPointF(double(a) - p + rect.width(), y));
    } else {
        p = v.y();
        a = qint64(std::trunc(p + rect.y()));
        n = qint64(std::trunc(rect.height()));
    }
    // The scroll view starts each ruler at the viewport's edge (not over the corner), so a ruler
    // coordinate is the document coordinate less the scroll position: zero is the origin offset itself.
    const double z0 = originOffset();
    double first;
    qint64 firstLabel;
    // The origin lies after the start of the range, so steps are counted back from it. With origin
    // 100, start 0 and step 72, k is 2, the first tick is at -44 and its label is -2.
    if (z0 > double(a)) {
        const qint64 k = qint64(std::trunc((z0 - double(a)) / u + 1.0));
        first = z0 - double(k) * u;
        firstLabel = -k;
    } else {
        // Starts at least one step early, so that a label beginning before the range can reach
        // into it. With origin 0, start 200 and step 72, k is 1 and the first tick is at 72.
        const qint64 k = qint64(std::trunc((double(a) - z0) / u - 1.0));
        first = double(k) * u + z0;
        firstLabel = k;
    }
    // Reaches the first step beyond the range's end: for an end at 500, origin 0 and step 72 that
    // is 504, less the first tick's position.
    const double extent = std::trunc((double(a + n) - z0) / u + 1.0) * u + z0 - first;
    const QRectF band = isHorizontal() ? QRectF(first, b.height() - t, extent, t) : QRectF(b.width() - t, first, t, extent);
    drawMarksInRect(painter, band, u, a, n, p, firstLabel);
}

void ASRulerView::moveRulerlineFromLocation(double from, double to)
{
    // -1 stands for no line: as from it only adds one, as to it only removes one. A line is found
    // by exact comparison, so from has to be the very value given when it was added.
    if (from != -1.0) {
        const qsizetype i = m_rulerlines.indexOf(from);
        if (i >= 0)
            m_rulerlines.removeAt(i);
    }
    if (to != -1.0)
        m_rulerlines.append(to);
    update();
}

QColor ASRulerView::rulerlineColor()
{
    // Apart from the black ticks, so the echo reads as the selection's and not as a mark of the rule.
    return QColor(30, 90, 220);
}

void ASRulerView::drawRect(QPainter *painter, const QRectF &dirty)
{
    RulerView::drawRect(painter, dirty);
    if (m_rulerlines.isEmpty())
        return;
    // The locations are in the ruler's pixels, y downward on both rulers.
    const double s = usableScale();
    const QRectF b = bounds();
    const PainterStateGuard saved(painter);
    // A pen of width 0 is cosmetic: the line stays one pixel wide under any scale of the painter.
    QPen pen(rulerlineColor(), 0.0);
    painter->setPen(pen);
    for (double location : std::as_const(m_rulerlines)) {
        const double at = std::floor(location / s) + 0.5;
        if (isHorizontal())
            painter->drawLine(QPointF(at, 0.0), QPointF(at, b.height()));
        else
            painter->drawLine(QPointF(0.0, at), QPointF(b.width(), at));
    }
}
