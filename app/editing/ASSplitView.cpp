/*
 * Lays panes out along one axis with gaps for the dividers and moves the boundaries between them.
 * A new pane, a widget resize and sizes set by the owner go through layoutPanes, where the last
 * pane absorbs the difference; drags go through resizePanes, which shifts extent between two
 * neighbours and posts the notifications. With the artificial divider on, transparent child
 * widgets catch the mouse, and eventFilter turns their events into the dividerMouseDown,
 * dividerMouseDragged, dividerMouseUp sequence. Both layout paths end by moving those grab areas
 * to the panes' new places.
 */
#include "ASSplitView.h"

#include "NamedImage.h"
#include "NotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

const QString ASSplitView::WillResizeSubviewsNotification = QStringLiteral("NSSplitViewWillResizeSubviewsNotification");
const QString ASSplitView::DidResizeSubviewsNotification = QStringLiteral("NSSplitViewDidResizeSubviewsNotification");

namespace {
// The invisible area over the start of a trailing pane that takes the divider's mouse events.
class GrabArea : public QWidget
{
public:
    explicit GrabArea(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(false);
    }
};
}  // namespace

ASSplitView::ASSplitView(Qt::Orientation panesSideBy, QWidget *parent)
    : QWidget(parent), m_vertical(panesSideBy == Qt::Horizontal)
{
}

ASSplitView::~ASSplitView() = default;

// Null and already added panes are ignored. The view becomes the pane's parent and so deletes it
// with itself. A pane added behind one that fills the view starts at extent 0, because the earlier
// pane keeps its size; setSizes then gives it room.
void ASSplitView::addWidget(QWidget *pane)
{
    if (!pane || m_panes.contains(pane))
        return;
    pane->setParent(this);
    m_panes.append(pane);
    if (m_panes.size() > 1) {
        auto *grab = new GrabArea(this);
        grab->installEventFilter(this);
        m_grabAreas.append(grab);
    }
    pane->show();
    QList<int> extents = sizes();
    layoutPanes(extents);
}

// Tests isHidden rather than visibility, so panes still report their extents while the window
// itself has not been shown; an explicitly hidden pane counts as 0.
QList<int> ASSplitView::sizes() const
{
    QList<int> extents;
    for (const QWidget *pane : m_panes)
        extents.append(pane->isHidden() ? 0 : (m_vertical ? pane->width() : pane->height()));
    return extents;
}

void ASSplitView::setSizes(const QList<int> &extents)
{
    layoutPanes(extents);
}

// Missing extents become 0, surplus ones are dropped and negative ones are raised to 0. Earlier
// panes are served first and the last one's request is ignored: in a view 500 wide with 1-point
// dividers, {300, 300, 50} becomes 300, 198 and 0, since 498 remain beside the two dividers.
void ASSplitView::layoutPanes(const QList<int> &requested)
{
    const int n = int(m_panes.size());
    if (n == 0)
        return;
    const int thickness = int(std::lround(m_dividerThickness));
    const int total = (m_vertical ? width() : height()) - thickness * (n - 1);
    QList<int> extents = requested;
    extents.resize(n, 0);
    for (int &e : extents)
        e = std::max(0, e);
    // The last pane takes what the others leave, as far as there is room.
    int used = 0;
    for (int i = 0; i < n - 1; ++i) {
        extents[i] = std::min(extents[i], std::max(0, total - used));
        used += extents[i];
    }
    extents[n - 1] = std::max(0, total - used);
    int at = 0;
    for (int i = 0; i < n; ++i) {
        QWidget *pane = m_panes.at(i);
        if (m_vertical)
            pane->setGeometry(at, 0, extents[i], height());
        else
            pane->setGeometry(0, at, width(), extents[i]);
        at += extents[i] + thickness;
    }
    updateGrabAreas();
    update();
}

void ASSplitView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanes(sizes());
}

void ASSplitView::setDividerThickness(double thickness)
{
    m_dividerThickness = std::max(0.0, thickness);
    layoutPanes(sizes());
}

void ASSplitView::setBackgroundColor(const std::optional<QColor> &color)
{
    m_backgroundColor = color;
    update();
}

