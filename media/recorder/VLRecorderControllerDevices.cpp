// VLRecorderController: the device lists, choosing a camera and a microphone, and their pop-ups.
#include "VLRecorderController.h"

#include "LocalizedString.h"
#include "VLCaptureConnection.h"
#include "VLCaptureDeviceInput.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLCaptureSession.h"
#include "VLRecorderView.h"

#include <QComboBox>
#include <QSlider>

// Keeps the device lists, the open capture inputs, the pop-ups and the output's connections in
// step. A choice goes through setSelectedVideoDevice or setSelectedAudioDevice, which drops the
// old input, opens the new one, adds it to the session, selects it in the pop-up and then has
// refreshConnections pick up the connections that result. Camera and microphone depend on each
// other, as a camera that delivers sound pushes the microphone out. The pop-ups rely on the order
// of the lists, with one extra item in front.
void VLRecorderController::refreshDevices()
{
    VLCaptureDeviceProvider *provider = m_environment.devices;
    m_videoDevices = provider->inputDevices(VLMediaType::Video) + provider->inputDevices(VLMediaType::Muxed);
    m_audioDevices = provider->inputDevices(VLMediaType::Sound);
    // The new lists are already stored here, so a device that has been unplugged is no longer
    // found and its input is closed. A null device means nothing was chosen and needs no check.
    const VLCaptureDevice camera = selectedVideoDevice();
    if (!camera.isNull() && !m_videoDevices.contains(camera))
        setSelectedVideoDevice(VLCaptureDevice());
    const VLCaptureDevice microphone = selectedAudioDevice();
    if (!microphone.isNull() && !m_audioDevices.contains(microphone))
        setSelectedAudioDevice(VLCaptureDevice());
    if (QComboBox *popup = cameraPopup()) {
        refillPopup(popup, m_videoDevices);
        // The refill alone would leave "None" showing while another device stays in use.
        selectInPopup(popup, m_videoDevices, selectedVideoDevice());
    }
    if (QComboBox *popup = microphonePopup()) {
        refillPopup(popup, m_audioDevices);
        selectInPopup(popup, m_audioDevices, selectedAudioDevice());
    }
}

// A null device deselects the camera: the old input goes and no new one is opened.
void VLRecorderController::setSelectedVideoDevice(const VLCaptureDevice &device)
{
    // The old input leaves the session before it is closed, and both happen before the new device
    // is opened, so the session does not hold two chosen cameras at once.
    if (m_captureVideoDeviceInput) {
        if (m_captureSession)
            m_captureSession->removeInput(m_captureVideoDeviceInput);
        m_captureVideoDeviceInput->close();
        m_captureVideoDeviceInput.reset();
    }
    if (!device.isNull()) {
        if (!m_captureSession)
            return;
        QString error;
        auto input = VLCaptureDeviceInput::open(*m_environment.devices, device, &error);
        if (!input) {
            showDeviceError(error);
            return;
        }
        if (!m_captureSession->addInput(input, &error)) {
            showDeviceError(error);
            input->close();
            return;
        }
        // Stored only after the session has accepted it, so a set member means an input that was
        // opened and added. The sound check below reads this member and has to follow it.
        m_captureVideoDeviceInput = input;
        // A camera with its own sound replaces the microphone.
        if (selectedVideoDeviceProvidesAudio())
            setSelectedAudioDevice(VLCaptureDevice());
    }
    selectInPopup(cameraPopup(), m_videoDevices, device);
    refreshConnections();
}

// Works like the camera's setter but does not call back into it, so the call from there with a
// null device ends here.
void VLRecorderController::setSelectedAudioDevice(const VLCaptureDevice &device)
{
    if (m_captureAudioDeviceInput) {
        if (m_captureSession)
            m_captureSession->removeInput(m_captureAudioDeviceInput);
        m_captureAudioDeviceInput->close();
        m_captureAudioDeviceInput.reset();
    }
    // While the camera delivers sound, a chosen microphone is not opened; only the pop-up below
    // takes the choice.
    if (!device.isNull() && !selectedVideoDeviceProvidesAudio()) {
        if (!m_captureSession)
            return;
        QString error;
        auto input = VLCaptureDeviceInput::open(*m_environment.devices, device, &error);
        if (!input) {
            showDeviceError(error);
            return;
        }
        if (!m_captureSession->addInput(input, &error)) {
            showDeviceError(error);
            input->close();
            return;
        }
        m_captureAudioDeviceInput = input;
    }
    // Also when the camera's own sound is used: the pop-up then names a microphone not in use.
    selectInPopup(microphonePopup(), m_audioDevices, device);
    refreshConnections();
}

