// VLRecorderController: the record button, the countdown, takes and the shutter.
#include "VLRecorderController.h"

#include "ImageButton.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "PrivateTemporaryFolder.h"
#include "UserDefaults.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLEditableMovie.h"
#include "VLMovieView.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderImageView.h"
#include "VLRecorderView.h"
#include "VLSoundPlayer.h"

#include <QFile>
#include <QMetaObject>
#include <QTimer>

#include <chrono>

const QString VLRecorderController::RecordingIsReady = QStringLiteral("RecordingIsReady");
const QString VLRecorderController::RecordingFailedKey = QStringLiteral("RecordingFailed");
const QString VLRecorderController::BellSound = QStringLiteral("bell 2");
const QString VLRecorderController::ShutterSound = QStringLiteral("ShutterSound");
const QString VLRecorderController::RecordingSound = QStringLiteral("RecordingSound");

namespace {

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

// A take's name: the seconds since the start of 2001 with six decimals, as the platform's clock
// counts them; the folder makes it unique.
QString takeBaseName()
{
    using namespace std::chrono;
    constexpr qint64 ReferenceDateUnixSeconds = 978307200;
    const qint64 micro = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return QString::asprintf("%.6f", double(micro) / 1e6 - double(ReferenceDateUnixSeconds));
}

}  // namespace

int VLRecorderController::countdownIconMode() const
{
    return m_mode == AudioMode ? AudioMode : (m_mode == PictureMode ? PictureMode : MovieMode);
}

void VLRecorderController::playSound(const QString &name, float volume)
{
    if (m_environment.sounds)
        m_environment.sounds->playSound(name, volume);
}

bool VLRecorderController::isCountingDown() const
{
    return m_countdownTimer && m_countdownTimer->isActive();
}

bool VLRecorderController::isMovieTimerRunning() const
{
    return m_movieTimer && m_movieTimer->isActive();
}

void VLRecorderController::stopMovieTimer()
{
    if (m_movieTimer)
        m_movieTimer->stop();
}

void VLRecorderController::stopCountdown()
{
    const bool wasRunning = isCountingDown() || m_startPending;
    if (m_countdownTimer)
        m_countdownTimer->stop();
    m_startPending = false;
    ++m_startGeneration;
    if (wasRunning && m_view)
        outlets().timeBar->setDrawRedBar(false, false, false, false, 0, 0);
}

void VLRecorderController::recordButtonAction()
{
    const VLRecorderOutlets &o = outlets();
    o.timeBar->setStatusIcon(VLRecorderTimeBar::NoIcon);
    if (m_isRecording) {
        processRecordButton();
        return;
    }
    // One countdown at a time: a press while one runs, or while its start is still to come, cancels
    // the start, with the countdown shown or skipped alike.
    if (isCountingDown() || m_startPending) {
        stopCountdown();
        return;
    }
    const int k = countdownIconMode();
    if (!UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::Skip321Countdown)) {
        if (m_mode == MovieMode || m_mode == AudioMode || m_mode == PictureMode)
            o.timeBar->setDrawRedBar(true, false, false, true, 0, k);
        playSound(BellSound, BellVolume);
        m_countdownIndex = 3;
        o.timeBar->setDrawRedBar(true, false, false, true, 0, k);
    } else {
        playSound(m_mode == PictureMode ? ShutterSound : RecordingSound);
        m_countdownIndex = 0;
    }
    m_prevCountdownTimeUs = m_environment.clock->nowUs();
    if (!m_countdownTimer)
        m_countdownTimer = m_environment.clock->makeTimer();
    m_countdownTimer->start(CountdownTickMs, true, [this] { countdownTimerFired(); });
}

