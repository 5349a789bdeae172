/*
 * Drives a canvas with synthetic mouse, key and scroll bar input and checks where a 20 x 20
 * rectangle ends up, how many undo steps that took and which passing state is left behind. Mouse
 * gestures run as a press, one or more drags and a release, so a test can inspect the canvas in
 * the middle of a gesture. Expected positions follow from the press point (90, 70), which lies 10
 * points right of and below the rectangle's corner at (80, 60). Selection changes are undoable
 * too, so the tests that count nudges empty the undo manager after selecting.
 */
#include "CanvasMouse.h"

#include "ASPageView.h"
#include "NotificationCenter.h"
#include "ScrollView.h"
#include "StringForms.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

const QColor Blue(40, 60, 200);

class MoveAndNudgeTest : public CanvasMouseFixture
{
protected:
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        // The guide tests expect the rectangle to be caught by another one's edge, so the setting
        // is fixed here instead of being left to whatever the defaults hold.
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
        shape = addRectangle(QRectF(80, 60, 20, 20), Blue);
    }

    // sendEvent delivers synchronously, so both events can live on the stack and the result can be
    // checked as soon as this returns. Each press gets its own release, which makes repeated calls
    // separate key presses and not one held key.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(canvas.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(canvas.get(), &up);
    }

    std::shared_ptr<ASRectangle> shape;
};

TEST_F(MoveAndNudgeTest, AScriptedDragIsOneMoveStepEndingOnWholePointsFromThePageOrigin)
{
    press(QPointF(90, 70));
    for (double x = 95; x <= 130; x += 5)
        drag(QPointF(x, 70.2));
    // The pointer ends (40.4, 0.2) from the press, which would put the corner at (120.4, 60.2);
    // the fractions must be gone from the final position.
    drag(QPointF(130.4, 70.2));
    release(QPointF(130.4, 70.2));
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(120, 60));
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Move"));
    // The shape moved by (40, 0); the expected delta is 10 more than that on each axis.
    EXPECT_EQ(canvas->pasteCascadeDelta(), QPointF(50, 10)) << "moves feed the paste cascade";
    EXPECT_FALSE(canvas->isTracking());
    undo->undo();
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60));
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty()) << "the click's selection is part of the step";
}

TEST_F(MoveAndNudgeTest, WithTheGridOnTheOriginLandsOnGridStepsFromThePageOrigin)
{
    canvas->setSnapsToGrid(true);  // spacing 9
    press(QPointF(90, 70));
    // Without the grid this drag would leave the corner at (120, 60). Snapping applies to both
    // axes, so y changes from 60 to 58 although the pointer moved only sideways.
    drag(QPointF(130, 70));
    release(QPointF(130, 70));
    // 60 + floor(0.5 + 70 / 9) * 9 = 132 for the press point, so the origin is at 122 = 50 + 8 * 9.
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(122, 58));
}

TEST_F(MoveAndNudgeTest, FavoritesTakingTheDraggedGraphicTakeTheMoveBack)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.postNotification(ASGraphicView::GraphicAddedToFavoritesNotification, nullptr);
    EXPECT_EQ(doc->undoManager()->undoCount(), 0) << "ignored while nothing is dragged";
    press(QPointF(90, 70));
    drag(QPointF(110, 80));
    ASSERT_EQ(shape->bounds().topLeft(), QPointF(100, 70));
    // Posted in the middle of the gesture, with the button still down: the shape must return to
    // its starting place at once, before the release.
    center.postNotification(ASGraphicView::GraphicAddedToFavoritesNotification, nullptr);
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60));
    drag(QPointF(130, 90));
    release(QPointF(130, 90));
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60)) << "the rest of the gesture moves nothing";
    // The cancelled drag must not leave an undo group open, or later actions would be swallowed by
    // it.
    EXPECT_EQ(doc->undoManager()->groupingLevel(), 0);
    EXPECT_FALSE(canvas->knobsHidden());
    EXPECT_FALSE(canvas->isTracking());
}

TEST_F(MoveAndNudgeTest, ThePressMustGoStrictlyBeyondThreePointsToMove)
{
    press(QPointF(90, 70));
    // Exactly 3 on each axis does not start a move. The straight-line distance is about 4.24, so
    // the threshold is taken per axis and not along the diagonal.
    drag(QPointF(93, 73));
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60));
    EXPECT_FALSE(canvas->knobsHidden());
    // Once past the threshold the whole distance from the press counts: 80 + 3.01 lands on 83, not
    // on the 0.01 beyond the limit.
    drag(QPointF(93.01, 70));
    EXPECT_TRUE(canvas->knobsHidden()) << "the knobs are hidden while the selection is dragged";
    release(QPointF(93.01, 70));
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(83, 60));
    EXPECT_FALSE(canvas->knobsHidden());
}

