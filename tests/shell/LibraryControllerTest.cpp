// The library controller on a small Favorites library: the collection list and its children, the
// grid's columns and rows as the drawer narrows and widens, the cell-size slider, the split, the
// collection and item commands with their questions, files added through the open panel, dropped
// graphics and moves.
#include "LibraryFixture.h"

#include "ASLibraryModel.h"
#include "ASOutlineView.h"
#include "ImageButton.h"
#include "OpenPanel.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTest>

#include <cmath>

namespace {

using namespace ASLibraryModel;

// Drives the library controller as a user would, with clicks, drags, sheets, alerts and open
// panels, and compares what it shows with the preferences and with what its store saved. A test
// sets its preferences first, then calls open(), which builds the controller, and fill(n), which
// adds items named o0, o1 and so on. Answers to alerts and panels are queued before the command
// that asks, because the question is answered inside that call. Where saved state matters, a
// second FavoritesLibraryStore reads it afresh, so that a change held only in the controller's
// memory fails the test.
class LibraryControllerTest : public LibraryFixture
{
protected:
    QStringList collectionNames() const
    {
        // Goes through the outline's rows, so the categories of an expanded collection would be
        // listed too; the tests call it while the collections are closed.
        QStringList shown;
        for (int row = 0; row < library->numberOfRows(); ++row)
            shown << library->objectValueForItem(library->itemAtRow(row));
        return shown;
    }
    void addCollections(const QStringList &names)
    {
        // Writes to the store behind the controller's back, so the controller has to load the
        // collections again and then rebuild the outline; without both steps the rows would still
        // be the old ones.
        for (const QString &name : names)
            library->store().addCollectionWithName(name);
        ASSERT_TRUE(library->store().saveChanges());
        library->loadCollections();
        library->reloadOutline();
    }
    double availableWidth() const
    {
        // The test's own account of the width the columns share. The scroll bar's extent is taken
        // off whether or not the bar is shown, so the expected column count does not depend on the
        // number of rows.
        const QScrollArea *scroll = library->matrixScrollView();
        return scroll->width() - 2.0 - scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll->verticalScrollBar());
    }
    // Drags the split's divider by dy as a user does.
    void dragDivider(int dy)
    {
        // Handle 0 of a QSplitter is the hidden one before the first widget; handle 1 is the
        // divider between the list and the grid.
        QSplitter *split = library->splitView();
        QWidget *handle = split->handle(1);
        const QPoint start = handle->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, start, handle->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &press);
        const QPoint to = start + QPoint(0, dy);
        // A move is caused by no button, but the left one is still held: the first button argument
        // is the cause and the second the state. Without the held button the splitter would not
        // take this for a drag. The release below is the reverse, caused by the left button and
        // leaving none down.
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(handle, &release);
    }
};

// A single category is no choice, so the outline hides it and the collection looks like a leaf,
// although items still go into that category.
TEST_F(LibraryControllerTest, ACollectionShowsItsCategoriesOnlyWhenItHasTwoOrMore)
{
    open();
    ASSERT_EQ(collectionNames(), QStringList{QStringLiteral("My Favorites")});
    const RecordPtr favorites = library->collections().first();
    EXPECT_EQ(library->numberOfChildrenOfItem(favorites), 0);
    EXPECT_FALSE(library->isItemExpandable(favorites));
    // Row 0 is the collection, yet it resolves to its one hidden category, which is where added
    // items go.
    EXPECT_EQ(library->categoryForRow(0)->text(Category::name), QStringLiteral("Standard"));

    // Two more categories, one lower-case: three children sorted ignoring case.
    ObjectStore *store = library->store().store();
    // Names picked to tell the two orders apart: a case-sensitive sort would give Alps, Standard,
    // beach.
    for (const char *name : {"beach", "Alps"}) {
        const RecordPtr category = store->insert(CategoryEntity);
        category->setValue(Category::name, QString::fromLatin1(name));
        category->setRelated(Category::collection, favorites);
    }
    ASSERT_TRUE(library->store().saveChanges());
    library->loadCollections();
    library->reloadOutline();
    EXPECT_EQ(library->numberOfChildrenOfItem(favorites), 3);
    EXPECT_TRUE(library->isItemExpandable(favorites));
    EXPECT_EQ(library->objectValueForItem(library->childOfItem(0, favorites)), QStringLiteral("Alps"));
    EXPECT_EQ(library->objectValueForItem(library->childOfItem(1, favorites)), QStringLiteral("beach"));
    EXPECT_EQ(library->objectValueForItem(library->childOfItem(2, favorites)), QStringLiteral("Standard"));
    // A collection row adds to its first category by name; an expanded category row to itself.
    EXPECT_EQ(library->categoryForRow(0)->text(Category::name), QStringLiteral("Alps"));
    library->collectionsOutline()->expandAll();
    // The collection's own row plus its three categories: Alps is row 1, beach row 2 and Standard
    // row 3.
    ASSERT_EQ(library->numberOfRows(), 4);
    EXPECT_EQ(library->categoryForRow(2)->text(Category::name), QStringLiteral("beach"));
}

