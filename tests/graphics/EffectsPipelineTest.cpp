// The effects renderer: the inputs each effect kind gets at a given picture size, the order of the
// adjustments, effects, backdrop and tint, how the result is brought back to its size, and what is
// kept for the screen and for print.
#include "GraphicTestSupport.h"

#include "ASEffectDictionary.h"
#include "ASEffectsRenderer.h"
#include "ASImage.h"
#include "ASImageFilter.h"
#include "ASImageSteps.h"

#include "ImageDifference.h"
#include "StringForms.h"

#include <QBuffer>
#include <QPdfWriter>

#include <cmath>

namespace {

using namespace EffectDictionary;

constexpr qint64 D = DefaultModifier;
const QPointF DefaultPoint(DefaultLocationX, 0.0);

void addDefaultEffect(ASGraphic &g, qint64 kind, const QColor &color = QColor())
{
    g.addEffect(kind, D, D, D, D, D, D, DefaultPoint, DefaultPoint, DefaultPoint, DefaultPoint, color, false);
}

// A picture with something in every part: a colour ramp across, a brightness ramp down, opaque.
QImage ramp(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255 * x / std::max(1, width - 1), 255 * y / std::max(1, height - 1), 128));
    return image;
}

QImage solid(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

std::shared_ptr<ASImage> picture(const QSizeF &bounds, const QImage &image)
{
    auto g = std::make_shared<ASImage>();
    g->setBounds(QRectF(QPointF(0, 0), bounds));
    g->setImage(image, ASGraphic::FillImage);
    return g;
}

// What the screen draws: the renderer's result, or the cached picture when it kept none.
QImage onScreen(ASImage &g)
{
    g.clearCachedImage();
    const QImage cached = g.transformedImage(false);
    return g.cachedCIImage().isNull() ? cached : g.cachedCIImage();
}

QImage forPrint(ASImage &g)
{
    g.clearCachedImage();
    g.recacheImage(true);
    return g.cachedImageOfType(ASGraphic::FillImage);
}

// The pixel as stored: premultiplied.
QColor at(const QImage &image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

RenderGeometry geometry(int w, int h, QRectF crop = QRectF())
{
    RenderGeometry g;
    g.width = w;
    g.height = h;
    g.crop = crop.isNull() ? QRectF(0, 0, w, h) : crop;
    return g;
}

QVariantMap effectOf(qint64 kind, std::initializer_list<qint64> modifiers, QPointF location0 = QPointF(0.5, 0.5))
{
    QVariantMap effect{{"effect", kind}, {"location0", stringFromPoint(location0)}};
    int i = 0;
    for (qint64 m : modifiers)
        effect.insert(modifierKey(i++), m);
    return effect;
}

// ---- Inputs of the effect filters ----

struct InputCase {
    const char *name;
    QVariantMap effect;
    RenderGeometry geometry;
    const char *key;
    QVariant expected;
};

TEST(EffectInputs, ModifiersAndSizesBecomeFilterInputs)
{
    const RenderGeometry g = geometry(1000, 800);
    const InputCase cases[] = {
        {"sepia intensity", effectOf(2, {40}), g, "inputIntensity", 0.4},
        {"posterize levels", effectOf(4, {20}), g, "inputLevels", 24.0},
        {"circle splash radius from the short side", effectOf(5, {50}), g, "inputRadius", 0.5 * 800 / 2.2},
        {"crystallize radius is truncated", effectOf(6, {20}), g, "inputRadius", qint64(21)},
        {"crystallize centres on the image", effectOf(6, {20}), g, "inputCenter", QPointF(500, 400)},
        {"image centre in whole pixels", effectOf(18, {20}), geometry(101, 51), "inputCenter", QPointF(50, 25)},
        {"edge work radius", effectOf(7, {50}), g, "inputRadius", 5.0},
        {"bump scale", effectOf(8, {50, 60}), g, "inputScale", 2.0},
        {"dot screen width in integers", effectOf(9, {20, 70, 0}), g, "inputWidth", qint64(12)},
        {"dot screen angle", effectOf(9, {20, 70, 150}), g, "inputAngle", 1.5},
        {"noise level is the integer 1", effectOf(10, {}), g, "inputNoiseLevel", qint64(1)},
        {"motion blur angle uses 3.14", effectOf(11, {20, 50}), g, "inputAngle", 1.57},
        {"zoom blur amount", effectOf(12, {50}), g, "inputAmount", 10.0},
        {"circular wrap radius at most 600", effectOf(13, {50, 0}), g, "inputRadius", 600.0},
        {"circular wrap angle", effectOf(13, {50, 0}), g, "inputAngle", -3.14},
        {"hole radius never below 1 percent", effectOf(14, {0}), g, "inputRadius", 10.0},
        {"pinch radius", effectOf(15, {80, 50}), g, "inputRadius", 200.0},
        {"twirl centre from location0", effectOf(16, {50, 63}, QPointF(0.25, 0.75)), g, "inputCenter", QPointF(250, 600)},
        {"twirl centre inside the crop", effectOf(16, {50, 63}, QPointF(0.25, 0.75)), geometry(1000, 800, QRectF(100, 200, 400, 300)),
         "inputCenter", QPointF(200, 425)},
        {"twirl angle", effectOf(16, {50, 63}), g, "inputAngle", 0.63 * 25.14 - 12.57},
        {"vortex angle grows with the size", effectOf(17, {75, 75}), g, "inputAngle", (0.75 * 188.5 - 94.25) * 10.0},
        {"pixellate scale is truncated", effectOf(19, {20}), g, "inputScale", qint64(21)},
        {"bloom radius", effectOf(20, {10, 60}), g, "inputRadius", 10.0 / 700.0 * 1000.0},
        {"gloom intensity", effectOf(21, {10, 60}), g, "inputIntensity", 0.6},
        {"blur radius at most 100", effectOf(24, {100}), geometry(8000, 100), "inputRadius", 100.0},
        {"op tile width", effectOf(25, {15, 40, 20}), g, "inputWidth", 75.0},
        {"op tile scale at least 0.1", effectOf(25, {15, 40, 0}), g, "inputScale", 0.1},
        {"kaleidoscope count", effectOf(26, {20, 50}), g, "inputCount", 12.8},
        {"triangle tile width", effectOf(27, {50, 50}), g, "inputWidth", 250.0},
        {"circular screen width", effectOf(28, {20, 70}), g, "inputWidth", qint64(12)},
        {"star shine cross opacity", effectOf(29, {15, 15, 0, 50, 25}), g, "inputCrossOpacity", -4.0},
        {"star shine cross width", effectOf(29, {15, 15, 0, 50, 25}), g, "inputCrossWidth", 2.875},
        {"star shine cross angle uses 3.14", effectOf(29, {15, 15, 100, 50, 25}), g, "inputCrossAngle", 1.57},
        {"halo width", effectOf(30, {7, 25, 77, 17, 20}), g, "inputHaloWidth", 125.0},
        {"halo striation contrast", effectOf(30, {7, 25, 77, 17, 20}), g, "inputStriationContrast", 1.0},
    };
    for (const InputCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FilterInputs in = filterInputs(c.effect, c.geometry);
        const QVariant value = in.values.value(QString::fromLatin1(c.key));
        ASSERT_TRUE(value.isValid());
        if (c.expected.metaType().id() == QMetaType::LongLong) {
            EXPECT_EQ(value.metaType().id(), QMetaType::LongLong) << "passed as an integer";
            EXPECT_EQ(value.toLongLong(), c.expected.toLongLong());
        } else if (c.expected.metaType().id() == QMetaType::QPointF) {
            EXPECT_NEAR(value.toPointF().x(), c.expected.toPointF().x(), 1e-9);
            EXPECT_NEAR(value.toPointF().y(), c.expected.toPointF().y(), 1e-9);
        } else {
            EXPECT_NEAR(value.toDouble(), c.expected.toDouble(), 1e-9);
        }
    }
}

TEST(EffectInputs, TheKindsThatSpreadAreCutBackAtTheEnd)
{
    const QList<qint64> cut{7, 12, 17, 19, 20, 21, 22, 24, 32, 33, 34, 35};
    for (qint64 kind = 1; kind <= 35; ++kind)
        EXPECT_EQ(filterInputs(effectOf(kind, {50, 50, 50, 50, 50, 50}), geometry(100, 100)).cropAtEnd, cut.contains(kind))
            << kind;
}

// ---- The whole pipeline ----

TEST(EffectsPipeline, NothingToDoKeepsTheSourceOrACopyOfIt)
{
    const QImage source = ramp(40, 30);
    const auto plain = picture(QSizeF(40, 30), source);
    EXPECT_EQ(plain->transformedImage(false).cacheKey(), source.cacheKey());
    EXPECT_TRUE(plain->cachedCIImage().isNull());

    const auto shadowed = picture(QSizeF(40, 30), source);
    shadowed->setShadowInfo(1, 3, 3, 90, 0.5, Qt::black);
    const QImage copy = shadowed->transformedImage(false);
    EXPECT_NE(copy.cacheKey(), source.cacheKey());
    EXPECT_EQ(copy.size(), QSize(40, 30));

    // Skipping effects renders nothing even with effects present.
    const auto skipped = picture(QSizeF(40, 30), source);
    addDefaultEffect(*skipped, 1);
    skipped->setSkipImageEffects(true);
    EXPECT_EQ(skipped->transformedImage(false).cacheKey(), source.cacheKey());
    EXPECT_TRUE(skipped->cachedCIImage().isNull());
}

TEST(EffectsPipeline, OnScreenTheEffectsSeeTheIntegerPartsOfTheDrawnSize)
{
    const auto g = picture(QSizeF(100.7, 50.9), ramp(1000, 500));
    addDefaultEffect(*g, 6);  // crystallize, radius int(20 / 100 × L / 10 + 1)
    const QImage screen = onScreen(*g);
    EXPECT_EQ(screen.size(), QSize(100, 50));
    EXPECT_EQ(g->effectFilterSubarrayAtIndex(0)->first()->value("inputRadius").toLongLong(), 3);
    EXPECT_EQ(g->cachedImageOfType(ASGraphic::FillImage).cacheKey(), g->imageOfType(ASGraphic::FillImage).cacheKey());

    // For print they see the full resolution, and the result is a bitmap of it.
    const QImage print = forPrint(*g);
    EXPECT_EQ(print.size(), QSize(1000, 500));
    EXPECT_TRUE(g->cachedCIImage().isNull());
    EXPECT_EQ(g->effectFilterSubarrayAtIndex(0)->first()->value("inputRadius").toLongLong(), 21);
}

// On screen a picture larger than it is drawn is reduced once and kept for the runs that follow (a
// slider drag renders it again at every step); what the screen shows stays what the full picture's
// render shows, reduced, and follows the picture when its pixels change.
TEST(EffectsPipeline, OnScreenAReducedPictureShowsThePrintRenderReduced)
{
    // Waves over the ramps, for the sharpening and the blur to work on, slow enough that two ways of
    // reducing the photo agree: hard edges would measure the scalers, not the renderer.
    QImage photo = ramp(600, 400);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            const QColor c = photo.pixelColor(x, y);
            const int wave = int(std::lround(60.0 * std::sin(x / 12.0) * std::cos(y / 15.0)));
            photo.setPixel(x, y, qRgb(std::clamp(c.red() / 2 + 60 + wave, 0, 255), c.green(), std::clamp(128 - wave, 0, 255)));
        }
    }
    const struct {
        const char *name;
        std::function<void(ASGraphic &)> adjust;
    } cases[] = {
        {"brightness", [](ASGraphic &g) { g.setBrightness(30); }},
        {"contrast", [](ASGraphic &g) { g.setContrast(40); }},
        {"saturation", [](ASGraphic &g) { g.setSaturation(-50); }},
        {"sharpened", [](ASGraphic &g) { g.setSharpness(60); }},
        {"blurred", [](ASGraphic &g) { g.setSharpness(-40); }},
        {"an effect", [](ASGraphic &g) {
             g.addEffect(2, 80, D, D, D, D, D, DefaultPoint, DefaultPoint, DefaultPoint, DefaultPoint, QColor(), false);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Drawn at no halving of the photo, so that the screen's copy is scaled as well as halved.
        const auto g = picture(QSizeF(250, 170), photo);
        c.adjust(*g);
        const QImage screen = onScreen(*g).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        ASSERT_EQ(screen.size(), QSize(250, 170));
        const QImage print = forPrint(*g);
        ASSERT_EQ(print.size(), QSize(600, 400));
        const QImage reduced = ImageSteps::scaledTo(ImageBuffer::fromQImage(print), 250, 170).toQImage();
        // Two reductions (halved then scaled on screen, scaled once here) differ by a step or two.
        EXPECT_LE(largestByteDifference(screen, reduced), 3);
        // The next run, from the kept reduction, gives the same pixels.
        EXPECT_EQ(onScreen(*g).convertToFormat(QImage::Format_RGBA8888_Premultiplied), screen);
    }

    // New pixels of the same size are reduced afresh, not taken from what was kept.
    const auto g = picture(QSizeF(250, 170), solid(600, 400, QColor(40, 40, 40)));
    g->setBrightness(20);
    const QColor before = onScreen(*g).pixelColor(125, 85);
    g->setImage(solid(600, 400, QColor(200, 200, 200)), ASGraphic::FillImage);
    const QColor after = onScreen(*g).pixelColor(125, 85);
    EXPECT_GT(after.red(), before.red() + 100);
}

TEST(EffectsPipeline, ABlurredPictureIsCutBackToItsSizeNotSqueezed)
{
    // Sharpness −40 on 200 × 160: blur radius 40 / 5000 × 200 = 1.6, and the spread edges are cut
    // away, so the picture keeps its place and its corner fades (the blur takes in clear pixels).
    const auto g = picture(QSizeF(200, 160), solid(200, 160, QColor(200, 50, 50)));
    g->setSharpness(-40);
    const QImage screen = onScreen(*g);
    EXPECT_EQ(screen.size(), QSize(200, 160));
    EXPECT_DOUBLE_EQ(g->blurFilter()->value("inputRadius").toDouble(), 1.6);
    EXPECT_LT(at(screen, 0, 0).alpha(), 200);
    EXPECT_EQ(at(screen, 100, 80).alpha(), 255);
    EXPECT_NEAR(at(screen, 100, 80).red(), 200, 1);

    // After a change of sign without passing 0, only the blur renders.
    const auto both = picture(QSizeF(200, 160), solid(200, 160, QColor(200, 50, 50)));
    both->setSharpness(40);
    both->setSharpness(-40);
    onScreen(*both);
    EXPECT_FALSE(both->sharpnessFilter()->hasValue("inputRadius"));
    EXPECT_TRUE(both->blurFilter()->hasValue("inputRadius"));
}

TEST(EffectsPipeline, AMotionBlurIsSqueezedBackAndAKaleidoscopeCut)
{
    // A dark row a quarter down a white picture; a vertical motion blur spreads the picture by its
    // radius above and below, and squeezing that back moves the row toward the middle.
    QImage source = solid(100, 200, Qt::white);
    for (int x = 0; x < 100; ++x)
        source.setPixel(x, 50, qRgb(0, 0, 0));
    const auto g = picture(QSizeF(100, 200), source);
    g->addEffect(11, 100, 50, 0, 0, 0, 0, DefaultPoint, DefaultPoint, DefaultPoint, DefaultPoint, QColor(), false);
    const QImage screen = onScreen(*g);
    ASSERT_EQ(screen.size(), QSize(100, 200));
    double weight = 0.0, sum = 0.0;
    for (int y = 0; y < 200; ++y) {
        // Darkness of the premultiplied pixel, so the clear rows the blur brings in count as nothing.
        const QColor c = at(screen, 50, y);
        const double dark = c.alpha() - c.red();
        weight += dark;
        sum += dark * y;
    }
    ASSERT_GT(weight, 0.0);
    // Radius 100 / 100 × 200 / 10 = 20: the row lands near (50 + 20) × 200 / 240 = 58.
    EXPECT_NEAR(sum / weight, 58.3, 2.0);

    const auto tiled = picture(QSizeF(60, 40), ramp(60, 40));
    addDefaultEffect(*tiled, 26);
    const QImage kaleidoscope = onScreen(*tiled);
    EXPECT_EQ(kaleidoscope.size(), QSize(60, 40));
    EXPECT_EQ(at(kaleidoscope, 30, 20).alpha(), 255);
}

TEST(EffectsPipeline, OnlyTheLastTintCountsAndItGoesOnLast)
{
    const QImage source = ramp(60, 40);
    const auto twice = picture(QSizeF(60, 40), source);
    twice->addEffect(3, 80, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(Qt::blue), false);
    addDefaultEffect(*twice, 16);
    twice->addEffect(3, 30, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(Qt::red), false);

    const auto once = picture(QSizeF(60, 40), source);
    addDefaultEffect(*once, 16);
    once->addEffect(3, 30, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(Qt::red), false);

    const QImage a = onScreen(*twice);
    const QImage b = onScreen(*once);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.convertToFormat(QImage::Format_ARGB32), b.convertToFormat(QImage::Format_ARGB32));

    // Red at 0.3 atop grey 128: 0.3 + 0.502 × 0.7 = 0.65 red, 0.35 green and blue.
    const auto grey = picture(QSizeF(20, 20), solid(20, 20, QColor(128, 128, 128)));
    grey->addEffect(3, 30, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(Qt::red), false);
    const QColor tinted = at(onScreen(*grey), 10, 10);
    EXPECT_NEAR(tinted.red(), 166, 2);
    EXPECT_NEAR(tinted.green(), 90, 2);
    EXPECT_EQ(tinted.alpha(), 255);

    // The tint covers only the opaque parts of the picture.
    QImage half = solid(20, 20, QColor(128, 128, 128));
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            half.setPixel(x, y, qRgba(0, 0, 0, 0));
    const auto clear = picture(QSizeF(20, 20), half);
    clear->addEffect(3, 30, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(Qt::red), false);
    EXPECT_EQ(at(onScreen(*clear), 15, 10).alpha(), 0);
}

TEST(EffectsPipeline, MaskEffectsAndTheirSurround)
{
    const QImage source = solid(80, 60, QColor(40, 160, 220));
    struct Case {
        const char *name;
        QList<qint64> kinds;
        QColor edgeColour;
        int cornerAlpha;
        int cornerRed;  // -1: not checked
    } cases[] = {
        {"black surround", {33}, {}, 255, 0},
        {"transparent surround", {34}, {}, 0, -1},
        {"blurred surround keeps the picture", {35}, {}, 255, -1},
        {"the black mask's backdrop wins over edge work", {7, 33}, QColor(Qt::blue), 255, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = picture(QSizeF(80, 60), source);
        for (qint64 kind : c.kinds)
            addDefaultEffect(*g, kind, kind == 7 ? c.edgeColour : QColor());
        const QImage screen = onScreen(*g);
        ASSERT_EQ(screen.size(), QSize(80, 60));
        EXPECT_EQ(at(screen, 1, 1).alpha(), c.cornerAlpha);
        if (c.cornerRed >= 0) {
            EXPECT_EQ(at(screen, 1, 1).red(), c.cornerRed);
            EXPECT_EQ(at(screen, 1, 1).blue(), 0);
        }
    }
    // The mask shows the picture at its centre.
    const auto masked = picture(QSizeF(80, 60), source);
    addDefaultEffect(*masked, 34);
    EXPECT_EQ(at(onScreen(*masked), 40, 30).alpha(), 255);
}

TEST(EffectsPipeline, AMaskShapePast7WithoutAMaskPictureIsTheEllipse)
{
    const QImage source = ramp(80, 60);
    const auto nine = picture(QSizeF(80, 60), source);
    nine->addEffect(34, 60, 20, 0, 0, 0, 9, DefaultPoint, {}, {}, {}, QColor(), false);
    const auto zero = picture(QSizeF(80, 60), source);
    zero->addEffect(34, 60, 20, 0, 0, 0, 0, DefaultPoint, {}, {}, {}, QColor(), false);
    EXPECT_EQ(onScreen(*nine).convertToFormat(QImage::Format_ARGB32), onScreen(*zero).convertToFormat(QImage::Format_ARGB32));
}

TEST(EffectsPipeline, PerspectiveRecordsWhereItsBoxStarts)
{
    struct Case {
        const char *name;
        std::array<QPointF, 4> corners;  // top-left, top-right, bottom-left, bottom-right
        QPointF offset;
    } cases[] = {
        {"default corners stay in place", {QPointF(0, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0)}, QPointF(0, 0)},
        {"a box from (20, 10)", {QPointF(0.2, 1), QPointF(1, 1), QPointF(0.2, 0.1), QPointF(1, 0.1)}, QPointF(20, 10)},
        {"a narrowed top", {QPointF(0.3, 1), QPointF(0.7, 1), QPointF(0, 0), QPointF(1, 0)}, QPointF(0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = picture(QSizeF(100, 100), ramp(100, 100));
        g->addEffect(32, D, D, D, D, D, D, c.corners[0], c.corners[1], c.corners[2], c.corners[3], QColor(), false);
        const QImage screen = onScreen(*g);
        EXPECT_EQ(screen.size(), QSize(100, 100));
        EXPECT_NEAR(g->perspectiveDrawingOffset().x(), c.offset.x(), 1.0);
        EXPECT_NEAR(g->perspectiveDrawingOffset().y(), c.offset.y(), 1.0);
    }
    // With the default corners the picture is unchanged.
    const QImage source = ramp(100, 100);
    const auto g = picture(QSizeF(100, 100), source);
    addDefaultEffect(*g, 32);
    const QImage screen = onScreen(*g);
    EXPECT_NEAR(at(screen, 70, 20).red(), qRed(source.pixel(70, 20)), 3);
    EXPECT_NEAR(at(screen, 70, 20).green(), qGreen(source.pixel(70, 20)), 3);
}

TEST(EffectsPipeline, GeneratorsAreLaidOverThePicture)
{
    const auto g = picture(QSizeF(80, 80), solid(80, 80, QColor(20, 20, 80)));
    addDefaultEffect(*g, 29);
    const QImage screen = onScreen(*g);
    ASSERT_EQ(screen.size(), QSize(80, 80));
    // Brighter at the star's centre, the picture still there in a corner.
    EXPECT_GT(at(screen, 40, 40).red(), 150);
    EXPECT_NEAR(at(screen, 1, 78).blue(), 80, 25);
    EXPECT_EQ(at(screen, 1, 78).alpha(), 255);
}

TEST(EffectsPipeline, AVectorPictureIsDrawnAtTheDrawnSizeFirst)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(40, 40), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 40, 40), Qt::blue);
    }
    // The stand-in bitmap is red; the picture that renders comes from the vector bytes.
    const auto g = picture(QSizeF(40, 40), solid(4, 4, Qt::red));
    g->setFillImageSourceData(pdf);
    addDefaultEffect(*g, 1);
    const QColor inverted = at(onScreen(*g), 20, 20);
    EXPECT_GT(inverted.red(), 200);
    EXPECT_GT(inverted.green(), 200);
    EXPECT_LT(inverted.blue(), 60);
}

