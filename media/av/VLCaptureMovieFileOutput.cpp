/*
 * Feeds each take's pictures and sound to its own writer, under m_writerLock, while the main
 * thread starts and ends takes. Ending a take unhooks the writer, queues it in m_finishing and
 * asks it to finish. The writer's answer comes on its own thread, is posted to the main thread and
 * is reported from the front of that queue. A liveness object shared with the callbacks tells them
 * whether the output still exists.
 */
#include "VLCaptureMovieFileOutput.h"

#include <QMetaObject>
#include <QMutexLocker>

VLCaptureMovieFileOutput::VLCaptureMovieFileOutput(const VLMovieEncoding &encoding, QObject *parent)
    : QObject(parent), m_encoding(encoding)
{
}

VLCaptureMovieFileOutput::~VLCaptureMovieFileOutput()
{
    {
        // Cleared before endTake(), so the last take's callback posts nothing either. A callback
        // already holding this mutex posts first, and Qt discards queued calls when their receiver
        // is destroyed.
        QMutexLocker lock(&m_liveness->mutex);
        m_liveness->alive = false;
    }
    endTake();
    // Each writer's destructor waits for its file.
    m_finishing.clear();
}

bool VLCaptureMovieFileOutput::canBeAdded(QString *error) const
{
    return m_encoding.isUsable(error);
}

void VLCaptureMovieFileOutput::recordToOutputFile(const QString &path)
{
    endTake();
    if (path.isEmpty())
        return;
    // The choice is made once per take: a sound connection enabled later is not picked up, because
    // deliveries are compared with the one stored here.
    bool withVideo = false;
    const VLCaptureConnection *sound = nullptr;
    for (const auto &connection : connections()) {
        if (!connection->isEnabled())
            continue;
        if (connection->mediaType() == VLMediaType::Video)
            withVideo = true;
        else if (!sound)
            sound = connection.get();
    }
    auto writer = std::make_shared<VLMovieWriter>(path, takeEncoding(), withVideo, sound != nullptr);
    m_path = path;
    QMutexLocker lock(&m_writerLock);
    m_writer = writer;
    m_soundConnection = sound;
    m_takeFirstUs = -1;
    m_takeEndUs = -1;
}

void VLCaptureMovieFileOutput::setCompressionOptions(const VLCompressionOptions &options,
                                                     const VLCaptureConnection &connection)
{
    if (connection.mediaType() == VLMediaType::Video)
        m_videoOptions = options;
    else
        m_soundOptions = options;
}

std::optional<VLCompressionOptions> VLCaptureMovieFileOutput::compressionOptions(VLMediaType kind) const
{
    return kind == VLMediaType::Video ? m_videoOptions : m_soundOptions;
}

VLMovieEncoding VLCaptureMovieFileOutput::takeEncoding() const
{
    VLMovieEncoding encoding = m_encoding;
    if (m_videoOptions)
        encoding = m_videoOptions->appliedTo(encoding);
    if (m_soundOptions)
        encoding = m_soundOptions->appliedTo(encoding);
    return encoding;
}

MediaTime VLCaptureMovieFileOutput::recordedDuration() const
{
    QMutexLocker lock(&m_writerLock);
    if (!m_writer || m_takeFirstUs < 0)
        return MediaTime::zero();
    // First media at 2,000,000 and a latest end of 5,500,000 microseconds read as 3.5 seconds.
    return MediaTime::fromSeconds(double(m_takeEndUs - m_takeFirstUs) / 1e6);
}

// The caller holds m_writerLock. Pictures and sound may arrive out of time order, so the start can
// move back while the end only moves forward.
void VLCaptureMovieFileOutput::noteMedia(qint64 fromUs, qint64 toUs)
{
    if (m_takeFirstUs < 0 || fromUs < m_takeFirstUs)
        m_takeFirstUs = fromUs;
    m_takeEndUs = qMax(m_takeEndUs, toUs);
}

void VLCaptureMovieFileOutput::endTake()
{
    std::shared_ptr<VLMovieWriter> writer;
    {
        QMutexLocker lock(&m_writerLock);
        // A delivery holds this lock while it appends, so once the writer is swapped out no append
        // is under way and none can follow before finish().
        writer = std::exchange(m_writer, nullptr);
        m_soundConnection = nullptr;
    }
    const QString path = std::exchange(m_path, QString());
    if (!writer)
        return;
    // Listed before finish() is called, so that takeCompleted() has an entry to find.
    m_finishing.push_back({writer, path, false, QString()});
    // Serves only as a key and is not followed. The entry keeps the writer alive, so no later
    // writer can have the same address meanwhile.
    const VLMovieWriter *finished = writer.get();
    std::shared_ptr<Liveness> liveness = m_liveness;
    writer->finish([this, liveness, finished](const VLMovieWriter::Result &result) {
        // On the writer's thread: hand the news to the main thread while this output still exists.
        QMutexLocker lock(&liveness->mutex);
        if (!liveness->alive)
            return;
        const QString error = result.ok ? QString() : result.error;
        QMetaObject::invokeMethod(this, [this, finished, error] { takeCompleted(finished, error); },
                                  Qt::QueuedConnection);
    });
}

void VLCaptureMovieFileOutput::takeCompleted(const VLMovieWriter *writer, const QString &error)
{
    // If the second take completes before the first, it is only marked here; when the first
    // completes, both are reported, first then second.
    for (Finishing &take : m_finishing)
        if (take.writer.get() == writer) {
            take.done = true;
            take.error = error;
        }
    // Reported in the order the takes began, so the recording appends them in that order.
    while (!m_finishing.empty() && m_finishing.front().done) {
        // Copied and removed before the signal, so a slot sees the count already lowered and may
        // start or end a take, which adds to this list.
        const Finishing take = m_finishing.front();
        m_finishing.pop_front();
        emit didFinishRecording(take.path, take.error);
    }
}

void VLCaptureMovieFileOutput::outputVideoFrame(const VLCaptureConnection &connection, const VLVideoFramePtr &frame)
{
    Q_UNUSED(connection);
    QMutexLocker lock(&m_writerLock);
    if (m_writer) {
        m_writer->appendVideoFrame(frame);
        noteMedia(frame->timestampUs, frame->timestampUs);
    }
}

void VLCaptureMovieFileOutput::outputAudioBuffer(const VLCaptureConnection &connection, const VLAudioBufferPtr &buffer)
{
    QMutexLocker lock(&m_writerLock);
    if (m_writer && &connection == m_soundConnection) {
        m_writer->appendAudio(buffer);
        noteMedia(buffer->timestampUs, buffer->timestampUs + buffer->durationUs());
    }
}

void VLCaptureMovieFileOutput::sessionDidStopRunning()
{
    endTake();
}
