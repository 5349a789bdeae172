#pragma once
// The movie attachment's page: a movie view (with its controller bar) on the page background,
// sized by the zoom and centred, the page at least VLPageGeometry::Inset larger than it and never
// smaller than the visible area. Fitting (-2) follows the scroll area's size; a scale does not; the
// fit-width zoom (-1) means nothing to movies and leaves the size alone. While no movie shows, the
// movie view is hidden and the page draws "Drag Movie Here" or "Movie File" missing.
#include "VLBrowserPageView.h"

#include <memory>

class VLEditableMovie;
class VLMovieView;

class VLMovieBrowserPageView : public VLBrowserPageView
{
    Q_OBJECT
public:
    VLMovieBrowserPageView(VLFileBrowserView *controllerView, QScrollArea *scrollView);

    void setMovie(const std::shared_ptr<VLEditableMovie> &movie);
    std::shared_ptr<VLEditableMovie> movie() const;
    bool movieIsSet() const;
    VLMovieView *movieView() const { return m_movieView; }
    void pause();

    double zoomFactor() const { return m_zoomFactor; }
    void zoomMovie(double zoom);
    void adjustSize();
    void centerMovieView();

    QStringList allowedExtensions() const override;
    static QStringList movieFileTypes();

protected:
    void paintEvent(QPaintEvent *event) override;
    void scrollViewFrameChanged() override;

private:
    VLMovieView *m_movieView;
    std::shared_ptr<VLEditableMovie> m_movie;
    double m_zoomFactor = -2.0;
};
