#include "ASGradientFill.h"
#include "GraphicDrawingSupport.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Untouched(0, 0, 0, 0);

ASGradientFill gradient(qint64 type, double center, double centerSize, double angle)
{
    ASGradientFill fill;
    fill.setGradientType(type, center, centerSize, angle);
    fill.setStartColor(Red, Blue);
    return fill;
}

// Paints the gradient over rect into a transparent picture, clipped to rect as a shape would clip it.
QImage paint(const ASGradientFill &fill, const QRectF &rect, int width = 100, int height = 100, bool clip = true)
{
    return renderInto(blankPicture(width, height), [&](QPainter &p) {
        if (clip)
            p.setClipRect(rect);
        fill.drawGradientInRect(&p, rect);
    });
}

}  // namespace

struct GeometryCase
{
    const char *name;
    qint64 type;
    double angle;
    double center;
    QRectF bounds;
    QPointF start;
    QPointF end;
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const GeometryCase &c, std::ostream *os)
{
    *os << c.name;
}

class GradientGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(GradientGeometry, StartAndEndPoints)
{
    const GeometryCase &c = GetParam();
    const ASGradientFill fill = gradient(c.type, c.center, 0, c.angle);
    QPointF start, end;
    double radius = 123;
    fill.calculateGradientStartPoint(&start, &end, &radius, c.center, c.bounds);
    EXPECT_NEAR(start.x(), c.start.x(), 0.01);
    EXPECT_NEAR(start.y(), c.start.y(), 0.01);
    EXPECT_NEAR(end.x(), c.end.x(), 0.01);
    EXPECT_NEAR(end.y(), c.end.y(), 0.01);
    if (c.type == 2) {
        EXPECT_EQ(radius, 123) << "the linear geometry leaves the radius alone";
    }
}

// The start colour's edge turns with the angle: 0 the top, 90 the right, 180 the bottom, 270 the left.
// 90 and 270 are computed as 89.95 so that their start points lie a fraction off the edge's middle.
INSTANTIATE_TEST_SUITE_P(
    Angles, GradientGeometry,
    ::testing::Values(GeometryCase{"Down", 2, 0, 1, QRectF(0, 0, 100, 50), {50, 0}, {50, 50}},
                      GeometryCase{"DownToMiddle", 2, 0, 0.5, QRectF(0, 0, 100, 50), {50, 0}, {50, 25}},
                      GeometryCase{"FromTheRight", 2, 90, 1, QRectF(0, 0, 100, 50), {100.022, 24.956}, {-0.022, 25.044}},
                      GeometryCase{"FromTheBottomIsTheSecondShading", 2, 180, 1, QRectF(0, 0, 100, 50), {50, 0}, {50, 0}},
                      GeometryCase{"FromTheLeft", 2, 270, 1, QRectF(0, 0, 100, 50), {-0.022, 24.956}, {100.022, 25.044}},
                      GeometryCase{"DiagonalOfASquare", 2, 45, 1, QRectF(0, 0, 100, 100), {100, 0}, {0, 100}},
                      GeometryCase{"ThirtyDegreesOffOrigin", 2, 30, 1, QRectF(10, 20, 100, 50), {83.325, 4.599}, {36.675, 85.401}},
                      GeometryCase{"PastThreeQuarters", 2, 300, 0.25, QRectF(10, 20, 100, 50), {11.675, 17.099}, {35.837, 31.050}},
                      GeometryCase{"NegativeAnglesAreNotFolded", 2, -30, 1, QRectF(0, 0, 100, 50), {73.325, -15.401}, {26.675, 65.401}},
                      GeometryCase{"RadialCentre", 3, 0, 0.5, QRectF(0, 0, 100, 50), {50, 0}, {50, 25}}));

TEST(GradientRadius, GrowsTowardsEitherEnd)
{
    const QRectF rect(0, 0, 100, 50);
    const struct {
        double center;
        double radius;
    } cases[] = {{0.5, 25}, {1.0, 37.5}, {0.0, 37.5}, {0.75, 31.25}, {0.25, 31.25}};
    for (const auto &c : cases) {
        const ASGradientFill fill = gradient(3, c.center, 0.2, 0);
        double radius = -1;
        QPointF start, end;
        fill.calculateGradientStartPoint(&start, &end, &radius, c.center, rect);
        EXPECT_DOUBLE_EQ(radius, c.radius) << c.center;
    }
}

