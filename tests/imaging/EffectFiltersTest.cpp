// The effect filters: colour maps on chosen pixels, distortions read back through a ramp (whose red
// and green give the point of the input that was sampled), and for the rest a constant, an impulse or
// a step with what the documented filter does to it.
#include "ImagingKernels.h"
#include "ImagingTestSupport.h"

#include <QColor>
#include <QImage>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int RampSide = 200;

// Red = x / side and green = y / side at the pixel centres, so a bilinear sample at (sx, sy) inside the
// image reads back (sx / side, sy / side).
ImageBuffer ramp()
{
    ImageBuffer image = ImageBuffer::create(RampSide, RampSide);
    for (int y = 0; y < RampSide; ++y)
        for (int x = 0; x < RampSide; ++x)
            image.setPixel(x, y, {(x + 0.5f) / RampSide, (y + 0.5f) / RampSide, 0, 1});
    return image;
}

// The input point a ramp pixel was sampled from (to within a pixel at the edges, where the sample
// mixes in the transparent outside: hence the straight colour).
QPointF sampledPoint(const ImageBuffer &image, int x, int y)
{
    const RgbaPixel p = image.pixel(x, y);
    return p.a > 0 ? QPointF(p.r / p.a * RampSide, p.g / p.a * RampSide) : QPointF(-1e6, -1e6);
}

QRect rampExtent()
{
    return QRect(0, 0, RampSide, RampSide);
}

double totalAlpha(const ImageBuffer &image)
{
    double sum = 0;
    for (std::size_t i = 3; i < image.sampleCount(); i += 4)
        sum += image.data()[i];
    return sum;
}

}  // namespace

TEST(ColorEffects, ChosenPixels)
{
    const struct
    {
        const char *what;
        QString filter;
        QVariantMap params;
        RgbaPixel input, expected;
    } cases[] = {
        // The sepia matrix's rows sum to 1.351, 1.203 and 0.937.
        {"sepia of grey", "SepiaTone", {}, {0.5f, 0.5f, 0.5f, 1}, {0.6755f, 0.6015f, 0.4685f, 1}},
        {"sepia of half-covered grey", "SepiaTone", {}, {0.25f, 0.25f, 0.25f, 0.5f}, {0.33775f, 0.30075f, 0.23425f, 0.5f}},
        {"half sepia of white clamps", "SepiaTone", {{"inputIntensity", 0.5}}, {1, 1, 1, 1}, {1, 1, 0.9685f, 1}},
        {"no sepia", "SepiaTone", {{"inputIntensity", 0}}, {0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}},
        {"two levels", "ColorPosterize", {{"inputLevels", 2}}, {0.3f, 0.6f, 0.2f, 1}, {0, 1, 0, 1}},
        {"five levels", "ColorPosterize", {{"inputLevels", 5}}, {0.3f, 0.6f, 0.9f, 1}, {0.25f, 0.5f, 1, 1}},
        {"five levels of straight colour", "ColorPosterize", {{"inputLevels", 5}}, {0.15f, 0.3f, 0.45f, 0.5f},
         {0.125f, 0.25f, 0.5f, 0.5f}},
        {"white point to orange", "WhitePointAdjust", {{"inputColor", QColor::fromRgbF(1, 0.5f, 0.25f)}}, {1, 1, 1, 1},
         {1, 0.5f, 0.25f, 1}},
        {"white point default", "WhitePointAdjust", {}, {0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}},
    };
    for (const auto &c : cases) {
        const ImageBuffer input = solidImage(QRect(3, 4, 2, 2), c.input);
        const FilterResult r = runFilter(c.filter, input, c.params);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.toStdString();
        EXPECT_EQ(r.image.extent(), input.extent()) << c.what;
        expectPixelNear(r.image.pixel(4, 5), c.expected, 1e-5f, c.what);
    }
}

TEST(ColorEffects, HueByAFullTurnAndDefaultColourControlsAreIdentity)
{
    const ImageBuffer input = patternImage(9, 7);
    for (const auto &[filter, params] : std::initializer_list<std::pair<QString, QVariantMap>>{
             {"HueAdjust", {{"inputAngle", 2 * M_PI}}}, {"HueAdjust", {{"inputAngle", -4 * M_PI}}}, {"ColorControls", {}}}) {
        const FilterResult r = runFilter(filter, input, params);
        ASSERT_TRUE(r.ok());
        expectSameImage(r.image, input, 2e-5f, qPrintable(filter));
    }
}

