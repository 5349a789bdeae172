/*
 * Fits the general media browser to sounds by filling in its page, wording, file types and export
 * formats. The page holds the movie view, so the shown sound and its player are fetched from
 * there. Two paths deal with missing extensions: opening a temporary copy may rename it by its
 * content, and saving a copy may later borrow that extension for the attachment's name.
 */
#include "VLAudioBrowserView.h"

#include "PathUtilities.h"
#include "UserDefaults.h"
#include "VLABVBestPathExtensionForFile.h"
#include "VLAudioBrowserPageView.h"
#include "VLMovieView.h"
#include "VLRecorderController.h"
#include "VLStrings.h"
#include "VLTemporaryFiles.h"

#include <QFile>
#include <QScrollArea>
#include <QUrl>

VLAudioBrowserView::VLAudioBrowserView(QWidget *parent) : VLMediaBrowserView(VLRecorderController::AudioMode, parent)
{
    m_page = new VLAudioBrowserPageView(this, scrollView());
    setPageView(m_page);
    // Gives the empty page an area to draw its hint in before any sound has laid it out.
    m_page->resize(scrollView()->viewport()->size());
}

QString VLAudioBrowserView::noun() const
{
    return VLStrings::appKitText("audio");
}

QStringList VLAudioBrowserView::allowedFileTypes() const
{
    return VLAudioBrowserPageView::soundFileTypes();
}

void VLAudioBrowserView::setAudio(const std::shared_ptr<VLEditableMovie> &audio)
{
    m_page->setAudio(audio);
    update();
}

std::shared_ptr<VLEditableMovie> VLAudioBrowserView::shownMovie() const
{
    // Null while the page shows no sound.
    return m_page->audio();
}

VLMoviePlayer *VLAudioBrowserView::player() const
{
    return m_page->movieView()->player();
}

// Returns the path to open, renaming the temporary copy when it has no extension. A copy called
// "Memo" whose bytes begin with "caff" is moved to "Memo.caf", or to a unique variant of it, and
// m_tempFilename follows so that later uses find the moved file.
QString VLAudioBrowserView::pathToOpen(const QString &candidate)
{
    // Only the view's own copy is renamed; a linked file keeps its name and place.
    if (candidate != m_tempFilename || !pathExtension(candidate).isEmpty())
        return candidate;
    const std::optional<QString> extension = VLABVBestPathExtensionForFile(QUrl::fromLocalFile(candidate));
    // Both no answer and "" (a sound that opens but has no extension to offer) leave the copy's
    // name alone.
    if (!extension || extension->isEmpty())
        return candidate;
    const QString renamed = stringByMakingPathUnique(stringByAppendingPathExtension(candidate, *extension));
    if (renamed.isEmpty() || renamed == candidate)
        return candidate;
    // A failed move is not reported here: the open then fails at the new path and says so.
    VLTemporaryFiles::moveFile(candidate, renamed, false);
    m_tempFilename = renamed;
    return renamed;
}

void VLAudioBrowserView::logLoadError(const QString &error)
{
    qWarning("Error loading audio file: %s", qPrintable(error));
}

void VLAudioBrowserView::saveCopyAs()
{
    const QString copyExtension = pathExtension(m_tempFilename);
    // Acts only when the name lacks an extension and the copy has one: "Memo" with a copy ending
    // in ".m4a" becomes "Memo.m4a". The attachment's own name changes here, before the base class
    // starts saving.
    if (pathExtension(filename()).isEmpty() && !m_tempFilename.isEmpty() && !copyExtension.isEmpty()) {
        const QString named = stringByAppendingPathExtension(filename(), copyExtension);
        if (!named.isEmpty())
            setFilename(named);
    }
    VLMediaBrowserView::saveCopyAs();
}

VLRecorderExportFormat VLAudioBrowserView::updateFormatForCodec(int codec)
{
    const QString base = QStringLiteral("Recording");
    switch (codec) {
    case 0:
    case 1:
    case 4:
        return {base, QStringLiteral("mov"), VLRecorderExportFormat::FlattenedMovie};
    case 2:
        return {base, QStringLiteral("m4a"), VLRecorderExportFormat::MPEG4Export};
    case 3:
    case 5:
        return {base, QStringLiteral("aif"), VLRecorderExportFormat::AIFFExport};
    default:
        // A value that forSetting() does not know either yields a default-constructed format.
        return VLRecorderExportFormat::forSetting(VLRecorderController::AudioMode, codec).value_or(VLRecorderExportFormat{});
    }
}

VLRecorderExportFormat VLAudioBrowserView::updateFormat() const
{
    // Read on each call, so a changed setting applies from the next one.
    return updateFormatForCodec(UserDefaults::standardUserDefaults().integerForKey(VLRecorderDefaults::AudioCodec));
}

QString VLAudioBrowserView::appendPromptMessage() const
{
    return VLStrings::recorderText("Do you want to APPEND to or REPLACE the existing audio?");
}

QString VLAudioBrowserView::appendPromptInformativeText() const
{
    return VLStrings::recorderText("If you choose to append, the new recording will be added to the end of the existing "
                                   "audio. If you choose to replace, the existing audio will be deleted and the new "
                                   "recording will be inserted in its place.");
}
