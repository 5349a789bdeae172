// The fake devices the recorder runs on where there are none: the camera's pictures and their
// numbers, its timing on a manual clock and on its own thread, the microphone's scripted tone, and
// the provider's lists, defaults, hot-plugging and refusals.
#include "MediaTestSupport.h"
#include "VLCaptureConnection.h"
#include "VLCaptureDeviceInput.h"
#include "VLFakeCamera.h"
#include "VLFakeMicrophone.h"

#include <QMutex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace media_test;

namespace {

TEST(FakeCamera, PicturesCarryTheirNumberAndReadBackOnlyTheRightWayRound)
{
    for (const QSize size : {QSize(64, 48), QSize(160, 120), QSize(320, 240)}) {
        // Only four digits can be read back, so 10042 comes back as 42.
        for (qint64 number : {0LL, 7LL, 1234LL, 9999LL, 10042LL}) {
            const QImage picture = VLFakeCamera::pictureForFrame(number, size);
            EXPECT_EQ(picture.size(), size);
            EXPECT_EQ(VLFakeCamera::frameNumberShownIn(picture), number % 10000) << number;
            // A picture flipped left to right must give -1 and not some wrong number, which lets
            // other tests notice mirroring.
            EXPECT_EQ(VLFakeCamera::frameNumberShownIn(picture.mirrored(true, false)), -1) << number;
        }
    }
    // The bars, left to right, at the middle of each.
    const QImage picture = VLFakeCamera::pictureForFrame(3, QSize(160, 120));
    const QList<QColor> bars = VLFakeCamera::barColors();
    // Eight bars across 160 pixels are 20 wide each, so the samples fall at x = 10, 30 and so on
    // up to 150.
    for (int bar = 0; bar < 8; ++bar)
        EXPECT_EQ(picture.pixel(bar * 20 + 10, 40), bars.at(bar).rgb()) << bar;
    // The picture depends only on number and size: the same pair gives equal pictures, and the
    // next number a different one.
    EXPECT_EQ(VLFakeCamera::pictureForFrame(3, QSize(160, 120)), picture);
    EXPECT_NE(VLFakeCamera::pictureForFrame(4, QSize(160, 120)), picture);
}

TEST(FakeCamera, OnAManualClockSendsEveryFrameThatFellDue)
{
    VLManualClock clock;
    VLFakeCamera camera({QSize(32, 24), 30, &clock});
    QList<VLVideoFramePtr> frames;
    camera.start([&](const VLVideoFramePtr &frame) { frames.append(frame); });
    ASSERT_EQ(frames.size(), 1);  // the frame of the moment it started
    clock.advance(100);
    // At 30 frames a second the frames fall due at 0, 33,333, 66,666 and 99,999 µs, so the fourth
    // just fits into 100 ms.
    ASSERT_EQ(frames.size(), 4);
    for (int i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames.at(i)->frameNumber, i);
        // The spacing is the whole-microsecond period times the number, so the third step is
        // 99,999 and not 100,000.
        EXPECT_EQ(frames.at(i)->timestampUs - frames.first()->timestampUs, i * 33333);
    }
    camera.setPaused(true);
    clock.advance(100);
    EXPECT_EQ(frames.size(), 4);
    camera.setPaused(false);
    // Slightly longer than one period, so exactly one frame comes. Those that fell due during the
    // pause are not made up for.
    clock.advance(34);
    EXPECT_EQ(frames.size(), 5);
    // A long stall sends at most a second's frames, as a real camera drops what it missed.
    clock.advance(10000);
    // Ten seconds would hold about 300 frames. The limit is one second's 30, plus one for the
    // edge.
    EXPECT_LE(frames.size(), 5 + 31);
    camera.stop();
    const qsizetype stopped = frames.size();
    clock.advance(1000);
    EXPECT_EQ(frames.size(), stopped);
    camera.setUnplugged();
    // An unplugged camera does not even send the frame that a start normally gives at once.
    camera.start([&](const VLVideoFramePtr &frame) { frames.append(frame); });
    clock.advance(1000);
    EXPECT_EQ(frames.size(), stopped);
}

TEST(FakeCamera, OnItsThreadKeepsTimeAndStopsDeliveringWhenStopped)
{
    // Without a clock the camera keeps real time on a thread of its own.
    VLFakeCamera camera({QSize(32, 24), 100, nullptr});
    std::atomic<int> count{0};
    std::atomic<bool> onMainThread{false};
    const std::thread::id main = std::this_thread::get_id();
    // This runs on the camera's thread, which is why it touches nothing but atomics.
    camera.start([&](const VLVideoFramePtr &) {
        if (std::this_thread::get_id() == main)
            onMainThread = true;
        ++count;
    });
    ASSERT_TRUE(waitFor([&] { return count.load() >= 10; }, 5000));
    camera.stop();
    // Read as soon as stop() returns, so a frame still being delivered at that moment would make
    // the later count differ.
    const int atStop = count.load();
    // Long enough for about five more frames at 100 a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(count.load(), atStop);
    EXPECT_FALSE(onMainThread.load());
}

