// Generators and the premultiplied compositing rules.
#include "ImagingTestSupport.h"

#include <QColor>

// Checks the filters that make an image from a colour alone or combine several images: which
// extent comes out, which inputs are required, and how premultiplied pixels mix. Inputs are passed
// as a map from key to buffer address, so each buffer is a named local that outlives the call.
// Expected values are exact fractions worked out by hand.
TEST(ConstantColor, NeedsARectangleAndFillsIt)
{
    auto generator = ImageFilter::create("ConstantColorGenerator");
    ASSERT_TRUE(generator);
    EXPECT_FALSE(generator->outputExtent({}, generator->defaults()));
    // The colour is valid here, so the absent rectangle is the only reason to fail.
    EXPECT_FALSE(generator->apply({}, {{"inputColor", QColor(Qt::red)}}).ok());
    const FilterResult r = generator->apply({}, {{"inputColor", QColor(255, 0, 0, 51)}}, QRect(-2, -2, 4, 3));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image.extent(), QRect(-2, -2, 4, 3));
    // Alpha is 51 / 255 = 0.2, and full red times that is 0.2. The rectangle spans x −2 to 1 and y
    // −2 to 0, so (1, 0) is its last pixel.
    expectPixelNear(r.image.pixel(1, 0), {0.2f, 0, 0, 0.2f}, 1e-6f, "premultiplied colour");
    // One row is few pixels, yet one column over the limit is refused: the limit holds per side.
    EXPECT_FALSE(generator->apply({}, {}, QRect(0, 0, ImageBuffer::maxSide + 1, 1)).ok());
}

TEST(Compositing, PremultipliedRules)
{
    const RgbaPixel halfRed = {0.5f, 0, 0, 0.5f};
    const RgbaPixel blue = {0, 0, 1, 1};
    const RgbaPixel quarterGreen = {0, 0.25f, 0, 0.25f};
    const RgbaPixel clear = {0, 0, 0, 0};
    // Over is s + d × (1 − s.a); atop is s × d.a + d × (1 − s.a). For half red on quarter green,
    // over gives alpha 0.5 + 0.25 × 0.5 = 0.625, while atop gives 0.125 + 0.125 = 0.25, the
    // background's own alpha.
    const struct
    {
        const char *what;
        QString filter;
        RgbaPixel source, background, expected;
    } cases[] = {
        {"over opaque", "SourceOverCompositing", halfRed, blue, {0.5f, 0, 0.5f, 1}},
        {"over translucent", "SourceOverCompositing", halfRed, quarterGreen, {0.5f, 0.125f, 0, 0.625f}},
        {"over nothing", "SourceOverCompositing", halfRed, clear, halfRed},
        {"atop opaque", "SourceAtopCompositing", halfRed, blue, {0.5f, 0, 0.5f, 1}},
        {"atop translucent keeps its alpha", "SourceAtopCompositing", halfRed, quarterGreen, {0.125f, 0.125f, 0, 0.25f}},
        {"atop nothing shows nothing", "SourceAtopCompositing", halfRed, clear, clear},
    };
    for (const auto &c : cases) {
        const ImageBuffer s = solidImage(QRect(0, 0, 1, 1), c.source);
        const ImageBuffer d = solidImage(QRect(0, 0, 1, 1), c.background);
        const FilterResult r = runFilter(c.filter, {{ImageFilter::inputImageKey, &s}, {ImageFilter::backgroundImageKey, &d}});
        ASSERT_TRUE(r.ok()) << c.what;
        expectPixelNear(r.image.pixel(0, 0), c.expected, 1e-6f, c.what);
    }
}

TEST(Compositing, Extents)
{
    const ImageBuffer small = solidImage(QRect(5, 5, 2, 2), {1, 1, 1, 1});
    const ImageBuffer large = solidImage(QRect(0, 0, 4, 4), {0, 0, 1, 1});
    const ImageInputs inputs = {{ImageFilter::inputImageKey, &small}, {ImageFilter::backgroundImageKey, &large}};
    const FilterResult over = runFilter("SourceOverCompositing", inputs);
    ASSERT_TRUE(over.ok());
    // The squares do not touch: one covers 0 to 3, the other 5 to 6 on both axes. The result is
    // the box around both, so it has pixels such as (5, 1) that neither covers and that must be
    // clear.
    EXPECT_EQ(over.image.extent(), QRect(0, 0, 7, 7));
    expectPixelNear(over.image.pixel(6, 6), {1, 1, 1, 1}, 0, "source alone");
    expectPixelNear(over.image.pixel(5, 1), {0, 0, 0, 0}, 0, "neither");
    const FilterResult atop = runFilter("SourceAtopCompositing", inputs);
    ASSERT_TRUE(atop.ok());
    // Atop shows nothing where the background is absent, so the extent stays the background's even
    // with the source wholly outside it.
    EXPECT_EQ(atop.image.extent(), large.extent());
    // A missing background is an error, not a transparent one.
    EXPECT_FALSE(runFilter("SourceOverCompositing", {{ImageFilter::inputImageKey, &small}}).ok());
}

TEST(BlendWithMask, MixesByTheMaskBrightness)
{
    const ImageBuffer image = solidImage(QRect(0, 0, 3, 1), {1, 0, 0, 1});
    // With a clear background the result's red and alpha are simply the mask's weight.
    const ImageBuffer background = solidImage(QRect(0, 0, 3, 1), {0, 0, 0, 0});
    ImageBuffer mask = ImageBuffer::create(QRect(0, 0, 2, 1));  // the third pixel lies outside the mask
    mask.setPixel(0, 0, {1, 1, 1, 1});
    // Opaque like the white pixel, so a filter that read the mask's alpha instead of its
    // brightness would give 1 here, not 0.25.
    mask.setPixel(1, 0, {0.25f, 0.25f, 0.25f, 1});
    const FilterResult r = runFilter("BlendWithMask", {{ImageFilter::inputImageKey, &image},
                                                       {ImageFilter::backgroundImageKey, &background},
                                                       {ImageFilter::maskImageKey, &mask}});
    ASSERT_TRUE(r.ok());
    expectPixelNear(r.image.pixel(0, 0), {1, 0, 0, 1}, 1e-5f, "white mask");
    expectPixelNear(r.image.pixel(1, 0), {0.25f, 0, 0, 0.25f}, 1e-5f, "grey mask");
    // Beyond its extent the mask counts as black, which leaves the background.
    expectPixelNear(r.image.pixel(2, 0), {0, 0, 0, 0}, 0, "outside the mask");
}
