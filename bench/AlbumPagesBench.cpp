// One long album as the main window controller works on it, without a window: selecting it (its page
// list repaired against its folder, its thumbnails read) and a page duplicated and deleted again in
// it (the page list and grid rebuilt around the change). Albums of 125 and 500 pages (5 and 10 in a
// smoke run), every page with its stored thumbnail; each case reports the pages of the album per second.
#include "ASWindowController.h"
#include "PageBenchSupport.h"
#include "PropertyList.h"
#include "RunLoop.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

int SmallAlbum = 125;
int LargeAlbum = 500;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray thumbnailJpeg(int page)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((page * 11) % 360, 160, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70);
    return bytes;
}

bool writeAlbum(const QString &name, int pages, QVariantList &albumPaths, QVariantList &albumNames)
{
    const QString folder = ASAlbumLibraryController::scrapbooksPath() + QLatin1Char('/') + name;
    const QByteArray contents = PropertyList::writeOldStyle(QVariantMap{
        {QStringLiteral("DimensionInfo"), QVariantMap{{QStringLiteral("pageWidth"), QStringLiteral("864")},
                                                      {QStringLiteral("pageHeight"), QStringLiteral("864")},
                                                      {QStringLiteral("isPageSpread"), QStringLiteral("NO")}}},
        {QStringLiteral("DocumentVersion"), QStringLiteral("5301")}});
    QVariantList paths, names, spreads;
    for (int p = 0; p < pages; ++p) {
        const QString page = folder + QStringLiteral("/Page %1.albumora").arg(p + 1);
        if (!QDir().mkpath(page) || !writeBytes(page + QStringLiteral("/Contents.zemrad"), contents)
            || !writeBytes(page + QStringLiteral("/Preview120.jpg"), thumbnailJpeg(p)))
            return false;
        paths.append(page);
        names.append(QStringLiteral("Page %1").arg(p + 1));
        spreads.append(false);
    }
    albumPaths.append(folder);
    albumNames.append(name);
    return PropertyList::writeXmlFile(folder + QLatin1Char('/') + name + QStringLiteral(".albumoraad"),
                                      QVariantMap{{QStringLiteral("PagePaths"), paths},
                                                  {QStringLiteral("PageNames"), names},
                                                  {QStringLiteral("PageSpreads"), spreads},
                                                  {QStringLiteral("SelectedPageIndex"), qint64(0)},
                                                  {QStringLiteral("PageWidth"), 864.0},
                                                  {QStringLiteral("PageHeight"), 864.0}});
}

// Row 0 a one-page album, row 1 the small album, row 2 the large one.
int writeLibrary()
{
    QDir(ASAlbumLibraryController::scrapbooksPath()).removeRecursively();
    QVariantList albumPaths, albumNames;
    if (!writeAlbum(QStringLiteral("One"), 1, albumPaths, albumNames)
        || !writeAlbum(QStringLiteral("Small"), SmallAlbum, albumPaths, albumNames)
        || !writeAlbum(QStringLiteral("Large"), LargeAlbum, albumPaths, albumNames))
        return 1;
    return PropertyList::writeXmlFile(ASAlbumLibraryController::libraryFilePath(),
                                      QVariantMap{{QStringLiteral("AlbumPaths"), albumPaths},
                                                  {QStringLiteral("AlbumNames"), albumNames},
                                                  {QStringLiteral("SelectedAlbumIndex"), qint64(0)}})
               ? 0
               : 1;
}

class NoProgress : public ASAlbumLibraryController::Progress
{
public:
    void setMessage(const QString &) override {}
    void setValue(double) override {}
    void setIndeterminate(bool) override {}
    void end() override {}
};

// The album of that row selected, once an iteration (the one-page album in between, not timed).
void BM_SelectAlbum(benchmark::State &state)
{
    const int row = int(state.range(0));
    ASWindowController controller;
    controller.library().loadLibrary();
    qint64 pages = 0;
    for (auto _ : state) {
        controller.library().setSelectedAlbumRows({row});
        pages += controller.library().pageNamesArray().size();
        state.PauseTiming();
        controller.library().setSelectedAlbumRows({0});
        RunLoop::cancelPreviousPerformRequests(&controller);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(pages);
}
BENCHMARK(BM_SelectAlbum)->ArgName("row")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The album's first page duplicated and the copy deleted again, once an iteration.
void BM_DuplicateAndDeletePage(benchmark::State &state)
{
    const int row = int(state.range(0));
    ASWindowController controller;
    controller.library().setProgressMaker([](const QString &, double, QWidget *) { return std::make_unique<NoProgress>(); });
    controller.library().loadLibrary();
    controller.library().setSelectedAlbumRows({row});
    const int first = int(controller.library().pageNamesArray().indexOf(QStringLiteral("Page 1")));
    qint64 pages = 0;
    for (auto _ : state) {
        controller.library().setSelectedPageIndexes({first});
        controller.library().duplicateSelectedPages();
        controller.library().deletePageAlertDidEnd(1, {first + 1});
        pages += controller.library().pageNamesArray().size();
        RunLoop::cancelPreviousPerformRequests(&controller);
    }
    if (controller.library().pageNamesArray().size() != (row == 1 ? SmallAlbum : LargeAlbum) + 1)  // the leading cell
        state.SkipWithError("the album did not keep its pages");
    state.SetItemsProcessed(pages);
}
BENCHMARK(BM_DuplicateAndDeletePage)->ArgName("row")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun()) {
        SmallAlbum = 5;
        LargeAlbum = 10;
    }
    const BenchSupport::DataFolder data;
    // The library goes into a home of its own inside the data folder, never the real one.
    const QString home = data.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    return BenchSupport::runWithApplication<QApplication>(argc, argv, [] { return writeLibrary(); });
}
