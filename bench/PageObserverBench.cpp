// The road of a changed graphic to the views of its page: one graphic on page 3 of a 20-page album
// of 500 graphics a page changes, and the document tells its page observers. The graphic carries its
// page, so the cost must not grow with the album; BM_FindPageBySearch measures the search over every
// page and layer that the graphic's page number saves, for comparison. BM_FillChangeReachesTheCanvas
// runs the whole road of a user's fill change: the setter, the document, the canvas of that page (and
// its hit-test index) and a second observer, with the canvas marking the graphic's area once.
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "PageBenchSupport.h"
#include "UndoManager.h"

#include <QApplication>

#include <memory>

namespace {

constexpr int Pages = 20;
constexpr int GraphicsPerPage = 500;

class CountingObserver : public ASPageObserver
{
public:
    void graphicChanged(ASGraphic *, ASGraphicChange, const QRectF &rect, int page) override
    {
        ++count;
        benchmark::DoNotOptimize(rect);
        benchmark::DoNotOptimize(page);
    }
    qint64 count = 0;
};

std::unique_ptr<ASDocument> makeAlbumPage()
{
    auto doc = std::make_unique<ASDocument>();
    doc->undoManager()->disableUndoRegistration();
    for (int page = 1; page < Pages; ++page)
        doc->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
    BenchSupport::Numbers numbers;
    for (int page = 0; page < Pages; ++page)
        for (int i = 0; i < GraphicsPerPage; ++i) {
            auto g = std::make_shared<ASRectangle>();
            g->setBounds(QRectF(numbers.real(0, 800), numbers.real(0, 800), 40, 30));
            doc->insertGraphic(g, 0, 1, page);
        }
    return doc;
}

void BM_GraphicChangedOnPage3Of20(benchmark::State &state)
{
    const auto doc = makeAlbumPage();
    CountingObserver observer;
    doc->addPageObserver(&observer);
    // The backmost graphic of page 3: a search in page order would pass 1,999 graphics first.
    ASGraphic *graphic = doc->graphicsOnPage(3).value(1).last().get();
    for (auto _ : state)
        doc->invalidateGraphic(graphic);
    if (observer.count != qint64(state.iterations()))
        state.SkipWithError("an observer was not told exactly once per change");
    doc->removePageObserver(&observer);
}
BENCHMARK(BM_GraphicChangedOnPage3Of20);

class PageHost : public ASCanvasHost
{
public:
    ASDocument *document() const override { return doc; }
    double zoomFactor() const override { return 1.0; }
    bool selectedPageIsSpread() const override { return false; }
    void drawBackgroundColor(QPainter *, const QRectF &) override {}
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override {}
    ASDocument *doc = nullptr;
};

void BM_FillChangeReachesTheCanvas(benchmark::State &state)
{
    const auto doc = makeAlbumPage();
    PageHost host;
    host.doc = doc.get();
    ASGraphicView canvas;
    canvas.initCommon();
    canvas.setWindowController(&host);
    canvas.setMultitextPageNum(3);
    canvas.resize(900, 900);
    CountingObserver observer;
    doc->addPageObserver(&observer);
    ASGraphic *graphic = doc->graphicsOnPage(3).value(1).last().get();
    const QColor colours[2] = {QColor(200, 30, 30), QColor(30, 30, 200)};
    const qint64 marks = canvas.displayRequestCount();
    qint64 changes = 0;
    for (auto _ : state)
        graphic->setFillColor(colours[changes++ % 2]);
    if (observer.count != changes || canvas.displayRequestCount() - marks != changes)
        state.SkipWithError("a change did not reach the observer, or the canvas marked it more than once");
    state.SetItemsProcessed(changes);
    doc->removePageObserver(&observer);
}
BENCHMARK(BM_FillChangeReachesTheCanvas);

void BM_FindPageBySearch(benchmark::State &state)
{
    const auto doc = makeAlbumPage();
    const ASGraphic *graphic = doc->graphicsOnPage(3).value(1).last().get();
    for (auto _ : state) {
        int found = -1;
        for (int page = 0; page < doc->numPages() && found < 0; ++page)
            for (const GraphicList &layer : doc->graphicsOnPage(page))
                for (const GraphicPtr &candidate : layer)
                    if (candidate.get() == graphic)
                        found = page;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindPageBySearch);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
