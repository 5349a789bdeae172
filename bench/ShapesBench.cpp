// The shape classes at work: a page of 500 mixed shapes of every plain class, all gradient- or
// colour-filled and stroked, a third of them shadowed, some turned or mirrored and the triangles at all
// four angles, drawn through drawInView at zoom 1 into a page-sized picture; finding the shape under the
// mouse among 10,000; and the cost of building each class's outline, which drawing and hit-testing
// both pay every time.
//
// The page is laid out deterministically, the same on every run.
#include "PageBenchSupport.h"
#include "ShapesPage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace ShapesPage;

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
