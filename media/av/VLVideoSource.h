#pragma once
// Where a capture input's pictures come from: a real camera or a fake one.
//
// start() hands the source the one function that receives its frames from then on; the source calls
// it on a thread of its own choosing (a camera's delivery thread, a fake camera's worker, or the main
// thread for a fake camera on a manual clock), one frame at a time. stop() returns only once that
// function is no longer running and will not be called again, so its owner may then go away. Both are
// called on the main thread; starting a running source replaces the function, stopping a stopped one
// does nothing.
#include "VLVideoFrame.h"

#include <functional>

class VLVideoSource
{
public:
    using FrameHandler = std::function<void(const VLVideoFramePtr &)>;

    virtual ~VLVideoSource() = default;
    virtual void start(FrameHandler handler) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};
