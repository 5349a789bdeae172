// The settings panel: shown below the strip by growing the host window downward on the clock and
// hidden by shrinking it back, the floating windows kept still meanwhile; its controls loaded from
// the preferences and storing them (check boxes the inverse of their "Skip" and "Hide" keys); the
// compression choices reaching the takes, read back by ffprobe; the meter, device and volume
// controls acting on the session; the help windows.
#include "MediaFiles.h"
#include "RecorderFixture.h"
#include "VLCaptureConnection.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLCaptureSession.h"
#include "VLEditableMovie.h"
#include "VLFrameAnimation.h"
#include "VLOverlayWindow.h"
#include "VLRecorderAudioMeter.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace media_test;

namespace {

// The shared steps of the settings tests: set up a recorder with devices, open or close the panel
// by its button, and work a control as a user would. A test stores the preferences it depends on
// before it calls recorderIn or opens the panel, since the controls are loaded on opening. Time
// moves only through advance, so a check made without it sees what happened at once.
class RecorderSettings : public RecorderTest
{
protected:
    // Plugs in both devices before the recorder is first asked for, then sets the mode, then makes
    // the floating windows. Keep that order. A test that wants fewer devices does these steps
    // itself, as the one for a recorder without sound does.
    VLRecorderController &recorderIn(int mode)
    {
        media().plugCamera();
        media().plugMicrophone();
        VLRecorderController &r = recorder();
        r.setMode(mode);
        r.setupChildWindows();
        return r;
    }
    void clickSettings()
    {
        QTest::mouseClick(outlets().settingsButton, Qt::LeftButton);
        // 300 covers the whole change: the first test below finds it unfinished at 100 and done at
        // 300.
        advance(300);  // the window's change runs on the clock
    }
    // A click on a check box's indicator (the box spans the panel's width; its label does not).
    static void click(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // A choice made in a pop-up as the user makes it.
    static void choose(QComboBox *popup, int tag)
    {
        // Choices are named by tag, not by position in the pop-up. The assertion below guards
        // against a tag that is not in the list; it ends this helper only, and the calling test
        // runs on.
        const int index = VLRecorderView::indexOfTag(popup, tag);
        ASSERT_GE(index, 0);
        popup->setCurrentIndex(index);
        // QComboBox emits activated only for a user's own choice, not for setCurrentIndex, so the
        // signal is sent by hand; without it the index would change and handlers of activated
        // would not run.
        emit popup->activated(index);
    }
    UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }
};

TEST_F(RecorderSettings, ThePanelGrowsTheWindowDownwardAndHidingItShrinksItBack)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const VLRecorderOutlets &o = outlets();
    QWidget *host = window();
    const QRect frame = host->geometry();
    const QRect display = r.recorderView()->displayRect();
    const QRect recordButton = o.recordButton->geometry();
    const QRect timeBar = o.timeBar->geometry();
    // The size hint is what the panel will need once shown, so it gives the growth to expect
    // before the panel has been laid out.
    const int panel = o.videoSettingsView->sizeHint().height();
    ASSERT_GT(panel, 0);

    QTest::mouseClick(o.settingsButton, Qt::LeftButton);
    // The change has begun as soon as the button is pressed, before the clock moves.
    EXPECT_TRUE(r.togglingSettings());
    advance(100);
    // Meanwhile the display and the strip keep their places, and the panel is not there yet.
    EXPECT_GT(host->height(), frame.height());
    // A third of the way through, the height lies strictly between the two ends, so a window that
    // jumped to its full height would fail here.
    EXPECT_LT(host->height(), frame.height() + panel);
    EXPECT_EQ(r.recorderView()->displayRect(), display);
    EXPECT_EQ(o.recordButton->geometry(), recordButton);
    EXPECT_FALSE(o.videoSettingsView->isVisible());
    advance(200);
    EXPECT_FALSE(r.togglingSettings());
    EXPECT_TRUE(r.settingsShowing());
    EXPECT_EQ(host->height(), frame.height() + panel);
    EXPECT_EQ(host->width(), frame.width());
    EXPECT_EQ(r.recorderView()->displayRect(), display);
    EXPECT_EQ(o.timeBar->geometry(), timeBar);
    ASSERT_TRUE(o.videoSettingsView->isVisible());
    // Its top edge 10 points into the strip, its bottom 10 points above the view's bottom.
    EXPECT_EQ(o.videoSettingsView->geometry(),
              QRect(0, display.height() + 92 - 10, r.view()->width(), panel));
    EXPECT_EQ(o.settingsButton->text(), QStringLiteral("Hide Settings"));

