// The recorder's sessions on fake devices: what each mode builds with the devices there are, mode
// changes and cleanup, device errors, plugging and unplugging, the window's activity, the level
// meter's refresh, and picture mode's newest frame under a camera thread's load.
#include "RecorderFixture.h"
#include "VLCaptureConnection.h"
#include "VLCaptureFrameOutput.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLCaptureSession.h"
#include "VLEditableMovie.h"
#include "VLFakeCamera.h"
#include "VLGeneratedAnimation.h"
#include "VLMovieView.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderImageView.h"
#include "VLRecorderPreview.h"
#include "VLRecorderStatusIcon.h"
#include "VLRecorderTimeBar.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>

using namespace media_test;

namespace {

// Bits to be joined with |, so that one number tells which devices are there: Camera | Microphone
// is 1 + 4 = 5.
enum Plug { Camera = 1, CameraWithSound = 2, Microphone = 4 };

// A mode, the devices plugged in and all that must follow from the two: the devices chosen, the
// output's connections, the pop-ups and the button.
struct SessionCase {
    const char *name;
    // Plug values joined together.
    int plugged;
    // 1 for movie, 2 for audio, 3 for picture; the settings panels are indexed by it, less one.
    int mode;
    QString camera;      // the camera in use, empty for none
    QString microphone;  // the microphone in use
    QList<VLMediaType> connections;  // of the session's output, none when it has no output
    // Whether the recorder listens to notifications at all; it does not when the session has
    // nothing to record.
    bool observes;
    // Stands for both the refresh timer and the visible meter, which must agree.
    bool meter;
    QStringList cameraItems;     // of the mode's camera pop-up; empty when the mode has none
    QStringList microphoneItems;
    // The record button's two picture names, joined by a bar.
    QString button;
};

void PrintTo(const SessionCase &c, std::ostream *os)
{
    *os << c.name;
}

// For a mode without that pop-up. The list is then not compared, because no pop-up is chosen to
// compare it with.
const QStringList NoItems;

class RecorderSessions : public RecorderTest, public ::testing::WithParamInterface<SessionCase>
{
};

TEST_P(RecorderSessions, BuildWhatTheModeAndTheDevicesAllow)
{
    const SessionCase &c = GetParam();
    // Each bit is tested by itself, so a case can have a camera and a microphone at once.
    if (c.plugged & Camera)
        media().plugCamera();
    if (c.plugged & CameraWithSound)
        media().plugCameraWithSound();
    if (c.plugged & Microphone)
        media().plugMicrophone();
    VLRecorderController &r = recorder();
    r.setMode(c.mode);
    r.setupChildWindows();

    EXPECT_EQ(r.mode(), c.mode);
    EXPECT_EQ(storedMode(), c.mode);
    EXPECT_FALSE(r.hasContent());
    // With no device in use the identifier is empty, which matches the empty string in the case.
    EXPECT_EQ(r.selectedVideoDevice().uniqueID, c.camera);
    EXPECT_EQ(r.selectedAudioDevice().uniqueID, c.microphone);
    ASSERT_NE(r.captureSession(), nullptr);  // a session even without devices

    QList<VLMediaType> connections;
    // The movie output and the picture output feed one list. No case expects both, so an output
    // left over from another mode would lengthen the list and fail the comparison below. The order
    // counts too: picture before sound.
    if (r.captureMovieFileOutput())
        for (const auto &connection : r.captureMovieFileOutput()->connections())
            connections.append(connection->mediaType());
    if (r.captureDecompressedVideoOutput())
        for (const auto &connection : r.captureDecompressedVideoOutput()->connections())
            connections.append(connection->mediaType());
    EXPECT_EQ(connections, c.connections);
    // The session runs exactly when its output has something connected; one without devices exists
    // but stands still.
    EXPECT_EQ(r.captureSession()->isRunning(), !c.connections.isEmpty());
    EXPECT_EQ(!r.observedNotifications().isEmpty(), c.observes);
    EXPECT_EQ(r.isAudioMeterTimerRunning(), c.meter);
    EXPECT_EQ(outlets().audioMeterView->isVisible(), c.meter);
    EXPECT_EQ(recordButtonPictures(), c.button);

    // Movie mode has both pop-ups, audio only the microphone's and picture only the camera's. The
    // pointer stays null for the one a mode lacks, and its checks are skipped.
    QComboBox *cameraPopup = c.mode == 1 ? outlets().videoDevicePopupInVideo
                                         : (c.mode == 3 ? outlets().videoDevicePopupInPicture : nullptr);
    QComboBox *microphonePopup = c.mode == 1 ? outlets().audioDevicePopupInVideo
                                             : (c.mode == 2 ? outlets().audioDevicePopupInAudio : nullptr);
    if (cameraPopup) {
        EXPECT_EQ(items(cameraPopup), c.cameraItems);
        // Entry 0 is "None". At most one camera is plugged in per case, so the one in use can only
        // be entry 1.
        EXPECT_EQ(cameraPopup->currentIndex(), c.camera.isEmpty() ? 0 : 1);
    }
    if (microphonePopup) {
        EXPECT_EQ(items(microphonePopup), c.microphoneItems);
        // The index follows the device in use, not the devices listed: a microphone can be in the
        // list while "None" is selected.
        EXPECT_EQ(microphonePopup->currentIndex(), c.microphone.isEmpty() ? 0 : 1);
    }

    // In the order of the modes, so mode - 1 is the index and the mode must be from 1 to 3.
    QWidget *panels[] = {outlets().videoSettingsView, outlets().audioSettingsView, outlets().pictureSettingsView};
    EXPECT_EQ(r.settingsView(), panels[c.mode - 1]);
}

const QStringList CameraItems = {QStringLiteral("None"), QStringLiteral("Camera")};
const QStringList DVItems = {QStringLiteral("None"), QStringLiteral("DV Camera")};
const QStringList MicrophoneItems = {QStringLiteral("None"), QStringLiteral("Microphone")};
// Movie mode's button pictures while its window is active; an inactive window changes the first of
// the two.
const QString Camcorder = QStringLiteral("CamcorderButton|CamcorderButton1");
const QString MicrophoneButton = QStringLiteral("MicrophoneButton|MicrophoneButton1");
const QString CameraButton = QStringLiteral("CameraButton|CameraButton1");

// Without a camera plugged in, movie mode does not take the microphone either: it is listed, but
// "None" is selected and nothing runs. This differs from a camera that is there and refuses to
// open, after which the microphone is still used.
INSTANTIATE_TEST_SUITE_P(
    Modes, RecorderSessions,
    ::testing::Values(
        SessionCase{"MovieWithCameraAndMicrophone", Camera | Microphone, 1, "camera", "microphone",
                    {VLMediaType::Video, VLMediaType::Sound}, true, true, CameraItems, MicrophoneItems, Camcorder},
        // The camera's own sound replaces the microphone, whose pop-up then shows "None".
        SessionCase{"MovieWithACameraCarryingSound", CameraWithSound | Microphone, 1, "dv", "",
                    {VLMediaType::Video, VLMediaType::Muxed}, true, true, DVItems, MicrophoneItems, Camcorder},
        SessionCase{"MovieWithoutMicrophone", Camera, 1, "camera", "", {VLMediaType::Video}, true, false, CameraItems,
                    {QStringLiteral("None")}, Camcorder},
        SessionCase{"MovieWithoutCamera", Microphone, 1, "", "", {}, false, false, {QStringLiteral("None")},
                    MicrophoneItems, Camcorder},
        SessionCase{"Audio", Camera | Microphone, 2, "", "microphone", {VLMediaType::Sound}, true, true, NoItems,
                    MicrophoneItems, MicrophoneButton},
        SessionCase{"AudioWithoutMicrophone", Camera, 2, "", "", {}, false, false, NoItems, {QStringLiteral("None")},
                    MicrophoneButton},
        SessionCase{"Picture", Camera | Microphone, 3, "camera", "", {VLMediaType::Video}, true, false, CameraItems,
                    NoItems, CameraButton},
        SessionCase{"PictureWithoutCamera", Microphone, 3, "", "", {}, false, false, {QStringLiteral("None")}, NoItems,
                    CameraButton}),
    [](const auto &info) { return std::string(info.param.name); });

// Adds nothing to the base fixture; it gives the tests below a suite name of their own.
class RecorderControllerTest : public RecorderTest
{
};

// One recorder goes through all the modes in turn, so each block also shows that the views of the
// mode before were put away.
TEST_F(RecorderControllerTest, EachModeSetsUpItsViewsAndTimeBar)
{
    media().plugCamera();
    media().plugMicrophone();
    VLRecorderController &r = recorder();
    const VLRecorderOutlets &o = outlets();

    r.setMode(VLRecorderController::MovieMode);
    r.setupChildWindows();
    EXPECT_TRUE(o.previewView->isVisible());
    EXPECT_EQ(o.previewView->qtCaptureView()->captureSession(), r.captureSession());
    EXPECT_FALSE(o.movieView->isControllerVisible());
    EXPECT_TRUE(o.trimPopup->isVisible());
    EXPECT_FALSE(o.timeBar->hidesGroup0());
    EXPECT_TRUE(o.timeBar->hidesGroup0Title());
    EXPECT_TRUE(o.timeBar->hidesGroup1());
    // A value-initialised Digits is what the time bar holds before anything has been recorded.
    EXPECT_EQ(o.timeBar->digits(0), VLRecorderTimeBar::Digits{});
    EXPECT_FALSE(o.timeBar->statusView()->isVisible());
    EXPECT_TRUE(r.firstRecording());
    // Movie mode starts with an empty movie, not with none; the duration is read only once that is
    // certain.
    ASSERT_TRUE(r.movie());
    EXPECT_EQ(r.movie()->duration(), MediaTime::zero());

    r.setMode(VLRecorderController::AudioMode);
    r.setupChildWindows();
    EXPECT_FALSE(o.previewView->isVisible());
    // The session is taken from the preview, not merely hidden with it, so the view does not hold
    // on to a session of the mode left.
    EXPECT_EQ(o.previewView->qtCaptureView()->captureSession(), nullptr);
    ASSERT_TRUE(r.screensaver());
    // In audio mode the movie view has no picture to show, so it is given the animation instead.
    EXPECT_EQ(o.movieView->movie(), r.screensaver());
    EXPECT_TRUE(o.movieView->player()->loopsBackAndForth());
    EXPECT_FALSE(o.movieView->player()->isPlaying());  // it plays while sound is recorded

    r.setMode(VLRecorderController::PictureMode);
    r.setupChildWindows();
    EXPECT_TRUE(o.imageView->isVisible());
    EXPECT_FALSE(o.movieView->isVisible());
    // The still picture takes the movie view's exact place, so changing modes does not shift the
    // layout.
    EXPECT_EQ(o.imageView->geometry(), o.movieView->geometry());
    EXPECT_TRUE(o.timeBar->hidesGroup0());
    EXPECT_TRUE(o.timeBar->hidesGroup1());
    EXPECT_FALSE(o.trimPopup->isVisible());
    EXPECT_TRUE(o.previewView->isVisible());
    // Picture mode observes the devices and the window, but no movie and no trim menu.
    EXPECT_EQ(r.observedNotifications(),
              (QStringList{VLRecorderController::DeviceWasConnected, VLRecorderController::DeviceWasDisconnected,
                           VLRecorderController::WindowDidResize, VLRecorderController::WindowDidBecomeKey,
                           VLRecorderController::WindowDidResignKey}));

    r.setMode(VLRecorderController::MovieMode);
    EXPECT_FALSE(o.imageView->isVisible());
    EXPECT_TRUE(o.movieView->isVisible());
    EXPECT_TRUE(r.observedNotifications().contains(VLRecorderController::MovieRateDidChange));
    EXPECT_TRUE(r.observedNotifications().contains(VLRecorderController::TrimMenuWillPopUp));
}

TEST_F(RecorderControllerTest, AHostWindowClosedBeforeTheRecorderLeavesNothingRunning)
{
    media().plugCamera();
    media().plugMicrophone();
    // Held here and not by the fixture, because the test decides which goes first, the host window
    // or the recorder.
    auto controller = std::make_unique<VLRecorderController>();
    auto host = std::make_unique<QWidget>();
    // As a child of the host, the view is deleted with it while the controller lives on.
    controller->view()->setParent(host.get());
    host->show();
    controller->setMode(VLRecorderController::MovieMode);
    const auto camera = media().devices.openedCamera(QStringLiteral("camera"));
    ASSERT_TRUE(camera && camera->isRunning());
    host.reset();  // the view goes with its window
    // Lets any timer still running fire while the view is gone, which must not touch it.
    media().clock.advance(200);
    controller.reset();
    // The test's own pointer keeps the fake camera alive after the recorder, so it can still be
    // asked.
    EXPECT_FALSE(camera->isRunning());
    EXPECT_EQ(media().clock.activeTimerCount(), 0);
}

TEST_F(RecorderControllerTest, CleanupTearsEverythingDownAndStoresNoMode)
{
    media().plugCamera();
    media().plugMicrophone();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    r.setupChildWindows();
    // Holding both devices here lets their state be read after cleanup() has let go of them.
    const auto camera = media().devices.openedCamera(QStringLiteral("camera"));
    const auto microphone = media().devices.openedMicrophone(QStringLiteral("microphone"));
    ASSERT_TRUE(camera && camera->isRunning());
    ASSERT_TRUE(microphone && microphone->isRunning());
    // Seen visible first, so that finding the views hidden afterwards is cleanup's doing.
    ASSERT_TRUE(outlets().previewView->isVisible());
    ASSERT_TRUE(outlets().audioMeterView->isVisible());
    r.cleanup();
    // Mode 0 is no mode at all. The stored mode stays 1, so the user's choice is there for the
    // next time.
    EXPECT_EQ(r.mode(), 0);
    EXPECT_EQ(storedMode(), 1);  // cleanup stores nothing
    EXPECT_EQ(r.captureSession(), nullptr);
    EXPECT_EQ(r.captureMovieFileOutput(), nullptr);
    EXPECT_EQ(r.audioConnection(), nullptr);
    EXPECT_TRUE(r.videoDevices().isEmpty());
    EXPECT_TRUE(r.observedNotifications().isEmpty());
    EXPECT_FALSE(camera->isRunning());
    EXPECT_FALSE(microphone->isRunning());
    // The meter's refresh and the devices run on this clock, so a count of zero shows that none of
    // them was left ticking.
    EXPECT_EQ(media().clock.activeTimerCount(), 0);
    EXPECT_FALSE(outlets().previewView->isVisible());
    EXPECT_FALSE(outlets().audioMeterView->isVisible());
    EXPECT_EQ(r.previewWindow(), nullptr);
    EXPECT_EQ(r.audioMeterWindow(), nullptr);
    // Plugging a device in afterwards reaches nothing.
    media().plugCamera(QStringLiteral("late"), QStringLiteral("Late"));
    // The list was emptied and stays so, because the recorder no longer listens for new devices.
    EXPECT_TRUE(r.videoDevices().isEmpty());
}

TEST_F(RecorderControllerTest, TheSameModeAgainKeepsTheSessionAndStoresTheModeAgain)
{
    media().plugCamera();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::PictureMode);
    VLCaptureSession *session = r.captureSession();
    // With the stored value taken away, finding 3 again below proves that the second call wrote
    // it, even though it changed nothing else.
    UserDefaults::standardUserDefaults().removeObjectForKey(VLRecorderDefaults::Mode);
    r.setMode(VLRecorderController::PictureMode);
    EXPECT_EQ(r.captureSession(), session);
    EXPECT_TRUE(session->isRunning());
    // One opening for two calls: the camera was not closed and opened again.
    EXPECT_EQ(media().devices.openCount(QStringLiteral("camera")), 1);
    EXPECT_EQ(storedMode(), 3);
    EXPECT_FALSE(r.hasContent());
}

