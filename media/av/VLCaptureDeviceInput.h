#pragma once
// An opened camera or microphone, ready to be put into a capture session: the device and the
// sources it delivers through. Opening goes through the device provider and may fail (the device was
// pulled out, is in use, or refused); closing stops the sources and lets them go, and a closed input
// delivers nothing more even while a session still holds it. Destroying an input closes it.
//
// Connections: an input with pictures feeds a Video connection of each output it meets; one with
// sound a Sound connection, or a Muxed one for a camera that carries its own sound. Main thread only.
#include "VLCaptureDeviceProvider.h"

#include <memory>

class VLCaptureSession;

class VLCaptureDeviceInput
{
public:
    static std::shared_ptr<VLCaptureDeviceInput> open(VLCaptureDeviceProvider &provider, const VLCaptureDevice &device,
                                                      QString *error);
    VLCaptureDeviceInput(const VLCaptureDevice &device, const VLOpenedDevice &sources);
    ~VLCaptureDeviceInput();
    VLCaptureDeviceInput(const VLCaptureDeviceInput &) = delete;
    VLCaptureDeviceInput &operator=(const VLCaptureDeviceInput &) = delete;

    const VLCaptureDevice &device() const { return m_device; }
    bool isOpen() const { return m_sources.isOpen(); }
    void close();

    std::shared_ptr<VLVideoSource> videoSource() const { return m_sources.video; }
    std::shared_ptr<VLAudioSource> audioSource() const { return m_sources.audio; }
    QList<VLMediaType> connectionTypes() const;
    // The session holding the input, if any.
    VLCaptureSession *session() const { return m_session; }

private:
    friend class VLCaptureSession;
    VLCaptureDevice m_device;
    VLOpenedDevice m_sources;
    QList<VLMediaType> m_connectionTypes;
    VLCaptureSession *m_session = nullptr;
};
