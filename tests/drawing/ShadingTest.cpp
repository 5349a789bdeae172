/*
 * Paints two-colour axial and radial shadings onto small transparent images and samples pixels
 * from the result. paint() creates the image, lets a test prepare the painter's transform or clip,
 * and then draws the shading. Areas of flat colour are compared exactly, while points along a ramp
 * go through colorNear(), since a pixel is sampled a little off the ideal position.
 */
#include "DrawingTestSupport.h"
#include "Shading.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The two ends share no colour channel, so the mix of red and blue tells how far along the ramp a
// pixel lies.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

QImage paint(const Shading &shading, int w = 100, int h = 50, const std::function<void(QPainter &)> &setUp = {})
{
    QImage image = transparentImage(w, h);
    QPainter painter(&image);
    // Calling an empty std::function throws, so the default argument has to be tested for.
    if (setUp)
        setUp(painter);
    shading.draw(&painter);
    return image;
}

::testing::AssertionResult colorNear(const QColor &actual, const QColor &expected, int tolerance)
{
    // The largest difference of the four 8-bit channels decides, alpha included, so a
    // half-transparent pixel is not near an opaque one of the same colour.
    const int d = std::max({std::abs(actual.red() - expected.red()), std::abs(actual.green() - expected.green()),
                            std::abs(actual.blue() - expected.blue()), std::abs(actual.alpha() - expected.alpha())});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name(QColor::HexArgb).toStdString() << " is not near "
                                         << expected.name(QColor::HexArgb).toStdString();
}

}  // namespace

TEST(AxialShading, PaintsOnlyTheBandBetweenItsEnds)
{
    // Down the page from (50, 0) to (50, 25), the geometry of a gradient with centre 0.5 on 100 × 50.
    const QImage image = paint(Shading::axial(QPointF(50, 0), QPointF(50, 25), kRed, kBlue));
    // The centre of row 0 is at y = 0.5, or 0.02 of the axis, which is about 5 levels away from
    // pure red and within the tolerance. Row 12 has its centre at 12.5, exactly half way.
    EXPECT_TRUE(colorNear(colorAt(image, 50, 0), kRed, 12));
    EXPECT_TRUE(colorNear(colorAt(image, 50, 24), kBlue, 12));
    EXPECT_TRUE(colorNear(colorAt(image, 50, 12), QColor(128, 0, 128), 12));
    EXPECT_EQ(colorAt(image, 0, 12), colorAt(image, 99, 12));  // the band runs across the whole width
    for (int y : {26, 30, 49})
        EXPECT_EQ(alphaAt(image, 50, y), 0) << y;  // not extended beyond its end
}

TEST(AxialShading, ExtendsWhenAsked)
{
    // The axis runs from x = 20 to 60, so columns 2 and 90 lie outside it and get a colour only
    // through the two extend flags, start first and end second.
    const QImage image = paint(Shading::axial(QPointF(20, 0), QPointF(60, 0), kRed, kBlue, true, true));
    EXPECT_EQ(colorAt(image, 2, 10), kRed);
    EXPECT_EQ(colorAt(image, 90, 10), kBlue);
    const QImage startOnly = paint(Shading::axial(QPointF(20, 0), QPointF(60, 0), kRed, kBlue, true, false));
    EXPECT_EQ(colorAt(startOnly, 2, 10), kRed);
    EXPECT_EQ(alphaAt(startOnly, 90, 10), 0);
}

TEST(AxialShading, ZeroLengthAxisPaintsNothing)
{
    // With equal ends the axis has no direction, and even both extend flags must not fill the
    // area.
    const QImage image = paint(Shading::axial(QPointF(50, 50), QPointF(50, 50), kRed, kBlue, true, true));
    EXPECT_EQ(image, transparentImage(100, 50));
}

