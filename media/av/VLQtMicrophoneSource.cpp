/*
 * Reads whatever sound Qt has ready, converts it to floats and passes it to the handler as one
 * timed buffer. Each start() builds a fresh QAudioSource and stop() discards it, while the format
 * chosen at construction serves every run.
 */
#include "VLQtMicrophoneSource.h"

#include "VLClock.h"

#include <QAudioSource>
#include <QIODevice>

VLQtMicrophoneSource::VLQtMicrophoneSource(const QAudioDevice &device) : m_device(device)
{
    m_format = device.preferredFormat();
    // Floats are used if the device supports them; otherwise its preferred sample format stays and
    // readAvailable() converts.
    QAudioFormat floats = m_format;
    floats.setSampleFormat(QAudioFormat::Float);
    if (device.isFormatSupported(floats))
        m_format = floats;
}

VLQtMicrophoneSource::~VLQtMicrophoneSource()
{
    stop();
}

void VLQtMicrophoneSource::start(BufferHandler handler)
{
    stop();
    m_handler = std::move(handler);
    m_source = std::make_unique<QAudioSource>(m_device, m_format);
    m_io = m_source->start();
    // With the source as context, the connection ends when stop() destroys it.
    if (m_io)
        QObject::connect(m_io, &QIODevice::readyRead, m_source.get(), [this] { readAvailable(); });
}

void VLQtMicrophoneSource::stop()
{
    if (m_source)
        m_source->stop();
    // Cleared along with the source it came from, as isRunning() and readAvailable() both test it.
    m_io = nullptr;
    m_source.reset();
    m_handler = nullptr;
}

void VLQtMicrophoneSource::readAvailable()
{
    if (!m_io || !m_handler)
        return;
    const QByteArray data = m_io->readAll();
    const int channels = qMax(1, m_format.channelCount());
    const int bytesPerSample = m_format.bytesPerSample();
    if (data.isEmpty() || bytesPerSample <= 0)
        return;
    // Keeps whole frames only: 30 bytes of stereo floats are 7 samples, cut to 6.
    const qsizetype samples = data.size() / bytesPerSample / channels * channels;
    auto buffer = std::make_shared<VLAudioBuffer>();
    buffer->sampleRate = m_format.sampleRate();
    buffer->channelCount = channels;
    buffer->samples.resize(size_t(samples));
    const char *bytes = data.constData();
    for (qsizetype i = 0; i < samples; ++i)
        buffer->samples[size_t(i)] = m_format.normalizedSampleValue(bytes + i * bytesPerSample);
    // The sound just read ended now.
    buffer->timestampUs = VLClock::systemClock().nowUs() - buffer->durationUs();
    m_handler(buffer);
}
