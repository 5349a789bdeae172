// Albums and pages as wholes on disk: reordering by drag, the pasteboard payloads read as outside data,
// copying pages between albums, deleting into the Trash, renaming (and a rename that fails), duplicating,
// and bringing albums and pages in from files.
#include "AlbumOpsSupport.h"

#include "ASPageGridView.h"
#include "Alert.h"
#include "OpenPanel.h"
#include "Archiver.h"
#include "UserDefaults.h"

#include <QMimeData>
#include <functional>

namespace {

using namespace albumops;

// Reads the list afresh on each call and returns it by value, so a list taken before a change can
// be compared with one taken after it.
QStringList names(const OpsController &c)
{
    return c.library().pageNamesArray();
}

// ---- Reordering pages in the grid

struct ReorderCase {
    const char *label;
    QList<int> dragged;  // rows of the one-column grid, in drag order
    QPoint target;       // (-2, 0) is after the last cell
    // Page names after the drop. The same list is checked against the controller's names, the
    // package file names built from it, and the names stored in the album's dictionary, so one
    // case covers memory and disk.
    QStringList expected;
    // Names of the pages that must be selected after the drop, in ascending order of their new
    // indexes. They are the dragged pages, found again wherever they landed.
    QStringList selected;
};

// A fixture of its own adds the parameter to AlbumOpsTest, which the plain TEST_F tests keep using
// without one.
class PageReorder : public AlbumOpsTest, public ::testing::WithParamInterface<ReorderCase>
{
};

// Runs a whole drag against one album of four pages: write the cells to the drag, validate the
// proposed drop, accept it. The accepted drop works from what the write step put into the drag
// object, so the steps can't be reordered.
TEST_P(PageReorder, MovesThePagesBeforeTheTargetCell)
{
    const ReorderCase &c = GetParam();
    writeAlbum("Trip", {{"A"}, {"B"}, {"C"}, {"D"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    ASSERT_EQ(names(wc), QStringList({"A", "B", "C", "D"}));
    // With one column a grid row equals a page index, and the cases depend on that. In two columns
    // the rows in the table would point at other pages.
    ASSERT_EQ(wc.library().numberOfPageTableColumns(), 1);

    // A cell is a QPoint with the row in x and the column in y, the reverse of the usual reading.
    // Row 3 of the single column is therefore (3, 0).
    QList<QPoint> cells;
    for (int row : c.dragged)
        cells.append(QPoint(row, 0));
    QMimeData drag;
    ASSERT_TRUE(wc.library().tableViewWriteCells(cells, &drag));
    // Page reordering works between cells and not onto them: the same target gives Generic for
    // DropAbove and None for DropOn.
    EXPECT_EQ(wc.library().tableViewValidateDropProposedCell(&drag, c.target, ASAlbumLibraryController::DropAbove),
              ASAlbumLibraryController::DragOperationGeneric);
    EXPECT_EQ(wc.library().tableViewValidateDropProposedCell(&drag, c.target, ASAlbumLibraryController::DropOn),
              ASAlbumLibraryController::DragOperationNone);
    ASSERT_TRUE(wc.library().tableViewAcceptDropCell(&drag, c.target, ASAlbumLibraryController::DropAbove));

    EXPECT_EQ(names(wc), c.expected);
    QStringList files;
    for (const QString &name : c.expected)
        files.append(name + ".albumora");
    // File names are checked apart from the page names because names and paths are separate lists
    // in the controller. A move that reordered one and not the other would pair pages with the
    // wrong packages.
    EXPECT_EQ(lastComponents(wc.library().pagePathsArray()), files);
    // Selected indexes are turned into names, since the indexes shift with the move. In
    // TwoToTheFront the selection ends at 0 and 1, which must be C and D and not the A and B that
    // stood there before.
    QStringList selected;
    for (int index : wc.library().selectedPageIndexes())
        selected.append(wc.library().pageNamesArray().at(index));
    EXPECT_EQ(selected, c.selected);
    // The order reaches the album's dictionary.
    EXPECT_EQ(readDict(wc.library().albumPathAtIndex(0)).value("PageNames").toStringList(), c.expected);
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const ReorderCase &c, std::ostream *os)
{
    *os << c.label;
}

// TwoToTheFront in steps: C goes before A, giving C A B D, and the target moves on to row 1; D
// then goes there, giving C D A B. With a fixed target D would land before C. In OneBack the
// target is C's cell, so A stops just before it: B A C D.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageReorder,
    ::testing::Values(
        // Towards the back the target cell stays: A goes before D, then B before D.
        ReorderCase{"TwoOntoTheLast", {0, 1}, {3, 0}, {"C", "A", "B", "D"}, {"A", "B"}},
        // Towards the front the target advances, so the second page follows the first.
        ReorderCase{"TwoToTheFront", {2, 3}, {0, 0}, {"C", "D", "A", "B"}, {"C", "D"}},
        ReorderCase{"OneToTheFront", {3}, {0, 0}, {"D", "A", "B", "C"}, {"D"}},
        ReorderCase{"OneBack", {0}, {2, 0}, {"B", "A", "C", "D"}, {"A"}},
        ReorderCase{"AfterTheLastCell", {0}, {-2, 0}, {"B", "C", "D", "A"}, {"A"}},
        ReorderCase{"OntoItsOwnCell", {1}, {1, 0}, {"A", "B", "C", "D"}, {"B"}}));

TEST_F(AlbumOpsTest, TwoColumnCellsFollowTheGridLayout)
{
    // In two columns the first page is a right-hand page and a spread takes a whole row.
    writeAlbum("Trip", {{"A"}, {"B"}, {"C", true}, {"D"}});
    // A stands alone at the right of row 0. B begins row 1 but the spread C can't share that row,
    // so C begins row 2, fills it, and pushes D to row 3.
    writeLibraryOf({"Trip"});
    OpsController &wc = load(2);
    QList<QPoint> cells;
    // Indexes are looked up by name and not assumed to be 0 to 3, because the two-column list
    // holds more than the real pages: the grid renaming test below shows an "in" entry ahead of
    // the first page.
    for (const char *name : {"A", "B", "C", "D"})
        cells.append(wc.library().cellPointForPageIndex(int(wc.library().pageNamesArray().indexOf(QString::fromLatin1(name)))));
    EXPECT_EQ(cells, QList<QPoint>({{0, 1}, {1, 0}, {2, 0}, {3, 0}}));
}

// ---- Payloads from the pasteboard are outside data

TEST_F(AlbumOpsTest, PasteboardPayloadsThatAreNotOursReadAsNothing)
{
    // Both payloads of a case travel in one drag under different types, and each reader must pick
    // out its own. A payload that can't be decoded, or decodes to something other than a list,
    // gives an empty result.
    struct Case {
        const char *label;
        QByteArray pageData;
        QByteArray albumData;
        QList<QPoint> cells;
        QList<int> rows;
    } cases[] = {
        {"garbage", "not an archive", "\x01\x02", {}, {}},
        {"a string, not a list", Archiver::archive(QStringLiteral("{1, 0}")), Archiver::archive(QStringLiteral("3")), {}, {}},
        {"wrong element kinds", Archiver::archive(QVariantList{qint64(4), QStringLiteral("{2, 0}")}),
         Archiver::archive(QVariantList{QStringLiteral("1"), qint64(-3), qint64(2), qint64(2)}), {{2, 0}}, {2}},
        {"ours", Archiver::archive(QVariantList{QStringLiteral("{3, 1}"), QStringLiteral("{0, 0}")}),
         Archiver::archive(QVariantList{qint64(2), qint64(0)}), {{3, 1}, {0, 0}}, {0, 2}},
    };
    // Inside a proper list, bad elements are skipped one at a time: the number 4 is no cell, and
    // the text "1" and the number -3 are no rows. Cells keep their drag order, (3, 1) before (0,
    // 0), while rows come back sorted and without repeats, so 2, 0 reads as 0, 2 and 2, 2 as a
    // single 2.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QMimeData drag;
        drag.setData(ASAlbumLibraryController::PagePboardType, c.pageData);
        drag.setData(ASAlbumLibraryController::AlbumPboardType, c.albumData);
        EXPECT_EQ(ASAlbumLibraryController::cellsFromPasteboard(&drag), c.cells);
        EXPECT_EQ(ASAlbumLibraryController::rowsFromPasteboard(&drag), c.rows);
    }
    // A list longer than any grid is refused whole.
    QVariantList many(200000, QStringLiteral("{0, 0}"));
    // Each of the 200000 elements is a well-formed cell, so the empty result can come from the
    // length alone. The list is dropped entirely and not cut down to a limit.
    QMimeData huge;
    huge.setData(ASAlbumLibraryController::PagePboardType, Archiver::archive(many));
    EXPECT_TRUE(ASAlbumLibraryController::cellsFromPasteboard(&huge).isEmpty());
}

// A drop whose cells lie beyond the page list (drag data another program made) moves nothing and
// leaves the list, the dictionary and the selection as they were.
TEST_F(AlbumOpsTest, ADropOfCellsBeyondThePageListIsRefused)
{
    const QString folder = writeAlbum("Trip", {{"A"}, {"B"}, {"C"}});
    writeLibraryOf({"Trip"});
    // Three pages occupy rows 0 to 2, which makes row 3 the first one out of range. The last case
    // mixes page 0, which exists, with row 7: one bad cell refuses the whole drop, and page 0 must
    // not move by itself.
    const struct Case {
        const char *label;
        QVariantList cells;
    } cases[] = {
        {"one row past the end", {QStringLiteral("{3, 0}")}},
        {"far past the end", {QStringLiteral("{90000, 0}")}},
        {"a page and a cell past the end", {QStringLiteral("{0, 0}"), QStringLiteral("{7, 0}")}},
    };
    // One controller serves all the cases, so a case that changed something would also upset those
    // after it. Each one must leave the state just as it found it.
    OpsController &wc = load();
    const QStringList selectedBefore = wc.library().selectedCells();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QMimeData drag;
        drag.setData(ASAlbumLibraryController::PagePboardType, Archiver::archive(c.cells));
        // The drop is accepted without being validated first, so the range check has to sit in the
        // accept step too. The target, before row 1, is a good one, which leaves the cells as the
        // reason for the refusal.
        EXPECT_FALSE(wc.library().tableViewAcceptDropCell(&drag, QPoint(1, 0), ASAlbumLibraryController::DropAbove));
        EXPECT_EQ(names(wc), QStringList({"A", "B", "C"}));
        EXPECT_EQ(wc.library().selectedCells(), selectedBefore);
        EXPECT_EQ(readDict(folder).value("PageNames").toStringList(), QStringList({"A", "B", "C"}));
    }
}

// ---- Albums in the album table

TEST_F(AlbumOpsTest, AlbumDragsMoveAlbumsAndPageDropsAskForTheSameSize)
{
    writeAlbum("A", {{"a1"}});
    writeAlbum("B", {{"b1"}});
    // A and B take the helper's default page size, 864 by 864, as the drag shows below. C is 612
    // by 792, so a page from A must not be dropped on it.
    writeAlbum("C", {{"c1"}}, QSizeF(612, 792));
    writeLibraryOf({"A", "B", "C"});
    OpsController &wc = load();

    QMimeData pages;
    // Writing the cells also makes the size of the dragged pages available through dragPageSize(),
    // which has to be set before a drop on an album is judged by size.
    wc.library().tableViewWriteCells({{0, 0}}, &pages);
    EXPECT_EQ(wc.library().dragPageSize(), QSizeF(864, 864));
    // Pages may be dropped on an album and not between two, and the result is a copy. A is the
    // loaded album, so its own row refuses them even though the size fits.
    const struct {
        const char *label;
        int row;
        int position;
        int expected;
    } pageDrops[] = {
        {"another album of the same size", 1, ASAlbumLibraryController::DropOn, ASAlbumLibraryController::DragOperationCopy},
        {"an album of another size", 2, ASAlbumLibraryController::DropOn, ASAlbumLibraryController::DragOperationNone},
        {"the album they come from", 0, ASAlbumLibraryController::DropOn, ASAlbumLibraryController::DragOperationNone},
        {"between albums", 1, ASAlbumLibraryController::DropAbove, ASAlbumLibraryController::DragOperationNone},
    };
    for (const auto &c : pageDrops) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(wc.library().tableViewValidateDropProposedRow(&pages, c.row, c.position), c.expected);
    }

