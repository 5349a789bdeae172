// The text drawer with 500 saved text boxes (20 in a smoke run) in a column of 211 by 600 points:
// one case opens the drawer (every record read, every row measured) and draws its first screen, one
// reloads the list and draws it again (what a drop costs), and one scrolls it by one step and draws
// the screen, as each frame of a scroll does. Reloads and scroll frames should stay well under 50 ms.
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASTextArea.h"
#include "ASTextDrawerController.h"
#include "ASTextDrawerStore.h"
#include "ASTextDrawerTableView.h"
#include "ObjectStore.h"
#include "PageBenchSupport.h"
#include "TextAttributes.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

int Rows = 500;
QString SupportFolder;

int writeLibrary()
{
    QDir().mkpath(SupportFolder);
    ASApplicationContext::current().ASApplicationSupportPath = SupportFolder;
    ObjectStore::removeFiles(ASTextDrawerStore::libraryPath());
    ObjectStore store;
    if (!store.open(ASTextDrawerStore::libraryPath(), ASTextDrawerStore::schema()).ok())
        return 1;
    const QStringList families{QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif"),
                               QStringLiteral("DejaVu Sans")};
    for (int i = 0; i < Rows; ++i) {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(0, 0, 300, 50));
        box->setContents(AttributedString(
            QStringLiteral("Saved caption number %1, long enough to be cut").arg(i),
            {{TextAttributes::Font, TextAttributes::makeFont(families.at(i % 3), 12 + (i % 7) * 6)},
             {TextAttributes::Color, QColor::fromHsv(i * 7 % 360, 200, 160)}}));
        const RecordPtr record = store.insert(ASTextDrawerStore::EntityName);
        record->setValue(ASTextDrawerStore::IndexKey, qint64(i));
        record->setValue(ASTextDrawerStore::TextDataKey, ASDocument::dataForGraphics(GraphicList{box}));
    }
    return store.save().ok() ? 0 : 1;
}

struct Drawer {
    QWidget column;
    ASTextDrawerController *drawer = nullptr;
    Drawer()
    {
        ASApplicationContext::current().ASApplicationSupportPath = SupportFolder;
        column.resize(211, 600);
        drawer = ASTextDrawerController::showInDrawerColumn(&column, true, nullptr, 1.0);
        column.show();
    }
};

void BM_OpenAndDrawFirstScreen(benchmark::State &state)
{
    for (auto _ : state) {
        Drawer d;
        benchmark::DoNotOptimize(d.drawer->tableView()->viewport()->grab());
    }
    state.counters["rows"] = Rows;
}
BENCHMARK(BM_OpenAndDrawFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReloadAndDrawFirstScreen(benchmark::State &state)
{
    Drawer d;
    for (auto _ : state) {
        d.drawer->loadObjects();
        d.drawer->reloadTable();
        benchmark::DoNotOptimize(d.drawer->tableView()->viewport()->grab());
    }
    if (d.drawer->numberOfRows() != Rows)
        state.SkipWithError("the list did not load whole");
    state.counters["rows"] = Rows;
}
BENCHMARK(BM_ReloadAndDrawFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollOneStepAndDraw(benchmark::State &state)
{
    Drawer d;
    QScrollBar *bar = d.drawer->tableView()->verticalScrollBar();
    int value = 0;
    for (auto _ : state) {
        value = value + 40 > bar->maximum() ? 0 : value + 40;
        bar->setValue(value);
        benchmark::DoNotOptimize(d.drawer->tableView()->viewport()->grab());
    }
    state.counters["rows"] = Rows;
}
BENCHMARK(BM_ScrollOneStepAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun())
        Rows = 20;
    const BenchSupport::DataFolder data;
    SupportFolder = data.filePath(QStringLiteral("support"));
    // No shipped library is copied in: the list is the generated one alone.
    ASAppController::setBundleResourceFolder(data.filePath(QStringLiteral("none")));
    return BenchSupport::runWithApplication<QApplication>(argc, argv, [] { return writeLibrary(); });
}
