// The time bar: where its titles, digits and countdown lights go for a width, that a refresh redraws
// only the cells whose digit changed, unlit cells, hidden groups, the playing title and the status
// icon's blinking.
#include "MediaTestSupport.h"
#include "NamedImage.h"
#include "VLRecorderStatusIcon.h"
#include "VLRecorderTimeBar.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace media_test;

namespace {

// The lit segments' bright green (titles are paler, unlit cells dark).
bool isLitDigit(QRgb pixel)
{
    return qGreen(pixel) > 215 && qRed(pixel) < 170;
}

QImage drawn(VLRecorderTimeBar &bar)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Whether any pixel of the column range [x0, x1) and rows [y0, y1) is a lit digit.
bool anyLit(const QImage &image, int x0, int x1, int y0 = 7, int y1 = 24)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (isLitDigit(image.pixel(x, y)))
                return true;
    return false;
}

struct PlaceCase {
    const char *name;
    double width;
    double group0Title;
    double group0Digits;
    double group1Title;
    double group1Digits;
};

void PrintTo(const PlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class TimeBarPlaces : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(TimeBarPlaces, PutsTheGroupsWhereTheWidthSays)
{
    VLQTKit::initializeResources();
    const PlaceCase &c = GetParam();
    EXPECT_DOUBLE_EQ(VLRecorderTimeBar::group0TitleX(c.width), c.group0Title);
    EXPECT_DOUBLE_EQ(VLRecorderTimeBar::group0NumLoc(c.width), c.group0Digits);
    EXPECT_DOUBLE_EQ(VLRecorderTimeBar::group1TitleX(c.width), c.group1Title);
    EXPECT_DOUBLE_EQ(VLRecorderTimeBar::group1NumLoc(c.width), c.group1Digits);

    // And the drawing follows: an 8 in the first cell of group 1 lights the cell one point inside
    // its place, nothing left of it.
    VLRecorderTimeBar bar;
    bar.resize(int(c.width), VLRecorderTimeBar::BarHeight);
    bar.setHideGroup0(false, false, false);
    bar.setDigits({8, -1, -1, -1, -1, -1}, 1);
    const QImage image = drawn(bar);
    const int first = int(c.group1Digits);
    EXPECT_TRUE(anyLit(image, first + 1, first + 12));
    EXPECT_FALSE(anyLit(image, first - 8, first + 1));
    EXPECT_FALSE(anyLit(image, first + 14, first + 30));
    EXPECT_DOUBLE_EQ(bar.lastGroup0NumLoc(), c.group0Digits);
}

INSTANTIATE_TEST_SUITE_P(Widths, TimeBarPlaces,
                         ::testing::Values(PlaceCase{"Centred500", 500, 144.5, 201.5, 349, 383},
                                           // Too narrow to centre: group 0 keeps clear of group 1.
                                           PlaceCase{"Narrow400", 400, 76, 133, 249, 283},
                                           PlaceCase{"Wide800", 800, 294.5, 351.5, 649, 683}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RecorderTimeBar, DigitsOfAGroupSitInPairsAroundTheSeparators)
{
    const double offsets[] = {0, 14, 34, 48, 68, 82};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(VLRecorderTimeBar::digitOffset(i), offsets[i]) << i;
    EXPECT_DOUBLE_EQ(VLRecorderTimeBar::digitOffset(9), 82);  // an index above 5 counts as 5

    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    bar.resize(500, VLRecorderTimeBar::BarHeight);
    bar.setHideGroup0(false, false, false);
    bar.setDigits({-1, -1, -1, -1, -1, 1}, 1);
    const QImage image = drawn(bar);
    // Only the last cell, at 383 + 82, is lit.
    EXPECT_TRUE(anyLit(image, 383 + 82 + 1, 383 + 82 + 12));
    for (int i = 0; i < 5; ++i) {
        const int x = 383 + int(offsets[i]);
        EXPECT_FALSE(anyLit(image, x, x + 13)) << i;
    }
}

TEST(RecorderTimeBar, ACountdownPutsItsLightsAroundTheMiddle)
{
    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    bar.resize(400, VLRecorderTimeBar::BarHeight);
    EXPECT_DOUBLE_EQ(VLRecorderTimeBar::countdownX(400), 122);
    bar.setDrawRedBar(true, false, false, true, 0, 1);
    QImage image = drawn(bar);
    auto bright = [&](int x) { return qRed(image.pixel(x, 15)) > 200; };
    // Light 3 at 122 is on, light 2 at 166 and light 1 at 207 are off; the lamps are 38 wide.
    EXPECT_TRUE(bright(122 + 19));
    EXPECT_FALSE(bright(166 + 19));
    EXPECT_FALSE(bright(207 + 19));
    bar.setDrawRedBar(true, true, true, false, 0, 1);
    image = drawn(bar);
    EXPECT_FALSE(bright(122 + 19));
    EXPECT_TRUE(bright(166 + 19));
    EXPECT_TRUE(bright(207 + 19));
    // The unlit camcorder at 246 is dull; lit, it is nearly white.
    auto whitest = [&](int x0) {
        int best = 0;
        for (int x = x0; x < x0 + 32; ++x)
            best = qMax(best, qGray(image.pixel(x, 15)));
        return best;
    };
    EXPECT_LT(whitest(246), 160);
    bar.setDrawRedBar(true, false, false, false, 1, 0);
    image = drawn(bar);
    EXPECT_GT(whitest(246), 200);
    // No digit of the time display shows during the countdown.
    EXPECT_FALSE(anyLit(image, 0, 400, 0, 31));
}

TEST(RecorderTimeBar, ARefreshRedrawsOnlyTheCellsWhoseDigitChanged)
{
    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    bar.resize(500, VLRecorderTimeBar::BarHeight);
    bar.show();
    processEvents();
    PaintSpy spy(&bar);
    bar.setDigits({0, 0, 0, 0, 0, 0}, 0);  // what the bar already shows
    processEvents();
    EXPECT_EQ(spy.count(), 0);

    bar.setDigits({0, 0, 0, 0, 1, 2}, 0);
    processEvents();
    ASSERT_EQ(spy.count(), 1);
    // The two cells at 201.5 + 68 and + 82, widened by a point, and nothing of the other cells.
    const QRect changed = spy.region().boundingRect();
    EXPECT_LE(changed.left(), 201 + 68);
    EXPECT_GE(changed.left(), 201 + 68 - 2);
    EXPECT_GE(changed.right(), 201 + 82 + 12);
    EXPECT_LE(changed.right(), 201 + 82 + 16);
    EXPECT_FALSE(spy.region().intersects(QRect(201, 0, 60, 31)));

    spy.reset();
    bar.setDigits({0, 0, 0, 0, 1, 2}, 0);
    processEvents();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(bar.digits(0), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 1, 2}));
}

