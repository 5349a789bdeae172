#pragma once
// Where a capture session sends its media: a file output writing takes, or a frame output handing
// the pictures to its owner. The session connects each output with every input whose media it
// accepts and tells it of every picture and run of sound that passes through its enabled connections.
//
// The two output calls run on the delivering thread while the session holds its routing lock: they
// must be quick and must never wait for the main thread (hand the work on instead). Everything else,
// and sessionDidStart/StopRunning, is main thread only.
#include "VLAudioBuffer.h"
#include "VLCaptureConnection.h"
#include "VLVideoFrame.h"

#include <QList>

#include <memory>

class VLCaptureSession;

class VLCaptureOutput
{
public:
    virtual ~VLCaptureOutput() = default;

    virtual bool acceptsMediaType(VLMediaType type) const = 0;
    // Whether the output can work at all (its encoders exist, say); the reason in words when not.
    virtual bool canBeAdded(QString *error) const
    {
        Q_UNUSED(error);
        return true;
    }

    QList<std::shared_ptr<VLCaptureConnection>> connections() const { return m_connections; }
    VLCaptureSession *session() const { return m_session; }

protected:
    virtual void outputVideoFrame(const VLCaptureConnection &connection, const VLVideoFramePtr &frame)
    {
        Q_UNUSED(connection);
        Q_UNUSED(frame);
    }
    virtual void outputAudioBuffer(const VLCaptureConnection &connection, const VLAudioBufferPtr &buffer)
    {
        Q_UNUSED(connection);
        Q_UNUSED(buffer);
    }
    virtual void sessionDidStartRunning() {}
    virtual void sessionDidStopRunning() {}

private:
    friend class VLCaptureSession;
    VLCaptureSession *m_session = nullptr;
    QList<std::shared_ptr<VLCaptureConnection>> m_connections;
};
