// The inspector's frame: the nine pieces and where they go, which of them a dirty rectangle needs,
// the opaque title row in its key and non-key looks over the faintly see-through body, the collapsed
// pill, and the collapse request that every click of a double click or more sends.
#include "AlbumoraResources.h"
#include "GoldenImage.h"
#include "HUDContentView.h"
#include "HUDWindow.h"
#include "NamedImage.h"
#include "NotificationCenter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Piece = HUDContentView::Piece;

class HUDFrameTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initAlbumoraResources(); }
};

HUDContentView::PieceSizes sizes(QSizeF topLeft, QSizeF topRight, QSizeF bottomLeft, QSizeF bottomRight)
{
    return {topLeft, QSizeF(1, topLeft.height()), topRight, QSizeF(topLeft.width(), 1), QSizeF(topRight.width(), 1),
            bottomLeft, QSizeF(1, bottomLeft.height()), bottomRight};
}

TEST_F(HUDFrameTest, TheNinePiecesTileTheViewFromThePicturesSizes)
{
    struct Case {
        const char *name;
        QSizeF bounds;
        HUDContentView::PieceSizes sizes;
        QRectF expected[HUDContentView::PieceCount];  // y up, in drawing order
    } cases[] = {
        {"the inspector's pictures",
         {200, 136},
         sizes({8, 20}, {8, 20}, {8, 8}, {8, 8}),
         {{0, 116, 8, 20}, {192, 116, 8, 20}, {0, 0, 8, 8}, {192, 0, 8, 8}, {8, 116, 184, 20}, {8, 0, 184, 8},
          {0, 8, 8, 108}, {192, 8, 8, 108}, {8, 8, 184, 108}}},
        {"corners of different sizes",
         {100, 60},
         sizes({10, 22}, {6, 22}, {7, 9}, {6, 9}),
         {{0, 38, 10, 22}, {94, 38, 6, 22}, {0, 0, 7, 9}, {94, 0, 6, 9}, {10, 38, 84, 22}, {10, 0, 84, 9},
          {0, 9, 10, 29}, {94, 9, 6, 29}, {10, 9, 84, 29}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = HUDContentView::pieceLayout(c.bounds, c.sizes);
        for (int i = 0; i < HUDContentView::PieceCount; ++i) {
            EXPECT_EQ(pieces[std::size_t(i)].rect, c.expected[i]) << "piece " << i;
            // The title row is opaque; everything below it at 0.953.
            const bool title = i == HUDContentView::TopLeft || i == HUDContentView::TopRight || i == HUDContentView::TopEdge;
            EXPECT_EQ(pieces[std::size_t(i)].opacity, title ? 1.0 : 0.953) << "piece " << i;
        }
    }
}

TEST_F(HUDFrameTest, ADirtyRectangleDrawsOnlyThePiecesItTouches)
{
    const QSizeF bounds(200, 136);
    const auto s = sizes({8, 20}, {8, 20}, {8, 8}, {8, 8});
    struct Case {
        const char *name;
        QRectF dirty;  // y up
        QList<Piece> drawn;
    } cases[] = {
        {"inside the body", {50, 40, 20, 20}, {HUDContentView::Body}},
        {"the top-left corner", {1, 120, 4, 4}, {HUDContentView::TopLeft}},
        {"across the title row", {0, 118, 200, 10}, {HUDContentView::TopLeft, HUDContentView::TopRight, HUDContentView::TopEdge}},
        {"down the left side",
         {0, 0, 4, 136},
         {HUDContentView::TopLeft, HUDContentView::BottomLeft, HUDContentView::LeftEdge}},
        {"everything",
         {0, 0, 200, 136},
         {HUDContentView::TopLeft, HUDContentView::TopRight, HUDContentView::BottomLeft, HUDContentView::BottomRight,
          HUDContentView::TopEdge, HUDContentView::BottomEdge, HUDContentView::LeftEdge, HUDContentView::RightEdge,
          HUDContentView::Body}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HUDContentView::piecesToDraw(bounds, s, c.dirty), c.drawn);
    }
}

// The view drawn over a backdrop of one colour.
QImage drawnOver(HUDContentView &view, const QColor &backdrop)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(backdrop);
    {
        // The frame clears what it covers before it draws, as a translucent window is cleared: the
        // backdrop shows through what is left transparent.
        QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        view.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        QPainter p(&image);
        p.drawImage(0, 0, frame);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(HUDFrameTest, TheBodyLetsThePageShowThroughAtOpacity0953AndTheTitleRowIsOpaque)
{
    HUDContentView view;
    view.resize(200, 136);
    view.setCollapsed(false);
    const QImage overWhite = drawnOver(view, Qt::white);
    const QImage overBlack = drawnOver(view, Qt::black);
    const QPoint body(100, 80), title(100, 10);
    // What comes through is 1 − 0.953 of the backdrop: 12 of 255 (0.95 would let 13 through).
    EXPECT_NEAR(qRed(overWhite.pixel(body)) - qRed(overBlack.pixel(body)), 255 * (1 - 0.953), 0.6);
    EXPECT_EQ(overWhite.pixel(title), overBlack.pixel(title));
    // Below the rounded corners, the page shows fully.
    EXPECT_EQ(overWhite.pixel(0, 135), qRgb(255, 255, 255));
}

TEST_F(HUDFrameTest, TheTitleRowFollowsTheKeyStateAndTheFrameMatchesItsGoldens)
{
    HUDWindow window;
    auto *view = new HUDContentView;
    window.setContentView(view);
    window.resize(200, 136);
    view->setCollapsed(false);
    QWidget other;
    other.resize(50, 50);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    other.activateWindow();
    QTest::qWait(20);
    ASSERT_FALSE(window.isKeyWindow());
    const QImage topCenterKey = NamedImage::image(QStringLiteral("HUDTopCenter")).convertToFormat(QImage::Format_ARGB32);
    const QImage topCenterNotKey = NamedImage::image(QStringLiteral("HUDTopCenter2")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_NE(topCenterKey.pixel(0, 5), topCenterNotKey.pixel(0, 5));

    const QImage notKey = drawnOver(*view, Qt::white);
    EXPECT_EQ(notKey.pixel(100, 5), topCenterNotKey.pixel(0, 5));
    EXPECT_TRUE(matchesGolden(notKey, QStringLiteral("hud-frame-not-key")));

    HUDWindow::takeKeyboard(view);
    QTest::qWait(20);
    ASSERT_TRUE(window.isKeyWindow());
    const QImage key = drawnOver(*view, Qt::white);
    EXPECT_EQ(key.pixel(100, 5), topCenterKey.pixel(0, 5));
    EXPECT_TRUE(matchesGolden(key, QStringLiteral("hud-frame-key")));
    // The body does not change with the key state.
    EXPECT_EQ(key.pixel(100, 80), notKey.pixel(100, 80));

    // Collapsed, the pill alone, in its lower-left corner.
    window.resize(40, 19);
    view->setCollapsed(true);
    const QImage collapsed = drawnOver(*view, Qt::white);
    EXPECT_TRUE(matchesGolden(collapsed, QStringLiteral("hud-frame-collapsed")));
    EXPECT_EQ(collapsed.pixel(20, 9), NamedImage::image(QStringLiteral("HUDCollapsed")).convertToFormat(QImage::Format_ARGB32).pixel(20, 9));
}

class CollapseRequests : public HUDFrameTest
{
protected:
    void SetUp() override
    {
        view.resize(200, 136);
        NotificationCenter::defaultCenter().addObserver(this, HUDContentView::CollapseInspectorNotification, &view,
                                                        [this](const Notification &) { ++requests; });
    }
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }
    // A press as the window system sends it, at a time in milliseconds.
    bool press(QEvent::Type type, quint64 timestamp)
    {
        QMouseEvent event(type, QPointF(100, 80), view.mapToGlobal(QPointF(100, 80)), Qt::LeftButton, Qt::LeftButton, {});
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(&view, &event);
        return event.isAccepted();
    }
    HUDContentView view;
    int requests = 0;
};

TEST_F(CollapseRequests, EveryPressOfADoubleClickOrMoreAsksOnce)
{
    // A single press is the window's: it is left unaccepted, so the window can be dragged.
    EXPECT_FALSE(press(QEvent::MouseButtonPress, 1000));
    EXPECT_EQ(requests, 0);
    // A double click: its second press comes as a double-click event.
    EXPECT_TRUE(press(QEvent::MouseButtonDblClick, 1100));
    EXPECT_EQ(requests, 1);
    // A triple click: the third press is a plain press again, soon after.
    EXPECT_TRUE(press(QEvent::MouseButtonPress, 1200));
    EXPECT_EQ(requests, 2);
    // After a pause a press starts again.
    EXPECT_FALSE(press(QEvent::MouseButtonPress, 5000));
    EXPECT_EQ(requests, 2);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(100, 80));
    EXPECT_EQ(requests, 3);
}

}  // namespace
