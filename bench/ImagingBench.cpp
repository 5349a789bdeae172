// The image filters on a 4000 × 3000 photo, each beside libvips doing the same work in the same program
// on the same pixels, on one thread and on all of them: Gaussian blur of radius 5, 10 and 50
// (vips_gaussblur; radius 50 on all threads only, where vips alone takes most of a minute on one),
// unsharp mask (the same blur chain in vips: in + intensity × (in − gaussblur(in))), colour controls
// (vips_linear), hue (vips_recomb with the same matrix) and a Lanczos quarter (vips_resize with
// lanczos3, exactly, "gap" 0, the same work as ours; and with its default shrink-then-reduce, an
// approximation, for reference as BM_LanczosQuarter_vipsApprox).
//
// Both sides start from the decoded 8-bit rows in memory and end with 8-bit rows in memory of the
// picture's size: ours goes through ImageFilter::applyToBitmap; vips wraps the same rows and writes
// its result to memory. Every case sets the same counters: pixels per second, the peak resident
// memory above what the process held with only the photo in memory (peak_MB) and the machine's load
// average when the case ended (load), so a CSV writer sees one set of columns. The rounds of all
// cases alternate (BenchSupport::AlternatingRounds) and each is reported by its median. The picture
// (smooth gradients under a fine pattern, the same on every run) is also written to
// ALBUMORA_BENCH_DATA/input.png and input.jpg for the command-line peers of scripts/bench.
//
// After the runs it prints the largest difference between our blur of radius 5, 10 and 50 and the
// Gaussian on the same picture.
// vips first: glib names a field `signals`, which Qt defines as a macro.
#include <vips/vips.h>

#include "BenchSupport.h"

#include "ImageBuffer.h"
#include "ImageFilter.h"
#include "ImagingKernels.h"
#include "JpegWriter.h"

#include <QDir>
#include <QImage>
#include <QRectF>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// 4000 × 3000, or a tenth of each side in the test build's smoke run.
int Width = 4000, Height = 3000;
QImage *photo = nullptr;

QImage makePicture()
{
    return BenchSupport::testPhoto(Width, Height);
}

using BenchSupport::statusMB;

// Resident memory once the photo exists, before any case: each case's peak is counted from here.
double baselineMB = 0;

struct MemoryCounter
{
    double before;
    MemoryCounter()
    {
        // Give back what earlier cases left (our pool, the C library's free heap), so that each case
        // starts from the same resident memory.
        ImageBuffer::releasePooledMemory();
        malloc_trim(0);
        BenchSupport::resetPeakMemory();
        before = baselineMB;
    }
    void finish(benchmark::State &state) const
    {
        state.counters["peak_MB"] = statusMB("VmHWM:") - before;
        state.counters["load"] = BenchSupport::loadAverage();
        state.SetItemsProcessed(state.iterations() * qint64(Width) * Height);
    }
};

// The case's argument is the number of threads both sides may use: our shared pool's and vips's.
void useThreads(const benchmark::State &state)
{
    const int threads = int(state.range(0));
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    vips_concurrency_set(threads);
}

void runOurs(benchmark::State &state, const QString &name, const QVariantMap &params)
{
    const auto filter = ImageFilter::create(name);
    useThreads(state);
    const MemoryCounter memory;
    for (auto _ : state) {
        QString error;
        const QImage out = filter->applyToBitmap(*photo, params, &error);
        if (out.isNull()) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        benchmark::DoNotOptimize(out.constBits());
    }
    memory.finish(state);
}

using VipsOperation = VipsImage *(*)(VipsImage *);

void runVips(benchmark::State &state, VipsOperation operation)
{
    useThreads(state);
    const MemoryCounter memory;
    for (auto _ : state) {
        VipsImage *in = vips_image_new_from_memory(photo->constBits(), std::size_t(photo->sizeInBytes()), Width, Height,
                                                   4, VIPS_FORMAT_UCHAR);
        VipsImage *out = in ? operation(in) : nullptr;
        std::size_t size = 0;
        void *bytes = out ? vips_image_write_to_memory(out, &size) : nullptr;
        if (!bytes) {
            state.SkipWithError(vips_error_buffer());
            if (out)
                g_object_unref(out);
            if (in)
                g_object_unref(in);
            return;
        }
        benchmark::DoNotOptimize(bytes);
        g_free(bytes);
        g_object_unref(out);
        g_object_unref(in);
    }
    memory.finish(state);
}

// vips's own chains for the same work, ending in 8-bit RGBA. The alpha of the photo is opaque, so
// premultiplying changes nothing and the vips side works on the straight colour.
VipsImage *castBack(VipsImage *image)
{
    VipsImage *cast = nullptr;
    vips_cast_uchar(image, &cast, nullptr);
    g_object_unref(image);
    return cast;
}

template <int Sigma>
VipsImage *vipsBlur(VipsImage *in)
{
    VipsImage *out = nullptr;
    vips_gaussblur(in, &out, double(Sigma), nullptr);
    return out;
}