TEST(EffectsPipeline, EveryKindRendersOnScreenAndForPrint)
{
    const QImage source = ramp(96, 64);
    for (qint64 kind = 1; kind <= 35; ++kind) {
        SCOPED_TRACE(kind);
        const auto g = picture(QSizeF(48, 32), source);
        addDefaultEffect(*g, kind);
        g->setBrightness(10);
        const QImage screen = onScreen(*g);
        EXPECT_EQ(screen.size(), QSize(48, 32));
        EXPECT_FALSE(g->cachedCIImage().isNull());
        const QImage print = forPrint(*g);
        EXPECT_EQ(print.size(), QSize(96, 64));
        EXPECT_TRUE(g->cachedCIImage().isNull());
    }
    // Numbers that are no kind are skipped, and the picture still renders.
    const auto odd = picture(QSizeF(48, 32), source);
    addDefaultEffect(*odd, 99);
    addDefaultEffect(*odd, 1);
    EXPECT_EQ(onScreen(*odd).size(), QSize(48, 32));
}

TEST(EffectsPipeline, AnImageFilledShapeCentresItsEffectsInTheShownPart)
{
    // The shape (0, 0, 100, 80) shows the middle of a picture laid at (−50, −40, 200, 160); rendered
    // at the whole picture's size 200 × 160, the shown part is (50, 40, 100, 80) measured upward.
    ProbeGraphic g;
    g.setBounds(QRectF(0, 0, 100, 80));
    const QImage source = ramp(200, 160);
    g.setImage(source, ASGraphic::FillImage);
    g.setCropImageBounds(QRectF(-50, -40, 200, 160), QRectF(0, 0, 100, 80));
    EXPECT_EQ(g.croppedImageSizeForZoomFactor(2.0), QSizeF(400, 320));
    g.addEffect(16, 50, 63, 0, 0, 0, 0, QPointF(0.25, 0.75), {}, {}, {}, QColor(), false);
    g.applyEffectsToImage(source, true, g.croppedImageSizeForZoomFactor(1.0), false);
    EXPECT_EQ(g.cachedCIImage().size(), QSize(200, 160));
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(0)->first()->value("inputCenter").toPointF(), QPointF(75, 100));
}