    clickSettings();
    EXPECT_FALSE(r.settingsShowing());
    // The whole rectangle is compared, so the window must come back to its old position as well as
    // its old size.
    EXPECT_EQ(host->geometry(), frame);
    EXPECT_EQ(r.recorderView()->displayRect(), display);
    EXPECT_EQ(o.recordButton->geometry(), recordButton);
    EXPECT_FALSE(o.videoSettingsView->isVisible());
    EXPECT_EQ(o.settingsButton->text(), QStringLiteral("Show Settings"));
}

TEST_F(RecorderSettings, TheFloatingWindowsStayStillWhileThePanelComesAndGoes)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const QRect preview = r.previewWindow()->geometry();
    const QRect meter = r.audioMeterWindow()->geometry();
    QTest::mouseClick(outlets().settingsButton, Qt::LeftButton);
    // Looks at 100, 200 and 300, so a window that drifted during the growth and returned at the
    // end would still be caught. The shrinking below is checked at its end only.
    for (int step = 0; step < 3; ++step) {
        advance(100);
        EXPECT_EQ(r.previewWindow()->geometry(), preview) << "step " << step;
        EXPECT_EQ(r.audioMeterWindow()->geometry(), meter) << "step " << step;
    }
    clickSettings();
    EXPECT_EQ(r.previewWindow()->geometry(), preview);
    EXPECT_EQ(r.audioMeterWindow()->geometry(), meter);
}

TEST_F(RecorderSettings, AModeChangeHidesThePanelAndTheWindowShrinksBack)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const QRect frame = window()->geometry();
    clickSettings();
    ASSERT_TRUE(r.settingsShowing());
    r.setMode(VLRecorderController::PictureMode);
    // The panel counts as hidden as soon as the mode changes, while the window's shrinking still
    // needs the clock.
    EXPECT_FALSE(r.settingsShowing());
    advance(300);
    EXPECT_EQ(window()->geometry(), frame);
    // The panel for the next opening is already the new mode's, though it is not shown.
    EXPECT_EQ(r.settingsView(), outlets().pictureSettingsView);
    EXPECT_FALSE(outlets().videoSettingsView->isVisible());
    // A second press while the window still changes finishes that change first.
    QTest::mouseClick(outlets().settingsButton, Qt::LeftButton);
    // The first press starts opening and this one, with no time between, completes that and starts
    // closing. One full change later the window must be back at its first frame; a growth cut
    // short would leave a wrong height.
    QTest::mouseClick(outlets().settingsButton, Qt::LeftButton);
    advance(300);
    EXPECT_FALSE(r.settingsShowing());
    EXPECT_EQ(window()->geometry(), frame);
}

// ---- loading and storing