TEST_F(RecorderControllerTest, ModeChangesCloseTheDevicesOfTheModeLeft)
{
    media().plugCamera();
    media().plugMicrophone();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    const auto movieCamera = media().devices.openedCamera(QStringLiteral("camera"));
    ASSERT_TRUE(movieCamera);
    r.setMode(VLRecorderController::AudioMode);
    EXPECT_FALSE(movieCamera->isRunning());
    EXPECT_TRUE(r.selectedVideoDevice().isNull());
    const auto audioMicrophone = media().devices.openedMicrophone(QStringLiteral("microphone"));
    ASSERT_TRUE(audioMicrophone);
    r.setMode(VLRecorderController::PictureMode);
    EXPECT_FALSE(audioMicrophone->isRunning());
    EXPECT_TRUE(r.selectedAudioDevice().isNull());
    // Movie and picture mode each opened the camera, and movie and audio mode each opened the
    // microphone. A device is opened anew for each mode and not handed over.
    EXPECT_EQ(media().devices.openCount(QStringLiteral("camera")), 2);
    EXPECT_EQ(media().devices.openCount(QStringLiteral("microphone")), 2);
    EXPECT_EQ(storedMode(), 3);
}

TEST_F(RecorderControllerTest, TheRecordingOutlivesCleanupUntilTheNextMovieOrAudioSession)
{
    media().plugCamera();
    media().plugMicrophone();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    // Keeping the old movie alive also makes the comparisons sound: a new one cannot be given the
    // same address.
    const std::shared_ptr<VLEditableMovie> recording = r.movie();
    ASSERT_TRUE(recording);
    r.cleanup();
    EXPECT_EQ(r.movie(), recording);
    r.setMode(VLRecorderController::PictureMode);
    // Picture mode makes no movie, so the last recording is still there; audio mode replaces it
    // with a fresh one.
    EXPECT_EQ(r.movie(), recording);
    r.setMode(VLRecorderController::AudioMode);
    EXPECT_NE(r.movie(), recording);
    EXPECT_TRUE(r.movie());
}

