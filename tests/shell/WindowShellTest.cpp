// The window shell in the real main window: the toolbar and its saved arrangement, the drawer tabs
// clicked, the dragged types of the two lists, the program's icon on the save prompt, the inspector
// modes and standalone inspectors across a restart, the preferred-printer menu and the update policy.
#include "ASAlbumTableView.h"
#include "ASAppController.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASRectangle.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "AlbumoraResources.h"
#include "AppContext.h"
#include "DraggedTypes.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"

#include <QEventLoop>
#include <QTimer>
#include "HUDWindowController.h"
#include "ImageButton.h"
#include "ImagePopUpButton.h"
#include "MajorUpdateCheck.h"
#include "NotificationCenter.h"
#include "SoftwareUpdater.h"
#include "StringForms.h"
#include "SystemPrinters.h"
#include "TempHome.h"
#include "Toolbar.h"
#include "ToolbarItem.h"
#include "UndoManager.h"
#include "UserDefaults.h"
#include "Workspace.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include "ASSplitView.h"
#include <QTest>

namespace {

// The edit area brings the inspectors up to date when the event loop is about to wait, as after a
// click in the program.
inline void letTheWindowUpdate()
{
    // The nested loop runs for about 30 ms and so goes idle between events, which a plain
    // processEvents() call need not do; work tied to the moment before the wait gets its turn
    // here. The quit timer has to be set before exec(), since nothing else ends the loop.
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

using fixture::runEventsUntil;

// The tests and the program share this one store: a value written here before launch() is what the
// launch reads, and a value the program saves can be checked here after quit().
UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

// An updater that is configured and answers as told, recording what it was asked.
class FakeUpdater : public SoftwareUpdater
{
public:
    bool isConfigured() const override { return true; }
    void checkForUpdateInformation() override
    {
        // Counted before the delegate is looked at, so a request made without a delegate still
        // shows in the count. The answer comes synchronously, inside this call, so a caller that
        // drops its delegate on the answer has done so by the time the call returns.
        ++informationRequests;
        if (!delegate())
            return;
        // An empty newerVersion stands for "nothing newer"; any other text is handed to the
        // delegate as the version found.
        if (newerVersion.isEmpty())
            delegate()->updaterDidNotFindUpdate();
        else
            delegate()->updaterDidFindValidUpdate(newerVersion);
    }
    // The two kinds of check are counted apart so that a test can tell a check with the user
    // watching from a silent one; neither does anything more.
    void checkForUpdates() override { ++interactiveChecks; }
    void checkForUpdatesInBackground() override { ++backgroundChecks; }
    // Set by the test before the check starts, because the answer is given during
    // checkForUpdateInformation().
    QString newerVersion;
    int informationRequests = 0;
    int interactiveChecks = 0;
    int backgroundChecks = 0;
};

// Stands in for the check that handles a new major version. It only records the version it was
// asked about; the flags the program sets on it are read back through the base class.
class FakeMajorCheck : public MajorUpdateCheck
{
public:
    void checkForUpdateUsingVersion(const QString &version) override { offeredFrom.append(version); }
    QStringList offeredFrom;
};

// The update check's own interface comes this long after the answer.
constexpr int UpdateInterfaceDelayMilliseconds = 100;

// Runs the real window with its outside contacts replaced: printers come from a list, opened URLs
// are recorded, and the updaters and the clock can be set per test. These hooks are static, so
// TearDown puts every one of them back, or a later test would inherit them.
class WindowShellTest : public RealWindowTest
{
protected:
    void SetUp() override
    {
        initAlbumoraResources();  // the strings tables, as the program loads them
        RealWindowTest::SetUp();
        // The provider reads the member when it is called, so a test can fill printers after
        // SetUp, as long as it does so before the launch that builds the menu.
        SystemPrinters::setPrinterNamesProvider([this] { return printers; });
        // Records the URL in place of opening a browser, and returns true to report that it was
        // opened.
        Workspace::setURLOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The program is quit first, while the hooks it may still call are in place. The printer
        // and URL hooks capture this fixture, so they must be cleared before it is destroyed.
        quit();
        SystemPrinters::setPrinterNamesProvider({});
        Workspace::setURLOpener({});
        SoftwareUpdater::setShared(nullptr);
        MajorUpdateCheck::setSharedInstance(nullptr);
        ASAppController::setClock({});
        RealWindowTest::TearDown();
    }
    // A test may write a library of its own before the launch; the fixture's is written otherwise.
    void writeLibrary() override {}
    void launch()
    {
        // The fixture library is written only when no library file exists. A test that wrote its
        // own keeps it, and a test that launches several times, as the printer test does, carries
        // on with the library of its first launch.
        if (!QFileInfo::exists(ASAlbumLibraryController::libraryFilePath()))
            fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        RealWindowTest::launch();
    }
    // Null before the launch and after quit(), when there is no window controller to ask.
    Toolbar *toolbar() const { return controller() ? controller()->editToolbar() : nullptr; }
    // Finds an item by its object name, which holds the action's name, not by its visible text.
    // Only the direct items of the menu bar's menus are searched, not those of submenus; the first
    // match wins, and null means there is none.
    QAction *menuItem(const char *action) const
    {
        for (QAction *top : window()->menuBar()->actions())
            if (QMenu *menu = top->menu())
                for (QAction *item : menu->actions())
                    if (item->objectName() == QLatin1String(action))
                        return item;
        return nullptr;
    }
    // Opens the menu that holds the item, so that it validates, then chooses the item.
    void choose(const char *action)
    {
        QAction *item = menuItem(action);
        // A failed ASSERT here leaves only this helper, not the calling test, which goes on with
        // the command not sent.
        ASSERT_NE(item, nullptr) << action;
        // An item's enabled state dates from the last validation. Announcing the menu first, as a
        // real opening would, makes the check below judge the present state and not a stale one.
        for (QAction *top : window()->menuBar()->actions())
            if (QMenu *menu = top->menu(); menu && menu->actions().contains(item))
                emit menu->aboutToShow();
        ASSERT_TRUE(item->isEnabled()) << action;
        item->trigger();
    }

    // The names the program is told are installed; empty unless a test fills it.
    QStringList printers;
    QList<QUrl> opened;
};

TEST_F(WindowShellTest, TheToolbarShowsItsDefaultItemsAndWorksFromTheWindow)
{
    launch();
    ASSERT_NE(toolbar(), nullptr);
    EXPECT_EQ(toolbar()->identifier(), QStringLiteral("ASEditModeToolbarID2"));
    EXPECT_TRUE(toolbar()->isVisible());
    EXPECT_EQ(window()->toolBarArea(toolbar()), Qt::TopToolBarArea);
    EXPECT_EQ(toolbar()->itemIdentifiers(), controller()->toolbarDefaultItemIdentifiers());
    // The columns sit below the toolbar.
    EXPECT_GE(window()->contentView->mapTo(window(), QPoint(0, 0)).y(), toolbar()->geometry().bottom());

    // Nothing is selected on the page: the stacking, grouping and locking buttons are off, and Crop
    // waits for crop mode; the rest are on.
    struct Case {
        const char *identifier;
        bool enabled;
    } cases[] = {
        {"ASBringForwardID", false}, {"ASSendBackwardID", false}, {"ASGroupID", false}, {"ASLockID", false},
        {"ASCropID", false},         {"ASInsertTextID", true},     {"ASShowRulersID", true}, {"ASTrimToPageID", true},
        {"ASShowGridID", true},      {"ASSlideshowID", true},     {"ASAlbumoraStoreID", true},
    };
    // The trace adds the identifier to a failure message, which would otherwise point at the same
    // line for every row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.identifier);
        ToolbarItem *item = toolbar()->itemWithIdentifier(QLatin1String(c.identifier));
        ASSERT_NE(item, nullptr);
        QWidget *shown = toolbar()->widgetForItem(item);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->isEnabled(), c.enabled);
    }
    // The label is read from the action on show. With no locked graphic selected the item must
    // offer Lock, although the same item can turn into Unlock.
    EXPECT_EQ(toolbar()->actionForItem(toolbar()->itemWithIdentifier(QStringLiteral("ASLockID")))->text(), QStringLiteral("Lock"));

