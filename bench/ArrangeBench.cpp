// The canvas's arrange commands on a large selection: 200 selected graphics spread over a layer of
// 5,000 on the shown page of a document of 20 pages (every page of a document is linked, so each
// restacking is carried out on all 20; the other pages hold graphics of their own). Bring to front,
// group and ungroup are timed one command at a time, each taken back between rounds. Each case
// reports the "paints" the shown canvas makes for one command (the redraw requests of one command
// fall into one paint) and the graphics on the page.
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "CanvasBenchHost.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using BenchSupport::Numbers;

using BenchHost = BenchSupport::CanvasBenchHost;

using BenchSupport::PaintCounter;

struct Scene {
    std::unique_ptr<ASDocument> doc;
    BenchHost host;
    std::unique_ptr<ASGraphicView> canvas;
    PaintCounter counter;
    int perPage = 0;

    Scene()
    {
        const bool smoke = BenchSupport::smokeRun();
        perPage = smoke ? 200 : 5000;
        const int pages = smoke ? 3 : 20;
        const int selected = smoke ? 20 : 200;
        const double side = 864.0;
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        Numbers n(31337u);
        doc->undoManager()->disableUndoRegistration();
        const int layers = int(doc->graphicsOnPage(0).size());
        while (doc->numPages() < pages)
            doc->addPageWithGraphics(ASDocument::Layers(layers));
        for (int page = 0; page < pages; ++page)
            for (int i = 0; i < perPage; ++i) {
                auto g = std::make_shared<ASRectangle>();
                const double w = n.real(8, 40), h = n.real(8, 40);
                g->setBounds(QRectF(n.real(0, side - w), n.real(0, side - h), w, h));
                g->setFillType(1);
                g->setFillColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
                g->setDrawsStroke(false);
                doc->insertGraphic(g, 0, 1, page);
            }
        doc->undoManager()->enableUndoRegistration();
        canvas = std::make_unique<ASGraphicView>();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(int(side), int(side));
        canvas->setVisiblePageRect(QRectF(0, 0, side, side));
        canvas->installEventFilter(&counter);
        canvas->show();
        // Every 25th graphic of the shown page, from front to back.
        const GraphicList layer = doc->graphicsOnPage(0).at(1);
        const int stride = perPage / selected;
        for (int i = 0; i < selected; ++i)
            canvas->selectGraphic(layer.at(i * stride + stride / 2));
        settle();
        doc->undoManager()->removeAllActions();
    }

    int settle() { return BenchSupport::settle(counter); }
};

void timeCommand(benchmark::State &state, Scene &s, const std::function<void()> &command,
                 const std::function<void()> &reset)
{
    BenchSupport::timeCommand(state, s.counter, command, reset);
    state.counters["graphics"] = s.perPage;
}

void BM_BringToFront(benchmark::State &state)
{
    Scene s;
    timeCommand(state, s, [&s] { s.canvas->bringToFront(nullptr); }, [&s] { s.doc->undoManager()->undo(); });
}
BENCHMARK(BM_BringToFront)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Group(benchmark::State &state)
{
    Scene s;
    timeCommand(state, s, [&s] { s.canvas->group(nullptr); }, [&s] { s.doc->undoManager()->undo(); });
}
BENCHMARK(BM_Group)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ungroup(benchmark::State &state)
{
    Scene s;
    s.canvas->group(nullptr);
    s.settle();
    s.doc->undoManager()->removeAllActions();
    timeCommand(state, s, [&s] { s.canvas->ungroup(nullptr); }, [&s] { s.doc->undoManager()->undo(); });
}
BENCHMARK(BM_Ungroup)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
