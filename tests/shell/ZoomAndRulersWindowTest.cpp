// Zooming and the rulers in the real, maximised main window: the View menu's keys move between the
// zoom stops, and both rulers put their zero on the page's corner at every zoom, also scrolled.
#include "ASPageView.h"
#include "ASZoomScrollView.h"
#include "RealWindowFixture.h"
#include "RulerView.h"
#include "Toolbar.h"
#include "ToolbarItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <cmath>

namespace {

class ZoomAndRulersWindowTest : public RealWindowTest
{
protected:
    ScrollView *scrollView() const { return controller()->editController()->scrollView(); }

    static bool dark(const QImage &image, int x, int y)
    {
        return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100;
    }

    // The place of the ruler's zero-side whole-unit tick nearest `at` (a column of the horizontal
    // ruler, a row of the vertical one), within two pixels; -1 when there is none that close.
    static int wholeTickNear(RulerView *ruler, int at)
    {
        const QImage image = ruler->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const bool horizontal = ruler->isHorizontal();
        // A whole-unit tick crosses the rule; halves and finer ticks reach 8 pixels at most, and the
        // labels stay clear of the rule's document edge.
        const int edge = horizontal ? image.height() - 1 : image.width() - 1;
        for (int d : {0, -1, 1, -2, 2}) {
            const int p = at + d;
            const bool across = horizontal ? dark(image, p, edge) && dark(image, p, edge - 12)
                                           : dark(image, edge, p) && dark(image, edge - 12, p);
            if (across)
                return p;
        }
        return -1;
    }

