#pragma once
// The canvas's work over a page of graphics, for the programs that measure drawing and hit-testing:
// drawing a layer into a picture, finding the graphic under a press, and a main that brings up the
// offscreen application the graphics draw in. Each program builds its own page.
#include "ASGraphic.h"
#include "AlbumoraResources.h"
#include "BenchSupport.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace BenchSupport {

// One drawing of the page, its graphics front to back as a layer holds them, at zoom 1 over white.
inline void paintPage(QImage &image, const std::vector<GraphicPtr> &page)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Back to front, each graphic in a painter state of its own, as the canvas draws a layer.
    for (auto it = page.rbegin(); it != page.rend(); ++it) {
        painter.save();
        (*it)->drawInView(&painter, ASDrawContext::output(), false);
        painter.restore();
    }
    painter.end();
}

// Draws the page into a picture pageSide points square, once an iteration.
inline void drawPage(benchmark::State &state, const std::vector<GraphicPtr> &page, double pageSide)
{
    const int pixels = int(pageSide);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintPage(image, page);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(page.size()));
}

// The frontmost graphic whose hit test answers yes, as the canvas looks for one on a mouse press.
inline const ASGraphic *graphicUnderPoint(const std::vector<GraphicPtr> &page, const QPointF &point,
                                          const ASGraphic *selected)
{
    for (const auto &g : page)
        if (g->hitTest(point, g.get() == selected))
            return g.get();
    return nullptr;
}

// One press an iteration, in turn at 256 points spread over the side × side page from pointSeed, with
// the middle graphic selected; the share of presses that found a graphic is reported.
inline void hitTestPage(benchmark::State &state, const std::vector<GraphicPtr> &page, double side, quint32 pointSeed)
{
    Numbers n(pointSeed);
    std::vector<QPointF> points(256);
    for (QPointF &p : points)
        p = QPointF(n.real(0, side), n.real(0, side));
    const ASGraphic *selected = page[page.size() / 2].get();
    size_t i = 0;
    qint64 hits = 0;
    for (auto _ : state) {
        const ASGraphic *found = graphicUnderPoint(page, points[i++ % points.size()], selected);
        hits += found != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel("hit share " + std::to_string(state.iterations() ? 100 * hits / qint64(state.iterations()) : 0)
                   + "%");
    state.SetItemsProcessed(state.iterations() * qint64(page.size()));
}

// The main of a program whose graphics draw: an offscreen application (of the class given, for
// programs that need widgets) unless a platform is asked for, the program's resources, then `prepare`
// (a non-zero answer ends the program with it) and the benchmarks.
template <class Application = QGuiApplication>
int runWithApplication(int argc, char **argv, const std::function<int()> &prepare = {})
{
    useOffscreenPlatformUnlessAsked();
    Application app(argc, argv);
    initAlbumoraResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare) {
        if (const int status = prepare())
            return status;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
