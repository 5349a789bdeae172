// The base drawing, checked at chosen pixels of offscreen pictures: the order of shadowed stroke, fill,
// image or gradient, overlay and final stroke; the placeholder look on the canvas and in output.
#include "ASGradientFill.h"
#include "GraphicDrawingSupport.h"
#include "NamedImage.h"

#include <gtest/gtest.h>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Clear(0, 0, 0, 0);

QImage solidImage(const QColor &color, int size = 10)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

std::shared_ptr<OutlineGraphic> filledRectangle(const QRectF &bounds, const QColor &fill = Red)
{
    auto g = std::make_shared<OutlineGraphic>();
    g->setBounds(bounds);
    g->setFillType(1);
    g->setFillColor(fill);
    g->setDrawsStroke(false);
    return g;
}

}  // namespace

class GraphicDrawing : public DrawingTest
{
};

// ---- Shadow ----

struct ShadowCase
{
    const char *name;
    qint64 azimuth;
    double rotation;
    QPoint shadowed;  // just beyond the square on the side the shadow falls
    QPoint opposite;  // just beyond the square on the other side
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const ShadowCase &c, std::ostream *os)
{
    *os << c.name;
}

class GraphicShadowDirection : public GraphicDrawing, public ::testing::WithParamInterface<ShadowCase>
{
};

// A 60-point square at (70, 70) with a shadow 10 points away: the azimuth names where the light comes
// from (90 from above, so the shadow falls below), whatever the graphic's own rotation.
TEST_P(GraphicShadowDirection, FallsWhereTheAzimuthSays)
{
    const ShadowCase &c = GetParam();
    auto g = filledRectangle(QRectF(70, 70, 60, 60));
    g->setRotation(c.rotation);
    g->setShadowInfo(1, 10, 0, c.azimuth, 0.0, Blue);
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(picture, 100, 100, Red));
    EXPECT_TRUE(colorIs(picture, c.shadowed.x(), c.shadowed.y(), Blue, 4));
    EXPECT_TRUE(colorIs(picture, c.opposite.x(), c.opposite.y(), Clear, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Azimuths, GraphicShadowDirection,
    ::testing::Values(ShadowCase{"FromAbove", 90, 0, {100, 135}, {100, 65}},
                      ShadowCase{"FromBelow", 270, 0, {100, 65}, {100, 135}},
                      ShadowCase{"FromTheLeft", 180, 0, {135, 100}, {65, 100}},
                      ShadowCase{"FromTheRight", 0, 0, {65, 100}, {135, 100}},
                      ShadowCase{"RotatedGraphicStillBelow", 90, 90, {100, 135}, {100, 65}}));

// With a shadow the stroke is drawn first with its shadow. It is drawn again on top only when a fill,
// a fill image or an arrow covers it; otherwise the shadowed stroke is the only one. A half-transparent
// stroke shows how often it was drawn: about 128 once, about 191 twice.
TEST_F(GraphicDrawing, ShadowedStrokeIsDrawnAgainOnlyWhenSomethingCoversIt)
{
    const struct {
        const char *name;
        qint64 fillType;
        qint64 arrowType;
        int strokeAlpha;
        std::vector<bool> arrowCalls;
    } cases[] = {
        {"stroke only", 0, 0, 128, {true}},
        {"stroke and fill", 1, 0, 191, {true, false}},
        {"stroke and arrow", 0, 1, 191, {true, false}},
    };
    for (const auto &c : cases) {
        auto g = std::make_shared<OutlineGraphic>();
        g->setBounds(QRectF(40, 40, 60, 60));
        g->setFillType(c.fillType);
        g->setFillColor(Red);
        g->setStrokeColor(QColor(0, 255, 0, 128));
        g->setStrokeLineWidth(4);
        g->arrowType = c.arrowType;
        g->setShadowInfo(1, 10, 0, 90, 0.0, Blue);
        const QImage picture = renderGraphic(*g, canvasView());
        // On the top edge, where no shadow falls (it lies 10 points lower).
        EXPECT_NEAR(pixel(picture, 70, 41).alpha(), c.strokeAlpha, 3) << c.name;
        EXPECT_EQ(g->arrowCalls, c.arrowCalls) << c.name;
        // The stroke's shadow below the bottom edge.
        EXPECT_GT(pixel(picture, 70, 108).alpha(), 100) << c.name;
    }
}

TEST_F(GraphicDrawing, FinalStrokeLiesOverTheShadowedFill)
{
    auto g = filledRectangle(QRectF(40, 40, 60, 60));
    g->setStrokeColor(Green);
    g->setStrokeLineWidth(4);
    g->setShadowInfo(1, 10, 0, 90, 0.0, Blue);
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(picture, 43, 70, Green));
    EXPECT_TRUE(colorIs(picture, 70, 70, Red));
    EXPECT_TRUE(colorIs(picture, 70, 106, Blue, 4));
    EXPECT_TRUE(colorIs(picture, 70, 35, Clear, 0));
}

