// Crop, Lanczos scaling and affine transforms: extents and the pixels that land in them.
#include "ImagingTestSupport.h"

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <cmath>
#include <vector>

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

namespace {

// The Lanczos scale as its contract states it, summed directly in double precision: the weights of
// one output position along one axis of an input `length` pixels long starting at `origin`, from the
// input's first pixel on (zero outside the kernel).
std::vector<double> lanczosWeights(int position, int origin, int length, double scale)
{
    const double shrink = std::min(1.0, scale);
    const double u = (position + 0.5) / scale - origin;
    std::vector<double> w(std::size_t(length), 0.0);
    double sum = 0;
    for (int k = 0; k < length; ++k) {
        const double d = std::abs((u - (k + 0.5)) * shrink);
        const double v = d < 1e-9 ? 1.0 : d >= 3 ? 0.0 : 3 * std::sin(M_PI * d) * std::sin(M_PI * d / 3) / (M_PI * M_PI * d * d);
        w[std::size_t(k)] = v;
        sum += v;
    }
    for (double &v : w)
        v = std::abs(sum) > 1e-12 ? v / sum : 0.0;
    return w;
}

RgbaPixel lanczosReference(const ImageBuffer &input, int x, int y, double sx, double sy)
{
    const QRect e = input.extent();
    const std::vector<double> wx = lanczosWeights(x, e.x(), e.width(), sx);
    const std::vector<double> wy = lanczosWeights(y, e.y(), e.height(), sy);
    double acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < e.height(); ++j) {
        if (wy[std::size_t(j)] == 0)
            continue;
        for (int i = 0; i < e.width(); ++i) {
            const RgbaPixel p = input.pixel(e.x() + i, e.y() + j);
            const double w = wy[std::size_t(j)] * wx[std::size_t(i)];
            acc[0] += w * p.r, acc[1] += w * p.g, acc[2] += w * p.b, acc[3] += w * p.a;
        }
    }
    return {float(acc[0]), float(acc[1]), float(acc[2]), float(acc[3])};
}

}  // namespace

// Every output pixel against the kernel summed directly, reducing and enlarging, with the two factors
// apart, an input away from the origin, sizes that leave odd rows and columns over and an input
// narrower than the reduced kernel; and the bitmap path from an 8-bit picture against the same sums.
TEST(LanczosScale, MatchesTheKernelSummedDirectly)
{
    const struct
    {
        double scale, aspect;
        QRect input;
    } cases[] = {
        {0.25, 1.0, QRect(0, 0, 61, 43)},
        {0.25, 1.0, QRect(5, -3, 50, 33)},
        {0.37, 1.6, QRect(0, 0, 47, 29)},
        {0.5, 1.0, QRect(0, 0, 9, 7)},
        {0.1, 1.0, QRect(0, 0, 13, 40)},  // fewer input pixels across than the kernel reaches
        {1.7, 1.0, QRect(2, 1, 11, 9)},
        {2.0, 0.3, QRect(0, 0, 23, 6)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " aspect " << c.aspect << " input " << c.input.x()
                                        << "," << c.input.y() << " " << c.input.width() << "x" << c.input.height());
        ImageBuffer input = patternImage(c.input.width(), c.input.height());
        input.setOrigin(c.input.x(), c.input.y());
        const QVariantMap params{{"inputScale", c.scale}, {"inputAspectRatio", c.aspect}};
        const FilterResult r = runFilter("LanczosScaleTransform", input, params);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        const QRect e = r.image.extent();
        const double sx = c.scale * c.aspect, sy = c.scale;
        float worst = 0;
        for (int y = e.y(); y < e.y() + e.height(); ++y)
            for (int x = e.x(); x < e.x() + e.width(); ++x) {
                const RgbaPixel got = r.image.pixel(x, y), want = lanczosReference(input, x, y, sx, sy);
                worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b),
                                  std::abs(got.a - want.a)});
            }
        EXPECT_LT(worst, 2e-5f);

        // From 8-bit bytes (at the origin, as the bitmap path takes a picture): within a step of 8 bits.
        if (c.input.topLeft() != QPoint(0, 0) || c.scale > 1)
            continue;
        const QImage picture = input.toQImage();
        ImageBuffer fromBytes = ImageBuffer::fromQImage(picture);
        QString error;
        const QImage bitmap = ImageFilter::create("LanczosScaleTransform")->applyToBitmap(picture, params, &error);
        ASSERT_FALSE(bitmap.isNull()) << error.toStdString();
        ASSERT_EQ(bitmap.size(), e.size());
        int worstByte = 0;
        for (int y = 0; y < e.height(); ++y)
            for (int x = 0; x < e.width(); ++x) {
                // Bitmap rows run top down; the buffer's y points up.
                RgbaPixel want = lanczosReference(fromBytes, e.x() + x, e.y() + e.height() - 1 - y, sx, sy);
                const float a = std::clamp(want.a, 0.0f, 1.0f);
                const float wanted[4] = {std::clamp(want.r, 0.0f, a), std::clamp(want.g, 0.0f, a), std::clamp(want.b, 0.0f, a), a};
                const uchar *got = bitmap.constScanLine(y) + 4 * x;
                for (int i = 0; i < 4; ++i)
                    worstByte = std::max(worstByte, std::abs(int(got[i]) - int(std::lround(wanted[i] * 255))));
            }
        EXPECT_LE(worstByte, 1);
    }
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
