// The canvas's pointer and menu upkeep on a full page: 5,000 graphics (every 20th a text box) on a
// canvas at zoom 2. Timed: one rebuild of the cursor rectangles with one graphic selected, and with
// text mode on (an I-beam over every text box in view); one hover lookup at a point of the page; and
// one validation pass of the canvas's menu items with every graphic of the page selected, the
// canvas's state read once and every item answered from it, as a menu does when it opens.
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "ASTextArea.h"
#include "CanvasBenchHost.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using BenchSupport::Numbers;

class TextModeHost : public BenchSupport::CanvasBenchHost
{
public:
    bool textMode() const override { return text; }
    bool text = false;
};

struct Scene {
    std::unique_ptr<ASDocument> doc;
    TextModeHost host;
    std::unique_ptr<ASGraphicView> canvas;
    int graphics = 0;
    static constexpr double Side = 864.0;
    static constexpr double Zoom = 2.0;

    Scene()
    {
        graphics = BenchSupport::smokeRun() ? 200 : 5000;
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        doc->undoManager()->disableUndoRegistration();
        host.doc = doc.get();
        host.zoom = Zoom;
        Numbers n(4242u);
        for (int i = 0; i < graphics; ++i) {
            GraphicPtr g;
            if (i % 20 == 0) {
                auto box = std::make_shared<ASTextArea>();
                box->setContents(QStringLiteral("Text"));
                g = box;
            } else {
                g = std::make_shared<ASRectangle>();
            }
            const double w = n.real(8, 40), h = n.real(8, 40);
            g->setBounds(QRectF(n.real(0, Side - w), n.real(0, Side - h), w, h));
            doc->insertGraphic(g, 0, 1, 0);
        }
        canvas = std::make_unique<ASGraphicView>();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(int(Side * Zoom), int(Side * Zoom));
        canvas->setVisiblePageRect(QRectF(0, 0, Side * Zoom, Side * Zoom));
        canvas->show();
        QApplication::processEvents();
    }
    GraphicList layer() const { return doc->graphicsOnPage(0).at(1); }
};

void BM_CursorRectRebuild(benchmark::State &state)
{
    Scene s;
    s.host.text = state.range(0) != 0;
    s.canvas->selectGraphic(s.layer().at(1));
    for (auto _ : state) {
        s.canvas->invalidateCursorRects();
        benchmark::DoNotOptimize(s.canvas->cursorRects().entries().size());
    }
    state.counters["graphics"] = s.graphics;
    state.SetLabel(std::to_string(s.canvas->cursorRects().entries().size()) + " rectangles");
}
BENCHMARK(BM_CursorRectRebuild)->ArgName("textMode")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HoverLookup(benchmark::State &state)
{
    Scene s;
    s.host.text = true;
    s.canvas->selectGraphic(s.layer().at(1));
    (void)s.canvas->cursorRects();
    Numbers n(7u);
    QList<QPointF> points;
    for (int i = 0; i < 256; ++i)
        points.append(QPointF(n.real(0, Scene::Side), n.real(0, Scene::Side)));
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.canvas->cursorAtPoint(points.at(i++ & 255)));
    state.counters["graphics"] = s.graphics;
    state.SetLabel(std::to_string(s.canvas->cursorRects().entries().size()) + " rectangles");
}
BENCHMARK(BM_HoverLookup)->Unit(benchmark::kMicrosecond);

void BM_MenuValidationPass(benchmark::State &state)
{
    Scene s;
    s.canvas->selectAll(nullptr);
    const QStringList actions{
        QStringLiteral("undo:"), QStringLiteral("redo:"), QStringLiteral("cut:"), QStringLiteral("copy:"),
        QStringLiteral("paste:"), QStringLiteral("duplicate:"), QStringLiteral("delete:"), QStringLiteral("selectAll:"),
        QStringLiteral("deselectAll:"), QStringLiteral("bringToFront:"), QStringLiteral("bringForward:"),
        QStringLiteral("sendBackward:"), QStringLiteral("sendToBack:"), QStringLiteral("alignLeftEdges:"),
        QStringLiteral("alignRightEdges:"), QStringLiteral("alignTopEdges:"), QStringLiteral("alignBottomEdges:"),
        QStringLiteral("alignHorizontalCenters:"), QStringLiteral("alignVerticalCenters:"),
        QStringLiteral("makeSameWidth:"), QStringLiteral("makeSameHeight:"), QStringLiteral("makeNaturalSize:"),
        QStringLiteral("distributeEvenly:"), QStringLiteral("group:"), QStringLiteral("ungroup:"), QStringLiteral("lock:"),
        QStringLiteral("unlock:"), QStringLiteral("cropUncrop:"), QStringLiteral("cropWithShape:"),
        QStringLiteral("maskImage:"), QStringLiteral("defineAsPlaceholder:"), QStringLiteral("editPlaceholderSettings:"),
        QStringLiteral("trimToPageAction:")};
    // As a menu's pass does it: the canvas's state read once, then every item answered from it.
    for (auto _ : state) {
        const ASGraphicView::CommandState commands = s.canvas->commandState();
        for (const QString &action : actions)
            benchmark::DoNotOptimize(ASGraphicView::validateCommand(action, commands).enabled);
    }
    state.counters["graphics"] = s.graphics;
    state.SetLabel(std::to_string(actions.size()) + " items, " + std::to_string(s.canvas->selectedGraphics().size())
                   + " selected");
}
BENCHMARK(BM_MenuValidationPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
