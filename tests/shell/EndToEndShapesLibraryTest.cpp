// The Shapes tab of the graphics drawer in the real window: the drawer opened on its Shapes library,
// a shape double-clicked onto the page in the style of the shape last selected there, saved with the
// keyboard and found again after a restart; and the library's grid refusing what is dropped on it.
#include "RealWindowFixture.h"

#include "ASCompImageButton.h"
#include "ASDrawerController.h"
#include "ASLibraryMatrix.h"
#include "ASLibraryModel.h"
#include "ASLibraryStore.h"
#include "ASPolygon.h"
#include "ASShapeController.h"
#include "AlbumoraResources.h"
#include "ImageButton.h"
#include "Pasteboard.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollArea>

namespace {

class EndToEndShapesLibraryTest : public RealWindowTest
{
protected:
    static void SetUpTestSuite() { initAlbumoraResources(); }

    ASDrawerController *drawer() const { return controller() ? controller()->graphicsDrawer() : nullptr; }
    ASShapeController *shapes() const { return drawer() ? drawer()->shapeController() : nullptr; }
    void openGraphicsDrawerOnShapes()
    {
        QTest::mouseClick(window()->graphicsTab, Qt::LeftButton);
        runPendingEvents();
        ASSERT_NE(drawer(), nullptr);
        ASSERT_TRUE(drawer()->mainView()->isVisible());
        if (drawer()->mode() != ASDrawerController::ShapesMode) {
            QTest::mouseClick(drawer()->tabForMode(ASDrawerController::ShapesMode), Qt::LeftButton);
            runPendingEvents();
        }
        ASSERT_EQ(drawer()->mode(), ASDrawerController::ShapesMode);
        ASSERT_NE(shapes(), nullptr);
        ASSERT_TRUE(shapes()->mainView()->isVisible());
    }
    // The grid's cell showing the item of the shape code, scrolled into view; -1 when none shows it.
    int cellOfCode(qint64 code) const
    {
        const QList<RecordPtr> &objects = shapes()->objects();
        for (int i = 0; i < int(objects.size()); ++i)
            if (objects.at(i)->integer(ASLibraryModel::Object::type) == code)
                return i;
        return -1;
    }
    QPoint centreOfCell(int cell) const
    {
        ASLibraryMatrix *grid = shapes()->libraryMatrix();
        const int columns = grid->numberOfColumns();
        const QRectF frame = grid->cellFrameAtRowColumn(cell / columns, cell % columns);
        shapes()->matrixScrollView()->ensureVisible(int(frame.center().x()), int(frame.center().y()));
        return frame.center().toPoint();
    }
    GraphicList pageGraphics() const
    {
        GraphicList all;
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            all += layer;
        return all;
    }
};

TEST_F(EndToEndShapesLibraryTest, AnEightSidedPolygonDoubleClickedInTheShapesTabIsOnThePageAfterARestart)
{
    launch();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    const GraphicPtr square = theShape();
    ASSERT_NE(square, nullptr);
    // The square, selected, sets the style new shapes are made in.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(square->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);

    openGraphicsDrawerOnShapes();
    // The list starts on "Basic Shapes"; the grid shows its shapes and takes nothing dropped on it.
    ASSERT_FALSE(shapes()->collections().isEmpty());
    EXPECT_EQ(shapes()->collections().first()->text(ASLibraryModel::Collection::name), QStringLiteral("Basic Shapes"));
    EXPECT_FALSE(shapes()->plusButton()->isVisible());
    const int cell = cellOfCode(10011);
    ASSERT_GE(cell, 0);
    ASLibraryMatrix *grid = shapes()->libraryMatrix();
    EXPECT_TRUE(grid->cellHasImage(cell));

    const QPoint at = centreOfCell(cell);
    QTest::mouseClick(grid, Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid, Qt::LeftButton, {}, at);
    runPendingEvents();

    const GraphicList graphics = pageGraphics();
    ASSERT_EQ(graphics.size(), 2u);
    const auto *polygon = dynamic_cast<const ASPolygon *>(graphics.first().get());  // frontmost
    ASSERT_NE(polygon, nullptr);
    EXPECT_DOUBLE_EQ(polygon->modifier1(), 8.0);
    EXPECT_EQ(polygon->strokeColor(), square->strokeColor());
    EXPECT_DOUBLE_EQ(polygon->strokeLineWidth(), square->strokeLineWidth());
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    EXPECT_EQ(canvas()->selectedGraphics().first(), graphics.first());

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Harbour.albumora")));
    const GraphicList reopened = pageGraphics();
    ASSERT_EQ(reopened.size(), 2u);
    const auto *kept = dynamic_cast<const ASPolygon *>(reopened.first().get());
    ASSERT_NE(kept, nullptr);
    EXPECT_DOUBLE_EQ(kept->modifier1(), 8.0);
}

TEST_F(EndToEndShapesLibraryTest, NothingDroppedOnTheShapesGridIsTaken)
{
    launch();
    openGraphicsDrawerOnShapes();
    ASLibraryMatrix *grid = shapes()->libraryMatrix();
    const qsizetype before = shapes()->objects().size();

    const QString file = homePath() + QStringLiteral("/dot.png");
    QImage dot(8, 8, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(file));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    QMimeData graphics;
    graphics.setData(Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line")), ASDocument::dataForGraphics({theShape()}));
    // The events a drag from the desktop or the page brings, delivered as the window delivers them.
    const QPoint at = centreOfCell(0);
    for (QMimeData *data : {&files, &graphics}) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(grid, &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(grid, &move);
        EXPECT_FALSE(move.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(grid, &drop);
        EXPECT_FALSE(drop.isAccepted());
        runPendingEvents();
    }
    EXPECT_EQ(shapes()->objects().size(), before);
    EXPECT_TRUE(grid->selectedCells().isEmpty());
}

}  // namespace
