/*
 * Keeps a double value on top of QSlider's whole-number positions and draws the bar and knob from
 * that double. Values set by the program are clamped, announced and then written down as the
 * nearest position; keys and drags arrive through valueChanged, whose handler turns the position
 * back into a double. m_settingPosition tells the two directions apart, and m_dragValue carries a
 * drag's exact value past the rounding.
 */
#include "HUDSlider.h"

#include "HUDDrawing.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "PainterStateGuard.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

HUDSlider::HUDSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    m_settingPosition = true;
    setRange(0, Positions);
    // A single step is 1 percent of the range and a page step 10 percent: 0.01 and 0.1 for a range
    // of 0 to 1.
    setSingleStep(Positions / 100);
    setPageStep(Positions / 10);
    m_settingPosition = false;
    connect(this, &QAbstractSlider::valueChanged, this, [this](int position) {
        // A position written by syncPosition only echoes m_value. Let through, it would replace
        // the exact value with a rounded one and report a user action.
        if (m_settingPosition)
            return;
        // The user moved it: keyboard steps and the drags below both arrive as positions.
        const double value = m_dragValue.value_or(valueFor(position));
        if (value != m_value) {
            m_value = value;
            Q_EMIT doubleValueChanged(m_value);
        }
        Q_EMIT activated();
    });
}

HUDSlider::~HUDSlider() = default;

HUDSlider::BarImages HUDSlider::barImages()
{
    return {NamedImage::controlImage(QStringLiteral("HUDSliderBarLeft")), NamedImage::controlImage(QStringLiteral("HUDSliderBarMiddle")),
            NamedImage::controlImage(QStringLiteral("HUDSliderBarRight"))};
}

QImage HUDSlider::knobImage(bool highlighted)
{
    return NamedImage::controlImage(highlighted ? QStringLiteral("HUDSliderKnobRoundH") : QStringLiteral("HUDSliderKnobRound"));
}

double HUDSlider::barWidthFor(double width)
{
    const BarImages bar = barImages();
    return width - ImageDrawing::naturalSize(bar.left).width() - ImageDrawing::naturalSize(bar.right).width();
}

double HUDSlider::knobX(double drawX, double value, double minimum, double maximum, double barWidth)
{
    // An empty range has its one value at the left end.
    if (!(maximum > minimum))
        return drawX;
    // A value of 25 in a range of 0 to 100 on a bar 80 wide puts the knob 20 points from drawX.
    return drawX + (value - minimum) / (maximum - minimum) * barWidth;
}

double HUDSlider::knobX() const
{
    return knobX(0.0, m_value, m_minimum, m_maximum, barWidth());
}

int HUDSlider::positionFor(double value) const
{
    if (!(m_maximum > m_minimum))
        return 0;
    // In a range of 0 to 1, 0.12346 becomes position 1235, which valueFor reads back as 0.1235;
    // this is why m_value is kept apart from the position.
    return int(std::lround((value - m_minimum) / (m_maximum - m_minimum) * Positions));
}

double HUDSlider::valueFor(int position) const
{
    if (!(m_maximum > m_minimum))
        return m_minimum;
    return m_minimum + (m_maximum - m_minimum) * position / Positions;
}

void HUDSlider::syncPosition()
{
    // valueChanged is delivered inside setValue, so the flag has to be up around just that call.
    m_settingPosition = true;
    setValue(positionFor(m_value));
    m_settingPosition = false;
}

bool HUDSlider::setDoubleValue(double value)
{
    // Tested before clamping, because std::clamp would let a NaN through.
    if (!std::isfinite(value))
        return false;
    const double clamped = std::clamp(value, m_minimum, m_maximum);
    if (clamped != m_value) {
        m_value = clamped;
        Q_EMIT doubleValueChanged(m_value);
    }
    // Follows the signal and reads m_value afresh, so if a slot sets another value, the position
    // matches that one.
    syncPosition();
    update();
    return true;
}

