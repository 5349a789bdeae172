#pragma once
// The movie attachment view (VLMediaBrowserView for movies): the movie page, and a zoom pop-up whose
// items carry the zoom in percent (100 natural size) or -2 (fit) as tags. The pop-up is enabled
// while a movie shows. The host hears of zoom changes the user makes in the pop-up
// (movieBrowserSettingsChanged), never of setScale() or of a new movie being shown, which apply the
// zoom silently. Edited movies are written as "RecorderVideoCodec" says: mp4 for 3 to 5, else mov.
#include "VLMediaBrowserView.h"

class QComboBox;
class VLMovieBrowserPageView;

class VLMovieBrowserView : public VLMediaBrowserView
{
    Q_OBJECT
public:
    explicit VLMovieBrowserView(QWidget *parent = nullptr);

    QString noun() const override;
    QStringList allowedFileTypes() const override;

    void setMovie(const std::shared_ptr<VLEditableMovie> &movie);
    std::shared_ptr<VLEditableMovie> shownMovie() const override;
    VLMoviePlayer *player() const override;

    double zoomFactor() const;
    double scale() const { return zoomFactor(); }
    void setScale(double scale);
    void zoom();
    void fireSettingsChanged();

    VLMovieBrowserPageView *moviePageView() const { return m_page; }
    QComboBox *zoomPopup() const { return m_zoomPopup; }

protected:
    void showMovie(const std::shared_ptr<VLEditableMovie> &movie) override { setMovie(movie); }
    QString appendPromptMessage() const override;
    QString appendPromptInformativeText() const override;
    VLRecorderExportFormat updateFormat() const override;

private:
    VLMovieBrowserPageView *m_page;
    QComboBox *m_zoomPopup;
};