TEST_F(MoveAndNudgeTest, ShiftLocksTheAxisWithHysteresisAndTiesGoHorizontal)
{
    press(QPointF(90, 70));
    // Both axes have moved 5, so this is the tie, and y stays at its starting 60.
    drag(QPointF(95, 75), Qt::ShiftModifier);
    EXPECT_TRUE(canvas->constrainedH());
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(85, 60));
    // Now 2 across and 10 down from the press. The lock changes over, and x goes back to 80
    // instead of keeping the 5 points gained in the first step.
    drag(QPointF(92, 80), Qt::ShiftModifier);
    EXPECT_FALSE(canvas->constrainedH()) << "back within 3 points horizontally";
    EXPECT_TRUE(canvas->constrainedV());
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 70));
    // With Shift up both offsets apply again, including the 2 points across that are below the
    // starting threshold, because the drag is already under way.
    drag(QPointF(92, 80));
    EXPECT_FALSE(canvas->constrainedV());
    release(QPointF(92, 80));
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(82, 70));
}

TEST_F(MoveAndNudgeTest, AGuideCatchesTheDraggedSelectionAtThreePointsButNotAtFive)
{
    const auto other = addRectangle(QRectF(160, 70, 30, 60), Blue);
    struct Case {
        double dragToY;
        double landsAtY;
        int guides;
    };
    // The other rectangle's top is at 70. Dragging to y = 83 puts the shape's top at 73, 3 away,
    // and it is pulled to 70; dragging to 85 puts it at 75, 5 away, and it stays there.
    for (const Case &c : {Case{83, 70, 1}, Case{85, 75, 0}}) {
        shape->setBounds(QRectF(80, 60, 20, 20));
        canvas->clearSelection();
        press(QPointF(90, 70));
        drag(QPointF(130, c.dragToY));
        EXPECT_EQ(shape->bounds().top(), c.landsAtY) << c.dragToY;
        ASSERT_EQ(canvas->horizontalDynamicGuides().size(), c.guides) << c.dragToY;
        if (c.guides) {
            // The guide runs along y = 70 from the dragged shape's left edge at 120 to the other's
            // right edge at 190, hence 70 wide.
            EXPECT_EQ(rectFromString(canvas->horizontalDynamicGuides().first()), QRectF(120, 70, 70, 1));
        }
        EXPECT_TRUE(canvas->verticalDynamicGuides().isEmpty());
        release(QPointF(130, c.dragToY));
        EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty()) << "the end of the drag clears them";
    }
}

TEST_F(MoveAndNudgeTest, EachArrowKeyPressIsOneNudgeStep)
{
    canvas->selectGraphic(shape);
    doc->undoManager()->removeAllActions();
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(81, 60));
    EXPECT_EQ(doc->undoManager()->undoCount(), 5);
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Nudge"));
    EXPECT_TRUE(canvas->knobsHidden());
    // Only the last nudge, the one to the left, is taken back: x goes from 81 to 82.
    doc->undoManager()->undo();
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(82, 60));
}

TEST_F(MoveAndNudgeTest, NudgingWithoutAnUnlockedSelectionDoesNothing)
{
    shape->setLocked(true);
    canvas->selectGraphic(shape);
    // Clears whatever locking and selecting recorded, so that the count of 0 below speaks for the
    // key press alone.
    doc->undoManager()->removeAllActions();
    key(Qt::Key_Right);
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60));
    EXPECT_EQ(doc->undoManager()->undoCount(), 0);
}

TEST_F(MoveAndNudgeTest, ShiftArrowMovesByTheGridSpacingAboveOnePointElseByTen)
{
    canvas->selectGraphic(shape);
    // A spacing of exactly 1 still gives 10, since only values above 1 are used. The shape is not
    // reset between rounds, so each step is measured from the x read just before it, and turning
    // snapping on must not change the distance.
    for (const auto &[spacing, expected] : {std::pair{1.0, 10.0}, std::pair{12.0, 12.0}, std::pair{0.5, 10.0}}) {
        UserDefaults::standardUserDefaults().setDouble(spacing, QStringLiteral("Grid Spacing"));
        for (bool snapping : {false, true}) {
            canvas->setSnapsToGrid(snapping);
            const double x = shape->bounds().x();
            key(Qt::Key_Right, Qt::ShiftModifier);
            EXPECT_EQ(shape->bounds().x(), x + expected) << spacing << " snapping " << snapping;
        }
    }
}

