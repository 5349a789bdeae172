// The JPEG writer: every input form read in place or converted, a large picture encoded in strips that
// decode to the pixels of one encoder, bands of any size giving the same file, and its faults.
#include "JpegReader.h"
#include "JpegWriter.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

QImage smooth(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, (x + y) * 127 / (width + height) + 64, 255));
    return image.convertToFormat(format);
}

// The largest difference of red, green and blue between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

bool hasMarker(const QByteArray &bytes, uchar marker)
{
    return bytes.contains(QByteArray::fromRawData("\xFF", 1) + char(marker));
}

}  // namespace

TEST(JpegWriter, WritesEveryFormatAsItLooks)
{
    for (const QImage::Format format :
         {QImage::Format_RGBA8888_Premultiplied, QImage::Format_RGBA8888, QImage::Format_RGBX8888, QImage::Format_ARGB32,
          QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Grayscale8}) {
        const QImage source = smooth(96, 64, format);
        QString error;
        const QByteArray bytes = JpegWriter::encode(source, 95, &error);
        ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
        const QImage back = JpegReader::readBytes(bytes);
        ASSERT_EQ(back.size(), source.size());
        EXPECT_LE(largestDifference(back, source.convertToFormat(QImage::Format_RGB32)), 8) << format;
    }
    // No alpha in a JPEG: premultiplied colour comes out as if over black.
    QImage half(16, 16, QImage::Format_RGBA8888_Premultiplied);
    half.fill(QColor(255, 0, 0, 128));
    const QImage back = JpegReader::readBytes(JpegWriter::encode(half, 95));
    EXPECT_NEAR(qRed(back.pixel(8, 8)), 128, 3);
    EXPECT_NEAR(qGreen(back.pixel(8, 8)), 0, 3);
}

// A picture of more than a million pixels goes in strips joined by restart markers; decoded, it is
// the very picture one encoder makes. Written in bands of any sizes (strips split across bands, bands
// of other formats) it is the same file, byte for byte.
TEST(JpegWriter, StripsDecodeToWhatOneEncoderGives)
{
    const QImage picture = smooth(1203, 1001, QImage::Format_RGBA8888_Premultiplied);
    ASSERT_LT(JpegWriter::stripRows(picture.width(), picture.height()), picture.height());
    const QByteArray one = JpegWriter::encode(picture, 85, nullptr, JpegWriter::Parts::One);
    const QByteArray strips = JpegWriter::encode(picture, 85);
    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(strips.isEmpty());
    EXPECT_FALSE(hasMarker(one, 0xDD));
    EXPECT_TRUE(hasMarker(strips, 0xDD));
    EXPECT_TRUE(hasMarker(strips, 0xD0));
    const QImage fromOne = JpegReader::readBytes(one), fromStrips = JpegReader::readBytes(strips);
    ASSERT_EQ(fromStrips.size(), picture.size());
    EXPECT_EQ(largestDifference(fromOne, fromStrips), 0);
    EXPECT_EQ(largestDifference(QImage::fromData(strips, "jpeg"), fromOne), 0) << "Qt's reader reads it too";

    JpegWriter banded(picture.width(), picture.height(), 85);
    int row = 0;
    for (const int rows : {7, 250, 1, 333, 16, 394}) {
        QImage band = picture.copy(0, row, picture.width(), rows);
        if (rows == 1)
            band = band.convertToFormat(QImage::Format_RGB888);  // converted on its way in
        ASSERT_TRUE(banded.writeRows(band));
        row += rows;
    }
    ASSERT_EQ(row, picture.height());
    QString error;
    EXPECT_EQ(banded.finish(&error), strips) << error.toStdString();
}

TEST(JpegWriter, RefusesRowsThatDoNotFit)
{
    const QImage band = smooth(40, 10, QImage::Format_RGB32);
    {
        JpegWriter writer(40, 15, 80);
        EXPECT_TRUE(writer.writeRows(band));
        EXPECT_FALSE(writer.writeRows(band)) << "20 rows of 15";
        QString error;
        EXPECT_TRUE(writer.finish(&error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    {
        JpegWriter writer(41, 10, 80);
        EXPECT_FALSE(writer.writeRows(band)) << "another width";
    }
    {
        JpegWriter writer(40, 20, 80);
        EXPECT_TRUE(writer.writeRows(band));
        QString error;
        EXPECT_TRUE(writer.finish(&error).isEmpty()) << "rows missing";
        EXPECT_TRUE(error.contains(QStringLiteral("10 of the picture's 20"))) << error.toStdString();
    }
    for (const QSize size : {QSize(0, 10), QSize(10, -1), QSize(70000, 10)}) {
        JpegWriter writer(size.width(), size.height(), 80);
        QString error;
        EXPECT_TRUE(writer.finish(&error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    EXPECT_TRUE(JpegWriter::encode(QImage(), 80, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(JpegWriter, WritesFilesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.jpg"));
    const QImage picture = smooth(64, 32, QImage::Format_RGB32);
    ASSERT_TRUE(JpegWriter::writeFile(picture, path, 90));
    EXPECT_EQ(JpegReader::readFile(path).size(), picture.size());
    QString error;
    EXPECT_FALSE(JpegWriter::writeFile(picture, dir.filePath(QStringLiteral("missing/out.jpg")), 90, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(JpegWriter::writeFile(QImage(), path, 90));
    EXPECT_EQ(JpegReader::readFile(path).size(), picture.size()) << "the file written before stays";
}
