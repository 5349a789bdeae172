/*
 * Shows a view inside a frameless, translucent pop-up and keeps the window's frame, the view's
 * position and the painted background in step with one geometry model. Setters store a value, then
 * either repaint the background alone or go through redisplay, which places the window first and
 * draws second, because the picture takes its size from the updated model. The model is y-up and
 * is flipped where it reaches Qt. Screen measurements come from one static pair of functions that
 * all windows share.
 */
#include "TWAttachedWindow.h"

#include "PainterStateGuard.h"
#include "View.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

TWAttachedWindow::Screens &installedScreens()
{
    // A function-local static is built on first use, so setScreens can be called before any window
    // exists.
    static TWAttachedWindow::Screens screens;
    return screens;
}

}  // namespace

void TWAttachedWindow::setScreens(Screens screens)
{
    installedScreens() = std::move(screens);
}

QRect TWAttachedWindow::availableGeometryFor(QWidget *parent)
{
    // Each of the two functions falls back on its own, so a provider may replace just one; with no
    // screen at all, 1024 × 768 is assumed.
    if (installedScreens().availableGeometry)
        return installedScreens().availableGeometry(parent);
    QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int TWAttachedWindow::primaryScreenHeight()
{
    if (installedScreens().primaryHeight)
        return installedScreens().primaryHeight();
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
}

QRectF TWAttachedWindow::toQt(const QRectF &screenRect)
{
    return View::flipRect(screenRect, primaryScreenHeight());
}

QPointF TWAttachedWindow::toQt(const QPointF &screenPoint)
{
    return View::flipPoint(screenPoint, primaryScreenHeight());
}

TWAttachedWindow *TWAttachedWindow::create(QWidget *view, const QPointF &point, const QPointF &originalPoint,
                                           QWidget *parentWindow, int side, float distance)
{
    // The constructor reads the view's size at once, so null has to stop here.
    if (!view)
        return nullptr;
    return new TWAttachedWindow(view, point, originalPoint, parentWindow, side, distance);
}

TWAttachedWindow::TWAttachedWindow(QWidget *view, const QPointF &point, const QPointF &originalPoint, QWidget *parentWindow,
                                   int side, double distance)
    : QWidget(parentWindow, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_backgroundColor(QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.75f)),
      m_view(view),
      m_parentWindow(parentWindow),
      m_point(point),
      m_origPoint(originalPoint)
{
    // Without this attribute the alpha of the background picture would not let what lies behind
    // the window show through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    m_geometry.viewSize = view->size();
    m_geometry.side = side;
    m_geometry.distance = distance;
    m_geometry.point = toScreen(point);
    m_geometry.targetPoint = toScreen(originalPoint);
    // Numbers outside 0 to 12 are treated like 12. bestSide reads the view size, the distance and
    // the attach point, so those are filled in above.
    if (side == TWAttachedWindowGeometry::AutomaticSide || side < 0 || side > TWAttachedWindowGeometry::AutomaticSide) {
        m_geometry.side = 1;  // the side bestSide starts from; its room does not depend on it
        const QRectF visible = fromQt(QRectF(availableGeometryFor(parentWindow)));
        m_geometry.side = m_geometry.bestSide(visible, parentWindow ? parentScreenFrame() : visible);
    }
    // Reparenting makes the view a child that is deleted with this window, and it also hides the
    // view, hence the show() at the end.
    view->setParent(this);
    updateGeometryNow();
    updateBackground();
    view->show();
}

TWAttachedWindow::~TWAttachedWindow() = default;

QRectF TWAttachedWindow::parentScreenFrame() const
{
    if (!m_parentWindow)
        return QRectF();
    return fromQt(QRectF(m_parentWindow->geometry()));
}

QPointF TWAttachedWindow::toScreen(const QPointF &windowPoint) const
{
    if (!m_parentWindow)
        return windowPoint;
    const QRectF frame = parentScreenFrame();
    return frame.topLeft() + windowPoint;  // y-up: the frame's top-left is its bottom-left corner
}

void TWAttachedWindow::updateGeometryNow()
{
    // The size is read again each time, so a resized view takes effect at the next redisplay. Once
    // the view is destroyed the QPointer is null and the last size stays.
    if (m_view)
        m_geometry.viewSize = m_view->size();
    m_geometry.point = toScreen(m_point);
    m_geometry.targetPoint = toScreen(m_origPoint);
    const QRectF frame = toQt(m_geometry.windowFrame());
    setGeometry(frame.toAlignedRect());
    if (m_view) {
        // The view is placed in window coordinates, so this flip uses the window's height, not the
        // screen's. With a 100 × 50 view, margin 2 and a 16 high arrow on top (side 1), the window
        // is 70 high and the view lands at y = 70 − 2 − 50 = 18.
        const QRectF viewFrame = View::flipRect(m_geometry.viewFrame(), m_geometry.windowSize().height());
        m_view->setGeometry(viewFrame.toAlignedRect());
    }
}

QImage TWAttachedWindow::backgroundColorPatternImage() const
{
    const QSizeF size = m_geometry.windowSize();
    // Rounded up so that a fractional edge is not cut off, and at least 1 because a QPainter
    // cannot paint on an empty image.
    QImage image(qMax(1, qCeil(size.width())), qMax(1, qCeil(size.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is y-up; the picture is drawn upside down into Qt's y-down image.
    painter.translate(0, size.height());
    painter.scale(1, -1);
    const QPainterPath path = m_geometry.backgroundPath();
    {
        PainterStateGuard clip(&painter);
        painter.setClipPath(path);
        if (!m_backgroundPattern.isNull())
            painter.fillRect(QRectF(QPointF(0, 0), size), QBrush(m_backgroundPattern));
        else
            painter.fillRect(QRectF(QPointF(0, 0), size), m_backgroundColor);
        if (m_borderWidth > 0) {
            // Half the stroke lies outside the clip: the border seen is borderWidth wide.
            QPen pen(m_borderColor, m_borderWidth * 2 * m_geometry.scale);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(path, pen);
        }
    }
    return image;
}

// Enough for changes that leave the window's size and place alone, such as a colour; anything that
// moves or resizes it has to go through redisplay.
void TWAttachedWindow::updateBackground()
{
    m_background = backgroundColorPatternImage();
    update();
}

void TWAttachedWindow::redisplay()
{
    // setGeometry can deliver a resize event before it returns, and resizeEvent calls back here.
    // The flag ends that nested call, and the outer one goes on to draw the background for the new
    // size.
    if (m_resizing)
        return;
    m_resizing = true;
    ++m_redisplays;
    updateGeometryNow();
    updateBackground();
    m_resizing = false;
}

void TWAttachedWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source mode overwrites the pixels, alpha included; blending would mix the translucent
    // picture with what is already there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_background);
}

void TWAttachedWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    redisplay();
}

// ---- setters ----

void TWAttachedWindow::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    updateBackground();
}

void TWAttachedWindow::setBackgroundColor(const QColor &color)
{
    // The same colour still counts as a change while a pattern is set, since the pattern takes
    // precedence when drawing.
    if (color == m_backgroundColor && m_backgroundPattern.isNull())
        return;
    m_backgroundColor = color;
    m_backgroundPattern = QImage();
    updateBackground();
}

void TWAttachedWindow::setBackgroundImage(const QImage &image)
{
    // A null image does not remove the pattern; setting a colour does.
    if (image.isNull())
        return;
    m_backgroundPattern = image;
    updateBackground();
}

void TWAttachedWindow::setBorderWidth(double width)
{
    // Compared after clamping: with margin 2 and border 2, a request for 5 becomes 2 again and
    // nothing is redrawn.
    const double clamped = m_geometry.clampedBorderWidth(width);
    if (clamped == m_borderWidth)
        return;
    m_borderWidth = clamped;
    updateBackground();
}

void TWAttachedWindow::setViewMargin(double margin)
{
    const double clamped = TWAttachedWindowGeometry::clampedViewMargin(margin);
    if (clamped == m_geometry.viewMargin)
        return;
    m_geometry.viewMargin = clamped;
    // The radius is clamped again, which clamps the arrow and redraws; when the radius stays, the
    // arrow is clamped and redrawn all the same, since the margin changed the window's size.
    if (m_geometry.clampedCornerRadius(m_geometry.cornerRadius) != m_geometry.cornerRadius)
        setCornerRadius(m_geometry.cornerRadius);
    else
        setArrowBaseWidth(m_geometry.arrowBaseWidth);
}

void TWAttachedWindow::setCornerRadius(double radius)
{
    const double clamped = m_geometry.clampedCornerRadius(radius);
    if (clamped == m_geometry.cornerRadius)
        return;
    m_geometry.cornerRadius = clamped;
    // The radius takes straight edge away from the arrow, so its base is clamped anew; that call
    // also does the redisplay.
    setArrowBaseWidth(m_geometry.arrowBaseWidth);
}

void TWAttachedWindow::setArrowBaseWidth(double width)
{
    // There is no early return for an equal width, because setViewMargin and setCornerRadius rely
    // on this call to redisplay after their own change.
    m_geometry.arrowBaseWidth = m_geometry.clampedArrowBaseWidth(width);
    redisplay();
}

void TWAttachedWindow::setArrowHeight(double height)
{
    if (height == m_geometry.arrowHeight)
        return;
    m_geometry.arrowHeight = height;
    redisplay();
}

void TWAttachedWindow::setHasArrow(double on)
{
    // The value is truncated, so 0.5 counts as off.
    const bool flag = int(on) != 0;
    if (flag == m_geometry.hasArrow)
        return;
    m_geometry.hasArrow = flag;
    // windowSize keeps the arrow's strip whether or not an arrow is drawn, so the frame stays and
    // a repaint is enough.
    updateBackground();
}

void TWAttachedWindow::setDrawsRoundCornerBesideArrow(double on)
{
    const bool flag = int(on) != 0;
    if (flag == m_geometry.drawsRoundCornerBesideArrow)
        return;
    m_geometry.drawsRoundCornerBesideArrow = flag;
    // arrowInset depends on this flag and shifts the window for sides 4 to 11, so the frame is
    // recomputed along with the picture.
    redisplay();
}