TEST_F(GraphicDrawing, WithoutShadowTheStrokeIsDrawnOnce)
{
    auto g = filledRectangle(QRectF(40, 40, 60, 60));
    g->setStrokeColor(QColor(0, 255, 0, 128));
    g->setStrokeLineWidth(4);
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_NEAR(pixel(picture, 70, 41).alpha(), 128, 3);
    EXPECT_EQ(g->arrowCalls, std::vector<bool>{false});
    EXPECT_TRUE(colorIs(picture, 70, 106, Clear, 0));
}

// With a shadow a gradient-filled shape is first filled with its colour, so the shadow follows its
// outline; the gradient covers that fill.
TEST_F(GraphicDrawing, GradientWithShadowCoversTheShadowedColourFill)
{
    auto g = filledRectangle(QRectF(40, 40, 60, 60));
    g->setFillType(2);
    g->setFillColor1(Blue);
    g->setShadowInfo(1, 10, 0, 90, 0.0, Green);
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(picture, 70, 40, Red, 8));
    EXPECT_TRUE(colorIs(picture, 70, 70, QColor(128, 0, 127), 8));
    EXPECT_TRUE(colorIs(picture, 70, 105, Green, 4));
    ASSERT_NE(g->gradientFill(), nullptr);
    EXPECT_EQ(g->gradientFill()->gradientType(), 2);
}

// ---- Fills ----

TEST_F(GraphicDrawing, FillImageTakesThePlaceOfTheGradient)
{
    const struct {
        const char *name;
        qint64 fillType;
        double transparency;
        QColor centre;
    } cases[] = {
        {"image over a gradient", 2, 1.0, Green},
        {"image over the colour fill", 1, 0.5, QColor(127, 128, 0)},
        {"image alone", 0, 0.5, QColor(0, 255, 0, 128)},
    };
    for (const auto &c : cases) {
        auto g = filledRectangle(QRectF(40, 40, 60, 60));
        g->setFillType(c.fillType);
        g->setFillColor1(Blue);
        g->setImage(solidImage(Green), ASGraphic::FillImage);
        g->setFillImageTransparency(c.transparency);
        const QImage picture = renderGraphic(*g, canvasView());
        EXPECT_TRUE(colorIs(picture, 70, 70, c.centre, 3)) << c.name;
        EXPECT_TRUE(colorIs(picture, 70, 42, c.centre, 3)) << c.name;
        EXPECT_EQ(g->gradientFill(), nullptr) << c.name;
    }
}

// The opacity of the graphic reaches the colour fill, the gradient and the stroke, but not an image
// fill, whose opacity is its own transparency.
TEST_F(GraphicDrawing, GraphicAlphaHalvesEverythingButTheImage)
{
    const struct {
        const char *name;
        qint64 fillType;
        bool image;
        int centreAlpha;
    } cases[] = {{"colour", 1, false, 128}, {"gradient", 2, false, 128}, {"image", 0, true, 255}};
    for (const auto &c : cases) {
        auto g = filledRectangle(QRectF(40, 40, 60, 60));
        g->setFillType(c.fillType);
        g->setFillColor1(Blue);
        g->setStrokeColor(Green);
        g->setStrokeLineWidth(4);
        if (c.image)
            g->setImage(solidImage(Green), ASGraphic::FillImage);
        g->setGraphicAlpha(0.5);
        const QImage picture = renderGraphic(*g, canvasView());
        EXPECT_NEAR(pixel(picture, 70, 70).alpha(), c.centreAlpha, 3) << c.name;
        // The stroke's outer half, outside the outline that the image fill is cut to.
        EXPECT_NEAR(pixel(picture, 70, 41).alpha(), 128, 3) << c.name;
    }
}

// The gradient object is made by the first drawing and kept; an opacity change made afterwards must
// still reach both of its colours.
TEST_F(GraphicDrawing, GradientMadeEarlierFollowsTheOpacity)
{
    auto g = filledRectangle(QRectF(40, 40, 60, 60));
    g->setFillType(2);
    g->setFillColor1(Blue);
    renderGraphic(*g, canvasView());
    ASGradientFill *made = g->gradientFill();
    ASSERT_NE(made, nullptr);
    g->setGraphicAlpha(0.5);
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_EQ(g->gradientFill(), made);
    EXPECT_NEAR(pixel(picture, 70, 41).alpha(), 128, 3);
    EXPECT_NEAR(pixel(picture, 70, 98).alpha(), 128, 3);
}

