/*
 * Draws the player's current picture and keeps a play button and a slider in step with it. Input
 * goes one way, from the button and slider into the player; the player's signals come back to
 * refreshController(), which reads the state afresh rather than keeping a copy. The slider counts
 * in milliseconds of movie time. m_updatingSlider marks the view's own changes to the slider, so
 * that they are not taken for a seek by the user.
 */
#include "VLMovieView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <limits>

VLMovieView::VLMovieView(QWidget *parent, VLClock *clock)
    : QWidget(parent),
      m_player(new VLMoviePlayer(clock, this)),
      m_controller(new QWidget(this)),
      m_playButton(new QToolButton(m_controller)),
      m_slider(new QSlider(Qt::Horizontal, m_controller))
{
    auto *layout = new QHBoxLayout(m_controller);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(4);
    layout->addWidget(m_playButton);
    layout->addWidget(m_slider, 1);
    m_controller->setAutoFillBackground(true);
    m_playButton->setAutoRaise(true);
    m_playButton->setFocusPolicy(Qt::NoFocus);
    m_slider->setFocusPolicy(Qt::NoFocus);

    connect(m_playButton, &QToolButton::clicked, this, [this] {
        if (m_player->isPlaying())
            m_player->stop();
        else
            m_player->play();
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // Without this test, setting the slider from the player's time would seek the player, and
        // the sound would restart with it.
        if (!m_updatingSlider)
            m_player->setCurrentTime(MediaTime::fromMilliseconds(value));
    });
    connect(m_player, &VLMoviePlayer::pictureDidChange, this, [this] {
        update();
        refreshController();
    });
    connect(m_player, &VLMoviePlayer::rateDidChange, this, &VLMovieView::refreshController);
    connect(m_player, &VLMoviePlayer::timeDidChange, this, &VLMovieView::refreshController);
    refreshController();
}

VLMovieView::~VLMovieView() = default;

void VLMovieView::setMovie(std::shared_ptr<VLMovieSource> movie)
{
    m_player->setSource(std::move(movie));
    refreshController();
    update();
}

void VLMovieView::movieDidChange()
{
    // A movie without pictures sends no pictureDidChange from here, so the controller and the view
    // are refreshed by hand below.
    m_player->sourceDidChange();
    refreshController();
    update();
}

void VLMovieView::setPreservesAspectRatio(bool preserves)
{
    if (preserves == m_preservesAspectRatio)
        return;
    m_preservesAspectRatio = preserves;
    update();
}

void VLMovieView::setControllerVisible(bool visible)
{
    m_controllerVisible = visible;
    layoutController();
    update();
}

void VLMovieView::setFillColor(const QColor &color)
{
    m_fillColor = color;
    update();
}

// The controller's strip is taken off first, then the picture is centred in the rest. A 1920 ×
// 1080 picture in a 400 × 320 view has 400 × 300 left, is fitted to 400 × 225 and starts at y =
// (300 - 225) / 2 = 37.
QRect VLMovieView::pictureRect() const
{
    QRect area = rect();
    if (m_controllerVisible)
        area.setBottom(area.bottom() - ControllerHeight);
    const QSize natural = m_player->currentPicture().size();
    if (!m_preservesAspectRatio || natural.isEmpty() || area.isEmpty())
        return area;
    const QSize fitted = natural.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - fitted.width()) / 2, area.y() + (area.height() - fitted.height()) / 2,
                 fitted.width(), fitted.height());
}

void VLMovieView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole view is filled first, which also colours the bars beside a fitted picture and the
    // view when there is none.
    painter.fillRect(rect(), m_fillColor);
    const QImage picture = m_player->currentPicture();
    if (picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), picture);
}

void VLMovieView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutController();
}

void VLMovieView::layoutController()
{
    m_controller->setGeometry(0, height() - ControllerHeight, width(), ControllerHeight);
    m_controller->setVisible(m_controllerVisible);
}

void VLMovieView::refreshController()
{
    const bool playing = m_player->isPlaying();
    m_playButton->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_playButton->setToolTip(playing ? tr("Pause") : tr("Play"));
    const MediaTime duration = m_player->duration();
    // A source of no length is not playable; setRate() would refuse to start it.
    const bool playable = m_player->source() && duration.timeValue > 0;
    m_playButton->setEnabled(playable);
    m_slider->setEnabled(playable);
    // Both setRange() and setValue() can emit valueChanged, so the mark covers the two of them.
    m_updatingSlider = true;
    // Limited to what an int holds, since the slider's range is in ints.
    m_slider->setRange(0, int(qMin<qint64>(qint64(duration.seconds() * 1000), std::numeric_limits<int>::max())));
    m_slider->setValue(int(m_player->currentTime().seconds() * 1000));
    m_updatingSlider = false;
}
