#pragma once
// A camera that makes its own pictures: colour bars over a strip with the frame's number drawn in
// block digits, so a test can tell which frame it sees and which way round it is. Frames come at the
// set rate on the clock: on a worker thread with the system clock (a frame that falls more than a
// second behind is skipped, as a busy camera drops frames), or on the main thread each time a manual
// clock moves, every frame that fell due. A camera that is unplugged, or whose delivery is paused,
// sends nothing more and its last frame stands.
//
// The picture of a frame depends only on its number and size (pictureForFrame), so tests compare
// what they are shown against it. The bars, left to right: white, yellow, cyan, green, magenta, red,
// blue, black, each size.width / 8 wide, over the upper two thirds; below them a black strip holds
// the frame number modulo 10000 as four white digits.
#include "VLClock.h"
#include "VLVideoSource.h"

#include <QColor>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class VLFakeCamera : public VLVideoSource
{
public:
    struct Settings {
        QSize size{160, 120};
        int framesPerSecond = 30;
        VLClock *clock = nullptr;  // none: the system clock
        bool startsPaused = false;  // sends nothing until setPaused(false), as a camera warming up
    };

    explicit VLFakeCamera(const Settings &settings);
    ~VLFakeCamera() override;

    void start(FrameHandler handler) override;
    void stop() override;
    bool isRunning() const override;

    // A pulled-out camera stops for good; a paused one sends nothing until resumed.
    void setUnplugged();
    void setPaused(bool paused);
    qint64 framesSent() const { return m_framesSent.load(); }
    const Settings &settings() const { return m_settings; }

    static QImage pictureForFrame(qint64 frameNumber, const QSize &size);
    static QList<QColor> barColors();
    // The frame number that a picture of pictureForFrame shows, read back from its digits; -1 when
    // the picture holds no readable number (mirrored, or not from this camera). Mirrored pictures
    // read back through mirrored(true, false) first.
    static qint64 frameNumberShownIn(const QImage &picture);

private:
    Settings m_settings;
    VLClock *m_clock;
    qint64 m_intervalUs;
    FrameHandler m_handler;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_unplugged{false};
    std::atomic<bool> m_paused{false};
    std::atomic<qint64> m_framesSent{0};
    qint64 m_nextNumber = 0;
    qint64 m_nextDueUs = 0;

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopWorker = false;

    void pump();
    void workerLoop();
};
