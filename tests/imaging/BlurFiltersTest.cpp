// Gaussian blur and unsharp mask: what must hold whatever the exact kernel.
#include "ImagingKernels.h"
#include "ImagingTestSupport.h"

namespace {

double totalAlpha(const ImageBuffer &image)
{
    double sum = 0;
    for (int r = 0; r < image.height(); ++r)
        for (int x = 0; x < image.width(); ++x)
            sum += image.row(r)[4 * x + 3];
    return sum;
}

}  // namespace

TEST(GaussianBlur, GrowsByThreeSigmaKeepsTotalAlphaAndFlatInterior)
{
    const RgbaPixel colour = premultiplied(0.8f, 0.4f, 0.2f, 0.5f);
    const ImageBuffer flat = solidImage(QRect(10, -5, 40, 30), colour);
    const FilterResult r = runFilter("GaussianBlur", flat, {{"inputRadius", 2.0}});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.image.extent(), QRect(4, -11, 52, 42));
    EXPECT_NEAR(totalAlpha(r.image), totalAlpha(flat), 1e-3 * totalAlpha(flat));
    // More than 3 sigma from every edge the image is unchanged.
    for (const QPoint p : {QPoint(17, 2), QPoint(30, 10), QPoint(42, 17)})
        expectPixelNear(r.image.pixel(p.x(), p.y()), colour, 1e-4f, "interior");
    // The first pixel inside the edge keeps the share of the Gaussian that lies inside, Φ(0.5 / σ).
    EXPECT_NEAR(r.image.pixel(10, 10).a, 0.5f * 0.5987f, 3e-3f);
    // The outermost ring holds only the 3-sigma tail.
    EXPECT_GT(r.image.pixel(4, 10).a, 0.0f);
    EXPECT_LT(r.image.pixel(4, 10).a, 2e-3f);
}

TEST(GaussianBlur, SpreadsAPointSymmetricallyWithTheStandardDeviation)
{
    ImageBuffer dot = ImageBuffer::create(QRect(0, 0, 1, 1));
    dot.setPixel(0, 0, {1, 1, 1, 1});
    const double sigma = 3.0;
    const FilterResult r = runFilter("GaussianBlur", dot, {{"inputRadius", sigma}});
    ASSERT_TRUE(r.ok());
    EXPECT_NEAR(totalAlpha(r.image), 1.0, 1e-4);
    // Variance along x of the spread point is sigma² (a kernel of the wrong width shows here).
    double variance = 0;
    for (int x = -9; x <= 9; ++x)
        for (int y = -9; y <= 9; ++y)
            variance += double(x) * x * r.image.pixel(x, y).a;
    EXPECT_NEAR(variance, sigma * sigma, 0.3);
    EXPECT_FLOAT_EQ(r.image.pixel(2, 1).a, r.image.pixel(-2, -1).a);
    EXPECT_FLOAT_EQ(r.image.pixel(2, 1).a, r.image.pixel(1, 2).a);
}

TEST(GaussianBlur, RefusesAnAbsurdRadiusAndAnOutputTooLarge)
{
    const ImageBuffer input = patternImage(4, 4);
    EXPECT_FALSE(runFilter("GaussianBlur", input, {{"inputRadius", 1e12}}).ok());
    // Within the radius limit, but the grown extent would be far too many pixels.
    const FilterResult r = runFilter("GaussianBlur", input, {{"inputRadius", 4900.0}});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("exceeds")) << r.error.toStdString();
}

TEST(UnsharpMask, AddsIntensityTimesTheDifferenceFromTheBlur)
{
    // A step from 0.2 to 0.8: the mask pushes each side away from the other, and leaves flat parts.
    ImageBuffer step = ImageBuffer::create(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const float v = x < 20 ? 0.2f : 0.8f;
            step.setPixel(x, y, {v, v, v, 1});
        }
    const double radius = 2.0, intensity = 1.5;
    const FilterResult sharp = runFilter("UnsharpMask", step, {{"inputRadius", radius}, {"inputIntensity", intensity}});
    const FilterResult blur = runFilter("GaussianBlur", step, {{"inputRadius", radius}});
    ASSERT_TRUE(sharp.ok() && blur.ok());
    EXPECT_EQ(sharp.image.extent(), step.extent());
    // Far from the picture's border the two blurs agree.
    for (int x : {10, 18, 19, 20, 21, 30}) {
        const float o = step.pixel(x, 20).r;
        const float expected = o + float(intensity) * (o - blur.image.pixel(x, 20).r);
        EXPECT_NEAR(sharp.image.pixel(x, 20).r, expected, 1e-5f) << "x " << x;
    }
    EXPECT_LT(sharp.image.pixel(19, 20).r, 0.2f);
    EXPECT_GT(sharp.image.pixel(20, 20).r, 0.8f);
    // Flat parts stay flat right up to the picture's border: no halo where the picture ends.
    for (const QPoint p : {QPoint(5, 2), QPoint(0, 0), QPoint(39, 39), QPoint(5, 39)})
        EXPECT_NEAR(sharp.image.pixel(p.x(), p.y()).r, step.pixel(p.x(), p.y()).r, 1e-5f) << p.x() << ", " << p.y();
}

