// Redrawing the page canvas: a page of 500 shapes (50 in the smoke run) with colour, linear and radial gradient fills,
// strokes, a quarter of them turned and a third of them shadowed, on an 864-point page, shown by a
// canvas at zoom 0.5, 1 and 4 in the scroll view of a window, whose viewport shows 1440 x 900 pixels of
// it, scrolled to the graphic that moves: at 50 % the whole canvas fits, at 400 % about a tenth of it
// shows. Two cases per zoom: what the view shows painted whole, and what one moved graphic makes dirty
// painted (the graphic moved back and forth by 12 points, the area it leaves and the area it takes
// repainted together, as one paint after the move does). The paint goes into a picture the size of
// the canvas through the same path as the canvas's paint event: clipped to the dirty pixels, scaled by
// the zoom, drawn for the screen (so unchanged graphics come from their kept pictures). The full
// redraw paints a canvas whose pictures are already made, as every paint after the first does;
// "pictures made" counts the pictures made per iteration.
#include "ASCanvasHost.h"
#include "ASCircle.h"
#include "ASCloud.h"
#include "ASDiamond.h"
#include "ASDocument.h"
#include "ASGraphicPictureCache.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "ASSpeechBubble.h"
#include "ASStar.h"
#include "ASTriangle.h"
#include "CanvasBenchHost.h"
#include "PageBenchSupport.h"
#include "ScrollView.h"
#include "UndoManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using BenchSupport::Numbers;

constexpr double PageSide = 864.0;
constexpr double Margin = 20.0;
// The part of the canvas a window shows, in pixels.
constexpr int ViewportWidth = 1440;
constexpr int ViewportHeight = 900;
// At zoom 4 every shape keeps a picture of up to 700 pixels a side: 500 of them hold about 1 GB, more
// than a smoke run beside a whole test suite may take.
const int Shapes = BenchSupport::smokeRun() ? 50 : 500;

using BenchHost = BenchSupport::CanvasBenchHost;

GraphicPtr makeShape(quint32 which)
{
    switch (which % 7) {
    case 0: return std::make_shared<ASRectangle>();
    case 1: return std::make_shared<ASCircle>();
    case 2: return std::make_shared<ASStar>();
    case 3: return std::make_shared<ASTriangle>();
    case 4: return std::make_shared<ASDiamond>();
    case 5: return std::make_shared<ASCloud>();
    default: return std::make_shared<ASSpeechBubble>();
    }
}

// The canvas as its paint event draws it: for the screen.
class ScreenCanvas : public ASGraphicView
{
public:
    bool drawsToScreen(const QPainter *) const override { return true; }
};

// One document, canvas and picture per zoom, made on first use.
struct Scene {
    std::unique_ptr<ASDocument> doc;
    BenchHost host;
    ScrollView scroller;
    ScreenCanvas *canvas = nullptr;  // the scroll view's document view, which it owns
    QImage picture;
    GraphicPtr moved;
    QRectF movedHome;