TEST_F(RecorderSettings, TheControlsShowThePreferencesWhenThePanelOpens)
{
    defaults().setInteger(4, VLRecorderDefaults::VideoCodec);
    defaults().setInteger(1, VLRecorderDefaults::VideoAudioCodec);
    defaults().setBool(true, VLRecorderDefaults::HideAudioMeter);
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const VLRecorderOutlets &o = outlets();
    clickSettings();
    EXPECT_EQ(VLRecorderView::tagOf(o.videoCodecPopup), 4);
    EXPECT_EQ(VLRecorderView::tagOf(o.videoAudioCodecPopup), 1);
    // The stored key says hide and the box says show, so true gives an unchecked box. The
    // countdown key was not stored, reads as false, and so its box is checked.
    EXPECT_FALSE(o.audioMeterButtonInVideo->isChecked());
    EXPECT_TRUE(o.countdownButtonInVideo->isChecked());
    // Opening stores nothing.
    EXPECT_FALSE(defaults().hasStoredValue(VLRecorderDefaults::Skip321Countdown));

    // Closes the movie panel. The picture preferences are changed while it is closed, so the next
    // opening has to read them afresh.
    clickSettings();
    defaults().setInteger(1, VLRecorderDefaults::PictureExportFormat);
    defaults().setFloat(0.35f, VLRecorderDefaults::JPEGExportQuality);
    r.setMode(VLRecorderController::PictureMode);
    clickSettings();
    EXPECT_EQ(VLRecorderView::tagOf(o.imageFormatPopup), 1);
    EXPECT_TRUE(o.jpegSliderView->isVisible());
    // The slider works in hundredths of the stored quality: 0.35 is shown as 35, and 80 below is
    // stored as 0.8.
    EXPECT_EQ(o.jpegSlider->value(), 35);
    // Setting the slider while loading must leave the stored quality as it was.
    EXPECT_NEAR(defaults().floatForKey(VLRecorderDefaults::JPEGExportQuality), 0.35f, 1e-6);
    choose(o.imageFormatPopup, 2);
    EXPECT_EQ(defaults().integerForKey(VLRecorderDefaults::PictureExportFormat), 2);
    // Of the two formats tried here, the quality slider goes with tag 1 and is hidden for tag 2.
    EXPECT_FALSE(o.jpegSliderView->isVisible());
    choose(o.imageFormatPopup, 1);
    EXPECT_TRUE(o.jpegSliderView->isVisible());
    o.jpegSlider->setValue(80);
    EXPECT_NEAR(defaults().floatForKey(VLRecorderDefaults::JPEGExportQuality), 0.8f, 1e-6);
}

