// The picture graphic: what a new one is, its natural size, copies, the print-resolution question, the
// rendered picture and its cache, and the crop outline it holds during an interactive crop.
#include "GraphicDrawingSupport.h"
#include "GraphicTestSupport.h"

#include "ASImage.h"

namespace {

QImage solid(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Without a picture setImage is not called at all, so the graphic stays as it was constructed.
std::shared_ptr<ASImage> pictureGraphic(const QRectF &bounds, const QImage &picture = QImage())
{
    auto g = std::make_shared<ASImage>();
    g->setBounds(bounds);
    if (!picture.isNull())
        g->setImage(picture, ASGraphic::FillImage);
    return g;
}

TEST(ImageGraphic, ANewPictureHasNoStrokeKeepsItsProportionsAndIsNoCrop)
{
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 40, 30), solid(4, 3, Qt::red));
    EXPECT_FALSE(g->drawsStroke());
    EXPECT_TRUE(g->constrainProportions());
    EXPECT_FALSE(g->canDrawFill());
    // A picture graphic holding a picture is still the picture, not a shape cut from one.
    EXPECT_FALSE(g->isImageCrop());
    EXPECT_EQ(g->specialImageType(), 0);
    EXPECT_EQ(g->contactIndexForHiResImage(), -1);
    EXPECT_FALSE(g->scaledForPrinting());
    EXPECT_TRUE(g->lazyImagePath().isNull());
    // An unset file name is empty but not null, unlike the lazy path just above, which is null.
    // Code that tests one with isNull cannot treat the other the same way.
    EXPECT_FALSE(g->imageFile().isNull());
    EXPECT_TRUE(g->imageFile().isEmpty());

    // Finding the factory by name is what lets a saved Class value become a graphic. The ASSERT
    // guards the call through the pointer below.
    const ASGraphic::GraphicFactory factory = ASGraphic::graphicClassNamed(QStringLiteral("ASImage"));
    ASSERT_NE(factory, nullptr);
    const GraphicPtr made = factory();
    ASSERT_NE(dynamic_cast<ASImage *>(made.get()), nullptr);
    EXPECT_EQ(made->className(), QStringLiteral("ASImage"));
}

TEST(ImageGraphic, NaturalSizeIsThePicturesSizeAtTheSameOriginUnmirrored)
{
    struct Case {
        const char *name;
        QImage picture;
        QSizeF expected;
    };
    QImage retina = solid(60, 40, Qt::blue);
    // The ratio has to be set before the table is built, because each row holds its own QImage
    // value. The natural size is then 60 / 2 by 40 / 2, or 30 by 20.
    retina.setDevicePixelRatio(2.0);
    const Case cases[] = {
        {"no picture", QImage(), QSizeF(10, 10)},
        {"bitmap", solid(33, 21, Qt::red), QSizeF(33, 21)},
        {"picture of ratio 2", retina, QSizeF(30, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(12, 7, 80, 90), c.picture);
        g->setFlippedHorizontally(true);
        g->setFlippedVertically(true);
        g->makeNaturalSize();
        // The origin (12, 7) stays while the size changes from 80 by 90. Without a picture the
        // size falls back to 10 by 10.
        EXPECT_EQ(g->bounds(), QRectF(QPointF(12, 7), c.expected));
        EXPECT_FALSE(g->flippedHorizontally());
        EXPECT_FALSE(g->flippedVertically());
    }
}

TEST(ImageGraphic, ACopyIsAPictureWithTheSameKindAndPrintScaling)
{
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 20, 20), solid(2, 2, Qt::green));
    g->setSpecialImageType(ASImage::PaperAsGraphicImage);
    g->setScaledForPrinting(true);
    const GraphicPtr copied = g->copy();
    // The copy comes back as a base pointer, so the cast both proves its type and gives access to
    // the picture's own settings.
    auto *copy = dynamic_cast<ASImage *>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->specialImageType(), ASImage::PaperAsGraphicImage);
    EXPECT_TRUE(copy->scaledForPrinting());
    EXPECT_FALSE(copy->drawsStroke());
    EXPECT_EQ(copy->imageOfType(ASGraphic::FillImage).size(), QSize(2, 2));
}

