// The zoom slider's cubic scale, its stops and steps, the fit search and the zoom pop-up's items.
#include "ASZoomScale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ASZoomScale;

TEST(ZoomScale, TheCubicScaleHasOneHundredPercentAtSix)
{
    struct Case { double position; double zoom; };
    // The expected zooms follow 252 / (d² + d³) with d = 12 - position: 6 gives 36 + 216 = 252 and
    // so 1.0, and 10 gives 4 + 8 = 12 and so 21. Position 1.9 lies below the lowest stop and must
    // not be clamped to it.
    const Case cases[] = {{6.0, 1.0}, {2.0, 252.0 / 1100.0}, {10.0, 21.0}, {1.9, 252.0 / (10.1 * 10.1 + 10.1 * 10.1 * 10.1)}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(zoomForSliderPosition(c.position), c.zoom) << c.position;
}

TEST(ZoomScale, TheFifteenStopsAndTheirZooms)
{
    struct Case { int index; double position; int percent; };
    // The percentage is the zoom truncated; 67 % and the stops above 400 % land just above or below.
    const Case cases[] = {{0, 2.0, 22},     {1, 2.3, 25},     {2, 3.22, 33},    {3, 4.37, 50},
                          {4, 5.09, 66},    {5, 6.0, 100},    {6, 6.8, 150},    {7, 7.3, 200},
                          {8, 7.93, 300},   {9, 8.328, 400},  {10, 8.828, 600}, {11, 9.143, 800},
                          {12, 9.538, 1200}, {13, 9.7865, 1600}, {14, 10.0, 2100}};
    for (const Case &c : cases) {
        EXPECT_EQ(presetZoomFactorForIndex(c.index), c.position) << c.index;
        EXPECT_EQ(zoomPercent(zoomForSliderPosition(c.position)), c.percent) << c.index;
    }
    // An index outside 0 to 14 answers 0.0, which cannot be mistaken for a stop because the lowest
    // one is 2.0.
    for (int outside : {-1, 15, 100})
        EXPECT_EQ(presetZoomFactorForIndex(outside), 0.0) << outside;
}

TEST(ZoomScale, ThePopupItemsAndWhatTheyShowAfterwards)
{
    struct Case { int item; double position; double zoom; int shown; };
    // Item n stands for stop n + 1, so the lowest stop has no item. Items 11 and 12 sit slightly
    // below their stops, 9.537 against 9.538 and 9.786 against 9.7865, which is why they show 1199
    // and 1599 after truncation.
    const Case cases[] = {
        {0, 2.3, 0.2503, 25},      {1, 3.22, 0.3343, 33},    {2, 4.37, 0.5016, 50},
        {3, 5.09, 0.6672, 66},     {4, 6.0, 1.0, 100},       {5, 6.8, 1.5031, 150},
        {6, 7.3, 2.0014, 200},     {7, 7.93, 3.0006, 300},   {8, 8.328, 4.0003, 400},
        {9, 8.828, 6.0033, 600},   {10, 9.143, 8.0044, 800}, {11, 9.537, 11.9955, 1199},
        {12, 9.786, 15.9956, 1599}, {13, 10.0, 21.0, 2100},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zoomPopupSliderPosition(c.item), c.position) << c.item;
        const double zoom = zoomForSliderPosition(c.position);
        // The table gives zooms to four decimals, so half a unit of the last one is allowed; the
        // percentage is taken from the unrounded zoom.
        EXPECT_NEAR(zoom, c.zoom, 0.00005) << c.item;
        EXPECT_EQ(zoomPercent(zoom), c.shown) << c.item;
    }
    // The empty item and the current-zoom item stand for no position.
    EXPECT_EQ(zoomPopupSliderPosition(14), 0.0);
    EXPECT_EQ(zoomPopupSliderPosition(15), 0.0);
}

