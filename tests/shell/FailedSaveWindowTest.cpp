// A page whose album folder cannot be written, saved and quit from the real window: File > Save
// shows the alert naming the folder and the reason and keeps Save enabled; File > Quit, with the save
// prompt answered Save or with the prompt switched off, says the same and leaves the program open
// with the changes; once the folder can be written again, Quit saves the page and ends.
#include "Alert.h"
#include "RealWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include <unistd.h>

namespace {

struct FailedSaveCase {
    const char *name;
    bool readOnly;    // the folder made read-only; otherwise moved away while the page is open
    bool prompting;   // "Page Save Prompt": asked before quitting
};

void PrintTo(const FailedSaveCase &c, std::ostream *os) { *os << c.name; }

class FailedSaveWindowTest : public RealWindowTest, public ::testing::WithParamInterface<FailedSaveCase>
{
};

TEST_P(FailedSaveWindowTest, TheAlertNamesTheFolderAndTheReasonAndNothingIsLost)
{
    const FailedSaveCase c = GetParam();
    // The owner of everything writes to a read-only folder all the same.
    if (c.readOnly && ::geteuid() == 0)
        GTEST_SKIP() << "run as root, a read-only folder can still be written";
    launch();
    UserDefaults::standardUserDefaults().setBool(c.prompting, QStringLiteral("Page Save Prompt"));
    window()->showMaximized();
    runPendingEvents();
    const GraphicPtr shape = theShape();
    ASSERT_NE(shape, nullptr);
    const QRectF before = pageBounds(*shape);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(shape->bounds().center()));
    QTest::keyClick(canvas(), Qt::Key_Right);
    runPendingEvents();
    ASSERT_TRUE(controller()->document()->isDocumentEdited());

    const QString page = controller()->document()->fileName();
    const QString folder = QFileInfo(page).absolutePath();
    const QString movedAway = folder + " (moved)";
    const auto makeUnwritable = [&] {
        if (c.readOnly)
            return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return QDir().rename(folder, movedAway);
    };
    const auto makeWritable = [&] {
        if (c.readOnly)
            return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return QDir().rename(movedAway, folder);
    };
    ASSERT_TRUE(makeUnwritable());

    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton);  // Save, at the prompt; OK, at the failure
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_EQ(alerts.shown().size(), 1);
    const Alert failure = alerts.shown().first();
    EXPECT_TRUE(failure.messageText.contains(QFileInfo(page).completeBaseName())) << failure.messageText.toStdString();
    EXPECT_TRUE(failure.informativeText.contains(folder)) << failure.informativeText.toStdString();
    EXPECT_TRUE(failure.informativeText.contains(c.readOnly ? "read-only" : "no longer there"))
        << failure.informativeText.toStdString();
    EXPECT_TRUE(controller()->document()->isDocumentEdited());
    QAction *save = menuItem("saveDocument:");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isEnabled());

    // Quit: the page cannot be saved, the user is told so, and the program stays open with the page.
    QAction *quit = menuItem("myTerminateAction:");
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    runPendingEvents();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(m_app->isTerminating());
    ASSERT_NE(controller(), nullptr);
    EXPECT_TRUE(controller()->document()->isDocumentEdited());
    const qsizetype failures = std::count_if(alerts.shown().begin(), alerts.shown().end(), [](const Alert &a) {
        return a.messageText.contains("could not be saved");
    });
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(pageBounds(*shape), before.translated(1, 0));

    // The folder back as it was: Quit saves the nudged square and ends the program.
    ASSERT_TRUE(makeWritable());
    quit->trigger();
    runPendingEvents();
    EXPECT_EQ(terminations, 1);
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(page, QStringLiteral("Albumora Format"), nullptr));
    GraphicList onDisk;
    for (const GraphicList &layer : reread.graphicsOnPage(0))
        onDisk += layer;
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(pageBounds(*onDisk.first()), before.translated(1, 0));
}

INSTANTIATE_TEST_SUITE_P(Folders, FailedSaveWindowTest,
                         ::testing::Values(FailedSaveCase{"MovedAwayAskingFirst", false, true},
                                           FailedSaveCase{"MovedAwayWithoutAsking", false, false},
                                           FailedSaveCase{"ReadOnlyAskingFirst", true, true}),
                         [](const ::testing::TestParamInfo<FailedSaveCase> &info) { return std::string(info.param.name); });

}  // namespace
