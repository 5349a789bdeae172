// VLRecorderController: building and tearing down the three modes' sessions.
#include "VLRecorderController.h"

#include "Alert.h"
#include "VLCaptureConnection.h"
#include "VLCaptureDeviceInput.h"
#include "VLCaptureFrameOutput.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLCaptureSession.h"
#include "VLEditableMovie.h"
#include "VLEditableMovieSource.h"
#include "VLGeneratedAnimation.h"
#include "VLMovieView.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderImageView.h"
#include "VLRecorderPreview.h"
#include "VLRecorderTimeBar.h"
#include "VLRecorderView.h"

#include <QMutexLocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

// Shown without a parent window. The setups call it when the session refuses their output and
// return right after it, so the output is not stored in its member and the session is not started.
void runOutputAlert(const QString &message)
{
    Alert alert;
    alert.messageText = message;
    alert.style = Alert::Critical;
    alert.runModal(nullptr);
}

// The take display of a new session: group 0 without its title, no total, no icon, all digits 0.
void resetTimeBarForTakes(VLRecorderTimeBar *timeBar)
{
    timeBar->setHideGroup0(false, true, true);
    timeBar->setStatusIcon(VLRecorderTimeBar::NoIcon);
    timeBar->setPlayingMovie(false);
    // Value-initialised, so every digit is 0. Group 0 is the position and group 1 the length, as
    // refreshMovieTime() fills them later.
    const VLRecorderTimeBar::Digits zeros{};
    timeBar->setDigits(zeros, 0);
    timeBar->setDigits(zeros, 1);
}

}  // namespace

// Builds the session in order of dependence: devices, output, connections, display, and only then
// startRunning(). Without a camera that middle part is skipped, yet the settings panel and the
// record button are still set. cleanupVideoRecordingSession() is the counterpart.
void VLRecorderController::setupVideoRecordingSession()
{
    const VLRecorderOutlets &o = outlets();
    m_captureSession = std::make_unique<VLCaptureSession>();
    // The cleanups empty both device lists, so they are refreshed before chosenDevice() may fall
    // back on them.
    refreshDevices();
    const VLCaptureDevice camera = chosenDevice(VLMediaType::Video, m_videoDevices);
    if (!camera.isNull()) {
        setSelectedVideoDevice(camera);
        // A camera that brings its own sound needs no separate microphone.
        if (!selectedVideoDeviceProvidesAudio())
            setSelectedAudioDevice(m_environment.devices->defaultInputDevice(VLMediaType::Sound));

        auto output = std::make_shared<VLCaptureMovieFileOutput>(m_environment.encoding);
        QString error;
        if (!m_captureSession->addOutput(output, &error)) {
            runOutputAlert(error);
            return;
        }
        // Stored before the loop below, because the apply methods return at once while the output
        // or their connection is null. For the same reason each connection is stored before its
        // settings are applied.
        m_captureMovieFileOutput = output;
        connect(output.get(), &VLCaptureMovieFileOutput::didFinishRecording, this,
                &VLRecorderController::captureOutputDidFinishRecording);
        for (const auto &connection : output->connections()) {
            if (connection->mediaType() == VLMediaType::Video) {
                m_videoConnection = connection;
                applyVideoCodecSetting();
            } else {
                // Any connection that is not video is taken as the sound connection here.
                m_audioConnection = connection;
                applyVideoAudioCodecSetting();
                startAudioMeterTimer();
                // The volume is scaled to slider steps and rounded to the nearest one: 0.5 lands
                // half way along. settingsAction() divides by the same constant on the way back.
                o.volumeSliderInVideo->setValue(int(std::lround(connection->masterVolume() * VLRecorderView::SliderSteps)));
            }
        }
        // The movie has to exist before showRecordingInMovieView() wraps it in a source.
        m_movie = std::make_shared<VLEditableMovie>();
        showRecordingInMovieView();
        o.movieView->setPreservesAspectRatio(true);
        o.movieView->setControllerVisible(false);
        setupNotificationsForMode(m_mode);
        m_firstRecording = true;
        resetTimeBarForTakes(o.timeBar);
        o.trimPopup->show();
        // Started last, when the output, its connections and the display are in place.
        m_captureSession->startRunning();
    }
    // Reached with or without a camera. settingsButtonAction() has nothing to open while this is
    // null.
    m_settingsView = o.videoSettingsView;
    showRecordButtonPictures(true);
}

