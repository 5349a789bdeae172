// Pages the desktop hands to the running program (double-clicked, dropped on its icon): one that cannot
// be read is refused with a message naming it and is never copied into the album, and the "added"
// sheet, which invites the user to delete the originals, speaks only of pages that were added.
#include "Alert.h"
#include "RealWindowFixture.h"

#include <QDir>
#include <QFile>

namespace {

struct HandedInCase {
    const char *name;
    bool withAGoodPage;  // a readable page handed in together with the damaged one
};

void PrintTo(const HandedInCase &c, std::ostream *os) { *os << c.name; }

class HandedInPagesWindowTest : public RealWindowTest, public ::testing::WithParamInterface<HandedInCase>
{
};

TEST_P(HandedInPagesWindowTest, ADamagedPageIsRefusedAndNeverOfferedForDeletion)
{
    const HandedInCase c = GetParam();
    launch();
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Notify User When File Is Added"));
    const QString downloads = homePath() + "/Downloads";
    const QString damaged = downloads + "/Broken.albumora";
    ASSERT_TRUE(QDir().mkpath(damaged));
    {
        QFile contents(damaged + "/Contents.zemrad");
        ASSERT_TRUE(contents.open(QIODevice::WriteOnly));
        contents.write("hello");
    }
    QStringList handedIn{damaged};
    if (c.withAGoodPage) {
        fixture::writePage(downloads + "/Garden.albumora", {"Garden", QColor(90, 200, 90), false, QColor(255, 255, 255)});
        handedIn.append(downloads + "/Garden.albumora");
    }
    const QString album = QFileInfo(controller()->document()->fileName()).absolutePath();
    const QStringList pagesBefore = controller()->library().pageNamesArray();

    ScriptedAlerts alerts;
    m_app->applicationOpenFiles(handedIn);
    runPendingEvents();
    // The added sheet waits a second after the copy.
    advanceClock(1500);
    runPendingEvents();

    ASSERT_GE(alerts.shown().size(), 1);
    const Alert refusal = alerts.shown().first();
    EXPECT_TRUE(refusal.messageText.contains("could not be added")) << refusal.messageText.toStdString();
    EXPECT_TRUE(refusal.informativeText.contains("Broken.albumora")) << refusal.informativeText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(album + "/Broken.albumora"));
    EXPECT_FALSE(controller()->library().pageNamesArray().contains("Broken"));
    if (!c.withAGoodPage) {
        for (const Alert &shown : alerts.shown()) {
            const QString all = shown.messageText + shown.informativeText;
            EXPECT_FALSE(all.contains("delete", Qt::CaseInsensitive)) << all.toStdString();
        }
    }
    if (c.withAGoodPage) {
        // The good page is added as before, with its sheet.
        EXPECT_TRUE(QFileInfo::exists(album + "/Garden.albumora"));
        EXPECT_EQ(controller()->library().pageNamesArray().size(), pagesBefore.size() + 1);
        EXPECT_EQ(alerts.shown().size(), 2);
    } else {
        EXPECT_EQ(controller()->library().pageNamesArray(), pagesBefore);
        EXPECT_EQ(alerts.shown().size(), 1);
    }
    // The original is left alone.
    EXPECT_TRUE(QFileInfo::exists(damaged + "/Contents.zemrad"));
}

INSTANTIATE_TEST_SUITE_P(Pages, HandedInPagesWindowTest,
                         ::testing::Values(HandedInCase{"DamagedAlone", false}, HandedInCase{"DamagedWithAGoodOne", true}),
                         [](const ::testing::TestParamInfo<HandedInCase> &info) { return std::string(info.param.name); });

}  // namespace
