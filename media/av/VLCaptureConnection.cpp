/*
 * Measures the power of each channel in decibels and keeps the latest levels unscaled under a
 * mutex; the volume is added only on reading, so a volume change shows without new sound.
 */
#include "VLCaptureConnection.h"

#include <QMutexLocker>

#include <cmath>

void VLCaptureConnection::setMasterVolume(float volume)
{
    // A value that is not finite becomes 1.0, infinity included, not the nearest bound; 3.0
    // becomes 2.0.
    m_volume.store(std::isfinite(volume) ? qBound(0.0f, volume, 2.0f) : 1.0f);
}

QList<float> VLCaptureConnection::averagePowerLevels() const
{
    QList<float> levels;
    {
        QMutexLocker lock(&m_levelsMutex);
        levels = m_levels;
    }
    const float volume = m_volume.load();
    // Volume 0 has no logarithm, so it takes the floor as its gain. Volume 0.5 gives about -6 dB,
    // so a level of -20 reads about -26.
    const float gain = volume > 0 ? 20.0f * std::log10(volume) : MinimumPowerLevel;
    for (float &level : levels)
        level = qMax(MinimumPowerLevel, level + gain);
    return levels;
}

QList<float> VLCaptureConnection::powerLevelsOf(const VLAudioBuffer &buffer)
{
    QList<float> levels;
    const int channels = buffer.channelCount;
    const qsizetype frames = buffer.frameCount();
    if (channels <= 0 || frames <= 0)
        return levels;
    for (int channel = 0; channel < channels; ++channel) {
        double sum = 0;
        for (qsizetype i = 0; i < frames; ++i) {
            const double sample = buffer.samples[size_t(i * channels + channel)];
            sum += sample * sample;
        }
        // A mean of squares is a power, hence 10 and not 20 times the logarithm: samples of 0.5
        // and -0.5 give 0.25, about -6 dB.
        const double mean = sum / double(frames);
        levels.append(mean > 0 ? qMax(MinimumPowerLevel, float(10.0 * std::log10(mean))) : MinimumPowerLevel);
    }
    return levels;
}

void VLCaptureConnection::noteSound(const QList<float> &levels)
{
    QMutexLocker lock(&m_levelsMutex);
    m_levels = levels;
}

void VLCaptureConnection::detach()
{
    m_attached.store(false);
    QMutexLocker lock(&m_levelsMutex);
    m_levels.clear();
}
