#pragma once
// The recorder's live input level: a row of thin vertical segments on a translucent dark strip, lit
// from the left in proportion to the level, with a marker that holds the highest recent level.
//
// Level: setCurrentLevel(a) shows min(1.6 a, 1) (every amplitude from 0.625 up fills the meter).
// Peak hold: a level above the held peak becomes the peak and starts a one-second hold on the clock;
// when a hold ends the peak drops to the current level and a new hold starts, so from then on the
// peak follows the level once a second until a higher level starts a hold. The hold timer redraws
// nothing; the next level change does. It stops with the meter.
//
// Geometry, in the meter's own units with y up (n segments, 50 unless set): segment i is the
// rectangle at x 2i + 1, y 1, 1 wide and 8 high; the strip behind them is (0, 0) to (2n + 1, 10). The
// peak marker is one lit segment at index n × peak, just past the peak's lit run; a full peak puts it
// outside the strip. Strip black at 25 %, unlit segments white at 20 %, lit segments and the marker
// opaque white. A hidden meter draws nothing.
#include "View.h"
#include "VLClock.h"

#include <memory>

class VLRecorderAudioMeter : public View
{
    Q_OBJECT
public:
    static constexpr unsigned DefaultSegmentCount = 50;
    static constexpr int PeakHoldMs = 1000;

    explicit VLRecorderAudioMeter(QWidget *parent = nullptr, VLClock *clock = nullptr);
    ~VLRecorderAudioMeter() override;

    void setCurrentLevel(float amplitude);
    float currentLevel() const { return m_currentLevel; }
    float peakLevel() const { return m_peakLevel; }
    void setSegmentCount(unsigned count) { m_segmentCount = count; }
    unsigned segmentCount() const { return m_segmentCount; }
    void hideMeter(bool hide);
    bool isMeterHidden() const { return m_hideMeter; }
    void peakLevelTimerFired();
    bool isPeakHoldRunning() const;

    bool isOpaque() const override { return false; }
    bool isFlipped() const override { return false; }
    QSize sizeHint() const override;

    // The segments lit for a level and the marker's index for a peak, with n segments.
    static int litSegments(unsigned segmentCount, float level);

protected:
    void drawRect(QPainter *painter, const QRectF &dirty) override;

private:
    unsigned m_segmentCount = 0;
    float m_currentLevel = 0.0f;
    float m_peakLevel = 0.0f;
    std::unique_ptr<VLClock::Timer> m_peakLevelTimer;
    bool m_hideMeter = false;
    VLClock *m_clock;

    void startPeakHold();
};