// The unsharp mask as ours computes it, in + intensity × (in − blur), blur a Gaussian of the radius,
// on every band (the photo's alpha is opaque and stays so).
VipsImage *vipsUnsharp(VipsImage *in)
{
    VipsImage *blur = nullptr, *difference = nullptr, *scaled = nullptr, *sum = nullptr;
    int failed = vips_gaussblur(in, &blur, 2.5, nullptr);
    failed = failed || vips_subtract(in, blur, &difference, nullptr);
    failed = failed || vips_linear1(difference, &scaled, 0.5, 0.0, nullptr);
    failed = failed || vips_add(in, scaled, &sum, nullptr);
    for (VipsImage *step : {blur, difference, scaled})
        if (step)
            g_object_unref(step);
    if (failed) {
        if (sum)
            g_object_unref(sum);
        return nullptr;
    }
    return castBack(sum);
}

VipsImage *vipsLinear(VipsImage *in)
{
    // Brightness 0.1 and contrast 1.2 as one linear map per band; alpha kept.
    const double a[4] = {1.2, 1.2, 1.2, 1.0};
    const double b[4] = {(0.1 - 0.5) * 1.2 * 255 + 127.5, (0.1 - 0.5) * 1.2 * 255 + 127.5,
                         (0.1 - 0.5) * 1.2 * 255 + 127.5, 0.0};
    VipsImage *out = nullptr;
    if (vips_linear(in, &out, a, b, 4, nullptr))
        return nullptr;
    return castBack(out);
}

VipsImage *vipsHue(VipsImage *in)
{
    // A 4 × 4 colour matrix (alpha passed through), the same cost as our hue rotation.
    const double c = std::cos(1.0), s = std::sin(1.0);
    double m[16] = {0.299 + 0.701 * c + 0.168 * s, 0.587 - 0.587 * c + 0.330 * s, 0.114 - 0.114 * c - 0.497 * s, 0,
                    0.299 - 0.299 * c - 0.328 * s, 0.587 + 0.413 * c + 0.035 * s, 0.114 - 0.114 * c + 0.292 * s, 0,
                    0.299 - 0.300 * c + 1.250 * s, 0.587 - 0.588 * c - 1.050 * s, 0.114 + 0.886 * c - 0.203 * s, 0,
                    0, 0, 0, 1};
    VipsImage *matrix = vips_image_new_matrix_from_array(4, 4, m, 16);
    VipsImage *out = nullptr;
    const int failed = vips_recomb(in, &out, matrix, nullptr);
    g_object_unref(matrix);
    if (failed)
        return nullptr;
    return castBack(out);
}

// The Lanczos quarter exactly: every output pixel from the full lanczos3 kernel over the input.
VipsImage *vipsResize(VipsImage *in)
{
    VipsImage *out = nullptr;
    vips_resize(in, &out, 0.25, "kernel", VIPS_KERNEL_LANCZOS3, "gap", 0.0, nullptr);
    return out;
}

