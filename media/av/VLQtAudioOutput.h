#pragma once
// The computer's speakers through Qt Multimedia: a QAudioSink in push mode, in 32-bit floats at the
// default output's preferred rate and channel count. Without an output device (isAvailable() false)
// what is written is dropped.
#include "VLAudioOutput.h"

#include <QAudioFormat>

#include <memory>

class QAudioSink;
class QIODevice;

class VLQtAudioOutput : public VLAudioOutput
{
public:
    VLQtAudioOutput();
    ~VLQtAudioOutput() override;

    bool isAvailable() const { return m_sink != nullptr; }
    int sampleRate() const override { return m_format.sampleRate(); }
    int channelCount() const override { return m_format.channelCount(); }
    void write(const float *samples, qsizetype frames) override;
    void reset() override;

private:
    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_io = nullptr;
};
