/*
 * Time here is computed, not counted: an anchor pairs a movie time with a clock reading, and
 * timeNow() adds the clock time since then multiplied by the rate. A change of rate, source or
 * position sets a new anchor through anchorAt(). While the rate is not 0 a one-shot timer calls
 * tick(), which handles the ends, shows the picture, feeds the sound and starts the timer again.
 * The sound has its own origin, m_audioStart with a count of frames written since, and
 * restartSound() sets both back when the time jumps.
 */
#include "VLMoviePlayer.h"

#include "VLAudioOutput.h"

#include <cmath>

VLMoviePlayer::VLMoviePlayer(VLClock *clock, QObject *parent)
    : QObject(parent), m_clock(clock ? clock : &VLClock::systemClock()), m_timer(m_clock->makeTimer())
{
    m_anchorTime = MediaTime::zero();
}

VLMoviePlayer::~VLMoviePlayer() = default;

// The rate is cleared before the swap so the timer stops, and the anchor is set after it because
// anchorAt() clips to the length of the source then in place.
void VLMoviePlayer::setSource(std::shared_ptr<VLMovieSource> source)
{
    const bool wasPlaying = isPlaying();
    m_rate = 0.0f;
    updateTimer();
    m_source = std::move(source);
    anchorAt(MediaTime::zero());
    m_picture = QImage();
    m_pictureKey = 0;
    if (m_source)
        showPictureAt(MediaTime::zero());
    emit pictureDidChange();
    if (m_audio)
        m_audio->reset();
    if (wasPlaying)
        emit rateDidChange(m_rate);
    emit timeDidChange();
}

void VLMoviePlayer::sourceDidChange()
{
    if (!m_source)
        return;
    // currentTime() already clips to the new length here. Clearing the key makes showPictureAt()
    // signal even when the picture is the same image as before.
    anchorAt(currentTime());
    m_pictureKey = 0;
    showPictureAt(m_anchorTime);
    restartSound();
}

void VLMoviePlayer::setAudioOutput(VLAudioOutput *output)
{
    if (m_audio)
        m_audio->reset();
    m_audio = output;
    restartSound();
}

MediaTime VLMoviePlayer::duration() const
{
    return m_source ? m_source->duration() : MediaTime::zero();
}

// Not clipped to the movie, so tick() can see that an end was passed. Anchored at 2 s with rate
// -1, half a second later this gives 1.5 s.
MediaTime VLMoviePlayer::timeNow() const
{
    if (m_rate == 0.0f)
        return m_anchorTime;
    const double elapsed = double(m_clock->nowUs() - m_anchorClockUs) / 1e6 * m_rate;
    const qint32 scale = m_anchorTime.isValid() ? m_anchorTime.timeScale : MediaTime::DefaultTimeScale;
    return m_anchorTime + MediaTime::fromSeconds(elapsed, scale);
}

MediaTime VLMoviePlayer::currentTime() const
{
    const MediaTime time = timeNow();
    return minMediaTime(maxMediaTime(time, MediaTime::zero(time.timeScale)), duration());
}

void VLMoviePlayer::anchorAt(const MediaTime &time)
{
    // Clipped first, then brought to the duration's time scale, so later sums count in the movie's
    // own units.
    const MediaTime clipped = minMediaTime(maxMediaTime(time, MediaTime::zero()), duration());
    m_anchorTime = clipped.convertedToScale(m_source && duration().isValid() ? duration().timeScale
                                                                             : MediaTime::DefaultTimeScale);
    m_anchorClockUs = m_clock->nowUs();
}

void VLMoviePlayer::setCurrentTime(const MediaTime &time)
{
    if (!time.isValid())
        return;
    anchorAt(time);
    showPictureAt(m_anchorTime);
    restartSound();
    emit timeDidChange();
}