    // Both rulers against the page's top-left corner as the viewport shows it now.
    void expectZeroOnThePageCorner(const char *where)
    {
        SCOPED_TRACE(where);
        runPendingEvents();
        const QPoint corner = canvas()->mapToGlobal(pixelsOf(canvas()->visiblePageRect().topLeft()));
        RulerView *top = scrollView()->horizontalRulerView();
        RulerView *side = scrollView()->verticalRulerView();
        const int column = top->mapFromGlobal(corner).x();
        const int row = side->mapFromGlobal(corner).y();
        // Within a pixel: the canvas keeps its page origin in whole points, the rulers in pixels.
        const int tickColumn = wholeTickNear(top, column);
        ASSERT_NE(tickColumn, -1) << "no whole-unit tick at the page's left edge, column " << column;
        EXPECT_LE(std::abs(tickColumn - column), 1);
        const int tickRow = wholeTickNear(side, row);
        ASSERT_NE(tickRow, -1) << "no whole-unit tick at the page's top edge, row " << row;
        EXPECT_LE(std::abs(tickRow - row), 1);
    }
};

TEST_F(ZoomAndRulersWindowTest, TheZoomKeysStepTheStopsAndTheRulersZeroStaysOnThePageCorner)
{
    launch();
    window()->showMaximized();
    runPendingEvents();
    ToolbarItem *rulers = controller()->editToolbar()->itemWithIdentifier(QStringLiteral("ASShowRulersID"));
    ASSERT_NE(rulers, nullptr);
    rulers->activate();
    ASSERT_TRUE(scrollView()->rulersVisible());
    expectZeroOnThePageCorner("100 %");

    // Zoom In twice: 150 %, then 200 %.
    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(controller()->zoomFactor(), 1.5031, 1e-4);
    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(controller()->zoomFactor(), 2.0014, 1e-4);
    EXPECT_DOUBLE_EQ(controller()->zoomSliderValue(), 7.3);
    // Zooming keeps the middle of the view in place; scrolled back to the top left, the corner shows.
    scrollView()->horizontalScrollBar()->setValue(0);
    scrollView()->verticalScrollBar()->setValue(0);
    expectZeroOnThePageCorner("200 %");
    // Scrolled into the page, the corner out of view: a whole inch from it has a whole-unit tick.
    scrollView()->horizontalScrollBar()->setValue(scrollView()->horizontalScrollBar()->maximum() / 3);
    scrollView()->verticalScrollBar()->setValue(scrollView()->verticalScrollBar()->maximum() / 3);
    runPendingEvents();
    {
        SCOPED_TRACE("200 %, scrolled");
        // The whole inch from the page's corner nearest the middle of the view.
        const QPointF cornerPoint = canvas()->visiblePageRect().topLeft();
        QWidget *viewport = scrollView()->viewport();
        const QPointF middle = canvas()->pageToViewTransform().inverted().map(
            QPointF(canvas()->mapFrom(viewport, viewport->rect().center())));
        const QPointF inches(std::round((middle.x() - cornerPoint.x()) / 72.0), std::round((middle.y() - cornerPoint.y()) / 72.0));
        ASSERT_GT(inches.x(), 0.0) << "scrolled past the corner";
        ASSERT_GT(inches.y(), 0.0) << "scrolled past the corner";
        const QPoint inch = canvas()->mapToGlobal(pixelsOf(cornerPoint + inches * 72.0));
        RulerView *top = scrollView()->horizontalRulerView();
        RulerView *side = scrollView()->verticalRulerView();
        const int column = top->mapFromGlobal(inch).x();
        const int row = side->mapFromGlobal(inch).y();
        ASSERT_GT(column, 0);
        ASSERT_LT(column, top->width());
        ASSERT_GT(row, 0);
        ASSERT_LT(row, side->height());
        EXPECT_NE(wholeTickNear(top, column), -1) << inches.x() << " inches from the page's left edge, column " << column;
        EXPECT_NE(wholeTickNear(side, row), -1) << inches.y() << " inches below the page's top edge, row " << row;
    }

    // Actual Size from the menu, then Zoom Out twice: 67 %, then 50 %.
    QAction *actualSize = menuItem("zoomToActualSize:");
    ASSERT_NE(actualSize, nullptr);
    ASSERT_TRUE(actualSize->isEnabled());
    actualSize->trigger();
    EXPECT_DOUBLE_EQ(controller()->zoomFactor(), 1.0);
    QTest::keyClick(window(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(controller()->zoomFactor(), 0.6672, 1e-4);
    QTest::keyClick(window(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(controller()->zoomFactor(), 0.5016, 1e-4);
    expectZeroOnThePageCorner("50 %");
    QTest::keyClick(window(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(controller()->zoomFactor(), 1.0);
    EXPECT_DOUBLE_EQ(controller()->zoomSliderValue(), 6.0);
}

TEST_F(ZoomAndRulersWindowTest, APageOpenedAt200PercentHasItsKnobsSizedForThatZoom)
{
    launch();
    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(window(), Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_NEAR(controller()->zoomFactor(), 2.0014, 1e-4);
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    ASSERT_NEAR(controller()->zoomFactor(), 2.0014, 1e-4) << "the zoom holds across the page change";
    const GraphicPtr shape = theShape();
    ASSERT_NE(shape, nullptr);

    // The shape's top-left corner brought into the middle of the view, as the user scrolls to it.
    const QPointF corner = shape->bounds().topLeft();
    QWidget *backdrop = controller()->editController()->pageView();
    const QPoint inBackdrop = canvas()->mapTo(backdrop, pixelsOf(corner));
    QWidget *viewport = scrollView()->viewport();
    scrollView()->horizontalScrollBar()->setValue(inBackdrop.x() - viewport->width() / 2);
    scrollView()->verticalScrollBar()->setValue(inBackdrop.y() - viewport->height() / 2);
    runPendingEvents();

    // The knob squares reach 2.5 points from the corner at this zoom (5 screen pixels), not 5: a press
    // 2 points out resizes, a press 3.5 points out misses the knob and moves nothing.
    struct Press {
        double out;  // points up and left of the corner
        bool resizes;
    };
    for (const Press &press : {Press{3.5, false}, Press{2.0, true}}) {
        SCOPED_TRACE(press.out);
        const QRectF before = shape->bounds();
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(before.topLeft() + QPointF(20, 20)));
        runPendingEvents();
        ASSERT_EQ(canvas()->selectedGraphics(), GraphicList{shape});
        const QPoint at = pixelsOf(before.topLeft() - QPointF(press.out, press.out));
        QTest::mousePress(canvas(), Qt::LeftButton, {}, at);
        for (int d = 10; d <= 40; d += 10)
            QTest::mouseMove(canvas(), at + QPoint(d, d));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at + QPoint(40, 40));
        runPendingEvents();
        if (press.resizes) {
            EXPECT_LT(shape->bounds().width(), before.width());
            EXPECT_GT(shape->bounds().x(), before.x());
        } else {
            EXPECT_EQ(shape->bounds(), before);
        }
    }
}

}  // namespace