// Each distortion with its centre on a pixel centre, read at chosen pixels: where the point samples
// the input, by the documented geometry worked by hand.
TEST(Distortions, SampleWhereTheirGeometrySays)
{
    const ImageBuffer input = ramp();
    const QPointF c(100.5, 100.5);
    const double r8 = 40 / std::sqrt(2.0);  // (40, 0) turned by 45 degrees
    const struct
    {
        const char *what;
        QString filter;
        QVariantMap params;
        QPoint pixel;       // whose centre is c + an offset
        QPointF expected;   // the input point sampled
    } cases[] = {
        // Bump: k = 1 − scale (1 − t²) at t = d / radius; t = 0.5, scale 0.5 gives 0.625.
        {"bump halfway", "BumpDistortion", {{"inputCenter", c}, {"inputRadius", 80}, {"inputScale", 0.5}}, {140, 100}, {125.5, 100.5}},
        {"bump outside", "BumpDistortion", {{"inputCenter", c}, {"inputRadius", 30}, {"inputScale", 0.5}}, {140, 100}, {140.5, 100.5}},
        // Pinch of scale 1: source distance radius × √(d / radius) = 80 × √0.25 = 40 for d = 20.
        {"pinch", "PinchDistortion", {{"inputCenter", c}, {"inputRadius", 80}, {"inputScale", 1}}, {120, 100}, {140.5, 100.5}},
        {"pinch of scale 0", "PinchDistortion", {{"inputCenter", c}, {"inputRadius", 80}, {"inputScale", 0}}, {120, 100}, {120.5, 100.5}},
        // Twirl: turned back by angle × (1 − 0.5)² = π/4 at half the radius.
        {"twirl", "TwirlDistortion", {{"inputCenter", c}, {"inputRadius", 80}, {"inputAngle", M_PI}}, {140, 100}, {100.5 + r8, 100.5 - r8}},
        {"twirl outside", "TwirlDistortion", {{"inputCenter", c}, {"inputRadius", 30}, {"inputAngle", M_PI}}, {140, 100}, {140.5, 100.5}},
        // Vortex: the same turn with its angle in degrees.
        {"vortex", "VortexDistortion", {{"inputCenter", c}, {"inputRadius", 80}, {"inputAngle", 180}}, {140, 100}, {100.5 + r8, 100.5 - r8}},
        // Hole: √(50² − 30²) = 40.
        {"hole", "HoleDistortion", {{"inputCenter", c}, {"inputRadius", 30}}, {150, 100}, {140.5, 100.5}},
        // Circle splash: beyond the circle the circle's own point.
        {"splash outside", "CircleSplashDistortion", {{"inputCenter", c}, {"inputRadius", 30}}, {100, 150}, {100.5, 130.5}},
        {"splash inside", "CircleSplashDistortion", {{"inputCenter", c}, {"inputRadius", 30}}, {120, 100}, {120.5, 100.5}},
        // Op tile of scale 1 puts every tile's image back where it was; of scale 2 halves the offset
        // from the tile's middle (tiles of 20 from the centre: middle at c + (10, 10)).
        {"op tile scale 1", "OpTile", {{"inputCenter", c}, {"inputScale", 1}, {"inputWidth", 20}}, {147, 63}, {147.5, 63.5}},
        {"op tile scale 2", "OpTile", {{"inputCenter", c}, {"inputScale", 2}, {"inputWidth", 20}}, {118, 102}, {114.5, 106.5}},
        // Kaleidoscope of one reflection mirrors the lower half onto the upper.
        {"kaleidoscope upper", "Kaleidoscope", {{"inputCenter", c}, {"inputCount", 1}}, {130, 120}, {130.5, 120.5}},
        {"kaleidoscope lower", "Kaleidoscope", {{"inputCenter", c}, {"inputCount", 1}}, {130, 80}, {130.5, 120.5}},
        // Triangle tile of side 60: inside the base triangle nothing moves; below the base it mirrors.
        {"triangle inside", "TriangleTile", {{"inputCenter", c}, {"inputWidth", 60}}, {130, 110}, {130.5, 110.5}},
        {"triangle mirrored", "TriangleTile", {{"inputCenter", c}, {"inputWidth", 60}}, {130, 90}, {130.5, 110.5}},
        // Pixellate: squares of 10 from the origin take their middle's colour.
        {"pixellate", "Pixellate", {{"inputCenter", QPointF(0, 0)}, {"inputScale", 10}}, {13, 27}, {15.5, 25.5}},
        // Affine clamp: beyond the left edge the edge pixel's centre.
        {"clamp inside", "AffineClamp", {}, {37, 58}, {37.5, 58.5}},
        {"clamp beyond", "AffineClamp", {}, {-50, 58}, {0.5, 58.5}},
        {"clamp moved", "AffineClamp", {{"inputTransform", QTransform::fromTranslate(10, 0)}}, {47, 58}, {37.5, 58.5}},
    };
    for (const auto &k : cases) {
        const QRect area(-60, -60, RampSide + 120, RampSide + 120);
        const FilterResult r = runFilter(k.filter, {{ImageFilter::inputImageKey, &input}}, k.params, area);
        ASSERT_TRUE(r.ok()) << k.what << ": " << r.error.toStdString();
        const QRect around(k.pixel.x(), k.pixel.y(), 1, 1);
        const FilterResult at = runFilter(k.filter, {{ImageFilter::inputImageKey, &input}}, k.params, around);
        ASSERT_TRUE(at.ok());
        const QPointF p = sampledPoint(at.image, k.pixel.x(), k.pixel.y());
        EXPECT_NEAR(p.x(), k.expected.x(), 1e-3) << k.what;
        EXPECT_NEAR(p.y(), k.expected.y(), 1e-3) << k.what;
        // The small area gives the same pixel as the large one.
        EXPECT_FLOAT_EQ(at.image.pixel(k.pixel.x(), k.pixel.y()).r, r.image.pixel(k.pixel.x(), k.pixel.y()).r) << k.what;
    }
}