// Rows are items / columns + 1 in whole-number division. With 3 columns, 2 items need 1 row, 3
// items need 2, 4 items need 2 and 6 items need 3. A full last row therefore brings an empty one
// below it, which leaves a cell to drop on.
TEST_F(LibraryControllerTest, TheGridHasNOverCPlusOneRowsSoAnEmptyCellAlwaysFollowsTheLastItem)
{
    open();
    const int c = matrix().numberOfColumns();
    // With one column, c + 1 items would need three rows and c - 1 would be no items at all, so
    // the table of cases below holds only from two columns up.
    ASSERT_GE(c, 2);
    EXPECT_EQ(matrix().numberOfRows(), 1) << "an empty library has one row of empty cells";
    struct Case {
        int items;
        int rows;
    } cases[] = {{c - 1, 1}, {c, 2}, {c + 1, 2}, {2 * c, 3}};
    // Items carry over from case to case and only the difference is added: with 3 columns the
    // cases add 2, 1, 1 and 2 files.
    int had = 0;
    for (const Case &k : cases) {
        QStringList paths;
        for (int i = had; i < k.items; ++i)
            paths << picture(QStringLiteral("p%1.png").arg(i));
        // Added files go in at the selected cell, so a selection left by the previous round would
        // decide where these land.
        matrix().deselectAllCells();
        library->addImageFilesToLibrary(paths, true);
        had = k.items;
        ASSERT_EQ(library->graphicCount(), k.items);
        EXPECT_EQ(matrix().numberOfRows(), k.rows) << k.items << " items";
        // Items fill the cells from the first one on without gaps, and the cells after the last
        // item are empty.
        for (int cell = 0; cell < matrix().numberOfCells(); ++cell)
            EXPECT_EQ(matrix().cellHasImage(cell), cell < k.items) << k.items << " items, cell " << cell;
    }
    // Rows beyond those the scroll view shows make the grid taller than it and bring the scroller.
    resizeHost(300, 200);
    library->refreshMatrix();
    // The grid is as tall as its rows and not as the scroll view, rounded up to a whole point so
    // that the last row is not cut off.
    EXPECT_EQ(matrix().height(), int(std::ceil(matrix().numberOfRows() * matrix().cellSize().height())));
    EXPECT_EQ(library->matrixScrollView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// The column count is the available width over the cell width, rounded down but at least 1. What
// is left over is shared between the gaps: with 82-point cells and 291 points, 3 columns leave 45,
// and each of the 2 gaps gets 22, with one point unused.
TEST_F(LibraryControllerTest, ColumnsFollowTheDrawerWidthWithTheSpareWidthSpreadAsWholePoints)
{
    open(400, 400);
    const double w = matrix().cellSize().width();
    // Narrowing below one cell keeps one column (its spacing as it was); widening adds a column as
    // soon as a cell's width is spare.
    for (int width : {400, 250, 60, 20, 180, 600, 3 * 82 + 40}) {
        // The widths go down to less than one cell and then up again, so the count has to recover
        // from 1 and not merely shrink.
        resizeHost(width, 400);
        const double available = availableWidth();
        const int expected = std::max(1, int(std::floor(available / w)));
        EXPECT_EQ(matrix().numberOfColumns(), expected) << "drawer " << width;
        // A single column has no gap to share the spare width, and the formula would divide by
        // zero.
        if (expected > 1) {
            const double spacing = matrix().intercellSpacing().width();
            EXPECT_EQ(spacing, std::trunc((available - expected * w) / (expected - 1))) << "drawer " << width;
            EXPECT_EQ(spacing, std::floor(spacing));
        }
    }
}

// The slider's value is cut to a whole number and used for both sides of the cell. The preference
// is written only on a real change, so a library whose slider was not moved keeps following the
// default size.
TEST_F(LibraryControllerTest, TheSliderSetsWholePointSquareCellsAndStoresThemOnlyWhenTheyChange)
{
    open();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("Scrapbook Cell Size");
    ASSERT_EQ(matrix().cellSize(), QSizeF(82, 82));
    library->setZoomFactor(82.0);
    EXPECT_FALSE(defaults.hasStoredValue(key)) << "the current height stores nothing";

    // 57.9 becomes 57: the fraction is dropped, where rounding would give 58.
    library->setZoomFactor(57.9);
    EXPECT_EQ(matrix().cellSize(), QSizeF(57, 57));
    EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("{57, 57}"));
    EXPECT_EQ(library->zoomSlider()->value(), 57);
    // A new cell size has to lay out the columns again too, since narrower cells may let another
    // one fit.
    EXPECT_EQ(matrix().numberOfColumns(), std::max(1, int(std::floor(availableWidth() / 57.0))));

    // Moving the slider itself goes the same way, and the next start opens at that size.
    library->zoomSlider()->setValue(64);
    EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("{64, 64}"));
    // The old controller goes first, so the 64 read after open() can only come from the
    // preference.
    library.reset();
    open();
    EXPECT_EQ(matrix().cellSize(), QSizeF(64, 64));
    EXPECT_EQ(library->zoomSlider()->value(), 64);
}

