// The recorder as a user meets it, in a small host window (no window of Albumora hosts it yet): the
// window's mode buttons are clicked, and what the window shows is read from its pixels. Picture mode
// shows the fake camera's picture mirrored; audio mode shows the meter moving with the tone. Takes
// are recorded with the record button, trimmed with the trim pull-down and exported with the host's
// button, and the files are read back with ffprobe and tiffinfo.
#include "MediaFiles.h"
#include "RecorderFixture.h"
#include "VLCaptureView.h"
#include "VLEditableMovie.h"
#include "VLFakeCamera.h"
#include "VLMovieView.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderPreview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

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
            connect(button, &QPushButton::clicked, this, [this, mode] {
                recorder.setMode(mode);
                recorder.setupChildWindows();
            });
            buttons->addWidget(button);
            modeButtons.append(button);
        }
        // Saving, as a host's save command does: the recorder's default name and extension.
        exportButton = new QPushButton(QStringLiteral("Export"), this);
        connect(exportButton, &QPushButton::clicked, this, [this] {
            QString name;
            QString extension;
            recorder.getDefaultFileName(&name, &extension);
            exported = exportFolder + QLatin1Char('/') + name + QLatin1Char('.') + extension;
            exportedOk = recorder.writeToFile(exported, false, this);
        });
        buttons->addWidget(exportButton);
        layout->addLayout(buttons);
        layout->addWidget(recorder.view(), 1);
        resize(480, 440);
    }
    ~RecorderHostWindow() override
    {
        recorder.removeChildWindows();
        recorder.cleanup();
    }

    VLRecorderController recorder;
    QList<QPushButton *> modeButtons;
    QPushButton *exportButton;
    QString exportFolder;
    QString exported;
    bool exportedOk = false;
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

// Picks a pop-up's item with the keyboard, as a user does: focus it, then the arrow keys.
void pickWithKeys(QComboBox *popup, int steps)
{
    popup->setFocus();
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
}

TEST_F(RecorderEndToEnd, TakesAreTrimmedAndExportedAndPicturesSavedAsJpegAndTiff)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    media().plugCamera();
    media().plugMicrophone();
    open();
    host->exportFolder = out.path();
    VLRecorderController &r = host->recorder;
    const VLRecorderOutlets &o = r.recorderView()->outlets();

    // Movie mode, with MPEG-4 at 320 × 240 chosen in the settings panel.
    click(1);
    QTest::mouseClick(o.settingsButton, Qt::LeftButton);
    advance(300);
    ASSERT_TRUE(o.videoCodecPopup->isVisible());
    pickWithKeys(o.videoCodecPopup, 4);
    ASSERT_EQ(VLRecorderView::tagOf(o.videoCodecPopup), 4);
    QTest::mouseClick(o.settingsButton, Qt::LeftButton);
    advance(300);

    // Two takes, of 2 s and 1 s, each after its 3-2-1 countdown.
    for (int length : {2000, 1000}) {
        QTest::mouseClick(o.recordButton, Qt::LeftButton);
        advance(2700);
        ASSERT_TRUE(r.isRecording());
        advance(length);
        QTest::mouseClick(o.recordButton, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !r.isRecording(); }, 30000));
    }
    ASSERT_EQ(r.movie()->segments().size(), 2);
    EXPECT_NEAR(r.movie()->duration().seconds(), 3.0, 0.15);
    EXPECT_TRUE(o.movieView->isControllerVisible());

    // Played to 1.0 s and paused there.
    QTest::mouseClick(o.movieView->playButton(), Qt::LeftButton);
    advance(1000);
    QTest::mouseClick(o.movieView->playButton(), Qt::LeftButton);
    ASSERT_NEAR(o.movieView->player()->currentTime().seconds(), 1.0, 0.01);

    // The trim pull-down: the segment before the position, confirmed in the prompt.
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            offered.append(action->text());
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(o.trimPopup, Qt::LeftButton);
    processEvents();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Delete Entire Clip"), QStringLiteral("Segment from 0:00 to Selection (0:01)"),
                                    QStringLiteral("Segment from Selection (0:01) to 0:03")}));
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_EQ(alerts().shown().first().messageText, QStringLiteral("Are you sure you want to trim the clip?"));
    EXPECT_NEAR(r.movie()->duration().seconds(), 2.0, 0.15);

    // Exported: an MPEG-4 file of about 2 s with pictures and AAC sound.
    QTest::mouseClick(host->exportButton, Qt::LeftButton);
    ASSERT_TRUE(host->exportedOk);
    EXPECT_TRUE(host->exported.endsWith(QStringLiteral("/Recording.mp4")));
    const Probe movie = probe(host->exported);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.majorBrand, QStringLiteral("isom"));
    EXPECT_EQ(movie.codecs, (QStringList{QStringLiteral("mpeg4"), QStringLiteral("aac")}));
    EXPECT_EQ(movie.size, QSize(320, 240));
    EXPECT_NEAR(movie.duration, 2.0, 0.15);

    // Picture mode: JPEG at quality 0.5, chosen in the panel, then a picture after the countdown.
    click(3);
    QTest::mouseClick(o.settingsButton, Qt::LeftButton);
    advance(300);
    pickWithKeys(o.imageFormatPopup, 1);
    ASSERT_TRUE(o.jpegSlider->isVisible());
    o.jpegSlider->setFocus();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(o.jpegSlider, Qt::Key_PageUp);
    ASSERT_EQ(o.jpegSlider->value(), 50);
    QTest::mouseClick(o.recordButton, Qt::LeftButton);
    advance(2700);
    ASSERT_FALSE(r.stillImage().isNull());
    QTest::mouseClick(host->exportButton, Qt::LeftButton);
    ASSERT_TRUE(host->exportedOk);
    EXPECT_TRUE(host->exported.endsWith(QStringLiteral("/Picture.jpg")));
    EXPECT_EQ(QImageReader(host->exported).format(), QByteArray("jpeg"));
    EXPECT_EQ(jpegFirstQuantizer(host->exported), 16);  // quality 50

    // And as TIFF.
    pickWithKeys(o.imageFormatPopup, 1);
    ASSERT_FALSE(o.jpegSlider->isVisible());
    QTest::mouseClick(host->exportButton, Qt::LeftButton);
    ASSERT_TRUE(host->exportedOk);
    EXPECT_TRUE(host->exported.endsWith(QStringLiteral("/Picture.tif")));
    EXPECT_EQ(tiffCompression(host->exported), QStringLiteral("LZW"));
    EXPECT_EQ(QImageReader(host->exported).read().size(), r.stillImage().size());
}

}  // namespace