// The twirl reads its turn from a table by distance and copies the pixels outside its circle: against
// the turn worked out with a sine and a cosine at every pixel, within a few thousandths of a level
// (a thousandth of a pixel of movement over the pattern's sharpest steps), and exact outside the
// circle. Circles inside, across the edge of and larger than the picture, areas beyond it, the
// vortex's many turns and a radius too large for a table.
TEST(Distortions, TwirlMatchesTheTurnWorkedOutAtEveryPixel)
{
    ImageBuffer input = patternImage(90, 70);
    input.setOrigin(-7, 4);
    const struct Case {
        const char *what;
        const char *filter;
        QPointF centre;
        double radius, angle;  // the angle in the filter's own unit
        QRect area;
    } cases[] = {
        {"inside", "TwirlDistortion", {40, 40}, 25, M_PI, QRect(-7, 4, 90, 70)},
        {"across the edge, area beyond", "TwirlDistortion", {-5, 60}, 40, -4 * M_PI, QRect(-30, -10, 140, 110)},
        {"larger than the picture", "TwirlDistortion", {30, 30}, 400, 2.5, QRect(-7, 4, 90, 70)},
        {"centre outside", "TwirlDistortion", {150, -40}, 120, 4 * M_PI, QRect(-7, 4, 90, 70)},
        {"vortex of many turns", "VortexDistortion", {35, 45}, 60, 5600, QRect(-7, 4, 90, 70)},
        {"radius too large for a table", "VortexDistortion", {35, 45}, 1e9, 5600, QRect(-7, 4, 90, 70)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        const FilterResult r = runFilter(k.filter, {{ImageFilter::inputImageKey, &input}},
                                         {{"inputCenter", k.centre}, {"inputRadius", k.radius}, {"inputAngle", k.angle}}, k.area);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        ASSERT_EQ(r.image.extent(), k.area);
        const double angle = QString(k.filter) == "VortexDistortion" ? k.angle * M_PI / 180 : k.angle;
        float inside = 0, outside = 0;
        for (int y = k.area.y(); y < k.area.y() + k.area.height(); ++y)
            for (int x = k.area.x(); x < k.area.x() + k.area.width(); ++x) {
                const double dx = x + 0.5 - k.centre.x(), dy = y + 0.5 - k.centre.y(), d2 = dx * dx + dy * dy;
                const bool in = d2 < k.radius * k.radius;
                const double f = 1 - std::sqrt(d2) / k.radius, turn = in ? -angle * f * f : 0.0;
                const RgbaPixel e = sampleBilinear(input, k.centre.x() + std::cos(turn) * dx - std::sin(turn) * dy,
                                                   k.centre.y() + std::sin(turn) * dx + std::cos(turn) * dy);
                const RgbaPixel p = r.image.pixel(x, y);
                const float d = std::max({std::abs(p.r - e.r), std::abs(p.g - e.g), std::abs(p.b - e.b), std::abs(p.a - e.a)});
                (in ? inside : outside) = std::max(in ? inside : outside, d);
            }
        EXPECT_LE(inside, 3e-3f);
        EXPECT_EQ(outside, 0.0f);
    }
}

TEST(Distortions, Extents)
{
    const ImageBuffer input = ramp();
    const QPointF c(100, 100);
    const struct
    {
        QString filter;
        QVariantMap params;
        std::optional<QRect> extent;
    } cases[] = {
        {"BumpDistortion", {{"inputCenter", c}}, rampExtent()},
        {"PinchDistortion", {{"inputCenter", c}}, rampExtent()},
        {"TwirlDistortion", {{"inputCenter", c}}, rampExtent()},
        {"VortexDistortion", {{"inputCenter", c}}, rampExtent()},
        {"HoleDistortion", {{"inputCenter", c}}, rampExtent()},
        {"CircleSplashDistortion", {{"inputCenter", c}}, std::nullopt},
        {"OpTile", {}, std::nullopt},
        {"Kaleidoscope", {}, std::nullopt},
        {"TriangleTile", {}, std::nullopt},
        {"AffineClamp", {}, std::nullopt},
        // The wrapped image reaches radius + height from the centre.
        {"CircularWrap", {{"inputCenter", c}, {"inputRadius", 50}}, QRect(-150, -150, 500, 500)},
        // Squares of 10 through (5, 5) cover the 200-pixel ramp from −5 to 205.
        {"Pixellate", {{"inputCenter", QPointF(5, 5)}, {"inputScale", 10}}, QRect(-5, -5, 210, 210)},
        {"Pixellate", {{"inputCenter", QPointF(0, 0)}, {"inputScale", 10}}, rampExtent()},
    };
    for (const auto &k : cases) {
        auto filter = ImageFilter::create(k.filter);
        ASSERT_TRUE(filter) << k.filter.toStdString();
        QVariantMap params = filter->defaults();
        for (auto it = k.params.begin(); it != k.params.end(); ++it)
            params[it.key()] = it.value();
        EXPECT_EQ(filter->outputExtent({{ImageFilter::inputImageKey, &input}}, params), k.extent) << k.filter.toStdString();
    }
}

TEST(Distortions, HoleAndWrapLeaveTheirCircleTransparent)
{
    const ImageBuffer input = solidImage(rampExtent(), {1, 1, 1, 1});
    const FilterResult hole = runFilter("HoleDistortion", input, {{"inputCenter", QPointF(100, 100)}, {"inputRadius", 30}});
    ASSERT_TRUE(hole.ok());
    EXPECT_EQ(hole.image.pixel(110, 110).a, 0.0f);
    EXPECT_EQ(hole.image.pixel(160, 100).a, 1.0f);
    // Circular wrap: the image's middle column stands straight above the centre, its bottom row on
    // the circle, its top row the image's height further out.
    const ImageBuffer band = ramp();
    const FilterResult wrap = runFilter("CircularWrap", band, {{"inputCenter", QPointF(100.5, 300.5)}, {"inputRadius", 50}});
    ASSERT_TRUE(wrap.ok()) << wrap.error.toStdString();
    EXPECT_EQ(wrap.image.pixel(100, 320).a, 0.0f);
    const QPointF p = sampledPoint(wrap.image, 100, 360);  // 60 above the centre: row 10
    EXPECT_NEAR(p.x(), 100.5, 1e-3);
    EXPECT_NEAR(p.y(), 10.0, 1e-3);
}

// The cell filters: a constant stays constant; each cell shows one colour of the input.
TEST(CellEffects, ConstantAndCells)
{
    const RgbaPixel grey = premultiplied(0.4f, 0.5f, 0.6f, 0.8f);
    const ImageBuffer flat = solidImage(rampExtent(), grey);
    for (const QString &filter : {QString("Crystallize"), QString("Pixellate")}) {
        const FilterResult r = runFilter(filter, flat, {{"inputCenter", QPointF(0, 0)}});
        ASSERT_TRUE(r.ok()) << filter.toStdString();
        for (const QPoint p : {QPoint(3, 3), QPoint(100, 57), QPoint(150, 190)})
            expectPixelNear(r.image.pixel(p.x(), p.y()), grey, 1e-6f, qPrintable(filter));
    }
    // Crystallize samples a cell point within the cells around the pixel.
    const ImageBuffer input = ramp();
    const FilterResult crystals = runFilter("Crystallize", input, {{"inputRadius", 10}, {"inputCenter", QPointF(0, 0)}});
    ASSERT_TRUE(crystals.ok());
    for (const QPoint p : {QPoint(30, 40), QPoint(111, 77), QPoint(150, 150)}) {
        const QPointF s = sampledPoint(crystals.image, p.x(), p.y());
        EXPECT_LT(std::hypot(s.x() - p.x(), s.y() - p.y()), 2 * 10 * std::sqrt(2.0)) << p.x();
    }
    // Pointillize of radius 5 from the origin: dots centred at (5, 5), (15, 5) …; a corner of a square
    // lies outside its dot.
    const FilterResult dots = runFilter("Pointillize", flat, {{"inputRadius", 5}, {"inputCenter", QPointF(0, 0)}});
    ASSERT_TRUE(dots.ok());
    expectPixelNear(dots.image.pixel(5, 5), grey, 1e-6f, "dot middle");
    expectPixelNear(dots.image.pixel(12, 4), grey, 1e-6f, "inside the next dot");
    expectPixelNear(dots.image.pixel(0, 0), {}, 0, "between dots");
    expectPixelNear(dots.image.pixel(9, 19), {}, 0, "between dots");
}

TEST(Halftones, BlackAndWhiteStayAndGreyAveragesItself)
{
    for (const QString &filter : {QString("DotScreen"), QString("CircularScreen")}) {
        for (const float v : {0.0f, 1.0f}) {
            const FilterResult r = runFilter(filter, solidImage(QRect(0, 0, 40, 40), {v, v, v, 1}));
            ASSERT_TRUE(r.ok());
            for (const QPoint p : {QPoint(0, 0), QPoint(3, 17), QPoint(39, 21)})
                expectPixelNear(r.image.pixel(p.x(), p.y()), {v, v, v, 1}, 1e-6f, qPrintable(filter));
        }
        // Mid grey: half the screen lies above it, so the mean over many periods is about a half.
        const FilterResult grey = runFilter(filter, solidImage(QRect(0, 0, 120, 120), {0.5f, 0.5f, 0.5f, 1}),
                                            {{"inputCenter", QPointF(60, 60)}, {"inputWidth", 8}});
        ASSERT_TRUE(grey.ok());
        double sum = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                sum += grey.image.pixel(x, y).r;
        EXPECT_NEAR(sum / (120 * 120), 0.5, 0.05) << filter.toStdString();
    }
    // Rings: on a ring (a whole number of widths from the centre) grey is dark; halfway between, light.
    const FilterResult rings = runFilter("CircularScreen", solidImage(QRect(0, 0, 100, 100), {0.5f, 0.5f, 0.5f, 1}),
                                         {{"inputCenter", QPointF(50.5, 50.5)}, {"inputWidth", 10}, {"inputSharpness", 0.9}});
    ASSERT_TRUE(rings.ok());
    EXPECT_LT(rings.image.pixel(70, 50).r, 0.05f);
    EXPECT_GT(rings.image.pixel(75, 50).r, 0.95f);
}

TEST(EdgeEffects, FlatGivesNothingAndAStepGivesItsSobelResponse)
{
    const ImageBuffer flat = solidImage(QRect(0, 0, 20, 20), {0.3f, 0.3f, 0.3f, 1});
    const FilterResult edges = runFilter("Edges", flat);
    ASSERT_TRUE(edges.ok());
    expectPixelNear(edges.image.pixel(10, 10), {0, 0, 0, 1}, 1e-6f, "flat edges");
    // A step from 0 to 1 between columns 9 and 10: the Sobel x response is 1 + 2 + 1 = 4 on both sides.
    ImageBuffer step = ImageBuffer::create(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            step.setPixel(x, y, x >= 10 ? RgbaPixel{1, 1, 1, 1} : RgbaPixel{0, 0, 0, 1});
    const FilterResult stepEdges = runFilter("Edges", step, {{"inputIntensity", 0.25}});
    ASSERT_TRUE(stepEdges.ok());
    EXPECT_NEAR(stepEdges.image.pixel(9, 10).r, 1.0f, 1e-6f);
    EXPECT_NEAR(stepEdges.image.pixel(10, 10).r, 1.0f, 1e-6f);
    EXPECT_NEAR(stepEdges.image.pixel(5, 10).r, 0.0f, 1e-6f);
    // Edge work: flat is all white; the dark side of the step is cut out.
    const FilterResult work = runFilter("EdgeWork", flat);
    ASSERT_TRUE(work.ok());
    EXPECT_EQ(work.image.extent(), QRect(-9, -9, 38, 38));
    expectPixelNear(work.image.pixel(10, 10), {1, 1, 1, 1}, 1e-5f, "flat edge work");
    const FilterResult workStep = runFilter("EdgeWork", step, {{"inputRadius", 2}});
    ASSERT_TRUE(workStep.ok());
    EXPECT_NEAR(workStep.image.pixel(9, 10).a, 0.0f, 1e-5f);
    EXPECT_NEAR(workStep.image.pixel(3, 10).a, 1.0f, 1e-5f);
    EXPECT_NEAR(workStep.image.pixel(16, 10).a, 1.0f, 1e-5f);
}

TEST(GlowEffects, ScreenAndMultiplyOfTheBlur)
{
    const ImageBuffer flat = solidImage(QRect(0, 0, 80, 80), {0.5f, 0.5f, 0.5f, 1});
    const FilterResult blur = runFilter("GaussianBlur", flat, {{"inputRadius", 3}});
    ASSERT_TRUE(blur.ok());
    const struct
    {
        const char *what;
        QString filter;
        double intensity;
        RgbaPixel interior;
    } cases[] = {
        // Screen: 0.5 + 0.5 × 0.5 − 0.5 × 0.5 × 0.5 = 0.625; alpha 1 + 0.5 − 0.5 = 1.
        {"bloom", "Bloom", 0.5, {0.625f, 0.625f, 0.625f, 1}},
        {"no bloom", "Bloom", 0, {0.5f, 0.5f, 0.5f, 1}},
        // Multiply: 0.5 × (1 − 0.5 + 0.5 × 0.5) = 0.375; alpha kept.
        {"gloom", "Gloom", 0.5, {0.375f, 0.375f, 0.375f, 1}},
        {"full gloom", "Gloom", 1, {0.25f, 0.25f, 0.25f, 1}},
    };
    for (const auto &c : cases) {
        const FilterResult r = runFilter(c.filter, flat, {{"inputRadius", 3}, {"inputIntensity", c.intensity}});
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(r.image.extent(), QRect(-9, -9, 98, 98)) << c.what;
        expectPixelNear(r.image.pixel(40, 40), c.interior, 1e-5f, c.what);
        // Beyond the picture, where the blur spreads over transparency: the screen leaves intensity ×
        // the blur, the multiply nothing; just inside the edge, the picture against its faded blur.
        for (const int x : {-2, 1}) {
            const RgbaPixel b = blur.image.pixel(x, 40);
            const float o = x < 0 ? 0.0f : 0.5f, oa = x < 0 ? 0.0f : 1.0f;
            const float i = float(c.intensity);
            const RgbaPixel expected = c.filter == "Bloom"
                ? RgbaPixel{o + i * b.r - o * i * b.r, o + i * b.g - o * i * b.g, o + i * b.b - o * i * b.b, oa + i * b.a - oa * i * b.a}
                : RgbaPixel{o * (1 - i + i * b.r), o * (1 - i + i * b.g), o * (1 - i + i * b.b), oa};
            expectPixelNear(r.image.pixel(x, 40), expected, 1e-5f, c.what);
        }
    }
}

TEST(NoiseReduction, SmoothsSmallChangesAndKeepsAFlatImage)
{
    ImageBuffer input = solidImage(QRect(0, 0, 9, 9), {0.5f, 0.5f, 0.5f, 1});
    const FilterResult flat = runFilter("NoiseReduction", input);
    ASSERT_TRUE(flat.ok());
    expectSameImage(flat.image, input, 1e-6f, "flat");
    // A bump of 0.01, below the noise level, is spread over its 3 × 3 neighbourhood: 0.5 + 0.01 / 9.
    input.setPixel(4, 4, {0.51f, 0.51f, 0.51f, 1});
    const FilterResult bump = runFilter("NoiseReduction", input);
    ASSERT_TRUE(bump.ok());
    EXPECT_NEAR(bump.image.pixel(4, 4).r, 0.5f + 0.01f / 9, 1e-6f);
    EXPECT_NEAR(bump.image.pixel(3, 4).r, 0.5f + 0.01f / 9, 1e-6f);
    EXPECT_NEAR(bump.image.pixel(1, 1).r, 0.5f, 1e-6f);
}

TEST(DirectionalBlurs, MotionSpreadsAnImpulseAlongItsDirectionAndKeepsTheSum)
{
    ImageBuffer dot = ImageBuffer::create(QRect(0, 0, 21, 21));
    dot.setPixel(10, 10, {1, 1, 1, 1});
    const struct
    {
        const char *what;
        double angle;
        QRect extent;
        QPoint step;
    } cases[] = {
        {"along x", 0, QRect(-5, 0, 31, 21), {1, 0}},
        {"along y", M_PI / 2, QRect(0, -5, 21, 31), {0, 1}},
    };
    for (const auto &c : cases) {
        const FilterResult r = runFilter("MotionBlur", dot, {{"inputRadius", 5}, {"inputAngle", c.angle}});
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(r.image.extent(), c.extent) << c.what;
        // 11 samples a pixel apart: each of the 11 pixels on the line gets a share of 1 / 11.
        for (int k = -5; k <= 5; ++k)
            EXPECT_NEAR(r.image.pixel(10 + k * c.step.x(), 10 + k * c.step.y()).a, 1.0f / 11, 1e-5f) << c.what << k;
        EXPECT_NEAR(r.image.pixel(10 + c.step.y(), 10 + c.step.x()).a, 0.0f, 1e-6f) << c.what;
        EXPECT_NEAR(totalAlpha(r.image), 1.0, 1e-5) << c.what;
    }
    // Zoom blur: a constant stays constant where every sample falls inside; the extent grows by the amount.
    const ImageBuffer flat = solidImage(QRect(0, 0, 60, 60), {0.2f, 0.4f, 0.6f, 1});
    const FilterResult zoom = runFilter("ZoomBlur", flat, {{"inputCenter", QPointF(30, 30)}, {"inputAmount", 10}});
    ASSERT_TRUE(zoom.ok());
    EXPECT_EQ(zoom.image.extent(), QRect(-10, -10, 80, 80));
    expectPixelNear(zoom.image.pixel(45, 20), {0.2f, 0.4f, 0.6f, 1}, 1e-5f, "zoom inside");
    // Just outside the edge, on the line toward the centre, part of the samples fall inside.
    EXPECT_GT(zoom.image.pixel(64, 30).a, 0.0f);
    EXPECT_LT(zoom.image.pixel(64, 30).a, 1.0f);
    // A zoom of 0 copies.
    const FilterResult none = runFilter("ZoomBlur", flat, {{"inputAmount", 0}});
    ASSERT_TRUE(none.ok());
    expectSameImage(none.image, flat, 1e-6f, "no zoom");
}

TEST(Generators, StarShineAndHaloNeedNoInputAndPeakWhereDocumented)
{
    const QRect area(0, 0, 300, 300);
    const FilterResult star = runFilter("StarShineGenerator", ImageInputs{},
                                        {{"inputCenter", QPointF(150.5, 150.5)}, {"inputColor", QColor::fromRgbF(1, 0.5f, 0.25f)},
                                         {"inputRadius", 10}, {"inputCrossAngle", 0}, {"inputCrossOpacity", 0}},
                                        area);
    ASSERT_TRUE(star.ok()) << star.error.toStdString();
    expectPixelNear(star.image.pixel(150, 150), {1, 0.5f, 0.25f, 1}, 1e-4f, "star centre");
    // Along a spike it is brighter than off it at the same distance, and far away it is dark.
    EXPECT_GT(star.image.pixel(230, 150).a, 10 * star.image.pixel(207, 207).a);
    EXPECT_LT(star.image.pixel(280, 280).a, 1e-3f);
    auto generator = ImageFilter::create("StarShineGenerator");
    EXPECT_EQ(generator->outputExtent({}, generator->defaults()), std::nullopt);
    EXPECT_FALSE(generator->apply({}).ok());  // no bounds and no area

    // With full overlap the three rings coincide: on the ring the halo has the colour, fully opaque.
    const FilterResult halo = runFilter("LenticularHaloGenerator", ImageInputs{},
                                        {{"inputCenter", QPointF(150.5, 150.5)}, {"inputHaloRadius", 70},
                                         {"inputHaloOverlap", 1}, {"inputStriationStrength", 0}},
                                        area);
    ASSERT_TRUE(halo.ok());
    expectPixelNear(halo.image.pixel(220, 150), {1, 0.9f, 0.8f, 1}, 1e-4f, "on the ring");
    // Half a width (43.5) from the ring the ring has fallen to e^−1.
    EXPECT_NEAR(halo.image.pixel(150, 150).g, 0.9f * std::exp(-std::pow(70 / 43.5, 2)), 1e-4f);
}

TEST(PerspectiveTransform, CornersOfTheInputAreIdentityAndTheExtentIsTheCornersBox)
{
    const ImageBuffer input = ramp();
    const FilterResult same = runFilter("PerspectiveTransform", input,
                                        {{"inputTopLeft", QPointF(0, 200)}, {"inputTopRight", QPointF(200, 200)},
                                         {"inputBottomRight", QPointF(200, 0)}, {"inputBottomLeft", QPointF(0, 0)}});
    ASSERT_TRUE(same.ok()) << same.error.toStdString();
    EXPECT_EQ(same.image.extent(), rampExtent());
    for (const QPoint p : {QPoint(10, 10), QPoint(100, 37), QPoint(180, 150)}) {
        const QPointF s = sampledPoint(same.image, p.x(), p.y());
        EXPECT_NEAR(s.x(), p.x() + 0.5, 1e-3);
        EXPECT_NEAR(s.y(), p.y() + 0.5, 1e-3);
    }
    // Twice the size, moved by (10, 20): the extent is the corners' box; a point samples half its offset.
    const FilterResult doubled = runFilter("PerspectiveTransform", input,
                                           {{"inputTopLeft", QPointF(10, 420)}, {"inputTopRight", QPointF(410, 420)},
                                            {"inputBottomRight", QPointF(410, 20)}, {"inputBottomLeft", QPointF(10, 20)}});
    ASSERT_TRUE(doubled.ok());
    EXPECT_EQ(doubled.image.extent(), QRect(10, 20, 400, 400));
    const QPointF s = sampledPoint(doubled.image, 209, 219);  // centre (209.5, 219.5)
    EXPECT_NEAR(s.x(), 99.75, 1e-3);
    EXPECT_NEAR(s.y(), 99.75, 1e-3);
    // A true perspective: the top edge narrower than the bottom. Next to each corner point the output
    // samples next to the input's corner.
    const FilterResult keystone = runFilter("PerspectiveTransform", input,
                                            {{"inputTopLeft", QPointF(50, 200)}, {"inputTopRight", QPointF(150, 200)},
                                             {"inputBottomRight", QPointF(200, 0)}, {"inputBottomLeft", QPointF(0, 0)}});
    ASSERT_TRUE(keystone.ok());
    const struct
    {
        QPoint pixel;
        QPointF inputCorner;
    } corners[] = {{{0, 0}, {0, 0}}, {{199, 0}, {200, 0}}, {{50, 199}, {0, 200}}, {{149, 199}, {200, 200}}};
    for (const auto &k : corners) {
        const QPointF s = sampledPoint(keystone.image, k.pixel.x(), k.pixel.y());
        EXPECT_LT(std::hypot(s.x() - k.inputCorner.x(), s.y() - k.inputCorner.y()), 3.0) << k.pixel.x() << ", " << k.pixel.y();
    }
    EXPECT_EQ(keystone.image.pixel(20, 190).a, 0.0f);  // outside the narrowed top
    // Three corners in a line are refused.
    EXPECT_FALSE(runFilter("PerspectiveTransform", input,
                           {{"inputTopLeft", QPointF(0, 0)}, {"inputTopRight", QPointF(100, 0)},
                            {"inputBottomRight", QPointF(200, 0)}, {"inputBottomLeft", QPointF(0, 0)}})
                     .ok());
}

TEST(ImageBuffer, BitmapOfAnAreaKeepsThePlaceOfTheExtent)
{
    ImageBuffer image = ImageBuffer::create(QRect(-2, 3, 2, 2));
    image.setPixel(-2, 4, {1, 0, 0, 1});  // top-left of the extent
    const QImage bitmap = image.toQImage(QRect(-3, 2, 4, 4));
    ASSERT_EQ(bitmap.size(), QSize(4, 4));
    // The area's top row is y = 5; the pixel at y = 4 is the second row, x = −2 the second column.
    EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(255, 0, 0, 255));
    EXPECT_EQ(bitmap.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(bitmap.pixelColor(3, 3).alpha(), 0);
}

TEST(ImageBuffer, CopiesAreIndependentAndPooledBlocksAreReused)
{
    ImageBuffer a = solidImage(QRect(0, 0, 3, 3), {1, 1, 1, 1});
    ImageBuffer b = a;
    b.setPixel(1, 1, {0, 0, 0, 0});
    EXPECT_EQ(a.pixel(1, 1).a, 1.0f);
    EXPECT_EQ(b.pixel(1, 1).a, 0.0f);
    // create() clears a block that came back from the pool.
    const float *block = a.data();
    a = ImageBuffer();
    const ImageBuffer c = ImageBuffer::create(QRect(0, 0, 3, 3));
    EXPECT_EQ(c.data(), block);
    EXPECT_EQ(c.pixel(1, 1).a, 0.0f);
}

// Band by band from an 8-bit picture gives the bytes the whole float image gives, for filters that
// read around each pixel (exact and recursive blur, unsharp mask), point filters and a distortion.
// The wide picture splits the exact blur, which reads the picture's bytes directly, into several
// tiles of columns; its format is read unpremultiplied and turned round.
TEST(BitmapFiltering, BandsGiveWhatTheWholeImageGives)
{
    const struct
    {
        QSize size;
        QImage::Format format;
    } pictures[] = {{{37, 90}, QImage::Format_RGBA8888}, {{1500, 23}, QImage::Format_ARGB32}};
    const struct
    {
        QString filter;
        QVariantMap params;
    } cases[] = {
        {"GaussianBlur", {{"inputRadius", 2.0}}},
        {"GaussianBlur", {{"inputRadius", 9.0}}},
        {"GaussianBlur", {{"inputRadius", recursiveBlurSigma + 2}}},
        {"UnsharpMask", {{"inputRadius", 2.5}, {"inputIntensity", 0.5}}},
        {"UnsharpMask", {{"inputRadius", recursiveBlurSigma + 1}, {"inputIntensity", 1.0}}},
        {"ColorControls", {{"inputSaturation", 1.4}, {"inputContrast", 1.2}}},
        {"HueAdjust", {{"inputAngle", 1.0}}},
        {"NoiseReduction", {{"inputNoiseLevel", 0.05}, {"inputSharpness", 0.8}}},
        {"TwirlDistortion", {{"inputCenter", QPointF(18, 45)}, {"inputRadius", 30}}},
        {"LanczosScaleTransform", {{"inputScale", 0.5}}},
    };
    for (const auto &p : pictures) {
        QImage picture(p.size, p.format);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, (y * 29) % 256,
                                                   255 - (x + y) % 97));
        const ImageBuffer whole = ImageBuffer::fromQImage(picture);
        for (const auto &c : cases) {
            auto filter = ImageFilter::create(c.filter);
            QString error;
            // Bands of 6 rows: many bands, each narrower than the blur's reach.
            const QImage banded = filter->applyToBitmap(picture, c.params, &error, 6 * picture.width());
            ASSERT_FALSE(banded.isNull()) << error.toStdString();
            const FilterResult direct = filter->apply({{ImageFilter::inputImageKey, &whole}}, c.params);
            ASSERT_TRUE(direct.ok());
            const QImage expected = direct.image.toQImage(intersectedExtent(direct.image.extent(), whole.extent()));
            ASSERT_EQ(banded.size(), expected.size());
            int worst = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int i = 0; i < 4 * expected.width(); ++i)
                    worst = std::max(worst,
                                     std::abs(int(banded.constScanLine(y)[i]) - int(expected.constScanLine(y)[i])));
            EXPECT_LE(worst, 1) << c.filter.toStdString() << " " << p.size.width() << " x " << p.size.height();
        }
    }
    auto blend = ImageFilter::create("SourceOverCompositing");
    EXPECT_TRUE(blend->applyToBitmap(QImage(8, 8, QImage::Format_RGBA8888), {}).isNull());
}

