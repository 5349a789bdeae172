#pragma once
// The recorder of VLQTKit: records movies with sound, sound alone, or still pictures from the
// computer's cameras and microphones (or the fake ones of the media environment), in the view of the
// interface "Recorder" that a host puts into its window or sheet.
//
// Hosts, in order: make the controller; take view() and put it into the window; setMode(1, 2 or 3)
// (the view must be in its window by then: the window's activity is observed); later read
// hasContent(), isRecording(), movie(), stillImage(); at the end cleanup().
//
// Modes (0 none, 1 movie, 2 audio, 3 picture): setMode() tears the current mode's session down and
// builds the new one's, stores a mode other than 0 under "RecorderMode", and always clears
// hasContent(); the same mode again keeps its running session. Building a session:
//   movie:   the default camera (else the first); the default microphone unless the camera carries
//            its own sound; a file output with its video and sound connections; the level meter's
//            refresh (unless "RecorderHideAudioMeter"); a new empty recording shown in the movie view;
//            the observers; the time bar's take display; the trim pull-down; the session started.
//   audio:   the same with the default microphone (else the first) and no camera; the movie view
//            shows the recorder's own animation instead of the recording.
//   picture: the default camera (else the first), a frame output keeping the newest frame, the
//            picture view in the movie view's place, the time bar without digits, no trim pull-down.
// With no device for the mode the session stays empty (no output, recording, observers or time-bar
// set-up); the mode's settings panel and record-button pictures are set all the same. An output
// that cannot be added is an application-modal alert and ends the set-up at once. A device that
// cannot be opened, or whose input cannot be added, is a sheet on the view's window; the session goes
// on without it.
//
// Devices: refreshDevices() (also on every device plugged in or pulled out while a session exists)
// relists the cameras (Video, then Muxed) and microphones, deselects a selected device that is gone,
// and refills the mode's pop-ups: "None" first, then the devices' names, with the device in use
// selected again ("None" when none is). A camera that carries sound replaces the microphone.
//
// The window: when it stops being the active window the record button shows its inactive picture and,
// unless a take runs, the session stops (the live picture freezes on its last frame); when it becomes
// active again the active picture comes back and the session starts again.
//
// Picture mode's newest frame arrives on the delivering thread and is exchanged under the
// controller's lock; the frame it replaces is let go of after the lock is left. retainLatestFrame()
// takes the same lock. movie() keeps answering the last recording after cleanup() until the next
// movie or audio session makes a new one. Main thread only, except the frame exchange.
#include "VLCaptureDevice.h"
#include "VLClock.h"
#include "VLMediaEnvironment.h"
#include "VLRecorderDefaults.h"
#include "VLVideoFrame.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QComboBox;
class VLCaptureConnection;
class VLCaptureDeviceInput;
class VLCaptureFrameOutput;
class VLCaptureMovieFileOutput;
class VLCaptureSession;
class VLEditableMovie;
class VLMovieSource;
class VLRecorderView;
struct VLRecorderOutlets;


class VLRecorderController : public QObject
{
    Q_OBJECT
public:
    enum Mode { NoMode = 0, MovieMode = 1, AudioMode = 2, PictureMode = 3 };
    static constexpr int AudioMeterRefreshMs = 100;

    // What the controller observes while a session is set up, for hosts and tests to inspect.
    static const QString MovieRateDidChange;
    static const QString MovieTimeDidChange;
    static const QString TrimMenuWillPopUp;
    static const QString DeviceWasConnected;
    static const QString DeviceWasDisconnected;
    static const QString WindowDidResize;
    static const QString WindowDidBecomeKey;
    static const QString WindowDidResignKey;

    explicit VLRecorderController(const QString &nibName = QStringLiteral("Recorder"),
                                  const VLMediaEnvironment &environment = VLMediaEnvironment::current(),
                                  QObject *parent = nullptr);
    ~VLRecorderController() override;

    // The recorder's view, made on first use. Owned by the controller until a host gives it a parent.
    QWidget *view();
    VLRecorderView *recorderView();

    int mode() const { return m_mode; }
    bool hasContent() const { return m_hasContent; }
    std::shared_ptr<VLEditableMovie> movie() const { return m_movie; }
    QImage stillImage() const { return m_image; }
    bool isRecording() const { return m_isRecording; }

    void setMode(int mode);
    void cleanup() { setMode(NoMode); }

