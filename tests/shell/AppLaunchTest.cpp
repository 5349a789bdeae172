// The application controller's road: the AutoRecover question, files queued before the launch and
// routed after it, the two halves of the launch, and a quit that goes through the page-save path.
#include "ASAppController.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASInstanceChannel.h"
#include "ASRectangle.h"
#include "ASShellContext.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"
#include "HUDWindowController.h"
#include "TempHome.h"
#include "NotificationCenter.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <future>

namespace {

using fixture::runEventsUntil;

// An application controller whose kit import and welcome window are watched.
class WatchedAppController : public ASAppController
{
public:
    // The answer tells the launch whether a window came up that it has to wait for. The call is
    // counted either way, so a test can tell a skipped window from one that could not be shown.
    bool openWelcomeWindowAction(QObject *) override
    {
        ++welcomeWindows;
        return hasWelcomeWindow;
    }
    // Keeps each call as a separate batch, which shows how many imports ran as well as which paths
    // they got; no kit is read.
    void importTessakits(const QStringList &paths) override { importedKits.append(paths); }
    // False lets a launch run through to its end; a test sets it after makeApp() and before the
    // launch.
    bool hasWelcomeWindow = false;
    int welcomeWindows = 0;
    QList<QStringList> importedKits;
};

// Gives the tests control over how far the program has started: makeApp() creates the controller
// without finishing the launch, and launchOnFixture() goes all the way to an open page. The
// welcome window is skipped unless a test asks for it, and the base's terminations count records a
// quit, so the test itself goes on.
class AppLaunchTest : public ProgramTest<WatchedAppController>
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Without this the launch would ask for the welcome window first. It is set after the base
        // set-up, which prepares the surroundings the defaults belong to.
        defaults().setBool(true, QStringLiteral("SkipWelcomeWindow"));
    }
    // Each test writes the library it starts on, or none.
    void writeLibrary() override {}
    static UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }
    WatchedAppController &makeApp() { return start(); }
    // The library must be on disk before the launch, which loads it and opens its page.
    void launchOnFixture()
    {
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        launch();
    }
    // Edits the open page as a user would: a new graphic through the undoable insertion.
    void editThePage()
    {
        // Needs a launched program with an open page, since neither pointer is tested.
        ASDocument *page = m_app->windowController()->document();
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(10, 10, 20, 20));
        page->insertGraphic(shape, 0, 0, 0);
        page->undoManager()->closeEventGroup();  // the end of the event that made the edit
        // A failed ASSERT in a helper leaves the helper, not the calling test, which goes on with
        // a failure recorded.
        ASSERT_TRUE(page->isDocumentEdited());
    }
    // The name is appended directly, so the temporary folder's path has to end in a slash.
    QString temporaryItem(const QString &name) const { return appContext().ASTemporaryFilesPath + name; }
};