// vips's default: a box shrink by 2 first, then lanczos3 over the rest; faster and not the same
// result.
VipsImage *vipsResizeApprox(VipsImage *in)
{
    VipsImage *out = nullptr;
    vips_resize(in, &out, 0.25, "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
    return out;
}

const QVariantMap colourParams = {{QStringLiteral("inputSaturation"), 1.0},
                                  {QStringLiteral("inputBrightness"), 0.1},
                                  {QStringLiteral("inputContrast"), 1.2}};

// The conversion alone, both ways, for reading the other cases: vips works on the bytes directly.
void BM_ConvertOnly(benchmark::State &s) { runOurs(s, QStringLiteral("Crop"), {{"inputRectangle", QRectF(0, 0, Width, Height)}}); }
void BM_GaussianBlur_R5(benchmark::State &s) { runOurs(s, QStringLiteral("GaussianBlur"), {{"inputRadius", 5.0}}); }
void BM_GaussianBlur_R5_vips(benchmark::State &s) { runVips(s, vipsBlur<5>); }
void BM_GaussianBlur_R10(benchmark::State &s) { runOurs(s, QStringLiteral("GaussianBlur"), {{"inputRadius", 10.0}}); }
void BM_GaussianBlur_R10_vips(benchmark::State &s) { runVips(s, vipsBlur<10>); }
void BM_GaussianBlur_R50(benchmark::State &s) { runOurs(s, QStringLiteral("GaussianBlur"), {{"inputRadius", 50.0}}); }
void BM_GaussianBlur_R50_vips(benchmark::State &s) { runVips(s, vipsBlur<50>); }
void BM_UnsharpMask(benchmark::State &s)
{
    runOurs(s, QStringLiteral("UnsharpMask"), {{"inputRadius", 2.5}, {"inputIntensity", 0.5}});
}
void BM_UnsharpMask_vips(benchmark::State &s) { runVips(s, vipsUnsharp); }
void BM_ColorControls(benchmark::State &s) { runOurs(s, QStringLiteral("ColorControls"), colourParams); }
void BM_ColorControls_vips(benchmark::State &s) { runVips(s, vipsLinear); }
void BM_HueAdjust(benchmark::State &s) { runOurs(s, QStringLiteral("HueAdjust"), {{"inputAngle", 1.0}}); }
void BM_HueAdjust_vips(benchmark::State &s) { runVips(s, vipsHue); }
void BM_LanczosQuarter(benchmark::State &s)
{
    runOurs(s, QStringLiteral("LanczosScaleTransform"), {{"inputScale", 0.25}});
}
void BM_LanczosQuarter_vips(benchmark::State &s) { runVips(s, vipsResize); }
void BM_LanczosQuarter_vipsApprox(benchmark::State &s) { runVips(s, vipsResizeApprox); }

// Largest difference, over every sample, between the filter's blur and the Gaussian taken out to five
// standard deviations (beyond which it is below single precision).
double largestDifferenceFromExact(double sigma)
{
    const ImageBuffer input = ImageBuffer::fromQImage(*photo);
    const int r = gaussianHalfWidth(sigma);
    const QRect area = input.extent().adjusted(-r, -r, r, r);
    const int half = int(std::ceil(5 * sigma));
    std::vector<double> taps;
    double sum = 0;
    for (int i = -half; i <= half; ++i)
        sum += taps.emplace_back(std::exp(-double(i) * i / (2 * sigma * sigma)));
    std::vector<float> kernel;
    for (const double t : taps)
        kernel.push_back(float(t / sum));
    const ImageBuffer fast = gaussianBlur(input, sigma, area, nullptr);
    const ImageBuffer exact = separableConvolve(input, kernel, area, nullptr);
    double worst = 0;
    for (std::size_t i = 0; i < fast.sampleCount(); ++i)
        worst = std::max(worst, double(std::abs(fast.data()[i] - exact.data()[i])));
    return worst;
}

// Each case on one thread and on every thread the machine has.
void oneAndAll(benchmark::internal::Benchmark *b)
{
    b->ArgName("threads")->Arg(1);
    if (QThread::idealThreadCount() > 1)
        b->Arg(QThread::idealThreadCount());
}
void allOnly(benchmark::internal::Benchmark *b)
{
    b->ArgName("threads")->Arg(std::max(1, QThread::idealThreadCount()));
}

#define CASE(name, threads) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<300>)->Apply(threads)
CASE(BM_ConvertOnly, oneAndAll);
CASE(BM_GaussianBlur_R5, oneAndAll);
CASE(BM_GaussianBlur_R5_vips, oneAndAll);
CASE(BM_GaussianBlur_R10, oneAndAll);
CASE(BM_GaussianBlur_R10_vips, oneAndAll);
CASE(BM_GaussianBlur_R50, allOnly);
CASE(BM_GaussianBlur_R50_vips, allOnly);
CASE(BM_UnsharpMask, oneAndAll);
CASE(BM_UnsharpMask_vips, oneAndAll);
CASE(BM_ColorControls, oneAndAll);
CASE(BM_ColorControls_vips, oneAndAll);
CASE(BM_HueAdjust, oneAndAll);
CASE(BM_HueAdjust_vips, oneAndAll);
CASE(BM_LanczosQuarter, oneAndAll);
CASE(BM_LanczosQuarter_vips, oneAndAll);
CASE(BM_LanczosQuarter_vipsApprox, oneAndAll);

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun()) {
        Width /= 10;
        Height /= 10;
    }
    if (VIPS_INIT(argv[0]))
        return 1;
    // No operation cache: each iteration does the whole work, and memory is not held between cases.
    vips_cache_set_max(0);
    const BenchSupport::AlternatingRounds rounds(argc, argv, 5);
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
    QImage source = makePicture();
    const QString path = QDir(folder).filePath(QStringLiteral("input.png"));
    if (!source.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    // The photo as a camera would store it: quality 90, the colour halved both ways.
    const QString jpeg = QDir(folder).filePath(QStringLiteral("input.jpg"));
    QString problem;
    if (!JpegWriter::writeFile(source, jpeg, 90, &problem)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(jpeg), qPrintable(problem));
        return 1;
    }
    photo = &source;
    malloc_trim(0);
    baselineMB = statusMB("VmRSS:");
    std::printf("kernels: %s\n", imagingUsesAvx2() ? "AVX2 + FMA" : "SSE2");
    benchmark::RunSpecifiedBenchmarks();
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    for (const double sigma : {5.0, 10.0, 50.0})
        std::printf("blur radius %.0f: largest difference from the Gaussian %.6f (samples 0 to 1)\n", sigma,
                    largestDifferenceFromExact(sigma));
    benchmark::Shutdown();
    photo = nullptr;
    vips_shutdown();
    return 0;
}