    void refreshDevices();
    void setSelectedVideoDevice(const VLCaptureDevice &device);
    void setSelectedAudioDevice(const VLCaptureDevice &device);
    VLCaptureDevice selectedVideoDevice() const;
    VLCaptureDevice selectedAudioDevice() const;
    bool selectedVideoDeviceProvidesAudio() const;

    void setupVideoRecordingSession();
    void setupAudioRecordingSession();
    void setupPictureRecordingSession();
    void cleanupVideoRecordingSession();
    void cleanupAudioRecordingSession();
    void cleanupPictureRecordingSession();
    void setupNotificationsForMode(int mode);

    void windowDidBecomeKey();
    void windowDidResignKey();
    void windowDidResize();
    void refreshAudioMeter();

    // The frame output's delegate: on the delivering thread, for every frame of picture mode.
    void captureOutputDidOutputVideoFrame(const VLVideoFramePtr &frame);
    // The newest frame, taken under the controller's lock; null before any.
    VLVideoFramePtr retainLatestFrame() const;

    // The session's parts, for hosts that show them and for tests.
    VLCaptureSession *captureSession() const { return m_captureSession.get(); }
    VLCaptureMovieFileOutput *captureMovieFileOutput() const { return m_captureMovieFileOutput.get(); }
    VLCaptureFrameOutput *captureDecompressedVideoOutput() const { return m_captureDecompressedVideoOutput.get(); }
    std::shared_ptr<VLCaptureConnection> videoConnection() const { return m_videoConnection; }
    std::shared_ptr<VLCaptureConnection> audioConnection() const { return m_audioConnection; }
    QList<VLCaptureDevice> videoDevices() const { return m_videoDevices; }
    QList<VLCaptureDevice> audioDevices() const { return m_audioDevices; }
    std::shared_ptr<VLMovieSource> screensaver() const { return m_screensaver; }
    QWidget *settingsView() const { return m_settingsView; }
    QStringList observedNotifications() const { return m_observed; }
    bool isAudioMeterTimerRunning() const;
    bool firstRecording() const { return m_firstRecording; }
    const VLMediaEnvironment &environment() const { return m_environment; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VLMediaEnvironment m_environment;
    QString m_nibName;
    QPointer<VLRecorderView> m_view;
    QWidget *m_settingsView = nullptr;

    std::unique_ptr<VLCaptureSession> m_captureSession;
    std::shared_ptr<VLCaptureMovieFileOutput> m_captureMovieFileOutput;
    std::shared_ptr<VLCaptureConnection> m_videoConnection;
    std::shared_ptr<VLCaptureConnection> m_audioConnection;
    std::shared_ptr<VLCaptureDeviceInput> m_captureVideoDeviceInput;
    std::shared_ptr<VLCaptureDeviceInput> m_captureAudioDeviceInput;
    std::shared_ptr<VLCaptureFrameOutput> m_captureDecompressedVideoOutput;
    // The newest frame of picture mode; the one place a second thread touches the controller.
    mutable QMutex m_imageBufferLock;
    VLVideoFramePtr m_imageBuffer;
    QList<VLCaptureDevice> m_videoDevices;
    QList<VLCaptureDevice> m_audioDevices;
    std::shared_ptr<VLEditableMovie> m_movie;
    std::shared_ptr<VLMovieSource> m_screensaver;
    QImage m_image;
    std::unique_ptr<VLClock::Timer> m_audioMeterTimer;
    bool m_isRecording = false;
    bool m_firstRecording = false;
    int m_mode = NoMode;
    bool m_hasContent = false;

    // What setupNotificationsForMode() registered; every teardown drops all of it.
    QStringList m_observed;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QWidget> m_observedWindow;

    const VLRecorderOutlets &outlets();
    QWidget *window();
    void removeObservers();
    void showRecordButtonPictures(bool active);
    void showLiveViews();
    void startAudioMeterTimer();
    void stopAudioMeterTimer();
    void showDeviceError(const QString &message);
    QComboBox *cameraPopup();
    QComboBox *microphonePopup();
    void refillPopup(QComboBox *popup, const QList<VLCaptureDevice> &devices);
    void selectInPopup(QComboBox *popup, const QList<VLCaptureDevice> &devices, const VLCaptureDevice &device);
    VLCaptureDevice chosenDevice(VLMediaType type, const QList<VLCaptureDevice> &devices) const;
};