TEST_F(AppLaunchTest, TheAutoRecoverQuestionComesOnlyForPageCopies)
{
    // In a case, items are paths below the temporary folder, asked says whether the question must
    // come, and itemsStay whether the items are still there afterwards.
    struct Case {
        const char *name;
        QStringList items;
        int answer;
        bool asked;
        bool itemsStay;
    } cases[] = {
        {"empty folder", {}, Alert::FirstButton, false, true},
        {"no page copy anywhere", {"Album/notes.txt", "notes.txt"}, Alert::SecondButton, false, true},
        // The open page's copy is in its album's folder: the question comes for it too.
        {"a copy in its album's folder", {"Album/inside.albumora", "notes.txt"}, Alert::FirstButton, true, true},
        {"open files keeps them", {"page.albumora", "notes.txt"}, Alert::FirstButton, true, true},
        {"trash takes every item", {"page.albumora", "notes.txt", "Album/inside.albumora"}, Alert::SecondButton, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied before each case, so that items kept by one do not raise the
        // question in the next.
        QDir(appContext().ASTemporaryFilesPath).removeRecursively();
        QDir().mkpath(appContext().ASTemporaryFilesPath);
        for (const QString &item : c.items) {
            // Makes the parent folder first: for Album/notes.txt that is Album, without which the
            // file could not be created.
            QDir().mkpath(QFileInfo(temporaryItem(item)).path());
            // A page copy is a package, so it is made as a folder; the other items become empty
            // files, closed when the temporary QFile goes away.
            if (item.endsWith(QLatin1String(".albumora")))
                QDir().mkpath(temporaryItem(item));
            else
                QFile(temporaryItem(item)).open(QIODevice::WriteOnly);
        }
        ScriptedAlerts alerts;
        alerts.answer(c.answer);
        // The question is asked while the controller is constructed, which is why the answer is
        // scripted above it.
        ASAppController app;
        // This must stop the test on a mismatch, because the block below reads the first alert.
        ASSERT_EQ(alerts.shown().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Open AutoRecover files?"));
            EXPECT_EQ(alerts.shown().first().buttons, (QStringList{"Open Files", "Move Files to Trash"}));
            EXPECT_TRUE(alerts.shown().first().informativeText.contains(QStringLiteral("Would you like to open the AutoRecover files")));
        }
        for (const QString &item : c.items)
            EXPECT_EQ(QFileInfo::exists(temporaryItem(item)), c.itemsStay) << item.toStdString();
        // Trashing leaves no untitled page behind: no document and no window was made for one.
        EXPECT_TRUE(app.findChildren<ASDocument *>().isEmpty());
        // The question is settled before the launch, so there must be no main window yet.
        EXPECT_EQ(appContext().ASSharedWindowController, nullptr);
        EXPECT_EQ(ASShellContext::current().ASSharedAppController, &app);
    }
}

TEST_F(AppLaunchTest, FilesAskedBeforeTheLaunchWaitAndOnlyTheLastBatchIsOpened)
{
    fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
    WatchedAppController &app = makeApp();
    // This batch is replaced by the next one and must not turn up in any import.
    app.applicationOpenFiles({QStringLiteral("/a/first.albumora")});
    app.applicationOpenFiles({QStringLiteral("/a/one.tessakit"), QStringLiteral("/a/two.albumora")});
    // Before the launch the paths are just kept: no import has run and no window was made to open
    // them.
    EXPECT_TRUE(app.importedKits.isEmpty());
    EXPECT_EQ(appContext().ASSharedWindowController, nullptr);
    app.applicationDidFinishLaunching(nullptr);
    EXPECT_TRUE(app.didFinishLaunching());
    EXPECT_EQ(app.state(), ASAppController::Launched);
    EXPECT_TRUE(app.importedKits.isEmpty());  // on the next pass of the run loop
    // The routing is put off to the event loop, so the batch arrives during this call.
    runPendingEvents();
    // The first path's extension decides: every path goes to the kit import.
    ASSERT_EQ(app.importedKits.size(), 1);
    EXPECT_EQ(app.importedKits.first(), (QStringList{"/a/one.tessakit", "/a/two.albumora"}));
    // The queue must be empty after the routing, or the same files would be opened again later.
    EXPECT_TRUE(app.filesToOpen().isEmpty());
}

TEST_F(AppLaunchTest, TheWelcomeWindowHoldsTheSecondHalfUntilItCloses)
{
    // launchedAtOnce is false in just one case, where the preference allows the welcome window and
    // the window really comes up.
    struct Case {
        const char *name;
        bool skip, hasWelcome;
        bool launchedAtOnce;
    } cases[] = {
        {"skipped", true, true, true},
        {"no welcome window yet", false, false, true},
        {"welcome window shown", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the true that SetUp stored, so both values are covered.
        defaults().setBool(c.skip, QStringLiteral("SkipWelcomeWindow"));
        WatchedAppController &app = makeApp();
        app.hasWelcomeWindow = c.hasWelcome;
        app.applicationDidFinishLaunching(nullptr);
        // With the preference set the action is not even called. In the second case it is called
        // once, answers false, and the launch goes on.
        EXPECT_EQ(app.welcomeWindows, c.skip ? 0 : 1);
        EXPECT_EQ(app.didFinishLaunching(), c.launchedAtOnce);
        // The main window belongs to the second half of the launch, so it must be missing for as
        // long as the welcome window is open.
        EXPECT_EQ(appContext().ASSharedWindowController != nullptr, c.launchedAtOnce);
        if (!c.launchedAtOnce) {
            EXPECT_EQ(app.state(), ASAppController::Welcome);
            // Closing the welcome window is what releases the second half; no event pass is needed
            // before the check.
            app.welcomeWindowDidClose(nullptr);
            EXPECT_TRUE(app.didFinishLaunching());
        }
        // These last two results are the same on all three roads into the program.
        EXPECT_NE(appContext().ASSmartInspector, nullptr);
        EXPECT_TRUE(QFileInfo(ASAppController::documentsFolder() + QStringLiteral("/Albumora")).isDir());
        // Ends this program before the next pass makes another one.
        quit();
    }
}

TEST_F(AppLaunchTest, QuittingWithAnEditedPageSavesItAndWritesTheInspectorArray)
{
    launchOnFixture();
    // Two inspectors with different tags and places, one with a fraction, show that the stored
    // list keeps their order and exact positions.
    m_app->newStandaloneInspector(3, QPointF(10, 20));
    m_app->newStandaloneInspector(7, QPointF(30.5, 40));
    // A stored 0 is the value the quit is expected to remove; the cancelled quit below uses 2,
    // which must stay.
    defaults().setInteger(0, QStringLiteral("NSColorPanelMode"));
    editThePage();
    // The path is copied now because the window controller and its document are gone after the
    // quit.
    const QString pagePath = m_app->windowController()->document()->fileName();
    // An item that belongs to no open page, to show that the quit empties the whole temporary
    // folder.
    QDir().mkpath(temporaryItem(QStringLiteral("leftover")));

    ScriptedAlerts alerts;
    // Holds the sheet open until answerPending(), so that the state between the question and its
    // answer can be checked.
    alerts.setDeferSheets(true);
    alerts.answer(Alert::FirstButton);  // Save
    m_app->myTerminateAction(nullptr);
    // The prompt is up: nothing has ended yet.
    ASSERT_TRUE(alerts.hasPendingSheet());
    EXPECT_EQ(terminations, 0);
    // The quit counts as under way while the prompt waits, although the program has not ended.
    EXPECT_TRUE(m_app->isTerminating());
    alerts.answerPending();

    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(m_app->windowController(), nullptr);
    EXPECT_EQ(fixture::graphicsInPageFile(pagePath), 2);  // the new graphic reached the page's file beside the fixture's shape
    EXPECT_TRUE(QDir(appContext().ASTemporaryFilesPath).isEmpty());
    const QVariantList array = defaults().arrayForKey(QStringLiteral("Standalone Inspector Array"));
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array.at(0).toMap(), (QVariantMap{{"ToolTag", qint64(3)}, {"XLoc", 10.0}, {"YLoc", 20.0}}));
    EXPECT_EQ(array.at(1).toMap(), (QVariantMap{{"ToolTag", qint64(7)}, {"XLoc", 30.5}, {"YLoc", 40.0}}));
    // The key itself must be gone. Reading it as an integer would give 0 for a missing key too, so
    // the check asks for the object.
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("NSColorPanelMode")).isValid());
}

