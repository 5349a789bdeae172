// The canvas's painting: the canvas colour, the notices, the page backgrounds with their shadow, the
// background image, the grid, the graphics of every visible layer, and what is drawn over them.
#include "ASGraphicView.h"

#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphicPictureCache.h"
#include "ASPerformExtras.h"
#include "ASGraphic.h"
#include "ASPageShadowPicture.h"
#include "PainterStateGuard.h"
#include "LocalizedString.h"
#include "Shadow.h"
#include "StringForms.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <cmath>

namespace {

// Where a graphic may draw, grown so antialiasing and the knob images at the edge are included.
constexpr double DrawMargin = 8.0;
constexpr double InvalidateMargin = 16.0;

QRectF grown(const QRectF &rect, double by)
{
    return rect.adjusted(-by, -by, by, by);
}

// A thin line: the thinnest the device draws, whatever the zoom.
QPen hairline(const QColor &color)
{
    QPen pen(color, 0.0);
    pen.setCosmetic(true);
    return pen;
}

}  // namespace

// ---- The grid

QList<double> ASGraphicView::gridLinePositions(double from, double to, double origin, double step, double zoom)
{
    QList<double> positions;
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(from) || !std::isfinite(to))
        return positions;
    // Lines closer than two pixels would paint the page solid; a spacing the user can type (a
    // millionth of a centimetre) would otherwise ask for millions of lines on every repaint.
    constexpr double MinimumPixelsBetweenLines = 2.0;
    constexpr qint64 MostLines = 20000;
    if (!std::isfinite(zoom) || !(step * zoom >= MinimumPixelsBetweenLines))
        return positions;
    const double offset = zoom == 1.0 ? 0.5 : 0.0;
    const qint64 first = qint64(std::ceil((from - origin) / step));
    const qint64 last = qint64(std::floor((to - origin) / step));
    if (last - first >= MostLines)
        return positions;
    for (qint64 i = first; i <= last; ++i)
        positions.append(double(i) * step + origin + offset);
    return positions;
}

void ASGraphicView::drawGrid(QPainter *painter, const QRectF &clip, const QPointF &origin, double step, int majorCount,
                             const QColor &color, double zoom)
{
    if (!painter || clip.isEmpty())
        return;
    const double h = zoom == 1.0 ? 0.5 : 0.0;
    auto strokeLines = [&](double s, const QColor &c) {
        QPainterPath path;
        for (double x : gridLinePositions(clip.left(), clip.right(), origin.x(), s, zoom)) {
            path.moveTo(x, clip.top() + h);
            path.lineTo(x, clip.bottom() + h);
        }
        for (double y : gridLinePositions(clip.top(), clip.bottom(), origin.y(), s, zoom)) {
            path.moveTo(clip.left() + h, y);
            path.lineTo(clip.right() + h, y);
        }
        painter->strokePath(path, hairline(c));
    };
    const PainterStateGuard saved(painter);
    painter->setRenderHint(QPainter::Antialiasing, false);
    QColor minor = color;
    minor.setAlphaF(color.alphaF() * 0.5f);
    strokeLines(step, minor);
    if (majorCount >= 1)
        strokeLines(step * majorCount, color);
}

// ---- Redraw requests

void ASGraphicView::invalidateGraphic(ASGraphic *graphic)
{
    if (graphic)
        invalidateGraphicArea(graphic, graphic->shadowDrawingBoundsWithHandles(true));
}

void ASGraphicView::invalidateGraphicArea(ASGraphic *graphic, const QRectF &area)
{
    // A member of a group also draws its share of the group's frame and knobs.
    const QRectF drawn = graphic->isGrouped() ? area.united(graphic->groupDrawingBounds()) : area;
    setNeedsDisplayInRect(grown(drawn, InvalidateMargin / zoomFactor()));
    if (graphicIsSelected(graphic) && !selectedLayerHolds(graphic))
        deselectGraphic(graphic);
}

void ASGraphicView::invalidateGraphics(const GraphicList &graphics)
{
    // Invalidating may deselect, which changes the selection that is often the list passed here.
    ASPerformExtras::performSelector(*this, &ASGraphicView::invalidateGraphicPtr, graphics);
}

// ---- Pieces of the paint

void ASGraphicView::drawNotice(QPainter *painter, const QString &text)
{
    if (text.isEmpty())
        return;
    const double z = zoomFactor();
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(16.0 / z);
    const QFontMetricsF metrics(font);
    const QRectF v = visibleRect();
    const double w = metrics.horizontalAdvance(text);
    const QPointF topLeft(v.x() + v.width() / 2.0 - w / 2.0, v.y() + v.height() / 2.0);
    const PainterStateGuard saved(painter);
    painter->setFont(font);
    painter->setPen(QColor::fromRgbF(0.28f, 0.28f, 0.28f, 1.0f));
    painter->drawText(topLeft + QPointF(0.0, metrics.ascent()), text);
}

