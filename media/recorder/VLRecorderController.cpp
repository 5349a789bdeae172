/*
 * Ties the recorder's view to the capture session of the current mode. setMode() is the hub: it
 * tears one session down, builds the next, then brings the buttons in line with the result. Once
 * setupNotificationsForMode() has run, player, device, window and resize changes reach the
 * handlers here until removeObservers() drops them together. Beside that, a clock timer feeds the
 * level meter, and a mutex guards the newest picture frame. The view is made on demand and may die
 * with its host's window first, so late callers test m_view before using outlets().
 */
#include "VLRecorderController.h"

#include "Alert.h"
#include "ImageButton.h"
#include "LocalizedString.h"
#include "UserDefaults.h"
#include "VLCaptureConnection.h"
#include "VLCaptureDeviceInput.h"
#include "VLCaptureFrameOutput.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLCaptureSession.h"
#include "VLEditableMovie.h"
#include "VLMovieSource.h"
#include "VLMovieView.h"
#include "VLQTKit.h"
#include "NotificationCenter.h"
#include "VLOverlayWindow.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderPreview.h"
#include "VLRecorderView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <cmath>

// These names are only labels collected in m_observed; the observing itself is done with Qt
// connections and event filters.
const QString VLRecorderController::MovieRateDidChange = QStringLiteral("MovieRateDidChange");
const QString VLRecorderController::MovieTimeDidChange = QStringLiteral("MovieTimeDidChange");
const QString VLRecorderController::TrimMenuWillPopUp = QStringLiteral("TrimMenuWillPopUp");
const QString VLRecorderController::DeviceWasConnected = QStringLiteral("DeviceWasConnected");
const QString VLRecorderController::DeviceWasDisconnected = QStringLiteral("DeviceWasDisconnected");
const QString VLRecorderController::WindowDidResize = QStringLiteral("WindowDidResize");
const QString VLRecorderController::WindowDidBecomeKey = QStringLiteral("WindowDidBecomeKey");
const QString VLRecorderController::WindowDidResignKey = QStringLiteral("WindowDidResignKey");

VLRecorderController::VLRecorderController(const QString &nibName, const VLMediaEnvironment &environment,
                                           QObject *parent)
    : QObject(parent), m_environment(environment), m_nibName(nibName)
{
    VLQTKit::initializeResources();
    // Each part is filled in on its own, so a caller may pass a clock and still get the standard
    // devices, or the reverse.
    if (!m_environment.clock || !m_environment.devices) {
        const VLMediaEnvironment standard = VLMediaEnvironment::standard();
        if (!m_environment.clock)
            m_environment.clock = standard.clock;
        if (!m_environment.devices)
            m_environment.devices = standard.devices;
    }
}

