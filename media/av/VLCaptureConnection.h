#pragma once
// One stream of media from an input into an output: the media type it carries, the device it comes
// from, whether it is enabled, and for sound the input volume and the latest level. The session makes
// a connection for each input and output that meet and drops it (isAttached() turns false) when
// either leaves; a holder may keep it after that, it just carries nothing.
//
// Sound: masterVolume() scales what the connection passes on (1.0 as it comes, 0 silence, at most
// 2.0); averagePowerLevels() is the mean power of each channel of the latest run of sound, in
// decibels after the volume (0 dB a full-scale square wave, at least -120 dB), and is empty before
// any sound came and after the connection was dropped. Setters on the main thread; the levels are
// written on the delivering thread and may be read on any.
#include "VLAudioBuffer.h"
#include "VLCaptureDevice.h"

#include <QList>
#include <QMutex>

#include <atomic>

class VLCaptureConnection
{
public:
    static constexpr float MinimumPowerLevel = -120.0f;

    VLCaptureConnection(VLMediaType type, const VLCaptureDevice &device) : m_type(type), m_device(device) {}

    VLMediaType mediaType() const { return m_type; }
    const VLCaptureDevice &device() const { return m_device; }
    bool carriesSound() const { return m_type != VLMediaType::Video; }

    bool isEnabled() const { return m_enabled.load(); }
    void setEnabled(bool enabled) { m_enabled.store(enabled); }
    bool isAttached() const { return m_attached.load(); }

    float masterVolume() const { return m_volume.load(); }
    void setMasterVolume(float volume);
    QList<float> averagePowerLevels() const;

    // The mean power of each channel of buffer, in decibels, at full volume.
    static QList<float> powerLevelsOf(const VLAudioBuffer &buffer);

private:
    friend class VLCaptureSession;
    // The levels of the latest sound, before the volume; from the delivering thread.
    void noteSound(const QList<float> &levels);
    void detach();

    VLMediaType m_type;
    VLCaptureDevice m_device;
    std::atomic<bool> m_enabled{true};
    std::atomic<bool> m_attached{true};
    std::atomic<float> m_volume{1.0f};
    mutable QMutex m_levelsMutex;
    QList<float> m_levels;
};
