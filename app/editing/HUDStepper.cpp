/*
 * Turns presses, auto-repeats and the Up and Down keys into bounded changes of one double. Each of
 * them ends in step(), which works out the next value and hands it to setValue(), the one place
 * that clamps, stores and emits valueChanged. Painting and pressing pick the half through the same
 * halfUnderMouse(), so the lit half and the stepped half follow one rule.
 */
#include "HUDStepper.h"

#include "HUDDrawing.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "View.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

HUDStepper::HUDStepper(QWidget *parent) : QAbstractButton(parent)
{
    setAutoRepeat(true);
    setFocusPolicy(Qt::TabFocus);
    // Every press and every repeat while held steps the half under the mouse.
    connect(this, &QAbstractButton::pressed, this, [this] {
        const Half half = halfUnderMouse();
        step(half == BottomHalf ? -1 : 1);
        update();
    });
}

HUDStepper::~HUDStepper() = default;

bool HUDStepper::setValue(double value)
{
    if (!std::isfinite(value))
        return false;
    // An out-of-range value is pulled in, not refused: 75 in a range of 0 to 59 is stored as 59
    // and returns true.
    const double clamped = std::clamp(value, m_minimum, m_maximum);
    if (clamped != m_value) {
        m_value = clamped;
        Q_EMIT valueChanged(m_value);
    }
    return true;
}

bool HUDStepper::setRange(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum)
        return false;
    m_minimum = minimum;
    m_maximum = maximum;
    // Clamps the held value to the new range: 50 becomes 30 under 0 to 30, and valueChanged goes
    // out.
    setValue(m_value);
    return true;
}

bool HUDStepper::setIncrement(double increment)
{
    if (!std::isfinite(increment))
        return false;
    m_increment = increment;
    return true;
}

void HUDStepper::step(int direction)
{
    // Wrapping lands on the far end and drops the overshoot: 58 + 5 in 0 to 59 gives 0, not 4.
    // activated() follows even when the value stays put.
    double next = m_value + direction * m_increment;
    if (next > m_maximum)
        next = m_wraps ? m_minimum : m_maximum;
    else if (next < m_minimum)
        next = m_wraps ? m_maximum : m_minimum;
    setValue(next);
    Q_EMIT activated();
}

QImage HUDStepper::stepperImage(bool topHilite, bool bottomHilite)
{
    if (topHilite)
        return NamedImage::controlImage(QStringLiteral("HUDStepperT"));
    if (bottomHilite)
        return NamedImage::controlImage(QStringLiteral("HUDStepperB"));
    return NamedImage::controlImage(QStringLiteral("HUDStepper0"));
}

HUDStepper::Half HUDStepper::halfForPoint(double cellY, double cellHeight, double mouseY)
{
    // The exact middle counts as top: with a height of 22, 11 > 11 is false.
    return cellY + cellHeight * 0.5 > mouseY ? BottomHalf : TopHalf;
}

HUDStepper::Half HUDStepper::halfUnderMouse() const
{
    // The mouse as it is now, turned into the cell's y-up units.
    const QPointF mouse = mapFromGlobal(QCursor::pos());
    return halfForPoint(0.0, height(), View::flipY(mouse.y(), height()));
}

HUDStepper::Half HUDStepper::pressedHalf() const
{
    return isDown() ? halfUnderMouse() : NoHalf;
}

QSize HUDStepper::sizeHint() const
{
    const QImage image = stepperImage(false, false);
    return image.isNull() ? QSize(11, 22) : ImageDrawing::naturalSize(image).toSize();
}

void HUDStepper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Half half = pressedHalf();
    const QImage image = stepperImage(half == TopHalf, half == BottomHalf);
    if (image.isNull()) {
        HUDDrawing::plainFrame(&painter, QRectF(rect()), half != NoHalf);
        return;
    }
    // The cell's lower-left corner, y-up (0, 0), is the painter's (0, h).
    ImageDrawing::drawAtPoint(&painter, image, QPointF(0, height()));
}

void HUDStepper::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? 1 : -1);
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
