// Editing a curve: points stored in units of the bounds, refits that keep every page position, the
// undo of each edit putting points and handles back exactly, handle drags, the point selection and
// the flips.
#include "CurvedLineTestSupport.h"

#include "NotificationCenter.h"
#include "RunLoop.h"

#include <cmath>
#include <functional>
#include <vector>

using linetest::corner;
using linetest::curveWith;
using linetest::Knot;
using linetest::knotsOf;
using linetest::pointNear;
using linetest::rectNear;
using linetest::sameKnots;
using linetest::setKnots;

namespace {

// How long a flip of a curve with selected points waits for the redraw that shows them deselected.
constexpr int DelayedFlipMilliseconds = 50;

// Three points of a smooth open curve: the first and last with their inner handles pulled out.
const QList<Knot> ThreeKnots = {
    {{100, 100}, {100, 100}, {130, 80}},
    {{200, 150}, {170, 150}, {230, 150}},
    {{300, 110}, {280, 90}, {300, 110}},
};

// The same with a corner in the middle: the handles of point 1 do not lie opposite each other.
const QList<Knot> CornerKnots = {ThreeKnots[0], {{200, 150}, {170, 150}, {230, 120}}, ThreeKnots[2]};

class CurvedLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
    }
};

// ---- Units of the bounds ----

TEST_F(CurvedLineTest, StoredPointsAreUnitsOfTheBounds)
{
    ASCurvedLine curve;
    curve.setBoundsNoOtherChanges(QRectF(100, 100, 200, 100));
    curve.setControlPoints({"{0.5, 0.25}"});
    curve.setModifierRects({"{{0.25, 0.5}, {1, 0}}"});
    EXPECT_TRUE(pointNear(curve.controlPointAtIndex(0, true), QPointF(200, 125)));
    EXPECT_TRUE(pointNear(curve.controlPointAtIndex(0, false), QPointF(0.5, 0.25)));
    EXPECT_TRUE(rectNear(curve.modifierRectAtIndex(0, true), QRectF(150, 150, 300, 100)));
    EXPECT_TRUE(rectNear(curve.modifierRectAtIndex(0, false), QRectF(0.25, 0.5, 1, 0)));

    // A plain change of the bounds moves and scales the curve with them.
    curve.setBounds(QRectF(100, 100, 400, 200));
    EXPECT_TRUE(pointNear(curve.controlPointAtIndex(0, true), QPointF(300, 150)));
    EXPECT_TRUE(rectNear(curve.modifierRectAtIndex(0, true), QRectF(200, 200, 500, 100)));
    EXPECT_EQ(curve.controlPoints().first(), QStringLiteral("{0.5, 0.25}"));
}

TEST_F(CurvedLineTest, IndexesOutsideThePointsAnswerZeroAndMissingHandlesLieOnTheirPoint)
{
    auto curve = curveWith(QRectF(0, 0, 100, 100), {corner({10, 20})});
    EXPECT_EQ(curve->controlPointAtIndex(1, true), QPointF());
    EXPECT_EQ(curve->controlPointAtIndex(-1, true), QPointF());
    EXPECT_EQ(curve->modifierRectAtIndex(3, true), QRectF());
    curve->setModifierRects({});
    EXPECT_TRUE(rectNear(curve->modifierRectAtIndex(0, true), QRectF(10, 20, 10, 20)));
}

// ---- Adding points and refitting ----

TEST_F(CurvedLineTest, AddingPointsRefitsTheBoundsAndKeepsPagePositions)
{
    ASCurvedLine curve;
    curve.addControlPointAndModifiersAtPoint(QPointF(50, 60));
    // One point: a box of 8 × 8 from the point.
    EXPECT_TRUE(rectNear(curve.bounds(), QRectF(50, 60, 8, 8)));
    EXPECT_EQ(curve.controlPoints(), QStringList{"{0, 0}"});
    EXPECT_EQ(curve.modifierRects(), QStringList{"{{0, 0}, {0, 0}}"});

    curve.addControlPointAndModifiersAtPoint(QPointF(100, 60));
    // The segment's box, raised to 8 high, the origin kept.
    EXPECT_TRUE(rectNear(curve.bounds(), QRectF(50, 60, 50, 8)));
    EXPECT_TRUE(pointNear(curve.controlPointAtIndex(0, true), QPointF(50, 60)));
    EXPECT_TRUE(pointNear(curve.controlPointAtIndex(1, true), QPointF(100, 60)));
    EXPECT_EQ(curve.controlPoints(), (QStringList{"{0, 0}", "{1, 0}"}));

    curve.addControlPointAndModifiersAtPoint(QPointF(75, 20));
    EXPECT_TRUE(rectNear(curve.bounds(), QRectF(50, 20, 50, 40)));
    EXPECT_TRUE(sameKnots(knotsOf(curve), {corner({50, 60}), corner({100, 60}), corner({75, 20})}));
}

