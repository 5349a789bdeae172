/*
 * Lists Qt's cameras and microphones as VLCaptureDevice values, reports changes to them, and opens
 * sources for them. The two kept lists answer inputDevices() and are the baseline that update()
 * compares against when Qt signals a change. The prefixed unique ID ties a listed device back to
 * Qt's own object: openDevice() reads the kind from the prefix and looks the rest up in Qt's
 * current list.
 */
#include "VLQtCaptureDeviceProvider.h"

#include "LocalizedString.h"
#include "VLQtCameraSource.h"
#include "VLQtMicrophoneSource.h"

#include <QAudioDevice>
#include <QCameraDevice>
#include <QMediaDevices>

namespace {

// The prefixes keep the two kinds apart in one ID space. openDevice() depends on them, so building
// and parsing must change together.
const QString CameraPrefix = QStringLiteral("camera:");
const QString MicrophonePrefix = QStringLiteral("microphone:");

VLCaptureDevice cameraDevice(const QCameraDevice &camera)
{
    return {CameraPrefix + QString::fromUtf8(camera.id()), camera.description(), {VLMediaType::Video}};
}

VLCaptureDevice microphoneDevice(const QAudioDevice &microphone)
{
    return {MicrophonePrefix + QString::fromUtf8(microphone.id()), microphone.description(), {VLMediaType::Sound}};
}

QString recorderText(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

}  // namespace

VLQtCaptureDeviceProvider::VLQtCaptureDeviceProvider(QObject *parent)
    : VLCaptureDeviceProvider(parent), m_mediaDevices(new QMediaDevices(this))
{
    // Filled before the signals are connected, so devices present at the start are not announced
    // as newly connected.
    m_cameras = currentCameras();
    m_microphones = currentMicrophones();
    connect(m_mediaDevices, &QMediaDevices::videoInputsChanged, this, [this] { update(m_cameras, currentCameras()); });
    connect(m_mediaDevices, &QMediaDevices::audioInputsChanged, this,
            [this] { update(m_microphones, currentMicrophones()); });
}

VLQtCaptureDeviceProvider::~VLQtCaptureDeviceProvider() = default;

QList<VLCaptureDevice> VLQtCaptureDeviceProvider::currentCameras() const
{
    QList<VLCaptureDevice> devices;
    for (const QCameraDevice &camera : QMediaDevices::videoInputs())
        devices.append(cameraDevice(camera));
    return devices;
}

QList<VLCaptureDevice> VLQtCaptureDeviceProvider::currentMicrophones() const
{
    QList<VLCaptureDevice> devices;
    for (const QAudioDevice &microphone : QMediaDevices::audioInputs())
        devices.append(microphoneDevice(microphone));
    return devices;
}

// Qt's signals say only that a list changed, so the difference is worked out here. With A and B
// known and B and C now present, A is reported disconnected, then C connected, and B causes no
// signal.
void VLQtCaptureDeviceProvider::update(QList<VLCaptureDevice> &known, const QList<VLCaptureDevice> &now)
{
    // The kept list is replaced before anything is emitted, so a slot that calls inputDevices()
    // already sees the new state.
    const QList<VLCaptureDevice> before = std::exchange(known, now);
    for (const VLCaptureDevice &device : before)
        if (!now.contains(device))
            emit deviceWasDisconnected(device);
    for (const VLCaptureDevice &device : now)
        if (!before.contains(device))
            emit deviceWasConnected(device);
}

QList<VLCaptureDevice> VLQtCaptureDeviceProvider::inputDevices(VLMediaType type) const
{
    switch (type) {
    case VLMediaType::Video:
        return m_cameras;
    case VLMediaType::Sound:
        return m_microphones;
    case VLMediaType::Muxed:
        break;
    }
    return {};
}

VLCaptureDevice VLQtCaptureDeviceProvider::defaultInputDevice(VLMediaType type) const
{
    if (type == VLMediaType::Video) {
        // Asked of Qt on each call rather than kept, so a changed system default is picked up.
        // With no default device the result is a default-constructed VLCaptureDevice.
        const QCameraDevice camera = QMediaDevices::defaultVideoInput();
        return camera.isNull() ? VLCaptureDevice() : cameraDevice(camera);
    }
    if (type == VLMediaType::Sound) {
        const QAudioDevice microphone = QMediaDevices::defaultAudioInput();
        return microphone.isNull() ? VLCaptureDevice() : microphoneDevice(microphone);
    }
    return {};
}

VLOpenedDevice VLQtCaptureDeviceProvider::openDevice(const VLCaptureDevice &device, QString *error)
{
    VLOpenedDevice opened;
    // This reason stands for an unknown prefix as well as for an ID that matches nothing; only a
    // camera that is found but unavailable replaces it.
    QString reason = recorderText("The device is no longer connected.");
    if (device.uniqueID.startsWith(CameraPrefix)) {
        // Undoes cameraDevice(): "camera:abc" gives the bytes "abc", which are compared with Qt's
        // ID.
        const QByteArray id = device.uniqueID.mid(CameraPrefix.size()).toUtf8();
        for (const QCameraDevice &camera : QMediaDevices::videoInputs()) {
            if (camera.id() != id)
                continue;
            auto source = std::make_shared<VLQtCameraSource>(camera);
            if (source->isAvailable())
                opened.video = source;
            else
                reason = recorderText("The camera could not be opened.");
            break;
        }
    } else if (device.uniqueID.startsWith(MicrophonePrefix)) {
        const QByteArray id = device.uniqueID.mid(MicrophonePrefix.size()).toUtf8();
        for (const QAudioDevice &microphone : QMediaDevices::audioInputs()) {
            if (microphone.id() == id) {
                // Nothing is recorded yet: the source creates its QAudioSource only in start().
                opened.audio = std::make_shared<VLQtMicrophoneSource>(microphone);
                break;
            }
        }
    }
    // The error is written only on failure, and callers may pass null.
    if (!opened.isOpen() && error)
        *error = reason;
    return opened;
}
