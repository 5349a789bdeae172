/*
 * Passes media from the inputs' sources to the outputs through a table with one route for each
 * input, output and media type that meet. The main thread edits the table; delivering threads walk
 * it under m_routeLock, so taking that lock to remove a route also waits for a delivery in
 * progress. The lists of inputs and outputs and the running flag belong to the main thread and
 * need no lock. startRunning() tells the outputs before it starts the sources, and stopRunning()
 * stops the sources before it tells the outputs.
 */
#include "VLCaptureSession.h"

#include "LocalizedString.h"

#include <QMutexLocker>

#include <cmath>
#include <map>

namespace {

QString recorderText(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

bool accepts(VLCaptureOutput *output, VLMediaType type)
{
    return output->acceptsMediaType(type);
}

}  // namespace

VLCaptureSession::VLCaptureSession(QObject *parent) : QObject(parent) {}

VLCaptureSession::~VLCaptureSession()
{
    // The sources' handlers capture this session, so they must be stopped before anything is taken
    // apart.
    stopRunning();
    {
        QMutexLocker lock(&m_routeLock);
        for (const Route &route : std::as_const(m_routes))
            route.connection->detach();
        m_routes.clear();
        m_observers.clear();
    }
    // Inputs and outputs are shared and may outlive the session. Clearing their plain pointers to
    // it avoids dangling ones and lets another session take them.
    for (const auto &input : std::as_const(m_inputs))
        input->m_session = nullptr;
    for (const auto &output : std::as_const(m_outputs)) {
        output->m_session = nullptr;
        output->m_connections.clear();
    }
}

bool VLCaptureSession::addInput(const std::shared_ptr<VLCaptureDeviceInput> &input, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!input || !input->isOpen())
        return fail(recorderText("The device is not open."));
    if (input->m_session)
        return fail(recorderText("The device is already in use by another recording session."));
    for (const auto &held : std::as_const(m_inputs))
        if (held->device() == input->device())
            return fail(recorderText("The device is already in use by another recording session."));
    input->m_session = this;
    m_inputs.append(input);
    // Joined before the sources start, so the first delivery already finds its routes.
    for (const auto &output : std::as_const(m_outputs))
        join(input.get(), output.get());
    if (m_running)
        startSources(input.get());
    return true;
}

void VLCaptureSession::removeInput(const std::shared_ptr<VLCaptureDeviceInput> &input)
{
    if (!input || input->m_session != this)
        return;
    // Stopped before the routes go: the sources' deliveries take the routing lock.
    stopSources(input.get());
    // Keeps the connections alive once their routes are gone, so they can be detached and taken
    // off their outputs after the lock is released.
    QList<std::shared_ptr<VLCaptureConnection>> dropped;
    {
        QMutexLocker lock(&m_routeLock);
        // Walked from the end, so removing an entry does not shift those still to be visited.
        for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
            if (m_routes.at(i).input != input.get())
                continue;
            dropped.append(m_routes.at(i).connection);
            m_routes.removeAt(i);
        }
    }
    for (const auto &connection : std::as_const(dropped)) {
        connection->detach();
        for (const auto &output : std::as_const(m_outputs))
            output->m_connections.removeOne(connection);
    }
    input->m_session = nullptr;
    m_inputs.removeOne(input);
}

bool VLCaptureSession::addOutput(const std::shared_ptr<VLCaptureOutput> &output, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!output)
        return fail(recorderText("The output could not be added to the recording session."));
    if (output->m_session)
        return fail(recorderText("The output is already part of another recording session."));
    QString reason;
    // Asked only after the cheaper refusals. The output's own reason is passed on, or the general
    // text if it gave none.
    if (!output->canBeAdded(&reason))
        return fail(reason.isEmpty() ? recorderText("The output could not be added to the recording session.") : reason);
    output->m_session = this;
    m_outputs.append(output);
    for (const auto &input : std::as_const(m_inputs))
        join(input.get(), output.get());
    if (m_running)
        output->sessionDidStartRunning();
    return true;
}

void VLCaptureSession::removeOutput(const std::shared_ptr<VLCaptureOutput> &output)
{
    if (!output || output->m_session != this)
        return;
    {
        // Once this block ends no delivery can reach the output, while the sources run on for the
        // other outputs and the observers.
        QMutexLocker lock(&m_routeLock);
        for (qsizetype i = m_routes.size() - 1; i >= 0; --i)
            if (m_routes.at(i).output == output.get())
                m_routes.removeAt(i);
    }
    // Told before its connections are dropped, so a movie output ends its take, and forgets its
    // plain pointer to the sound connection, while that connection still exists.
    if (m_running)
        output->sessionDidStopRunning();
    for (const auto &connection : std::as_const(output->m_connections))
        connection->detach();
    output->m_connections.clear();
    output->m_session = nullptr;
    m_outputs.removeOne(output);
}

