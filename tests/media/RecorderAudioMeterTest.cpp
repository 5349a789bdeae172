// The level meter: how many segments a level lights, the peak marker and its one-second hold on the
// clock, that an unchanged level costs no drawing, hiding; and the picture view's black ground.
#include "MediaTestSupport.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderImageView.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace media_test;

namespace {

// The meter as drawn, on a transparent ground, and which of its segments are opaque white (lit or
// the peak marker) at their middle row.
QImage drawn(VLRecorderAudioMeter &meter)
{
    QImage image(meter.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    meter.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QList<int> whiteSegments(VLRecorderAudioMeter &meter)
{
    const QImage image = drawn(meter);
    QList<int> white;
    for (int i = 0; 2 * i + 1 < image.width(); ++i) {
        const QRgb pixel = image.pixel(2 * i + 1, 5);
        if (qAlpha(pixel) == 255 && qRed(pixel) == 255)
            white.append(i);
    }
    return white;
}

// Segments 0 to lit - 1 and the marker at `peak` (none for 0).
QList<int> expectedWhite(int lit, int peak, int segments = 50)
{
    QList<int> white;
    for (int i = 0; i < segments; ++i)
        if (i < lit || (peak != 0 && i == peak))
            white.append(i);
    return white;
}

bool blank(VLRecorderAudioMeter &meter)
{
    const QImage image = drawn(meter);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

struct MeterFixture : ::testing::Test {
    FakeMedia media;
    VLRecorderAudioMeter meter{nullptr, &media.clock};
    void SetUp() override { meter.resize(101, 10); }
};

struct LevelCase {
    const char *name;
    float amplitude;
    int lit;
};

void PrintTo(const LevelCase &c, std::ostream *os)
{
    *os << c.name;
}

class MeterLevels : public MeterFixture, public ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(MeterLevels, LightsSegmentsInProportionToOnePointSixTimesTheAmplitude)
{
    const LevelCase &c = GetParam();
    meter.setCurrentLevel(c.amplitude);
    // The peak equals the level at first, so its marker sits just past the lit run (outside the
    // strip for a full meter).
    EXPECT_EQ(whiteSegments(meter), expectedWhite(c.lit, c.lit));
}

INSTANTIATE_TEST_SUITE_P(Amplitudes, MeterLevels,
                         ::testing::Values(LevelCase{"Silence", 0.0f, 0}, LevelCase{"Half", 0.5f, 40},
                                           LevelCase{"Full", 1.0f, 50}, LevelCase{"FillsAtFiveEighths", 0.625f, 50},
                                           LevelCase{"Louder", 3.0f, 50}, LevelCase{"Negative", -1.0f, 0},
                                           LevelCase{"Quiet", 0.1f, 8}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MeterFixture, SilenceDrawsTheStripAndFiftyUnlitSegmentsOnly)
{
    EXPECT_FALSE(blank(meter));
    EXPECT_TRUE(whiteSegments(meter).isEmpty());
    const QImage image = drawn(meter);
    // Strip black at a quarter; a segment white at a fifth over it.
    EXPECT_EQ(qAlpha(image.pixel(0, 5)), 64);
    EXPECT_GT(qAlpha(image.pixel(1, 5)), 64);
    EXPECT_LT(qAlpha(image.pixel(1, 5)), 255);
    EXPECT_EQ(meter.segmentCount(), VLRecorderAudioMeter::DefaultSegmentCount);
}

TEST_F(MeterFixture, ThePeakHoldsForASecondThenFollowsTheLevelOnceASecond)
{
    meter.setCurrentLevel(0.5f);   // 40 segments, peak 40
    media.clock.advance(300);
    meter.setCurrentLevel(0.25f);  // 20 lit; the marker stays at 40
    EXPECT_EQ(whiteSegments(meter), expectedWhite(20, 40));
    media.clock.advance(699);
    EXPECT_FLOAT_EQ(meter.peakLevel(), 0.8f);
    media.clock.advance(1);  // one second after the loud sound
    EXPECT_FLOAT_EQ(meter.peakLevel(), 0.4f);
    // The hold ended without drawing; the next level change shows the marker where the peak is.
    meter.setCurrentLevel(0.125f);
    EXPECT_EQ(whiteSegments(meter), expectedWhite(10, 20));
    // The hold re-arms: a second later the peak has followed the level down again.
    media.clock.advance(1000);
    EXPECT_FLOAT_EQ(meter.peakLevel(), 0.2f);
    EXPECT_TRUE(meter.isPeakHoldRunning());
    // A louder level starts a new hold from its own moment.
    media.clock.advance(500);
    meter.setCurrentLevel(0.5f);
    media.clock.advance(900);
    meter.setCurrentLevel(0.0f);
    EXPECT_FLOAT_EQ(meter.peakLevel(), 0.8f);
    media.clock.advance(100);
    EXPECT_FLOAT_EQ(meter.peakLevel(), 0.0f);
}

TEST_F(MeterFixture, TheSameLevelTwiceRedrawsOnce)
{
    meter.show();
    processEvents();
    PaintSpy spy(&meter);
    meter.setCurrentLevel(0.3f);
    processEvents();
    meter.setCurrentLevel(0.3f);
    processEvents();
    EXPECT_EQ(spy.count(), 1);
    meter.setCurrentLevel(0.31f);
    processEvents();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(MeterFixture, HidingBlanksTheMeterAtOnceWhateverTheLevel)
{
    meter.setCurrentLevel(1.0f);
    meter.show();
    processEvents();
    PaintSpy spy(&meter);
    meter.hideMeter(true);
    // Drawn before the call returned, not at the next pass of the event loop.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(blank(meter));
    meter.hideMeter(false);
    EXPECT_EQ(whiteSegments(meter), expectedWhite(50, 50));
}

TEST_F(MeterFixture, AnotherSegmentCountTakesEffectAtTheNextDrawing)
{
    meter.setSegmentCount(10);
    meter.resize(21, 10);
    meter.setCurrentLevel(0.5f);  // 0.8 of 10
    EXPECT_EQ(whiteSegments(meter), expectedWhite(8, 8, 10));
}

TEST_F(MeterFixture, AMeterDiscardedDuringAHoldLeavesNoTimerBehind)
{
    {
        VLRecorderAudioMeter shortLived(nullptr, &media.clock);
        shortLived.setCurrentLevel(0.5f);
        EXPECT_EQ(media.clock.activeTimerCount(), 1);
    }
    EXPECT_EQ(media.clock.activeTimerCount(), 0);
    media.clock.advance(2000);  // nothing fires into the gone meter
}

TEST(RecorderImageView, ShowsBlackWhereThePictureDoesNotCover)
{
    VLRecorderImageView view;
    view.resize(200, 100);
    QImage square(50, 50, QImage::Format_RGB32);
    square.fill(QColor(250, 200, 10));
    view.setImage(square);
    const QImage shown = picture(&view);
    EXPECT_EQ(shown.pixel(100, 50), QColor(250, 200, 10).rgb());
    EXPECT_EQ(shown.pixel(5, 50), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(195, 95), qRgb(0, 0, 0));
    // A picture larger than the view is shrunk to fit, keeping its proportions, never enlarged.
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    view.setImage(wide);
    EXPECT_EQ(view.imageRect(), QRect(0, 25, 200, 50));
    EXPECT_EQ(picture(&view).pixel(100, 10), qRgb(0, 0, 0));
}

}  // namespace
