/*
 * A round slider whose value is an angle and a distance from the centre, kept internally as
 * radians counterclockwise from the right. Values set by callers and pointer positions alike pass
 * through constrainAngle, which applies the limits and the snapping, and then storeIfChanged,
 * which repaints only on a real change. Drawing goes the other way, from the stored value to the
 * knob's place. A left press starts a drag that holds the keyboard, so that modifier changes can
 * switch snapping and fine movement, until the release or the disabling of the view ends it.
 * Setting a value from code sends no action; the mouse handlers do.
 */
#include "SSCircularSlider.h"

#include "ImageDrawing.h"
#include "KeyBindings.h"
#include "NamedImage.h"
#include "PainterStateGuard.h"
#include "UserDefaults.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Margin between the view's edge and the track circle; the tick marks are drawn inside it.
constexpr double kInset = 10.5;
const QString kColorVariantKey = QStringLiteral("AppleAquaColorVariant");

bool finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}
}  // namespace

SSCircularSlider::SSCircularSlider(QWidget *parent) : View(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The system tint is read from the defaults; a slider that follows it redraws when it changes.
    connect(&UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == kColorVariantKey && m_appearance == SystemTint)
            update();
    });
}

SSCircularSlider::~SSCircularSlider() = default;

// ---- Conversions

