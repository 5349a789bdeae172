// The page grid as a view, over a delegate of its own that records what it is asked: clicks with
// and without modifiers, double-clicks, the drag threshold, keyboard moves, drop targets and their
// lines, a delegate that refuses, the drag image and the scrolling while dragging.
#include "ASAlbumLibraryController.h"
#include "ASPageGridView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A cell travels as a QPoint with the row in x and the column in y, so row 2, column 1 is
// QPoint(2, 1). The controller writes the text, so these strings can be compared with the ones the
// grid proposes.
QString cell(int row, int column)
{
    return ASAlbumLibraryController::cellPointString(QPoint(row, column));
}

// A grid of rows × columns of pages; spreads (the first cell of a spread) cover the column after.
class FakeGridDelegate : public QObject, public ASPageTableViewDelegate
{
public:
    int rows = 3;
    int columns = 2;
    // Each entry is (row, column) of a spread's first cell. Tests that change this after the grid
    // is built call reloadData() before they click or measure.
    QList<QPoint> spreads;
    // The answer of shouldSelectCells(). A refused proposal is still recorded in asked, so a test
    // can tell "asked and refused" from "not asked".
    bool approves = true;
    bool writes = true;
    bool editable = true;
    QStringList selection;
    // (-1, -1) stands for no target and (-2, -2) for the end after the last page; other values are
    // a cell as (row, column).
    QPoint target{-1, -1};
    QList<QStringList> asked;
    int selectionsSet = 0;
    QList<QPoint> writtenCells;
    QList<QPoint> dropsAccepted;
    int deletes = 0;

    QStringList selectedCells() const override { return selection; }
    void setSelectedCells(const QStringList &cells) override
    {
        selection = cells;
        ++selectionsSet;
    }
    bool shouldSelectCells(const QStringList &cells) override
    {
        asked.append(cells);
        return approves;
    }
    QPoint dragTargetCell() const override { return target; }
    void setDragTargetCell(const QPoint &cell) override { target = cell; }
    int numberOfRowsInPageTable() const override { return rows; }
    // The arguments come column first, while the points in spreads hold the row first. With a
    // spread at (1, 0), row 1 gives 2 for column 0 and 0 for column 1, and the other cells give 1.
    int spanForPageTableCell(int column, int row) const override
    {
        if (spreads.contains(QPoint(row, column)))
            return 2;
        if (column > 0 && spreads.contains(QPoint(row, column - 1)))
            return 0;
        return 1;
    }
    QString objectValueForPageTableCell(int column, int row) const override { return QStringLiteral("P%1%2").arg(row).arg(column); }
    // A covered half gets an empty display without an image or marks. Other cells get a plain dark
    // green image, which the drag image test recognises by its green being stronger than its red.
    PageCellDisplay displayForPageTableCell(int column, int row) const override
    {
        PageCellDisplay display;
        if (spanForPageTableCell(column, row) == 0)
            return display;
        display.image = QImage(40, 30, QImage::Format_RGB32);
        display.image.fill(Qt::darkGreen);
        display.selected = selection.contains(cell(row, column));
        if (target == QPoint(row, column))
            display.leftLine = true;
        return display;
    }
    bool shouldEditPageTableCell(int, int) const override { return editable; }
    void setObjectValueForPageTableCell(const QString &, int, int) override {}
    // The cells and the data are stored before the answer is given, so writtenCells shows what the
    // grid tried to drag even when writes is false.
    bool tableViewWriteCells(const QList<QPoint> &cells, QMimeData *pasteboard) override
    {
        writtenCells = cells;
        pasteboard->setData(QStringLiteral("test/cells"), "x");
        return writes;
    }
    // A null drag, data without the test/cells format or a position other than 1 gives 0, and the
    // grid then leaves the event unaccepted.
    int tableViewValidateDropProposedCell(const QMimeData *drag, const QPoint &, int position) const override
    {
        return drag && drag->hasFormat(QStringLiteral("test/cells")) && position == 1 ? 2 : 0;
    }
    bool tableViewAcceptDropCell(const QMimeData *, const QPoint &cell, int) override
    {
        dropsAccepted.append(cell);
        return true;
    }
    void deleteKeyPressedInPageTable() override { ++deletes; }
    // Pages are counted along the rows and spreads are ignored: with two columns, index 3 is (1,
    // 1), and pageIndexForCellPoint() turns that back into 1 * 2 + 1 = 3. The number of columns
    // must not be zero.
    QPoint cellPointForPageIndex(int index) const override { return QPoint(index / columns, index % columns); }
    int pageIndexForCellPoint(const QPoint &c) const override { return c.x() * columns + c.y(); }
};