TEST_F(CurvedLineTest, BoundsWithoutExtentStillTakeNewPoints)
{
    // Damaged data: bounds of no size would put every new point on their origin.
    ASCurvedLine curve;
    curve.setBoundsNoOtherChanges(QRectF(10, 10, 0, 0));
    curve.addControlPointAndModifiersAtPoint(QPointF(30, 40));
    EXPECT_TRUE(pointNear(curve.controlPointAtIndex(0, true), QPointF(30, 40)));
    curve.addControlPointAndModifiersAtPoint(QPointF(70, 40));
    EXPECT_TRUE(sameKnots(knotsOf(curve), {corner({30, 40}), corner({70, 40})}));
    for (const QString &s : curve.controlPoints() + curve.modifierRects())
        EXPECT_FALSE(s.contains("nan") || s.contains("inf")) << s.toStdString();
}

TEST_F(CurvedLineTest, EveryEditRefitsTheBoundsWithoutMovingOtherPoints)
{
    struct Case
    {
        const char *name;
        std::function<void(ASCurvedLine &)> edit;
        QList<Knot> expected;  // page positions after the edit
    };
    const Case cases[] = {
        {"move a point out of the box",
         [](ASCurvedLine &c) { c.moveControlPointAtIndex(1, QPointF(200, 400)); },
         {ThreeKnots[0], {{200, 400}, {170, 400}, {230, 400}}, ThreeKnots[2]}},
        {"nudge a point",
         [](ASCurvedLine &c) { c.moveControlPointAtIndex(2, -20.0, 5.0); },
         {ThreeKnots[0], ThreeKnots[1], {{280, 115}, {260, 95}, {280, 115}}}},
        {"pull a handle far out",
         [](ASCurvedLine &c) { c.moveModifier(1, 1, QPointF(260, 150), true); },
         {ThreeKnots[0], {{200, 150}, {140, 150}, {260, 150}}, ThreeKnots[2]}},
        {"remove the first point",
         [](ASCurvedLine &c) { c.removeControlPointAndModifiersAtIndex(0); },
         {ThreeKnots[1], ThreeKnots[2]}},
        {"insert a point",
         [](ASCurvedLine &c) {
             // In units of the bounds in force: the middle of the box.
             c.insertControlPoint(QPointF(0.5, 0.5), QRectF(0.5, 0.5, 0.5, 0.5), 1);
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = curveWith(QRectF(0, 0, 1000, 1000), ThreeKnots);
        curve->updateBounds();
        ASSERT_TRUE(sameKnots(knotsOf(*curve), ThreeKnots));
        const QRectF before = curve->bounds();
        c.edit(*curve);
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(sameKnots(knotsOf(*curve), c.expected));
        } else {
            // The inserted point sits where its units said, in the bounds before the edit.
            const QPointF middle = before.center();
            const QList<Knot> knots = knotsOf(*curve);
            ASSERT_EQ(knots.size(), 4);
            EXPECT_TRUE(pointNear(knots[1].point, middle));
            EXPECT_TRUE(sameKnots({knots[0], knots[2], knots[3]}, ThreeKnots));
        }
        EXPECT_TRUE(rectNear(curve->bounds(), curve->bezierPathBoundsWithModifierRects(false)));
    }
}

// ---- Undo of every edit ----

using CurvedLineOnPage = linetest::OnPageTest<ASCurvedLine>;

TEST_F(CurvedLineOnPage, UndoOfEachEditPutsPointsAndHandlesBack)
{
    struct Case
    {
        const char *name;
        std::function<void(ASCurvedLine &)> edit;
    };
    const Case cases[] = {
        {"insert at the front", [](ASCurvedLine &c) { c.insertControlPoint(QPointF(-0.5, 1.5), QRectF(-0.5, 1, 0, 2), 0); }},
        {"insert in the middle", [](ASCurvedLine &c) { c.insertControlPoint(QPointF(0.3, 0.2), QRectF(0.3, 0.2, 0.3, 0.2), 2); }},
        {"add at the end", [](ASCurvedLine &c) { c.addControlPointAndModifiersAtPoint(QPointF(420, 33)); }},
        {"remove the first point", [](ASCurvedLine &c) { c.removeControlPointAndModifiersAtIndex(0); }},
        {"remove the middle point", [](ASCurvedLine &c) { c.removeControlPointAndModifiersAtIndex(1); }},
        // The last point makes the right edge: the bounds shrink, and the undo must be told in their units.
        {"remove the last point", [](ASCurvedLine &c) { c.removeControlPointAndModifiersAtIndex(2); }},
        {"move a point", [](ASCurvedLine &c) { c.moveControlPointAtIndex(1, QPointF(190.25, 400.5)); }},
        {"nudge a point", [](ASCurvedLine &c) { c.moveControlPointAtIndex(0, -7.0, 3.0); }},
        {"drag an out-handle, same distance", [](ASCurvedLine &c) { c.moveModifier(1, 1, QPointF(250, 200), true); }},
        {"drag an in-handle, own distance", [](ASCurvedLine &c) { c.moveModifier(0, 2, QPointF(350, 20), false); }},
        // The corner's in-handle is put opposite the dragged out-handle; the undo must put it back
        // where it was, not opposite the out-handle's old place.
        {"drag a handle of the corner", [](ASCurvedLine &c) { c.moveModifier(1, 1, QPointF(260, 200), false); }},
        {"drag a handle onto the corner", [](ASCurvedLine &c) { c.moveModifier(0, 1, QPointF(200, 150), true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setKnots(*graphic, QRectF(0, 0, 1000, 1000), CornerKnots);
        graphic->updateBounds();
        undo->removeAllActions();
        const QList<Knot> before = knotsOf(*graphic);
        const QRectF boundsBefore = graphic->bounds();

        c.edit(*graphic);
        const QList<Knot> after = knotsOf(*graphic);
        const QRectF boundsAfter = graphic->bounds();
        // The refit is part of the edit: one step.
        EXPECT_EQ(undo->undoCount(), 1);

        undo->undo();
        EXPECT_TRUE(sameKnots(knotsOf(*graphic), before));
        EXPECT_TRUE(rectNear(graphic->bounds(), boundsBefore));
        undo->redo();
        EXPECT_TRUE(sameKnots(knotsOf(*graphic), after));
        EXPECT_TRUE(rectNear(graphic->bounds(), boundsAfter));
        undo->undo();
        EXPECT_TRUE(sameKnots(knotsOf(*graphic), before));
    }
}

TEST_F(CurvedLineOnPage, UndoOfSeveralRemovalsFromTheHighestIndexDown)
{
    // The canvas deletes the selection from the highest index down as one step.
    setKnots(*graphic, QRectF(0, 0, 1000, 1000), ThreeKnots);
    graphic->updateBounds();
    undo->removeAllActions();
    const QList<Knot> before = knotsOf(*graphic);
    undo->beginUndoGrouping();
    graphic->removeControlPointAndModifiersAtIndex(2);
    graphic->removeControlPointAndModifiersAtIndex(0);
    undo->endUndoGrouping();
    EXPECT_TRUE(sameKnots(knotsOf(*graphic), {ThreeKnots[1]}));
    undo->undo();
    EXPECT_TRUE(sameKnots(knotsOf(*graphic), before));
}

TEST_F(CurvedLineOnPage, AResizeBetweenEditsIsUndoneWithTheCurve)
{
    setKnots(*graphic, QRectF(0, 0, 1000, 1000), ThreeKnots);
    graphic->updateBounds();
    undo->removeAllActions();
    const QList<Knot> before = knotsOf(*graphic);
    const QRectF b = graphic->bounds();
    graphic->setBounds(QRectF(b.x(), b.y(), b.width() * 2, b.height()));  // stretches the curve
    graphic->moveControlPointAtIndex(1, QPointF(500, 500));
    undo->undo();
    undo->undo();
    EXPECT_TRUE(sameKnots(knotsOf(*graphic), before));
}

// ---- Handle drags ----

TEST_F(CurvedLineTest, DraggingAHandlePlacesTheOtherOppositeIt)
{
    // The point (100, 100) with its in-handle 20 to the left and its out-handle 20 to the right.
    struct Case
    {
        const char *name;
        qint64 modifier;
        QPointF to;
        bool keepSameDistance;
        QPointF in;
        QPointF out;
    };
    const double s = 20.0 / 50.0;  // the other handle's 20 points along the 50-point direction
    const Case cases[] = {
        {"out right, same distance", 1, {130, 100}, true, {70, 100}, {130, 100}},
        {"out right, own distance", 1, {130, 100}, false, {80, 100}, {130, 100}},
        {"out up and right, same distance", 1, {130, 60}, true, {70, 140}, {130, 60}},
        {"out up and right, own distance", 1, {130, 60}, false, {100 - 30 * s, 100 + 40 * s}, {130, 60}},
        {"out down and left, same distance", 1, {70, 140}, true, {130, 60}, {70, 140}},
        {"in left, own distance", 0, {40, 100}, false, {40, 100}, {120, 100}},
        {"in straight up, same distance", 0, {100, 70}, true, {100, 70}, {100, 130}},
        {"in straight down, own distance", 0, {100, 150}, false, {100, 150}, {100, 80}},
        // Onto the point: no direction, so the other handle stays where it was.
        {"out onto the point", 1, {100, 100}, true, {80, 100}, {100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = curveWith(QRectF(0, 0, 200, 200), {{{100, 100}, {80, 100}, {120, 100}}, corner({190, 190})});
        curve->moveModifier(c.modifier, 0, c.to, c.keepSameDistance);
        const QList<Knot> knots = knotsOf(*curve);
        EXPECT_TRUE(pointNear(knots[0].point, QPointF(100, 100)));
        EXPECT_TRUE(pointNear(knots[0].in, c.in, 1e-9));
        EXPECT_TRUE(pointNear(knots[0].out, c.out, 1e-9));
    }
}

TEST_F(CurvedLineTest, HandlesOnTheirPointStayOnItWhenThePointMoves)
{
    // Which handle turns an end decoration depends on whether a handle lies exactly on its point.
    auto curve = curveWith(QRectF(0, 0, 1, 1), {corner({0.1, 0.7}), corner({0.3, 0.9})});
    curve->updateBounds();
    curve->moveControlPointAtIndex(0, QPointF(0.3, 0.1));
    curve->moveControlPointAtIndex(0, 0.7, 0.2);
    for (const Knot &k : knotsOf(*curve)) {
        EXPECT_EQ(k.in, k.point);
        EXPECT_EQ(k.out, k.point);
    }
}

// ---- Bad indexes and closing ----

TEST_F(CurvedLineOnPage, EditsAtIndexesOutsideThePointsChangeNothing)
{
    setKnots(*graphic, QRectF(0, 0, 1000, 1000), ThreeKnots);
    graphic->updateBounds();
    undo->removeAllActions();
    const QStringList points = graphic->controlPoints();
    const QRectF bounds = graphic->bounds();
    int changes = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphic::DidChangeNotification, static_cast<const ASGraphic *>(graphic.get()),
        [&changes](const Notification &) { ++changes; });

    // Removal past the end is ignored quietly; the other edits beep.
    graphic->removeControlPointAndModifiersAtIndex(3);
    graphic->removeControlPointAndModifiersAtIndex(-1);
    EXPECT_EQ(BeepTesting::beepCount(), 0);
    graphic->insertControlPoint(QPointF(0.5, 0.5), QRectF(0.5, 0.5, 0.5, 0.5), 4);
    graphic->insertControlPoint(QPointF(0.5, 0.5), QRectF(0.5, 0.5, 0.5, 0.5), -1);
    graphic->moveControlPointAtIndex(3, QPointF(1, 1));
    graphic->moveControlPointAtIndex(-2, 1.0, 1.0);
    graphic->moveModifier(0, 7, QPointF(1, 1), true);
    EXPECT_EQ(BeepTesting::beepCount(), 5);

    EXPECT_EQ(graphic->controlPoints(), points);
    EXPECT_EQ(graphic->bounds(), bounds);
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_EQ(changes, 0);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(CurvedLineOnPage, ClosingRecordsUndoEveryTimeAndPostsNothing)
{
    int changes = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASGraphic::DidChangeNotification, static_cast<const ASGraphic *>(graphic.get()),
        [&changes](const Notification &) { ++changes; });
    graphic->setClosedPath(true);
    graphic->setClosedPath(true);
    EXPECT_TRUE(graphic->closedPath());
    EXPECT_EQ(undo->undoCount(), 2);
    EXPECT_EQ(changes, 0);
    undo->undo();
    undo->undo();
    EXPECT_FALSE(graphic->closedPath());
    NotificationCenter::defaultCenter().removeObserver(token);
}

// ---- Selection ----

TEST_F(CurvedLineTest, SelectionStaysAscendingWithoutDuplicates)
{
    struct Step
    {
        qint64 index;
        bool clear;
    };
    struct Case
    {
        const char *name;
        QList<qint64> start;
        QList<Step> steps;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {"insert between", {1, 5}, {{3, false}}, {1, 3, 5}},
        {"insert in front and behind", {1, 5}, {{0, false}, {9, false}}, {0, 1, 5, 9}},
        {"the same index twice", {1, 5}, {{5, false}, {1, false}, {5, false}}, {1, 5}},
        {"clear and select one", {1, 5}, {{4, true}}, {4}},
        {"deselect all", {1, 5}, {{-1, true}}, {}},
        {"a negative index alone changes nothing", {1, 5}, {{-1, false}}, {1, 5}},
        {"descending additions", {}, {{7, false}, {3, false}, {3, false}, {0, false}}, {0, 3, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASCurvedLine curve;
        for (const qint64 i : c.start)
            curve.selectControlPointAtIndex(i, false);
        for (const Step &s : c.steps)
            curve.selectControlPointAtIndex(s.index, s.clear);
        // As vectors: Qt's list comparison hands a null pointer to memcmp for empty lists.
        const QList<qint64> &selected = curve.selectedControlPoints();
        EXPECT_EQ(std::vector<qint64>(selected.begin(), selected.end()),
                  std::vector<qint64>(c.expected.begin(), c.expected.end()));
        for (const qint64 i : c.expected)
            EXPECT_TRUE(curve.isControlPointSelected(i));
    }
}

TEST_F(CurvedLineTest, APointSelectedTwiceIsDeletedAndNudgedOnce)
{
    // The canvas selects a point on the press and again as the drag starts. Deleting the selection
    // from the highest index down, and nudging each selected point, must act on each point once.
    const QList<Knot> five = {corner({0, 0}), corner({10, 5}), corner({20, 0}), corner({30, 5}), corner({40, 0})};
    auto curve = curveWith(QRectF(0, 0, 40, 8), five);
    curve->selectControlPointAtIndex(3, true);
    curve->selectControlPointAtIndex(1, false);
    curve->selectControlPointAtIndex(3, false);
    ASSERT_EQ(curve->selectedControlPoints(), (QList<qint64>{1, 3}));

    for (qsizetype k = curve->selectedControlPoints().size() - 1; k >= 0; --k)
        curve->moveControlPointAtIndex(curve->selectedControlPoints()[k], 0.0, 2.0);
    EXPECT_TRUE(sameKnots(knotsOf(*curve), {five[0], corner({10, 7}), five[2], corner({30, 7}), five[4]}));

    const QList<qint64> selection = curve->selectedControlPoints();
    for (qsizetype k = selection.size() - 1; k >= 0; --k)
        curve->removeControlPointAndModifiersAtIndex(selection[k]);
    EXPECT_TRUE(sameKnots(knotsOf(*curve), {five[0], five[2], five[4]}));
}

// ---- Flips ----

TEST_F(CurvedLineTest, FlipsMirrorThePointsInsideTheBounds)
{
    const QRectF b(100, 100, 200, 60);
    const auto mirrorH = [&](const QPointF &p) { return QPointF(b.left() + b.right() - p.x(), p.y()); };
    const auto mirrorV = [&](const QPointF &p) { return QPointF(p.x(), b.top() + b.bottom() - p.y()); };
    const QList<Knot> knots = {{{100, 160}, {100, 160}, {150, 100}}, {{300, 130}, {260, 110}, {300, 130}}};

    auto h = curveWith(b, knots);
    h->flipHorizontally();
    auto v = curveWith(b, knots);
    v->flipVertically();
    QList<Knot> expectedH, expectedV;
    for (const Knot &k : knots) {
        expectedH.append({mirrorH(k.point), mirrorH(k.in), mirrorH(k.out)});
        expectedV.append({mirrorV(k.point), mirrorV(k.in), mirrorV(k.out)});
    }
    EXPECT_TRUE(sameKnots(knotsOf(*h), expectedH));
    EXPECT_TRUE(sameKnots(knotsOf(*v), expectedV));
    EXPECT_FALSE(h->flippedHorizontally());
    EXPECT_FALSE(v->flippedVertically());
    EXPECT_EQ(h->bounds(), b);
}

TEST_F(CurvedLineTest, AFlipWithSelectedPointsWaitsForTheRedraw)
{
    RunLoop::ManualClock clock;
    auto curve = curveWith(QRectF(0, 0, 100, 100), {corner({0, 0}), corner({100, 50})});
    const QList<Knot> before = knotsOf(*curve);
    curve->selectControlPointAtIndex(1, true);
    curve->flipHorizontally();
    EXPECT_TRUE(curve->selectedControlPoints().isEmpty());
    EXPECT_TRUE(sameKnots(knotsOf(*curve), before));
    clock.advance(DelayedFlipMilliseconds - 1);
    EXPECT_TRUE(sameKnots(knotsOf(*curve), before));
    clock.advance(1);
    EXPECT_TRUE(sameKnots(knotsOf(*curve), {corner({100, 0}), corner({0, 50})}));
}

TEST_F(CurvedLineTest, ACurveGoneBeforeItsDelayedFlipIsLeftAlone)
{
    RunLoop::ManualClock clock;
    {
        auto curve = curveWith(QRectF(0, 0, 100, 100), {corner({0, 0}), corner({100, 50})});
        curve->selectControlPointAtIndex(0, true);
        curve->flipVertically();
    }
    clock.advance(DelayedFlipMilliseconds);  // must not touch the destroyed curve
    SUCCEED();
}

TEST_F(CurvedLineOnPage, FlipsRecordNoUndo)
{
    setKnots(*graphic, QRectF(0, 0, 100, 100), {corner({0, 0}), corner({100, 50})});
    graphic->flipHorizontally();
    graphic->flipVertically();
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_TRUE(sameKnots(knotsOf(*graphic), {corner({100, 100}), corner({0, 50})}));
}

// ---- Copies ----

TEST_F(CurvedLineTest, CopyTakesPointsHandlesAndClosingButNotTheSelection)
{
    auto curve = curveWith(QRectF(10, 10, 300, 100), ThreeKnots, true);
    curve->setArrow1Type(1);
    curve->selectControlPointAtIndex(1, true);
    const auto copy = std::dynamic_pointer_cast<ASCurvedLine>(curve->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->controlPoints(), curve->controlPoints());
    EXPECT_EQ(copy->modifierRects(), curve->modifierRects());
    EXPECT_TRUE(copy->closedPath());
    EXPECT_EQ(copy->arrow1Type(), 1);
    EXPECT_TRUE(copy->selectedControlPoints().isEmpty());
    EXPECT_TRUE(copy->includeModifierRectsInBounds());

    // Editing the copy leaves the original as it was.
    copy->moveControlPointAtIndex(0, QPointF(5, 5));
    EXPECT_TRUE(sameKnots(knotsOf(*curve), knotsOf(*curveWith(QRectF(10, 10, 300, 100), ThreeKnots))));
}

}  // namespace
