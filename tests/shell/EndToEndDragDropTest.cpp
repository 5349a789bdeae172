// Drag and drop and text editing in the real main window, in the order a user works: a photo file
// from the file manager and a colour from another program dropped onto the page's shape; a text box
// holding a merge field opened with a double-click, its field copied and pasted after a word; the
// shape Option-dragged (Alt) to a copy; then saved with the keyboard and read back after a restart.
// The drops are the events the system delivers to the canvas, built here; the clicks, keys and the
// drag of the shape are the mouse and keyboard, through QTest.
#include "ASImage.h"
#include "ASTextArea.h"
#include "ASTextView.h"
#include "LayoutManager.h"
#include "MergeFieldText.h"
#include "RealWindowFixture.h"
#include "TextAttributes.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

using mergefields::fieldsOf;
using mergefields::pixelsInEditor;

class EndToEndDragDropTest : public RealWindowTest
{
protected:
    // The fixture library, with a box reading "Dear Alice, hello" ("Alice" a field) above the shape of
    // the first page.
    void writeLibrary() override { writeLibraryAddingToFirstPage(mergefields::fixtureFieldBox()); }

    // A drag from another program dropped on the canvas at the point (its pixels), taken as a copy.
    void dropOnCanvas(const QMimeData &data, const QPoint &at)
    {
        EXPECT_EQ(deliverDrop(canvas(), data, at), Qt::CopyAction);
        runPendingEvents();
    }
    template <class T>
    static GraphicList ofClass(const GraphicList &graphics)
    {
        GraphicList found;
        for (const GraphicPtr &g : graphics)
            if (dynamic_cast<T *>(g.get()))
                found.append(g);
        return found;
    }
    // The page's shapes: its graphics that are neither text boxes nor pictures (a shape is a kind of
    // text box that may carry text).
    static GraphicList shapesOf(const GraphicList &graphics)
    {
        GraphicList found;
        for (const GraphicPtr &g : graphics)
            if (!g->isTextBox() && !dynamic_cast<ASImage *>(g.get()))
                found.append(g);
        return found;
    }
};

