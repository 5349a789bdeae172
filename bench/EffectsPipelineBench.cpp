// A 4000 × 3000 photo through the whole effects renderer of a picture graphic with three effects
// (sepia, inverted colours, a blur of radius 20 / 5000 × 4000 = 16), beside libvips doing the same
// work in the same program on the same pixels (a sepia colour matrix, the inversion as a linear map,
// vips_gaussblur of the same standard deviation, back to 8 bits).
//
// Ours renders the graphic drawn at the photo's own size, on screen and for print, so the renderer's
// work is that of the three effects between the 8-bit picture and the 8-bit result: converting in,
// the filters, cutting the blur back to the picture, converting out. Every case sets the same counters: pixels per second and
// the peak resident memory above what the process held with only the photo in memory (peak_MB).
#ifdef ALBUMORA_WITH_VIPS
// vips first: glib names a field `signals`, which Qt defines as a macro.
#include <vips/vips.h>
#endif

#include "BenchSupport.h"

#include "ASImage.h"
#include "ImageBuffer.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

// 4000 × 3000, or a tenth of each side in the test build's smoke run.
int Width = 4000, Height = 3000;
QImage *photo = nullptr;
double baselineMB = 0;

QImage makePicture()
{
    return BenchSupport::testPhoto(Width, Height);
}

using BenchSupport::statusMB;

struct MemoryCounter
{
    MemoryCounter()
    {
        ImageBuffer::releasePooledMemory();
        malloc_trim(0);
        BenchSupport::resetPeakMemory();
    }
    void finish(benchmark::State &state) const
    {
        state.counters["peak_MB"] = statusMB("VmHWM:") - baselineMB;
        state.SetItemsProcessed(state.iterations() * qint64(Width) * Height);
    }
};

constexpr qint64 Sepia = 2, Invert = 1, Blur = 24;

std::shared_ptr<ASImage> threeEffects()
{
    auto graphic = std::make_shared<ASImage>();
    graphic->setBounds(QRectF(0, 0, Width, Height));
    graphic->setImage(*photo, ASGraphic::FillImage);
    const QPointF centre(0.5, 0.5);
    graphic->addEffect(Sepia, 100, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(), false);
    graphic->addEffect(Invert, 0, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(), false);
    graphic->addEffect(Blur, 20, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(), false);
    return graphic;
}

// On screen (the result kept for drawing) or for print (the full-resolution bitmap): the same work.
void runThreeEffects(benchmark::State &state, bool print)
{
    const std::shared_ptr<ASImage> graphic = threeEffects();
    const MemoryCounter memory;
    for (auto _ : state) {
        graphic->clearCachedImage();
        graphic->recacheImage(print);
        const QImage out = print ? graphic->cachedImageOfType(ASGraphic::FillImage) : graphic->cachedCIImage();
        if (out.size() != QSize(Width, Height)) {
            state.SkipWithError("the renderer made no picture of the photo's size");
            return;
        }
        benchmark::DoNotOptimize(out.constBits());
    }
    memory.finish(state);
}

void BM_PipelineThreeEffects(benchmark::State &state)
{
    runThreeEffects(state, false);
}

void BM_PipelineThreeEffectsForPrint(benchmark::State &state)
{
    runThreeEffects(state, true);
}

#ifdef ALBUMORA_WITH_VIPS
void BM_PipelineThreeEffects_Vips(benchmark::State &state)
{
    const MemoryCounter memory;
    // The usual sepia matrix on the colour, alpha passed through.
    double sepia[16] = {0.393, 0.769, 0.189, 0, 0.349, 0.686, 0.168, 0, 0.272, 0.534, 0.131, 0, 0, 0, 0, 1};
    const double a[4] = {-1.0, -1.0, -1.0, 1.0};
    const double b[4] = {255.0, 255.0, 255.0, 0.0};
    const double sigma = 20.0 / 5000.0 * std::max(Width, Height);
    for (auto _ : state) {
        VipsImage *in = vips_image_new_from_memory(photo->constBits(), std::size_t(photo->sizeInBytes()), Width, Height,
                                                   4, VIPS_FORMAT_UCHAR);
        VipsImage *matrix = vips_image_new_matrix_from_array(4, 4, sepia, 16);
        VipsImage *toned = nullptr, *clamped = nullptr, *inverted = nullptr, *blurred = nullptr, *out = nullptr;
        bool failed = !in || vips_recomb(in, &toned, matrix, nullptr);
        // The sepia colour is clamped before the inversion, as ours is.
        failed = failed || vips_cast_uchar(toned, &clamped, nullptr);
        failed = failed || vips_linear(clamped, &inverted, a, b, 4, "uchar", TRUE, nullptr);
        failed = failed || vips_gaussblur(inverted, &blurred, sigma, nullptr);
        failed = failed || vips_cast_uchar(blurred, &out, nullptr);
        std::size_t size = 0;
        void *bytes = failed ? nullptr : vips_image_write_to_memory(out, &size);
        for (VipsImage *image : {out, blurred, inverted, clamped, toned, matrix, in})
            if (image)
                g_object_unref(image);
        if (!bytes) {
            state.SkipWithError(vips_error_buffer());
            return;
        }
        benchmark::DoNotOptimize(bytes);
        g_free(bytes);
    }
    memory.finish(state);
}
#endif

}  // namespace

#define CASE(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>)
CASE(BM_PipelineThreeEffects);
CASE(BM_PipelineThreeEffectsForPrint);
#ifdef ALBUMORA_WITH_VIPS
CASE(BM_PipelineThreeEffects_Vips);
#endif

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessAsked();
    QGuiApplication app(argc, argv);
    if (BenchSupport::smokeRun()) {
        Width /= 10;
        Height /= 10;
    }
#ifdef ALBUMORA_WITH_VIPS
    if (VIPS_INIT(argv[0]))
        return 1;
    vips_cache_set_max(0);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QImage source = makePicture();
    photo = &source;
    malloc_trim(0);
    baselineMB = statusMB("VmRSS:");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    photo = nullptr;
#ifdef ALBUMORA_WITH_VIPS
    vips_shutdown();
#endif
    return 0;
}
