/*
 * Plays an attachment from a file on disk and turns recordings and trims back into attachment
 * data. Content comes in through setFileData(), which ends in the subclass's showMovie(); edits
 * start from shownMovie() and player() and leave through updateMovie(). Recording runs as a chain
 * of callbacks: sheet, a wait if a take is still running, prompt, import. m_recorder holds the
 * recording in between, so endRecorder() comes last. Prompts answer later, so their callbacks
 * reach the view through a QPointer. An exported temporary file is handed along the chain until a
 * step moves or deletes it.
 */
#include "VLMediaBrowserView.h"

#include "Alert.h"
#include "FileSizeFormatter.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "UserDefaults.h"
#include "VLEditableMovie.h"
#include "VLMovieExporter.h"
#include "VLMoviePlayer.h"
#include "VLProgressWindow.h"
#include "VLRecorderController.h"
#include "VLRecordingSheet.h"
#include "VLStrings.h"
#include "VLTemporaryFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>

using VLStrings::filled;
using VLStrings::recorderText;

namespace {

// " (12 KB)" for a file, or nothing when its size cannot be read.
QString sizeText(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return filled(QStringLiteral(" (%@)"), {fileSizeString(info.size())});
}

}  // namespace

VLMediaBrowserView::VLMediaBrowserView(int recorderMode, QWidget *parent)
    : VLFileBrowserView(parent), m_recorderMode(recorderMode)
{
    m_timeBased = true;
    m_recordButton = new QPushButton(recorderText("Record…"), controlsView());
    connect(m_recordButton, &QPushButton::clicked, this, [this] { recordButtonAction(); });
    controlsLayout()->addWidget(m_recordButton);
    // Titles are placeholders: validateMenuItem gives the real ones each time the menu opens.
    actionMenu()->addSeparator();
    m_trimBeginning = actionMenu()->addAction(QStringLiteral("Trim"), this, [this] { trimMenuAction(TrimFromBeginningTag); });
    // The same tag is stored on the action and passed by its lambda; trimMenuAction() picks the
    // side to cut from it.
    m_trimBeginning->setData(TrimFromBeginningTag);
    m_trimEnd = actionMenu()->addAction(QStringLiteral("Trim 2"), this, [this] { trimMenuAction(TrimToEndTag); });
    m_trimEnd->setData(TrimToEndTag);
}

VLMediaBrowserView::~VLMediaBrowserView()
{
    // The RecordingIsReady handler holds a plain pointer to this view, so it has to be
    // unregistered before the view is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
    endRecorder();
    cleanupTempFile();
}

QString VLMediaBrowserView::linkedRecordingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QStringLiteral("/Veltrane");
}

// ---- loading

void VLMediaBrowserView::setFileData(const QByteArray &data)
{
    // The base class gets the data first, and the old copy is deleted before a new one is made.
    // cleanupTempFile() also forgets the old name, so writeMovieToTempFile() asks for a fresh one.
    VLFileBrowserView::setFileData(data);
    cleanupTempFile();
    QString candidate = filename();
    // Null and empty differ here: null data leaves the candidate at the attachment's own path,
    // while an empty but non-null array is still written to a temporary copy.
    if (!data.isNull())
        candidate = writeMovieToTempFile();
    std::shared_ptr<VLEditableMovie> movie;
    // An empty candidate means the copy could not be written. That case and a missing file skip
    // the opening, so they log nothing and the movie stays null.
    if (!candidate.isEmpty() && QFileInfo(candidate).isFile()) {
        const QString path = pathToOpen(candidate);
        QString error;
        movie = VLEditableMovie::movieWithFile(path, &error);
        if (!movie && !error.isEmpty())
            logLoadError(error);
    }
    // Called with null too, so that a movie shown earlier is replaced by the empty page when the
    // new content cannot be opened.
    showMovie(movie);
}

void VLMediaBrowserView::logLoadError(const QString &error)
{
    qWarning("%s", qPrintable(error));
}

// Returns the path of the copy, or an empty string on failure. An existing name is reused and its
// file replaced. The name stays in m_tempFilename even when the copying fails, so
// cleanupTempFile() can still remove whatever was left there.
QString VLMediaBrowserView::writeMovieToTempFile()
{
    if (m_tempFilename.isEmpty())
        m_tempFilename = temporaryFilename();
    if (m_tempFilename.isEmpty() || !replaceWithCopy(m_tempFilename))
        return {};
    return m_tempFilename;
}

void VLMediaBrowserView::cleanupTempFile()
{
    if (!m_tempFilename.isEmpty())
        QFile::remove(m_tempFilename);
    m_tempFilename.clear();
}

void VLMediaBrowserView::pauseMovie()
{
    if (VLMoviePlayer *p = player())
        p->stop();
}

