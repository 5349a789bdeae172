// Playing movies on the clock: the time line and its pictures, the ends (stop, loop, back and
// forth), jumps, the sound written ahead, recordings of several segments, and the movie view with
// its controller.
#include "MediaFiles.h"
#include "MediaTestSupport.h"
#include "VLEditableMovieSource.h"
#include "VLFakeAudioOutput.h"
#include "VLGeneratedAnimation.h"
#include "VLMoviePlayer.h"
#include "VLMovieView.h"

#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

using namespace media_test;

namespace {

// One take of two seconds: 60 numbered pictures at 30 a second, 160 × 120, with a tone.
class MoviePlayerFixture : public ::testing::Test
{
protected:
    // Runs once for the suite, so the tests share one file on disk. They open it for reading, and
    // the one edit made further down acts on a separate recording.
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir;
        TakePlan plan;
        plan.frames = 60;
        // 60 pictures at 30 a second make a take of 60 × 1000000 / 30 = 2000000 µs. The plan's
        // other values keep their defaults, so the tone goes in at 16000 samples a second, which
        // the sound test relies on.
        ASSERT_TRUE(writeTake(takePath(), plan).ok);
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    static QString takePath() { return s_folder->filePath(QStringLiteral("take.mov")); }

    // Opens the shared file anew at each call. A failure is noted with EXPECT because gtest's
    // ASSERT macros return without a value and cannot stand in a function that returns one.
    std::shared_ptr<VLEditableMovie> take() const
    {
        QString error;
        auto movie = VLEditableMovie::movieWithFile(takePath(), &error);
        EXPECT_TRUE(movie) << error.toStdString();
        return movie;
    }
    // Reads the number back out of the picture's own pixels, so a check on it covers decoding and
    // timing together and not just the player's idea of its time.
    int shownNumber() const { return int(VLFakeCamera::frameNumberShownIn(player.currentPicture())); }

