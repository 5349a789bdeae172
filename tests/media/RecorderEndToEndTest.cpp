// The recorder as a user meets it, in a small host window (no window of Albumora hosts it yet): the
// window's mode buttons are clicked, and what the window shows is read from its pixels. Picture mode
// shows the fake camera's picture mirrored; audio mode shows the meter moving with the tone.
#include "RecorderFixture.h"
#include "VLCaptureView.h"
#include "VLFakeCamera.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderPreview.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace media_test;

namespace {

// The host: three mode buttons over the recorder's view, as the recorder window will have them.
class RecorderHostWindow : public QWidget
{
public:
    RecorderHostWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *buttons = new QHBoxLayout;
        const char *const names[] = {"Movie", "Audio", "Picture"};
        for (int mode = 1; mode <= 3; ++mode) {
            auto *button = new QPushButton(QString::fromLatin1(names[mode - 1]), this);
            connect(button, &QPushButton::clicked, this, [this, mode] { recorder.setMode(mode); });
            buttons->addWidget(button);
            modeButtons.append(button);
        }
        layout->addLayout(buttons);
        layout->addWidget(recorder.view(), 1);
        resize(480, 440);
    }
    ~RecorderHostWindow() override { recorder.cleanup(); }

    VLRecorderController recorder;
    QList<QPushButton *> modeButtons;
};

class RecorderEndToEnd : public RecorderTest
{
protected:
    void open()
    {
        host = std::make_unique<RecorderHostWindow>();
        host->show();
        activate(host.get());
    }
    void click(int mode)
    {
        QTest::mouseClick(host->modeButtons.at(mode - 1), Qt::LeftButton);
        processEvents();
    }
    // Moves the fake devices' time on in steps of a tenth of a second, letting the window draw.
    void advance(int milliseconds)
    {
        for (int done = 0; done < milliseconds; done += 100) {
            media().clock.advance(qMin(100, milliseconds - done));
            processEvents();
        }
    }
    void TearDown() override
    {
        host.reset();
        RecorderTest::TearDown();
    }

    std::unique_ptr<RecorderHostWindow> host;
};

TEST_F(RecorderEndToEnd, PictureModeShowsTheCameraMirrored)
{
    media().plugCamera(QStringLiteral("camera"), QStringLiteral("Camera"), QSize(160, 120));
    open();
    click(3);
    advance(300);

    const VLRecorderOutlets &o = host->recorder.recorderView()->outlets();
    VLCaptureView *live = o.previewView->qtCaptureView();
    ASSERT_TRUE(live->isVisible());
    const qint64 number = live->displayedFrameNumber();
    ASSERT_GE(number, 0);
    const QImage window = picture(host.get());
    const QImage camera = VLFakeCamera::pictureForFrame(number, QSize(160, 120));
    const QImage mirror = camera.mirrored(true, false);
    // Where the picture lies in the window.
    const QRect inView = live->pictureRectFor(camera.size());
    const QPoint origin = live->mapTo(host.get(), inView.topLeft());
    const double scale = double(inView.width()) / camera.width();
    int compared = 0;
    for (int y = 4; y < camera.height(); y += 8) {
        for (int x = 4; x < camera.width(); x += 8) {
            // Only points whose neighbourhood is one colour: scaling softens the edges between them.
            const QRgb expected = mirror.pixel(x, y);
            bool uniform = true;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    uniform = uniform && mirror.pixel(qBound(0, x + dx, 159), qBound(0, y + dy, 119)) == expected;
            if (!uniform)
                continue;
            const QPoint at = origin + QPoint(int((x + 0.5) * scale), int((y + 0.5) * scale));
            EXPECT_TRUE(near(window.pixel(at), expected, 30))
                << "at " << x << "," << y << ": " << std::hex << window.pixel(at) << " for " << expected;
            ++compared;
        }
    }
    EXPECT_GT(compared, 150);
    // The white bar, first in the camera's picture, shows at the right end of the window.
    const int barY = origin.y() + int(40 * scale);
    EXPECT_TRUE(near(window.pixel(origin.x() + int(150 * scale), barY), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(window.pixel(origin.x() + int(10 * scale), barY), qRgb(0, 0, 0)));

    // The picture moves on with the camera.
    advance(500);
    EXPECT_GT(live->displayedFrameNumber(), number);
}

// The meter's lit run as the window shows it: opaque white segments from the left.
int litSegmentsShown(RecorderHostWindow &host, VLRecorderAudioMeter *meter)
{
    const QImage window = picture(&host);
    const QPoint origin = meter->mapTo(&host, QPoint(0, 0));
    int lit = 0;
    while (lit < 50 && window.pixel(origin + QPoint(2 * lit + 1, 5)) == qRgb(255, 255, 255))
        ++lit;
    return lit;
}

TEST_F(RecorderEndToEnd, AudioModeShowsTheMeterMovingWithTheTone)
{
    media().plugCamera();
    media().plugMicrophone(QStringLiteral("microphone"), QStringLiteral("Microphone"),
                           {{0, 0.1f}, {1000, 0.6f}, {2000, 0.02f}});
    open();
    click(1);
    click(2);
    VLRecorderAudioMeter *meter = host->recorder.recorderView()->outlets().audioMeterView;
    ASSERT_TRUE(meter->isVisible());
    EXPECT_FALSE(host->recorder.recorderView()->outlets().previewView->isVisible());

    // Segments lit for a tone of amplitude A: 50 × 1.6 × A / √2, give or take what a tenth of a second
    // of the tone holds beyond whole periods, and the peak marker just past the run.
    auto lit = [](double amplitude) { return int(50 * 1.6 * amplitude / std::sqrt(2.0)); };
    advance(500);
    const int quiet = litSegmentsShown(*host, meter);
    EXPECT_NEAR(quiet, lit(0.1), 2);
    advance(1000);
    const int loud = litSegmentsShown(*host, meter);
    EXPECT_NEAR(loud, lit(0.6), 2);
    // Quiet again: the lit run falls at once; the marker stays behind it for its second.
    advance(700);
    EXPECT_LE(litSegmentsShown(*host, meter), 1);
    EXPECT_GT(meter->peakLevel(), meter->currentLevel());
}

}  // namespace
