#pragma once
// Shows a movie: the pictures of its player, fitted into the view (keeping their proportions unless
// told not to) on the fill colour, with an optional controller along the bottom edge: a play/pause
// button and a position slider. The view owns its player; setMovie() hands it the movie to show.
// The welcome window's movie and the recorder's recording and animation are shown in one of these.
#include "VLMoviePlayer.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QSlider;
class QToolButton;

class VLMovieView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ControllerHeight = 20;

    explicit VLMovieView(QWidget *parent = nullptr, VLClock *clock = nullptr);
    ~VLMovieView() override;

    VLMoviePlayer *player() const { return m_player; }
    void setMovie(std::shared_ptr<VLMovieSource> movie);
    // The movie shown changed its content: picture, position and controller follow.
    void movieDidChange();
    std::shared_ptr<VLMovieSource> movie() const { return m_player->source(); }

    void setPreservesAspectRatio(bool preserves);
    bool preservesAspectRatio() const { return m_preservesAspectRatio; }
    void setControllerVisible(bool visible);
    bool isControllerVisible() const { return m_controllerVisible; }
    void setFillColor(const QColor &color);
    QColor fillColor() const { return m_fillColor; }

    // Where the picture is drawn, in the view's coordinates.
    QRect pictureRect() const;
    QToolButton *playButton() const { return m_playButton; }
    QSlider *positionSlider() const { return m_slider; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    VLMoviePlayer *m_player;
    QWidget *m_controller;
    QToolButton *m_playButton;
    QSlider *m_slider;
    bool m_preservesAspectRatio = true;
    bool m_controllerVisible = true;
    bool m_updatingSlider = false;
    QColor m_fillColor = Qt::black;

    void layoutController();
    void refreshController();
};