void ASSplitView::setUseArtificialDivider(bool on)
{
    m_useArtificialDivider = on;
    if (on && m_dimpleImage.isNull())
        m_dimpleImage = NamedImage::controlImage(QStringLiteral("SplitViewDimple"));
    updateGrabAreas();
    update();
}

void ASSplitView::setDividerEnabledArray(const std::optional<QList<int>> &dividers)
{
    m_dividerEnabledArray = dividers;
    updateGrabAreas();
}

bool ASSplitView::dividerIsEnabled(int index) const
{
    // No list enables every divider, whereas an empty list disables them all.
    return !m_dividerEnabledArray || m_dividerEnabledArray->contains(index);
}

QRectF ASSplitView::dividerRectAtIndex(int index) const
{
    if (index < 0 || index + 1 >= m_panes.size() || !dividerIsEnabled(index))
        return QRectF();
    // Taken from the trailing pane's geometry, so the rectangle follows the pane wherever a layout
    // or a drag puts it.
    const QRect trailing = m_panes.at(index + 1)->geometry();
    if (m_vertical)
        return QRectF(trailing.x(), trailing.y(), GrabExtent, trailing.height());
    return QRectF(trailing.x(), trailing.y(), trailing.width(), GrabExtent);
}

QRectF ASSplitView::dividerLineAtIndex(int index) const
{
    if (index < 0 || index + 1 >= m_panes.size())
        return QRectF();
    const QRect leading = m_panes.at(index)->geometry();
    if (m_vertical)
        return QRectF(leading.x() + leading.width(), 0, m_dividerThickness, height());
    return QRectF(0, leading.y() + leading.height(), width(), m_dividerThickness);
}

void ASSplitView::updateGrabAreas()
{
    for (int i = 0; i < m_grabAreas.size(); ++i) {
        QWidget *grab = m_grabAreas.at(i);
        // Clipped to the view, so a divider pushed past the edge by small sizes yields an empty
        // rectangle and its area is hidden.
        const QRectF r = m_useArtificialDivider ? dividerRectAtIndex(i).intersected(QRectF(rect())) : QRectF();
        if (r.isEmpty()) {
            // A divider that cannot be grabbed has no cursor area either.
            grab->hide();
            continue;
        }
        grab->setGeometry(r.toAlignedRect());
        grab->setCursor(m_vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        grab->show();
        // Panes are siblings of the grab areas, and one added later would otherwise lie on top and
        // take the mouse events.
        grab->raise();
    }
}

void ASSplitView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QRectF dirty = event->rect();
    if (m_backgroundColor) {
        // Short of the far edge by a point, so the frame's bottom line stays.
        QRectF fill = dirty;
        if (fill.bottom() >= height() - 1)
            fill.setBottom(height() - 1);
        painter.fillRect(fill, *m_backgroundColor);
    }
    for (int i = 0; i + 1 < m_panes.size(); ++i) {
        const QRectF line = dividerLineAtIndex(i);
        // A thickness of 0 gives an empty line, which intersects nothing, so no divider is drawn.
        if (!line.intersects(dirty))
            continue;
        if (m_dividerThickness == 1.0)
            painter.fillRect(line, QColor::fromRgbF(float(DividerWhite), float(DividerWhite), float(DividerWhite)));
        else
            painter.fillRect(line, palette().mid());
    }
    if (m_useArtificialDivider && !m_dimpleImage.isNull()) {
        for (int i = 0; i + 1 < m_panes.size(); ++i) {
            const QRectF r = dividerRectAtIndex(i);
            if (r.isEmpty())
                continue;
            // Centred on the grab area, a point to the left of its middle.
            const QSizeF d = m_dimpleImage.size();
            const QRectF dimple(r.x() + r.width() * 0.5 - d.width() * 0.5 - 1, r.y() + r.height() * 0.5 - d.height() * 0.5,
                                d.width(), d.height());
            if (dimple.intersects(dirty))
                painter.drawImage(dimple, m_dimpleImage);
        }
    }
}

// ---- Dragging an artificial divider