// ---- recording

void VLMediaBrowserView::recordButtonAction()
{
    m_recorder.begin(m_recorderMode, [this](int tag) { endRecordingSheet(tag); });
}

void VLMediaBrowserView::endRecorder()
{
    // The observer goes first, so a RecordingIsReady arriving while the recorder is being ended
    // can no longer open a save prompt.
    NotificationCenter::defaultCenter().removeObserver(this, VLRecorderController::RecordingIsReady);
    m_recorder.end();
}

// Decides what happens to the recorder once its sheet is answered. Keeping needs both KeepTag and
// something to keep: finished content or a take still running. KeepTag with an empty recorder is
// therefore treated like a discard.
void VLMediaBrowserView::endRecordingSheet(int tag)
{
    VLRecorderController *recorder = m_recorder.controller();
    if (!recorder)
        return;
    if (tag != VLRecordingSheet::KeepTag || !(recorder->hasContent() || recorder->isRecording())) {
        endRecorder();
        return;
    }
    // Only the view goes here. The controller has to stay, because the prompts that follow read
    // the recording from it and give up if it is gone.
    m_recorder.removeView();
    if (recorder->isRecording()) {
        // Registered before the recorder is told to stop, so that a notification sent during that
        // call is not missed. It listens to this recorder only.
        NotificationCenter::defaultCenter().addObserver(this, VLRecorderController::RecordingIsReady, recorder,
                                                        [this](const Notification &) {
            // Works once: left registered, a later RecordingIsReady from the same recorder would
            // open a second prompt.
            NotificationCenter::defaultCenter().removeObserver(this, VLRecorderController::RecordingIsReady);
            processSaveButton();
        });
        recorder->stopRecordingAndNotifyWhenReady();
    } else {
        processSaveButton();
    }
}

// Appending needs a name as well as a shown movie. A shown movie without a name, or a name whose
// file did not open, leads to the copy-or-link prompt instead.
void VLMediaBrowserView::processSaveButton()
{
    if (!filename().isEmpty() && shownMovie())
        promptToAppendClip();
    else
        promptToCopyOrLinkClip();
}

void VLMediaBrowserView::promptToAppendClip()
{
    Alert alert;
    alert.messageText = appendPromptMessage();
    alert.informativeText = appendPromptInformativeText();
    alert.buttons = {recorderText("Append"), recorderText("Replace")};
    // The sheet may be answered after this view has been deleted; the QPointer is then null and
    // the answer is dropped. Nothing has been written to disk at this point, so there is nothing
    // to tidy up.
    QPointer<VLMediaBrowserView> self(this);
    alert.beginSheet(window(), [self](Alert::Answer answer) {
        if (self)
            self->appendPromptDidEnd(answer.button);
    });
}

// Finishes the append-or-replace prompt. The recording is held in a local shared pointer while
// updateMovie() exports it, and the recorder is ended afterwards whether or not there was a movie
// to write.
void VLMediaBrowserView::appendPromptDidEnd(int button)
{
    if (!m_recorder.controller())
        return;
    const std::shared_ptr<VLEditableMovie> recording = m_recorder.controller()->movie();
    if (recording) {
        if (button == Alert::FirstButton) {
            const std::shared_ptr<VLEditableMovie> shown = shownMovie();
            if (shown) {
                // Edited as a copy: a failed write leaves the movie shown as it was.
                const std::shared_ptr<VLEditableMovie> appended = shown->copy();
                // The range is a start and a length: from zero, in the recording's own time scale,
                // over its full duration, so the whole recording is added.
                appended->appendSelection(*recording, {MediaTime::zero(recording->timeScale()), recording->duration()});
                updateMovie(appended);
            }
        } else {
            updateMovie(recording);
        }
    }
    endRecorder();
}

