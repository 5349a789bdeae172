// Reordering pages by dragging them in the real main window's page grid, in two columns with a spread,
// so that the leading cell and a spacer stand between the pages: the drag starts from the mouse, the
// order reaches the album's dictionary and the grid, and the moved page opens from its new cell.
#include "AlbumOpsSupport.h"

#include "ASAppController.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"

#include <QDrag>
#include <QMimeData>
#include <QTest>

namespace {

using namespace albumops;
using fixture::runEventsUntil;

class PageGridDragWindowTest : public RealWindowTest
{
protected:
    // In two columns: in (0,0), A (0,1), B (1,0), dum (1,1), the spread S (row 2), C (3,0).
    void writeLibrary() override
    {
        writeAlbum("Trip", {{"A"}, {"B"}, {"S", true}, {"C"}});
        writeLibraryOf({"Trip"});
    }
    void SetUp() override
    {
        RealWindowTest::SetUp();
        launch();
        ASSERT_TRUE(runEventsUntil([this] { return openPage() == QLatin1String("A.albumora") && canvasShowsPage(); }));
    }
    ASPageGridView *grid() const { return window()->pageTable; }
    QString openPage() const
    {
        return controller() && controller()->document() ? lastPathComponent(controller()->document()->fileName()) : QString();
    }
    bool canvasShowsPage() const { return canvas() && canvas()->document() == controller()->document(); }
    QPoint centreOf(const QPoint &cell) const { return grid()->visualRect(grid()->model()->index(cell.x(), cell.y())).center(); }
    QPoint cellOf(const char *name) const
    {
        return controller()->library().cellPointForPageIndex(int(controller()->library().pageNamesArray().indexOf(QString::fromLatin1(name))));
    }
    QStringList gridPages() const { return fixture::gridPageNames(controller(), grid()); }
};

TEST_F(PageGridDragWindowTest, APageDraggedBeforeTheFirstPageMovesThereOnDiskAndInTheGridAndOpens)
{
    ASSERT_EQ(controller()->library().numberOfPageTableColumns(), 2);
    ASSERT_EQ(controller()->library().pageNamesArray(), QStringList({"in", "A", "B", "dum", "S", "C"}));
    ASSERT_EQ(cellOf("C"), QPoint(3, 0));
    ASSERT_EQ(cellOf("A"), QPoint(0, 1));
    const QPoint from = centreOf(cellOf("C"));
    const QPoint to = centreOf(cellOf("A"));

    // The press moved past the drag distance: the grid starts a drag of the pressed page.
    QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, from);
    const QPoint away = from + QPoint(QApplication::startDragDistance() + 4, 0);
    QMouseEvent moved(QEvent::MouseMove, QPointF(away), grid()->viewport()->mapToGlobal(QPointF(away)), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &moved);
    // The drag is released later, not at once: what it carries is still there.
    QDrag *drag = grid()->findChild<QDrag *>();
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(drag->mimeData(), nullptr);
    QMimeData *data = drag->mimeData();
    const QByteArray payload = data->data(ASAlbumLibraryController::PagePboardType);
    // The platform's drag loop is not run offscreen: its payload is delivered to A's cell as the
    // platform would.
    QDragEnterEvent enter(to, Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(to, Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    // The cell under the drag draws the drop line.
    EXPECT_EQ(controller()->library().dragTargetCell(), QPoint(0, 1));
    EXPECT_TRUE(controller()->library().displayForPageTableCell(1, 0).leftLine);
    QDropEvent drop(QPointF(to), Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &drop);
    const bool dropAccepted = drop.isAccepted();
    // The release that ends the drag selects nothing of its own.
    QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, away);

    // The drag carried the pressed page's cell.
    ASSERT_FALSE(payload.isEmpty());
    QMimeData carried;
    carried.setData(ASAlbumLibraryController::PagePboardType, payload);
    EXPECT_EQ(ASAlbumLibraryController::cellsFromPasteboard(&carried), QList<QPoint>{QPoint(3, 0)});
    EXPECT_TRUE(dropAccepted);

    // C stands before A; the spread now begins in the left column, so no spacer is needed.
    EXPECT_EQ(controller()->library().pageNamesArray(), QStringList({"in", "C", "A", "B", "S"}));
    EXPECT_EQ(gridPages(), QStringList({"C", "A", "B", "S"}));
    EXPECT_EQ(grid()->columnSpan(cellOf("S").x(), 0), 2);
    EXPECT_EQ(controller()->library().dragTargetCell(), QPoint(-1, -1));
    QStringList stored;
    for (const QString &name : readDict(controller()->library().albumPathAtIndex(0)).value("PageNames").toStringList()) {
        if (!ASAlbumLibraryController::isDummyPageEntry(name))
            stored.append(name);
    }
    EXPECT_EQ(stored, QStringList({"C", "A", "B", "S"}));
    QStringList files;
    for (const QString &path : readDict(controller()->library().albumPathAtIndex(0)).value("PagePaths").toStringList()) {
        if (!ASAlbumLibraryController::isDummyPageEntry(path))
            files.append(lastPathComponent(path));
    }
    EXPECT_EQ(files, QStringList({"C.albumora", "A.albumora", "B.albumora", "S.albumora"}));

    // The moved page is selected and opens; after another page, a click on its new cell opens it again.
    ASSERT_TRUE(runEventsUntil([this] { return openPage() == QLatin1String("C.albumora") && canvasShowsPage(); }));
    EXPECT_EQ(controller()->library().selectedCells(), QStringList{ASAlbumLibraryController::cellPointString(QPoint(0, 1))});
    advanceClock(fixture::DeferredOpenMilliseconds);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centreOf(cellOf("B")));
    ASSERT_TRUE(runEventsUntil([this] { return openPage() == QLatin1String("B.albumora") && canvasShowsPage(); }));
    advanceClock(fixture::DeferredOpenMilliseconds);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, centreOf(QPoint(0, 1)));
    ASSERT_TRUE(runEventsUntil([this] { return openPage() == QLatin1String("C.albumora") && canvasShowsPage(); }));
    EXPECT_EQ(controller()->selectedPageName(), QStringLiteral("C"));
}

// The open page with edits not yet saved, moved in the grid, stays open as it is: moving it must not
// read it again from disk.
TEST_F(PageGridDragWindowTest, TheOpenEditedPageMovedInTheGridKeepsItsEdits)
{
    ASDocument *open = controller()->document();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(openPage(), QStringLiteral("A.albumora"));
    open->updateChangeCount(Document::ChangeDone);
    QMimeData data;
    ASSERT_TRUE(controller()->library().tableViewWriteCells({cellOf("A")}, &data));
    const QPoint to = centreOf(cellOf("C"));
    QDragEnterEvent enter(to, Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &enter);
    QDragMoveEvent move(to, Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &move);
    QDropEvent drop(QPointF(to), Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid()->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    advanceClock(fixture::DeferredOpenMilliseconds);
    EXPECT_EQ(gridPages(), QStringList({"B", "S", "A", "C"}));
    EXPECT_EQ(controller()->document(), open);
    EXPECT_TRUE(open->isDocumentEdited());
    EXPECT_EQ(controller()->selectedPageName(), QStringLiteral("A"));
}

}  // namespace
