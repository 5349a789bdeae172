#pragma once
// The recorder of VLQTKit: records movies with sound, sound alone, or still pictures from the
// computer's cameras and microphones (or the fake ones of the media environment), in the view of the
// interface "Recorder" that a host puts into its window or sheet.
//
// Hosts, in order: make the controller; take view() and put it into the window; setMode(1, 2 or 3)
// (the view must be in its window by then: the window's activity is observed); setupChildWindows();
// later read hasContent(), isRecording(), movie(), stillImage(), or have the recording written with
// getDefaultFileName() and writeToFile(); stopRecordingAndNotifyWhenReady() when closing during a
// take; at the end removeChildWindows() and cleanup().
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
//
// Recording (VLRecorderControllerRecording.cpp). The record button starts and stops takes in movie
// and audio mode and takes a picture in picture mode. Unless "RecorderSkip321Countdown" is set, a
// press first counts down on the clock's 0.1 s ticks: "bell 2" and light 3 at once, light 2 with a
// bell at 0.75 s, light 1 with a bell at 1.5 s, the mode's icon lit and the start sound at 2.25 s, and
// 0.3 s later the start, performed on the next pass of the event loop; skipped, the start sound plays
// at the press and the start follows 0.3 s later. A press during either wait cancels the start; a
// press while a take runs stops it at once. Each take goes to a new file in the user's private folder
// of takes and, once written, is appended to the recording (it replaces a still empty one). The
// shutter turns the newest frame into the picture; a press before any frame came takes nothing and
// does not count as content. The record button is enabled only while the mode's session has its
// output (a device to record from).
//
// "RecordingIsReady" (object: the controller) comes after every take once a host asked for it with
// stopRecordingAndNotifyWhenReady(), also when the take failed: its user info says so under
// "RecordingFailed" (YES or NO), so a host that waits for it is never left waiting. Asked while no
// take is being written, it comes on the next pass of the event loop.
//
// Trimming and playback (VLRecorderControllerTrimming.cpp): the trim pull-down is rebuilt each time
// before it opens ("Delete Entire Clip", the segments before and after the position, the last two
// offered only away from the start and the end); a choice asks first unless
// "RecorderSuppressTrimClipPrompt" is set, which the prompt's check box sets only when the choice is
// confirmed. Cuts are final. While the recording plays, the time bar shows its position and length.
// setMovie() replaces the recording by a copy of a movie, which is then the one observed.
//
// Export (VLRecorderControllerExport.cpp): getDefaultFileName() and writeToFile() by the table of
// VLRecorderExportFormat; movies through FFmpeg (VLMovieExporter), pictures through QImageWriter, each
// into a temporary file beside the target that replaces it only when complete. A failure shows "The
// file could not be saved." on the view's window and answers false. Hiding the extension does
// nothing: Linux files have no such attribute.
//
// Settings (VLRecorderControllerSettings.cpp): the settings button shows the mode's panel below the
// strip, growing the host window downward by the panel's height, and hides it again, shrinking it
// back; the panel's controls store their preferences at once and apply them to the running session.
// Check boxes are the inverse of their "Skip" and "Hide" preferences. The JPEG slider shows the
// stored quality.
//
// Preview and meter (VLRecorderControllerChildWindows.cpp): after setMode() a host calls
// setupChildWindows(), which puts the live preview (movie and picture mode) and the level meter
// (movie and audio mode, with sound and the meter not turned off) into overlay windows over the view
// (VLOverlayWindow: overlays rather than windows of their own, which Wayland would not let us place).
// The preview is big (the display area) or small (130 × 100 in the top-left corner); a take grows it,
// a stop, a picture or a new recording shrinks it, a click in it toggles. Both follow the view's size,
// except while the settings panel is being shown or hidden. See VLRecorderGeometry for the places.
#include "MediaTime.h"
#include "VLCaptureDevice.h"
#include "VLClock.h"
#include "VLFrameAnimation.h"
#include "VLMediaEnvironment.h"
#include "VLOverlayWindow.h"
#include "VLRecorderDefaults.h"
#include "VLRecorderTimeBar.h"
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
    static constexpr int CountdownTickMs = 100;
    static constexpr int MovieRefreshMs = 100;
    static constexpr qint64 CountdownStepUs = 750000;
    static constexpr qint64 CountdownStartUs = 300000;

    static const QString RecordingIsReady;      // "RecordingIsReady"
    static const QString RecordingFailedKey;    // "RecordingFailed", YES or NO
    // The framework's sounds.
    static const QString BellSound;             // "bell 2", played at 0.1
    static const QString ShutterSound;          // "ShutterSound"
    static const QString RecordingSound;        // "RecordingSound"
    static constexpr float BellVolume = 0.1f;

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
    // The meter's level for the channels' mean power in decibels: 10^(mean × 0.05); 0 without channels.
    static float audioLevel(const QList<float> &decibels);

    // The frame output's delegate: on the delivering thread, for every frame of picture mode.
    void captureOutputDidOutputVideoFrame(const VLVideoFramePtr &frame);
    // The newest frame, taken under the controller's lock; null before any.
    VLVideoFramePtr retainLatestFrame() const;

    // ---- recording, countdown and takes
    void recordButtonAction();
    void countdownTimerFired();
    void processRecordButton();
    void stopRecordingAndNotifyWhenReady();
    // The file output's news of a finished take (error empty: written).
    void captureOutputDidFinishRecording(const QString &path, const QString &error);
    void processCaptureFileAtURL(const QString &path);
    void refreshRecordedTime();
    // Six digits (tens and units of hours, minutes, seconds) from the time's text form.
    static void loadDigits(VLRecorderTimeBar::Digits &digits, const MediaTime &time);
    bool isCountingDown() const;
    int countdownIndex() const { return m_countdownIndex; }
    bool isStartPending() const { return m_startPending; }
    bool isMovieTimerRunning() const;

    // ---- trimming and playback
    void updateTrimMenu();
    void trimPopupAction(int index);
    void trimPromptDidEnd(int index, bool confirmed, bool suppress);
    void deleteAll();
    void trimToBeginning();
    void trimToEnd();
    bool validateMenuItem(int index) const;
    static QString readableStringFromTime(const MediaTime &time);
    void movieStartedOrStopped();
    void refreshMovieTime();
    void setMovie(const std::shared_ptr<VLEditableMovie> &movie);

    // ---- export
    void getDefaultFileName(QString *name, QString *extension) const;
    bool writeToFile(const QString &path, bool hideExtension, QWidget *windowForProgressSheet);

    // ---- codec settings and the settings panel
    void applyVideoCodecSetting();
    void applyVideoAudioCodecSetting();
    void applyAudioCodecSetting();
    void settingsAction(QObject *sender);
    void settingsButtonAction();
    void openCodecHelpWindow(int tag);
    bool settingsShowing() const { return m_settingsShowing; }
    bool togglingSettings() const { return m_togglingSettings; }
    // The host window's growing or shrinking for the panel, while it runs.
    VLFrameAnimation *windowFrameAnimation() const { return m_windowAnimation; }

    // ---- preview and meter windows
    void setupChildWindows();
    void removeChildWindows();
    void createPreviewWindow();
    void createAudioMeterWindow();
    void growPreviewWindow();
    void shrinkPreviewWindow();
    void showAudioMeterWindow();
    void hideAudioMeterWindow();
    void mouseDownInPreviewView();
    VLOverlayWindow *previewWindow() const { return m_previewWindow; }
    VLOverlayWindow *audioMeterWindow() const { return m_audioMeterWindow; }
    bool previewWindowIsBig() const { return m_previewWindowIsBig; }
    // The strip below the display that the big preview leaves free: kPreviewBottomMargin, and the
    // settings panel while it is shown.
    double bottomMargin();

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

