// A big picture is rendered for the screen from a reduced copy the graphic keeps: what that draws must
// look like the rendering from the whole picture, the copy must outlast resizes and small zooms and go
// with the picture, and print and off-screen output must still render from every pixel of the picture.
#include "ASApplicationContext.h"
#include "ASImage.h"
#include "ASRenditionStore.h"
#include "TempHome.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Detail at every scale: a gradient, solid shapes with hard edges, and fine lines.
QImage detailedPicture(const QSize &size, const QColor &tint = QColor(40, 90, 200))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(240, 200, 60));
    gradient.setColorAt(1, tint);
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(QRect(size.width() / 5, size.height() / 4, size.width() / 3, size.height() / 3), Qt::darkRed);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(size.width() / 2, size.height() / 2, size.width() / 3, size.height() / 3));
    painter.setPen(QPen(Qt::black, 1));
    for (int x = 0; x < size.width(); x += 7)
        painter.drawLine(x, 0, x + size.height() / 2, size.height());
    return image;
}

std::shared_ptr<ASImage> photo(const QImage &picture, const QSizeF &points)
{
    auto graphic = std::make_shared<ASImage>();
    graphic->setImage(picture, ASGraphic::FillImage);
    graphic->setBounds(QRectF(QPointF(0, 0), points));
    return graphic;
}

// The largest and the mean difference of any channel between two pictures of one size.
struct Difference {
    int largest = 255;
    double mean = 255.0;
};
Difference difference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return {};
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    Difference d{0, 0.0};
    double sum = 0.0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            for (const int shift : {0, 8, 16, 24}) {
                const int delta = std::abs(int((p[col] >> shift) & 0xff) - int((q[col] >> shift) & 0xff));
                d.largest = std::max(d.largest, delta);
                sum += delta;
            }
        }
    }
    d.mean = sum / (4.0 * x.width() * x.height());
    return d;
}

// What the graphic renders for the screen at the zoom, as drawing reads it (the effects' result when
// there is one).
QImage screenRendering(ASImage &graphic, double zoom)
{
    graphic.recacheImage(false, zoom);
    return graphic.cachedCIImage().isNull() ? graphic.cachedImageOfType(ASGraphic::FillImage) : graphic.cachedCIImage();
}

// The same rendering made from the whole picture: inside an off-screen drawing's rendition, which
// never uses the screen's reduced copy.
QImage renderingFromWholePicture(ASImage &graphic, double zoom)
{
    ASRenditionStore store;
    const ASRenditionStore::Use use(store, graphic, ASDrawContext::preview(zoom));
    return screenRendering(graphic, zoom);
}

class ScreenRenderingSourceTest : public TempHomeTest
{
protected:
    ASApplicationContext::Scope m_scope;
};

TEST_F(ScreenRenderingSourceTest, RenderingFromTheReducedCopyLooksLikeRenderingFromTheWholePicture)
{
    struct Case {
        const char *name;
        double zoom;
        double brightness;
        QSize copy;  // the reduced copy it renders from
    };
    // A 2400 × 1600 picture shown 300 × 200 points.
    const Case cases[] = {
        {"zoom 1: an eighth", 1.0, 0.0, QSize(300, 200)},
        {"zoom 1.3: a quarter", 1.3, 0.0, QSize(600, 400)},
        {"zoom 0.2: a sixteenth", 0.2, 0.0, QSize(75, 50)},
        {"zoom 3: a half", 3.0, 0.0, QSize(1200, 800)},
        {"brightened, at zoom 1", 1.0, 0.2, QSize(300, 200)},
        {"brightened, at zoom 2.2", 2.2, 0.2, QSize(1200, 800)},
    };
    const QImage picture = detailedPicture(QSize(2400, 1600));
    for (const Case &c : cases) {
        const auto graphic = photo(picture, QSizeF(300, 200));
        if (c.brightness != 0.0)
            graphic->setBrightness(c.brightness);
        const QImage reduced = screenRendering(*graphic, c.zoom);
        EXPECT_EQ(graphic->keptScreenSource().size(), c.copy) << c.name;
        const QImage whole = renderingFromWholePicture(*graphic, c.zoom);
        ASSERT_FALSE(whole.isNull()) << c.name;
        EXPECT_NE(whole.cacheKey(), reduced.cacheKey()) << c.name;
        EXPECT_EQ(reduced.size(), whole.size()) << c.name;
        // Averaged twice, the picture's one-pixel lines come out a little softer where the second
        // reduction is not by a whole factor: about one per cent on average, never a visible step.
        const Difference d = difference(reduced, whole);
        EXPECT_LE(d.mean, 3.0) << c.name;
        EXPECT_LE(d.largest, 48) << c.name;
    }
}

