/*
 * Lays out and paints the page around a single movie view. Whether that view is hidden, together
 * with m_movie, decides if a movie counts as set. Zooming sizes the movie view first, then the
 * page from it, then centres the view in the page, and each step relies on the one before.
 * setMovie() does not apply a zoom itself, so its caller follows it with zoomMovie().
 */
#include "VLMovieBrowserPageView.h"

#include "VLEditableMovie.h"
#include "VLEditableMovieSource.h"
#include "VLMediaEnvironment.h"
#include "VLMovieView.h"
#include "VLPageGeometry.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>

VLMovieBrowserPageView::VLMovieBrowserPageView(VLFileBrowserView *controllerView, QScrollArea *scrollView)
    : VLBrowserPageView(controllerView, scrollView)
{
    const VLMediaEnvironment environment = VLMediaEnvironment::current();
    m_movieView = new VLMovieView(this, environment.clock);
    m_movieView->player()->setAudioOutput(environment.speakers);
    m_movieView->setFillColor(backgroundColor());
    m_movieView->hide();
}

QStringList VLMovieBrowserPageView::movieFileTypes()
{
    return {QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("avi"),
            QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("mpg"), QStringLiteral("mpeg"),
            QStringLiteral("3gp"), QStringLiteral("dv")};
}

QStringList VLMovieBrowserPageView::allowedExtensions() const
{
    return movieFileTypes();
}

void VLMovieBrowserPageView::setMovie(const std::shared_ptr<VLEditableMovie> &movie)
{
    m_movie = movie;
    m_movieView->setMovie(movie ? std::make_shared<VLEditableMovieSource>(movie) : nullptr);
    m_movieView->setVisible(bool(movie));
    adjustSize();
    update();
}

std::shared_ptr<VLEditableMovie> VLMovieBrowserPageView::movie() const
{
    return movieIsSet() ? m_movie : nullptr;
}

bool VLMovieBrowserPageView::movieIsSet() const
{
    // isHidden() is true only after an explicit hide, unlike !isVisible(), so a movie counts as
    // set even while the window is not on screen.
    return !m_movieView->isHidden() && m_movie;
}

void VLMovieBrowserPageView::pause()
{
    m_movieView->player()->stop();
}

void VLMovieBrowserPageView::zoomMovie(double zoom)
{
    m_zoomFactor = zoom;
    // Without a movie the natural size is an invalid QSize. The view's present size is passed
    // along as well, for zooms that leave it alone.
    const QSize natural = m_movie ? m_movie->naturalSize() : QSize();
    m_movieView->resize(VLPageGeometry::movieViewSize(zoom, natural, VLMovieView::ControllerHeight, visibleSize(),
                                                      m_movieView->size()));
    adjustSize();
    if (scrollView())
        scrollView()->verticalScrollBar()->setValue(0);  // the page's top in view
}

void VLMovieBrowserPageView::adjustSize()
{
    // The page must have its new size before centring, because the origin is worked out from both
    // sizes.
    resize(VLPageGeometry::pageSize(visibleSize(), m_movieView->size()));
    centerMovieView();
}

void VLMovieBrowserPageView::centerMovieView()
{
    m_movieView->move(VLPageGeometry::centredOrigin(size(), m_movieView->size()));
}

void VLMovieBrowserPageView::scrollViewFrameChanged()
{
    if (!movieIsSet())
        return;
    // Only the fit zoom depends on the visible area, so it is computed again. At a fixed scale the
    // movie keeps its size and just the page around it changes.
    if (m_zoomFactor == VLPageGeometry::FitZoom)
        zoomMovie(VLPageGeometry::FitZoom);
    else
        adjustSize();
}

void VLMovieBrowserPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    fillBackground(painter, event->rect());
    if (!movieIsSet())
        drawEmptyPageHint(painter, QStringLiteral("Drag Movie Here"), QStringLiteral("Movie File"), true);
}
