// End to end through the real program's pieces: the application controller starts the main window on
// a fixture library, the page is edited on the canvas with synthesised mouse and key events as a user
// would, saved with the keyboard shortcut, and the program is quit and started again to see what the
// page file kept.
//
// This is the model for later end-to-end tests: a fixture of RealWindowTest, the program started,
// used through its window and quit as a user would, and the result read back from disk.
#include "RealWindowFixture.h"
#include "UndoManager.h"

namespace {


class EndToEndEditingTest : public RealWindowTest
{
};

TEST_F(EndToEndEditingTest, AShapeDraggedAndNudgedIsWhereItWasLeftAfterSavingAndARestart)
{
    launch();
    // The second page of the first album: the harbour with its white square.
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    const QString path = controller()->document()->fileName();
    ASSERT_EQ(controller()->zoomFactor(), 1.0);
    const GraphicPtr shape = theShape();
    ASSERT_NE(shape, nullptr);
    const QRectF before = pageBounds(*shape);

    // A click on the shape selects it.
    const QPoint grip = pixelsOf(shape->bounds().center());
    ASSERT_TRUE(canvas()->rect().contains(grip + QPoint(40, 0)));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, grip);
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    EXPECT_EQ(canvas()->selectedGraphics().first(), shape);

    // Dragged 40 points to the right in steps, as a hand moves the mouse.
    QTest::mousePress(canvas(), Qt::LeftButton, {}, grip);
    for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(canvas(), grip + QPoint(dx, 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, grip + QPoint(40, 0));
    runPendingEvents();
    EXPECT_EQ(pageBounds(*shape), before.translated(40, 0));
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Move"));

    // One press of the right arrow key nudges it one point further.
    QTest::keyClick(canvas(), Qt::Key_Right);
    runPendingEvents();
    EXPECT_EQ(pageBounds(*shape), before.translated(41, 0));
    EXPECT_TRUE(controller()->document()->isDocumentEdited());

    // Saved with the keyboard shortcut of File > Save.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Harbour.albumora")));
    const GraphicPtr reopened = theShape();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(pageBounds(*reopened), before.translated(41, 0));
    // The file itself holds the moved square and nothing else.
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    GraphicList onDisk;
    for (const GraphicList &layer : reread.graphicsOnPage(0))
        onDisk += layer;
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(pageBounds(*onDisk.first()), before.translated(41, 0));
}

}  // namespace
