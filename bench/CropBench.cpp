// Crop mode on a large photo: a 24-megapixel picture (6000 x 4000 pixels) placed on the page at 600 x
// 400 points and being cropped. Each step is what a user's hand makes of it: a mouse move of the drag
// that moves the photo behind its frame, or one step of the crop panel's zoom slider; each is followed
// by the paint of what it marked, at zoom 1. The photo draws through its frame at full strength and at
// a third outside it, from the pictures kept for the screen, so a step must not go back to the 24
// million pixels. Both cases report "changed per step" (the share of steps that moved or resized the
// photo) and "marked pixels per step".
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "BenchSupport.h"
#include "CanvasBenchHost.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

struct CropScene {
    std::unique_ptr<ASDocument> doc;
    BenchSupport::CanvasBenchHost host;
    std::unique_ptr<ASGraphicView> canvas;
    std::shared_ptr<ASImage> photo;
    QImage screen{1000, 800, QImage::Format_ARGB32_Premultiplied};

    CropScene()
    {
        const bool smoke = BenchSupport::smokeRun();
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        canvas = std::make_unique<ASGraphicView>();
        canvas->setWindowController(&host);
        canvas->resize(screen.size());
        canvas->setVisiblePageRect(QRectF(0, 0, 864, 864));
        photo = std::make_shared<ASImage>();
        photo->setImage(BenchSupport::testPhoto(smoke ? 600 : 6000, smoke ? 400 : 4000), ASGraphic::FillImage);
        photo->setBounds(QRectF(132, 232, 600, 400));
        doc->insertGraphic(photo, 0, 1, 0);
        canvas->selectGraphic(photo);
        canvas->crop(false);
        paintAll();
    }
    void send(QEvent::Type type, const QPointF &p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, p, canvas->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &e);
    }
    // The paint of what the step marked; answers its pixels.
    qint64 paintMarked()
    {
        const QRegion dirty = canvas->pendingDisplayRegion();
        qint64 pixels = 0;
        for (const QRect &r : dirty)
            pixels += qint64(r.width()) * r.height();
        QPainter painter(&screen);
        canvas->paintRegion(&painter, dirty);
        return pixels;
    }
    void paintAll()
    {
        QPainter painter(&screen);
        canvas->paintRegion(&painter, QRegion(screen.rect()));
    }
};

void BM_CropDrag24MP(benchmark::State &state)
{
    CropScene s;
    // Pressed on the part of the photo outside its frame, and moved around a small circle beside it.
    const QPointF start(160, 432);
    s.send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    qint64 changed = 0;
    qint64 marked = 0;
    QRectF last = s.photo->bounds();
    for (auto _ : state) {
        const double a = double(step++) * 0.1;
        // Always some way from the press, so the first step moves the photo too.
        s.send(QEvent::MouseMove, start + QPointF(30.0 + 10.0 * std::cos(a), 10.0 * std::sin(a)), Qt::NoButton,
               Qt::LeftButton);
        changed += s.photo->bounds() != last;
        last = s.photo->bounds();
        marked += s.paintMarked();
    }
    s.send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    state.counters["changed per step"] = double(changed) / double(state.iterations());
    state.counters["marked pixels per step"] = double(marked) / double(state.iterations());
}
BENCHMARK(BM_CropDrag24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CropZoom24MP(benchmark::State &state)
{
    CropScene s;
    int step = 0;
    qint64 changed = 0;
    qint64 marked = 0;
    QRectF last = s.photo->bounds();
    for (auto _ : state) {
        // The zoom slider swept up and down between the fitting width and twice it.
        const double w = 600.0 + 300.0 * (1.0 + std::sin(double(step++) * 0.1));
        s.canvas->zoomCroppedImageToWidth(w);
        changed += s.photo->bounds() != last;
        last = s.photo->bounds();
        marked += s.paintMarked();
    }
    state.counters["changed per step"] = double(changed) / double(state.iterations());
    state.counters["marked pixels per step"] = double(marked) / double(state.iterations());
}
BENCHMARK(BM_CropZoom24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
