/*
 * Makes numbered test pictures at a steady rate and can read the number back from a picture.
 * pump() does the sending: it makes a frame for each due time that has passed and hands it to the
 * handler. With a manual clock it runs whenever the clock moves, otherwise on a worker thread that
 * sleeps between frames. Drawing and reading share DigitLayout, so a change to the layout reaches
 * both.
 */
#include "VLFakeCamera.h"

#include "VLManualClock.h"

#include <array>

namespace {

constexpr int DigitCount = 4;
// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left), f (upper left),
// g (middle), as bits 0 to 6.
constexpr std::array<int, 10> DigitSegments = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// Places four digits in the strip under the colour bars, using the picture's size alone. For a
// height of 480 the bars take 320, the margin is 20, and a digit is 120 high, 72 wide and 17
// thick, with its top at 340.
struct DigitLayout {
    int barsHeight = 0;
    int top = 0;
    int height = 0;
    int width = 0;
    int thickness = 1;
    int margin = 1;

    explicit DigitLayout(const QSize &size)
    {
        barsHeight = size.height() * 2 / 3;
        const int strip = size.height() - barsHeight;
        margin = qMax(1, strip / 8);
        height = qMax(1, strip - 2 * margin);
        width = qMax(3, height * 3 / 5);
        thickness = qMax(1, height / 7);
        top = barsHeight + margin;
    }
    int left(int digit) const { return margin + digit * (width + margin); }
    QRect segment(int digit, int index) const
    {
        const int x = left(digit);
        const int half = height / 2;
        switch (index) {
        case 0: return QRect(x, top, width, thickness);
        case 1: return QRect(x + width - thickness, top, thickness, half);
        case 2: return QRect(x + width - thickness, top + half, thickness, height - half);
        case 3: return QRect(x, top + height - thickness, width, thickness);
        case 4: return QRect(x, top + half, thickness, height - half);
        case 5: return QRect(x, top, thickness, half);
        default: return QRect(x, top + half - thickness / 2, width, thickness);
        }
    }
    // A point inside segment index that no other segment covers.
    QPoint probe(int digit, int index) const
    {
        const int x = left(digit);
        const int half = height / 2;
        const int inner = thickness / 2;
        switch (index) {
        case 0: return QPoint(x + width / 2, top + inner);
        case 1: return QPoint(x + width - thickness + inner, top + half / 2);
        case 2: return QPoint(x + width - thickness + inner, top + half + (height - half) / 2);
        case 3: return QPoint(x + width / 2, top + height - thickness + inner);
        case 4: return QPoint(x + inner, top + half + (height - half) / 2);
        case 5: return QPoint(x + inner, top + half / 2);
        default: return QPoint(x + width / 2, top + half);
        }
    }
};

void fill(QImage &image, const QRect &rect, QRgb color)
{
    // Clipping keeps the direct writes below inside the image, which must have 32-bit pixels for
    // the cast to hold.
    const QRect clipped = rect.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line + clipped.left(), line + clipped.right() + 1, color);
    }
}

bool lit(const QImage &image, const QPoint &point)
{
    if (!image.rect().contains(point))
        return false;
    // A cut near middle grey still tells white from black when the picture's values have shifted
    // somewhat.
    return qGray(image.pixel(point)) > 128;
}

}  // namespace

VLFakeCamera::VLFakeCamera(const Settings &settings)
    : m_settings(settings),
      m_clock(settings.clock ? settings.clock : &VLClock::systemClock()),
      m_intervalUs(1000000 / qBound(1, settings.framesPerSecond, 240))
{
    // The smallest size frameNumberShownIn() accepts; if either side is too short, both are
    // replaced.
    if (m_settings.size.width() < 8 || m_settings.size.height() < 6)
        m_settings.size = QSize(8, 6);
    m_paused.store(m_settings.startsPaused);
}

VLFakeCamera::~VLFakeCamera()
{
    stop();
}

QList<QColor> VLFakeCamera::barColors()
{
    return {QColor(255, 255, 255), QColor(255, 255, 0), QColor(0, 255, 255), QColor(0, 255, 0),
            QColor(255, 0, 255), QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 0)};
}

QImage VLFakeCamera::pictureForFrame(qint64 frameNumber, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 0));
    const DigitLayout layout(size);
    const QList<QColor> colors = barColors();
    const int barWidth = qMax(1, size.width() / 8);
    for (int bar = 0; bar < 8; ++bar) {
        // The last bar takes the remainder: at a width of 650, seven bars are 81 wide and the last
        // is 83.
        const int width = bar == 7 ? size.width() - 7 * barWidth : barWidth;
        fill(image, QRect(bar * barWidth, 0, width, layout.barsHeight), colors.at(bar).rgb());
    }
    // Only the last four digits are drawn, so 12345 shows as 2345. The remainder of a negative
    // number is negative in C++, hence the correction: -1 shows as 9999.
    qint64 number = frameNumber % 10000;
    if (number < 0)
        number += 10000;
    // Filled from the right, with leading zeros: 42 shows as 0042.
    for (int digit = DigitCount - 1; digit >= 0; --digit) {
        const int segments = DigitSegments[size_t(number % 10)];
        number /= 10;
        for (int index = 0; index < 7; ++index)
            if (segments & (1 << index))
                fill(image, layout.segment(digit, index), qRgb(255, 255, 255));
    }
    return image;
}