TEST(ImageGraphic, OnlyAVectorPictureThatCannotStayVectorAsksForAPrintCopy)
{
    struct Case {
        const char *name;
        bool vector;
        std::function<void(ASImage &)> change;
        bool expected;
    };
    // Rows that change nothing still need a callable, since calling an empty std::function throws.
    const auto none = [](ASImage &) {};
    // A vector picture needs a print copy once transparency, an adjustment or a shadow of type 1
    // is applied; a shadow of type 2 does not count. A bitmap gains nothing from one, so its rows
    // expect false even with several effects at once.
    const Case cases[] = {
        {"plain vector picture", true, none, false},
        {"vector, translucent", true, [](ASImage &g) { g.setGraphicAlpha(0.9); }, true},
        {"vector, adjusted", true, [](ASImage &g) { g.setSaturation(0.2); }, true},
        {"vector, shadowed", true, [](ASImage &g) { g.setShadowInfo(1, 3, 3, 90, 0.5, Qt::black); }, true},
        {"vector, shadow of another type", true, [](ASImage &g) { g.setShadowInfo(2, 3, 3, 90, 0.5, Qt::black); }, false},
        {"bitmap, translucent", false, [](ASImage &g) { g.setGraphicAlpha(0.5); }, false},
        {"bitmap, adjusted and shadowed", false,
         [](ASImage &g) {
             g.setExposure(1.0);
             g.setShadowInfo(1, 3, 3, 90, 0.5, Qt::black);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 20, 20), solid(2, 2, Qt::green));
        // Each row has the same small bitmap; the source data alone makes a picture count as
        // vector. It is set before the change, so the question is asked of the finished graphic.
        if (c.vector)
            g->setFillImageSourceData(QByteArray("%PDF-1.4 stand-in bytes"));
        c.change(*g);
        EXPECT_EQ(g->shouldCreateHiResImageWhenPrinting(), c.expected);
    }
}

TEST(ImageGraphic, ThePictureIsRenderedAtTheZoomAskedForAndMadeAgainForAnotherZoomOrPrintScale)
{
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(5, 5, 40, 30), solid(8, 6, Qt::red));
    // The rendered size is the bounds times the zoom, 40 by 30 at 2.0 giving 80 by 60, whatever
    // the size of the 8 by 6 source.
    const QImage atTwo = g->transformedImage(false, 2.0);
    EXPECT_EQ(atTwo.size(), QSize(80, 60));
    EXPECT_FALSE(g->cachedImageOfType(ASGraphic::FillImage).isNull());
    // Equal cache keys mean that both images share the same pixels, so this shows that nothing was
    // rendered a second time. Comparing the images would not, as two renderings can look alike.
    EXPECT_EQ(g->transformedImage(false, 2.0).cacheKey(), atTwo.cacheKey()) << "kept for the same zoom";

    EXPECT_EQ(g->transformedImage(false, 1.0).size(), QSize(40, 30)) << "made again for another";
    g->setScaledForPrinting(true);
    // Changing the print scaling drops the rendered picture at once, before anyone asks for a new
    // one.
    EXPECT_TRUE(g->cachedImageOfType(ASGraphic::FillImage).isNull());

    // A picture already at the rendered size is used as it is; a print-resolution copy takes a copy.
    const QImage exact = solid(40, 30, Qt::blue);
    g->setImage(exact, ASGraphic::FillImage);
    // Both results would look the same, so the cache key is what tells a separate copy from the
    // picture itself. After the switch back, the key of the original shows that the earlier copy
    // was not reused.
    EXPECT_NE(g->transformedImage(false).cacheKey(), exact.cacheKey());
    g->setScaledForPrinting(false);
    EXPECT_EQ(g->transformedImage(false).cacheKey(), exact.cacheKey());

    // No picture, no rendered picture; a graphic of no size renders none either.
    g->setImage(QImage(), ASGraphic::FillImage);
    EXPECT_TRUE(g->transformedImage(false).isNull());
    // One side of zero is enough to leave nothing to render, even with a height of 30 and a valid
    // picture.
    const std::shared_ptr<ASImage> empty = pictureGraphic(QRectF(0, 0, 0, 30), solid(8, 6, Qt::red));
    EXPECT_TRUE(empty->transformedImage(false).isNull());
}