    // The store button opens the store's page in the browser.
    QTest::mouseClick(toolbar()->widgetForItem(toolbar()->itemWithIdentifier(QStringLiteral("ASAlbumoraStoreID"))), Qt::LeftButton);
    // A fatal check, because first() below must not be called on an empty list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(ASWindowController::storeAddress()));
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("https"));
}

TEST_F(WindowShellTest, TheGridAndSlideshowButtonsFollowTheToolbarsSize)
{
    launch();
    struct Case {
        Toolbar::SizeMode mode;
        int height;
    } cases[] = {{Toolbar::SmallSize, 24}, {Toolbar::RegularSize, 32}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        // The size is changed on the live toolbar, so the buttons must adapt in place, without a
        // relaunch.
        toolbar()->setSizeMode(c.mode);
        for (const char *identifier : {"ASShowGridID", "ASSlideshowID"}) {
            ToolbarItem *item = toolbar()->itemWithIdentifier(QLatin1String(identifier));
            ASSERT_NE(item, nullptr);
            // The width stays 38 while the height follows the mode, 24 or 32. Minimum and maximum
            // equal the size, which leaves the toolbar's layout no room to stretch or squeeze the
            // button.
            EXPECT_EQ(item->view()->size(), QSize(38, c.height)) << identifier;
            EXPECT_EQ(item->minSize(), QSize(38, c.height));
            EXPECT_EQ(item->maxSize(), QSize(38, c.height));
        }
    }
}

TEST_F(WindowShellTest, TheUsersToolbarArrangementSurvivesARestart)
{
    launch();
    QMenu *menu = toolbar()->customizationMenu();
    QAction *lock = nullptr;
    QAction *unlock = nullptr;
    // Entries are matched by object name, the item's identifier, because the visible text is only
    // a label. Unlock is not among the default items but must still be offered, unticked.
    for (QAction *entry : menu->actions()) {
        if (entry->objectName() == QLatin1String("ASLockID"))
            lock = entry;
        if (entry->objectName() == QLatin1String("ASUnlockID"))
            unlock = entry;
    }
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(lock->isChecked());
    EXPECT_FALSE(unlock->isChecked());
    EXPECT_EQ(lock->text(), QStringLiteral("Lock"));  // named by the item's palette label
    // Choosing a ticked entry takes its item off the toolbar; choosing an unticked one adds it.
    lock->trigger();
    // The menu is made anew each time it is asked for.
    for (QAction *entry : toolbar()->customizationMenu()->actions())
        if (entry->objectName() == QLatin1String("ASUnlockID"))
            entry->trigger();
    // The expected order comes from the defaults: Lock is dropped from its place and Unlock goes
    // to the end, not into the gap Lock left.
    QStringList expected = controller()->toolbarDefaultItemIdentifiers();
    expected.removeAll(QStringLiteral("ASLockID"));
    expected.append(QStringLiteral("ASUnlockID"));
    EXPECT_EQ(toolbar()->itemIdentifiers(), expected);

    // The comparison is repeated on a toolbar built by a new run, so it can pass only if the
    // arrangement was saved and read back.
    restart();
    EXPECT_EQ(toolbar()->itemIdentifiers(), expected);
    EXPECT_EQ(toolbar()->itemWithIdentifier(QStringLiteral("ASLockID")), nullptr);
    EXPECT_NE(toolbar()->widgetForItem(toolbar()->itemWithIdentifier(QStringLiteral("ASUnlockID"))), nullptr);
}