TEST(FakeMicrophone, SendsTheScriptedToneInTenMillisecondRuns)
{
    VLManualClock clock;
    VLFakeMicrophone::Settings settings;
    settings.sampleRate = 16000;
    settings.channelCount = 2;
    settings.frequency = 500;
    // Pairs of a time in milliseconds and the amplitude that holds from then on.
    settings.script = {{0, 0.2f}, {50, 0.8f}};
    settings.clock = &clock;
    VLFakeMicrophone microphone(settings);
    QList<VLAudioBufferPtr> runs;
    microphone.start([&](const VLAudioBufferPtr &buffer) { runs.append(buffer); });
    clock.advance(100);
    // Unlike the camera, the microphone sends nothing at the start: a run comes once its 10 ms
    // have passed, so 100 ms give 10 runs and not 11.
    ASSERT_EQ(runs.size(), 10);
    // Counts on across the runs, so a sample lost or repeated between two of them would show as a
    // mismatch.
    qint64 index = 0;
    for (const VLAudioBufferPtr &run : runs) {
        // 16000 samples a second for 10 ms make 160 frames.
        EXPECT_EQ(run->frameCount(), 160);
        EXPECT_EQ(run->channelCount, 2);
        for (qsizetype i = 0; i < run->frameCount(); ++i, ++index) {
            const float expected = VLFakeMicrophone::sampleAt(settings, index);
            // Samples are interleaved: frame i has its two channels at 2i and 2i + 1, and both
            // carry the same tone.
            ASSERT_FLOAT_EQ(run->samples[size_t(2 * i)], expected);
            ASSERT_FLOAT_EQ(run->samples[size_t(2 * i + 1)], expected);
        }
    }
    // The level of each run follows the script: a sine of amplitude A has the mean power A² / 2.
    const QList<float> quiet = VLCaptureConnection::powerLevelsOf(*runs.at(2));
    // Run 7 covers 70 to 80 ms, after the step at 50 ms; run 2 covers 20 to 30 ms, before it. At
    // 500 Hz each run holds five whole cycles, so the mean power is that of a full sine.
    const QList<float> loud = VLCaptureConnection::powerLevelsOf(*runs.at(7));
    ASSERT_EQ(quiet.size(), 2);
    // About -17 dB for the quiet run and -5 dB for the loud one.
    EXPECT_NEAR(quiet.at(0), 20 * std::log10(0.2 / std::sqrt(2.0)), 0.1);
    EXPECT_NEAR(loud.at(1), 20 * std::log10(0.8 / std::sqrt(2.0)), 0.1);
    EXPECT_FLOAT_EQ(VLFakeMicrophone::amplitudeAt(settings.script, 49), 0.2f);
    // The amplitude jumps at the scripted time itself and does not slide towards it.
    EXPECT_FLOAT_EQ(VLFakeMicrophone::amplitudeAt(settings.script, 50), 0.8f);
}

TEST(FakeMicrophone, StartingAgainGoesOnFromNowWithoutTheSoundOfThePause)
{
    VLManualClock clock;
    VLFakeMicrophone::Settings settings;
    settings.sampleRate = 8000;
    settings.clock = &clock;
    VLFakeMicrophone microphone(settings);
    QList<VLAudioBufferPtr> runs;
    microphone.start([&](const VLAudioBufferPtr &buffer) { runs.append(buffer); });
    clock.advance(20);
    microphone.stop();
    clock.advance(1000);
    microphone.start([&](const VLAudioBufferPtr &buffer) { runs.append(buffer); });
    clock.advance(20);
    // Two runs before the stop and two after the restart. The pause would have held another
    // hundred.
    ASSERT_EQ(runs.size(), 4);
    // Run 1 begins at 10 ms and run 2 at the restart, at 1020 ms: 1010 ms apart, in microseconds.
    // Timestamps follow the clock and not the number of samples sent.
    EXPECT_EQ(runs.at(2)->timestampUs - runs.at(1)->timestampUs, 1010000);
}

