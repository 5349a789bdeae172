// A shape filled with a photo shows the photo through its adjustments and effects in every scaling
// mode, on screen and when its picture was rendered for print, and a rendered picture keeps the size
// at which its mode places it whatever the zoom. Checked at chosen pixels of the drawn page.
#include "GraphicDrawingSupport.h"

#include "ASEffectDictionary.h"

#include <gtest/gtest.h>

namespace {

const QColor Orange(200, 120, 40), White(255, 255, 255);
constexpr qint64 InvertKind = 1;

QImage solid(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

enum class Look { Plain, Brightened, Inverted, BrightenedAndInverted };

std::shared_ptr<OutlineGraphic> photoShape(qint64 scaling, Look look, const QImage &photo, const QRectF &bounds)
{
    auto shape = std::make_shared<OutlineGraphic>(OutlineGraphic::Kind::Rectangle);
    shape->setBounds(bounds);
    shape->setDrawsStroke(false);
    shape->setImage(photo, ASGraphic::FillImage);
    shape->setFillImageScaling(scaling);
    if (look == Look::Brightened || look == Look::BrightenedAndInverted)
        shape->setBrightness(25.0);
    if (look == Look::Inverted || look == Look::BrightenedAndInverted) {
        using namespace EffectDictionary;
        const QPointF centre(DefaultLocationX, 0.0);
        shape->addEffect(InvertKind, DefaultModifier, DefaultModifier, DefaultModifier, DefaultModifier,
                         DefaultModifier, DefaultModifier, centre, centre, centre, centre, QColor(), false);
    }
    return shape;
}

QImage drawnPage(ASGraphic &graphic, const ASDrawContext &context, int width = 120, int height = 100)
{
    QImage page(width, height, QImage::Format_ARGB32_Premultiplied);
    page.fill(White);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    graphic.drawInView(&painter, context, false);
    painter.end();
    return page;
}

int lightness(const QColor &c)
{
    return c.red() + c.green() + c.blue();
}

struct FillCase {
    const char *name;
    qint64 scaling;
    bool print;  // the picture is rendered for print before the page is drawn
};

class ImageFillEffects : public ::testing::TestWithParam<FillCase>
{
protected:
    QColor centreOf(Look look)
    {
        const FillCase &c = GetParam();
        // The photo covers the shape in every mode: at its own size (0, 1) or cut to the shape (2, 3).
        auto shape = photoShape(c.scaling, look, solid(80, 60, Orange), QRectF(20, 20, 80, 60));
        if (c.print) {
            shape->transformedImage(true);
            EXPECT_TRUE(shape->transformedCImage(true).isNull()) << "print keeps a bitmap, not a filter result";
        }
        const ASDrawContext screen = ASDrawContext::screen(1.0);
        const QImage page = drawnPage(*shape, c.print ? ASDrawContext::output() : screen);
        return pixel(page, 60, 50);
    }
};

TEST_P(ImageFillEffects, AdjustmentsAndEffectsChangeWhatThePhotoShows)
{
    const QColor plain = centreOf(Look::Plain);
    ASSERT_TRUE(nearColor(plain, Orange, 4)) << plain.name().toStdString();

    const QColor brightened = centreOf(Look::Brightened);
    EXPECT_GT(lightness(brightened), lightness(plain) + 30) << brightened.name().toStdString();

    // Inverted, the orange turns blue: the effect reached the pixels.
    const QColor inverted = centreOf(Look::Inverted);
    EXPECT_TRUE(nearColor(inverted, QColor(55, 135, 215), 6)) << inverted.name().toStdString();

    // Brightened first, then inverted: bluer and darker than the plain inversion.
    const QColor both = centreOf(Look::BrightenedAndInverted);
    EXPECT_GT(both.blue(), both.red() + 60) << both.name().toStdString();
    EXPECT_LT(lightness(both), lightness(inverted) - 30) << both.name().toStdString();
}

const FillCase fillCases[] = {
    {"CentredOnScreen", 0, false},    {"CentredForPrint", 0, true},  {"TiledOnScreen", 1, false},
    {"TiledForPrint", 1, true},       {"ComposedOnScreen", 2, false}, {"ComposedForPrint", 2, true},
    {"CutToTheShapeOnScreen", 3, false}, {"CutToTheShapeForPrint", 3, true},
};

// Printed as its name, which ctest then names the case by.
void PrintTo(const FillCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageFillEffects, ::testing::ValuesIn(fillCases));

// The rendered pixels follow the zoom on screen and the source's resolution in print; the picture
// they stand for stays its own size, so a centred photo smaller than the shape leaves the rest clear.
TEST(ImageFillEffectsSize, ARenderedPhotoKeepsItsOwnSizeAtAnyZoomAndInPrint)
{
    struct Case {
        const char *name;
        double zoom;
        bool print;
        QSize renderedPixels;
    };
    const Case cases[] = {
        {"zoom 1", 1.0, false, {40, 30}},
        {"zoom 2", 2.0, false, {80, 60}},
        {"half zoom", 0.5, false, {20, 15}},
        {"print at zoom 2 keeps the source's pixels", 2.0, true, {40, 30}},
    };
    for (const Case &c : cases) {
        auto shape = photoShape(0, Look::Inverted, solid(40, 30, Orange), QRectF(20, 20, 80, 60));
        const QImage rendered = c.print ? shape->transformedImage(true, c.zoom) : shape->transformedCImage(false, c.zoom);
        ASSERT_FALSE(rendered.isNull()) << c.name;
        EXPECT_EQ(rendered.size(), c.renderedPixels) << c.name;
        EXPECT_EQ(rendered.deviceIndependentSize(), QSizeF(40, 30)) << c.name;

        const QImage page = drawnPage(*shape, ASDrawContext::output());
        EXPECT_TRUE(nearColor(pixel(page, 60, 50), QColor(55, 135, 215), 6)) << c.name;
        // The photo spans 40 to 80 across and 35 to 65 down.
        EXPECT_TRUE(colorIs(page, 30, 50, White)) << c.name;
        EXPECT_TRUE(colorIs(page, 60, 28, White)) << c.name;
        EXPECT_TRUE(nearColor(pixel(page, 45, 40), QColor(55, 135, 215), 6)) << c.name;
    }
}

// Without adjustments or effects the photo itself is what is drawn: nothing is rendered or resampled.
TEST(ImageFillEffectsSize, APlainPhotoIsDrawnFromItsOwnPixelsInEveryMode)
{
    const QImage photo = solid(40, 30, Orange);
    for (qint64 scaling : {0, 1, 2, 3}) {
        auto shape = photoShape(scaling, Look::Plain, photo, QRectF(0, 0, 80, 60));
        EXPECT_EQ(shape->transformedImage(false, 2.0).cacheKey(), photo.cacheKey()) << scaling;
        EXPECT_TRUE(shape->transformedCImage(false, 2.0).isNull()) << scaling;
    }
}

// Mode 2 composes the bare photo and adjusts the composition once; the adjusted composition is kept
// and reused, while the bare photo stays the picture that is composed.
TEST(ImageFillEffectsSize, ComposedFillIsAdjustedOnceAndTheBarePhotoStaysCached)
{
    const QImage photo = solid(80, 60, Orange);
    auto shape = photoShape(2, Look::Inverted, photo, QRectF(0, 0, 80, 60));
    const QImage first = shape->fillImage();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(nearColor(pixel(first, 40, 30), QColor(55, 135, 215), 6));
    EXPECT_EQ(shape->cachedImageOfType(ASGraphic::FillImage).cacheKey(), photo.cacheKey());
    const QImage second = shape->fillImage();
    EXPECT_EQ(second.cacheKey(), first.cacheKey()) << "the adjusted composition is reused";
    // A change of the adjustments drops it.
    shape->setBrightness(25.0);
    const QImage third = shape->fillImage();
    EXPECT_NE(third.cacheKey(), first.cacheKey());
    EXPECT_LT(lightness(pixel(third, 40, 30)), lightness(pixel(first, 40, 30)) - 30);
}

}  // namespace
