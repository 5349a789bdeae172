// The recorder's short time texts and digits, taken from the time's text form, and the meter's level
// from the channels' power.
#include "MediaTime.h"
#include "VLRecorderController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TimeCase {
    const char *name;
    MediaTime time;
    const char *readable;
    VLRecorderTimeBar::Digits digits;
};

void PrintTo(const TimeCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderTimeTexts : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(RecorderTimeTexts, ReadableTextAndDigits)
{
    const TimeCase &c = GetParam();
    EXPECT_EQ(VLRecorderController::readableStringFromTime(c.time).toStdString(), c.readable);
    VLRecorderTimeBar::Digits digits{};
    VLRecorderController::loadDigits(digits, c.time);
    EXPECT_EQ(digits, c.digits);
}

constexpr qint64 S = 600;  // units of a second in the movie time scale

INSTANTIATE_TEST_SUITE_P(
    Times, RecorderTimeTexts,
    ::testing::Values(TimeCase{"Zero", MediaTime::zero(), "0:00", {0, 0, 0, 0, 0, 0}},
                      TimeCase{"FiveSeconds", MediaTime(5 * S, 600), "0:05", {0, 0, 0, 0, 0, 5}},
                      // Fractions of a second are not shown.
                      TimeCase{"JustUnderAMinute", MediaTime(59 * S + 599, 600), "0:59", {0, 0, 0, 0, 5, 9}},
                      TimeCase{"OneMinute", MediaTime(60 * S, 600), "1:00", {0, 0, 0, 1, 0, 0}},
                      TimeCase{"NinetySeconds", MediaTime(90 * S, 600), "1:30", {0, 0, 0, 1, 3, 0}},
                      TimeCase{"TenMinutes", MediaTime(600 * S, 600), "10:00", {0, 0, 1, 0, 0, 0}},
                      TimeCase{"AnHourTwoMinutesThreeSeconds", MediaTime((3600 + 120 + 3) * S, 600), "1:02:03",
                               {0, 1, 0, 2, 0, 3}},
                      // A day shows in the text; the digits show hours to seconds only.
                      TimeCase{"OneDay", MediaTime(86400 * S, 600), "1:00:00:00", {0, 0, 0, 0, 0, 0}},
                      // Another time scale reads the same.
                      TimeCase{"SeventyFiveSecondsAt44100", MediaTime(75 * 44100, 44100), "1:15", {0, 0, 0, 1, 1, 5}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecorderTimeTexts, AnInvalidTimeWritesNoDigitsAndReadsZero)
{
    VLRecorderTimeBar::Digits digits{7, 7, 7, 7, 7, 7};
    VLRecorderController::loadDigits(digits, MediaTime::invalid());
    EXPECT_EQ(digits, (VLRecorderTimeBar::Digits{7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(VLRecorderController::readableStringFromTime(MediaTime::invalid()), QStringLiteral("0:00"));
}

TEST(RecorderMeterLevel, IsTheAmplitudeRatioOfTheChannelsMeanPower)
{
    // Two channels at -20 and -40 dB: the mean, -30 dB, as an amplitude ratio is 10^-1.5.
    EXPECT_NEAR(VLRecorderController::audioLevel({-20.0f, -40.0f}), 0.0316228, 1e-6);
    EXPECT_NEAR(VLRecorderController::audioLevel({-20.0f}), 0.1, 1e-6);
    EXPECT_FLOAT_EQ(VLRecorderController::audioLevel({0.0f, 0.0f}), 1.0f);
    EXPECT_FLOAT_EQ(VLRecorderController::audioLevel({}), 0.0f);
}

}  // namespace
