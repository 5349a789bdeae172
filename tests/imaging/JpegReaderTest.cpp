// The JPEG reader against Qt's own reader on the same files: the same pixels, whether the picture is
// decoded in one part or in several at once; its reduced sizes, its progress and its faults.
#include "JpegReader.h"

#include "ParallelWork.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A photo-like picture: gradients under a pattern fine enough to make every block busy.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 255 / width + ((x * 37 + y * 91) & 31)) % 256, (y * 255 / height + (x ^ y) % 23) % 256,
                                      ((x + y) * 3) % 256));
    return image;
}

QByteArray qtJpeg(const QImage &image, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The first row at which two pictures of one size differ, or -1.
int firstDifferentRow(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return 0;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return y;
    return -1;
}

}  // namespace

// Colour and grey, baseline and progressive, small and large enough to be decoded in several parts
// (each below the first running through the rows above it): always Qt's pixels, to the byte.
TEST(JpegReader, GivesThePixelsQtGives)
{
    ASSERT_GE(ParallelWork::threadCount(), 2) << "the parts are decoded on several threads";
    const struct
    {
        const char *name;
        QSize size;
        QImage::Format format;
        bool progressive;
    } cases[] = {
        {"small colour", {37, 21}, QImage::Format_RGB32, false},
        {"grey", {300, 170}, QImage::Format_Grayscale8, false},
        {"progressive", {640, 480}, QImage::Format_RGB32, true},
        {"in parts", {2100, 2003}, QImage::Format_RGB32, false},
        {"in parts, odd width", {4111, 1031}, QImage::Format_RGB32, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = qtJpeg(pattern(c.size.width(), c.size.height()).convertToFormat(c.format), c.progressive);
        QString error;
        const QImage ours = JpegReader::readBytes(bytes, &error);
        ASSERT_FALSE(ours.isNull()) << error.toStdString();
        EXPECT_EQ(ours.format(), QImage::Format_RGBX8888);
        const QImage qt = QImage::fromData(bytes, "jpeg").convertToFormat(QImage::Format_RGBX8888);
        EXPECT_EQ(firstDifferentRow(ours, qt), -1);
    }
}

TEST(JpegReader, CmykPicturesGoThroughQt)
{
    const QString path = QStringLiteral(ALBUMORA_TEST_DATA "/imaging/cmyk.jpg");
    QString error;
    const QImage ours = JpegReader::readFile(path, &error);
    ASSERT_FALSE(ours.isNull()) << error.toStdString();
    EXPECT_EQ(firstDifferentRow(ours, QImage(path).convertToFormat(QImage::Format_RGBX8888)), -1);
}

TEST(JpegReader, ReducesByTheDecodersOwnFactors)
{
    const struct
    {
        QSize full, wanted;
        int reduction;
    } cases[] = {
        {{4000, 3000}, {}, 1},
        {{4000, 3000}, {4000, 3000}, 1},
        {{4000, 3000}, {1999, 1400}, 2},
        {{4000, 3000}, {1000, 750}, 4},
        {{4000, 3000}, {1001, 10}, 2},  // the wider side decides
        {{4000, 3000}, {100, 100}, 8},
        {{4001, 3001}, {501, 376}, 8},  // 4001 / 8 rounds up to 501
    };
    for (const auto &c : cases)
        EXPECT_EQ(JpegReader::reductionFor(c.full, c.wanted), c.reduction) << c.wanted.width() << " x " << c.wanted.height();

    const QImage full = pattern(203, 101);
    const QByteArray bytes = qtJpeg(full);
    const QImage decoded = JpegReader::readBytes(bytes);
    for (const int divisor : {1, 2, 4, 8, 3}) {
        JpegReader reader(bytes);
        ASSERT_TRUE(reader.readHeader());
        EXPECT_EQ(reader.size(), QSize(203, 101));
        reader.setReduction(divisor);
        const int d = reader.reduction();
        EXPECT_EQ(d, divisor == 3 ? 1 : divisor);
        const QSize expected((203 + d - 1) / d, (101 + d - 1) / d);
        EXPECT_EQ(reader.outputSize(), expected);
        const QImage small = reader.read();
        ASSERT_EQ(small.size(), expected) << divisor;
        // The reduced picture keeps the colours of the full one, block by block.
        double ours = 0, whole = 0;
        for (int y = 0; y < small.height() - 1; ++y)
            for (int x = 0; x < small.width() - 1; ++x)
                ours += qRed(small.pixel(x, y));
        for (int y = 0; y < (small.height() - 1) * d; ++y)
            for (int x = 0; x < (small.width() - 1) * d; ++x)
                whole += qRed(decoded.pixel(x, y));
        const double cells = double(small.width() - 1) * (small.height() - 1);
        EXPECT_NEAR(ours / cells, whole / cells / d / d, 2.0) << divisor;
    }
}

// Every report says how many rows from the top are complete, more each time, up to all of them; the
// rows it reports are already what they will be.
TEST(JpegReader, ReportsRowsAsTheyAreComplete)
{
    for (const QSize size : {QSize(300, 200), QSize(2100, 2003)}) {
        const QByteArray bytes = qtJpeg(pattern(size.width(), size.height()));
        JpegReader reader(bytes);
        std::vector<int> reports;
        std::vector<QByteArray> rowsSeen;  // the last reported row, as it was when reported
        const QImage picture = reader.read(nullptr, [&](const QImage &filling, int rows) {
            reports.push_back(rows);
            rowsSeen.emplace_back(reinterpret_cast<const char *>(filling.constScanLine(rows - 1)), filling.width() * 4);
        });
        ASSERT_FALSE(picture.isNull());
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), size.height());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(reports[i], reports[i - 1]);
            }
            EXPECT_EQ(rowsSeen[i], QByteArray(reinterpret_cast<const char *>(picture.constScanLine(reports[i] - 1)),
                                              picture.width() * 4))
                << "row " << reports[i] - 1;
        }
    }
}

TEST(JpegReader, RefusesWhatIsNoPictureOrTooLarge)
{
    const QByteArray good = qtJpeg(pattern(64, 48));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } bad[] = {
        {"empty", QByteArray()},
        {"PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'x')},
        {"headers cut short", good.left(60)},
        {"garbage after the start", QByteArray("\xFF\xD8\xFF", 3) + QByteArray(200, '\x17')},
    };
    for (const auto &c : bad) {
        QString error;
        EXPECT_TRUE(JpegReader::readBytes(c.bytes, &error).isNull()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }

    // Qt's allocation limit holds here too, before the pixels are allocated.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const QByteArray large = qtJpeg(pattern(1024, 512));
    QString error;
    EXPECT_TRUE(JpegReader::readBytes(large, &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
    QImageReader::setAllocationLimit(limit);
    EXPECT_FALSE(JpegReader::readBytes(large).isNull());

    // A file cut short in its data is finished in grey, as Qt's reader finishes it.
    const QByteArray cut = large.left(large.size() / 2);
    const QImage partial = JpegReader::readBytes(cut, &error);
    ASSERT_FALSE(partial.isNull()) << error.toStdString();
    EXPECT_EQ(firstDifferentRow(partial, QImage::fromData(cut, "jpeg").convertToFormat(QImage::Format_RGBX8888)), -1);
}