// Saving starts only once setOutlineHeightFromPrefs() has run. Before that the split has whatever
// height its first layout gave it, and storing that would overwrite the height the user had
// chosen.
TEST_F(LibraryControllerTest, TheListHeightIsStoredOnlyAfterItWasRestoredAndNeverGoesBelow27Points)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("Favorites Outline Height");
    // Stored before open(), as a previous run would have left it.
    defaults.setDouble(90.0, key);
    open();
    const int before = library->splitView()->sizes().value(0);
    dragDivider(40);
    // (the handle's grab margin puts the pointer a point or two off the line)
    EXPECT_NEAR(library->splitView()->sizes().value(0), before + 40, 2);
    EXPECT_FALSE(library->savesOutlineHeight());
    EXPECT_EQ(defaults.doubleForKey(key), 90.0) << "nothing stored before the height was restored";

    // Applies the stored 90 and also turns saving on, so the drags after this call do reach the
    // preference.
    library->setOutlineHeightFromPrefs(key);
    EXPECT_EQ(library->splitView()->sizes().value(0), 90);
    dragDivider(30);
    EXPECT_NEAR(library->splitView()->sizes().value(0), 120, 2);
    // Compared with the height the split really has and not with 120, because the drag may land a
    // point or two off.
    EXPECT_EQ(defaults.doubleForKey(key), library->splitView()->sizes().value(0));
    // From about 120 this asks for a height of about -80; the divider's lower limit of 27 takes
    // over, and the limited value is the one stored.
    dragDivider(-200);
    EXPECT_EQ(library->splitView()->sizes().value(0), 27) << "the divider stops 27 points from the top";
    EXPECT_EQ(defaults.doubleForKey(key), 27.0);

    // A taller drawer goes to the grid: the list keeps its height.
    resizeHost(300, 600);
    EXPECT_EQ(library->splitView()->sizes().value(0), 27);
}

