// Linked text flow in the edit area: a key typed into the middle box of a 30-box flow over 10 pages,
// with the layout brought up to date to the last box (the smoke run: 6 boxes over 2 pages), and a
// page added to and removed from a document of 50 pages with linked boxes on each (smoke: 5).
#include "ASDocument.h"
#include "ASEditAreaHost.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "PageBenchSupport.h"
#include "LayoutManager.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class FlowHost : public ASEditAreaHost
{
public:
    ASDocument *document() const override { return doc; }
    QWidget *window() const override { return win; }
    bool continueOpeningDocument(const QString &) override { return false; }
    void setupForDocument() override {}
    void clearSlideshow() override {}
    QImage previewImageFromGraphicView() override { return {}; }
    double zoomFactor() const override { return 1.0; }
    bool selectedPageIsSpread() const override { return false; }
    void drawBackgroundColor(QPainter *, const QRectF &) override {}
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override {}
    void setZoomSliderValue(double) override {}
    void zoomToActualSize(QObject *) override {}
    ASDocument *doc = nullptr;
    QWidget *win = nullptr;
};

// A page document of `pages` pages with `boxes` linked boxes on each, shown in an edit area.
struct FlowPage {
    FlowPage(int pages, int boxes)
    {
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        host.win = &window;
        for (int page = 1; page < pages; ++page)
            doc->addPageWithGraphics({GraphicList(), GraphicList()});
        edit = std::make_unique<ASEditController>();
        edit->setWindowController(&host);
        window.resize(900, 700);
        edit->showPageInView(&window, QRect(0, 0, 900, 700));
        const int layer = doc->selectedLayerIndex();
        QString text;
        for (int i = 0; i < pages * boxes * 12; ++i)
            text += QStringLiteral("Words flow on from box to box. ");
        for (int page = 0; page < pages; ++page) {
            edit->selectGraphicView(edit->graphicViews().at(page));
            for (int b = 0; b < boxes; ++b) {
                auto box = std::make_shared<ASTextArea>();
                box->setBounds(QRectF(40, 40 + 150 * b, 300, 120));
                if (page == 0 && b == 0)
                    box->setContents(text);
                doc->insertGraphic(box, b, layer, page);
                edit->insertInTextFlow(box);
            }
        }
        doc->undoManager()->removeAllActions();
        doc->undoManager()->disableUndoRegistration();
    }
    ~FlowPage()
    {
        edit.reset();
        doc.reset();
    }
    std::unique_ptr<ASDocument> doc;
    FlowHost host;
    QWidget window;
    std::unique_ptr<ASEditController> edit;
};

void BM_KeyInTheMiddleOfAFlow(benchmark::State &state)
{
    const int pages = BenchSupport::smokeRun() ? 2 : 10;
    FlowPage page(pages, 3);
    LayoutManager *flow = page.doc->multitextLayoutManager();
    TextStorage *text = page.doc->multitextStorage();
    const QList<TextContainer *> containers = flow->textContainers();
    flow->ensureLayoutForTextContainer(containers.constLast());
    TextContainer *middle = containers.at(containers.size() / 2);
    const qint64 at = flow->characterRangeForGlyphRange(flow->glyphRangeForTextContainer(middle)).location + 3;
    bool typed = false;
    for (auto _ : state) {
        // A letter typed, then taken away again on the next key: the text's length stays put.
        if (typed)
            text->replaceCharactersInRange(TextRange{at, 1}, QString());
        else
            text->replaceCharactersInRange(TextRange{at, 0}, QStringLiteral("x"));
        typed = !typed;
        flow->ensureLayoutForTextContainer(containers.constLast());
        benchmark::DoNotOptimize(flow->glyphRangeForTextContainer(containers.constLast()));
    }
    // The CSV form wants the same counters on every line.
    state.counters["boxes"] = double(containers.size());
    state.counters["pages"] = pages;
    // How far the last key's layout reached: the first and the last box laid out again.
    const LayoutManager::LayoutPass pass = flow->lastLayoutPass();
    state.counters["from"] = pass.firstContainer;
    state.counters["to"] = pass.lastContainer;
}
BENCHMARK(BM_KeyInTheMiddleOfAFlow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AddAndRemoveAPage(benchmark::State &state)
{
    const int pages = BenchSupport::smokeRun() ? 5 : 50;
    FlowPage page(pages, 2);
    for (auto _ : state) {
        page.edit->addPage();
        page.edit->multitextRemovePageAtIndex(-1);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["boxes"] = double(page.doc->multitextLayoutManager()->textContainers().size());
    state.counters["pages"] = page.doc->numPages();
}
BENCHMARK(BM_AddAndRemoveAPage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
