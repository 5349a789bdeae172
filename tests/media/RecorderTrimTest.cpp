// Trimming and playback of the recording: the trim pull-down rebuilt before it opens, the segment
// choices offered only away from the ends, the prompt and its check box, the cuts, the time bar
// while the recording plays, and replacing the recording with a copy of another movie.
#include "MediaFiles.h"
#include "RecorderFixture.h"
#include "VLEditableMovie.h"
#include "VLMovieView.h"
#include "VLOverlayWindow.h"
#include "VLRecorderTimeBar.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace media_test;

namespace {

MediaTime seconds(double s)
{
    return MediaTime::fromSeconds(s);
}

class RecorderTrim : public RecorderTest
{
protected:
    // The base fixture is set up first, then one small take file is written to a folder that lives
    // as long as the fixture. A failed ASSERT here ends SetUp, and gtest then skips the test body,
    // so no test runs against a missing take.
    void SetUp() override
    {
        RecorderTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_take = m_files.path() + QStringLiteral("/take.mov");
        TakePlan plan;
        plan.frames = 15;
        plan.size = QSize(32, 24);
        ASSERT_TRUE(writeTake(m_take, plan).ok);
    }

    // The recorder in movie mode holding a recording of the given stretches (each a stretch of one
    // small take file; what matters here is the time line, not the pictures).
    VLRecorderController &recorderWith(const QList<double> &stretches)
    {
        // The devices are plugged in before the recorder is asked for, then come the mode, the
        // child windows and last the movie. A test that needs real takes repeats the same steps
        // and records instead of setting a movie.
        media().plugCamera();
        media().plugMicrophone();
        VLRecorderController &r = recorder();
        r.setMode(VLRecorderController::MovieMode);
        r.setupChildWindows();
        auto movie = std::make_shared<VLEditableMovie>();
        // Each length becomes one segment starting at zero of the same file, laid end to end: {3,
        // 2} gives a time line of 5 seconds with a boundary at 3.
        for (double length : stretches)
            movie->appendSegment({m_take, MediaTime::zero(), seconds(length), true, true, QSize(32, 24)});
        // The recorder keeps a copy, so the local movie is of no use after this call. Tests must
        // read the result through r.movie().
        r.setMovie(movie);
        return r;
    }
    VLMoviePlayer *player() { return outlets().movieView->player(); }
    QMenu *trimMenu() { return outlets().trimPopup->menu(); }
    // The menu as it is about to open.
    QList<QAction *> openTrimMenu()
    {
        // No menu is really opened, so the signal is sent by hand. The rebuild hangs on it, which
        // is why the actions are read afterwards and must be fetched again once the position has
        // moved.
        emit trimMenu()->aboutToShow();
        return trimMenu()->actions();
    }
    bool suppressed() { return UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::SuppressTrimClipPrompt); }

    QTemporaryDir m_files;
    QString m_take;
};

TEST_F(RecorderTrim, TheMenuIsRebuiltBeforeItOpensWithThePositionAndTheLength)
{
    VLRecorderController &r = recorderWith({75});
    // 30 of 75 seconds: the first segment runs from 0:00 to 0:30 and the second from 0:30 to 1:15,
    // since 75 seconds read as one minute fifteen.
    player()->setCurrentTime(seconds(30));
    QList<QAction *> items = openTrimMenu();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(outlets().trimPopup->text(), QStringLiteral("Trim"));
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Delete Entire Clip"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("Segment from 0:00 to Selection (0:30)"));
    EXPECT_EQ(items.at(2)->text(), QStringLiteral("Segment from Selection (0:30) to 1:15"));
    // Opened again somewhere else, it says so.
    player()->setCurrentTime(seconds(65));
    items = openTrimMenu();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(2)->text(), QStringLiteral("Segment from Selection (1:05) to 1:15"));
    // A movie set from outside does not count as recorded content. Takes made through the recorder
    // do, as the test with the silenced prompt shows.
    EXPECT_FALSE(r.hasContent());
}

