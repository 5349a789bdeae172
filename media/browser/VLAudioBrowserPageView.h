#pragma once
// The sound attachment's page: a movie view used as a player (its controller bar alone, SoundWidth
// wide), centred on the page background. While no sound shows, the player is hidden and the page
// draws "Drag Audio Here" or "Audio File" missing. Takes the sound types and movies ("mov").
#include "VLBrowserPageView.h"

#include <memory>

class VLEditableMovie;
class VLMovieView;

class VLAudioBrowserPageView : public VLBrowserPageView
{
    Q_OBJECT
public:
    VLAudioBrowserPageView(VLFileBrowserView *controllerView, QScrollArea *scrollView);

    void setAudio(const std::shared_ptr<VLEditableMovie> &audio);
    std::shared_ptr<VLEditableMovie> audio() const;
    bool audioIsSet() const;
    VLMovieView *movieView() const { return m_movieView; }
    void pause();

    QStringList allowedExtensions() const override;
    static QStringList soundFileTypes();

protected:
    void paintEvent(QPaintEvent *event) override;
    void scrollViewFrameChanged() override;

private:
    VLMovieView *m_movieView;
    std::shared_ptr<VLEditableMovie> m_audio;
    void layoutPlayer();
};
