#include "CanvasMouse.h"

#include "ASRoundedRect.h"
#include "ASTextArea.h"
#include "NotificationCenter.h"

#include <cmath>

namespace {

const QColor Blue(40, 60, 200);
const QColor Red(200, 40, 40);

class KnobTrackingTest : public CanvasMouseFixture
{
protected:
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        shape = addRectangle(QRectF(60, 50, 100, 50), Blue);
    }

    // Selects without leaving an undo step, so a test counts only the drag's.
    void selectQuietly(const GraphicPtr &g)
    {
        canvas->selectGraphic(g);
        doc->undoManager()->removeAllActions();
    }

    void dragKnob(const QPointF &from, const QList<QPointF> &path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(from, modifiers);
        for (const QPointF &p : path)
            drag(p, modifiers);
        release(path.isEmpty() ? from : path.last(), modifiers);
    }

    std::shared_ptr<ASRectangle> shape;
};

struct ResizeCase {
    const char *name;
    Qt::KeyboardModifiers modifiers;
    QRectF expected;
};

class KnobResizeTest : public KnobTrackingTest, public ::testing::WithParamInterface<ResizeCase>
{
};

// Knob 8 of a 100 x 50 rectangle dragged 50 right and 30 down.
TEST_P(KnobResizeTest, TheLowerRightKnobResizesAsOneResizeStep)
{
    const ResizeCase &c = GetParam();
    selectQuietly(shape);
    ASSERT_EQ(shape->knobUnderPoint(QPointF(160, 100)), 8);
    dragKnob(QPointF(160, 100), {QPointF(180, 110), QPointF(210, 130)}, c.modifiers);
    EXPECT_EQ(shape->bounds(), c.expected);
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Resize"));
    EXPECT_FALSE(canvas->isTrackingKnob());
    undo->undo();
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50));
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const ResizeCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnobResizeTest,
    ::testing::Values(ResizeCase{"Plain", Qt::NoModifier, QRectF(60, 50, 150, 80)},
                      ResizeCase{"ShiftKeepsProportions", Qt::ShiftModifier, QRectF(60, 50, 150, 75)},
                      // Twice the movement, about the centre.
                      ResizeCase{"OptionResizesAboutTheCentre", Qt::AltModifier, QRectF(10, 20, 200, 110)}));

TEST_F(KnobTrackingTest, ARightKnobDraggedPastTheLeftEdgeFlipsAndGoesOnAsTheLeftKnob)
{
    selectQuietly(shape);
    press(QPointF(160, 75));
    drag(QPointF(30, 75));
    EXPECT_EQ(shape->bounds(), QRectF(30, 50, 30, 50));
    EXPECT_TRUE(shape->flippedHorizontally());
    // Measured now from the mirrored starting bounds: the fixed edge stays at x = 60.
    drag(QPointF(20, 75));
    release(QPointF(20, 75));
    EXPECT_EQ(shape->bounds(), QRectF(20, 50, 40, 50));
    EXPECT_TRUE(shape->flippedHorizontally());
    doc->undoManager()->undo();
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50));
    EXPECT_FALSE(shape->flippedHorizontally());
}

TEST_F(KnobTrackingTest, ReleasingOptionMeasuresTheNextStepFromTheStartingBounds)
{
    selectQuietly(shape);
    press(QPointF(160, 100), Qt::AltModifier);
    drag(QPointF(170, 110), Qt::AltModifier);
    EXPECT_EQ(shape->bounds(), QRectF(50, 40, 120, 70));
    // Without Option the opposite corner of the starting bounds is the anchor again.
    drag(QPointF(170, 110));
    release(QPointF(170, 110));
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 110, 60));
}

TEST_F(KnobTrackingTest, ATextBoxStopsAtItsMinimumSize)
{
    auto box = std::make_shared<ASTextArea>();
    box->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    box->setBounds(QRectF(200, 150, 60, 40));
    doc->insertGraphic(box, 0, 1, 0);
    selectQuietly(box);
    ASSERT_EQ(box->knobUnderPoint(QPointF(260, 170)), 5);
    dragKnob(QPointF(260, 170), {QPointF(150, 170)});
    EXPECT_EQ(box->bounds().width(), box->minSize().width());
    EXPECT_EQ(box->bounds().x(), 200.0);
    EXPECT_FALSE(box->flippedHorizontally());
}

TEST_F(KnobTrackingTest, APressAfterALostReleaseEndsTheKnobDragWhereItWas)
{
    selectQuietly(shape);
    press(QPointF(160, 100));
    drag(QPointF(180, 110));
    ASSERT_TRUE(shape->manipulatingBounds());
    press(QPointF(300, 250));  // the release never came
    EXPECT_FALSE(shape->manipulatingBounds());
    EXPECT_FALSE(canvas->isTrackingKnob());
    release(QPointF(300, 250));
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 120, 60));
    UndoManager *undo = doc->undoManager();
    ASSERT_GE(undo->undoCount(), 1);
    while (undo->canUndo())
        undo->undo();
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50)) << "the drag was recorded for undo";
}