void VLMoviePlayer::setRate(float rate)
{
    if (!std::isfinite(rate))
        return;
    if (rate != 0.0f && (!m_source || duration().timeValue <= 0))
        return;
    if (rate == m_rate)
        return;
    // Read while m_rate still holds the old rate; after the change the time since the anchor would
    // be multiplied by the new one.
    MediaTime now = currentTime();
    // Playing on from an end starts over from the other end.
    if (rate > 0 && now >= duration() && !m_loopsBackAndForth)
        now = MediaTime::zero();
    else if (rate < 0 && now.timeValue <= 0 && !m_loopsBackAndForth)
        now = duration();
    m_rate = rate;
    anchorAt(now);
    restartSound();
    updateTimer();
    emit rateDidChange(m_rate);
}

void VLMoviePlayer::updateTimer()
{
    if (m_rate != 0.0f)
        m_timer->start(RefreshMs, true, [this] { tick(); });
    else
        m_timer->stop();
}

void VLMoviePlayer::tick()
{
    if (m_rate == 0.0f || !m_source)
        return;
    const MediaTime end = duration();
    MediaTime now = timeNow();
    bool jumped = false;
    bool stopped = false;
    if (m_rate > 0 && now >= end) {
        if (m_loopsBackAndForth) {
            m_rate = -m_rate;
            anchorAt(end);
            emit rateDidChange(m_rate);
        } else if (m_loops) {
            anchorAt(MediaTime::zero());
            jumped = true;
        } else {
            m_rate = 0.0f;
            anchorAt(end);
            stopped = true;
        }
        now = m_anchorTime;
    } else if (m_rate < 0 && now.timeValue <= 0) {
        if (m_loopsBackAndForth) {
            m_rate = -m_rate;
            anchorAt(MediaTime::zero());
            emit rateDidChange(m_rate);
        } else if (m_loops) {
            anchorAt(end);
            jumped = true;
        } else {
            m_rate = 0.0f;
            anchorAt(MediaTime::zero());
            stopped = true;
        }
        now = m_anchorTime;
    }
    showPictureAt(now);
    if (jumped || stopped)
        restartSound();
    else
        feedSound(now);
    if (stopped)
        emit rateDidChange(m_rate);
    if (jumped || stopped)
        emit timeDidChange();
    // One-shot and restarted, so a slow decode never queues up ticks behind it.
    updateTimer();
}

void VLMoviePlayer::showPictureAt(const MediaTime &time)
{
    if (!m_source || !m_source->hasVideo())
        return;
    const QImage picture = m_source->pictureAt(time);
    // The cache key tells whether the source handed out the same image again, which saves a
    // repaint. A null picture is passed on even so.
    if (picture.cacheKey() == m_pictureKey && !picture.isNull())
        return;
    m_picture = picture;
    m_pictureKey = picture.cacheKey();
    emit pictureDidChange();
}

// The output is emptied first, since it may hold up to AudioAheadMs of sound from the old
// position.
void VLMoviePlayer::restartSound()
{
    if (m_audio)
        m_audio->reset();
    m_audioStart = m_anchorTime;
    m_audioWrittenFrames = 0;
    if (m_rate == 1.0f)
        feedSound(m_anchorTime);
}

void VLMoviePlayer::feedSound(const MediaTime &time)
{
    // Sound only plays forward at the normal rate.
    if (!m_audio || !m_source || !m_source->hasAudio() || m_rate != 1.0f)
        return;
    const int rate = m_audio->sampleRate();
    const int channels = m_audio->channelCount();
    if (rate <= 0 || channels <= 0)
        return;
    // Frames are counted from m_audioStart. One second in at 48000 Hz this is 48000 + 9600 =
    // 57600; with 56000 already written, 1600 are due. The end of the movie caps the count.
    const qint64 wantedUntil = qint64(std::llround((time - m_audioStart).seconds() * rate))
                               + qint64(rate) * AudioAheadMs / 1000;
    const qint64 endFrames = qint64(std::llround((duration() - m_audioStart).seconds() * rate));
    const qint64 until = qMin(wantedUntil, endFrames);
    const qint64 frames = until - m_audioWrittenFrames;
    if (frames <= 0)
        return;
    m_audioBuffer.resize(size_t(frames * channels));
    const MediaTime from = m_audioStart + MediaTime(m_audioWrittenFrames, rate);
    m_source->readAudio(from, int(frames), rate, channels, m_audioBuffer.data());
    m_audio->write(m_audioBuffer.data(), frames);
    m_audioWrittenFrames = until;
}