TEST_F(ScreenRenderingSourceTest, OnlyAPictureTwiceTheSizeOnScreenKeepsACopy)
{
    struct Case {
        const char *name;
        QSize picture;
        QSizeF points;
        double zoom;
        QSize copy;  // 0 × 0: renders from the picture itself
    };
    const Case cases[] = {
        {"just twice the size", QSize(800, 600), QSizeF(400, 300), 1.0, QSize(400, 300)},
        {"short of twice the width", QSize(798, 600), QSizeF(400, 300), 1.0, QSize(0, 0)},
        {"zoomed in to the picture's own size", QSize(800, 600), QSizeF(200, 150), 4.0, QSize(0, 0)},
        {"odd sides halve rounded", QSize(1001, 601), QSizeF(100, 60), 1.0, QSize(125, 75)},
        {"a sliver keeps its one row", QSize(4000, 3), QSizeF(10, 1), 1.0, QSize(16, 1)},
    };
    for (const Case &c : cases) {
        const auto graphic = photo(detailedPicture(c.picture), c.points);
        const QImage rendered = screenRendering(*graphic, c.zoom);
        EXPECT_EQ(graphic->keptScreenSource().size(), c.copy) << c.name;
        EXPECT_EQ(rendered.size(), (c.points * c.zoom).toSize()) << c.name;
    }
}

