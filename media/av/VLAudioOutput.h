#pragma once
// Where a movie player sends its sound: the computer's speakers (VLQtAudioOutput) or, in tests and on
// machines without sound, a recorder of what was sent (VLFakeAudioOutput). The player writes ahead
// of the time line; reset() drops what was written and not yet heard (a jump or a stop). Main thread.
#include <QtGlobal>

class VLAudioOutput
{
public:
    virtual ~VLAudioOutput() = default;
    virtual int sampleRate() const = 0;
    virtual int channelCount() const = 0;
    virtual void write(const float *samples, qsizetype frames) = 0;
    virtual void reset() = 0;
};