void VLMediaBrowserView::promptToCopyOrLinkClip()
{
    if (!m_recorder.controller())
        return;
    VLProgressWindow *progress = VLProgressWindow::startProgressWindowWithTitle(recorderText("Saving file..."), 0.0, window());
    progress->setIndeterminate(true);
    QString name;
    QString extension;
    m_recorder.controller()->getDefaultFileName(&name, &extension);
    // The recording is exported before the question is asked, since the prompt shows the file's
    // size and both answers start from this file.
    const QString temporary = VLTemporaryFiles::createFile(
        extension.isEmpty() ? name : name + QLatin1Char('.') + extension, QStringLiteral("Recording"));
    const bool written = !temporary.isEmpty() && m_recorder.controller()->writeToFile(temporary, false, nullptr);
    progress->endProgressWindow();
    // createFile() can succeed and the export still fail, so the file is removed whenever a path
    // was given. The recorder is ended too, as no prompt will follow to do it.
    if (!written) {
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        endRecorder();
        return;
    }
    Alert alert;
    alert.messageText = recorderText("Do you want to COPY or LINK the recording?");
    alert.informativeText = filled(
        recorderText("If you COPY the recording, the actual content of the recording%@ will be inserted in the note.\n\n"
                     "If you LINK the recording, it will be saved as a file in your Movies folder. Only a path to "
                     "the file will be stored in the note.\n\n"
                     "WARNING: if you move or delete a linked file, you will no longer be able to view the recording "
                     "in the note.\n"),
        {sizeText(temporary)});
    alert.buttons = {recorderText("Copy"), recorderText("Link")};
    QPointer<VLMediaBrowserView> self(this);
    // The callback now owns the temporary file. If the view is gone, nobody else knows the path,
    // so the file is deleted here; otherwise copyOrLinkPromptDidEnd() moves or deletes it.
    alert.beginSheet(window(), [self, temporary](Alert::Answer answer) {
        if (self)
            self->copyOrLinkPromptDidEnd(answer.button, temporary);
        else
            QFile::remove(temporary);
    });
}

void VLMediaBrowserView::copyOrLinkPromptDidEnd(int button, const QString &temporaryPath)
{
    if (button == Alert::FirstButton) {
        setLinked(false);
        importFromFile(temporaryPath);
        // Set after the import, so that the attachment ends up with this name and not that of the
        // temporary file.
        setFilename(recorderText("Recording"));
        fireFileChanged();
        // Its bytes are the attachment's now.
        QFile::remove(temporaryPath);
    } else {
        const QString folder = linkedRecordingsFolder();
        QDir().mkpath(folder);
        QString name;
        QString extension;
        if (m_recorder.controller())
            m_recorder.controller()->getDefaultFileName(&name, &extension);
        // A default name of "Clip" with extension "mov" gives "Clip.mov" in the recordings folder;
        // without a name "Recording" stands in. The path is then made unique, so an earlier
        // recording of the same name is kept.
        QString destination = folder + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("Recording") : name);
        if (!extension.isEmpty())
            destination += QLatin1Char('.') + extension;
        destination = stringByMakingPathUnique(destination);
        QString error;
        if (!destination.isEmpty() && VLTemporaryFiles::moveFile(temporaryPath, destination, false, &error)) {
            // The attachment becomes linked only once the file is at its final place. If the move
            // fails, its linked state and content stay as they were and the temporary file is
            // removed.
            setLinked(true);
            importFromFile(destination);
        } else {
            QFile::remove(temporaryPath);
            Alert alert;
            alert.messageText = recorderText("The file could not be saved.");
            alert.informativeText = error;
            alert.beginSheet(window(), [](Alert::Answer) {});
        }
    }
    endRecorder();
}

// The common way back for appended, replaced and trimmed movies. The movie is first exported
// completely to a temporary file, and only a successful export touches the attachment. Null is
// ignored.
void VLMediaBrowserView::updateMovie(const std::shared_ptr<VLEditableMovie> &movie)
{
    if (!movie)
        return;
    VLProgressWindow *progress = VLProgressWindow::startProgressWindowWithTitle(recorderText("Saving file..."), 0.0, window());
    progress->setIndeterminate(true);
    const VLRecorderExportFormat format = updateFormat();
    const QString base = recorderText("Recording");
    const QString temporary = VLTemporaryFiles::createFile(
        format.extension.isEmpty() ? base : base + QLatin1Char('.') + format.extension, QStringLiteral("Recording"));
    QString error;
    const bool written = !temporary.isEmpty()
                         && VLMovieExporter::write(*movie, temporary, format.encoding(m_recorderMode), &error);
    if (!written) {
        if (!temporary.isEmpty())
            QFile::remove(temporary);
        progress->endProgressWindow();
        return;
    }
    if (isLinked()) {
        const QString linked = filename();
        // For a linked "a/clip.mov", the format extension "mov" gives the same path again, while
        // "mp4" gives "a/clip.mp4", a different file.
        QString destination = stringByDeletingPathExtension(linked);
        if (!format.extension.isEmpty())
            destination = stringByAppendingPathExtension(destination, format.extension);
        // The same name: the edited movie takes the linked file's place. Another: it goes beside the
        // old file, under a free name if another file has that one.
        const bool inPlace = destination == linked;
        if (!inPlace)
            destination = stringByMakingPathUnique(destination);
        // inPlace is true only when the destination is the linked file itself. A successful move
        // uses up the temporary file, which is why only the failure branch deletes it.
        if (!destination.isEmpty() && VLTemporaryFiles::moveFile(temporary, destination, inPlace, &error)) {
            importFromFile(destination);
        } else {
            QFile::remove(temporary);
            qWarning("%s", qPrintable(error));
        }
    } else {
        // Embedded content is read from the temporary file, so that file can go only after the
        // import.
        importFromFile(temporary);
        setFilename(base);
        fireFileChanged();
        QFile::remove(temporary);
    }
    progress->endProgressWindow();
}

