// The edit area's layout: the backdrop's size for a page or a spread at several zooms, the first
// page's rectangle on it, the rulers' origins, the canvases' frames and the centre kept on zooming.
#include "ASEditAreaLayout.h"
#include "ASPageView.h"

#include <gtest/gtest.h>

namespace {

using namespace ASEditAreaLayout;

// The backdrop as the edit controller sets it up: the scaled page, one sub-page, one column.
QRectF firstPageOnBackdrop(const QSizeF &paper, double zoom, const QSizeF &backdrop)
{
    ASPageView view;
    view.setPageSize(scaledPageSize(paper, zoom), 1, 1);
    view.resize(backdrop.toSize());
    return view.pageRectForPageNum(0, pageGap(zoom));
}

TEST(EditAreaLayout, ThePageAndTheSpreadAtThreeZooms)
{
    // A 900 x 700 edit area with a 15-point scroller and rulers of 17 (vertical) and 25 (horizontal
    // with markers) leaves 866 x 658.
    const Room room{{900, 700}, 15.0, 17.0, 25.0};
    const QSizeF letter(612, 792);
    const QSizeF spread(1224, 792);
    struct Case { const char *name; QSizeF paper; double zoom; QSizeF backdrop; QRectF page0; double hOrigin; double vOrigin; };
    const Case cases[] = {
        // Small pages are centred in the room the edit area leaves.
        {"page at 50 %", letter, 0.5, {866, 658}, {280, 131, 306, 396}, 280, 526},
        // Larger ones make the backdrop the page plus 14 wide and the page plus two scaled gaps high.
        {"page at 100 %", letter, 1.0, {866, 806}, {127, 7, 612, 792}, 127, 798},
        {"page at 200 %", letter, 2.0, {1238, 1612}, {7, 14, 1224, 1584}, 7, 1597},
        // Both pages of a spread side by side on one wide sheet.
        {"spread at 50 %", spread, 0.5, {866, 658}, {127, 131, 612, 396}, 127, 526},
        {"spread at 100 %", spread, 1.0, {1238, 806}, {7, 7, 1224, 792}, 7, 798},
        {"spread at 200 %", spread, 2.0, {2462, 1612}, {7, 14, 2448, 1584}, 7, 1597},
        // 612 x 0.6672 and 792 x 0.6672 truncate to 408 and 528.
        {"page at 67 %", letter, 0.6672, {866, 658}, {229, 65, 408, 528}, 229, 592},
    };
    for (const Case &c : cases) {
        const QSizeF backdrop = backdropSize(c.paper, 1, c.zoom, room);
        EXPECT_EQ(backdrop, c.backdrop) << c.name;
        const QRectF page0 = firstPageOnBackdrop(c.paper, c.zoom, backdrop);
        EXPECT_EQ(page0, c.page0) << c.name;
        EXPECT_EQ(horizontalRulerOrigin(page0), c.hOrigin) << c.name;
        EXPECT_EQ(verticalRulerOrigin(page0), c.vOrigin) << c.name;
        EXPECT_EQ(canvasFrames(1, backdrop, page0, c.paper, c.zoom), QList<QRectF>{QRectF(QPointF(0, 0), c.backdrop)}) << c.name;
    }
}

TEST(EditAreaLayout, TheRoomOfTheEditAreaOrTheScaledPageWhicheverIsLarger)
{
    const QSizeF letter(612, 792);
    struct Case { const char *name; QSizeF paper; int subpages; double zoom; Room room; QSizeF backdrop; };
    const Case cases[] = {
        {"a large window is filled", letter, 1, 1.0, {{2000, 1500}, 15.0, 0, 0}, {1983, 1483}},
        {"the rulers take their room", letter, 1, 1.0, {{2000, 1500}, 15.0, 17, 25}, {1966, 1458}},
        // Too small a window: 14 points more than the page across, 14 x zoom more down.
        {"a small window at 100 %", letter, 1, 1.0, {{300, 300}, 15.0, 0, 0}, {626, 806}},
        {"a small window at 50 %", letter, 1, 0.5, {{100, 100}, 15.0, 0, 0}, {320, 403}},
        {"a small window at 300 %", letter, 1, 3.0, {{100, 100}, 15.0, 0, 0}, {1850, 2418}},
        // Two sub-pages: two scaled pages, a gap above and below each and one between them.
        {"two sub-pages", letter, 2, 1.0, {{100, 100}, 15.0, 0, 0}, {626, 792 * 2 + 4 * 7 + 7}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backdropSize(c.paper, c.subpages, c.zoom, c.room), c.backdrop) << c.name;
}

TEST(EditAreaLayout, SeveralCanvasesAreStackedOnePageAndAGapApart)
{
    const QRectF page0(127, 7, 612, 792);
    const QList<QRectF> frames = canvasFrames(3, {866, 806}, page0, {612, 792}, 1.0);
    const QList<QRectF> expected = {{0, 7, 866, 792}, {0, 7 - 799, 866, 792}, {0, 7 - 2 * 799, 866, 792}};
    EXPECT_EQ(frames, expected);
    // At 50 % the step is the truncated scaled height plus the scaled gap.
    EXPECT_EQ(canvasFrames(2, {866, 658}, {280, 131, 306, 396}, {612, 792}, 0.5)[1], QRectF(0, 131 - 399.5, 866, 396));
}

TEST(EditAreaLayout, ZoomingKeepsTheCentreOfTheVisibleArea)
{
    struct Case { const char *name; QRectF visible; QSizeF before; QSizeF after; QPointF scrollTo; };
    const Case cases[] = {
        {"twice as large", {0, 0, 100, 100}, {200, 200}, {400, 400}, {50, 50}},
        {"half as large", {100, 100, 100, 100}, {400, 400}, {200, 200}, {25, 25}},
        {"the same size stays", {30, 40, 100, 80}, {500, 500}, {500, 500}, {30, 40}},
        {"only taller", {10, 100, 200, 100}, {400, 300}, {400, 600}, {10, 250}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centreKeepingScrollPoint(c.visible, c.before, c.after), c.scrollTo) << c.name;
}

} // namespace