    QMimeData albums;
    wc.library().tableViewWriteRowsWithIndexes({0}, &albums);
    // Albums follow the opposite rule to pages: they go between rows and are never taken onto the
    // row tried here. Row 3 with DropAbove means after the last of the three.
    EXPECT_EQ(wc.library().tableViewValidateDropProposedRow(&albums, 2, ASAlbumLibraryController::DropOn), ASAlbumLibraryController::DragOperationNone);
    EXPECT_EQ(wc.library().tableViewValidateDropProposedRow(&albums, 3, ASAlbumLibraryController::DropAbove), ASAlbumLibraryController::DragOperationGeneric);
    ASSERT_TRUE(wc.library().tableViewAcceptDropRow(&albums, 3, ASAlbumLibraryController::DropAbove));
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList({"B", "C", "A"}));
    // The selection and the loaded index are positions, so both must follow album A from 0 to 2.
    // The page list still holds a1, which shows that the same album is still the loaded one.
    EXPECT_EQ(wc.library().selectedAlbumRows(), QList<int>{2});
    EXPECT_EQ(wc.library().loadedAlbumIndex(), 2);
    EXPECT_EQ(names(wc), QStringList{"a1"});

    // A new payload is needed for the way back. The first one names row 0, and after the move that
    // row holds B.
    QMimeData back;
    wc.library().tableViewWriteRowsWithIndexes({2}, &back);
    ASSERT_TRUE(wc.library().tableViewAcceptDropRow(&back, 0, ASAlbumLibraryController::DropAbove));
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList({"A", "B", "C"}));
    // The order must also be in the library file, since that is what a later start reads.
    EXPECT_EQ(PropertyList::readFile(ASAlbumLibraryController::libraryFilePath()).toMap().value("AlbumNames").toStringList(),
              QStringList({"A", "B", "C"}));
}

