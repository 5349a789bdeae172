/*
 * Presents a sound as a movie view's controller bar centred on the page, or a hint when there is
 * none. Setting a sound wraps it in a source for the movie view, shows or hides that view, lays
 * the page out and repaints it. From then on the view's hidden flag and the stored sound together
 * decide whether a sound counts as set.
 */
#include "VLAudioBrowserPageView.h"

#include "VLEditableMovie.h"
#include "VLEditableMovieSource.h"
#include "VLMediaEnvironment.h"
#include "VLMovieView.h"
#include "VLPageGeometry.h"

#include <QPainter>
#include <QPaintEvent>

VLAudioBrowserPageView::VLAudioBrowserPageView(VLFileBrowserView *controllerView, QScrollArea *scrollView)
    : VLBrowserPageView(controllerView, scrollView)
{
    const VLMediaEnvironment environment = VLMediaEnvironment::current();
    m_movieView = new VLMovieView(this, environment.clock);
    m_movieView->player()->setAudioOutput(environment.speakers);
    m_movieView->setFillColor(backgroundColor());
    m_movieView->resize(VLPageGeometry::SoundWidth, VLMovieView::ControllerHeight);
    // Hidden until a sound arrives, so audioIsSet() starts out false.
    m_movieView->hide();
}

QStringList VLAudioBrowserPageView::soundFileTypes()
{
    return {QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("aifc"), QStringLiteral("caf"),
            QStringLiteral("m4a"), QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("aac"),
            QStringLiteral("MOV"), QStringLiteral("mov")};
}

QStringList VLAudioBrowserPageView::allowedExtensions() const
{
    return soundFileTypes();
}

void VLAudioBrowserPageView::setAudio(const std::shared_ptr<VLEditableMovie> &audio)
{
    m_audio = audio;
    m_movieView->setMovie(audio ? std::make_shared<VLEditableMovieSource>(audio) : nullptr);
    m_movieView->setVisible(bool(audio));
    layoutPlayer();
    update();
}

std::shared_ptr<VLEditableMovie> VLAudioBrowserPageView::audio() const
{
    return audioIsSet() ? m_audio : nullptr;
}

bool VLAudioBrowserPageView::audioIsSet() const
{
    // Tests isHidden() rather than isVisible(), so the sound still counts as set while the page's
    // window is off screen.
    return !m_movieView->isHidden() && m_audio;
}

void VLAudioBrowserPageView::pause()
{
    m_movieView->player()->stop();
}

void VLAudioBrowserPageView::layoutPlayer()
{
    // The page takes its new size first, because the centring below reads size().
    resize(VLPageGeometry::pageSize(visibleSize(), m_movieView->size()));
    m_movieView->move(VLPageGeometry::centredOrigin(size(), m_movieView->size()));
}

void VLAudioBrowserPageView::scrollViewFrameChanged()
{
    layoutPlayer();
}

void VLAudioBrowserPageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    fillBackground(painter, event->rect());
    if (!audioIsSet())
        drawEmptyPageHint(painter, QStringLiteral("Drag Audio Here"), QStringLiteral("Audio File"), true);
}
