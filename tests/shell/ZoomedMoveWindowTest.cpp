// A shape moved on the canvas at 400 %, by arrow-key nudges and by a mouse drag in the real window:
// it goes where the pointer and the keys take it, and what the window shows afterwards, pieced
// together from the kept pictures and the layers behind and in front of the moving shape, is what a
// fresh redraw of the same part of the canvas shows.
#include "ASZoomScrollView.h"
#include "PopUpImageButton.h"
#include "RealWindowFixture.h"
#include "ScrollView.h"
#include "UndoManager.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {

using eventloop::runEventsFor;

class ZoomedMoveWindowTest : public RealWindowTest
{
protected:
    // A zoom of the zoom pop-up, chosen as a user chooses it.
    void chooseZoomItem(int item)
    {
        PopUpImageButton *popup = controller()->editController()->zoomScrollView()->zoomPopupButton();
        popup->setCurrentIndex(item);
        Q_EMIT popup->activated(item);
        runEventsFor(30);
    }
    ScrollView *scrollView() const { return controller()->editController()->scrollView(); }

    // The part of the canvas the scroll view shows, in the canvas's pixels.
    QRect shownPixels() const { return canvas()->visibleRegion().boundingRect(); }

    // What the window's backing store holds for those pixels: what the user sees after the repaints
    // the moves asked for.
    QImage shownOnScreen() const
    {
        const QRect shown = shownPixels();
        const QPoint inWindow = canvas()->mapTo(window(), shown.topLeft());
        const QPixmap grabbed =
            window()->screen()->grabWindow(window()->winId(), inWindow.x(), inWindow.y(), shown.width(), shown.height());
        return grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The same pixels drawn afresh: the canvas's drawing into a picture of them, every graphic drawn
    // itself rather than from a kept picture or layer.
    QImage freshRedraw() const
    {
        const QRect shown = shownPixels();
        const double zoom = controller()->zoomFactor();
        QImage image(shown.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-shown.topLeft());
        painter.scale(zoom, zoom);
        canvas()->drawRect(&painter, QRectF(QPointF(shown.topLeft()) / zoom, QSizeF(shown.size()) / zoom));
        return image;
    }

    // The largest difference of a channel, leaving out the columns `skipped` (none when it is empty).
    static int largestDifference(const QImage &a, const QImage &b, std::pair<int, int> skipped = {0, -1})
    {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            const QRgb *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const QRgb *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (x < skipped.first || x > skipped.second)
                    largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                    std::abs(qBlue(p[x]) - qBlue(q[x]))});
        }
        return largest;
    }
    // How many pixels of a column differ from the colour of the one left of them: the dashes of a frame.
    static int dashPixels(const QImage &image, int column)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += image.pixel(column, y) != image.pixel(column - 1, y);
        return count;
    }
};

TEST_F(ZoomedMoveWindowTest, AShapeNudgedAndDraggedAt400PercentIsDrawnAsAFreshRedrawDrawsIt)
{
    launch();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    chooseZoomItem(8);
    ASSERT_NEAR(controller()->zoomFactor(), 4.0, 0.01);
    const GraphicPtr shape = theShape();
    ASSERT_NE(shape, nullptr);
    const QRectF before = pageBounds(*shape);

    // Scrolled with the scroll bars until the middle of the shape's left edge is in the middle of the
    // view: at 400 % the view shows less than the shape, and the edge is what a move shows.
    const QPointF edge(shape->bounds().left(), shape->bounds().center().y());
    QWidget *viewport = scrollView()->viewport();
    const QPoint off = canvas()->mapTo(viewport, pixelsOf(edge)) - viewport->rect().center();
    scrollView()->horizontalScrollBar()->setValue(scrollView()->horizontalScrollBar()->value() + off.x());
    scrollView()->verticalScrollBar()->setValue(scrollView()->verticalScrollBar()->value() + off.y());
    runEventsFor(30);
    const QPoint grip = pixelsOf(edge) + QPoint(40, 0);  // on the shape, inside its edge
    ASSERT_TRUE(shownPixels().contains(grip)) << "the shape is in view: " << grip.x() << ", " << grip.y() << " in "
                                              << shownPixels().x() << ", " << shownPixels().y() << ", "
                                              << shownPixels().width() << " x " << shownPixels().height();
    ASSERT_TRUE(shownPixels().contains(grip + QPoint(60, 0)));

    // A click selects it; what the window shows then is the picture before the moves.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, grip);
    runEventsFor(20);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    const QImage unmoved = shownOnScreen();

    // Two presses of the right arrow key nudge it a point each.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(canvas(), Qt::Key_Right);
        runEventsFor(20);
    }
    EXPECT_EQ(pageBounds(*shape), before.translated(2, 0));

    // Dragged 60 pixels to the right in steps, as a hand moves the mouse: 15 points at 400 %.
    const QPoint from = grip + QPoint(8, 0);  // where the nudges took the point under the pointer
    QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
    for (int dx = 6; dx <= 60; dx += 6) {
        QTest::mouseMove(canvas(), from + QPoint(dx, 0));
        runEventsFor(10);
    }
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, from + QPoint(60, 0));
    runEventsFor(30);
    EXPECT_EQ(pageBounds(*shape), before.translated(17, 0));
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Move"));

    // What the window shows is what drawing it afresh shows.
    const QImage shown = shownOnScreen();
    const QImage fresh = freshRedraw();
    ASSERT_EQ(shown.size(), fresh.size());
    ASSERT_FALSE(shown.isNull());
    // The selected shape's frame is a dashed hairline along its left edge, the only edge in view; its
    // dashes are laid out in device pixels from where the line enters what is drawn, so a picture of
    // part of the view may start them a pixel further on. Those two columns are compared by how many
    // dashes they hold, everything else pixel for pixel.
    const int frame = pixelsOf(shape->bounds().topLeft()).x() - shownPixels().left();
    ASSERT_GT(frame, 0);
    ASSERT_LT(frame + 1, shown.width());
    EXPECT_LE(largestDifference(shown, fresh, {frame - 1, frame}), 2);
    EXPECT_NEAR(dashPixels(shown, frame - 1), dashPixels(fresh, frame - 1), 2);
    EXPECT_GT(dashPixels(fresh, frame - 1), shown.height() / 3);
    // And the window did show the moves (a backing store left as it was would match nothing).
    ASSERT_EQ(unmoved.size(), shown.size());
    EXPECT_GT(largestDifference(unmoved, shown), 100);
}

}  // namespace
