// Page bitmaps written as PNG in strips: the file reads back to the very pixels and resolution, at
// sizes of one strip and of many (uneven last strip included), and what the strip writer does not take
// still goes through Qt's writer unchanged.
#include "BitmapWriter.h"
#include "StripPngEncoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Picture {
    const char *name;
    int width, height;
    bool noise;  // pixels that do not compress, else flat areas and gradients
};

void PrintTo(const Picture &picture, std::ostream *out) { *out << picture.name; }

QImage pictureOf(const Picture &p)
{
    QImage image(p.width, p.height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < p.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < p.width; ++x) {
            if (p.noise) {
                state = state * 1664525u + 1013904223u;
                line[x] = 0xff000000u | (state >> 8);
            } else {
                line[x] = x < p.width / 3 ? qRgb(255, 255, 255) : qRgb(x & 255, (y / 3) & 255, (x ^ y) & 255);
            }
        }
    }
    image.setDotsPerMeterX(11811);  // 300 dpi
    image.setDotsPerMeterY(5906);   // and 150 the other way, so that the two are not mixed up
    return image;
}

class StripPngEncoderPictures : public testing::TestWithParam<Picture> {};

TEST_P(StripPngEncoderPictures, ReadsBackToTheSamePixelsAndResolution)
{
    const QImage image = pictureOf(GetParam());
    ASSERT_TRUE(StripPngEncoder::canEncode(image));
    IoError error;
    const QByteArray png = BitmapWriter::encode(image, BitmapWriter::Format::Png, 0, 1.0, &error);
    ASSERT_FALSE(png.isEmpty()) << error.message.toStdString();
    EXPECT_EQ(png, StripPngEncoder::encode(image));  // the strip writer's file, the same each time

    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    EXPECT_FALSE(back.hasAlphaChannel());
    EXPECT_EQ(back.size(), image.size());
    EXPECT_EQ(back.dotsPerMeterX(), 11811);
    EXPECT_EQ(back.dotsPerMeterY(), 5906);
    const QImage rgb = back.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            differing += rgb.pixel(x, y) != image.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// One strip on the calling thread (small pictures), and pictures large enough to be split, with a last
// strip shorter than the others and single-pixel rows and columns.
INSTANTIATE_TEST_SUITE_P(Sizes, StripPngEncoderPictures,
                         testing::Values(Picture{"OnePixel", 1, 1, true}, Picture{"SmallFlat", 7, 3, false},
                                         Picture{"OneColumnTall", 1, 9000, true}, Picture{"ManyStripsNoise", 700, 601, true},
                                         Picture{"ManyStripsFlat", 1203, 997, false}),
                         [](const testing::TestParamInfo<Picture> &info) { return std::string(info.param.name); });

TEST(StripPngEncoder, LeavesToQtWhatItDoesNotWriteExactly)
{
    QImage alpha(40, 30, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 128));
    QImage gray(40, 30, QImage::Format_Grayscale8);
    gray.fill(77);
    QImage described = pictureOf({"", 40, 30, false});
    described.setText(QStringLiteral("Title"), QStringLiteral("Page 1"));
    QImage profiled = pictureOf({"", 40, 30, false});
    profiled.setColorSpace(QColorSpace::SRgb);
    for (const QImage &image : {alpha, gray, described, profiled}) {
        EXPECT_FALSE(StripPngEncoder::canEncode(image)) << image.format();
        EXPECT_TRUE(StripPngEncoder::encode(image).isEmpty());
        const QByteArray png = BitmapWriter::encode(image, BitmapWriter::Format::Png, 0, 1.0);
        const QImage back = QImage::fromData(png, "png");
        ASSERT_FALSE(back.isNull()) << image.format();
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32)) << image.format();
    }
    EXPECT_EQ(QImage::fromData(BitmapWriter::encode(described, BitmapWriter::Format::Png, 0, 1.0), "png").text(QStringLiteral("Title")),
              QStringLiteral("Page 1"));
    EXPECT_FALSE(StripPngEncoder::canEncode(QImage()));
}

}  // namespace