TEST(ImageGraphic, AHugeGraphicRendersABoundedPicture)
{
    // One pixel per point would need 5e11 pixels. The longer side is held to 8192 and the shorter
    // one shrinks with it, so the 2 to 1 shape survives.
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 1.0e6, 5.0e5), solid(8, 4, Qt::red));
    const QImage rendered = g->transformedImage(false);
    // A null image has a height of 0, which would make the ratio below meaningless, so the test
    // stops here if nothing was rendered.
    ASSERT_FALSE(rendered.isNull());
    EXPECT_LE(std::max(rendered.width(), rendered.height()), 8192);
    EXPECT_NEAR(double(rendered.width()) / rendered.height(), 2.0, 0.01);
}

TEST(ImageGraphic, TakesACopyOfAnotherGraphicsRenderedPicture)
{
    const std::shared_ptr<ASImage> source = pictureGraphic(QRectF(0, 0, 10, 10), solid(10, 10, Qt::red));
    // The source has to be rendered first, since what is copied is its cached picture and not the
    // picture it was given.
    const QImage rendered = source->transformedImage(false);
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 30, 30), solid(3, 3, Qt::blue));
    // Gives the target a 30 by 30 rendering of its own, so the 10 by 10 result below proves that
    // it was replaced. The differing cache key shows that the pixels are a separate copy.
    g->transformedImage(false);
    g->copyCachedImageFromObject(*source);
    const QImage taken = g->cachedImageOfType(ASGraphic::FillImage);
    EXPECT_EQ(taken.size(), QSize(10, 10));
    EXPECT_NE(taken.cacheKey(), rendered.cacheKey());
}

TEST(ImageGraphic, ThePrintCopysSourceAndCropOutlineAreNotKeptAlive)
{
    const std::shared_ptr<ASImage> g = pictureGraphic(QRectF(0, 0, 10, 10));
    auto source = std::make_shared<ProbeGraphic>();
    auto crop = std::make_shared<ProbeGraphic>();
    g->setSourceGraphicForHiResImage(source);
    g->setContactIndexForHiResImage(4);
    g->setTemporaryCropGraphic(crop);
    EXPECT_EQ(g->sourceGraphicForHiResImage(), source);
    EXPECT_EQ(g->cropGraphic(), crop);
    EXPECT_EQ(g->contactIndexForHiResImage(), 4);
    // These resets release the last owners. The getters must then return null, which means callers
    // have to check the result and hold on to it for as long as they use it.
    source.reset();
    crop.reset();
    EXPECT_EQ(g->sourceGraphicForHiResImage(), nullptr);
    EXPECT_EQ(g->cropGraphic(), nullptr);
}

class ImageGraphicOnPage : public GraphicOnPageTest
{
};

TEST_F(ImageGraphicOnPage, UndoingTheStartOfACropEndsItsPreview)
{
    auto g = std::make_shared<ASImage>();
    g->setBounds(QRectF(0, 0, 50, 50));
    document->place(g);
    // Clears whatever placing the graphic recorded, so the single undo below can only take back
    // the start of the crop.
    undo->removeAllActions();
    // The test owns the crop outline throughout. This keeps it alive while the undo takes it off
    // the graphic, so the redo can bring back the same object.
    auto crop = std::make_shared<ProbeGraphic>();
    g->setTemporaryCropGraphic(crop);
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(g->cropGraphic(), nullptr);
    undo->redo();
    EXPECT_EQ(g->cropGraphic(), crop);
}

}  // namespace
