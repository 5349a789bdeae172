#include "ImageDownsampling.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage opaque(int width, int height, const QColor &colour = QColor(90, 140, 200))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// The rule that decides whether a picture is reduced, and to what size, at chosen points around the
// 1.1 threshold and for photos of ordinary size.
TEST(PictureDownsample, SizeFollowsTheRule)
{
    struct Case
    {
        const char *name;
        QSize pixels;
        QSizeF drawingSize;
        int dpi;
        QSize expected;  // empty: left unchanged
    };
    const Case cases[] = {
        {"q exactly 1.1", {165, 165}, {72, 72}, 150, {}},
        {"q exactly 1.1 on a larger drawing", {1650, 1650}, {720, 720}, 150, {}},
        {"just above 1.1", {166, 166}, {72, 72}, 150, {150, 150}},
        {"165.3 dpi counts as 165", {166, 166}, {72.3, 72.3}, 150, {}},
        {"the limiting side decides: the narrow one", {166, 1000}, {72, 72}, 150, {150, 150}},
        {"the limiting side decides: too few across", {165, 1000}, {72, 72}, 150, {}},
        {"12 MP landscape, 300 x 225 pt at 150", {4000, 3000}, {300, 225}, 150, {625, 469}},
        {"12 MP portrait, 225 x 300 pt at 150", {3000, 4000}, {225, 300}, 150, {469, 625}},
        {"12 MP on a square crop: the height limits", {4000, 3000}, {300, 300}, 150, {625, 625}},
        {"12 MP at print quality 300", {4000, 3000}, {300, 225}, 300, {1250, 938}},
        {"12 MP on a page-sized graphic", {4000, 3000}, {2000, 1500}, 150, {}},
        {"smaller than needed", {100, 100}, {300, 300}, 150, {}},
        {"zero drawing width", {4000, 3000}, {0, 225}, 150, {}},
        {"negative drawing height", {4000, 3000}, {300, -1}, 150, {}},
        {"infinite drawing size", {4000, 3000}, {qInf(), 225}, 150, {}},
        {"no resolution", {4000, 3000}, {300, 225}, 0, {}},
        {"no pixels", {0, 0}, {300, 225}, 150, {}},
        {"a tiny drawing still gets a pixel", {4000, 3000}, {0.1, 0.1}, 150, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(downsampledImageSize(c.pixels, c.drawingSize, c.dpi), c.expected);
    }
}

TEST(PictureDownsample, UnchangedPictureIsTheSameImage)
{
    const QImage picture = opaque(165, 165);
    QString error = QStringLiteral("stale");
    const QImage result = downsampleImage(picture, QSizeF(72, 72), 150, &error);
    EXPECT_EQ(result.cacheKey(), picture.cacheKey());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(downsampleImage(QImage(), QSizeF(72, 72), 150).isNull());
}

TEST(PictureDownsample, TwelveMegapixelPhotoIsReducedWithItsContent)
{
    // Left half red, right half blue, a green band across the top tenth.
    QImage photo = opaque(4000, 3000, Qt::blue);
    {
        QPainter p(&photo);
        p.fillRect(QRect(0, 0, 2000, 3000), Qt::red);
        p.fillRect(QRect(0, 0, 4000, 300), Qt::green);
    }
    QString error;
    const QImage reduced = downsampleImage(photo, QSizeF(300, 225), 150, &error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    ASSERT_EQ(reduced.size(), QSize(625, 469));
    EXPECT_EQ(reduced.format(), QImage::Format_RGB32);
    EXPECT_EQ(reduced.pixelColor(100, 300), QColor(Qt::red));
    EXPECT_EQ(reduced.pixelColor(500, 300), QColor(Qt::blue));
    EXPECT_EQ(reduced.pixelColor(300, 10), QColor(Qt::green));
    EXPECT_EQ(reduced.pixelColor(0, 468), QColor(Qt::red));
    EXPECT_EQ(reduced.pixelColor(624, 468), QColor(Qt::blue));
}

TEST(PictureDownsample, ReducedPictureKeepsItsTransparency)
{
    QImage picture(400, 200, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.fillRect(QRect(200, 0, 200, 200), QColor(0, 128, 0));
    }
    const QImage reduced = downsampleImage(picture, QSizeF(72, 36), 72);
    ASSERT_EQ(reduced.size(), QSize(72, 36));
    EXPECT_TRUE(reduced.hasAlphaChannel());
    EXPECT_EQ(qAlpha(reduced.pixel(10, 18)), 0);
    EXPECT_EQ(reduced.pixelColor(60, 18), QColor(0, 128, 0));
}

TEST(PictureDownsample, ReductionThatCannotBeMadeAnswersThePicture)
{
    // Wider than the filter's buffers allow (a reduction to 100 × 1 is due): the picture stays, with
    // the reason.
    const QImage picture = opaque(70000, 1);
    QString error;
    const QImage result = downsampleImage(picture, QSizeF(100, 0.01), 72, &error);
    EXPECT_EQ(result.cacheKey(), picture.cacheKey());
    EXPECT_FALSE(error.isEmpty());
}