TEST_F(WindowShellTest, ClickingTheDrawerTabsSwitchesTheDrawerColumn)
{
    launch();
    struct Case {
        const char *name;
        // A pointer to member lets each row name its tab; it is applied to the window inside the
        // loop.
        ImageButton *ASMainWindow::*tab;
        int open;
        int column;
    } cases[] = {
        {"graphics", &ASMainWindow::graphicsTab, 0, 211},
        {"favorites", &ASMainWindow::favoritesTab, 2, 211},
        {"text", &ASMainWindow::textTab, 3, 211},
        {"text again closes it", &ASMainWindow::textTab, -1, 0},
    };
    // The rows run on one window, each starting from the state the last one left. The fourth
    // depends on this: Text is already open (3), so clicking its tab again closes the drawer and
    // gives -1, where the same click from a closed drawer had opened it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImageButton *tab = window()->*c.tab;
        QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
        EXPECT_EQ(controller()->openDrawerIndex(), c.open);
        // The drawer is the third pane of the splitter. A closed drawer has width 0, so the column
        // gives its space back and is not merely emptied.
        EXPECT_EQ(window()->designSplitView->sizes().at(2), c.column);
        // The closed state is stored too, as -1, so that it can be told from drawer 0.
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Graphics Drawer Open")), c.open);
    }
}

TEST_F(WindowShellTest, TheListsTakeOnlyDragsOfTheirTypes)
{
    launch();
    // The album list takes albums and pages, while the page grid takes pages only.
    EXPECT_EQ(DraggedTypes::registeredDraggedTypes(window()->albumTable), (QStringList{"AOAlbumPboardType", "AOPagePboardType"}));
    EXPECT_EQ(DraggedTypes::registeredDraggedTypes(window()->pageTable), QStringList{"AOPagePboardType"});
    // Anything else is turned away before either list sees it.
    for (QAbstractScrollArea *list : {static_cast<QAbstractScrollArea *>(window()->albumTable), static_cast<QAbstractScrollArea *>(window()->pageTable)}) {
        // Declared before the event, which keeps only a pointer to the data and must not outlive
        // it.
        QMimeData text;
        text.setText(QStringLiteral("words"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Sent to the viewport, since that is the widget that receives drags in a
        // QAbstractScrollArea. The check on acceptDrops() below shows that the drag was refused
        // for its type, not because drops were switched off.
        QApplication::sendEvent(list->viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        EXPECT_TRUE(list->viewport()->acceptDrops());
    }
}

TEST_F(WindowShellTest, TheSavePromptShowsTheProgramsIcon)
{
    launch();
    EXPECT_FALSE(controller()->savePageAppIcon().isNull());
    // Equal cache keys mean that the pixmaps share the same data, so this proves one icon used
    // three times and not three that merely look alike.
    EXPECT_EQ(controller()->fileAddedAppIcon().cacheKey(), controller()->savePageAppIcon().cacheKey());
    EXPECT_EQ(controller()->templateAddedAppIcon().cacheKey(), controller()->savePageAppIcon().cacheKey());
    ASDocument *page = controller()->document();
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(10, 10, 20, 20));
    // Gives the page an unsaved change, without which leaving it would bring up no prompt.
    page->insertGraphic(shape, 0, 0, 0);
    page->undoManager()->closeEventGroup();
    ScriptedAlerts alerts;
    alerts.answer(Alert::ThirdButton);  // Cancel: the page stays
    // Asks for the next page while this one has unsaved changes. The answer must be scripted
    // beforehand, because the prompt is raised and answered within this call.
    controller()->library().userSelectedPageIndex(controller()->library().selectedPageIndex() + 1);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().icon.cacheKey(), controller()->savePageAppIcon().cacheKey());
    // After Cancel the page still counts as changed. Clearing that keeps the quit in TearDown from
    // asking about it again, when no scripted answer is left.
    page->updateChangeCount(Document::ChangeCleared);
}

TEST_F(WindowShellTest, TheInspectorMenuItemSwitchesModesAndTheChoiceSurvivesARestart)
{
    launch();
    HUDWindowController *inspector = m_app->smartInspector();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->inspectorMode(), HUDWindowController::ContextualMode);
    QAction *toggle = m_app->toggleInspectorMenuItem();
    EXPECT_EQ(toggle->text(), QStringLiteral("Hide Smart Inspector"));
    EXPECT_EQ(inspector->toolsMenu(), m_app->inspectorToolsMenu());
    // The observer below captures this local by reference, so it must be removed before the test
    // returns. It also listens to this run's m_app as the sender, so it is removed before the
    // restart replaces that object.
    int refreshes = 0;
    NotificationCenter::defaultCenter().addObserver(this, ASGraphic::UpdateUtilityWindowsForSelectionNotification, m_app.get(),
                                                    [&refreshes](const Notification &) { ++refreshes; });

    // Shown explicitly first; otherwise the check below that the inspector is hidden could pass
    // without the mode switch having hidden anything.
    inspector->orderFront();
    choose("toggleContextualInspector:");
    EXPECT_EQ(inspector->inspectorMode(), HUDWindowController::NonContextualMode);
    EXPECT_FALSE(inspector->isWindowVisible());
    EXPECT_EQ(toggle->text(), QStringLiteral("Show Smart Inspector"));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Show Contextual Inspector")));
    // Leaving contextual mode posts no refresh; only the way back does, which is why the count is
    // 0 here and 1 after the next switch.
    EXPECT_EQ(refreshes, 0);

    choose("toggleContextualInspector:");
    EXPECT_EQ(inspector->inspectorMode(), HUDWindowController::ContextualMode);
    EXPECT_EQ(toggle->text(), QStringLiteral("Hide Smart Inspector"));
    EXPECT_EQ(refreshes, 1);  // the inspector is brought up to date with the selection

    // A third switch leaves the program in the mode that is not the default, so the check after
    // the restart cannot pass on the default alone.
    choose("toggleContextualInspector:");
    NotificationCenter::defaultCenter().removeObserver(this);
    restart();
    EXPECT_EQ(m_app->smartInspector()->inspectorMode(), HUDWindowController::NonContextualMode);
    EXPECT_EQ(m_app->toggleInspectorMenuItem()->text(), QStringLiteral("Show Smart Inspector"));
}