TEST_F(KnobTrackingTest, ALockedGraphicsKnobsDoNothing)
{
    shape->setLocked(true);
    selectQuietly(shape);
    dragKnob(QPointF(160, 100), {QPointF(210, 130)});
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50));
}

TEST_F(KnobTrackingTest, AResizedRotatedGraphicKeepsItsOppositeCornerOnTheScreen)
{
    shape->setRotation(90.0);
    doc->undoManager()->removeAllActions();
    selectQuietly(shape);
    const QPointF anchor = shape->rotatedPoint(shape->bounds().topLeft(), false);
    const QPointF knob8 = shape->knobPoint(8);
    ASSERT_EQ(shape->knobUnderPoint(knob8), 8);
    dragKnob(knob8, {knob8 + QPointF(-20, 30)});
    const QPointF after = shape->rotatedPoint(shape->bounds().topLeft(), false);
    EXPECT_NEAR(after.x(), anchor.x(), 1e-6);
    EXPECT_NEAR(after.y(), anchor.y(), 1e-6);
    // Turned a quarter, 30 down on the screen is 30 more width and 20 left is 20 more height.
    EXPECT_NEAR(shape->bounds().width(), 130.0, 1e-6);
    EXPECT_NEAR(shape->bounds().height(), 70.0, 1e-6);
}

TEST_F(KnobTrackingTest, SeveralSelectedGraphicsResizeAsOneGroupAndAreUngroupedAfterwards)
{
    auto second = addRectangle(QRectF(160, 100, 50, 50), Red);
    selectQuietly(shape);
    selectQuietly(second);
    // The pair spans (60, 50) to (210, 150); the lower-right knob of the second doubles it.
    ASSERT_EQ(second->knobUnderPoint(QPointF(210, 150)), 8);
    dragKnob(QPointF(210, 150), {QPointF(360, 250)});
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 200, 100));
    EXPECT_EQ(second->bounds(), QRectF(260, 150, 100, 100));
    EXPECT_FALSE(shape->isGrouped());
    EXPECT_FALSE(second->isGrouped());
    EXPECT_EQ(second->groupedChildrenCount(), 0);
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Resize"));
    undo->undo();
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50));
    EXPECT_EQ(second->bounds(), QRectF(160, 100, 50, 50));
    EXPECT_FALSE(second->isGrouped());
}

// A group of the shape and a second rectangle, made the way the layer keeps groups: the parent first,
// its children after it.
class KnobGroupTest : public KnobTrackingTest
{
protected:
    void SetUp() override
    {
        KnobTrackingTest::SetUp();
        child = addRectangle(QRectF(60, 120, 100, 30), Red);
        // addRectangle puts each new one in front: child at 0, shape at 1.
        const QRectF frame(60, 50, 100, 100);
        child->setIsGrouped(true);
        shape->setIsGrouped(true);
        child->setGroupBounds(frame);
        shape->setGroupBounds(frame);
        child->setGroupedChildrenCount(1);
        doc->undoManager()->removeAllActions();
    }
    std::shared_ptr<ASRectangle> child;
};

TEST_F(KnobGroupTest, AGroupScalesItsMembersAndNeverFlips)
{
    selectQuietly(child);
    ASSERT_TRUE(canvas->graphicIsSelected(shape.get()));
    ASSERT_EQ(child->knobUnderPoint(QPointF(160, 100)), 5) << "the knobs stand on the group frame";
    dragKnob(QPointF(160, 100), {QPointF(260, 100)});
    EXPECT_EQ(child->groupBounds(), QRectF(60, 50, 200, 100));
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 200, 50));
    EXPECT_EQ(child->bounds(), QRectF(60, 120, 200, 30));
    // Far past the left edge the group stops at its 0.1 minimum instead of flipping.
    dragKnob(QPointF(260, 100), {QPointF(0, 100)});
    EXPECT_NEAR(child->groupBounds().width(), 0.1, 1e-9);
    EXPECT_FALSE(shape->flippedHorizontally());
    EXPECT_FALSE(child->flippedHorizontally());
}

