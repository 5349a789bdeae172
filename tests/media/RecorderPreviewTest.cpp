// The live preview: its capture view's place with and without the white frame, the white backing
// with its shadow, the press notification, and that only what it shows is mirrored.
#include "MediaTestSupport.h"
#include "NotificationCenter.h"
#include "VLCaptureFrameOutput.h"
#include "VLCaptureSession.h"
#include "VLFakeCamera.h"
#include "VLRecorderPreview.h"

#include <QMutex>
#include <QTest>

#include <gtest/gtest.h>

using namespace media_test;

namespace {

TEST(RecorderPreview, AskingForTheCaptureViewFirstMakesItFullSizeWithoutAFrame)
{
    VLRecorderPreview preview;
    preview.resize(320, 240);
    EXPECT_FALSE(preview.hasCaptureView());
    VLCaptureView *view = preview.qtCaptureView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 320, 240));
    EXPECT_FALSE(preview.drawsBorder());
    EXPECT_EQ(preview.qtCaptureView(), view);  // made once
}

TEST(RecorderPreview, TheFrameInsetsThePictureFiveSixAndFour)
{
    VLRecorderPreview preview;
    preview.resize(320, 240);
    preview.setDrawBorder(true);
    // (5, 6) sized 310 × 230 with y up: 6 below and 4 above, so 4 from the top in the widget.
    EXPECT_EQ(VLRecorderPreview::captureViewRect(QSizeF(320, 240), true), QRectF(5, 6, 310, 230));
    EXPECT_EQ(preview.qtCaptureView()->geometry(), QRect(5, 4, 310, 230));
    preview.setDrawBorder(false);
    EXPECT_EQ(preview.qtCaptureView()->geometry(), QRect(0, 0, 320, 240));
    // The picture follows the preview's size, in the layout of the moment.
    preview.setDrawBorder(true);
    preview.show();
    preview.resize(130, 100);
    EXPECT_EQ(preview.qtCaptureView()->geometry(), QRect(5, 4, 120, 90));
}

TEST(RecorderPreview, TheSameFrameSettingTwiceChangesNothing)
{
    VLRecorderPreview preview;
    preview.resize(320, 240);
    preview.setDrawBorder(true);
    VLCaptureView *view = preview.qtCaptureView();
    // Moved by hand: a second call with the same setting leaves it where it is.
    view->setGeometry(1, 1, 10, 10);
    preview.setDrawBorder(true);
    EXPECT_EQ(view->geometry(), QRect(1, 1, 10, 10));
}

TEST(RecorderPreview, DrawsAWhiteBackingWithAShadowBelowIt)
{
    VLRecorderPreview preview;
    preview.resize(320, 240);
    preview.setDrawBorder(true);
    preview.qtCaptureView()->hide();  // only the preview's own drawing
    QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    preview.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The white rectangle (2, 3) sized 316 × 236 with y up: rows 1 to 236 in the widget.
    EXPECT_EQ(image.pixel(2, 1), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(317, 236), qRgba(255, 255, 255, 255));
    EXPECT_EQ(image.pixel(160, 120), qRgba(255, 255, 255, 255));
    // A 3-point white border shows around the picture's place.
    EXPECT_EQ(image.pixel(4, 120), qRgba(255, 255, 255, 255));
    // Outside it, the shadow falls one point down: darker under the bottom edge than over the top.
    const int below = qAlpha(image.pixel(160, 237));
    const int above = qAlpha(image.pixel(160, 0));
    EXPECT_GT(below, 40);
    EXPECT_GT(below, above);
    EXPECT_LT(qGray(image.pixel(160, 237)), 100);
    EXPECT_EQ(qAlpha(image.pixel(160, 239)) < below, true);
}

TEST(RecorderPreview, APressPostsTheNotificationWithThePreview)
{
    VLRecorderPreview preview;
    preview.resize(320, 240);
    preview.qtCaptureView();
    preview.show();
    const void *sender = nullptr;
    int posts = 0;
    NotificationCenter::defaultCenter().addObserver(&posts, VLRecorderPreview::MouseDownInCaptureViewNotification,
                                                    nullptr, [&](const Notification &n) {
                                                        sender = n.object();
                                                        ++posts;
                                                    });
    // Pressed on the picture itself: the capture view lets the press through to the preview.
    QTest::mousePress(&preview, Qt::LeftButton, {}, QPoint(160, 120));
    NotificationCenter::defaultCenter().removeObserver(&posts);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(sender, &preview);
}

// What the frame output of the same session receives: the camera's frames as they came.
struct Received {
    QMutex mutex;
    QImage last;
};

TEST(RecorderPreview, ShowsTheCameraMirroredWhileTheRecordedFramesStayAsTheyCame)
{
    FakeMedia media;
    media.plugCamera(QStringLiteral("camera"), QStringLiteral("Camera"), QSize(64, 48));
    QString error;
    auto input = VLCaptureDeviceInput::open(media.devices, media.devices.inputDevices(VLMediaType::Video).first(), &error);
    ASSERT_TRUE(input) << error.toStdString();
    VLCaptureSession session;
    ASSERT_TRUE(session.addInput(input, &error));
    auto output = std::make_shared<VLCaptureFrameOutput>();
    Received received;
    output->setFrameHandler([&](const VLVideoFramePtr &frame) {
        QMutexLocker lock(&received.mutex);
        received.last = frame->image;
    });
    ASSERT_TRUE(session.addOutput(output, &error));

    VLRecorderPreview preview;
    preview.resize(64, 48);
    preview.qtCaptureView()->setCaptureSession(&session);
    session.startRunning();
    media.clock.advance(100);
    processEvents();

    const qint64 shown = preview.qtCaptureView()->displayedFrameNumber();
    ASSERT_GE(shown, 0);
    const QImage expected = VLFakeCamera::pictureForFrame(shown, QSize(64, 48));
    EXPECT_EQ(preview.qtCaptureView()->displayedImage(), expected.mirrored(true, false));
    {
        // Read back unmirrored: a mirrored picture has no readable number.
        QMutexLocker lock(&received.mutex);
        const qint64 number = VLFakeCamera::frameNumberShownIn(received.last);
        ASSERT_GE(number, 0);
        EXPECT_EQ(received.last, VLFakeCamera::pictureForFrame(number, QSize(64, 48)));
    }
    // On screen: the black bar of the camera's right end shows at the left, the white one at the right.
    const QImage onScreen = picture(preview.qtCaptureView());
    EXPECT_TRUE(near(onScreen.pixel(2, 10), qRgb(0, 0, 0)));
    EXPECT_TRUE(near(onScreen.pixel(61, 10), qRgb(255, 255, 255)));

    // When the camera stops the last picture stays.
    session.stopRunning();
    media.clock.advance(500);
    processEvents();
    EXPECT_EQ(preview.qtCaptureView()->displayedFrameNumber(), shown);
    EXPECT_EQ(preview.qtCaptureView()->displayedImage(), expected.mirrored(true, false));
    preview.qtCaptureView()->setCaptureSession(nullptr);
}

}  // namespace
