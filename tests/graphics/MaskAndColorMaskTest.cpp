// Masks turned into the picture's alpha, the grey masks of the mask effects, and the colour mask:
// its starting values, its overlay and its recolouring.
#include "GraphicTestSupport.h"

#include "ASRectangle.h"

#include "ImageBuffer.h"

#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

QImage filled(QSize size, QColor color, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

QRgb firstPixel(const QImage &image)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(0))[0];
}

TEST(MaskArithmetic, AlphaAndColourAreTruncatedNeverRounded)
{
    struct Case {
        const char *name;
        QColor fill;
        QImage::Format format;
        int maskGrey;
        QRgb expected;
    } cases[] = {
        // m = trunc(200 × 100 / 255) = 78 (78.4); colours 61.2, 30.6, 15.3.
        {"translucent picture", QColor(200, 100, 50, 100), QImage::Format_ARGB32, 200, qRgba(61, 30, 15, 78)},
        // 201 × 254 / 255 = 200.2, 7 × 254 / 255 = 6.97.
        {"nearly full mask", QColor(201, 7, 255), QImage::Format_RGB32, 254, qRgba(200, 6, 254, 254)},
        {"faint mask", QColor(255, 255, 255), QImage::Format_RGB32, 3, qRgba(3, 3, 3, 3)},
        // An opaque RGB picture becomes RGBA with the mask's grey as its alpha.
        {"opaque rgb picture", QColor(10, 20, 30), QImage::Format_RGB888, 128, qRgba(5, 10, 15, 128)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGraphic g;
        g.setImage(filled(QSize(3, 2), c.fill, c.format), ASGraphic::FillImage);
        g.applyMask(filled(QSize(3, 2), QColor(c.maskGrey, c.maskGrey, c.maskGrey)), true);
        const QImage image = g.imageOfType(ASGraphic::FillImage);
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(firstPixel(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)), c.expected);
    }
}

// ---- Colour mask settings ----

struct StartCase {
    const char *name;
    std::array<qint64, 6> before;  // set first, with the type 0
    std::array<qint64, 6> call;
    std::array<qint64, 6> expected;
};