    explicit Scene(double zoom)
    {
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->disableUndoRegistration();
        host.doc = doc.get();
        host.zoom = zoom;
        canvas = new ScreenCanvas;
        canvas->setWindowController(&host);
        const int side = int(std::ceil((PageSide + 2 * Margin) * zoom));
        canvas->resize(side, side);
        canvas->setVisiblePageRect(QRectF(Margin * zoom, Margin * zoom, PageSide * zoom, PageSide * zoom));
        Numbers n;
        for (int i = 0; i < Shapes; ++i) {
            GraphicPtr g = makeShape(n.next());
            g->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
            const double w = n.real(20, 160), h = n.real(20, 160);
            g->setBounds(QRectF(Margin + n.real(0, PageSide - w), Margin + n.real(0, PageSide - h), w, h));
            g->setFillColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
            g->setFillColor1(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
            g->setFillType(1 + qint64(n.next() % 3));
            g->setGradientAngle(double(n.next() % 360));
            g->setStrokeColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
            g->setStrokeLineWidth(n.real(0.5, 4));
            if (n.next() % 4 == 0)
                g->setRotation(n.real(-45, 45));
            if (i % 3 == 0)
                g->setShadowInfo(1, 3, 3, qint64(n.next() % 360), 0.25, QColor(Qt::black));
            doc->insertGraphic(g, 0, 1, 0);
        }
        // A graphic in the middle of the stack, shadowed, where others overlap it.
        moved = doc->graphicsOnPage(0).at(1).at(Shapes / 2 - 1);
        movedHome = moved->bounds();
        scroller.setDocumentView(canvas);
        scroller.resize(ViewportWidth + 2 * scroller.frameWidth(), ViewportHeight + 2 * scroller.frameWidth());
        scroller.show();
        const QPointF centre = movedHome.center();
        scroller.scrollToPoint(centre - QPointF(ViewportWidth / 2.0 / zoom, ViewportHeight / 2.0 / zoom));
        picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        paint(canvas->visibleRect());  // the first paint makes the kept pictures
    }

    // The canvas's paint event into the picture: the dirty pixels clipped, then the zoom.
    void paint(const QRectF &dirty)
    {
        const double z = host.zoom;
        const QRect pixels = QRectF(dirty.x() * z, dirty.y() * z, dirty.width() * z, dirty.height() * z)
                                 .toAlignedRect()
                                 .intersected(picture.rect());
        QPainter painter(&picture);
        painter.setClipRect(pixels);
        painter.scale(z, z);
        canvas->drawRect(&painter, QRectF(pixels.x() / z, pixels.y() / z, pixels.width() / z, pixels.height() / z));
    }

    // What the canvas marks for a graphic: its shadow bounds with handles, grown by 16 / zoom.
    QRectF invalidArea(const ASGraphic &g) const
    {
        const double m = 16.0 / host.zoom;
        return g.shadowDrawingBoundsWithHandles(true).adjusted(-m, -m, m, m);
    }
};

std::unique_ptr<Scene> scenes[3];

Scene &scene(double zoom)
{
    const int index = zoom < 1.0 ? 0 : zoom == 1.0 ? 1 : 2;
    if (!scenes[index]) {
        // The scroll views are widgets: they go while the application still stands, not at exit.
        if (!scenes[0] && !scenes[1] && !scenes[2])
            qAddPostRoutine([] {
                for (auto &made : scenes)
                    made.reset();
            });
        scenes[index] = std::make_unique<Scene>(zoom);
    }
    return *scenes[index];
}

double zoomOf(const benchmark::State &state)
{
    return double(state.range(0)) / 100.0;
}

void BM_FullRedraw(benchmark::State &state)
{
    Scene &s = scene(zoomOf(state));
    const QRectF all = s.canvas->visibleRect();
    const qint64 made = s.canvas->graphicPictures().picturesMade();
    const qint64 layers = s.canvas->graphicPictures().movingLayers().layersMade();
    for (auto _ : state) {
        s.paint(all);
        benchmark::DoNotOptimize(s.picture.constBits());
    }
    state.counters["dirty share"] = all.width() * all.height() / (s.canvas->bounds().width() * s.canvas->bounds().height());
    state.counters["pictures made"] = double(s.canvas->graphicPictures().picturesMade() - made) / double(state.iterations());
    state.counters["layers made"] = double(s.canvas->graphicPictures().movingLayers().layersMade() - layers);
    state.SetItemsProcessed(state.iterations());
}

void BM_OneGraphicMovedRedraw(benchmark::State &state)
{
    Scene &s = scene(zoomOf(state));
    bool away = false;
    double share = 0.0;
    const qint64 made = s.canvas->graphicPictures().picturesMade();
    const qint64 layers = s.canvas->graphicPictures().movingLayers().layersMade();
    for (auto _ : state) {
        const QRectF before = s.invalidArea(*s.moved);
        away = !away;
        s.moved->setBounds(s.movedHome.translated(away ? 12.0 : 0.0, away ? 12.0 : 0.0));
        const QRectF dirty = before | s.invalidArea(*s.moved);
        s.paint(dirty);
        benchmark::DoNotOptimize(s.picture.constBits());
        share = dirty.width() * dirty.height() / (s.canvas->bounds().width() * s.canvas->bounds().height());
    }
    state.counters["dirty share"] = share;
    state.counters["pictures made"] = double(s.canvas->graphicPictures().picturesMade() - made) / double(state.iterations());
    state.counters["layers made"] = double(s.canvas->graphicPictures().movingLayers().layersMade() - layers);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FullRedraw)->Arg(50)->Arg(100)->Arg(400)->ArgName("zoom%")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneGraphicMovedRedraw)->Arg(50)->Arg(100)->Arg(400)->ArgName("zoom%")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
