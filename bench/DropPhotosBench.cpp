// Twenty 24-megapixel photos dropped onto a page at once, from the drop event to the pictures on the
// page, taken back between rounds. Beside it, the same files chosen in Import Images (one batch,
// centred), placed one at a time as Import Images placed them before, and what decoding every photo
// whole (the way a picture was read before) costs alone. The CPU column is the main thread's time.
// Smoke runs use three small photos.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "PageBenchSupport.h"
#include "CanvasBenchHost.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Photos {
    BenchSupport::DataFolder folder;
    QStringList paths;

    Photos()
    {
        const bool smoke = BenchSupport::smokeRun();
        const int count = smoke ? 3 : 20;
        const QSize size = smoke ? QSize(600, 400) : QSize(6000, 4000);
        const QString first = folder.filePath(QStringLiteral("photo-%1x%2-0.jpg").arg(size.width()).arg(size.height()));
        if (!QFile::exists(first))
            BenchSupport::testPhoto(size.width(), size.height()).convertToFormat(QImage::Format_RGB32).save(first, "JPEG", 90);
        paths.append(first);
        for (int i = 1; i < count; ++i) {
            const QString copy = folder.filePath(QStringLiteral("photo-%1x%2-%3.jpg").arg(size.width()).arg(size.height()).arg(i));
            if (!QFile::exists(copy))
                QFile::copy(first, copy);
            paths.append(copy);
        }
    }
};

const Photos &photos()
{
    static const Photos made;
    return made;
}

struct Scene {
    std::unique_ptr<ASApplicationContext::Scope> scope = std::make_unique<ASApplicationContext::Scope>();
    std::unique_ptr<ASDocument> doc = std::make_unique<ASDocument>();
    BenchSupport::CanvasBenchHost host;
    std::unique_ptr<ASGraphicView> canvas = std::make_unique<ASGraphicView>();

    Scene()
    {
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(864, 864);
        canvas->setVisiblePageRect(QRectF(0, 0, 864, 864));
        canvas->show();
    }
    ~Scene()
    {
        canvas.reset();
        doc.reset();
    }
    qsizetype placed() const { return doc->graphicsOnPage(0).value(doc->selectedLayerIndex()).size(); }

    // Times place() once a round and takes what it placed off the page again, untimed; every one of
    // the photos must have landed.
    template <class Place>
    void timePlacing(benchmark::State &state, const QStringList &paths, Place place)
    {
        qsizetype landed = 0;
        for (auto _ : state) {
            place();
            state.PauseTiming();
            landed = placed();
            doc->undoManager()->undo();
            state.ResumeTiming();
        }
        state.counters["photos"] = double(landed);
        if (landed != paths.size())
            state.SkipWithError("not every photo was placed");
    }
};

void BM_DropPhotos(benchmark::State &state)
{
    const QStringList &paths = photos().paths;
    Scene s;
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    s.timePlacing(state, paths, [&] {
        // As the system delivers a drop: the drag enters, moves and is let go.
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.canvas.get(), &enter);
        QDragMoveEvent move(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.canvas.get(), &move);
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s.canvas.get(), &drop);
    });
}
BENCHMARK(BM_DropPhotos)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPhotosAsABatch(benchmark::State &state)
{
    const QStringList &paths = photos().paths;
    Scene s;
    s.timePlacing(state, paths, [&] {
        UndoGroupGuard step(s.doc->undoManager());
        s.canvas->makeNewImagesFromFiles(paths, ASGraphicView::CentreRequest, 0.0);
    });
}
BENCHMARK(BM_ImportPhotosAsABatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportPhotosOneAtATime(benchmark::State &state)
{
    const QStringList &paths = photos().paths;
    Scene s;
    s.timePlacing(state, paths, [&] {
        UndoGroupGuard step(s.doc->undoManager());
        for (const QString &path : paths)
            s.canvas->makeNewImageFromContentsOfFile(path, ASGraphicView::CentreRequest, QSizeF(0, 0));
    });
}
BENCHMARK(BM_ImportPhotosOneAtATime)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeWholePhotos(benchmark::State &state)
{
    const QStringList &paths = photos().paths;
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(ASGraphic::readImageFile(path));
    state.counters["photos"] = double(paths.size());
}
BENCHMARK(BM_DecodeWholePhotos)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