    // Declared before the player, which holds its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the player.
    VLManualClock clock;
    VLMoviePlayer player{&clock};

private:
    static QTemporaryDir *s_folder;
};

QTemporaryDir *MoviePlayerFixture::s_folder = nullptr;

TEST_F(MoviePlayerFixture, PlaysThePicturesOfTheTimeLineAndStopsAtTheEnd)
{
    player.setSource(std::make_shared<VLEditableMovieSource>(take()));
    EXPECT_EQ(shownNumber(), 0);  // the first picture stands before playing
    // The spies are attached after setSource, so whatever that call emits stays out of the counts
    // below.
    QSignalSpy rates(&player, &VLMoviePlayer::rateDidChange);
    QSignalSpy jumps(&player, &VLMoviePlayer::timeDidChange);
    player.play();
    ASSERT_EQ(rates.count(), 1);
    // Half a second at 30 a second is where picture 15 begins, so a refresh just before that
    // moment still shows 14.
    clock.advance(500);
    EXPECT_EQ(player.currentTime(), MediaTime::fromSeconds(0.5));
    // The picture of the last refresh, at most a refresh behind the time.
    EXPECT_GE(shownNumber(), 14);
    EXPECT_LE(shownNumber(), 15);
    clock.advance(1000);
    EXPECT_GE(shownNumber(), 44);
    EXPECT_EQ(jumps.count(), 0);  // running is not jumping
    // This takes the clock to 3.5 s, well past the end at 2 s. The player stops by itself there,
    // which is the second rate change, and coming to rest at the end counts as one jump.
    clock.advance(2000);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(rates.count(), 2);
    EXPECT_EQ(player.currentTime(), player.duration());
    EXPECT_EQ(jumps.count(), 1);
    EXPECT_GE(shownNumber(), 58);
    // Playing on from the end starts over.
    player.play();
    // 0.1 s from the start is picture 3 at the latest; had play() gone on from the end, the number
    // would still be near 59.
    clock.advance(100);
    EXPECT_LE(shownNumber(), 3);
    player.stop();
    const MediaTime stoppedAt = player.currentTime();
    clock.advance(1000);
    EXPECT_EQ(player.currentTime(), stoppedAt);
}

TEST_F(MoviePlayerFixture, JumpsToATimeAndShowsItsPicture)
{
    player.setSource(std::make_shared<VLEditableMovieSource>(take()));
    QSignalSpy jumps(&player, &VLMoviePlayer::timeDidChange);
    player.setCurrentTime(MediaTime::fromSeconds(1.0));
    EXPECT_EQ(jumps.count(), 1);
    // At 30 pictures a second the jump to 1.0 s lands on picture 30, and the one to 0.1 s on
    // picture 3.
    EXPECT_EQ(shownNumber(), 30);
    player.setCurrentTime(MediaTime::fromSeconds(0.1));
    EXPECT_EQ(shownNumber(), 3);
    // Outside the time line: clipped to it.
    player.setCurrentTime(MediaTime::fromSeconds(99));
    EXPECT_EQ(player.currentTime(), player.duration());
    player.setCurrentTime(MediaTime::fromSeconds(-5));
    EXPECT_EQ(player.currentTime(), MediaTime::zero());
}

TEST_F(MoviePlayerFixture, LoopsOrTurnsRoundAtTheEnds)
{
    player.setSource(std::make_shared<VLEditableMovieSource>(take()));
    player.setLoops(true);
    player.play();
    // 2.5 s into a movie of about 2 s is roughly 0.5 s into the second lap. The bound of 1.0 s
    // tells that from standing at the end without needing the file's exact length.
    clock.advance(2500);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_LT(player.currentTime(), MediaTime::fromSeconds(1.0));

    // A second player on the same clock: the looping one runs on beside it, but the spy listens to
    // this one alone.
    VLMoviePlayer animation(&clock);
    animation.setSource(std::make_shared<VLGeneratedAnimation>(QSize(32, 24)));
    animation.setLoopsBackAndForth(true);
    QSignalSpy rates(&animation, &VLMoviePlayer::rateDidChange);
    animation.play();
    // With the ends four seconds apart, 4.1 s of clock puts the animation at about 3.9 s, running
    // backward. Four seconds later it has turned again at the start. The three rate changes are
    // play() and the two turns.
    clock.advance(4100);
    EXPECT_FLOAT_EQ(animation.rate(), -1.0f);
    EXPECT_LT(animation.currentTime(), MediaTime::fromMilliseconds(4000));
    clock.advance(4000);
    EXPECT_FLOAT_EQ(animation.rate(), 1.0f);
    EXPECT_EQ(rates.count(), 3);
    EXPECT_TRUE(animation.isPlaying());
}

TEST_F(MoviePlayerFixture, PlaysARecordingOfSeveralSegmentsInTheirOrder)
{
    auto recording = std::make_shared<VLEditableMovie>();
    const auto whole = take();
    // The first half second of the take, then its last half second.
    recording->appendSelection(*whole, {MediaTime::zero(), MediaTime::fromSeconds(0.5)});
    // The pair is a start and a length, not a start and an end: half a second beginning at 1.5 s.
    // Two such halves give the duration of 1.0 s checked below.
    recording->appendSelection(*whole, {MediaTime::fromSeconds(1.5), MediaTime::fromSeconds(0.5)});
    player.setSource(std::make_shared<VLEditableMovieSource>(recording));
    EXPECT_EQ(player.duration(), MediaTime::fromSeconds(1.0));
    player.setCurrentTime(MediaTime::fromSeconds(0.4));
    EXPECT_EQ(shownNumber(), 12);
    // 0.6 s is 0.1 s into the second segment, so 1.6 s into the take: picture 1.6 × 30 = 48.
    player.setCurrentTime(MediaTime::fromSeconds(0.6));
    EXPECT_EQ(shownNumber(), 48);
    // An edit shows at the next picture asked for.
    recording->deleteSegment({MediaTime::zero(), MediaTime::fromSeconds(0.5)});
    // With the first half second gone, the old 0.6 s has become 0.1 s, hence picture 48 again. The
    // source was not set anew; it shares the recording that was edited.
    player.setCurrentTime(MediaTime::fromSeconds(0.1));
    EXPECT_EQ(shownNumber(), 48);
}

TEST_F(MoviePlayerFixture, WritesTheSoundAheadOnlyWhilePlayingForward)
{
    // Mono at the take's own 16000 samples a second, so the sample counts below divide straight
    // into seconds.
    VLFakeAudioOutput speakers(16000, 1);
    player.setAudioOutput(&speakers);
    player.setSource(std::make_shared<VLEditableMovieSource>(take()));
    EXPECT_TRUE(speakers.samples().empty());
    player.play();
    clock.advance(500);
    // What has played plus a fifth of a second ahead.
    const double written = double(speakers.samples().size()) / 16000;
    // Between 8000 samples, the half second that has played, and 12000, which allows the 0.2 s
    // ahead and 0.05 s of slack.
    EXPECT_GE(written, 0.5);
    EXPECT_LE(written, 0.5 + 0.2 + 0.05);
    double sum = 0;
    for (float sample : speakers.samples())
        sum += std::fabs(sample);
    // The mean of |sin| is 2 / π, so a tone of amplitude 0.5 averages about 0.318. Silence or gaps
    // among the samples would pull this down.
    EXPECT_NEAR(sum / double(speakers.samples().size()), 0.5 * 2 / M_PI, 0.04);
    // Stopping has to discard the sound already written ahead, or it would go on after the picture
    // stands. Being empty at the end shows both that it was discarded and that playing backward
    // added none.
    const int resets = speakers.resets();
    player.stop();
    EXPECT_GT(speakers.resets(), resets);
    player.setRate(-1.0f);
    clock.advance(200);
    EXPECT_TRUE(speakers.samples().empty());
}

TEST(MoviePlayer, WithoutAMovieThereIsNothingToPlay)
{
    VLManualClock clock;
    VLMoviePlayer player(&clock);
    player.play();
    EXPECT_FALSE(player.isPlaying());
    // A source without any segments must be refused just like no source at all.
    player.setSource(std::make_shared<VLEditableMovieSource>(std::make_shared<VLEditableMovie>()));
    player.play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.currentPicture().isNull());
}