qint64 VLFakeCamera::frameNumberShownIn(const QImage &picture)
{
    if (picture.isNull() || picture.width() < 8 || picture.height() < 6)
        return -1;
    const DigitLayout layout(picture.size());
    // The first bar is white and the last black: a mirrored picture has them the other way round.
    if (!lit(picture, QPoint(picture.width() / 16, layout.barsHeight / 2))
        || lit(picture, QPoint(picture.width() - 1 - picture.width() / 16, layout.barsHeight / 2)))
        return -1;
    qint64 number = 0;
    for (int digit = 0; digit < DigitCount; ++digit) {
        int segments = 0;
        for (int index = 0; index < 7; ++index)
            if (lit(picture, layout.probe(digit, index)))
                segments |= 1 << index;
        const auto found = std::find(DigitSegments.begin(), DigitSegments.end(), segments);
        // A pattern that is no digit makes the whole picture unreadable, rather than giving a
        // wrong number.
        if (found == DigitSegments.end())
            return -1;
        number = number * 10 + (found - DigitSegments.begin());
    }
    return number;
}

void VLFakeCamera::start(FrameHandler handler)
{
    // Ends an earlier run first, since the handler and m_nextDueUs are used by pump() without a
    // lock. m_nextNumber is not reset here, so numbering goes on across restarts.
    stop();
    if (m_unplugged.load())
        return;
    m_handler = std::move(handler);
    // The first frame is due at once.
    m_nextDueUs = m_clock->nowUs();
    m_running.store(true);
    if (m_clock->isManual()) {
        static_cast<VLManualClock *>(m_clock)->addListener(this, [this] { pump(); });
        // Sends that first frame now, without waiting for the clock to move.
        pump();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An earlier stop() leaves this true, and the new worker would end at once; it must be
        // cleared before the thread starts.
        m_stopWorker = false;
    }
    m_worker = std::thread([this] { workerLoop(); });
}

void VLFakeCamera::stop()
{
    // Makes a second call, or one without a successful start, do nothing. On a real clock the
    // handler must not call stop(), as the worker would then join itself.
    if (!m_running.exchange(false))
        return;
    if (m_clock->isManual()) {
        static_cast<VLManualClock *>(m_clock)->removeListener(this);
    } else {
        {
            // Set under the mutex so that the worker cannot miss the wake-up between checking the
            // flag and going to sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopWorker = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable())
            m_worker.join();
    }
    // Let go of only after the worker has ended or the listener is removed, because pump() calls
    // it without a lock.
    m_handler = nullptr;
}

bool VLFakeCamera::isRunning() const
{
    return m_running.load();
}

void VLFakeCamera::setUnplugged()
{
    // A running camera keeps its timing but sends nothing more, and start() refuses from now on.
    m_unplugged.store(true);
}

void VLFakeCamera::setPaused(bool paused)
{
    m_paused.store(paused);
}

void VLFakeCamera::pump()
{
    const qint64 now = m_clock->nowUs();
    // A camera that fell far behind drops what it missed rather than sending a burst.
    if (now - m_nextDueUs > 1000000)
        m_nextDueUs = now - (now - m_nextDueUs) % m_intervalUs;
    while (m_nextDueUs <= now) {
        const qint64 due = m_nextDueUs;
        // Moved on before the check below, so skipped frames still use up their time and the loop
        // ends.
        m_nextDueUs += m_intervalUs;
        if (m_unplugged.load() || m_paused.load())
            continue;
        auto frame = std::make_shared<VLVideoFrame>();
        // Numbers are taken only by frames that are made, so a pause leaves a gap in the
        // timestamps but none in the numbers.
        frame->frameNumber = m_nextNumber++;
        // The due time, not the current one, which keeps timestamps evenly spaced even when the
        // worker wakes late.
        frame->timestampUs = due;
        frame->image = pictureForFrame(frame->frameNumber, m_settings.size);
        m_framesSent.fetch_add(1);
        if (m_handler)
            m_handler(frame);
    }
}

void VLFakeCamera::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopWorker) {
        // Released while frames are made and handled, so stop() can set its flag meanwhile.
        lock.unlock();
        pump();
        lock.lock();
        // Sleeps until the next frame is due, but at least 1 ms so a late worker does not spin;
        // stop() cuts the wait short.
        const qint64 waitUs = qMax<qint64>(1000, m_nextDueUs - m_clock->nowUs());
        m_wake.wait_for(lock, std::chrono::microseconds(waitUs), [this] { return m_stopWorker; });
    }
}
