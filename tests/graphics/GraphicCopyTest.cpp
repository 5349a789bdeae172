// Copying a graphic through its setters, and rendering a graphic on its own into an image.
#include "GraphicTestSupport.h"

#include <QTemporaryDir>

namespace {

// Builds graphics through their setters and checks two operations on them: copy(), and
// copyToImageWithScale(), which draws one graphic into an image. The copy tests set up a source,
// copy it, then compare the two by snapshot, pixel or cache key, or change one and look at the
// other. The rendering tests read the graphic as well as the returned picture, because the call
// leaves its scaled settings on the graphic it draws; that is why a fresh ProbeGraphic is made for
// each rendering.
QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage of a given size holds uninitialised pixels, so it must be filled before use.
    image.fill(color);
    return image;
}

// A graphic with every copied setting away from its default.
std::shared_ptr<ProbeGraphic> configuredGraphic()
{
    // A setting left at its default here would match in the copy even if copy() skipped it, so a
    // newly copied setting needs a distinct value in this list.
    auto g = std::make_shared<ProbeGraphic>();
    g->setBounds(QRectF(12, 34, 56, 78));
    g->setFillColor(QColor(10, 20, 30, 200));
    g->setFillColor1(QColor(Qt::yellow));
    g->setFillType(3);
    g->setStrokeColor(QColor(Qt::magenta));
    g->setDrawsStroke(false);
    g->setStrokeLineWidth(4);
    g->setGraphicAlpha(0.75);
    g->setLineDash({2, 1, 3, 1}, 4);
    g->setRotation(12);
    g->setGroupRotation(7);
    g->setShadowInfo(1, 6, 5, 135, 0.4, QColor(Qt::darkBlue));
    g->setCropImageBounds(QRectF(0, 0, 200, 100), QRectF(20, 10, 50, 40));
    // Set without a file path: copy() leaves out an image that has one, and the snapshots would
    // then differ.
    g->setImage(filled(QSize(6, 6), Qt::darkGreen), ASGraphic::FillImage);
    g->setFillImageScaling(3);
    g->setFillImageTransparency(0.6);
    g->setFlippedHorizontally(true);
    g->setFillImageRotation(15, true, false);
    g->setOrigShapeRotation(25, false, true);
    g->setGradientAngle(33);
    g->setGradientCenter(0.4);
    g->setGradientCenterSize(0.2);
    g->setLocked(true);
    g->setIsGrouped(true);
    g->setGroupedChildrenCount(2);
    g->setGroupBounds(QRectF(0, 0, 300, 300));
    g->setConstrainProportions(true);
    g->setIsPlaceholder(true);
    g->setDrawPlaceholderText(true);
    g->setPlaceholderSizeRatio(1.25);
    g->setPlaceholderLabelIsVertical(true);
    g->setPlaceholderLabel("Your photo");
    g->setPlaceholderLabelPosition(6);
    g->setPlaceholderTypeString("Photo");
    g->setHidePlaceholderOutline(true);
    g->setPlaceholderColor(QColor(Qt::lightGray));
    g->setPlaceholderPatternIndex(3);
    g->setPlaceholderLabelColor(QColor(Qt::red));
    g->setBrightness(10);
    g->setContrast(20);
    g->setHue(-30);
    g->setSaturation(40);
    g->setSharpness(-50);
    g->setExposure(60);
    g->setMaskImage(filled(QSize(3, 3), Qt::white));
    g->addEffect(16, 40, 70, 0, 0, 0, 0, QPointF(0.25, 0.75), {}, {}, {}, QColor(), false);
    g->addEffect(3, 30, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(Qt::green), false);
    g->setColorMaskType(2, 80, 5, 70, 3, 45);
    // Settings that a copy does not take over.
    g->setEffectLocationKnobType(1, 1);
    g->setVisiblePageOrigin(QPointF(100, 200));
    g->setIsDragTarget(true);
    g->setImageWasDownsampled(true);
    return g;
}

TEST(GraphicCopy, TakesOverEverySettingThroughTheSetters)
{
    const auto source = configuredGraphic();
    const GraphicPtr copy = source->copy();
    // Fatal, because the copy is dereferenced below; the cast gives null both for a missing copy
    // and for one of another class.
    ASSERT_NE(dynamic_cast<ProbeGraphic *>(copy.get()), nullptr);

    QVariantMap expected = graphicSnapshot(*source);
    QVariantMap actual = graphicSnapshot(*copy);
    // The knob was set to (1, 1) on the source and is not copied, so its two keys would show up as
    // differences.
    for (const char *key : {"knobType", "knobIndex"}) {
        expected.remove(key);
        actual.remove(key);
    }
    EXPECT_EQ(changedKeys(expected, actual), QStringList());

    // The source holds non-default values for these four, so a default here shows that copy() left
    // them behind.
    EXPECT_EQ(copy->effectLocationKnobType(), 0);
    EXPECT_EQ(copy->visiblePageOrigin(), QPointF());
    EXPECT_FALSE(copy->isDragTarget());
    EXPECT_FALSE(copy->imageWasDownsampled());
    EXPECT_EQ(copy->document(), nullptr);
    // Colours as stored, not with the graphic alpha applied twice.
    EXPECT_EQ(copy->fillColor(), source->fillColor());
}