void ASGraphicView::drawLoadingPreview(QPainter *painter)
{
    {
        const PainterStateGuard saved(painter);
        painter->setOpacity(0.5);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(pageRectForSubpageNum(0), m_pagePreviewImage);
    }
    if (m_loadingPageImage.isNull())
        return;
    const QRectF v = visibleRect();
    // Unscaled: one picture pixel to one screen pixel.
    const double z = zoomFactor();
    const QSizeF size = QSizeF(m_loadingPageImage.size()) / m_loadingPageImage.devicePixelRatio() / z;
    painter->drawImage(QRectF(QPointF(v.x() + (v.width() - size.width()) / 2.0, v.y() + (v.height() - size.height()) / 2.0), size),
                       m_loadingPageImage);
}

void ASGraphicView::drawDynamicGuides(QPainter *painter)
{
    if (m_horizontalDynamicGuides.isEmpty() && m_verticalDynamicGuides.isEmpty())
        return;
    const PainterStateGuard saved(painter);
    painter->setPen(hairline(Qt::blue));
    for (const QString &guide : std::as_const(m_horizontalDynamicGuides)) {
        const QRectF g = rectFromString(guide);
        painter->drawLine(QPointF(g.x(), g.y() + 0.5), QPointF(g.x() + g.width(), g.y() + 0.5));
    }
    for (const QString &guide : std::as_const(m_verticalDynamicGuides)) {
        const QRectF g = rectFromString(guide);
        painter->drawLine(QPointF(g.x() + 0.5, g.y()), QPointF(g.x() + 0.5, g.y() + g.height()));
    }
}

void ASGraphicView::drawFoldLine(QPainter *painter)
{
    const QRectF &p = m_visiblePageRect;
    QPen pen = hairline(QColor(0, 0, 0, 128));
    pen.setDashPattern({7.0, 4.0});
    pen.setDashOffset(0.0);
    const PainterStateGuard saved(painter);
    painter->setPen(pen);
    painter->drawLine(QPointF(p.x() + p.width() / 2.0, p.y()), QPointF(p.x() + p.width() / 2.0, p.y() + p.height()));
}

void ASGraphicView::drawDocumentOutline(QPainter *painter, const QRectF &rect)
{
    const double z = zoomFactor();
    const PainterStateGuard saved(painter);
    painter->setPen(hairline(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.4f)));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(grown(rect, 1.0 / z));
}

// ---- The paint

void ASGraphicView::drawGraphic(QPainter *painter, ASGraphic &graphic, const ASDrawContext &context, bool selected,
                                const QRectF &reach)
{
    if (m_pictures->draw(painter, graphic, context, selected, reach))
        return;
    // Each graphic in a painter state of its own, so what it changes cannot reach the next.
    const PainterStateGuard saved(painter);
    graphic.drawInView(painter, context, selected);
}

