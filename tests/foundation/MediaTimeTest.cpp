// Movie times: the text form the recorder's digits and readable times are made from, reading it
// back, and exact comparison and arithmetic across time scales.
#include "MediaTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct TextCase {
    const char *name;
    MediaTime time;
    const char *text;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class MediaTimeText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(MediaTimeText, WritesAndReadsBack)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(mediaTimeText(c.time).toStdString(), c.text);
    const MediaTime read = mediaTimeFromText(QString::fromLatin1(c.text));
    EXPECT_EQ(read.timeValue, c.time.timeValue);
    EXPECT_EQ(read.timeScale, c.time.timeScale);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MediaTimeText,
    ::testing::Values(TextCase{"Zero", MediaTime(0, 600), "0:00:00:00.00/600"},
                      TextCase{"FiveSeconds", MediaTime(3000, 600), "0:00:00:05.00/600"},
                      // The part below a second is the units left over, not a decimal fraction.
                      TextCase{"NinetyAndAHalfSeconds", MediaTime(54300, 600), "0:00:01:30.300/600"},
                      TextCase{"OneUnit", MediaTime(1, 600), "0:00:00:00.01/600"},
                      TextCase{"HourMinuteSecond", MediaTime(3723 * 600, 600), "0:01:02:03.00/600"},
                      TextCase{"OneDay", MediaTime(86400LL * 600, 600), "1:00:00:00.00/600"},
                      TextCase{"SampleScale", MediaTime(48000 * 61 + 12345, 48000), "0:00:01:01.12345/48000"},
                      TextCase{"Negative", MediaTime(-900, 600), "-0:00:00:01.300/600"},
                      TextCase{"LongestNegative", MediaTime(std::numeric_limits<qint64>::min(), 1000),
                               "-106751991167:07:12:55.808/1000"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MediaTime, RefusesTextsThatAreNotTheForm)
{
    const char *const bad[] = {"",
                               "5",
                               "0:00:00:05/600",       // no units below a second
                               "0:00:00:05.00",        // no scale
                               "0:00:00:05.00/0",      // no scale that counts
                               "0:24:00:00.00/600",    // hours past a day
                               "0:00:60:00.00/600",    // minutes past an hour
                               "0:00:00:05.600/600",   // the leftover reaches a whole second
                               " 0:00:00:05.00/600",   // anything around the form
                               "0:00:00:05.00/600x",
                               "99999999999:00:00:00.00/2000000000"};  // beyond the value's range
    for (const char *text : bad)
        EXPECT_FALSE(mediaTimeFromText(QString::fromLatin1(text)).isValid()) << text;
    EXPECT_TRUE(mediaTimeText(MediaTime::invalid()).isEmpty());
}

TEST(MediaTime, ComparesExactlyAcrossScales)
{
    EXPECT_EQ(MediaTime(900, 600), MediaTime(72000, 48000));
    EXPECT_LT(MediaTime(899, 600), MediaTime(72000, 48000));
    // One unit of 1/48000 apart is told apart even where doubles could round them together.
    const qint64 big = 48000LL * 86400 * 365 * 1000;
    EXPECT_LT(MediaTime(big, 48000), MediaTime(big + 1, 48000));
    EXPECT_GT(MediaTime(big / 80 + 1, 600), MediaTime(big, 48000));
    // An invalid time sorts before every valid one and equals another invalid one.
    EXPECT_LT(MediaTime::invalid(), MediaTime(std::numeric_limits<qint64>::min(), 600));
    EXPECT_EQ(MediaTime::invalid(), MediaTime(5, -3));
}

TEST(MediaTime, AddsAndSubtractsInTheRightScale)
{
    // b's scale divides a's: a's scale is kept and b is exact in it.
    const MediaTime sum = MediaTime(48000, 48000) + MediaTime(300, 600);
    EXPECT_EQ(sum.timeScale, 48000);
    EXPECT_EQ(sum.timeValue, 72000);
    // Otherwise the larger scale, also when it is b's.
    const MediaTime mixed = MediaTime(600, 600) + MediaTime(1, 48000);
    EXPECT_EQ(mixed.timeScale, 48000);
    EXPECT_EQ(mixed.timeValue, 48001);
    const MediaTime difference = MediaTime(600, 600) - MediaTime(1000, 1000);
    EXPECT_EQ(difference, MediaTime::zero());
    EXPECT_FALSE((MediaTime(1, 600) + MediaTime::invalid()).isValid());
    // Sums that overflow stop at the end of the range instead of wrapping round.
    EXPECT_EQ((MediaTime(std::numeric_limits<qint64>::max(), 600) + MediaTime(1, 600)).timeValue,
              std::numeric_limits<qint64>::max());
}

TEST(MediaTime, ConvertsAndRoundsToTheNearestUnit)
{
    EXPECT_EQ(MediaTime(1, 48000).convertedToScale(600).timeValue, 0);
    EXPECT_EQ(MediaTime(40, 48000).convertedToScale(600).timeValue, 1);  // exactly half a unit: away from zero
    EXPECT_EQ(MediaTime(-40, 48000).convertedToScale(600).timeValue, -1);
    EXPECT_EQ(MediaTime::fromSeconds(1.5).timeValue, 900);
    EXPECT_EQ(MediaTime::fromMilliseconds(2500).timeValue, 1500);
    EXPECT_FALSE(MediaTime::fromSeconds(std::numeric_limits<double>::quiet_NaN()).isValid());
    EXPECT_EQ(MediaTime::fromSeconds(1e300).timeValue, std::numeric_limits<qint64>::max());
    EXPECT_DOUBLE_EQ(MediaTime(54300, 600).seconds(), 90.5);
}

}  // namespace
