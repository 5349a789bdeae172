#pragma once
// The computer's own cameras and microphones, through Qt Multimedia's device list: cameras as Video
// devices (the desktop does not say whether a camera carries sound, so none is Muxed), microphones
// as Sound devices. Plugging and unplugging come as Qt's list-changed signals, turned here into one
// connected or disconnected signal per device. Main thread only.
#include "VLCaptureDeviceProvider.h"

#include <QList>

class QMediaDevices;

class VLQtCaptureDeviceProvider : public VLCaptureDeviceProvider
{
    Q_OBJECT
public:
    explicit VLQtCaptureDeviceProvider(QObject *parent = nullptr);
    ~VLQtCaptureDeviceProvider() override;

    QList<VLCaptureDevice> inputDevices(VLMediaType type) const override;
    VLCaptureDevice defaultInputDevice(VLMediaType type) const override;
    VLOpenedDevice openDevice(const VLCaptureDevice &device, QString *error) override;

private:
    QMediaDevices *m_mediaDevices;
    QList<VLCaptureDevice> m_cameras;
    QList<VLCaptureDevice> m_microphones;

    QList<VLCaptureDevice> currentCameras() const;
    QList<VLCaptureDevice> currentMicrophones() const;
    void update(QList<VLCaptureDevice> &known, const QList<VLCaptureDevice> &now);
};