TEST_F(AppLaunchTest, AQuitCancelledAtTheSavePromptLeavesTheProgramRunning)
{
    launchOnFixture();
    defaults().setInteger(2, QStringLiteral("NSColorPanelMode"));
    editThePage();
    {
        // The inner block ends this set of scripted alerts before a new one is made for the second
        // question.
        ScriptedAlerts alerts;
        alerts.answer(Alert::ThirdButton);  // Cancel
        // The sheet is not deferred here, so the prompt is already answered when the call returns.
        m_app->myTerminateAction(nullptr);
        EXPECT_EQ(alerts.shown().size(), 1);
        // value(0) gives false for an empty list, where at(0) would stop the program.
        EXPECT_TRUE(alerts.shownAsSheet().value(0));
    }
    EXPECT_EQ(terminations, 0);
    // Cancel has to clear this state, otherwise a later close could pass for part of a quit
    // already agreed to.
    EXPECT_FALSE(m_app->isTerminating());
    EXPECT_EQ(m_app->state(), ASAppController::Launched);
    ASSERT_NE(m_app->windowController(), nullptr);
    EXPECT_TRUE(m_app->windowController()->window()->isVisible());
    // The edit must still be unsaved and known as such, because the second prompt depends on it.
    EXPECT_TRUE(m_app->windowController()->document()->isDocumentEdited());

    // Closing the window afterwards asks again rather than ending without a word.
    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);  // Don't Save
    // Closing the last window takes the same road as the quit command, and with Don't Save it ends
    // the program.
    m_app->windowController()->window()->close();
    EXPECT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("NSColorPanelMode")), 2);  // only 0 is removed
}