TEST(GraphicCopy, SharesImagesWithoutAFileAndLeavesPathsToTheCaller)
{
    auto source = std::make_shared<ProbeGraphic>();
    const QImage picture = filled(QSize(4, 4), Qt::blue);
    const QImage mask = filled(QSize(4, 4), Qt::white);
    source->setImage(picture, ASGraphic::FillImage);
    source->setImage(mask, ASGraphic::ExternalMaskImage);
    // The mask was given as an image first; adding a path afterwards is what makes copy() pass it
    // over.
    source->setImageFilePath(QStringLiteral("/nowhere/mask.png"), false, false, ASGraphic::ExternalMaskImage);

    const GraphicPtr copy = source->copy();
    // Equal cache keys mean that both QImages share the same pixel data, which is stricter than
    // equal pixels.
    EXPECT_EQ(copy->imageOfType(ASGraphic::FillImage).cacheKey(), source->imageOfType(ASGraphic::FillImage).cacheKey());
    EXPECT_TRUE(copy->imageOfType(ASGraphic::ExternalMaskImage).isNull());  // it has a file: not copied
    for (qint64 type = 0; type <= 2; ++type)
        EXPECT_TRUE(copy->imageFilePathOfType(type).isEmpty()) << type;
}

TEST(GraphicCopy, MasksAreNotAppliedASecondTime)
{
    auto source = std::make_shared<ProbeGraphic>();
    source->setImage(filled(QSize(4, 4), QColor(200, 100, 50)), ASGraphic::FillImage);
    source->setImage(filled(QSize(4, 4), QColor(128, 128, 128)), ASGraphic::ObjectMaskImage);
    source->setImage(filled(QSize(4, 4), QColor(200, 200, 200)), ASGraphic::ExternalMaskImage);
    // Read with both masks in effect. They are mid greys, so a copy that started from this masked
    // picture and applied them again would give another pixel.
    const QRgb masked = source->imageOfType(ASGraphic::FillImage).pixel(1, 1);

    const GraphicPtr copy = source->copy();
    EXPECT_EQ(copy->imageOfType(ASGraphic::FillImage).pixel(1, 1), masked);
    // The copy can still swap its external mask over the unmasked picture, as the source can.
    copy->setImage(QImage(), ASGraphic::ExternalMaskImage);
    source->setImage(QImage(), ASGraphic::ExternalMaskImage);
    EXPECT_EQ(copy->imageOfType(ASGraphic::FillImage).pixel(1, 1), source->imageOfType(ASGraphic::FillImage).pixel(1, 1));
}

TEST(GraphicCopy, EffectsAreTheCopysOwn)
{
    const auto source = configuredGraphic();
    const GraphicPtr copy = source->copy();
    ASSERT_EQ(copy->numEffects(), 2);
    // The pointer leads to the copy's live dictionary. Were it shared, the source's modifier0
    // would turn from 40, the value given to addEffect, into 1.
    copy->effectDictionaryAtIndex(0)->insert(QStringLiteral("modifier0"), 1);
    EXPECT_EQ(source->effectDictionaryAtIndex(0)->value(QStringLiteral("modifier0")).toLongLong(), 40);
}

class GraphicCopyOnPage : public GraphicOnPageTest
{
};

TEST_F(GraphicCopyOnPage, ACopyRecordsNoUndoAndAnnouncesItsOwnChanges)
{
    graphic->setRotation(20);
    // Setting the rotation may have recorded an undo action; clearing it makes the later count
    // cover copy() alone.
    undo->removeAllActions();
    int sourceNotes = 0, otherNotes = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphic::DidChangeNotification, nullptr, [&](const Notification &n) {
            (n.object() == static_cast<const ASGraphic *>(graphic.get()) ? sourceNotes : otherNotes)++;
        });
    const GraphicPtr copy = graphic->copy();
    // Removed straight after the copy, since the lambda holds references to the local counters and
    // later changes should not be counted.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_EQ(sourceNotes, 0);
    EXPECT_GT(otherNotes, 0);
    EXPECT_EQ(copy->document(), nullptr);
    EXPECT_EQ(copy->rotation(), 20.0);
}

TEST(GraphicCopy, FilePathsAreLoadedAfterwardsByTheCaller)
{
    // The directory is deleted with this object, so it must live until the copy has loaded the
    // file below.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("flower.png"));
    ASSERT_TRUE(filled(QSize(5, 3), Qt::red).save(path));

    auto source = std::make_shared<ProbeGraphic>();
    source->setImageFilePath(path, true, false, ASGraphic::FillImage);
    // Makes sure the source really loaded the picture; otherwise the null image expected of the
    // copy would prove nothing.
    ASSERT_EQ(source->imageOfType(ASGraphic::FillImage).size(), QSize(5, 3));
    const GraphicPtr copy = source->copy();
    EXPECT_TRUE(copy->imageOfType(ASGraphic::FillImage).isNull());
    // The second step of copying a graphic with files: it hands over the path and loads the
    // picture from it.
    copy->copyImageFilePathsFromGraphic(*source);
    EXPECT_EQ(copy->imageFilePathOfType(ASGraphic::FillImage), path);
    EXPECT_EQ(copy->imageOfType(ASGraphic::FillImage).size(), QSize(5, 3));
}