double SSCircularSlider::radiansFromCompassDegrees(double degrees)
{
    // Compass degrees run clockwise from the top, radians counterclockwise from the right: 0 gives
    // π/2 and 90 gives 0. The single turn added below handles the upper left quarter: 300 gives
    // -7π/6, then 5π/6.
    double angle = -degrees * kPi / 180.0 + kPi / 2.0;
    if (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

double SSCircularSlider::compassDegreesFromRadians(double radians)
{
    // Accepts both -π to π, as atan2 gives, and 0 to 2π, as snapping gives. The bottom reads 180
    // either way: -π/2 gives it directly, 3π/2 gives -180 and then gains 360.
    double degrees = radians / -kPi * 180.0 + 90.0;
    if (degrees < 0.0)
        degrees += 360.0;
    if (degrees >= 360.0)
        degrees -= 360.0;
    // A full turn lands a rounding error below 360 (2π is not exact): it reads 0, as the top does.
    if (360.0 - degrees < 1e-9)
        degrees = 0.0;
    return degrees;
}

// ---- Value

bool SSCircularSlider::setAngle(double angle, double andDistance)
{
    // False means only that the input was not finite. A value that the constraints altered, or
    // that was already set, still answers true.
    if (!finite(angle, andDistance))
        return false;
    double a = m_angleUnits == CompassDegrees ? radiansFromCompassDegrees(angle) : angle;
    double d = andDistance;
    constrainAngle(a, d);
    storeIfChanged(a, d);
    return true;
}

void SSCircularSlider::getAngle(double *angle, double *andDistance) const
{
    if (angle)
        *angle = this->angle();
    if (andDistance)
        *andDistance = m_distance;
}

double SSCircularSlider::angle() const
{
    return m_angleUnits == CompassDegrees ? compassDegreesFromRadians(m_angle) : m_angle;
}

void SSCircularSlider::getXOffset(double *x, double *andYOffset) const
{
    if (x)
        *x = std::cos(m_angle) * m_distance;
    if (andYOffset)
        *andYOffset = std::sin(m_angle) * m_distance;
}

bool SSCircularSlider::setXOffset(double x, double andYOffset)
{
    if (!finite(x, andYOffset))
        return false;
    // The centre has no direction, so it is given angle 0 and equal positions compare equal in
    // storeIfChanged.
    double a = 0.0, d = 0.0;
    if (x != 0.0 || andYOffset != 0.0) {
        a = std::atan2(andYOffset, x);
        d = std::hypot(x, andYOffset);
    }
    constrainAngle(a, d);
    storeIfChanged(a, d);
    return true;
}

bool SSCircularSlider::storeIfChanged(double angle, double distance)
{
    if (angle == m_angle && distance == m_distance)
        return false;
    m_angle = angle;
    m_distance = distance;
    update();
    return true;
}

QPointF SSCircularSlider::circleCentre() const
{
    // The radius comes from the width alone, also for the vertical place. A view 100 wide has
    // radius 39.5 and its centre at (50, 50) whatever its height.
    const QRectF r = bounds().adjusted(kInset, kInset, -kInset, -kInset);
    const double radius = r.width() * 0.5;
    return QPointF(r.x() + radius, r.y() + radius);
}

double SSCircularSlider::circleRadius() const
{
    return (bounds().width() - 2.0 * kInset) * 0.5;
}

QPointF SSCircularSlider::knobCentre() const
{
    double x = 0.0, y = 0.0;
    getXOffset(&x, &y);
    // The largest distance puts the knob's centre 3 units inside the circle. At width 100 the
    // reach is 36.5, so half the maximum distance lies 18.25 from the centre. trackTo does the
    // inverse and must keep the same 3.
    const double scale = (circleRadius() - 3.0) / m_maxDistance;
    return circleCentre() + QPointF(x, y) * scale;
}

void SSCircularSlider::setBallToClosestFitForLocationInWindow(const QPointF &windowPoint)
{
    const QWidget *top = window();
    const QPointF pixels = top == this ? windowPoint : mapFrom(top, windowPoint);
    trackTo(pointFromPixels(pixels));
}

void SSCircularSlider::trackTo(const QPointF &viewPoint)
{
    const double reach = circleRadius() - 3.0;
    // Too small to have a track: no place for the knob to go.
    if (!(reach > 0.0))
        return;
    const QPointF q = viewPoint - circleCentre();
    // A point beyond the reach gives a distance above the maximum, which constrainAngle cuts back,
    // so a drag outside the circle slides the knob along the rim at the pointer's angle.
    setXOffset(q.x() / reach * m_maxDistance, q.y() / reach * m_maxDistance);
}

// ---- Settings

void SSCircularSlider::setAllowsCenterPoint(bool allows)
{
    if (allows == m_allowsCenter)
        return;
    m_allowsCenter = allows;
    // The current value may no longer be permitted under the new setting, so it is constrained
    // again at once.
    constrainState();
}

void SSCircularSlider::setAllowsNonEdgePositions(bool allows)
{
    if (allows == m_allowsNonEdge)
        return;
    m_allowsNonEdge = allows;
    constrainState();
}

bool SSCircularSlider::setMaximumDistance(double distance)
{
    // The knob's place divides by it: a rim at 0 (or at no number) would put it nowhere.
    if (!std::isfinite(distance) || !(distance > 0.0))
        return false;
    if (distance != m_maxDistance) {
        m_maxDistance = distance;
        constrainState();
    }
    return true;
}

void SSCircularSlider::setNumberOfSnapMarks(int marks)
{
    // Only the ticks change now; the stored angle is snapped to the new marks the next time a
    // value is constrained. Fewer than 1 means neither ticks nor snapping.
    m_snapMarks = marks;
    update();
}

void SSCircularSlider::setDrawTicksBehavior(int behavior)
{
    m_drawSnapBehavior = behavior;
    update();
}

void SSCircularSlider::setAppearance(int appearance)
{
    // The lite tint is a drawing state that effectiveTint picks for disabled or inactive sliders,
    // so asking for it as the appearance selects the system tint.
    m_appearance = appearance == LiteTint ? SystemTint : appearance;
    update();
}

void SSCircularSlider::setHUDAppearance(bool hud)
{
    m_hudAppearance = hud;
    update();
}

void SSCircularSlider::sendAction()
{
    Q_EMIT activated();
}

// ---- Constraints

bool SSCircularSlider::constrainAngle(double &angle, double &andDistance) const
{
    // The order matters: the distance is capped first, then moved to rim or centre, then kept off
    // a forbidden centre, and the angle is snapped last because the earlier steps may reset it.
    const double oldAngle = angle, oldDistance = andDistance;
    if (andDistance > m_maxDistance)
        andDistance = m_maxDistance;
    if (!m_allowsNonEdge && andDistance < m_maxDistance) {
        // With only rim and centre allowed, the nearer one wins: for a maximum of 1, 0.4 goes to 0
        // and 0.5 goes to 1. Without the centre, both go to 1.
        if (andDistance < m_maxDistance * 0.5 && m_allowsCenter) {
            if (andDistance != 0.0) {
                angle = 0.0;
                andDistance = 0.0;
            }
        } else {
            andDistance = m_maxDistance;
        }
    }
    if (andDistance == 0.0 && !m_allowsCenter) {
        // Reached only where positions between centre and rim are allowed; otherwise the step
        // above has already moved the knob to the rim. The tiny distance keeps the value off the
        // exact centre.
        angle = 0.0;
        andDistance = 0.01;
    }
    snapAngle(angle, andDistance);
    return angle != oldAngle || andDistance != oldDistance;
}

bool SSCircularSlider::shiftHeld() const
{
    // During a drag the modifiers come from the events handled so far, so snapping agrees with the
    // drag's own state; outside one the application's current state is asked.
    const Qt::KeyboardModifiers modifiers = m_tracking ? m_eventModifiers : QGuiApplication::keyboardModifiers();
    return KeyBindings::shiftHeld(modifiers);
}

bool SSCircularSlider::snapAngle(double &angle, double &andDistance) const
{
    (void)andDistance;
    if (!(m_snapBehavior == SnapAlways || (m_snapBehavior == SnapWhileShiftHeld && shiftHeld())))
        return false;
    // No marks, no places to snap to.
    if (m_snapMarks < 1)
        return false;
    // Negative angles are moved up a turn so that truncation finds the mark below. With 8 marks
    // the step is about 0.785: -0.3 becomes 5.983, between marks 7 (5.498) and 8 (6.283), and
    // snaps to 8. The result can thus be a full 2π, which reads as the same compass direction as
    // 0.
    double a = angle < 0.0 ? angle + kTwoPi : angle;
    const double step = kTwoPi / m_snapMarks;
    const double k = std::trunc(a / step);
    const double lower = k * step, upper = (k + 1.0) * step;
    // A tie goes to the upper mark.
    a = (a - lower < upper - a) ? lower : upper;
    if (a == angle)
        return false;
    angle = a;
    return true;
}

void SSCircularSlider::constrainState()
{
    double a = m_angle, d = m_distance;
    if (constrainAngle(a, d))
        storeIfChanged(a, d);
}

// ---- Drawing

int SSCircularSlider::effectiveTint() const
{
    // The HUD look wins over everything and has no inactive variant. The system tint must be
    // resolved to blue or graphite before the check below, which can then replace it by the lite
    // one.
    if (m_hudAppearance)
        return HUDTint;
    int tint = m_appearance;
    if (tint == SystemTint)
        tint = UserDefaults::standardUserDefaults().integerForKey(kColorVariantKey) == GraphiteTint ? GraphiteTint : BlueTint;
    if ((tint == BlueTint || tint == GraphiteTint) && (!isEnabled() || !isActiveWindow()))
        tint = LiteTint;
    return tint;
}

QImage SSCircularSlider::trackImage(bool hud)
{
    return NamedImage::controlImage(hud ? QStringLiteral("HUDCircularSlider") : QStringLiteral("CircularSlider"));
}

QImage SSCircularSlider::knobImageWithTint(int tint, bool highlighted)
{
    if (tint == HUDTint)
        return NamedImage::controlImage(highlighted ? QStringLiteral("HUDSliderKnobRoundH") : QStringLiteral("HUDSliderKnobRound"));
    // The lite knob has a single picture, so a highlight does not show on it.
    if (tint == LiteTint)
        return NamedImage::controlImage(QStringLiteral("SKnobLite"));
    return NamedImage::controlImage(highlighted ? QStringLiteral("SKnobDark") : QStringLiteral("SKnob"));
}

void SSCircularSlider::drawRect(QPainter *painter, const QRectF &)
{
    const qreal opacity = isEnabled() ? 1.0 : 0.6;
    const QRectF b = bounds();
    const QImage track = trackImage(m_hudAppearance);
    if (!track.isNull()) {
        // The square of the bounds' width from the picture's lower-left corner (y-up), drawn at 1:1.
        const double w = std::trunc(b.width());
        const QRectF source = View::flipRect(QRectF(0, 0, w, w), ImageDrawing::naturalSize(track).height());
        ImageDrawing::drawInRect(painter, track, toPainter(b), source, opacity);
    } else {
        // Without a picture a plain grey disc is drawn on the same circle that the knob and the
        // hit test use.
        PainterStateGuard saved(painter);
        painter->setOpacity(opacity);
        painter->setPen(QPen(QColor(120, 120, 120), 1.0));
        painter->setBrush(QColor(210, 210, 210));
        painter->drawEllipse(toPainter(circleCentre()), circleRadius(), circleRadius());
    }

    // In the Shift mode ticks show only while the knob is held, which is why modifiersChanged
    // repaints.
    const bool ticks = m_drawSnapBehavior == SnapAlways || (m_drawSnapBehavior == SnapWhileShiftHeld && m_ballHighlighted && shiftHeld());
    if (ticks && m_snapMarks >= 1) {
        PainterStateGuard saved(painter);
        const QRectF r = b.adjusted(kInset, kInset, -kInset, -kInset);
        const QPointF centre(r.x() + r.width() * 0.5, r.y() + r.height() * 0.5);
        // Ticks begin 5 units outside the circle and are 5 long. In a square view 100 wide they
        // run from 44.5 to 49.5 from the centre, just inside the edge.
        const double rx = (r.width() + 10.0) * 0.5, ry = (r.height() + 10.0) * 0.5;
        painter->setPen(QPen(QColor(0, 0, 0, qRound(255 * (isEnabled() ? 0.52 : 0.25))), 1.0));
        for (int k = 0; k < m_snapMarks; ++k) {
            // Mark 0 points right and the spacing equals the step in snapAngle, so ticks sit where
            // the knob snaps.
            const double a = k * kTwoPi / m_snapMarks;
            const QPointF inner = centre + QPointF(std::cos(a) * rx, std::sin(a) * ry);
            const QPointF outer = centre + QPointF(std::cos(a) * (rx + 5.0), std::sin(a) * (ry + 5.0));
            painter->drawLine(toPainter(inner), toPainter(outer));
        }
    }

    // Painting sets the radius that mousePressEvent uses to decide whether a press hit the knob.
    m_ballRadius = 6;
    const double half = m_hudAppearance ? 6.0 : 10.0;
    const QPointF k = knobCentre();
    // The picture is placed at whole coordinates to stay sharp; mousePressEvent rounds the knob's
    // centre too, so that the hit area follows what is seen.
    const QRectF square(std::round(k.x() - half), std::round(k.y() - half), 2 * half, 2 * half);
    const QImage knob = knobImageWithTint(effectiveTint(), m_ballHighlighted);
    if (!knob.isNull()) {
        ImageDrawing::drawInRect(painter, knob, toPainter(square), QRectF(), opacity);
    } else {
        PainterStateGuard saved(painter);
        painter->setOpacity(opacity);
        painter->setPen(QPen(QColor(60, 60, 60), 1.0));
        painter->setBrush(m_ballHighlighted ? QColor(120, 120, 120) : QColor(240, 240, 240));
        painter->drawEllipse(toPainter(square).adjusted(half * 0.4, half * 0.4, -half * 0.4, -half * 0.4));
    }
}

// ---- Mouse tracking

QPointF SSCircularSlider::trackedPosition(const QPointF &raw) const
{
    // Fine movement passes on a tenth of the way from the anchor: with the anchor at 50 and the
    // pointer at 80, the result is 53. The shift from the press is added at full size.
    const QPointF fine = m_fine ? m_anchor + (raw - m_anchor) / 10.0 : raw;
    return fine + m_pressShift;
}

void SSCircularSlider::modifiersChanged(Qt::KeyboardModifiers modifiers)
{
    m_eventModifiers = modifiers;
    const bool fine = KeyBindings::optionHeldForDrag(modifiers);
    // Anchoring where the pointer was last seen lets fine movement begin without a jump. The
    // anchor is taken only on the change to fine, since taking it again at each modifier change
    // would lose the distance already covered.
    if (fine && !m_fine)
        m_anchor = m_lastRaw;
    m_fine = fine;
    update();  // the ticks may come or go with Shift
}

void SSCircularSlider::mousePressEvent(QMouseEvent *event)
{
    // A press here never moves the window, whatever becomes of it.
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled() || m_tracking)
        return;
    const QPointF p = pointFromPixels(event->position());
    const QPointF knob = knobCentre();
    const QPointF rounded(std::round(knob.x()), std::round(knob.y()));
    const bool onKnob = std::hypot(p.x() - rounded.x(), p.y() - rounded.y()) <= m_ballRadius + 1;
    const double fromCentre = std::hypot(p.x() - circleCentre().x(), p.y() - circleCentre().y());
    const double radius = circleRadius();
    // Inside the circle, a press may take the knob where positions between centre and rim are
    // allowed, near the rim, or near the centre, the centre only when it is allowed.
    const bool nearRim = fromCentre >= radius - 6.0, nearCentre = fromCentre < 4.0;
    // At radius 39.5 the rim band runs from 33.5 to just under 40.5 from the centre. A press on
    // the knob itself is accepted regardless of this test.
    bool mayMove = fromCentre < radius + 1.0 && (m_allowsNonEdge || nearRim || nearCentre);
    if (nearCentre && !m_allowsCenter)
        mayMove = false;
    if (!onKnob && !mayMove)
        return;

    m_tracking = true;
    m_eventModifiers = event->modifiers();
    m_lastRaw = p;
    m_fine = KeyBindings::optionHeldForDrag(event->modifiers());
    m_anchor = p;
    // A knob grabbed off its middle keeps that offset through the drag instead of jumping under
    // the pointer. A press elsewhere has no offset, so the knob comes to the pointer.
    m_pressShift = onKnob ? knob - p : QPointF();
    m_ballHighlighted = true;
    grabKeyboard();  // the modifier changes of the drag come here
    // Pressing the knob itself changes no value and sends no action until the pointer moves or the
    // button is released.
    if (!onKnob) {
        trackTo(trackedPosition(p));
        if (m_continuous)
            sendAction();
    }
    update();
}

void SSCircularSlider::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_tracking)
        return;
    // Must come before m_lastRaw is overwritten: if fine movement starts with this event, its
    // anchor is the previous position, and this move already counts at a tenth.
    if (event->modifiers() != m_eventModifiers)
        modifiersChanged(event->modifiers());
    const QPointF p = pointFromPixels(event->position());
    m_lastRaw = p;
    trackTo(trackedPosition(p));
    if (m_continuous)
        sendAction();
}