TEST_F(EndToEndDragDropTest, DropsAFieldPastedAfterAWordAndAnOptionDraggedCopyAreKeptAfterARestart)
{
    launch();
    const QString path = controller()->document()->fileName();
    const GraphicList start = onPage(*controller()->document());
    ASSERT_EQ(shapesOf(start).size(), 1);
    GraphicList boxes;
    for (const GraphicPtr &g : start)
        if (g->isTextBox())
            boxes.append(g);
    ASSERT_EQ(boxes.size(), 1);
    const GraphicPtr shape = shapesOf(start).first();
    const auto box = std::dynamic_pointer_cast<ASTextArea>(boxes.first());
    ASSERT_NE(box, nullptr);
    const QRectF shapeBefore = pageBounds(*shape);
    const QColor green(20, 160, 90);

    // 1. A photo file from the file manager dropped onto the lower part of the shape lands centred on
    // the pointer, reduced with its proportions to 0.8 of the visible page; a colour dropped onto the
    // shape fills it, fully opaque.
    QDir().mkpath(homePath() + "/Pictures");
    QImage picture(3000, 1500, QImage::Format_RGB32);
    picture.fill(QColor(240, 200, 40));
    const QString photo = homePath() + "/Pictures/Beach.jpg";
    ASSERT_TRUE(picture.save(photo));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(photo)});
    const QPointF dropAt(shape->bounds().center().x(), shape->bounds().bottom() - 0.1 * shape->bounds().height());
    dropOnCanvas(file, pixelsOf(dropAt));
    GraphicList images = ofClass<ASImage>(onPage(*controller()->document()));
    ASSERT_EQ(images.size(), 1);
    const GraphicPtr image = images.first();
    const QRectF page = canvas()->visiblePageRect();
    const QRectF visible = canvas()->visibleRect().intersected(page);
    const double fittedWidth = 0.8 * std::min(visible.width(), 2.0 * visible.height());
    EXPECT_NEAR(image->bounds().width() / image->bounds().height(), 2.0, 0.01);
    EXPECT_NEAR(image->bounds().width(), fittedWidth, 0.5);
    EXPECT_NEAR(image->bounds().center().x(), dropAt.x(), 0.5);
    EXPECT_NEAR(image->bounds().center().y(), dropAt.y(), 0.5);
    const QRectF imageBefore = pageBounds(*image);

    // The colour goes onto the shape where the photo does not cover it.
    const QPointF onShape(shape->bounds().center().x(), shape->bounds().top() + 0.1 * shape->bounds().height());
    ASSERT_LT(onShape.y(), image->bounds().top());
    QMimeData colour;
    colour.setColorData(QColor(20, 160, 90, 100));
    dropOnCanvas(colour, pixelsOf(onShape));
    EXPECT_EQ(shape->fillColor(), green);
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Set Fill Color"));

    // 2. The box opened with a double-click; a click inside the field chooses all of it; copied with
    // the keyboard and pasted after the last word.
    ASSERT_FALSE(box->bounds().intersects(image->bounds()));
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), box.get());
    auto *editor = qobject_cast<ASTextView *>(box->textEditor());
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor, Qt::LeftButton, {}, pixelsInEditor(editor, 7));
    runPendingEvents();
    EXPECT_EQ(editor->selectedRange(), (TextRange{5, 5}));
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Space, Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_NE(box->contents(), nullptr);
    const QString words = QStringLiteral("Dear Alice, hello Alice");
    EXPECT_EQ(box->contents()->string(), words);
    const QList<QPair<TextRange, QString>> fields{{{5, 5}, QStringLiteral("First")}, {{18, 5}, QStringLiteral("First")}};
    EXPECT_EQ(fieldsOf(*box), fields);
    // A press on the empty page beside the box ends the editing.
    const QPointF beside = box->bounds().bottomLeft() + QPointF(10, 40);
    ASSERT_EQ(canvas()->graphicUnderPointCheckForPlaceholder(beside, false), nullptr);
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(beside));
    runPendingEvents();
    EXPECT_EQ(canvas()->editingGraphic(), nullptr);

    // 3. Alt held at the press on the shape: the shape stays, a copy of it moves 40 pixels to the
    // right. The grip is on the shape above the photo, in view (a move out of view hands over to the
    // system's drag).
    const QPoint grip = pixelsOf(onShape);
    ASSERT_TRUE(canvas()->visibleRect().contains(onShape + QPointF(40, 0)));
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::AltModifier, grip);
    for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(canvas(), grip + QPoint(dx, 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::AltModifier, grip + QPoint(40, 0));
    runPendingEvents();
    const GraphicList shapes = shapesOf(onPage(*controller()->document()));
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(pageBounds(*shape), shapeBefore);
    const double step = 40.0 / controller()->zoomFactor();
    const GraphicPtr copy = shapes.first() == shape ? shapes.last() : shapes.first();
    EXPECT_EQ(pageBounds(*copy), shapeBefore.translated(step, 0));
    EXPECT_EQ(copy->fillColor(), green);

    // 4. Saved with the keyboard shortcut of File > Save, and read back by a new start.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
    restart();
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    const GraphicList onDisk = onPage(reread);
    ASSERT_EQ(onDisk.size(), 4);
    // Front to back: the shape's copy, the photo, the box, the shape.
    EXPECT_EQ(pageBounds(*onDisk.at(0)), shapeBefore.translated(step, 0));
    EXPECT_EQ(onDisk.at(0)->fillColor(), green);
    ASSERT_NE(dynamic_cast<ASImage *>(onDisk.at(1).get()), nullptr);
    EXPECT_EQ(pageBounds(*onDisk.at(1)), imageBefore);
    EXPECT_NEAR(onDisk.at(1)->bounds().width(), fittedWidth, 0.5);
    EXPECT_FALSE(onDisk.at(1)->imageOfType(ASGraphic::FillImage).isNull());
    const auto *savedBox = dynamic_cast<ASTextArea *>(onDisk.at(2).get());
    ASSERT_NE(savedBox, nullptr);
    ASSERT_NE(savedBox->contents(), nullptr);
    EXPECT_EQ(savedBox->contents()->string(), words);
    EXPECT_EQ(fieldsOf(*savedBox), fields);
    EXPECT_EQ(pageBounds(*onDisk.at(3)), shapeBefore);
    EXPECT_EQ(onDisk.at(3)->fillColor(), green);
}

}  // namespace
