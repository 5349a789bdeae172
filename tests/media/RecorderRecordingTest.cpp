// The record button on fake devices and the manual clock: the countdown's timeline of lights and
// sounds, presses that cancel or stop, the skipped countdown, takes appended into the recording with
// the time bar following them, "RecordingIsReady" for a host that waits (also when a take fails),
// and the shutter of picture mode.
#include "MediaFiles.h"
#include "NotificationCenter.h"
#include "RecorderFixture.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLEditableMovie.h"
#include "VLMovieView.h"
#include "VLOverlayWindow.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderImageView.h"
#include "VLRecorderPreview.h"
#include "VLRecorderTimeBar.h"

#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace media_test;
using Lights = VLRecorderTimeBar::RedLights;

namespace {

// Shared base of the recording tests: it fixes the stored defaults, builds a recorder in a chosen
// mode and reads back the lights and the take files. The parameterized suites below derive from
// it.
class RecorderRecording : public RecorderTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the defaults are written after it. The recorder is made
        // later, on first use, and so finds this setting already stored.
        RecorderTest::SetUp();
        // Small pictures keep the takes quick to write.
        UserDefaults::standardUserDefaults().setInteger(2, VLRecorderDefaults::VideoCodec);
    }
    void skipCountdown() { UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::Skip321Countdown); }
    // Plugs both devices before recorder() makes the controller, so the mode is set with a camera
    // and a microphone present. The fixture owns the returned recorder, so the reference must not
    // be used after closeRecorder().
    VLRecorderController &recorderIn(int mode)
    {
        media().plugCamera();
        media().plugMicrophone();
        VLRecorderController &r = recorder();
        r.setMode(mode);
        r.setupChildWindows();
        return r;
    }
    // A default-made Lights{} compares equal when no light is on, which is how the tests check for
    // dark lights.
    Lights lights() { return outlets().timeBar->redLights(); }
    // Names of the plain files in the takes folder. An empty list shows that a cancelled or failed
    // start left no file behind.
    QStringList takeFiles() { return QDir(media().takes.path()).entryList(QDir::Files); }
};

// ---- the countdown's timeline