TEST_F(RecorderControllerTest, UnpluggingTheCameraInUseDropsItAndRefillsThePopUps)
{
    media().plugCamera();
    media().plugMicrophone();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    QComboBox *cameras = outlets().videoDevicePopupInVideo;
    QComboBox *microphones = outlets().audioDevicePopupInVideo;

    // The recorder reacts within this call. No events are processed before the checks.
    media().devices.unplug(QStringLiteral("camera"));
    EXPECT_TRUE(r.selectedVideoDevice().isNull());
    // Only the camera's input is removed. The session itself is kept and goes on running with the
    // other.
    EXPECT_EQ(r.captureSession()->inputs().size(), 1);  // the microphone's
    EXPECT_EQ(items(cameras), QStringList{QStringLiteral("None")});
    EXPECT_EQ(cameras->currentIndex(), 0);
    // The microphone stays in use, and its pop-up says so after the refill.
    EXPECT_EQ(r.selectedAudioDevice().uniqueID, QStringLiteral("microphone"));
    EXPECT_EQ(microphones->currentText(), QStringLiteral("Microphone"));
    EXPECT_TRUE(r.captureSession()->isRunning());
}

TEST_F(RecorderControllerTest, PluggingInAnotherDeviceKeepsTheOneInUseSelected)
{
    media().plugCamera(QStringLiteral("b"), QStringLiteral("B Camera"));
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::PictureMode);
    QComboBox *cameras = outlets().videoDevicePopupInPicture;
    // Plugged in first in the list's order: the one in use moves down a place and stays selected.
    media().plugCamera(QStringLiteral("a"), QStringLiteral("A Camera"));
    EXPECT_EQ(items(cameras), (QStringList{QStringLiteral("None"), QStringLiteral("B Camera"), QStringLiteral("A Camera")}));
    // Checked by name, since refilling a pop-up loses its selection and the recorder has to find
    // the device in use again.
    EXPECT_EQ(cameras->currentText(), QStringLiteral("B Camera"));
    EXPECT_EQ(r.selectedVideoDevice().uniqueID, QStringLiteral("b"));
    // Being listed does not open a device; only choosing it does.
    EXPECT_EQ(media().devices.openCount(QStringLiteral("a")), 0);
}

