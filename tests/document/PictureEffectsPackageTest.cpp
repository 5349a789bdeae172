// A picture's adjustments, effects and colour mask saved in a page package and read back: the same
// settings, the filters they need, and the same rendered picture.
#include "PackageFixture.h"

#include "ASEffectDictionary.h"
#include "ASImage.h"
#include "ASImageFilter.h"
#include "ASRectangle.h"

namespace {

// Gives each test a way to reopen what it saved as a second, separate document, so that the
// original graphics and those read from the file can be compared side by side.
class PictureEffectsPackageTest : public PackageFixture
{
protected:
    std::unique_ptr<ASDocument> open(const QString &package)
    {
        auto opened = std::make_unique<ASDocument>();
        opened->undoManager()->setGroupsByEvent(false);
        QString error;
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded here and the document is still returned.
        EXPECT_TRUE(opened->readFromFile(package, QStringLiteral("Albumora Format"), &error)) << error;
        return opened;
    }
};

QImage rendered(ASImage &g)
{
    // Dropping the cached picture first makes the result come from the current settings. The fixed
    // pixel format matters because QImage comparison covers the format as well as the pixels.
    g.clearCachedImage();
    g.recacheImage(false);
    return g.cachedCIImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(PictureEffectsPackageTest, AdjustmentsEffectsAndColourMaskComeBackFromThePageFile)
{
    const QString file = writePicture("Pictures/photo.png", QColor(180, 120, 60), QSize(64, 48));
    auto picture = std::make_shared<ASImage>();
    picture->setBounds(QRectF(10, 10, 64, 48));
    addGraphic(picture);
    picture->setImageFilePath(file, true, false, ASGraphic::FillImage);
    picture->setBrightness(20);
    picture->setSaturation(-1);
    picture->setSharpness(-30);
    picture->setHue(15);
    const QPointF centre(0.5, 0.5);
    picture->addEffect(16, 40, 70, 0, 0, 0, 0, QPointF(0.25, 0.75), centre, centre, centre, QColor(), false);
    picture->addEffect(3, 45, 0, 0, 0, 0, 0, centre, centre, centre, centre, QColor(Qt::green), false);
    // Four different points in one effect, so that locations saved in the wrong order would not
    // compare equal.
    picture->addEffect(32, 0, 0, 0, 0, 0, 0, QPointF(0.1, 0.9), QPointF(1, 1), QPointF(0, 0), QPointF(0.8, 0.1),
                       QColor(), false);
    picture->addEffect(34, 60, 20, 1, 1, 0, 6, QPointF(0.4, 0.6), centre, centre, centre, QColor(), false);

    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(100, 10, 50, 50));
    shape->setFillType(1);
    shape->setFillColor(Qt::blue);
    addGraphic(shape);
    // Six different values, so that two exchanged fields show up when they are read back.
    shape->setColorMaskType(2, 70, 9, 80, 6, 45);

    const QImage before = rendered(*picture);
    const QString package = path("page.albumora");
    ASSERT_TRUE(saveAs(package, *doc)) << doc->lastError();

    std::unique_ptr<ASDocument> reopened = open(package);
    // value(1) gives an empty list when the layer is absent, so a lost layer fails at the count
    // below instead of indexing out of range.
    const QList<GraphicPtr> graphics = reopened->graphicsOnPage(0).value(1);
    ASSERT_EQ(graphics.size(), 2);
    auto *read = dynamic_cast<ASImage *>(graphics.at(0).get());
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->brightness(), 20);
    EXPECT_DOUBLE_EQ(read->saturation(), -1);
    EXPECT_DOUBLE_EQ(read->sharpness(), -30);
    EXPECT_DOUBLE_EQ(read->hue(), 15);
    ASSERT_NE(read->colorControlsFilter(), nullptr);
    EXPECT_DOUBLE_EQ(read->colorControlsFilter()->value("inputSaturation").toDouble(), 0.7425);
    EXPECT_NE(read->blurFilter(), nullptr);
    // The sign of the sharpness chooses the filter: -30 needs the blur filter and leaves the
    // sharpness filter null.
    EXPECT_EQ(read->sharpnessFilter(), nullptr);

    // An ASSERT, because the loop dereferences the dictionary and filter pointers for these four
    // indexes.
    ASSERT_EQ(read->numEffects(), 4);
    for (qint64 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap a = *picture->effectDictionaryAtIndex(i);
        const QVariantMap b = *read->effectDictionaryAtIndex(i);
        EXPECT_EQ(EffectDictionary::kindOf(a), EffectDictionary::kindOf(b));
        EXPECT_EQ(EffectDictionary::modifiersOf(a), EffectDictionary::modifiersOf(b));
        for (int l = 0; l < 4; ++l)
            EXPECT_EQ(EffectDictionary::locationOf(a, l, {}), EffectDictionary::locationOf(b, l, {}));
        EXPECT_EQ(EffectDictionary::colorOf(a), EffectDictionary::colorOf(b));
        // Only the number of filters per effect is compared here; what they do to the picture is
        // covered by comparing the rendered pixels afterwards.
        EXPECT_EQ(read->effectFilterSubarrayAtIndex(i)->size(), picture->effectFilterSubarrayAtIndex(i)->size());
    }
    EXPECT_EQ(rendered(*read), before);

    qint64 v[6];
    graphics.at(1)->colorMaskType(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    // The parentheses keep the macro from splitting the braced lists at their commas.
    EXPECT_EQ((std::array<qint64, 6>{v[0], v[1], v[2], v[3], v[4], v[5]}), (std::array<qint64, 6>{2, 70, 9, 80, 6, 45}));
    EXPECT_FALSE(graphics.at(1)->colorMaskImage().isNull());
}

}  // namespace
