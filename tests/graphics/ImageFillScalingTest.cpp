// How a shape's image fill places its picture in each scaling mode: centred at its own size (0),
// tiled with neighbouring tiles overlapping by one rendered pixel (1), placed by the crop rectangles
// and composed at the picture's resolution (2), placed by the crop rectangles at the graphic's size
// (3 and above). Checked on the composed fill and at chosen pixels of the drawn page; also the Lanczos
// scaling the renderer uses and the cache the fill is drawn from.
#include "ASRectangle.h"
#include "GraphicDrawingSupport.h"
#include "ImageBuffer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), Yellow(255, 255, 0), White(255, 255, 255);

// A picture in four quadrants: red top left, green top right, blue bottom left, yellow bottom right.
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            image.setPixelColor(x, y, bottom ? (right ? Yellow : Blue) : (right ? Green : Red));
        }
    return image;
}

// A tile that marks where it starts: its left column red, its top row green, the rest blue.
QImage markedTile(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Blue);
    for (int y = 0; y < height; ++y)
        image.setPixelColor(0, y, Red);
    for (int x = 1; x < width; ++x)
        image.setPixelColor(x, 0, Green);
    return image;
}

std::shared_ptr<OutlineGraphic> filledShape(const QRectF &bounds, const QImage &picture, qint64 scaling,
                                            OutlineGraphic::Kind kind = OutlineGraphic::Kind::Rectangle)
{
    auto shape = std::make_shared<OutlineGraphic>(kind);
    shape->setBounds(bounds);
    shape->setDrawsStroke(false);
    shape->setImage(picture, ASGraphic::FillImage);
    shape->setFillImageScaling(scaling);
    return shape;
}

QImage drawnPage(ASGraphic &graphic, int width = 160, int height = 120)
{
    QImage page(width, height, QImage::Format_ARGB32_Premultiplied);
    page.fill(White);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    graphic.drawInView(&painter, ASDrawContext::output(), false);
    painter.end();
    return page;
}

// ---- Tiling ----

struct TileCase {
    const char *name;
    QSizeF shape;
    QSize tile;  // pixels, one a point
    double zoom;
    int columns;  // trunc(zoom × width ÷ (iw − 1) + 1), iw the tile rendered at the zoom
    int rows;
    double stepX;  // (iw − 1) ÷ zoom points
    double stepY;
};

class ImageFillTiling : public ::testing::TestWithParam<TileCase>
{
};

TEST_P(ImageFillTiling, TilesStepByTheirRenderedSizeLessOnePixel)
{
    const TileCase &c = GetParam();
    auto shape = filledShape(QRectF(QPointF(0, 0), c.shape), markedTile(c.tile.width(), c.tile.height()), 1);
    const QImage fill = shape->fillImage(c.zoom);
    ASSERT_EQ(fill.size(), c.shape.toSize());

    // Where a tile starts, its first column (red) or row (green) lies over the last one of the tile
    // before it; anywhere else a tile shows its blue inside.
    int columns = 0;
    for (int x = 0; x < fill.width(); ++x) {
        const bool start = std::fmod(x, c.stepX) == 0.0;
        EXPECT_TRUE(colorIs(fill, x, 3, start ? Red : Blue)) << "column " << x;
        columns += start;
    }
    int rows = 0;
    for (int y = 0; y < fill.height(); ++y) {
        const bool start = std::fmod(y, c.stepY) == 0.0;
        EXPECT_TRUE(colorIs(fill, 3, y, start ? Green : Blue)) << "row " << y;
        rows += start;
    }
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(rows, c.rows);
}

const TileCase tileCases[] = {
    // A 10 × 10 point picture at zoom 1 in a 100-point-wide shape: 12 columns, each stepping 9 points.
    {"TenPointTilesAtZoomOne", {100, 100}, {10, 10}, 1.0, 12, 12, 9, 9},
    {"OblongTiles", {100, 50}, {20, 10}, 1.0, 6, 6, 19, 9},
    // At half zoom a 10-point tile is 5 rendered pixels: it steps (5 − 1) ÷ 0.5 = 8 points.
    {"HalfZoom", {100, 100}, {10, 10}, 0.5, 13, 13, 8, 8},
    {"TilesLargerThanTheShape", {30, 20}, {40, 40}, 1.0, 1, 1, 39, 39},
};