TEST_F(WindowShellTest, StandaloneInspectorsOpenWhereTheLastOneClosedAndComeBackAtTheNextLaunch)
{
    launch();
    EXPECT_FALSE(m_app->hasStandaloneInspectorList());
    // The expected origin depends on the screen. With an available area of 1920 by 1040 starting
    // at (0, 0) it is (1920 - 285, 0 + 160), that is (1635, 160).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPointF topRight(area.x() + area.width() - 285, area.y() + 160);
    EXPECT_EQ(ASAppController::topRightInspectorOrigin(), topRight);
    // No standalone inspector has closed yet: each new one opens at the top right.
    choose("newStandaloneInspector:");
    choose("newStandaloneInspector:");
    // This is a copy of the program's list. It does not follow later openings and closings, so it
    // is fetched again after each of them before being indexed.
    QList<HUDWindowController *> made = m_app->standaloneInspectors();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.at(0)->windowOrigin(), topRight);
    EXPECT_EQ(made.at(1)->windowOrigin(), topRight);
    for (const HUDWindowController *inspector : made) {
        EXPECT_EQ(inspector->inspectorMode(), HUDWindowController::StandaloneMode);
        EXPECT_EQ(inspector->toolTag(), 2);
        EXPECT_EQ(inspector->selectedToolsTag(), 2);
        EXPECT_TRUE(inspector->isWindowVisible());
    }
    EXPECT_EQ(appContext().ASStandaloneInspectors.size(), 2);

    // One is moved and closed: it leaves the list and its place; the next opens below the last one.
    made.at(1)->setWindowOrigin(QPointF(40.5, 70));
    // Collapsing a standalone inspector closes it for good: it leaves both lists, and its origin
    // is stored as the last location.
    made.at(1)->collapseButtonAction();
    EXPECT_EQ(m_app->standaloneInspectors().size(), 1);
    EXPECT_EQ(appContext().ASStandaloneInspectors.size(), 1);
    EXPECT_EQ(pointFromString(defaults().stringForKey(QStringLiteral("Standalone Inspector Location"))), QPointF(40.5, 70));
    choose("newStandaloneInspector:");
    made = m_app->standaloneInspectors();
    ASSERT_EQ(made.size(), 2);
    // The stored location (40.5, 70) is not used here, because another inspector is still open:
    // the new one goes 149 below that one. From (1635, 160) that makes (1635, 309).
    EXPECT_EQ(made.at(1)->windowOrigin(), topRight + QPointF(0, 149));
    // Fractional coordinates, so the restart also shows that origins are not rounded when saved.
    made.at(1)->setWindowOrigin(QPointF(12, 34.25));
    made.at(0)->toolsPopupAction(9);  // a standalone inspector keeps the tool it was made with

    restart();
    const QList<HUDWindowController *> restored = m_app->standaloneInspectors();
    ASSERT_EQ(restored.size(), 2);
    EXPECT_EQ(restored.at(0)->toolTag(), 2);
    EXPECT_EQ(restored.at(0)->windowOrigin(), topRight);
    EXPECT_EQ(restored.at(1)->windowOrigin(), QPointF(12, 34.25));
    // One of the two is closed just before quitting, so the saved array must hold only the other
    // one, at (12, 34.25). The array is read after quit(), once the run has written its final
    // state.
    restored.at(0)->collapseButtonAction();
    quit();
    const QVariantList saved = defaults().arrayForKey(QStringLiteral("Standalone Inspector Array"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().toMap(), (QVariantMap{{"ToolTag", qint64(2)}, {"XLoc", 12.0}, {"YLoc", 34.25}}));
}

TEST_F(WindowShellTest, AStoredInspectorLocationPlacesTheFirstStandaloneInspector)
{
    // Written before the launch. With no standalone inspector open, the first takes this stored
    // place; the second is then stacked 149 below it, from (300, 200) to (300, 349).
    defaults().setString(stringFromPoint(QPointF(300, 200)), QStringLiteral("Standalone Inspector Location"));
    launch();
    m_app->newStandaloneInspector(nullptr);
    m_app->newStandaloneInspector(nullptr);
    ASSERT_EQ(m_app->standaloneInspectors().size(), 2);
    EXPECT_EQ(m_app->standaloneInspectors().at(0)->windowOrigin(), QPointF(300, 200));
    EXPECT_EQ(m_app->standaloneInspectors().at(1)->windowOrigin(), QPointF(300, 349));
}