// One check box and the preference behind it. The box is a pointer to member because the outlets
// exist only once a test has its recorder; outlets().*box finds the real widget then. The key is
// held by address and read when the test runs.
struct CheckBoxCase {
    const char *name;
    int mode;
    QCheckBox *VLRecorderOutlets::*box;
    const QString *key;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as the struct.
// Without it a failure would print the case as raw bytes.
void PrintTo(const CheckBoxCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the fixture's helpers with GetParam, so that each case runs on a recorder of its own.
class RecorderCheckBoxes : public RecorderSettings, public ::testing::WithParamInterface<CheckBoxCase>
{
};

TEST_P(RecorderCheckBoxes, StoreTheInverseOfTheirPreference)
{
    const CheckBoxCase &c = GetParam();
    recorderIn(c.mode);
    clickSettings();
    QCheckBox *box = outlets().*c.box;
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(box->isChecked());  // nothing stored: counting down, meter shown
    click(box);
    EXPECT_FALSE(box->isChecked());
    // Unchecked means skip or hide, so the key becomes true.
    EXPECT_TRUE(defaults().boolForKey(*c.key));
    click(box);
    // Checking the box again writes an explicit false; the key is not merely removed, which
    // boolForKey alone could not tell apart.
    EXPECT_TRUE(defaults().hasStoredValue(*c.key));
    EXPECT_FALSE(defaults().boolForKey(*c.key));
}

// The three countdown boxes share one key and the two meter boxes another, one box for each mode
// that has it. The lambda puts the case's name at the end of the test's name, as in
// Boxes/RecorderCheckBoxes.StoreTheInverseOfTheirPreference/MovieMeter, so names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RecorderCheckBoxes,
    ::testing::Values(
        CheckBoxCase{"MovieCountdown", 1, &VLRecorderOutlets::countdownButtonInVideo, &VLRecorderDefaults::Skip321Countdown},
        CheckBoxCase{"AudioCountdown", 2, &VLRecorderOutlets::countdownButtonInAudio, &VLRecorderDefaults::Skip321Countdown},
        CheckBoxCase{"PictureCountdown", 3, &VLRecorderOutlets::countdownButtonInPicture,
                     &VLRecorderDefaults::Skip321Countdown},
        CheckBoxCase{"MovieMeter", 1, &VLRecorderOutlets::audioMeterButtonInVideo, &VLRecorderDefaults::HideAudioMeter},
        CheckBoxCase{"AudioMeter", 2, &VLRecorderOutlets::audioMeterButtonInAudio, &VLRecorderDefaults::HideAudioMeter}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecorderSettings, TheMeterBoxClosesTheMeterAtOnceAndOpensANewOne)
{
    VLRecorderController &r = recorderIn(VLRecorderController::AudioMode);
    const VLRecorderOutlets &o = outlets();
    clickSettings();
    // A QPointer turns null when its window is deleted. A plain pointer could by chance equal the
    // address of the new window and fail the comparison further down.
    QPointer<VLOverlayWindow> first = r.audioMeterWindow();
    ASSERT_TRUE(first);
    click(o.audioMeterButtonInAudio);
    // No time has passed since the click, so the meter must close within the click itself.
    EXPECT_EQ(r.audioMeterWindow(), nullptr);
    EXPECT_FALSE(r.isAudioMeterTimerRunning());
    EXPECT_FALSE(o.audioMeterView->isVisible());
    click(o.audioMeterButtonInAudio);
    ASSERT_NE(r.audioMeterWindow(), nullptr);
    EXPECT_NE(r.audioMeterWindow(), first.data());
    EXPECT_TRUE(r.isAudioMeterTimerRunning());
    // Where the meter belongs now: above the strip and the panel.
    EXPECT_EQ(r.audioMeterWindow()->geometry(),
              QRect((r.view()->width() - 101) / 2, r.view()->height() - int(r.bottomMargin()) - 16, 101, 10));
}

TEST_F(RecorderSettings, TheMeterBoxWithoutSoundStoresThePreferenceOnly)
{
    media().plugCamera();
    VLRecorderController &r = recorder();
    r.setMode(VLRecorderController::MovieMode);  // no microphone
    r.setupChildWindows();
    clickSettings();
    click(outlets().audioMeterButtonInVideo);
    // Off and on again: the preference goes to true and back to false, and even the click that
    // asks for the meter makes no window and starts no timer.
    click(outlets().audioMeterButtonInVideo);
    EXPECT_FALSE(defaults().boolForKey(VLRecorderDefaults::HideAudioMeter));
    EXPECT_EQ(r.audioMeterWindow(), nullptr);
    EXPECT_FALSE(r.isAudioMeterTimerRunning());
}

// ---- the session

TEST_F(RecorderSettings, TheDeviceAndVolumeControlsActOnTheSession)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);  // "Microphone", at 0.5
    // Plugged in after the recorder is set up, so the first microphone is still the chosen one
    // when the panel opens. The 0.1 makes it five times quieter than the first, enough to tell the
    // two apart on the meter.
    media().plugMicrophone(QStringLiteral("quiet"), QStringLiteral("Quiet"), {{0, 0.1f}});
    const VLRecorderOutlets &o = outlets();
    clickSettings();
    // "None" for the camera: its input goes, the session runs on with the sound.
    o.videoDevicePopupInVideo->setCurrentIndex(0);
    // As in choose, the signal has to be sent by hand; here the item is picked by position.
    emit o.videoDevicePopupInVideo->activated(0);
    EXPECT_TRUE(r.selectedVideoDevice().isNull());
    EXPECT_TRUE(r.captureSession()->isRunning());
    // The one input left is the microphone's.
    EXPECT_EQ(r.captureSession()->inputs().size(), 1);