class PageGridViewTest : public ::testing::Test
{
protected:
    void SetUp() override { makeGrid(); }
    // The drag starter is static and so outlives the grid. Tests install lambdas that refer to
    // their local lists, which must not be called once the test has returned.
    void TearDown() override { ASPageGridView::setDragStarterForTesting({}); }
    // Called again by a test that changes the number of columns, since the grid is told that
    // number here. It returns void because ASSERT_TRUE leaves the function with a plain return.
    void makeGrid()
    {
        // The old grid goes before the new one is built. Assignment alone would build the new one
        // first, and two grids would share the delegate for a moment.
        grid.reset();
        grid = std::make_unique<ASPageGridView>(&fake, &fake);
        // Tall enough for the three rows the fake has by default, with some room left; the
        // scrolling test needs far more rows to get a scroll range.
        grid->resize(200, 3 * ASPageGridView::RowHeight + 40);
        grid->setNumberOfColumns(fake.columns);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    // The middle of the cell's own column, also for the covered half of a spread.
    QPoint centre(int row, int column) const
    {
        // Column and row positions know nothing of spans, unlike the frame of a cell. With a
        // spread at (1, 0), the centre of (1, 1) therefore lies in the right half of that spread.
        return QPoint(grid->columnViewportPosition(column) + grid->columnWidth(column) / 2,
                      grid->rowViewportPosition(row) + grid->rowHeight(row) / 2);
    }
    void click(int row, int column, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, centre(row, column));
    }
    // A press, moves of dx, and the release; the drags the grid starts are kept, not run.
    void pressMoveRelease(const QPoint &from, const QPoint &by, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(grid->viewport(), Qt::LeftButton, modifiers, from);
        const QPointF to = QPointF(from) + QPointF(by);
        // A move has no button of its own, hence NoButton, but it reports the left button as held.
        // Without the held button it would be a hover and not part of a drag.
        QMouseEvent moved(QEvent::MouseMove, to, grid->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(grid->viewport(), &moved);
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, modifiers, to.toPoint());
    }
    // Declared before the grid because members are destroyed in reverse order: the grid goes first
    // and its delegate is still there while it does.
    FakeGridDelegate fake;
    std::unique_ptr<ASPageGridView> grid;
};

struct ClickStep {
    QPoint cell;
    Qt::KeyboardModifiers modifiers;
};