TEST_F(WindowShellTest, TheToolsMenuDrivesWhicheverInspectorShows)
{
    // Must be set before the launch, which picks the inspector's mode from it.
    defaults().setBool(false, QStringLiteral("Show Contextual Inspector"));
    launch();
    HUDWindowController *main = m_app->smartInspector();
    ASSERT_EQ(main->inspectorMode(), HUDWindowController::NonContextualMode);
    // The main inspector fills the Tools menu with the tools of the selection; an item carries the
    // tool's tag.
    QMenu *tools = m_app->inspectorToolsMenu();
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->actions().size(), 1);
    EXPECT_EQ(tools->actions().first()->text(), QStringLiteral("No Selection"));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(theShape()->bounds().center()));
    // The click changes the selection, but the inspectors and the Tools menu catch up only when
    // the event loop is about to wait. Without this the menu would still read "No Selection".
    letTheWindowUpdate();
    // Searches the menu afresh at each call and returns null when the selection has no such tool.
    // The action's name is compared as well as the tag, so that an item of another kind with the
    // same number is not taken.
    auto toolItem = [tools](int tag) -> QAction * {
        for (QAction *item : tools->actions())
            if (item->objectName() == QLatin1String("inspectorToolsAction:") && item->data().toInt() == tag)
                return item;
        return nullptr;
    };
    QAction *rotation = toolItem(4);
    QAction *arrange = toolItem(15);
    ASSERT_NE(rotation, nullptr);
    ASSERT_NE(arrange, nullptr);

    rotation->trigger();  // opens the hidden panel on that tool
    EXPECT_TRUE(main->isWindowVisible());
    EXPECT_EQ(main->selectedToolsTag(), 4);
    EXPECT_FALSE(main->isCollapsed());
    // Whether a tool opens or closes the panel depends on the tool in force: 4 while 4 shows
    // closes it, and 15 afterwards opens it again on 15.
    rotation->trigger();  // the same tool again closes it, collapsed
    EXPECT_TRUE(main->isCollapsed());
    EXPECT_FALSE(main->isWindowVisible());
    arrange->trigger();
    EXPECT_TRUE(main->isWindowVisible());
    EXPECT_EQ(main->selectedToolsTag(), 15);

    // With the main inspector hidden, the standalone inspectors take the tool.
    m_app->newStandaloneInspector(nullptr);
    m_app->newStandaloneInspector(nullptr);
    main->orderOut();
    letTheWindowUpdate();
    // Looked up again because the menu is refilled when the inspectors update, and the action
    // found earlier may be gone.
    rotation = toolItem(4);  // the menu follows the selection again when the inspectors come
    ASSERT_NE(rotation, nullptr);
    rotation->trigger();
    for (const HUDWindowController *standalone : m_app->standaloneInspectors()) {
        EXPECT_EQ(standalone->selectedToolsTag(), 4);
    }
    // The hidden main inspector keeps tool 15: the command went to the standalone ones instead of
    // to both.
    EXPECT_EQ(main->selectedToolsTag(), 15);
}

TEST_F(WindowShellTest, ThePreferredPrinterMenuListsThePrintersAndKeepsTheChoice)
{
    printers = {QStringLiteral("A"), QStringLiteral("B")};
    struct Case {
        const char *name;
        // The stored number counts printers from 1, with 0 for the default entry. Since the
        // separator takes position 1 in the menu, printer n sits at item n + 1: a stored 2 ticks
        // item 3. A number past the list, such as 5 with two printers, falls back to the default,
        // while a negative one ticks nothing.
        int preferred;
        int checked;  // -1: none
    } cases[] = {
        {"default", 0, 0}, {"first", 1, 2}, {"second", 2, 3}, {"past the list", 5, 0}, {"negative", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before each launch, as the tick is to come from the saved choice. The quit at the
        // end of the row lets the next one start anew.
        defaults().setInteger(c.preferred, QStringLiteral("Preferred Printer"));
        launch();
        QMenu *menu = m_app->preferredPrinterMenu();
        ASSERT_NE(menu, nullptr);
        const QList<QAction *> items = menu->actions();
        ASSERT_EQ(items.size(), 4);
        EXPECT_TRUE(items.at(1)->isSeparator());
        EXPECT_EQ(items.at(2)->text(), QStringLiteral("A"));
        EXPECT_EQ(items.at(3)->text(), QStringLiteral("B"));
        for (int i = 0; i < items.size(); ++i) {
            // Every item is compared, so a second tick fails the row too. With -1 no index
            // matches, and all the items must be unticked.
            EXPECT_EQ(items.at(i)->isChecked(), i == c.checked) << i;
        }
        quit();
    }

    defaults().setInteger(0, QStringLiteral("Preferred Printer"));
    launch();
    // The same actions are used for all the choices: choosing a printer moves the tick within the
    // existing menu and does not replace its items.
    const QList<QAction *> items = m_app->preferredPrinterMenu()->actions();
    struct Choice {
        int item;
        int stored;
    } choices[] = {{2, 1}, {3, 2}, {0, 0}};
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.item);
        items.at(choice.item)->trigger();
        // The reverse of the mapping above: items 2 and 3 store 1 and 2, and item 0 stores 0.
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Preferred Printer")), choice.stored);
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items.at(i)->isChecked(), i == choice.item) << i;
        }
    }
}

