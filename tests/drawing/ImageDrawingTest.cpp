/*
 * Draws into small in-memory images and reads single pixels back to check where pictures land,
 * which way up they are and how they scale. The same approach checks PDF pages, using a document
 * that is itself generated in memory. A last group looks up image files by name in temporary
 * folders. Those lookups go through static calls whose folder list and cache outlive a test, so
 * their fixture resets both after each one.
 */
#include "DrawingTestSupport.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "PdfPicture.h"

#include <QBuffer>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// QColor equality compares the colour model as well as the values. Both constants are RGB, as is
// what colorAt returns, so EXPECT_EQ can compare them directly.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Top half red, bottom half blue: shows which way up a picture landed.
QImage twoTone(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBlue);
    QPainter painter(&image);
    // Overpaints the upper h / 2 rows: at 10 × 6, rows 0 to 2 are red and rows 3 to 5 stay blue.
    painter.fillRect(QRect(0, 0, w, h / 2), kRed);
    return image;
}

// Left half red, right half blue.
QImage leftRight(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBlue);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, w / 2, h), kRed);
    return image;
}

// The canvas starts fully transparent, so alpha 0 at a probed pixel means the callback painted
// nothing there.
QImage drawInto(int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage image = transparentImage(w, h);
    QPainter painter(&image);
    draw(painter);
    return image;
}

}  // namespace

TEST(ImageAtPoint, LowerLeftCornerSitsOnThePoint)
{
    // The picture covers x 20 to 29 and y 24 to 29, so the probes at x 30, y 23 and y 30 each lie
    // one pixel outside it.
    const QImage result = drawInto(60, 60, [](QPainter &p) { ImageDrawing::drawAtPoint(&p, twoTone(10, 6), QPointF(20, 30)); });
    EXPECT_EQ(colorAt(result, 25, 24), kRed);   // top row of the picture at y = 30 − 6
    EXPECT_EQ(colorAt(result, 25, 29), kBlue);  // bottom row just above the point
    EXPECT_EQ(alphaAt(result, 25, 30), 0);
    EXPECT_EQ(alphaAt(result, 25, 23), 0);
    EXPECT_EQ(alphaAt(result, 30, 27), 0);
    // Drawn at a point it zooms with the painter.
    const QImage zoomed = drawInto(60, 60, [](QPainter &p) {
        // The point maps to device (20, 30) and the picture grows to 20 × 12, covering x 20 to 39
        // and y 18 to 29. Column 38 would be empty if the picture were not zoomed.
        p.scale(2, 2);
        ImageDrawing::drawAtPoint(&p, twoTone(10, 6), QPointF(10, 15));
    });
    EXPECT_EQ(colorAt(zoomed, 38, 20), kRed);
    EXPECT_EQ(colorAt(zoomed, 38, 28), kBlue);
    EXPECT_EQ(alphaAt(zoomed, 41, 25), 0);
}

struct CompositeCase
{
    const char *name;
    // Runs on the painter before the picture is drawn, so point is given in the coordinates this
    // leaves behind.
    std::function<void(QPainter &)> setUp;
    QPointF point;  // lands on device (40, 60)
};