// The list is sorted by name, so adding or renaming a collection can move the selected one to
// another row. The selection must follow the collection and not the row number, and the stored
// index must follow with it.
TEST_F(LibraryControllerTest, ANewCollectionIsNamedInItsSheetAndTheSelectedOneStaysSelected)
{
    open();
    library->plusCollectionAction();
    ASSERT_TRUE(library->nameSheet()->isVisible());
    EXPECT_EQ(library->collectionNameField()->text(), QStringLiteral("New Collection"));
    // The sheet's buttons are found by object name, so renaming them in the window makes this
    // lookup return null.
    library->nameSheet()->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
    EXPECT_FALSE(library->nameSheet()->isVisible());
    EXPECT_EQ(collectionNames(), QStringList{QStringLiteral("My Favorites")});

    library->plusCollectionAction();
    library->collectionNameField()->setText(QStringLiteral("Autumn"));
    library->nameSheet()->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    EXPECT_FALSE(library->nameSheet()->isVisible());
    EXPECT_EQ(collectionNames(), (QStringList{QStringLiteral("Autumn"), QStringLiteral("My Favorites")}));
    // My Favorites moved from row 0 to row 1 when Autumn sorted in ahead of it.
    EXPECT_EQ(library->selectedRow(), 1) << "My Favorites, sorted after the new one, stays selected";
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Favorites Collection Index")), 1);

    // Renamed in its row as the user types it, the list sorts anew; the store keeps the name.
    ASOutlineView *outline = library->collectionsOutline();
    // Opens the editor in row 0, which is Autumn; as Winter it has to sort behind My Favorites.
    outline->edit(outline->model()->index(0, 0));
    auto *editor = outline->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Winter"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate queues the commit after Return, so the new name arrives only once events
    // have run.
    QApplication::processEvents();
    EXPECT_EQ(collectionNames(), (QStringList{QStringLiteral("My Favorites"), QStringLiteral("Winter")}));
    FavoritesLibraryStore reread;
    QStringList stored;
    for (const RecordPtr &c : reread.loadCollections())
        stored << c->text(Collection::name);
    EXPECT_EQ(stored, (QStringList{QStringLiteral("My Favorites"), QStringLiteral("Winter")}));
}

// Three buttons, three outcomes: the first removes, the second removes and clears the preference
// that asks, the third leaves everything alone. The preference is switched on first, since the
// question depends on it. Removing the only collection left must still leave one to work in.
TEST_F(LibraryControllerTest, RemovingACollectionAsksSelectsANeighbourAndTheLastOneLeavesTheDefault)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString confirm = QStringLiteral("Confirm Delete Favorite Collection");
    defaults.setBool(true, confirm);
    open();
    addCollections({QStringLiteral("Autumn"), QStringLiteral("Winter")});
    // Sorted, the rows are Autumn, My Favorites and Winter. The items go into row 1, so that it
    // can be recognised later by its contents.
    library->selectRow(1);
    fill(2);  // in My Favorites
    library->selectRow(0);

    alerts->answer(Alert::ThirdButton);  // Cancel
    library->minusCollectionAction();
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().messageText, QStringLiteral("Are you sure you want to delete the selected Collection?"));
    EXPECT_EQ(alerts->shown().first().buttons,
              (QStringList{QStringLiteral("Delete"), QStringLiteral("Delete without asking"), QStringLiteral("Cancel")}));
    EXPECT_EQ(collectionNames().size(), 3);

    // The selected first one goes; the one after it is selected, in its place.
    alerts->answer(Alert::FirstButton);
    library->minusCollectionAction();
    EXPECT_EQ(collectionNames(), (QStringList{QStringLiteral("My Favorites"), QStringLiteral("Winter")}));
    // Row 0 again, but now it is My Favorites that stands there.
    EXPECT_EQ(library->selectedRow(), 0);
    EXPECT_TRUE(defaults.boolForKey(confirm));

    // "Delete without asking" removes and turns the question off.
    library->selectRow(1);
    alerts->answer(Alert::SecondButton);
    library->minusCollectionAction();
    EXPECT_EQ(collectionNames(), QStringList{QStringLiteral("My Favorites")});
    // Winter was the last row, with nothing after it to take its place, so the selection falls
    // back to the row before.
    EXPECT_EQ(library->selectedRow(), 0);
    EXPECT_FALSE(defaults.boolForKey(confirm));

    // The last one: a new, empty default collection is there and selected; no question now.
    const qsizetype asked = alerts->shown().size();
    // Shows that this is the collection filled above. The default that replaces it has the same
    // name, so only the drop from 2 items to 0 tells them apart.
    ASSERT_EQ(library->graphicCount(), 2);
    library->minusCollectionAction();
    EXPECT_EQ(alerts->shown().size(), asked);
    EXPECT_EQ(collectionNames(), QStringList{QStringLiteral("My Favorites")});
    EXPECT_EQ(library->selectedRow(), 0);
    EXPECT_EQ(library->graphicCount(), 0);
    EXPECT_TRUE(library->plusButton()->isEnabled());
    // One collection on disk: the old one is really gone and the default did not just join it.
    EXPECT_EQ(FavoritesLibraryStore().loadCollections().size(), 1);
}

