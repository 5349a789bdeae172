// The Favorites store with one category of 1,000 items (20 in a smoke run): half copied pictures,
// half graphics, each with its thumbnail. One case opens the store and loads the category (every
// record read, every thumbnail decoded), as the first showing of the drawer does; one loads it again
// on the open store, as every command's refresh does; one rebuilds the graphics of one item, as a
// double-click or a drag does. Each should stay well under 50 ms.
//
// The drawer on the same category: the library controller made and shown in a drawer-sized host
// (store opened, items listed, grid laid out, first frame drawn), one frame of scrolling by a row
// (the cells that come into view decode their thumbnails; the slowest frame is reported), and the
// refresh that follows every command (items listed again, rows and cells set).
#include "ASApplicationContext.h"
#include "ASLibraryController.h"
#include "ASLibraryMatrix.h"
#include "ASLibraryModel.h"
#include "ASRectangle.h"
#include "FavoritesLibraryStore.h"
#include "PageBenchSupport.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

int Items = 1000;
QString SupportFolder;
QString FilesFolder;

void useFolders()
{
    ASApplicationContext::current().ASApplicationSupportPath = SupportFolder;
    ASApplicationContext::current().ASTemporaryFilesPath = FilesFolder + QStringLiteral("/tmp/");
}

int writeLibrary()
{
    // A data folder kept from an earlier run starts afresh: the category must hold exactly Items.
    QDir(SupportFolder).removeRecursively();
    QDir().mkpath(SupportFolder);
    QDir().mkpath(FilesFolder);
    useFolders();
    FavoritesLibraryStore store;
    const RecordPtr category = ASLibraryStore::categoriesOfCollection(store.loadCollections().value(0)).value(0);
    if (!category)
        return 1;
    QStringList pictures;
    for (int i = 0; i < Items / 2; ++i) {
        QImage image(160 + i % 40, 100 + i % 30, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(i * 7 % 360, 180, 200));
        const QString path = FilesFolder + QStringLiteral("/picture%1.png").arg(i);
        if (!image.save(path))
            return 1;
        pictures << path;
    }
    store.addImageFiles(pictures, category, true, 0);
    GraphicList shapes;
    for (int i = 0; i < Items - Items / 2; ++i) {
        auto square = std::make_shared<ASRectangle>();
        square->setBounds(QRectF(0, 0, 80 + i % 50, 60 + i % 40));
        square->setFillColor(QColor::fromHsv(i * 11 % 360, 200, 180));
        square->setFillType(1);
        shapes << square;
    }
    store.addGraphics(shapes, category, false, Items / 2, 1.0);
    return store.saveChanges() ? 0 : 1;
}

RecordPtr onlyCategory(ASLibraryStore &store)
{
    return ASLibraryStore::categoriesOfCollection(store.loadCollections().value(0)).value(0);
}

void BM_OpenAndLoadCategory(benchmark::State &state)
{
    useFolders();
    qsizetype loaded = 0;
    for (auto _ : state) {
        FavoritesLibraryStore store;
        loaded = store.loadObjects(onlyCategory(store)).objects.size();
        benchmark::DoNotOptimize(loaded);
    }
    if (loaded != Items)
        state.SkipWithError("the category did not load whole");
    state.counters["items"] = Items;
}
BENCHMARK(BM_OpenAndLoadCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadCategoryAgain(benchmark::State &state)
{
    useFolders();
    FavoritesLibraryStore store;
    const RecordPtr category = onlyCategory(store);
    qsizetype loaded = 0;
    for (auto _ : state) {
        loaded = store.loadObjects(category).objects.size();
        benchmark::DoNotOptimize(loaded);
    }
    if (loaded != Items)
        state.SkipWithError("the category did not load whole");
    state.counters["items"] = Items;
}
BENCHMARK(BM_LoadCategoryAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildOneItem(benchmark::State &state)
{
    useFolders();
    FavoritesLibraryStore store;
    const QList<RecordPtr> objects = store.loadObjects(onlyCategory(store)).objects;
    qsizetype i = 0;
    for (auto _ : state) {
        // Alternately a copied picture (a temporary file written and read) and a shape.
        const GraphicList graphics = store.graphicsForObject(objects.at(i % objects.size()), QSizeF(612, 792));
        benchmark::DoNotOptimize(graphics);
        i += Items / 2 + 1;
    }
}
BENCHMARK(BM_RebuildOneItem)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Favorites drawer as the column shows it: 300 by 700 points.
struct ShownLibrary {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    std::unique_ptr<ASLibraryController> library;
    ShownLibrary()
    {
        host->resize(300, 700);
        library = std::make_unique<ASLibraryController>(std::make_unique<FavoritesLibraryStore>());
        library->initWithNibNamed(QStringLiteral("Favorites"));
        library->mainView()->setParent(host.get());
        library->mainView()->setGeometry(host->rect());
        host->show();
        QApplication::processEvents();
        library->drawerResized();
    }
    QImage frame() const
    {
        QWidget *viewport = library->matrixScrollView()->viewport();
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        viewport->render(&image);
        return image;
    }
};

void BM_ShowDrawer(benchmark::State &state)
{
    useFolders();
    int shown = 0;
    for (auto _ : state) {
        ShownLibrary drawer;
        const QImage first = drawer.frame();
        benchmark::DoNotOptimize(first);
        shown = drawer.library->graphicCount();
    }
    if (shown != Items)
        state.SkipWithError("the category did not show whole");
    state.counters["items"] = Items;
}
BENCHMARK(BM_ShowDrawer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollOneRow(benchmark::State &state)
{
    useFolders();
    ShownLibrary drawer;
    QScrollBar *bar = drawer.library->matrixScrollView()->verticalScrollBar();
    const int row = int(drawer.library->libraryMatrix()->cellSize().height());
    double slowest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Down a row at a time to the end, then from the top again: each row's thumbnails are
        // decoded the first time the row shows.
        bar->setValue(bar->value() + row > bar->maximum() ? 0 : bar->value() + row);
        const QImage shown = drawer.frame();
        benchmark::DoNotOptimize(shown);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // A label, not a counter: the CSV form takes only the counters the program's first case has.
    state.SetLabel(QStringLiteral("slowest frame %1 ms, %2 rows")
                       .arg(slowest, 0, 'f', 1)
                       .arg(drawer.library->libraryMatrix()->numberOfRows())
                       .toStdString());
    state.counters["items"] = Items;
}
BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefreshAfterCommand(benchmark::State &state)
{
    useFolders();
    ShownLibrary drawer;
    for (auto _ : state) {
        drawer.library->loadObjects();
        drawer.library->adjustNumCellsInMatrix(false);
        drawer.library->populateMatrixCells();
        const QImage shown = drawer.frame();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["items"] = Items;
}
BENCHMARK(BM_RefreshAfterCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun())
        Items = 20;
    const BenchSupport::DataFolder data;
    SupportFolder = data.filePath(QStringLiteral("support"));
    FilesFolder = data.filePath(QStringLiteral("files"));
    return BenchSupport::runWithApplication<QApplication>(argc, argv, [] { return writeLibrary(); });
}
