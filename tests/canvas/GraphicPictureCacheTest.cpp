// Graphics drawn from kept pictures: the same pixels as drawing them, and never a stale picture.
#include "ASGraphicPictureCache.h"
#include "CanvasFixture.h"

#include "ASCircle.h"
#include "NotificationCenter.h"
#include "ScrollView.h"

#include <functional>
#include <vector>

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

// A canvas zoomed in inside a scroll view that shows a small part of it, as the edit area's does: the
// kept pictures hold what the view shows, so a scroll or a move must still show what drawing every
// graphic directly shows.
class ZoomedInViewTest : public PictureCacheTest
{
protected:
    static constexpr int ViewWidth = 300;
    static constexpr int ViewHeight = 200;

    void showZoomedIn(double zoom)
    {
        host.zoom = zoom;
        // The page is 400 x 300 points; at 400 % the view shows about a twentieth of it.
        canvas->resize(int(400 * zoom), int(300 * zoom));
        canvas->setVisiblePageRect(QRectF(0, 0, 400, 300));
        scroller = std::make_unique<ScrollView>();
        scroller->setDocumentView(canvas.get());
        scroller->resize(ViewWidth + 2 * scroller->frameWidth(), ViewHeight + 2 * scroller->frameWidth());
        scroller->show();
        scroller->scrollToPoint(QPointF(100, 80));
    }
    // The canvas taken back out of the scroll view, which goes.
    void leaveScrollView()
    {
        if (canvas && scroller)
            canvas->setParent(nullptr);
        scroller.reset();
    }
    void TearDown() override
    {
        leaveScrollView();
        PictureCacheTest::TearDown();
    }

    // Overlapping shadowed shapes, several reaching out of the view, one larger than the view.
    std::vector<std::shared_ptr<ASGraphic>> addPage()
    {
        std::vector<std::shared_ptr<ASGraphic>> shapes;
        shapes.push_back(addRectangle(QRectF(20, 20, 360, 260), QColor(240, 240, 200)));
        shapes.back()->setShadowInfo(1, 4, 4, 315, 0.5, QColor(Qt::black));
        for (int i = 0; i < 12; ++i) {
            const QRectF bounds(90 + 9 * (i % 4), 70 + 11 * (i / 4), 30 + 3 * i, 24 + 2 * i);
            if (i % 2)
                shapes.push_back(addShadowedCircle(bounds));
            else
                shapes.push_back(addRectangle(bounds, QColor(20 * i, 160, 200 - 10 * i, 170 + 6 * i)));
        }
        doc->undoManager()->removeAllActions();
        return shapes;
    }

    QRect shownPixels() const { return canvas->rectToPixels(canvas->visibleRect()).toAlignedRect(); }
    // What the view shows, painted as its paint event paints it.
    QImage grabShown() { return canvas->grab(shownPixels()).toImage().convertToFormat(QImage::Format_RGB32); }
    QImage shownDirectly() { return drawnDirectly().copy(shownPixels()); }

    std::unique_ptr<ScrollView> scroller;
};

TEST_F(ZoomedInViewTest, WhatTheViewShowsIsWhatDrawingEveryGraphicShows)
{
    // One step of a case: scroll the view, move a graphic by whole points or recolour one.
    struct Step {
        enum Kind { Scroll, Move, Recolour } kind;
        QPointF by;    // the scroll or the move, in points
        int shape = 0;  // which one moves or changes colour
    };
    const struct {
        const char *name;
        double zoom;
        std::vector<Step> steps;
        bool picturesKept;  // no picture made again after the first paint
        bool layersMade;    // the moving graphic's layers made and used
    } cases[] = {
        {"400 %, as first shown", 4.0, {}, true, false},
        {"400 %, scrolled a little", 4.0, {{Step::Scroll, {6, 4}}}, true, false},
        {"400 %, scrolled a view's width", 4.0, {{Step::Scroll, {75, 0}}, {Step::Scroll, {0, -50}}}, false, false},
        {"400 %, a graphic moved again and again", 4.0,
         {{Step::Move, {3, 2}, 6}, {Step::Move, {-2, 1}, 6}, {Step::Move, {4, -3}, 6}, {Step::Move, {1, 0}, 6}},
         true, true},
        {"400 %, scrolled, then a graphic moved", 4.0,
         {{Step::Scroll, {40, 25}}, {Step::Move, {3, 2}, 9}, {Step::Move, {3, 2}, 9}, {Step::Move, {3, 2}, 9}}, false, true},
        {"400 %, a graphic moved, then one behind it recoloured", 4.0,
         {{Step::Move, {3, 2}, 6}, {Step::Move, {3, 2}, 6}, {Step::Move, {3, 2}, 6}, {Step::Recolour, {}, 3},
          {Step::Move, {3, 2}, 6}},
         false, true},
        {"400 %, a graphic moved, then another one moved", 4.0,
         {{Step::Move, {3, 2}, 6}, {Step::Move, {3, 2}, 6}, {Step::Move, {3, 2}, 6}, {Step::Move, {-3, 2}, 2},
          {Step::Move, {-3, 2}, 2}},
         true, true},
        {"100 %, a graphic moved again and again", 1.0,
         {{Step::Move, {3, 2}, 6}, {Step::Move, {-2, 1}, 6}, {Step::Move, {4, -3}, 6}}, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        leaveScrollView();
        makeCanvas();
        showZoomedIn(c.zoom);
        const auto shapes = addPage();
        const int unchanged = std::max(2, largestDifference(grabShown(), shownDirectly()));
        EXPECT_LE(unchanged, 3) << "pictures against drawing directly";
        const qint64 made = canvas->graphicPictures().picturesMade();
        // Zoomed in, the backmost rectangle's whole picture alone would hold 6 MB; the pictures of what
        // the view shows hold far less.
        if (c.zoom > 2.0) {
            EXPECT_LT(canvas->graphicPictures().bytes(), qint64(360 * 260 * 4) * qint64(c.zoom * c.zoom) / 2);
        }
        for (const Step &step : c.steps) {
            if (step.kind == Step::Scroll) {
                const QRectF shown = canvas->visibleRect();
                scroller->scrollToPoint(shown.topLeft() + step.by);
                ASSERT_NE(canvas->visibleRect(), shown);
            } else if (step.kind == Step::Move) {
                shapes.at(size_t(step.shape))->moveBy(step.by);
            } else {
                shapes.at(size_t(step.shape))->setFillColor(QColor(250, 20, 20));
            }
            // The moving graphic's layers composite the graphics behind it together before the page
            // takes them: one rounding more.
            const int allowed = step.kind == Step::Scroll ? unchanged : unchanged + 1;
            EXPECT_LE(largestDifference(grabShown(), shownDirectly()), allowed);
        }
        EXPECT_EQ(canvas->graphicPictures().picturesMade() == made, c.picturesKept);
        EXPECT_EQ(canvas->graphicPictures().movingLayers().layersMade() > 0, c.layersMade);
        doc->deleteGraphicsOnLayer(1);
    }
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
