/*
 * Steps through a data source's items on a repeating timer and on key presses, painting the
 * current image centred on black. runSlideshow takes the source and options and starts the timer;
 * showNext and showPrevious choose an index, and showIndex loads its image and name and announces
 * it. The running flag guards navigation, pausing and stopping, so these do nothing once the show
 * has ended.
 */
#include "SlideshowWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

SlideshowWindow::SlideshowWindow(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SlideshowWindow"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background, so paintEvent must fill the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setSingleShot(false);
    connect(&m_timer, &RunLoop::Timer::timeout, this, &SlideshowWindow::showNext);
}

SlideshowWindow::~SlideshowWindow() = default;

int SlideshowWindow::itemCount() const
{
    return m_source ? std::max(0, m_source->numberOfSlideshowItems()) : 0;
}

QImage SlideshowWindow::imageForItem(const QVariant &item)
{
    if (item.metaType() == QMetaType::fromType<QImage>())
        return item.value<QImage>();
    if (item.metaType() == QMetaType::fromType<QString>()) {
        const QString path = item.toString();
        return path.isEmpty() ? QImage() : QImage(path);
    }
    return QImage();
}

void SlideshowWindow::runSlideshow(std::shared_ptr<SlideshowDataSource> source, Mode, const Options &options)
{
    m_source = std::move(source);
    m_options = options;
    // A zero or negative interval falls back to the default.
    if (m_options.intervalMilliseconds <= 0)
        m_options.intervalMilliseconds = DefaultIntervalMilliseconds;
    m_running = true;
    m_paused = false;
    m_index = -1;
    // An empty source still opens the window, black and with index -1.
    showIndex(0);
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    m_timer.start(m_options.intervalMilliseconds);
}

void SlideshowWindow::stopSlideshow()
{
    if (!m_running)
        return;
    // Cleared first, so a second call, such as a close after Esc, returns above and finished is
    // not sent again.
    m_running = false;
    m_timer.stop();
    hide();
    m_source.reset();
    emit finished();
}

void SlideshowWindow::showIndex(int index)
{
    const int count = itemCount();
    // No items or an index out of range clears the screen instead of asking the source.
    if (count == 0 || index < 0 || index >= count) {
        m_index = -1;
        m_image = QImage();
        m_name.clear();
    } else {
        m_index = index;
        m_image = imageForItem(m_source->slideshowItemAtIndex(index));
        m_name = m_source->nameOfSlideshowItemAtIndex(index);
    }
    setWindowTitle(m_name);
    update();
    emit currentIndexChanged(m_index);
}

void SlideshowWindow::showNext()
{
    const int count = itemCount();
    if (!m_running || count == 0)
        return;
    // With three items, index 2 is the last: wrapping goes to 0, otherwise the timer stops.
    if (m_index + 1 < count)
        showIndex(m_index + 1);
    else if (m_options.wrapAround)
        showIndex(0);
    else
        m_timer.stop();  // the end of a show without wrap-around: the last screen stays
    // The timer is inactive when paused or at the end, so moving by key then does not restart it.
    if (m_timer.isActive())
        m_timer.start(m_options.intervalMilliseconds);  // a key press gives the new screen its full time
}

void SlideshowWindow::showPrevious()
{
    const int count = itemCount();
    if (!m_running || count == 0)
        return;
    // At index 0, wrapping goes to count - 1; without it the screen stays, though a running timer
    // still begins a new interval.
    if (m_index > 0)
        showIndex(m_index - 1);
    else if (m_options.wrapAround)
        showIndex(count - 1);
    if (m_timer.isActive())
        m_timer.start(m_options.intervalMilliseconds);
}

void SlideshowWindow::togglePause()
{
    if (!m_running)
        return;
    m_paused = !m_paused;
    if (m_paused)
        m_timer.stop();
    else
        m_timer.start(m_options.intervalMilliseconds);
}

void SlideshowWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return;
    // Scales up as well as down. A 4000 x 3000 image in a 1920 x 1080 window becomes 1440 x 1080,
    // with 240 pixels of black on each side.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

void SlideshowWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        showNext();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        showPrevious();
        break;
    case Qt::Key_Space:
        togglePause();
        break;
    case Qt::Key_Escape:
        stopSlideshow();
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns before accept(), so the base class decides what happens to other keys.
        return;
    }
    event->accept();
}

void SlideshowWindow::closeEvent(QCloseEvent *event)
{
    // Closing by other means than Esc also stops the timer and sends finished.
    stopSlideshow();
    QWidget::closeEvent(event);
}
