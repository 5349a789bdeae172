// The Layers window's heaviest step: "Merge Down" of a layer of 2,000 rectangles into a layer of
// 2,000 more (20 each in a smoke run), and the undo that puts every graphic back on its layer in its
// order. Each case reports the graphics moved per second; the undo should stay well under 200 ms.
#include "ASDocument.h"
#include "ASLayersController.h"
#include "ASRectangle.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

int GraphicsPerLayer = 2000;

// A page of two layers of rectangles, the upper one selected, bound to a Layers window controller.
struct MergePage {
    std::unique_ptr<ASDocument> doc = std::make_unique<ASDocument>();
    ASLayersController layers;
    MergePage()
    {
        doc->undoManager()->setGroupsByEvent(false);
        doc->undoManager()->disableUndoRegistration();
        for (int layer = 0; layer < 2; ++layer)
            for (int i = 0; i < GraphicsPerLayer; ++i) {
                auto shape = std::make_shared<ASRectangle>();
                shape->setBounds(QRectF((i % 50) * 12.0, (i / 50) * 12.0 + layer * 3, 10, 10));
                doc->insertGraphic(shape, i, layer, 0);
            }
        doc->undoManager()->enableUndoRegistration();
        doc->setSelectedLayerIndex(1);
        layers.setDocument(doc.get());
    }
    bool merged() const { return doc->layerCount() == 1 && doc->graphicsOnPage(0).value(0).size() == 2 * GraphicsPerLayer; }
    bool apart() const { return doc->layerCount() == 2 && doc->graphicsOnPage(0).value(1).size() == GraphicsPerLayer; }
};

void BM_MergeDown(benchmark::State &state)
{
    MergePage page;
    for (auto _ : state) {
        page.layers.mergeDown();
        state.PauseTiming();
        const bool ok = page.merged();
        page.doc->undoManager()->undo();
        state.ResumeTiming();
        if (!ok || !page.apart()) {
            state.SkipWithError("the merge did not take every graphic");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * GraphicsPerLayer);
}
BENCHMARK(BM_MergeDown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoMergeDown(benchmark::State &state)
{
    MergePage page;
    for (auto _ : state) {
        state.PauseTiming();
        page.layers.mergeDown();
        const bool ok = page.merged();
        state.ResumeTiming();
        page.doc->undoManager()->undo();
        if (!ok || !page.apart()) {
            state.SkipWithError("the undo did not put every graphic back");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * GraphicsPerLayer);
}
BENCHMARK(BM_UndoMergeDown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun())
        GraphicsPerLayer = 20;
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