TEST_F(AppLaunchTest, QuittingWithAnUneditedPageDeletesItsAutoRecoverCopy)
{
    launchOnFixture();
    ASDocument *page = m_app->windowController()->document();
    // The page has no edits, so its copy is written on request instead of waiting for an automatic
    // save.
    page->forceSaveTemporaryFile();
    // Taken before the quit, after which the page can no longer be asked for it.
    const QString copy = page->temporaryFilePath();
    ASSERT_TRUE(QFileInfo(copy).isDir()) << copy.toStdString();
    // No answer is queued: an unedited page must not raise a question.
    ScriptedAlerts alerts;
    m_app->myTerminateAction(nullptr);
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST_F(AppLaunchTest, WithoutThePromptTheEditedPageIsSavedAtOnce)
{
    launchOnFixture();
    // Turned off after the launch, so the quit must read the preference at that moment.
    defaults().setBool(false, QStringLiteral("Page Save Prompt"));
    editThePage();
    ScriptedAlerts alerts;
    m_app->myTerminateAction(nullptr);
    // The page has edits, as editThePage() made sure, so the missing question is due to the
    // preference alone.
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("Standalone Inspector Array")).isValid());  // no list, left alone
}

TEST_F(AppLaunchTest, ASecondStartHandsItsPathToTheRunningProgram)
{
    launchOnFixture();
    ASInstanceChannel channel;
    // The channel must be listening before the second thread starts, or there would be no one to
    // take its path.
    ASSERT_TRUE(channel.listen());
    // The test makes this connection itself; received files then go the same way as those asked
    // for by the system.
    QObject::connect(&channel, &ASInstanceChannel::filesReceived, m_app.get(), &ASAppController::applicationOpenFiles);
    // The later start is another process; here it is another thread, blocking while it waits for the
    // answer that this thread's event loop gives. A kit path shows where the files went.
    auto sent = std::async(std::launch::async, [] {
        return ASInstanceChannel::sendToRunningInstance({QStringLiteral("kit.tessakit")}, 8000);
    });
    // Polls with a zero wait so that the event loop keeps running. Calling get() straight away
    // would leave the sender waiting for an answer this thread could not give.
    EXPECT_TRUE(runEventsUntil([&sent] { return sent.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(sent.get());
    // The sender's success and the import are separate events, so the import gets a wait of its
    // own.
    EXPECT_TRUE(runEventsUntil([this] { return !m_app->importedKits.isEmpty(); }));
    ASSERT_EQ(m_app->importedKits.size(), 1);
    // The path was sent relative and must arrive absolute, since two processes need not share a
    // current folder.
    EXPECT_EQ(m_app->importedKits.first(), QStringList{QDir::current().absoluteFilePath(QStringLiteral("kit.tessakit"))});
    EXPECT_TRUE(QFileInfo(ASInstanceChannel::socketFolder()).isDir());
    // The mask keeps the read and write bits of the group and of others; none of the four may be
    // set.
    EXPECT_EQ(QFile::permissions(ASInstanceChannel::socketFolder()) & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther | QFile::WriteGroup), QFile::Permissions());
}

TEST_F(AppLaunchTest, TheMenusCarryTheirKeysAndTheQuitCommand)
{
    // Set before the launch, because the menu item's text depends on it: with the inspector off
    // the item offers to show it.
    defaults().setBool(false, QStringLiteral("Show Contextual Inspector"));
    launchOnFixture();
    EXPECT_EQ(m_app->bringToFrontMenuItem()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight));
    EXPECT_EQ(m_app->sendToBackMenuItem()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft));
    EXPECT_EQ(m_app->toggleInspectorMenuItem()->text(), QStringLiteral("Show Smart Inspector"));
    // These commands belong to the application controller and must be enabled by it.
    for (const char *action : {"showPrefsPanel:", "checkForAppUpdates:", "myTerminateAction:", "myShowHelp:",
                               "openWelcomeWindowAction:", "toggleContextualInspector:", "newStandaloneInspector:",
                               "preferredPrinterAction:", "inspectorToolsAction:"})
        EXPECT_TRUE(m_app->validateMenuItem(QLatin1String(action))) << action;
    // Commands that belong elsewhere, and an empty action name, must be refused here.
    for (const char *action : {"bringToFront:", "saveDocument:", ""})
        EXPECT_FALSE(m_app->validateMenuItem(QLatin1String(action))) << action;
    EXPECT_FALSE(m_app->applicationShouldOpenUntitledFile());
    EXPECT_TRUE(m_app->applicationShouldTerminateAfterLastWindowClosed());

    QWidget *window = m_app->windowController()->window();
    // Sends the real key to the window, so the shortcut is tested along with the command. The page
    // is unedited and no prompt stands in the way.
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(terminations, 1);
}

