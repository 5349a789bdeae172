/*
 * Runs the owner's handler under the same mutex that guards its replacement, so a handler must not
 * call setFrameHandler() itself.
 */
#include "VLCaptureFrameOutput.h"

#include <QMutexLocker>

void VLCaptureFrameOutput::setFrameHandler(FrameHandler handler)
{
    QMutexLocker lock(&m_handlerLock);
    m_handler = std::move(handler);
}

void VLCaptureFrameOutput::outputVideoFrame(const VLCaptureConnection &connection, const VLVideoFramePtr &frame)
{
    Q_UNUSED(connection);
    QMutexLocker lock(&m_handlerLock);
    if (m_handler)
        m_handler(frame);
}