VLRecorderController::~VLRecorderController()
{
    // A countdown must not end in a controller that is gone.
    stopCountdown();
    m_movieTimer.reset();
    // m_view is a QPointer and reads null once the host has destroyed the view. The other branch
    // keeps to members because outlets() would build a new view in the middle of destruction.
    if (m_view) {
        cleanup();
    } else {
        // The host's window, and the view with it, went first: let the session go without a view.
        removeObservers();
        stopAudioMeterTimer();
        if (m_captureSession)
            m_captureSession->stopRunning();
        m_captureMovieFileOutput.reset();
        m_captureSession.reset();
    }
    NotificationCenter::defaultCenter().removeObserver(this);
    // A view that no host took is the controller's to free.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

QWidget *VLRecorderController::view()
{
    return recorderView();
}

VLRecorderView *VLRecorderController::recorderView()
{
    // The wiring belongs to one view and is done once, when that view is made. If a host destroys
    // the view, the next call finds null and makes and wires another, so a stored reference to
    // outlets() must not outlive the view.
    if (!m_view) {
        m_view = new VLRecorderView(m_environment.clock);
        const VLRecorderOutlets &o = m_view->outlets();
        o.movieView->player()->setAudioOutput(m_environment.speakers);
        connect(o.recordButton, &QAbstractButton::clicked, this, [this] { recordButtonAction(); });
        connect(o.settingsButton, &QAbstractButton::clicked, this, [this] { settingsButtonAction(); });
        // The choice travels as the integer in the action's data, so the menu's entries can be
        // rebuilt without connecting each one.
        connect(o.trimPopup->menu(), &QMenu::triggered, this,
                [this](QAction *action) { trimPopupAction(action->data().toInt()); });
        for (QToolButton *help : {o.videoCodecHelpButton, o.videoAudioCodecHelpButton, o.audioCodecHelpButton})
            connect(help, &QToolButton::clicked, this, [this, help] { openCodecHelpWindow(help->property("tag").toInt()); });
        connectSettingsControls();
    }
    return m_view;
}

const VLRecorderOutlets &VLRecorderController::outlets()
{
    return recorderView()->outlets();
}

QWidget *VLRecorderController::window()
{
    return recorderView()->window();
}

void VLRecorderController::setMode(int mode)
{
    // The old session is torn down while m_mode still names it, and m_mode changes before the new
    // one is built, so both steps see the mode they belong to. Setting mode 1 twice skips both
    // steps but still clears the content flag and emits contentDidChange().
    if (mode != m_mode) {
        switch (m_mode) {
        case MovieMode:
            cleanupVideoRecordingSession();
            break;
        case AudioMode:
            cleanupAudioRecordingSession();
            break;
        case PictureMode:
            cleanupPictureRecordingSession();
            break;
        default:
            break;
        }
        m_mode = mode;
        switch (mode) {
        case MovieMode:
            setupVideoRecordingSession();
            break;
        case AudioMode:
            setupAudioRecordingSession();
            break;
        case PictureMode:
            setupPictureRecordingSession();
            break;
        default:
            break;
        }
    }
    // cleanup() is setMode(NoMode), so without this test every teardown would overwrite the last
    // mode used.
    if (mode != NoMode)
        UserDefaults::standardUserDefaults().setInteger(mode, VLRecorderDefaults::Mode);
    m_hasContent = false;
    emit contentDidChange();
    // Comes last because the enabled states are read from the output, recording and settings panel
    // that the set-up above has or has not made.
    updateControls();
}

// What can be pressed: recording needs the mode's output (a device to record from), trimming a
// recording, the settings a mode.
void VLRecorderController::updateControls()
{
    if (!m_view)
        return;
    const VLRecorderOutlets &o = outlets();
    const bool canRecord = (m_mode == MovieMode || m_mode == AudioMode) ? m_captureMovieFileOutput != nullptr
                           : m_mode == PictureMode                    ? m_captureDecompressedVideoOutput != nullptr
                                                                       : false;
    o.recordButton->setEnabled(canRecord);
    o.trimPopup->setEnabled((m_mode == MovieMode || m_mode == AudioMode) && m_captureMovieFileOutput && m_movie);
    o.settingsButton->setEnabled(m_mode != NoMode && m_settingsView);
}

// ---- observers and the window

void VLRecorderController::setupNotificationsForMode(int mode)
{
    // Dropping the earlier registrations first keeps a repeated set-up from connecting the same
    // signals twice and running each handler twice.
    removeObservers();
    const VLRecorderOutlets &o = outlets();
    if (mode == MovieMode || mode == AudioMode) {
        VLMoviePlayer *player = o.movieView->player();
        // The player also plays audio mode's animation; only the recording's changes count.
        m_connections.append(connect(player, &VLMoviePlayer::rateDidChange, this, [this] {
            if (showsRecording())
                movieStartedOrStopped();
        }));
        m_connections.append(connect(player, &VLMoviePlayer::timeDidChange, this, [this] {
            if (showsRecording())
                refreshMovieTime();
        }));
        m_connections.append(connect(o.trimPopup->menu(), &QMenu::aboutToShow, this, [this] { updateTrimMenu(); }));
        m_observed << MovieRateDidChange << MovieTimeDidChange << TrimMenuWillPopUp;
    }
    VLCaptureDeviceProvider *devices = m_environment.devices;
    m_connections.append(connect(devices, &VLCaptureDeviceProvider::deviceWasConnected, this, [this] { refreshDevices(); }));
    m_connections.append(
        connect(devices, &VLCaptureDeviceProvider::deviceWasDisconnected, this, [this] { refreshDevices(); }));
    m_observed << DeviceWasConnected << DeviceWasDisconnected;
    // QWidget::window() answers the view itself while it has no parent, so running this before the
    // host has placed the view would watch the wrong widget for activation.
    m_observedWindow = window();
    m_observedWindow->installEventFilter(this);
    // The view follows its window's size, and the floating parts are placed by the view's: its
    // resize, which comes once the window's layout has placed it, stands for the window's.
    recorderView()->installEventFilter(this);
    m_filteredView = recorderView();
    m_observed << WindowDidResize << WindowDidBecomeKey << WindowDidResignKey;
}

void VLRecorderController::removeObservers()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    // Both pointers are guarded because the window or the view may already be destroyed. Calling
    // this with nothing registered does nothing, so teardown paths need not check first.
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
    if (m_view)
        m_view->removeEventFilter(this);
    // A raw pointer that is only compared, never dereferenced; clearing it keeps a later object at
    // the same address from being taken for the view.
    m_filteredView = nullptr;
    m_observedWindow = nullptr;
    m_observed.clear();
}