TEST(AxialShading, StaysInsideTheClipAndFollowsTheTransform)
{
    const QImage image = paint(Shading::axial(QPointF(0, 0), QPointF(50, 0), kRed, kBlue), 100, 50, [](QPainter &p) {
        p.translate(10, 0);
        p.setClipRect(QRectF(0, 0, 20, 50));  // device x 10–30
    });
    EXPECT_EQ(alphaAt(image, 5, 10), 0);
    // Device x 35 is half way along the moved axis, so it is the clip that keeps this pixel empty.
    EXPECT_EQ(alphaAt(image, 35, 10), 0);
    // The moved axis starts at device x 10. Without the translation this pixel would be 0.21 along
    // the ramp, some 54 levels away from red.
    EXPECT_TRUE(colorNear(colorAt(image, 10, 10), kRed, 8));
    // Device x 29 has its centre at 19.5 of 50 along the axis, 0.39, which gives a blue of about
    // 99.
    EXPECT_GT(colorAt(image, 29, 10).blue(), 90);
}

TEST(AxialShading, ColourFunctionRunsOnUnpremultipliedComponents)
{
    const Shading shading = Shading::axial(QPointF(0, 0), QPointF(1000, 0), QColor(255, 0, 0, 255), QColor(0, 0, 255, 0));
    // Each component is averaged by itself. Mixing premultiplied colours would lose the blue,
    // because the blue end has alpha 0.
    EXPECT_TRUE(colorNear(shading.colorAt(0.5), QColor(128, 0, 128, 128), 1));
    // A position before the start is held at the start colour.
    EXPECT_TRUE(colorNear(shading.colorAt(-3), QColor(255, 0, 0, 255), 0));
    const QImage image = paint(shading, 1000, 4);
    EXPECT_TRUE(colorNear(colorAt(image, 500, 2), QColor(128, 0, 128, 128), 3));
}

TEST(RadialShading, StartColourOnTheOuterCircleExtendedBothWays)
{
    // About (50, 50): start circle of radius 40, end circle of radius 10.
    const QImage image = paint(Shading::radial(QPointF(50, 50), 40, QPointF(50, 50), 10, kRed, kBlue), 100, 100);
    EXPECT_EQ(colorAt(image, 50, 50), kBlue);          // inside the end circle
    EXPECT_EQ(colorAt(image, 53, 50), kBlue);
    // The radius shrinks from 40 to 10 along the ramp, so distance 25 is at (40 - 25) / 30 = 0.5.
    EXPECT_TRUE(colorNear(colorAt(image, 75, 50), QColor(128, 0, 128), 12));  // half way, distance 25
    EXPECT_EQ(colorAt(image, 50, 95), kRed);           // beyond the start circle
    EXPECT_EQ(colorAt(image, 0, 0), kRed);
}

TEST(RadialShading, EqualCirclesSplitIntoTwoColours)
{
    // Equal circles leave no room for a ramp: the centre takes the end colour, and a point 30
    // away, outside radius 20, the start colour.
    const QImage image = paint(Shading::radial(QPointF(50, 50), 20, QPointF(50, 50), 20, kRed, kBlue), 100, 100);
    EXPECT_EQ(colorAt(image, 50, 50), kBlue);
    EXPECT_EQ(colorAt(image, 50, 80), kRed);
}

TEST(RadialShading, OffsetCirclesKeepTheirEnds)
{
    // The small circle lies wholly inside the large one, as 10 + 5 is less than 45. The centres
    // differ, so the ramp is lopsided, but both end colours must stay pure.
    const QImage image = paint(Shading::radial(QPointF(50, 50), 45, QPointF(60, 50), 5, kRed, kBlue), 100, 100);
    EXPECT_EQ(colorAt(image, 60, 50), kBlue);
    EXPECT_EQ(colorAt(image, 2, 2), kRed);
    EXPECT_GT(alphaAt(image, 99, 99), 0);  // extended over the whole area
    // The other way round: a small start circle inside a large end circle.
    const QImage growing = paint(Shading::radial(QPointF(60, 50), 5, QPointF(50, 50), 45, kRed, kBlue), 100, 100);
    // Swapping the circles swaps the colours: the inside of the small circle now has the start
    // colour and the area beyond the large one the end colour.
    EXPECT_EQ(colorAt(growing, 60, 50), kRed);
    EXPECT_EQ(colorAt(growing, 2, 2), kBlue);
}