// Angle 0, centre 1 on (0, 10, 100, 50): the start colour on the top edge runs into the end colour on
// the bottom edge. The axial shading is not extended: with no clip, everything beyond its two ends
// stays as it was.
TEST(GradientFillDrawing, LinearRunsEdgeToEdgeAndLeavesTheOutsideAlone)
{
    const QImage picture = paint(gradient(2, 1, 0, 0), QRectF(0, 10, 100, 50), 100, 80, /*clip*/ false);
    EXPECT_TRUE(colorIs(picture, 50, 10, Red, 6));
    EXPECT_TRUE(colorIs(picture, 50, 59, Blue, 6));
    EXPECT_TRUE(colorIs(picture, 50, 35, QColor(128, 0, 127), 4));
    EXPECT_TRUE(colorIs(picture, 50, 5, Untouched, 0));
    EXPECT_TRUE(colorIs(picture, 50, 65, Untouched, 0));
    EXPECT_TRUE(colorIs(picture, 10, 75, Untouched, 0));
}

TEST(GradientFillDrawing, CentreHalfPutsTheEndColourInTheMiddle)
{
    const QImage picture = paint(gradient(2, 0.5, 0, 0), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorIs(picture, 50, 0, Red, 8));
    EXPECT_TRUE(colorIs(picture, 50, 99, Red, 8));
    EXPECT_TRUE(colorIs(picture, 50, 50, Blue, 8));
    EXPECT_TRUE(colorIs(picture, 50, 25, QColor(128, 0, 127), 6));
    EXPECT_TRUE(colorIs(picture, 50, 75, QColor(128, 0, 127), 6));
}

// A centre size of 0.2 leaves the band from 0.4 to 0.6 of the extent to what lies beneath; both
// shadings reach the end colour at its edges.
TEST(GradientFillDrawing, CentreSizeLeavesItsBandUnpainted)
{
    const QImage picture = paint(gradient(2, 0.5, 0.2, 0), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorIs(picture, 50, 50, Untouched, 0));
    EXPECT_TRUE(colorIs(picture, 50, 44, Untouched, 0));
    EXPECT_TRUE(colorIs(picture, 50, 38, Blue, 16));
    EXPECT_TRUE(colorIs(picture, 50, 61, Blue, 16));
    EXPECT_TRUE(colorIs(picture, 50, 1, Red, 10));
    EXPECT_TRUE(colorIs(picture, 50, 98, Red, 10));
}

TEST(GradientFillDrawing, AngleNinetyStartsAtTheRightEdge)
{
    const QImage picture = paint(gradient(2, 1, 0, 90), QRectF(0, 0, 100, 50));
    EXPECT_TRUE(colorIs(picture, 99, 25, Red, 6));
    EXPECT_TRUE(colorIs(picture, 0, 25, Blue, 6));
}

TEST(GradientFillDrawing, AngleOneEightyStartsAtTheBottomEdge)
{
    const QImage picture = paint(gradient(2, 1, 0, 180), QRectF(0, 0, 100, 50));
    EXPECT_TRUE(colorIs(picture, 50, 49, Red, 6));
    EXPECT_TRUE(colorIs(picture, 50, 0, Blue, 6));
}

// Radial, centre 0.5, centre size 0.2 on a 100-point square: start circle radius 50, end circle 10,
// both extended: the end colour fills the inner circle and the start colour the corners beyond.
TEST(GradientFillDrawing, RadialPutsTheStartColourOutsideAndExtendsBothWays)
{
    const QImage picture = paint(gradient(3, 0.5, 0.2, 0), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorIs(picture, 50, 50, Blue, 2));
    EXPECT_TRUE(colorIs(picture, 54, 50, Blue, 2));
    EXPECT_TRUE(colorIs(picture, 2, 2, Red, 2));
    EXPECT_TRUE(colorIs(picture, 80, 50, QColor(128, 0, 127), 8));  // distance 30: halfway from 50 to 10
}

TEST(GradientFillDrawing, WithoutACentre)
{
    // Linear: as if the centre were 1.
    QImage linear = paint(gradient(2, -1, 0, 0), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorIs(linear, 50, 0, Red, 6));
    EXPECT_TRUE(colorIs(linear, 50, 99, Blue, 6));
    // Radial (3): about the rectangle's centre, start radius half the smaller side.
    QImage radial = paint(gradient(3, -1, 0.2, 0), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorIs(radial, 50, 50, Blue, 2));
    EXPECT_TRUE(colorIs(radial, 1, 1, Red, 2));
    // Any other type: nothing.
    QImage other = paint(gradient(5, -1, 0.2, 0), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorIs(other, 50, 50, Untouched, 0));
    EXPECT_TRUE(colorIs(other, 1, 1, Untouched, 0));
}

TEST(GradientFillDrawing, ColoursRunComponentWiseIncludingAlpha)
{
    ASGradientFill fill;
    fill.setGradientType(2, 1, 0, 0);
    fill.setStartColor(QColor(255, 0, 0, 255), QColor(255, 0, 0, 0));
    const QImage picture = paint(fill, QRectF(0, 0, 100, 100));
    EXPECT_TRUE(colorIs(picture, 50, 0, QColor(255, 0, 0, 255), 6));
    EXPECT_TRUE(colorIs(picture, 50, 50, QColor(255, 0, 0, 127), 4));
    EXPECT_LE(pixel(picture, 50, 99).alpha(), 6);
}