struct PositionCase {
    const char *name;
    // Seconds on a time line of 5, made of a stretch of 3 and one of 2.
    double at;
    bool segmentsOffered;
};

void PrintTo(const PositionCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderTrimPositions : public RecorderTrim, public ::testing::WithParamInterface<PositionCase>
{
};

TEST_P(RecorderTrimPositions, OfferTheSegmentsOnlyAwayFromTheEnds)
{
    const PositionCase &c = GetParam();
    VLRecorderController &r = recorderWith({3, 2});
    player()->setCurrentTime(seconds(c.at));
    const QList<QAction *> items = openTrimMenu();
    ASSERT_EQ(items.size(), 3);
    // Deleting the whole clip does not depend on the position, so it stays on offer in the rows
    // where both segments are refused.
    EXPECT_TRUE(items.at(0)->isEnabled());
    EXPECT_EQ(items.at(1)->isEnabled(), c.segmentsOffered);
    EXPECT_EQ(items.at(2)->isEnabled(), c.segmentsOffered);
    // The controller's own check, asked by number, has to agree with the state of the items that
    // were built.
    EXPECT_EQ(r.validateMenuItem(2), c.segmentsOffered);
}

// At 0 and at 5 one of the two segments would be empty, so neither is offered. The boundary at 3
// is an ordinary inside position, with 3 seconds before it and 2 after it. The row at 9 lies
// beyond the end and is treated like the end.
INSTANTIATE_TEST_SUITE_P(Positions, RecorderTrimPositions,
                         ::testing::Values(PositionCase{"AtTheStart", 0, false}, PositionCase{"Inside", 1.5, true},
                                           PositionCase{"BetweenTakes", 3, true}, PositionCase{"AtTheEnd", 5, false},
                                           PositionCase{"PastTheEnd", 9, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct PromptCase {
    const char *name;
    // Counted from 1, so the test takes one off to index the menu's actions: item 2 is the action
    // at index 1.
    int item;
    int button;
    bool ticked;
    const char *message;
    const char *informative;
    const char *firstButton;
    // Seconds left of a recording of 75 cut at 30: dropping the beginning leaves 75 - 30 = 45,
    // dropping the end leaves 30, deleting leaves 0, and Cancel leaves 75.
    double lengthAfter;
    bool storesSuppression;
};

void PrintTo(const PromptCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderTrimPrompts : public RecorderTrim, public ::testing::WithParamInterface<PromptCase>
{
};

TEST_P(RecorderTrimPrompts, AskAndStoreTheirCheckBoxOnlyWhenConfirmed)
{
    const PromptCase &c = GetParam();
    VLRecorderController &r = recorderWith({75});
    player()->setCurrentTime(seconds(30));
    // The answer has to be in place before the item is triggered, because the prompt comes up and
    // is answered inside trigger(). That is also why the new length can be checked without running
    // the event loop.
    alerts().answer(c.button, c.ticked);
    openTrimMenu().at(c.item - 1)->trigger();

    ASSERT_EQ(alerts().shown().size(), 1);
    const Alert &prompt = alerts().shown().first();
    EXPECT_TRUE(alerts().shownAsSheet().first());
    EXPECT_EQ(prompt.messageText.toStdString(), c.message);
    EXPECT_EQ(prompt.informativeText.toStdString(), c.informative);
    EXPECT_EQ(prompt.buttons, (QStringList{QString::fromUtf8(c.firstButton), QStringLiteral("Cancel")}));
    EXPECT_TRUE(prompt.showsSuppressionButton);
    EXPECT_NEAR(r.movie()->duration().seconds(), c.lengthAfter, 0.01);
    // A ticked box is not enough to store the key, the first button must have been pressed as
    // well. The rows cover ticked and confirmed, confirmed without the tick, and ticked but
    // cancelled; just the first of these stores it.
    EXPECT_EQ(suppressed(), c.storesSuppression);
}

// The times inside the two texts below are tied to the test body: 0:30 is the position it sets and
// 1:15 the length of 75 seconds. Changing either number there means changing the texts too.
constexpr const char *TrimMessage = "Are you sure you want to trim the clip?";
constexpr const char *BeginningText = "The segment from the beginning of the clip to the current selection (0:30) will "
                                      "be deleted. This action cannot be undone.";
constexpr const char *EndText = "The segment from the current selection (0:30) to the end of the clip (1:15) will be "
                                "deleted. This action cannot be undone.";

INSTANTIATE_TEST_SUITE_P(
    Choices, RecorderTrimPrompts,
    ::testing::Values(
        PromptCase{"DeleteConfirmed", 1, Alert::FirstButton, false, "Are you sure you want to delete the entire clip?",
                   "This action cannot be undone.", "Delete", 0, false},
        PromptCase{"TrimBeginningConfirmedWithTheBoxTicked", 2, Alert::FirstButton, true, TrimMessage, BeginningText,
                   "Trim Clip", 45, true},
        PromptCase{"TrimEndConfirmed", 3, Alert::FirstButton, false, TrimMessage, EndText, "Trim Clip", 30, false},
        // The box ticked and then Cancel: nothing changes, nothing is stored.
        PromptCase{"TrimEndCancelledWithTheBoxTicked", 3, Alert::SecondButton, true, TrimMessage, EndText, "Trim Clip",
                   75, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecorderTrim, WithThePromptSilencedAChoiceActsAtOnce)
{
    // The defaults are set before the recorder is asked for, so that it finds them from the start.
    // With this one set, triggering an item must cut without raising an alert.
    UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::SuppressTrimClipPrompt);
    UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::Skip321Countdown);
    UserDefaults::standardUserDefaults().setInteger(2, VLRecorderDefaults::VideoCodec);
    media().plugCamera();
    media().plugMicrophone();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);
    r.setupChildWindows();
    // Real takes are needed here instead of a movie set from outside, because the test follows
    // hasContent() from true, through a cut that leaves something, to false.
    recordTake(1000);
    recordTake(1000);
    ASSERT_TRUE(r.hasContent());
    // The length is read and not assumed to be 2 seconds, so the check after the cut holds for
    // whatever the two takes came to.
    const double length = r.movie()->duration().seconds();
    player()->setCurrentTime(seconds(0.5));
    openTrimMenu().at(1)->trigger();  // the segment before the position
    EXPECT_TRUE(alerts().shown().isEmpty());
    EXPECT_NEAR(r.movie()->duration().seconds(), length - 0.5, 0.01);
    EXPECT_EQ(player()->currentTime(), MediaTime::zero());  // what was at the position is the start now
    // Part of the recording is left after the first cut, so it still counts as content. That ends
    // when the whole clip is deleted below.
    EXPECT_TRUE(r.hasContent());
    openTrimMenu().at(0)->trigger();
    EXPECT_TRUE(alerts().shown().isEmpty());
    EXPECT_EQ(r.movie()->duration(), MediaTime::zero());
    EXPECT_FALSE(r.hasContent());
    // Group 1 of the time bar shows the length. Value-initialised digits are six zeros, so the bar
    // must have been refreshed after the deletion and not just the movie emptied.
    EXPECT_EQ(outlets().timeBar->digits(1), VLRecorderTimeBar::Digits{});
}

TEST_F(RecorderTrim, CuttingTheEndKeepsWhatCameBeforeThePosition)
{
    VLRecorderController &r = recorderWith({2, 2});
    player()->setCurrentTime(seconds(3));
    // Called directly, this goes past the menu and its prompt and cuts at once.
    r.trimToEnd();
    ASSERT_EQ(r.movie()->segments().size(), 2);
    // The position 3 lies one second into the second stretch, which begins at 2. The first stretch
    // stays whole and the second is shortened to 3 - 2 = 1 second instead of being removed.
    EXPECT_EQ(r.movie()->segments().at(1).duration, seconds(1));
    // The position does not move when the end is cut. It is now the end itself, so the position
    // and the length on the time bar both read 3.
    EXPECT_EQ(player()->currentTime(), seconds(3));
    EXPECT_EQ(outlets().timeBar->digits(0), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(outlets().timeBar->digits(1), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 3}));
}

TEST_F(RecorderTrim, PlaybackShowsThePositionAndTheLengthOnTheTimeBar)
{
    VLRecorderController &r = recorderWith({2.5});
    const VLRecorderOutlets &o = outlets();
    QTest::mouseClick(o.movieView->playButton(), Qt::LeftButton);
    EXPECT_TRUE(player()->isPlaying());
    EXPECT_EQ(o.timeBar->statusIcon(), VLRecorderTimeBar::PlayIcon);
    EXPECT_EQ(o.timeBar->group0TitleName(), QStringLiteral("TimeCurrent"));
    // The timer that refreshes the time bar runs during playback and must be off after a pause and
    // after the end, which the later checks confirm.
    EXPECT_TRUE(r.isMovieTimerRunning());
    advance(1200);
    // Fractions are cut off and not rounded: about 1.2 seconds played shows 1, and the length of
    // 2.5 shows 2.
    EXPECT_EQ(o.timeBar->digits(0), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(o.timeBar->digits(1), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 2}));
    QTest::mouseClick(o.movieView->playButton(), Qt::LeftButton);
    EXPECT_EQ(o.timeBar->statusIcon(), VLRecorderTimeBar::PauseIcon);
    EXPECT_FALSE(r.isMovieTimerRunning());
    // Played to its end, it stops there and says so.
    QTest::mouseClick(o.movieView->playButton(), Qt::LeftButton);
    // Playback goes on from where it was paused, near 1.2. Another 2 seconds would reach 3.2, past
    // the end at 2.5, so the player has to stop by itself.
    advance(2000);
    EXPECT_FALSE(player()->isPlaying());
    EXPECT_EQ(o.timeBar->statusIcon(), VLRecorderTimeBar::PauseIcon);
    EXPECT_EQ(o.timeBar->digits(0), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 2}));
    EXPECT_FALSE(r.isMovieTimerRunning());
}

