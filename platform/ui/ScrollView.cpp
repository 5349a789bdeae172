/*
 * Keeps a document view, two optional rulers and the scroll bars in step. Changes of size,
 * document or ruler settings lead to tile(), which sets margins, ruler positions and scroll ranges
 * and then places the document. Scrolling takes the shorter path through scrollContentsBy, which
 * moves the document, repaints visible rulers and posts the notification. Scroll bar values are
 * pixels from the document's top left, and the two coordinate methods convert between them and the
 * document view's units.
 */
#include "ScrollView.h"

#include "NotificationCenter.h"
#include "RulerView.h"
#include "View.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {
ScrollView::RulerViewMaker &rulerViewMaker()
{
    static ScrollView::RulerViewMaker maker;
    return maker;
}
}  // namespace

ScrollView::ScrollView(QWidget *parent) : QAbstractScrollArea(parent) {}

ScrollView::~ScrollView()
{
    // The rulers and the document view are children; nothing must observe this view past here.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void ScrollView::setRulerViewMaker(RulerViewMaker maker)
{
    rulerViewMaker() = std::move(maker);
}

void ScrollView::setDocumentView(View *view)
{
    if (m_documentView == view)
        return;
    // Deletion is deferred to the event loop, so a view may be replaced from within its own event
    // handler. Events the old view still sends fail the eventFilter comparison.
    if (m_documentView)
        m_documentView->deleteLater();
    m_documentView = view;
    if (view) {
        view->setParent(viewport());
        view->installEventFilter(this);
        // setParent() hides a widget, so it has to be shown again.
        view->show();
    }
    tile();
}

bool ScrollView::eventFilter(QObject *watched, QEvent *event)
{
    // The document view's size sets the scroll ranges; whoever resizes it (a zoom) need not say so.
    if (watched == m_documentView && event->type() == QEvent::Resize)
        tile();
    return QAbstractScrollArea::eventFilter(watched, event);
}

QRectF ScrollView::documentVisibleRect() const
{
    if (!m_documentView)
        return QRectF();
    const QRectF pixels(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                        viewport()->height());
    return m_documentView->rectFromPixels(pixels);
}

void ScrollView::scrollToPoint(const QPointF &point)
{
    if (!m_documentView)
        return;
    const double s = m_documentView->usableScale();
    // The scroll bar counts down from the top, so the y of an unflipped view is turned over before
    // scaling.
    const double y = m_documentView->isFlipped() ? point.y() : View::flipY(point.y(), m_documentView->bounds().height());
    // Rounded to whole pixels: x = 10.4 at scale 2 gives 20.8, so 21. The scroll bar clamps values
    // outside its range.
    horizontalScrollBar()->setValue(int(std::lround(point.x() * s)));
    verticalScrollBar()->setValue(int(std::lround(y * s)));
}

RulerView *ScrollView::makeRuler(Qt::Orientation orientation)
{
    RulerView *ruler = nullptr;
    if (rulerViewMaker())
        ruler = rulerViewMaker()(this, orientation);
    // Covers both no maker installed and a maker that returned null.
    if (!ruler)
        ruler = new RulerView(this, orientation);
    ruler->setParent(this);
    // Stays hidden until tile() finds that it should show and gives it a place.
    ruler->hide();
    return ruler;
}

RulerView *ScrollView::horizontalRulerView()
{
    if (!m_horizontalRuler)
        m_horizontalRuler = makeRuler(Qt::Horizontal);
    return m_horizontalRuler;
}

RulerView *ScrollView::verticalRulerView()
{
    if (!m_verticalRuler)
        m_verticalRuler = makeRuler(Qt::Vertical);
    return m_verticalRuler;
}

void ScrollView::setHasHorizontalRuler(bool on)
{
    m_hasHorizontalRuler = on;
    // The ruler must exist before tile(), which does not create one. Turning it off keeps the
    // object for later.
    if (on)
        horizontalRulerView();
    tile();
}

void ScrollView::setHasVerticalRuler(bool on)
{
    m_hasVerticalRuler = on;
    if (on)
        verticalRulerView();
    tile();
}

void ScrollView::setRulersVisible(bool visible)
{
    if (m_rulersVisible == visible)
        return;
    m_rulersVisible = visible;
    tile();
}

void ScrollView::tile()
{
    // Setting the margins below resizes the viewport, whose resize event calls tile() again; the
    // flag ends that recursion.
    if (m_tiling)
        return;
    m_tiling = true;
    const bool showH = m_rulersVisible && m_hasHorizontalRuler && m_horizontalRuler;
    const bool showV = m_rulersVisible && m_hasVerticalRuler && m_verticalRuler;
    // Rounded up so that a fractional thickness is not cut off; a ruler that is not shown takes no
    // margin.
    const int top = showH ? int(std::ceil(m_horizontalRuler->requiredThickness())) : 0;
    const int left = showV ? int(std::ceil(m_verticalRuler->requiredThickness())) : 0;
    setViewportMargins(left, top, 0, 0);
    // Read after the margins are set, since they move and shrink the viewport. The rulers are
    // placed back into the margin from its corner.
    const QRect port = viewport()->geometry();
    if (m_horizontalRuler) {
        m_horizontalRuler->setGeometry(port.x(), port.y() - top, port.width(), top);
        m_horizontalRuler->setVisible(showH);
    }
    if (m_verticalRuler) {
        m_verticalRuler->setGeometry(port.x() - left, port.y(), left, port.height());
        m_verticalRuler->setVisible(showV);
    }
    if (m_documentView) {
        horizontalScrollBar()->setPageStep(port.width());
        verticalScrollBar()->setPageStep(port.height());
        // The range is the part that does not fit: a document 1000 wide in a port of 400 scrolls
        // from 0 to 600, and a smaller one gets 0 to 0.
        horizontalScrollBar()->setRange(0, std::max(0, m_documentView->width() - port.width()));
        verticalScrollBar()->setRange(0, std::max(0, m_documentView->height() - port.height()));
    }
    placeDocumentView();
    m_tiling = false;
}

void ScrollView::placeDocumentView()
{
    if (m_documentView)
        m_documentView->move(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    tile();
}

bool ScrollView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        tile();
    return QAbstractScrollArea::viewportEvent(event);
}

void ScrollView::scrollContentsBy(int, int)
{
    // The position comes from the scroll bars' values, so the deltas are not needed. The document
    // moves before the notification, so observers read the new visible rectangle.
    placeDocumentView();
    if (m_horizontalRuler && m_horizontalRuler->isVisible())
        m_horizontalRuler->update();
    if (m_verticalRuler && m_verticalRuler->isVisible())
        m_verticalRuler->update();
    NotificationCenter::defaultCenter().postNotification(View::BoundsDidChangeNotification, this);
}