std::array<qint64, 6> colorMaskOf(const ASGraphic &g)
{
    std::array<qint64, 6> v{};
    g.colorMaskType(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v;
}

TEST(ColorMaskSettings, SwitchingOnStartsFromAVisibleSoftMask)
{
    const StartCase cases[] = {
        {"first switch on", {0, -1, -1, -1, -1, -1}, {1, -1, -1, -1, -1, -1}, {1, 90, 7, 100, 0, 90}},
        {"an explicit size wins over the start", {0, -1, -1, -1, -1, -1}, {2, 50, -1, -1, -1, -1}, {2, 50, 7, 100, 0, 90}},
        {"the offset keeps its value", {0, -1, -1, -1, 12, -1}, {1, -1, -1, -1, -1, -1}, {1, 90, 7, 100, 12, 90}},
        {"a softness already set keeps the rest", {0, 30, 5, 40, -1, 10}, {1, -1, -1, -1, -1, -1}, {1, 30, 5, 40, 0, 10}},
        {"an unchanged type counts as on", {0, -1, -1, -1, -1, -1}, {-1, 40, -1, -1, -1, -1}, {0, 40, 7, 100, 0, 90}},
        {"switching off keeps the settings", {1, 60, 3, 80, 4, 45}, {0, -1, -1, -1, -1, -1}, {0, 60, 3, 80, 4, 45}},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGraphic g;
        const auto &b = c.before;
        g.setColorMaskType(b[0], b[1], b[2], b[3], b[4], b[5]);
        const auto &a = c.call;
        g.setColorMaskType(a[0], a[1], a[2], a[3], a[4], a[5]);
        EXPECT_EQ(colorMaskOf(g), c.expected);
    }
}

class ColorMaskOnPage : public GraphicOnPageTest
{
};

TEST_F(ColorMaskOnPage, AllUnchangedRecordsNothingAndAChangeIsOneUndoStep)
{
    graphic->setColorMaskType(-1, -1, -1, -1, -1, -1);
    graphic->setColorMaskType(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(undo->undoCount(), 0);
    graphic->setColorMaskType(1, -1, -1, -1, -1, -1);
    EXPECT_EQ(undo->undoCount(), 1);
    undo->undo();
    EXPECT_EQ(colorMaskOf(*graphic), (std::array<qint64, 6>{0, 0, 0, 0, 0, 0}));
}

// A 100 × 100 red rectangle with a colour mask; the overlay is read where the base drawing draws it.
std::shared_ptr<ASRectangle> maskedSquare(qint64 type, qint64 size, qint64 softness, qint64 offset, qint64 angle)
{
    auto g = std::make_shared<ASRectangle>();
    g->setBounds(QRectF(0, 0, 100, 100));
    g->setFillColor(QColor(255, 0, 0));
    g->setColorMaskType(type, size, softness, 100, offset, angle);
    return g;
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

TEST(ColorMaskOverlay, InnerShapeSizeOffsetAndType)
{
    struct Case {
        const char *name;
        qint64 type, size, softness, offset, angle;
        QPoint coloured;  // page pixel that shows the colour (alpha 255)
        QPoint clear;     // page pixel without it (alpha 0)
    } cases[] = {
        {"size 100 covers the whole outline", 1, 100, 0, 0, 0, QPoint(50, 50), QPoint(-1, -1)},
        {"type 2 of size 100 covers nothing", 2, 100, 0, 0, 0, QPoint(-1, -1), QPoint(50, 50)},
        {"size 0 on a square shows nothing", 1, 0, 0, 0, 0, QPoint(-1, -1), QPoint(50, 50)},
        {"type 2 of size 0 covers the square", 2, 0, 0, 0, 0, QPoint(50, 50), QPoint(-1, -1)},
        {"size 50 is centred", 1, 50, 0, 0, 0, QPoint(50, 50), QPoint(10, 50)},
        // Half the offset: 20 points to the left for angle 0, 20 points down for angle 90.
        {"angle 0 pushes left", 1, 50, 0, 40, 0, QPoint(10, 50), QPoint(65, 50)},
        {"angle 90 pushes down", 1, 50, 0, 40, 90, QPoint(50, 90), QPoint(50, 35)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = maskedSquare(c.type, c.size, c.softness, c.offset, c.angle);
        const QImage overlay = g->colorMaskImage();
        ASSERT_FALSE(overlay.isNull());
        ASSERT_EQ(overlay.size(), QSize(100, 100));
        if (c.coloured.x() >= 0) {
            EXPECT_EQ(alphaAt(overlay, c.coloured.x(), c.coloured.y()), 255);
            const QColor colour = QColor::fromRgba(overlay.pixel(c.coloured));
            EXPECT_EQ(colour.red(), 255);
            EXPECT_EQ(colour.green(), 0);
        }
        if (c.clear.x() >= 0) {
            EXPECT_EQ(alphaAt(overlay, c.clear.x(), c.clear.y()), 0);
        }
    }
}

TEST(ColorMaskOverlay, SoftnessBlursTheEdgeAndOpacityAndAlphaScaleIt)
{
    const auto soft = maskedSquare(1, 50, 20, 0, 0);
    const QImage overlay = soft->colorMaskImage();
    ASSERT_FALSE(overlay.isNull());
    // The inner edge at x = 25 is blurred with radius 10: halfway there, full inside.
    EXPECT_NEAR(alphaAt(overlay, 25, 50), 128, 20);
    EXPECT_GT(alphaAt(overlay, 50, 50), 240);
    EXPECT_LT(alphaAt(overlay, 2, 50), 10);

    const auto faint = maskedSquare(1, 100, 0, 0, 0);
    faint->setColorMaskType(-1, -1, -1, 50, -1, -1);
    EXPECT_NEAR(alphaAt(faint->colorMaskImage(), 50, 50), 128, 2);
    // A graphic alpha of 0 still draws the overlay at 0.01 of its opacity.
    faint->setGraphicAlpha(0.0);
    EXPECT_NEAR(alphaAt(faint->colorMaskImage(), 50, 50), 1, 1);
}

TEST(ColorMaskOverlay, AFillColourChangeRecoloursTheOverlayInPlace)
{
    const auto g = maskedSquare(1, 100, 0, 0, 0);
    ASSERT_FALSE(g->colorMaskImage().isNull());
    g->setFillColor(QColor(0, 0, 255));
    const QColor colour = QColor::fromRgba(g->colorMaskImage().pixel(50, 50));
    EXPECT_EQ(colour.blue(), 255);
    EXPECT_EQ(colour.red(), 0);

    // Before the overlay was first drawn there is nothing to recolour: the colour mask stays on and
    // is built in the new colour.
    const auto fresh = maskedSquare(1, 100, 0, 0, 0);
    fresh->setFillColor(QColor(0, 255, 0));
    EXPECT_EQ(fresh->colorMaskType(), 1);
    const QImage built = fresh->colorMaskImage();
    ASSERT_FALSE(built.isNull());
    EXPECT_EQ(QColor::fromRgba(built.pixel(50, 50)).green(), 255);
}

// Stored colour-mask softness and mask-effect blur may hold any integer; the overlay and the mask are
// made (or refused) without an integer overflowing on the way.
TEST(ColorMaskOverlay, HugeStoredSoftnessAndBlurAreHeldBeforePixelArithmetic)
{
    for (const qint64 softness : {qint64(1) << 40, std::numeric_limits<qint64>::max() - 1, qint64(-5000000000)}) {
        SCOPED_TRACE(softness);
        ProbeGraphic g;
        g.setBounds(QRectF(0, 0, 100, 80));
        g.setColorMaskType(1, 90, softness, 100, 0, 90);
        const QImage overlay = g.colorMaskImage();
        EXPECT_FALSE(overlay.isNull());
    }
    ProbeGraphic custom;
    custom.setMaskImage(filled(QSize(10, 10), Qt::white));
    for (const double blur : {1.0e12, 9.0e18}) {
        const ImageBuffer mask = custom.imageForMaskEffectOfSize(QSize(40, 40), QRectF(10, 10, 20, 20), blur, false, 0, 0);
        EXPECT_FALSE(mask.isNull()) << blur;
    }
}

// An external mask over a shape cut from a picture that was turned covers what the shape showed,
// not the same part of the unturned picture.
TEST(ExternalMask, OnAShapeCutFromATurnedPictureItCoversWhatTheShapeShowed)
{
    ProbeGraphic shape;
    shape.setBounds(QRectF(0, 0, 100, 100));
    shape.setImage(filled(QSize(100, 100), Qt::white), ASGraphic::FillImage);
    shape.setCropImageBounds(QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
    shape.setFillImageRotation(90.0, false, false);
    shape.setOrigShapeRotation(0.0, false, false);
    ASSERT_TRUE(shape.isImageCrop());
    // The mask hides the left half of the shape.
    QImage mask(100, 100, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            mask.setPixel(x, y, qRgb(0, 0, 0));
    shape.setImage(mask, ASGraphic::ExternalMaskImage);
    const QImage picture = shape.imageOfType(ASGraphic::FillImage).convertToFormat(QImage::Format_ARGB32);
    // Turned a quarter clockwise, the picture's lower half lies on the shape's left.
    EXPECT_EQ(qAlpha(picture.pixel(60, 80)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(40, 90)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(20, 30)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(80, 20)), 255);
}

// Reading the fill image again (a change of image quality, a print, an export) puts back both masks.
TEST(ExternalMask, AReloadedFillImageKeepsBothMasks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(filled(QSize(60, 40), QColor(200, 100, 50)).save(file));
    ProbeGraphic g;
    g.setBounds(QRectF(0, 0, 60, 40));
    g.setImageFilePath(file, true, false, ASGraphic::FillImage);
    ASSERT_FALSE(g.imageOfType(ASGraphic::FillImage).isNull());
    QImage half(60, 40, QImage::Format_RGB32);
    half.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            half.setPixel(x, y, qRgb(0, 0, 0));
    g.setImage(filled(QSize(60, 40), QColor(128, 128, 128)), ASGraphic::ObjectMaskImage);
    g.setImage(half, ASGraphic::ExternalMaskImage);
    const auto alphaAt = [&g](int x, int y) {
        return qAlpha(g.imageOfType(ASGraphic::FillImage).convertToFormat(QImage::Format_ARGB32).pixel(x, y));
    };
    EXPECT_EQ(alphaAt(10, 20), 0);
    EXPECT_NEAR(alphaAt(50, 20), 128, 1);
    for (int reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        g.downsampleFillImage(true);
        EXPECT_EQ(alphaAt(10, 20), 0) << "the external mask is still on";
        EXPECT_NEAR(alphaAt(50, 20), 128, 1) << "the object mask is on once";
    }
    // Taking the external mask off shows the picture under the object mask alone.
    g.setImage(QImage(), ASGraphic::ExternalMaskImage);
    EXPECT_NEAR(alphaAt(10, 20), 128, 1);
}

// ---- Mask-effect images ----

double greyAt(const ImageBuffer &mask, int x, int y)
{
    return mask.pixel(x, y).r;
}

struct ShapeCase {
    const char *name;
    qint64 shape;
    qint64 rotation;
    bool reversed;
    QPoint white;  // y-up pixels of a 100 × 100 mask over the whole area
    QPoint black;
};

TEST(MaskEffectImage, ShapesTurnsAndReversal)
{
    const ShapeCase cases[] = {
        {"ellipse", 0, 0, false, QPoint(50, 50), QPoint(3, 3)},
        {"rectangle", 1, 0, false, QPoint(3, 3), QPoint(-1, -1)},
        {"diamond", 4, 0, false, QPoint(50, 50), QPoint(8, 8)},
        {"rounded rectangle", 5, 0, false, QPoint(50, 3), QPoint(1, 1)},
        {"triangle apex up", 6, 0, false, QPoint(50, 90), QPoint(10, 90)},
        {"triangle apex down", 6, 2, false, QPoint(10, 95), QPoint(10, 5)},
        {"triangle apex right", 6, 1, false, QPoint(90, 50), QPoint(90, 95)},
        {"right triangle top left", 7, 0, false, QPoint(5, 95), QPoint(95, 5)},
        {"right triangle bottom right", 7, 2, false, QPoint(95, 5), QPoint(5, 95)},
        {"reversed ellipse", 0, 0, true, QPoint(3, 3), QPoint(50, 50)},
        {"a turn of 5 draws no triangle", 6, 5, false, QPoint(-1, -1), QPoint(50, 50)},
        {"a shape past 7 draws nothing", 9, 0, false, QPoint(-1, -1), QPoint(50, 50)},
        {"nothing reversed is white", 9, 0, true, QPoint(50, 50), QPoint(-1, -1)},
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGraphic g;
        const ImageBuffer mask =
            g.imageForMaskEffectOfSize(QSize(100, 100), QRectF(0, 0, 100, 100), 0.0, c.reversed, c.rotation, c.shape);
        ASSERT_FALSE(mask.isNull());
        EXPECT_EQ(mask.extent(), QRect(0, 0, 100, 100));
        EXPECT_FLOAT_EQ(mask.pixel(50, 50).a, 1.0f) << "the mask is opaque everywhere";
        if (c.white.x() >= 0) {
            EXPECT_GT(greyAt(mask, c.white.x(), c.white.y()), 0.95);
        }
        if (c.black.x() >= 0) {
            EXPECT_LT(greyAt(mask, c.black.x(), c.black.y()), 0.05);
        }
    }
}

TEST(MaskEffectImage, ABlurredLargeShapeIsMadeSmallAndScaledBackToItsPlace)
{
    // 600 × 400 with blur 40: made at 300 × 200 with radius 300 × 40 / 800 = 15, then scaled by 2, so
    // the edge is about 30 pixels soft at full size.
    ProbeGraphic g;
    const ImageBuffer mask = g.imageForMaskEffectOfSize(QSize(800, 600), QRectF(100, 100, 600, 400), 40.0, false, 0, 1);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.extent(), QRect(0, 0, 800, 600));
    EXPECT_GT(greyAt(mask, 400, 300), 0.99);
    EXPECT_NEAR(greyAt(mask, 700, 300), 0.5, 0.08);
    EXPECT_GT(greyAt(mask, 640, 300), 0.9);
    EXPECT_LT(greyAt(mask, 760, 300), 0.1);
    EXPECT_GT(greyAt(mask, 670, 300), 0.7);
    EXPECT_LT(greyAt(mask, 730, 300), 0.3);
}

TEST(MaskEffectImage, AMaskPictureIsStretchedOverTheRectangleTurnedAndCarriedPastItsEdges)
{
    // Left half white, right half black.
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    ProbeGraphic g;
    g.setMaskImage(picture);

    const ImageBuffer plain = g.imageForMaskEffectOfSize(QSize(100, 100), QRectF(20, 20, 60, 60), 0.0, false, 0, 0);
    ASSERT_FALSE(plain.isNull());
    EXPECT_GT(greyAt(plain, 30, 50), 0.95);
    EXPECT_LT(greyAt(plain, 70, 50), 0.05);
    // Past its edges the picture's own edge goes on: white to the left, black to the right.
    EXPECT_GT(greyAt(plain, 2, 50), 0.95);
    EXPECT_LT(greyAt(plain, 98, 50), 0.05);

    // A quarter turn clockwise brings the white half to the top (y up).
    const ImageBuffer turned = g.imageForMaskEffectOfSize(QSize(100, 100), QRectF(20, 20, 60, 60), 0.0, false, 1, 0);
    ASSERT_FALSE(turned.isNull());
    EXPECT_GT(greyAt(turned, 50, 70), 0.95);
    EXPECT_LT(greyAt(turned, 50, 30), 0.05);
}

}  // namespace