// ---- Rendering into an image ----

TEST(GraphicImage, RendersCentredAtTheScaleWithTheSettingsScaled)
{
    ProbeGraphic g;
    g.setBounds(QRectF(10, 20, 40, 20));  // drawing bounds (5, 15, 50, 30) with the default stroke
    const QImage image = g.copyToImageWithScale(2.0, 1.0, false, false);
    ASSERT_EQ(image.size(), QSize(100, 60));
    // The drawing bounds of 50 × 30 become 100 × 60 pixels, and the 80 × 40 shape is centred in
    // them: (100 − 80) / 2 = 10 and (60 − 40) / 2 = 10. The old origin (10, 20) plays no part.
    EXPECT_EQ(g.bounds(), QRectF(10, 10, 80, 40));
    EXPECT_EQ(g.strokeLineWidth(), 2.0);
    EXPECT_EQ(g.drawCount, 1);
    EXPECT_EQ(QColor(image.pixel(50, 30)), QColor(Qt::red));
    // This point and (95, 55) lie in the margin around the shape, which spans 10 to 90 across and
    // 10 to 50 down, so they stay transparent.
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(95, 55)), 0);
}

TEST(GraphicImage, OnlyTextBoxesAreDrawnYDown)
{
    struct Case {
        bool isTextBox;
        // Where the painter's transform puts the origin: drawn y-up it lands on the bottom edge of
        // the 30-point-high picture, drawn y-down at the top left.
        QPointF originMapsTo;
    } cases[] = {{true, QPointF(0, 0)}, {false, QPointF(0, 30)}};
    for (const Case &c : cases) {
        ProbeGraphic g;
        g.setBounds(QRectF(0, 0, 40, 20));  // drawing bounds 50 × 30
        g.copyToImageWithScale(1.0, 1.0, false, c.isTextBox);
        EXPECT_EQ(g.drawnTransform.map(QPointF(0, 0)), c.originMapsTo) << c.isTextBox;
    }
}

TEST(GraphicImage, ScalesTheShadowAndTheOpacity)
{
    ProbeGraphic g;
    g.setBounds(QRectF(0, 0, 40, 20));
    g.setShadowInfo(1, 3, 5, 45, 0.3, QColor(Qt::blue));
    g.setFillImageTransparency(0.8);
    g.setStrokeLineWidth(3);
    g.setDrawsStroke(false);  // no stroke: the width stays
    g.copyToImageWithScale(1.5, 0.5, false, false);
    qint64 h = 0, r = 0, z = 0;
    double a = 0;
    QColor color;
    EXPECT_EQ(g.shadowInfo(&h, &r, &z, &a, &color), 1);
    EXPECT_EQ(h, 4);  // 4.5 truncated
    EXPECT_EQ(r, 7);  // 7.5 truncated
    // Only lengths scale; the angle, the shadow's opacity and its colour come back as they were
    // set.
    EXPECT_EQ(z, 45);
    EXPECT_EQ(a, 0.3);
    EXPECT_EQ(color, QColor(Qt::blue));
    EXPECT_EQ(g.graphicAlpha(), 0.5);
    // The opacity argument multiplies the image's own transparency: 0.8 × 0.5 = 0.4.
    EXPECT_DOUBLE_EQ(g.fillImageTransparency(), 0.4);
    EXPECT_EQ(g.strokeLineWidth(), 3.0);
}

TEST(GraphicImage, FlippingNegatesTheRotationsUnlessBothAreZero)
{
    struct Case {
        double rotation, groupRotation;
    } cases[] = {{0, 0}, {30, 0}, {0, -20}, {30, 10}};
    for (const Case &c : cases) {
        ProbeGraphic g;
        g.setBounds(QRectF(0, 0, 10, 10));
        g.setRotation(c.rotation);
        g.setGroupRotation(c.groupRotation);
        g.copyToImageWithScale(1.0, 1.0, true, false);
        EXPECT_TRUE(g.flippedVertically());
        // Adding 0.0 turns the negative zero from negating 0 into plain zero, so {30, 0} expects
        // −30 and 0.
        EXPECT_EQ(g.rotation(), -c.rotation + 0.0);
        EXPECT_EQ(g.groupRotation(), -c.groupRotation + 0.0);
    }
}

TEST(GraphicImage, AnImageTooLargeToPaintIsRefused)
{
    ProbeGraphic g;
    g.setBounds(QRectF(0, 0, 500, 500));
    // 500 points at a scale of one million ask for at least 500 million pixels a side. The result
    // is a null image, and the graphic is never asked to draw.
    EXPECT_TRUE(g.copyToImageWithScale(1.0e6, 1.0, false, false).isNull());
    EXPECT_EQ(g.drawCount, 0);
}

}  // namespace
