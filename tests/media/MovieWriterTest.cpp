// Takes written through FFmpeg: what ffprobe finds in them, that the pictures and the sound come
// back from the file as they went in (unmirrored, in time), the takes a session's file output writes,
// and the takes that must fail without leaving a file.
#include "MediaFiles.h"
#include "MediaTestSupport.h"
#include "VLCaptureDeviceInput.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLCaptureSession.h"
#include "VLMovieDecoder.h"
#include "VLMovieFile.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace media_test;

namespace {

// The mean absolute sample over a stretch of sound.
double loudness(const std::vector<float> &samples, size_t from, size_t count)
{
    // Divides by the count asked for even when the samples run out early, so missing sound counts
    // as silence: 4000 asked for with 2000 there gives half the loudness. A count of 0 gives 0.
    double sum = 0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i)
        sum += std::fabs(samples[i]);
    return count ? sum / double(count) : 0;
}

TEST(MovieWriter, WritesH264PicturesAndAacSoundThatComeBackAsTheyWentIn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.mov"));
    // The default plan: 30 pictures in one second with the tone. writeTake turns the dropping of
    // late pictures off, which is why exactly 30 can be demanded below.
    const VLMovieWriter::Result result = writeTake(path);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.videoFramesWritten, 30);
    EXPECT_EQ(result.videoFramesDropped, 0);

    const Probe found = probe(path);
    ASSERT_TRUE(found.ok);
    // The order matters in this comparison: ffprobe lists the streams as they stand in the file,
    // pictures first.
    EXPECT_EQ(found.codecs, (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    EXPECT_EQ(found.size, QSize(160, 120));
    EXPECT_EQ(found.videoFrames, 30);
    // The tolerance is needed because AAC codes sound in whole frames of samples, so the file need
    // not end exactly at one second.
    EXPECT_NEAR(found.duration, 1.0, 0.1);

    const std::optional<VLMovieFile> file = VLMovieFile::read(path);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->hasVideo);
    EXPECT_TRUE(file->hasAudio);
    EXPECT_EQ(file->naturalSize, QSize(160, 120));
    EXPECT_NEAR(file->duration.seconds(), 1.0, 0.1);
    // At 600 units a second, one picture at 30 a second lasts exactly 20 units; the times asked of
    // the decoder below count on that.
    EXPECT_EQ(file->duration.timeScale, 600);

    VLMovieDecoder decoder;
    ASSERT_TRUE(decoder.open(path));
    // Each picture at its time, still the right way round, its bars in their colours.
    for (int n : {0, 1, 15, 29}) {
        // Five units past the start of picture n keeps clear of the border with the one before.
        // For n = 15 this is 305 / 600, about 0.508 s, while the picture stands from 0.5 to 0.533
        // s.
        const QImage picture = decoder.pictureAt(MediaTime(n * 20 + 5, 600));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(VLFakeCamera::frameNumberShownIn(picture), n);
        const QList<QColor> bars = VLFakeCamera::barColors();
        // Eight bars across 160 pixels are 20 wide, and + 10 samples the middle of each, away from
        // the edges that lossy coding blurs: bar 3 is read at x = 70. The tolerance of 40 allows
        // for the coding's change of colour.
        for (int bar = 0; bar < 8; ++bar)
            EXPECT_TRUE(near(picture.pixel(bar * 20 + 10, 40), bars.at(bar).rgb(), 40)) << n << " bar " << bar;
    }
    // Playing in order decoded without seeking.
    EXPECT_EQ(decoder.pictureSeeks(), 0);
    // Going back seeks and still finds the right picture.
    EXPECT_EQ(VLFakeCamera::frameNumberShownIn(decoder.pictureAt(MediaTime(205, 600))), 10);
    // 205 units is picture 10, which lies behind the last one decoded, 29. The count was 0 just
    // before, so this seek belongs to the step back.
    EXPECT_EQ(decoder.pictureSeeks(), 1);

    // The tone at its amplitude: a sine of amplitude 0.5 averages 0.5 × 2 / π.
    std::vector<float> sound(8000);
    // Starts at 300 / 600 = 0.5 s and asks for 8000 samples at 16000 a second, the second half of
    // the take. The full count must come back, or the mean below would include samples never
    // filled in.
    EXPECT_EQ(decoder.readAudio(MediaTime(300, 600), 8000, 16000, 1, sound.data()), 8000);
    EXPECT_NEAR(loudness(sound, 0, 8000), 0.5 * 2 / M_PI, 0.03);
}