void ASSplitView::dividerMouseDown(const QPointF &location)
{
    m_initialMouseDownLocation = location;
    // Only marks the start; the divider and its limits are looked up on the first movement.
    m_initializeMinMax = true;
}

// The first call after a press picks the divider under the press point and fixes the limits; later
// calls only clamp and apply the difference. With panes of 300 and 199 and a press at x = 305, the
// limits are 105 and 404, so a pointer at 450 counts as 404, a step of 99, leaving 399 and 100.
void ASSplitView::dividerMouseDragged(const QPointF &p)
{
    if (!m_useArtificialDivider)
        return;
    if (m_initializeMinMax) {
        m_initializeMinMax = false;
        m_draggingDividerIndex = -1;
        const QPointF test = m_initialMouseDownLocation.value_or(p);
        // Measured from where the mouse went down, so the first movement counts too.
        m_prevLoc = position(test);
        for (int i = 0; i + 1 < m_panes.size(); ++i) {
            if (!dividerRectAtIndex(i).intersected(QRectF(rect())).contains(test))
                continue;
            m_draggingDividerIndex = i;
            // The limits are where the pointer stands when either pane is down to its minimum: the
            // pointer was pressed somewhere inside the grab area, not on the divider itself, so they
            // are measured from the panes' extents rather than from their edges.
            const QList<int> extents = sizes();
            m_minLoc = m_prevLoc - (extents.at(i) - MinimumPaneExtent);
            m_maxLoc = m_prevLoc + (extents.at(i + 1) - MinimumPaneExtent);
            break;
        }
    }
    // The press hit no enabled divider; the index stays -1 and further movements are ignored until
    // a new drag begins.
    if (m_draggingDividerIndex < 0)
        return;
    // When the two panes together have less than 200 points, the upper limit falls below the lower
    // one; std::max keeps the bounds in the order std::clamp requires.
    const double next = std::clamp(position(p), m_minLoc, std::max(m_minLoc, m_maxLoc));
    const double step = next - m_prevLoc;
    // Stores the clamped position, not the pointer's, so a pointer coming back from beyond a limit
    // moves the divider only once it is inside the range again.
    m_prevLoc = next;
    if (step == 0.0)
        return;
    resizePanes(m_draggingDividerIndex, step);
}

void ASSplitView::dividerMouseUp()
{
    m_initializeMinMax = true;
    m_initialMouseDownLocation.reset();
    m_draggingDividerIndex = -1;
    updateGrabAreas();
}

// Applies no minimum beyond 0; callers limit the step beforehand, each with its own smallest
// extent. Extents 300 and 199 with a step of -20 become 280 and 219, and the other panes keep
// their sizes.
void ASSplitView::resizePanes(int leading, double step)
{
    if (leading < 0 || leading + 1 >= m_panes.size())
        return;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.postNotification(WillResizeSubviewsNotification, this);
    // Read after the first notification, so a size change made while it is posted is included.
    QList<int> extents = sizes();
    const int delta = int(std::lround(step));
    extents[leading] += delta;
    extents[leading + 1] -= delta;
    // The panes beyond the trailing one keep theirs; the layout hands the rest to the last pane.
    const int thickness = int(std::lround(m_dividerThickness));
    int at = 0;
    for (int i = 0; i < m_panes.size(); ++i) {
        QWidget *pane = m_panes.at(i);
        const int e = std::max(0, extents[i]);
        if (m_vertical)
            pane->setGeometry(at, 0, e, height());
        else
            pane->setGeometry(0, at, width(), e);
        at += e + thickness;
    }
    updateGrabAreas();
    center.postNotification(DidResizeSubviewsNotification, this);
    update();
    // Paints at once instead of waiting for the event loop, so the view keeps up with the drag.
    repaint();
}

bool ASSplitView::eventFilter(QObject *watched, QEvent *event)
{
    auto *grab = qobject_cast<QWidget *>(watched);
    if (!grab || !m_grabAreas.contains(grab))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Positions are mapped to the view because the grab area moves along with the pane during
        // the drag; its own coordinates would shift under the pointer.
        dividerMouseDown(grab->mapToParent(mouse->position()));
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        dividerMouseDragged(grab->mapToParent(mouse->position()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        dividerMouseUp();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
