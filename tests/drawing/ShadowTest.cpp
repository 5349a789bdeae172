#include "AlphaBlur.h"
#include "DrawingTestSupport.h"
#include "Shadow.h"

#include <QElapsedTimer>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace {

const QColor kContent(255, 0, 0);
const QColor kShadowColor(0, 0, 255);

// Draws a red 20 × 20 square whose device position is (20, 20), with the shadow, into a transparent
// 80 × 80 picture. `setUp` prepares the painter's transform so that `logical` lands there.
QImage drawWithShadow(const Shadow &settings, const std::function<void(QPainter &)> &setUp, const QRectF &logical,
                      const QRectF &hint = QRectF(), QImage image = transparentImage(80, 80))
{
    Shadow shadow(settings);
    QPainter painter(&image);
    setUp(painter);
    QPainter *p = shadow.startShadow(&painter, hint);
    EXPECT_NE(p, nullptr);
    p->fillRect(logical, kContent);
    shadow.stopShadow();
    return image;
}

void noTransform(QPainter &) {}

}  // namespace

struct ShadowPlacementCase
{
    const char *name;
    std::function<void(QPainter &)> setUp;
    QRectF logical;  // the square in the painter's coordinates; always (20, 20, 20, 20) on the device
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const ShadowPlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShadowPlacement : public ::testing::TestWithParam<ShadowPlacementCase>
{
};

// The offset is in base space, y up: (6, −6) is 6 pixels right and 6 down on the page, whatever the
// painter's zoom or rotation.
TEST_P(ShadowPlacement, FallsBelowRightInDevicePixels)
{
    const ShadowPlacementCase &c = GetParam();
    const QImage image = drawWithShadow(Shadow(QPointF(6, -6), 0, kShadowColor), c.setUp, c.logical);
    EXPECT_EQ(colorAt(image, 30, 30), kContent);     // the drawing itself, on top
    EXPECT_EQ(colorAt(image, 43, 43), kShadowColor); // shadow only: right of and below the square
    EXPECT_EQ(colorAt(image, 30, 44), kShadowColor);
    EXPECT_EQ(alphaAt(image, 47, 30), 0);            // beyond the shadow's right edge (26 + 20)
    EXPECT_EQ(alphaAt(image, 23, 43), 0);            // left of the shadow
    EXPECT_EQ(alphaAt(image, 17, 17), 0);            // nothing above or left of the square
    EXPECT_EQ(alphaAt(image, 30, 17), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, ShadowPlacement,
    ::testing::Values(ShadowPlacementCase{"Identity", noTransform, QRectF(20, 20, 20, 20)},
                      ShadowPlacementCase{"Zoomed", [](QPainter &p) { p.scale(2, 2); }, QRectF(10, 10, 10, 10)},
                      ShadowPlacementCase{"Rotated",
                                          [](QPainter &p) {
                                              p.translate(40, 40);
                                              p.rotate(90);
                                              p.translate(-40, -40);
                                          },
                                          QRectF(20, 40, 20, 20)},
                      ShadowPlacementCase{"ClippedOutside",
                                          [](QPainter &p) { p.setClipRect(QRect(0, 0, 80, 80)); },
                                          QRectF(20, 20, 20, 20)}));

TEST(ShadowLook, TintTakesTheShadowColourAndItsAlpha)
{
    const QImage image = drawWithShadow(Shadow(QPointF(6, -6), 0, QColor(0, 128, 0, 128)), noTransform,
                                        QRectF(20, 20, 20, 20));
    EXPECT_NEAR(alphaAt(image, 43, 43), 128, 1);
    const QColor shadow = colorAt(image, 43, 43);
    EXPECT_EQ(shadow.red(), 0);
    EXPECT_NEAR(shadow.green(), 128, 2);
    EXPECT_EQ(shadow.blue(), 0);
    EXPECT_EQ(colorAt(image, 39, 39), kContent);  // the opaque drawing covers its own shadow
}

TEST(ShadowLook, BlurSoftensTheEdge)
{
    // Blur radius 8: a Gaussian of standard deviation 4 across the shadow's right edge at x = 46.
    const QImage image = drawWithShadow(Shadow(QPointF(6, -6), 8, kShadowColor), noTransform, QRectF(20, 20, 20, 20));
    const int y = 36;  // the middle of the shadow's height, away from its top and bottom edges
    int previous = 256;
    for (int x = 40; x <= 58; ++x) {
        const int a = alphaAt(image, x, y);
        EXPECT_LE(a, previous) << x;  // fading out away from the shadow
        previous = a;
    }
    EXPECT_GT(alphaAt(image, 41, y), 200);
    EXPECT_NEAR(alphaAt(image, 46, y), 128, 30);  // half way at the edge
    EXPECT_LT(alphaAt(image, 52, y), 40);
    EXPECT_GT(alphaAt(image, 52, y), 0);          // but still some: the blur reaches beyond the edge
    EXPECT_EQ(alphaAt(image, 60, y), 0);
    EXPECT_EQ(colorAt(image, 30, 30), kContent);
}

TEST(ShadowLook, DrawingIsUnchangedWhereTheShadowDoesNotReach)
{
    // An anti-aliased circle: with a far shadow every pixel of the circle's area matches a plain drawing.
    const auto circle = [](QPainter *p) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(200, 40, 90, 230));
        p->drawEllipse(QRectF(5.3, 5.7, 25, 25));
    };
    QImage plain = transparentImage(80, 80);
    {
        QPainter painter(&plain);
        circle(&painter);
    }
    QImage shadowed = transparentImage(80, 80);
    {
        QPainter painter(&shadowed);
        Shadow shadow(QPointF(40, -40), 3, Qt::black);
        circle(shadow.startShadow(&painter));
        shadow.stopShadow();
    }
    int worst = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 36; ++x) {
            const QRgb a = plain.pixel(x, y), b = shadowed.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    EXPECT_LE(worst, 1);
    EXPECT_GT(alphaAt(shadowed, 58, 58), 0);  // and the shadow is there
}

