// Crop, Lanczos scaling and affine transforms: extents and the pixels that land in them.
#include "ImagingTestSupport.h"

#include <QRectF>
#include <QTransform>

TEST(Crop, Extents)
{
    const ImageBuffer input = patternImage(20, 10);
    const struct
    {
        QRectF rect;
        QRect expected;
    } cases[] = {
        {QRectF(2, 3, 5, 4), QRect(2, 3, 5, 4)},
        {QRectF(2.5, 3.25, 4, 4), QRect(2, 3, 5, 5)},   // fractional edges keep every touched pixel
        {QRectF(-10, -10, 15, 100), QRect(0, 0, 5, 10)},  // cut to the input
        {QRectF(30, 0, 5, 5), QRect(0, 0, 0, 0)},         // no overlap: no pixels
    };
    for (const auto &c : cases) {
        const FilterResult r = runFilter("Crop", input, {{"inputRectangle", c.rect}});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.image.extent().width(), c.expected.width());
        EXPECT_EQ(r.image.extent().height(), c.expected.height());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(r.image.extent(), c.expected);
            const QPoint corner = c.expected.topLeft();
            expectPixelNear(r.image.pixel(corner.x(), corner.y()), input.pixel(corner.x(), corner.y()), 0, "corner");
        }
    }
}

TEST(LanczosScale, ConstantStaysConstantEverywhere)
{
    const RgbaPixel colour = premultiplied(0.3f, 0.6f, 0.9f, 0.7f);
    const ImageBuffer flat = solidImage(QRect(0, 0, 30, 20), colour);
    const struct
    {
        double scale, aspect;
        QRect extent;
    } cases[] = {
        {0.5, 1.0, QRect(0, 0, 15, 10)},
        {2.0, 1.0, QRect(0, 0, 60, 40)},
        {0.25, 2.0, QRect(0, 0, 15, 5)},  // horizontal factor scale × aspect
        {0.37, 1.0, QRect(0, 0, 11, 7)},
    };
    for (const auto &c : cases) {
        const FilterResult r = runFilter("LanczosScaleTransform", flat, {{"inputScale", c.scale}, {"inputAspectRatio", c.aspect}});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.image.extent(), c.extent) << c.scale << " " << c.aspect;
        expectSameImage(r.image, solidImage(c.extent, colour), 1e-5f, "constant");
    }
}

TEST(LanczosScale, HalvingACheckerboardGivesGrey)
{
    const FilterResult r = runFilter("LanczosScaleTransform", checkerboard(32, 32), {{"inputScale", 0.5}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image.extent(), QRect(0, 0, 16, 16));
    // Away from the edges (the kernel reaches 6 input pixels when halving).
    for (int y = 3; y < 13; ++y)
        for (int x = 3; x < 13; ++x)
            ASSERT_NEAR(r.image.pixel(x, y).r, 0.5f, 1e-4f) << x << ", " << y;
}

TEST(LanczosScale, DoublingKeepsOriginalSamplesOnAnEdge)
{
    // Upscaling a ramp by 2: a linear ramp is reproduced within the kernel's small ripple.
    ImageBuffer ramp = ImageBuffer::create(20, 1);
    for (int x = 0; x < 20; ++x)
        ramp.setPixel(x, 0, {float(x) / 19, 0, 0, 1});
    const FilterResult r = runFilter("LanczosScaleTransform", ramp, {{"inputScale", 2.0}});
    ASSERT_TRUE(r.ok());
    // Output pixel X samples input position (X + 0.5) / 2, i.e. ramp value ((X + 0.5) / 2 − 0.5) / 19.
    for (int x = 10; x < 30; ++x)
        EXPECT_NEAR(r.image.pixel(x, 1).r, ((x + 0.5) / 2 - 0.5) / 19, 5e-3) << x;
}

TEST(LanczosScale, RefusesBadFactors)
{
    const ImageBuffer input = patternImage(4, 4);
    for (const QVariantMap &params : {QVariantMap{{"inputScale", 0.0}}, QVariantMap{{"inputScale", -1.0}},
                                      QVariantMap{{"inputAspectRatio", 0.0}}, QVariantMap{{"inputScale", 1e8}}}) {
        const FilterResult r = runFilter("LanczosScaleTransform", input, params);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.isEmpty());
    }
}

TEST(AffineTransform, MovesAndTurns)
{
    ImageBuffer input = ImageBuffer::create(4, 2);
    input.setPixel(3, 1, {1, 0, 0, 1});  // top-right pixel

    const FilterResult moved = runFilter("AffineTransform", input, {{"inputTransform", QTransform::fromTranslate(5, -3)}});
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved.image.extent(), QRect(5, -3, 4, 2));
    expectPixelNear(moved.image.pixel(8, -2), {1, 0, 0, 1}, 0, "moved pixel");

    // A quarter turn anticlockwise about the origin (y up): (x, y) → (−y, x).
    QTransform turn;
    turn.rotate(90);
    const FilterResult turned = runFilter("AffineTransform", input, {{"inputTransform", turn}});
    ASSERT_TRUE(turned.ok());
    EXPECT_EQ(turned.image.extent(), QRect(-2, 0, 2, 4));
    // Pixel (3, 1) has its centre at (3.5, 1.5), which lands at (−1.5, 3.5): pixel (−2, 3).
    expectPixelNear(turned.image.pixel(-2, 3), {1, 0, 0, 1}, 1e-4f, "turned pixel");
    EXPECT_NEAR(turned.image.pixel(-1, 0).a, 0, 1e-4f);

    // Half a pixel to the right: each pixel is the mean of two neighbours.
    const FilterResult half = runFilter("AffineTransform", input, {{"inputTransform", QTransform::fromTranslate(0.5, 0)}});
    ASSERT_TRUE(half.ok());
    EXPECT_EQ(half.image.extent(), QRect(0, 0, 5, 2));
    EXPECT_NEAR(half.image.pixel(3, 1).r, 0.5f, 1e-5f);
    EXPECT_NEAR(half.image.pixel(4, 1).r, 0.5f, 1e-5f);
}

TEST(AffineTransform, RefusesSingularAndProjectiveTransforms)
{
    const ImageBuffer input = patternImage(4, 4);
    const QTransform flat(1, 0, 0, 0, 0, 0);
    const QTransform projective(1, 0, 0.01, 0, 1, 0, 0, 0, 1);
    for (const QTransform &t : {flat, projective})
        EXPECT_FALSE(runFilter("AffineTransform", input, {{"inputTransform", t}}).ok());
    EXPECT_FALSE(runFilter("AffineTransform", input, {{"inputTransform", QTransform::fromScale(1e6, 1e6)}}).ok());
}
