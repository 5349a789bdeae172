/*
 * Draws a sound level as a row of segments with a mark for the recent peak. setCurrentLevel()
 * scales the amplitude to a level from 0 to 1, and a new peak restarts the hold timer. When that
 * fires, the peak drops to the current level and a new hold begins. drawRect() turns both levels
 * into segment numbers through litSegments().
 */
#include "VLRecorderAudioMeter.h"

#include <QPainter>

#include <cmath>

VLRecorderAudioMeter::VLRecorderAudioMeter(QWidget *parent, VLClock *clock)
    : View(parent), m_clock(clock ? clock : &VLClock::systemClock())
{
}

VLRecorderAudioMeter::~VLRecorderAudioMeter()
{
    // The timer's callback uses this object, so it is stopped before the members go.
    if (m_peakLevelTimer)
        m_peakLevelTimer->stop();
}

QSize VLRecorderAudioMeter::sizeHint() const
{
    const unsigned n = m_segmentCount ? m_segmentCount : DefaultSegmentCount;
    // Each segment takes one point and a gap of one, plus a closing gap: 10 segments need 21
    // points.
    return QSize(int(2 * n + 1), 10);
}

int VLRecorderAudioMeter::litSegments(unsigned segmentCount, float level)
{
    // Rounds down, so a segment lights only when fully reached: 10 segments at level 0.55 light 5.
    return int(float(segmentCount) * level);
}

void VLRecorderAudioMeter::setCurrentLevel(float amplitude)
{
    // NaN and infinity count as silence. A NaN level would never equal itself, which would defeat
    // the check for an unchanged level below.
    if (!std::isfinite(amplitude) || amplitude < 0.0f)
        amplitude = 0.0f;
    // Amplitude 0.5 shows as level 0.8, and from about 0.625 up the meter is full.
    const float level = qMin(amplitude * 1.6f, 1.0f);
    if (level == m_currentLevel)
        return;
    m_currentLevel = level;
    if (level > m_peakLevel) {
        m_peakLevel = level;
        startPeakHold();
    }
    setNeedsDisplay();
}

void VLRecorderAudioMeter::startPeakHold()
{
    if (!m_peakLevelTimer)
        m_peakLevelTimer = m_clock->makeTimer();
    m_peakLevelTimer->stop();
    // Runs once per start; peakLevelTimerFired() starts it again, so after the first peak the
    // holds follow one another without end.
    m_peakLevelTimer->start(PeakHoldMs, false, [this] { peakLevelTimerFired(); });
}

void VLRecorderAudioMeter::peakLevelTimerFired()
{
    // A held peak of 0.8 over a current level of 0.3 falls to 0.3 in one go, with no gradual
    // decay.
    m_peakLevel = m_currentLevel;
    startPeakHold();
}

bool VLRecorderAudioMeter::isPeakHoldRunning() const
{
    return m_peakLevelTimer && m_peakLevelTimer->isActive();
}

void VLRecorderAudioMeter::hideMeter(bool hide)
{
    m_hideMeter = hide;
    setNeedsDisplay();
    display();
}

void VLRecorderAudioMeter::drawRect(QPainter *painter, const QRectF &dirty)
{
    Q_UNUSED(dirty);
    if (m_hideMeter)
        return;
    if (m_segmentCount == 0)
        m_segmentCount = DefaultSegmentCount;
    const unsigned n = m_segmentCount;
    const int lit = litSegments(n, m_currentLevel);
    const int peak = litSegments(n, m_peakLevel);
    const QColor strip(0, 0, 0, 64);
    const QColor unlit(255, 255, 255, 51);
    const QColor white(255, 255, 255);
    // Segment 3 lies at x = 7, as segments sit on the odd positions and the strip shows between
    // them.
    auto segment = [&](int i) { return toPainter(QRectF(2.0 * i + 1, 1, 1, 8)); };
    painter->fillRect(toPainter(QRectF(0, 0, 2.0 * n + 1, 10)), strip);
    for (int i = qMax(lit, 0); i < int(n); ++i)
        painter->fillRect(segment(i), unlit);
    for (int i = 0; i < lit && i < int(n); ++i)
        painter->fillRect(segment(i), white);
    // Peak 0 means less than one whole segment, so a silent meter shows no mark.
    if (peak != 0)
        painter->fillRect(segment(peak), white);
}