// Follows the video setup with a microphone only, and the movie view plays an animation instead of
// the recording. While it does, showsRecording() is false and currentTime() reports zero.
void VLRecorderController::setupAudioRecordingSession()
{
    const VLRecorderOutlets &o = outlets();
    m_captureSession = std::make_unique<VLCaptureSession>();
    refreshDevices();
    const VLCaptureDevice microphone = chosenDevice(VLMediaType::Sound, m_audioDevices);
    if (!microphone.isNull()) {
        setSelectedAudioDevice(microphone);
        auto output = std::make_shared<VLCaptureMovieFileOutput>(m_environment.encoding);
        QString error;
        if (!m_captureSession->addOutput(output, &error)) {
            runOutputAlert(error);
            return;
        }
        m_captureMovieFileOutput = output;
        connect(output.get(), &VLCaptureMovieFileOutput::didFinishRecording, this,
                &VLRecorderController::captureOutputDidFinishRecording);
        for (const auto &connection : output->connections()) {
            // The first connection with sound is enough, so the loop ends there.
            if (connection->carriesSound()) {
                m_audioConnection = connection;
                applyAudioCodecSetting();
                startAudioMeterTimer();
                o.volumeSliderInAudio->setValue(int(std::lround(connection->masterVolume() * VLRecorderView::SliderSteps)));
                break;
            }
        }
        // Not put into the movie view yet: the animation stays there until
        // showRecordingInMovieView() replaces it.
        m_movie = std::make_shared<VLEditableMovie>();
        o.movieView->setPreservesAspectRatio(true);
        o.movieView->setControllerVisible(false);
        // Our own animation stands in while only sound is recorded; it never fails to load.
        m_screensaver = std::make_shared<VLGeneratedAnimation>();
        o.movieView->setMovie(m_screensaver);
        o.movieView->player()->setLoopsBackAndForth(true);
        setupNotificationsForMode(m_mode);
        m_firstRecording = true;
        resetTimeBarForTakes(o.timeBar);
        o.trimPopup->show();
        m_captureSession->startRunning();
    }
    m_settingsView = o.audioSettingsView;
    showRecordButtonPictures(true);
}

// Works on single frames, so it creates no movie file output, no sound connection and no movie.
// The image view stands in for the movie view until cleanupPictureRecordingSession() swaps them
// back.
void VLRecorderController::setupPictureRecordingSession()
{
    const VLRecorderOutlets &o = outlets();
    m_captureSession = std::make_unique<VLCaptureSession>();
    refreshDevices();
    const VLCaptureDevice camera = chosenDevice(VLMediaType::Video, m_videoDevices);
    if (!camera.isNull()) {
        setSelectedVideoDevice(camera);
        auto output = std::make_shared<VLCaptureFrameOutput>();
        // The handler captures a bare pointer to this controller, so it must not stay on an output
        // that is given up. The failure path below and the cleanup both clear it.
        output->setFrameHandler([this](const VLVideoFramePtr &frame) { captureOutputDidOutputVideoFrame(frame); });
        QString error;
        if (!m_captureSession->addOutput(output, &error)) {
            output->setFrameHandler(nullptr);
            runOutputAlert(error);
            return;
        }
        m_captureDecompressedVideoOutput = output;
        // The image view takes the movie view's exact place. The cleanup copies the geometry back,
        // so a resize in between is kept.
        o.imageView->setGeometry(o.movieView->geometry());
        o.movieView->hide();
        o.imageView->show();
        setupNotificationsForMode(m_mode);
        m_firstRecording = true;
        o.timeBar->setHideGroup0(true, true, true);
        o.timeBar->setStatusIcon(VLRecorderTimeBar::NoIcon);
        o.timeBar->setPlayingMovie(false);
        o.trimPopup->hide();
        m_captureSession->startRunning();
    }
    m_settingsView = o.pictureSettingsView;
    showRecordButtonPictures(true);
}

// The default input wins. Without one the first listed device is used, and with an empty list a
// null device, for which the setups build no output.
VLCaptureDevice VLRecorderController::chosenDevice(VLMediaType type, const QList<VLCaptureDevice> &devices) const
{
    const VLCaptureDevice preferred = m_environment.devices->defaultInputDevice(type);
    if (!preferred.isNull())
        return preferred;
    return devices.isEmpty() ? VLCaptureDevice() : devices.first();
}

