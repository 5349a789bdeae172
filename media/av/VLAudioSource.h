#pragma once
// Where a capture input's sound comes from: a real microphone, a fake one, or the sound of a camera
// that carries its own. The same contract as VLVideoSource: start() with the function that receives
// the sound in runs of samples, on the source's thread; stop() returns once it will not be called again.
#include "VLAudioBuffer.h"

#include <functional>

class VLAudioSource
{
public:
    using BufferHandler = std::function<void(const VLAudioBufferPtr &)>;

    virtual ~VLAudioSource() = default;
    virtual void start(BufferHandler handler) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};
