// The edit area's zoom and layout: keeping the zoom factor and applying it to the backdrop and the
// canvases while the visible centre stays put, and placing the backdrop, rulers and canvases for the
// paper size, the zoom and the room the edit area has. The canvases and rulers read the zoom kept here
// whenever they draw; nothing is handed to the graphics, which learn it from the draw context.
#include "ASEditController.h"

#include "ASDocument.h"
#include "ASEditAreaLayout.h"
#include "ASGraphicView.h"
#include "ASPageView.h"
#include "ASRulerView.h"
#include "ASWindowHost.h"
#include "ASZoomScale.h"
#include "ASZoomScrollView.h"
#include "RulerView.h"
#include "ScrollView.h"
#include "PathGeometry.h"
#include "View.h"

#include <QApplication>
#include <QStyle>

void ASEditController::updateView()
{
    observeDocument(document());
    // The window controller may have changed documents since it attached.
    for (ASGraphicView *canvas : graphicViews())
        canvas->observeDocument();
    // The backdrop holds every page's canvas, one below the other.
    updateViewForPaperSize(paperSize(), backdropPageCount());
}

void ASEditController::scrollerFrameChanged(QObject *)
{
    scrollerFrameChangedForPaperSize(paperSize(), backdropPageCount());
}

QRectF ASEditController::topPageRect() const
{
    return m_pageView ? m_pageView->pageRectForPageNum(0, ASEditAreaLayout::pageGap(zoomFactor())) : QRectF();
}

void ASEditController::setZoomFactor(double zoom)
{
    zoom = usableZoom(zoom);
    const bool changed = zoom != m_zoomFactor;
    m_zoomFactor = zoom;
    if (!m_pageView)
        return;
    const QSizeF oldBounds = m_pageView->bounds().size();
    const QRectF oldVisible = m_scrollView->documentVisibleRect();
    if (changed) {
        // The canvases draw at the new zoom from their next paint; their frames come from the layout.
        for (ASGraphicView *canvas : graphicViews())
            canvas->setNeedsDisplay();
    }
    m_pageView->setPageSize(ASEditAreaLayout::scaledPageSize(paperSize(), zoom), backdropPageCount(), 1);
    scrollerFrameChanged(nullptr);
    m_scrollView->setZoomPercent(ASZoomScale::zoomPercent(zoom));
    const QPointF origin = ASEditAreaLayout::centreKeepingScrollPoint(oldVisible, oldBounds, m_pageView->bounds().size());
    // The backdrop's units run upward from its bottom; the scroll view takes the visible area's top
    // left corner.
    m_scrollView->scrollToPoint(QPointF(origin.x(), origin.y() + oldVisible.height()));
}

void ASEditController::connectRulersToZoom()
{
    for (RulerView *ruler : {m_scrollView->horizontalRulerView(), m_scrollView->verticalRulerView()})
        if (auto *zoomRuler = dynamic_cast<ASRulerView *>(ruler)) {
            zoomRuler->setZoomSource([self = QPointer<ASEditController>(this)] { return self ? self->zoomFactor() : 1.0; });
        }
}

double ASEditController::scrollerWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

namespace {
ASEditAreaLayout::Room roomOf(const QWidget *mainView, const ScrollView *scroll)
{
    ASEditAreaLayout::Room room;
    room.editAreaSize = mainView ? QSizeF(mainView->size()) : QSizeF();
    room.scrollerWidth = ASEditController::scrollerWidth();
    if (scroll && scroll->rulersVisible()) {
        auto *self = const_cast<ScrollView *>(scroll);
        if (RulerView *vertical = self->verticalRulerView())
            room.verticalRuler = vertical->ruleThickness();
        if (RulerView *horizontal = self->horizontalRulerView())
            room.horizontalRuler = horizontal->ruleThickness() + horizontal->reservedThicknessForMarkers();
    }
    return room;
}
} // namespace

void ASEditController::scrollerFrameChangedForPaperSize(const QSizeF &paper, int subpages)
{
    if (!m_pageView)
        return;
    const double zoom = zoomFactor();
    const QSizeF backdrop = ASEditAreaLayout::backdropSize(paper, subpages, zoom, roomOf(m_mainView, m_scrollView));
    m_pageView->resize(backdrop.toSize());
    m_pageView->setNeedsDisplay();
    const double gap = ASEditAreaLayout::pageGap(zoom);
    const QRectF page0 = m_pageView->pageRectForPageNum(0, gap);
    const QRectF last = m_pageView->pageRectForPageNum(subpages - 1, gap);
    if (m_scrollView->rulersVisible()) {
        connectRulersToZoom();
        if (RulerView *horizontal = m_scrollView->horizontalRulerView())
            horizontal->setOriginOffset(ASEditAreaLayout::horizontalRulerOrigin(page0));
        if (RulerView *vertical = m_scrollView->verticalRulerView())
            vertical->setOriginOffset(ASEditAreaLayout::verticalRulerOrigin(page0));
    }
    const QList<ASGraphicView *> canvases = graphicViews();
    const QList<QRectF> frames = ASEditAreaLayout::canvasFrames(int(canvases.size()), backdrop, page0, paper, zoom);
    for (int i = 0; i < canvases.size(); ++i) {
        // The frames are in the backdrop's upward units; widgets are placed from the top.
        const QRectF f = frames[i];
        canvases[i]->setGeometry(QRect(int(f.x()), int(backdrop.height() - f.y() - f.height()), int(f.width()), int(f.height())));
        // A canvas of a stacked page is one page tall: its page starts at its top.
        if (canvases.size() > 1) {
            canvases[i]->setVisiblePageRect(QRectF(page0.x(), 0, page0.width(), page0.height()));
            canvases[i]->setNumSubpages(1, 1);
        } else {
            canvases[i]->setVisiblePageRect(last);
            canvases[i]->setNumSubpages(subpages, 1);
        }
    }
}

void ASEditController::updateViewForPaperSize(const QSizeF &paper, int subpages)
{
    if (!m_pageView)
        return;
    const double zoom = zoomFactor();
    const QSizeF backdrop = ASEditAreaLayout::backdropSize(paper, subpages, zoom, roomOf(m_mainView, m_scrollView));
    m_pageView->setPageSize(ASEditAreaLayout::scaledPageSize(paper, zoom), subpages, 1);
    m_pageView->setGeometry(QRect(QPoint(0, 0), backdrop.toSize()));
    m_scrollView->scrollToPoint(QPointF(0, backdrop.height()));
    m_pageView->setNeedsDisplay();
    scrollerFrameChangedForPaperSize(paper, subpages);
}