TEST(FakeCaptureDeviceProvider, ListsByTypeAndAnnouncesPluggingAndUnplugging)
{
    VLManualClock clock;
    VLFakeCaptureDeviceProvider provider(&clock);
    QSignalSpy connected(&provider, &VLCaptureDeviceProvider::deviceWasConnected);
    QSignalSpy disconnected(&provider, &VLCaptureDeviceProvider::deviceWasDisconnected);
    provider.plug(VLFakeCaptureDeviceProvider::camera(QStringLiteral("c1"), QStringLiteral("One")));
    provider.plug(VLFakeCaptureDeviceProvider::cameraWithSound(QStringLiteral("dv"), QStringLiteral("DV")));
    provider.plug(VLFakeCaptureDeviceProvider::microphone(QStringLiteral("m1"), QStringLiteral("Mic")));
    provider.plug(VLFakeCaptureDeviceProvider::camera(QStringLiteral("c1"), QStringLiteral("Again")));  // already in
    // Four devices are plugged in but only three announced, because the last one repeats an id
    // already present.
    EXPECT_EQ(connected.count(), 3);
    EXPECT_EQ(provider.inputDevices(VLMediaType::Video).size(), 1);
    // A camera with sound is listed under Muxed alone and adds nothing to the video or sound
    // lists.
    EXPECT_EQ(provider.inputDevices(VLMediaType::Muxed).size(), 1);
    EXPECT_EQ(provider.inputDevices(VLMediaType::Sound).size(), 1);
    EXPECT_EQ(provider.defaultInputDevice(VLMediaType::Video).uniqueID, QStringLiteral("c1"));
    EXPECT_TRUE(provider.defaultInputDevice(VLMediaType::Muxed).carriesSound());
    provider.setDefaultDevice(VLMediaType::Video, QStringLiteral("gone"));
    // A default that names an absent device is passed over, and a device that is present is given
    // instead.
    EXPECT_EQ(provider.defaultInputDevice(VLMediaType::Video).uniqueID, QStringLiteral("c1"));

    QString error;
    VLOpenedDevice dv = provider.openDevice(provider.inputDevices(VLMediaType::Muxed).first(), &error);
    // One muxed device opens as two sources, pictures and sound, while the microphone below has
    // only the latter.
    EXPECT_TRUE(dv.video);
    EXPECT_TRUE(dv.audio);
    VLOpenedDevice mic = provider.openDevice(provider.inputDevices(VLMediaType::Sound).first(), &error);
    EXPECT_FALSE(mic.video);
    EXPECT_TRUE(mic.audio);

    // Kept from before the unplugging, because afterwards the list has no camera left to ask for.
    const VLCaptureDevice camera = provider.inputDevices(VLMediaType::Video).first();
    provider.unplug(QStringLiteral("c1"));
    EXPECT_EQ(disconnected.count(), 1);
    EXPECT_TRUE(provider.inputDevices(VLMediaType::Video).isEmpty());
    // With no device of a type left the default is a null device, which callers have to check for.
    EXPECT_TRUE(provider.defaultInputDevice(VLMediaType::Video).isNull());
    EXPECT_FALSE(provider.openDevice(camera, &error).isOpen());
    EXPECT_FALSE(error.isEmpty());
}

TEST(FakeCaptureDeviceProvider, ADeviceToldToRefuseFailsToOpenWithItsReason)
{
    VLFakeCaptureDeviceProvider provider;
    provider.plug(VLFakeCaptureDeviceProvider::camera(QStringLiteral("busy"), QStringLiteral("Busy")));
    provider.setOpenError(QStringLiteral("busy"), QStringLiteral("The camera is in use by another program."));
    QString error;
    // The device is still listed; the refusal comes only on opening. The provider's text has to
    // reach the caller of the input class unchanged.
    EXPECT_FALSE(VLCaptureDeviceInput::open(provider, provider.inputDevices(VLMediaType::Video).first(), &error));
    EXPECT_EQ(error, QStringLiteral("The camera is in use by another program."));
}

TEST(FakeCaptureDeviceProvider, AnUnpluggedCamerasOpenSourceStopsSending)
{
    VLManualClock clock;
    VLFakeCaptureDeviceProvider provider(&clock);
    provider.plug(VLFakeCaptureDeviceProvider::camera(QStringLiteral("c"), QStringLiteral("C")));
    QString error;
    VLOpenedDevice opened = provider.openDevice(provider.inputDevices(VLMediaType::Video).first(), &error);
    int frames = 0;
    opened.video->start([&](const VLVideoFramePtr &) { ++frames; });
    clock.advance(100);
    const int before = frames;
    // Without this, a camera that never sent anything would pass the comparison below.
    EXPECT_GT(before, 0);
    provider.unplug(QStringLiteral("c"));
    clock.advance(500);
    EXPECT_EQ(frames, before);
    // The opened source outlives the unplugging, and its holder can still stop it.
    opened.video->stop();
}

}  // namespace
