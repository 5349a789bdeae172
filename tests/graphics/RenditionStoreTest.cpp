// What graphics render for a drawing off screen stays with that drawing: inside a Use of a rendition
// store a graphic renders and draws from the store's pictures, photos are read again at the output's
// resolution where the screen copy holds less, and afterwards the graphic has exactly what it had.
#include "ASApplicationContext.h"
#include "ASImage.h"
#include "ASRenditionStore.h"
#include "TempHome.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class RenditionStoreTest : public TempHomeTest
{
protected:
    // A photo of `size` pixels read from a file into a graphic of `points`, held for the screen at the
    // display resolution of the context in force.
    std::shared_ptr<ASImage> photoFromFile(const QSize &size, const QSizeF &points, const QColor &color = Qt::darkGreen)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        // A mark in the corner, which only a copy with the file's detail shows sharply.
        QPainter(&image).fillRect(QRect(0, 0, size.width() / 10, size.height() / 10), Qt::white);
        const QString file = homePath() + QStringLiteral("/photo%1.png").arg(++m_files);
        EXPECT_TRUE(image.save(file));
        auto graphic = std::make_shared<ASImage>();
        graphic->setBounds(QRectF(QPointF(0, 0), points));
        graphic->setImageFilePath(file, true, false, ASGraphic::FillImage);
        return graphic;
    }
    struct Snapshot {
        qint64 picture;
        qint64 cached;
        QString description;
    };
    static Snapshot snapshot(const ASGraphic &g)
    {
        return {g.imageOfType(ASGraphic::FillImage).cacheKey(), g.cachedImageOfType(ASGraphic::FillImage).cacheKey(),
                g.description()};
    }
    static void expectSame(const Snapshot &a, const Snapshot &b)
    {
        EXPECT_EQ(a.picture, b.picture);
        EXPECT_EQ(a.cached, b.cached);
        EXPECT_EQ(a.description, b.description);
    }

    ASApplicationContext::Scope m_scope;
    int m_files = 0;
};

TEST_F(RenditionStoreTest, AnOutputAtAHigherResolutionDrawsThePhotoReadAgainAndLeavesTheScreenCopy)
{
    // Held for a 72 dpi screen: 100 points of a 1000-pixel photo are 100 pixels.
    ASApplicationContext::current().ASImageDisplayDPI = 72;
    const auto photo = photoFromFile(QSize(1000, 1000), QSizeF(100, 100));
    ASSERT_TRUE(photo->imageWasDownsampled());
    ASSERT_EQ(photo->imageOfType(ASGraphic::FillImage).size(), QSize(100, 100));
    (void)photo->transformedImage(false, 1.0);  // what the screen drew
    const Snapshot screen = snapshot(*photo);

    struct Case {
        const char *name;
        double resolution;
        QSize drawnFrom;  // the picture the graphic has while it draws for the output
        int prepared;
    };
    const Case cases[] = {
        {"a 300 dpi print reads the file again", 300, QSize(417, 417), 1},
        {"the file's own detail caps it", 2400, QSize(1000, 1000), 1},
        {"the screen copy serves 72 dpi", 72, QSize(100, 100), 0},
        {"no resolution: the picture in memory", 0, QSize(100, 100), 0},
    };
    for (const Case &c : cases) {
        ASRenditionStore store;
        const ASDrawContext context = ASDrawContext::exportAt(c.resolution / 72.0, c.resolution);
        for (int run = 0; run < 2; ++run) {
            const ASRenditionStore::Use use(store, *photo, context);
            EXPECT_EQ(photo->imageOfType(ASGraphic::FillImage).size(), c.drawnFrom) << c.name;
            QImage page(50, 50, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&page);
            photo->drawInView(&painter, context, false);
        }
        // Read once for the whole run, however often the graphic is drawn in it.
        EXPECT_EQ(store.picturesPrepared(), c.prepared) << c.name;
        EXPECT_EQ(store.count(), 1) << c.name;
        expectSame(snapshot(*photo), screen);
    }
}

TEST_F(RenditionStoreTest, WhatADrawingRendersStaysInTheStoreForItsNextDrawing)
{
    // A brightened photo is rendered for each zoom it is drawn at; the store keeps the output's.
    ASApplicationContext::current().ASImageDisplayDPI = 72;
    const auto photo = photoFromFile(QSize(40, 40), QSizeF(40, 40));
    photo->setBrightness(30);
    const QImage onScreen = photo->transformedCImage(false, 2.0);
    ASSERT_EQ(onScreen.size(), QSize(80, 80));
    const Snapshot screen = snapshot(*photo);

    ASRenditionStore store;
    const ASDrawContext output = ASDrawContext::exportAt(3.0);
    qint64 rendered = 0;
    {
        const ASRenditionStore::Use use(store, *photo, output);
        EXPECT_TRUE(photo->cachedCIImage().isNull()) << "the output starts from nothing of the screen's";
        rendered = photo->transformedCImage(false, 3.0).cacheKey();
        EXPECT_EQ(photo->cachedCIImage().size(), QSize(120, 120));
    }
    expectSame(snapshot(*photo), screen);
    EXPECT_EQ(photo->cachedCIImage().cacheKey(), onScreen.cacheKey());
    {
        const ASRenditionStore::Use use(store, *photo, output);
        EXPECT_EQ(photo->transformedCImage(false, 3.0).cacheKey(), rendered) << "not rendered again";
    }
    store.clear();
    {
        const ASRenditionStore::Use use(store, *photo, output);
        EXPECT_TRUE(photo->cachedCIImage().isNull()) << "a cleared store starts again";
    }
    expectSame(snapshot(*photo), screen);
}

TEST_F(RenditionStoreTest, APhotoHeldWholeOrWithoutAFileIsNeverReadAgain)
{
    ASApplicationContext::current().ASImageDisplayDPI = 300;
    // Small enough for any resolution: kept whole for the screen, so nothing finer exists.
    const auto whole = photoFromFile(QSize(60, 60), QSizeF(100, 100));
    EXPECT_FALSE(whole->imageWasDownsampled());
    EXPECT_TRUE(whole->fillImageAtResolution(600).isNull());
    // A picture given without a file has nothing to read again.
    ASImage pasted;
    QImage pixels(50, 50, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    pasted.setImage(pixels, ASGraphic::FillImage);
    pasted.setBounds(QRectF(0, 0, 100, 100));
    EXPECT_TRUE(pasted.fillImageAtResolution(600).isNull());
    ASRenditionStore store;
    {
        const ASRenditionStore::Use use(store, pasted, ASDrawContext::print(600));
        EXPECT_EQ(pasted.imageOfType(ASGraphic::FillImage).cacheKey(), pixels.cacheKey());
    }
    EXPECT_EQ(store.picturesPrepared(), 0);
}

}  // namespace
