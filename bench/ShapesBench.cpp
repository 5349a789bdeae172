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
#include "AlbumoraResources.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A small linear congruential generator: the same page on every machine and every run.
class Numbers
{
public:
    explicit Numbers(quint32 seed) : m_state(seed) {}
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    double real(double low, double high) { return low + (high - low) * (next() % 100000) / 100000.0; }

private:
    quint32 m_state;
};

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
    const auto page = makePage(500, PageSide, 170.0, shadows);
    const int pixels = int(PageSide);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Back to front, each graphic in a painter state of its own, as the canvas draws a layer.
        for (auto it = page.rbegin(); it != page.rend(); ++it) {
            painter.save();
            (*it)->drawInView(&painter, nullptr, false);
            painter.restore();
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(page.size()));
}

void BM_DrawShapesPage500WithShadowsAndGradients(benchmark::State &state) { drawPage(state, true); }
void BM_DrawShapesPage500NoShadows(benchmark::State &state) { drawPage(state, false); }
BENCHMARK(BM_DrawShapesPage500WithShadowsAndGradients)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawShapesPage500NoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frontmost shape whose hit test answers yes, as the canvas looks for one on a mouse press.
const ASGraphic *shapeUnderPoint(const std::vector<GraphicPtr> &page, const QPointF &point, const ASGraphic *selected)
{
    for (const auto &g : page)
        if (g->hitTest(point, g.get() == selected))
            return g.get();
    return nullptr;
}

void BM_HitTest10000Shapes(benchmark::State &state)
{
    // Small shapes spread over a large page, so most of them are tested before a hit is found and
    // many presses find nothing at all (the worst case: every shape is asked).
    const double side = 6000.0;
    const auto page = makePage(10000, side, 80.0, false);
    Numbers n(4242u);
    std::vector<QPointF> points(256);
    for (QPointF &p : points)
        p = QPointF(n.real(0, side), n.real(0, side));
    const ASGraphic *selected = page[page.size() / 2].get();
    size_t i = 0;
    qint64 hits = 0;
    for (auto _ : state) {
        const ASGraphic *found = shapeUnderPoint(page, points[i++ % points.size()], selected);
        hits += found != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["hit share"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * qint64(page.size()));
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
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    initAlbumoraResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
