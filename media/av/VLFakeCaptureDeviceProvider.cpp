/*
 * Keeps a list of plugged devices and makes fake sources from their settings on demand. plug() and
 * unplug() change the list and then emit the matching signal, while openDevice() looks the device
 * up by its id and builds a camera, a microphone or both from its media types. The caller owns the
 * opened sources; the provider remembers them only weakly, so that unplug() can silence a source
 * still in use and tests can reach it. Sources without a clock of their own get the provider's, so
 * one manual clock can drive them together.
 */
#include "VLFakeCaptureDeviceProvider.h"

#include "LocalizedString.h"

VLFakeCaptureDeviceProvider::Device VLFakeCaptureDeviceProvider::camera(const QString &id, const QString &name)
{
    Device device;
    device.device = {id, name, {VLMediaType::Video}};
    return device;
}

VLFakeCaptureDeviceProvider::Device VLFakeCaptureDeviceProvider::cameraWithSound(const QString &id,
                                                                                 const QString &name)
{
    Device device;
    device.device = {id, name, {VLMediaType::Muxed}};
    // Differs from the microphone settings' default of 440, so this sound can be told from a plain
    // microphone's.
    device.microphone.frequency = 660.0;
    return device;
}

VLFakeCaptureDeviceProvider::Device VLFakeCaptureDeviceProvider::microphone(const QString &id, const QString &name)
{
    Device device;
    device.device = {id, name, {VLMediaType::Sound}};
    return device;
}

VLFakeCaptureDeviceProvider::VLFakeCaptureDeviceProvider(VLClock *clock, QObject *parent)
    : VLCaptureDeviceProvider(parent), m_clock(clock ? clock : &VLClock::systemClock())
{
}

VLFakeCaptureDeviceProvider::~VLFakeCaptureDeviceProvider() = default;

QList<VLCaptureDevice> VLFakeCaptureDeviceProvider::inputDevices(VLMediaType type) const
{
    QList<VLCaptureDevice> devices;
    for (const Device &device : m_devices)
        if (device.device.hasMediaType(type))
            devices.append(device.device);
    return devices;
}

// The chosen id counts only while its device is plugged and has the type; otherwise the first
// device of the type stands in, or a null device if there is none. The choice outlives an unplug,
// so plugging the same id in again brings it back.
VLCaptureDevice VLFakeCaptureDeviceProvider::defaultInputDevice(VLMediaType type) const
{
    const QString chosen = m_defaults.value(type);
    const QList<VLCaptureDevice> devices = inputDevices(type);
    for (const VLCaptureDevice &device : devices)
        if (device.uniqueID == chosen)
            return device;
    return devices.isEmpty() ? VLCaptureDevice() : devices.first();
}

VLOpenedDevice VLFakeCaptureDeviceProvider::openDevice(const VLCaptureDevice &device, QString *error)
{
    // Only the id of the caller's copy is used; what gets opened comes from the plugged entry, so
    // an old copy of a device that has gone is refused.
    const Device *known = find(device.uniqueID);
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return VLOpenedDevice();
    };
    if (!known)
        return fail(LocalizedString(QStringLiteral("The device is no longer connected."), QStringLiteral("AV Recorder")));
    if (!known->openError.isEmpty())
        return fail(known->openError);
    // Counted after both refusals, so openCount() leaves failed attempts out.
    m_openCounts[device.uniqueID] += 1;
    VLOpenedDevice opened;
    const VLCaptureDevice &d = known->device;
    if (d.hasMediaType(VLMediaType::Video) || d.hasMediaType(VLMediaType::Muxed)) {
        // A copy, so filling in the clock leaves the plugged entry without one.
        VLFakeCamera::Settings settings = known->camera;
        if (!settings.clock)
            settings.clock = m_clock;
        auto camera = std::make_shared<VLFakeCamera>(settings);
        m_cameras.insert(d.uniqueID, camera);
        opened.video = camera;
    }
    if (d.hasMediaType(VLMediaType::Sound) || d.hasMediaType(VLMediaType::Muxed)) {
        VLFakeMicrophone::Settings settings = known->microphone;
        if (!settings.clock)
            settings.clock = m_clock;
        auto microphone = std::make_shared<VLFakeMicrophone>(settings);
        m_microphones.insert(d.uniqueID, microphone);
        opened.audio = microphone;
    }
    return opened;
}

void VLFakeCaptureDeviceProvider::plug(Device device)
{
    // A null device, or an id already plugged, is ignored without a signal.
    if (device.device.isNull() || find(device.device.uniqueID))
        return;
    m_devices.append(device);
    // Sent after the append, so a slot that asks for inputDevices() already finds the device.
    emit deviceWasConnected(device.device);
}

void VLFakeCaptureDeviceProvider::unplug(const QString &id)
{
    for (qsizetype i = 0; i < m_devices.size(); ++i) {
        if (m_devices.at(i).device.uniqueID != id)
            continue;
        // Taken off the list before the signal, so a slot that tries to open the device again is
        // refused. The copy is needed because the entry is gone by the time the signal goes out.
        const VLCaptureDevice gone = m_devices.takeAt(i).device;
        // lock() gives null when the device was never opened or its source has been let go.
        if (auto camera = m_cameras.value(id).lock())
            camera->setUnplugged();
        if (auto microphone = m_microphones.value(id).lock())
            microphone->setUnplugged();
        emit deviceWasDisconnected(gone);
        return;
    }
}

void VLFakeCaptureDeviceProvider::setDefaultDevice(VLMediaType type, const QString &id)
{
    m_defaults.insert(type, id);
}

void VLFakeCaptureDeviceProvider::setOpenError(const QString &id, const QString &error)
{
    // Changes the entry in place and touches later openings only; sources already open go on. An
    // empty error lets the device open again, and an unknown id changes nothing.
    for (Device &device : m_devices)
        if (device.device.uniqueID == id)
            device.openError = error;
}

std::shared_ptr<VLFakeCamera> VLFakeCaptureDeviceProvider::openedCamera(const QString &id) const
{
    return m_cameras.value(id).lock();
}

std::shared_ptr<VLFakeMicrophone> VLFakeCaptureDeviceProvider::openedMicrophone(const QString &id) const
{
    return m_microphones.value(id).lock();
}

// The pointer leads into m_devices, so it must not be kept across a plug() or unplug().
const VLFakeCaptureDeviceProvider::Device *VLFakeCaptureDeviceProvider::find(const QString &id) const
{
    for (const Device &device : m_devices)
        if (device.device.uniqueID == id)
            return &device;
    return nullptr;
}
