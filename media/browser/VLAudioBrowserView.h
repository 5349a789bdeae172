#pragma once
// The sound attachment view (VLMediaBrowserView for sounds, without zoom): the audio page, and
// sounds whose temporary copy has no extension renamed by their content
// (VLABVBestPathExtensionForFile); a linked file is never renamed. Saving a copy of a sound whose
// name has no extension offers the name with the copy's. Edited sounds are written by
// "RecorderAudioCodec", each named by the container it is written in:
//   0, 1 flattened movie "mov"   2 MPEG-4 audio "m4a"   3 AIFF "aif"   4 flattened movie "mov"
//   5 AIFF "aif"   other: as the recorder writes that value.
#include "VLMediaBrowserView.h"

class VLAudioBrowserPageView;

class VLAudioBrowserView : public VLMediaBrowserView
{
    Q_OBJECT
public:
    explicit VLAudioBrowserView(QWidget *parent = nullptr);

    QString noun() const override;
    QStringList allowedFileTypes() const override;

    void setAudio(const std::shared_ptr<VLEditableMovie> &audio);
    std::shared_ptr<VLEditableMovie> shownMovie() const override;
    VLMoviePlayer *player() const override;
    void pauseAudio() { pauseMovie(); }

    // Kept for the host; the framework neither sets nor reads it.
    bool justRecorded() const { return m_justRecorded; }
    void setJustRecorded(bool justRecorded) { m_justRecorded = justRecorded; }

    void saveCopyAs() override;

    // The format an edited sound is written in for a value of "RecorderAudioCodec".
    static VLRecorderExportFormat updateFormatForCodec(int codec);

    VLAudioBrowserPageView *audioPageView() const { return m_page; }

protected:
    void showMovie(const std::shared_ptr<VLEditableMovie> &movie) override { setAudio(movie); }
    QString appendPromptMessage() const override;
    QString appendPromptInformativeText() const override;
    VLRecorderExportFormat updateFormat() const override;
    QString pathToOpen(const QString &candidate) override;
    void logLoadError(const QString &error) override;

private:
    VLAudioBrowserPageView *m_page;
    bool m_justRecorded = false;
};