TEST(ShadowLook, ShapeOutsideTheClipStillCastsIntoIt)
{
    const QImage image = drawWithShadow(Shadow(QPointF(6, -6), 0, kShadowColor),
                                        [](QPainter &p) { p.setClipRect(QRect(41, 0, 39, 80)); },
                                        QRectF(20, 20, 20, 20));
    EXPECT_EQ(alphaAt(image, 30, 30), 0);             // the square itself is clipped away
    EXPECT_EQ(colorAt(image, 44, 43), kShadowColor);  // its shadow lands inside the clip
    EXPECT_EQ(alphaAt(image, 38, 43), 0);             // the shadow is clipped too
}

TEST(ShadowLook, DrawingBoundsHintChangesNothingVisible)
{
    const Shadow settings(QPointF(6, -6), 6, kShadowColor);
    const QImage free = drawWithShadow(settings, noTransform, QRectF(20, 20, 20, 20));
    const QImage hinted = drawWithShadow(settings, noTransform, QRectF(20, 20, 20, 20), QRectF(20, 20, 20, 20));
    EXPECT_EQ(free, hinted);
}

TEST(ShadowLook, PainterOpacityReachesDrawingAndShadow)
{
    const QImage image = drawWithShadow(Shadow(QPointF(6, -6), 0, kShadowColor),
                                        [](QPainter &p) { p.setOpacity(0.5); }, QRectF(20, 20, 20, 20));
    EXPECT_NEAR(alphaAt(image, 23, 23), 128, 2);  // the drawing alone
    EXPECT_NEAR(alphaAt(image, 43, 43), 128, 2);  // the shadow alone
    EXPECT_NEAR(alphaAt(image, 30, 30), 191, 2);  // half over half
}

TEST(ShadowScale, BaseSpaceFollowsTheDevicePixelRatio)
{
    // A picture at twice the pixel density: one base unit is two device pixels.
    QImage image = transparentImage(160, 160);
    image.setDevicePixelRatio(2);
    const QImage result = drawWithShadow(Shadow(QPointF(6, -6), 0, kShadowColor), noTransform,
                                         QRectF(20, 20, 20, 20), QRectF(), image);
    EXPECT_EQ(colorAt(result, 60, 60), kContent);      // the square covers device pixels 40–79
    EXPECT_EQ(colorAt(result, 85, 85), kShadowColor);  // shadow moved by 12 device pixels
    EXPECT_EQ(alphaAt(result, 93, 60), 0);             // ends at 80 + 12
    // An explicit base scale overrides the device's.
    Shadow explicitScale(QPointF(6, -6), 0, kShadowColor);
    explicitScale.setBaseScale(0.5);
    const QImage half = drawWithShadow(explicitScale, noTransform, QRectF(20, 20, 20, 20));
    EXPECT_EQ(colorAt(half, 42, 42), kShadowColor);
    EXPECT_EQ(alphaAt(half, 44, 30), 0);
}

TEST(ShadowBracket, PassesThroughWhenThereIsNothingToCast)
{
    EXPECT_EQ(Shadow().startShadow(nullptr), nullptr);
    QImage image = transparentImage(40, 40);
    QPainter painter(&image);
    Shadow invisible(QPointF(3, -3), 2, Qt::transparent);
    QPainter *p = invisible.startShadow(&painter);
    EXPECT_EQ(p, &painter);
    p->fillRect(QRect(5, 5, 10, 10), kContent);
    invisible.stopShadow();
    invisible.stopShadow();  // a second stop is harmless
    EXPECT_EQ(colorAt(image, 8, 8), kContent);
    EXPECT_EQ(alphaAt(image, 16, 16), 0);
}

TEST(ShadowBracket, CopiesTakeSettingsAndDestructionFinishes)
{
    QImage image = transparentImage(80, 80);
    {
        QPainter painter(&image);
        Shadow original(QPointF(6, -6), 0, kShadowColor);
        {
            Shadow bracket(original);
            QPainter *p = bracket.startShadow(&painter);
            p->fillRect(QRect(20, 20, 20, 20), kContent);
            Shadow copy(bracket);
            EXPECT_FALSE(copy.isShadowing());
            EXPECT_EQ(copy.shadowOffset(), QPointF(6, -6));
            EXPECT_TRUE(bracket.isShadowing());
        }  // the open bracket is finished here
    }
    EXPECT_EQ(colorAt(image, 43, 43), kShadowColor);
    EXPECT_EQ(colorAt(image, 30, 30), kContent);
}