TEST_F(MoviePlayerFixture, TheMovieViewShowsThePictureAndItsControllerPlaysAndMoves)
{
    // The view is given the clock and has a player of its own, reached through player(); the
    // fixture's player takes no part here.
    VLMovieView view(nullptr, &clock);
    view.resize(400, 200);
    view.setMovie(std::make_shared<VLEditableMovieSource>(take()));
    view.show();
    processEvents();
    // 160 × 120 fitted into 400 × 180 above the controller: 240 × 180, centred.
    EXPECT_EQ(view.pictureRect(), QRect(80, 0, 240, 180));
    QImage shown = picture(&view);
    EXPECT_TRUE(near(shown.pixel(10, 90), qRgb(0, 0, 0)));               // the fill at the sides
    // Eight bars across 240 pixels are 30 wide each, so 15 in from the picture's left edge at 80
    // is the middle of the first.
    EXPECT_TRUE(near(shown.pixel(80 + 15, 60), qRgb(255, 255, 255), 40));  // the white bar
    view.setControllerVisible(false);
    // The full height is free now: 200 × 4 / 3 gives 266 whole pixels, and (400 - 266) / 2 = 67 on
    // the left.
    EXPECT_EQ(view.pictureRect(), QRect(67, 0, 266, 200));
    view.setPreservesAspectRatio(false);
    EXPECT_EQ(view.pictureRect(), QRect(0, 0, 400, 200));

    view.setControllerVisible(true);
    QTest::mouseClick(view.playButton(), Qt::LeftButton);
    EXPECT_TRUE(view.player()->isPlaying());
    clock.advance(300);
    // The slider counts milliseconds and follows the refreshes, so it stands at the last whole
    // refresh before 300. If a refresh took 40 ms, that would be 280.
    EXPECT_NEAR(view.positionSlider()->value(), 300 - 300 % VLMoviePlayer::RefreshMs, 2);
    QTest::mouseClick(view.playButton(), Qt::LeftButton);
    EXPECT_FALSE(view.player()->isPlaying());
    // Setting the value from code moves the player too, not just dragging the handle.
    view.positionSlider()->setValue(1500);
    EXPECT_EQ(view.player()->currentTime(), MediaTime::fromSeconds(1.5));

    // A movie that could not be opened: nothing shows and nothing can be played.
    view.setMovie(nullptr);
    EXPECT_TRUE(view.player()->currentPicture().isNull());
    EXPECT_FALSE(view.playButton()->isEnabled());
    // The same spot lay inside the picture before, so the fill here shows that the old picture was
    // cleared.
    EXPECT_TRUE(near(picture(&view).pixel(200, 90), qRgb(0, 0, 0)));
}

}  // namespace
