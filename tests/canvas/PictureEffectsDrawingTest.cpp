// A picture on the page drawn by the canvas through its adjustments and effects. The page lies at
// (50, 40, 200, 150) on a 400 x 300 canvas.
#include "CanvasFixture.h"

#include "ASImage.h"

namespace {

class PictureEffectsDrawingTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        canvas->setShowsGrid(0);
    }

    std::shared_ptr<ASImage> addPicture(const QRectF &bounds, const QColor &colour)
    {
        QImage pixels(60, 40, QImage::Format_ARGB32);
        pixels.fill(colour);
        auto picture = std::make_shared<ASImage>();
        picture->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        picture->setBounds(bounds);
        picture->setImage(pixels, ASGraphic::FillImage);
        doc->insertGraphic(picture, 0, 1, 0);
        doc->undoManager()->removeAllActions();
        return picture;
    }
};

TEST_F(PictureEffectsDrawingTest, APictureWithAnAdjustmentAndAnEffectDrawsThem)
{
    const QColor source(200, 80, 40);
    const auto plain = addPicture(QRectF(60, 50, 60, 40), source);
    const auto adjusted = addPicture(QRectF(140, 50, 60, 40), source);
    adjusted->setExposure(20);  // one stop brighter: ×2
    adjusted->addEffect(1, 0, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(), false);  // then inverted

    const QImage image = grab();
    EXPECT_TRUE(near(image.pixel(90, 70), source, 3));
    // Exposure doubles each sample (clamped) before the inversion: 200 → 255 → 0, 80 → 160 → 95,
    // 40 → 80 → 175.
    const QRgb shown = image.pixel(170, 70);
    EXPECT_TRUE(near(shown, QColor(0, 95, 175), 12)) << qRed(shown) << "," << qGreen(shown) << "," << qBlue(shown);

    // Taking the effect away draws the picture only brighter again.
    adjusted->removeEffectAtIndex(0, false);
    const QRgb brighter = grab().pixel(170, 70);
    EXPECT_TRUE(near(brighter, QColor(255, 160, 80), 12)) << qRed(brighter) << "," << qGreen(brighter) << "," << qBlue(brighter);
}

TEST_F(PictureEffectsDrawingTest, APerspectiveResultIsPlacedWhereItsCornersPutIt)
{
    // Corners that squeeze the picture into its right 80 % and upper 90 %: nothing is drawn on the
    // left strip or the bottom strip, and the top edge stays where it was.
    const QColor source(40, 90, 200);
    const auto picture = addPicture(QRectF(100, 60, 100, 100), source);
    picture->addEffect(32, 0, 0, 0, 0, 0, 0, QPointF(0.2, 1), QPointF(1, 1), QPointF(0.2, 0.1), QPointF(1, 0.1),
                       QColor(), false);
    const QColor cream(250, 245, 230);
    const QImage image = grab();
    EXPECT_TRUE(near(image.pixel(190, 63), source, 12)) << "the top edge stays";
    EXPECT_TRUE(near(image.pixel(130, 140), source, 12));
    EXPECT_TRUE(near(image.pixel(110, 100), cream, 6)) << "left strip";
    EXPECT_TRUE(near(image.pixel(150, 155), cream, 6)) << "bottom strip";
}

}  // namespace