void VLCaptureSession::addPictureObserver(PictureObserver *observer)
{
    QMutexLocker lock(&m_routeLock);
    // A second registration is ignored, so an observer gets each picture once.
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

// Must not be called from captureSessionDidOutputFrame(): that runs under this same lock, and the
// thread would wait for itself.
void VLCaptureSession::removePictureObserver(PictureObserver *observer)
{
    QMutexLocker lock(&m_routeLock);
    m_observers.removeAll(observer);
}

void VLCaptureSession::startRunning()
{
    if (m_running)
        return;
    m_running = true;
    for (const auto &output : std::as_const(m_outputs))
        output->sessionDidStartRunning();
    for (const auto &input : std::as_const(m_inputs))
        startSources(input.get());
    emit runningChanged(true);
}

void VLCaptureSession::stopRunning()
{
    if (!m_running)
        return;
    m_running = false;
    for (const auto &input : std::as_const(m_inputs))
        stopSources(input.get());
    // The sources have stopped by now, so nothing more can arrive for a take that ends here.
    for (const auto &output : std::as_const(m_outputs))
        output->sessionDidStopRunning();
    emit runningChanged(false);
}

// Makes one connection for each media type the input has and the output accepts. A camera with its
// own sound gets two with a movie output, Video and Muxed, but only the Video one with a frame
// output.
void VLCaptureSession::join(VLCaptureDeviceInput *input, VLCaptureOutput *output)
{
    for (VLMediaType type : input->connectionTypes()) {
        if (!accepts(output, type))
            continue;
        auto connection = std::make_shared<VLCaptureConnection>(type, input->device());
        output->m_connections.append(connection);
        QMutexLocker lock(&m_routeLock);
        m_routes.append({input, output, connection});
    }
}

// The handlers keep a plain pointer to the input, which deliveries also use to match routes, so
// the sources must be stopped before the session lets go of it.
void VLCaptureSession::startSources(VLCaptureDeviceInput *input)
{
    if (auto video = input->videoSource())
        video->start([this, input](const VLVideoFramePtr &frame) { deliverFrame(input, frame); });
    if (auto audio = input->audioSource())
        audio->start([this, input](const VLAudioBufferPtr &buffer) { deliverSound(input, buffer); });
}

// Must be called without m_routeLock: stop() returns only when no delivery can still come, and a
// delivery in progress may be waiting for that lock.
void VLCaptureSession::stopSources(VLCaptureDeviceInput *input)
{
    if (auto video = input->videoSource())
        video->stop();
    if (auto audio = input->audioSource())
        audio->stop();
}

void VLCaptureSession::deliverFrame(VLCaptureDeviceInput *input, const VLVideoFramePtr &frame)
{
    if (!frame)
        return;
    QMutexLocker lock(&m_routeLock);
    for (const Route &route : std::as_const(m_routes))
        if (route.input == input && route.connection->mediaType() == VLMediaType::Video
            && route.connection->isEnabled())
            route.output->outputVideoFrame(*route.connection, frame);
    // Observers are not tied to routes: they get the pictures of every input, even where the Video
    // connections are disabled or no output is present.
    for (PictureObserver *observer : std::as_const(m_observers))
        observer->captureSessionDidOutputFrame(frame);
}

void VLCaptureSession::deliverSound(VLCaptureDeviceInput *input, const VLAudioBufferPtr &buffer)
{
    if (!buffer || buffer->frameCount() == 0)
        return;
    // Measured before the lock is taken, which keeps the lock short, and on the unscaled sound:
    // the connection adds its volume when the levels are read, so measuring a scaled copy would
    // count it twice.
    const QList<float> levels = VLCaptureConnection::powerLevelsOf(*buffer);
    // One scaled copy per volume in use, made only when some connection does not pass the sound as it comes.
    std::map<float, VLAudioBufferPtr> scaled;
    QMutexLocker lock(&m_routeLock);
    for (const Route &route : std::as_const(m_routes)) {
        if (route.input != input || !route.connection->carriesSound() || !route.connection->isEnabled())
            continue;
        route.connection->noteSound(levels);
        // Volume 0 still passes on a run of zeros with its timestamp and length, whereas a
        // disabled connection passes nothing.
        const float volume = route.connection->masterVolume();
        VLAudioBufferPtr passed = buffer;
        if (volume != 1.0f) {
            // The buffer is shared with other receivers and must not be scaled in place. With
            // volumes 1.0, 0.5 and 0.5 on three connections, the first passes the buffer itself,
            // the second makes the copy and the third reuses it.
            VLAudioBufferPtr &copy = scaled[volume];
            if (!copy) {
                auto made = std::make_shared<VLAudioBuffer>(*buffer);
                for (float &sample : made->samples)
                    sample *= volume;
                copy = made;
            }
            passed = copy;
        }
        route.output->outputAudioBuffer(*route.connection, passed);
    }
}
