// The page grid of the real main window driven as a user drives it: clicks with Shift and Ctrl make
// a selection of three pages, Down moves to the page after them, and two selected pages dragged past
// the last page show the end line, land after it and keep their new order in the album file across a
// restart.
#include "AlbumOpsSupport.h"

#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASPageThumbnailCell.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"

#include <QDrag>
#include <QMimeData>
#include <QTest>

namespace {

using namespace albumops;
using fixture::runEventsUntil;

class PageGridWindowTest : public RealWindowTest
{
protected:
    // In two columns: in (0,0), P1 (0,1), P2 (1,0), P3 (1,1), P4 (2,0), P5 (2,1), P6 (3,0).
    void writeLibrary() override
    {
        writeAlbum("Trip", {{"P1"}, {"P2"}, {"P3"}, {"P4"}, {"P5"}, {"P6"}});
        writeLibraryOf({"Trip"});
    }
    void TearDown() override
    {
        ASPageGridView::setDragStarterForTesting({});
        RealWindowTest::TearDown();
    }
    ASPageGridView *grid() const { return window()->pageTable; }
    QString openPage() const
    {
        return controller() && controller()->document() ? lastPathComponent(controller()->document()->fileName()) : QString();
    }
    QPoint cellOf(const char *name) const
    {
        return controller()->library().cellPointForPageIndex(
            int(controller()->library().pageNamesArray().indexOf(QString::fromLatin1(name))));
    }
    QPoint centreOf(const char *name) const
    {
        const QPoint cell = cellOf(name);
        return grid()->frameOfCell(cell.y(), cell.x()).center();
    }
    QStringList selectedNames() const
    {
        QStringList names;
        for (const QString &text : controller()->library().selectedCells())
            names.append(controller()->library().pageNamesArray().value(
                controller()->library().pageIndexForCellPoint(ASAlbumLibraryController::cellPointFromString(text))));
        return names;
    }
    void click(const char *name, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, centreOf(name));
        // Clicks of one test are never a double-click.
        advanceClock(fixture::DeferredOpenMilliseconds);
        runPendingEvents();
    }
    QStringList storedOrder() const
    {
        QStringList names;
        for (const QString &name : readDict(controller()->library().albumPathAtIndex(0)).value("PageNames").toStringList())
            if (!ASAlbumLibraryController::isDummyPageEntry(name))
                names.append(name);
        return names;
    }
};

TEST_F(PageGridWindowTest, ShiftCtrlAndDownSelectAsTheUserMeansAndADragPastTheLastPageMovesPagesThere)
{
    launch();
    ASSERT_TRUE(runEventsUntil([this] { return openPage() == QLatin1String("P1.albumora"); }));
    grid()->setFocus();

    click("P1");
    click("P2", Qt::ShiftModifier);
    click("P4", Qt::ControlModifier);
    EXPECT_EQ(selectedNames(), QStringList({"P1", "P2", "P4"}));
    EXPECT_EQ(controller()->library().pageViewMessage().isEmpty(), false) << "several pages: none shows";

    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(selectedNames(), QStringList({"P5"}));
    ASSERT_TRUE(runEventsUntil([this] { return openPage() == QLatin1String("P5.albumora"); }));

    // Two pages selected again, dragged from the first of them to below the last row.
    click("P2");
    click("P3", Qt::ControlModifier);
    ASSERT_EQ(selectedNames(), QStringList({"P2", "P3"}));
    QList<QDrag *> drags;
    ASPageGridView::setDragStarterForTesting([&drags](QDrag *drag) { drags.append(drag); });
    const QPoint from = centreOf("P2");
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, from);
    const QPointF away = QPointF(from) + QPointF(0, 8);
    QMouseEvent moved(QEvent::MouseMove, away, grid()->viewport()->mapToGlobal(away), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &moved);
    ASSERT_EQ(drags.size(), 1);
    QMimeData *data = drags.first()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(drags.first()->pixmap().isNull());

    // The platform's drag loop is not run offscreen: its events are delivered as it would.
    const QRect last = grid()->frameOfCell(0, cellOf("P6").x());
    const QPoint below(last.center().x(), last.bottom() - 4);
    QDragEnterEvent enter(below, Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(below, Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(controller()->library().dragTargetCell(), QPoint(-2, -2));
    // The end line: the last page's cell draws its right edge line in two columns.
    const QPoint p6 = cellOf("P6");
    EXPECT_TRUE(controller()->library().displayForPageTableCell(p6.y(), p6.x()).rightLine);
    const QImage shown = grid()->viewport()->grab().toImage();
    const QRect p6Frame = grid()->frameOfCell(p6.y(), p6.x());
    EXPECT_EQ(QColor(shown.pixel(p6Frame.right() - 2, p6Frame.center().y())), ASPageThumbnailCell::DropLineBlue);
    QDropEvent drop(QPointF(below), Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, away.toPoint());
    runPendingEvents();

    EXPECT_EQ(fixture::gridPageNames(controller(), grid()), QStringList({"P1", "P4", "P5", "P6", "P2", "P3"}));
    EXPECT_EQ(selectedNames(), QStringList({"P2", "P3"}));
    EXPECT_EQ(controller()->library().dragTargetCell(), QPoint(-1, -1));

    restart();
    EXPECT_EQ(storedOrder(), QStringList({"P1", "P4", "P5", "P6", "P2", "P3"}));
    EXPECT_EQ(fixture::gridPageNames(controller(), grid()), QStringList({"P1", "P4", "P5", "P6", "P2", "P3"}));
}

}  // namespace