// Takes the session apart in a fixed order: capture stops, the inputs are closed, the preview lets
// go, and then the objects are released. The pointers are checked because a setup without a
// camera, or with a refused output, may leave some of them null.
void VLRecorderController::cleanupVideoRecordingSession()
{
    const VLRecorderOutlets &o = outlets();
    // settingsButtonAction() is a toggle, so it may be called here only while the panel is
    // showing; otherwise it would open it.
    if (m_settingsShowing)
        settingsButtonAction();
    // A countdown or a start still to come would act on the next mode.
    stopCountdown();
    m_isRecording = false;
    // Stopped before the inputs are closed and the parts released, so that nothing is pulled out
    // of a running capture.
    if (m_captureSession)
        m_captureSession->stopRunning();
    if (m_captureVideoDeviceInput)
        m_captureVideoDeviceInput->close();
    if (m_captureAudioDeviceInput)
        m_captureAudioDeviceInput->close();
    // The capture view refers to the session and is detached before the session is released below.
    if (o.previewView->hasCaptureView())
        o.previewView->qtCaptureView()->setCaptureSession(nullptr);
    m_captureMovieFileOutput.reset();
    m_videoConnection.reset();
    m_audioConnection.reset();
    m_captureVideoDeviceInput.reset();
    m_captureAudioDeviceInput.reset();
    m_captureSession.reset();
    m_videoDevices.clear();
    m_audioDevices.clear();
    stopAudioMeterTimer();
    stopMovieTimer();
    o.movieView->setControllerVisible(false);
    closeChildWindow(m_previewWindow);
    closeChildWindow(m_audioMeterWindow);
    // Counterpart of setupNotificationsForMode() in the setup.
    removeObservers();
}

// Same order as the video cleanup, without a camera or a preview to let go of.
void VLRecorderController::cleanupAudioRecordingSession()
{
    const VLRecorderOutlets &o = outlets();
    if (m_settingsShowing)
        settingsButtonAction();
    stopCountdown();
    m_isRecording = false;
    if (m_captureSession)
        m_captureSession->stopRunning();
    if (m_captureAudioDeviceInput)
        m_captureAudioDeviceInput->close();
    m_captureMovieFileOutput.reset();
    m_audioConnection.reset();
    m_captureAudioDeviceInput.reset();
    m_captureSession.reset();
    m_videoDevices.clear();
    m_audioDevices.clear();
    stopAudioMeterTimer();
    stopMovieTimer();
    // The animation was set to loop back and forth, so it does not end by itself.
    o.movieView->player()->stop();
    o.movieView->setControllerVisible(false);
    closeChildWindow(m_audioMeterWindow);
    removeObservers();
}

void VLRecorderController::cleanupPictureRecordingSession()
{
    const VLRecorderOutlets &o = outlets();
    if (m_settingsShowing)
        settingsButtonAction();
    stopCountdown();
    m_isRecording = false;
    if (m_captureSession)
        m_captureSession->stopRunning();
    if (m_captureVideoDeviceInput)
        m_captureVideoDeviceInput->close();
    if (o.previewView->hasCaptureView())
        o.previewView->qtCaptureView()->setCaptureSession(nullptr);
    // Cleared before the reference is dropped, since another holder of the output could otherwise
    // still call into this controller.
    if (m_captureDecompressedVideoOutput)
        m_captureDecompressedVideoOutput->setFrameHandler(nullptr);
    m_captureDecompressedVideoOutput.reset();
    m_videoConnection.reset();
    m_captureVideoDeviceInput.reset();
    m_captureSession.reset();
    m_videoDevices.clear();
    m_audioDevices.clear();
    m_image = QImage();
    o.imageView->setImage(QImage());
    {
        // The lock covers just this reset and is released at the end of the block, before the
        // windows and views are changed.
        QMutexLocker lock(&m_imageBufferLock);
        m_imageBuffer.reset();
    }
    closeChildWindow(m_previewWindow);
    // isHidden() asks for the view's own flag, so the swap back also works while the window itself
    // is not on screen.
    if (!o.imageView->isHidden()) {
        const QRect frame = o.imageView->geometry();
        o.imageView->hide();
        o.movieView->setGeometry(frame);
    }
    o.movieView->show();
    removeObservers();
}
