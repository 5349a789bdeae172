#pragma once
// A real microphone through Qt Multimedia: a QAudioSource in push mode at the device's preferred
// rate and channel count, read on the main thread as sound arrives and handed on as 32-bit floats,
// timed on the system clock.
#include "VLAudioSource.h"

#include <QAudioDevice>
#include <QAudioFormat>

#include <memory>

class QAudioSource;
class QIODevice;

class VLQtMicrophoneSource : public VLAudioSource
{
public:
    explicit VLQtMicrophoneSource(const QAudioDevice &device);
    ~VLQtMicrophoneSource() override;

    void start(BufferHandler handler) override;
    void stop() override;
    bool isRunning() const override { return m_io != nullptr; }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_io = nullptr;
    BufferHandler m_handler;

    void readAvailable();
};