TEST(RecorderTimeBar, WithBothGroupsHiddenDigitsAreStoredButNothingIsDrawn)
{
    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    bar.resize(500, VLRecorderTimeBar::BarHeight);
    bar.setHideGroup0(true, true, true);
    bar.show();
    processEvents();
    PaintSpy spy(&bar);
    bar.setDigits({1, 2, 3, 4, 5, 6}, 0);
    processEvents();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(bar.digits(0), (VLRecorderTimeBar::Digits{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(anyLit(drawn(bar), 0, 500, 0, 31));
}

TEST(RecorderTimeBar, ANegativeDigitShowsTheUnlitCellOnly)
{
    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    bar.resize(500, VLRecorderTimeBar::BarHeight);
    bar.setDigits({-1, 8, -5, 8, -1, 8}, 0);
    const QImage image = drawn(bar);
    const int first = 201;
    for (int i : {0, 2, 4}) {
        const int x = first + int(VLRecorderTimeBar::digitOffset(i));
        EXPECT_FALSE(anyLit(image, x + 1, x + 13)) << i;
        // The unlit cell is there: faint segments on the dark glass.
        bool faint = false;
        for (int y = 7; y < 24; ++y)
            for (int px = x; px < x + 13; ++px)
                faint = faint || (qGreen(image.pixel(px, y)) > 50 && !isLitDigit(image.pixel(px, y)));
        EXPECT_TRUE(faint) << i;
    }
    for (int i : {1, 3, 5}) {
        const int x = first + int(VLRecorderTimeBar::digitOffset(i));
        EXPECT_TRUE(anyLit(image, x + 1, x + 13)) << i;
    }
}

TEST(RecorderTimeBar, PlayingTitlesGroupZeroCurrentAndShowsTheTotal)
{
    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    EXPECT_EQ(bar.group0TitleName(), QStringLiteral("TimeSegment"));
    EXPECT_TRUE(bar.hidesGroup1());
    bar.setHideGroup0(false, true, true);
    bar.setPlayingMovie(true);
    EXPECT_EQ(bar.group0TitleName(), QStringLiteral("TimeCurrent"));
    EXPECT_FALSE(bar.hidesGroup0Title());
    EXPECT_FALSE(bar.hidesGroup1());
    // Back to takes: the title changes, what is shown stays.
    bar.setPlayingMovie(false);
    EXPECT_EQ(bar.group0TitleName(), QStringLiteral("TimeSegment"));
    EXPECT_FALSE(bar.hidesGroup1());
    EXPECT_FALSE(bar.hidesGroup0Title());
}

TEST(RecorderTimeBar, TheHideFlagsWaitForTheNextDrawing)
{
    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    bar.resize(500, VLRecorderTimeBar::BarHeight);
    bar.show();
    processEvents();
    PaintSpy spy(&bar);
    bar.setHideGroup0(false, false, false);
    processEvents();
    EXPECT_EQ(spy.count(), 0);
    bar.setDigits({8, 8, 8, 8, 8, 8}, 1);
    EXPECT_TRUE(anyLit(drawn(bar), 383, 478));
}

TEST(RecorderTimeBar, CentresOnItsOwnBoundsWhereverItStands)
{
    VLQTKit::initializeResources();
    QWidget host;
    host.resize(700, 100);
    VLRecorderTimeBar bar(&host);
    bar.setGeometry(40, 30, 500, VLRecorderTimeBar::BarHeight);
    bar.setDigits({8, -1, -1, -1, -1, -1}, 0);
    const QImage image = drawn(bar);
    // Group 0's first digit at 201.5 within the bar, not shifted by the bar's 40 in its window.
    EXPECT_TRUE(anyLit(image, 202, 214));
    EXPECT_FALSE(anyLit(image, 216, 229));
}

TEST(RecorderTimeBar, TheStatusIconShowsItsPictureAndBlinksOnlyWhileShown)
{
    VLQTKit::initializeResources();
    VLRecorderTimeBar bar;
    bar.resize(500, 40);
    bar.show();
    VLRecorderStatusIcon *icon = bar.statusView();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->geometry(), QRect(20, 40 - 31, 29, 31));  // kept to the left and bottom edges
    bar.setStatusIcon(VLRecorderTimeBar::MicrophoneIcon);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->image().cacheKey(), NamedImage::image(QStringLiteral("MicrophoneIcon")).cacheKey());
    EXPECT_EQ(icon->blinking()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(icon->blinking()->duration(), 2 * VLRecorderStatusIcon::BlinkMs);
    EXPECT_DOUBLE_EQ(icon->blinking()->keyValueAt(0.5).toDouble(), 0.5);
    // Another number shows the icon with its picture unchanged.
    bar.setStatusIcon(9);
    EXPECT_EQ(icon->image().cacheKey(), NamedImage::image(QStringLiteral("MicrophoneIcon")).cacheKey());
    bar.setStatusIcon(VLRecorderTimeBar::NoIcon);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->blinking()->state(), QAbstractAnimation::Stopped);
    EXPECT_DOUBLE_EQ(icon->opacityEffect()->opacity(), 1.0);
}

}  // namespace
