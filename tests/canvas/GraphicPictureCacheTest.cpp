// Graphics drawn from kept pictures: the same pixels as drawing them, and never a stale picture.
#include "ASGraphicPictureCache.h"
#include "CanvasFixture.h"

#include "ASCircle.h"
#include "NotificationCenter.h"

#include <functional>

namespace {

class PictureCacheTest : public CanvasFixture
{
protected:
    std::shared_ptr<ASCircle> addShadowedCircle(const QRectF &bounds)
    {
        auto circle = std::make_shared<ASCircle>();
        circle->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        circle->setBounds(bounds);
        circle->setFillType(2);  // a linear gradient
        circle->setFillColor(QColor(200, 30, 30));
        circle->setFillColor1(QColor(30, 30, 200));
        circle->setStrokeColor(Qt::black);
        circle->setShadowInfo(1, 4, 4, 315, 0.5, QColor(Qt::black));
        doc->insertGraphic(circle, 0, 1, 0);
        doc->undoManager()->removeAllActions();
        return circle;
    }

    // The canvas drawn straight into a picture, not for its paint event: every graphic drawn directly.
    QImage drawnDirectly()
    {
        QImage image(canvas->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.scale(host.zoom, host.zoom);
        canvas->drawRect(&painter, canvas->bounds());
        return image;
    }

    static int largestDifference(const QImage &a, const QImage &b)
    {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            }
        return largest;
    }
};

TEST_F(PictureCacheTest, APictureGivesThePixelsOfDrawingTheGraphic)
{
    for (double zoom : {1.0, 2.0, 0.75}) {
        SCOPED_TRACE(zoom);
        host.zoom = zoom;
        canvas->setVisiblePageRect(QRectF(50 * zoom, 40 * zoom, 200 * zoom, 150 * zoom));
        auto circle = addShadowedCircle(QRectF(80.3, 60.6, 70, 50));
        addRectangle(QRectF(120, 70, 40, 60), QColor(20, 160, 20, 160));
        const QImage fromPictures = grab();
        EXPECT_GE(canvas->graphicPictures().count(), 2);
        EXPECT_LE(largestDifference(fromPictures, drawnDirectly()), 2);
        doc->deleteGraphicsOnLayer(1);
    }
}

TEST_F(PictureCacheTest, PicturesAreMadeOnceAndMadeAgainWhenTheGraphicChanges)
{
    auto circle = addShadowedCircle(QRectF(80, 60, 70, 50));
    (void)grab();
    const qint64 made = canvas->graphicPictures().picturesMade();
    (void)grab();
    EXPECT_EQ(canvas->graphicPictures().picturesMade(), made) << "nothing changed";

    circle->setFillType(1);
    circle->setFillColor(QColor(0, 200, 0));
    const QImage changed = grab();
    EXPECT_GT(canvas->graphicPictures().picturesMade(), made);
    EXPECT_TRUE(near(changed.pixel(115, 85), QColor(0, 200, 0), 8));
}

TEST_F(PictureCacheTest, ANewImageQualityDropsEveryPicture)
{
    addShadowedCircle(QRectF(80, 60, 70, 50));
    (void)grab();
    ASSERT_GT(canvas->graphicPictures().count(), 0);
    NotificationCenter::defaultCenter().postNotification(ASDocument::ImageQualityChangedNotification);
    EXPECT_EQ(canvas->graphicPictures().count(), 0);
}

TEST_F(PictureCacheTest, AGraphicMovedWithThePageIsDrawnWhereItIsNow)
{
    addRectangle(QRectF(100, 80, 30, 30), Qt::blue);
    EXPECT_TRUE(near(grab().pixel(115, 95), Qt::blue));
    // The page origin moves by (40, 30): the graphic with it, without telling anyone.
    canvas->setVisiblePageRect(QRectF(90, 70, 200, 150));
    const QImage moved = grab();
    EXPECT_TRUE(near(moved.pixel(155, 125), Qt::blue));
    EXPECT_FALSE(near(moved.pixel(105, 85), Qt::blue));
}

// A graphic moved by whole device pixels is drawn from its picture shifted; any other change of its
// geometry, or a move by part of a pixel, makes the picture again. Either way the canvas shows what
// drawing it directly shows.
TEST_F(PictureCacheTest, AGraphicThatOnlyMovedKeepsItsPicture)
{
    const struct {
        const char *name;
        double zoom;
        std::function<void(ASCircle &)> change;
        bool kept;
    } cases[] = {
        {"moved 12 points at 100 %", 1.0, [](ASCircle &c) { c.moveBy(QPointF(12, -7)); }, true},
        {"moved 3.5 points at 200 %", 2.0, [](ASCircle &c) { c.moveBy(QPointF(3.5, 1.5)); }, true},
        {"moved 6 points at 50 %", 0.5, [](ASCircle &c) { c.moveBy(QPointF(6, 4)); }, true},
        {"moved part of a pixel", 1.0, [](ASCircle &c) { c.moveBy(QPointF(0.4, 0)); }, false},
        {"resized", 1.0, [](ASCircle &c) { c.setBounds(c.bounds().adjusted(0, 0, 10, 0)); }, false},
        {"turned", 1.0, [](ASCircle &c) { c.setRotation(30); }, false},
        {"mirrored", 1.0, [](ASCircle &c) { c.flipHorizontally(); }, false},
        {"moved and recoloured", 1.0,
         [](ASCircle &c) {
             c.moveBy(QPointF(10, 0));
             c.setFillColor(QColor(0, 200, 0));
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.zoom = c.zoom;
        canvas->setVisiblePageRect(QRectF(50 * c.zoom, 40 * c.zoom, 200 * c.zoom, 150 * c.zoom));
        auto circle = addShadowedCircle(QRectF(80, 60, 70, 50));
        addRectangle(QRectF(170, 70, 40, 60), QColor(20, 160, 20, 160));
        // What pictures and direct drawing differ by at this zoom, before the change: a moved picture
        // must not differ by more.
        const int unmoved = std::max(2, largestDifference(grab(), drawnDirectly()));
        const qint64 made = canvas->graphicPictures().picturesMade();
        c.change(*circle);
        const QImage fromPictures = grab();
        EXPECT_EQ(canvas->graphicPictures().picturesMade() == made, c.kept);
        EXPECT_LE(largestDifference(fromPictures, drawnDirectly()), unmoved);
        doc->deleteGraphicsOnLayer(1);
    }
}

TEST_F(PictureCacheTest, SelectingAGraphicDrawsItAsSelected)
{
    const auto shape = addRectangle(QRectF(100, 80, 30, 30), Qt::blue);
    const QImage plain = grab();
    canvas->selectGraphic(shape);
    const QImage selected = grab();
    canvas->clearSelection();
    EXPECT_NE(plain.pixel(100, 80), selected.pixel(100, 80));
    EXPECT_EQ(grab().pixel(100, 80), plain.pixel(100, 80));
}

TEST(PictureCacheBudgetTest, ThePicturesStayWithinTheBudgetKeepingWhatThePaintUses)
{
    ASGraphicPictureCache cache(3 * 100 * 100 * 4);
    QImage target(400, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    ASDrawContext screen;
    screen.purpose = ASDrawContext::Screen;
    QList<std::shared_ptr<ASRectangle>> shapes;
    for (int i = 0; i < 4; ++i) {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(100 * i, 0, 100, 100));
        shapes.append(shape);
    }
    auto drawAll = [&] {
        QList<bool> fromPictures;
        cache.beginPaint();
        for (const auto &shape : shapes)
            fromPictures.append(cache.draw(&painter, *shape, screen, false, shape->bounds()));
        return fromPictures;
    };
    // One paint meeting more than the budget holds: the fourth is drawn directly, none is dropped.
    EXPECT_EQ(drawAll(), (QList<bool>{true, true, true, false}));
    EXPECT_EQ(cache.picturesMade(), 3);
    EXPECT_EQ(drawAll(), (QList<bool>{true, true, true, false}));
    EXPECT_EQ(cache.picturesMade(), 3) << "the next paint makes none again";
    EXPECT_LE(cache.bytes(), 3 * 100 * 100 * 4);

    // A later paint of only the fourth makes room by dropping the least recently used.
    cache.beginPaint();
    EXPECT_TRUE(cache.draw(&painter, *shapes.last(), screen, false, shapes.last()->bounds()));
    EXPECT_EQ(cache.count(), 3);
}

TEST(PictureCacheBudgetTest, OnlyScreenDrawingThroughAnUnturnedPainterUsesPictures)
{
    ASGraphicPictureCache cache;
    QImage target(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(10, 10, 50, 50));
    EXPECT_FALSE(cache.draw(&painter, *shape, ASDrawContext::output(), false, shape->bounds()));
    ASDrawContext screen;
    screen.purpose = ASDrawContext::Screen;
    painter.rotate(10);
    EXPECT_FALSE(cache.draw(&painter, *shape, screen, false, shape->bounds()));
    painter.resetTransform();
    ASRectangle unowned;  // not held by a shared pointer: nothing can tell when it goes
    unowned.setBounds(QRectF(10, 10, 50, 50));
    EXPECT_FALSE(cache.draw(&painter, unowned, screen, false, unowned.bounds()));
    EXPECT_EQ(cache.count(), 0);
}

}  // namespace
