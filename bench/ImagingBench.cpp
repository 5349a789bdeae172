// The image filters on a 4000 × 3000 picture: Gaussian blur of radius 10, colour controls, unsharp
// mask, and a Lanczos reduction to a quarter of the size. The picture (smooth gradients with a fine
// pattern over them, the same on every run) is written to ALBUMORA_BENCH_DATA/input.png so that
// scripts/bench can give the peer programs the same pixels; the timings here start from the float
// buffer in memory, without decoding or encoding.
#include "BenchSupport.h"
#include "ImageBuffer.h"
#include "ImageFilter.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// 4000 × 3000, or a tenth of each side in a smoke run.
int pictureWidth = 4000, pictureHeight = 3000;
const ImageBuffer *picture = nullptr;

QImage makePicture()
{
    QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < pictureHeight; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < pictureWidth; ++x) {
            const int pattern = ((x * 37 + y * 91) ^ (x * y)) & 63;
            line[x] = qRgb((x * 255 / pictureWidth + pattern) % 256, (y * 255 / pictureHeight + pattern / 2) % 256,
                           ((x + y) * 255 / (pictureWidth + pictureHeight) + pattern / 3) % 256);
        }
    }
    return image;
}

void runFilter(benchmark::State &state, const QString &name, const QVariantMap &params)
{
    const auto filter = ImageFilter::create(name);
    const ImageInputs inputs = {{ImageFilter::inputImageKey, picture}};
    for (auto _ : state) {
        FilterResult result = filter->apply(inputs, params);
        if (!result.ok()) {
            state.SkipWithError(qPrintable(result.error));
            return;
        }
        benchmark::DoNotOptimize(result.image.data());
    }
    state.SetItemsProcessed(state.iterations() * qint64(pictureWidth) * pictureHeight);
}

void BM_GaussianBlur_R10(benchmark::State &state)
{
    runFilter(state, QStringLiteral("GaussianBlur"), {{QStringLiteral("inputRadius"), 10.0}});
}

void BM_ColorControls(benchmark::State &state)
{
    runFilter(state, QStringLiteral("ColorControls"),
              {{QStringLiteral("inputSaturation"), 1.4}, {QStringLiteral("inputBrightness"), 0.1},
               {QStringLiteral("inputContrast"), 1.2}});
}

void BM_UnsharpMask(benchmark::State &state)
{
    runFilter(state, QStringLiteral("UnsharpMask"),
              {{QStringLiteral("inputRadius"), 2.5}, {QStringLiteral("inputIntensity"), 0.5}});
}

void BM_LanczosQuarter(benchmark::State &state)
{
    runFilter(state, QStringLiteral("LanczosScaleTransform"), {{QStringLiteral("inputScale"), 0.25}});
}

}  // namespace

BENCHMARK(BM_GaussianBlur_R10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ColorControls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnsharpMask)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LanczosQuarter)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = qEnvironmentVariable("ALBUMORA_BENCH_DATA");
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    } else {
        QDir().mkpath(folder);
    }
    if (BenchSupport::smokeRun()) {
        pictureWidth /= 10;
        pictureHeight /= 10;
    }
    const QImage source = makePicture();
    const QString path = QDir(folder).filePath(QStringLiteral("input.png"));
    if (!source.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    QString error;
    const ImageBuffer buffer = ImageBuffer::fromQImage(source, &error);
    if (buffer.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    picture = &buffer;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    picture = nullptr;
    return 0;
}
