// The album and page operations in the real main window: its Album and Page menus, the Get Info sheet
// and a drop on the page grid, on the fixture library, with the confirmation sheets answered by the test.
#include "ASAlbumTableView.h"
#include "ASAppController.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASGetInfoController.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASRectangle.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "Archiver.h"
#include "OpenPanel.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"
#include "PropertyList.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

namespace {

using fixture::runEventsUntil;

// Drives the launched main window with menu commands, clicks, keys and hand-made drag events, then
// checks the lists on screen, the library's arrays and the packages on disk. The tests begin with
// the Summer Holiday album open on its page Beach, with Harbour after it and the album Birthday
// second in the list. Scripted alerts and open panels must exist and hold their answers before the
// command that raises them. Results that arrive through the event loop are awaited with
// runEventsUntil, under ASSERT, so that a test stops there instead of reading a state that did not
// come.
class AlbumOperationsWindowTest : public RealWindowTest
{
protected:
    // The base set-up comes first and the launch after it, so a test body begins with a window
    // that is already up.
    void SetUp() override
    {
        RealWindowTest::SetUp();
        launch();
    }

    // Reads the names from the page grid, not from the library. The library's pageNamesArray also
    // holds a leading "in" entry, so the two lists can't be compared directly.
    QStringList gridNames() const { return fixture::gridPageNames(controller(), window()->pageTable); }
};

TEST_F(AlbumOperationsWindowTest, NewPageFromThePageMenuShowsInTheGridAndOpens)
{
    ASSERT_EQ(gridNames(), QStringList({"Beach", "Harbour"}));
    // Menu commands are chosen by their action string, colon included.
    choose("newPageAction:");
    // The template chooser opens on its blank pages, the blank page chosen; Create makes it.
    QPushButton *create = nullptr;
    // The chooser is looked for again on each pass, since it may come up after the command
    // returns. The lambda writes the button through its reference capture, and create stays null,
    // which keeps the wait going, until a visible layoutSheet holds a createButton.
    ASSERT_TRUE(runEventsUntil([&create] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("layoutSheet") && top->isVisible())
                create = top->findChild<QPushButton *>(QStringLiteral("createButton"));
        return create != nullptr;
    }));
    QTest::mouseClick(create, Qt::LeftButton);
    // Waiting on the count first lets the next line report the real names if the new page lands in
    // the wrong place.
    ASSERT_TRUE(runEventsUntil([this] { return gridNames().size() == 3; }));
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour", "New Page"}));
    // The new page is selected in the grid and opens in the design area.
    ASSERT_TRUE(runEventsUntil([this] {
        // The document pointer is tested before it is used, because the wait may run while no page
        // is open.
        return controller()->document() && controller()->document()->fileName().endsWith(QLatin1String("/New Page.albumora"));
    }));
    // The page's index counts the leading "in" entry and has to be turned into a grid cell. With
    // in, Beach, Harbour and New Page the index is 3, which in two columns is row 1, column 1. The
    // cell comes back as a QPoint whose x is the row and y the column, the reverse of what the
    // names suggest.
    const QPoint cell = window()->pageTable->cellForPageIndex(int(controller()->library().pageNamesArray().indexOf("New Page")));
    EXPECT_EQ(window()->pageTable->currentRow(), cell.x());
    EXPECT_EQ(window()->pageTable->currentColumn(), cell.y());
    // A page is a folder on disk, so the check goes for the contents file inside it; an empty
    // folder of the right name would not pass.
    EXPECT_TRUE(QFileInfo(ASAlbumLibraryController::scrapbooksPath() + "/Summer Holiday/New Page.albumora/Contents.zemrad").isFile());
}

TEST_F(AlbumOperationsWindowTest, DuplicatingAPageShowsTheCopyAfterIt)
{
    // Nothing is selected first: the command acts on Beach, the page open after the launch.
    choose("duplicatePageAction:");
    ASSERT_TRUE(runEventsUntil([this] { return gridNames().size() == 3; }));
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Beach", "Harbour"}));
    // The grid shows the same name twice, but two packages in one album folder can't share a file
    // name, so the copy's package is Beach 2.albumora.
    EXPECT_TRUE(QFileInfo(ASAlbumLibraryController::scrapbooksPath() + "/Summer Holiday/Beach 2.albumora/Contents.zemrad").isFile());
    // The progress sheet has gone again.
    runPendingEvents();
    // A sheet that is hidden but not yet destroyed is accepted. Comparing the class name through
    // inherits needs no header for the dialog.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->inherits("QProgressDialog"));
}

