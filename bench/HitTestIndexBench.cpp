// Finding the graphic under a press among 10,000 small shapes, with the page's graphic index and, for
// comparison, by asking every graphic of the layer front to back as the canvas did, and Qt's graphics
// scene (its own spatial index) asked for the items under the same presses over the same outlines,
// turned and mirrored alike. Two layouts: sparse (a 6000-pt page) and crowded (a real 864-pt page,
// where every point lies under a few dozen graphics' areas). And rubber bands: the graphics whose
// bounds meet a rectangle, through the index as the canvas asks it (rotated bounds kept when filed),
// against the scene's items meeting the same rectangle by their bounding rectangles. Every case reports "found": for a
// press the share of presses that found a graphic, for a band the graphics found per band (one name
// for both, since the CSV form wants the same counters in every case).
#include "ASCircle.h"
#include "ASDocument.h"
#include "ASPageGraphicIndex.h"
#include "ASRectangle.h"
#include "ASStar.h"
#include "ASTriangle.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsScene>

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr double SparseSide = 6000.0;
constexpr double CrowdedSide = 864.0;
// A smoke run (under the sanitizers, beside a whole test suite) keeps to a fifth of them.
const int Count = BenchSupport::smokeRun() ? 2000 : 10000;

std::unique_ptr<ASDocument> makePage(double side)
{
    auto doc = std::make_unique<ASDocument>();
    doc->undoManager()->disableUndoRegistration();
    BenchSupport::Numbers n(77003u);
    for (int i = 0; i < Count; ++i) {
        GraphicPtr g;
        switch (i % 4) {
        case 0: g = std::make_shared<ASRectangle>(); break;
        case 1: g = std::make_shared<ASCircle>(); break;
        case 2: g = std::make_shared<ASTriangle>(); break;
        default: g = std::make_shared<ASStar>(); break;
        }
        const double w = n.real(24, 80), h = n.real(24, 80);
        g->setBounds(QRectF(n.real(0, side - w), n.real(0, side - h), w, h));
        if (n.next() % 4 == 0)
            g->setRotation(n.real(-60, 60));
        if (n.next() % 8 == 0)
            g->flipHorizontally();
        doc->insertGraphic(g, 0, 1, 0);
    }
    return doc;
}

std::vector<QPointF> presses(double side)
{
    BenchSupport::Numbers n(4242u);
    std::vector<QPointF> points(256);
    for (QPointF &p : points)
        p = QPointF(n.real(0, side), n.real(0, side));
    return points;
}

// Rubber bands of the sizes a hand drags: from a few graphics' worth to a quarter of the page.
std::vector<QRectF> bands(double side)
{
    BenchSupport::Numbers n(5151u);
    std::vector<QRectF> rects(64);
    for (QRectF &r : rects) {
        const double w = n.real(side / 40, side / 4), h = n.real(side / 40, side / 4);
        r = QRectF(n.real(0, side - w), n.real(0, side - h), w, h);
    }
    return rects;
}

template <class Find>
void pressAll(benchmark::State &state, ASDocument &doc, double side, Find find)
{
    const std::vector<QPointF> points = presses(side);
    const GraphicList layer = doc.graphicsOnPage(0).value(1);
    const QSet<const ASGraphic *> selected{layer.at(layer.size() / 2).get()};
    size_t i = 0;
    qint64 hits = 0;
    for (auto _ : state) {
        const GraphicPtr found = find(points[i++ % points.size()], selected);
        hits += found != nullptr;
        benchmark::DoNotOptimize(found.get());
    }
    state.counters["found"] = double(hits) / double(state.iterations());
}

template <class Find>
void bandAll(benchmark::State &state, double side, Find find)
{
    const std::vector<QRectF> rects = bands(side);
    size_t i = 0;
    qint64 found = 0;
    for (auto _ : state)
        found += find(rects[i++ % rects.size()]);
    state.counters["found"] = double(found) / double(state.iterations());
}

// The same outlines as items of a graphics scene, frontmost highest.
struct Scene {
    QGraphicsScene scene;
    std::unordered_map<const QGraphicsItem *, GraphicPtr> graphicOf;