struct ClickCase {
    const char *name;
    QList<QPoint> spreads;
    QStringList before;
    QList<ClickStep> clicks;
    // An empty list means that a selection of no cells was proposed, as when Ctrl takes away the
    // only selected cell. In MoveCase an empty list means that nothing was asked.
    QStringList proposed;  // the last proposal
    // (-1, -1) when the clicks leave the grid without an anchor.
    QPoint anchor;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages in place of
// the raw bytes of the struct.
void PrintTo(const ClickCase &c, std::ostream *os) { *os << c.name; }

// The parameter interface adds GetParam() to the fixture, and each case runs with a new fake and a
// new grid.
class PageGridClickTest : public PageGridViewTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(PageGridClickTest, ProposesTheSelectionTheClicksMake)
{
    const ClickCase &c = GetParam();
    fake.spreads = c.spreads;
    grid->reloadData();
    // Written straight to the field, so the starting selection counts neither as a proposal nor in
    // selectionsSet.
    fake.selection = c.before;
    for (const ClickStep &step : c.clicks)
        click(step.cell.x(), step.cell.y(), step.modifiers);
    // last() needs a list that is not empty, so the test has to stop here if no click asked
    // anything.
    ASSERT_FALSE(fake.asked.isEmpty());
    EXPECT_EQ(fake.asked.last(), c.proposed);
    EXPECT_EQ(fake.selection, c.proposed);
    EXPECT_EQ(grid->anchor(), c.anchor);
}

// Shift takes the run in reading order between the anchor and the clicked cell and replaces the
// old selection. With (0, 1) and (2, 1) selected, no anchor and a Shift click on (1, 1), the
// anchor becomes (0, 1), the run is (0, 1), (1, 0), (1, 1), and (2, 1) drops out. Swapping the two
// ends changes which cell is the anchor but not the order of the proposed list.
INSTANTIATE_TEST_SUITE_P(
    Clicks, PageGridClickTest,
    ::testing::Values(
        ClickCase{"a plain click selects the cell alone and anchors", {}, {cell(0, 0), cell(1, 1)}, {{{2, 0}, {}}}, {cell(2, 0)}, {2, 0}},
        ClickCase{"Ctrl adds a cell in order and anchors there", {}, {}, {{{2, 1}, {}}, {{0, 1}, Qt::ControlModifier}},
                  {cell(0, 1), cell(2, 1)}, {0, 1}},
        ClickCase{"Ctrl on the only selected cell proposes nothing", {}, {}, {{{1, 0}, {}}, {{1, 0}, Qt::ControlModifier}}, {}, {1, 0}},
        ClickCase{"Shift with nothing selected: the cell alone, no anchor", {}, {}, {{{1, 1}, Qt::ShiftModifier}}, {cell(1, 1)}, {-1, -1}},
        ClickCase{"Shift with no anchor starts at the first selected cell", {}, {cell(0, 1), cell(2, 1)},
                  {{{1, 1}, Qt::ShiftModifier}}, {cell(0, 1), cell(1, 0), cell(1, 1)}, {0, 1}},
        ClickCase{"Shift across rows takes whole rows between and skips covered halves", {{1, 0}}, {},
                  {{{0, 1}, {}}, {{2, 0}, Qt::ShiftModifier}}, {cell(0, 1), cell(1, 0), cell(2, 0)}, {0, 1}},
        ClickCase{"Shift backwards runs from the clicked cell to the anchor", {}, {},
                  {{{2, 0}, {}}, {{0, 1}, Qt::ShiftModifier}}, {cell(0, 1), cell(1, 0), cell(1, 1), cell(2, 0)}, {2, 0}},
        ClickCase{"the covered half of a spread is the spread's cell", {{1, 0}}, {}, {{{1, 1}, {}}}, {cell(1, 0)}, {1, 0}}));

// The anchor is set whatever the delegate answers, so a later Shift click would start from the
// refused cell. The count of zero shows that the grid did not even set the old selection again.
TEST_F(PageGridViewTest, ARefusedClickChangesNothingButKeepsTheAnchorItSet)
{
    fake.selection = {cell(0, 0)};
    fake.approves = false;
    click(1, 1);
    EXPECT_EQ(fake.asked, QList<QStringList>{{cell(1, 1)}});
    EXPECT_EQ(fake.selection, QStringList{cell(0, 0)});
    EXPECT_EQ(fake.selectionsSet, 0);
    EXPECT_EQ(grid->anchor(), QPoint(1, 1));
}

TEST_F(PageGridViewTest, ADoubleClickEditsTheNameWhenAllowedElseSelects)
{
    // As the platform delivers a double-click: press, release, the second press as a double-click,
    // release.
    auto doubleClick = [this](const QPoint &at) {
        const QPointF p(at);
        const QPointF global = grid->viewport()->mapToGlobal(p);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // On a release the left button is the one that changed but is no longer held, so the
            // held buttons are empty.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, p, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, {});
            QCoreApplication::sendEvent(grid->viewport(), &event);
        }
    };
    fake.selection = {cell(0, 0)};
    doubleClick(centre(1, 0));
    EXPECT_TRUE(grid->isEditingName());
    // The first click of the pair selected the cell; the second asked nothing more.
    EXPECT_EQ(fake.asked, QList<QStringList>{{cell(1, 0)}});
    // Escape closes the open editor, so that isEditingName() can be checked afresh in the second
    // half. Without a focused widget there is nothing to send the key to.
    if (QWidget *editor = QApplication::focusWidget())
        QTest::keyClick(editor, Qt::Key_Escape);