// ---- trimming

QString VLMediaBrowserView::readableStringFromTime(const MediaTime &time)
{
    return VLRecorderController::readableStringFromTime(time);
}

// Sets the item's title as well as returning whether it is enabled. Without a movie or player both
// times read 0:00 and the item is disabled.
bool VLMediaBrowserView::validateMenuItem(QAction *item)
{
    if (item != m_trimBeginning && item != m_trimEnd)
        return VLFileBrowserView::validateMenuItem(item);
    QString now = QStringLiteral("0:00");
    QString end = now;
    bool enabled = false;
    VLMoviePlayer *p = player();
    if (shownMovie() && p) {
        const MediaTime current = p->currentTime();
        const MediaTime duration = p->duration();
        now = readableStringFromTime(current);
        end = readableStringFromTime(duration);
        // With a 10-second clip both items work at 4 seconds. At 0 or at 10 a cut would remove
        // either nothing or the whole clip, so both are off.
        enabled = current != MediaTime::zero() && current != duration;
    }
    if (item == m_trimBeginning)
        item->setText(filled(recorderText("Trim from 0:00 to Selection (%@)"), {now}));
    else
        item->setText(filled(recorderText("Trim from Selection (%@) to %@"), {now, end}));
    return enabled;
}

void VLMediaBrowserView::trimMenuAction(int tag)
{
    const bool fromBeginning = tag == TrimFromBeginningTag;
    if (UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::SuppressTrimClipPrompt)) {
        // Goes on as if the prompt had been confirmed. Suppress is false because the setting is
        // already stored.
        trimPromptDidEnd(true, false, fromBeginning);
        return;
    }
    VLMoviePlayer *p = player();
    const QString now = readableStringFromTime(p ? p->currentTime() : MediaTime::zero());
    const QString end = readableStringFromTime(p ? p->duration() : MediaTime::zero());
    Alert alert;
    alert.messageText = recorderText("Are you sure you want to trim the clip?");
    alert.informativeText =
        fromBeginning ? filled(recorderText("The segment from the beginning of the clip to the current selection (%@) "
                                            "will be deleted. This action cannot be undone."),
                               {now})
                      : filled(recorderText("The segment from the current selection (%@) to the end of the clip (%@) "
                                            "will be deleted. This action cannot be undone."),
                               {now, end});
    alert.buttons = {recorderText("Trim Clip"), recorderText("Cancel")};
    alert.showsSuppressionButton = true;
    QPointer<VLMediaBrowserView> self(this);
    alert.beginSheet(window(), [self, fromBeginning](Alert::Answer answer) {
        if (self)
            self->trimPromptDidEnd(answer.button == Alert::FirstButton, answer.suppressed, fromBeginning);
    });
}

void VLMediaBrowserView::trimPromptDidEnd(bool trim, bool suppress, bool fromBeginning)
{
    if (!trim)
        return;
    // Reached only after a confirmed trim, so ticking the box and then cancelling does not silence
    // later prompts.
    if (suppress)
        UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::SuppressTrimClipPrompt);
    if (fromBeginning)
        trimToBeginning();
    else
        trimToEnd();
}

void VLMediaBrowserView::trimToBeginning()
{
    const std::shared_ptr<VLEditableMovie> movie = shownMovie();
    VLMoviePlayer *p = player();
    if (!movie || !p)
        return;
    const std::shared_ptr<VLEditableMovie> trimmed = movie->copy();
    // The range is start and length: at 4 seconds into a 10-second clip, the first 4 seconds go
    // and 6 remain. The cut is made in a copy, so the shown movie is unchanged if the export
    // fails.
    trimmed->deleteSegment({MediaTime::zero(), p->currentTime()});
    updateMovie(trimmed);
}

void VLMediaBrowserView::trimToEnd()
{
    const std::shared_ptr<VLEditableMovie> movie = shownMovie();
    VLMoviePlayer *p = player();
    if (!movie || !p)
        return;
    const MediaTime now = p->currentTime();
    const std::shared_ptr<VLEditableMovie> trimmed = movie->copy();
    // The second value is a length, not an end time: at 4 seconds into a 10-second clip it is 10 -
    // 4 = 6, which leaves the first 4 seconds.
    trimmed->deleteSegment({now, trimmed->duration() - now});
    updateMovie(trimmed);
}
