// The album library as the main window controller loads it, without a window: a library of 50
// albums of 100 pages each (3 of 5 in a smoke run), every page with its stored thumbnail. One case
// loads the library (the index, every album folder checked, the selected album's page list repaired
// against its folder and its thumbnails read); the other switches between two albums, each switch
// loading the whole page list of the album chosen. Both report the pages loaded per second.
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

int Albums = 50;
int PagesPerAlbum = 100;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray thumbnailJpeg(int album, int page)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((album * 37 + page * 11) % 360, 160, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70);
    return bytes;
}

// The library in the Scrapbooks folder of the current home: album folders, page packages whose
// contents carry their DimensionInfo, thumbnails, album dictionaries and "Library.xml".
int writeLibrary()
{
    const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
    QDir(scrapbooks).removeRecursively();
    QVariantList albumPaths, albumNames;
    const QByteArray contents = PropertyList::writeOldStyle(QVariantMap{
        {QStringLiteral("DimensionInfo"), QVariantMap{{QStringLiteral("pageWidth"), QStringLiteral("864")},
                                                      {QStringLiteral("pageHeight"), QStringLiteral("864")},
                                                      {QStringLiteral("isPageSpread"), QStringLiteral("NO")}}},
        {QStringLiteral("DocumentVersion"), QStringLiteral("5301")}});
    for (int a = 0; a < Albums; ++a) {
        const QString name = QStringLiteral("Album %1").arg(a + 1);
        const QString folder = scrapbooks + QLatin1Char('/') + name;
        QVariantList paths, names, spreads;
        for (int p = 0; p < PagesPerAlbum; ++p) {
            const QString page = folder + QStringLiteral("/Page %1.albumora").arg(p + 1);
            if (!QDir().mkpath(page) || !writeBytes(page + QStringLiteral("/Contents.zemrad"), contents)
                || !writeBytes(page + QStringLiteral("/Preview120.jpg"), thumbnailJpeg(a, p)))
                return 1;
            paths.append(page);
            names.append(QStringLiteral("Page %1").arg(p + 1));
            spreads.append(false);
        }
        if (!PropertyList::writeXmlFile(folder + QLatin1Char('/') + name + QStringLiteral(".albumoraad"),
                                        QVariantMap{{QStringLiteral("PagePaths"), paths},
                                                    {QStringLiteral("PageNames"), names},
                                                    {QStringLiteral("PageSpreads"), spreads},
                                                    {QStringLiteral("SelectedPageIndex"), qint64(0)},
                                                    {QStringLiteral("PageWidth"), 864.0},
                                                    {QStringLiteral("PageHeight"), 864.0}}))
            return 1;
        albumPaths.append(folder);
        albumNames.append(name);
    }
    return PropertyList::writeXmlFile(ASAlbumLibraryController::libraryFilePath(),
                                      QVariantMap{{QStringLiteral("AlbumPaths"), albumPaths},
                                                  {QStringLiteral("AlbumNames"), albumNames},
                                                  {QStringLiteral("SelectedAlbumIndex"), qint64(0)}})
               ? 0
               : 1;
}

void BM_LoadLibrary(benchmark::State &state)
{
    qint64 pages = 0;
    for (auto _ : state) {
        ASWindowController controller;
        controller.library().loadLibrary();
        pages += controller.library().pageNamesArray().size();
        if (controller.library().albumNamesArray().size() != Albums) {
            state.SkipWithError("the library did not load whole");
            break;
        }
        // The page the load would open a moment later is not part of it.
        RunLoop::cancelPreviousPerformRequests(&controller);
    }
    state.SetItemsProcessed(pages);
    state.counters["albums"] = Albums;
}
BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchBetweenTwoAlbums(benchmark::State &state)
{
    ASWindowController controller;
    controller.library().loadLibrary();
    qint64 pages = 0;
    for (auto _ : state) {
        for (int row : {1, 0}) {
            controller.library().setSelectedAlbumRows({row});
            pages += controller.library().pageNamesArray().size();
        }
        RunLoop::cancelPreviousPerformRequests(&controller);
    }
    state.SetItemsProcessed(pages);
    state.counters["albums"] = Albums;
}
BENCHMARK(BM_SwitchBetweenTwoAlbums)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun()) {
        Albums = 3;
        PagesPerAlbum = 5;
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