// Values read from a damaged page (an infinite angle, a centre that is not a number) paint nothing
// rather than something undefined.
TEST(GradientFillDrawing, UnusableSettingsPaintNothing)
{
    for (const ASGradientFill &fill : {gradient(2, 1, 0, qInf()), gradient(3, qQNaN(), 0.2, 0), gradient(3, 1, qInf(), 0)}) {
        const QImage picture = paint(fill, QRectF(0, 0, 100, 100));
        EXPECT_TRUE(colorIs(picture, 50, 50, Untouched, 0));
    }
}

// A shape gives its gradient its outline to fill rather than clipping to it first: inside the outline
// the pixels must be those of clipping to it and painting the gradient, and its edge must be covered
// as a colour fill of the outline covers it (the clip's edge may differ from that by a few levels at
// sharp tips), for either type, any centre, and a painter that is turned or scaled.
TEST(GradientFillDrawing, FillingAnOutlineGivesThePixelsOfClippingToIt)
{
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(12.3, 8.6, 150, 110));
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double a = i * 3.14159265358979 / 5, r = i % 2 ? 30 : 75;
        const QPointF p(90 + r * std::sin(a), 70 - r * std::cos(a));
        i ? star.lineTo(p) : star.moveTo(p);
    }
    star.closeSubpath();
    QPainterPath twoParts = ellipse;  // even-odd: a hole in the middle
    twoParts.addEllipse(QRectF(60, 40, 50, 40));
    twoParts.setFillRule(Qt::OddEvenFill);
    const struct {
        const char *name;
        const QPainterPath *outline;
        ASGradientFill fill;
        QTransform transform;
    } cases[] = {
        {"linear, centre 0.3, ellipse", &ellipse, gradient(2, 0.3, 0, 30), {}},
        {"linear, centre 0.7 with a band, star", &star, gradient(2, 0.7, 0.2, 200), {}},
        {"linear, no centre, turned", &ellipse, gradient(2, -1, 0, 90), QTransform().rotate(25)},
        {"radial, centre 0.2, ellipse", &ellipse, gradient(3, 0.2, 0.4, 0), {}},
        {"radial, no centre, star scaled", &star, gradient(3, -1, 0.3, 0), QTransform::fromScale(1.7, 1.7)},
        {"radial, centre size 1, with a hole", &twoParts, gradient(3, 0.6, 1.0, 0), {}},
        {"radial, turned and mirrored", &twoParts, gradient(3, 0.8, 0.1, 0), QTransform().rotate(-40).scale(-1, 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF rect = c.outline->boundingRect();
        enum Way { ClipFirst, FillOutline, ColourFill };
        auto draw = [&](Way way) {
            return renderInto(blankPicture(300, 300), [&](QPainter &p) {
                p.setRenderHint(QPainter::Antialiasing);
                p.translate(150, 150);
                p.setTransform(c.transform, true);
                p.translate(-rect.center());
                if (way == ClipFirst) {
                    p.setClipPath(*c.outline, Qt::IntersectClip);
                    c.fill.drawGradientInRect(&p, rect);
                } else if (way == FillOutline) {
                    c.fill.drawGradientInRect(&p, rect, c.outline);
                } else {
                    p.fillPath(*c.outline, Qt::black);
                }
            });
        };
        const QImage clipped = draw(ClipFirst), filled = draw(FillOutline), covered = draw(ColourFill);
        // A linear gradient is still clipped to the outline (once for both its shadings): the same
        // pixels everywhere. A radial one fills the outline: the same inside, the colour fill's edge.
        const bool fillsOutline = c.fill.gradientType() != 2;
        int inside = 0, edge = 0;
        qint64 painted = 0;
        for (int y = 0; y < clipped.height(); ++y)
            for (int x = 0; x < clipped.width(); ++x) {
                const QColor a = pixel(clipped, x, y), b = pixel(filled, x, y);
                const int coverage = pixel(covered, x, y).alpha();
                if (!fillsOutline || coverage == 255)
                    inside = std::max({inside, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                       std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
                else  // the colour fill's edge, or where a second fill meets it, the clip's
                    edge = std::max(edge, std::min(std::abs(b.alpha() - coverage), std::abs(b.alpha() - a.alpha())));
                painted += b.alpha() != 0;
            }
        EXPECT_LE(inside, 1);
        EXPECT_LE(edge, 1);
        EXPECT_GT(painted, 2000) << "the outline is painted";
    }
}
