// A shape filled with a photo shows the photo through its adjustments and effects in every scaling
// mode, on screen and when its picture was rendered for print, and a rendered picture keeps the size
// at which its mode places it whatever the zoom. Checked at chosen pixels of the drawn page.
#include "GraphicDrawingSupport.h"

#include "ASEffectDictionary.h"
#include "ASImage.h"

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

// A perspective whose corners' box starts a fifth in and a tenth up moves the picture that far: right
// and up on the page, in every scaling mode of a shape as on a picture graphic. The shape clips what
// lies outside its outline; tiles (mode 1) fill the rows below.
TEST(ImageFillEffectsPerspective, TheResultLandsWhereTheEffectPutItInEveryMode)
{
    using namespace EffectDictionary;
    constexpr qint64 PerspectiveKind = 32;
    const QRectF bounds(40, 40, 120, 80);
    const auto addPerspective = [](ASGraphic &g) {
        g.addEffect(PerspectiveKind, DefaultModifier, DefaultModifier, DefaultModifier, DefaultModifier, DefaultModifier,
                    DefaultModifier, QPointF(0.2, 1), QPointF(1, 1), QPointF(0.2, 0.1), QPointF(1, 0.1), QColor(), false);
    };
    const auto inkOf = [](ASGraphic &g) {
        return boxOf(drawnPage(g, ASDrawContext::screen(1.0), 200, 160),
                     [](const QColor &c) { return lightness(c) < lightness(White) - 120; });
    };
    const auto near = [](const QRect &a, const QRect &b) {
        return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2 && std::abs(a.right() - b.right()) <= 2
            && std::abs(a.bottom() - b.bottom()) <= 2;
    };

    // The picture graphic: 24 points right and 8 up, what lies past its bounds cut off.
    ASImage picture;
    picture.setBounds(bounds);
    picture.setImage(solid(120, 80, Orange), ASGraphic::FillImage);
    addPerspective(picture);
    const QRect moved = inkOf(picture);
    EXPECT_TRUE(near(moved, QRect(QPoint(64, 40), QPoint(159, 111)))) << moved.x() << "," << moved.y() << " " << moved.width() << "x" << moved.height();

    struct Case {
        qint64 scaling;
        QRect ink;
    } cases[] = {
        {0, QRect(QPoint(64, 40), QPoint(159, 111))},
        {1, QRect(QPoint(64, 40), QPoint(159, 119))},
        {2, QRect(QPoint(64, 40), QPoint(159, 111))},
        {3, QRect(QPoint(64, 40), QPoint(159, 111))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scaling);
        auto shape = photoShape(c.scaling, Look::Plain, solid(120, 80, Orange), bounds);
        addPerspective(*shape);
        const QRect ink = inkOf(*shape);
        EXPECT_TRUE(near(ink, c.ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

// The centre knob of a mask effect stands over the middle of what the mask leaves visible, on a
// picture graphic and on a shape cut from a picture (mode 2), plain, mirrored either way and turned;
// dragging the knob then moves the effect with it.
TEST(ImageFillEffectsKnob, TheCentreKnobSitsOnTheDrawnEffect)
{
    using namespace EffectDictionary;
    constexpr qint64 BlackSurroundMask = 33;
    struct Case {
        const char *name;
        bool shape;
        bool across, upDown;
        double rotation;
    } cases[] = {
        {"picture, plain", false, false, false, 0},
        {"picture, mirrored across", false, true, false, 0},
        {"picture, mirrored up and down", false, false, true, 0},
        {"picture, turned", false, false, false, 90},
        {"filled shape, plain", true, false, false, 0},
        {"filled shape, mirrored across", true, true, false, 0},
        {"filled shape, mirrored up and down", true, false, true, 0},
        {"filled shape, turned", true, false, false, 90},
    };
    const QColor Grey(90, 90, 90);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<ASGraphic> g;
        if (c.shape) {
            g = photoShape(2, Look::Plain, solid(120, 80, White), QRectF(40, 40, 120, 80));
        } else {
            auto picture = std::make_shared<ASImage>();
            picture->setBounds(QRectF(40, 40, 120, 80));
            picture->setImage(solid(120, 80, White), ASGraphic::FillImage);
            g = picture;
        }
        g->setFlippedHorizontally(c.across);
        g->setFlippedVertically(c.upDown);
        g->setRotation(c.rotation);
        g->addEffect(BlackSurroundMask, 10, 0, DefaultModifier, DefaultModifier, DefaultModifier, 0, QPointF(0.25, 0.7),
                     {}, {}, {}, QColor(), false);
        g->setEffectLocationKnobType(1, 0);

        const auto visibleCentre = [&] {
            QImage page(200, 200, QImage::Format_ARGB32_Premultiplied);
            page.fill(Grey);
            QPainter painter(&page);
            g->drawInView(&painter, ASDrawContext::screen(1.0), false);
            painter.end();
            double sx = 0, sy = 0, n = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x)
                    if (lightness(pixel(page, x, y)) > 600) {
                        sx += x + 0.5;
                        sy += y + 0.5;
                        ++n;
                    }
            EXPECT_GT(n, 20.0) << "the mask leaves part of the picture visible";
            return n > 0 ? QPointF(sx / n, sy / n) : QPointF();
        };
        const QPointF knob = g->knobPoint(12);
        const QPointF drawn = visibleCentre();
        EXPECT_NEAR(knob.x(), drawn.x(), 2.5);
        EXPECT_NEAR(knob.y(), drawn.y(), 2.5);

        // A drag of the knob (in the unturned frame) to a new place: the effect is drawn there.
        const QPointF target = QPointF(70, 60) + QPointF(40, 40);
        g->saveOriginalEffectLocations();
        g->moveEffectKnob(12, target, false);
        const QPointF moved = visibleCentre();
        const QPointF expected = g->rotatedPoint(target, false);
        EXPECT_NEAR(moved.x(), expected.x(), 2.5);
        EXPECT_NEAR(moved.y(), expected.y(), 2.5);
    }
}

}  // namespace