// The Gaussian's taps out to five standard deviations, where what is left is below single precision.
std::vector<float> wideGaussian(double sigma)
{
    const int half = int(std::ceil(5 * sigma));
    std::vector<double> w;
    double sum = 0;
    for (int i = -half; i <= half; ++i) {
        w.push_back(std::exp(-double(i) * i / (2 * sigma * sigma)));
        sum += w.back();
    }
    std::vector<float> kernel;
    for (const double v : w)
        kernel.push_back(float(v / sum));
    return kernel;
}

// Above the exact kernel's range the blur is recursive; it must stay close to the Gaussian for
// transparent edges and for the unsharp mask's extended ones, whether the area is the whole grown
// extent, the source alone or a band of rows out of its middle.
TEST(GaussianBlur, RecursiveBlurStaysCloseToTheGaussian)
{
    const ImageBuffer input = patternImage(61, 47);
    enum Area { Grown, Source, Band };
    struct BandCase
    {
        double sigma;
        EdgeMode edges;
        Area area;
    };
    const double above = recursiveBlurSigma + 1;
    for (const BandCase c : {BandCase{above, EdgeMode::Transparent, Grown}, BandCase{above + 5, EdgeMode::Transparent, Grown},
                             BandCase{above, EdgeMode::Extend, Source}, BandCase{above + 10, EdgeMode::Transparent, Source},
                             BandCase{above + 10, EdgeMode::Extend, Source}, BandCase{above, EdgeMode::Transparent, Band},
                             BandCase{above, EdgeMode::Extend, Band}, BandCase{above + 5, EdgeMode::Extend, Band}}) {
        const int r = gaussianHalfWidth(c.sigma);
        // A band: rows cut out of the middle of the source (and columns beyond its edges).
        const QRect area = c.area == Grown    ? input.extent().adjusted(-r, -r, r, r)
                           : c.area == Source ? input.extent()
                                              : QRect(-5, 15, 71, 12);
        const ImageBuffer fast = gaussianBlur(input, c.sigma, area, nullptr, c.edges);
        const ImageBuffer wide = separableConvolve(input, wideGaussian(c.sigma), area, nullptr, c.edges);
        expectSameImage(fast, wide, 1e-3f, "recursive against the Gaussian");
    }
}

// The exact kernel summed plainly, tap by tap in double precision, over a picture wide enough that
// the blur splits it into several narrow tiles of columns: every tile's seam must add the same taps as
// anywhere else, for the plain blur (transparent edges) and for the unsharp mask (extended edges).
TEST(GaussianBlur, NarrowTilesSumTheKernelAcrossTheirSeams)
{
    const ImageBuffer input = patternImage(300, 40);
    const QRect src = input.extent();
    const double sigma = 9.0;
    const std::vector<float> kernel = gaussianKernel(sigma);
    const int half = int(kernel.size() / 2);
    const auto at = [&](int x, int y, bool extend, int c) -> double {
        if (extend) {
            x = std::clamp(x, src.left(), src.right());
            y = std::clamp(y, src.top(), src.bottom());
        } else if (!src.contains(x, y)) {
            return 0.0;
        }
        const RgbaPixel p = input.pixel(x, y);
        return c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a;
    };
    // Horizontal then vertical, as the blur runs, so that the edges are treated alike.
    const auto blurred = [&](int x, int y, bool extend, int c) {
        double sum = 0;
        for (int v = -half; v <= half; ++v) {
            double row = 0;
            if (extend || (y + v >= src.top() && y + v <= src.bottom()))
                for (int u = -half; u <= half; ++u)
                    row += double(kernel[std::size_t(u + half)]) * at(x + u, y + v, extend, c);
            sum += double(kernel[std::size_t(v + half)]) * row;
        }
        return sum;
    };
    const QRect grown = src.adjusted(-half, -half, half, half);
    const ImageBuffer blur = gaussianBlur(input, sigma, grown, nullptr, EdgeMode::Transparent);
    const float intensity = 0.7f;
    const ImageBuffer sharp = unsharpMask(input, sigma, intensity, src, nullptr);
    ASSERT_FALSE(blur.isNull());
    ASSERT_FALSE(sharp.isNull());
    // Every column across the picture (the seams lie somewhere among them) on rows inside and at the edge.
    for (int y : {src.top() - 3, src.top() + 20, src.bottom()}) {
        for (int x = grown.left(); x <= grown.right(); ++x) {
            const RgbaPixel b = blur.pixel(x, y);
            const float got[4] = {b.r, b.g, b.b, b.a};
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR(got[c], blurred(x, y, false, c), 2e-5) << "blur at " << x << ", " << y;
            if (!src.contains(x, y))
                continue;
            const RgbaPixel s = sharp.pixel(x, y);
            const float sharpened[4] = {s.r, s.g, s.b, s.a};
            for (int c = 0; c < 4; ++c) {
                const double o = at(x, y, false, c);
                ASSERT_NEAR(sharpened[c], o + intensity * (o - blurred(x, y, true, c)), 4e-5) << "unsharp at " << x << ", " << y;
            }
        }
    }
}

