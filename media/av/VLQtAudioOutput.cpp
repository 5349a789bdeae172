/*
 * Settles on one float format when constructed, opens a sink with it, and then copies in as much
 * of each write as the sink has free. The format stays fixed from then on, since reset() restarts
 * the same sink.
 */
#include "VLQtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

VLQtAudioOutput::VLQtAudioOutput()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // Set before the early returns, so sampleRate() and channelCount() give usable values even
    // when no sink is opened.
    m_format.setSampleRate(48000);
    m_format.setChannelCount(2);
    m_format.setSampleFormat(QAudioFormat::Float);
    if (device.isNull())
        return;
    QAudioFormat preferred = device.preferredFormat();
    preferred.setSampleFormat(QAudioFormat::Float);
    if (device.isFormatSupported(preferred))
        m_format = preferred;
    else if (!device.isFormatSupported(m_format))
        return;
    m_sink = std::make_unique<QAudioSink>(device, m_format);
    // Half a second ahead covers the player's refresh with room to spare.
    m_sink->setBufferSize(m_format.bytesForDuration(500000));
    m_io = m_sink->start();
}

VLQtAudioOutput::~VLQtAudioOutput()
{
    if (m_sink)
        m_sink->stop();
}

void VLQtAudioOutput::write(const float *samples, qsizetype frames)
{
    if (!m_io || frames <= 0)
        return;
    const qsizetype bytes = frames * m_format.bytesPerFrame();
    // What the sink has no room for is dropped rather than waited for.
    const qsizetype room = qMin<qsizetype>(bytes, m_sink->bytesFree());
    // Cut to whole frames to keep the channels in step: with 8-byte stereo frames, 1001 free bytes
    // take 1000.
    if (room > 0)
        m_io->write(reinterpret_cast<const char *>(samples), room - room % m_format.bytesPerFrame());
}

void VLQtAudioOutput::reset()
{
    if (!m_sink)
        return;
    m_sink->reset();
    // m_io is taken anew because start() returns the device for the new run.
    m_io = m_sink->start();
}