TEST_F(KnobGroupTest, TurningAGroupMovesTheMembersAboutTheGroupCentre)
{
    canvas->setRotation(90.0, child.get());
    // The group centre is (110, 100): the shape's centre (110, 75) goes to (135, 100).
    EXPECT_EQ(shape->bounds().center(), QPointF(135, 100));
    EXPECT_EQ(child->bounds().center(), QPointF(75, 100));
    EXPECT_EQ(shape->bounds().size(), QSizeF(100, 50));
    EXPECT_EQ(shape->groupRotation(), 90.0);
    EXPECT_EQ(child->groupRotation(), 90.0);
    EXPECT_EQ(shape->rotation(), 0.0);
}

// The drag's group is marked where the graphics stand: nothing is gathered on the layer for it.
TEST_F(KnobTrackingTest, TheDragsTemporaryGroupLeavesTheLayerOrderAsItWas)
{
    const auto between = addRectangle(QRectF(100, 60, 20, 20), Red);
    const auto front = addRectangle(QRectF(160, 100, 50, 50), Red);
    const GraphicList before{front, between, shape};
    ASSERT_EQ(doc->graphicsOnPage(0).at(1), before);
    selectQuietly(shape);
    selectQuietly(front);
    dragKnob(QPointF(210, 150), {QPointF(360, 250)});
    EXPECT_EQ(doc->graphicsOnPage(0).at(1), before);
    EXPECT_EQ(front->bounds(), QRectF(260, 150, 100, 100));
    EXPECT_EQ(between->bounds(), QRectF(100, 60, 20, 20));
    EXPECT_FALSE(front->isGrouped());
    EXPECT_EQ(front->groupedChildrenCount(), 0);
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Resize"));
    undo->undo();
    EXPECT_EQ(doc->graphicsOnPage(0).at(1), before);
    EXPECT_EQ(front->bounds(), QRectF(160, 100, 50, 50));
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50));
}

// With a group and a loose graphic selected, a knob resizes what it belongs to: the whole group, or
// the loose graphic alone.
TEST_F(KnobGroupTest, WithAGroupAndALooseGraphicSelectedAKnobResizesOnlyWhatItBelongsTo)
{
    const auto loose = addRectangle(QRectF(200, 160, 40, 20), Blue);
    selectQuietly(child);
    selectQuietly(loose);
    dragKnob(QPointF(160, 100), {QPointF(260, 100)});
    EXPECT_EQ(child->groupBounds(), QRectF(60, 50, 200, 100));
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 200, 50));
    EXPECT_EQ(loose->bounds(), QRectF(200, 160, 40, 20));
    ASSERT_EQ(loose->knobUnderPoint(QPointF(240, 180)), 8);
    dragKnob(QPointF(240, 180), {QPointF(250, 190)});
    EXPECT_EQ(loose->bounds(), QRectF(200, 160, 50, 30));
    EXPECT_EQ(child->groupBounds(), QRectF(60, 50, 200, 100));
    EXPECT_EQ(child->groupedChildrenCount(), 1);
    EXPECT_TRUE(shape->isGrouped());
}

struct AngleCase {
    const char *name;
    double angle;  // the pointer's turn from where the drag began
    bool shift;
    double stored;
};

class RotationStepTest : public KnobTrackingTest, public ::testing::WithParamInterface<AngleCase>
{
};

TEST_P(RotationStepTest, ShiftSnapsToEighthsAndTheAngleIsStoredInWholeDegrees)
{
    const AngleCase &c = GetParam();
    // The pointer straight right of the centre is at 90 degrees; an initial angle of 90 - turn makes
    // the step turn the graphic by exactly that much.
    const QPointF right = shape->bounds().center() + QPointF(40, 0);
    canvas->rotateGraphic(shape.get(), 3, right, 90.0 - c.angle, c.shift);
    EXPECT_EQ(shape->rotation(), c.stored);
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const AngleCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, RotationStepTest,
                         ::testing::Values(AngleCase{"ThirtyToFortyFive", 30.0, true, 45.0},
                                           AngleCase{"TwentyToZero", 20.0, true, 0.0},
                                           AngleCase{"ThreeFiftyToZero", 350.0, true, 0.0},
                                           AngleCase{"HalfwayKeepsItsOwn", 22.5, true, 22.0},
                                           AngleCase{"FreeIsTruncated", 44.7, false, 44.0}));

TEST_F(KnobTrackingTest, CommandDraggingAKnobRotatesWithThePointerAsOneResizeStep)
{
    selectQuietly(shape);
    const QPointF c = shape->bounds().center();  // (110, 75)
    press(QPointF(160, 75), Qt::ControlModifier);
    drag(QPointF(160, 75), Qt::ControlModifier);
    EXPECT_EQ(shape->rotation(), 0.0) << "the first step only records where the pointer is";
    drag(c + QPointF(0, 40), Qt::ControlModifier);
    EXPECT_EQ(shape->rotation(), 90.0) << "clockwise on the flipped canvas";
    // Staying put keeps the angle: the pointer is measured in the graphic's own turned frame.
    drag(c + QPointF(0, 40), Qt::ControlModifier);
    EXPECT_EQ(shape->rotation(), 90.0);
    release(c + QPointF(0, 40), Qt::ControlModifier);
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50)) << "rotating does not resize";
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Resize"));
    undo->undo();
    EXPECT_EQ(shape->rotation(), 0.0);
}

