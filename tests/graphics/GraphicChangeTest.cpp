// Change propagation of a graphic on a page: what setBounds keeps and drops, an interactive drag as a
// single undo step, and observers running before the setter returns.
#include "GraphicTestSupport.h"
#include "ASRectangle.h"
#include "ASImage.h"

namespace {

// The graphic and its undo stack come from the base fixture. The tests count on the graphic
// starting at (10, 20, 100, 50) and on an undo stack that is empty, or that they empty themselves.
class GraphicChange : public GraphicOnPageTest
{
};

TEST_F(GraphicChange, AMoveKeepsTheRenderedPictureAndANewSizeDropsIt)
{
    // Only the size decides, since a picture rendered for one size can be drawn at another place.
    // Differences of a single point or half a point, 101 for 100 or 49.5 for 50, already count as
    // a new size.
    struct Case {
        const char *name;
        QRectF bounds;
        bool keepsCaches;
    } cases[] = {
        {"same rectangle", QRectF(10, 20, 100, 50), true},
        {"moved", QRectF(30, 40, 100, 50), true},
        {"wider", QRectF(10, 20, 101, 50), false},
        {"taller", QRectF(10, 20, 100, 49.5), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have moved the graphic and emptied its caches, so each round
        // restores the rectangle first and fills the caches after it.
        graphic->setBoundsNoOtherChanges(QRectF(10, 20, 100, 50));
        graphic->primeCaches();
        graphic->setBounds(c.bounds);
        EXPECT_EQ(graphic->hasCachedImage(), c.keepsCaches);
        EXPECT_EQ(graphic->hasColorMaskImage(), c.keepsCaches);
    }
}

TEST_F(GraphicChange, ASameRotationRecordsNothingButStillDropsThePicture)
{
    graphic->setRotation(30);
    // Clears whatever the first rotation recorded, so that the count below speaks of the second
    // alone. The log is created after it for the same reason.
    undo->removeAllActions();
    graphic->primeCaches();
    GraphicNotificationLog log(graphic.get());
    graphic->setRotation(30);
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_TRUE(log.names().isEmpty());
    EXPECT_FALSE(graphic->hasCachedImage());
}

TEST_F(GraphicChange, OneDragIsOneUndoStepAndOneNotificationAtTheEnd)
{
    GraphicNotificationLog log(graphic.get());
    graphic->startBoundsManipulation();
    EXPECT_TRUE(graphic->manipulatingBounds());
    for (int step = 1; step <= 5; ++step)
        graphic->setBounds(QRectF(10 + step, 20 + step, 100 + step, 50));
    // While the drag lasts, setBounds changes the rectangle but holds back both the undo step and
    // the notifications until stopBoundsManipulation.
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_TRUE(log.names().isEmpty());

    graphic->stopBoundsManipulation();
    EXPECT_FALSE(graphic->manipulatingBounds());
    EXPECT_EQ(graphic->bounds(), QRectF(15, 25, 105, 50));
    EXPECT_EQ(undo->undoCount(), 1);
    // Two change notifications arrive, as many as one plain setBounds sends, however many steps
    // the drag had. The stop notification comes last.
    EXPECT_EQ(log.names(), (QStringList{ASGraphic::DidChangeNotification, ASGraphic::DidChangeNotification,
                                        ASGraphic::StopBoundsManipulationNotification}));

    // Undo goes back to the rectangle from before the drag, not to its fourth step, and redo goes
    // straight to the last one.
    undo->undo();
    EXPECT_EQ(graphic->bounds(), QRectF(10, 20, 100, 50));
    undo->redo();
    EXPECT_EQ(graphic->bounds(), QRectF(15, 25, 105, 50));
}

TEST_F(GraphicChange, ADragOfAGroupMemberUndoesItsBoundsAndTheGroupBounds)
{
    graphic->setIsGrouped(true);
    graphic->setGroupBounds(QRectF(0, 0, 200, 200));
    // Grouping and setting the group bounds are preparation; their undo steps must not be counted
    // with those of the drag.
    undo->removeAllActions();
    graphic->startBoundsManipulation();
    graphic->moveBy(QPointF(5, 5));
    graphic->moveBy(QPointF(5, 5));
    graphic->stopBoundsManipulation();
    EXPECT_EQ(undo->undoCount(), 2);  // one per rectangle
    // Each moveBy shifts the group rectangle along with the graphic's own, so two moves of 5 take
    // its origin from 0 to 10 and leave its size alone.
    EXPECT_EQ(graphic->groupBounds(), QRectF(10, 10, 200, 200));
    // The bounds are checked only after both steps are undone, so the test does not depend on
    // which rectangle was recorded first.
    undo->undo();
    undo->undo();
    EXPECT_EQ(graphic->bounds(), QRectF(10, 20, 100, 50));
    EXPECT_EQ(graphic->groupBounds(), QRectF(0, 0, 200, 200));
}

TEST_F(GraphicChange, StoppingWithoutAMoveRecordsNothingButAlwaysNotifies)
{
    struct Case {
        const char *name;
        bool start;
        bool wander;  // move away and come back
    } cases[] = {{"no start", false, false}, {"no move", true, false}, {"back where it began", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        undo->removeAllActions();
        GraphicNotificationLog log(graphic.get());
        if (c.start)
            graphic->startBoundsManipulation();
        // What counts is the difference between the first and the last rectangle: the graphic
        // passes through (50, 50, 10, 10) but ends where it began, so there is nothing to undo.
        if (c.wander) {
            graphic->setBounds(QRectF(50, 50, 10, 10));
            graphic->setBounds(QRectF(10, 20, 100, 50));
        }
        graphic->stopBoundsManipulation();
        EXPECT_EQ(undo->undoCount(), 0);
        // The stop notification is sent even without a start, and it comes alone, without a change
        // notification, when the bounds end up unchanged.
        EXPECT_EQ(log.names(), QStringList{ASGraphic::StopBoundsManipulationNotification});
    }
}

TEST_F(GraphicChange, AResizeDuringADragMarksAReducedPictureForReloading)
{
    graphic->setImageWasDownsampled(true);
    graphic->startBoundsManipulation();
    graphic->setBounds(QRectF(10, 20, 120, 60));
    // The mark is already set while the drag is still going on, before stopBoundsManipulation is
    // called. The size went from 100 x 50 to 120 x 60.
    EXPECT_TRUE(graphic->downSampledImageBoundsWereChanged());
    graphic->stopBoundsManipulation();
}

TEST_F(GraphicChange, ObserversSeeTheOldAreaThenTheNewBeforeTheSetterReturns)
{
    QList<QRectF> seen;
    // The callback copies the bounds at the moment of each notification. The first one is sent
    // before the new rectangle is stored and the second after it, so an observer learns both
    // areas.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphic::DidChangeNotification, graphic.get(),
        [&](const Notification &n) { seen << n.objectAs<ASGraphic>()->bounds(); });
    graphic->setBounds(QRectF(0, 0, 5, 5));
    // The callback holds a reference to the local list, so it has to be removed before the test
    // returns.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(seen, (QList<QRectF>{QRectF(10, 20, 100, 50), QRectF(0, 0, 5, 5)}));
}

TEST_F(GraphicChange, TheEndOfADragIsAnnouncedAfterItsUndoStepExists)
{
    // -1 tells an announcement that never came from one that came before the undo step was
    // recorded, which would give 0.
    int stepsWhenAnnounced = -1;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphic::StopBoundsManipulationNotification, graphic.get(),
        [&](const Notification &) { stepsWhenAnnounced = undo->undoCount(); });
    graphic->startBoundsManipulation();
    graphic->setBounds(QRectF(0, 0, 5, 5));
    graphic->stopBoundsManipulation();
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(stepsWhenAnnounced, 1);
}

TEST_F(GraphicChange, RefreshRedrawsWithoutUndoOrNotification)
{
    graphic->primeCaches();
    GraphicNotificationLog log(graphic.get());
    // The argument decides whether the rendered picture is dropped: with false it survives the
    // refresh, with true it has to be rendered again.
    graphic->refreshGraphic(false);
    EXPECT_TRUE(graphic->hasCachedImage());
    graphic->refreshGraphic(true);
    EXPECT_FALSE(graphic->hasCachedImage());
    EXPECT_TRUE(log.names().isEmpty());
    EXPECT_EQ(undo->undoCount(), 0);
}

TEST(GraphicZoom, TheShadowIsCastAtTheZoomOfTheDrawingAndKeepsItsSizeRelativeToTheGraphic)
{
    ProbeGraphic g;
    EXPECT_FALSE(g.shadow() != nullptr);  // not made until first switched on
    g.setShadowInfo(1, 4, 6, 0, -1.0, QColor());
    ASSERT_TRUE(g.shadow() != nullptr);
    // Offset and blur grow by the same factor. Height 4 and radius 6 become 8 and 12 at zoom 2,
    // and 2 and 3 at zoom 0.5.
    struct Case {
        double zoom;
        double offsetX;  // azimuth 0: the shadow lies to the left, (-height x zoom, 0)
        double blur;
    };
    // A zoom that is not a finite number above 0 casts the shadow at zoom 1.
    const Case cases[] = {{2.0, -8.0, 12.0}, {0.5, -2.0, 3.0}, {1.0, -4.0, 6.0}, {0.0, -4.0, 6.0},
                          {std::nan(""), -4.0, 6.0}};
    for (const Case &c : cases) {
        const Shadow cast = g.shadowAtZoom(c.zoom);
        EXPECT_NEAR(cast.shadowOffset().x(), c.offsetX, 1e-4) << c.zoom;
        EXPECT_NEAR(cast.shadowOffset().y(), 0.0, 1e-4) << c.zoom;
        EXPECT_DOUBLE_EQ(cast.shadowBlurRadius(), c.blur) << c.zoom;
    }
    // The graphic's own shadow stays at zoom 1 whatever was cast.
    EXPECT_NEAR(g.shadow()->shadowOffset().x(), -4.0, 1e-4);
    EXPECT_DOUBLE_EQ(g.shadow()->shadowBlurRadius(), 6.0);
}

TEST(GraphicZoom, ADrawingAtAnotherZoomDrawsTheShadowForThatZoomAndLeavesTheGraphicAsItWas)
{
    // Straight down by 5 points, unblurred, opaque blue, under a red square: at zoom 3 the shadow
    // reaches 15 pixels below the square; the graphic keeps nothing of the zoom it was drawn at.
    for (const double zoom : {1.0, 3.0, 1.0}) {
        auto g = std::make_shared<ASRectangle>();
        g->setBounds(QRectF(10, 10, 20, 20));
        g->setFillColor(Qt::red);
        g->setFillType(1);
        g->setDrawsStroke(false);
        g->setShadowInfo(1, 5, 0, 90, 0.0, Qt::blue);
        // The description serves as a snapshot of the graphic's state, to be compared with the one
        // taken after drawing.
        const QString before = g->description();
        QImage picture(int(60 * zoom), int(60 * zoom), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            // The block ends the painter before the pixels are read.
            QPainter painter(&picture);
            painter.scale(zoom, zoom);
            // The zoom is given twice: the painter's scale enlarges the geometry, and the draw
            // context tells the graphic which zoom to cast its shadow for.
            g->drawInView(&painter, ASDrawContext::exportAt(zoom), false);
        }
        const int x = int(20 * zoom), bottom = int(30 * zoom);
        // At zoom 3 the square ends at row 90 and the shadow at 105, so row 104 is blue and row
        // 106 clear. A shadow left at 5 pixels would already end at 95. The row right at the edge
        // is not tested.
        EXPECT_EQ(picture.pixelColor(x, bottom + int(5 * zoom) - 1), QColor(Qt::blue)) << zoom;
        EXPECT_EQ(picture.pixelColor(x, bottom + int(5 * zoom) + 1).alpha(), 0) << zoom;
        EXPECT_EQ(g->description(), before) << zoom;
        EXPECT_NEAR(g->shadow()->shadowOffset().y(), -5.0, 1e-4) << zoom;
    }
}

TEST(GraphicZoom, TheRenderedPictureServesTheZoomItWasMadeForAndIsMadeAgainForAnother)
{
    // A brightened photo is rendered at the size it is drawn: the zoom decides its pixels.
    const std::shared_ptr<ASImage> g = std::make_shared<ASImage>();
    // The photo has as many pixels as the bounds have points, so the expected sizes are simply 10
    // x 8 times the zoom.
    QImage photo(10, 8, QImage::Format_ARGB32_Premultiplied);
    photo.fill(Qt::darkYellow);
    g->setImage(photo, ASGraphic::FillImage);
    g->setBounds(QRectF(0, 0, 10, 8));
    g->setBrightness(30);
    struct Step {
        double zoom;
        QSize pixels;
    };
    // The repeated zoom 3 may be served from the cache, but the step down to 1 must not be: a
    // stale picture would still measure 30 x 24.
    for (const Step &step : {Step{3.0, {30, 24}}, Step{3.0, {30, 24}}, Step{1.0, {10, 8}}}) {
        const QImage drawn = g->transformedCImage(false, step.zoom);
        EXPECT_EQ(drawn.size(), step.pixels) << step.zoom;
    }
    // The size cannot show whether a picture was rendered again, but Qt gives a newly made image a
    // different cache key, so an equal key means the same picture.
    const qint64 kept = g->transformedCImage(false, 1.0).cacheKey();
    EXPECT_EQ(g->transformedCImage(false, 1.0).cacheKey(), kept) << "the same zoom is served from the cache";
}

}  // namespace
