#pragma once
// An output that hands every camera picture of its session to its owner's function, on the
// delivering thread (the recorder keeps the newest one for the shutter). It takes pictures only.
// setFrameHandler() may be called at any time on the main thread; once it returns, the function it
// replaced is not running and will not be called again.
#include "VLCaptureOutput.h"

#include <QMutex>

#include <functional>

class VLCaptureFrameOutput : public VLCaptureOutput
{
public:
    using FrameHandler = std::function<void(const VLVideoFramePtr &)>;

    bool acceptsMediaType(VLMediaType type) const override { return type == VLMediaType::Video; }
    void setFrameHandler(FrameHandler handler);

protected:
    void outputVideoFrame(const VLCaptureConnection &connection, const VLVideoFramePtr &frame) override;

private:
    QMutex m_handlerLock;
    FrameHandler m_handler;
};