TEST_F(WindowShellTest, TheFirstLaunchAsksAboutUpdatesOnlyWhenTheyCanBeChecked)
{
    struct Case {
        const char *name;
        bool configured;
        int answer;
        int asked;
        int checks;
        // "Later" leaves the frequency at 1 and the last check at 0, so a later launch finds a
        // check due; "never" stores 0, which turns the launch checks off. Without an updater no
        // question is asked and the frequency is still 1.
        int frequency;
        double lastChecked;
    } cases[] = {
        {"check now", true, Alert::FirstButton, 1, 1, 1, 1000.0},
        {"never check", true, Alert::SecondButton, 1, 0, 0, 0.0},
        {"later", true, Alert::ThirdButton, 1, 0, 1, 0.0},
        {"no updater", false, Alert::FirstButton, 0, 0, 1, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults outlive each quit(), so the keys of a first launch are removed before every
        // row; otherwise only the first row would count as one.
        for (const char *key : {"New Preferences", "Update Frequency", "Last Checked For Updates", "Second Launch"})
            defaults().removeObjectForKey(QLatin1String(key));
        auto updater = std::make_unique<FakeUpdater>();
        // Taken before the move, since updater is empty afterwards. The pointer stays good while
        // the shared updater owns the fake; in the row without an updater the fake stays with the
        // local and is never asked.
        FakeUpdater *fake = updater.get();
        SoftwareUpdater::setShared(c.configured ? std::move(updater) : nullptr);
        // A fixed clock makes the stored time of the check exact: 1000.0 when a check was made,
        // 0.0 when not.
        ASAppController::setClock([] { return 1000.0; });
        {
            // Must exist before the launch, because the question is asked during it.
            ScriptedAlerts alerts;
            alerts.answer(c.answer);
            launch();
            ASSERT_EQ(alerts.shown().size(), c.asked);
            if (c.asked) {
                EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Do you want to check for an updated version?"));
            }
        }
        if (c.configured) {
            EXPECT_EQ(fake->informationRequests, c.checks);
        }
        EXPECT_EQ(defaults().integerForKey(QStringLiteral("Update Frequency")), c.frequency);
        EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Last Checked For Updates")), c.lastChecked);
        EXPECT_FALSE(defaults().boolForKey(QStringLiteral("New Preferences")));
        EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Second Launch")));
        quit();
    }
}

TEST_F(WindowShellTest, LaterLaunchesCheckWhenMoreThanThePeriodHasPassed)
{
    // Starting at day 100 keeps every last check in the table positive, apart from the 0.0 that
    // means no check was ever made.
    constexpr double day = 86400.0;
    constexpr double now = 100 * day;
    struct Case {
        const char *name;
        int frequency;
        // The limit is strict. With a frequency of 7 the period is 604800 seconds: exactly that
        // much elapsed gives no check, and 604801 gives one. A frequency of 0 or -3 gives none
        // even though 100 days have passed since 0.0.
        double lastChecked;
        int checks;
    } cases[] = {
        {"seven days to the second", 7, now - 7 * day, 0},
        {"a second more", 7, now - 7 * day - 1, 1},
        {"never", 0, 0.0, 0},
        {"negative", -3, 0.0, 0},
        {"never checked before", 1, 0.0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Marks the preferences as not new, so the launch skips the first-launch question and goes
        // by the stored frequency.
        defaults().setBool(false, QStringLiteral("New Preferences"));
        defaults().setInteger(c.frequency, QStringLiteral("Update Frequency"));
        defaults().setDouble(c.lastChecked, QStringLiteral("Last Checked For Updates"));
        auto updater = std::make_unique<FakeUpdater>();
        FakeUpdater *fake = updater.get();
        SoftwareUpdater::setShared(std::move(updater));
        // now needs no capture: it is a constant expression and the lambda only reads its value.
        ASAppController::setClock([] { return now; });
        ScriptedAlerts alerts;
        launch();
        EXPECT_TRUE(alerts.shown().isEmpty());
        EXPECT_EQ(fake->informationRequests, c.checks);
        // The time moves on only when a check is made. A launch that skips the check must leave it
        // alone, or frequent launches would put the next check off for ever.
        EXPECT_EQ(defaults().doubleForKey(QStringLiteral("Last Checked For Updates")), c.checks ? now : c.lastChecked);
        EXPECT_FALSE(m_app->isManualUpdateCheck());
        quit();
    }
}

TEST_F(WindowShellTest, TheUpdatersAnswerGoesToThePackageOrToTheMakersCheck)
{
    defaults().setBool(false, QStringLiteral("New Preferences"));
    // Together with the line above, this keeps the launch itself from asking or checking, so what
    // the rows count comes from their own requests.
    defaults().setInteger(0, QStringLiteral("Update Frequency"));
    launch();
    // The application version belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const QString ownVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0.5"));
    struct Case {
        const char *name;
        const char *newer;  // empty: no newer version
        bool manual;
        // The major numbers decide. 3.1.2 against 3.0.5 is 3 against 3, so the updater goes on,
        // with its interface if asked from the menu and in the background if not. 4.0 is 4 against
        // 3, so only the major check is asked. With nothing newer, a manual check still goes to
        // the interface, while an automatic one stays silent.
        int interactive, background, offered;
    } cases[] = {
        {"minor, from the menu", "3.1.2", true, 1, 0, 0},
        {"minor, automatic", "3.1.2", false, 0, 1, 0},
        {"major, from the menu", "4.0", true, 0, 0, 1},
        {"major, automatic", "4.0", false, 0, 0, 1},
        {"none, from the menu", "", true, 1, 0, 0},
        {"none, automatic", "", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto updater = std::make_unique<FakeUpdater>();
        FakeUpdater *fake = updater.get();
        fake->newerVersion = QLatin1String(c.newer);
        // Both shared objects are replaced for each row, so the counters start at zero and fake
        // and check point at live objects.
        SoftwareUpdater::setShared(std::move(updater));
        auto major = std::make_unique<FakeMajorCheck>();
        FakeMajorCheck *check = major.get();
        MajorUpdateCheck::setSharedInstance(std::move(major));
        if (c.manual)
            choose("checkForAppUpdates:");
        else
            m_app->checkForAppUpdates(nullptr);
        // What tells the two apart is the sender: the menu item passes itself, while the direct
        // call passes null and counts as automatic.
        EXPECT_EQ(m_app->isManualUpdateCheck(), c.manual);
        EXPECT_EQ(fake->delegate(), nullptr);  // the relation ends with the answer
        advanceClock(UpdateInterfaceDelayMilliseconds);  // the package's interface follows after a moment
        EXPECT_EQ(fake->interactiveChecks, c.interactive);
        EXPECT_EQ(fake->backgroundChecks, c.background);
        EXPECT_EQ(check->offeredFrom.size(), c.offered);
        if (c.offered) {
            // The major check is given the running version, not the newer one that was found.
            EXPECT_EQ(check->offeredFrom.first(), QStringLiteral("3.0.5"));
            // A request from the menu reports "up to date" and errors to the user and loads in the
            // foreground; an automatic one keeps quiet and loads in the background.
            EXPECT_EQ(check->tellIfUpToDate(), c.manual);
            EXPECT_EQ(check->displayErrors(), c.manual);
            EXPECT_EQ(check->loadInBackground(), !c.manual);
        }
    }
    QCoreApplication::setApplicationVersion(ownVersion);
}

// Reads the leading digits and stops at the first character that is not one, so "12abc.3" gives 12
// and "10" needs no dot. A leading space is skipped, and text that does not begin with a number
// gives 0.
TEST(MajorVersion, IsTheNumberBeforeTheFirstDot)
{
    struct Case {
        const char *version;
        int major;
    } cases[] = {{"3.1.2", 3}, {"4.0", 4}, {"10", 10}, {"", 0}, {"x.1", 0}, {"12abc.3", 12}, {" 7.1", 7}};
    for (const Case &c : cases) {
        EXPECT_EQ(ASAppController::majorVersion(QLatin1String(c.version)), c.major) << c.version;
    }
}

}  // namespace

namespace {

class KitImportTest : public WindowShellTest
{
};

TEST_F(KitImportTest, KitFilesAreConfirmedOnceForTheBatch)
{
    // The kits tab's sample-kit offer is not part of this.
    defaults().setBool(true, QStringLiteral("SkipKitCheck2"));
    launch();
    const QStringList three{QStringLiteral("/kits/a.tessakit"), QStringLiteral("/kits/b.tessakit"), QStringLiteral("/kits/c.tessakit")};
    struct Case {
        const char *name;
        QStringList paths;
        int answer;
        // The rows build on each other. The third imports with the suppression box ticked, so the
        // fourth, with the same files, is not asked and imports straight away.
        bool suppressed;
        const char *question;  // null: not asked
        int drawer;            // the drawer open afterwards
    } cases[] = {
        {"one, cancelled", {QStringLiteral("/kits/a.tessakit")}, Alert::SecondButton, false, "Do you want to import the selected kit?", -1},
        {"three, cancelled", three, Alert::SecondButton, false, "Do you want to import the selected kits?", -1},
        {"three, imported and never asked again", three, Alert::FirstButton, true, "Do you want to import the selected kits?", 0},
        {"asked no more", three, Alert::SecondButton, false, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAlerts alerts;
        alerts.answer(c.answer, c.suppressed);
        m_app->importTessakits(c.paths);
        runPendingEvents();
        // Imported files that cannot be read (these do not exist) are named in the import's closing
        // notice, the one alert after the question.
        const qsizetype notices = c.drawer == 0 && (c.question == nullptr || c.answer == Alert::FirstButton) ? 1 : 0;
        // Traced for three files: cancelled, there is the question and no notice, 1 alert;
        // imported, the question and the notice, 2; asked no more, the notice alone, 1.
        if (c.question) {
            ASSERT_EQ(alerts.shown().size(), 1 + notices);
            EXPECT_EQ(alerts.shown().first().messageText, QLatin1String(c.question));
            EXPECT_TRUE(alerts.shown().first().showsSuppressionButton);
            EXPECT_TRUE(alerts.shownAsSheet().first());
        } else {
            ASSERT_EQ(alerts.shown().size(), notices);
        }
        // The text must name the last of the three files, which shows that an unreadable file does
        // not stop the import of those after it.
        if (notices) {
            EXPECT_TRUE(alerts.shown().last().informativeText.contains(QStringLiteral("c.tessakit")));
        }
        // A cancelled import leaves the drawer closed at -1, and an import opens drawer 0. In the
        // last row it is open already from the row before.
        EXPECT_EQ(controller()->openDrawerIndex(), c.drawer);
    }
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("DisableImportTessakitConfirmation")));
}

TEST_F(KitImportTest, AKitFileHandedOverBeforeTheLaunchIsConfirmedOnceTheWindowExists)
{
    // launch() is not used here, because the files must be handed over between the making of the
    // program object and the end of its launch. What it would do beforehand, writing the library,
    // is therefore done by hand.
    fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
    m_app = std::make_unique<ASAppController>();
    // Counts requests to terminate in place of ending the test process.
    m_app->setTerminator([this](QObject *) { ++terminations; });
    m_app->applicationOpenFiles({QStringLiteral("/kits/a.tessakit")});
    // Scripted before the launch ends, so that the answer is ready whenever the question comes.
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton);
    m_app->applicationDidFinishLaunching(nullptr);
    EXPECT_TRUE(alerts.shown().isEmpty());  // not before the next pass
    ASSERT_TRUE(runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }));
    EXPECT_TRUE(alerts.shownAsSheet().first());
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Do you want to import the selected kit?"));
    // The drawer opening is the sign that the confirmed import went ahead.
    EXPECT_TRUE(runEventsUntil([this] { return controller()->openDrawerIndex() == 0; }));
}

}  // namespace