TEST_F(AlbumOpsTest, CopyingPagesTakesTheOpenPagesUnsavedEdits)
{
    writeAlbum("Summer", {{"Beach"}, {"Harbour"}});
    const QString winter = writeAlbum("Winter", {{"Snow"}});
    writeLibraryOf({"Summer", "Winter"});
    OpsController &wc = load();

    // The open page gains two shapes that are not saved.
    ASDocument *open = openPage(wc, 0);
    // Two shapes in memory against none on disk make it possible to tell from a count which state
    // of the page was copied.
    for (int i = 0; i < 2; ++i) {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(20, 20, 40, 40));
        open->insertGraphic(shape, 0, open->layerCount() - 1, 0);
    }
    // The page is marked as changed explicitly, so the test doesn't depend on whether inserting a
    // graphic does that itself. The next assertion makes sure the page counts as edited before the
    // copy.
    open->updateChangeCount(Document::ChangeDone);
    ASSERT_TRUE(open->isDocumentEdited());
    // Taken before the copy so that the source album's list can be compared afterwards, and the
    // open page's file can still be found by its old path.
    const QStringList before = wc.library().pagePathsArray();

    QMimeData drag;
    wc.library().tableViewWriteCells({{0, 0}, {1, 0}}, &drag);
    ASSERT_EQ(wc.library().tableViewValidateDropProposedRow(&drag, 1, ASAlbumLibraryController::DropOn), ASAlbumLibraryController::DragOperationCopy);
    ASSERT_TRUE(wc.library().tableViewAcceptDropRow(&drag, 1, ASAlbumLibraryController::DropOn));

    // The target isn't the loaded album, so its dictionary is read from disk. Names, paths and
    // spread flags are parallel lists there: one old page and two new ones must give three entries
    // in each, or pages would lose their match.
    const QVariantMap dict = readDict(winter);
    EXPECT_EQ(dict.value("PageNames").toStringList(), QStringList({"Snow", "Beach", "Harbour"}));
    EXPECT_EQ(lastComponents(dict.value("PagePaths")), QStringList({"Snow.albumora", "Beach.albumora", "Harbour.albumora"}));
    EXPECT_EQ(PagePackageFormat::storedList(dict.value("PageSpreads")).size(), 3);
    // Beach is open and its copy carries the two unsaved shapes. Harbour isn't open, so its copy
    // matches its file, with none.
    EXPECT_EQ(graphicsInPage(winter + "/Beach.albumora"), 2);
    EXPECT_EQ(graphicsInPage(winter + "/Harbour.albumora"), 0);
    // The loaded album and its open page stay as they were.
    EXPECT_EQ(wc.library().pagePathsArray(), before);
    EXPECT_TRUE(open->isDocumentEdited());
    // The original package still has no graphics: the copy takes the edits without saving them
    // into the source, and the open page remains edited.
    EXPECT_EQ(graphicsInPage(before.at(0)), 0);
    wc.setDocument(nullptr);
}

// ---- Deleting

TEST_F(AlbumOpsTest, DeletingTheOnlyAlbumMovesItIntoTheTrashAsAPackage)
{
    writeAlbum("Summer", {{"Beach"}});
    writeLibraryOf({"Summer"});
    OpsController &wc = load();
    ASSERT_EQ(wc.library().selectedAlbumRows(), QList<int>{0});

    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);  // Cancel first: nothing happens
    alerts.answer(Alert::FirstButton);
    // The argument chooses what is deleted: 0 the selected albums, 1 the selected pages. The
    // scripted answers are used up in order, so this call is cancelled and the next one goes
    // through.
    wc.library().deletePageOrAlbumAction(0);
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList{"Summer"});
    EXPECT_TRUE(QFileInfo(scrapbooks() + "/Summer").isDir());

    wc.library().deletePageOrAlbumAction(0);
    // The cancelled question is counted as well, which puts the question that was accepted at
    // index 1.
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown().at(1).messageText, QStringLiteral("Are you sure you want to delete the album \"Summer\"?"));
    EXPECT_EQ(alerts.shown().at(1).buttons, QStringList({"Delete", "Cancel"}));
    EXPECT_TRUE(alerts.shown().at(1).informativeText.startsWith("The album file will be moved to the Trash"));
    // With no album left there is nothing to load in its place, so the page list and the spread
    // count must be cleared along with the album list. Otherwise the grid would go on showing
    // pages whose files are gone.
    EXPECT_TRUE(wc.library().albumNamesArray().isEmpty());
    EXPECT_TRUE(wc.library().pagePathsArray().isEmpty());
    EXPECT_EQ(wc.library().numPageSpreads(), 0);
    EXPECT_FALSE(QFileInfo::exists(scrapbooks() + "/Summer"));
    // In the library the album is a plain folder named Summer. In the Trash it carries the package
    // extension, with its page still inside, and this is the form in which an album can be opened
    // again.
    EXPECT_TRUE(QFileInfo(trashFiles() + "/Summer.albumoraa/Beach.albumora/Contents.zemrad").isFile());
    // Nothing may be left behind in the temporary folder once the album has reached the Trash.
    EXPECT_TRUE(QDir(appContext().ASTemporaryFilesPath).isEmpty());
    EXPECT_TRUE(PropertyList::readFile(ASAlbumLibraryController::libraryFilePath()).toMap().value("AlbumNames").toList().isEmpty());
}

TEST_F(AlbumOpsTest, WhatTheTrashRefusesStaysWhereItWas)
{
    writeAlbum("Summer", {{"Beach"}, {"Harbour"}});
    writeLibraryOf({"Summer"});
    OpsController &wc = load();
    // Makes the move to the Trash fail, while the steps before it still run. What they changed has
    // to be undone, both for an album and for a page.
    wc.failTrash = true;
    // No answers are queued here. The deletions go ahead all the same, as the report after each
    // question shows, so an alert without a script confirms.
    ScriptedAlerts alerts;
    wc.library().deletePageOrAlbumAction(0);
    wc.library().deletePageOrAlbumAction(1);
    ASSERT_EQ(alerts.shown().size(), 4);  // two questions, two reports
    // Questions and reports alternate: index 0 asks about the album, 1 reports its failure, 2 asks
    // about the pages, 3 reports theirs.
    EXPECT_EQ(alerts.shown().at(1).messageText, QStringLiteral("Some albums could not be moved to the Trash."));
    EXPECT_EQ(alerts.shown().at(3).messageText, QStringLiteral("Some pages could not be moved to the Trash."));
    // The album went back to its own name, and both lists still name what is on disk.
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList{"Summer"});
    EXPECT_TRUE(QFileInfo(scrapbooks() + "/Summer/Beach.albumora").isDir());
    EXPECT_FALSE(QFileInfo::exists(scrapbooks() + "/Summer.albumoraa"));
    EXPECT_EQ(names(wc), QStringList({"Beach", "Harbour"}));
    EXPECT_EQ(readDict(scrapbooks() + "/Summer").value("PageNames").toStringList(), QStringList({"Beach", "Harbour"}));
}

