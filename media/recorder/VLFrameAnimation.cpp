/*
 * Brings one property of a widget to a new value, in steps timed by a clock or at once.
 * animateTo() prepares a paused QPropertyAnimation and a repeating timer, and step() sets the
 * animation's time from the clock. end() completes a change for step(), finish() and the immediate
 * case alike. A non-null m_animation is what counts as running.
 */
#include "VLFrameAnimation.h"

#include <QPropertyAnimation>
#include <QWidget>

VLFrameAnimation::VLFrameAnimation(QWidget *target, const QByteArray &property, VLClock *clock, QObject *parent)
    : QObject(parent), m_target(target), m_property(property), m_clock(clock ? clock : &VLClock::systemClock()),
      m_timer(m_clock->makeTimer())
{
}

VLFrameAnimation::~VLFrameAnimation()
{
    // The timer's callback uses this object, so it must not fire during destruction.
    m_timer->stop();
    m_done = nullptr;
    delete m_animation;
}

bool VLFrameAnimation::isRunning() const
{
    return m_animation != nullptr;
}

void VLFrameAnimation::animateTo(const QVariant &value, bool animate, std::function<void()> done)
{
    m_timer->stop();
    delete m_animation;
    m_animation = nullptr;
    m_end = value;
    // The callback of a change being replaced is dropped here without being called.
    m_done = std::move(done);
    // Once the widget is gone nothing is started, and the callback is not run either.
    if (!m_target)
        return;
    const QVariant start = m_target->property(m_property.constData());
    if (!animate || start == value) {
        end();
        return;
    }
    m_animation = new QPropertyAnimation(m_target, m_property, this);
    m_animation->setDuration(DurationMs);
    m_animation->setStartValue(start);
    m_animation->setEndValue(value);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Running but paused: Qt's timer does not move it, and setCurrentTime() still sets the property.
    m_animation->start();
    m_animation->pause();
    m_startUs = m_clock->nowUs();
    m_timer->start(StepMs, true, [this] { step(); });
}

void VLFrameAnimation::step()
{
    if (!m_animation)
        return;
    // Measured from the start, so late or missed ticks add no delay: a tick 50,000 µs in sets 50
    // ms, however many came before.
    const qint64 elapsedMs = (m_clock->nowUs() - m_startUs) / 1000;
    if (elapsedMs >= DurationMs) {
        end();
        return;
    }
    m_animation->setCurrentTime(int(elapsedMs));
}

void VLFrameAnimation::finish()
{
    if (m_animation)
        end();
}

void VLFrameAnimation::end()
{
    m_timer->stop();
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // Sets the exact end value, since the last step may have stopped short of it and an immediate
    // change had no steps.
    if (m_target)
        m_target->setProperty(m_property.constData(), m_end);
    // `done` may start the next change of this animation.
    const std::function<void()> done = std::exchange(m_done, nullptr);
    if (done)
        done();
}
