#pragma once
// The real clock: a steady clock for the time, Qt timers on the main thread's event loop for the
// timers (precise ones, since the recorder's displays tick every tenth of a second).
#include "VLClock.h"

class VLSystemClock : public VLClock
{
public:
    qint64 nowUs() const override;
    std::unique_ptr<Timer> makeTimer() override;
};
