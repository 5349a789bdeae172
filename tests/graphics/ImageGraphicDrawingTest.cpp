// Pictures of the picture graphic: upright and mirrored pictures, the stroke around the picture, the
// faint picture of a transparent graphic, the shadow margin, print-resolution copies and the preview
// of an interactive crop.
#include "GraphicDrawingSupport.h"

#include "ASImage.h"
#include "ASRightTriangle.h"
#include "UserDefaults.h"

namespace {

// Red over blue: the top half red, the bottom half blue, so a mirrored picture shows.
QImage redOverBlue(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    QPainter painter(&image);
    // An odd height rounds down here, so the spare row goes to blue.
    painter.fillRect(QRect(0, 0, width, height / 2), Qt::red);
    return image;
}

// The picture's own size need not match the bounds, since drawing stretches it to fill them. That
// is why the tests can pass pictures as small as 4 by 4 pixels.
std::shared_ptr<ASImage> pictureGraphic(const QRectF &bounds, const QImage &picture)
{
    auto g = std::make_shared<ASImage>();
    g->setBounds(bounds);
    g->setImage(picture, ASGraphic::FillImage);
    return g;
}

class ImageGraphicDrawing : public DrawingTest
{
};

TEST_F(ImageGraphicDrawing, ThePictureIsUprightUnlessMirrored)
{
    struct Case {
        const char *name;
        bool flippedVertically;
        QColor top;
        QColor bottom;
    };
    const Case cases[] = {
        {"as it is", false, Qt::red, Qt::blue},
        {"mirrored top to bottom", true, Qt::blue, Qt::red},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new graphic, so the mirror of one case cannot leak into the
        // next.
        const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(20, 20, 100, 100), redOverBlue(50, 50));
        g->setFlippedVertically(c.flippedVertically);
        // Both ways of drawing must agree: with an editing host and with none. The cast gives the
        // braced list a single element type; a bare nullptr would not compile here.
        for (FakeEditingHost *view : {canvasView(), static_cast<FakeEditingHost *>(nullptr)}) {
            const QImage out = renderGraphic(*g, view);
            // The bounds run from 20 to 120, so y 30 falls in the top half and y 110 in the bottom
            // half. The probes at x 10 and x 130 lie ten pixels beyond either side and catch a
            // picture that spills over.
            EXPECT_TRUE(colorIs(out, 70, 30, c.top, 8));
            EXPECT_TRUE(colorIs(out, 70, 110, c.bottom, 8));
            EXPECT_TRUE(colorIs(out, 10, 70, Qt::transparent));
            EXPECT_TRUE(colorIs(out, 130, 70, Qt::transparent));
        }
    }
}

TEST_F(ImageGraphicDrawing, ATurnedPictureTurnsAboutItsCentre)
{
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(50, 50, 100, 100), redOverBlue(50, 50));
    // A half turn about the centre (100, 100) brings the blue from y 140 up to y 60. A turn about
    // the page origin would carry the picture off the page and leave both probes empty.
    g->setRotation(180.0);
    const QImage out = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(out, 100, 60, Qt::blue, 8));
    EXPECT_TRUE(colorIs(out, 100, 140, Qt::red, 8));
}

TEST_F(ImageGraphicDrawing, AStrokeSitsAroundThePictureNotUnderIt)
{
    // The 4-point stroke takes the band from 0 to 4 and from 96 to 100 inside the bounds, which
    // leaves 4 to 96 for the picture. Probes at 2 and 97 fall in the band; 5 and 94 fall just
    // within the picture.
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 100, 100), redOverBlue(10, 10));
    g->setDrawsStroke(true);
    g->setStrokeLineWidth(4.0);
    // A see-through stroke shows what lies under it: nothing, since the picture keeps inside it.
    g->setStrokeColor(QColor(0, 255, 0, 0));
    QImage out = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(out, 2, 50, Qt::transparent));
    EXPECT_TRUE(colorIs(out, 97, 50, Qt::transparent));
    EXPECT_TRUE(colorIs(out, 50, 2, Qt::transparent));
    EXPECT_TRUE(colorIs(out, 50, 5, Qt::red, 8));
    EXPECT_TRUE(colorIs(out, 50, 94, Qt::blue, 8));

    // The same probes now turn green, which proves that the empty band of the first rendering is
    // where the stroke goes. The red at (6, 30) shows that the stroke stops short of the picture.
    g->setStrokeColor(Qt::green);
    out = renderGraphic(*g, canvasView());
    EXPECT_TRUE(colorIs(out, 2, 50, Qt::green, 8));
    EXPECT_TRUE(colorIs(out, 50, 97, Qt::green, 8));
    EXPECT_TRUE(colorIs(out, 6, 30, Qt::red, 8));
}