// Made band by band from the top while the picture comes in (as a JPEG is decoded): the bitmap is
// the one made at once; the filter reads no row before it has waited for it (the rows still to come
// hold noise until then), asks for more rows each time, and hands the bands over top down, each once,
// already as they end up. A wait that gives up fails the call.
TEST(BitmapFiltering, AsTheRowsArriveGivesTheSameBitmap)
{
    QImage picture(1500, 157, QImage::Format_RGBX8888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y) % 256, (y * 29) % 256));
    const struct
    {
        QString filter;
        QVariantMap params;
        bool oneBand = false;  // it reads the whole picture for every pixel
    } cases[] = {
        {"GaussianBlur", {{"inputRadius", 3.0}}},
        {"GaussianBlur", {{"inputRadius", recursiveBlurSigma + 2}}},
        {"UnsharpMask", {{"inputRadius", 2.5}, {"inputIntensity", 0.5}}},
        {"ColorControls", {{"inputSaturation", 1.4}, {"inputContrast", 1.2}}},
        {"LanczosScaleTransform", {{"inputScale", 0.25}}},
        {"LanczosScaleTransform", {{"inputScale", 0.5}, {"inputAspectRatio", 1.3}}},
        {"TwirlDistortion", {{"inputCenter", QPointF(700, 80)}, {"inputRadius", 60}}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        auto filter = ImageFilter::create(c.filter);
        const int bandPixels = 20 * picture.width();
        const QImage expected = filter->applyToBitmap(picture, c.params, nullptr, bandPixels);
        ASSERT_FALSE(expected.isNull());

        QImage arriving(picture.size(), picture.format());
        uchar *const bits = arriving.bits();  // written behind the filter's back, as a decoder does
        for (qsizetype i = 0; i < arriving.sizeInBytes(); ++i)
            bits[i] = uchar((i * 7919) >> 3);
        int arrived = 0;
        std::vector<std::pair<int, int>> bands;
        bool sameAsEnd = true;
        ImageFilter::BitmapProgress progress;
        int asked = 0;
        progress.waitForRows = [&](int rows) {
            EXPECT_GE(rows, asked);
            EXPECT_LE(rows, picture.height());
            asked = rows;
            for (; arrived < rows; ++arrived)
                std::memcpy(bits + arriving.bytesPerLine() * arrived, picture.constScanLine(arrived), picture.bytesPerLine());
            return true;
        };
        progress.rowsReady = [&](const QImage &bitmap, int first, int count) {
            bands.emplace_back(first, count);
            for (int y = first; y < first + count; ++y)
                sameAsEnd = sameAsEnd && std::memcmp(bitmap.constScanLine(y), expected.constScanLine(y), std::size_t(bitmap.width()) * 4) == 0;
        };
        QString error;
        const QImage streamed = filter->applyToBitmap(arriving, c.params, &error, bandPixels, &progress);
        ASSERT_FALSE(streamed.isNull()) << error.toStdString();
        EXPECT_EQ(streamed, expected);
        EXPECT_TRUE(sameAsEnd);
        if (c.oneBand)
            EXPECT_EQ(bands.size(), 1u);
        else
            EXPECT_GT(bands.size(), 1u);
        int next = 0;
        for (const auto &[first, count] : bands) {
            EXPECT_EQ(first, next);
            next = first + count;
        }
        EXPECT_EQ(next, expected.height());

        progress.waitForRows = [&](int rows) { return rows < picture.height() / 2; };
        EXPECT_TRUE(filter->applyToBitmap(arriving, c.params, &error, bandPixels, &progress).isNull());
        EXPECT_FALSE(error.isEmpty());
    }
}