signals:
    // The recording or the picture changed: a take began or ended, a picture was taken, a cut was
    // made, the mode changed. Hosts re-check hasContent() and treat what they delivered as stale.
    void contentDidChange();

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
    // What the movie view plays when it shows the recording.
    std::shared_ptr<VLMovieSource> m_recordingSource;
    std::shared_ptr<VLMovieSource> m_screensaver;
    QImage m_image;
    std::unique_ptr<VLClock::Timer> m_audioMeterTimer;
    std::unique_ptr<VLClock::Timer> m_movieTimer;
    std::unique_ptr<VLClock::Timer> m_countdownTimer;
    QPointer<VLOverlayWindow> m_previewWindow;
    QPointer<VLOverlayWindow> m_audioMeterWindow;
    QPointer<VLFrameAnimation> m_windowAnimation;
    QPointer<QWidget> m_windowAnimationTarget;
    bool m_isRecording = false;
    bool m_previewWindowIsBig = false;
    bool m_firstRecording = false;
    int m_mode = NoMode;
    bool m_hasContent = false;
    bool m_settingsShowing = false;
    bool m_togglingSettings = false;
    bool m_sendRecordingReadyNotification = false;
    int m_countdownIndex = 0;
    qint64 m_prevCountdownTimeUs = 0;
    bool m_outputFileProcessed = false;
    // The countdown has ended and its start waits for the next pass of the event loop.
    bool m_startPending = false;
    // Bumped by every countdown and teardown, so a start posted before either does nothing.
    quint64 m_startGeneration = 0;
    // The take being written and its file; a press while it is written stops it.
    QString m_takePath;

    // What setupNotificationsForMode() registered; every teardown drops all of it.
    QStringList m_observed;
    QList<QMetaObject::Connection> m_connections;
    QPointer<QWidget> m_observedWindow;
    const QObject *m_filteredView = nullptr;

    const VLRecorderOutlets &outlets();
    QWidget *window();
    void removeObservers();
    void showRecordButtonPictures(bool active);
    void startAudioMeterTimer();
    void stopAudioMeterTimer();
    void showDeviceError(const QString &message);
    QComboBox *cameraPopup();
    QComboBox *microphonePopup();
    void refillPopup(QComboBox *popup, const QList<VLCaptureDevice> &devices);
    void selectInPopup(QComboBox *popup, const QList<VLCaptureDevice> &devices, const VLCaptureDevice &device);
    VLCaptureDevice chosenDevice(VLMediaType type, const QList<VLCaptureDevice> &devices) const;
    // Points the held connections at the file output's current ones (a new device makes new ones).
    void refreshConnections();
    void updateControls();

    // recording
    int countdownIconMode() const;
    void playSound(const QString &name, float volume = 1.0f);
    void stopCountdown();
    bool startTake();
    void stopTake();
    void takePicture();
    void finishTake(bool failed);
    void postRecordingIsReady(bool failed);
    void stopMovieTimer();
    void showIdleRecordButton();

    // trimming
    void showTrimPrompt(int index);
    void afterEdit(const MediaTime &position);
    MediaTime currentTime() const;
    MediaTime movieDuration() const;
    bool showsRecording() const;
    void showRecordingInMovieView();

    // settings
    void loadSettingsControls();
    void connectSettingsControls();
    void setWindowHeight(int height, std::function<void()> done);
    void finishToggling();

    // child windows
    QRectF viewBounds();
    QRect bigPreviewRect();
    QRect smallPreviewRect();
    QRect audioMeterRect();
    void closeChildWindow(QPointer<VLOverlayWindow> &window);

    void showErrorSheet(const QString &message);
};