TEST_F(ImageGraphicDrawing, APictureThatCannotBeShownKeepsAGreyFrameOnScreen)
{
    struct Case {
        const char *name;
        const char *file;  // the picture's file; nothing reads it here
        bool onScreen;
        bool frame;
    };
    const Case cases[] = {
        {"an EPS without its converter, on screen", "/nowhere/art.eps", true, true},
        {"the same in print", "/nowhere/art.eps", false, false},
        {"no picture and no file", nullptr, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto g = std::make_shared<ASImage>();
        g->setBounds(QRectF(10, 10, 60, 40));
        // With no path set, the graphic has nothing it failed to show, so the last case expects no
        // frame even on screen.
        if (c.file)
            g->setImageFilePath(QString::fromLatin1(c.file), false, false, ASGraphic::FillImage);
        const QImage out = c.onScreen ? renderGraphic(*g, canvasView(), 100, 80)
                                      : renderInto(blankPicture(100, 80), [&](QPainter &p) {
                                            g->drawInView(&p, ASDrawContext::output(), false);
                                        });
        // Cases without a frame expect full transparency at the same four edge probes, so one set
        // of checks serves the whole table.
        const QColor frame = c.frame ? QColor(128, 128, 128) : QColor(0, 0, 0, 0);
        // The bounds cover pixels 10 to 69 across and 10 to 49 down, so these four probes sit on
        // the outermost pixel of each side. The centre must stay empty in each case: the frame is
        // an outline and not a filled box.
        EXPECT_TRUE(colorIs(out, 10, 30, frame, 8));
        EXPECT_TRUE(colorIs(out, 69, 30, frame, 8));
        EXPECT_TRUE(colorIs(out, 40, 10, frame, 8));
        EXPECT_TRUE(colorIs(out, 40, 49, frame, 8));
        EXPECT_TRUE(colorIs(out, 40, 30, QColor(0, 0, 0, 0)));
    }
}

TEST_F(ImageGraphicDrawing, ATransparentGraphicStillShowsItsPictureFaintly)
{
    struct Case {
        double alpha;
        int low;
        int high;
    };
    // Half strength is 127.5 of 255, hence the range of 120 to 135. At alpha 0 the lower limit is
    // 1 and not 0, because the picture must leave a trace when the graphic is fully transparent.
    const Case cases[] = {{1.0, 250, 255}, {0.5, 120, 135}, {0.0, 1, 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.alpha);
        const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 40, 40), redOverBlue(4, 4));
        g->setGraphicAlpha(c.alpha);
        const int alpha = pixel(renderGraphic(*g, canvasView(), 60, 60), 20, 5).alpha();
        EXPECT_GE(alpha, c.low);
        EXPECT_LE(alpha, c.high);
    }
}

// This is a plain TEST because nothing is drawn. It needs a suite name of its own, since
// GoogleTest does not allow TEST and TEST_F to share one.
TEST(ImageGraphicShadow, TheMarginGrowsWithHeightHalfTheRadiusAndTheZoom)
{
    struct Case {
        qint64 type;
        qint64 height;
        qint64 radius;
        double zoom;
        double margin;
    };
    // The margin is (height + radius / 2) times the zoom. In the first row 5 / 2 gives 2, so (3 +
    // 2) * 2 = 10, where an exact half would give 11. The second row gives (4 + 1) * 1 = 5. Shadow
    // types 0 and 2 add no margin, whatever the other values.
    const Case cases[] = {
        {1, 3, 5, 2.0, 10.0},  // the radius halves in whole numbers
        {1, 4, 2, 1.0, 5.0},
        {0, 3, 5, 2.0, 0.0},
        {2, 3, 5, 2.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.margin);
        ASImage g;
        g.setShadowInfo(c.type, c.height, c.radius, 90, 0.5, Qt::black);
        EXPECT_DOUBLE_EQ(g.shadowMargin(c.zoom), c.margin);
    }
}

TEST_F(ImageGraphicDrawing, APrintCopyIsDrawnBackAtTheSizeItCovers)
{
    // The setting is shared by the whole process and decides the printed size: 200 / (300 / 72) =
    // 48. Another value here would break the expected box below.
    UserDefaults::standardUserDefaults().setInteger(300, QStringLiteral("Print Quality"));
    // Made at 300 / 72 times the 48-point area it stands for.
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 200, 200), redOverBlue(200, 200));
    g->setScaledForPrinting(true);

    const QImage printed = renderGraphic(*g, nullptr, 220, 220);
    // Counting pixels above half strength keeps a soft edge from widening the box by a pixel.
    const QRect covered = boxOf(printed, [](const QColor &c) { return c.alpha() > 128; });
    EXPECT_EQ(covered, QRect(0, 0, 48, 48));
    EXPECT_TRUE(colorIs(printed, 24, 10, Qt::red, 8));
    EXPECT_TRUE(colorIs(printed, 24, 40, Qt::blue, 8));

    // On screen the copy is drawn over its own bounds.
    const QImage shown = renderGraphic(*g, canvasView(), 220, 220);
    EXPECT_EQ(boxOf(shown, [](const QColor &c) { return c.alpha() > 128; }), QRect(0, 0, 200, 200));
    // Removed so that later tests do not inherit the setting. The checks above are EXPECTs, which
    // carry on after a failure; an ASSERT among them could return before this line.
    UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("Print Quality"));
}

