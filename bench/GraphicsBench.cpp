// Drawing and hit-testing graphics: a page of 500 mixed plain shapes (rectangles, ovals, stars,
// triangles, diamonds, clouds, speech bubbles, semicircles, flow documents) with colour, linear and
// radial gradient fills and strokes, a quarter of them turned and, in the second run, a third of them
// shadowed, drawn at zoom 1 into an 864-point page; and finding the graphic under the mouse among
// 10,000. The page is laid out deterministically, the same on every run.
#include "ASCircle.h"
#include "ASCloud.h"
#include "ASDiamond.h"
#include "ASFlowDocument.h"
#include "ASRectangle.h"
#include "ASRightTriangle.h"
#include "ASSemiCircle.h"
#include "ASSpeechBubble.h"
#include "ASStar.h"
#include "ASTriangle.h"
#include "PageBenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using BenchSupport::Numbers;

// The plain shapes, in turn.
GraphicPtr makeShape(quint32 which)
{
    switch (which % 10) {
    case 0: return std::make_shared<ASRectangle>();
    case 1: return std::make_shared<ASCircle>();
    case 2: return std::make_shared<ASStar>();
    case 3: return std::make_shared<ASTriangle>();
    case 4: return std::make_shared<ASRightTriangle>();
    case 5: return std::make_shared<ASDiamond>();
    case 6: return std::make_shared<ASCloud>();
    case 7: return std::make_shared<ASSpeechBubble>();
    case 8: return std::make_shared<ASSemiCircle>();
    default: return std::make_shared<ASFlowDocument>();
    }
}

constexpr double PageSide = 864.0;

// Graphics front to back, as a layer holds them. Every third one is shadowed when shadows are asked for.
std::vector<GraphicPtr> makePage(int count, double pageSide, bool shadows, double maxSide = 160.0)
{
    Numbers n;
    std::vector<GraphicPtr> page;
    page.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        GraphicPtr g = makeShape(n.next());
        const double w = n.real(20, maxSide), h = n.real(20, maxSide);
        g->setBounds(QRectF(n.real(0, pageSide - w), n.real(0, pageSide - h), w, h));
        g->setFillColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
        g->setFillColor1(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
        g->setFillType(1 + qint64(n.next() % 3));  // colour, linear, radial
        g->setGradientAngle(double(n.next() % 360));
        g->setGradientCenter(n.real(0, 1));
        g->setStrokeColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
        g->setStrokeLineWidth(n.real(0.5, 4));
        if (n.next() % 4 == 0)
            g->setRotation(n.real(-45, 45));
        if (shadows && i % 3 == 0)
            g->setShadowInfo(1, 3, 3, qint64(n.next() % 360), 0.25, QColor(Qt::black));
        page.push_back(g);
    }
    return page;
}

void drawPage(benchmark::State &state, bool shadows)
{
    BenchSupport::drawPage(state, makePage(500, PageSide, shadows), PageSide);
}

void BM_DrawPage500Shapes(benchmark::State &state) { drawPage(state, false); }
void BM_DrawPage500ShapesWithShadows(benchmark::State &state) { drawPage(state, true); }
BENCHMARK(BM_DrawPage500Shapes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawPage500ShapesWithShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HitTest10000Graphics(benchmark::State &state)
{
    // 10,000 small graphics over a large page, so that most of them are tested before a hit is found.
    const double side = 6000.0;
    BenchSupport::hitTestPage(state, makePage(10000, side, false, 80.0), side, 20240229u);
}
BENCHMARK(BM_HitTest10000Graphics)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_KnobUnderPoint(benchmark::State &state)
{
    auto g = std::make_shared<ASRectangle>();
    g->setBounds(QRectF(100, 100, 300, 200));
    g->setRotation(30);
    const QPointF miss(250, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(g->knobUnderPoint(miss));
}
BENCHMARK(BM_KnobUnderPoint);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