// The path is a function because the temporary folder exists only once the test runs, while the
// cases are made beforehand. It is a plain function pointer, so the lambdas given for it must not
// capture anything.
struct FailureCase {
    const char *name;
    QString (*path)(const QTemporaryDir &);
    TakePlan plan;
};

// gtest finds this by its name and the argument's type when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class MovieWriterFailures : public ::testing::TestWithParam<FailureCase>
{
};

// Runs once for each case below. A failure must come with a reason, and no half-made file may stay
// behind at the path.
TEST_P(MovieWriterFailures, ReportWhyAndLeaveNoFile)
{
    QTemporaryDir folder;
    const QString path = GetParam().path(folder);
    const VLMovieWriter::Result result = writeTake(path, GetParam().plan);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// With no frames and no audio the writer is told to expect neither. writeTake still goes through
// its loop once, but appends nothing before finishing.
TakePlan emptyTake()
{
    TakePlan plan;
    plan.frames = 0;
    plan.withAudio = false;
    return plan;
}

// The second case uses the default plan, which is written without trouble elsewhere, so its path
// alone makes it fail. The last lambda supplies the test names, which gtest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Takes, MovieWriterFailures,
    ::testing::Values(
        FailureCase{"NothingRecorded", [](const QTemporaryDir &d) { return d.filePath(QStringLiteral("empty.mov")); },
                    emptyTake()},
        FailureCase{"FolderMissing",
                    [](const QTemporaryDir &d) { return d.filePath(QStringLiteral("no/such/folder/take.mov")); }, TakePlan()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MovieWriter, AFailedTakeNeverRemovesAFileItDidNotMake)
{
    QTemporaryDir folder;
    // A folder where the file would go: opening it fails, and the folder stays.
    const QString path = folder.filePath(QStringLiteral("taken.mov"));
    // mkpath makes a directory despite the name's ending. A writer that cleaned up after any
    // failure, whether or not it had opened the file, could take this directory away.
    ASSERT_TRUE(QDir().mkpath(path));
    const VLMovieWriter::Result result = writeTake(path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(MovieWriter, WritesSoundOnlyAndPicturesOnly)
{
    QTemporaryDir folder;
    TakePlan sound;
    // No pictures, but the tone is still written for the length of one: 1 / 30 s. Buffers of 10 ms
    // start at 0, 10, 20 and 30 ms, so 40 ms of sound go in, within the tolerance below.
    sound.frames = 0;
    ASSERT_TRUE(writeTake(folder.filePath(QStringLiteral("sound.mov")), sound).ok);
    EXPECT_EQ(probe(folder.filePath(QStringLiteral("sound.mov"))).codecs, QStringList{QStringLiteral("aac")});
    const auto file = VLMovieFile::read(folder.filePath(QStringLiteral("sound.mov")));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->hasVideo);
    EXPECT_NEAR(file->duration.seconds(), 1.0 / 30, 0.05);

    TakePlan pictures;
    pictures.withAudio = false;
    // Both sides are rounded down, 63 × 47 to 62 × 46. H.264 with halved colour planes needs even
    // sides.
    pictures.size = QSize(63, 47);  // odd sides become even for the encoder
    ASSERT_TRUE(writeTake(folder.filePath(QStringLiteral("pictures.mp4")), pictures).ok);
    const Probe found = probe(folder.filePath(QStringLiteral("pictures.mp4")));
    EXPECT_EQ(found.codecs, QStringList{QStringLiteral("h264")});
    EXPECT_EQ(found.size, QSize(62, 46));
}

TEST(MovieWriter, ScalesLaterPicturesToTheFirstsSizeAndSkipsHugeOnes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sizes.mov"));
    VLMovieWriter writer(path, VLMovieEncoding::standard(), true, false);
    // The first picture is the huge one and is skipped, so it must not set the movie's size
    // either. That falls to the 64 × 48 one, and the larger and the smaller that follow are scaled
    // to it: three written in all.
    const QSize sizes[] = {QSize(8200, 8), QSize(64, 48), QSize(128, 96), QSize(32, 24)};
    int n = 0;
    for (const QSize &size : sizes) {
        auto frame = std::make_shared<VLVideoFrame>();
        frame->timestampUs = n * 100000;
        frame->frameNumber = n++;
        frame->image = VLFakeCamera::pictureForFrame(n, size);
        writer.appendVideoFrame(frame);
    }
    const VLMovieWriter::Result result = writer.finishAndWait();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.videoFramesWritten, 3);
    EXPECT_EQ(probe(path).size, QSize(64, 48));
}

TEST(MovieWriter, ALiveTakeDropsPicturesItCannotKeepUpWithAndAFileFedOneWaits)
{
    QTemporaryDir folder;
    // Made beforehand, so that handing them over takes next to no time whatever the machine's load:
    // made one by one between the hand-overs, a busy machine could let the encoder keep up.
    std::vector<VLVideoFramePtr> frames;
    for (int n = 0; n < 60; ++n) {
        auto frame = std::make_shared<VLVideoFrame>();
        frame->timestampUs = n * 33333;
        frame->frameNumber = n;
        frame->image = VLFakeCamera::pictureForFrame(n, QSize(320, 240));
        frames.push_back(frame);
    }
    // Both rounds feed the same pictures in the same way; the setting alone differs, so it
    // accounts for the different outcome.
    for (const bool live : {true, false}) {
        VLMovieWriter writer(folder.filePath(live ? QStringLiteral("live.mov") : QStringLiteral("fed.mov")),
                             VLMovieEncoding::standard(), true, false);
        // Set before the first picture is handed over, as it decides what appendVideoFrame does
        // when the encoder is behind.
        writer.setDropsLateFrames(live);
        // Sixty pictures at once: far more than the encoder takes in the time they arrive.
        for (const VLVideoFramePtr &frame : frames)
            writer.appendVideoFrame(frame);
        const VLMovieWriter::Result result = writer.finishAndWait();
        ASSERT_TRUE(result.ok);
        // Each picture has to turn up in one of the two counts; one lost without being counted
        // would show here.
        EXPECT_EQ(result.videoFramesWritten + result.videoFramesDropped, 60);
        if (live)
            EXPECT_GT(result.videoFramesDropped, 0);
        else
            EXPECT_EQ(result.videoFramesDropped, 0);
    }
}

TEST(MovieWriter, SoundThatBeganAfterThePicturesStartsWithSilence)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("late.mov"));
    VLMovieWriter writer(path, VLMovieEncoding::standard(), true, true);
    VLFakeMicrophone::Settings tone;
    tone.sampleRate = 16000;
    // In the order a session delivers them: by time, pictures from 5 s on, sound from 5.4 s on.
    int run = 0;
    // The pictures begin at 5 s, not at 0, so the writer has to take its zero from the first one.
    // The sound then belongs 0.4 s into the file.
    for (int n = 0; n < 30; ++n) {
        const qint64 at = 5000000 + n * 33333;
        auto frame = std::make_shared<VLVideoFrame>();
        frame->timestampUs = at;
        frame->frameNumber = n;
        frame->image = VLFakeCamera::pictureForFrame(n, QSize(32, 24));
        writer.appendVideoFrame(frame);
        // Hands over the sound due by this picture's time. Picture 12 is at 5.399996 s, so none
        // goes yet; picture 13, at 5.433329 s, brings the first four buffers. The limit of 50
        // makes half a second of sound.
        for (; run < 50 && 5400000 + run * 10000 <= at; ++run) {
            auto buffer = std::make_shared<VLAudioBuffer>();
            buffer->sampleRate = 16000;
            buffer->timestampUs = 5400000 + run * 10000;
            // 160 samples are 10 ms at 16000 a second, matching the step between timestamps.
            // Counting on from run × 160 keeps the tone unbroken across buffers.
            for (int i = 0; i < 160; ++i)
                buffer->samples.push_back(VLFakeMicrophone::sampleAt(tone, run * 160 + i));
            writer.appendAudio(buffer);
        }
    }
    ASSERT_TRUE(writer.finishAndWait().ok);
    VLMovieDecoder decoder;
    ASSERT_TRUE(decoder.open(path));
    std::vector<float> sound(16000);
    decoder.readAudio(MediaTime::zero(), 16000, 16000, 1, sound.data());
    // 0.4 s of silence is 6400 samples. The quiet stretch ends at 5600 and the loud one begins at
    // 7000, leaving room on both sides for the blur of the coding. The loud one ends at 11000,
    // before the tone does at about 14400.
    EXPECT_LT(loudness(sound, 0, 5600), 0.01);
    EXPECT_GT(loudness(sound, 7000, 4000), 0.25);
}

