#pragma once
// An audio output that keeps what it is sent, for tests: every sample written since the last
// reset, and how many resets there were.
#include "VLAudioOutput.h"

#include <vector>

class VLFakeAudioOutput : public VLAudioOutput
{
public:
    explicit VLFakeAudioOutput(int sampleRate = 48000, int channelCount = 1)
        : m_rate(sampleRate), m_channels(channelCount)
    {
    }

    int sampleRate() const override { return m_rate; }
    int channelCount() const override { return m_channels; }
    void write(const float *samples, qsizetype frames) override
    {
        m_samples.insert(m_samples.end(), samples, samples + frames * m_channels);
    }
    void reset() override
    {
        m_samples.clear();
        ++m_resets;
    }

    const std::vector<float> &samples() const { return m_samples; }
    int resets() const { return m_resets; }

private:
    int m_rate;
    int m_channels;
    std::vector<float> m_samples;
    int m_resets = 0;
};
