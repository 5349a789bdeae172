// Copy (with the picture for other programs), paste and duplicate of 500 selected graphics on a page
// of 2,000, one command at a time, each taken back between rounds. Each case reports the "paints" the
// canvas makes for one command (its redraw requests fall into one paint) and the graphics it handles.
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "CanvasBenchHost.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using BenchSupport::Numbers;

using BenchHost = BenchSupport::CanvasBenchHost;

using BenchSupport::PaintCounter;

// One page and its canvas, built afresh by each benchmark function before its timed loop, so no
// case starts with another's pasted graphics or undo history. The canvas works through host and
// doc, so both are declared before it and outlive it.
struct Scene {
    std::unique_ptr<ASDocument> doc;
    BenchHost host;
    std::unique_ptr<ASGraphicView> canvas;
    PaintCounter counter;
    int selected = 0;

    Scene()
    {
        const bool smoke = BenchSupport::smokeRun();
        const int perPage = smoke ? 100 : 2000;
        selected = smoke ? 25 : 500;
        const double side = 864.0;
        doc = std::make_unique<ASDocument>();
        // Commands run back to back from a loop, so undo grouping must not depend on event
        // boundaries.
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        Numbers n(4242u);
        // Filling the page is setup and stays out of the undo history.
        doc->undoManager()->disableUndoRegistration();
        for (int i = 0; i < perPage; ++i) {
            auto g = std::make_shared<ASRectangle>();
            const double w = n.real(8, 40), h = n.real(8, 40);
            // Subtracting the size keeps each rectangle on the page: one 40 wide starts at 824 at
            // most.
            g->setBounds(QRectF(n.real(0, side - w), n.real(0, side - h), w, h));
            g->setFillType(1);
            g->setFillColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
            g->setDrawsStroke(false);
            doc->insertGraphic(g, 0, 1, 0);
        }
        doc->undoManager()->enableUndoRegistration();
        canvas = std::make_unique<ASGraphicView>();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(int(side), int(side));
        canvas->setVisiblePageRect(QRectF(0, 0, side, side));
        // Installed before show(), so the counter sees the canvas's events from the first one on.
        canvas->installEventFilter(&counter);
        canvas->show();
        const GraphicList layer = doc->graphicsOnPage(0).at(1);
        // Spreads the selection through the whole layer: 2000 / 500 gives 4, so indices 0, 4, up
        // to 1996 are selected. A smoke run's 100 / 25 gives 4 too.
        const int stride = perPage / selected;
        for (int i = 0; i < selected; ++i)
            canvas->selectGraphic(layer.at(i * stride));
        settle();
        // Leaves the history empty, so the first undo() in a reset meets the timed command and
        // nothing from the setup.
        doc->undoManager()->removeAllActions();
    }

    int settle() { return BenchSupport::settle(counter); }
};

void timeCommand(benchmark::State &state, Scene &s, const std::function<void()> &command,
                 const std::function<void()> &reset)
{
    BenchSupport::timeCommand(state, s.counter, command, reset);
    state.counters["graphics"] = s.selected;
}

void BM_CopyWithPicture(benchmark::State &state)
{
    Scene s;
    // The reset is empty because no undo is needed between copies.
    timeCommand(state, s, [&s] { s.canvas->copy(nullptr); }, [] {});
}
BENCHMARK(BM_CopyWithPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Paste(benchmark::State &state)
{
    Scene s;
    // Copied once, outside the timing, so every round pastes the same clipboard contents.
    s.canvas->copy(nullptr);
    const GraphicList selection = s.canvas->selectedGraphics();
    // The originals are held by value and selected again after each undo, so every round starts
    // from the same selection.
    timeCommand(state, s, [&s] { s.canvas->paste(nullptr); }, [&s, selection] {
        s.doc->undoManager()->undo();
        for (const GraphicPtr &g : selection)
            s.canvas->selectGraphic(g);
    });
}
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Duplicate(benchmark::State &state)
{
    Scene s;
    timeCommand(state, s, [&s] { s.canvas->duplicate(nullptr); }, [&s] { s.doc->undoManager()->undo(); });
}
BENCHMARK(BM_Duplicate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    // The canvas is a widget, which needs a QApplication; scenes are therefore built inside the
    // benchmark functions, not at static initialization.
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