TEST(CaptureMovieFileOutput, WritesATakeFromTheSessionsCameraAndMicrophone)
{
    // Comes first so that the fake devices and their clock are in place before the session and are
    // destroyed after it.
    FakeMedia media;
    media.plugCamera(QStringLiteral("camera"), QStringLiteral("Camera"), QSize(160, 120));
    media.plugMicrophone();
    VLCaptureSession session;
    QString error;
    for (VLMediaType type : {VLMediaType::Video, VLMediaType::Sound})
        ASSERT_TRUE(session.addInput(
            VLCaptureDeviceInput::open(media.devices, media.devices.inputDevices(type).first(), &error), &error));
    auto output = std::make_shared<VLCaptureMovieFileOutput>();
    ASSERT_TRUE(session.addOutput(output, &error));
    QSignalSpy finished(output.get(), &VLCaptureMovieFileOutput::didFinishRecording);
    session.startRunning();
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.mov"));
    const QString second = folder.filePath(QStringLiteral("second.mov"));
    output->recordToOutputFile(first);
    EXPECT_TRUE(output->isRecording());
    // Time passes for the devices only here, so the take's length follows from this call, not from
    // how fast the machine runs.
    media.clock.advance(500);
    // Starting the next take ends this one; stopping the session ends that one.
    output->recordToOutputFile(second);
    media.clock.advance(300);
    session.stopRunning();
    EXPECT_FALSE(output->isRecording());
    // Recording has ended at once, but the files are finished afterwards. Running the event loop
    // lets those reports arrive; a plain sleep would not deliver them.
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }, 20000));
    EXPECT_EQ(finished.at(0).at(0).toString(), first);
    // The signal carries the path and then the error; an empty error means the take succeeded.
    EXPECT_EQ(finished.at(0).at(1).toString(), QString());
    EXPECT_EQ(finished.at(1).at(0).toString(), second);
    EXPECT_EQ(output->takesBeingFinished(), 0);

    const Probe one = probe(first);
    EXPECT_EQ(one.codecs, (QStringList{QStringLiteral("h264"), QStringLiteral("aac")}));
    EXPECT_NEAR(one.duration, 0.5, 0.1);
    EXPECT_NEAR(probe(second).duration, 0.3, 0.1);
    // The recorded pictures are the camera's, not mirrored.
    VLMovieDecoder decoder;
    ASSERT_TRUE(decoder.open(second));
    // 60 units is 0.1 s into the second take. Which picture stands there depends on where the take
    // began, so the test asks just for a readable number.
    EXPECT_GE(VLFakeCamera::frameNumberShownIn(decoder.pictureAt(MediaTime(60, 600))), 0);
}

TEST(CaptureMovieFileOutput, ATakeWhoseFileCannotBeWrittenReportsItsReason)
{
    FakeMedia media;
    // A microphone alone is enough, as the failure lies in the path and not in what is recorded.
    media.plugMicrophone();
    VLCaptureSession session;
    QString error;
    ASSERT_TRUE(session.addInput(
        VLCaptureDeviceInput::open(media.devices, media.devices.inputDevices(VLMediaType::Sound).first(), &error), &error));
    auto output = std::make_shared<VLCaptureMovieFileOutput>();
    ASSERT_TRUE(session.addOutput(output, &error));
    QSignalSpy finished(output.get(), &VLCaptureMovieFileOutput::didFinishRecording);
    session.startRunning();
    output->recordToOutputFile(QStringLiteral("/no/such/folder/take.mov"));
    // Lets sound reach the take, so that it does not fail merely for being empty.
    media.clock.advance(200);
    output->recordToOutputFile(QString());
    // A failed take reports through the same signal as a good one, and later than the call that
    // began it. Its second argument, empty after a success, now has to hold the reason.
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 20000));
    EXPECT_FALSE(finished.at(0).at(1).toString().isEmpty());
}

}  // namespace