bool VLRecorderController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_observedWindow) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            windowDidBecomeKey();
            break;
        case QEvent::WindowDeactivate:
            windowDidResignKey();
            break;
        default:
            break;
        }
    }
    // Compared as a plain object: the view may be on its way out, no longer a VLRecorderView.
    if (watched == m_filteredView && event->type() == QEvent::Resize)
        windowDidResize();
    // The base class answers false, so the window and the view still handle their events after the
    // controller has looked at them.
    return QObject::eventFilter(watched, event);
}

void VLRecorderController::windowDidResignKey()
{
    // The picture changes even during a take; only the session's stop depends on m_isRecording,
    // since stopping it would cut the take off.
    showRecordButtonPictures(false);
    if (!m_isRecording && m_captureSession)
        m_captureSession->stopRunning();
}

void VLRecorderController::windowDidBecomeKey()
{
    showRecordButtonPictures(true);
    // The preview goes first and the meter second, so the meter is the last one brought forward.
    if (m_previewWindow)
        m_previewWindow->orderFront();
    if (m_audioMeterWindow)
        m_audioMeterWindow->orderFront();
    if (!m_isRecording && m_captureSession)
        m_captureSession->startRunning();
}

void VLRecorderController::showRecordButtonPictures(bool active)
{
    // The name is built from m_isRecording and m_mode, so callers must update those first. A
    // running take wins over the mode.
    QString base;
    if (m_isRecording)
        base = QStringLiteral("PauseButton");
    else if (m_mode == MovieMode)
        base = QStringLiteral("CamcorderButton");
    else if (m_mode == AudioMode)
        base = QStringLiteral("MicrophoneButton");
    else
        base = QStringLiteral("CameraButton");
    // Two picture names joined by a bar, where only the first depends on activity: movie mode
    // gives "CamcorderButton|CamcorderButton1" when active and "CamcorderButton0|CamcorderButton1"
    // when not.
    outlets().recordButton->setComponentImageString(base + (active ? QString() : QStringLiteral("0")) + QLatin1Char('|')
                                                    + base + QStringLiteral("1"));
}

// ---- the level meter

void VLRecorderController::startAudioMeterTimer()
{
    // The preference is read only here, so changing it does not by itself stop a timer that is
    // already running.
    if (UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::HideAudioMeter))
        return;
    if (!m_audioMeterTimer)
        m_audioMeterTimer = m_environment.clock->makeTimer();
    m_audioMeterTimer->start(AudioMeterRefreshMs, true, [this] { refreshAudioMeter(); });
}

void VLRecorderController::stopAudioMeterTimer()
{
    if (m_audioMeterTimer)
        m_audioMeterTimer->stop();
    // The timer object is dropped as well, and the next start makes a new one from the clock.
    m_audioMeterTimer.reset();
}

bool VLRecorderController::isAudioMeterTimerRunning() const
{
    return m_audioMeterTimer && m_audioMeterTimer->isActive();
}

void VLRecorderController::refreshAudioMeter()
{
    if (!m_view)
        return;  // the host's window went with the meter
    // Without an audio connection the list is empty and the level becomes 0, so the meter falls
    // back instead of freezing on its last value.
    const QList<float> levels = m_audioConnection ? m_audioConnection->averagePowerLevels() : QList<float>();
    outlets().audioMeterView->setCurrentLevel(audioLevel(levels));
}

float VLRecorderController::audioLevel(const QList<float> &decibels)
{
    // Also keeps the division below from dividing by zero.
    if (decibels.isEmpty())
        return 0.0f;
    double sum = 0;
    for (float level : decibels)
        sum += level;
    // The amplitude ratio of the channels' mean power.
    return float(std::pow(10.0, sum / decibels.size() * 0.05));
}

// ---- picture mode's newest frame

void VLRecorderController::captureOutputDidOutputVideoFrame(const VLVideoFramePtr &frame)
{
    // Starts out as the new frame, so the locked part is a single swap and the delivering thread
    // holds up the main thread only briefly.
    VLVideoFramePtr previous = frame;
    {
        QMutexLocker lock(&m_imageBufferLock);
        std::swap(m_imageBuffer, previous);
    }
    // `previous` now holds the replaced frame and is let go of here, outside the lock.
}

VLVideoFramePtr VLRecorderController::retainLatestFrame() const
{
    QMutexLocker lock(&m_imageBufferLock);
    // The return value is made before the locker is destroyed, so the copy is taken under the lock
    // and cannot collide with a swap on the delivering thread.
    return m_imageBuffer;
}

void VLRecorderController::showDeviceError(const QString &message)
{
    // The session simply goes on without the device.
    showErrorSheet(message);
}

void VLRecorderController::showErrorSheet(const QString &message)
{
    Alert alert;
    alert.messageText = message;
    alert.style = Alert::Critical;
    // The sheet's end does nothing.
    alert.beginSheet(window(), [](Alert::Answer) {});
}