// The grid, the preference and the stored indexes are checked for each of the three answers. After
// a removal the items behind the gap move up: with o1 gone the store holds o0@0, o2@1 and o3@2.
TEST_F(LibraryControllerTest, RemovingTheSecondOfFourItemsFollowsTheAnswer)
{
    struct Case {
        const char *name;
        int answer;
        QStringList left;
        bool asksAfterwards;
    } cases[] = {
        {"Delete", Alert::FirstButton, {"o0", "o2", "o3"}, true},
        {"Delete without asking", Alert::SecondButton, {"o0", "o2", "o3"}, false},
        {"Cancel", Alert::ThirdButton, {"o0", "o1", "o2", "o3"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each answer; "Delete without asking" turns the question off, and the
        // Cancel case after it would otherwise see no alert.
        TearDown();
        SetUp();
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Confirm Delete Favorite"));
        open();
        fill(4);
        // One click on the second item selects it, which is what enables the minus button.
        matrix().mouseDown(centreOf(1), {}, 1);
        EXPECT_TRUE(library->minusButton()->isEnabled());
        alerts->answer(c.answer);
        library->minusButton()->click();
        ASSERT_EQ(alerts->shown().size(), 1);
        EXPECT_EQ(alerts->shown().first().messageText, QStringLiteral("Are you sure you want to delete the selected item(s)?"));
        EXPECT_EQ(names(), c.left);
        // A removal must leave nothing selected, or a second click on minus would take the item
        // that moved into the cell. For Cancel the selection is left open here.
        EXPECT_TRUE(matrix().selectedCells().isEmpty() || c.answer == Alert::ThirdButton);
        EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Confirm Delete Favorite")), c.asksAfterwards);
        // What the grid shows is what the store holds, in contiguous order.
        const RecordPtr category = library->categoryForRow(0);
        QStringList stored;
        // Name and index are joined into one string, so that a gap or a repeated index fails as
        // plainly as a wrong order.
        for (const RecordPtr &object : ASLibraryStore::objectsOfCategory(category))
            stored << QStringLiteral("%1@%2").arg(object->text(Object::name)).arg(object->integer(Object::index));
        QStringList expected;
        for (qsizetype i = 0; i < c.left.size(); ++i)
            expected << QStringLiteral("%1@%2").arg(c.left.at(i)).arg(i);
        EXPECT_EQ(stored, expected);
    }
}

// The target is counted before the item is taken out. Moving 0 to 3 puts o0 in front of o3, where
// it ends at index 2; moving 1 to 5, the item count, puts o1 last; moving 2 to 2 changes nothing.
TEST_F(LibraryControllerTest, AMovedItemEndsBeforeTheOneAtItsTarget)
{
    struct Case {
        int from, to;
        QStringList order;
    } cases[] = {
        {0, 3, {"o1", "o2", "o0", "o3", "o4"}},
        {4, 1, {"o0", "o4", "o1", "o2", "o3"}},
        {1, 5, {"o0", "o2", "o3", "o4", "o1"}},  // after the last
        {2, 2, {"o0", "o1", "o2", "o3", "o4"}},
    };
    open();
    fill(5);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        library->moveGraphicAtIndex(c.from, c.to);
        EXPECT_EQ(names(), c.order);
        // A selection is kept by cell, and after a move the cell would hold another item.
        EXPECT_TRUE(matrix().selectedCells().isEmpty());
        // Back to the start for the next case, from the names the store holds.
        FavoritesLibraryStore reread;
        const RecordPtr category = ASLibraryStore::categoriesOfCollection(reread.loadCollections().value(0)).value(0);
        QStringList stored;
        for (const RecordPtr &object : ASLibraryStore::objectsOfCategory(category))
            stored << object->text(Object::name);
        EXPECT_EQ(stored, c.order);
        // The controller is closed before the stored order is rewritten, and open() then loads the
        // restored one.
        library.reset();
        FavoritesLibraryStore reset;
        const RecordPtr again = ASLibraryStore::categoriesOfCollection(reset.loadCollections().value(0)).value(0);
        // The number in the name is the item's first position, so "o3" gets index 3 again.
        for (const RecordPtr &object : ASLibraryStore::objectsOfCategory(again))
            object->setValue(Object::index, qint64(object->text(Object::name).mid(1).toInt()));
        ASSERT_TRUE(reset.saveChanges());
        open();
    }
}

// However many graphics one drag carries, they become a single item, and both pasteboard types for
// graphics are accepted.
TEST_F(LibraryControllerTest, DroppedGraphicsBecomeOneItemAndDataThatDoesNotReadBeeps)
{
    open();
    const GraphicList three{square(QRectF(0, 0, 20, 20)), square(QRectF(30, 0, 20, 20), Qt::red), square(QRectF(0, 30, 20, 20))};
    library->makeNewGraphicsFromPasteboard(graphicsDrag(three).get(), 0);
    // The three squares count as one item here, and the cell hands back all three as its graphics.
    ASSERT_EQ(library->graphicCount(), 1);
    EXPECT_EQ(library->graphicsForCell(0).size(), 3);
    library->makeNewGraphicsFromPasteboard(graphicsDrag({square()}, Pasteboard::LibraryGraphicsType).get(), 1);
    ASSERT_EQ(library->graphicCount(), 2);
    EXPECT_EQ(library->graphicsForCell(1).size(), 1);

    QMimeData broken;
    // The type is one the controller accepts but the bytes do not parse, so the refusal has to
    // come from reading the data and not from checking the type.
    broken.setData(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), QByteArray("{ not graphics"));
    library->makeNewGraphicsFromPasteboard(&broken, 2);
    EXPECT_EQ(library->graphicCount(), 2);
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    library->makeNewImageFromPasteboard(&broken, 2);
    // The same data holds no picture either, so the image path refuses it with a beep of its own.
    EXPECT_EQ(BeepTesting::beepCount(), 2);
}

