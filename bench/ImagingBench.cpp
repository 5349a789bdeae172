// The image filters on a 4000 × 3000 photo, each beside libvips doing the same work in the same program
// on the same pixels: Gaussian blur of radius 5, 10 and 50 (vips_gaussblur), unsharp mask
// (vips_sharpen), colour controls (vips_linear), hue (vips_recomb with the same matrix) and a Lanczos
// quarter (vips_resize, lanczos3).
//
// Both sides start from the decoded 8-bit rows in memory and end with 8-bit rows in memory of the
// picture's size: ours goes through ImageFilter::applyToBitmap (bands of rows converted to the float
// working format, filtered and converted back); vips wraps the same rows and writes its result to
// memory. The peak is the largest resident memory during the case above what the process held with
// only the photo in memory. Every case sets the same counters: pixels per second and the peak resident
// memory above what the process held before the case (peak_MB), so a CSV writer sees one set of
// columns. The picture (smooth gradients under a fine pattern, the same on every run) is also written
// to ALBUMORA_BENCH_DATA/input.png for the command-line peers of scripts/bench.
//
// After the runs it prints the largest difference between our blur of radius 5, 10 and 50 and the
// Gaussian on the same picture.
// vips first: glib names a field `signals`, which Qt defines as a macro.
#include <vips/vips.h>

#include "BenchSupport.h"

#include "ImageBuffer.h"
#include "ImageFilter.h"
#include "ImagingKernels.h"

#include <QDir>
#include <QImage>
#include <QRectF>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <cstdio>
#include <cstring>
#include <fstream>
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

void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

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
        resetPeak();
        before = baselineMB;
    }
    void finish(benchmark::State &state) const
    {
        state.counters["peak_MB"] = statusMB("VmHWM:") - before;
        state.SetItemsProcessed(state.iterations() * qint64(Width) * Height);
    }
};

void runOurs(benchmark::State &state, const QString &name, const QVariantMap &params)
{
    const auto filter = ImageFilter::create(name);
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

VipsImage *vipsSharpen(VipsImage *in)
{
    // vips_sharpen works on the lightness of an sRGB picture: say what the bytes are.
    VipsImage *srgb = nullptr;
    if (vips_copy(in, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr))
        return nullptr;
    VipsImage *out = nullptr;
    const int failed = vips_sharpen(srgb, &out, "sigma", 2.5, nullptr);
    g_object_unref(srgb);
    return failed ? nullptr : out;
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

VipsImage *vipsResize(VipsImage *in)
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
void BM_UnsharpMask_vips(benchmark::State &s) { runVips(s, vipsSharpen); }
void BM_ColorControls(benchmark::State &s) { runOurs(s, QStringLiteral("ColorControls"), colourParams); }
void BM_ColorControls_vips(benchmark::State &s) { runVips(s, vipsLinear); }
void BM_HueAdjust(benchmark::State &s) { runOurs(s, QStringLiteral("HueAdjust"), {{"inputAngle", 1.0}}); }
void BM_HueAdjust_vips(benchmark::State &s) { runVips(s, vipsHue); }
void BM_LanczosQuarter(benchmark::State &s)
{
    runOurs(s, QStringLiteral("LanczosScaleTransform"), {{"inputScale", 0.25}});
}
void BM_LanczosQuarter_vips(benchmark::State &s) { runVips(s, vipsResize); }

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

}  // namespace

#define CASE(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)
CASE(BM_ConvertOnly);
CASE(BM_GaussianBlur_R5);
CASE(BM_GaussianBlur_R5_vips);
CASE(BM_GaussianBlur_R10);
CASE(BM_GaussianBlur_R10_vips);
CASE(BM_GaussianBlur_R50);
CASE(BM_GaussianBlur_R50_vips);
CASE(BM_UnsharpMask);
CASE(BM_UnsharpMask_vips);
CASE(BM_ColorControls);
CASE(BM_ColorControls_vips);
CASE(BM_HueAdjust);
CASE(BM_HueAdjust_vips);
CASE(BM_LanczosQuarter);
CASE(BM_LanczosQuarter_vips);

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
    photo = &source;
    malloc_trim(0);
    baselineMB = statusMB("VmRSS:");
    std::printf("kernels: %s\n", imagingUsesAvx2() ? "AVX2 + FMA" : "SSE2");
    benchmark::RunSpecifiedBenchmarks();
    for (const double sigma : {5.0, 10.0, 50.0})
        std::printf("blur radius %.0f: largest difference from the Gaussian %.6f (samples 0 to 1)\n", sigma,
                    largestDifferenceFromExact(sigma));
    benchmark::Shutdown();
    photo = nullptr;
    vips_shutdown();
    return 0;
}
