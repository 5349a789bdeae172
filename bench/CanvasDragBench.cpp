// The canvas's own mouse paths, through the events a user's hand sends. A press among 10,000 small
// shapes on a large page: the hit test the press runs (the selected graphic's knobs and curve points
// first, then the page's graphic index). And a drag of one selected graphic across a page of 500
// shapes, one mouse move per frame: the smart-guide check against every graphic and the page, the
// snapping, the move and the redraw requests; each frame then paints what it made dirty. Both cases
// report "graphics" (on the page) and "changed per frame" (the share of frames, or presses, that
// moved the graphic or found one); the drag reports what each frame repainted, in pixels: the bounding
// rectangle of what was marked, and the marked region itself.
#include "ASCanvasHost.h"
#include "ASCircle.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "ASStar.h"
#include "ASTriangle.h"
#include "CanvasBenchHost.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using BenchSupport::Numbers;

using BenchHost = BenchSupport::CanvasBenchHost;

struct Scene {
    std::unique_ptr<ASDocument> doc;
    BenchHost host;
    std::unique_ptr<ASGraphicView> canvas;

    Scene(int count, double side)
    {
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        canvas = std::make_unique<ASGraphicView>();
        canvas->setWindowController(&host);
        canvas->resize(int(side), int(side));
        canvas->setVisiblePageRect(QRectF(0, 0, side, side));
        Numbers n(91001u);
        doc->undoManager()->disableUndoRegistration();
        for (int i = 0; i < count; ++i) {
            GraphicPtr g;
            switch (i % 4) {
            case 0: g = std::make_shared<ASRectangle>(); break;
            case 1: g = std::make_shared<ASCircle>(); break;
            case 2: g = std::make_shared<ASTriangle>(); break;
            default: g = std::make_shared<ASStar>(); break;
            }
            const double w = n.real(24, 80), h = n.real(24, 80);
            g->setBounds(QRectF(n.real(0, side - w), n.real(0, side - h), w, h));
            g->setFillType(1);
            g->setFillColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
            doc->insertGraphic(g, 0, 1, 0);
        }
        doc->undoManager()->enableUndoRegistration();
    }

    void send(QEvent::Type type, const QPointF &p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, p, canvas->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &e);
    }
};

void BM_PressAmong10000(benchmark::State &state)
{
    const int count = BenchSupport::smokeRun() ? 1000 : 10000;
    Scene s(count, BenchSupport::smokeRun() ? 1900.0 : 6000.0);
    const GraphicList layer = s.doc->graphicsOnPage(0).value(1);
    s.canvas->selectGraphic(layer.at(layer.size() / 2));
    Numbers n(4242u);
    std::vector<QPointF> points(256);
    const double side = s.canvas->visiblePageRect().width();
    for (QPointF &p : points)
        p = QPointF(n.real(0, side), n.real(0, side));
    size_t i = 0;
    qint64 hits = 0;
    for (auto _ : state) {
        const GraphicPtr found = s.canvas->graphicUnderPointCheckForPlaceholder(points[i++ % points.size()], false);
        hits += found != nullptr;
        benchmark::DoNotOptimize(found.get());
    }
    state.counters["graphics"] = count;
    state.counters["changed per frame"] = double(hits) / double(state.iterations());
    // A press is not painted here; the CSV form wants the drag's counters in every case.
    state.counters["bounding pixels per frame"] = 0;
    state.counters["marked pixels per frame"] = 0;
}
BENCHMARK(BM_PressAmong10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DragOverPageOf500(benchmark::State &state)
{
    const int count = BenchSupport::smokeRun() ? 50 : 500;
    Scene s(count, 864.0);
    // A graphic of its own, pressed in its middle and dragged around a circle over the others.
    auto dragged = std::make_shared<ASRectangle>();
    dragged->setBounds(QRectF(400, 400, 60, 40));
    dragged->setFillType(1);
    s.doc->insertGraphic(dragged, 0, 1, 0);
    QImage picture(864, 864, QImage::Format_ARGB32_Premultiplied);
    const QPointF start(430, 420);
    s.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int frame = 0;
    qint64 moved = 0;
    qint64 repainted = 0;  // pixels of the paint's bounding rectangle, and of its region
    qint64 marked = 0;
    QRectF last = dragged->bounds();
    for (auto _ : state) {
        const double a = double(frame++) * 0.05;
        const QPointF p = start + QPointF(200.0 * std::cos(a) - 200.0 + 10.0, 200.0 * std::sin(a));
        s.send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
        const QRectF now = dragged->bounds();
        moved += now != last;
        // The frame's paint: what the canvas marked (the guides it drew and took away, what moved), as
        // its paint event would draw it; and what the graphic left and took, should a live drag hold its
        // own marks back.
        const QRegion dirty = s.canvas->pendingDisplayRegion()
                              | s.canvas->rectToPixels((last | now).adjusted(-20, -20, 20, 20)).toAlignedRect();
        repainted += qint64(dirty.boundingRect().width()) * dirty.boundingRect().height();
        for (const QRect &r : dirty)
            marked += qint64(r.width()) * r.height();
        QPainter painter(&picture);
        s.canvas->paintRegion(&painter, dirty);
        last = now;
    }
    s.send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    state.counters["graphics"] = count;
    state.counters["changed per frame"] = double(moved) / double(state.iterations());
    state.counters["bounding pixels per frame"] = double(repainted) / double(state.iterations());
    state.counters["marked pixels per frame"] = double(marked) / double(state.iterations());
}
BENCHMARK(BM_DragOverPageOf500)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