// Printed as its name, which ctest then names the case by.
void PrintTo(const TileCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Tiles, ImageFillTiling, ::testing::ValuesIn(tileCases));

// ---- The size of the composed fill ----

struct EnlargementCase {
    const char *name;
    qint64 scaling;
    int pixels;        // the square picture's side in pixels
    double cropImage;  // the side of the whole picture, in points, when the 72-point shape was cut
    int composedSide;  // 72 × trunc(max(dpi, 72)) ÷ 72
};

TEST(ImageFillEnlargement, CropScalingComposesAtTheWholePartOfThePicturesResolution)
{
    const EnlargementCase cases[] = {
        {"300 dpi", 2, 300, 72, 300},
        // 999 pixels over 240 points is 299.7 dpi: only the whole part counts.
        {"299.7 dpi", 2, 999, 240, 299},
        {"below 72 dpi the factor is 1", 2, 36, 72, 72},
        {"exactly 72 dpi", 2, 72, 72, 72},
        {"a crop mode above 2 is drawn at the graphic's size", 3, 300, 72, 72},
        {"mode 4 likewise", 4, 300, 72, 72},
        {"centred", 0, 300, 72, 72},
        {"tiled", 1, 300, 72, 72},
    };
    for (const EnlargementCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = filledShape(QRectF(0, 0, 72, 72), quadrants(c.pixels, c.pixels), c.scaling);
        shape->setCropImageBounds(QRectF(0, 0, c.cropImage, c.cropImage), QRectF(0, 0, 72, 72));
        EXPECT_EQ(shape->fillImage().size(), QSize(c.composedSide, c.composedSide));
    }
}

// ---- Each mode on the page ----

struct PixelCheck {
    QPoint at;
    QColor color;
};

struct ModeCase {
    const char *name;
    qint64 scaling;
    QSize picture;
    OutlineGraphic::Kind outline;
    bool crop;  // the shape was cut from the middle of a 200 × 120 point picture
    bool fillFlippedH, fillFlippedV, shapeFlippedH, shapeFlippedV;
    std::vector<PixelCheck> checks;  // page pixels; the shape is at (20, 20, 100, 60)
};

class ImageFillModes : public DrawingTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ImageFillModes, ShowThePictureWhereTheModePutsIt)
{
    const ModeCase &c = GetParam();
    auto shape = filledShape(QRectF(20, 20, 100, 60), quadrants(c.picture.width(), c.picture.height()), c.scaling,
                             c.outline);
    if (c.crop)
        shape->setCropImageBounds(QRectF(0, 0, 200, 120), QRectF(50, 30, 100, 60));
    shape->setFillImageRotation(0.0, c.fillFlippedH, c.fillFlippedV);
    shape->setOrigShapeRotation(0.0, c.shapeFlippedH, c.shapeFlippedV);
    const QImage page = drawnPage(*shape);
    for (const PixelCheck &check : c.checks)
        EXPECT_TRUE(colorIs(page, check.at.x(), check.at.y(), check.color, 8));
}

using Kind = OutlineGraphic::Kind;

