#pragma once
// The computer's cameras and microphones, as the recorder sees them: the lists by media type, the
// default device of each type, opening a device for capture, and a signal each time one is plugged in
// or pulled out. The real provider stands on the desktop's device list (VLQtCaptureDeviceProvider);
// tests and machines without devices use VLFakeCaptureDeviceProvider. Main thread only.
//
// inputDevices(type) lists the devices that deliver exactly that type, in the platform's order: a
// camera that carries its own sound (Muxed) is not among the Video devices. defaultInputDevice(type)
// is the desktop's choice for that type, or the null device when it has none.
#include "VLCaptureDevice.h"
#include "VLOpenedDevice.h"

#include <QObject>

#include <memory>

class VLCaptureDeviceProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<VLCaptureDevice> inputDevices(VLMediaType type) const = 0;
    virtual VLCaptureDevice defaultInputDevice(VLMediaType type) const = 0;
    // Opens the device: its sources, not yet started. Nothing and the reason, in words for the
    // user, when it cannot be opened (pulled out, in use, refused).
    virtual VLOpenedDevice openDevice(const VLCaptureDevice &device, QString *error) = 0;

signals:
    void deviceWasConnected(const VLCaptureDevice &device);
    void deviceWasDisconnected(const VLCaptureDevice &device);
};
