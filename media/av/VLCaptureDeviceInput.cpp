/*
 * Turns a device into an input that holds its opened sources, and notes at construction which
 * connection types they feed; a session joins by that list.
 */
#include "VLCaptureDeviceInput.h"

std::shared_ptr<VLCaptureDeviceInput> VLCaptureDeviceInput::open(VLCaptureDeviceProvider &provider,
                                                                 const VLCaptureDevice &device, QString *error)
{
    QString reason;
    const VLOpenedDevice sources = provider.openDevice(device, &reason);
    if (!sources.isOpen()) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return std::make_shared<VLCaptureDeviceInput>(device, sources);
}

VLCaptureDeviceInput::VLCaptureDeviceInput(const VLCaptureDevice &device, const VLOpenedDevice &sources)
    : m_device(device), m_sources(sources)
{
    if (m_sources.video)
        m_connectionTypes.append(VLMediaType::Video);
    // Only a device that lists Sound itself gets a Sound connection; any other device with an
    // audio source gets Muxed.
    if (m_sources.audio)
        m_connectionTypes.append(device.hasMediaType(VLMediaType::Sound) ? VLMediaType::Sound : VLMediaType::Muxed);
}

VLCaptureDeviceInput::~VLCaptureDeviceInput()
{
    close();
}

void VLCaptureDeviceInput::close()
{
    // Stopped before they go, so no delivery runs on into a session that lets go of this input.
    if (m_sources.video)
        m_sources.video->stop();
    if (m_sources.audio)
        m_sources.audio->stop();
    // A second close(), such as the destructor's after an explicit one, then finds nothing to
    // stop. The connection types stay as they were.
    m_sources = VLOpenedDevice();
}

QList<VLMediaType> VLCaptureDeviceInput::connectionTypes() const
{
    return m_connectionTypes;
}