TEST_F(RecorderTrim, ANewRecordingIsACopyAndIsTheOneObserved)
{
    // A first recording is in place so that the next one replaces it. What is observed then has to
    // move from the old movie to the new copy.
    VLRecorderController &r = recorderWith({1});
    auto given = std::make_shared<VLEditableMovie>();
    given->appendSegment({m_take, MediaTime::zero(), seconds(2), true, true, QSize(32, 24)});
    r.setMovie(given);
    // A different object with equal segments, which is what makes it a copy and not a shared
    // movie.
    ASSERT_NE(r.movie(), given);
    EXPECT_EQ(r.movie()->segments(), given->segments());
    // The caller's movie stays the caller's.
    given->deleteSegment({MediaTime::zero(), seconds(1)});
    // The caller's movie is down to 1 second now, while the recorder's still has its 2.
    EXPECT_NEAR(r.movie()->duration().seconds(), 2, 0.01);
    EXPECT_TRUE(outlets().movieView->isControllerVisible());
    EXPECT_FALSE(r.previewWindowIsBig());
    // Playing the new recording reaches the time bar.
    player()->play();
    // Playback was started on the player and not by the button, so the icon can only have changed
    // because the recorder observes the new movie.
    EXPECT_EQ(outlets().timeBar->statusIcon(), VLRecorderTimeBar::PlayIcon);
    player()->stop();
    // None: no recording, and the movie view keeps what it showed.
    const auto shown = outlets().movieView->movie();
    r.setMovie(nullptr);
    EXPECT_EQ(r.movie(), nullptr);
    EXPECT_EQ(outlets().movieView->movie(), shown);
    // The delete item stays enabled even without a recording, so it can lead to deleteAll() with
    // no movie, the call tried next.
    EXPECT_TRUE(openTrimMenu().at(0)->isEnabled());
    r.deleteAll();  // nothing to cut, and nothing breaks
    EXPECT_FALSE(r.hasContent());
}

}  // namespace
