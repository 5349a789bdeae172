#pragma once
// A view: a widget that draws in its own units, the way the design's views do.
//
// Bounds. A view's bounds are its frame divided by its scale: a canvas at zoom 2 that is 1224 pixels
// wide has bounds 612 units wide, and draws in those units. scale() is virtual so that a view whose
// zoom lives elsewhere (the page canvas reads it from its window controller) answers it at every use.
//
// Flipped and unflipped. Qt's widgets are y-down. A flipped view (the default) is y-down as well, so
// its units map to pixels by the scale alone. An unflipped view (the page backdrop, the vertical ruler)
// counts y upward from its bottom edge; it works in those units and turns them into the painter's
// y-down units with flipY/flipRect at the moment it draws, so text and images are never mirrored.
// drawRect receives the dirty rectangle in the view's own units, y-up for an unflipped view.
//
// Dirty rectangles. setNeedsDisplayInRect marks a rectangle of the view's units for the next paint;
// display draws what is marked at once, before returning (a view that must be on screen before a long
// piece of work goes on uses it). Marked rectangles are widened to whole pixels, so antialiased edges
// are never cut.
//
// Notifications. A view posts FrameDidChangeNotification (object: the view) when it is resized, once
// it has been told to with setPostsFrameChangedNotifications; scroll views post
// BoundsDidChangeNotification for their content (ScrollView.h).
//
// Live resize. Qt does not say when the user starts and stops dragging a window's edge; a view that
// tracks live resizes takes the first of a run of resize events of its shown window as the start and
// a quiet LiveResizeQuietMs after the last as the end. Its own resizes (a zoom) are not live resizes.
#include <QRectF>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

class QPainter;
class QTimer;

class View : public QWidget
{
    Q_OBJECT
public:
    static const QString FrameDidChangeNotification;   // "NSViewFrameDidChangeNotification"
    static const QString BoundsDidChangeNotification;  // "NSViewBoundsDidChangeNotification"

    explicit View(QWidget *parent = nullptr);
    ~View() override;

    virtual bool isFlipped() const { return true; }
    virtual bool isOpaque() const { return false; }

    // Pixels per unit of the bounds; a scale that is not a positive finite number counts as 1.
    virtual double scale() const { return m_scale; }
    void setScale(double scale);
    double usableScale() const;

    // (0, 0, frame width / scale, frame height / scale).
    QRectF bounds() const;
    // The part of the bounds that its ancestors leave visible; the bounds while not shown.
    QRectF visibleRect() const;

    // y-inversion between the units of an unflipped view (y up from the bottom) and y-down units, for
    // a view whose bounds are `height` high. Each is its own inverse.
    static double flipY(double y, double height) { return height - y; }
    static QRectF flipRect(const QRectF &rect, double height)
    {
        return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
    }
    static QPointF flipPoint(const QPointF &point, double height) { return QPointF(point.x(), height - point.y()); }

    // The view's units to the painter's y-down units inside drawRect (unchanged for a flipped view).
    QRectF toPainter(const QRectF &rect) const { return isFlipped() ? rect : flipRect(rect, bounds().height()); }
    QPointF toPainter(const QPointF &point) const { return isFlipped() ? point : flipPoint(point, bounds().height()); }

    // The view's units to its pixels, and back: the scale, and for an unflipped view the inversion.
    QRectF rectToPixels(const QRectF &rect) const;
    QRectF rectFromPixels(const QRectF &pixels) const;
    QPointF pointFromPixels(const QPointF &pixels) const;

    void setNeedsDisplay();
    void setNeedsDisplayInRect(const QRectF &rect);
    // Draws what is marked now, before returning.
    void display();
    // What is marked and not yet painted, in pixels, and how many marks were made so far (a mark of
    // nothing visible does not count): the tests and benchmarks watch redraws with them.
    QRegion pendingDisplayRegion() const { return m_pending; }
    qint64 displayRequestCount() const { return m_displayRequests; }

    void setPostsFrameChangedNotifications(bool on) { m_postsFrameChanged = on; }
    // While a paint event of this view draws (to the screen, or into a grab of it).
    bool isDrawingForPaintEvent() const { return m_inPaintEvent; }
    // Paints a region of the view's pixels into the painter as a paint event of that region does, and
    // takes it off what is marked. drawRect is called once for each rectangle of a region of a few, and
    // else once for the region's bounding rectangle, with needsToDrawRect answering for the region.
    void paintRegion(QPainter *painter, const QRegion &pixels);
    // Whether a rectangle of the view's units meets what the current paint must draw: a view drawing
    // many pieces skips those that lie between the pieces of a scattered dirty region. Outside a paint,
    // always true.
    bool needsToDrawRect(const QRectF &rect) const;

    static constexpr int LiveResizeQuietMs = 300;
    void setTracksLiveResize(bool on);
    bool inLiveResize() const { return m_inLiveResize; }
    virtual void viewWillStartLiveResize() {}
    virtual void viewDidEndLiveResize() {}
    // Ends a live resize in progress now (the quiet timer does it otherwise).
    void endLiveResize();
    bool postsFrameChangedNotifications() const { return m_postsFrameChanged; }

protected:
    // The painting, in the view's units: the painter is scaled (y-down), dirty is in the view's units.
    virtual void drawRect(QPainter *painter, const QRectF &dirty) = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double m_scale = 1.0;
    bool m_postsFrameChanged = false;
    bool m_inPaintEvent = false;
    QRegion m_painting;  // what the current paint draws, in pixels; empty outside a paint
    QRegion m_pending;  // marked and not yet painted, in pixels
    qint64 m_displayRequests = 0;
    QTimer *m_liveResizeTimer = nullptr;
    bool m_inLiveResize = false;
    QPointer<QWidget> m_trackedWindow;
    void trackWindow();
    void liveResizeStep();
};