TEST_F(MoveAndNudgeTest, ANudgeHalfAPointFromAGuideFinishesOnItButNotFromAWholePoint)
{
    // The nudge takes x from 80 to 81. An edge at 81.5 is half a point away and pulls the shape
    // onto it; an edge at 82 is a full point away and does not.
    for (const auto &[guideX, landsAtX] : {std::pair{81.5, 81.5}, std::pair{82.0, 81.0}}) {
        shape->setBounds(QRectF(80, 60, 20, 20));
        // Left edges 0.5 (then 1.0) apart after the nudge.
        const auto other = addRectangle(QRectF(guideX, 150, 20, 20), Blue);
        canvas->clearSelection();
        canvas->selectGraphic(shape);
        key(Qt::Key_Right);
        EXPECT_EQ(shape->bounds().x(), landsAtX) << guideX;
        // Left in place, the edge at 81.5 would catch the second round's nudge to 81 as well.
        doc->removeGraphic(other, 1, 0);
    }
}

TEST_F(MoveAndNudgeTest, TheSpaceBarTurnsAPressIntoAHandScrollThatMovesNothing)
{
    canvas->selectGraphic(shape);
    // No key release is sent, so the flag can only be cleared by the press that follows.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(canvas.get(), &space);
    EXPECT_TRUE(canvas->spaceKeyIsDown());
    press(QPointF(90, 70));
    EXPECT_FALSE(canvas->spaceKeyIsDown()) << "the press consumes it";
    drag(QPointF(130, 90));
    release(QPointF(130, 90));
    EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60));
}

TEST_F(MoveAndNudgeTest, ScrollingDuringADragKeepsTheSelectionUnderThePointer)
{
    // The pointer holds still while the page scrolls under it (as the scroll wheel or an autoscroll
    // does): the selection follows at once, not at the next move of the mouse.
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        host.zoom = zoom;
        ScrollView scroll;
        scroll.resize(300, 200);
        auto *backdrop = new ASPageView;
        backdrop->resize(1000, 1000);
        scroll.setDocumentView(backdrop);
        // A QWidget deletes its children, so the canvas must be detached before the scroll view
        // goes. Being declared after the scroll view, this runs first, also when a failed ASSERT
        // leaves the test early.
        struct Reparent {
            ASGraphicView *canvas;
            ~Reparent() { canvas->setParent(nullptr); }  // the fixture owns the canvas
        } reparent{canvas.get()};
        canvas->setParent(backdrop);
        canvas->move(0, 0);
        canvas->show();
        scroll.show();

        press(QPointF(90, 70));
        drag(QPointF(100, 70));
        ASSERT_EQ(shape->bounds().topLeft(), QPointF(90, 60));
        scroll.horizontalScrollBar()->setValue(40);
        // Scroll bars count pixels and bounds count points: 40 pixels are 40 points at zoom 1 but
        // 20 at zoom 2.
        EXPECT_EQ(shape->bounds().topLeft(), QPointF(90 + 40 / zoom, 60));
        scroll.verticalScrollBar()->setValue(30);
        EXPECT_EQ(shape->bounds().topLeft(), QPointF(90 + 40 / zoom, 60 + 30 / zoom));
        // The point now under the resting pointer, (140, 100) at zoom 1 and (120, 85) at zoom 2.
        // Releasing there adds no movement of its own.
        const QPointF under(100 + 40 / zoom, 70 + 30 / zoom);
        release(under);
        EXPECT_EQ(shape->bounds().topLeft(), QPointF(90 + 40 / zoom, 60 + 30 / zoom));
        UndoManager *undo = doc->undoManager();
        EXPECT_EQ(undo->undoCount(), 1) << "the scrolled steps belong to the drag";
        undo->undo();
        EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60));

        // Scrolling with no drag under way moves nothing.
        canvas->selectGraphic(shape);
        scroll.horizontalScrollBar()->setValue(0);
        EXPECT_EQ(shape->bounds().topLeft(), QPointF(80, 60));
        canvas->clearSelection();
        // The next zoom level expects an undo count of 1, so the selection changes made here must
        // not remain.
        undo->removeAllActions();
    }
}

}  // namespace