namespace {

// The toolbar with the edit area's canvas in the window, as it will be once the design area holds it.
class ToolbarCanvasTest : public WindowShellTest
{
protected:
    // Lays the edit area over the whole design view and returns its canvas, which may be null, so
    // callers check it. The rectangle starts at (0, 0) because it is in the design view's own
    // coordinates, not in those of its parent.
    ASGraphicView *showEditArea()
    {
        ASEditController *edit = controller()->editController();
        edit->showPageInView(window()->designView, QRect(QPoint(0, 0), window()->designView->size()));
        edit->updateView();
        runPendingEvents();
        return edit->selectedGraphicView();
    }
    bool shownEnabled(const char *identifier) const
    {
        // The identifier must be on the toolbar: neither this helper nor the next checks the
        // lookups for null.
        return toolbar()->widgetForItem(toolbar()->itemWithIdentifier(QLatin1String(identifier)))->isEnabled();
    }
    QString shownLabel(const char *identifier) const
    {
        // Read from the action, so this is the text on show rather than the label held by the
        // item.
        return toolbar()->actionForItem(toolbar()->itemWithIdentifier(QLatin1String(identifier)))->text();
    }
};

TEST_F(ToolbarCanvasTest, TheToolbarFollowsTheSelectionOnThePagesCanvas)
{
    launch();
    ASGraphicView *canvas = showEditArea();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->document(), controller()->document());
    const QList<GraphicList> layers = canvas->graphics();
    GraphicPtr shape;
    // There is no break, so the shape is the first graphic of the last layer that holds one.
    for (const GraphicList &layer : layers)
        if (!layer.isEmpty())
            shape = layer.first();
    ASSERT_NE(shape, nullptr);  // the fixture page's disc
    EXPECT_FALSE(shownEnabled("ASBringForwardID"));

