#pragma once
// Where the recorder's cues go (the countdown's bell, the start and shutter sounds): the computer's
// speakers (VLQtSoundPlayer) or, in tests, a list of what was played (VLFakeSoundPlayer). Main thread.
#include <QString>

class VLSoundPlayer
{
public:
    virtual ~VLSoundPlayer() = default;
    // Plays the framework's sound of that name once, at the volume (0 to 1), over whatever else plays.
    virtual void playSound(const QString &name, float volume) = 0;
};
