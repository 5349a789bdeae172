#include "ImageHalving.h"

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