TEST_F(KnobTrackingTest, AModifierKnobDragIsOneModifyShapeStep)
{
    auto rounded = std::make_shared<ASRoundedRect>();
    rounded->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    rounded->setBounds(QRectF(200, 150, 100, 100));
    doc->insertGraphic(rounded, 0, 1, 0);
    selectQuietly(rounded);
    const QPointF knob = rounded->knobPoint(9);
    ASSERT_EQ(rounded->knobUnderPoint(knob), 9);
    const double before = rounded->modifier1();
    int dragged = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphicView::DraggingGraphicNotification, nullptr, [&dragged](const Notification &) { ++dragged; });
    dragKnob(knob, {knob + QPointF(0, 10), knob + QPointF(0, 20)});
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_NE(rounded->modifier1(), before);
    EXPECT_EQ(rounded->bounds(), QRectF(200, 150, 100, 100));
    EXPECT_EQ(dragged, 3) << "each step and the release report the dragged graphic";
    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Modify Shape"));
    undo->undo();
    EXPECT_EQ(rounded->modifier1(), before);
}

// An effect-location knob: the rectangle (60, 50, 100, 50) carries one effect whose location0 the knob
// shows; locations are fractions of the bounds, y up.
struct EffectKnobCase {
    const char *name;
    qint64 effectKind;
    qint64 knobType;
    QPointF location;  // location0 before the drag
    QPointF dragTo;
    Qt::KeyboardModifiers modifiers;
    QPointF knobAfter;  // where the knob shows after the drag
    const char *undoName;
};

class EffectKnobTest : public KnobTrackingTest, public ::testing::WithParamInterface<EffectKnobCase>
{
};

TEST_P(EffectKnobTest, DraggingTheKnobMovesTheEffectLocationAsOneStep)
{
    const EffectKnobCase &c = GetParam();
    const QPointF corner[4] = {c.location, QPointF(1, 1), QPointF(0, 0), QPointF(1, 0)};
    shape->addEffect(c.effectKind, 50, 50, 0, 0, 0, 0, corner[0], corner[1], corner[2], corner[3], QColor(), false);
    shape->setEffectLocationKnobType(c.knobType, 0);
    selectQuietly(shape);
    const QPointF knob = shape->effectLocationKnobPointForIndex(0);
    ASSERT_EQ(shape->knobUnderPoint(knob), 12);

    dragKnob(knob, {knob + (c.dragTo - knob) / 2.0, c.dragTo}, c.modifiers);
    const QPointF after = shape->effectLocationKnobPointForIndex(0);
    EXPECT_NEAR(after.x(), c.knobAfter.x(), 1e-6);
    EXPECT_NEAR(after.y(), c.knobAfter.y(), 1e-6);
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 100, 50)) << "the shape itself stays put";
    EXPECT_FALSE(canvas->isTrackingKnob());

    UndoManager *undo = doc->undoManager();
    EXPECT_EQ(undo->undoCount(), 1);
    EXPECT_EQ(undo->undoActionName(), QString::fromLatin1(c.undoName));
    undo->undo();
    const QPointF restored = shape->effectLocationKnobPointForIndex(0);
    EXPECT_NEAR(restored.x(), knob.x(), 1e-6);
    EXPECT_NEAR(restored.y(), knob.y(), 1e-6);
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const EffectKnobCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EffectKnobTest,
    ::testing::Values(
        // A twirl centred on the shape, dragged 20 right and 10 down.
        EffectKnobCase{"Plain", 16, 1, {0.5, 0.5}, {130, 85}, Qt::NoModifier, {130, 85}, "Effect Location"},
        // Shift keeps the knob on the axis the drag mostly follows, through where it was at the press.
        EffectKnobCase{"ShiftKeepsToOneAxis", 16, 1, {0.5, 0.5}, {130, 80}, Qt::ShiftModifier, {130, 75},
                       "Effect Location"},
        // The knob cannot leave the shape.
        EffectKnobCase{"PinnedToTheBounds", 16, 1, {0.5, 0.5}, {200, 20}, Qt::NoModifier, {160, 50},
                       "Effect Location"},
        // A perspective corner, inset from the top left.
        EffectKnobCase{"PerspectiveCorner", 32, 2, {0.2, 0.8}, {90, 70}, Qt::NoModifier, {90, 70},
                       "Perspective Change"}));

}  // namespace
