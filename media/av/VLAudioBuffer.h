#pragma once
// A run of sound samples as it leaves its source: interleaved 32-bit floats in -1..1, the rate and
// channel count they were taken at, and when the first of them was taken on the source's clock.
// Shared and never changed once made, like video frames.
#include <QtGlobal>

#include <memory>
#include <vector>

struct VLAudioBuffer {
    int sampleRate = 48000;
    int channelCount = 1;
    qint64 timestampUs = 0;
    std::vector<float> samples;

    qsizetype frameCount() const { return channelCount > 0 ? qsizetype(samples.size()) / channelCount : 0; }
    qint64 durationUs() const { return sampleRate > 0 ? frameCount() * 1000000LL / sampleRate : 0; }
};

using VLAudioBufferPtr = std::shared_ptr<const VLAudioBuffer>;
