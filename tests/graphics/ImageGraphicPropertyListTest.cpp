// The picture graphic's keys in the property-list form: where they stand, what a save and reopen
// keeps, the older keys it still reads, and values it reads leniently.
#include "ASImage.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Encodes in memory, so the tests can put picture bytes straight into a dictionary without a file.
// The buffer writes into the byte array it was given, which is then the result.
QByteArray pngOf(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QImage solid(int width, int height, const QColor &color)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Goes through the general reader, which picks the type to build from the Class key; the insert
// replaces one that is already there. The result is null if no graphic or one of another type
// comes back, so callers check it before use.
std::shared_ptr<ASImage> loaded(const QVariantMap &dictionary)
{
    QVariantMap d = dictionary;
    d.insert(QStringLiteral("Class"), QStringLiteral("ASImage"));
    const GraphicPtr graphic = ASGraphic::graphicWithPropertyListRepresentation(d);
    return std::dynamic_pointer_cast<ASImage>(graphic);
}

TEST(ImageGraphicPropertyList, ItsKeysFollowTheBaseKeys)
{
    ASImage plain;
    // The qualified call runs the base version on the same object, giving the keys that must come
    // first, in the same order. The one extra entry is ImageType, because no lazy path is set.
    const PlistDictionary base = plain.ASGraphic::propertyListRepresentation();
    const PlistDictionary d = plain.propertyListRepresentation();
    ASSERT_EQ(d.size(), base.size() + 1);
    EXPECT_EQ(d.keys().mid(0, base.size()), base.keys());
    EXPECT_EQ(d.keys().last(), QStringLiteral("ImageType"));
    EXPECT_EQ(d.value(QStringLiteral("ImageType")).toString(), QStringLiteral("0"));
    EXPECT_EQ(d.value(QStringLiteral("Class")).toString(), QStringLiteral("ASImage"));

    ASImage kit;
    kit.setLazyImagePath(QStringLiteral("/kits/Beach/Papers/sand.jpg"));
    const PlistDictionary withPath = kit.propertyListRepresentation();
    // The path key is written after ImageType, and only when there is a path, so the check looks
    // at the last two keys.
    EXPECT_EQ(withPath.keys().mid(withPath.size() - 2),
              (QStringList{QStringLiteral("ImageType"), QStringLiteral("LazyImagePathKey")}));
}

TEST(ImageGraphicPropertyList, ASavedKitPictureComesBackTheSame)
{
    ASImage kit;
    kit.setBounds(QRectF(10, 20, 300, 200));
    kit.setSpecialImageType(ASImage::PaperImage);
    kit.setLazyImagePath(QStringLiteral("/kits/Beach/Papers/sand.jpg"));
    kit.setImage(solid(3, 2, Qt::red), ASGraphic::FillImage);
    const PlistDictionary written = kit.propertyListRepresentation();

    // A QVariantMap sorts its keys, so the order of writing is lost on the way in. The equal key
    // lists below therefore show that the writer itself sets the order.
    const std::shared_ptr<ASImage> reopened = loaded(written.toMap());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->specialImageType(), ASImage::PaperImage);
    EXPECT_EQ(reopened->lazyImagePath(), QStringLiteral("/kits/Beach/Papers/sand.jpg"));
    EXPECT_EQ(reopened->imageOfType(ASGraphic::FillImage).size(), QSize(3, 2));
    EXPECT_FALSE(reopened->drawsStroke());
    // Reading restores the picture but no rendered copy, which is left until one is asked for.
    EXPECT_TRUE(reopened->cachedImageOfType(ASGraphic::FillImage).isNull());
    const PlistDictionary again = reopened->propertyListRepresentation();
    EXPECT_EQ(again.keys(), written.keys());
    for (const char *key : {"ImageType", "LazyImagePathKey", "Bounds", "DrawsStroke"})
        EXPECT_EQ(again.value(QString::fromLatin1(key)), written.value(QString::fromLatin1(key))) << key;
}

TEST(ImageGraphicPropertyList, OlderKeysForThePictureAndItsMaskAreRead)
{
    QImage mask = solid(4, 4, Qt::black);
    {
        // The painter ends with this block, so the mask is complete before it is encoded. White
        // covers columns 0 and 1, and black stays in columns 2 and 3.
        QPainter painter(&mask);
        painter.fillRect(QRect(0, 0, 2, 4), Qt::white);
    }
    const std::shared_ptr<ASImage> g = loaded({
        {QStringLiteral("FillImageFilePath"), QStringLiteral("new.png")},
        {QStringLiteral("ImageFilePath"), QStringLiteral("old.png")},
        {QStringLiteral("ImageMaskPath"), QStringLiteral("mask.png")},
        {QStringLiteral("Image"), pngOf(solid(4, 4, Qt::red))},
        {QStringLiteral("ExternalImageMask"), pngOf(mask)},
    });
    ASSERT_NE(g, nullptr);
    // When both path keys are present, the older ImageFilePath wins over FillImageFilePath.
    EXPECT_EQ(g->imageFilePathOfType(ASGraphic::FillImage), QStringLiteral("old.png"));
    EXPECT_EQ(g->imageFilePathOfType(ASGraphic::ExternalMaskImage), QStringLiteral("mask.png"));
    const QImage picture = g->imageOfType(ASGraphic::FillImage);
    ASSERT_EQ(picture.size(), QSize(4, 4));
    // White in the mask keeps the picture and black hides it: column 0 stays opaque and column 3
    // becomes fully transparent.
    EXPECT_EQ(qAlpha(picture.pixel(0, 1)), 255);
    EXPECT_EQ(qAlpha(picture.pixel(3, 1)), 0);
    EXPECT_FALSE(g->origImage().isNull());
    // Older keys are never written again.
    const PlistDictionary written = g->propertyListRepresentation();
    for (const char *key : {"ImageFilePath", "ImageMaskPath", "Image", "ExternalImageMask"})
        EXPECT_FALSE(written.contains(QString::fromLatin1(key))) << key;
}

TEST(ImageGraphicPropertyList, DamagedValuesKeepTheDefaults)
{
    struct Case {
        const char *name;
        QVariantMap dictionary;
        qint64 type;
        QString lazyPath;
    };
    // Leading digits count, so "7 quick" reads as 7, while text without any gives 0. A path of the
    // wrong type is ignored and stays null, but an empty string is accepted as a path that is
    // empty and not null.
    const Case cases[] = {
        {"absent", {}, 0, QString()},
        {"number with text after it", {{"ImageType", "7 quick"}}, 7, QString()},
        {"in-memory number", {{"ImageType", 11}}, 11, QString()},
        {"no number", {{"ImageType", "paper"}}, 0, QString()},
        {"path of the wrong kind", {{"LazyImagePathKey", QByteArray("x")}}, 0, QString()},
        {"empty path", {{"LazyImagePathKey", QString("")}}, 0, QString("")},
        {"picture data that is no picture", {{"Image", QByteArray("not a picture")}}, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<ASImage> g = loaded(c.dictionary);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->specialImageType(), c.type);
        EXPECT_EQ(g->lazyImagePath(), c.lazyPath);
        // QString treats a null and an empty string as equal, so the comparison above cannot tell
        // them apart and this check has to.
        EXPECT_EQ(g->lazyImagePath().isNull(), c.lazyPath.isNull());
        // Unreadable picture bytes leave the graphic without a picture but do not stop it from
        // loading.
        EXPECT_TRUE(g->imageOfType(ASGraphic::FillImage).isNull());
    }
}

}  // namespace
