// Smart guides: while the selection is dragged or nudged, it is pulled onto the edges and centres of
// other graphics and of the page that it nearly lines up with, and a thin line shows each match. And
// the ruler echo: the selection's left, centre and right (top, middle, bottom) shown on the rulers.
#include "ASGraphicView.h"

#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASPerformExtras.h"
#include "ASRulerView.h"
#include "ASSettings.h"
#include "ScrollView.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QTimer>

#include <cmath>

namespace {

// A further line on an axis that already matched is taken when it is this nearly as close.
constexpr double FollowOnTolerance = 0.15;

bool guidesOn()
{
    return ASSettings::DrawDynamicGuides.value();
}

}  // namespace

// The selection's top left corner is point minus o. That point is passed through checkPoint for
// one graphic after another, so each graphic is compared with the position the earlier ones
// already pulled it to, and the shared match remembers which axes are settled. The result is the
// adjusted point, still carrying the offset o.
QPointF ASGraphicView::checkDynamicGuidesAtPoint(const QPointF &point, const QPointF &o, const QSizeF &draggedImageSize,
                                                 double s, const GraphicList &ignore)
{
    if (!guidesOn())
        return point;
    resetDynamicGuides();
    GuideMatch match;
    const double z = zoomFactor();
    // The dragged size arrives in zoomed pixels, while bounds and page rectangles are in page
    // units: 200 pixels wide at zoom 2 is 100 here. The tolerance s is compared as given, without
    // this division.
    const QSizeF size(draggedImageSize.width() / z, draggedImageSize.height() / z);
    QPointF p = point;
    ASDocument *doc = document();
    const QList<GraphicList> layers = graphics();
    for (qsizetype i = 0; i < layers.size(); ++i) {
        if (!doc || !doc->layerAtIndexIsVisible(int(i)))
            continue;
        for (const GraphicPtr &g : layers.at(i)) {
            // A graphic that moves with the selection belongs in this list, or the selection could
            // line up with its own members.
            if (ignore.contains(g))
                continue;
            p = checkPoint(p, o, size, s, g->bounds(), match);
        }
    }
    if (match.foundH && match.foundV)
        return p;
    // The page is asked only for the axes the graphics left unmatched.
    for (qint64 n = 0; n < m_numSubpages; ++n)
        p = checkPoint(p, o, size, s, pageRectForSubpageNum(n), match);
    return p;
}

// Compares like with like only: top with top, centre with centre, bottom with bottom, then the
// same across. Say b starts at y 100, both heights are 50, the selection's top is at 103 and s is
// 5. The top matches at distance 3 and moves the selection to 100; centre and bottom then measure
// 0 and are taken as well, so three guides show.
QPointF ASGraphicView::checkPoint(const QPointF &point, const QPointF &o, const QSizeF &size, double s,
                                  const QRectF &b, GuideMatch &m)
{
    QPointF p = point;
    const double w = size.width();
    const double h = size.height();
    // The first line on an axis needs only to lie within s. After that, d is measured from the
    // already moved point and compared with the distance recorded for the last line taken, so with
    // 0 recorded a further line must be within about 0.15.
    auto taken = [s](bool found, double recorded, double d, bool first) {
        if (!found)
            return d <= s;
        return first ? d - recorded <= FollowOnTolerance : d - recorded < FollowOnTolerance;
    };
    {
        // The guide reaches across both rectangles, from the leftmost edge to the rightmost. It
        // uses the x from before this call's own sideways pull, since that axis is handled second.
        const double left = std::trunc(std::min(b.x(), p.x() - o.x()));
        const double right = std::trunc(std::max(p.x() - o.x() + w, b.x() + b.width()));
        const struct {
            double line;
            double selection;
        } tests[3] = {{b.y(), 0.0}, {b.y() + b.height() / 2.0, h / 2.0}, {b.y() + b.height(), h}};
        for (int i = 0; i < 3; ++i) {
            const double d = std::abs(tests[i].line - (p.y() - o.y() + tests[i].selection));
            if (!taken(m.foundH, m.hDistance, d, i == 0))
                continue;
            // Solves the distance formula for zero: with this y, the tested edge or centre of the
            // selection falls exactly on the line.
            p.setY(tests[i].line - tests[i].selection + o.y());
            addDynamicGuide(QRectF(left, tests[i].line, right - left, 1.0), true);
            m.foundH = true;
            m.hDistance = d;
        }
    }
    {
        // Here p.y already includes any vertical pull made above, so the guide's ends fit the
        // selection's new height on the page.
        const double top = std::trunc(std::min(b.y(), p.y() - o.y()));
        const double bottom = std::trunc(std::max(p.y() - o.y() + h, b.y() + b.height()));
        const struct {
            double line;
            double selection;
        } tests[3] = {{b.x(), 0.0}, {b.x() + b.width() / 2.0, w / 2.0}, {b.x() + b.width(), w}};
        for (int i = 0; i < 3; ++i) {
            const double d = std::abs(tests[i].line - (p.x() - o.x() + tests[i].selection));
            if (!taken(m.foundV, m.vDistance, d, false))
                continue;
            p.setX(tests[i].line - tests[i].selection + o.x());
            addDynamicGuide(QRectF(tests[i].line, top, 1.0, bottom - top), false);
            m.foundV = true;
            m.vDistance = d;
        }
    }
    return p;
}

