// The media framework's hot paths: making and mirroring camera pictures, drawing the live picture,
// the meter and the time bar, encoding and decoding takes, exporting a recording, and the recorder
// running live on a fake camera at 30 pictures a second, where what counts is that every picture
// reaches the screen and the main thread stays mostly idle.
#include "BenchSupport.h"
#include "UserDefaults.h"
#include "VLCaptureView.h"
#include "VLEditableMovie.h"
#include "VLEditableMovieSource.h"
#include "VLFakeCamera.h"
#include "VLFakeMicrophone.h"
#include "VLFakeCaptureDeviceProvider.h"
#include "VLMediaEnvironment.h"
#include "VLMovieDecoder.h"
#include "VLMovieExporter.h"
#include "VLMovieWriter.h"
#include "VLQTKit.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderController.h"
#include "VLRecorderExportFormat.h"
#include "VLRecorderPreview.h"
#include "VLRecorderTimeBar.h"
#include "VLRecorderView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

QSize sizeFor(int width)
{
    return QSize(width, width * 3 / 4);
}

// Smoke runs keep to small pictures.
int side(int width)
{
    return BenchSupport::smokeRun() ? qMin(width, 160) : width;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The recorder in movie mode, live: the fake camera at 30 pictures a second on its own thread, the
// fake microphone, the preview and the meter on screen. Counters: the share of the camera's pictures
// the preview showed, the share of the time the main thread was busy, and the pictures shown a second.
// First, because the CSV form takes its columns from the first case: every counter any case sets.
void BM_LiveRecorder(benchmark::State &state)
{
    const QSize size = sizeFor(side(int(state.range(0))));
    const int runMs = BenchSupport::smokeRun() ? 300 : 2000;
    VLFakeCaptureDeviceProvider devices;
    auto camera = VLFakeCaptureDeviceProvider::camera(QStringLiteral("camera"), QStringLiteral("Camera"));
    camera.camera.size = size;
    camera.camera.framesPerSecond = 30;
    devices.plug(camera);
    devices.plug(VLFakeCaptureDeviceProvider::microphone(QStringLiteral("microphone"), QStringLiteral("Microphone")));
    VLMediaEnvironment environment;
    environment.devices = &devices;
    VLMediaEnvironment::Scope scope(environment);

    double shown = 0;
    double sent = 0;
    double busy = 0;
    double wall = 0;
    for (auto _ : state) {
        VLRecorderController recorder;
        QWidget window;
        window.resize(480, 400);
        recorder.view()->setParent(&window);
        recorder.view()->resize(480, 400);
        window.show();
        recorder.setMode(VLRecorderController::MovieMode);
        recorder.setupChildWindows();
        VLCaptureView *live = recorder.recorderView()->outlets().previewView->qtCaptureView();
        int pictures = 0;
        QObject::connect(live, &VLCaptureView::pictureDidChange, [&pictures] { ++pictures; });
        const auto source = devices.openedCamera(QStringLiteral("camera"));
        const qint64 before = source ? source->framesSent() : 0;
        // The window's first drawing is not part of the live run.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = threadCpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(runMs, &loop, &QEventLoop::quit);
        loop.exec();
        busy += threadCpuSeconds() - cpuBefore;
        wall += timer.nsecsElapsed() / 1e9;
        sent += double(source ? source->framesSent() - before : 0);
        shown += pictures;
        recorder.cleanup();
    }
    state.counters["shown_of_sent"] = sent > 0 ? shown / sent : 0;
    state.counters["main_thread_busy"] = wall > 0 ? busy / wall : 0;
    state.counters["frames_per_s"] = wall > 0 ? shown / wall : 0;
}
BENCHMARK(BM_LiveRecorder)->Arg(160)->Arg(640)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FakeCameraPicture(benchmark::State &state)
{
    const QSize size = sizeFor(side(int(state.range(0))));
    qint64 n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(VLFakeCamera::pictureForFrame(n++, size));
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FakeCameraPicture)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

void BM_MirrorForPreview(benchmark::State &state)
{
    const QImage picture = VLFakeCamera::pictureForFrame(1, sizeFor(side(int(state.range(0)))));
    for (auto _ : state)
        benchmark::DoNotOptimize(VLRecorderPreview::mirroredImage(picture));
}
BENCHMARK(BM_MirrorForPreview)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

// One repaint of the live picture: a camera picture fitted into the recorder's display area.
void BM_LivePictureRepaint(benchmark::State &state)
{
    VLCaptureView view;
    view.resize(480, 308);
    const QImage picture = VLFakeCamera::pictureForFrame(1, sizeFor(side(int(state.range(0)))));
    QImage target(view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(view.pictureRectFor(picture.size()), picture);
    }
}
BENCHMARK(BM_LivePictureRepaint)->Arg(160)->Arg(640)->Unit(benchmark::kMicrosecond);

void BM_MeterRefresh(benchmark::State &state)
{
    VLRecorderAudioMeter meter;
    meter.resize(101, 10);
    QImage target(meter.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        meter.setCurrentLevel(float(step++ % 50) / 80.0f);
        meter.render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_MeterRefresh)->Unit(benchmark::kMicrosecond);

// A tenth-of-a-second tick of the clock display: one changed cell, redrawn alone.
void BM_TimeBarTick(benchmark::State &state)
{
    VLRecorderTimeBar bar;
    bar.resize(480, VLRecorderTimeBar::BarHeight);
    QImage target(bar.size(), QImage::Format_RGB32);
    VLRecorderTimeBar::Digits digits{};
    for (auto _ : state) {
        digits[5] = (digits[5] + 1) % 10;
        bar.setDigits(digits, 0);
        const QRectF cell = View::flipRect(bar.digitCellRect(0, 5), bar.height()).adjusted(-1, -1, 1, 1);
        bar.render(&target, cell.topLeft().toPoint(), QRegion(cell.toAlignedRect()), QWidget::DrawChildren);
    }
}
BENCHMARK(BM_TimeBarTick)->Unit(benchmark::kMicrosecond);

void BM_EncodeTake(benchmark::State &state)
{
    const QSize size = sizeFor(side(int(state.range(0))));
    const int frames = BenchSupport::smokeRun() ? 5 : 60;
    QTemporaryDir folder;
    QList<VLVideoFramePtr> pictures;
    for (int n = 0; n < frames; ++n) {
        auto frame = std::make_shared<VLVideoFrame>();
        frame->frameNumber = n;
        frame->timestampUs = n * 33333;
        frame->image = VLFakeCamera::pictureForFrame(n, size);
        pictures.append(frame);
    }
    for (auto _ : state) {
        VLMovieWriter writer(folder.filePath(QStringLiteral("take.mov")), VLMovieEncoding::standard(), true, false);
        writer.setDropsLateFrames(false);
        for (const VLVideoFramePtr &frame : pictures)
            writer.appendVideoFrame(frame);
        if (!writer.finishAndWait().ok)
            state.SkipWithError("the take was not written");
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()) * frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EncodeTake)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodePictures(benchmark::State &state)
{
    const QSize size = sizeFor(side(int(state.range(0))));
    const int frames = BenchSupport::smokeRun() ? 5 : 60;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.mov"));
    {
        VLMovieWriter writer(path, VLMovieEncoding::standard(), true, false);
        writer.setDropsLateFrames(false);
        for (int n = 0; n < frames; ++n) {
            auto frame = std::make_shared<VLVideoFrame>();
            frame->timestampUs = n * 33333;
            frame->image = VLFakeCamera::pictureForFrame(n, size);
            writer.appendVideoFrame(frame);
        }
        writer.finishAndWait();
    }
    for (auto _ : state) {
        VLMovieDecoder decoder;
        decoder.open(path);
        for (int n = 0; n < frames; ++n)
            benchmark::DoNotOptimize(decoder.pictureAt(MediaTime(n * 20, 600)));
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()) * frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodePictures)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

// Exporting a recording with the standard settings (codec 0: H.264 at 640 × 480, voice-quality AAC):
// a generated take of a minute (a second in the smoke run) of the fake camera's pictures at 640 × 480
// and 30 a second with its tone, decoded and encoded anew into one mov. The export must take well
// under the recording's own length (the time shown); "frames_per_s" is how many of its pictures are
// written in one second, 30 of them being a second of recording. (The counter shares its name with
// the other cases': the CSV report takes its columns from the first case.)
void BM_ExportRecording(benchmark::State &state)
{
    const int seconds = BenchSupport::smokeRun() ? 1 : int(state.range(0));
    const QSize size = sizeFor(side(640));
    QTemporaryDir folder;
    const QString take = folder.filePath(QStringLiteral("take.mov"));
    {
        VLMovieWriter writer(take, VLMovieEncoding::standard(), true, true);
        writer.setDropsLateFrames(false);
        VLFakeMicrophone::Settings tone;
        tone.sampleRate = 48000;
        qint64 sample = 0;
        for (int n = 0; n < seconds * 30; ++n) {
            auto frame = std::make_shared<VLVideoFrame>();
            frame->frameNumber = n;
            frame->timestampUs = qint64(n) * 1000000 / 30;
            frame->image = VLFakeCamera::pictureForFrame(n, size);
            writer.appendVideoFrame(frame);
            auto sound = std::make_shared<VLAudioBuffer>();
            sound->sampleRate = tone.sampleRate;
            sound->timestampUs = sample * 1000000 / tone.sampleRate;
            for (int i = 0; i < tone.sampleRate / 30; ++i)
                sound->samples.push_back(VLFakeMicrophone::sampleAt(tone, sample++));
            writer.appendAudio(sound);
        }
        if (!writer.finishAndWait().ok) {
            state.SkipWithError("the take was not written");
            return;
        }
    }
    const std::shared_ptr<VLEditableMovie> recording = VLEditableMovie::movieWithFile(take);
    const VLMovieEncoding encoding = VLRecorderExportFormat::forSetting(VLRecorderController::MovieMode, 0)
                                         ->encoding(VLRecorderController::MovieMode);
    double exported = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!recording || !VLMovieExporter::write(*recording, folder.filePath(QStringLiteral("Recording.mov")), encoding, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        exported += timer.nsecsElapsed() / 1e9;
    }
    state.counters["frames_per_s"] =
        exported > 0 ? double(state.iterations()) * recording->duration().seconds() * 30 / exported : 0;
}
BENCHMARK(BM_ExportRecording)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessAsked();
    // The recorder stores its mode in the preferences: a home of its own keeps the user's untouched.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QApplication app(argc, argv);
    VLQTKit::initializeResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
