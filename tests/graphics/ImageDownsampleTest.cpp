// A fill image with a file is held reduced to the display resolution at its drawing size: a change
// only above 1.1 times the detail needed, a reload after a live resize, and kit masks found beside
// the picture's folder.
#include "ASApplicationContext.h"
#include "ASImage.h"
#include "ASRectangle.h"
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class ImageDownsampleTest : public TempHomeTest
{
protected:
    // The name may contain folders, and the full path comes back. EXPECT is used because the
    // ASSERT macros return without a value and so cannot stand in a function that returns one.
    QString writePicture(const QString &name, const QSize &size, const QColor &color = Qt::darkGreen) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = homePath() + QLatin1Char('/') + name;
        // QImage::save does not create folders, so the kit paths need theirs made first.
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(image.save(file));
        return file;
    }
    ASApplicationContext::Scope scope;
};

TEST_F(ImageDownsampleTest, ATwelveMegapixelPhotoOnAThreeHundredPointGraphicIsHeldAtTheDisplayResolution)
{
    ASApplicationContext::current().ASImageDisplayDPI = 150;
    const QString photo = writePicture(QStringLiteral("big.png"), QSize(4000, 3000));
    ASImage image;
    image.setBounds(QRectF(0, 0, 300, 225));
    image.setImageFilePath(photo, true, false, ASGraphic::FillImage);
    EXPECT_TRUE(image.imageWasDownsampled());
    // At 72 points to the inch, 300 points at 150 dpi need 300 · 150/72 = 625 pixels, and 225
    // points need 468.75, which becomes 469.
    EXPECT_EQ(image.imageOfType(ASGraphic::FillImage).size(), QSize(625, 469));
    // The path still names the full file, which a later reload needs.
    EXPECT_EQ(image.imageFilePathOfType(ASGraphic::FillImage), photo);
}

struct ThresholdCase {
    const char *name;
    int pixels;  // on a 72-point square at 100 dpi
    bool reduced;
};

// A 72-point side at 100 dpi needs 100 pixels, so the pixel count divided by 100 is the ratio
// tested. 110 sits exactly on the limit and is kept, while 111 is reduced.
TEST_F(ImageDownsampleTest, OnlyMoreThanOnePointOneTimesTheNeededDetailIsReduced)
{
    ASApplicationContext::current().ASImageDisplayDPI = 100;
    const ThresholdCase cases[] = {
        {"q = 1.1", 110, false},
        {"just above", 111, true},
        {"below", 80, false},
    };
    for (const ThresholdCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writePicture(QStringLiteral("p%1.png").arg(c.pixels), QSize(c.pixels, c.pixels));
        ASImage image;
        image.setBounds(QRectF(0, 0, 72, 72));
        image.setImageFilePath(file, true, false, ASGraphic::FillImage);
        EXPECT_EQ(image.imageWasDownsampled(), c.reduced);
        // A reduced picture drops to the 100 pixels needed, not to the 110 that would have been
        // let through.
        EXPECT_EQ(image.imageOfType(ASGraphic::FillImage).width(), c.reduced ? 100 : c.pixels);
    }
}

TEST_F(ImageDownsampleTest, AThinGraphicIsLeftAloneAndAResizeReloadsTheFullPicture)
{
    ASApplicationContext::current().ASImageDisplayDPI = 72;
    const QString photo = writePicture(QStringLiteral("wide.png"), QSize(400, 400));
    ASImage thin;
    thin.setBounds(QRectF(0, 0, 1, 50));
    thin.setImageFilePath(photo, true, false, ASGraphic::FillImage);
    // A graphic one point wide keeps all 400 pixels, although its height of 50 points needs far
    // fewer.
    EXPECT_FALSE(thin.imageWasDownsampled());
    EXPECT_EQ(thin.imageOfType(ASGraphic::FillImage).size(), QSize(400, 400));

    ASImage image;
    image.setBounds(QRectF(0, 0, 100, 100));
    image.setImageFilePath(photo, true, false, ASGraphic::FillImage);
    ASSERT_EQ(image.imageOfType(ASGraphic::FillImage).size(), QSize(100, 100));
    image.downsampleFillImage(true);
    EXPECT_TRUE(image.downSampledImageWasResampled());
    EXPECT_EQ(image.imageOfType(ASGraphic::FillImage).size(), QSize(100, 100));
    // Doubling the resolution raises the need to 200 pixels. The held picture has only 100, so the
    // detail has to come from the 400-pixel file.
    ASApplicationContext::current().ASImageDisplayDPI = 144;
    image.downsampleFillImage(true);
    EXPECT_EQ(image.imageOfType(ASGraphic::FillImage).size(), QSize(200, 200));
}

// Every row has a kit folder of its own, because all rows write under the same home folder and
// could otherwise find each other's masks.
struct MaskCase {
    const char *name;
    const char *image;
    const char *mask;  // written beside, or null
    bool found;
};

TEST_F(ImageDownsampleTest, AKitMaskIsFoundInMasksBesideTheImagesFolder)
{
    const MaskCase cases[] = {
        {"plain name", "Kit1/Images/flower.jpg", "Kit1/Masks/flower.png", true},
        {"only the last extension goes", "Kit2/Images/a.b.jpg", "Kit2/Masks/a.b.png", true},
        {"no mask", "Kit3/Images/leaf.jpg", nullptr, false},
        {"mask in the wrong folder", "Kit4/Images/leaf.jpg", "Kit4/Images/Masks/leaf.png", false},
    };
    for (const MaskCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString image = writePicture(QString::fromLatin1(c.image), QSize(10, 10));
        if (c.mask)
            writePicture(QString::fromLatin1(c.mask), QSize(10, 10), Qt::white);
        ASRectangle shape;
        shape.setBounds(QRectF(0, 0, 10, 10));
        // The mask is looked for as the path is set, so both files have to be on disk by now.
        shape.setImageFilePath(image, true, true, ASGraphic::FillImage);
        EXPECT_EQ(!shape.imageOfType(ASGraphic::ObjectMaskImage).isNull(), c.found);
        if (c.found) {
            // The mask's name may be read here because each row that expects a mask also names
            // one.
            EXPECT_EQ(shape.imageFilePathOfType(ASGraphic::ObjectMaskImage), homePath() + QLatin1Char('/') + QLatin1String(c.mask));
        }
    }
}

}  // namespace
