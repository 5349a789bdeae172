// The shape classes at work: a page of 500 mixed shapes of every plain class, all gradient- or
// colour-filled and stroked, a third of them shadowed, some turned or mirrored and the triangles at all
// four angles, drawn through drawInView at zoom 1 into a page-sized picture; finding the shape under the
// mouse among 10,000; and the cost of building each class's outline, which drawing and hit-testing
// both pay every time.
//
// The page is laid out deterministically, the same on every run.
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

constexpr int ClassCount = 10;
const char *const ClassNames[ClassCount] = {"rectangle", "oval",     "semicircle",    "star",     "diamond",
                                            "cloud",     "document", "speech bubble", "triangle", "right triangle"};

std::shared_ptr<ASShape> makeShapeOfClass(int index, Numbers &n)
{
    switch (index) {
    case 0: return std::make_shared<ASRectangle>();
    case 1: return std::make_shared<ASCircle>();
    case 2: return std::make_shared<ASSemiCircle>();
    case 3: return std::make_shared<ASStar>();
    case 4: return std::make_shared<ASDiamond>();
    case 5: return std::make_shared<ASCloud>();
    case 6: return std::make_shared<ASFlowDocument>();
    case 7: return std::make_shared<ASSpeechBubble>();
    case 8: {
        auto t = std::make_shared<ASTriangle>();
        t->setAngle(qint64(n.next() % 4) * 90);
        return t;
    }
    default: {
        auto t = std::make_shared<ASRightTriangle>();
        t->setAngle(qint64(n.next() % 4) * 90);
        return t;
    }
    }
}

QColor anyColor(Numbers &n)
{
    return QColor::fromRgb(int(n.next() % 256), int(n.next() % 256), int(n.next() % 256));
}

// Shapes front to back, as a layer holds them.
std::vector<GraphicPtr> makePage(int count, double pageSide, double maxSide, bool shadows)
{
    Numbers n(77003u);
    std::vector<GraphicPtr> page;
    page.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto shape = makeShapeOfClass(i % ClassCount, n);
        const double w = n.real(24, maxSide), h = n.real(24, maxSide);
        shape->setBounds(QRectF(n.real(0, pageSide - w), n.real(0, pageSide - h), w, h));
        shape->setFillColor(anyColor(n));
        shape->setFillColor1(anyColor(n));
        // Colour, linear and radial gradient fills, two in three of them gradients.
        shape->setFillType(1 + qint64(n.next() % 3));
        shape->setGradientAngle(double(n.next() % 360));
        shape->setGradientCenter(n.real(0, 1));
        shape->setStrokeColor(anyColor(n));
        shape->setStrokeLineWidth(n.real(0.5, 5));
        shape->setDrawsStroke(n.next() % 5 != 0);
        if (n.next() % 6 == 0)
            shape->setLineDash({3, 1, 0, 0}, 2);
        if (n.next() % 4 == 0)
            shape->setRotation(n.real(-60, 60));
        if (n.next() % 8 == 0)
            shape->flipHorizontally();
        if (shadows && i % 3 == 0)
            shape->setShadowInfo(1, 3, 4, qint64(n.next() % 360), 0.35, QColor(Qt::black));
        page.push_back(shape);
    }
    return page;
}

constexpr double PageSide = 864.0;  // a 12-inch page at 72 points per inch

void drawPage(benchmark::State &state, bool shadows)
{
    BenchSupport::drawPage(state, makePage(500, PageSide, 170.0, shadows), PageSide);
}

void BM_DrawShapesPage500WithShadowsAndGradients(benchmark::State &state) { drawPage(state, true); }
void BM_DrawShapesPage500NoShadows(benchmark::State &state) { drawPage(state, false); }
BENCHMARK(BM_DrawShapesPage500WithShadowsAndGradients)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawShapesPage500NoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HitTest10000Shapes(benchmark::State &state)
{
    // Small shapes spread over a large page, so most of them are tested before a hit is found and
    // many presses find nothing at all (the worst case: every shape is asked).
    const double side = 6000.0;
    BenchSupport::hitTestPage(state, makePage(10000, side, 80.0, false), side, 4242u);
}
BENCHMARK(BM_HitTest10000Shapes)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OutlineOfClass(benchmark::State &state)
{
    Numbers n(1u);
    auto shape = makeShapeOfClass(int(state.range(0)), n);
    shape->setBounds(QRectF(10, 20, 160, 80));
    shape->setStrokeLineWidth(3);
    shape->setDrawsStroke(true);
    for (auto _ : state) {
        BezierPath path = shape->shapeBezierPath();
        benchmark::DoNotOptimize(path.bounds());
    }
    state.SetLabel(ClassNames[state.range(0)]);
}
BENCHMARK(BM_OutlineOfClass)->DenseRange(0, ClassCount - 1);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