void VLRecorderController::countdownTimerFired()
{
    const qint64 now = m_environment.clock->nowUs();
    const bool due = now >= m_prevCountdownTimeUs + CountdownStepUs
                     || (m_countdownIndex == 0 && now >= m_prevCountdownTimeUs + CountdownStartUs);
    if (!due)
        return;
    m_prevCountdownTimeUs = now;
    VLRecorderTimeBar *timeBar = outlets().timeBar;
    const int k = countdownIconMode();
    switch (m_countdownIndex) {
    case 3:
        playSound(BellSound, BellVolume);
        timeBar->setDrawRedBar(true, false, true, false, 0, k);
        break;
    case 2:
        playSound(BellSound, BellVolume);
        timeBar->setDrawRedBar(true, true, false, false, 0, k);
        break;
    case 1:
        timeBar->setDrawRedBar(true, false, false, false, k, 0);
        playSound(m_mode == PictureMode ? ShutterSound : RecordingSound);
        break;
    default: {
        timeBar->setDrawRedBar(false, false, false, false, 0, 0);
        // Stopped, not destroyed: this runs inside the timer's own action.
        m_countdownTimer->stop();
        // The start runs after this tick has returned, unless a press or a teardown comes first.
        m_startPending = true;
        const quint64 generation = ++m_startGeneration;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (!m_startPending || generation != m_startGeneration)
                    return;
                m_startPending = false;
                processRecordButton();
            },
            Qt::QueuedConnection);
        break;
    }
    }
    --m_countdownIndex;
}

void VLRecorderController::processRecordButton()
{
    if (m_mode == MovieMode || m_mode == AudioMode) {
        if (!m_isRecording) {
            if (!startTake())
                return;
        } else {
            stopTake();
        }
        m_hasContent = true;
        emit contentDidChange();
    } else if (m_mode == PictureMode) {
        takePicture();
    }
}

bool VLRecorderController::startTake()
{
    const VLRecorderOutlets &o = outlets();
    if (!m_captureMovieFileOutput)
        return false;
    QString error;
    const QString folder = m_environment.takesFolderPath(&error);
    const QString path = folder.isEmpty() ? QString()
                                          : PrivateTemporaryFolder::createFile(folder, takeBaseName(),
                                                                               QStringLiteral("mov"), &error);
    if (path.isEmpty()) {
        showErrorSheet(text("The recording could not be started.") + QLatin1Char(' ') + error);
        return false;
    }
    // Before the first stop only the take's time shows, without its title; later the total as well.
    o.timeBar->setHideGroup0(false, m_firstRecording, m_firstRecording);
    o.timeBar->setStatusIcon(m_mode == MovieMode ? VLRecorderTimeBar::RecordIcon : VLRecorderTimeBar::MicrophoneIcon);
    o.timeBar->setPlayingMovie(false);
    m_isRecording = true;
    showRecordButtonPictures(window()->isActiveWindow());
    if (m_mode == MovieMode)
        growPreviewWindow();
    showAudioMeterWindow();
    // One refresh timer: playback's gives way to the take's. The recording stops playing too, so its
    // sound does not go into the new take.
    stopMovieTimer();
    if (showsRecording())
        o.movieView->player()->stop();
    m_captureMovieFileOutput->recordToOutputFile(path);
    m_takePath = path;
    m_outputFileProcessed = false;
    if (!m_movieTimer)
        m_movieTimer = m_environment.clock->makeTimer();
    m_movieTimer->start(MovieRefreshMs, true, [this] { refreshRecordedTime(); });
    if (m_mode == AudioMode) {
        o.movieView->setControllerVisible(false);
        if (m_screensaver) {
            o.movieView->setMovie(m_screensaver);
            o.movieView->player()->play();
        }
    }
    o.audioMeterView->hideMeter(false);
    o.audioMeterView->show();
    return true;
}

void VLRecorderController::stopTake()
{
    const VLRecorderOutlets &o = outlets();
    m_firstRecording = false;
    o.timeBar->setStatusIcon(VLRecorderTimeBar::PauseIcon);
    o.timeBar->setPlayingMovie(true);
    hideAudioMeterWindow();
    if (m_mode == MovieMode)
        shrinkPreviewWindow();
    stopMovieTimer();
    o.audioMeterView->hideMeter(true);
    o.audioMeterView->hide();
    o.movieView->setControllerVisible(true);
    if (m_mode == AudioMode) {
        o.movieView->player()->stop();
        showRecordingInMovieView();
    }
    if (m_captureMovieFileOutput && m_captureMovieFileOutput->isRecording()) {
        // The output reports the finished file (captureOutputDidFinishRecording).
        m_captureMovieFileOutput->recordToOutputFile(QString());
    } else if (!m_captureMovieFileOutput || m_captureMovieFileOutput->takesBeingFinished() == 0) {
        // Nothing is being written that could still report.
        finishTake(true);
    }
}