TEST_F(ScreenRenderingSourceTest, TheCopyOutlastsResizesAndSmallZoomsAndGoesWithThePicture)
{
    const auto graphic = photo(detailedPicture(QSize(2400, 1600)), QSizeF(300, 200));
    (void)screenRendering(*graphic, 1.0);
    const qint64 copy = graphic->keptScreenSource().cacheKey();
    ASSERT_EQ(graphic->keptScreenSource().size(), QSize(300, 200));

    // Smaller sizes and zooms down to half of it render from the same copy.
    for (const double w : {299.0, 280.0, 250.0, 200.0, 151.0}) {
        graphic->setBounds(QRectF(0, 0, w, w * 2.0 / 3.0));
        const QImage rendered = screenRendering(*graphic, 1.0);
        EXPECT_EQ(rendered.width(), int(std::lround(w))) << w;
        EXPECT_EQ(graphic->keptScreenSource().cacheKey(), copy) << w;
    }
    (void)screenRendering(*graphic, 0.6);
    EXPECT_EQ(graphic->keptScreenSource().cacheKey(), copy);

    // Down to a quarter: a smaller copy; bigger than the copy: one made again with more detail.
    graphic->setBounds(QRectF(0, 0, 300, 200));
    (void)screenRendering(*graphic, 0.25);
    EXPECT_EQ(graphic->keptScreenSource().size(), QSize(75, 50));
    const QImage larger = screenRendering(*graphic, 1.5);
    EXPECT_EQ(larger.size(), QSize(450, 300));
    EXPECT_EQ(graphic->keptScreenSource().size(), QSize(600, 400));

    // A new picture: nothing of the old one's copy stays or is drawn.
    const QImage other = detailedPicture(QSize(2400, 1600), QColor(20, 160, 40));
    graphic->setImage(other, ASGraphic::FillImage);
    EXPECT_TRUE(graphic->keptScreenSource().isNull());
    const QImage rendered = screenRendering(*graphic, 1.5);
    const QImage expected = other.scaled(QSize(450, 300), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LE(difference(rendered, expected).mean, 3.0);
}

// The halvings made are kept as a chain: zooming back in or out to a level made before renders from
// that very copy, with no new reduction of the whole picture, until the zoom has gone more than two
// levels below a copy (which lets it go) or the picture changes (which drops them all).
TEST_F(ScreenRenderingSourceTest, ZoomingBackFindsTheHalvingsKeptUntilThePictureChanges)
{
    const QImage picture = detailedPicture(QSize(2400, 1600));
    const auto graphic = photo(picture, QSizeF(300, 200));
    struct Step {
        double zoom;
        QSize copy;
        const char *made;  // the step that made the copy it renders from, or "" for a new one
    };
    // Zoomed in twice, back out, further out and in again.
    const Step steps[] = {
        {1.0, {300, 200}, ""},
        {1.5, {600, 400}, ""},
        {3.0, {1200, 800}, ""},
        {1.5, {600, 400}, "1.5"},
        {1.0, {300, 200}, "1"},
        {0.25, {75, 50}, ""},
        {0.5, {150, 100}, ""},   // the level on the way down to a quarter was made from the one above
        {0.25, {75, 50}, "0.25"},
        {1.0, {300, 200}, "1"},
        {3.0, {1200, 800}, "new"},  // two levels below a sixteenth of it, the largest copy went
        {1.5, {1200, 800}, "3"},    // the level above the one wanted serves
    };
    std::map<std::string, qint64> made;
    for (const Step &step : steps) {
        const std::string name = QString::number(step.zoom).toStdString();
        SCOPED_TRACE("zoom " + name);
        const QImage rendered = screenRendering(*graphic, step.zoom);
        EXPECT_EQ(rendered.size(), (QSizeF(300, 200) * step.zoom).toSize());
        const QImage copy = graphic->keptScreenSource();
        EXPECT_EQ(copy.size(), step.copy);
        if (*step.made == '\0' || std::string(step.made) == "new") {
            for (const auto &[zoom, key] : made)
                EXPECT_NE(copy.cacheKey(), key) << "the copy made at zoom " << zoom;
            made[name] = copy.cacheKey();
        } else {
            EXPECT_EQ(copy.cacheKey(), made[step.made]);
        }
    }
    // What the chain renders still looks like the rendering from the whole picture.
    EXPECT_LE(difference(screenRendering(*graphic, 1.0), renderingFromWholePicture(*graphic, 1.0)).mean, 3.0);

    // A new picture drops every copy: none of the old ones is rendered from again.
    const QImage other = detailedPicture(QSize(2400, 1600), QColor(20, 160, 40));
    graphic->setImage(other, ASGraphic::FillImage);
    EXPECT_TRUE(graphic->keptScreenSource().isNull());
    for (const double zoom : {1.5, 1.0}) {
        const QImage rendered = screenRendering(*graphic, zoom);
        for (const auto &[at, key] : made)
            EXPECT_NE(graphic->keptScreenSource().cacheKey(), key) << zoom;
        const QImage expected = other.scaled(rendered.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(difference(rendered, expected).mean, 3.0) << zoom;
    }
}

TEST_F(ScreenRenderingSourceTest, PrintAndOffScreenOutputRenderFromTheWholePicture)
{
    const QImage picture = detailedPicture(QSize(2400, 1600));
    const auto graphic = photo(picture, QSizeF(300, 200));
    (void)screenRendering(*graphic, 1.0);
    const qint64 copy = graphic->keptScreenSource().cacheKey();
    ASSERT_NE(copy, 0);

    // For print the picture keeps every pixel, untouched or brightened.
    graphic->clearCachedImage();
    graphic->recacheImage(true, 1.0);
    EXPECT_EQ(graphic->cachedImageOfType(ASGraphic::FillImage).size(), picture.size());
    graphic->setBrightness(0.2);
    graphic->recacheImage(true, 1.0);
    EXPECT_EQ(graphic->cachedImageOfType(ASGraphic::FillImage).size(), picture.size());
    graphic->setBrightness(0.0);

    // An export at zoom 1.5 renders what reducing the whole picture to its size gives, pixel for pixel,
    // and leaves the screen's copy as it was.
    {
        ASRenditionStore store;
        const ASDrawContext output = ASDrawContext::exportAt(1.5);
        const ASRenditionStore::Use use(store, *graphic, output);
        QImage page(450, 300, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::transparent);
        QPainter painter(&page);
        painter.scale(1.5, 1.5);
        graphic->drawInView(&painter, output, false);
        const QImage rendered = graphic->cachedImageOfType(ASGraphic::FillImage);
        EXPECT_EQ(rendered, picture.scaled(QSize(450, 300), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    EXPECT_EQ(graphic->keptScreenSource().cacheKey(), copy);
}

}  // namespace
