// The browser's layout arithmetic: the breadcrumb's segments fitted into the width there is, a
// preview sized to the screen and kept on it beside its cell, and the grids' cell sizes from the zoom
// sliders and after a resize.
#include "KVPathLayout.h"
#include "KVPreviewLayout.h"
#include "KVZoom.h"

#include <gtest/gtest.h>

namespace {

// `widths` are the natural widths of the segments from home to last, and `fitted` the expected
// ones in the same order.
struct FitCase {
    const char *name;
    QList<int> widths;
    int available;
    QList<int> fitted;
};

void PrintTo(const FitCase &c, std::ostream *os) { *os << c.name; }

class PathFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(PathFit, ShrinksTheMiddleThenTheHomeSegmentThenEverything)
{
    EXPECT_EQ(KVPathLayout::fit(GetParam().widths, GetParam().available), GetParam().fitted);
}

// The expected widths show the order of giving way. In 240, the ends keep 30 and 60, and the two
// middle segments share the remaining 150 as 75 each. In 100, the middle is down at its floor of
// 15 and the last keeps 60, so home gets 25. In 50, home is at 15 too and 20 is left for the last.
// The floor wins over the space: in 40, three segments still take 45.
INSTANTIATE_TEST_SUITE_P(
    Widths, PathFit,
    ::testing::Values(FitCase{"Fits", {30, 50, 60}, 200, {30, 50, 60}},
                      FitCase{"LongKitNameShrinksTheMiddle", {30, 100, 100, 60}, 240, {30, 75, 75, 60}},
                      FitCase{"NarrowShrinksTheHomeSegment", {40, 50, 60}, 100, {25, 15, 60}},
                      FitCase{"NarrowerShrinksTheLast", {40, 50, 60}, 50, {15, 15, 20}},
                      FitCase{"VeryNarrowIsAllFloor", {40, 50, 60}, 40, {15, 15, 15}},
                      FitCase{"OneSegmentNarrowed", {80}, 50, {50}},
                      FitCase{"OneSegmentFloor", {80}, 5, {15}}),
    [](const ::testing::TestParamInfo<FitCase> &info) { return std::string(info.param.name); });

TEST(PathFit, SegmentsAreTheirLabelPlusTwenty)
{
    // An empty label has no text width, so what remains is the fixed 20. Real labels are only
    // compared with each other, because their widths depend on the font.
    EXPECT_EQ(KVPathLayout::labelWidth(QString()), 20);
    EXPECT_GT(KVPathLayout::labelWidth(QStringLiteral("Image Types")), KVPathLayout::labelWidth(QStringLiteral("Kits")));
}

TEST(PreviewLayout, TheImageHeightComesFromThePicture)
{
    EXPECT_EQ(KVPreviewLayout::imageHeightFor(QSizeF()), 864);
    EXPECT_EQ(KVPreviewLayout::imageHeightFor(QSizeF(300, 200)), 400);
    EXPECT_EQ(KVPreviewLayout::imageHeightFor(QSizeF(300, 600)), 600);
}

// A preview made 400 × 500 whose picture area is 440 high, on a screen of the given visible height.
KVPreviewLayout::Input preview(const QRectF &cell, double screenHeight = 900)
{
    // The fields are filled by position, so their order must follow KVPreviewLayout::Input. The
    // last one, 864, is the wanted height of the picture area when there is no picture.
    return {QSizeF(400, 500), 440, cell, QPointF(0, 0), QRectF(0, 0, 1440, screenHeight), 864};
}

TEST(PreviewLayout, WithoutAPictureTheAreaIs864WhenTheScreenHasRoomElseTheWholeIsNineTenths)
{
    const auto tall = KVPreviewLayout::layout(preview({800, 900, 100, 100}, 2000));
    EXPECT_DOUBLE_EQ(tall.imageViewHeight, 864);
    EXPECT_DOUBLE_EQ(tall.previewSize.width(), 904);  // square picture area plus 40

    // The screen of 900 is inset by 10 at top and bottom, which leaves 880, and nine tenths of
    // that are 792. The picture area keeps its share of 440 in 500, so it becomes 792 × 0.88 =
    // 696.96, and the width is 40 more, 736.96.
    const auto small = KVPreviewLayout::layout(preview({800, 400, 100, 100}));
    EXPECT_DOUBLE_EQ(small.previewSize.height(), 0.9 * 880);
    EXPECT_DOUBLE_EQ(small.previewSize.width(), small.imageViewHeight + 40);
    EXPECT_LT(small.imageViewHeight, 864);
}

// In the cases below, side 0 attaches at the cell's left edge and side 2 at its right edge. The
// target is the middle of the cell's left edge in either case.
struct PlaceCase {
    const char *name;
    QRectF cell;
    int side;
    QPointF attach, target;
};

void PrintTo(const PlaceCase &c, std::ostream *os) { *os << c.name; }

class PreviewPlacement : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(PreviewPlacement, StaysOnScreenWithTheArrowAtTheCellsMiddle)
{
    // y grows upwards here: the cell near the bottom has the small y. At 450 the preview spans 54
    // to 846 and needs no shift. At 70 it is pushed up to start at 10, so its middle, the attach
    // point, is 10 + 396 = 406, or 70 + 336. At 850 it ends at 890, and its middle is 494, or 850
    // − 356.
    const auto result = KVPreviewLayout::layout(preview(GetParam().cell));
    EXPECT_EQ(result.side, GetParam().side);
    EXPECT_NEAR(result.attachPoint.x(), GetParam().attach.x(), 0.01);
    EXPECT_NEAR(result.attachPoint.y(), GetParam().attach.y(), 0.01);
    EXPECT_EQ(result.targetPoint, GetParam().target);
}

// The preview is 792 high and 736.96 wide on this screen (visible 10 … 890 once inset).
INSTANTIATE_TEST_SUITE_P(
    Cells, PreviewPlacement,
    ::testing::Values(PlaceCase{"RoomOnTheLeft", {1200, 400, 100, 100}, 0, {1200, 450}, {1200, 450}},
                      PlaceCase{"NearTheLeftEdge", {20, 400, 100, 100}, 2, {120, 450}, {20, 450}},
                      PlaceCase{"NearTheBottom", {1200, 20, 100, 100}, 0, {1200, 70 + 336}, {1200, 70}},
                      PlaceCase{"NearTheTop", {1200, 800, 100, 100}, 0, {1200, 850 - 356}, {1200, 850}}),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST(Zoom, CellSidesFromTheSliders)
{
    // The largest cell is the width less 6, here 300 − 6 = 294, but at most 512 for kits and 256
    // for graphics. The slider runs from 1 to 2 over the range from 40 to that limit: 1.5 gives 40
    // + 0.5 × 216 = 148 for graphics.
    EXPECT_DOUBLE_EQ(KVZoom::cellSide(2, true, 300), 294);  // the kits slider at its maximum
    EXPECT_DOUBLE_EQ(KVZoom::cellSide(1, true, 300), 40);
    EXPECT_DOUBLE_EQ(KVZoom::cellSide(2, true, 2000), 512);
    EXPECT_DOUBLE_EQ(KVZoom::cellSide(1.5, false, 2000), 148);  // graphics stop at 256
    // A stored 0 means that no value was saved, and it reads as the middle of the slider.
    EXPECT_DOUBLE_EQ(KVZoom::storedSliderValue(0), 1.5);
    EXPECT_DOUBLE_EQ(KVZoom::storedSliderValue(1.25), 1.25);
}

TEST(Zoom, AResizeShrinksCellsThatNoLongerFitAndMovesTheSlider)
{
    // Cells of 300 exceed the 194 that fit in a width of 200, so the result carries both a new
    // size and the slider's maximum.
    const auto shrunk = KVZoom::afterResize(300, 200);
    ASSERT_TRUE(shrunk.cellSize);
    EXPECT_EQ(*shrunk.cellSize, QSizeF(194, 194));
    EXPECT_EQ(shrunk.sliderValue, 2.0);

    // Cells of 97 still fit, so no new size is given. They are half of the 194 possible, which
    // puts the slider at 1.5.
    const auto moved = KVZoom::afterResize(97, 200);
    EXPECT_FALSE(moved.cellSize);
    EXPECT_EQ(moved.sliderValue, 1.5);

    const auto wide = KVZoom::afterResize(100, 1000);  // 512 is the limit for both grids here
    EXPECT_FALSE(wide.cellSize);
    EXPECT_FALSE(wide.sliderValue);
}

}  // namespace