// Follows one rename through its three results: the name in the album list, the folder on disk and
// the path of the open document.
TEST_F(AlbumOperationsWindowTest, RenamingAnAlbumThroughGetInfo)
{
    choose("renameAlbumAction:");
    ASGetInfoController *info = controller()->library().getInfoController();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(runEventsUntil([info] { return info->getInfoPanel->isVisible(); }));
    // The panel has several tabs and the rename command must open it on the album's.
    EXPECT_EQ(info->getInfoTabView->currentIndex(), int(ASGetInfoController::AlbumTab));
    EXPECT_EQ(info->albumNameField->text(), QStringLiteral("Summer Holiday"));
    // The field is not cleared here, so the keys replace the old name only if the panel opens with
    // that text selected. Otherwise the two names would run together and the wait below would
    // fail.
    QTest::keyClicks(info->albumNameField, QStringLiteral("Seaside/2026"));
    QPushButton *ok = nullptr;
    // The button is found by its label among all the push buttons of the panel; without a match ok
    // stays null and the assertion after the loop ends the test before the click.
    for (QPushButton *button : info->getInfoPanel->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("OK"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The list keeps the name exactly as typed, slash included.
    ASSERT_TRUE(runEventsUntil([this] { return window()->albumTable->item(0)->text() == QLatin1String("Seaside/2026"); }));
    EXPECT_FALSE(info->getInfoPanel->isVisible());
    // A slash separates folders in a path and can't be part of a folder name, so the folder for
    // Seaside/2026 is Seaside-2026.
    const QString folder = ASAlbumLibraryController::scrapbooksPath() + "/Seaside-2026";
    EXPECT_TRUE(QFileInfo(folder + "/Beach.albumora").isDir());
    // The old folder must be gone: a rename that copied the album would leave two of them.
    EXPECT_FALSE(QFileInfo::exists(ASAlbumLibraryController::scrapbooksPath() + "/Summer Holiday"));
    // The open page moved along with its album.
    EXPECT_EQ(controller()->document()->fileName(), folder + "/Beach.albumora");
}

// An album renamed with a dot in its name is still in the library when the program starts again.
TEST_F(AlbumOperationsWindowTest, AnAlbumRenamedWithADotIsThereAfterARestart)
{
    choose("renameAlbumAction:");
    ASGetInfoController *info = controller()->library().getInfoController();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(runEventsUntil([info] { return info->getInfoPanel->isVisible(); }));
    // The text after the dot looks like a file extension. Code that cut it off would look for a
    // folder named Trip 2 and miss the album.
    QTest::keyClicks(info->albumNameField, QStringLiteral("Trip 2.5"));
    QPushButton *ok = nullptr;
    for (QPushButton *button : info->getInfoPanel->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("OK"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(runEventsUntil([this] { return window()->albumTable->item(0)->text() == QLatin1String("Trip 2.5"); }));

    // The list already showed the new name before this point. What is checked after the restart
    // has to come from the library and folders on disk.
    restart();
    // The count is asserted before item(0) is read, and it shows that the rename neither lost an
    // album nor added one.
    ASSERT_EQ(window()->albumTable->count(), 2);
    EXPECT_EQ(window()->albumTable->item(0)->text(), QStringLiteral("Trip 2.5"));
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour"}));
    EXPECT_EQ(controller()->document()->fileName(), ASAlbumLibraryController::scrapbooksPath() + "/Trip 2.5/Beach.albumora");
}

// File > Open of another album's page while the open page has edits: the save prompt comes first,
// and after Save the edit is on disk and the chosen page is open.
TEST_F(AlbumOperationsWindowTest, OpeningAFileWhileThePageHasEditsAsksFirst)
{
    auto square = std::make_shared<ASRectangle>();
    square->setBounds(QRectF(0, 0, 100, 100));
    // Layer indexes start at 0, so layerCount() - 1 is the last layer.
    controller()->document()->insertGraphic(square, 0, controller()->document()->layerCount() - 1, 0);
    // Closes the undo group by hand, as the end of a user's event would, so that the insertion
    // stands as a finished edit before the page is asked whether it is edited.
    controller()->document()->undoManager()->closeEventGroup();
    ASSERT_TRUE(controller()->document()->isDocumentEdited());
    // The prompt depends on this preference; with it off, an edited page is saved without a
    // question.
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Page Save Prompt"));

    ScriptedAlerts alerts;
    // The first button is Save, as the list of buttons checked below shows.
    alerts.answer(Alert::FirstButton);
    ScriptedOpenPanels panels;
    const QString cake = ASAlbumLibraryController::scrapbooksPath() + "/Birthday/Cake.albumora";
    panels.answer({cake});
    choose("ourOpenFile:");
    // The file name alone is not enough to wait for: the page must also be shown, since the grid
    // is read afterwards.
    ASSERT_TRUE(runEventsUntil([this, &cake] {
        return controller()->document() && controller()->document()->fileName() == cake && pageShown();
    }));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
    // The fixture's Beach holds one graphic, and the square makes two. Reading the file rather
    // than the open document shows that Save finished for the page being left.
    EXPECT_EQ(fixture::graphicsInPageFile(ASAlbumLibraryController::scrapbooksPath() + "/Summer Holiday/Beach.albumora"), 2);
    // Opening the page also switches the grid to the album it belongs to.
    EXPECT_EQ(gridNames(), QStringList({"Cake", "Balloons", "Presents"}));
}

TEST_F(AlbumOperationsWindowTest, DeletingAPageAsksAndMovesItToTheTrash)
{
    ScriptedAlerts alerts;
    // The first button confirms the deletion; the answer is queued before the command because the
    // alert comes up during it.
    alerts.answer(Alert::FirstButton);
    choose("deletePageAction:");
    ASSERT_TRUE(runEventsUntil([this] { return gridNames().size() == 1; }));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("Are you sure you want to delete the page \"Beach\"?"));
    // The question has to be attached to the main window as a sheet, not shown as a separate
    // dialog.
    EXPECT_TRUE(alerts.shownAsSheet().at(0));
    EXPECT_EQ(gridNames(), QStringList{"Harbour"});
    // This is the desktop Trash folder under the user's data location, which the temporary home
    // redirects.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    // The page is moved as a whole package, so its contents file is found inside the folder in the
    // Trash.
    EXPECT_TRUE(QFileInfo(trash + "/Beach.albumora/Contents.zemrad").isFile());
    // Beach was the open page. After its deletion the remaining page must take its place in the
    // design area.
    ASSERT_TRUE(runEventsUntil([this] {
        return controller()->document() && controller()->document()->fileName().endsWith(QLatin1String("/Harbour.albumora"));
    }));
}

// Both albums deleted, then the package of one opened from the Trash with File > Open, as the delete
// sheet tells the user to: the panel takes the package folder as a file, and the album comes back.
TEST_F(AlbumOperationsWindowTest, AnAlbumDeletedToTheTrashComesBackThroughFileOpen)
{
    ScriptedAlerts alerts;
    // Two answers are queued, one for each of the two deletions below.
    alerts.answer(Alert::FirstButton);
    alerts.answer(Alert::FirstButton);
    choose("deleteAlbumAction:");
    // The first deletion must be finished before the second command, which acts on the album then
    // selected.
    ASSERT_TRUE(runEventsUntil([this] { return controller()->library().albumNamesArray().size() == 1; }));
    choose("deleteAlbumAction:");
    ASSERT_TRUE(runEventsUntil([this] { return controller()->library().albumNamesArray().isEmpty(); }));
    // In the library the album's folder is plain Birthday; in the Trash it carries the package
    // extension, by which it can be recognised as an album again.
    const QString package =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/Birthday.albumoraa";
    ASSERT_TRUE(QFileInfo(package).isDir());

    ScriptedOpenPanels panels;
    panels.answer({package});
    choose("ourOpenFile:");
    // No wait is needed: the panel has been shown and answered by the time the command returns.
    // The count also guards the first() calls that follow.
    ASSERT_EQ(panels.shown().size(), 1);
    // The panel must treat the album and the pages inside it as packages. If it took them for
    // plain folders, a user would walk into them instead of choosing them.
    EXPECT_TRUE(panels.shown().first().isPackage(package));
    EXPECT_TRUE(panels.shown().first().isPackage(package + "/Cake.albumora"));
    ASSERT_TRUE(runEventsUntil([this] { return gridNames().size() == 3; }));
    // The library was empty, so the album that came back is its single entry, under its old name
    // without the package extension.
    EXPECT_EQ(controller()->library().albumNamesArray(), QStringList{"Birthday"});
    EXPECT_EQ(gridNames(), QStringList({"Cake", "Balloons", "Presents"}));
    // The open page's path must lie in an album folder named Birthday, where the one in the Trash
    // is Birthday.albumoraa, so the album has been put back and is not being used where it lay.
    ASSERT_TRUE(runEventsUntil([this] {
        return controller()->document() && controller()->document()->fileName().endsWith(QLatin1String("/Birthday/Cake.albumora"));
    }));
}

// Album > Import chooses album packages and pages as files too, instead of walking into them.
TEST_F(AlbumOperationsWindowTest, AlbumImportChoosesAnAlbumPackageAsAFile)
{
    const QString package = homePath() + "/Party.albumoraa";
    // The package is made from a copy of Birthday, whose original stays in the library, so the
    // import has to end with three albums.
    ASSERT_TRUE(ASAlbumLibraryController::copyItemAtPath(ASAlbumLibraryController::scrapbooksPath() + "/Birthday", package));
    ScriptedOpenPanels panels;
    panels.answer({package});
    choose("importFilesAction:");
    ASSERT_EQ(panels.shown().size(), 1);
    EXPECT_TRUE(panels.shown().first().isPackage(package));
    EXPECT_TRUE(panels.shown().first().isPackage(package + "/Cake.albumora"));
    ASSERT_TRUE(runEventsUntil([this] { return controller()->library().albumNamesArray().size() == 3; }));
    // The new album is named after the package, Party, and not after Birthday, whose files it
    // holds, and it goes to the end of the list.
    EXPECT_EQ(controller()->library().albumNamesArray().last(), QStringLiteral("Party"));
}

// The two keys are shared out, Delete on the album list and Backspace on the page grid, and the
// second button declines the deletion.
TEST_F(AlbumOperationsWindowTest, TheDeleteKeyInTheListsAsksFirst)
{
    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);
    // The focus is set first so that the key reaches a list that would hold it in real use.
    window()->albumTable->setFocus();
    QTest::keyClick(window()->albumTable, Qt::Key_Delete);
    window()->pageTable->setFocus();
    QTest::keyClick(window()->pageTable, Qt::Key_Backspace);
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("Are you sure you want to delete the album \"Summer Holiday\"?"));
    EXPECT_EQ(alerts.shown().at(1).messageText, QStringLiteral("Are you sure you want to delete the page \"Beach\"?"));
    // Asking is not enough: after the refusal both lists must be unchanged.
    EXPECT_EQ(controller()->library().albumNamesArray(), QStringList({"Summer Holiday", "Birthday"}));
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour"}));
}

TEST_F(AlbumOperationsWindowTest, DroppingAPageOnTheGridReordersIt)
{
    // The click goes to the viewport because visualItemRect answers in viewport coordinates.
    QTest::mouseClick(window()->albumTable->viewport(), Qt::LeftButton, {},
                      window()->albumTable->visualItemRect(window()->albumTable->item(1)).center());
    // Both the index and the page count are awaited, so that the drag does not start while the
    // grid still shows the two pages of the first album.
    ASSERT_TRUE(runEventsUntil([this] { return controller()->library().loadedAlbumIndex() == 1 && gridNames().size() == 3; }));
    // Moves the clock past the delay of the deferred page opening, so that it is not still waiting
    // when the drop asks for another page.
    advanceClock(fixture::DeferredOpenMilliseconds);
    ASPageGridView *grid = window()->pageTable;
    // Presents, in the cell (1, 1), dropped on Cake's cell (0, 1): it goes before Cake.
    QMimeData drag;
    // Cells are given as (row, column) in a QPoint. In two columns the entries in, Cake, Balloons
    // and Presents take (0, 0), (0, 1), (1, 0) and (1, 1).
    controller()->library().tableViewWriteCells({QPoint(1, 1)}, &drag);
    const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
    // A drag coming in first, as the platform delivers one: the grid becomes its target.
    QDragEnterEvent enter(at, Qt::MoveAction, &drag, Qt::LeftButton, {});
    // sendEvent delivers the event before it returns, so acceptance can be read on the next line.
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::MoveAction, &drag, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, &drag, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &drop);
    // The pages go from Cake, Balloons, Presents to Presents, Cake, Balloons, while the leading
    // "in" entry keeps its place at index 0.
    EXPECT_EQ(controller()->library().pageNamesArray(), QStringList({"in", "Presents", "Cake", "Balloons"}));
    EXPECT_EQ(gridNames(), QStringList({"Presents", "Cake", "Balloons"}));
    // The moved page is also the one that opens after the drop.
    ASSERT_TRUE(runEventsUntil([this] {
        return controller()->document() && controller()->document()->fileName().endsWith(QLatin1String("/Presents.albumora"));
    }));
}