TEST_F(ImageGraphicDrawing, DuringACropThePictureShowsFadedOutsideTheTurnedOutline)
{
    // An opaque white picture over the whole page makes the alpha of the result a direct measure
    // of the fading: 255 inside the crop and 85, a third of that, outside.
    QImage white(100, 100, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 200, 200), white);
    // A tall outline turned a quarter turn: wide on the page.
    auto crop = std::make_shared<OutlineGraphic>(OutlineGraphic::Kind::Rectangle);
    crop->setBounds(QRectF(80, 40, 40, 120));
    // The upright outline spans 80 to 120 across and 40 to 160 down. Turned about its centre (100,
    // 100), it spans 40 to 160 across and 80 to 120 down, so (50, 100) and (100, 50) swap sides.
    crop->setRotation(90.0);
    // The graphic does not keep the crop outline alive, so the local pointer has to last until the
    // rendering is done.
    g->setTemporaryCropGraphic(crop);

    const QImage out = renderGraphic(*g, canvasView());
    const auto alphaAt = [&out](int x, int y) { return pixel(out, x, y).alpha(); };
    EXPECT_NEAR(alphaAt(100, 100), 255, 2);   // centre: inside
    EXPECT_NEAR(alphaAt(50, 100), 255, 2);    // left of the upright outline, inside the turned one
    EXPECT_NEAR(alphaAt(100, 50), 85, 3);     // above the turned outline, inside the upright one
    EXPECT_NEAR(alphaAt(10, 10), 85, 3);

    // Without an outline of its own the crop graphic's rectangle is used.
    auto plain = std::make_shared<ASGraphic>();
    // The fractional edges run from about 50 to 149.9. The probes at 45, 52 and 152 keep more than
    // a pixel away from them, so the result does not depend on how a partly covered edge pixel is
    // treated.
    plain->setBounds(QRectF(50.3, 50.2, 99.6, 99.7));
    g->setTemporaryCropGraphic(plain);
    const QImage boxed = renderGraphic(*g, canvasView());
    EXPECT_NEAR(pixel(boxed, 100, 100).alpha(), 255, 2);
    EXPECT_NEAR(pixel(boxed, 52, 52).alpha(), 255, 2);
    EXPECT_NEAR(pixel(boxed, 45, 100).alpha(), 85, 3);
    EXPECT_NEAR(pixel(boxed, 100, 152).alpha(), 85, 3);
}

// The full-strength part of the crop preview is exactly where the crop shape itself is drawn, under
// every combination of its mirrors: a turned right triangle has no symmetry that could hide a turn the
// wrong way.
TEST_F(ImageGraphicDrawing, TheCropPreviewFollowsTheCropShapeUnderEachMirror)
{
    QImage white(100, 100, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 200, 200), white);
    const struct {
        bool horizontally;
        bool vertically;
    } mirrors[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto &m : mirrors) {
        SCOPED_TRACE(::testing::Message() << "mirrored horizontally " << m.horizontally << ", vertically " << m.vertically);
        auto crop = std::make_shared<ASRightTriangle>();
        crop->setBounds(QRectF(40, 60, 120, 70));
        crop->setRotation(30.0);
        crop->setFlippedHorizontally(m.horizontally);
        crop->setFlippedVertically(m.vertically);
        // With no stroke and an opaque fill, the alpha of the rendered shape tells whether it
        // covers a pixel, and that rendering becomes the reference for the preview.
        crop->setDrawsStroke(false);
        crop->setFillType(1);
        crop->setFillColor(Qt::black);
        const QImage shape = renderGraphic(*crop, nullptr);

        g->setTemporaryCropGraphic(crop);
        const QImage out = renderGraphic(*g, canvasView());
        // The picture graphic is shared by all four passes while the crop belongs to one, so the
        // crop is taken off before the pass ends.
        g->setTemporaryCropGraphic(nullptr);
        int inside = 0, outside = 0;
        // One pixel in 36 is sampled. Pixels with an alpha between 0 and 255 lie on the shape's
        // soft edge and are skipped, since neither strength is certain there.
        for (int y = 2; y < 200; y += 6) {
            for (int x = 2; x < 200; x += 6) {
                const int covered = pixel(shape, x, y).alpha();
                if (covered == 255) {
                    ++inside;
                    EXPECT_NEAR(pixel(out, x, y).alpha(), 255, 2) << x << ", " << y;
                } else if (covered == 0) {
                    ++outside;
                    EXPECT_NEAR(pixel(out, x, y).alpha(), 85, 3) << x << ", " << y;
                }
            }
        }
        // These counts stop the test from passing on an empty or page-filling shape. A triangle
        // over half of 120 by 70 covers 4200 pixels, or about 117 samples, so 50 leaves ample
        // room.
        EXPECT_GT(inside, 50);
        EXPECT_GT(outside, 50);
    }
}

}  // namespace
