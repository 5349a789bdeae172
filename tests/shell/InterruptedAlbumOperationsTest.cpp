// Album operations cut short: a child process runs the operation and is killed at a chosen step, and
// the next load must find the library whole (no half-copied album, no album of pages of two sizes).
// And the operations' progress sheet, which must not let deferred work run between their steps.
#include "AlbumOpsSupport.h"

#include "ASPackageWriter.h"

#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <functional>

namespace {

using namespace albumops;

// The child of a fork has only the thread that forked: work that would go to the thread pool (whose
// threads stayed behind in the parent) is done on this one.
void onlyThisThread()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

// Runs the operation in a child process that is killed (SIGKILL, as a user or the system ends a
// program) at its step'th step whose name begins with `prefix`; the parent goes on with the disk as
// the killed child left it.
void killAtStep(const QString &prefix, int step, const std::function<void()> &operation)
{
    EXPECT_EXIT(
        {
            onlyThisThread();
            int seen = 0;
            ASAlbumLibraryController::setStepObserverForTesting([&seen, prefix, step](const QString &name) {
                if (name.startsWith(prefix) && ++seen == step)
                    std::raise(SIGKILL);
            });
            operation();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
}

// The same, killed at the step'th write step of any page package.
void killAtPackageStep(int step, const std::function<void()> &operation)
{
    EXPECT_EXIT(
        {
            onlyThisThread();
            int seen = 0;
            ASPackageWriter::setFaultInjectorForTesting([&seen, step](const QString &) {
                if (++seen == step)
                    std::raise(SIGKILL);
                return true;
            });
            operation();
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
}

QStringList names(const OpsController &c)
{
    return c.library().pageNamesArray();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class InterruptedAlbumOperationsTest : public AlbumOpsTest
{
protected:
    void SetUp() override
    {
        AlbumOpsTest::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast");
    }
    void TearDown() override
    {
        ASAlbumLibraryController::setStepObserverForTesting({});
        AlbumOpsTest::TearDown();
    }
};

TEST_F(InterruptedAlbumOperationsTest, ADuplicationKilledHalfWayLeavesNoHalfAlbum)
{
    writeAlbum("Trip", {{"A"}, {"B"}, {"C"}});
    writeLibraryOf({"Trip"});
    // The copy steps of one whole duplication, counted on a copy that is then taken away again.
    int steps = 0;
    {
        OpsController &wc = load();
        ASAlbumLibraryController::setStepObserverForTesting([&steps](const QString &step) {
            steps += step.startsWith(QLatin1String("copy ")) ? 1 : 0;
        });
        wc.library().duplicateSelectedAlbums();
        ASAlbumLibraryController::setStepObserverForTesting({});
        ASSERT_EQ(wc.library().albumPathsArray().size(), 2);
        ASSERT_TRUE(QDir(wc.library().albumPathsArray().at(1)).removeRecursively());
        controller.reset();
    }
    ASSERT_GT(steps, 6);
    for (int step : {1, steps / 2, steps}) {
        SCOPED_TRACE(step);
        writeLibraryOf({"Trip"});
        {
            OpsController &wc = load();
            killAtStep(QStringLiteral("copy "), step, [&wc] { wc.library().duplicateSelectedAlbums(); });
            controller.reset();
        }
        OpsController &again = load();
        EXPECT_EQ(again.library().albumNamesArray(), QStringList{"Trip"});
        EXPECT_EQ(names(again), QStringList({"A", "B", "C"}));
        // What the killed copy left is cleared by the load.
        EXPECT_EQ(entriesOf(scrapbooks()), QStringList({"Library.xml", "Trip"}));
        controller.reset();
    }
}

TEST_F(InterruptedAlbumOperationsTest, APageDuplicationKilledHalfWayAddsNoPage)
{
    const QString folder = writeAlbum("Trip", {{"A"}, {"B"}});
    writeLibraryOf({"Trip"});
    {
        OpsController &wc = load();
        wc.library().setSelectedPageIndexes({0, 1});
        killAtStep(QStringLiteral("copy "), 3, [&wc] { wc.library().duplicateSelectedPages(); });
        controller.reset();
    }
    OpsController &again = load();
    EXPECT_EQ(names(again), QStringList({"A", "B"}));
    EXPECT_EQ(entriesOf(folder), QStringList({"A.albumora", "B.albumora", "Trip.albumoraad"}));
}

// A size change killed before a page, before the album's dictionary, or inside a page's own save:
// the next load finishes it, so every page and the album have the new size.
TEST_F(InterruptedAlbumOperationsTest, ASizeChangeKilledHalfWayIsFinishedWhenTheAlbumLoads)
{
    const struct Case {
        const char *label;
        const char *step;  // a step of the operation, or empty for a step of a page's save
        int at;
    } cases[] = {
        {"before the second page", "resize B.albumora", 1},
        {"before the album's dictionary", "album dictionary", 1},
        {"inside a page's save", "", 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(scrapbooks()).removeRecursively();
        QDir().mkpath(scrapbooks());
        // Small pages: their previews are scaled on this thread alone, as the forked child needs.
        const QString folder = writeAlbum("Trip", {{"A"}, {"B", true}, {"C"}}, QSizeF(100, 100));
        writeLibraryOf({"Trip"});
        {
            OpsController &wc = load();
            const auto change = [&wc] { wc.library().changeAlbumSizeToSize(QSizeF(60, 90), false, 0); };
            if (*c.step)
                killAtStep(QString::fromLatin1(c.step), c.at, change);
            else
                killAtPackageStep(c.at, change);
            controller.reset();
        }
        ASSERT_TRUE(QFileInfo::exists(folder + "/" + ASAlbumLibraryController::AlbumSizeChangeFile));
        OpsController &again = load();
        EXPECT_EQ(again.library().albumPageSize(), QSizeF(60, 90));
        EXPECT_EQ(names(again), QStringList({"A", "B", "C"}));
        for (const auto &[page, width] : {std::pair{"A", 60.0}, std::pair{"B", 120.0}, std::pair{"C", 60.0}}) {
            const std::optional<QVariantMap> info =
                ASAlbumLibraryController::dimensionInfoForFileAtPath(folder + "/" + page + ".albumora");
            ASSERT_TRUE(info) << page;
            EXPECT_EQ(PagePackageFormat::storedPageSide(info->value("pageWidth")), width) << page;
            EXPECT_EQ(PagePackageFormat::storedPageSide(info->value("pageHeight")), 90.0) << page;
        }
        EXPECT_EQ(readDict(folder).value("PageWidth").toDouble(), 60.0);
        EXPECT_EQ(readDict(folder).value("PageHeight").toDouble(), 90.0);
        EXPECT_EQ(entriesOf(folder), QStringList({"A.albumora", "B.albumora", "C.albumora", "Trip.albumoraad"}));
        controller.reset();
    }
}

// The progress sheet of an operation paints itself between the steps: work queued while the operation
// runs (a page to open a moment later, the sheet after files were added) waits until it is over.
TEST_F(InterruptedAlbumOperationsTest, NoDeferredWorkRunsBetweenTheStepsOfAnOperation)
{
    const struct Case {
        const char *label;
        const char *step;
        std::function<void(OpsController &)> run;
    } cases[] = {
        {"duplicating albums", "copy ", [](OpsController &wc) {
             wc.library().setSelectedAlbumRows({0, 1});
             wc.library().duplicateSelectedAlbums();
         }},
        {"duplicating pages", "copy ", [](OpsController &wc) {
             wc.library().setSelectedPageIndexes({0, 1, 2});
             wc.library().duplicateSelectedPages();
         }},
        {"changing the album size", "resize ",
         [](OpsController &wc) { wc.library().changeAlbumSizeToSize(QSizeF(60, 90), false, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(scrapbooks()).removeRecursively();
        QDir().mkpath(scrapbooks());
        writeAlbum("Trip", {{"A"}, {"B"}, {"C"}}, QSizeF(100, 100));
        writeAlbum("Zoo", {{"D"}}, QSizeF(100, 100));
        writeLibraryOf({"Trip", "Zoo"});
        OpsController &wc = load();
        wc.library().setProgressMaker({});  // the program's own sheet
        QObject context;
        bool queued = false;
        bool ran = false;
        const QString prefix = QString::fromLatin1(c.step);
        ASAlbumLibraryController::setStepObserverForTesting([&](const QString &step) {
            if (queued || !step.startsWith(prefix))
                return;
            queued = true;
            QMetaObject::invokeMethod(&context, [&ran] { ran = true; }, Qt::QueuedConnection);
            QTimer::singleShot(0, &context, [&ran] { ran = true; });
        });
        c.run(wc);
        ASAlbumLibraryController::setStepObserverForTesting({});
        ASSERT_TRUE(queued);
        EXPECT_FALSE(ran);
        eventloop::runPendingEvents();
        EXPECT_TRUE(ran);
        controller.reset();
    }
}

}  // namespace