void VLRecorderController::takePicture()
{
    const VLVideoFramePtr frame = retainLatestFrame();
    // A press before the camera sent anything takes no picture, and so does not count as content.
    if (!frame || frame->image.isNull())
        return;
    m_image = frame->image;
    outlets().imageView->setImage(m_image);
    shrinkPreviewWindow();
    m_hasContent = true;
    emit contentDidChange();
}

void VLRecorderController::captureOutputDidFinishRecording(const QString &path, const QString &error)
{
    if (!error.isEmpty()) {
        // The writer removed what it had written; the empty file made for the take is ours to remove.
        QFile::remove(path);
        m_outputFileProcessed = true;
        showErrorSheet(error);
        finishTake(true);
        return;
    }
    processCaptureFileAtURL(path);
}

void VLRecorderController::processCaptureFileAtURL(const QString &path)
{
    m_outputFileProcessed = true;
    QString error;
    const std::shared_ptr<VLEditableMovie> take = VLEditableMovie::movieWithFile(path, &error);
    if (!take) {
        showErrorSheet(error);
        finishTake(true);
        return;
    }
    if (!m_movie)
        m_movie = std::make_shared<VLEditableMovie>();
    m_movie->appendSelection(*take, {MediaTime::zero(take->timeScale()), take->duration()});
    if (m_movie->duration().timeValue == 0)
        setMovie(take);
    outlets().movieView->movieDidChange();
    if (m_audioMeterWindow)
        refreshMovieTime();
    finishTake(false);
}

void VLRecorderController::finishTake(bool failed)
{
    m_isRecording = false;
    m_takePath.clear();
    showRecordButtonPictures(window()->isActiveWindow());
    updateControls();
    if (m_sendRecordingReadyNotification)
        postRecordingIsReady(failed);
}

void VLRecorderController::postRecordingIsReady(bool failed)
{
    NotificationCenter::defaultCenter().postNotification(RecordingIsReady, this, {{RecordingFailedKey, failed}});
}

void VLRecorderController::stopRecordingAndNotifyWhenReady()
{
    m_sendRecordingReadyNotification = true;
    if (m_captureMovieFileOutput && m_captureMovieFileOutput->isRecording()) {
        m_captureMovieFileOutput->recordToOutputFile(QString());
        return;
    }
    if (m_captureMovieFileOutput && m_captureMovieFileOutput->takesBeingFinished() > 0)
        return;  // the take being completed reports
    // Nothing is being written, so nothing would report: say so on the next pass. A take that was
    // started without anything to write to has failed.
    const bool failed = m_isRecording;
    if (m_isRecording) {
        m_isRecording = false;
        m_takePath.clear();
        if (m_view)
            showRecordButtonPictures(window()->isActiveWindow());
    }
    QTimer::singleShot(0, this, [this, failed] { postRecordingIsReady(failed); });
}

void VLRecorderController::refreshRecordedTime()
{
    const MediaTime take = m_captureMovieFileOutput ? m_captureMovieFileOutput->recordedDuration() : MediaTime::zero();
    const MediaTime recorded = m_movie ? m_movie->duration() : MediaTime::zero();
    VLRecorderTimeBar::Digits current{};
    VLRecorderTimeBar::Digits total{};
    loadDigits(current, take);
    loadDigits(total, recorded + take);
    outlets().timeBar->setDigits(current, 0);
    outlets().timeBar->setDigits(total, 1);
}

void VLRecorderController::loadDigits(VLRecorderTimeBar::Digits &digits, const MediaTime &time)
{
    // "D:HH:MM:SS.ff/scale": the day is skipped, the first two characters of each later field are
    // two digits.
    const QStringList fields = mediaTimeText(time).split(QLatin1Char(':'));
    size_t written = 0;
    for (qsizetype i = 1; i < fields.size() && written < digits.size(); ++i) {
        const QString &field = fields.at(i);
        for (qsizetype c = 0; c < 2 && written < digits.size(); ++c)
            digits[written++] = c < field.size() ? field.at(c).digitValue() : -1;
    }
}