void SSCircularSlider::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    const QPointF p = pointFromPixels(event->position());
    m_lastRaw = p;
    // The last position is taken while the fine mode, the press offset and the drag's modifiers
    // still hold; endTracking clears the first two.
    trackTo(trackedPosition(p));
    endTracking();
    // Sent after the drag state is cleared, for continuous sliders and others alike, even when the
    // value did not change.
    sendAction();
}

void SSCircularSlider::endTracking()
{
    // Shared by the release and by disabling in mid-drag. It sends no action and leaves the value
    // where the drag brought it.
    m_tracking = false;
    m_ballHighlighted = false;
    m_fine = false;
    m_pressShift = QPointF();
    releaseKeyboard();
    update();
}

void SSCircularSlider::keyPressEvent(QKeyEvent *event)
{
    // While dragging, key events serve only to update the modifiers and are not passed on to the
    // base class.
    if (m_tracking) {
        modifiersChanged(event->modifiers());
        return;
    }
    View::keyPressEvent(event);
}

void SSCircularSlider::keyReleaseEvent(QKeyEvent *event)
{
    if (m_tracking) {
        modifiersChanged(event->modifiers());
        return;
    }
    View::keyReleaseEvent(event);
}

void SSCircularSlider::changeEvent(QEvent *event)
{
    View::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange) {
        // A disabled slider must not keep the keyboard grabbed. The button release that follows is
        // then ignored, because tracking is already off.
        if (!isEnabled() && m_tracking)
            endTracking();
        // Tint depends on both the enabled and the active state, and opacity on the enabled one.
        update();
    }
}