// The selected cell may lie past the last item. The files then go to the end: with 0 or 1 items
// they land at 0 or 1 instead of 2, and with 4 items the order is o0, o1, a, b, c, o2, o3.
TEST_F(LibraryControllerTest, ThreeFilesAddedAtTheSelectedCellLandThere)
{
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(testing::Message() << n << " items");
        TearDown();
        SetUp();
        open();
        fill(n);
        // Selected after the items are in, so that filling the grid cannot move or clear it.
        matrix().selectCell(2);
        library->addImageFilesToLibrary({picture(QStringLiteral("a.png")), picture(QStringLiteral("b.png")), picture(QStringLiteral("c.png"))},
                                        true);
        QStringList expected;
        for (int i = 0; i < n; ++i)
            expected << QStringLiteral("o%1").arg(i);
        const int at = std::min(2, n);
        // Inserted in reverse at one position, which leaves them as a, b, c.
        expected.insert(at, QStringLiteral("c"));
        expected.insert(at, QStringLiteral("b"));
        expected.insert(at, QStringLiteral("a"));
        EXPECT_EQ(names(), expected);
    }
}

// Two radio buttons in the panel's accessory view decide how pictures are kept: button 0, the
// initial choice, copies the file and button 1 stores a link to it. Files that are no pictures are
// skipped and reported in one alert, while the pictures chosen with them are still added.
TEST_F(LibraryControllerTest, TheOpenPanelAddsPicturesCopiedOrLinkedAsItsAccessorySays)
{
    open();
    ScriptedOpenPanels panels;
    const QString kept = picture(QStringLiteral("kept.png"));
    const QString linked = picture(QStringLiteral("linked.png"));
    panels.answer({kept});
    library->plusButton()->click();
    ASSERT_EQ(panels.shown().size(), 1);
    EXPECT_TRUE(panels.shown().first().allowsMultipleSelection);
    EXPECT_EQ(panels.shown().first().accessoryView, library->openPanelButtonMatrix()->button(0)->parentWidget());
    ASSERT_EQ(library->graphicCount(), 1);
    EXPECT_EQ(library->objects().first()->integer(Object::type), qint64(CopiedImageFile));

    // Checked before the panel runs, as the choice is read when the panel is accepted; it stays on
    // link for the calls after this one.
    library->openPanelButtonMatrix()->button(1)->setChecked(true);
    panels.answer({linked});
    library->plusGraphicAction();
    ASSERT_EQ(library->graphicCount(), 2);
    EXPECT_EQ(library->objects().at(1)->integer(Object::type), qint64(LinkedImageFile));
    // A linked item depends on its file, so the stored path must be the one that was chosen.
    EXPECT_EQ(library->objects().at(1)->text(Object::filePath), linked);

    // Cancelled, nothing changes; files that are no pictures are counted in the wording for them.
    library->plusGraphicAction();
    EXPECT_EQ(library->graphicCount(), 2);
    // The wording depends on both counts: one file chosen and skipped, one skipped among several,
    // or a number of skipped files.
    struct Case {
        QStringList paths;
        QString message;
    } cases[] = {
        {{textFile("one.txt")}, "The selected file couldn't be loaded because it doesn't appear to be a valid image file."},
        {{picture("m1.png"), textFile("m2.txt")}, "One of the selected files was skipped because it doesn't appear to be a valid image file."},
        {{textFile("m3.txt"), picture("m4.png"), textFile("m5.doc")},
         "2 of the selected files were skipped because they don't appear to be valid image files."},
    };
    for (const Case &c : cases) {
        const qsizetype before = alerts->shown().size();
        panels.answer(c.paths);
        library->plusGraphicAction();
        ASSERT_EQ(alerts->shown().size(), before + 1);
        EXPECT_EQ(alerts->shown().last().messageText, QStringLiteral("Skipped File(s)"));
        EXPECT_EQ(alerts->shown().last().informativeText, c.message);
    }
    // The two from before plus m1 and m4, the only pictures in the cases.
    EXPECT_EQ(library->graphicCount(), 4);
}