TEST(ZoomScale, TheSliderSnapsToOneHundredPercentOnlyStrictlyInsideTheBand)
{
    struct Case { double position; double settled; };
    // Both edges of the band, 5.7 and 6.3, stay where they are, while 5.71 and 6.29 move to 6.0.
    const Case cases[] = {{5.8, 6.0}, {6.29, 6.0}, {5.71, 6.0}, {5.7, 5.7}, {6.3, 6.3}, {2.0, 2.0}, {9.0, 9.0}};
    for (const Case &c : cases)
        EXPECT_EQ(snappedSliderPosition(c.position), c.settled) << c.position;
}

TEST(ZoomScale, ZoomInAndOutStepBetweenStops)
{
    struct Case { const char *name; double position; double in; double out; };
    // Positions beyond either end come back unchanged in both directions instead of being pulled
    // onto a stop. Rounding comes before the search: 7.29999 counts as 7.3, so zooming in goes on
    // to 7.93 rather than making an invisible step to 7.3.
    const Case cases[] = {
        {"one hundred percent", 6.0, 6.8, 5.09},
        {"between two stops", 7.0, 7.3, 6.8},
        {"the top stop stays on the way in", 10.0, 10.0, 9.7865},
        {"the bottom stop stays on the way out", 2.0, 2.3, 2.0},
        {"above the top", 10.5, 10.5, 10.5},
        {"below the bottom", 1.9, 1.9, 1.9},
        // Single precision hands 9.7865 back as 9.78649997; the rounding makes it the stop again.
        {"a stop read in single precision", static_cast<double>(9.7865f), 10.0, 9.538},
        {"just below a stop rounds onto it", 7.29999, 7.93, 6.8},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zoomInPosition(c.position), c.in) << c.name;
        EXPECT_EQ(zoomOutPosition(c.position), c.out) << c.name;
    }
}

TEST(ZoomScale, TheFitSearchStepsDownFromTenByRepeatedSubtraction)
{
    struct Case { const char *name; double fit; double position; };
    // The odd digits are the error piled up by subtracting 0.1 again and again; computing 10 - n *
    // 0.1 would give other values and fail the exact comparison. When even the step near 2.0 does
    // not fit, the search ends one step lower, near 1.9.
    const Case cases[] = {
        {"fits at the largest zoom", 21.0, 10.0},
        {"fits larger than the largest zoom", 100.0, 10.0},
        {"just under the largest zoom", 20.9, 9.9000000000000004},
        // Forty subtractions of 0.1 leave 6.0000000000000142, whose zoom is a hair above 1.0, so
        // a fit of exactly 1.0 settles one step lower.
        {"exactly one hundred percent", 1.0, 5.9000000000000146},
        {"the zoom of the fortieth step", 1.0000000000000067, 6.0000000000000142},
        {"the last checked step", 0.23, 2.0000000000000195},
        {"nothing fits", 0.0, 1.9000000000000195},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitSliderPosition(c.fit), c.position) << c.name;
}

TEST(ZoomScale, TheFitRatioAddsAMarginAndAScrollerOnEverySideOfThePageAtOneHundredPercent)
{
    struct Case { const char *name; QRectF page; double zoom; QSizeF visible; double scroller; double fit; };
    // The page is first divided by its zoom, then gains 20 points plus the scroller on each side:
    // 1224 / 2 + 2 * (20 + 10) = 672. Adding before dividing would give 642. The smaller of the
    // two ratios wins, as in 336 / 672 = 0.5 against 1000 / 852.
    const Case cases[] = {
        // 612 x 792 at 100 % grows to 672 x 852 with a 10-point scroller.
        {"letter at 100 %", {7, 7, 612, 792}, 1.0, {672, 852}, 10.0, 1.0},
        {"the same page shown at 200 %", {14, 14, 1224, 1584}, 2.0, {672, 852}, 10.0, 1.0},
        {"height decides", {7, 7, 612, 792}, 1.0, {1344, 852}, 10.0, 1.0},
        {"width decides", {7, 7, 612, 792}, 1.0, {336, 1000}, 10.0, 0.5},
        {"no scroller", {7, 7, 960, 960}, 1.0, {500, 2000}, 0.0, 0.5},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(fitRatio(c.page, c.zoom, c.visible, c.scroller), c.fit) << c.name;
}

} // namespace
