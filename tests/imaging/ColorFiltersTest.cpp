// The colour filters at chosen pixels against values worked out by hand.
#include "ImagingTestSupport.h"

#include <QColor>
#include <cmath>

namespace {

// Runs filters by name on small images built in memory and checks the pixels, or the error, that
// come back. Most tests walk a table with one row per case, and the row's text or filter name is
// printed on failure to tell which row broke. Colour arithmetic is checked on a single pixel; the
// neutral settings use a patterned image and also take in blur, sharpening, scaling, transform and
// crop.
struct ColorCase
{
    const char *what;
    QString filter;
    QVariantMap params;
    RgbaPixel input;  // premultiplied
    // Premultiplied as well, since it is compared directly with the output: straight 0.75 at alpha
    // 0.5 is stored as 0.375.
    RgbaPixel expected;
};

}  // namespace

TEST(ColorFilters, ChosenPixels)
{
    // Blue is 0, so its term is left out: 0.2126 + 0.3576 = 0.5702.
    const float luma = 0.2126f * 1.0f + 0.7152f * 0.5f;  // of straight (1, 0.5, 0)
    // Several rows work on straight colour, so alpha must be divided out first and multiplied back
    // after. Brightness 0.25 takes straight blue from 0.9 to 1.15, which clamps to 1. Contrast 2
    // takes 0.6 to 0.5 + 2 × 0.1 = 0.7.
    const ColorCase cases[] = {
        {"exposure +1 doubles", "ExposureAdjust", {{"inputEV", 1.0}}, {0.2f, 0.1f, 0.05f, 0.5f}, {0.4f, 0.2f, 0.1f, 0.5f}},
        {"exposure -2 quarters", "ExposureAdjust", {{"inputEV", -2}}, {0.8f, 0.4f, 0.0f, 1.0f}, {0.2f, 0.1f, 0.0f, 1.0f}},
        {"saturation 0 gives luma", "ColorControls", {{"inputSaturation", 0.0}}, premultiplied(1, 0.5f, 0, 0.5f),
         premultiplied(luma, luma, luma, 0.5f)},
        {"saturation 2 doubles the distance from luma", "ColorControls", {{"inputSaturation", 2.0}},
         premultiplied(0.5f, 0.4f, 0.3f, 1), {0.58596f, 0.38596f, 0.18596f, 1}},  // luma 0.41404
        {"brightness is added to straight colour", "ColorControls", {{"inputBrightness", 0.25}},
         premultiplied(0.5f, 0.1f, 0.9f, 0.5f), premultiplied(0.75f, 0.35f, 1.0f, 0.5f)},
        {"contrast 2 about mid-grey", "ColorControls", {{"inputContrast", 2.0}}, premultiplied(0.6f, 0.4f, 0.5f, 1),
         premultiplied(0.7f, 0.3f, 0.5f, 1)},
        {"contrast keeps mid-grey", "ColorControls", {{"inputContrast", 4.0}}, premultiplied(0.5f, 0.5f, 0.5f, 0.8f),
         premultiplied(0.5f, 0.5f, 0.5f, 0.8f)},
        {"transparent stays transparent", "ColorControls", {{"inputBrightness", 1.0}}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"hue keeps grey", "HueAdjust", {{"inputAngle", 1.0}}, premultiplied(0.3f, 0.3f, 0.3f, 1), premultiplied(0.3f, 0.3f, 0.3f, 1)},
        {"hue full turn is neutral", "HueAdjust", {{"inputAngle", 2 * M_PI}}, premultiplied(0.7f, 0.2f, 0.4f, 0.5f),
         premultiplied(0.7f, 0.2f, 0.4f, 0.5f)},
        {"invert", "ColorInvert", {}, premultiplied(0.2f, 1.0f, 0.0f, 0.5f), premultiplied(0.8f, 0.0f, 1.0f, 0.5f)},
    };
    for (const ColorCase &c : cases) {
        const ImageBuffer input = solidImage(QRect(0, 0, 1, 1), c.input);
        const FilterResult r = runFilter(c.filter, input, c.params);
        // An ASSERT leaves the whole test, so rows after a failing one do not run; going on would
        // read a pixel of a failed result.
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.toStdString();
        expectPixelNear(r.image.pixel(0, 0), c.expected, 2e-3f, c.what);
    }
}