    Scene(const ASDocument &doc, double side) : scene(0, 0, side, side)
    {
        const GraphicList layer = doc.graphicsOnPage(0).value(1);
        qreal z = qreal(layer.size());
        for (const GraphicPtr &g : layer) {
            // The outline as drawn: mirrored about the rounded bounds' centre, turned about the centre.
            QPainterPath outline = g->shapeBezierPath().toQPainterPath();
            if (const std::optional<QTransform> mirror = ASGraphic::transformForBounds(
                    ASGraphic::roundRectToIntegerBoundaries(g->bounds()), g->flippedVertically(), g->flippedHorizontally(), 0.0))
                outline = mirror->map(outline);
            auto *item = new QGraphicsPathItem(outline);
            const double turn = g->rotation() + g->groupRotation();
            if (turn != 0.0) {
                item->setTransformOriginPoint(g->bounds().center());
                item->setRotation(turn);
            }
            item->setZValue(z--);  // front to back, as the layer holds them
            scene.addItem(item);
            graphicOf.emplace(item, g);
        }
        scene.items(QPointF(0, 0));  // builds the scene's index before the first measured press
    }
};

void pressIndexed(benchmark::State &state, double side)
{
    const auto doc = makePage(side);
    ASPageGraphicIndex index(doc.get());
    pressAll(state, *doc, side, [&](const QPointF &p, const QSet<const ASGraphic *> &selected) {
        return index.graphicUnderPoint(p, 1, 0, selected);
    });
}

void pressScene(benchmark::State &state, double side)
{
    const auto doc = makePage(side);
    Scene s(*doc, side);
    pressAll(state, *doc, side, [&](const QPointF &p, const QSet<const ASGraphic *> &) -> GraphicPtr {
        const QList<QGraphicsItem *> under = s.scene.items(p, Qt::IntersectsItemShape, Qt::DescendingOrder);
        return under.isEmpty() ? nullptr : s.graphicOf.at(under.first());
    });
}

void BM_HitTestIndexed10000(benchmark::State &state) { pressIndexed(state, SparseSide); }
BENCHMARK(BM_HitTestIndexed10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HitTestEveryGraphic10000(benchmark::State &state)
{
    const auto doc = makePage(SparseSide);
    const GraphicList layer = doc->graphicsOnPage(0).value(1);
    pressAll(state, *doc, SparseSide, [&](const QPointF &p, const QSet<const ASGraphic *> &selected) -> GraphicPtr {
        for (const GraphicPtr &g : layer)
            if (g->hitTest(p, selected.contains(g.get())))
                return g;
        return nullptr;
    });
}
BENCHMARK(BM_HitTestEveryGraphic10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HitTestQGraphicsScene10000(benchmark::State &state) { pressScene(state, SparseSide); }
BENCHMARK(BM_HitTestQGraphicsScene10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HitTestIndexedCrowded10000(benchmark::State &state) { pressIndexed(state, CrowdedSide); }
BENCHMARK(BM_HitTestIndexedCrowded10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HitTestQGraphicsSceneCrowded10000(benchmark::State &state) { pressScene(state, CrowdedSide); }
BENCHMARK(BM_HitTestQGraphicsSceneCrowded10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void bandIndexed(benchmark::State &state, double side)
{
    const auto doc = makePage(side);
    ASPageGraphicIndex index(doc.get());
    bandAll(state, side, [&](const QRectF &r) { return qint64(index.graphicsWithRotatedBoundsInRect(r, 1, 0).size()); });
}

void bandScene(benchmark::State &state, double side)
{
    const auto doc = makePage(side);
    Scene s(*doc, side);
    bandAll(state, side, [&](const QRectF &r) {
        return qint64(s.scene.items(r, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder).size());
    });
}

void BM_RubberBandIndexed10000(benchmark::State &state) { bandIndexed(state, SparseSide); }
BENCHMARK(BM_RubberBandIndexed10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RubberBandQGraphicsScene10000(benchmark::State &state) { bandScene(state, SparseSide); }
BENCHMARK(BM_RubberBandQGraphicsScene10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RubberBandIndexedCrowded10000(benchmark::State &state) { bandIndexed(state, CrowdedSide); }
BENCHMARK(BM_RubberBandIndexedCrowded10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RubberBandQGraphicsSceneCrowded10000(benchmark::State &state) { bandScene(state, CrowdedSide); }
BENCHMARK(BM_RubberBandQGraphicsSceneCrowded10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    // The graphics scene belongs to the widgets module and wants the widget application.
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