// A drop on the grid carrying cells past the page list (made by another program) is refused: the
// program goes on, the pages stay in their order.
TEST_F(AlbumOperationsWindowTest, ADropOfCellsPastThePageListIsRefused)
{
    ASPageGridView *grid = window()->pageTable;
    QMimeData drag;
    // The first cell is Beach and is valid. The second, row 40 in two columns, would be entry 80
    // of a list that holds three, so using it unchecked would read past the end.
    drag.setData(ASAlbumLibraryController::PagePboardType,
                 Archiver::archive(QVariantList{QStringLiteral("{0, 1}"), QStringLiteral("{40, 0}")}));
    const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
    QDragEnterEvent enter(at, Qt::MoveAction, &drag, Qt::LeftButton, {});
    // Acceptance is not checked here, unlike in the test above: the grid may refuse at any stage,
    // as long as nothing changes.
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, &drag, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::MoveAction, &drag, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &drop);
    // Lets work queued by the drop run first, so that a late change to the order would still be
    // caught.
    runPendingEvents();
    EXPECT_EQ(gridNames(), QStringList({"Beach", "Harbour"}));
    EXPECT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("/Beach.albumora")));
}

TEST_F(AlbumOperationsWindowTest, TheAlbumListTakesAlbumsToReorderAndPagesToCopy)
{
    ASAlbumTableView *albums = window()->albumTable;
    // Sends a whole drag to the album list and answers whether the move was accepted. That is read
    // before the drop is sent, and the drop follows even after a refusal, so callers have to check
    // the answer.
    auto dropOn = [albums](QMimeData *drag, const QPoint &at) {
        QDragEnterEvent enter(at, Qt::MoveAction, drag, Qt::LeftButton, {});
        QCoreApplication::sendEvent(albums->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, drag, Qt::LeftButton, {});
        QCoreApplication::sendEvent(albums->viewport(), &move);
        const bool accepted = move.isAccepted();
        QDropEvent drop(QPointF(at), Qt::MoveAction, drag, Qt::LeftButton, {});
        QCoreApplication::sendEvent(albums->viewport(), &drop);
        return accepted;
    };
    // The first page dropped on the middle of the second album's row: copied into that album.
    QMimeData pages;
    // Cell (0, 1) is Beach, the entry after the leading one.
    controller()->library().tableViewWriteCells({QPoint(0, 1)}, &pages);
    EXPECT_TRUE(dropOn(&pages, albums->visualItemRect(albums->item(1)).center()));
    const QString birthday = ASAlbumLibraryController::scrapbooksPath() + "/Birthday";
    EXPECT_TRUE(QFileInfo(birthday + "/Beach.albumora/Contents.zemrad").isFile());
    // The copy must be listed in Birthday's own dictionary, after its three pages; a package in
    // the folder alone would not make it a page of the album.
    EXPECT_EQ(PropertyList::readFile(birthday + "/Birthday.albumoraad").toMap().value("PageNames").toStringList(),
              QStringList({"Cake", "Balloons", "Presents", "Beach"}));
    // The drag offers a move, yet pages dropped on another album are copied, so Beach stays in
    // Summer Holiday.
    EXPECT_EQ(controller()->library().pageNamesArray(), QStringList({"in", "Beach", "Harbour"}));

    // The first album dropped below the last row: it moves to the end and stays selected.
    QMimeData album;
    controller()->library().tableViewWriteRowsWithIndexes({0}, &album);
    const QRect last = albums->visualItemRect(albums->item(1));
    // Six pixels below the bottom of the last row lies outside both rows, which means the end of
    // the list rather than a drop on an album.
    EXPECT_TRUE(dropOn(&album, QPoint(last.center().x(), last.bottom() + 6)));
    EXPECT_EQ(albums->item(0)->text(), QStringLiteral("Birthday"));
    EXPECT_EQ(albums->item(1)->text(), QStringLiteral("Summer Holiday"));
    EXPECT_TRUE(albums->item(1)->isSelected());
    // The loaded album is the same one, now at index 1 instead of 0. Its pages are checked next,
    // since an index left at 0 would point to Birthday.
    EXPECT_EQ(controller()->library().loadedAlbumIndex(), 1);
    EXPECT_EQ(controller()->library().pageNamesArray(), QStringList({"in", "Beach", "Harbour"}));
}

}  // namespace