TEST(ColorFilters, HalfTurnOfHueSendsRedTowardCyanKeepingBrightness)
{
    // Mild enough that the turned colour stays inside [0, 1] and no clamp changes its brightness.
    const ImageBuffer red = solidImage(QRect(0, 0, 1, 1), {0.5f, 0.3f, 0.3f, 1});
    const FilterResult r = runFilter("HueAdjust", red, {{"inputAngle", M_PI}});
    ASSERT_TRUE(r.ok());
    const RgbaPixel p = r.image.pixel(0, 0);
    EXPECT_LT(p.r, p.g);
    EXPECT_LT(p.r, p.b);
    // Green and blue start equal but need not stay exactly so; the tolerance is a quarter of the
    // input's gap of 0.2 between red and the others.
    EXPECT_NEAR(p.g, p.b, 0.05f);
    // These are not the luma weights of the saturation cases above: the hue turn is held to this
    // weighting. The input gives 0.1495 + 0.1761 + 0.0342 = 0.3598.
    const auto y = [](const RgbaPixel &q) { return 0.299f * q.r + 0.587f * q.g + 0.114f * q.b; };
    EXPECT_NEAR(y(p), y(red.pixel(0, 0)), 1e-3f);
}

TEST(ColorFilters, NeutralParametersLeaveTheImageAsItWas)
{
    const ImageBuffer input = patternImage(9, 7);
    // Rows with empty parameters pin the defaults as neutral, so changing such a default breaks
    // this test. Unsharp mask sets only the intensity to 0, which must cancel the blur whatever
    // the default radius.
    const struct
    {
        QString filter;
        QVariantMap params;
    } cases[] = {
        {"ColorControls", {}},
        {"ColorControls", {{"inputSaturation", 1}, {"inputBrightness", 0}, {"inputContrast", 1}}},
        {"HueAdjust", {}},
        {"ExposureAdjust", {{"inputEV", 0}}},
        {"GaussianBlur", {{"inputRadius", 0}}},
        {"UnsharpMask", {{"inputIntensity", 0}}},
        {"LanczosScaleTransform", {}},
        {"AffineTransform", {}},
        {"Crop", {}},
    };
    for (const auto &c : cases) {
        const FilterResult r = runFilter(c.filter, input, c.params);
        ASSERT_TRUE(r.ok()) << c.filter.toStdString() << ": " << r.error.toStdString();
        expectSameImage(r.image, input, 1e-6f, qPrintable(c.filter));
    }
}

TEST(ColorFilters, RefusesBadParametersAndMissingImages)
{
    const ImageBuffer input = patternImage(4, 4);
    // One bad value per row: text for a number, NaN, infinity, a number for a colour. NaN compares
    // false with everything, so a check like v < min || v > max would let it through.
    const struct
    {
        QString filter;
        QVariantMap params;
    } cases[] = {
        {"ExposureAdjust", {{"inputEV", "bright"}}},
        {"ExposureAdjust", {{"inputEV", std::nan("")}}},
        {"ColorControls", {{"inputContrast", std::numeric_limits<double>::infinity()}}},
        {"ConstantColorGenerator", {{"inputColor", 3}}},
    };
    for (const auto &c : cases) {
        const FilterResult r = runFilter(c.filter, input, c.params);
        EXPECT_FALSE(r.ok()) << c.filter.toStdString();
        // A refused call leaves no partial image and says why.
        EXPECT_TRUE(r.image.isNull());
        EXPECT_FALSE(r.error.isEmpty());
    }
    const FilterResult missing = runFilter("HueAdjust", ImageInputs{}, {});
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains("inputImage"));
    // An unknown name gives a null pointer, so callers must test the result before using it.
    EXPECT_EQ(ImageFilter::create("NoSuchFilter"), nullptr);
}
