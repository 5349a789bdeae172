#include "ImageHalving.h"

#include "JpegReader.h"
#include "LanczosScaleFilter.h"

#include <QBuffer>
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Hard edges, fine lines and a gradient, with a see-through part when the format has alpha.
QImage pattern(QImage::Format format)
{
    QImage image(64, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 64, 40);
    gradient.setColorAt(0, QColor(250, 20, 90));
    gradient.setColorAt(1, QColor(10, 200, 160));
    painter.fillRect(QRect(0, 0, 64, 30), gradient);
    painter.fillRect(QRect(7, 5, 13, 9), QColor(20, 40, 230, 120));
    painter.setPen(QPen(Qt::white, 1));
    for (int x = 0; x < 64; x += 3)
        painter.drawLine(x, 0, x + 20, 40);
    painter.end();
    return image.convertToFormat(format);
}

// The largest difference of any premultiplied channel.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
        }
    return largest;
}

}  // namespace

// Every 32-bit form comes out as Qt's own smooth reduction to half the size does, within rounding, in
// the form Qt draws without a copy.
TEST(ImageHalving, MatchesQtsReductionToHalfInEveryForm)
{
    struct Case {
        const char *name;
        QImage::Format format;
        QImage::Format result;
    };
    const Case cases[] = {
        {"RGB32", QImage::Format_RGB32, QImage::Format_RGB32},
        {"RGBX8888", QImage::Format_RGBX8888, QImage::Format_RGB32},
        {"ARGB32", QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied},
        {"ARGB32 premultiplied", QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {"RGBA8888", QImage::Format_RGBA8888, QImage::Format_ARGB32_Premultiplied},
        {"RGBA8888 premultiplied", QImage::Format_RGBA8888_Premultiplied, QImage::Format_ARGB32_Premultiplied},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = pattern(c.format);
        const QImage half = halvedImage(picture);
        ASSERT_EQ(half.size(), QSize(32, 20));
        EXPECT_EQ(half.format(), c.result);
        EXPECT_LE(largestDifference(half, picture.scaled(32, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 1);
    }
}

// Each pixel is the mean of its block rounded to the nearest, alpha averaged premultiplied: a
// see-through pixel adds nothing of its colour.
TEST(ImageHalving, AveragesEachBlockRounded)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(1, 2, 255, 255));
    picture.setPixel(0, 1, qRgba(1, 2, 255, 255));
    picture.setPixel(1, 1, qRgba(1, 2, 255, 255));
    picture.setPixel(2, 0, qRgba(200, 0, 0, 255));
    picture.setPixel(3, 0, qRgba(255, 255, 255, 0));  // transparent white weighs nothing
    picture.setPixel(2, 1, qRgba(200, 0, 0, 255));
    picture.setPixel(3, 1, qRgba(255, 255, 255, 0));
    const QImage half = halvedImage(picture);
    ASSERT_EQ(half.size(), QSize(2, 1));
    // The stored, premultiplied values. 0.75 rounds up to 1, 1.5 to 2, 191.25 to 191.
    const auto *row = reinterpret_cast<const QRgb *>(half.constScanLine(0));
    EXPECT_EQ(row[0], qRgba(1, 2, 191, 255));
    // Half the red at half the alpha.
    EXPECT_EQ(row[1], qRgba(100, 0, 0, 128));
}

TEST(ImageHalving, RefusesWhatItCannotHalveExactly)
{
    struct Case {
        const char *name;
        QSize size;
        QImage::Format format;
    };
    const Case cases[] = {
        {"odd width", {63, 40}, QImage::Format_RGB32},
        {"odd height", {64, 41}, QImage::Format_RGB32},
        {"one pixel high", {64, 1}, QImage::Format_RGB32},
        {"24-bit pixels", {64, 40}, QImage::Format_RGB888},
        {"grey", {64, 40}, QImage::Format_Grayscale8},
        {"indexed", {64, 40}, QImage::Format_Indexed8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.size, c.format);
        picture.fill(0);
        EXPECT_TRUE(halvedImage(picture).isNull());
    }
    EXPECT_TRUE(halvedImage(QImage()).isNull());
}

namespace {

// Detail down to single pixels: one-pixel lines both ways, a checkerboard and a ring of thin circles.
QImage finePattern(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(235, 225, 200));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(30, 40, 120), 1));
    for (int x = 0; x < size.width() / 2; x += 2)
        painter.drawLine(x, 0, x, size.height() / 2);
    for (int y = size.height() / 2; y < size.height(); y += 3)
        painter.drawLine(0, y, size.width() / 2, y);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = size.width() / 2 + (y % 2); x < size.width(); x += 2)
            image.setPixel(x, y, qRgb(200, 30, 30));
    painter.setRenderHint(QPainter::Antialiasing);
    for (int r = 4; r < size.height() / 4; r += 3)
        painter.drawEllipse(QPoint(size.width() * 3 / 4, size.height() * 3 / 4), r, r);
    painter.end();
    return image;
}

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// The mean difference of any channel.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (const int shift : {0, 8, 16, 24})
                sum += std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
        }
    return sum / (4.0 * x.width() * x.height());
}

}  // namespace

// A thumbnail made from a picture first reduced by whole factors (a JPEG's own reduced decoding, then
// exact halvings) as long as the Lanczos filter still reads twice the pixels it makes, looks like the
// one the filter makes from the whole picture, even of detail down to single pixels.
TEST(ImageHalving, ReductionsBeforeTheLanczosFilterKeepItsThumbnail)
{
    struct Case {
        const char *name;
        QSize picture;
        bool jpeg;
        QSize target;
        int reduction;  // by the decoder and the halvings together
    };
    const Case cases[] = {
        {"a page preview: decoded at half", {480, 480}, true, {80, 80}, 2},
        {"a spread preview: decoded at half", {960, 480}, true, {160, 80}, 2},
        {"a large preview: decoded at an eighth", {1920, 1280}, true, {120, 80}, 8},
        {"a bitmap: halved twice", {1000, 752}, false, {100, 75}, 4},
        {"odd sides: read whole", {481, 481}, true, {80, 80}, 1},
    };
    const LanczosScaleFilter lanczos;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage drawn = finePattern(c.picture);
        const QByteArray bytes = jpegOf(drawn);
        const QImage whole = c.jpeg ? JpegReader::readBytes(bytes) : drawn;
        ASSERT_FALSE(whole.isNull());
        const double factor = double(c.target.height()) / c.picture.height();

        int reduction = 1;
        QImage reduced = whole;
        if (c.jpeg) {
            JpegReader reader(bytes);
            ASSERT_TRUE(reader.readHeader());
            int divisor = JpegReader::reductionFor(reader.size(), c.target * 2);
            while (divisor > 1 && (c.picture.width() % divisor != 0 || c.picture.height() % divisor != 0))
                divisor /= 2;
            reader.setReduction(divisor);
            reduced = reader.read();
            ASSERT_FALSE(reduced.isNull());
            reduction = divisor;
        }
        reduced = halvedWhileAtLeast(reduced, c.target, 2, &reduction);
        EXPECT_EQ(reduction, c.reduction);
        EXPECT_GE(reduced.width(), 2 * c.target.width());

        QString error;
        const QImage pure = lanczos.applyToBitmap(whole.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                                  {{QStringLiteral("inputScale"), factor}}, &error);
        const QImage fast = lanczos.applyToBitmap(reduced.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                                  {{QStringLiteral("inputScale"), factor * reduction}}, &error);
        ASSERT_EQ(fast.size(), pure.size()) << error.toStdString();
        EXPECT_LE(meanDifference(fast, pure), 2.0);
    }
}