// A library the user may not change (as the shipped Shapes are): the hooks a subclass answers turn
// its controls off, its grid away from drops, its removals quiet and its divider free to the top.
class ReadOnlyLibrary : public ASLibraryController
{
public:
    using ASLibraryController::ASLibraryController;
    bool acceptsDrops() const override { return false; }
    bool confirmsRemovals() const override { return false; }
    // Replaces the 27-point limit, so the list can be closed completely.
    double splitViewConstrainMinCoordinate() const override { return 0.0; }
    bool isEditable() const override { return false; }
    // Only cell 0 has graphics, and they are built anew on each call. The stored item is a
    // picture, so a drag that carries graphics shows that this override was asked.
    GraphicList graphicsForCell(int cell) override
    {
        if (cell != 0)
            return {};
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(0, 0, 10, 10));
        return {shape};
    }
};

// Switching the controls off is not enough, because a command can also arrive by another route.
// The test therefore checks the controls first and then calls the commands directly; each has to
// refuse by itself.
TEST_F(LibraryControllerTest, ALibraryThatMayNotBeChangedHasItsControlsOffAndTakesNoDrops)
{
    {
        // The block ends this store before the controller opens its own, and the saved item is
        // then the one the read-only library finds.
        FavoritesLibraryStore store;  // one item, put there before the library opens
        const RecordPtr category = ASLibraryStore::categoriesOfCollection(store.loadCollections().value(0)).value(0);
        store.addImageFiles({picture(QStringLiteral("kept.png"))}, category, true, 0);
        ASSERT_TRUE(store.saveChanges());
    }
    // With the question about items switched on, the absence of an alert at the end is the
    // library's doing and not the preference's.
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Confirm Delete Favorite"));
    open(std::make_unique<ReadOnlyLibrary>(std::make_unique<FavoritesLibraryStore>()));
    ASSERT_EQ(library->graphicCount(), 1);
    for (ImageButton *button : {library->plusButton(), library->minusButton(), library->plusCollectionButton(),
                                library->minusCollectionButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(matrix().acceptsDrags());
    // This drag carries graphics the editable library takes, so ignoring it comes from the
    // library's refusal and not from its contents.
    EXPECT_EQ(matrix().dragOperationForDraggingInfo(graphicsDrag({square()}).get()), Qt::IgnoreAction);
    EXPECT_EQ(library->collectionsOutline()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Selecting an item does not offer its removal; a command that comes anyway changes nothing.
    matrix().mouseDown(centreOf(0), {}, 1);
    EXPECT_FALSE(library->minusButton()->isEnabled());
    library->minusGraphicAction();
    library->minusCollectionAction();
    library->setCollectionNameAtRow(0, QStringLiteral("Renamed"));
    library->makeNewGraphicsFromPasteboard(graphicsDrag({square()}).get(), 0);
    EXPECT_EQ(library->graphicCount(), 1);
    EXPECT_EQ(collectionNames(), QStringList{QStringLiteral("My Favorites")});
    EXPECT_TRUE(alerts->shown().isEmpty());
    // Its items still drag out, as the subclass makes them.
    ASLibraryMatrix::DragPayload payload = matrix().dragPayloadForCell(0, centreOf(0));
    ASSERT_TRUE(payload.data);
    EXPECT_TRUE(payload.data->hasFormat(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType)));
}

}  // namespace
