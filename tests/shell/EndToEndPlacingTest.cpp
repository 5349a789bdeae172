// End to end through the real program: on a page of one square the user copies the square, pastes it
// twice (each copy a step further), drags the second copy 30 points to the right and pastes again (the
// step follows the drag), duplicates the last copy with Ctrl+D, makes a text box with the toolbar's
// New Text and takes it back with Ctrl+Z; the page saved and the program started again hold the
// copies where the cascade put them, and no text box.
#include "RealWindowFixture.h"

#include "ASTextArea.h"
#include "Toolbar.h"
#include "ToolbarItem.h"
#include "UndoManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QRectF Square(200, 200, 120, 120);

class EndToEndPlacingTest : public RealWindowTest
{
protected:
    void writeLibrary() override
    {
        fixture::writeOnePageLibrary(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Square"), [](ASDocument &page) {
            auto shape = std::make_shared<ASRectangle>();
            shape->setBounds(Square);
            shape->setFillType(1);
            shape->setFillColor(QColor(30, 120, 200));
            shape->setDrawsStroke(false);
            page.insertGraphic(shape, 0, page.layerCount() - 1, 0);
        });
    }
    GraphicList layer() const
    {
        const ASDocument *page = controller()->document();
        return page->graphicsOnPage(0).at(page->selectedLayerIndex());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(window(), k, modifiers);
        runPendingEvents();
    }
    // Where each graphic of the layer stands on the page, front to back.
    static QList<QPointF> origins(const GraphicList &graphics)
    {
        QList<QPointF> points;
        for (const GraphicPtr &g : graphics)
            points.append(pageBounds(*g).topLeft());
        return points;
    }
};

TEST_F(EndToEndPlacingTest, CopiesPastedDraggedAndDuplicatedAreWhatTheFileHoldsAndAnUndoneTextBoxIsNot)
{
    QGuiApplication::clipboard()->clear();
    launch();
    ASSERT_TRUE(pageShown());
    const QString path = controller()->document()->fileName();
    const GraphicPtr square = theShape();
    ASSERT_NE(square, nullptr);
    const QPointF at = Square.topLeft();

    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(square->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{square});

    key(Qt::Key_C);
    // Other programs are offered a picture of the square beside the graphics.
    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/tiff")));
    key(Qt::Key_V);
    key(Qt::Key_V);
    ASSERT_EQ(layer().size(), 3);
    EXPECT_EQ(origins(layer()), (QList<QPointF>{at + QPointF(20, 20), at + QPointF(10, 10), at}));
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Paste"));

    // The second copy, selected after its paste, dragged 30 points to the right.
    const GraphicPtr second = layer().first();
    ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{second});
    const QPointF grab = second->bounds().center();
    QTest::mousePress(canvas(), Qt::LeftButton, {}, pixelsOf(grab));
    for (int step = 1; step <= 6; ++step)
        QTest::mouseMove(canvas(), pixelsOf(grab + QPointF(5.0 * step, 0)));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, pixelsOf(grab + QPointF(30, 0)));
    runPendingEvents();
    ASSERT_EQ(pageBounds(*second).topLeft(), at + QPointF(50, 20));

    // The next paste goes on by the step the drag made: three steps of (40, 10).
    key(Qt::Key_V);
    ASSERT_EQ(layer().size(), 4);
    const GraphicPtr third = layer().first();
    EXPECT_EQ(pageBounds(*third).topLeft(), at + QPointF(120, 30));

    // Ctrl+D with the canvas at the keys duplicates the third copy, 5 points on, in front of it.
    key(Qt::Key_D);
    ASSERT_EQ(layer().size(), 5);
    const GraphicPtr duplicate = layer().first();
    EXPECT_EQ(pageBounds(*duplicate).topLeft(), at + QPointF(125, 35));
    EXPECT_EQ(canvas()->selectedGraphics(), GraphicList{duplicate});
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Duplicate"));

    // New Text from the toolbar puts a selected text box on the page; Ctrl+Z takes it back.
    Toolbar *toolbar = controller()->editToolbar();
    ASSERT_NE(toolbar, nullptr);
    ToolbarItem *newText = toolbar->itemWithIdentifier(QStringLiteral("ASInsertTextID"));
    ASSERT_NE(newText, nullptr);
    QWidget *button = toolbar->widgetForItem(newText);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    runPendingEvents();
    ASSERT_EQ(layer().size(), 6);
    ASSERT_NE(std::dynamic_pointer_cast<ASTextArea>(layer().first()), nullptr);
    EXPECT_EQ(canvas()->selectedGraphics(), GraphicList{layer().first()});
    key(Qt::Key_Z);
    EXPECT_EQ(layer().size(), 5);

    key(Qt::Key_S);
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(pageShown());
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    const GraphicList onDisk = reread.graphicsOnPage(0).at(reread.selectedLayerIndex());
    EXPECT_EQ(origins(onDisk), (QList<QPointF>{at + QPointF(125, 35), at + QPointF(120, 30), at + QPointF(50, 20),
                                               at + QPointF(10, 10), at}));
    for (const GraphicPtr &g : onDisk) {
        EXPECT_EQ(g->className(), QStringLiteral("ASRectangle"));
        EXPECT_EQ(pageBounds(*g).size(), Square.size());
        EXPECT_EQ(g->fillColor(), QColor(30, 120, 200));
    }
}

} // namespace
