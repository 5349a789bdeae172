/*
 * Lays out equal pages in a grid and paints each as a shadow with a flat fill over it. setPageSize
 * stores the grid, and pageRectForPageNum derives a page's place from it and the current bounds at
 * each call, so a resize leaves no stale layout behind. drawRect fills the canvas and hands each
 * page's origin to drawPageAtPoint.
 */
#include "ASPageView.h"

#include "ASGraphicView.h"
#include "ASPageShadowPicture.h"
#include "NotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

const QString ASPageView::ToggleLiveResizeNotification = QStringLiteral("ASPageViewToggleLiveResize");

namespace {
// The objects of the live-resize notification: a boolean, as the renderers read it.
const bool LiveResizeStarts = true;
const bool LiveResizeEnds = false;
}  // namespace

ASPageView::ASPageView(QWidget *parent) : View(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_shadow = ASPageShadowPicture::underPage(7.0);
    setTracksLiveResize(true);
}

ASPageView::~ASPageView() = default;

void ASPageView::setPageSize(const QSizeF &size, qint64 numPages, qint64 numColumns)
{
    m_pageSize = QSizeF(std::trunc(size.width()), std::trunc(size.height()));
    m_numPages = numPages;
    m_numColumns = numColumns;
    setNeedsDisplay();
}

QRectF ASPageView::pageRectForPageNum(qint64 n, double gap) const
{
    const QRectF b = bounds();
    const double w = m_pageSize.width();
    const double h = m_pageSize.height();
    const qint64 c = m_numColumns;
    // Rounds up: 5 pages in 2 columns take (5 - 1) / 2 + 1 = 3 rows. Zero columns must not reach
    // the division.
    const qint64 rows = c != 0 ? (m_numPages - 1) / c + 1 : 1;
    // Whole numbers halved by integer division, as the layout has always been computed.
    const qint64 left = qint64(std::trunc(b.width() - double(c) * w - double(c - 1) * gap)) / 2;
    const qint64 top = qint64(std::trunc(b.height() - double(rows) * h - double(rows - 1) * gap)) / 2;
    const double L = std::max(MinimumMargin, double(left));
    const double T = std::max(MinimumMargin, double(top));
    const qint64 i = c != 0 ? n / c : 0;
    const qint64 j = c != 0 ? n % c : 0;
    // Rows are counted down from the top edge. In a view 500 high, two rows of height 100 with gap
    // 7 leave 293, so the top margin is 146; row 0 starts at y 254 and row 1 at 147.
    return QRectF(L + double(j) * w + double(j) * gap, b.height() - T - double(i + 1) * h - double(i) * gap, w, h);
}

void ASPageView::drawPageAtPoint(QPainter *painter, const QPointF &origin, const QRectF &, qint64)
{
    const QRectF page = toPainter(QRectF(origin, m_pageSize));
    // The shadow comes first, since the picture is also dark beneath the page and the fill has to
    // cover that part.
    m_shadow->draw(painter, page);
    painter->fillRect(page, m_pageColor);
}

void ASPageView::drawRect(QPainter *painter, const QRectF &dirty)
{
    if (m_numColumns == 0)
        return;
    painter->fillRect(toPainter(dirty), ASGraphicView::canvasColor());
    for (qint64 n = 0; n < m_numPages; ++n) {
        const QRectF r = pageRectForPageNum(n, PageGap);
        drawPageAtPoint(painter, r.topLeft(), dirty, n);
    }
}

void ASPageView::mousePressEvent(QMouseEvent *event)
{
    // A click on the backdrop is taken here so that it reaches nothing behind it.
    event->accept();
}

void ASPageView::viewWillStartLiveResize()
{
    View::viewWillStartLiveResize();
    // The object is passed by address; the constant has static storage, so the pointer stays valid
    // after this call.
    NotificationCenter::defaultCenter().postNotification(ToggleLiveResizeNotification, &LiveResizeStarts);
}

void ASPageView::viewDidEndLiveResize()
{
    View::viewDidEndLiveResize();
    NotificationCenter::defaultCenter().postNotification(ToggleLiveResizeNotification, &LiveResizeEnds);
    setNeedsDisplay();
}