// Takes the first connection of each kind. Video counts in movie mode only, and a connection of
// any other media type is treated as sound.
void VLRecorderController::refreshConnections()
{
    if (!m_captureMovieFileOutput)
        return;
    std::shared_ptr<VLCaptureConnection> video;
    std::shared_ptr<VLCaptureConnection> sound;
    for (const auto &connection : m_captureMovieFileOutput->connections()) {
        if (connection->mediaType() == VLMediaType::Video) {
            if (!video && m_mode == MovieMode)
                video = connection;
        } else if (!sound) {
            sound = connection;
        }
    }
    m_videoConnection = video;
    // A connection that was already in use keeps its volume; only a different one is set from the
    // slider.
    if (sound && sound != m_audioConnection) {
        // A new device's sound starts at full volume; the slider says what the user chose.
        const QSlider *slider = m_mode == MovieMode ? outlets().volumeSliderInVideo : outlets().volumeSliderInAudio;
        // The cast comes before the division to keep the fraction: a slider halfway along its
        // steps gives 0.5.
        sound->setMasterVolume(float(slider->value()) / VLRecorderView::SliderSteps);
    }
    m_audioConnection = sound;
}

VLCaptureDevice VLRecorderController::selectedVideoDevice() const
{
    return m_captureVideoDeviceInput ? m_captureVideoDeviceInput->device() : VLCaptureDevice();
}

VLCaptureDevice VLRecorderController::selectedAudioDevice() const
{
    return m_captureAudioDeviceInput ? m_captureAudioDeviceInput->device() : VLCaptureDevice();
}

// Asks the open input and not the pop-up, so without an open camera the answer is no and a
// microphone may be used.
bool VLRecorderController::selectedVideoDeviceProvidesAudio() const
{
    if (!m_captureVideoDeviceInput)
        return false;
    const VLCaptureDevice &camera = m_captureVideoDeviceInput->device();
    return camera.hasMediaType(VLMediaType::Muxed) || camera.hasMediaType(VLMediaType::Sound);
}

// Null in audio mode, which has no camera pop-up, so callers must check; selectInPopup accepts
// null.
QComboBox *VLRecorderController::cameraPopup()
{
    const VLRecorderOutlets &o = outlets();
    if (m_mode == MovieMode)
        return o.videoDevicePopupInVideo;
    if (m_mode == PictureMode)
        return o.videoDevicePopupInPicture;
    return nullptr;
}

QComboBox *VLRecorderController::microphonePopup()
{
    const VLRecorderOutlets &o = outlets();
    if (m_mode == MovieMode)
        return o.audioDevicePopupInVideo;
    if (m_mode == AudioMode)
        return o.audioDevicePopupInAudio;
    return nullptr;
}

// "None" takes item 0, which puts the device at list index i on item i + 1. selectInPopup counts
// on this.
void VLRecorderController::refillPopup(QComboBox *popup, const QList<VLCaptureDevice> &devices)
{
    popup->clear();
    popup->addItem(LocalizedString(QStringLiteral("None"), QStringLiteral("AV Recorder")));
    for (const VLCaptureDevice &device : devices)
        popup->addItem(device.localizedDisplayName);
}

void VLRecorderController::selectInPopup(QComboBox *popup, const QList<VLCaptureDevice> &devices,
                                         const VLCaptureDevice &device)
{
    if (!popup)
        return;
    // The third device has list index 2 and gets item 3. A device not found gives -1 + 1 = 0,
    // which is "None", the same as a null device.
    const int index = device.isNull() ? 0 : int(devices.indexOf(device)) + 1;
    // A device missing from the list (or an unfilled pop-up) has no item of its own; "None" then.
    popup->setCurrentIndex(index > 0 && index < popup->count() ? index : 0);
}