struct CountdownCase {
    const char *name;
    int mode;
    int k;  // the mode's icon in the lights
    // Played at the fourth step, after three bells.
    QString startSound;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in failure
// messages, so it has to stay in the namespace of the struct.
void PrintTo(const CountdownCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture is already a GoogleTest test class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class RecorderCountdown : public RecorderRecording, public ::testing::WithParamInterface<CountdownCase>
{
};

// The clock moves in tenths, so each wait ends on the next full tenth: 750 ms gives 800, 800 + 750
// = 1550 gives 1600, 1600 + 750 = 2350 gives 2400, and 2400 + 300 gives 2700. The table looks at
// each state at its first tick and again shortly before the next change.
TEST_P(RecorderCountdown, StepsOnTheClocksTicksWithLightsAndSounds)
{
    const CountdownCase &c = GetParam();
    VLRecorderController &r = recorderIn(c.mode);
    media().clock.advance(100);  // a first frame for the shutter
    processEvents();
    // Taken after the clock's first move, so the sound times below count from the press and not
    // from the clock's zero.
    const qint64 pressed = media().clock.nowUs();
    pressRecord();

    struct Step {
        // Counted from the press, not from the step before.
        int atMs;
        Lights lights;
        // Running total, so a bell that is missing or played twice shows at the step where it
        // happens.
        int soundsSoFar;
    };
    // Each step comes at the first tick at or after 0.75 s from the one before (0.3 s for the last).
    const Step steps[] = {
        {0, {true, false, false, true, 0, c.k}, 1},    {700, {true, false, false, true, 0, c.k}, 1},
        {800, {true, false, true, false, 0, c.k}, 2},  {1500, {true, false, true, false, 0, c.k}, 2},
        {1600, {true, true, false, false, 0, c.k}, 3}, {2300, {true, true, false, false, 0, c.k}, 3},
        {2400, {true, false, false, false, c.k, 0}, 4}, {2600, {true, false, false, false, c.k, 0}, 4},
    };
    // Time already moved on. Each round advances by the difference only, such as 800 - 700 = 100
    // ms.
    int at = 0;
    for (const Step &step : steps) {
        advance(step.atMs - at);
        at = step.atMs;
        EXPECT_EQ(lights(), step.lights) << "at " << at << " ms";
        EXPECT_EQ(media().sounds.played().size(), step.soundsSoFar) << "at " << at << " ms";
        EXPECT_TRUE(r.isCountingDown()) << "at " << at << " ms";
        EXPECT_FALSE(r.hasContent());
    }
    const QList<VLFakeSoundPlayer::Played> &played = media().sounds.played();
    // Stops the test here if a sound is missing, because the loop below reads the entries 0 to 3.
    ASSERT_EQ(played.size(), 4);
    const QString names[] = {VLRecorderController::BellSound, VLRecorderController::BellSound,
                             VLRecorderController::BellSound, c.startSound};
    const int times[] = {0, 800, 1600, 2400};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(played.at(i).name, names[i]);
        // The clock counts in microseconds and the table in milliseconds. The times must match
        // exactly, since sounds are played on the clock's ticks.
        EXPECT_EQ((played.at(i).atUs - pressed) / 1000, times[i]);
        // The three bells are quiet, the start sound has full volume.
        EXPECT_FLOAT_EQ(played.at(i).volume, i < 3 ? 0.1f : 1.0f);
    }

    // 2.7 s: the lights go and the start is performed once the tick has returned.
    media().clock.advance(100);
    // The clock was moved directly and not with advance(), which would also run the queue and
    // perform the posted start. Only so can the state between the tick and the start be seen.
    EXPECT_EQ(lights(), Lights{});
    EXPECT_FALSE(r.isCountingDown());
    EXPECT_TRUE(r.isStartPending());
    EXPECT_FALSE(r.hasContent());
    // Now the posted start runs: the shutter in picture mode, a take in the other two.
    processEvents();
    EXPECT_FALSE(r.isStartPending());
    EXPECT_TRUE(r.hasContent());
    // A picture is complete at once. A movie or audio take goes on and has to be stopped and
    // waited for, as its file is finished on another thread.
    if (c.mode == VLRecorderController::PictureMode) {
        EXPECT_FALSE(r.stillImage().isNull());
    } else {
        EXPECT_TRUE(r.isRecording());
        EXPECT_FALSE(r.captureMovieFileOutput()->outputFilePath().isEmpty());
        pressRecord();
        EXPECT_TRUE(waitForTake());
    }
}

// The names given here become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, RecorderCountdown,
    ::testing::Values(CountdownCase{"Movie", VLRecorderController::MovieMode, 1, VLRecorderController::RecordingSound},
                      CountdownCase{"Audio", VLRecorderController::AudioMode, 2, VLRecorderController::RecordingSound},
                      CountdownCase{"Picture", VLRecorderController::PictureMode, 3, VLRecorderController::ShutterSound}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- presses during the waits

struct CancelCase {
    const char *name;
    // Whether the countdown is skipped, leaving only the wait of 0.3 s between the press and the
    // start.
    bool skipped;
    int secondPressMs;  // after the first press
};

void PrintTo(const CancelCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderCancel : public RecorderRecording, public ::testing::WithParamInterface<CancelCase>
{
};

TEST_P(RecorderCancel, APressBeforeTheStartCancelsIt)
{
    const CancelCase &c = GetParam();
    // Stored before the recorder is made.
    if (c.skipped)
        skipCountdown();
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    pressRecord();
    advance(c.secondPressMs);
    pressRecord();
    EXPECT_FALSE(r.isCountingDown());
    EXPECT_FALSE(r.isStartPending());
    EXPECT_EQ(lights(), Lights{});
    // Sounds heard before the cancel are allowed: two bells after 1000 ms, all four sounds after
    // 2600 ms, the start sound alone when the countdown is skipped. What counts is that none
    // follows.
    const int soundsAtCancel = int(media().sounds.played().size());
    // Longer than a whole countdown of 2.7 s, so a step that survived the cancel would have come
    // by now.
    advance(4000);
    EXPECT_FALSE(r.isRecording());
    EXPECT_FALSE(r.hasContent());
    EXPECT_TRUE(takeFiles().isEmpty());
    EXPECT_EQ(media().sounds.played().size(), soundsAtCancel);
    // The next press counts down afresh.
    startRecording();
    // A failed ASSERT inside startRecording() leaves only that helper and not the test, so the
    // state is checked again here.
    EXPECT_TRUE(r.isRecording());
    pressRecord();
    EXPECT_TRUE(waitForTake());
}

// The late cases sit one tick before the start: 2600 ms of 2700 with the countdown, 200 ms of 300
// without it.
INSTANTIATE_TEST_SUITE_P(Presses, RecorderCancel,
                         ::testing::Values(CancelCase{"DuringTheCountdown", false, 1000},
                                           CancelCase{"JustBeforeTheLastStep", false, 2600},
                                           CancelCase{"TwoPressesWithinTheSkippedWait", true, 100},
                                           CancelCase{"AtTheEndOfTheSkippedWait", true, 200}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecorderRecording, APressWhileTheCountdownsStartWaitsCancelsTheStart)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    pressRecord();
    advance(2600);
    // At 2.7 s the tick posts the start; a press before it has run cancels it.
    media().clock.advance(100);
    ASSERT_TRUE(r.isStartPending());
    // The action is called directly while the start is still in the queue. The processEvents()
    // after it gives the cancelled start its chance to run.
    r.recordButtonAction();
    processEvents();
    EXPECT_FALSE(r.isRecording());
    EXPECT_FALSE(r.hasContent());
    EXPECT_TRUE(takeFiles().isEmpty());
}

TEST_F(RecorderRecording, SkippedTheStartSoundPlaysAtThePressAndTheTakeStartsThreeTenthsLater)
{
    skipCountdown();
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const qint64 pressed = media().clock.nowUs();
    pressRecord();
    // Must hold before first() is read below. The sound is there without any move of the clock.
    ASSERT_EQ(media().sounds.names(), QStringList{VLRecorderController::RecordingSound});
    EXPECT_EQ(media().sounds.played().first().atUs, pressed);
    // Two of the three tenths: the take must not have begun yet.
    advance(200);
    EXPECT_FALSE(r.isRecording());
    EXPECT_EQ(lights(), Lights{});
    media().clock.advance(100);
    EXPECT_EQ(lights(), Lights{});  // no light at any time
    processEvents();
    EXPECT_TRUE(r.isRecording());
    // Still the one sound from the press; the start itself adds none.
    EXPECT_EQ(media().sounds.played().size(), 1);
    pressRecord();
    EXPECT_TRUE(waitForTake());
}

TEST_F(RecorderRecording, APressWhileRecordingStopsAtOnceWithTheCountdownOn)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    startRecording();
    advance(1000);
    // Four by now, three bells and the start sound. The stop must not add a bell.
    const int sounds = int(media().sounds.played().size());
    pressRecord();
    // No countdown before a stop: the take ends now.
    EXPECT_FALSE(r.isCountingDown());
    EXPECT_EQ(lights(), Lights{});
    EXPECT_EQ(media().sounds.played().size(), sounds);
    // The output stops within the press. The controller reports isRecording() until the take is in
    // the recording, which is what waitForTake() waits for.
    EXPECT_FALSE(r.captureMovieFileOutput()->isRecording());
    EXPECT_EQ(outlets().timeBar->statusIcon(), VLRecorderTimeBar::PauseIcon);
    ASSERT_TRUE(waitForTake());
    EXPECT_NEAR(r.movie()->duration().seconds(), 1.0, 0.1);
}

TEST_F(RecorderRecording, ATeardownStopsACountdownAndItsStart)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    pressRecord();
    advance(1000);
    // Changing the mode tears the session down in the middle of the countdown, after its second
    // bell.
    r.setMode(VLRecorderController::AudioMode);
    EXPECT_FALSE(r.isCountingDown());
    EXPECT_EQ(lights(), Lights{});
    // More than the 1.7 s the countdown had left.
    advance(3000);
    EXPECT_FALSE(r.isRecording());
    EXPECT_FALSE(r.hasContent());

    // A start already posted when the session goes does nothing either.
    pressRecord();
    advance(2600);
    media().clock.advance(100);
    ASSERT_TRUE(r.isStartPending());
    // Cleaned up but not destroyed, so the queued start still meets a living controller, whose
    // state can be read afterwards.
    r.cleanup();
    processEvents();
    EXPECT_FALSE(r.isRecording());
    EXPECT_FALSE(r.hasContent());
    EXPECT_TRUE(takeFiles().isEmpty());
}

// The recorder is destroyed between two steps of the countdown. The reference from recorderIn() is
// not kept, as it would dangle after closeRecorder().
TEST_F(RecorderRecording, AControllerGoneDuringACountdownLeavesNoTimer)
{
    recorderIn(VLRecorderController::MovieMode);
    pressRecord();
    advance(500);
    closeRecorder();
    EXPECT_EQ(media().clock.activeTimerCount(), 0);
    // Nothing is checked after this: it gives a callback still scheduled the time to fire, which
    // would then reach a destroyed controller.
    advance(3000);
}

// ---- takes

TEST_F(RecorderRecording, TakesAreAppendedAndTheTimeBarShowsTheTakeThenTheTotal)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const VLRecorderOutlets &o = outlets();
    // A click on a disabled button does nothing, and startRecording() would only wait in vain.
    ASSERT_TRUE(o.recordButton->isEnabled());
    startRecording();
    EXPECT_TRUE(r.hasContent());  // from the moment the first take starts
    // The first take: its time alone, without its title.
    EXPECT_FALSE(o.timeBar->hidesGroup0());
    EXPECT_TRUE(o.timeBar->hidesGroup0Title());
    EXPECT_TRUE(o.timeBar->hidesGroup1());
    EXPECT_EQ(o.timeBar->statusIcon(), VLRecorderTimeBar::RecordIcon);
    EXPECT_EQ(recordButtonPictures(), QStringLiteral("PauseButton|PauseButton1"));
    EXPECT_TRUE(r.previewWindowIsBig());
    advance(1500);
    // Whole seconds, cut off and not rounded: 1.5 s shows as 1.
    EXPECT_EQ(o.timeBar->digits(0), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 1}));
    pressRecord();
    // The preview shrinks and the movie's controls appear at the press, before the take has been
    // written.
    EXPECT_FALSE(r.previewWindowIsBig());
    EXPECT_TRUE(o.movieView->isControllerVisible());
    ASSERT_TRUE(waitForTake());
    EXPECT_EQ(recordButtonPictures(), QStringLiteral("CamcorderButton|CamcorderButton1"));
    // The measured length is kept, so the total after the second take is compared with what the
    // first really gave and its tolerance is not counted twice.
    const double first = r.movie()->duration().seconds();
    EXPECT_NEAR(first, 1.5, 0.1);

    // The second: the take's time with its title, and the total.
    startRecording();
    EXPECT_FALSE(o.timeBar->hidesGroup0Title());
    EXPECT_FALSE(o.timeBar->hidesGroup1());
    advance(1200);
    EXPECT_EQ(o.timeBar->digits(0), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 1}));
    // The total runs on from the first take: about 1.5 + 1.2 = 2.7 s, cut off to 2.
    EXPECT_EQ(o.timeBar->digits(1), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 2}));
    pressRecord();
    ASSERT_TRUE(waitForTake());
    ASSERT_EQ(r.movie()->segments().size(), 2);
    EXPECT_NEAR(r.movie()->duration().seconds(), first + 1.2, 0.15);
    // Each take its own file, in the private folder, readable by its owner only.
    const QStringList files = takeFiles();
    ASSERT_EQ(files.size(), 2);
    for (const VLEditableMovie::Segment &segment : r.movie()->segments()) {
        // Both sides are made absolute, so the comparison does not depend on how either path was
        // written.
        EXPECT_EQ(QFileInfo(segment.filePath).absolutePath(), QFileInfo(media().takes.path()).absoluteFilePath());
        EXPECT_TRUE(segment.filePath.endsWith(QStringLiteral(".mov")));
        EXPECT_EQ(QFile::permissions(segment.filePath) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    // The second take must not reuse the first one's file, which the first segment still refers
    // to.
    EXPECT_NE(r.movie()->segments().at(0).filePath, r.movie()->segments().at(1).filePath);
}

TEST_F(RecorderRecording, AudioTakesPlayTheAnimationWhileRecordingAndShowTheRecordingAfter)
{
    VLRecorderController &r = recorderIn(VLRecorderController::AudioMode);
    const VLRecorderOutlets &o = outlets();
    startRecording();
    // While sound is recorded the movie view holds the animation instead of the recording; the
    // same object is expected, not an equal one.
    EXPECT_EQ(o.movieView->movie(), r.screensaver());
    EXPECT_TRUE(o.movieView->player()->isPlaying());
    EXPECT_EQ(o.timeBar->statusIcon(), VLRecorderTimeBar::MicrophoneIcon);
    EXPECT_TRUE(o.audioMeterView->isVisible());
    advance(1000);
    pressRecord();
    EXPECT_FALSE(o.audioMeterView->isVisible());
    // The animation is gone from the view at the press already, without waiting for the take.
    EXPECT_NE(o.movieView->movie(), r.screensaver());
    ASSERT_TRUE(waitForTake());
    EXPECT_TRUE(r.movie()->hasAudio());
    EXPECT_FALSE(r.movie()->hasVideo());
    EXPECT_EQ(o.movieView->player()->duration(), r.movie()->duration());
}

TEST_F(RecorderRecording, ATakeStartedWhileTheRecordingPlaysStopsThePlaybackAndItsRefresh)
{
    skipCountdown();
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    // Gives the player something to play.
    recordTake(1000);
    VLMoviePlayer *player = outlets().movieView->player();
    player->play();
    EXPECT_TRUE(r.isMovieTimerRunning());
    EXPECT_EQ(outlets().timeBar->statusIcon(), VLRecorderTimeBar::PlayIcon);
    advance(300);
    startRecording();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(outlets().timeBar->statusIcon(), VLRecorderTimeBar::RecordIcon);
    // Playback ran for at most about 0.6 s (0.3 s here and the 0.3 s wait before the take), so a
    // display still following the player would show 0 and not 1.
    advance(1100);
    // Group 0 follows the take, not the playback that was at 0:00 when it stopped.
    EXPECT_EQ(outlets().timeBar->digits(0), (VLRecorderTimeBar::Digits{0, 0, 0, 0, 0, 1}));
    pressRecord();
    EXPECT_FALSE(r.isMovieTimerRunning());
    ASSERT_TRUE(waitForTake());
}

// ---- a host waiting for the take

class ReadySpy
{
public:
    // Listens to this recorder only and registers under its own address. The callback keeps the
    // bare pointer, so the recorder has to outlive the spy; in the tests the spy is a local and
    // goes before the fixture's TearDown().
    explicit ReadySpy(VLRecorderController *recorder)
    {
        NotificationCenter::defaultCenter().addObserver(this, VLRecorderController::RecordingIsReady, recorder,
                                                        [this, recorder](const Notification &n) {
                                                            failed.append(n.userInfo().value(VLRecorderController::RecordingFailedKey).toBool());
                                                            // Read inside the notification, to show what a host
                                                            // finds at that moment. -1 marks a missing movie, as
                                                            // 0 is a valid length of an empty one.
                                                            durations.append(recorder->movie() ? recorder->movie()->duration().seconds() : -1);
                                                        });
    }
    // The callback writes into this object, so it must be gone before the lists are.
    ~ReadySpy() { NotificationCenter::defaultCenter().removeObserver(this); }
    // One entry for each notification, in order; the same index in durations belongs to it.
    QList<bool> failed;
    QList<double> durations;
};

TEST_F(RecorderRecording, AHostThatAsksIsToldOnceTheTakeIsInAndAfterEveryLaterTake)
{
    skipCountdown();
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    ReadySpy spy(&r);
    startRecording();
    advance(1000);
    r.stopRecordingAndNotifyWhenReady();
    EXPECT_TRUE(spy.failed.isEmpty());  // not before the take is in
    ASSERT_TRUE(waitFor([&] { return !spy.failed.isEmpty(); }, 30000));
    EXPECT_EQ(spy.failed, QList<bool>{false});
    // The length was read during the notification, so the take was already in the movie when the
    // host was told.
    EXPECT_NEAR(spy.durations.first(), 1.0, 0.1);
    EXPECT_FALSE(r.isRecording());
    // The request stays: the next take is announced too.
    recordTake(500);
    // recordTake() stops with a plain press and makes no new request. There is no further wait, so
    // the notification must be out by the time isRecording() turns false.
    EXPECT_EQ(spy.failed, (QList<bool>{false, false}));
}

TEST_F(RecorderRecording, ATakeWithNothingInItEndsWithAFailedCompletionAndTheButtonBackToIdle)
{
    skipCountdown();
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    ReadySpy spy(&r);
    // Returns right after the queue has run the start, with no move of the clock since, so the
    // take is still empty.
    startRecording();
    // Stopped before the clock moved: no picture and no sound came.
    r.stopRecordingAndNotifyWhenReady();
    ASSERT_TRUE(waitFor([&] { return !spy.failed.isEmpty(); }, 30000));
    EXPECT_EQ(spy.failed, QList<bool>{true});
    EXPECT_FALSE(r.isRecording());
    EXPECT_EQ(recordButtonPictures(), QStringLiteral("CamcorderButton|CamcorderButton1"));
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_TRUE(alerts().shownAsSheet().last());
    EXPECT_EQ(alerts().shown().last().messageText, QStringLiteral("Nothing was recorded."));
    // The movie is there but has no length: the failed take added nothing to it.
    EXPECT_EQ(r.movie()->duration(), MediaTime::zero());
    EXPECT_TRUE(takeFiles().isEmpty());
    // The recorder goes on: the next take records.
    recordTake(500);
    EXPECT_NEAR(r.movie()->duration().seconds(), 0.5, 0.1);
    // The request made before the failure still holds for the take after it.
    EXPECT_EQ(spy.failed, (QList<bool>{true, false}));
}

TEST_F(RecorderRecording, ATakeFileThatIsNotAMovieIsASheetAndAFailedCompletion)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    ReadySpy spy(&r);
    // Made with nothing being written, so it is answered with a success first. The request then
    // stays, and the bad file below is announced as a second entry.
    r.stopRecordingAndNotifyWhenReady();
    processEvents();
    ASSERT_EQ(spy.failed, QList<bool>{false});
    QFile junk(media().takes.path() + QStringLiteral("/junk.mov"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a movie at all");
    junk.close();
    // Hands the file over as if a take had just been finished. The outcome is checked without a
    // wait, as it is there when the call returns.
    r.processCaptureFileAtURL(junk.fileName());
    EXPECT_EQ(spy.failed, (QList<bool>{false, true}));
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_TRUE(alerts().shownAsSheet().first());
    EXPECT_FALSE(r.isRecording());
    EXPECT_EQ(r.movie()->duration(), MediaTime::zero());
}

TEST_F(RecorderRecording, AskedWhileNothingIsWrittenTheHostIsToldOnTheNextPass)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    ReadySpy spy(&r);
    r.stopRecordingAndNotifyWhenReady();
    // The answer comes through the queue and not from within the call.
    EXPECT_TRUE(spy.failed.isEmpty());
    processEvents();
    EXPECT_EQ(spy.failed, QList<bool>{false});
}

TEST_F(RecorderRecording, WithoutADeviceTheRecordButtonCannotBePressed)
{
    // Only a camera, so recorderIn(), which also plugs a microphone, is not used here.
    media().plugCamera();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::AudioMode);  // no microphone
    EXPECT_FALSE(outlets().recordButton->isEnabled());
    EXPECT_FALSE(outlets().trimPopup->isEnabled());
    // Stays usable without a device, unlike the record button and the trim popup.
    EXPECT_TRUE(outlets().settingsButton->isEnabled());
    r.setMode(VLRecorderController::PictureMode);
    EXPECT_TRUE(outlets().recordButton->isEnabled());
    // A camera without a microphone is enough for a movie.
    r.setMode(VLRecorderController::MovieMode);
    EXPECT_TRUE(outlets().recordButton->isEnabled());
    EXPECT_TRUE(outlets().trimPopup->isEnabled());
}