void ASGraphicView::redrawGuideBand(const QRectF &band)
{
    // Only the line's own band: the graphics it crosses are drawn again inside it, and the rest of
    // them did not change. Grown by a pixel for the line's square ends and its antialiased edges.
    const double pixel = 1.0 / zoomFactor();
    setNeedsDisplayInRect(band.adjusted(-pixel, -pixel, pixel, pixel));
}

// Keeps one entry for each line position, so several graphics on the same edge share one guide. A
// stretch from 10 to 80 joined by one from 60 to 120 at the same y becomes 10 to 120; a gap
// between two stretches is bridged too.
void ASGraphicView::addDynamicGuide(const QRectF &r, bool horizontal)
{
    if (!guidesOn())
        return;
    QStringList &list = horizontal ? m_horizontalDynamicGuides : m_verticalDynamicGuides;
    for (QString &entry : list) {
        const QRectF e = rectFromString(entry);
        // The comparison is exact: lines a fraction apart stay separate entries.
        if (horizontal ? e.y() != r.y() : e.x() != r.x())
            continue;
        QRectF merged = e;
        if (horizontal) {
            const double start = std::min(e.left(), r.left());
            const double end = std::max(e.right(), r.right());
            merged = QRectF(start, e.y(), end - start, e.height());
        } else {
            const double start = std::min(e.top(), r.top());
            const double end = std::max(e.bottom(), r.bottom());
            merged = QRectF(e.x(), start, e.width(), end - start);
        }
        entry = stringFromRect(merged);
        redrawGuideBand(merged);
        return;
    }
    list.append(stringFromRect(r));
    redrawGuideBand(r);
}

void ASGraphicView::resetDynamicGuides()
{
    if (!guidesOn())
        return;
    // A countdown started for earlier guides must not run out while the next ones are showing.
    if (m_hideDynamicGuidesTimer)
        m_hideDynamicGuidesTimer->stop();
    // The lists are emptied before any redraw is asked for, so a repaint of these bands no longer
    // finds the old guides.
    const QStringList horizontal = std::exchange(m_horizontalDynamicGuides, {});
    const QStringList vertical = std::exchange(m_verticalDynamicGuides, {});
    for (const QString &entry : horizontal) {
        const QRectF g = rectFromString(entry);
        // One unit is added on each side of the line: a guide at y 100 clears 99 to 102, before
        // redrawGuideBand grows it further.
        redrawGuideBand(QRectF(g.x(), g.y() - 1.0, g.width(), 3.0));
    }
    for (const QString &entry : vertical) {
        const QRectF g = rectFromString(entry);
        redrawGuideBand(QRectF(g.x() - 1.0, g.y(), 3.0, g.height()));
    }
}

// Aligns a single control point with the others of the selected, unrotated curves. On each axis
// the first point within s wins, not the nearest: with s 4 and p.y 50, a point at 53 met first
// pulls y to 53, and a later one at 51 is passed over.
QPointF ASGraphicView::checkBezierGuidesAtPoint(const QPointF &point, double s, const ASCurvedLine *ignoreGraphic,
                                                qint64 ignorePointIndex)
{
    if (!guidesOn())
        return point;
    resetDynamicGuides();
    QPointF p = point;
    bool foundH = false;
    bool foundV = false;
    for (const GraphicPtr &g : selectedGraphics(false)) {
        const auto *curve = dynamic_cast<const ASCurvedLine *>(g.get());
        if (!curve || curve->rotation() != 0.0)
            continue;
        for (qint64 i = 0; i < curve->numControlPoints(); ++i) {
            // The point being moved would otherwise match its own position and hold itself in
            // place.
            if (curve == ignoreGraphic && i == ignorePointIndex)
                continue;
            const QPointF q = curve->controlPointAtIndex(i, true);
            const double dh = std::abs(p.y() - q.y());
            // Once y is settled, only a point at exactly that y counts; it lengthens the guide and
            // leaves p unchanged.
            if ((!foundH && dh <= s) || (foundH && dh == 0.0)) {
                const double a = std::trunc(std::min(p.x(), q.x()));
                const double b = std::trunc(std::max(p.x(), q.x()));
                addDynamicGuide(QRectF(a, q.y(), b - a, 1.0), true);
                p.setY(q.y());
                foundH = true;
            }
            const double dv = std::abs(p.x() - q.x());
            if ((!foundV && dv <= s) || (foundV && dv == 0.0)) {
                const double a = std::trunc(std::min(p.y(), q.y()));
                const double b = std::trunc(std::max(p.y(), q.y()));
                addDynamicGuide(QRectF(q.x(), a, 1.0, b - a), false);
                p.setX(q.x());
                foundV = true;
            }
        }
    }
    return p;
}

