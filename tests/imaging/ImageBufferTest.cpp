// The float buffer: size checks before allocation, and the y-up row order against QImage.
#include "ImagingTestSupport.h"

#include <QColor>
#include <QImage>

TEST(ImageBuffer, RefusesSizesBeforeAllocating)
{
    struct Case
    {
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, true},  // valid but without pixels
        {3, 2, true},
        {-1, 5, false},
        {ImageBuffer::maxSide + 1, 1, false},
        {ImageBuffer::maxSide, ImageBuffer::maxSide, false},  // each side fits, the product does not
    };
    for (const Case &c : cases) {
        QString error;
        const ImageBuffer image = ImageBuffer::create(c.width, c.height, &error);
        EXPECT_EQ(!image.isNull(), c.accepted) << c.width << " × " << c.height;
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.width << " × " << c.height;
    }
}

TEST(ImageBuffer, QImageTopRowIsTheTopOfTheUpwardBuffer)
{
    QImage picture(2, 3, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));        // top-left on the y-down picture
    picture.setPixelColor(1, 2, QColor(0, 0, 255, 128));   // bottom-right, half transparent
    const ImageBuffer image = ImageBuffer::fromQImage(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.extent(), QRect(0, 0, 2, 3));
    expectPixelNear(image.pixel(0, 2), {1, 0, 0, 1}, 1e-6f, "top-left");
    expectPixelNear(image.pixel(1, 0), {0, 0, 128 / 255.0f, 128 / 255.0f}, 3e-3f, "bottom-right");
    expectPixelNear(image.pixel(5, 5), {0, 0, 0, 0}, 0, "outside the extent");

    const QImage back = image.toQImage();
    EXPECT_EQ(back.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(1, 2).alpha(), 128);
    EXPECT_NEAR(back.pixelColor(1, 2).blue(), 255, 2);
}

TEST(ImageBuffer, ToQImageClampsColourToAlpha)
{
    ImageBuffer image = ImageBuffer::create(1, 1);
    image.setPixel(0, 0, {2.0f, -1.0f, 0.9f, 0.5f});  // out of range, as exposure or sharpening leave it
    const QImage out = image.toQImage();
    const QRgb p = out.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 0);
    EXPECT_EQ(qAlpha(p), 128);
    EXPECT_EQ(qRed(p), 128);
    EXPECT_EQ(qGreen(p), 0);
    EXPECT_EQ(qBlue(p), 128);
}

// A released block serves a later buffer of at least half its size (the bands at a picture's edges take
// the blocks of the bands between them) and no smaller one, which it would pin.
TEST(ImageBuffer, PooledBlocksServeBuffersFromHalfTheirSize)
{
    ImageBuffer::releasePooledMemory();
    struct Case {
        const char *name;
        int rows;  // of the later buffer, against 100 rows of the released one
        bool reused;
    };
    const Case cases[] = {
        {"the same size", 100, true},
        {"three fifths", 60, true},
        {"half", 50, true},
        {"below half", 49, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ImageBuffer released = ImageBuffer::create(QRect(0, 0, 96, 100));
        ASSERT_FALSE(released.isNull());
        const float *block = released.data();
        released = ImageBuffer();
        const ImageBuffer later = ImageBuffer::create(QRect(0, 0, 96, c.rows));
        ASSERT_FALSE(later.isNull());
        EXPECT_EQ(later.data() == block, c.reused);
        // Whatever block it got, it is cleared.
        EXPECT_EQ(later.pixel(95, c.rows - 1).a, 0.0f);
        ImageBuffer::releasePooledMemory();
    }
}