    canvas->selectGraphic(shape);
    EXPECT_TRUE(shownEnabled("ASBringForwardID"));
    EXPECT_TRUE(shownEnabled("ASLockID"));
    EXPECT_EQ(shownLabel("ASLockID"), QStringLiteral("Lock"));
    // One graphic is not enough to group, though it can be restacked and locked.
    EXPECT_FALSE(shownEnabled("ASGroupID"));

    // Only a locked graphic selected: the lock button offers to unlock it.
    canvas->clearSelection();
    // Locked while not selected, then selected again: the toolbar is judged anew on a selection
    // change, and the second selection supplies it.
    shape->setLocked(true);
    canvas->selectGraphic(shape);
    EXPECT_FALSE(shownEnabled("ASBringForwardID"));
    EXPECT_TRUE(shownEnabled("ASLockID"));
    EXPECT_EQ(shownLabel("ASLockID"), QStringLiteral("Unlock"));
    EXPECT_EQ(toolbar()->itemWithIdentifier(QStringLiteral("ASLockID"))->imageName(), QStringLiteral("TBUnlock"));

    // Trimming to the page turns the trim button into its off state.
    QTest::mouseClick(toolbar()->widgetForItem(toolbar()->itemWithIdentifier(QStringLiteral("ASTrimToPageID"))), Qt::LeftButton);
    EXPECT_TRUE(canvas->trimToPageIsOn());
    canvas->clearSelection();  // any selection change revalidates
    // The trailing spaces are part of the label and must match exactly.
    EXPECT_EQ(shownLabel("ASTrimToPageID"), QStringLiteral("Trim Off       "));
    // Unlocked before Select All, so that the lock item has to return to "Lock" for the whole
    // selection.
    shape->setLocked(false);

    // Select All tells its observers once for the whole layer; the toolbar is right when it returns.
    canvas->selectAll(nullptr);
    EXPECT_TRUE(shownEnabled("ASBringForwardID"));
    EXPECT_EQ(shownLabel("ASLockID"), QStringLiteral("Lock"));
}

TEST_F(ToolbarCanvasTest, TheGridPullDownSendsItsCommandsToTheEditArea)
{
    launch();
    ASGraphicView *canvas = showEditArea();
    ASSERT_NE(canvas, nullptr);
    ToolbarItem *grid = toolbar()->itemWithIdentifier(QStringLiteral("ASShowGridID"));
    auto *button = qobject_cast<ImagePopUpButton *>(grid->view());
    ASSERT_NE(button, nullptr);
    // Hides the fixture's choose(): the command is sent from the pull-down's own entries, not from
    // the menu bar. An unknown command sends nothing, which the checks on the grid would then
    // show.
    auto choose = [button](const char *command) {
        for (QAction *entry : button->offeredItems())
            if (entry->objectName() == QLatin1String(command))
                entry->trigger();
    };
    struct Case {
        const char *command;
        int shows;  // 0 none, 1 above, 2 below
    } cases[] = {{"toggleGridAbove:", 1}, {"toggleGridBelow:", 2}, {"hideGrid:", 0}, {"toggleGridAbove:", 1}, {"toggleGridAbove:", 0}};
    // The rows run in order on one canvas. Below replaces above (1 to 2), hide clears it (0), and
    // above chosen twice in a row turns the grid on and off again (1, then 0).
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        choose(c.command);
        EXPECT_EQ(canvas->showsGrid(), c.shows);
        // The state is stored as two flags of which at most one is true: 1 sets the first, 2 the
        // second, and 0 clears both.
        EXPECT_EQ(defaults().boolForKey(QStringLiteral("Show Grid")), c.shows == 1);
        EXPECT_EQ(defaults().boolForKey(QStringLiteral("Show Grid Below")), c.shows == 2);
    }
}

}  // namespace

namespace {

// An edit area that takes the window's moves, as the one with the inspector placement will.
class MoveWatchingEditArea : public ASEditController
{
    Q_OBJECT
public:
    using ASEditController::ASEditController;
    int moves = 0;
    // Only counts; the base class is not called, so no inspector is moved.
    void centerInspectorWindow(const Notification *) override { ++moves; }
};

TEST_F(WindowShellTest, MovingTheWindowReachesTheEditAreasInspectorPlacement)
{
    fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
    ASWindowController windowController;
    auto *edit = new MoveWatchingEditArea(&windowController);
    // Set before the window is shown, when the design mode would otherwise go ahead without this
    // edit area; the check further down confirms that it was kept.
    windowController.setEditController(edit);
    windowController.showWindow();
    // The move below is delivered reliably only once the window is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowController.window()));
    EXPECT_EQ(windowController.editController(), edit);  // the design mode kept the edit area it was given
    // Showing the window may already have sent moves, so the test compares with this count and not
    // with zero. It asks only for an increase, because one move can be reported more than once.
    const int before = edit->moves;
    windowController.window()->move(windowController.window()->pos() + QPoint(30, 20));
    runPendingEvents();
    EXPECT_GT(edit->moves, before);
    // Taken down explicitly while the window controller, a local here, is still whole.
    windowController.teardown();
}

}  // namespace

#include "WindowShellTest.moc"
