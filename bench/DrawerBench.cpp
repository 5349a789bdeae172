// The graphics drawer's photo browser on a large photo folder: how long from opening the folder until
// the first screenful of thumbnails shows, and how long the main thread is held by the opening
// itself (the rest of the decoding runs on the browser's pool while the window stays responsive).
//
// The folder holds Photos copies of one 1600 x 1200 JPEG (2,000 in a real run, 40 in the smoke run).
#include "ASClipArtController.h"
#include "ASFolderImageBrowser.h"
#include "BenchSupport.h"
#include "PageBenchSupport.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {

int Photos = 2000;
constexpr int FirstScreenful = 24;
QString PhotoFolder;

int writePhotos()
{
    QDir().mkpath(PhotoFolder);
    const QString first = PhotoFolder + QStringLiteral("/photo-0000.jpg");
    if (!QFile::exists(first) && !BenchSupport::testPhoto(1600, 1200).save(first, "JPEG", 85))
        return 1;
    for (int i = 1; i < Photos; ++i) {
        const QString path = PhotoFolder + QStringLiteral("/photo-%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::exists(path) && !QFile::copy(first, path))
            return 1;
    }
    UserDefaults::standardUserDefaults().setString(PhotoFolder, ASFolderImageBrowser::PhotosFolderKey);
    return 0;
}

void BM_FirstThumbnailsOfALargePhotoFolder(benchmark::State &state)
{
    double heldMs = 0;
    for (auto _ : state) {
        ASClipArtController browser(ASFolderImageBrowser::PhotosType);
        int ready = 0;
        QObject::connect(&browser, &ASFolderImageBrowser::thumbnailReady, [&ready](int) { ++ready; });
        QElapsedTimer held;
        held.start();
        browser.cleanupAfterLoading();
        browser.tableViewSelectionDidChange(nullptr);
        heldMs += double(held.nsecsElapsed()) / 1e6;
        const int wanted = std::min(FirstScreenful, Photos);
        while (ready < wanted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        benchmark::DoNotOptimize(browser.shownFiles().size());
        // The rest is not part of the figure: the pool is stopped as the browser goes.
        state.ResumeTiming();
    }
    state.counters["main thread held (ms)"] = heldMs / double(state.iterations());
    state.counters["photos"] = Photos;
}
BENCHMARK(BM_FirstThumbnailsOfALargePhotoFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<2000>);

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun())
        Photos = 40;
    const BenchSupport::DataFolder data;
    // Preferences and pictures in a home of its own inside the data folder, never the real one.
    const QString home = data.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    PhotoFolder = home + QStringLiteral("/Photos");
    return BenchSupport::runWithApplication<QApplication>(argc, argv, [] { return writePhotos(); });
}
