/*
 * Drags a graphic with real mouse events and checks that both rulers echo its bounds as lines:
 * three positions on each, shown while the button is down and gone after the release. The fixture
 * moves the canvas into a zoom scroll view, so tests address it through view and not through the
 * base fixture's pointer. Checks work on two levels, the positions the rulers report and the
 * pixels found in grabbed pictures of them.
 */
#include "CanvasFixture.h"

#include "ASRulerView.h"
#include "ASZoomScrollView.h"

#include <QMouseEvent>

#include <cmath>

namespace {

const QColor Blue(40, 60, 200);

// The canvas inside a zoom scroll view with both rulers shown, as the edit area shows it.
class RulerEchoTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        shape = addRectangle(QRectF(100, 80, 40, 20), Blue);
        // This has to come before the rulers are created, because the casts below rely on them
        // being ASRulerView objects.
        ASRulerView::installAsRulerClass();
        scroll = std::make_unique<ASZoomScrollView>();
        scroll->resize(500, 400);
        scroll->setHasHorizontalRuler(true);
        scroll->setHasVerticalRuler(true);
        scroll->setRulersVisible(true);
        // The canvas moves from the fixture into the scroll view. It is released, not reset, so
        // that it survives the move, and the host's pointer to it is cleared.
        host.view = nullptr;
        view = canvas.release();
        scroll->setDocumentView(view);
        horizontal = static_cast<ASRulerView *>(scroll->horizontalRulerView());
        vertical = static_cast<ASRulerView *>(scroll->verticalRulerView());
    }
    // The scroll view goes first, then the ruler maker is cleared so that scroll views in later
    // tests don't inherit it.
    void TearDown() override
    {
        scroll.reset();
        ScrollView::setRulerViewMaker(nullptr);
        CanvasFixture::TearDown();
    }

    // The button that changed and the buttons held are passed separately: a move names no button
    // but has the left one held, and a release names the left one with none held.
    void send(QEvent::Type type, const QPointF &p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, p, view->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }

    static QImage grabOf(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // How many pixels of the echo colour a column (horizontal ruler) or row (vertical) holds.
    static int echoPixels(const QImage &image, int at, bool column)
    {
        // A column is walked over the image's height and a row over its width. The comparison
        // allows a small colour difference.
        int count = 0;
        const int n = column ? image.height() : image.width();
        for (int i = 0; i < n; ++i) {
            const QRgb px = column ? image.pixel(at, i) : image.pixel(i, at);
            if (near(px, ASRulerView::rulerlineColor(), 8))
                ++count;
        }
        return count;
    }

    std::shared_ptr<ASRectangle> shape;
    std::unique_ptr<ASZoomScrollView> scroll;
    ASGraphicView *view = nullptr;
    ASRulerView *horizontal = nullptr;
    ASRulerView *vertical = nullptr;
};

TEST_F(RulerEchoTest, DraggingAGraphicDrawsItsSixEchoLinesAcrossTheRulersUntilTheRelease)
{
    ASSERT_GT(horizontal->height(), 0);
    ASSERT_GT(vertical->width(), 0);
    // Taken before the press, as proof that the echo colour isn't already present in the columns
    // examined later.
    const QImage before = grabOf(horizontal);
    send(QEvent::MouseButtonPress, QPointF(110, 90), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(120, 100), Qt::NoButton, Qt::LeftButton);
    // The pointer moves by (10, 10), taking the shape from (100, 80) to (110, 90). The ruler
    // checks mean nothing unless this drag took place.
    ASSERT_EQ(shape->bounds().topLeft(), QPointF(110, 90));
    ASSERT_EQ(horizontal->rulerlines().size(), 3);
    ASSERT_EQ(vertical->rulerlines().size(), 3);

    const QImage h = grabOf(horizontal);
    const QImage v = grabOf(vertical);
    for (double x : horizontal->rulerlines()) {
        // A position may be fractional, so it is rounded down to the pixel that contains it. Two
        // pixels of the line's length may be missing.
        const int column = int(std::floor(x));
        EXPECT_EQ(echoPixels(before, column, true), 0);
        EXPECT_GE(echoPixels(h, column, true), h.height() - 2) << "a line across the whole ruler at " << x;
    }
    for (double y : vertical->rulerlines()) {
        const int row = int(std::floor(y));
        EXPECT_GE(echoPixels(v, row, false), v.width() - 2) << "a line across the whole ruler at " << y;
    }
    // Left, centre and right of the 40-wide selection: 20 apart.
    QList<double> xs = horizontal->rulerlines();
    // Sorted, so that the checks don't depend on the order the ruler keeps. This copy also
    // outlives the release, which empties the ruler's own list.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs.at(1) - xs.at(0), 20.0);
    EXPECT_EQ(xs.at(2) - xs.at(1), 20.0);
    // Ten pixels on is midway between two lines that are 20 apart.
    EXPECT_EQ(echoPixels(h, int(std::floor(xs.at(0))) + 10, true), 0) << "nothing between the lines";

    send(QEvent::MouseButtonRelease, QPointF(120, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(horizontal->rulerlines().isEmpty());
    const QImage after = grabOf(horizontal);
    for (double x : xs)
        EXPECT_EQ(echoPixels(after, int(std::floor(x)), true), 0);
}

TEST_F(RulerEchoTest, AKnobDragEchoesTheGrowingBounds)
{
    view->selectGraphic(shape);
    // The lower right corner of the 40 by 20 shape is (140, 100), where its knob lies once it is
    // selected. Dragging by (20, 10) grows the shape to 60 by 30 and leaves its origin in place.
    send(QEvent::MouseButtonPress, QPointF(140, 100), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(160, 110), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(shape->bounds(), QRectF(100, 80, 60, 30));
    QList<double> xs = horizontal->rulerlines();
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3);
    // The outer lines mark the left and right edges, so their distance is the new width, 60, and
    // no longer 40.
    EXPECT_EQ(xs.at(2) - xs.at(0), 60.0);
    const QImage h = grabOf(horizontal);
    EXPECT_GE(echoPixels(h, int(std::floor(xs.at(2))), true), h.height() - 2);
    send(QEvent::MouseButtonRelease, QPointF(160, 110), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(horizontal->rulerlines().isEmpty());
    EXPECT_TRUE(vertical->rulerlines().isEmpty());
}

}  // namespace
