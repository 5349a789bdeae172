#pragma once
// The sources of an opened camera or microphone: a picture source for cameras, a sound source for
// microphones and for cameras that carry sound. Opened means not yet started.
#include "VLAudioSource.h"
#include "VLVideoSource.h"

#include <memory>

struct VLOpenedDevice {
    std::shared_ptr<VLVideoSource> video;
    std::shared_ptr<VLAudioSource> audio;
    bool isOpen() const { return video || audio; }
};
