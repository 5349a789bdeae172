// The view layer: units, y-inversion, dirty rectangles, synchronous display and the notifications.
#include "NotificationCenter.h"
#include "RulerView.h"
#include "ScrollView.h"
#include "View.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A view that records what it is asked to draw and fills it.
class RecordingView : public View
{
public:
    bool flipped = true;
    QList<QRectF> dirty;
    bool isFlipped() const override { return flipped; }

protected:
    void drawRect(QPainter *painter, const QRectF &rect) override
    {
        dirty.append(rect);
        painter->fillRect(toPainter(rect), Qt::green);
    }
};

TEST(ViewTest, FlippingIsItsOwnInverse)
{
    const QRectF rects[] = {QRectF(0, 0, 10, 10), QRectF(5, 20, 30, 40), QRectF(-3, 95, 6, 10)};
    for (const QRectF &r : rects) {
        EXPECT_EQ(View::flipRect(View::flipRect(r, 100), 100), r);
        EXPECT_EQ(View::flipRect(r, 100).bottom(), 100 - r.top());
    }
    EXPECT_EQ(View::flipY(30, 100), 70);
    EXPECT_EQ(View::flipPoint(QPointF(4, 0), 100), QPointF(4, 100));
}

TEST(ViewTest, BoundsAreTheFrameDividedByTheScale)
{
    struct Case {
        double scale;
        QRectF bounds;
    };
    const Case cases[] = {{1.0, QRectF(0, 0, 400, 300)}, {2.0, QRectF(0, 0, 200, 150)},
                          {0.5, QRectF(0, 0, 800, 600)}, {0.0, QRectF(0, 0, 400, 300)},
                          {-2.0, QRectF(0, 0, 400, 300)}};
    RecordingView view;
    view.resize(400, 300);
    for (const Case &c : cases) {
        view.setScale(c.scale);
        EXPECT_EQ(view.bounds(), c.bounds) << "scale " << c.scale;
    }
}

TEST(ViewTest, UnitsMapToPixelsWithTheScaleAndForAnUnflippedViewUpsideDown)
{
    struct Case {
        bool flipped;
        double scale;
        QRectF units, pixels;
    };
    const Case cases[] = {
        {true, 1.0, QRectF(10, 20, 30, 40), QRectF(10, 20, 30, 40)},
        {true, 2.0, QRectF(10, 20, 30, 40), QRectF(20, 40, 60, 80)},
        {false, 1.0, QRectF(10, 20, 30, 40), QRectF(10, 240, 30, 40)},
        {false, 2.0, QRectF(10, 20, 30, 40), QRectF(20, 180, 60, 80)},
    };
    RecordingView view;
    view.resize(400, 300);
    for (const Case &c : cases) {
        view.flipped = c.flipped;
        view.setScale(c.scale);
        EXPECT_EQ(view.rectToPixels(c.units), c.pixels);
        EXPECT_EQ(view.rectFromPixels(c.pixels), c.units);
    }
}

TEST(ViewTest, DisplayDrawsTheMarkedRectangleInTheViewsUnitsBeforeReturning)
{
    RecordingView view;
    view.resize(400, 300);
    view.setScale(2.0);
    view.flipped = false;
    view.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    view.dirty.clear();
    view.setNeedsDisplayInRect(QRectF(10.25, 20, 30, 40));
    view.display();
    ASSERT_FALSE(view.dirty.isEmpty());
    // Widened to whole pixels: x 20.5 … 80.5 becomes 20 … 81; y-up 20 … 60 units are pixels 180 … 260.
    EXPECT_EQ(view.dirty.last(), QRectF(10, 20, 30.5, 40));
    view.dirty.clear();
    view.setNeedsDisplayInRect(QRectF(500, 500, 10, 10));
    view.display();
    EXPECT_TRUE(view.dirty.isEmpty()) << "a rectangle outside the view marks nothing";
}

TEST(ViewTest, ResizingPostsTheFrameChangeOnlyWhenAsked)
{
    RecordingView view;
    int told = 0;
    NotificationCenter::defaultCenter().addObserver(&told, View::FrameDidChangeNotification, &view,
                                                    [&](const Notification &) { ++told; });
    view.show();
    view.resize(100, 100);
    view.setPostsFrameChangedNotifications(true);
    view.resize(120, 100);
    NotificationCenter::defaultCenter().removeObserver(&told);
    EXPECT_EQ(told, 1);
}

TEST(ViewTest, ScrollingMovesTheDocumentViewAndPostsTheBoundsChange)
{
    ScrollView scroll;
    scroll.resize(300, 200);
    auto *document = new RecordingView;
    document->flipped = false;
    document->resize(1000, 800);
    scroll.setDocumentView(document);
    scroll.show();
    int told = 0;
    NotificationCenter::defaultCenter().addObserver(&told, View::BoundsDidChangeNotification, &scroll,
                                                    [&](const Notification &) { ++told; });
    scroll.scrollToPoint(QPointF(100, 700));
    NotificationCenter::defaultCenter().removeObserver(&told);
    EXPECT_GE(told, 1);
    EXPECT_EQ(document->pos(), QPoint(-100, -100));
    const QRectF visible = scroll.documentVisibleRect();
    EXPECT_EQ(visible.topLeft() + QPointF(0, visible.height()), QPointF(100, 700));

    document->resize(2000, 800);
    EXPECT_EQ(scroll.horizontalScrollBar()->maximum(), 2000 - scroll.viewport()->width())
        << "a document view resized by anyone sets the scroll range";
}

TEST(ViewTest, RulersTakeTheirThicknessOutOfTheViewport)
{
    ScrollView scroll;
    scroll.resize(300, 200);
    scroll.setHasHorizontalRuler(true);
    scroll.setHasVerticalRuler(true);
    const int portWidth = scroll.viewport()->width();
    scroll.setRulersVisible(true);
    RulerView *horizontal = scroll.horizontalRulerView();
    EXPECT_EQ(horizontal->requiredThickness(), 16.0);
    horizontal->setReservedThicknessForMarkers(8.0);
    EXPECT_EQ(horizontal->height(), 24);
    EXPECT_EQ(scroll.viewport()->geometry().top(), horizontal->geometry().bottom() + 1);
    EXPECT_EQ(scroll.viewport()->width(), portWidth - 16);
    EXPECT_TRUE(horizontal->isFlipped());
    EXPECT_FALSE(scroll.verticalRulerView()->isFlipped());
    scroll.setRulersVisible(false);
    EXPECT_EQ(scroll.viewport()->width(), portWidth);
}

}  // namespace