// Named by the case, which is also its test name in ctest.
void PrintTo(const CompositeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImageComposite : public ::testing::TestWithParam<CompositeCase>
{
};

// Composited pictures keep their screen size and stand upright however the painter zooms or turns.
TEST_P(ImageComposite, UnscaledAndUpright)
{
    const CompositeCase &c = GetParam();
    const QImage result = drawInto(100, 100, [&](QPainter &p) {
        c.setUp(p);
        ImageDrawing::compositeToPoint(&p, twoTone(10, 6), c.point);
    });
    // In every case the picture must cover device x 40 to 49 and y 54 to 59, red rows first.
    EXPECT_EQ(colorAt(result, 45, 54), kRed);
    EXPECT_EQ(colorAt(result, 45, 59), kBlue);
    EXPECT_EQ(alphaAt(result, 51, 57), 0);  // 10 device pixels wide, not 20
    EXPECT_EQ(alphaAt(result, 45, 53), 0);
    EXPECT_EQ(alphaAt(result, 45, 60), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, ImageComposite,
    ::testing::Values(CompositeCase{"Identity", [](QPainter &) {}, QPointF(40, 60)},
                      CompositeCase{"Zoomed", [](QPainter &p) { p.scale(2, 2); }, QPointF(20, 30)},
                      CompositeCase{"Rotated",
                                    [](QPainter &p) {
                                        // Together these map (x, y) to (100 − y, x), so the point
                                        // (60, 60) lands on device (40, 60).
                                        p.translate(100, 0);
                                        p.rotate(90);
                                    },
                                    QPointF(60, 60)}));

TEST(ImageInRect, FractionAndSourceRectangle)
{
    const QImage half = drawInto(20, 20, [](QPainter &p) {
        // The default source rectangle must still draw, whereas the zero-sized one at (5, 5) in
        // NothingToDrawDrawsNothing must not. QRectF::isNull() is true for both, so it cannot tell
        // them apart.
        ImageDrawing::drawInRect(&p, leftRight(20, 10), QRectF(0, 0, 20, 20), QRectF(), 0.5);
    });
    // Half of 255 is 127.5, so one step of rounding either way is allowed. The red stays at 255
    // because colorAt undoes the premultiplication.
    EXPECT_NEAR(alphaAt(half, 5, 5), 128, 1);
    EXPECT_EQ(colorAt(half, 5, 5).red(), 255);
    // Only the right half of the picture, stretched over the whole destination.
    const QImage part = drawInto(20, 20, [](QPainter &p) {
        ImageDrawing::drawInRect(&p, leftRight(20, 10), QRectF(0, 0, 20, 20), QRectF(10, 0, 10, 10));
    });
    // This pixel would be red if the source rectangle were ignored.
    EXPECT_EQ(colorAt(part, 1, 1), kBlue);
    EXPECT_EQ(colorAt(part, 18, 18), kBlue);
}

TEST(ImageInRect, SourceBeyondThePictureKeepsItsPlace)
{
    // A source 10 pixels wider on each side: the picture sits in the middle of the destination (the
    // shadow margin of an image graphic works this way).
    const QImage result = drawInto(40, 10, [](QPainter &p) {
        // Source and destination are both 40 wide, so nothing is stretched: the picture lands on x
        // 10 to 29, red up to 19 and blue from 20.
        ImageDrawing::drawInRect(&p, leftRight(20, 10), QRectF(0, 0, 40, 10), QRectF(-10, 0, 40, 10));
    });
    EXPECT_EQ(alphaAt(result, 5, 5), 0);
    EXPECT_EQ(colorAt(result, 15, 5), kRed);
    EXPECT_EQ(colorAt(result, 25, 5), kBlue);
    EXPECT_EQ(alphaAt(result, 35, 5), 0);
}

TEST(ImageInRect, NothingToDrawDrawsNothing)
{
    const QImage empty = transparentImage(20, 20);
    const QImage result = drawInto(20, 20, [](QPainter &p) {
        // In turn: a source without area, a source wholly outside the 20 × 10 picture, a null
        // picture, a null painter, and a null picture to composite.
        ImageDrawing::drawInRect(&p, leftRight(20, 10), QRectF(0, 0, 20, 20), QRectF(5, 5, 0, 0));
        ImageDrawing::drawInRect(&p, leftRight(20, 10), QRectF(0, 0, 20, 20), QRectF(100, 100, 5, 5));
        ImageDrawing::drawInRect(&p, QImage(), QRectF(0, 0, 20, 20));
        ImageDrawing::drawInRect(nullptr, leftRight(20, 10), QRectF(0, 0, 20, 20));
        ImageDrawing::compositeToPoint(&p, QImage(), QPointF(5, 5));
    });
    EXPECT_EQ(result, empty);
}

TEST(ImageInRect, NaturalSizeIsInPoints)
{
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    // At two pixels to the point, 20 × 10 pixels measure 10 × 5 points.
    image.setDevicePixelRatio(2);
    EXPECT_EQ(ImageDrawing::naturalSize(image), QSizeF(10, 5));
    EXPECT_TRUE(ImageDrawing::naturalSize(QImage()).isEmpty());
}

namespace {

// A two-page PDF: 144 × 72 points with its left half red, then 72 × 144 points with its top half blue.
QByteArray makePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, and with no margins the origin is the
    // page corner, so the fills below can use page coordinates.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // ExactMatch keeps Qt from replacing the size with a standard paper size close to it.
    writer.setPageSize(QPageSize(QSizeF(144, 72), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, 72, 72), kRed);
    // A new size applies from the next page on, so it has to be set before newPage().
    writer.setPageSize(QPageSize(QSizeF(72, 144), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.newPage();
    painter.fillRect(QRectF(0, 0, 72, 72), kBlue);
    // Ending the painter writes the rest of the document; without this, bytes would be returned
    // before the PDF is complete.
    painter.end();
    return bytes;
}

}  // namespace

TEST(PdfPictureTest, PagesSizesAndRenders)
{
    const PdfPicture picture = PdfPicture::fromData(makePdf());
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pageCount(), 2);
    EXPECT_NEAR(picture.pageSize(0).width(), 144, 0.5);
    EXPECT_NEAR(picture.pageSize(0).height(), 72, 0.5);
    EXPECT_NEAR(picture.pageSize(1).width(), 72, 0.5);
    EXPECT_NEAR(picture.pageSize(1).height(), 144, 0.5);
    // Pages count from 0, so 2 is the first index past the end and gives an empty size.
    EXPECT_TRUE(picture.pageSize(2).isEmpty());

    const QImage twice = picture.render(0, 2);
    // Two pixels per point turn 144 × 72 into 288 × 144, with red on x 0 to 143.
    EXPECT_EQ(twice.size(), QSize(288, 144));
    EXPECT_EQ(twice.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(colorAt(twice, 50, 70), kRed);
    EXPECT_EQ(alphaAt(twice, 250, 70), 0);  // unpainted: transparent, no paper
    const QImage second = picture.render(1, 1);
    EXPECT_EQ(colorAt(second, 36, 20), kBlue);
    EXPECT_EQ(alphaAt(second, 36, 120), 0);

    // A zero scale, a negative page and a page past the end each give a null image.
    EXPECT_TRUE(picture.render(0, 0).isNull());
    EXPECT_TRUE(picture.render(-1, 1).isNull());
    EXPECT_TRUE(picture.render(7, 1).isNull());
}

TEST(PdfPictureTest, DrawsAtTheResolutionItIsDrawnAt)
{
    const PdfPicture picture = PdfPicture::fromData(makePdf());
    const PdfPicture copy = picture;  // shares the document
    const QImage result = drawInto(300, 160, [&](QPainter &p) {
        p.scale(2, 2);
        copy.draw(&p, QRectF(0, 0, 144, 72));
    });
    // Crisp at device resolution: the red/transparent boundary at device x 144 is one pixel wide.
    EXPECT_EQ(colorAt(result, 143, 70), kRed);
    // A page rendered at one pixel per point and then enlarged could smear red across this
    // boundary.
    EXPECT_EQ(alphaAt(result, 145, 70), 0);
    EXPECT_EQ(alphaAt(result, 100, 150), 0);  // nothing beyond the destination
}

TEST(PdfPictureTest, UnreadableDataGivesANullPicture)
{
    // The last sample starts like a real PDF but is cut off after 200 bytes, so a valid header
    // alone must not be enough.
    const QByteArray samples[] = {QByteArray(), QByteArray("not a pdf at all"), makePdf().left(200)};
    for (const QByteArray &data : samples) {
        const PdfPicture picture = PdfPicture::fromData(data);
        EXPECT_TRUE(picture.isNull());
        EXPECT_EQ(picture.pageCount(), 0);
        EXPECT_TRUE(picture.render(0, 1).isNull());
        QImage target = transparentImage(10, 10);
        QPainter painter(&target);
        picture.draw(&painter, QRectF(0, 0, 10, 10));  // harmless
    }
}

class NamedImageTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The temporary folders are already deleted by now, since they are locals of the test
        // body. Clearing the cache keeps one test's lookups from answering another's.
        for (const QString &folder : NamedImage::imageFolders())
            NamedImage::unregisterImageFolder(folder);
        NamedImage::clearCache();
    }
    static QString writeImage(const QTemporaryDir &dir, const QString &file, const QSize &size)
    {
        QImage image(size, QImage::Format_ARGB32);
        // QImage::save picks the format from the file extension, so Only.jpg really is a JPEG. A
        // failed save marks the test as failed but lets it run on.
        image.fill(kRed);
        const QString path = dir.filePath(file);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(NamedImageTest, FindsRegisteredFoldersInOrder)
{
    QTemporaryDir first, second;
    // The two Badge files differ in size, so the size of the result tells which folder answered.
    writeImage(first, QStringLiteral("Badge.png"), QSize(4, 4));
    writeImage(second, QStringLiteral("Badge.png"), QSize(8, 8));
    writeImage(second, QStringLiteral("Only.jpg"), QSize(3, 2));
    EXPECT_TRUE(NamedImage::image(QStringLiteral("Badge")).isNull());
    NamedImage::registerImageFolder(first.path());
    // The trailing slash must be gone when the folder is listed below.
    NamedImage::registerImageFolder(second.path() + QStringLiteral("/"));
    NamedImage::registerImageFolder(first.path());  // once only
    EXPECT_EQ(NamedImage::imageFolders(),
              (QStringList{NamedImage::programImageFolder(), first.path(), second.path()}));
    EXPECT_EQ(NamedImage::image(QStringLiteral("Badge")).size(), QSize(4, 4));
    EXPECT_EQ(NamedImage::image(QStringLiteral("Badge.png")).size(), QSize(4, 4));
    EXPECT_EQ(NamedImage::image(QStringLiteral("Only.jpg")).size(), QSize(3, 2));
    EXPECT_TRUE(NamedImage::image(QStringLiteral("Only")).isNull());  // without extension: PNG only
    NamedImage::unregisterImageFolder(first.path());
    // The 4 × 4 picture was found earlier under this same name, so removing its folder must also
    // stop it from being returned.
    EXPECT_EQ(NamedImage::image(QStringLiteral("Badge")).size(), QSize(8, 8));
}

TEST_F(NamedImageTest, NamesCannotLeaveTheirFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("images"));
    // This file really exists one level above the registered folder, so a name that climbed out
    // would find a picture and fail the test.
    writeImage(root, QStringLiteral("Secret.png"), QSize(2, 2));
    writeImage(root, QStringLiteral("images/.Hidden.png"), QSize(2, 2));
    NamedImage::registerImageFolder(root.filePath(QStringLiteral("images")));
    for (const QString &name : {QStringLiteral("../Secret"), QStringLiteral("images/../../Secret"),
                                QStringLiteral(".Hidden"), QStringLiteral(".."), QString(),
                                QStringLiteral("..\\Secret")})
        EXPECT_TRUE(NamedImage::image(name).isNull()) << name.toStdString();
}

TEST_F(NamedImageTest, MissesAreRecheckedAfterTheFoldersChange)
{
    QTemporaryDir dir;
    // Asks before the file exists, so that a remembered miss, if there is one, has to be dropped
    // once the folder is registered.
    EXPECT_FALSE(NamedImage::exists(QStringLiteral("Late")));
    writeImage(dir, QStringLiteral("Late.png"), QSize(5, 5));
    NamedImage::registerImageFolder(dir.path());
    EXPECT_TRUE(NamedImage::exists(QStringLiteral("Late")));
}
