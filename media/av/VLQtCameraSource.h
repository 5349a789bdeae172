#pragma once
// A real camera through Qt Multimedia: a QCamera feeding a video sink in a capture session of its
// own. Each picture the sink receives is turned into a 32-bit RGB image on the thread Qt delivers it
// on and handed on from there, numbered and timed on the system clock. The camera object itself lives
// on the main thread, where start() and stop() run.
#include "VLVideoSource.h"

#include <QCameraDevice>
#include <QMutex>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

class VLQtCameraSource : public VLVideoSource
{
public:
    explicit VLQtCameraSource(const QCameraDevice &device);
    ~VLQtCameraSource() override;

    bool isAvailable() const;
    void start(FrameHandler handler) override;
    void stop() override;
    bool isRunning() const override { return m_running; }

private:
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaCaptureSession> m_capture;
    QMutex m_handlerLock;
    FrameHandler m_handler;
    qint64 m_nextNumber = 0;
    bool m_running = false;

    void deliver(const QVideoFrame &frame);
};