const ModeCase modeCases[] = {
    // A 40 × 30 picture centred in the shape (centre 70, 50): it covers (50, 35) to (90, 65) and the
    // fill around it is transparent.
    {"CentredSmallerPicture", 0, {40, 30}, Kind::Rectangle, false, false, false, false, false,
     {{{55, 40}, Red}, {{85, 40}, Green}, {{55, 60}, Blue}, {{85, 60}, Yellow}, {{30, 30}, White}, {{45, 50}, White},
      {{100, 70}, White}}},
    {"CentredMirroredPicture", 0, {40, 30}, Kind::Rectangle, false, true, false, false, false,
     {{{55, 40}, Green}, {{85, 40}, Red}, {{55, 60}, Yellow}, {{85, 60}, Blue}}},
    {"CentredUpsideDownPicture", 0, {40, 30}, Kind::Rectangle, false, false, true, false, false,
     {{{55, 40}, Blue}, {{85, 40}, Yellow}, {{55, 60}, Red}, {{85, 60}, Green}}},
    // Flips the picture had when the shape, flipped the same way, was cut cancel out.
    {"CentredFlipsAsAtCutting", 0, {40, 30}, Kind::Rectangle, false, true, true, true, true,
     {{{55, 40}, Red}, {{85, 40}, Green}, {{55, 60}, Blue}, {{85, 60}, Yellow}}},
    // Larger than the shape: centred, and clipped by the (triangular) outline.
    {"CentredLargerPictureClippedByTheOutline", 0, {200, 150}, Kind::Triangle, false, false, false, false, false,
     {{{66, 30}, Red}, {{74, 30}, Green}, {{40, 75}, Blue}, {{100, 75}, Yellow}, {{23, 23}, White},
      {{117, 23}, White}}},
    // Tiles of 40 × 30 step 39 and 29 points from the shape's top-left.
    {"Tiled", 1, {40, 30}, Kind::Rectangle, false, false, false, false, false,
     {{{25, 25}, Red}, {{45, 25}, Green}, {{64, 25}, Red}, {{84, 25}, Green}, {{25, 54}, Red}, {{25, 40}, Blue},
      {{64, 69}, Blue}, {{103, 54}, Red}}},
    // Cut from the middle of a 200 × 120 point picture: the shape shows its middle, the quadrants meeting at
    // the shape's centre. The picture has 2 pixels a point, so mode 2 composes at 144 dpi.
    {"CropComposedAtThePicturesResolution", 2, {400, 240}, Kind::Rectangle, true, false, false, false, false,
     {{{30, 30}, Red}, {{110, 30}, Green}, {{30, 70}, Blue}, {{110, 70}, Yellow}, {{66, 46}, Red}, {{74, 54}, Yellow}}},
    {"CropAtTheGraphicsSize", 3, {400, 240}, Kind::Rectangle, true, false, false, false, false,
     {{{30, 30}, Red}, {{110, 30}, Green}, {{30, 70}, Blue}, {{110, 70}, Yellow}, {{66, 46}, Red}, {{74, 54}, Yellow}}},
    {"CropMirroredPicture", 2, {400, 240}, Kind::Rectangle, true, true, false, false, false,
     {{{30, 30}, Green}, {{110, 30}, Red}, {{30, 70}, Yellow}, {{110, 70}, Blue}}},
    {"CropClippedByTheOutline", 3, {400, 240}, Kind::Triangle, true, false, false, false, false,
     {{{66, 30}, Red}, {{74, 30}, Green}, {{23, 23}, White}, {{117, 23}, White}, {{30, 75}, Blue}}},
};

// Printed as its name, which ctest then names the case by.
void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageFillModes, ::testing::ValuesIn(modeCases));

// ---- The rendered picture ----

TEST(ImageFillCache, ThePictureIsCachedAndAnUncutPictureIsPlacedWhole)
{
    auto shape = filledShape(QRectF(10, 10, 80, 40), quadrants(40, 20), 2);
    const QImage picture = shape->imageOfType(ASGraphic::FillImage);
    EXPECT_TRUE(shape->cachedImageOfType(ASGraphic::FillImage).isNull());
    const QImage rendered = shape->transformedImage(false);
    EXPECT_EQ(rendered.cacheKey(), picture.cacheKey());
    EXPECT_EQ(shape->cachedImageOfType(ASGraphic::FillImage).cacheKey(), picture.cacheKey());
    QRectF image, graphic;
    shape->getCropImageBounds(&image, &graphic);
    EXPECT_EQ(image, QRectF(0, 0, 40, 20));
    EXPECT_EQ(graphic, QRectF(0, 0, 40, 20));
    // The whole picture at the graphic's size, at the zoom.
    EXPECT_EQ(shape->croppedImageSizeForZoomFactor(2.0), QSizeF(160, 80));

    shape->clearCachedImage();
    EXPECT_TRUE(shape->cachedImageOfType(ASGraphic::FillImage).isNull());
    shape->setImage(QImage(), ASGraphic::FillImage);
    EXPECT_TRUE(shape->transformedImage(false).isNull());
}