    // With editing refused, the second press falls back to selecting. The same cell is then
    // proposed twice, once for each press.
    fake.editable = false;
    fake.asked.clear();
    doubleClick(centre(2, 1));
    EXPECT_FALSE(grid->isEditingName());
    EXPECT_EQ(fake.asked, (QList<QStringList>{{cell(2, 1)}, {cell(2, 1)}}));
}

// The expected results follow the larger of the two axis distances, which must exceed 5. The move
// (5, -5) is about 7 points long in a straight line and is still a click, while (6, 0) is a drag.
TEST_F(PageGridViewTest, MovingFivePointsIsAClickAndMovingMoreDragsTheSelection)
{
    QList<QDrag *> drags;
    // The grid hands over the prepared drag here in place of running it, so the test goes on to
    // its release without waiting in the platform's drag loop.
    ASPageGridView::setDragStarterForTesting([&drags](QDrag *drag) { drags.append(drag); });
    struct Case {
        const char *name;
        QPoint by;
        bool drags;
    } cases[] = {
        {"5 points across", {5, 0}, false},
        {"5 points down and across", {5, -5}, false},
        {"6 points across", {6, 0}, true},
        {"6 points up", {0, -6}, true},
        // Not the Manhattan distance: 4 + 4 is no drag.
        {"4 and 4", {4, 4}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drags.clear();
        // The case before has selected (1, 1), so the selection is set back to another cell;
        // otherwise the drag would start on a selected cell and propose nothing.
        fake.selection = {cell(0, 0)};
        fake.asked.clear();
        pressMoveRelease(centre(1, 1), c.by);
        EXPECT_EQ(drags.size(), c.drags ? 1 : 0);
        // A drag of an unselected cell selects it first; the release then applies no click of its own.
        ASSERT_EQ(fake.asked.size(), 1);
        EXPECT_EQ(fake.selection, QStringList{cell(1, 1)});
        if (c.drags) {
            EXPECT_EQ(fake.writtenCells, QList<QPoint>{QPoint(1, 1)});
            EXPECT_TRUE(drags.first()->mimeData()->hasFormat(QStringLiteral("test/cells")));
        }
    }
}

// The pressed cell is already selected, so the drag takes both selected cells without a proposal.
// A click on release would have proposed (1, 1) alone; the empty asked list shows that the refused
// drag still used up the press.
TEST_F(PageGridViewTest, ARefusedWriteEndsTheDragAndTheReleaseAppliesNoClick)
{
    QList<QDrag *> drags;
    ASPageGridView::setDragStarterForTesting([&drags](QDrag *drag) { drags.append(drag); });
    fake.selection = {cell(0, 0), cell(1, 1)};
    fake.writes = false;
    pressMoveRelease(centre(1, 1), {10, 0});
    EXPECT_TRUE(drags.isEmpty());
    EXPECT_TRUE(fake.asked.isEmpty());
    EXPECT_EQ(fake.writtenCells, (QList<QPoint>{QPoint(0, 0), QPoint(1, 1)}));
    EXPECT_EQ(fake.selection, (QStringList{cell(0, 0), cell(1, 1)}));
}

TEST_F(PageGridViewTest, TheDragImageIsEveryDraggedCellAtHalfOpacity)
{
    fake.selection = {cell(0, 1), cell(2, 0)};
    QPoint topLeft;
    const QImage image = grid->dragImage(&topLeft);
    // frameOfCell() takes the column first: (1, 0) is the cell at row 0, column 1, and (0, 2) the
    // one at row 2, column 0. Together they span both columns and all three rows, so undragged
    // cells lie inside the image too.
    const QRect united = grid->frameOfCell(1, 0).united(grid->frameOfCell(0, 2));
    EXPECT_EQ(image.size(), united.size());
    EXPECT_EQ(topLeft, united.topLeft());
    // Each dragged cell's thumbnail, dissolved: half its alpha; the cell between them stays empty.
    for (const QPoint &dragged : {QPoint(0, 1), QPoint(2, 0)}) {
        // Frames are in viewport coordinates; taking off topLeft turns them into positions within
        // the image.
        const QRect frame = grid->frameOfCell(dragged.y(), dragged.x()).translated(-topLeft);
        // The sample is taken above the middle of the cell and has to fall on the thumbnail, or
        // the green check below would fail.
        const QRgb thumbnail = image.pixel(frame.center().x(), frame.center().y() - 9);
        // Half of 255 is 127.5, and the tolerance of 2 leaves room for rounding while painting.
        EXPECT_NEAR(qAlpha(thumbnail), 128, 2);
        EXPECT_GT(qGreen(thumbnail), qRed(thumbnail));
    }
    const QRect between = grid->frameOfCell(1, 1).translated(-topLeft);
    EXPECT_EQ(qAlpha(image.pixel(between.center())), 0);
}

struct MoveCase {
    const char *name;
    int columns;
    int rows;
    QStringList before;
    // One of "up", "left" and "right"; other text is taken as down.
    const char *key;
    QStringList proposed;  // empty: nothing asked
};

void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class PageGridMoveTest : public PageGridViewTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(PageGridMoveTest, ArrowsProposeTheNeighbouringCell)
{
    const MoveCase &c = GetParam();
    fake.columns = c.columns;
    fake.rows = c.rows;
    // SetUp() built the grid with the default two columns, so it is built again for the case's own
    // number.
    makeGrid();
    fake.selection = c.before;
    grid->setFocus();
    const int key = QByteArray(c.key) == "up" ? Qt::Key_Up : QByteArray(c.key) == "left" ? Qt::Key_Left
                  : QByteArray(c.key) == "right" ? Qt::Key_Right : Qt::Key_Down;
    QTest::keyClick(grid.get(), Qt::Key(key));
    // A key that has nowhere to go must not ask the delegate at all; proposing the unchanged
    // selection would fail here.
    if (c.proposed.isEmpty()) {
        EXPECT_TRUE(fake.asked.isEmpty());
    } else {
        EXPECT_EQ(fake.asked, QList<QStringList>{c.proposed});
        EXPECT_EQ(fake.selection, c.proposed);
    }
}

// Up and Down step by one page in reading order, not by a row. With two columns, Down from (1, 0)
// gives (1, 1) and not (2, 0). Down starts from the last selected cell and Up from the first. With
// nothing selected, Down proposes the second page, as if the first had been selected.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageGridMoveTest,
    ::testing::Values(MoveCase{"down with nothing selected, two columns", 2, 3, {}, "down", {cell(0, 1)}},
                      MoveCase{"down with nothing selected, one column", 1, 3, {}, "down", {cell(1, 0)}},
                      MoveCase{"down from the last selected cell", 2, 3, {cell(0, 0), cell(1, 0)}, "down", {cell(1, 1)}},
                      MoveCase{"right wraps to the next row", 2, 3, {cell(1, 1)}, "right", {cell(2, 0)}},
                      MoveCase{"down at the last cell does nothing", 2, 3, {cell(2, 1)}, "down", {}},
                      MoveCase{"down at the last row, one column, does nothing", 1, 3, {cell(2, 0)}, "down", {}},
                      MoveCase{"up from the first selected cell", 2, 3, {cell(1, 1), cell(2, 0)}, "up", {cell(1, 0)}},
                      MoveCase{"left wraps to the row above", 2, 3, {cell(1, 0)}, "left", {cell(0, 1)}},
                      MoveCase{"up in one column", 1, 3, {cell(2, 0)}, "up", {cell(1, 0)}},
                      MoveCase{"up at the first cell does nothing", 2, 3, {cell(0, 0)}, "up", {}},
                      MoveCase{"up with nothing selected does nothing", 2, 3, {}, "up", {}}));