TEST_F(AlbumOpsTest, ImportedImagesArePlacedFromTheOpenPanel)
{
    writeAlbum("Summer", {{"Beach"}});
    writeLibraryOf({"Summer"});
    const QString folder = homePath() + "/Pictures";
    QDir().mkpath(folder + "/More");
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::green);
    // The folder's files are saved as two and then three, while the expected list further down has
    // three before two. That tells name order from the order in which they were made.
    for (const QString &name : {QStringLiteral("/one.png"), QStringLiteral("/More/two.png"), QStringLiteral("/More/three.png")})
        ASSERT_TRUE(photo.save(folder + name));
    OpsController &wc = load();
    ScriptedOpenPanels panels;
    // The first answer mixes a file with a folder, which must be expanded into the images in it.
    // The empty second answer stands for a cancelled panel.
    panels.answer({folder + "/one.png", folder + "/More"});
    panels.answer({});
    wc.library().importAction(nullptr);
    ASSERT_EQ(panels.shown().size(), 1);
    EXPECT_TRUE(panels.shown().at(0).allowsMultipleSelection);
    EXPECT_TRUE(panels.shown().at(0).canChooseDirectories);
    // The chosen order is kept between entries and the folder's files follow by name, so one.png
    // comes first, then three.png and two.png.
    EXPECT_EQ(wc.placedImages, QStringList({folder + "/one.png", folder + "/More/three.png", folder + "/More/two.png"}));
    EXPECT_EQ(wc.placedBatches, 1) << "the chosen files and the folder's go in together";
    wc.library().importAction(nullptr);  // cancelled
    EXPECT_EQ(wc.placedImages.size(), 3);

    // Placed for real: at its natural size in the middle of the open page, on its selected layer.
    ASDocument *page = openPage(wc, 0);
    // The qualified name calls the base class version directly and goes round the OpsController
    // override, which only records the paths it is given. It returns the number of images placed.
    ASSERT_EQ(wc.ASWindowController::placeImageFiles({folder + "/one.png"}), 1);
    // value() yields an empty layer when the index is out of range, so a wrong layer index fails
    // at the assertion below and first() isn't called on an empty list.
    const GraphicList layer = page->graphicsOnPage(0).value(int(page->selectedLayerIndex()));
    ASSERT_FALSE(layer.isEmpty());
    EXPECT_EQ(layer.first()->className(), QStringLiteral("ASImage"));
    // The page is 864 by 864 and the photo 40 by 30, so centring gives x = (864 - 40) / 2 = 412
    // and y = (864 - 30) / 2 = 417.
    EXPECT_EQ(layer.first()->bounds(), QRectF(412, 417, 40, 30));
    // A file that can't be read counts as zero placed images.
    EXPECT_EQ(wc.ASWindowController::placeImageFiles({folder + "/missing.png"}), 0);
    wc.setDocument(nullptr);
}

