#pragma once
// Cameras and microphones made up for machines that have none: build and test machines, and the
// recorder's demonstration. Devices are plugged in and pulled out by calls, each with the signal a
// real device would send. Opening a camera gives a VLFakeCamera, a camera that carries sound also a
// VLFakeMicrophone for its sound, a microphone a VLFakeMicrophone; a device can be told to refuse
// opening. Main thread only.
//
// A pulled-out device's open sources stop sending (their last picture stands) and opening it again
// fails, as with a real device.
#include "VLCaptureDeviceProvider.h"
#include "VLFakeCamera.h"
#include "VLFakeMicrophone.h"

#include <QHash>
#include <QMap>

#include <memory>

class VLFakeCaptureDeviceProvider : public VLCaptureDeviceProvider
{
    Q_OBJECT
public:
    struct Device {
        VLCaptureDevice device;
        QString openError;  // not empty: opening fails with this reason
        VLFakeCamera::Settings camera;
        VLFakeMicrophone::Settings microphone;
    };

    // A plain camera (Video), a camera that carries sound (Muxed), a microphone (Sound).
    static Device camera(const QString &id, const QString &name);
    static Device cameraWithSound(const QString &id, const QString &name);
    static Device microphone(const QString &id, const QString &name);

    explicit VLFakeCaptureDeviceProvider(VLClock *clock = nullptr, QObject *parent = nullptr);
    ~VLFakeCaptureDeviceProvider() override;

    QList<VLCaptureDevice> inputDevices(VLMediaType type) const override;
    VLCaptureDevice defaultInputDevice(VLMediaType type) const override;
    VLOpenedDevice openDevice(const VLCaptureDevice &device, QString *error) override;

    // The device's clock is the provider's unless its settings name one.
    void plug(Device device);
    void unplug(const QString &id);
    // The default of a type; an empty id goes back to the first device of the type.
    void setDefaultDevice(VLMediaType type, const QString &id);
    void setOpenError(const QString &id, const QString &error);

    // The sources most recently opened for the device, while someone holds them.
    std::shared_ptr<VLFakeCamera> openedCamera(const QString &id) const;
    std::shared_ptr<VLFakeMicrophone> openedMicrophone(const QString &id) const;
    int openCount(const QString &id) const { return m_openCounts.value(id); }

private:
    VLClock *m_clock;
    QList<Device> m_devices;
    QMap<VLMediaType, QString> m_defaults;
    QHash<QString, std::weak_ptr<VLFakeCamera>> m_cameras;
    QHash<QString, std::weak_ptr<VLFakeMicrophone>> m_microphones;
    QHash<QString, int> m_openCounts;

    const Device *find(const QString &id) const;
};
