// The kit browser in its window, at the sizes a large library gives it: 500 kits (each with its
// 512-pixel kit picture) and one kit of 600 graphics with thumbnails of 256 pixels, indexed by the
// browser's own rebuild pass. Cases:
//   - scrolling the graphics grid of every graphic, each frame painted at once: one pass down from a
//     new browser a wheel notch or a page a frame, every picture decoded as its row comes into view
//     (cold), and pages up and down the first 240 graphics once the cache holds them (warm);
//     "max_ms" is the slowest frame;
//   - opening the kit preview beside a kit of the 500, painting it and closing it again (the picture
//     read and scaled, the pop-up laid out, shown and drawn);
//   - opening the cover flow of the 500 kits, painting it and closing it again (the covers in view
//     drawn from their pictures).
// A smoke run uses 5 kits and 40 graphics of 64 pixels.
#include "BenchSupport.h"
#include "KVImageBrowser.h"
#include "KVImageBrowserView.h"
#include "KVLibraryPath.h"
#include "KVTessakitController.h"
#include "TessakitFile.h"
#include "TessakitGenerator.h"
#include "TWAttachedWindow.h"
#include "UniqueIdentifier.h"
#include "VLCoverFlowView.h"
#include "VLPointyUtilityWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

int Kits = 500;
int Graphics = 600;
int GraphicSide = 256;

// A browser in a shown window of 900 × 700, as a drawer hosts it.
struct Browser {
    QWidget window;
    std::unique_ptr<KVTessakitController> controller = std::make_unique<KVTessakitController>();
    Browser()
    {
        window.resize(900, 700);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(controller->view());
        window.show();
        QApplication::processEvents();
    }
    ~Browser() { controller.reset(); }

    // Home → Image Types → ALL TYPES → All Kits: every graphic of the library.
    void showAllGraphics()
    {
        controller->pathControlAction(0);
        controller->homeTableSelectionDidChange(3);
        controller->intermediateTableSelectionDidChange(int(controller->namesArray().indexOf(QStringLiteral("ALL TYPES"))));
        controller->outlets().imageBrowserK->setSelectionIndexes({0});
        QApplication::processEvents();
    }
    void showAllKits()
    {
        controller->pathControlAction(0);
        controller->homeTableSelectionDidChange(0);
        QApplication::processEvents();
    }
};

void setCounters(benchmark::State &state, double items, double maxMs)
{
    // The CSV form needs the same counters in every case.
    state.counters["items"] = items;
    state.counters["max_ms"] = maxMs;
}

// Scrolls the graphics grid step by step from the top, each frame painted at once, back to the top
// after the last step (or after `span`, when given); records the slowest frame.
void scrollFrames(benchmark::State &state, Browser &browser, int step, int span = 0)
{
    KVImageBrowser *grid = browser.controller->outlets().imageBrowserG;
    QScrollBar *bar = grid->verticalScrollBar();
    const int end = span > 0 ? std::min(span, bar->maximum()) : bar->maximum();
    int next = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bar->setValue(next);
        grid->viewport()->repaint();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        next = next >= end ? 0 : std::min(end, next + step);
    }
    setCounters(state, double(browser.controller->objectsArray().size()), slowest);
}

// A wheel notch (three steps of a quarter row) and a page (the Page Down key).
int wheelStep(Browser &browser) { return 3 * browser.controller->outlets().imageBrowserG->verticalScrollBar()->singleStep(); }
int pageStep(Browser &browser) { return browser.controller->outlets().imageBrowserG->verticalScrollBar()->pageStep(); }

int framesPerPass(Browser &browser, int step)
{
    const QScrollBar *bar = browser.controller->outlets().imageBrowserG->verticalScrollBar();
    return qMax(1, (bar->maximum() + step - 1) / qMax(1, step) + 1);
}

// Cold: a new browser (its picture cache empty), one pass down, every picture decoded as its row
// comes into view.
void BM_ScrollGraphicsGridColdByWheel(benchmark::State &state)
{
    Browser browser;
    browser.showAllGraphics();
    scrollFrames(state, browser, wheelStep(browser));
}

void BM_ScrollGraphicsGridColdByPage(benchmark::State &state)
{
    Browser browser;
    browser.showAllGraphics();
    scrollFrames(state, browser, pageStep(browser));
}