// From (1, 0) both Down and Up have a neighbour to propose, so each asks once and is refused.
// Delete and Backspace reach the delegate without a selection proposal and so do not depend on
// approves.
TEST_F(PageGridViewTest, KeysRefusedByTheDelegateKeepTheSelectionAndDeleteGoesToIt)
{
    fake.selection = {cell(1, 0)};
    fake.approves = false;
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(fake.asked.size(), 2);
    EXPECT_EQ(fake.selection, QStringList{cell(1, 0)});
    EXPECT_EQ(fake.selectionsSet, 0);
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    QTest::keyClick(grid.get(), Qt::Key_Backspace);
    EXPECT_EQ(fake.deletes, 2);
}

struct TargetCase {
    const char *name;
    int rows;
    QList<QPoint> spreads;
    // Where in the viewport: a cell and a fraction of its frame, or a point below everything.
    QPoint cell;
    // Parts of the frame's width and height from its top left corner. A y above 1 lies below the
    // cell: 1.5 is half a cell height under it.
    QPointF fraction;
    QPoint expected;
};

void PrintTo(const TargetCase &c, std::ostream *os) { *os << c.name; }

class PageGridTargetTest : public PageGridViewTest, public ::testing::WithParamInterface<TargetCase>
{
};

TEST_P(PageGridTargetTest, TheDropTargetIsTheCellOrTheEnd)
{
    const TargetCase &c = GetParam();
    fake.rows = c.rows;
    fake.spreads = c.spreads;
    grid->reloadData();
    // The case stores (row, column) and frameOfCell() wants the column first, hence y before x.
    // For a spread the frame covers both columns, so 0.75 of its width falls on the covered half.
    const QRect frame = grid->frameOfCell(c.cell.y(), c.cell.x());
    const QPoint at(frame.x() + int(frame.width() * c.fraction.x()), frame.y() + int(frame.height() * c.fraction.y()));
    EXPECT_EQ(grid->dragTargetCellForPosition(at), c.expected);
}

