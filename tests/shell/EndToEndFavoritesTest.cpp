// The Favorites drawer in the real main window: the page's square dragged out of the page into the
// Favorites (the system's drag played as the events it delivers to the grid), the new item dragged
// back onto the page and double-clicked onto it once more, the page saved with the keyboard, and after
// a restart the page holds the three squares and the Favorites still hold the item.
#include "ASLibraryController.h"
#include "ASLibraryMatrix.h"
#include "ImageButton.h"
#include "Pasteboard.h"
#include "RealWindowFixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollArea>

namespace {

class EndToEndFavoritesTest : public RealWindowTest
{
protected:
    ASLibraryController *favorites() const
    {
        return window()->drawerSuperview->findChild<ASLibraryController *>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(EndToEndFavoritesTest, ASquareDraggedIntoTheFavoritesAndBackIsKeptOnThePageAndInTheLibrary)
{
    launch();
    const QString path = controller()->document()->fileName();
    const GraphicPtr square = theShape();
    ASSERT_NE(square, nullptr);
    const QRectF squareOnPage = pageBounds(*square);

    // The Favorites tab opens the drawer with the library: a fresh one, with its default collection.
    QTest::mouseClick(window()->favoritesTab, Qt::LeftButton);
    runPendingEvents();
    ASLibraryController *library = favorites();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->mainView()->isVisible());
    ASSERT_EQ(library->collections().size(), 1);
    EXPECT_EQ(library->graphicCount(), 0);
    ASLibraryMatrix *grid = library->libraryMatrix();
    ASSERT_TRUE(grid->isVisible());
    EXPECT_FALSE(library->minusButton()->isEnabled());
    EXPECT_TRUE(library->plusButton()->isEnabled());

    // The square dragged off the page: the system's drag takes it to the grid's first cell.
    Qt::DropAction taken = Qt::IgnoreAction;
    canvas()->setDragRunner([&](std::unique_ptr<QMimeData> data, const QImage &, const QPoint &) {
        taken = deliverDrop(grid, *data, grid->cellFrameAtRowColumn(0, 0).center().toPoint());
        return taken;
    });
    const QPoint grip = pixelsOf(square->bounds().center());
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, grip);
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(canvas(), grip + QPoint(dx, 0));
    QTest::mouseMove(canvas(), QPoint(canvas()->width() + 30, grip.y()));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(canvas()->width() + 30, grip.y()));
    runPendingEvents();
    EXPECT_EQ(taken, Qt::CopyAction);
    ASSERT_EQ(library->graphicCount(), 1);
    EXPECT_TRUE(grid->cellHasImage(0));
    EXPECT_FALSE(grid->cellImage(0).isNull());
    // What went into the Favorites did not move on the page.
    EXPECT_EQ(onPage(*controller()->document()).size(), 1);
    EXPECT_EQ(pageBounds(*square), squareOnPage);

    // The new item dragged back onto the page lands where it is dropped, as a second square.
    const QPointF dropAt(squareOnPage.center() + QPointF(0, squareOnPage.height() + 20));
    Qt::DropAction placed = Qt::IgnoreAction;
    grid->setDragRunner([&](std::unique_ptr<QMimeData> data, const QImage &, const QPoint &) {
        EXPECT_TRUE(data->hasFormat(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType)));
        placed = deliverDrop(canvas(), *data, pixelsOf(dropAt + square->visiblePageOrigin()));
        return placed;
    });
    const QPoint item = grid->cellFrameAtRowColumn(0, 0).center().toPoint();
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, item);
    QTest::mouseMove(grid, item + QPoint(8, 8));
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, item + QPoint(8, 8));
    runPendingEvents();
    EXPECT_NE(placed, Qt::IgnoreAction);
    GraphicList all = onPage(*controller()->document());
    ASSERT_EQ(all.size(), 2);
    const GraphicPtr second = all.first() == square ? all.last() : all.first();
    EXPECT_EQ(pageBounds(*second).size(), squareOnPage.size());
    EXPECT_EQ(second->fillColor(), square->fillColor());
    EXPECT_EQ(library->graphicCount(), 1) << "the item stays in the library";

    // Double-clicked, the item comes onto the page once more, selected.
    QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, item);
    runPendingEvents();
    all = onPage(*controller()->document());
    ASSERT_EQ(all.size(), 3);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    const GraphicPtr third = canvas()->selectedGraphics().first();
    EXPECT_NE(third, square);
    EXPECT_NE(third, second);
    EXPECT_EQ(pageBounds(*third).size(), squareOnPage.size());

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    const GraphicList onDisk = onPage(reread);
    ASSERT_EQ(onDisk.size(), 3);
    int atTheStart = 0;
    for (const GraphicPtr &g : onDisk)
        atTheStart += pageBounds(*g) == squareOnPage ? 1 : 0;
    EXPECT_EQ(atTheStart, 1);
    // The drawer opens again with the program, and the Favorites still hold the item.
    ASLibraryController *again = favorites();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->mainView()->isVisible());
    ASSERT_EQ(again->graphicCount(), 1);
    EXPECT_EQ(again->graphicsForCell(0).size(), 1);
    EXPECT_EQ(again->graphicsForCell(0).first()->fillColor(), square->fillColor());
}

}  // namespace