// The distortions' sampling reads the four pixels in place inside the picture and through pixel()
// at its edges; both must give the bilinear mix of the right four, also for a picture whose extent
// does not start at the origin.
TEST(BilinearSampling, InsideAndAtTheEdgesMixTheFourNearestPixels)
{
    ImageBuffer picture = patternImage(9, 7);
    picture.setOrigin(-3, 5);
    const auto expected = [&](double x, double y) {
        const double fx = x - 0.5, fy = y - 0.5;
        const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
        const float ax = float(fx - ix), ay = float(fy - iy);
        const RgbaPixel p[4] = {picture.pixel(ix, iy), picture.pixel(ix + 1, iy), picture.pixel(ix, iy + 1),
                                picture.pixel(ix + 1, iy + 1)};
        const auto mix = [&](float a, float b, float c, float d) {
            return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
        };
        return RgbaPixel{mix(p[0].r, p[1].r, p[2].r, p[3].r), mix(p[0].g, p[1].g, p[2].g, p[3].g),
                         mix(p[0].b, p[1].b, p[2].b, p[3].b), mix(p[0].a, p[1].a, p[2].a, p[3].a)};
    };
    for (double y = 3.0; y <= 14.0; y += 0.37) {
        for (double x = -5.0; x <= 8.0; x += 0.41) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            expectPixelNear(sampleBilinear(picture, x, y), expected(x, y), 1e-6f, "sample");
        }
    }
}