TEST(ImageFillCache, CropRectanglesOnceSetStayAndGiveTheWholePicturesSize)
{
    auto shape = filledShape(QRectF(0, 0, 100, 60), quadrants(40, 20), 3);
    shape->setCropImageBounds(QRectF(0, 0, 200, 120), QRectF(50, 30, 100, 60));
    shape->transformedImage(false);
    QRectF image, graphic;
    shape->getCropImageBounds(&image, &graphic);
    EXPECT_EQ(image, QRectF(0, 0, 200, 120));
    EXPECT_EQ(graphic, QRectF(50, 30, 100, 60));
    shape->setBounds(QRectF(0, 0, 50, 30));
    EXPECT_EQ(shape->croppedImageSizeForZoomFactor(1.0), QSizeF(100, 60));
    EXPECT_EQ(shape->croppedImageSizeForZoomFactor(3.0), QSizeF(300, 180));
}

TEST(ImageFillCache, AGraphicWithoutSizeRendersNothing)
{
    auto shape = filledShape(QRectF(10, 10, 0, 0), quadrants(4, 4), 2);
    EXPECT_TRUE(shape->transformedImage(false).isNull());
}

// ---- Lanczos scaling ----

struct ScaleCase {
    const char *name;
    QRect extent;
    double width, height;
    QSize size;  // of the result, whose extent is at the origin
};

TEST(ImageFillScaleImage, ScalesToTheSizeAskedWithTheExtentAtTheOrigin)
{
    const ScaleCase cases[] = {
        {"halved", {0, 0, 100, 80}, 50, 40, {50, 40}},
        {"doubled", {0, 0, 30, 20}, 60, 40, {60, 40}},
        {"each side its own factor", {0, 0, 100, 100}, 25, 200, {25, 200}},
        {"off the origin", {12, -7, 40, 40}, 20, 20, {20, 20}},
        {"unchanged", {0, 0, 17, 9}, 17, 9, {17, 9}},
    };
    const RgbaPixel grey{0.25f, 0.25f, 0.25f, 0.5f};
    for (const ScaleCase &c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer source = ImageBuffer::create(c.extent);
        ASSERT_FALSE(source.isNull());
        source.fill(grey);
        const ImageBuffer scaled = ASGraphic::scaleImage(source, c.width, c.height);
        ASSERT_FALSE(scaled.isNull());
        EXPECT_EQ(scaled.extent(), QRect(QPoint(0, 0), c.size));
        // A constant picture stays constant, up to its edges.
        for (const QPoint p : {QPoint(0, 0), QPoint(c.size.width() - 1, c.size.height() - 1),
                               QPoint(c.size.width() / 2, c.size.height() / 2)}) {
            const RgbaPixel q = scaled.pixel(p.x(), p.y());
            EXPECT_NEAR(q.r, grey.r, 1e-4) << p.x() << ", " << p.y();
            EXPECT_NEAR(q.a, grey.a, 1e-4) << p.x() << ", " << p.y();
        }
    }
}

TEST(ImageFillScaleImage, KeepsWhereThingsAreInThePicture)
{
    // Left half red, right half blue, scaled to a quarter: the halves stay halves.
    ImageBuffer source = ImageBuffer::create(QRect(0, 0, 80, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            source.setPixel(x, y, x < 40 ? RgbaPixel{1, 0, 0, 1} : RgbaPixel{0, 0, 1, 1});
    const ImageBuffer scaled = ASGraphic::scaleImage(source, 20, 10);
    ASSERT_EQ(scaled.extent(), QRect(0, 0, 20, 10));
    EXPECT_NEAR(scaled.pixel(3, 5).r, 1.0, 0.02);
    EXPECT_NEAR(scaled.pixel(16, 5).b, 1.0, 0.02);
}

TEST(ImageFillScaleImage, RefusesWhatCannotBeScaled)
{
    const ImageBuffer source = ImageBuffer::create(QRect(0, 0, 10, 10));
    EXPECT_TRUE(ASGraphic::scaleImage(ImageBuffer(), 10, 10).isNull());
    EXPECT_TRUE(ASGraphic::scaleImage(source, 0, 10).isNull());
    EXPECT_TRUE(ASGraphic::scaleImage(source, 10, -1).isNull());
    EXPECT_TRUE(ASGraphic::scaleImage(source, std::nan(""), 10).isNull());
}

}  // namespace
