#pragma once
// Plays a movie source on a clock: the current time moves at the rate (1 forward, 0 stopped, -1
// backward) and the picture of that time is decoded as the clock ticks, about 30 times a second; at
// rate 1 the sound is written a little ahead to the audio output. The welcome window's movie and
// the recorder's recording both play through one of these, shown by a VLMovieView.
//
// At the end (or, playing backward, the start) the player stops there, unless it loops (back to the
// other end) or loops back and forth (the rate turns round). Signals: rateDidChange when the rate
// changes (by a call or at an end), timeDidChange when the time jumps rather than runs (setCurrentTime,
// a loop, a new source), pictureDidChange when another picture is to be shown. Decoding runs on the
// main thread, in the clock's ticks. Main thread only.
#include "MediaTime.h"
#include "VLClock.h"
#include "VLMovieSource.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <vector>

class VLAudioOutput;

class VLMoviePlayer : public QObject
{
    Q_OBJECT
public:
    static constexpr int RefreshMs = 33;
    static constexpr int AudioAheadMs = 200;

    explicit VLMoviePlayer(VLClock *clock = nullptr, QObject *parent = nullptr);
    ~VLMoviePlayer() override;

    void setSource(std::shared_ptr<VLMovieSource> source);
    // The source's content changed (a take appended, a stretch cut): the time stays where it was,
    // within the new length, and the picture of that time is shown again. No signal but
    // pictureDidChange.
    void sourceDidChange();
    std::shared_ptr<VLMovieSource> source() const { return m_source; }
    // Not owned; none plays no sound.
    void setAudioOutput(VLAudioOutput *output);

    MediaTime duration() const;
    MediaTime currentTime() const;
    void setCurrentTime(const MediaTime &time);
    float rate() const { return m_rate; }
    void setRate(float rate);
    void play() { setRate(1.0f); }
    void stop() { setRate(0.0f); }
    bool isPlaying() const { return m_rate != 0.0f; }
    void setLoops(bool loops) { m_loops = loops; }
    bool loops() const { return m_loops; }
    void setLoopsBackAndForth(bool loops) { m_loopsBackAndForth = loops; }
    bool loopsBackAndForth() const { return m_loopsBackAndForth; }

    QImage currentPicture() const { return m_picture; }

signals:
    void rateDidChange(float rate);
    void timeDidChange();
    void pictureDidChange();

private:
    VLClock *m_clock;
    std::unique_ptr<VLClock::Timer> m_timer;
    std::shared_ptr<VLMovieSource> m_source;
    VLAudioOutput *m_audio = nullptr;
    float m_rate = 0.0f;
    bool m_loops = false;
    bool m_loopsBackAndForth = false;
    // The time line runs from the anchor: currentTime = anchorTime + (now - anchorClock) × rate.
    MediaTime m_anchorTime;
    qint64 m_anchorClockUs = 0;
    QImage m_picture;
    qint64 m_pictureKey = 0;
    qint64 m_audioWrittenFrames = 0;  // on the output's rate, from the time the sound started
    MediaTime m_audioStart;
    std::vector<float> m_audioBuffer;

    MediaTime timeNow() const;
    void anchorAt(const MediaTime &time);
    void tick();
    void showPictureAt(const MediaTime &time);
    void restartSound();
    void feedSound(const MediaTime &time);
    void updateTimer();
};
