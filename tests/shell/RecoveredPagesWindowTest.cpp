// The program started after an abnormal end, in its real window: the auto-recover copies left in
// the album's folder of the temporary files bring the AutoRecover question, and the copy that reads
// as a page comes back once, beside its page; a damaged one does not.
#include "Alert.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"

#include <QDir>
#include <QFile>

namespace {

class RecoveredPagesWindowTest : public RealWindowTest
{
protected:
    void writeLibrary() override
    {
        RealWindowTest::writeLibrary();
        const QString summer = ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Summer Holiday");
        const QString copies = appContext().ASTemporaryFilesPath + QStringLiteral("/Summer Holiday");
        ASSERT_TRUE(QDir().mkpath(copies));
        for (const char *page : {"Beach", "Harbour"})
            ASSERT_TRUE(ASAlbumLibraryController::copyItemAtPath(summer + "/" + page + ".albumora",
                                                                 copies + "/" + page + ".albumora"));
        QFile damaged(copies + QStringLiteral("/Harbour.albumora/Contents.zemrad"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{ GraphicsList = (");
    }
};

TEST_F(RecoveredPagesWindowTest, TheCopyThatReadsComesBackOnceAndTheDamagedOneDoesNot)
{
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton);  // Open Files
    start();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Open AutoRecover files?"));
    launch();
    ASSERT_TRUE(runEventsUntil([&alerts] { return alerts.shown().size() == 2; }));
    EXPECT_EQ(alerts.shown().at(1).messageText, QStringLiteral("Albumora wasn't properly shut down the last time it was run."));
    EXPECT_EQ(fixture::gridPageNames(controller(), window()->pageTable), QStringList({"Beach", "Beach (recovered)", "Harbour"}));
    EXPECT_TRUE(QDir(appContext().ASTemporaryFilesPath)
                    .entryList({QStringLiteral("*.albumora")}, QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());

    // A second start finds nothing more to bring back.
    restart();
    EXPECT_EQ(fixture::gridPageNames(controller(), window()->pageTable), QStringList({"Beach", "Beach (recovered)", "Harbour"}));
    EXPECT_EQ(alerts.shown().size(), 2);
}

}  // namespace