void ASGraphicView::drawRect(QPainter *painter, const QRectF &dirty)
{
    observeDocument();
    const QRectF area = dirty.intersected(bounds());
    const double z = zoomFactor();
    ASDocument *doc = document();

    // 1. While the document prints, only the notice.
    if (doc && doc->printing()) {
        painter->fillRect(area, canvasColor());
        drawNotice(painter, LocalizedString(QStringLiteral("Printing..."), QStringLiteral("Miscellaneous")));
        return;
    }
    // 2. The canvas colour.
    painter->fillRect(area, canvasColor());
    // 3. A hidden page shows its message instead.
    if (m_pageIsHidden) {
        drawNotice(painter, m_hiddenPageMessage);
        return;
    }
    // 4. The page backgrounds, casting the page shadow onto the canvas colour.
    const bool preview = !m_pagePreviewImage.isNull();
    for (qint64 i = 0; i < m_numSubpages; ++i) {
        const QRectF page = pageRectForSubpageNum(i);
        if (!grown(page, 3.0 * DrawMargin / z).intersects(area))
            continue;
        if (m_pageShadow)
            m_pageShadow->draw(painter, page);
        if (preview)
            painter->fillRect(page, Qt::black);
        else if (m_windowController)
            m_windowController->drawBackgroundColor(painter, page);
        else
            painter->fillRect(page, Qt::white);
    }
    // 5. A page still loading shows its preview and the loading picture.
    if (preview) {
        drawLoadingPreview(painter);
        return;
    }
    // 6. The background image; with trim to page, nothing drawn after it leaves the pages.
    for (qint64 i = 0; i < m_numSubpages; ++i) {
        const QRectF page = pageRectForSubpageNum(i);
        const QRectF part = area.intersected(page);
        if (m_windowController && !part.isEmpty())
            m_windowController->drawBackgroundImage(painter, part, page);
    }
    // Clipping to each sub-page in turn would leave only their common part; their union is meant.
    const PainterStateGuard trimmed(painter);
    if (m_trimToPage) {
        QPainterPath clip;
        for (qint64 i = 0; i < m_numSubpages; ++i)
            clip.addRect(pageRectForSubpageNum(i));
        painter->setClipPath(clip, Qt::IntersectClip);
    }
    const ASDrawContext context = drawContext(painter);
    // A preview of the page shows it without the grid.
    const bool creatingPreview = context.isPreview();
    auto paintGrid = [&] {
        const double step = gridSpacing();
        const int majors = guideSpacing();
        const QColor color = gridColor();
        for (qint64 i = 0; i < m_numSubpages; ++i)
            drawGrid(painter, area.intersected(pageRectForSubpageNum(i)), m_visiblePageRect.topLeft(), step, majors, color, z);
    };
    // 7. The grid below the graphics.
    if (!creatingPreview && showsGrid() == 2)
        paintGrid();

    // 8. The graphics of every visible layer, back to front: those the paint meets, and those the view
    // shows for the moving graphic's layers.
    const QRectF shown = visibleRect();
    QList<ASGraphic *> handles;
    handles.reserve(m_selectedGraphics.size());
    QList<ASMovingGraphicLayers::Item> items;
    const QList<GraphicList> layers = graphics();
    for (qsizetype l = 0; l < layers.size(); ++l) {
        if (doc && !doc->layerAtIndexIsVisible(int(l)))
            continue;
        const GraphicList &layer = layers.at(l);
        for (qsizetype i = layer.size() - 1; i >= 0; --i) {
            ASGraphic *g = layer.at(i).get();
            const QRectF reach = grown(g->shadowDrawingBoundsWithHandles(false), DrawMargin / z);
            // A scattered dirty region (a guide line, the graphic that moved) leaves most graphics of
            // its bounding rectangle untouched.
            const bool inArea = reach.intersects(area) && needsToDrawRect(reach);
            if (!inArea && !reach.intersects(shown))
                continue;
            bool selected = false;
            if (!m_gvFlags.knobsHidden && g != m_editingGraphic) {
                selected = graphicIsSelected(g);
                // A rubber band shows what it is about to add as selected and what it is about to take
                // away as unselected.
                if (m_rubberbandGraphics && selected == m_gvFlags.rubberbandIsDeselecting && m_rubberbandGraphics->contains(g))
                    selected = !selected;
                if (inArea && selected && (!g->isGrouped() || g->groupedChildrenCount() != 0))
                    handles.append(g);
            }
            items.append({g, selected, reach, inArea});
        }
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The kept pictures hold what the view shows, not a zoomed-in graphic's whole area.
    m_pictures->beginPaint(area, shown);
    if (!m_pictures->movingLayers().draw(painter, *m_pictures, items, area, shown, context)) {
        for (const ASMovingGraphicLayers::Item &item : std::as_const(items))
            if (item.inArea)
                drawGraphic(painter, *item.graphic, context, item.selected, item.reach);
    }

    // 9. The rubber band.
    if (m_rubberbandRect != QRectF()) {
        const QColor knob = QApplication::palette().color(QPalette::Highlight);
        const QRectF r = m_rubberbandRect;
        painter->fillRect(QRectF(r.x(), r.y(), r.width(), 1.0), knob);
        painter->fillRect(QRectF(r.x(), r.bottom() - 1.0, r.width(), 1.0), knob);
        painter->fillRect(QRectF(r.x(), r.y(), 1.0, r.height()), knob);
        painter->fillRect(QRectF(r.right() - 1.0, r.y(), 1.0, r.height()), knob);
    }
    // 10. The grid above the graphics.
    if (!creatingPreview && showsGrid() == 1)
        paintGrid();
    // 11. Smart guides.
    drawDynamicGuides(painter);
    // 12. The fold of a two-page spread.
    if (m_windowController && m_windowController->selectedPageIsSpread())
        drawFoldLine(painter);
    // 13. The page outline.
    for (qint64 i = 0; i < m_numSubpages; ++i)
        drawDocumentOutline(painter, pageRectForSubpageNum(i));
    // 14. Handles: the drop target's while nothing is selected, then the selection's, backmost last.
    if (handles.isEmpty() && m_dragImageTarget)
        m_dragImageTarget->drawHandlesInView(painter, context);
    for (qsizetype i = handles.size() - 1; i >= 0; --i)
        handles.at(i)->drawHandlesInView(painter, context);
    // 15. The points of a curve being edited.
    if (m_editingBezierGraphic)
        m_editingBezierGraphic->drawControlAndModifierPointsInView(painter, context);
}