    // Another microphone: the meter follows it.
    o.audioDevicePopupInVideo->setCurrentIndex(2);
    emit o.audioDevicePopupInVideo->activated(2);
    ASSERT_EQ(r.selectedAudioDevice().uniqueID, QStringLiteral("quiet"));
    advance(200);
    // 0.1 / √2 is the RMS of a sine with a peak of 0.1, about 0.071; times 1.6 that is about
    // 0.113. The first microphone, at 0.5, would read about 0.57, far outside the tolerance.
    EXPECT_NEAR(o.audioMeterView->currentLevel(), 1.6 * 0.1 / std::sqrt(2.0), 0.01);
    // The volume slider turns it down (the sound's level halves with the volume).
    o.volumeSliderInVideo->setValue(50);
    EXPECT_FLOAT_EQ(r.audioConnection()->masterVolume(), 0.5f);
    advance(200);
    // At half volume the same sum gives about 0.057, so a meter that ignored the slider would miss
    // by more than the 0.01 allowed.
    EXPECT_NEAR(o.audioMeterView->currentLevel(), 1.6 * 0.05 / std::sqrt(2.0), 0.01);
}

// A choice in one pop-up and what the recorded file must then contain. Codecs are compared in
// order, the picture's before the sound's, and a take with sound only has the default QSize().
// Tags belong to their own pop-up: 4 is MPEG-4 at 320 × 240 among the video choices but ALAC among
// those for audio takes.
struct CodecCase {
    const char *name;
    int mode;
    QComboBox *VLRecorderOutlets::*popup;
    int tag;
    const QString *key;
    QStringList codecs;  // of the take, as ffprobe reads it
    QSize size;
    int sampleRate;
};

