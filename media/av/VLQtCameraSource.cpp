/*
 * Turns each picture from the camera's video sink into a numbered, timed frame and calls the
 * handler given to start(). Pictures come through deliver() on the arriving thread while start()
 * and stop() swap the handler, so m_handlerLock guards it on both sides.
 */
#include "VLQtCameraSource.h"

#include "VLClock.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMutexLocker>
#include <QVideoFrame>
#include <QVideoSink>

VLQtCameraSource::VLQtCameraSource(const QCameraDevice &device)
    : m_camera(std::make_unique<QCamera>(device)),
      m_sink(std::make_unique<QVideoSink>()),
      m_capture(std::make_unique<QMediaCaptureSession>())
{
    m_capture->setCamera(m_camera.get());
    m_capture->setVideoSink(m_sink.get());
    // Direct: the picture is converted on the thread it arrives on, not queued for the main thread.
    QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(),
                     [this](const QVideoFrame &frame) { deliver(frame); }, Qt::DirectConnection);
}

VLQtCameraSource::~VLQtCameraSource()
{
    stop();
    m_capture->setVideoSink(nullptr);
    m_capture->setCamera(nullptr);
}

bool VLQtCameraSource::isAvailable() const
{
    return m_camera->isAvailable();
}

void VLQtCameraSource::start(FrameHandler handler)
{
    {
        // The handler is stored before the camera starts so the first picture finds it, and the
        // lock is released by then so deliver() can take it.
        QMutexLocker lock(&m_handlerLock);
        m_handler = std::move(handler);
    }
    m_running = true;
    m_camera->start();
}

void VLQtCameraSource::stop()
{
    if (m_running)
        m_camera->stop();
    m_running = false;
    // Once the lock is ours no delivery is running, and none will reach the old handler.
    QMutexLocker lock(&m_handlerLock);
    m_handler = nullptr;
}

void VLQtCameraSource::deliver(const QVideoFrame &videoFrame)
{
    if (!videoFrame.isValid())
        return;
    QImage image = videoFrame.toImage();
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // Taken after the conversion, so stop() waits for a running handler but not for image work.
    QMutexLocker lock(&m_handlerLock);
    if (!m_handler)
        return;
    auto frame = std::make_shared<VLVideoFrame>();
    frame->image = image;
    // Counts only pictures that reach a handler, and start() does not reset it, so numbers keep
    // rising across restarts.
    frame->frameNumber = m_nextNumber++;
    frame->timestampUs = VLClock::systemClock().nowUs();
    // Runs with the lock held, so a handler must not call start() or stop() from here: the mutex
    // is not recursive.
    m_handler(frame);
}
