// The graphics drawer's photo browser on a large photo folder: how long from opening the folder until
// the first screenful of thumbnails shows, how long the main thread is held by the opening itself,
// and the longest time the event loop could not run until then and for half a second after, while
// the rest of the folder's thumbnails come in (the decoding runs on the browser's pool). The first
// case is the browser alone; the second opens the drawer itself on Photos, shown, as a restart with
// Photos chosen does.
//
// The folder holds Photos copies of one 1600 x 1200 JPEG (2,000 in a real run, 40 in the smoke run).
#include "ASApplicationContext.h"
#include "ASClipArtController.h"
#include "ASDrawerController.h"
#include "ASFolderImageBrowser.h"
#include "BenchSupport.h"
#include "PageBenchSupport.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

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

// The figures of the openings measured so far, averaged over the iterations.
struct Figures {
    double heldMs = 0, stallMs = 0, worstStallMs = 0;
    int openings = 0;

    void report(benchmark::State &state) const
    {
        const double n = std::max(1, openings);
        state.counters["main thread held (ms)"] = heldMs / n;
        // The longest time of each opening, on average, and the worst of them (a loaded machine may
        // keep the main thread off its core now and then).
        state.counters["longest stall (ms)"] = stallMs / n;
        state.counters["worst stall (ms)"] = worstStallMs;
        state.counters["photos"] = Photos;
    }
};

// From an opening that held the main thread since clock started: runs the event loop until the first
// screenful of thumbnails is in (the iteration's time), then on for half a second while the rest come
// in. A timer of no delay fires at every pass of the event loop, so the longest gap between two
// firings (or the opening itself) is the longest the window could not have answered the user.
void waitForFirstScreenful(const ASFolderImageBrowser &photos, const QElapsedTimer &clock, benchmark::State &state,
                           Figures &figures)
{
    const double held = double(clock.nsecsElapsed()) / 1e6;
    const int wanted = std::min<int>(FirstScreenful, int(photos.shownFiles().size()));
    auto firstScreenfulIn = [&] {
        for (int row = 0; row < wanted; ++row)
            if (photos.isThumbnailPending(row))
                return false;
        return true;
    };
    qint64 last = clock.nsecsElapsed(), longest = last;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start(0);
    while (!firstScreenfulIn())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    const qint64 settled = clock.nsecsElapsed() + (BenchSupport::smokeRun() ? 0 : 500'000'000);
    while (clock.nsecsElapsed() < settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    beat.stop();
    figures.heldMs += held;
    figures.stallMs += double(longest) / 1e6;
    figures.worstStallMs = std::max(figures.worstStallMs, double(longest) / 1e6);
    ++figures.openings;
}

void BM_FirstThumbnailsOfALargePhotoFolder(benchmark::State &state)
{
    Figures figures;
    for (auto _ : state) {
        ASClipArtController browser(ASFolderImageBrowser::PhotosType);
        QElapsedTimer clock;
        clock.start();
        browser.cleanupAfterLoading();
        browser.tableViewSelectionDidChange(nullptr);
        waitForFirstScreenful(browser, clock, state, figures);
        // The rest of the folder is not part of the figure: the pool stops as the browser goes.
    }
    figures.report(state);
}
BENCHMARK(BM_FirstThumbnailsOfALargePhotoFolder)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(BenchSupport::atLeast<2000>);

void BM_DrawerOpenedOnPhotosShowsItsFirstThumbnails(benchmark::State &state)
{
    ASApplicationContext::Scope scope;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(PhotoFolder, ASFolderImageBrowser::PhotosFolderKey);
    defaults.setInteger(ASDrawerController::PhotosMode, ASDrawerController::SelectionKey);
    // Once before the timing: the process's first window loads its fonts, style and picture plugins,
    // which the program has done long before its drawer opens.
    {
        QWidget column;
        ASDrawerController warmUp;
        warmUp.placeInView(&column);
        column.show();
        QCoreApplication::processEvents();
    }
    Figures figures;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QWidget column;
        column.resize(211, 700);
        auto drawer = std::make_unique<ASDrawerController>();
        drawer->placeInView(&column);
        column.show();
        const ASClipArtController *photos = drawer->photoController();
        if (!photos || drawer->mode() != ASDrawerController::PhotosMode) {
            state.SkipWithError("the drawer did not open on Photos");
            break;
        }
        waitForFirstScreenful(*photos, clock, state, figures);
        drawer.reset();
    }
    figures.report(state);
}
BENCHMARK(BM_DrawerOpenedOnPhotosShowsItsFirstThumbnails)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(BenchSupport::atLeast<3000>);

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
