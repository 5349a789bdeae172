// VLRecorderController: the trim pull-down, its prompt and edits, playback on the time bar, and
// replacing the recording.
#include "VLRecorderController.h"

#include "Alert.h"
#include "LocalizedString.h"
#include "UserDefaults.h"
#include "VLEditableMovie.h"
#include "VLEditableMovieSource.h"
#include "VLMovieView.h"
#include "VLRecorderView.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {

QString text(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("AV Recorder"));
}

// A format's "%@" places filled in order.
QString filled(QString format, const QStringList &values)
{
    // Each value replaces the first place still open, so values go in from left to right. Surplus
    // values are ignored and surplus places stay in the text.
    for (const QString &value : values) {
        const qsizetype at = format.indexOf(QStringLiteral("%@"));
        if (at < 0)
            break;
        format.replace(at, 2, value);
    }
    return format;
}

// The numbers are the menu actions' data and, less one, the index into titles, so they have to run
// from 1 to 3 without a gap.
enum TrimChoice { DeleteEntireClip = 1, TrimBeginning = 2, TrimEnd = 3 };

}  // namespace

// True while the movie view holds the source made by showRecordingInMovieView(), and false for the
// animation of audio mode. The source itself is tested too, so that two null pointers do not count
// as a match.
bool VLRecorderController::showsRecording() const
{
    return m_view && m_recordingSource && m_view->outlets().movieView->movie() == m_recordingSource;
}

// The source wraps the m_movie of this moment, so this has to be called again when m_movie is
// replaced by another object.
void VLRecorderController::showRecordingInMovieView()
{
    m_recordingSource = std::make_shared<VLEditableMovieSource>(m_movie);
    outlets().movieView->setMovie(m_recordingSource);
}

// Zero when something else is in the view, so the animation's position is not taken for a place in
// the recording.
MediaTime VLRecorderController::currentTime() const
{
    return showsRecording() ? m_view->outlets().movieView->player()->currentTime() : MediaTime::zero();
}

MediaTime VLRecorderController::movieDuration() const
{
    return m_movie ? m_movie->duration() : MediaTime::zero();
}

// Built anew on each call, because the titles and the enabled state depend on the position. At 4 s
// of a 10 s clip the cuts read "Segment from 0:00 to Selection (0:04)" and "Segment from Selection
// (0:04) to 0:10".
void VLRecorderController::updateTrimMenu()
{
    QMenu *menu = outlets().trimPopup->menu();
    menu->clear();
    const QString now = readableStringFromTime(currentTime());
    const QString end = readableStringFromTime(movieDuration());
    // The pull-down's title, "Trim", is its button's; the menu holds the choices 1 to 3.
    const QString titles[] = {
        text("Delete Entire Clip"),
        filled(text("Segment from 0:00 to Selection (%@)"), {now}),
        filled(text("Segment from Selection (%@) to %@"), {now, end}),
    };
    for (int index = DeleteEntireClip; index <= TrimEnd; ++index) {
        QAction *action = menu->addAction(titles[index - 1]);
        action->setData(index);
        action->setEnabled(validateMenuItem(index));
    }
}

bool VLRecorderController::validateMenuItem(int index) const
{
    // Deleting the entire clip does not depend on the position and stays enabled.
    if (index != TrimBeginning && index != TrimEnd)
        return true;
    // A cut at the start or at the end would cut nothing or everything.
    const MediaTime now = currentTime();
    return now.timeValue != 0 && now != movieDuration();
}

void VLRecorderController::trimPopupAction(int index)
{
    if (index < DeleteEntireClip || index > TrimEnd)
        return;
    if (UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::SuppressTrimClipPrompt)) {
        // A suppressed prompt counts as confirmed. The last argument is false because the
        // preference is already set.
        trimPromptDidEnd(index, true, false);
        return;
    }
    showTrimPrompt(index);
}

void VLRecorderController::showTrimPrompt(int index)
{
    const QString now = readableStringFromTime(currentTime());
    Alert alert;
    if (index == DeleteEntireClip) {
        alert.messageText = text("Are you sure you want to delete the entire clip?");
        alert.informativeText = text("This action cannot be undone.");
        alert.buttons = {text("Delete"), text("Cancel")};
    } else {
        alert.messageText = text("Are you sure you want to trim the clip?");
        alert.informativeText =
            index == TrimBeginning
                ? filled(text("The segment from the beginning of the clip to the current selection (%@) will be "
                              "deleted. This action cannot be undone."),
                         {now})
                : filled(text("The segment from the current selection (%@) to the end of the clip (%@) will be "
                              "deleted. This action cannot be undone."),
                         {now, readableStringFromTime(movieDuration())});
        alert.buttons = {text("Trim Clip"), text("Cancel")};
    }
    // Shown, but its preference is stored here and only when the choice is confirmed.
    alert.showsSuppressionButton = true;
    // The sheet may be answered after the controller is gone. The guarded pointer is then null and
    // the answer is dropped.
    QPointer<VLRecorderController> self(this);
    alert.beginSheet(window(), [self, index](Alert::Answer answer) {
        if (self)
            self->trimPromptDidEnd(index, answer.button == Alert::FirstButton, answer.suppressed);
    });
}