TEST(ShadowBracket, UntrustedSizesStayBounded)
{
    // Settings read from a file may be absurd: the drawing still appears and nothing huge is made.
    const Shadow cases[] = {Shadow(QPointF(1e9, -1e9), 1e9, kShadowColor),
                            Shadow(QPointF(std::nan(""), 3), 2, kShadowColor),
                            Shadow(QPointF(3, -3), std::numeric_limits<double>::infinity(), kShadowColor)};
    for (const Shadow &settings : cases) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = drawWithShadow(settings, noTransform, QRectF(20, 20, 20, 20));
        EXPECT_EQ(colorAt(image, 30, 30), kContent);
        EXPECT_LT(timer.elapsed(), 20000);
    }
}

TEST(AlphaBlurPlane, StepEdgeBlursSymmetricallyAndKeepsMass)
{
    const int w = 120, h = 60;
    std::vector<std::uint8_t> plane(w * h, 0);
    for (int y = 15; y < 45; ++y)
        for (int x = 30; x < 90; ++x)
            plane[y * w + x] = 255;
    const long before = std::accumulate(plane.begin(), plane.end(), 0L);
    gaussianBlurAlpha(plane, w, h, 5);
    const long after = std::accumulate(plane.begin(), plane.end(), 0L);
    EXPECT_NEAR(double(after), double(before), before * 0.01);
    const std::uint8_t *row = plane.data() + 30 * w;
    for (int d = 1; d < 15; ++d)
        EXPECT_NEAR(row[30 - d] + row[30 + d - 1], 255, 3) << d;  // odd about the edge
    EXPECT_NEAR(row[30] + row[29], 255, 3);
    EXPECT_GT(row[60], 250);
    EXPECT_EQ(row[5], 0);
}

TEST(AlphaBlurPlane, BoxWidthsMatchTheGaussianVariance)
{
    EXPECT_TRUE(gaussianBoxWidths(0).empty());
    EXPECT_TRUE(gaussianBoxWidths(-3).empty());
    EXPECT_TRUE(gaussianBoxWidths(std::nan("")).empty());
    for (double sigma : {2.0, 4.0, 10.0, 50.0}) {
        const std::vector<int> widths = gaussianBoxWidths(sigma);
        ASSERT_EQ(widths.size(), 3u);
        double variance = 0;
        for (int w : widths) {
            EXPECT_EQ(w % 2, 1);
            variance += (double(w) * w - 1) / 12;
        }
        EXPECT_NEAR(std::sqrt(variance), sigma, 0.1 * sigma + 0.3) << sigma;
    }
}

TEST(AlphaBlurPlane, SmallPlanesAndSingleThreadsStayInOneBand)
{
    // One band runs in the calling thread; anything more waits for the pool, which a small shadow
    // never pays back.
    struct Case {
        const char *what;
        int width, height, threads, bands;
    };
    const Case cases[] = {
        {"small shadow, many threads", 300, 200, 16, 1},
        {"just below the threshold", 1023, 512, 16, 1},
        {"large plane, one thread", 2000, 2000, 1, 1},
        {"large plane, no thread count", 2000, 2000, 0, 1},
        {"large plane, four threads", 2000, 2000, 4, 8},
        {"large but thin plane", 100000, 20, 8, 1},
        {"bands at least 16 pixels wide", 20000, 48, 8, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gaussianBlurBands(c.width, c.height, c.threads), c.bands) << c.what;
}

TEST(AlphaBlurPlane, LargePlanesSplitIntoBandsGiveTheSameResult)
{
    // Large planes are blurred in bands on the thread pool; the result must match a small plane that
    // is blurred in one piece. Vertical stripes (only x varies) keep every row equal.
    const auto stripes = [](int w, int h) {
        std::vector<std::uint8_t> plane(std::size_t(w) * h, 0);
        for (int y = 20; y < h - 20; ++y)
            for (int x = 20; x < 180; ++x)
                plane[std::size_t(y) * w + x] = (x / 10) % 2 ? 255 : 60;
        return plane;
    };
    const int bigW = 1200, bigH = 600, smallW = 260, smallH = 100;
    std::vector<std::uint8_t> big = stripes(bigW, bigH), small = stripes(smallW, smallH);
    gaussianBlurAlpha(big, bigW, bigH, 4);
    gaussianBlurAlpha(small, smallW, smallH, 4);
    for (int y : {50, 299, 300, 301, 550})
        for (int x = 0; x < 250; ++x)
            ASSERT_EQ(big[std::size_t(y) * bigW + x], small[50 * smallW + x]) << x << ", " << y;
    for (int y = 0; y < bigH; ++y)
        ASSERT_EQ(big[std::size_t(y) * bigW + 1000], 0) << y;
}
