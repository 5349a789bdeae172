// The inspector's selection intake with a large selection: 1,000 shapes selected on the shown page
// (1,000 in the smoke run: 100), every one a plain shape but for a few stars and polygons among them,
// so the kind is worked out to the end. One intake classifies the selection, rebuilds the tool menus
// (the pop-up, the contextual menu and the Tools menu), places the window under the selection and
// refreshes the Dimensions panel, which compares every selected graphic with the first.
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASPolygon.h"
#include "ASRectangle.h"
#include "ASStarPolygon.h"
#include "CanvasBenchHost.h"
#include "HUDWindowController.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using BenchHost = BenchSupport::CanvasBenchHost;

void BM_IntakeOfALargeSelection(benchmark::State &state)
{
    const int selected = BenchSupport::smokeRun() ? 100 : 1000;
    const double side = 864.0;
    auto doc = std::make_unique<ASDocument>();
    BenchHost host;
    host.doc = doc.get();
    doc->undoManager()->disableUndoRegistration();
    for (int i = 0; i < selected; ++i) {
        GraphicPtr g;
        if (i % 97 == 5)
            g = std::make_shared<ASStarPolygon>();
        else if (i % 89 == 7)
            g = std::make_shared<ASPolygon>();
        else
            g = std::make_shared<ASRectangle>();
        g->setBounds(QRectF((i * 37) % 800, (i * 53) % 800, 20 + i % 30, 20 + i % 20));
        doc->insertGraphic(g, 0, 1, 0);
    }
    doc->undoManager()->enableUndoRegistration();
    auto canvas = std::make_unique<ASGraphicView>();
    canvas->initCommon();
    canvas->setWindowController(&host);
    canvas->setMultitextPageNum(0);
    canvas->resize(int(side), int(side));
    canvas->setVisiblePageRect(QRectF(0, 0, side, side));
    for (const GraphicPtr &g : doc->graphicsOnPage(0).at(1))
        canvas->selectGraphic(g);
    QMenu tools;
    HUDWindowController inspector(HUDWindowController::ContextualMode, nullptr);
    inspector.setToolsMenu(&tools);
    inspector.updateFromGraphicView(canvas.get());
    inspector.toolsPopupAction(2);
    for (auto _ : state) {
        inspector.updateFromGraphicView(canvas.get());
        benchmark::DoNotOptimize(inspector.selectedGraphicType());
        // The Tools menu's old items go when the event loop next runs, as in the program.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["selected"] = selected;
    state.counters["kind"] = inspector.selectedGraphicType();
}
BENCHMARK(BM_IntakeOfALargeSelection)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<300>);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
