// Finding the graphic under a press among 10,000 small shapes on a large page, with the page's graphic
// index and, for comparison, by asking every graphic of the layer front to back as the canvas did, and
// Qt's graphics scene (its own spatial index) asked for the items under the same presses over the same
// outlines, turned and mirrored alike. Every case reports the same counter: the share of presses that
// found a graphic.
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

constexpr double Side = 6000.0;
constexpr int Count = 10000;

std::unique_ptr<ASDocument> makePage()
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
        g->setBounds(QRectF(n.real(0, Side - w), n.real(0, Side - h), w, h));
        if (n.next() % 4 == 0)
            g->setRotation(n.real(-60, 60));
        if (n.next() % 8 == 0)
            g->flipHorizontally();
        doc->insertGraphic(g, 0, 1, 0);
    }
    return doc;
}

template <class Find>
void pressAll(benchmark::State &state, ASDocument &doc, Find find)
{
    BenchSupport::Numbers n(4242u);
    std::vector<QPointF> points(256);
    for (QPointF &p : points)
        p = QPointF(n.real(0, Side), n.real(0, Side));
    const GraphicList layer = doc.graphicsOnPage(0).value(1);
    const QSet<const ASGraphic *> selected{layer.at(layer.size() / 2).get()};
    size_t i = 0;
    qint64 hits = 0;
    for (auto _ : state) {
        const GraphicPtr found = find(points[i++ % points.size()], selected);
        hits += found != nullptr;
        benchmark::DoNotOptimize(found.get());
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
}

void BM_HitTestIndexed10000(benchmark::State &state)
{
    const auto doc = makePage();
    ASPageGraphicIndex index(doc.get());
    pressAll(state, *doc, [&](const QPointF &p, const QSet<const ASGraphic *> &selected) {
        return index.graphicUnderPoint(p, 1, 0, selected);
    });
}
BENCHMARK(BM_HitTestIndexed10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HitTestEveryGraphic10000(benchmark::State &state)
{
    const auto doc = makePage();
    const GraphicList layer = doc->graphicsOnPage(0).value(1);
    pressAll(state, *doc, [&](const QPointF &p, const QSet<const ASGraphic *> &selected) -> GraphicPtr {
        for (const GraphicPtr &g : layer)
            if (g->hitTest(p, selected.contains(g.get())))
                return g;
        return nullptr;
    });
}
BENCHMARK(BM_HitTestEveryGraphic10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_HitTestQGraphicsScene10000(benchmark::State &state)
{
    const auto doc = makePage();
    const GraphicList layer = doc->graphicsOnPage(0).value(1);
    QGraphicsScene scene(0, 0, Side, Side);
    std::vector<std::pair<QGraphicsItem *, ASGraphic *>> items;
    items.reserve(size_t(layer.size()));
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
        items.emplace_back(item, g.get());
    }
    std::unordered_map<const QGraphicsItem *, GraphicPtr> graphicOf;
    for (qsizetype i = 0; i < layer.size(); ++i)
        graphicOf.emplace(items[size_t(i)].first, layer.at(i));
    scene.items(QPointF(0, 0));  // builds the scene's index before the first measured press
    pressAll(state, *doc, [&](const QPointF &p, const QSet<const ASGraphic *> &) -> GraphicPtr {
        const QList<QGraphicsItem *> under = scene.items(p, Qt::IntersectsItemShape, Qt::DescendingOrder);
        return under.isEmpty() ? nullptr : graphicOf.at(under.first());
    });
}
BENCHMARK(BM_HitTestQGraphicsScene10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    // The graphics scene belongs to the widgets module and wants the widget application.
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
