// The page backdrop: where it puts the pages, what it paints, and its live-resize notices.
#include "ASGraphicView.h"
#include "ASPageShadowPicture.h"
#include "ASPageView.h"
#include "NotificationCenter.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The fractions are cut off, not rounded: 612.7 becomes 612 and 792.9 becomes 792.
TEST(PageViewTest, StoresThePageSizeInWholePoints)
{
    ASPageView view;
    view.setPageSize(QSizeF(612.7, 792.9), 1, 1);
    EXPECT_EQ(view.pageSize(), QSizeF(612, 792));
}

TEST(PageViewTest, CentresPagesWithMarginsOfAtLeastSeven)
{
    struct Case {
        const char *name;
        QSize bounds;
        QSizeF page;
        qint64 pages, columns, n;
        QRectF expected;  // y up from the bottom edge
    };
    // Horizontally, the wide view leaves (1000 - 612) / 2 = 194. In the short view the margin of 7
    // is kept at the top, so the page's bottom edge falls to 700 - 7 - 792 = -99. The second row's
    // stack is 2 * 792 + 7 = 1591 high, and half of the remaining 109 truncates to 54. Without
    // columns, 503 matches (1000 + 7) / 2 truncated, the same for page 3 as for the first.
    const Case cases[] = {
        {"wide view", {1000, 900}, {612, 792}, 1, 1, 0, QRectF(194, 54, 612, 792)},
        {"narrow view overhangs", {600, 900}, {612, 792}, 1, 1, 0, QRectF(7, 54, 612, 792)},
        {"short view", {1000, 700}, {612, 792}, 1, 1, 0, QRectF(194, -99, 612, 792)},
        {"odd leftover truncates", {1001, 801}, {612, 792}, 1, 1, 0, QRectF(194, 2, 612, 792)},
        {"second of two columns", {1300, 900}, {612, 792}, 2, 2, 1, QRectF(34 + 612 + 7, 54, 612, 792)},
        {"second row", {700, 1700}, {612, 792}, 2, 1, 1, QRectF(44, 1700 - 54 - 2 * 792 - 7, 612, 792)},
        {"no columns: one row, no gap", {1000, 900}, {612, 792}, 1, 0, 3, QRectF(503, 54, 612, 792)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASPageView view;
        view.resize(c.bounds);
        view.setPageSize(c.page, c.pages, c.columns);
        EXPECT_EQ(view.pageRectForPageNum(c.n, 7.0), c.expected);
    }
}

// Magenta marks the pixels that were never painted. Passing empty flags leaves out Qt's own window
// background and child widgets, which the default flags would draw over it.
QImage render(ASPageView &view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

TEST(PageViewTest, PaintsTheCanvasColourAndEachPageWithItsShadow)
{
    ASPageView view;
    view.resize(300, 200);
    view.setPageSize(QSizeF(100, 80), 2, 2);
    view.setPageColor(QColor(255, 255, 240));
    const QImage image = render(view);
    // Pages at x = 43 and 150, y = 200 - 60 - 80 = 60 from the bottom: top edge 60 pixels down.
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(131, 148, 165));
    EXPECT_EQ(QColor(image.pixel(90, 100)), QColor(255, 255, 240));
    EXPECT_EQ(QColor(image.pixel(200, 100)), QColor(255, 255, 240));
    EXPECT_EQ(QColor(image.pixel(146, 40)), QColor(131, 148, 165)) << "above the pages";
    // Two pixels below the page's bottom edge at 60 + 80 = 140, where the canvas red of 131 must
    // be darkened by more than 15.
    EXPECT_LT(QColor(image.pixel(90, 142)).red(), 131 - 15) << "the shadow under the first page";
    EXPECT_EQ(view.pageShadow()->blurRadius(), 7.0);
    EXPECT_EQ(view.pageShadow()->picturesMade(), 1) << "one picture serves both pages";
}

// The magenta fill survives, so even the canvas colour is left out when there are no columns.
TEST(PageViewTest, DrawsNothingWithoutColumns)
{
    ASPageView view;
    view.resize(100, 100);
    view.setPageSize(QSizeF(50, 50), 1, 0);
    EXPECT_EQ(QColor(render(view).pixel(50, 50)), QColor(255, 0, 255));
}

TEST(PageViewTest, TellsWhenALiveResizeStartsAndEnds)
{
    ASPageView view;
    QList<bool> told;
    NotificationCenter::defaultCenter().addObserver(&told, ASPageView::ToggleLiveResizeNotification, nullptr,
                                                    [&](const Notification &n) { told.append(*n.objectAs<const bool>()); });
    QWidget window;
    view.setParent(&window);
    window.show();
    view.resize(400, 400);
    EXPECT_TRUE(told.isEmpty()) << "the backdrop resized by the edit area (a zoom) is no live resize";
    window.resize(300, 200);
    // A second resize within the same live resize must not announce another start.
    window.resize(310, 200);
    view.endLiveResize();
    // The window is destroyed before the view and would delete it as a child, although the view
    // lives on the stack.
    view.setParent(nullptr);
    // The shared centre outlives this test, and the observer holds a reference to the local list.
    NotificationCenter::defaultCenter().removeObserver(&told);
    EXPECT_EQ(told, (QList<bool>{true, false}));
}

}  // namespace