TEST_F(RecorderRecording, ATakeThatCannotBeMadeIsASheetAndNoRecording)
{
    skipCountdown();
    // The folder of takes cannot be made: a file stands where it would go.
    const QString blocked = media().takes.path() + QStringLiteral("/blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A copy of the current environment with only the takes folder changed. It is put in place
    // before recorderIn() makes the recorder, and the scope object lives until the end of the
    // test.
    VLMediaEnvironment environment = VLMediaEnvironment::current();
    environment.takesFolder = blocked + QStringLiteral("/takes");
    VLMediaEnvironment::Scope scope(environment);
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    // Not startRecording(), which requires that a recording begins.
    pressRecord();
    advance(300);
    EXPECT_FALSE(r.isRecording());
    EXPECT_FALSE(r.hasContent());
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_TRUE(alerts().shown().last().messageText.startsWith(QStringLiteral("The recording could not be started.")));
    // The button shows its idle pictures again, so another try is possible.
    EXPECT_EQ(recordButtonPictures(), QStringLiteral("CamcorderButton|CamcorderButton1"));
}

// ---- the shutter

TEST_F(RecorderRecording, TheShutterTakesTheNewestFrameAndAPressWithoutOneDoesNotCount)
{
    skipCountdown();
    auto warmingUp = VLFakeCaptureDeviceProvider::camera(QStringLiteral("camera"), QStringLiteral("Camera"));
    warmingUp.camera.size = QSize(64, 48);
    warmingUp.camera.startsPaused = true;  // nothing comes until it is resumed
    media().devices.plug(warmingUp);
    // Built by hand because recorderIn() would plug a camera of its own that is not paused.
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::PictureMode);
    r.setupChildWindows();
    // Asked for after the mode and the child windows are set up, as the camera has to be open by
    // then.
    const auto camera = media().devices.openedCamera(QStringLiteral("camera"));
    ASSERT_TRUE(camera);
    pressRecord();
    advance(300);
    EXPECT_TRUE(r.stillImage().isNull());
    EXPECT_FALSE(r.hasContent());
    // A press without a frame leaves the recorder as it was: no picture, no content, and the
    // preview still large for the next try.
    EXPECT_TRUE(r.previewWindowIsBig());

    camera->setPaused(false);
    // Lets frames arrive before the next press.
    advance(200);
    pressRecord();
    advance(300);
    ASSERT_FALSE(r.stillImage().isNull());
    EXPECT_TRUE(r.hasContent());
    // The clock has not moved since the shutter, so the latest frame is still the one it took.
    const VLVideoFramePtr newest = r.retainLatestFrame();
    ASSERT_TRUE(newest);
    // The picture as the camera sent it (not mirrored), the newest frame at the shutter's moment.
    EXPECT_EQ(r.stillImage(), newest->image);
    EXPECT_EQ(outlets().imageView->image(), r.stillImage());
    EXPECT_FALSE(r.previewWindowIsBig());
    EXPECT_TRUE(outlets().previewView->drawsBorder());
    // The small framed preview: 130 × 100 less the frame's 5 on each side, 6 below and 4 above
    // leaves 120 × 90 for the picture.
    EXPECT_EQ(r.previewWindow()->frame(), QRect(10, 10, 130, 100));
}

}  // namespace