TEST_F(AppLaunchTest, TheMainWindowBecomingMainRefreshesTheUtilityWindows)
{
    launchOnFixture();
    int refreshes = 0;
    // The observer is limited to notifications from this window controller; those from other
    // senders are not counted.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphic::UpdateUtilityWindowsForSelectionNotification,
                                                    m_app->windowController(), [&refreshes](const Notification &) { ++refreshes; });
    // Called directly, so the result doesn't depend on whether the test platform really activates
    // windows.
    m_app->windowController()->windowDidBecomeMain();
    // The callback holds a reference to the local counter, so it must be removed before the test
    // returns.
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(refreshes, 1);
}

TEST(InstanceChannel, WithoutARunningProgramNothingIsHandedOver)
{
    // A fresh home has no running program belonging to it, so the send must answer false and the
    // start can go on by itself.
    TempHome home;
    EXPECT_FALSE(ASInstanceChannel::sendToRunningInstance({QStringLiteral("/a/page.albumora")}, 200));
}

TEST(InstanceChannel, AnUnsafeSocketFolderIsRefused)
{
    TempHome home;
    // Asking for the folder also gives the path that the steps below change; an empty answer means
    // that the folder was refused.
    const QString folder = ASInstanceChannel::socketFolder();
    ASSERT_FALSE(folder.isEmpty());
    // The owner keeps full access, and reading and entering are opened to others, which alone must
    // be enough for a refusal.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    EXPECT_TRUE(ASInstanceChannel::socketFolder().isEmpty());
    ASInstanceChannel channel;
    // Without an accepted folder the channel has no place for its socket, so listening fails too.
    EXPECT_FALSE(channel.listen());
    // The folder has to go first, because a link can't be made where something already exists.
    QDir(folder).removeRecursively();
    QFile::link(home.path(), folder);  // a link someone planted
    // The link leads to an existing folder of the same user, so the refusal must come from its
    // being a link.
    EXPECT_TRUE(ASInstanceChannel::socketFolder().isEmpty());
}

TEST(AlertPresenter, TheSuppressionPreferenceIsSetOnlyWhenTheBoxIsTicked)
{
    TempHome home;
    // The third case ticks a box that is not shown; such a tick must have no effect.
    struct Case {
        const char *name;
        bool showsBox, ticked;
        bool expectSet;
    } cases[] = {
        {"ticked", true, true, true},
        {"not ticked", true, false, false},
        {"no box", false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the key on each pass, otherwise the value stored by the first case would make the
        // next two look set.
        UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("DisablePaperConfirmation"));
        ScriptedAlerts alerts;
        // The second argument is the state in which the suppression box is left.
        alerts.answer(Alert::SecondButton, c.ticked);
        Alert alert;
        alert.messageText = QStringLiteral("Do you want to use this paper as the background image?");
        alert.buttons = {QStringLiteral("Use As Background"), QStringLiteral("Insert As Graphic")};
        alert.showsSuppressionButton = c.showsBox;
        alert.suppressionPreferenceKey = QStringLiteral("DisablePaperConfirmation");
        const Alert::Answer answer = alert.runModal();
        // The chosen button is reported the same way whatever happens to the box.
        EXPECT_EQ(answer.button, Alert::SecondButton);
        // Looks for the key's presence, not its value, so a stored false would fail as well:
        // without a shown and ticked box nothing may be written.
        EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("DisablePaperConfirmation")).isValid(), c.expectSet);
    }
}

}  // namespace