// The renderer reads the graphic and hands its run back: the graphic, its caches and its filters are
// as they were, and a second run gives the same pixels and inputs.
TEST(EffectsRenderer, ARunLeavesTheGraphicAsItWasAndGivesItsInputsBack)
{
    const auto g = picture(QSizeF(100, 80), ramp(200, 160));
    g->setSharpness(-40);
    addDefaultEffect(*g, 6);   // crystallize
    addDefaultEffect(*g, 32);  // perspective
    const QVariantMap before = graphicSnapshot(*g);
    EffectsRenderer::Target target;
    target.finalSize = QSizeF(100, 80);
    target.drawnSize = QSizeF(100, 80);

    const EffectsRenderer::Result first = EffectsRenderer::render(*g, g->imageOfType(ASGraphic::FillImage), target);
    EXPECT_EQ(changedKeys(before, graphicSnapshot(*g)), QStringList());
    EXPECT_TRUE(g->cachedCIImage().isNull());
    EXPECT_FALSE(g->blurFilter()->hasValue("inputRadius"));
    EXPECT_FALSE(g->effectFilterSubarrayAtIndex(0)->first()->hasValue("inputRadius"));
    EXPECT_FALSE(g->effectFilterSubarrayAtIndex(1)->first()->hasValue("inputTopLeft"));

    ASSERT_EQ(first.screenImage.size(), QSize(100, 80));
    EXPECT_EQ(first.image.cacheKey(), g->imageOfType(ASGraphic::FillImage).cacheKey());
    EXPECT_EQ(first.perspectiveOffset, QPointF(0, 0));
    EXPECT_EQ(first.blurRadius, 40.0 / 5000.0 * 100.0);
    EXPECT_FALSE(first.sharpnessRadius.has_value());
    ASSERT_EQ(first.effectInputs.size(), 2);
    EXPECT_EQ(first.effectInputs.at(0).value("inputRadius").toLongLong(), 3);
    EXPECT_EQ(first.effectInputs.at(1).value("inputTopRight").toPointF(), QPointF(100, 80));

    const EffectsRenderer::Result second = EffectsRenderer::render(*g, g->imageOfType(ASGraphic::FillImage), target);
    EXPECT_EQ(second.screenImage, first.screenImage);
    EXPECT_EQ(second.effectInputs, first.effectInputs);
}

}  // namespace
