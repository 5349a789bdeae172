#pragma once
// A full-screen slideshow of images that a data source hands out one screen at a time. Images mode
// only: each item is an image, or the path of an image file, shown scaled to fit on black. The right
// and down arrows go on, the left and up arrows go back, the space bar pauses and resumes the timer
// and Esc ends the show; the timer goes on by itself. With wrap-around the last screen is followed by
// the first (and the first preceded by the last); without it the show stops at either end.
#include "RunLoop.h"

#include <QImage>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class SlideshowDataSource
{
public:
    virtual ~SlideshowDataSource() = default;
    virtual int numberOfSlideshowItems() const = 0;
    // A QImage, or a QString naming an image file.
    virtual QVariant slideshowItemAtIndex(int index) const = 0;
    virtual QString nameOfSlideshowItemAtIndex(int index) const = 0;
};

class SlideshowWindow : public QWidget
{
    Q_OBJECT
public:
    enum Mode { ImagesMode = 0 };
    struct Options {
        bool wrapAround = false;
        int intervalMilliseconds = 3000;
    };
    static constexpr int DefaultIntervalMilliseconds = 3000;

    explicit SlideshowWindow(QWidget *parent = nullptr);
    ~SlideshowWindow() override;

    // Shows screen 0 full screen and starts the timer; a show already running starts again.
    void runSlideshow(std::shared_ptr<SlideshowDataSource> source, Mode mode, const Options &options);
    // Ends the show: the window hides and `finished` is sent once.
    void stopSlideshow();
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }

    int currentIndex() const { return m_index; }
    QString currentName() const { return m_name; }
    // The current screen's image as the data source gave it, before scaling.
    QImage currentImage() const { return m_image; }
    int itemCount() const;
    const Options &options() const { return m_options; }

    // Turns an item into an image: a QImage as it is, a path read from its file, anything else null.
    static QImage imageForItem(const QVariant &item);

public slots:
    void showNext();
    void showPrevious();
    void togglePause();

signals:
    void finished();
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showIndex(int index);
    std::shared_ptr<SlideshowDataSource> m_source;
    Options m_options;
    RunLoop::Timer m_timer;  // on the run loop's clock, which a test advances
    QImage m_image;
    QString m_name;
    int m_index = -1;
    bool m_running = false;
    bool m_paused = false;
};