TEST_F(GraphicDrawing, SelfCrossingStarFillsItsMiddle)
{
    auto g = std::make_shared<OutlineGraphic>(OutlineGraphic::Kind::Star);
    g->setBounds(QRectF(0, 0, 100, 100));
    g->setFillType(1);
    g->setFillColor(Red);
    g->setDrawsStroke(false);
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(picture, 50, 55, Red));
    EXPECT_TRUE(colorIs(picture, 50, 10, Red));   // the top point
    EXPECT_TRUE(colorIs(picture, 5, 5, Clear, 0)); // outside, in the bounds' corner
}

TEST_F(GraphicDrawing, ColourMaskOverlayIsDrawnOverTheFill)
{
    auto g = filledRectangle(QRectF(40, 40, 60, 60));
    g->setColorMaskType(1, -1, -1, -1, -1, -1);
    g->setColorMaskOverlay(solidImage(QColor(0, 255, 0, 255), 4));
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(picture, 70, 70, Green, 3));
    EXPECT_TRUE(colorIs(picture, 35, 70, Clear, 0));  // the overlay is cut to the outline
}

// ---- Kinds of graphic ----

TEST_F(GraphicDrawing, ShapeHoldingTextIsLeftToTheTextDrawing)
{
    auto g = filledRectangle(QRectF(40, 40, 60, 60));
    g->setStrokeColor(Green);
    g->shapeWithText = true;
    EXPECT_TRUE(colorIs(renderGraphic(*g, canvasView()), 70, 70, Clear, 0));
    g->shapeWithText = false;
    EXPECT_TRUE(colorIs(renderGraphic(*g, canvasView()), 70, 70, Red));
}

// A text box gets its stroke and the stroke's shadow here, and nothing else.
TEST_F(GraphicDrawing, TextBoxGetsOnlyItsStroke)
{
    auto g = filledRectangle(QRectF(40, 40, 60, 60));
    g->textBox = true;
    g->setImage(solidImage(Green), ASGraphic::FillImage);
    g->setColorMaskType(1, -1, -1, -1, -1, -1);
    g->setColorMaskOverlay(solidImage(Green, 4));
    g->setStrokeColor(Blue);
    g->setStrokeLineWidth(4);
    g->setShadowInfo(1, 10, 0, 90, 0.0, Red);
    const QImage picture = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(picture, 70, 41, Blue));
    EXPECT_TRUE(colorIs(picture, 70, 108, Red, 4));  // the bottom stroke's shadow
    EXPECT_TRUE(colorIs(picture, 70, 70, Clear, 0));
}

TEST_F(GraphicDrawing, GraphicWithoutOutlineDrawsNothingUnlessItIsAPlaceholder)
{
    ASGraphic g;
    g.setBounds(QRectF(40, 40, 60, 60));
    g.setFillType(1);
    g.setFillColor(Red);
    EXPECT_TRUE(colorIs(renderGraphic(g, canvasView()), 70, 70, Clear, 0));
    EXPECT_TRUE(colorIs(renderGraphic(g, nullptr), 70, 70, Clear, 0));
}

// Unrotated, what is drawn in the bounds is drawn in them rounded to whole points; turned, in the
// exact bounds. The outline-less placeholder shows it: its rectangle is made from those bounds.
TEST_F(GraphicDrawing, UnrotatedBoundsSnapToWholePoints)
{
    auto placeholder = [](double rotation) {
        auto g = std::make_shared<ASGraphic>();
        g->setBounds(QRectF(10.4, 10.6, 50.5, 20.2));
        g->setRotation(rotation);
        g->setDrawsStroke(false);
        g->setIsPlaceholder(true);
        g->setDrawPlaceholderText(true);
        g->setPlaceholderColor(Yellow);
        return g;
    };
    const QImage snapped = renderGraphic(*placeholder(0), nullptr, 80, 40);
    EXPECT_TRUE(colorIs(snapped, 10, 11, Yellow, 0));
    EXPECT_TRUE(colorIs(snapped, 60, 30, Yellow, 0));
    EXPECT_TRUE(colorIs(snapped, 61, 20, Clear, 0));
    EXPECT_TRUE(colorIs(snapped, 30, 10, Clear, 0));
    EXPECT_TRUE(colorIs(snapped, 30, 31, Clear, 0));
    // Turned half round, the rectangle covers the same exact area: 0.6 of the first column.
    const QImage exact = renderGraphic(*placeholder(180), nullptr, 80, 40);
    EXPECT_NEAR(pixel(exact, 10, 20).alpha(), 153, 4);
}

// ---- Placeholders ----

