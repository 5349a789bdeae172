/*
 * Gives a widget its own drawing units, collects dirty areas for repainting and turns runs of
 * window resizes into one start and one end call. Marks come in as units, wait in m_pending as
 * pixels and are taken off in paintRegion, which hands drawRect units again. Live resize runs from
 * an event filter on the top-level window through liveResizeStep to a single-shot timer that calls
 * endLiveResize.
 */
#include "View.h"

#include "NotificationCenter.h"
#include "PainterStateGuard.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

const QString View::FrameDidChangeNotification = QStringLiteral("NSViewFrameDidChangeNotification");
const QString View::BoundsDidChangeNotification = QStringLiteral("NSViewBoundsDidChangeNotification");

View::View(QWidget *parent) : QWidget(parent) {}

View::~View() = default;

void View::setScale(double scale)
{
    if (m_scale == scale)
        return;
    m_scale = scale;
    update();
}

double View::usableScale() const
{
    // Read once, because scale() may be overridden; the fallback to 1 keeps bounds and the
    // conversions from pixels from dividing by zero.
    const double s = scale();
    return std::isfinite(s) && s > 0.0 ? s : 1.0;
}

QRectF View::bounds() const
{
    const double s = usableScale();
    return QRectF(0.0, 0.0, width() / s, height() / s);
}

QRectF View::visibleRect() const
{
    const QRect shown = visibleRegion().boundingRect();
    if (shown.isEmpty())
        return bounds();
    return rectFromPixels(QRectF(shown)).intersected(bounds());
}

QRectF View::rectToPixels(const QRectF &rect) const
{
    const double s = usableScale();
    // The flip happens in units, before scaling. In an unflipped view 200 pixels high at scale 2,
    // bounds are 100 high, so a rectangle at y 10 with height 20 flips to y 70 and lands at pixel
    // 140, 40 high.
    const QRectF down = isFlipped() ? rect : flipRect(rect, bounds().height());
    return QRectF(down.x() * s, down.y() * s, down.width() * s, down.height() * s);
}

QRectF View::rectFromPixels(const QRectF &pixels) const
{
    const double s = usableScale();
    const QRectF units(pixels.x() / s, pixels.y() / s, pixels.width() / s, pixels.height() / s);
    return isFlipped() ? units : flipRect(units, bounds().height());
}

QPointF View::pointFromPixels(const QPointF &pixels) const
{
    const double s = usableScale();
    const QPointF units(pixels.x() / s, pixels.y() / s);
    return isFlipped() ? units : flipPoint(units, bounds().height());
}

void View::setTracksLiveResize(bool on)
{
    // The timer's existence is the on/off state of tracking.
    if (on == (m_liveResizeTimer != nullptr))
        return;
    if (!on) {
        // Comes first so that a view already told of a start also gets its end.
        endLiveResize();
        if (m_trackedWindow)
            m_trackedWindow->removeEventFilter(this);
        m_trackedWindow = nullptr;
        // Not deleted directly, since this can be reached from the timer's own timeout, by way of
        // viewDidEndLiveResize.
        m_liveResizeTimer->deleteLater();
        m_liveResizeTimer = nullptr;
        return;
    }
    m_liveResizeTimer = new QTimer(this);
    m_liveResizeTimer->setSingleShot(true);
    m_liveResizeTimer->setInterval(LiveResizeQuietMs);
    connect(m_liveResizeTimer, &QTimer::timeout, this, &View::endLiveResize);
    trackWindow();
}

void View::trackWindow()
{
    // The top-level window changes when the view is put into another parent, so showEvent calls
    // this again to move the filter along.
    QWidget *top = m_liveResizeTimer ? window() : nullptr;
    if (top == m_trackedWindow)
        return;
    if (m_trackedWindow)
        m_trackedWindow->removeEventFilter(this);
    m_trackedWindow = top;
    if (top)
        top->installEventFilter(this);
}

void View::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    trackWindow();
}

bool View::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_trackedWindow && event->type() == QEvent::Resize && m_trackedWindow->isVisible())
        liveResizeStep();
    return QWidget::eventFilter(watched, event);
}

void View::liveResizeStep()
{
    if (!m_liveResizeTimer)
        return;
    if (!m_inLiveResize) {
        m_inLiveResize = true;
        viewWillStartLiveResize();
    }
    // Starting a running timer begins its interval anew: resizes at 0, 100 and 250 ms give an end
    // at 550 ms.
    m_liveResizeTimer->start();
}

void View::endLiveResize()
{
    if (m_liveResizeTimer)
        m_liveResizeTimer->stop();
    if (!m_inLiveResize)
        return;
    // Cleared before the hook runs, so a hook that calls endLiveResize or turns tracking off does
    // not get a second end.
    m_inLiveResize = false;
    viewDidEndLiveResize();
}

void View::setNeedsDisplay()
{
    m_pending = QRegion(QWidget::rect());
    ++m_displayRequests;
    update();
}

void View::setNeedsDisplayInRect(const QRectF &rect)
{
    if (rect.isEmpty() || !std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()))
        return;
    const QRectF pixels = rectToPixels(rect).intersected(QRectF(QWidget::rect()));
    if (pixels.isEmpty())
        return;
    // Outward to whole pixels: an antialiased edge half a pixel outside still repaints.
    const QRect whole = pixels.toAlignedRect();
    m_pending += whole;
    ++m_displayRequests;
    update(whole);
}

void View::display()
{
    // Unlike update, repaint paints before it returns, and paintRegion then empties the marks. A
    // hidden widget is not painted, so its marks stay.
    if (!m_pending.isEmpty())
        repaint(m_pending);
}

void View::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintRegion(&painter, event->region());
}

void View::paintRegion(QPainter *painter, const QRegion &pixels)
{
    if (!painter || pixels.isEmpty())
        return;
    // Taken off before drawing, so that a mark made from inside drawRect survives for the next
    // paint.
    m_pending -= pixels;
    // A region of a few pieces (a guide line and what moved) is drawn piece by piece: what lies between
    // them is neither drawn nor filled. Many pieces are drawn at once, inside their bounding rectangle.
    constexpr int MaxPiecesDrawnApart = 16;
    const double s = usableScale();
    m_inPaintEvent = true;
    auto draw = [&](const QRegion &piece) {
        const PainterStateGuard saved(painter);
        // Clipped on the painter as well as by the system, so that offscreen layers drawn inside
        // (shadows) can see how little of the view needs them.
        painter->setClipRegion(piece, Qt::IntersectClip);
        // Scaled only after the clip is set, because the piece is in pixels and the painter would
        // otherwise scale the clip too.
        painter->scale(s, s);
        m_painting = piece;
        drawRect(painter, rectFromPixels(QRectF(piece.boundingRect())));
    };
    if (pixels.rectCount() <= MaxPiecesDrawnApart) {
        for (const QRect &piece : pixels)
            draw(QRegion(piece));
    } else {
        draw(pixels);
    }
    m_painting = QRegion();
    m_inPaintEvent = false;
}

bool View::needsToDrawRect(const QRectF &rect) const
{
    if (m_painting.isEmpty())
        return true;
    // Outward to whole pixels, as the marks were.
    return m_painting.intersects(rectToPixels(rect).toAlignedRect());
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_postsFrameChanged)
        NotificationCenter::defaultCenter().postNotification(FrameDidChangeNotification, this);
}