// The lower half counts only in the last row. At 0.8 of its height, (0, 1) stays the target in a
// grid of three rows, while (2, 0) gives the end.
INSTANTIATE_TEST_SUITE_P(
    Targets, PageGridTargetTest,
    ::testing::Values(TargetCase{"the upper half of a cell", 3, {}, {1, 1}, {0.5, 0.3}, {1, 1}},
                      TargetCase{"the lower half of an earlier row's cell", 3, {}, {0, 1}, {0.5, 0.8}, {0, 1}},
                      TargetCase{"the upper half of the last row", 3, {}, {2, 0}, {0.5, 0.3}, {2, 0}},
                      TargetCase{"the lower half of the last row", 3, {}, {2, 0}, {0.5, 0.8}, {-2, -2}},
                      TargetCase{"below the last row", 2, {}, {1, 0}, {0.5, 1.5}, {-2, -2}},
                      TargetCase{"the covered half of a spread", 3, {{1, 0}}, {1, 0}, {0.75, 0.3}, {1, 0}}));

// The steps depend on each other: entering sets a target and the dragging state, moving replaces
// the target, and the drop uses the target and then clears both.
TEST_F(PageGridViewTest, ADragOverTheGridKeepsTheTargetAndDropsThere)
{
    QMimeData data;
    data.setData(QStringLiteral("test/cells"), "x");
    auto send = [this, &data](QEvent::Type type, const QPoint &at) {
        // Each kind of event has its own class, and the handlers rely on that class, so changing
        // only the type of one event would not do. Whatever is neither enter nor move is sent as a
        // drop.
        if (type == QEvent::DragEnter) {
            QDragEnterEvent e(at, Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(grid->viewport(), &e);
            return e.isAccepted();
        }
        if (type == QEvent::DragMove) {
            QDragMoveEvent e(at, Qt::MoveAction, &data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(grid->viewport(), &e);
            return e.isAccepted();
        }
        QDropEvent e(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(grid->viewport(), &e);
        return e.isAccepted();
    };
    const QRect upper = grid->frameOfCell(1, 1);
    // Twenty points above the middle is clearly in the cell's upper half.
    EXPECT_TRUE(send(QEvent::DragEnter, upper.center() - QPoint(0, 20)));
    EXPECT_EQ(fake.target, QPoint(1, 1));
    EXPECT_TRUE(grid->isDragging());
    // Below the last row: the end target, which the drop takes.
    const QRect last = grid->frameOfCell(0, 2);
    EXPECT_TRUE(send(QEvent::DragMove, QPoint(last.center().x(), last.bottom() - 5)));
    EXPECT_EQ(fake.target, QPoint(-2, -2));
    EXPECT_TRUE(send(QEvent::Drop, QPoint(last.center().x(), last.bottom() - 5)));
    EXPECT_EQ(fake.dropsAccepted, QList<QPoint>{QPoint(-2, -2)});
    EXPECT_EQ(fake.target, QPoint(-1, -1));
    EXPECT_FALSE(grid->isDragging());

    // Something the delegate refuses shows no target.
    QMimeData other;
    // Plain text lacks the test/cells format, so the fake answers 0 for it.
    other.setText(QStringLiteral("words"));
    QDragMoveEvent refused(upper.center(), Qt::MoveAction, &other, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(fake.target, QPoint(-1, -1));
}

// The limit applies to large jumps. A proposed origin more than 112 from the visible one is cut to
// a step of ten in its direction, so 387 becomes 490 and 613 becomes 510. At 112 or less it passes
// unchanged, as 388, 612 and 520 do.
TEST_F(PageGridViewTest, ScrollingWhileDraggingMovesAtMostTenPointsAStep)
{
    struct Case {
        double visible, proposed, expected;
    } cases[] = {
        {500, 500 - 112 - 1, 490}, {500, 500 - 112, 388}, {500, 500 + 112, 612}, {500, 500 + 113, 510}, {500, 520, 520},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ASPageGridView::adjustedScrollOrigin(c.visible, 112, c.proposed), c.expected) << c.proposed;

    // A drag near the bottom edge of a long grid scrolls it by one such step.
    fake.rows = 40;
    grid->reloadData();
    // Lets the pending layout run, so that the scroll bar's range fits the 40 rows before it is
    // read.
    QCoreApplication::processEvents();
    // Room for both steps of ten below; a shorter range could stop the scroll bar early and hide a
    // wrong step.
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 100);
    QMimeData data;
    data.setData(QStringLiteral("test/cells"), "x");
    const QPoint nearBottom(50, grid->viewport()->height() - 4);
    QDragEnterEvent enter(nearBottom, Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &enter);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 10);
    // The same point again: each drag event scrolls one more step, even when the pointer has not
    // moved.
    QDragMoveEvent move(nearBottom, Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 20);
    // Leaving has to end the dragging state just as a drop does, since no drop follows it here.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_FALSE(grid->isDragging());
}

}  // namespace
