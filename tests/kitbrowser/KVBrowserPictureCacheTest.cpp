// Grid and preview pictures are decoded within bounds: scaled down to the side asked for, never up,
// and a picture that would take more than the allocation limit is read scaled down until it fits
// rather than refused; a format whose reader can only decode whole stays empty instead.
#include "KVBrowserPictureCache.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <ostream>

namespace {

QByteArray encoded(const QSize &size, const char *format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(180, 40, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format)) << format;
    return bytes;
}

struct DecodeCase {
    const char *name;
    const char *format;
    QSize size;
    int maxSide;
    int limitMiB;
    QSize expected;  // empty: not decoded
};

void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

class PictureDecode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(PictureDecode, StaysWithinTheSideAndTheLimit)
{
    const DecodeCase &c = GetParam();
    const QImage image = KVBrowserPictureCache::decode(encoded(c.size, c.format), c.maxSide, c.limitMiB);
    if (c.expected.isEmpty()) {
        EXPECT_TRUE(image.isNull());
        return;
    }
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), c.expected);
    EXPECT_LE(image.sizeInBytes(), qint64(c.limitMiB) << 20);
}

// 2000 × 2000 pixels take 15.3 MiB; under a limit of 8 MiB they are read at 1448 × 1448 (PNG
// scales as it decodes) or at a half (JPEG decodes at halves, quarters and eighths).
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureDecode,
    ::testing::Values(DecodeCase{"SmallerThanTheSideStaysAsItIs", "PNG", {300, 150}, 600, 256, {300, 150}},
                      DecodeCase{"WiderThanTheSideIsScaledToIt", "PNG", {3000, 1000}, 600, 256, {600, 200}},
                      DecodeCase{"ALongThinPictureKeepsOnePixelAcross", "PNG", {4000, 2}, 100, 256, {100, 1}},
                      DecodeCase{"APngOverTheLimitIsReadToFitIt", "PNG", {2000, 2000}, 0, 8, {1448, 1448}},
                      DecodeCase{"AJpegOverTheLimitIsReadToFitIt", "JPEG", {2000, 2000}, 0, 8, {724, 724}},
                      DecodeCase{"OverTheLimitAndTheSideTakesTheSmaller", "PNG", {2000, 2000}, 1024, 8, {1024, 1024}},
                      DecodeCase{"ABitmapOverTheLimitIsNotRead", "BMP", {2000, 2000}, 0, 8, {}}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

TEST(PictureDecode, BytesThatAreNoPictureGiveNone)
{
    EXPECT_TRUE(KVBrowserPictureCache::decode(QByteArray(), 100).isNull());
    EXPECT_TRUE(KVBrowserPictureCache::decode(QByteArray("\x89PNG\r\n\x1a\nnot really"), 100).isNull());
}

TEST(PictureCache, DecodesOncePerItemVersionAndSide)
{
    KVBrowserPictureCache cache;
    const QByteArray bytes = encoded({64, 32}, "PNG");
    int asked = 0;
    auto source = [&] {
        ++asked;
        return bytes;
    };
    EXPECT_EQ(cache.picture(QStringLiteral("a"), 0, source, 16).size(), QSize(16, 8));
    EXPECT_EQ(cache.picture(QStringLiteral("a"), 0, source, 16).size(), QSize(16, 8));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cache.picture(QStringLiteral("a"), 1, source, 16).size(), QSize(16, 8));  // the other picture of the item
    EXPECT_EQ(cache.picture(QStringLiteral("a"), 0, source, 32).size(), QSize(32, 16));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(cache.decodeCount(), 3);
}

}  // namespace