bool HUDSlider::setDoubleRange(double minimum, double maximum)
{
    // Refusing reversed ends also keeps to what std::clamp requires; equal ends are allowed.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum)
        return false;
    m_minimum = minimum;
    m_maximum = maximum;
    const double clamped = std::clamp(m_value, m_minimum, m_maximum);
    if (clamped != m_value) {
        m_value = clamped;
        Q_EMIT doubleValueChanged(m_value);
    }
    // Needed even when the value stays the same, since its position depends on the range: 0.5 is
    // position 5000 in 0 to 1, but 2500 in 0 to 2.
    syncPosition();
    update();
    return true;
}

QSize HUDSlider::sizeHint() const
{
    return {100, 15};
}

QSize HUDSlider::minimumSizeHint() const
{
    return {24, 15};
}

void HUDSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const BarImages bar = barImages();
    const QImage knob = knobImage(isSliderDown());
    const double w = width();
    const double kx = knobX(0.0, m_value, m_minimum, m_maximum, barWidthFor(w));
    if (!HUDDrawing::allPresent({bar.left, bar.middle, bar.right, knob})) {
        HUDDrawing::plainFrame(&painter, QRectF(0, 3, w, 5), false);
        // The plain knob is 11 wide, the same width mousePressEvent assumes when the knob picture
        // has none.
        HUDDrawing::plainFrame(&painter, QRectF(kx, 0, 11, 11), isSliderDown());
        return;
    }
    HUDDrawing::drawThreePiece(&painter, bar.left, bar.middle, bar.right, 0.0, w, 8.0, 3.0, 8.0);
    ImageDrawing::drawAtPoint(&painter, knob, QPointF(kx, 11.0));
}

void HUDSlider::setValueFromKnobX(double kx)
{
    // Without any travel or range there is nothing to divide by, and the value stays as it is.
    const double bar = barWidth();
    if (!(bar > 0.0) || !(m_maximum > m_minimum))
        return;
    // On a bar 85 wide, a knob at 30 gives the fraction 0.35294 and position 3529; in a range of 0
    // to 1 the value kept is 0.35294, not 0.3529. A knob dragged past either end stays at that
    // end.
    const double fraction = std::clamp(kx / bar, 0.0, 1.0);
    const int position = int(std::lround(fraction * Positions));
    // Dragged to a place between two positions, the value is the place's own.
    const double value = m_minimum + (m_maximum - m_minimum) * fraction;
    // Must be set before setSliderPosition, whose valueChanged handler reads it, and reset
    // afterwards, or a later keyboard step would take this old value.
    m_dragValue = value;
    setSliderPosition(position);  // the QSlider's signals, as a drag sends them
    m_dragValue.reset();
    // A small move can round to the position the slider already has, and then valueChanged does
    // not come, so the signals are sent here. When the handler has just stored this value, the
    // block is skipped.
    if (value != m_value) {
        m_value = value;
        Q_EMIT doubleValueChanged(m_value);
        Q_EMIT activated();
    }
    update();
}

void HUDSlider::mousePressEvent(QMouseEvent *event)
{
    // Accepted before any test, so a press of another button does not go on to the parent widget
    // either.
    event->accept();
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    const double x = event->position().x();
    const double kx = knobX();
    const double knobWidth = ImageDrawing::naturalSize(knobImage(false)).width();
    const double kw = knobWidth > 0 ? knobWidth : 11.0;
    m_dragging = true;
    setSliderDown(true);
    if (x >= kx && x <= kx + kw) {
        // Keeps the grabbed point of the knob under the mouse, so the knob does not jump when the
        // drag starts.
        m_grabOffset = x - kx;
    } else {
        // A press on the bar brings the knob's middle under the mouse.
        m_grabOffset = kw / 2;
        // With a knob 11 wide, a press at 50 moves its left edge to 44.5, and the drag goes on
        // from there.
        setValueFromKnobX(x - m_grabOffset);
    }
    update();
}

void HUDSlider::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_dragging)
        return;
    setValueFromKnobX(event->position().x() - m_grabOffset);
}

void HUDSlider::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Releasing another button during a drag does not end it.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    setSliderDown(false);
    update();
}
