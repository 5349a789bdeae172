#pragma once
// What the recorder captures with: the device provider, the clock and the encoding of takes. The
// standard environment is the computer's own devices (or, with the environment variable
// ALBUMORA_FAKE_CAPTURE_DEVICES set, one fake camera and one fake microphone, for machines without
// any) on the system clock. A test puts its own in place for a scope; recorders made inside the scope
// keep it. Main thread only.
#include "VLMovieEncoding.h"

#include <memory>

class VLCaptureDeviceProvider;
class VLClock;

struct VLMediaEnvironment {
    VLCaptureDeviceProvider *devices = nullptr;
    VLClock *clock = nullptr;
    VLMovieEncoding encoding;

    // The environment in place: the innermost scope's, else the standard one.
    static VLMediaEnvironment current();
    static VLMediaEnvironment standard();

    class Scope
    {
    public:
        explicit Scope(const VLMediaEnvironment &environment);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        // The environment this scope replaced, if any (a pointer: the type is not complete here).
        std::unique_ptr<VLMediaEnvironment> m_previous;
    };
};
