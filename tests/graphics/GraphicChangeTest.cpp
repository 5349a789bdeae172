// Change propagation of a graphic on a page: what setBounds keeps and drops, an interactive drag as a
// single undo step, and observers running before the setter returns.
#include "GraphicTestSupport.h"

namespace {

class GraphicChange : public GraphicOnPageTest
{
};

TEST_F(GraphicChange, AMoveKeepsTheRenderedPictureAndANewSizeDropsIt)
{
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
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_TRUE(log.names().isEmpty());

    graphic->stopBoundsManipulation();
    EXPECT_FALSE(graphic->manipulatingBounds());
    EXPECT_EQ(graphic->bounds(), QRectF(15, 25, 105, 50));
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(log.names(), (QStringList{ASGraphic::DidChangeNotification, ASGraphic::DidChangeNotification,
                                        ASGraphic::StopBoundsManipulationNotification}));

    undo->undo();
    EXPECT_EQ(graphic->bounds(), QRectF(10, 20, 100, 50));
    undo->redo();
    EXPECT_EQ(graphic->bounds(), QRectF(15, 25, 105, 50));
}

TEST_F(GraphicChange, ADragOfAGroupMemberUndoesItsBoundsAndTheGroupBounds)
{
    graphic->setIsGrouped(true);
    graphic->setGroupBounds(QRectF(0, 0, 200, 200));
    undo->removeAllActions();
    graphic->startBoundsManipulation();
    graphic->moveBy(QPointF(5, 5));
    graphic->moveBy(QPointF(5, 5));
    graphic->stopBoundsManipulation();
    EXPECT_EQ(undo->undoCount(), 2);  // one per rectangle
    EXPECT_EQ(graphic->groupBounds(), QRectF(10, 10, 200, 200));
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
        if (c.wander) {
            graphic->setBounds(QRectF(50, 50, 10, 10));
            graphic->setBounds(QRectF(10, 20, 100, 50));
        }
        graphic->stopBoundsManipulation();
        EXPECT_EQ(undo->undoCount(), 0);
        EXPECT_EQ(log.names(), QStringList{ASGraphic::StopBoundsManipulationNotification});
    }
}

TEST_F(GraphicChange, AResizeDuringADragMarksAReducedPictureForReloading)
{
    graphic->setImageWasDownsampled(true);
    graphic->startBoundsManipulation();
    graphic->setBounds(QRectF(10, 20, 120, 60));
    EXPECT_TRUE(graphic->downSampledImageBoundsWereChanged());
    graphic->stopBoundsManipulation();
}

TEST_F(GraphicChange, ObserversSeeTheOldAreaThenTheNewBeforeTheSetterReturns)
{
    QList<QRectF> seen;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphic::DidChangeNotification, graphic.get(),
        [&](const Notification &n) { seen << n.objectAs<ASGraphic>()->bounds(); });
    graphic->setBounds(QRectF(0, 0, 5, 5));
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(seen, (QList<QRectF>{QRectF(10, 20, 100, 50), QRectF(0, 0, 5, 5)}));
}

TEST_F(GraphicChange, TheEndOfADragIsAnnouncedAfterItsUndoStepExists)
{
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
    graphic->refreshGraphic(false);
    EXPECT_TRUE(graphic->hasCachedImage());
    graphic->refreshGraphic(true);
    EXPECT_FALSE(graphic->hasCachedImage());
    EXPECT_TRUE(log.names().isEmpty());
    EXPECT_EQ(undo->undoCount(), 0);
}

TEST(GraphicZoom, TheShadowKeepsItsSizeRelativeToTheGraphic)
{
    ProbeGraphic g;
    EXPECT_FALSE(g.shadow() != nullptr);  // not made until first switched on
    g.setZoomFactor(2.0);
    EXPECT_FALSE(g.shadow() != nullptr);
    g.setShadowInfo(1, 4, 6, 0, -1.0, QColor());
    ASSERT_TRUE(g.shadow() != nullptr);
    // Azimuth 0: the shadow lies to the left, (−h·zoom, 0).
    EXPECT_NEAR(g.shadow()->shadowOffset().x(), -8.0, 1e-4);
    EXPECT_NEAR(g.shadow()->shadowOffset().y(), 0.0, 1e-4);
    EXPECT_DOUBLE_EQ(g.shadow()->shadowBlurRadius(), 12.0);
    g.setZoomFactor(0.5);
    EXPECT_NEAR(g.shadow()->shadowOffset().x(), -2.0, 1e-4);
    EXPECT_DOUBLE_EQ(g.shadow()->shadowBlurRadius(), 3.0);
    // A zoom of 0 leaves no ratio to scale by; coming back from it rebuilds the shadow.
    g.setZoomFactor(0.0);
    g.setZoomFactor(1.0);
    EXPECT_NEAR(g.shadow()->shadowOffset().x(), -4.0, 1e-4);
    EXPECT_DOUBLE_EQ(g.shadow()->shadowBlurRadius(), 6.0);
    EXPECT_TRUE(std::isfinite(g.shadow()->shadowOffset().y()));
}

TEST(GraphicZoom, AZoomChangeDropsTheRenderedPicture)
{
    ProbeGraphic g;
    g.primeCaches();
    g.setZoomFactor(3.0);
    EXPECT_EQ(g.zoomFactor(), 3.0);
    EXPECT_FALSE(g.hasCachedImage());
}

}  // namespace
