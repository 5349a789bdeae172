// Capture sessions: which connections inputs and outputs make, what they refuse, that removing and
// stopping really cut the deliveries off, and the sound levels a connection reports.
#include "MediaTestSupport.h"
#include "VLCaptureDeviceInput.h"
#include "VLCaptureFrameOutput.h"
#include "VLCaptureMovieFileOutput.h"
#include "VLCaptureSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ostream>
#include <string>

using namespace media_test;

namespace {

// Looks through the video, muxed and sound lists in that order and opens the first device with
// this id. Each call opens the device anew, so two calls with one id give two inputs on the same
// device. A failed open or an unknown id marks the test as failed but does not stop it: the caller
// gets a null pointer.
std::shared_ptr<VLCaptureDeviceInput> openInput(FakeMedia &media, const QString &id)
{
    for (VLMediaType type : {VLMediaType::Video, VLMediaType::Muxed, VLMediaType::Sound})
        for (const VLCaptureDevice &device : media.devices.inputDevices(type))
            if (device.uniqueID == id) {
                QString error;
                auto input = VLCaptureDeviceInput::open(media.devices, device, &error);
                EXPECT_TRUE(input) << error.toStdString();
                return input;
            }
    ADD_FAILURE() << "no device " << id.toStdString();
    return nullptr;
}

// Keeps the order in which the output lists its connections, so the comparison below checks order
// as well as content.
QList<VLMediaType> typesOf(const VLCaptureOutput &output)
{
    QList<VLMediaType> types;
    for (const auto &connection : output.connections())
        types.append(connection->mediaType());
    return types;
}

struct ConnectionCase {
    const char *name;
    // Device ids in the order they are added. Their number also decides when the output joins the
    // session.
    QStringList inputs;
    bool fileOutput;
    // The types expected, in the output's own order. An empty list means that no connection is
    // made, while adding the inputs and the output must still succeed.
    QList<VLMediaType> connections;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConnectionCase. Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const ConnectionCase &c, std::ostream *os)
{
    *os << c.name;
}

class SessionConnections : public ::testing::TestWithParam<ConnectionCase>
{
};

// All three devices are plugged in for every case, but only those the case names are opened and
// added.
TEST_P(SessionConnections, JoinEachInputWithTheMediaTheOutputTakes)
{
    const ConnectionCase &c = GetParam();
    FakeMedia media;
    media.plugCamera();
    media.plugCameraWithSound();
    media.plugMicrophone();
    VLCaptureSession session;
    std::shared_ptr<VLCaptureOutput> output;
    if (c.fileOutput)
        output = std::make_shared<VLCaptureMovieFileOutput>();
    else
        output = std::make_shared<VLCaptureFrameOutput>();
    QString error;
    // Half the inputs before the output, half after: both orders connect.
    for (qsizetype i = 0; i < c.inputs.size(); ++i) {
        // With two inputs 2 / 2 = 1, so the output goes in between them. With one input 1 / 2 = 0,
        // so the output is there first and the input has to connect to it.
        if (i == c.inputs.size() / 2) {
            ASSERT_TRUE(session.addOutput(output, &error)) << error.toStdString();
        }
        ASSERT_TRUE(session.addInput(openInput(media, c.inputs.at(i)), &error)) << error.toStdString();
    }
    // The loop body never runs for an empty list, so the output has to be added here for that case
    // to test anything.
    if (c.inputs.isEmpty()) {
        ASSERT_TRUE(session.addOutput(output, &error));
    }
    EXPECT_EQ(typesOf(*output), c.connections);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation. The "dv" camera makes two connections to a file, one for its pictures and one
// muxed, but only the video one to a frame output.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SessionConnections,
    ::testing::Values(
        ConnectionCase{"CameraAndMicrophoneToAFile", {"camera", "microphone"}, true, {VLMediaType::Video, VLMediaType::Sound}},
        ConnectionCase{"CameraWithSoundToAFile", {"dv"}, true, {VLMediaType::Video, VLMediaType::Muxed}},
        ConnectionCase{"MicrophoneAloneToAFile", {"microphone"}, true, {VLMediaType::Sound}},
        ConnectionCase{"CameraWithSoundToFrames", {"dv"}, false, {VLMediaType::Video}},
        ConnectionCase{"MicrophoneToFrames", {"microphone"}, false, {}},
        ConnectionCase{"NothingToAFile", {}, true, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// An input belongs to one session at a time, and a session takes a device only once.
TEST(CaptureSession, RefusesInputsItCannotTake)
{
    FakeMedia media;
    media.plugCamera();
    VLCaptureSession first;
    VLCaptureSession second;
    QString error;
    auto input = openInput(media, QStringLiteral("camera"));
    ASSERT_TRUE(first.addInput(input, &error));
    EXPECT_FALSE(second.addInput(input, &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the next check proves this refusal gave a reason of its own, not the one
    // left from before.
    error.clear();
    // This is a new input object on the same camera, so the refusal has to compare devices, not
    // pointers.
    EXPECT_FALSE(first.addInput(openInput(media, QStringLiteral("camera")), &error));  // the same device twice
    EXPECT_FALSE(error.isEmpty());
    auto closed = openInput(media, QStringLiteral("camera"));
    closed->close();
    // The second session is still empty here, so being closed is all that can count against this
    // input.
    EXPECT_FALSE(second.addInput(closed, &error));
    EXPECT_FALSE(second.addInput(nullptr, &error));
    // Once let go of, the input may join the other session.
    first.removeInput(input);
    // This also shows that the refused inputs left nothing behind: had the closed one stayed in
    // the second session, the same camera would now be there twice.
    EXPECT_TRUE(second.addInput(input, &error));
}

TEST(CaptureSession, RefusesAFileOutputWhoseEncoderIsMissing)
{
    VLMovieEncoding encoding;
    encoding.videoEncoder = QStringLiteral("no-such-encoder");
    // With a fallback left in place the output could still find an encoder, and the refusal would
    // not be tested.
    encoding.fallbackVideoEncoder.clear();
    VLCaptureSession session;
    QString error;
    // The output can be built with an unknown encoder; it is turned down when it is added to a
    // session.
    EXPECT_FALSE(session.addOutput(std::make_shared<VLCaptureMovieFileOutput>(encoding), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no-such-encoder"))) << error.toStdString();
    // The standard encoding is there on this FFmpeg, falling back where H.264 is not.
    error.clear();
    EXPECT_TRUE(session.addOutput(std::make_shared<VLCaptureMovieFileOutput>(), &error)) << error.toStdString();
    auto output = std::make_shared<VLCaptureFrameOutput>();
    VLCaptureSession other;
    ASSERT_TRUE(session.addOutput(output, &error));
    // Outputs follow the same rule as inputs: one that is in a session cannot join another.
    EXPECT_FALSE(other.addOutput(output, &error));
}

TEST(CaptureSession, DeliversOnlyWhileRunningAndNothingAfterARemoval)
{
    FakeMedia media;
    media.plugCamera();
    VLCaptureSession session;
    QString error;
    auto input = openInput(media, QStringLiteral("camera"));
    ASSERT_TRUE(session.addInput(input, &error));
    auto output = std::make_shared<VLCaptureFrameOutput>();
    // A plain int is enough, because frames come while the test advances the clock and the count
    // can be compared right after.
    int frames = 0;
    output->setFrameHandler([&](const VLVideoFramePtr &) { ++frames; });
    ASSERT_TRUE(session.addOutput(output, &error));
    media.clock.advance(100);
    EXPECT_EQ(frames, 0);  // not running yet
    session.startRunning();
    EXPECT_TRUE(session.isRunning());
    media.clock.advance(100);
    const int running = frames;
    // A lower bound is enough here, since the later checks compare with the count taken in this
    // run.
    EXPECT_GE(running, 3);
    session.stopRunning();
    media.clock.advance(100);
    EXPECT_EQ(frames, running);
    session.startRunning();
    media.clock.advance(100);
    EXPECT_GT(frames, running);
    // Fetched before the removal, because the output's own list is empty afterwards.
    const auto connection = output->connections().first();
    // The session is still running, so the silence that follows comes from the removal and not
    // from a stop.
    session.removeOutput(output);
    EXPECT_FALSE(connection->isAttached());
    EXPECT_TRUE(output->connections().isEmpty());
    const int removed = frames;
    media.clock.advance(100);
    EXPECT_EQ(frames, removed);
}

// The same promise as on the manual clock, but with real concurrency: once stopRunning() has
// returned, no delivery may still be under way.
TEST(CaptureSession, AStoppedThreadedCameraDeliversNothingMore)
{
    VLFakeCaptureDeviceProvider devices;  // the system clock: the camera runs on its thread
    auto device = VLFakeCaptureDeviceProvider::camera(QStringLiteral("c"), QStringLiteral("C"));
    // A fast rate and a tiny picture keep the test short: more than five frames take about 50 ms.
    device.camera.framesPerSecond = 120;
    device.camera.size = QSize(32, 24);
    devices.plug(device);
    QString error;
    auto input = VLCaptureDeviceInput::open(devices, devices.inputDevices(VLMediaType::Video).first(), &error);
    VLCaptureSession session;
    ASSERT_TRUE(session.addInput(input, &error));
    auto output = std::make_shared<VLCaptureFrameOutput>();
    // Atomic because the camera's thread counts while the test's thread reads.
    std::atomic<int> frames{0};
    output->setFrameHandler([&](const VLVideoFramePtr &) { ++frames; });
    ASSERT_TRUE(session.addOutput(output, &error));
    session.startRunning();
    ASSERT_TRUE(waitFor([&] { return frames.load() > 5; }));
    session.stopRunning();
    const int stopped = frames.load();
    // The condition is never true, so this merely waits. At 120 frames a second, 60 ms has room
    // for about seven frames, enough for a camera that went on to be noticed.
    waitFor([] { return false; }, 60);
    EXPECT_EQ(frames.load(), stopped);
}

TEST(CaptureSession, ASoundConnectionReportsTheLevelAfterItsVolume)
{
    FakeMedia media;
    media.plugMicrophone(QStringLiteral("microphone"), QStringLiteral("Microphone"), {{0, 0.5f}});
    VLCaptureSession session;
    QString error;
    auto input = openInput(media, QStringLiteral("microphone"));
    ASSERT_TRUE(session.addInput(input, &error));
    // A file output is used because a frame output makes no connection for sound.
    auto output = std::make_shared<VLCaptureMovieFileOutput>();
    ASSERT_TRUE(session.addOutput(output, &error));
    const auto connection = output->connections().first();
    EXPECT_TRUE(connection->averagePowerLevels().isEmpty());  // nothing heard yet
    session.startRunning();
    media.clock.advance(50);
    // A sine of amplitude A has the effective value A / √2. For 0.5 that is about 0.354, and 20 ·
    // log10(0.354) is about -9.03 dB.
    const double tone = 20 * std::log10(0.5 / std::sqrt(2.0));  // about -9 dB
    ASSERT_EQ(connection->averagePowerLevels().size(), 1);
    EXPECT_NEAR(connection->averagePowerLevels().first(), tone, 0.1);
    connection->setMasterVolume(0.5f);
    // Half the volume takes off 20 · log10(2) = 6.02 dB, which leaves about -15.05. The clock has
    // not moved since the last reading, so a new volume must show without waiting for more sound.
    EXPECT_NEAR(connection->averagePowerLevels().first(), tone - 6.02, 0.1);
    connection->setMasterVolume(0.0f);
    // The logarithm of zero has no finite value, so silence is reported as the fixed lowest level.
    EXPECT_FLOAT_EQ(connection->averagePowerLevels().first(), VLCaptureConnection::MinimumPowerLevel);
    connection->setMasterVolume(7.0f);
    // Volumes above 2 are cut down to 2 and not refused.
    EXPECT_FLOAT_EQ(connection->masterVolume(), 2.0f);
    // When the input goes, so does its level.
    session.removeInput(input);
    EXPECT_FALSE(connection->isAttached());
    EXPECT_TRUE(connection->averagePowerLevels().isEmpty());
}

}  // namespace