// The on-screen blur at half resolution against the exact blur: within a hundredth of a level for wide
// blurs, over the grown extent and over a band whose edges fall on odd pixels of a picture that does
// not start at the origin; up to the threshold it is the exact blur itself.
TEST(GaussianBlur, PreviewAtHalfResolutionStaysCloseToTheExactBlur)
{
    ImageBuffer input = patternImage(83, 61);
    input.setOrigin(-7, 3);
    // A hard edge as well: the left half opaque white.
    for (int y = 3; y < 64; ++y)
        for (int x = -7; x < 30; ++x)
            input.setPixel(x, y, {1, 1, 1, 1});
    const struct Case {
        double sigma;
        QRect area;
    } cases[] = {
        {previewBlurSigma + 1, input.extent().adjusted(-21, -21, 21, 21)},
        {13, QRect(-20, 16, 97, 13)},
        {13, input.extent().adjusted(-39, -39, 39, 39)},
        {30, QRect(-3, 21, 65, 9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "sigma " << c.sigma);
        expectSameImage(previewGaussianBlur(input, c.sigma, c.area, nullptr), exactGaussianBlur(input, c.sigma, c.area, nullptr),
                        1e-2f, "half resolution against the exact blur");
    }
    const QRect area = input.extent().adjusted(-18, -18, 18, 18);
    expectSameImage(previewGaussianBlur(input, previewBlurSigma, area, nullptr),
                    gaussianBlur(input, previewBlurSigma, area, nullptr), 0.0f, "at the threshold");
}

// A bloom drawn on screen in bands: each band, from only the pixels its region of interest asks for,
// gives what the whole picture gives there, whatever the parity of the band's first row.
TEST(GaussianBlur, PreviewBloomInBandsGivesWhatTheWholePictureGives)
{
    const ImageBuffer input = patternImage(70, 64);
    const QVariantMap params = {{"inputRadius", 11.0}, {"inputIntensity", 0.8}, {"previewOnScreen", true}};
    const FilterResult whole = runFilter("Bloom", input, params);
    ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
    auto bloom = ImageFilter::create("Bloom");
    ASSERT_TRUE(bloom);
    for (const QRect band : {QRect(-10, 7, 90, 15), QRect(-10, 22, 90, 16), QRect(3, -9, 41, 4)}) {
        SCOPED_TRACE(testing::Message() << "band from row " << band.y());
        QVariantMap complete = bloom->defaults();
        for (auto it = params.begin(); it != params.end(); ++it)
            complete[it.key()] = it.value();
        const QRect roi = bloom->regionOfInterest(ImageFilter::inputImageKey, band, complete) & input.extent();
        ImageBuffer part = ImageBuffer::create(roi);
        for (int y = roi.y(); y < roi.y() + roi.height(); ++y)
            for (int x = roi.x(); x < roi.x() + roi.width(); ++x)
                part.setPixel(x, y, input.pixel(x, y));
        const FilterResult r = runFilter("Bloom", {{ImageFilter::inputImageKey, &part}}, params, band);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        ImageBuffer expected = ImageBuffer::create(band);
        for (int y = band.y(); y < band.y() + band.height(); ++y)
            for (int x = band.x(); x < band.x() + band.width(); ++x)
                expected.setPixel(x, y, whole.image.pixel(x, y));
        expectSameImage(r.image, expected, 1e-6f, "band against the whole picture");
    }
}