// ---- Ruler echo

namespace {

// The rectangle in a ruler's own pixels.
QRectF inRuler(const QWidget *canvas, const QRectF &pixels, const QWidget *ruler)
{
    // Both origins are taken in the ruler's window, and their difference carries canvas pixels
    // over to the ruler. The canvas must therefore be in that same window, as mapTo needs an
    // ancestor.
    const QPoint shift = canvas->mapTo(ruler->window(), QPoint(0, 0)) - ruler->mapTo(ruler->window(), QPoint(0, 0));
    return pixels.translated(shift);
}

}  // namespace

void ASGraphicView::beginEchoingMoveToRulers(const QRectF &rect)
{
    // With both rectangles null, the call below passes -1 as the old location, meaning there is no
    // earlier line to move.
    m_horizontalRulerLineRect = QRectF();
    m_verticalRulerLineRect = QRectF();
    continueEchoingMoveToRulers(rect);
}

void ASGraphicView::continueEchoingMoveToRulers(const QRectF &rect)
{
    ScrollView *scroll = enclosingScrollView();
    // Hidden rulers are handled like missing ones: no line is moved, but the rectangles are still
    // recorded at the end, in canvas pixels.
    if (scroll && !scroll->rulersVisible())
        scroll = nullptr;
    auto *horizontal = scroll ? dynamic_cast<ASRulerView *>(scroll->horizontalRulerView()) : nullptr;
    auto *vertical = scroll ? dynamic_cast<ASRulerView *>(scroll->verticalRulerView()) : nullptr;
    const QRectF pixels = rectToPixels(rect);
    const QRectF h = horizontal ? inRuler(this, pixels, horizontal) : pixels;
    const QRectF v = vertical ? inRuler(this, pixels, vertical) : pixels;
    // QRectF counts as null only when width and height are both zero, so a selection without any
    // extent is treated as having no earlier lines.
    const bool had = !m_horizontalRulerLineRect.isNull() || !m_verticalRulerLineRect.isNull();
    if (horizontal) {
        const QRectF &o = m_horizontalRulerLineRect;
        horizontal->moveRulerlineFromLocation(had ? o.left() : -1.0, h.left());
        horizontal->moveRulerlineFromLocation(had ? o.left() + o.width() / 2.0 : -1.0, h.left() + h.width() / 2.0);
        horizontal->moveRulerlineFromLocation(had ? o.right() : -1.0, h.right());
    }
    if (vertical) {
        const QRectF &o = m_verticalRulerLineRect;
        vertical->moveRulerlineFromLocation(had ? o.top() : -1.0, v.top());
        vertical->moveRulerlineFromLocation(had ? o.top() + o.height() / 2.0 : -1.0, v.top() + v.height() / 2.0);
        vertical->moveRulerlineFromLocation(had ? o.bottom() : -1.0, v.bottom());
    }
    m_horizontalRulerLineRect = h;
    m_verticalRulerLineRect = v;
}

void ASGraphicView::stopEchoingMoveToRulers()
{
    ScrollView *scroll = enclosingScrollView();
    if (scroll && !scroll->rulersVisible())
        scroll = nullptr;
    auto *horizontal = scroll ? dynamic_cast<ASRulerView *>(scroll->horizontalRulerView()) : nullptr;
    auto *vertical = scroll ? dynamic_cast<ASRulerView *>(scroll->verticalRulerView()) : nullptr;
    if (horizontal && !m_horizontalRulerLineRect.isNull()) {
        const QRectF &o = m_horizontalRulerLineRect;
        // The same three positions that were last shown are sent to -1, which takes each line away
        // without a new one.
        for (double x : {o.left(), o.left() + o.width() / 2.0, o.right()})
            horizontal->moveRulerlineFromLocation(x, -1.0);
    }
    if (vertical && !m_verticalRulerLineRect.isNull()) {
        const QRectF &o = m_verticalRulerLineRect;
        for (double y : {o.top(), o.top() + o.height() / 2.0, o.bottom()})
            vertical->moveRulerlineFromLocation(y, -1.0);
    }
    // Forgotten even when the rulers are hidden, so a second stop does nothing and the next echo
    // starts without old positions.
    m_horizontalRulerLineRect = QRectF();
    m_verticalRulerLineRect = QRectF();
}