// Choices made with and without the prompt both end here, so this is the one place that starts an
// edit.
void VLRecorderController::trimPromptDidEnd(int index, bool confirmed, bool suppress)
{
    if (!confirmed)
        return;
    if (suppress)
        UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::SuppressTrimClipPrompt);
    switch (index) {
    case DeleteEntireClip: deleteAll(); break;
    case TrimBeginning: trimToBeginning(); break;
    case TrimEnd: trimToEnd(); break;
    default: break;
    }
}

// The cuts are final: the recording keeps no undo.
void VLRecorderController::trimToBeginning()
{
    if (!m_movie)
        return;
    const MediaTime now = currentTime();
    // The range is a start and a length: at 4 s of a 10 s clip it is 0 and 4, which leaves 6 s.
    // The zero is given the position's time scale, so that both values share one.
    m_movie->deleteSegment({MediaTime::zero(now.timeScale), now});
    // What was at the position is now the start.
    afterEdit(MediaTime::zero());
}

void VLRecorderController::trimToEnd()
{
    if (!m_movie)
        return;
    const MediaTime now = currentTime();
    // At 4 s of a 10 s clip the range starts at 4 and is 10 - 4 = 6 s long, which leaves the first
    // 4 s.
    m_movie->deleteSegment({now, movieDuration() - now});
    // The duration is read again after the cut, so the position becomes the new end, 4 s in that
    // example and not the old 10 s.
    afterEdit(movieDuration());
}

void VLRecorderController::deleteAll()
{
    // Without a movie only the flag is cleared and the signal sent.
    if (m_movie) {
        m_movie->deleteSegment({MediaTime::zero(), movieDuration()});
        afterEdit(MediaTime::zero());
    }
    m_hasContent = false;
    // afterEdit() signals before m_hasContent is cleared; this signal lets listeners see the
    // cleared flag.
    emit contentDidChange();
}

void VLRecorderController::afterEdit(const MediaTime &position)
{
    const VLRecorderOutlets &o = outlets();
    if (showsRecording()) {
        // The view learns of the changed movie before the position is set, so that the position is
        // meant for the new length.
        o.movieView->movieDidChange();
        o.movieView->player()->setCurrentTime(position);
    }
    refreshMovieTime();
    emit contentDidChange();
}

// Shortens a time text for the menu and the prompt. "00:02:05" becomes "2:05", "00:00:07" becomes
// "0:07" and "01:02:05" becomes "1:02:05". Once a field above 0 is found, later fields are kept
// even when they are 0.
QString VLRecorderController::readableStringFromTime(const MediaTime &time)
{
    QStringList fields = mediaTimeText(time).split(QLatin1Char(':'));
    if (!fields.isEmpty())
        fields.last() = fields.last().left(2);  // whole seconds
    QString result;
    for (const QString &field : std::as_const(fields)) {
        if (result.isEmpty()) {
            // Leading fields of 0 are left out.
            if (field.toInt() > 0)
                result = field;
        } else {
            result += QLatin1Char(':') + field;
        }
    }
    if (result.isEmpty())
        return QStringLiteral("0:00");
    // Only the last field was above 0, so a zero is put before it.
    if (result.size() <= 2)
        return QStringLiteral("0:") + result;
    if (result.startsWith(QLatin1Char('0')))
        return result.mid(1);
    return result;
}

void VLRecorderController::movieStartedOrStopped()
{
    // During a recording the playback state must not change the icon or the timer.
    if (m_isRecording)
        return;
    const VLRecorderOutlets &o = outlets();
    if (o.movieView->player()->rate() > 0 && !isMovieTimerRunning()) {
        o.timeBar->setStatusIcon(VLRecorderTimeBar::PlayIcon);
        o.timeBar->setPlayingMovie(true);
        if (!m_movieTimer)
            m_movieTimer = m_environment.clock->makeTimer();
        m_movieTimer->start(MovieRefreshMs, true, [this] { refreshMovieTime(); });
    } else {
        o.timeBar->setStatusIcon(VLRecorderTimeBar::PauseIcon);
        stopMovieTimer();
    }
    // Done after starting and after stopping, so the bar shows the position of the stop and not
    // that of the last timer tick.
    refreshMovieTime();
}

void VLRecorderController::refreshMovieTime()
{
    VLRecorderTimeBar::Digits position{};
    VLRecorderTimeBar::Digits length{};
    loadDigits(position, currentTime());
    loadDigits(length, movieDuration());
    outlets().timeBar->setDigits(position, 0);
    outlets().timeBar->setDigits(length, 1);
}

void VLRecorderController::setMovie(const std::shared_ptr<VLEditableMovie> &movie)
{
    const VLRecorderOutlets &o = outlets();
    // Dropped in either case, so after a null movie movieDuration() is zero.
    m_movie.reset();
    if (!movie) {
        // The movie view keeps what it showed.
        return;
    }
    // A copy: the caller's movie stays the caller's. The movie view plays the copy, and so its
    // changes are the ones observed from now on.
    m_movie = movie->copy();
    // m_movie is a new object now, and the view's earlier source still wraps the old one.
    showRecordingInMovieView();
    o.movieView->setPreservesAspectRatio(true);
    o.movieView->setControllerVisible(true);
    if (m_mode == MovieMode)
        shrinkPreviewWindow();
}
