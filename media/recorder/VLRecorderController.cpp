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
#include "VLRecorderAudioMeter.h"
#include "VLRecorderPreview.h"
#include "VLRecorderView.h"

#include <QEvent>
#include <QMenu>
#include <QToolButton>
#include <QMutexLocker>

#include <cmath>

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
    if (m_view) {
        cleanup();
    } else {
        // The host's window, and the view with it, went first: let the session go without a view.
        removeObservers();
        stopAudioMeterTimer();
        if (m_captureSession)
            m_captureSession->stopRunning();
        m_captureSession.reset();
    }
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
    if (!m_view)
        m_view = new VLRecorderView(m_environment.clock);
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
        showLiveViews();
    }
    if (mode != NoMode)
        UserDefaults::standardUserDefaults().setInteger(mode, VLRecorderDefaults::Mode);
    m_hasContent = false;
}

// ---- observers and the window

void VLRecorderController::setupNotificationsForMode(int mode)
{
    removeObservers();
    const VLRecorderOutlets &o = outlets();
    if (mode == MovieMode || mode == AudioMode) {
        VLMoviePlayer *player = o.movieView->player();
        // What playback and the trim menu do with these comes with them; while no recording plays
        // or can be trimmed there is nothing to show.
        m_connections.append(connect(player, &VLMoviePlayer::rateDidChange, this, [] {}));
        m_connections.append(connect(player, &VLMoviePlayer::timeDidChange, this, [] {}));
        m_connections.append(connect(o.trimPopup->menu(), &QMenu::aboutToShow, this, [] {}));
        m_observed << MovieRateDidChange << MovieTimeDidChange << TrimMenuWillPopUp;
    }
    VLCaptureDeviceProvider *devices = m_environment.devices;
    m_connections.append(connect(devices, &VLCaptureDeviceProvider::deviceWasConnected, this, [this] { refreshDevices(); }));
    m_connections.append(
        connect(devices, &VLCaptureDeviceProvider::deviceWasDisconnected, this, [this] { refreshDevices(); }));
    m_observed << DeviceWasConnected << DeviceWasDisconnected;
    m_observedWindow = window();
    m_observedWindow->installEventFilter(this);
    m_observed << WindowDidResize << WindowDidBecomeKey << WindowDidResignKey;
}

void VLRecorderController::removeObservers()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_observedWindow)
        m_observedWindow->removeEventFilter(this);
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
        case QEvent::Resize:
            windowDidResize();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void VLRecorderController::windowDidResignKey()
{
    showRecordButtonPictures(false);
    if (!m_isRecording && m_captureSession)
        m_captureSession->stopRunning();
}

void VLRecorderController::windowDidBecomeKey()
{
    showRecordButtonPictures(true);
    // The live picture and the meter are parts of the recorder's view here, so they come to the front
    // with the window itself.
    if (!m_isRecording && m_captureSession)
        m_captureSession->startRunning();
}

void VLRecorderController::windowDidResize()
{
    // The live picture and the meter are laid out by the recorder's view as the window resizes; the
    // floating windows that would have to follow the window are not made.
}

void VLRecorderController::showRecordButtonPictures(bool active)
{
    QString base;
    if (m_isRecording)
        base = QStringLiteral("PauseButton");
    else if (m_mode == MovieMode)
        base = QStringLiteral("CamcorderButton");
    else if (m_mode == AudioMode)
        base = QStringLiteral("MicrophoneButton");
    else
        base = QStringLiteral("CameraButton");
    outlets().recordButton->setComponentImageString(base + (active ? QString() : QStringLiteral("0")) + QLatin1Char('|')
                                                    + base + QStringLiteral("1"));
}

// The live picture and the level meter, shown in the recorder's view for the modes that have them:
// the picture in movie and picture mode, the meter in movie and audio mode when the session carries
// sound and the meter is not turned off.
void VLRecorderController::showLiveViews()
{
    const VLRecorderOutlets &o = outlets();
    const bool picture = m_mode == MovieMode || m_mode == PictureMode;
    if (picture) {
        o.previewView->qtCaptureView()->setCaptureSession(m_captureSession.get());
        o.previewView->setDrawBorder(false);
        o.previewView->raise();
    }
    o.previewView->setVisible(picture);
    const bool meter = (m_mode == MovieMode || m_mode == AudioMode) && m_audioConnection
                       && !UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::HideAudioMeter);
    if (meter)
        o.audioMeterView->raise();
    o.audioMeterView->setVisible(meter);
}

// ---- the level meter

void VLRecorderController::startAudioMeterTimer()
{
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
    const QList<float> levels = m_audioConnection ? m_audioConnection->averagePowerLevels() : QList<float>();
    float level = 0.0f;
    if (!levels.isEmpty()) {
        double sum = 0;
        for (float decibels : levels)
            sum += decibels;
        // The amplitude ratio of the channels' mean power.
        level = float(std::pow(10.0, sum / levels.size() * 0.05));
    }
    outlets().audioMeterView->setCurrentLevel(level);
}

// ---- picture mode's newest frame

void VLRecorderController::captureOutputDidOutputVideoFrame(const VLVideoFramePtr &frame)
{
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
    return m_imageBuffer;
}

void VLRecorderController::showDeviceError(const QString &message)
{
    Alert alert;
    alert.messageText = message;
    alert.style = Alert::Critical;
    // The sheet's end does nothing: the session simply goes on without the device.
    alert.beginSheet(window(), [](Alert::Answer) {});
}