TEST_F(RecorderControllerTest, TheDefaultDeviceIsTakenBeforeTheFirst)
{
    media().plugCamera(QStringLiteral("first"), QStringLiteral("First"));
    media().plugCamera(QStringLiteral("chosen"), QStringLiteral("Chosen"));
    media().devices.setDefaultDevice(VLMediaType::Video, QStringLiteral("chosen"));
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    EXPECT_EQ(r.selectedVideoDevice().uniqueID, QStringLiteral("chosen"));
    // Entry 0 is "None" and 1 the first camera, so the default one is entry 2.
    EXPECT_EQ(outlets().videoDevicePopupInVideo->currentIndex(), 2);
}

// A device that is plugged in but fails to open, and what the session is left with. An empty
// identifier means that no device of that kind is in use.
struct RefusalCase {
    const char *name;
    const char *refusing;  // the device that fails to open
    int mode;
    QString cameraLeft;
    QString microphoneLeft;
    QList<VLMediaType> connections;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderDeviceRefusals : public RecorderTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RecorderDeviceRefusals, AreASheetAndTheSessionGoesOnWithoutTheDevice)
{
    const RefusalCase &c = GetParam();
    media().plugCamera();
    media().plugMicrophone();
    const QString reason = QStringLiteral("The device is in use by another program.");
    // Set before the mode, because setMode() is what tries to open the device.
    media().devices.setOpenError(QString::fromLatin1(c.refusing), reason);
    VLRecorderController &r = recorder();
    r.setMode(c.mode);
    // Exactly one alert, and a hard stop otherwise: first() must not be called on an empty list.
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_TRUE(alerts().shownAsSheet().first());
    EXPECT_EQ(alerts().shown().first().messageText, reason);
    EXPECT_EQ(r.selectedVideoDevice().uniqueID, c.cameraLeft);
    EXPECT_EQ(r.selectedAudioDevice().uniqueID, c.microphoneLeft);
    // The output is there even when nothing is connected to it, as in audio mode after its only
    // microphone refused.
    ASSERT_NE(r.captureMovieFileOutput(), nullptr);
    QList<VLMediaType> connections;
    for (const auto &connection : r.captureMovieFileOutput()->connections())
        connections.append(connection->mediaType());
    EXPECT_EQ(connections, c.connections);
    // The connection the meter reads exists exactly when sound is among the output's connections.
    EXPECT_EQ(r.audioConnection() != nullptr, c.connections.contains(VLMediaType::Sound));
    // A refusal leaves the session running, even with no connections. With no device plugged in
    // from the start it does not run.
    EXPECT_TRUE(r.captureSession()->isRunning());
    EXPECT_FALSE(r.observedNotifications().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, RecorderDeviceRefusals,
    ::testing::Values(RefusalCase{"CameraInMovieMode", "camera", 1, "", "microphone", {VLMediaType::Sound}},
                      RefusalCase{"MicrophoneInMovieMode", "microphone", 1, "camera", "", {VLMediaType::Video}},
                      RefusalCase{"MicrophoneInAudioMode", "microphone", 2, "", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecorderControllerTest, AnOutputThatCannotBeAddedIsAnAlertAndEndsTheSetUp)
{
    media().plugCamera();
    media().plugMicrophone();
    // A copy of the environment in force, so the fake devices and the clock stay as they are and
    // only the encoder changes.
    VLMediaEnvironment broken = VLMediaEnvironment::current();
    broken.encoding.videoEncoder = QStringLiteral("no-such-encoder");
    // With a fallback left in place the output could still be added and no alert would come.
    broken.encoding.fallbackVideoEncoder.clear();
    VLMediaEnvironment::Scope scope(broken);
    VLRecorderController &r = recorder();
    // Picture mode uses no movie output, so it succeeds with the broken encoder. It also leaves a
    // known panel and button to compare with afterwards.
    r.setMode(VLRecorderController::PictureMode);
    const QWidget *pictureSettings = r.settingsView();
    r.setMode(VLRecorderController::MovieMode);
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_FALSE(alerts().shownAsSheet().first());  // application-modal, not a sheet
    EXPECT_TRUE(alerts().shown().first().messageText.contains(QStringLiteral("no-such-encoder")));
    EXPECT_EQ(r.captureMovieFileOutput(), nullptr);
    // The set-up ends at the failed output, before the session is started and before anything is
    // observed.
    EXPECT_FALSE(r.captureSession()->isRunning());
    EXPECT_TRUE(r.observedNotifications().isEmpty());
    // The panel and the record button keep what the picture mode gave them.
    EXPECT_EQ(r.settingsView(), pictureSettings);
    EXPECT_EQ(recordButtonPictures(), CameraButton);
    // The mode changes all the same, and a later mode change tears the half-built session down.
    EXPECT_EQ(r.mode(), 1);
    // The camera had been opened before the output failed, so the next mode change has something
    // to close.
    const auto camera = media().devices.openedCamera(QStringLiteral("camera"));
    ASSERT_TRUE(camera);
    r.setMode(VLRecorderController::AudioMode);
    EXPECT_FALSE(camera->isRunning());
}

TEST_F(RecorderControllerTest, AnInactiveWindowStopsTheSessionAndAnActiveOneStartsIt)
{
    media().plugCamera();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    r.setupChildWindows();
    // Events are handled before and after the clock moves, because the preview shows a frame only
    // when the event loop gets to it.
    processEvents();
    media().clock.advance(100);
    processEvents();
    const qint64 shown = outlets().previewView->qtCaptureView()->displayedFrameNumber();
    // At least one frame must have been shown, or the frozen picture below would prove nothing.
    ASSERT_GE(shown, 0);

    QWidget other;
    other.show();
    // Activating another window is what takes the activity from the recorder's.
    activate(&other);
    EXPECT_FALSE(r.captureSession()->isRunning());
    EXPECT_EQ(recordButtonPictures(), QStringLiteral("CamcorderButton0|CamcorderButton1"));
    // Half a second would bring many frames from a running camera; the number staying the same
    // shows that none was delivered.
    media().clock.advance(500);
    processEvents();
    EXPECT_EQ(outlets().previewView->qtCaptureView()->displayedFrameNumber(), shown);  // frozen

    activate(window());
    EXPECT_TRUE(r.captureSession()->isRunning());
    EXPECT_EQ(recordButtonPictures(), Camcorder);
    media().clock.advance(100);
    processEvents();
    EXPECT_GT(outlets().previewView->qtCaptureView()->displayedFrameNumber(), shown);
}

TEST_F(RecorderControllerTest, TheMeterFollowsTheMicrophoneTenTimesASecond)
{
    // The pairs are a time in milliseconds and the amplitude from then on: quiet at 0.1, then 0.5
    // after 300 ms.
    media().plugMicrophone(QStringLiteral("microphone"), QStringLiteral("Microphone"), {{0, 0.1f}, {300, 0.5f}});
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::AudioMode);
    VLRecorderAudioMeter *meter = outlets().audioMeterView;
    // The mean power of a sine of amplitude A as an amplitude ratio is A / √2; the meter shows 1.6 times it.
    media().clock.advance(100);
    // 1.6 × 0.1 / 1.414 is about 0.113.
    EXPECT_NEAR(meter->currentLevel(), 1.6 * 0.1 / std::sqrt(2.0), 0.01);
    media().clock.advance(300);
    // At 400 ms the louder part has begun: 1.6 × 0.5 / 1.414 is about 0.566. The level has just
    // risen, so the peak is the same.
    EXPECT_NEAR(meter->currentLevel(), 1.6 * 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(meter->peakLevel(), 1.6 * 0.5 / std::sqrt(2.0), 0.01);
    // A turned-down volume shows at the next refresh.
    r.audioConnection()->setMasterVolume(0.5f);
    // Volume scales the amplitude, 0.5 × 0.5 = 0.25, so about 0.283 is expected, but only after
    // the next tenth of a second.
    media().clock.advance(100);
    EXPECT_NEAR(meter->currentLevel(), 1.6 * 0.25 / std::sqrt(2.0), 0.01);
}

TEST_F(RecorderControllerTest, WithTheMeterTurnedOffNothingRefreshesIt)
{
    UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::HideAudioMeter);
    media().plugCamera();
    media().plugMicrophone();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    r.setupChildWindows();
    // Sound is still connected and recorded; turning the meter off only takes away its window and
    // timer.
    EXPECT_NE(r.audioConnection(), nullptr);
    EXPECT_EQ(r.audioMeterWindow(), nullptr);
    EXPECT_FALSE(r.isAudioMeterTimerRunning());
    EXPECT_FALSE(outlets().audioMeterView->isVisible());
    // Time for five refreshes, had there been a timer.
    media().clock.advance(500);
    EXPECT_FLOAT_EQ(outlets().audioMeterView->currentLevel(), 0.0f);
}

// Picture mode's newest frame, exchanged while the camera's thread delivers at its fastest.
class RecorderFrameStress : public TempHomeTest
{
};

TEST_F(RecorderFrameStress, TheNewestFrameWinsAndNothingRaces)
{
    VLFakeCaptureDeviceProvider devices;  // the system clock: the camera delivers from its own thread
    auto camera = VLFakeCaptureDeviceProvider::camera(QStringLiteral("fast"), QStringLiteral("Fast"));
    // About 72 frames in the 300 ms below, each replacing the one before it.
    camera.camera.framesPerSecond = 240;
    camera.camera.size = QSize(32, 24);
    devices.plug(camera);
    VLMediaEnvironment environment;
    // A plain pointer: the provider is declared first so that it outlives the scope and the
    // recorder using it.
    environment.devices = &devices;
    VLMediaEnvironment::Scope scope(environment);
    ScriptedAlerts alerts;

    VLRecorderController recorder;
    QWidget window;
    // The window is declared after the recorder and so is destroyed before it, taking the view
    // along as its child.
    recorder.view()->setParent(&window);
    recorder.setMode(VLRecorderController::PictureMode);
    const auto source = devices.openedCamera(QStringLiteral("fast"));
    ASSERT_TRUE(source);

    // The main thread takes the frame over and over while the camera thread replaces it.
    qint64 last = -1;
    int taken = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        const VLVideoFramePtr frame = recorder.retainLatestFrame();
        // Empty until the camera's first frame has arrived.
        if (!frame)
            continue;
        // The same number may come again, since this loop turns faster than the camera delivers;
        // only a step back is wrong.
        ASSERT_GE(frame->frameNumber, last);  // never an older frame after a newer one
        ASSERT_EQ(frame->image.size(), QSize(32, 24));
        last = frame->frameNumber;
        // Counts every frame taken, repeats included, and so may far exceed the number of frames
        // sent.
        ++taken;
    }
    EXPECT_GT(taken, 100);
    // Well below the 72 or so frames expected, so that a slow machine still passes, yet enough to
    // show that frames were replaced.
    EXPECT_GT(last, 10);
    // Stopped, the frame kept is the last one the camera sent.
    recorder.captureSession()->stopRunning();
    // Frames are numbered from 0, so the last of n is n - 1. This holds only if no frame is
    // delivered once stopRunning() has returned.
    EXPECT_EQ(recorder.retainLatestFrame()->frameNumber, source->framesSent() - 1);
    recorder.cleanup();
    // Cleanup lets go of the kept frame too, which stopping alone does not.
    EXPECT_FALSE(recorder.retainLatestFrame());
}

}  // namespace