class PlaceholderDrawing : public GraphicDrawing
{
protected:
    // An image-graphic placeholder (no outline of its own) with a pattern, hidden outline and shadow.
    static std::shared_ptr<ASGraphic> placeholder(const QRectF &bounds = QRectF(20, 20, 100, 100))
    {
        auto g = std::make_shared<ASGraphic>();
        g->setBounds(bounds);
        g->setStrokeColor(QColor(0, 0, 0));
        g->setStrokeLineWidth(2);
        g->setIsPlaceholder(true);
        g->setDrawPlaceholderText(true);
        g->setPlaceholderColor(Yellow);
        g->setPlaceholderLabelColor(Blue);
        g->setHidePlaceholderOutline(true);
        g->setPlaceholderPatternIndex(2);
        g->setFillImageScaling(1);
        g->setImage(NamedImage::image(QStringLiteral("PlaceholderPattern2")), ASGraphic::FillImage);
        g->setShadowInfo(1, 10, 0, 90, 0.0, Green);
        return g;
    }
};

TEST_F(PlaceholderDrawing, OutputShowsOnlyTheColourWithItsShadow)
{
    ASSERT_FALSE(NamedImage::image(QStringLiteral("PlaceholderPattern2")).isNull());
    auto g = placeholder();
    const QImage output = renderGraphic(*g, nullptr);
    // Every pixel inside is the plain placeholder colour: no pattern, silhouette, highlight or label;
    // the hidden outline is not drawn either.
    EXPECT_EQ(boxOf(output, [](const QColor &c) { return c != Yellow && c != Green && c.alpha() != 0; }), QRect());
    // The colour fills the rectangle inset by half the (hidden) stroke.
    EXPECT_TRUE(colorIs(output, 21, 70, Yellow, 0));
    EXPECT_TRUE(colorIs(output, 20, 70, Clear, 0));
    EXPECT_TRUE(colorIs(output, 70, 125, Green, 0));  // the shadow

    // Shown without hiding, the outline is drawn in output too.
    g->setHidePlaceholderOutline(false);
    EXPECT_TRUE(colorIs(renderGraphic(*g, nullptr), 20, 70, QColor(0, 0, 0)));
}

TEST_F(PlaceholderDrawing, CanvasShowsPatternLabelAndOutlineEvenWhenHidden)
{
    auto g = placeholder();
    const QImage canvas = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(canvas, 20, 70, QColor(0, 0, 0)));  // outline
    const QRect label = boxOf(canvas, [](const QColor &c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; });
    EXPECT_TRUE(QRect(20, 20, 100, 100).contains(label)) << "label " << label.x() << "," << label.y();
    EXPECT_FALSE(label.isEmpty());
    // The pattern is tiled over the whole placeholder.
    g->setPlaceholderPatternIndex(0);
    g->setImage(QImage(), ASGraphic::FillImage);
    const QRect pattern = differenceBox(canvas, renderGraphic(*g, canvasView()));
    EXPECT_LE(pattern.left(), 26);
    EXPECT_LE(pattern.top(), 26);
    EXPECT_GE(pattern.right(), 112);
    EXPECT_GE(pattern.bottom(), 112);
    EXPECT_TRUE(QRect(20, 20, 100, 100).contains(pattern));
}

// The silhouette is drawn for photo placeholders (no type, or "Photo") into a square that keeps to the
// bounds' shorter fit; the highlight for every type.
TEST_F(PlaceholderDrawing, SilhouetteOnlyForPhotosInItsSquare)
{
    const struct {
        QRectF bounds;
        QRect square;
    } cases[] = {{QRectF(0, 0, 100, 100), QRect(8, 8, 84, 84)}, {QRectF(0, 0, 100, 50), QRect(28, 3, 44, 44)}};
    for (const auto &c : cases) {
        auto g = placeholder(c.bounds);
        g->setPlaceholderPatternIndex(0);
        g->setImage(QImage(), ASGraphic::FillImage);
        g->setShadowInfo(0, -1, -1, -1, -1.0, QColor());
        g->setDrawsStroke(false);
        g->setPlaceholderLabel(QString(""));  // an empty label shows nothing
        const QImage photo = renderGraphic(*g, canvasView(), 100, 100);
        g->setPlaceholderTypeString(QStringLiteral("Photo"));
        EXPECT_EQ(renderGraphic(*g, canvasView(), 100, 100), photo);
        g->setPlaceholderTypeString(QStringLiteral("Paper"));
        const QImage paper = renderGraphic(*g, canvasView(), 100, 100);

        const QRect silhouette = differenceBox(photo, paper);
        ASSERT_FALSE(silhouette.isEmpty());
        EXPECT_TRUE(c.square.contains(silhouette));
        EXPECT_NEAR(silhouette.center().x(), c.square.center().x(), 1.5);
        EXPECT_GE(silhouette.bottom(), c.square.bottom() - 1);  // the shoulders reach the square's foot
        // The paper placeholder still differs from the output drawing: the highlight.
        EXPECT_FALSE(differenceBox(paper, renderGraphic(*g, nullptr, 100, 100)).isEmpty());
    }
}
