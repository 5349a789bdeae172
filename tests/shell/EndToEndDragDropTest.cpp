// Drag and drop in the real main window: a colour from another program dropped onto the page's shape,
// a photo file dropped from the file manager, the shape Option-dragged (Alt) to a copy, then saved
// with the keyboard and read back after a restart. The drops are the events the system delivers to
// the canvas, built here; the drag of the shape is the mouse, through QTest.
#include "ASImage.h"
#include "ASRectangle.h"
#include "RealWindowFixture.h"
#include "UndoManager.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

class EndToEndDragDropTest : public RealWindowTest
{
protected:
    // The drag enters the canvas at the point (its pixels), moves there and drops, as the system
    // delivers a drag from another program.
    void dropOnCanvas(const QMimeData &data, const QPoint &at)
    {
        const Qt::DropActions actions = Qt::CopyAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
        ASSERT_TRUE(move.isAccepted());
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        runPendingEvents();
    }
    static GraphicList onPage(const ASDocument &document)
    {
        GraphicList all;
        for (const GraphicList &layer : document.graphicsOnPage(0))
            all += layer;
        return all;
    }
};

TEST_F(EndToEndDragDropTest, ADroppedPhotoAColourAndAnOptionDraggedCopyAreKeptAfterARestart)
{
    launch();
    const QString path = controller()->document()->fileName();
    const GraphicPtr shape = theShape();
    ASSERT_NE(shape, nullptr);
    const QRectF shapeBefore = pageBounds(*shape);
    const QColor green(20, 160, 90);

    // A colour dropped onto the shape fills it, fully opaque.
    QMimeData colour;
    colour.setColorData(QColor(20, 160, 90, 100));
    dropOnCanvas(colour, pixelsOf(shape->bounds().center()));
    EXPECT_EQ(shape->fillColor(), green);
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Set Fill Color"));

    // A large photo dropped near the top of the page lands centred on the pointer, reduced with its
    // proportions to 0.8 of the visible page.
    QDir().mkpath(homePath() + "/Pictures");
    QImage picture(3000, 1500, QImage::Format_RGB32);
    picture.fill(QColor(240, 200, 40));
    const QString photo = homePath() + "/Pictures/Beach.jpg";
    ASSERT_TRUE(picture.save(photo));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(photo)});
    const QRectF page = canvas()->visiblePageRect();
    const QPointF dropAt(page.center().x(), page.top() + 0.12 * page.height());
    dropOnCanvas(file, pixelsOf(dropAt));
    GraphicList all = onPage(*controller()->document());
    ASSERT_EQ(all.size(), 2);
    const GraphicPtr image = all.first();
    ASSERT_NE(dynamic_cast<ASImage *>(image.get()), nullptr);
    const QRectF visible = canvas()->visibleRect().intersected(page);
    EXPECT_NEAR(image->bounds().width() / image->bounds().height(), 2.0, 0.01);
    EXPECT_NEAR(image->bounds().width(), 0.8 * std::min(visible.width(), 2.0 * visible.height()), 0.5);
    EXPECT_NEAR(image->bounds().center().x(), dropAt.x(), 0.5);
    EXPECT_NEAR(image->bounds().center().y(), dropAt.y(), 0.5);
    const QRectF imageBefore = pageBounds(*image);

    // Alt held at the press: the shape stays, a copy of it moves 40 points to the right. The grip is
    // on the shape just below the photo, in view (a move out of view hands over to the system's drag).
    const QPointF gripPoint(shape->bounds().center().x(), image->bounds().bottom() + 20);
    ASSERT_TRUE(shape->bounds().contains(gripPoint));
    ASSERT_TRUE(canvas()->visibleRect().contains(gripPoint + QPointF(40, 0)));
    const QPoint grip = pixelsOf(gripPoint);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::AltModifier, grip);
    for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(canvas(), grip + QPoint(dx, 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::AltModifier, grip + QPoint(40, 0));
    runPendingEvents();
    all = onPage(*controller()->document());
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(pageBounds(*shape), shapeBefore);
    const double step = 40.0 / controller()->zoomFactor();
    EXPECT_EQ(pageBounds(*all.first()), shapeBefore.translated(step, 0));
    EXPECT_EQ(all.first()->fillColor(), green);

    // Saved with the keyboard shortcut of File > Save, and read back by a new start.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
    restart();
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    const GraphicList onDisk = onPage(reread);
    ASSERT_EQ(onDisk.size(), 3);
    EXPECT_EQ(pageBounds(*onDisk.at(0)), shapeBefore.translated(step, 0));
    EXPECT_EQ(onDisk.at(0)->fillColor(), green);
    EXPECT_EQ(pageBounds(*onDisk.at(1)), imageBefore);
    EXPECT_FALSE(onDisk.at(1)->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_EQ(pageBounds(*onDisk.at(2)), shapeBefore);
    EXPECT_EQ(onDisk.at(2)->fillColor(), green);
}

}  // namespace
