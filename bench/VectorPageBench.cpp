// The 500-shape page that bench_shapes draws (shadows and gradients included), drawn by us and, in
// the same program, rendered from SVG of the same page by librsvg into a picture of the same size. Both
// start from a page already in memory (our graphics; the parsed SVG document) and end with the pixels,
// once an iteration; another case adds librsvg's parsing of the SVG text, the form it starts from, and
// a pair draws the page without its shadows (librsvg's filters cost it most of its time). The
// SVG is written to ALBUMORA_BENCH_DATA/page.svg (and without its shadows to page-without-shadows.svg)
// so that scripts/bench can time rsvg-convert on it against bench_cli's drawing of the page to PNG. Without librsvg only our case is built.
#include "PageBenchSupport.h"
#include "PageSvg.h"
#include "ShapesPage.h"

#include <QFile>

#include <benchmark/benchmark.h>

#ifdef ALBUMORA_WITH_RSVG
// GLib names a structure field `signals`, which Qt's keyword macro would rewrite; nothing below
// declares Qt signals.
#undef signals
#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

#include <cstdio>
#include <memory>
#include <utility>

namespace {

QByteArray svg;          // the page as SVG, made in main
QByteArray svgNoShadows;  // and without its shadows

// 500 shapes; 50 in a smoke run, where librsvg's filters would take seconds.
int shapeCount()
{
    return BenchSupport::smokeRun() ? 50 : 500;
}

std::vector<GraphicPtr> page(bool shadows = true)
{
    return ShapesPage::makePage(shapeCount(), ShapesPage::PageSide, 170.0, shadows);
}

void BM_VectorPageOurs(benchmark::State &state)
{
    BenchSupport::drawPage(state, page(), ShapesPage::PageSide);
}
void BM_VectorPageOursNoShadows(benchmark::State &state)
{
    BenchSupport::drawPage(state, page(false), ShapesPage::PageSide);
}
BENCHMARK(BM_VectorPageOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VectorPageOursNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ALBUMORA_WITH_RSVG

struct HandleDeleter
{
    void operator()(RsvgHandle *h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle parse(benchmark::State &state, const QByteArray &text)
{
    GError *error = nullptr;
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(text.constData()), gsize(text.size()), &error));
    if (!handle) {
        state.SkipWithError(error ? error->message : "librsvg cannot read the page");
        if (error)
            g_error_free(error);
    }
    return handle;
}

bool render(benchmark::State &state, RsvgHandle *handle, cairo_surface_t *surface)
{
    cairo_t *cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, ShapesPage::PageSide, ShapesPage::PageSide};
    GError *error = nullptr;
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!ok) {
        state.SkipWithError(error ? error->message : "librsvg cannot render the page");
        if (error)
            g_error_free(error);
    }
    return ok;
}

void rsvgPage(benchmark::State &state, bool parseEachTime, const QByteArray &text = svg)
{
    const int pixels = int(ShapesPage::PageSide);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    Handle parsed = parseEachTime ? Handle() : parse(state, text);
    if (!parseEachTime && !parsed) {
        cairo_surface_destroy(surface);
        return;
    }
    for (auto _ : state) {
        Handle own = parseEachTime ? parse(state, text) : Handle();
        RsvgHandle *handle = parseEachTime ? own.get() : parsed.get();
        if (!handle || !render(state, handle, surface))
            break;
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
    state.SetItemsProcessed(state.iterations() * shapeCount());
}

void BM_VectorPageRsvg(benchmark::State &state) { rsvgPage(state, false); }
void BM_VectorPageRsvgWithParsing(benchmark::State &state) { rsvgPage(state, true); }
void BM_VectorPageRsvgNoShadows(benchmark::State &state) { rsvgPage(state, false, svgNoShadows); }
BENCHMARK(BM_VectorPageRsvg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VectorPageRsvgWithParsing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VectorPageRsvgNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace

int main(int argc, char **argv)
{
    const BenchSupport::DataFolder folder;
    return BenchSupport::runWithApplication(argc, argv, [&folder] {
        svg = PageSvg::svgOfPage(page(), ShapesPage::PageSide);
        svgNoShadows = PageSvg::svgOfPage(page(false), ShapesPage::PageSide);
        for (const auto &[name, text] : {std::pair{QStringLiteral("page.svg"), svg},
                                         std::pair{QStringLiteral("page-without-shadows.svg"), svgNoShadows}}) {
            QFile out(folder.filePath(name));
            if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
                return 1;
            }
        }
        return 0;
    });
}