// Warm: up and down the first 240 graphics, which the picture cache holds once they were seen.
void BM_ScrollGraphicsGridWarmByPage(benchmark::State &state)
{
    Browser browser;
    browser.showAllGraphics();
    KVImageBrowser *grid = browser.controller->outlets().imageBrowserG;
    const int columns = qMax(1, grid->viewport()->width() / qMax(1, grid->gridSize().width()));
    const int span = std::max(0, (std::min(240, int(browser.controller->objectsArray().size())) / columns) * grid->gridSize().height()
                                     - grid->viewport()->height());
    for (int value = 0; value <= span; value += pageStep(browser)) {  // every picture of the span decoded once
        grid->verticalScrollBar()->setValue(value);
        grid->viewport()->repaint();
    }
    scrollFrames(state, browser, pageStep(browser), qMax(1, span));
}
BENCHMARK(BM_ScrollGraphicsGridWarmByPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenKitPreview(benchmark::State &state)
{
    Browser browser;
    browser.showAllKits();
    KVTessakitController &c = *browser.controller;
    const int listed = int(c.kitsArray().size());
    int index = 1;  // the All Kits item has no preview
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        c.imageBrowserCellWasRightClicked(c.outlets().imageBrowserK, index);
        if (!c.previewWindow()) {
            state.SkipWithError("no preview opened");
            break;
        }
        benchmark::DoNotOptimize(c.previewWindow()->grab());  // painted whole, shown or not
        c.closePreviewWindow();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        index = index + 1 < listed ? index + 1 : 1;
    }
    setCounters(state, listed, slowest);
}
BENCHMARK(BM_OpenKitPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCoverFlow(benchmark::State &state)
{
    Browser browser;
    browser.showAllKits();
    KVTessakitController &c = *browser.controller;
    c.showPreviewButton();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        c.coverFlowButtonAction();
        if (!c.outlets().coverFlowWindowK) {
            state.SkipWithError("no cover flow opened");
            break;
        }
        benchmark::DoNotOptimize(c.outlets().coverFlowWindowK->grab());  // its covers painted
        c.coverFlowCancelAction();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    setCounters(state, double(c.kitsArray().size()), slowest);
}
BENCHMARK(BM_OpenCoverFlow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library: one small kit written by the generator and copied under new identifiers and names,
// and the kit of many graphics; the browser's rebuild indexes them at the first listing.
bool makeLibrary(const QString &folder)
{
    const QString kits = KVLibraryPath() + QStringLiteral("/Kits");
    QDir(KVLibraryPath()).removeRecursively();
    if (!QDir().mkpath(kits))
        return false;
    TessakitGenerator::Options small = TessakitGenerator::manyGraphics(1, 64);
    small.pictures = true;
    const QString model = folder + QStringLiteral("/Model.tessakit");
    QDir(model).removeRecursively();
    QString error;
    TessakitFile read;
    if (!TessakitGenerator::generate(model, small, &error) || !read.readFromPath(model)) {
        std::fprintf(stderr, "bench_kitbrowser: %s\n", qPrintable(error + read.errorString()));
        return false;
    }
    for (int i = 0; i < Kits; ++i) {
        const QString kit = kits + QStringLiteral("/Kit %1.tessakit").arg(i, 3, 10, QLatin1Char('0'));
        for (const QString &file : read.packageFiles()) {
            if (file == TessakitFile::manifestFileName())
                continue;
            QDir().mkpath(QFileInfo(kit + QLatin1Char('/') + file).path());
            if (!QFile::copy(model + QLatin1Char('/') + file, kit + QLatin1Char('/') + file))
                return false;
        }
        TessakitInfo info = read.info();
        info.UUID = UUIDString();
        info.name = QStringLiteral("Kit %1").arg(i);
        QFile manifest(kit + QLatin1Char('/') + TessakitFile::manifestFileName());
        if (!manifest.open(QIODevice::WriteOnly) || manifest.write(TessakitFile::writeManifest(info, read.objects())) < 0)
            return false;
    }
    if (!TessakitGenerator::generate(kits + QStringLiteral("/Many.tessakit"), TessakitGenerator::manyGraphics(Graphics, GraphicSide), &error)) {
        std::fprintf(stderr, "bench_kitbrowser: %s\n", qPrintable(error));
        return false;
    }
    Browser browser;
    browser.showAllKits();  // the rebuild
    return browser.controller->allKits().size() == qsizetype(Kits + 1);
}

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun()) {
        Kits = 5;
        Graphics = 40;
        GraphicSide = 64;
    }
    BenchSupport::useOffscreenPlatformUnlessAsked();
    const BenchSupport::DataFolder data;
    // The library lives in a home of the program's own.
    const QString home = data.filePath(QStringLiteral("home"));
    QDir(home).removeRecursively();
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!makeLibrary(data.path())) {
        std::fprintf(stderr, "bench_kitbrowser: the library of %d kits could not be made\n", Kits);
        return 1;
    }
    // The cold passes run once each, as many frames as one pass down the grid takes.
    int wheelFrames = 1, pageFrames = 1;
    {
        Browser browser;
        browser.showAllGraphics();
        wheelFrames = framesPerPass(browser, wheelStep(browser));
        pageFrames = framesPerPass(browser, pageStep(browser));
    }
    benchmark::RegisterBenchmark("BM_ScrollGraphicsGridColdByWheel", BM_ScrollGraphicsGridColdByWheel)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(wheelFrames);
    benchmark::RegisterBenchmark("BM_ScrollGraphicsGridColdByPage", BM_ScrollGraphicsGridColdByPage)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(pageFrames);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