void PrintTo(const CodecCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderCodecs : public RecorderSettings, public ::testing::WithParamInterface<CodecCase>
{
};

TEST_P(RecorderCodecs, AChoiceIsStoredAndCompressesTheNextTake)
{
    const CodecCase &c = GetParam();
    // Without the countdown the take starts at once.
    defaults().setBool(true, VLRecorderDefaults::Skip321Countdown);
    // The two cases that choose only the movie's sound rely on this: tag 2 is why they expect h264
    // at 160 × 120. A video case replaces it through its own choice, and audio takes have no
    // picture.
    defaults().setInteger(2, VLRecorderDefaults::VideoCodec);  // small pictures unless the case says
    VLRecorderController &r = recorderIn(c.mode);
    clickSettings();
    choose(outlets().*c.popup, c.tag);
    // The choice is stored at once, before a take is made.
    EXPECT_EQ(defaults().integerForKey(*c.key), c.tag);
    recordTake(1000);
    ASSERT_EQ(r.movie()->segments().size(), 1);
    const Probe take = probe(r.movie()->segments().first().filePath);
    // Stops here when ffprobe could not read the file, since the other fields would then mean
    // nothing.
    ASSERT_TRUE(take.ok);
    EXPECT_EQ(take.codecs, c.codecs);
    EXPECT_EQ(take.size, c.size);
    EXPECT_EQ(take.sampleRate, c.sampleRate);
    // The take was recorded for 1000 ms, so about one second is expected, give or take a tenth.
    EXPECT_NEAR(take.duration, 1.0, 0.1);
}

// The size of the camera's own pictures, expected where the choice does not scale them.
const QSize Camera(64, 48);

// Cases that leave the movie's sound alone expect 22050, the High AAC ones 48000, and the ALAC and
// uncompressed sound 16000. MovieSoundAlac, for example, stores 2 under VideoAudioCodec, keeps the
// small H.264 picture and must give h264 with alac at 16000.
INSTANTIATE_TEST_SUITE_P(
    Choices, RecorderCodecs,
    ::testing::Values(
        CodecCase{"MovieH264At160", 1, &VLRecorderOutlets::videoCodecPopup, 2, &VLRecorderDefaults::VideoCodec,
                  {QStringLiteral("h264"), QStringLiteral("aac")}, QSize(160, 120), 22050},
        CodecCase{"MovieMpeg4At320", 1, &VLRecorderOutlets::videoCodecPopup, 4, &VLRecorderDefaults::VideoCodec,
                  {QStringLiteral("mpeg4"), QStringLiteral("aac")}, QSize(320, 240), 22050},
        CodecCase{"MovieLossless", 1, &VLRecorderOutlets::videoCodecPopup, 6, &VLRecorderDefaults::VideoCodec,
                  {QStringLiteral("utvideo"), QStringLiteral("aac")}, Camera, 22050},
        // No compression options: the camera's pictures as they come.
        CodecCase{"MovieUncompressed", 1, &VLRecorderOutlets::videoCodecPopup, 7, &VLRecorderDefaults::VideoCodec,
                  {QStringLiteral("rawvideo"), QStringLiteral("aac")}, Camera, 22050},
        CodecCase{"MovieSoundHighAac", 1, &VLRecorderOutlets::videoAudioCodecPopup, 1,
                  &VLRecorderDefaults::VideoAudioCodec, {QStringLiteral("h264"), QStringLiteral("aac")}, QSize(160, 120),
                  48000},
        CodecCase{"MovieSoundAlac", 1, &VLRecorderOutlets::videoAudioCodecPopup, 2, &VLRecorderDefaults::VideoAudioCodec,
                  {QStringLiteral("h264"), QStringLiteral("alac")}, QSize(160, 120), 16000},
        CodecCase{"AudioHighAacM4a", 2, &VLRecorderOutlets::audioCodecPopup, 3, &VLRecorderDefaults::AudioCodec,
                  {QStringLiteral("aac")}, QSize(), 48000},
        CodecCase{"AudioAlac", 2, &VLRecorderOutlets::audioCodecPopup, 4, &VLRecorderDefaults::AudioCodec,
                  {QStringLiteral("alac")}, QSize(), 16000},
        CodecCase{"AudioUncompressed", 2, &VLRecorderOutlets::audioCodecPopup, 5, &VLRecorderDefaults::AudioCodec,
                  {QStringLiteral("pcm_s16be")}, QSize(), 16000}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecorderSettings, AStoredValueOutsideTheTableLeavesTheConnectionAsItIs)
{
    defaults().setInteger(3, VLRecorderDefaults::VideoCodec);
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const auto before = r.captureMovieFileOutput()->compressionOptions(VLMediaType::Video);
    // There must be options to begin with, or the last comparison could pass with nothing on both
    // sides.
    ASSERT_TRUE(before);
    EXPECT_EQ(before->identifier, QStringLiteral("SD480SizeMPEG4Video"));
    // 42 has no entry in the table, and the pop-up could not offer it, so it is stored directly
    // and the setting applied by hand. The options from tag 3 must stay in place, neither cleared
    // nor replaced by a default.
    defaults().setInteger(42, VLRecorderDefaults::VideoCodec);
    r.applyVideoCodecSetting();
    EXPECT_EQ(r.captureMovieFileOutput()->compressionOptions(VLMediaType::Video), before);
}

// ---- help

TEST_F(RecorderSettings, TheHelpButtonsOpenTheirWindows)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const VLRecorderOutlets &o = outlets();
    clickSettings();
    QTest::mouseClick(o.videoCodecHelpButton, Qt::LeftButton);
    EXPECT_TRUE(o.videoCodecHelpWindow->isVisible());
    EXPECT_EQ(o.videoCodecHelpWindow->windowTitle(), QStringLiteral("Video Compression"));
    QTest::mouseClick(o.videoAudioCodecHelpButton, Qt::LeftButton);
    EXPECT_TRUE(o.videoAudioCodecHelpWindow->isVisible());
    // The two buttons pressed so far opened their own windows and left this one closed.
    EXPECT_FALSE(o.audioCodecHelpWindow->isVisible());
    // Opened by number, without a button: 3 is the window for audio takes.
    r.openCodecHelpWindow(3);
    EXPECT_TRUE(o.audioCodecHelpWindow->isVisible());
    r.openCodecHelpWindow(4);  // no such window: nothing
}

}  // namespace