TEST_F(AlbumOpsTest, DeletingPagesTrashesThemAndTheLastOneShowsEmptyAlbum)
{
    writeAlbum("Trip", {{"A"}, {"B"}, {"C"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    ScriptedAlerts alerts;

    // The two pages aren't neighbours. Once A is gone C has moved from index 2 to 1, so a deletion
    // that went on using the old indexes would miss it or take B.
    wc.library().setSelectedPageIndexes({0, 2});
    wc.library().deletePageOrAlbumAction(1);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("Are you sure you want to delete the selected pages?"));
    EXPECT_EQ(names(wc), QStringList{"B"});
    // Both selected pages are gone, so the selection falls to the page that remains. The second
    // deletion below relies on this and sets no selection of its own.
    EXPECT_EQ(wc.library().selectedPageIndex(), 0);
    EXPECT_TRUE(QFileInfo(trashFiles() + "/A.albumora").isDir());
    EXPECT_TRUE(QFileInfo(trashFiles() + "/C.albumora").isDir());
    EXPECT_EQ(readDict(wc.library().albumPathAtIndex(0)).value("PageNames").toStringList(), QStringList{"B"});

    wc.library().deletePageOrAlbumAction(1);
    // A single page is named in the question, while several are called the selected pages.
    EXPECT_EQ(alerts.shown().at(1).messageText, QStringLiteral("Are you sure you want to delete the page \"B\"?"));
    EXPECT_TRUE(names(wc).isEmpty());
    EXPECT_EQ(wc.library().pageViewMessage(), QStringLiteral("Empty Album"));
}

TEST_F(AlbumOpsTest, AnAlbumExportedDeletedAndImportedIsTheSameAlbumPageForPage)
{
    writeAlbum("Summer", {{"Beach"}});
    const QString birthday = writeAlbum("Birthday", {{"Cake"}, {"Balloons", true}, {"Presents"}});
    writeLibraryOf({"Summer", "Birthday"});
    // The page contents are read before the deletion, while the album is still at its old place,
    // and kept by page name for the comparison after the import.
    QMap<QString, QByteArray> contents;
    for (const QString page : {"Cake", "Balloons", "Presents"})
        contents.insert(page, PagePackageFormat::readContents(birthday + "/" + page + ".albumora"));
    OpsController &wc = load();
    wc.library().setSelectedAlbumRows({1});
    ScriptedAlerts alerts;
    wc.library().deletePageOrAlbumAction(0);
    ASSERT_EQ(wc.library().albumNamesArray(), QStringList{"Summer"});
    // The package in the Trash serves as the exported album: deleting and exporting end in the
    // same form on disk, so opening it must bring the album back.
    const QString exported = trashFiles() + "/Birthday.albumoraa";
    ASSERT_TRUE(QFileInfo(exported).isDir());

    wc.openFiles({exported});
    ASSERT_EQ(wc.library().albumNamesArray(), QStringList({"Summer", "Birthday"}));
    EXPECT_EQ(wc.library().selectedAlbumRows(), QList<int>{1});
    // The package extension is dropped again on import, so the folder in the library is plain
    // Birthday.
    EXPECT_EQ(lastPathComponent(wc.library().albumPathsArray().at(1)), QStringLiteral("Birthday"));
    EXPECT_EQ(names(wc), QStringList({"Cake", "Balloons", "Presents"}));
    EXPECT_EQ(wc.library().pageSpreadsArray(), QList<bool>({false, true, false}));
    // Comparing the stored bytes page by page is stricter than comparing names: it also catches
    // two pages swapped, or a page written anew on the way.
    for (int i = 0; i < 3; ++i) {
        const QString page = wc.library().pageNamesArray().at(i);
        EXPECT_EQ(PagePackageFormat::readContents(wc.library().pagePathsArray().at(i)), contents.value(page)) << page.toStdString();
    }
    // The sheet comes after a delay, on a clock the test moves by hand. One millisecond short
    // there is no sheet, and the last one brings it, which pins the delay exactly.
    advanceClock(AddedFilesSheetDelayMilliseconds - 1);
    ASSERT_EQ(wc.sheets.size(), 0);
    advanceClock(1);
    ASSERT_EQ(wc.sheets.size(), 1);
    EXPECT_EQ(wc.sheets.at(0).firstText, QStringLiteral("The album has been added to your library."));
    EXPECT_EQ(wc.sheets.at(0).secondText, QStringLiteral("You may delete the original file if you wish."));
}

TEST_F(AlbumOpsTest, AnImportedPackageNeverReachesOutsideItsCopy)
{
    writeAlbum("Summer", {{"Beach"}});
    writeLibraryOf({"Summer"});
    const QString secret = homePath() + "/secret.txt";
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("private");
    file.close();
    // A package from elsewhere with links out of it and into it.
    const QString package = homePath() + "/Gift.albumoraa";
    const QString page = package + "/Card.albumora";
    ASSERT_TRUE(QDir().mkpath(package));
    writePage(page, QSizeF(864, 864));
    // This link leaves the package, so it must not arrive in the copy in any form.
    ASSERT_TRUE(QFile::link(secret, package + "/stolen.txt"));
    // A relative target is resolved from the folder holding the link: from Card.albumora up one
    // level and back into it. It ends at the page's own contents, within the package, so this link
    // is kept.
    ASSERT_TRUE(QFile::link("../Card.albumora/Contents.zemrad", page + "/inside"));
    OpsController &wc = load();
    // The library folder is passed in as if it were a package too. It must add no album, which
    // leaves Gift as the single new entry.
    wc.library().copyAlbumFilesToLibrary({package, scrapbooks()});
    ASSERT_EQ(wc.library().albumNamesArray(), QStringList({"Summer", "Gift"}));
    const QString copy = scrapbooks() + "/Gift";
    EXPECT_TRUE(QFileInfo(copy + "/Card.albumora/Contents.zemrad").isFile());
    // exists() follows links, and the secret file is still there, so false means that neither its
    // content nor a working link to it came along.
    EXPECT_FALSE(QFileInfo::exists(copy + "/stolen.txt"));
    EXPECT_TRUE(QFileInfo(copy + "/Card.albumora/inside").isSymLink());
    // The link must lead to the contents in the copy. If it still led to the package it came from,
    // the album would break once that package was removed.
    EXPECT_EQ(QFileInfo(copy + "/Card.albumora/inside").symLinkTarget(), QFileInfo(copy + "/Card.albumora/Contents.zemrad").absoluteFilePath());
    // The library folder itself is no package to copy into itself.
    EXPECT_FALSE(ASAlbumLibraryController::copyItemAtPath(scrapbooks(), scrapbooks() + "/Summer/nested"));
}

// ---- Renaming

TEST_F(AlbumOpsTest, RenamedNamesGoThroughTheCleaner)
{
    // The folder names fit two steps: each slash becomes a dash, then leading dots are dropped. So
    // "../../Outside" gives "..-..-Outside" and then "-..-Outside". The name ".." has nothing left
    // and is refused. An album still shows the name as typed, while a page shows it with dashes,
    // though with its leading dots.
    const struct Case {
        const char *label;
        bool album;
        QString name;
        QString shownName;  // empty: refused
        QString component;
    } cases[] = {
        {"album with a slash", true, "Summer/Winter", "Summer/Winter", "Summer-Winter"},
        {"album climbing out", true, "../../Outside", "../../Outside", "-..-Outside"},
        {"album named dot dot", true, "..", "", ""},
        {"hidden album", true, ".secret", ".secret", "secret"},
        {"page with a slash", false, "Day 1/2", "Day 1-2", "Day 1-2.albumora"},
        {"page climbing out", false, "../x", "..-x", "-x.albumora"},
        {"page named dot", false, ".", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A rename changes the folder on disk, so each case starts from an empty library folder.
        // It has to be made again before the album is written, because removeRecursively() deletes
        // the folder itself.
        QDir(scrapbooks()).removeRecursively();
        QDir().mkpath(scrapbooks());
        writeAlbum("Trip", {{"Beach"}});
        writeLibraryOf({"Trip"});
        OpsController &wc = load();
        ScriptedAlerts alerts;
        const bool renamed = c.album ? wc.library().replaceAlbumNameAtIndex(0, c.name) : wc.library().replacePageNameAtIndex(0, c.name);
        EXPECT_EQ(renamed, !c.shownName.isEmpty());
        if (c.shownName.isEmpty()) {
            // A refusal is reported in one alert and leaves both the album's and the page's name
            // as they were.
            EXPECT_EQ(alerts.shown().size(), 1);
            EXPECT_EQ(wc.library().albumNamesArray(), QStringList{"Trip"});
            EXPECT_EQ(names(wc), QStringList{"Beach"});
            continue;
        }
        if (c.album) {
            EXPECT_EQ(wc.library().albumNamesArray(), QStringList{c.shownName});
            EXPECT_EQ(wc.library().albumPathsArray().at(0), scrapbooks() + "/" + c.component);
            EXPECT_TRUE(QFileInfo(scrapbooks() + "/" + c.component).isDir());
            // The page list and the dictionary follow the folder.
            EXPECT_EQ(stringByDeletingLastPathComponent(wc.library().pagePathsArray().at(0)), scrapbooks() + "/" + c.component);
            // The dictionary file is named after its folder, so it has to be renamed with it. For
            // "Summer/Winter" it is Summer-Winter.albumoraad inside Summer-Winter.
            EXPECT_TRUE(QFileInfo(scrapbooks() + "/" + c.component + "/" + c.component + ".albumoraad").isFile());
            EXPECT_EQ(lastComponents(readDict(scrapbooks() + "/" + c.component).value("PagePaths")), QStringList{"Beach.albumora"});
        } else {
            EXPECT_EQ(names(wc), QStringList{c.shownName});
            EXPECT_EQ(wc.library().pagePathsArray().at(0), scrapbooks() + "/Trip/" + c.component);
            EXPECT_TRUE(QFileInfo(scrapbooks() + "/Trip/" + c.component + "/Contents.zemrad").isFile());
            EXPECT_EQ(readDict(scrapbooks() + "/Trip").value("PageNames").toStringList(), QStringList{c.shownName});
        }
        // A name with ".." in it must end up as a folder in the library. An "Outside" entry in the
        // home folder would mean that it was used as a path.
        EXPECT_EQ(QDir(homePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).contains("Outside"), false);
    }
}

// The name cleaner keeps dots, so albums named with them must stay in the library at the next start,
// whichever way their folder got its name.
TEST_F(AlbumOpsTest, AlbumsWithDotsInTheirNamesAreStillThereAtTheNextStart)
{
    const QString package = homePath() + "/Dr. Who.albumoraa";
    const struct Case {
        const char *label;
        // The step that gives the album its dotted name. Keeping it as a function lets renaming,
        // creating and opening a package go through the same restart and the same checks.
        std::function<void(OpsController &)> act;
        QString name;
        QString folder;
        // Name of the one page the album must hold after the restart. A new album starts with "New
        // Page", and the opened package brings Cake.
        QString page;
    } cases[] = {
        {"renamed with a version", [](OpsController &wc) { wc.library().replaceAlbumNameAtIndex(0, "Trip 2.5"); }, "Trip 2.5",
         "Trip 2.5", "Beach"},
        {"renamed with a title", [](OpsController &wc) { wc.library().replaceAlbumNameAtIndex(0, "Mr. Smith"); }, "Mr. Smith",
         "Mr. Smith", "Beach"},
        {"renamed climbing out", [](OpsController &wc) { wc.library().replaceAlbumNameAtIndex(0, "../../Outside"); },
         "../../Outside", "-..-Outside", "Beach"},
        {"new album", [](OpsController &wc) {
             wc.library().createAlbumWithName("Vol. 1", QSizeF(864, 864), ASAlbumLibraryController::BlankPageMarker);
         }, "Vol. 1", "Vol. 1", "New Page"},
        {"album package opened", [package](OpsController &wc) { wc.openFiles({package}); }, "Dr. Who", "Dr. Who", "Cake"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(scrapbooks()).removeRecursively();
        QDir(package).removeRecursively();
        QDir().mkpath(scrapbooks());
        writeAlbum("Trip", {{"Beach"}});
        writeLibraryOf({"Trip"});
        // The album is written into the library and then moved out under the package name. The old
        // package was removed above because a rename onto an existing one would fail. The import
        // must take "Dr. Who" from the package's name, as the album was written as Birthday.
        ASSERT_TRUE(QDir().rename(writeAlbum("Birthday", {{"Cake"}}), package));
        writeLibraryOf({"Trip"});
        {
            OpsController &wc = load();
            ScriptedAlerts alerts;
            c.act(wc);
            EXPECT_TRUE(alerts.shown().isEmpty());
            EXPECT_TRUE(wc.library().albumNamesArray().contains(c.name));
            ASSERT_TRUE(QFileInfo(scrapbooks() + "/" + c.folder).isDir());
            // Ends the first run, so the next load() has nothing but the disk to go by. The
            // reference wc is dead from here on, which is why it lives in a block of its own.
            controller.reset();
        }
        OpsController &again = load();
        // The position isn't fixed, as the album may have replaced Trip or joined it. indexOf()
        // gives -1 when it's missing, and the assertion below then stops the test before that is
        // used as an index and prints the names found.
        const qsizetype row = again.library().albumNamesArray().indexOf(c.name);
        ASSERT_GE(row, 0) << again.library().albumNamesArray().join(", ").toStdString();
        EXPECT_EQ(again.library().albumPathsArray().at(row), scrapbooks() + "/" + c.folder);
        // The row is selected so that this album's pages are loaded. This shows that it is more
        // than a name in the list.
        again.library().setSelectedAlbumRows({int(row)});
        EXPECT_EQ(names(again), QStringList{c.page});
    }
}

TEST_F(AlbumOpsTest, AFailingRenameLeavesEverythingAsItWas)
{
    writeAlbum("Trip", {{"Beach"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    const QStringList albumPaths = wc.library().albumPathsArray();
    const QStringList pagePaths = wc.library().pagePathsArray();
    // The page is opened before the failed renames, so that a file name changed too early would
    // show up in the open document as well.
    ASDocument *open = openPage(wc, 0);
    wc.failMoves = true;
    ScriptedAlerts alerts;

    EXPECT_FALSE(wc.library().replaceAlbumNameAtIndex(0, "Holiday"));
    EXPECT_FALSE(wc.library().replacePageNameAtIndex(0, "Sand"));
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("The album could not be renamed."));
    EXPECT_EQ(alerts.shown().at(1).messageText, QStringLiteral("The page could not be renamed."));
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList{"Trip"});
    // After a failure the lists, the open document, the album's dictionary and the library file
    // must all agree on the old names. A change in just one of them would point at a package that
    // doesn't exist.
    EXPECT_EQ(wc.library().albumPathsArray(), albumPaths);
    EXPECT_EQ(names(wc), QStringList{"Beach"});
    EXPECT_EQ(wc.library().pagePathsArray(), pagePaths);
    EXPECT_EQ(open->fileName(), pagePaths.at(0));
    EXPECT_EQ(readDict(albumPaths.at(0)).value("PageNames").toStringList(), QStringList{"Beach"});
    EXPECT_EQ(PropertyList::readFile(ASAlbumLibraryController::libraryFilePath()).toMap().value("AlbumNames").toStringList(),
              QStringList{"Trip"});

    // The same renames through real moves: the open page follows its package.
    wc.failMoves = false;
    // The page is renamed first and its album second, so the open document's path changes twice:
    // its last part to Sand.albumora, then the folder above it to Holiday.
    EXPECT_TRUE(wc.library().replacePageNameAtIndex(0, "Sand"));
    EXPECT_EQ(open->fileName(), scrapbooks() + "/Trip/Sand.albumora");
    EXPECT_TRUE(wc.library().replaceAlbumNameAtIndex(0, "Holiday"));
    EXPECT_EQ(open->fileName(), scrapbooks() + "/Holiday/Sand.albumora");
    wc.setDocument(nullptr);
}

TEST_F(AlbumOpsTest, ANameTypedIntoTheGridRenamesThePagePackage)
{
    writeAlbum("Trip", {{"A"}, {"B"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load(2);
    // in (0,0), A (0,1), B (1,0).
    const struct {
        const char *label;
        // Column comes before row here, the other way round from the QPoint cells. Column 1, row 0
        // is A, and column 1, row 1 is the empty place after B.
        int column, row;
        const char *name;
        QStringList names;
        QStringList files;
    } cases[] = {
        {"a page", 1, 0, "Sand", {"in", "Sand", "B"}, {"in", "Sand.albumora", "B.albumora"}},
        {"the leading cell", 0, 0, "Lead", {"in", "Sand", "B"}, {"in", "Sand.albumora", "B.albumora"}},
        {"past the last page", 1, 1, "Gone", {"in", "Sand", "B"}, {"in", "Sand.albumora", "B.albumora"}},
    };
    // The cases build on each other: the first turns A into Sand, and the other two must leave
    // that result alone, since neither the leading cell nor the place past the end holds a page to
    // rename.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        wc.library().setObjectValueForPageTableCell(QString::fromLatin1(c.name), c.column, c.row);
        EXPECT_EQ(names(wc), c.names);
        EXPECT_EQ(lastComponents(wc.library().pagePathsArray()), c.files);
    }
    EXPECT_TRUE(QFileInfo(scrapbooks() + "/Trip/Sand.albumora/Contents.zemrad").isFile());
    // The package was moved and not copied, so nothing is left under the old name.
    EXPECT_FALSE(QFileInfo::exists(scrapbooks() + "/Trip/A.albumora"));
}

// ---- Duplicating

TEST_F(AlbumOpsTest, DuplicatesFollowTheirOriginalsWithTheirNames)
{
    writeAlbum("Trip", {{"A"}, {"B", true}});
    writeAlbum("Home", {{"H"}});
    writeLibraryOf({"Trip", "Home"});
    OpsController &wc = load();

    // No selection is made, so the first page, selected on loading, is duplicated. One page shows
    // an indeterminate progress bar; several show a counted one.
    wc.library().duplicateSelectedPages();
    ASSERT_EQ(wc.progress.size(), 1);
    EXPECT_EQ(wc.progress.at(0).messages, QStringList{"Duplicating page..."});
    EXPECT_TRUE(wc.progress.at(0).indeterminate);
    EXPECT_TRUE(wc.progress.at(0).ended);
    // The spread now stands at an even index: a spacer comes before it.
    EXPECT_EQ(names(wc), QStringList({"A", "A", "dum", "B"}));
    EXPECT_EQ(lastComponents(wc.library().pagePathsArray()), QStringList({"A.albumora", "A 2.albumora", "dum", "B.albumora"}));

    // Index 3 is B, because the spacer at index 2 takes a place in the list as well. The spacer
    // isn't selected and gets no copy.
    wc.library().setSelectedPageIndexes({0, 3});
    wc.library().duplicateSelectedPages();
    ASSERT_EQ(wc.progress.size(), 2);
    EXPECT_EQ(wc.progress.at(1).messages, QStringList{"Duplicating pages..."});
    EXPECT_EQ(wc.progress.at(1).max, 2);
    EXPECT_EQ(wc.progress.at(1).values, QList<double>({1, 2}));
    // The spacers fit a count in which a spread takes two places. Three single pages fill 0 to 2,
    // the first B takes 3 and 4 and the second starts at 5. Both start at odd places, so the
    // earlier spacer goes and none is added.
    EXPECT_EQ(names(wc), QStringList({"A", "A", "A", "B", "B"}));
    EXPECT_EQ(wc.library().pageSpreadsArray(), QList<bool>({false, false, false, true, true}));
    EXPECT_EQ(wc.library().numPageSpreads(), 2);
    // The copies share their originals' page names, so the selection is told apart by file name.
    // "A 2" was taken by the first round, which makes this copy "A 3".
    QStringList selected;
    for (int index : wc.library().selectedPageIndexes())
        selected.append(lastPathComponent(wc.library().pagePathsArray().at(index)));
    EXPECT_EQ(selected, QStringList({"A 3.albumora", "B 2.albumora"}));
    EXPECT_EQ(readDict(wc.library().albumPathAtIndex(0)).value("PageNames").toStringList(), QStringList({"A", "A", "A", "B", "B"}));

    wc.library().duplicateSelectedAlbums();
    // The copy keeps the name Trip and goes right after its original, moving Home to row 2. Only
    // the folder gets a number, as two folders can't share a name.
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList({"Trip", "Trip", "Home"}));
    EXPECT_EQ(wc.library().albumPathsArray().at(1), scrapbooks() + "/Trip 2");
    EXPECT_EQ(wc.library().selectedAlbumRows(), QList<int>{1});
    EXPECT_EQ(wc.progress.last().messages, QStringList{"Duplicating album..."});
    // The copy's dictionary names the copy's own pages.
    for (const QString &path : PagePackageFormat::storedStrings(readDict(scrapbooks() + "/Trip 2").value("PagePaths")))
        EXPECT_EQ(stringByDeletingLastPathComponent(path), scrapbooks() + "/Trip 2");
    // The copy is selected and also loaded: the page list points into its folder and no longer
    // into the original's.
    EXPECT_EQ(stringByDeletingLastPathComponent(wc.library().pagePathsArray().at(0)), scrapbooks() + "/Trip 2");
}

// ---- Files brought in

TEST_F(AlbumOpsTest, PageSizesHaveTheirNames)
{
    // Fractions are cut off and not rounded: 595.9 by 842.7 still counts as A4, and 600.6 by 400.2
    // reads as 600 x 400. The order of the sides matters, so 792 by 612 isn't called Letter.
    const struct {
        QSizeF size;
        const char *name;
    } cases[] = {
        {{612, 792}, "Letter"}, {{864, 864}, "12\" x 12\""}, {{595, 842}, "A4"},
        {{595.9, 842.7}, "A4"}, {{600.6, 400.2}, "600 x 400 pt"}, {{792, 612}, "792 x 612 pt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ASAlbumLibraryController::nameForPageSize(c.size), QString::fromUtf8(c.name));
}

TEST_F(AlbumOpsTest, OpenedPagesOfAnotherSizeAreRefusedWithTheirSizesName)
{
    writeAlbum("Letter Album", {{"One"}}, QSizeF(612, 792));
    writeLibraryOf({"Letter Album"});
    const QString outside = homePath() + "/Downloads";
    QDir().mkpath(outside);
    writePage(outside + "/Paris.albumora", QSizeF(595, 842));
    writePage(outside + "/Rome.albumora", QSizeF(612, 792));
    // A spread made of two pages of 612 by 792. It fits the album because the single page's size
    // is compared and not the width of the whole spread.
    writePage(outside + "/Wide.albumora", QSizeF(612, 792), true);
    OpsController &wc = load();
    ScriptedAlerts alerts;

    wc.openFiles({outside + "/Paris.albumora"});
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("Invalid page size"));
    EXPECT_EQ(alerts.shown().at(0).informativeText,
              QStringLiteral("The page size (A4) doesn't match the selected album size. Please choose an album of the appropriate "
                             "size, then open the page again."));
    EXPECT_EQ(names(wc), QStringList{"One"});

    // The other files of the call still come in; a spread counts by its single page.
    EXPECT_FALSE(wc.library().copyPageFilesToSelectedAlbum({outside + "/Paris.albumora", outside + "/Rome.albumora", outside + "/Wide.albumora"}));
    // A spacer stands before each spread that would begin at an even index.
    EXPECT_EQ(names(wc), QStringList({"One", "Rome", "dum", "Wide"}));
    // The call above answers false although two of its three files came in, so false means that at
    // least one was refused and not that nothing was copied. The spacer has an entry in the spread
    // list too, which keeps the lists the same length.
    EXPECT_EQ(wc.library().pageSpreadsArray(), QList<bool>({false, false, false, true}));
    EXPECT_EQ(wc.library().selectedPageIndex(), 3);  // the first file was refused: the last page
    EXPECT_TRUE(QFileInfo(outside + "/Rome.albumora").isDir());  // copied, not moved
    // With no refusal the answer is true. The same files may come in twice, and the selection goes
    // to the first page this call added, index 4.
    EXPECT_TRUE(wc.library().copyPageFilesToSelectedAlbum({outside + "/Rome.albumora", outside + "/Wide.albumora"}));
    // Counting a spread as two places, Wide fills 3 and 4 and the new Rome stands at 5. The next
    // spread would start at 6, an even place, so a second spacer moves it to 7.
    EXPECT_EQ(names(wc), QStringList({"One", "Rome", "dum", "Wide", "Rome", "dum", "Wide"}));
    EXPECT_EQ(wc.library().selectedPageIndex(), 4);
    advanceClock(AddedFilesSheetDelayMilliseconds);
    EXPECT_TRUE(wc.sheets.isEmpty());  // a refusal shows no added-files sheet
}

TEST_F(AlbumOpsTest, APageInsideTheLibraryIsSelectedNotCopied)
{
    writeAlbum("Summer", {{"Beach"}});
    writeAlbum("Birthday", {{"Cake"}, {"Presents"}});
    writeLibraryOf({"Summer", "Birthday"});
    OpsController &wc = load();
    // The first file already lies in a library album, so opening it moves the selection to that
    // album and page. The second path is given along with it and brings in nothing.
    wc.openFiles({scrapbooks() + "/Birthday/Presents.albumora", homePath() + "/other.albumora"});
    EXPECT_EQ(wc.library().selectedAlbumRows(), QList<int>{1});
    EXPECT_EQ(wc.library().selectedPageIndex(), 1);
    EXPECT_EQ(names(wc), QStringList({"Cake", "Presents"}));
    EXPECT_EQ(QDir(scrapbooks() + "/Birthday").entryList({"*.albumora"}).size(), 2);

    // An album's dictionary file stands for the album: opening it selects the album, here one that
    // isn't loaded at that moment.
    wc.openFiles({scrapbooks() + "/Summer/Summer.albumoraad"});
    EXPECT_EQ(wc.library().selectedAlbumRows(), QList<int>{0});
}

TEST_F(AlbumOpsTest, KitsAreImportedAndImagesWithThemAreNotPlaced)
{
    writeAlbum("Summer", {{"Beach"}});
    writeLibraryOf({"Summer"});
    OpsController &wc = load();
    // The test creates none of these files. The controller used here records the kits and images
    // it is handed, so the routing by file type can be checked without reading them.
    wc.openFiles({"/tmp/a.tessakit", "/tmp/photo.png"});
    EXPECT_EQ(wc.kits, QStringList{"/tmp/a.tessakit"});
    EXPECT_TRUE(wc.placedImages.isEmpty());
    // Without a kit in the call the image is placed. The text file is of no known type and is
    // passed over without holding up the image.
    wc.openFiles({"/tmp/photo.png", "/tmp/notes.txt"});
    EXPECT_EQ(wc.placedImages, QStringList{"/tmp/photo.png"});
    advanceClock(AddedFilesSheetDelayMilliseconds);
    // The clock has run past the delay for both calls, yet there is one sheet and it speaks of
    // images, so the kit import leaves none of its own.
    ASSERT_EQ(wc.sheets.size(), 1);
    EXPECT_EQ(wc.sheets.at(0).firstText, QStringLiteral("The image(s) have been inserted in your document."));
    EXPECT_EQ(wc.sheets.at(0).secondText, QString());

    // With this setting off the image is still opened but no sheet follows, so the count stays at
    // 1 after the full delay.
    UserDefaults::standardUserDefaults().setBool(false, "Notify User When File Is Added");
    wc.openFiles({"/tmp/photo.png"});
    advanceClock(AddedFilesSheetDelayMilliseconds);
    EXPECT_EQ(wc.sheets.size(), 1);
}

TEST_F(AlbumOpsTest, TheAddedFilesSheetFollowsItsTable)
{
    using Counts = ASAlbumLibraryController::OpenedCounts;
    // Fills the counts by position so that a table row stays on one line. The order is pages,
    // albums, page templates, smart page templates, album templates, smart album templates,
    // template libraries, images.
    auto counts = [](int p, int a, int pt, int sp, int at, int sa, int tl, int i) {
        Counts c;
        c.pages = p, c.albums = a, c.pageTemplates = pt, c.smartPageTemplates = sp, c.albumTemplates = at,
        c.smartAlbumTemplates = sa, c.templateLibraries = tl, c.images = i;
        return c;
    };
    const QString one = "You may delete the original file if you wish.";
    const QString several = "You may delete the original files if you wish.";
    // One kind of item gets its own text, in the singular or plural by its count; a mix gets the
    // general one. Smart and plain templates read alike. The cases with an image have no second
    // text, so deleting the originals isn't suggested for them.
    const struct Case {
        const char *label;
        Counts counts;
        // True when the sheet offers to create something from the templates, which needs a button
        // title. It's false for a template library and for page and album templates together,
        // where no single offer would fit.
        bool templates;
        QString first, second, button;
    } cases[] = {
        {"one page", counts(1, 0, 0, 0, 0, 0, 0, 0), false, "The page has been added to the selected album.", one, ""},
        {"pages and an image", counts(2, 0, 0, 0, 0, 0, 0, 1), false, "The pages have been added to the selected album.", "", ""},
        {"one album", counts(0, 1, 0, 0, 0, 0, 0, 0), false, "The album has been added to your library.", one, ""},
        {"albums", counts(0, 3, 0, 0, 0, 0, 0, 0), false, "The albums have been added to your library.", several, ""},
        {"one smart page template", counts(0, 0, 0, 1, 0, 0, 0, 0), true,
         "The page template has been added to Albumora. Would you like to create a new page using this template?",
         "The template will also be available in the Template Chooser. You may delete the original file if you wish.", "Create Page"},
        {"page templates", counts(0, 0, 2, 0, 0, 0, 0, 0), true,
         "The page templates have been added to Albumora. Would you like to create new pages using these templates?",
         "The templates will also be available in the Template Chooser. You may delete the original files if you wish.", "Create Pages"},
        {"one album template", counts(0, 0, 0, 0, 1, 0, 0, 0), true,
         "The album template has been added to Albumora. Would you like to create a new album using this template?",
         "The template will also be available in the Template Chooser. You may delete the original file if you wish.", "Create Album"},
        {"smart album templates", counts(0, 0, 0, 0, 0, 2, 0, 0), true,
         "The album templates have been added to Albumora. Would you like to create new albums using these templates?",
         "The templates will also be available in the Template Chooser. You may delete the original files if you wish.", "Create Albums"},
        {"a template library", counts(0, 0, 0, 0, 0, 0, 1, 0), false, "The templates have been added to Albumora.", one, ""},
        {"images", counts(0, 0, 0, 0, 0, 0, 0, 2), false, "The image(s) have been inserted in your document.", "", ""},
        {"a page and an album", counts(1, 1, 0, 0, 0, 0, 0, 0), false, "The items have been added to Albumora.", several, ""},
        {"page and album templates", counts(0, 0, 1, 0, 1, 0, 0, 0), false, "The items have been added to Albumora.", several, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The sheet is worked out from the counts alone by a static function, so the table needs
        // no controller, library or clock.
        const ASAlbumLibraryController::AddedFilesSheet sheet = ASAlbumLibraryController::addedFilesSheetFor(c.counts);
        EXPECT_EQ(sheet.templates, c.templates);
        EXPECT_EQ(sheet.firstText, c.first);
        EXPECT_EQ(sheet.secondText, c.second);
        EXPECT_EQ(sheet.buttonTitle, c.button);
    }
}

}  // namespace
