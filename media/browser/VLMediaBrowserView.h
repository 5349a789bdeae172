#pragma once
// What the movie and the audio attachment views share: media that play in time, shown from a
// temporary copy, recorded into through the recorder sheet, appended to or replaced, trimmed, and
// written back into the attachment.
//
// Loading (setFileData): the previous temporary copy is deleted; data is written to a new one in the
// user's private temporary folder (never played from memory) and the movie opened from it; without
// data a linked file is opened where it is. A file that does not open logs its reason and shows
// nothing (the page draws its hint).
//
// Recording: recordButtonAction() opens the recorder (mode recorderMode()) in a VLRecordingSheet.
// "Save" with a recording (or a take under way, which is first stopped: the prompt waits for
// "RecordingIsReady") keeps it, anything else discards it. A kept recording is appended to or
// replaces the movie shown (a prompt, when the attachment has a name and a movie shows; the
// attachment stays linked or embedded), or else goes through the copy-or-link prompt: Copy embeds
// it under the name "Recording", Link moves it into "Veltrane" in the user's Videos folder and links
// to it. The recorder is let go once the prompt has ended (or its export failed).
//
// updateMovie(m) writes m as one self-contained file (updateFormat() says which kind and extension)
// into the private temporary folder and takes it in: a linked file is replaced in place when the
// extension stays, or the new file is put beside it under a free name when it changes (the old file
// stays); an embedded attachment takes the bytes under the name "Recording". The temporary file is
// removed once taken in. A failed write changes nothing.
//
// Trimming: the action menu's items "Trim from 0:00 to Selection (…)" (tag 1) and "Trim from
// Selection (…) to …" (tag 2), enabled away from the start and the end; a choice asks first unless
// "RecorderSuppressTrimClipPrompt" is set (which the prompt's box sets only when the trim is
// confirmed), then cuts and writes the movie back with updateMovie(). Main thread only.
#include "MediaTime.h"
#include "VLFileBrowserView.h"
#include "VLRecorderSheetSession.h"
#include "VLRecordingSheet.h"
#include "VLRecorderExportFormat.h"

#include <memory>

class QPushButton;
class VLEditableMovie;
class VLMoviePlayer;
class VLRecorderController;

class VLMediaBrowserView : public VLFileBrowserView
{
    Q_OBJECT
public:
    static constexpr int TrimFromBeginningTag = 1;
    static constexpr int TrimToEndTag = 2;

    VLMediaBrowserView(int recorderMode, QWidget *parent);
    ~VLMediaBrowserView() override;

    void setFileData(const QByteArray &data) override;

    // The movie the page shows, or null.
    virtual std::shared_ptr<VLEditableMovie> shownMovie() const = 0;
    virtual VLMoviePlayer *player() const = 0;
    void pauseMovie();

    void recordButtonAction();
    void endRecordingSheet(int tag);
    void processSaveButton();
    void promptToAppendClip();
    void appendPromptDidEnd(int button);
    void promptToCopyOrLinkClip();
    void copyOrLinkPromptDidEnd(int button, const QString &temporaryPath);
    void updateMovie(const std::shared_ptr<VLEditableMovie> &movie);

    void trimMenuAction(int tag);
    void trimPromptDidEnd(bool trim, bool suppress, bool fromBeginning);
    void trimToBeginning();
    void trimToEnd();
    static QString readableStringFromTime(const MediaTime &time);

    QString tempFilename() const { return m_tempFilename; }
    QString writeMovieToTempFile();
    void cleanupTempFile();

    int recorderMode() const { return m_recorderMode; }
    VLRecorderController *recorderController() const { return m_recorder.controller(); }
    VLRecordingSheet *recordingSheet() const { return m_recorder.sheet(); }
    QPushButton *recordButton() const { return m_recordButton; }
    QAction *trimItem(int tag) const { return tag == TrimFromBeginningTag ? m_trimBeginning : m_trimEnd; }
    // The folder that "Link" moves recordings into: "Veltrane" in the user's Videos folder.
    static QString linkedRecordingsFolder();

protected:
    virtual void showMovie(const std::shared_ptr<VLEditableMovie> &movie) = 0;
    virtual QString appendPromptMessage() const = 0;
    virtual QString appendPromptInformativeText() const = 0;
    // How an edited or recorded movie is written back.
    virtual VLRecorderExportFormat updateFormat() const = 0;
    // The path the medium is opened from, given the candidate (the audio view renames its copy).
    virtual QString pathToOpen(const QString &candidate) { return candidate; }
    virtual void logLoadError(const QString &error);
    bool validateMenuItem(QAction *item) override;

    QString m_tempFilename;

private:
    int m_recorderMode;
    VLRecorderSheetSession m_recorder{this};
    QPushButton *m_recordButton;
    QAction *m_trimBeginning;
    QAction *m_trimEnd;

    void endRecorder();
};
