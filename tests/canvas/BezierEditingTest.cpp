/*
 * Drives curves on a canvas with mouse and key events and checks what becomes of their control
 * points, handles, selection and undo steps. A test puts a curve on page 0, either as a finished
 * one or as the one the bezier tool is drawing, and the undo history is emptied so that later
 * counts hold what the gestures record. It then sends presses, drags, releases, double-clicks or
 * Esc and reads the result back from the curve, the canvas, the host's bezier flag and the undo
 * manager. Tables of cases cover the drag threshold, the Shift axis lock and the place of the
 * status panel, and the last test follows that panel through two drawings.
 */
#include "CanvasMouse.h"

#include "ASBezierStatusWindow.h"
#include "ASCurvedLine.h"
#include "ASTextArea.h"
#include "NotificationCenter.h"

#include <QKeyEvent>

namespace {

class BezierEditingTest : public CanvasMouseFixture
{
protected:
    // Puts a curve on layer 1 of page 0, in front. The tests that edit a finished curve keep the
    // default selection; drawing passes false, because there the curve must stay unselected.
    std::shared_ptr<ASCurvedLine> addCurve(const QList<QPointF> &points, bool select = true)
    {
        auto curve = std::make_shared<ASCurvedLine>();
        curve->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        curve->setBounds(QRectF(60, 60, 150, 100));
        for (const QPointF &p : points)
            curve->addControlPointAndModifiersAtPoint(p);
        doc->insertGraphic(curve, 0, 1, 0);
        if (select)
            canvas->selectGraphic(curve);
        // Has to come last: a step recorded by the setup above would otherwise be counted by the
        // undoCount checks in the tests.
        doc->undoManager()->removeAllActions();
        return curve;
    }

    // Drawing a curve with the bezier tool, as inserting one from the shapes starts it.
    std::shared_ptr<ASCurvedLine> startDrawing(const QList<QPointF> &points)
    {
        // Drawing takes two pieces of state, the host's bezier flag and the canvas's pointer to
        // the curve. The tests check that both are cleared when drawing ends.
        auto curve = addCurve(points, false);
        host.bezier = true;
        canvas->setEditingBezierGraphic(curve.get());
        return curve;
    }

    // modifierRectAtIndex packs two points into one rectangle: topLeft is the first handle, and
    // width and height are the x and y of the second, not a size. A handle that has not been
    // pulled out has the coordinates of its control point.
    static QPointF secondHandle(const ASCurvedLine &c, qint64 i)
    {
        const QRectF r = c.modifierRectAtIndex(i, true);
        return QPointF(r.width(), r.height());
    }
};

TEST_F(BezierEditingTest, EachClickOfTheToolAddsAPointSelectedAloneAsAnAddPointStep)
{
    auto curve = startDrawing({});
    const QList<QPointF> clicks{{80, 70}, {150, 90}, {120, 160}};
    // The new point's index equals i: after the click with i = 2 the curve holds three points and
    // the selection is {2}, so the point added before it is no longer selected.
    for (qsizetype i = 0; i < clicks.size(); ++i) {
        click(clicks.at(i));
        ASSERT_EQ(curve->numControlPoints(), i + 1);
        EXPECT_EQ(curve->controlPointAtIndex(i, true), clicks.at(i));
        EXPECT_EQ(curve->selectedControlPoints(), QList<qint64>{i});
        EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Add Point"));
    }
    EXPECT_EQ(doc->undoManager()->undoCount(), 3);
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty()) << "drawing selects points, not the curve";
}

TEST_F(BezierEditingTest, ADragOfTheToolPullsOutTheSecondHandleAndAShortOneDoesNot)
{
    auto curve = startDrawing({{80, 70}});
    press(QPointF(150, 90));
    // The press has already added point 1 at (150, 90). An offset of (2, 2) stays below the drag
    // threshold, so the handle still lies on the point.
    drag(QPointF(152, 92));
    EXPECT_EQ(secondHandle(*curve, 1), QPointF(150, 90)) << "2 points is not yet a drag";
    drag(QPointF(170, 100));
    release(QPointF(175, 104));
    EXPECT_EQ(secondHandle(*curve, 1), QPointF(175, 104)) << "the release pulls too";
    // The handle was pulled by (25, 14) from the point (150, 90), so its mirror is (150 - 25, 90 -
    // 14) = (125, 76).
    const QPointF first = curve->modifierRectAtIndex(1, true).topLeft();
    EXPECT_EQ(first, QPointF(125, 76)) << "the first handle mirrors it at the same distance";
    EXPECT_EQ(doc->undoManager()->undoCount(), 1) << "the point and its handle are one step";

    // A click without a drag leaves both handles on the new point.
    click(QPointF(200, 150));
    EXPECT_EQ(secondHandle(*curve, 2), QPointF(200, 150));
    EXPECT_EQ(curve->modifierRectAtIndex(2, true).topLeft(), QPointF(200, 150));
}

TEST_F(BezierEditingTest, APressOnTheFirstPointClosesTheCurveSelectsItAndEndsDrawing)
{
    auto curve = startDrawing({{80, 70}, {150, 90}});
    click(curve->controlPointAtIndex(0, true));
    EXPECT_TRUE(curve->closedPath());
    // The press on point 0 closes the path instead of adding a third point on top of the first.
    EXPECT_EQ(curve->numControlPoints(), 2);
    EXPECT_TRUE(canvas->graphicIsSelected(curve.get()));
    EXPECT_TRUE(curve->selectedControlPoints().isEmpty());
    // The flag and the pointer are checked separately because they live in different objects; the
    // host's setBezierMode(false) is what clears the canvas's pointer as well.
    EXPECT_FALSE(host.bezier);
    EXPECT_EQ(canvas->editingBezierGraphic(), nullptr);
}

TEST_F(BezierEditingTest, APressOnTheOnlyPointOrAnotherPointAddsNothing)
{
    auto single = startDrawing({{80, 70}});
    click(QPointF(80, 70));
    EXPECT_EQ(single->numControlPoints(), 1);
    EXPECT_FALSE(single->closedPath());

    // This curve takes over as the one being drawn, while the single one stays on the page. The
    // click goes to its middle point, since a press on its first would close it.
    auto three = startDrawing({{80, 70}, {150, 90}, {120, 160}});
    click(QPointF(150, 90));
    EXPECT_EQ(three->numControlPoints(), 3);
    EXPECT_FALSE(three->closedPath());
    EXPECT_TRUE(host.bezier);
}

TEST_F(BezierEditingTest, ADoubleClickEndsDrawingKeepingACurveOfTwoPointsSelected)
{
    auto curve = startDrawing({{80, 70}});
    // The first click of the pair adds the second point and the double-click adds no third, so the
    // count is 2.
    doubleClick(QPointF(150, 90));
    EXPECT_EQ(curve->numControlPoints(), 2);
    EXPECT_TRUE(canvas->graphicIsSelected(curve.get()));
    EXPECT_FALSE(host.bezier);
    EXPECT_EQ(canvas->editingBezierGraphic(), nullptr);
}

TEST_F(BezierEditingTest, ADoubleClickOnAOnePointCurveTakesTheLastStepBackWithNothingToRedo)
{
    // With no points to begin with, the first click of the pair brings the curve to one point, too
    // few to keep. That step is undone, and its redo is dropped so the point cannot be brought
    // back.
    auto curve = startDrawing({});
    doubleClick(QPointF(150, 90));
    EXPECT_EQ(curve->numControlPoints(), 0) << "the point the first click added is taken back";
    EXPECT_EQ(doc->undoManager()->redoCount(), 0);
    EXPECT_FALSE(canvas->graphicIsSelected(curve.get()));
    EXPECT_FALSE(host.bezier);
}

TEST_F(BezierEditingTest, ACurveTakenOffThePageEndsItsDrawing)
{
    auto curve = startDrawing({{80, 70}});
    // The removal goes through the document, not the canvas, yet the canvas has to let go of its
    // raw pointer. The test's own shared_ptr keeps the curve alive for the checks that follow.
    doc->removeGraphic(curve, 1, 0);
    EXPECT_EQ(canvas->editingBezierGraphic(), nullptr);
    EXPECT_FALSE(host.bezier);
    click(QPointF(150, 90));
    EXPECT_EQ(curve->numControlPoints(), 1) << "the tool no longer adds to it";
}

TEST_F(BezierEditingTest, EscEndsDrawingAsADoubleClickDoes)
{
    auto curve = startDrawing({{80, 70}, {150, 90}});
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(canvas.get(), &esc);
    EXPECT_TRUE(canvas->graphicIsSelected(curve.get()));
    EXPECT_FALSE(host.bezier);
}

struct ThresholdCase {
    const char *name;
    double zoom;
    double screenPoints;  // how far right the pointer goes
    bool moves;
};

class ControlPointThresholdTest : public BezierEditingTest, public ::testing::WithParamInterface<ThresholdCase>
{
};

// The threshold is measured on the screen, not on the page. At zoom 2, four screen points are two
// page points and move the point, while at zoom 1 two page points are two screen points and do
// not.
TEST_P(ControlPointThresholdTest, APointFollowsOnlyBeyondThreeScreenPoints)
{
    const ThresholdCase &c = GetParam();
    host.zoom = c.zoom;
    auto curve = addCurve({{80, 70}, {150, 90}});
    const QPointF start(80, 70);
    // The mouse helpers take page coordinates, so the screen distance is divided by the zoom.
    const QPointF to = start + QPointF(c.screenPoints / c.zoom, 0);
    press(start);
    drag(to);
    release(to);
    // Once past the threshold the point lands on the pointer itself; the first three points of
    // travel are not subtracted.
    EXPECT_EQ(curve->controlPointAtIndex(0, true), c.moves ? to : start);
    EXPECT_EQ(curve->selectedControlPoints(), QList<qint64>{0}) << "the pressed point is the one selected";
    UndoManager *undo = doc->undoManager();
    // A press that moves nothing must leave no undo step behind.
    EXPECT_EQ(undo->undoCount(), c.moves ? 1 : 0);
    if (c.moves) {
        EXPECT_EQ(undo->undoActionName(), QStringLiteral("Move"));
    }
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const ThresholdCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ControlPointThresholdTest,
                         ::testing::Values(ThresholdCase{"TwoScreenPoints", 1.0, 2.0, false},
                                           ThresholdCase{"FourScreenPoints", 1.0, 4.0, true},
                                           ThresholdCase{"TwoScreenPointsAtZoomTwo", 2.0, 2.0, false},
                                           ThresholdCase{"FourScreenPointsAtZoomTwo", 2.0, 4.0, true}));

// by is how far the pointer goes, moved how far the point is expected to follow.
struct LockCase {
    const char *name;
    QPointF by;
    QPointF moved;
};

class ControlPointAxisLockTest : public BezierEditingTest, public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(ControlPointAxisLockTest, ShiftKeepsThePointOnOneAxis)
{
    const LockCase &c = GetParam();
    auto curve = addCurve({{80, 70}, {150, 90}});
    press(QPointF(80, 70), Qt::ShiftModifier);
    drag(QPointF(80, 70) + c.by, Qt::ShiftModifier);
    release(QPointF(80, 70) + c.by, Qt::ShiftModifier);
    EXPECT_EQ(curve->controlPointAtIndex(0, true), QPointF(80, 70) + c.moved);
    EXPECT_TRUE(canvas->graphicIsSelected(curve.get())) << "Shift on a point does not deselect the curve";
}

// Printed as its name, which ctest then names the case by.
void PrintTo(const LockCase &c, std::ostream *os)
{
    *os << c.name;
}

// The larger offset picks the axis: (10, 4) becomes (10, 0). Equal offsets go to the vertical, so
// (4, 4) becomes (0, 4).
INSTANTIATE_TEST_SUITE_P(Table, ControlPointAxisLockTest,
                         ::testing::Values(LockCase{"FurtherAcrossMovesAcross", {10, 4}, {10, 0}},
                                           LockCase{"TiesMoveDown", {4, 4}, {0, 4}}));

TEST_F(BezierEditingTest, ADraggedPointSnapsToAnotherSelectedCurvesPointOnItsLineAndShowsAGuide)
{
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Draw Dynamic Guides"));
    auto other = addCurve({{200, 120}, {230, 170}});
    auto curve = addCurve({{80, 70}, {150, 90}});
    canvas->selectGraphic(other);
    press(QPointF(80, 70));
    // At y = 100 the point is 20 away from the other curve's point at y = 120, so it follows the
    // pointer freely.
    drag(QPointF(100, 100));
    EXPECT_EQ(curve->controlPointAtIndex(0, true), QPointF(100, 100));
    drag(QPointF(110, 117));
    EXPECT_EQ(curve->controlPointAtIndex(0, true), QPointF(110, 120)) << "3 points from the other point's line";
    EXPECT_EQ(canvas->horizontalDynamicGuides().size(), 1);
    // The release comes at the raw pointer position, y = 117, and the point must still end at the
    // snapped 120.
    release(QPointF(110, 117));
    EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty()) << "the guides go with the release";
    EXPECT_EQ(curve->controlPointAtIndex(0, true), QPointF(110, 120));

    curve->setRotation(10.0);
    doc->undoManager()->removeAllActions();
    const QPointF p = curve->controlPointAtIndex(1, true);
    // controlPointAtIndex answers without the rotation, so the point is turned first to press
    // where it is seen.
    const QPointF screen = curve->rotatedPoint(p, false);
    press(screen);
    drag(screen + QPointF(0, 10));
    EXPECT_TRUE(canvas->horizontalDynamicGuides().isEmpty()) << "a turned curve's points find no guides";
    release(screen + QPointF(0, 10));
}

TEST_F(BezierEditingTest, ALockedCurvesPointsFollowOnlyAShiftDrag)
{
    auto curve = addCurve({{80, 70}, {150, 90}});
    curve->setLocked(true);
    doc->undoManager()->removeAllActions();
    press(QPointF(80, 70));
    drag(QPointF(90, 70));
    release(QPointF(90, 70));
    EXPECT_EQ(curve->controlPointAtIndex(0, true), QPointF(80, 70));
    // The same drag as before, now with Shift. It runs along one axis, so the axis lock does not
    // alter its result.
    press(QPointF(80, 70), Qt::ShiftModifier);
    drag(QPointF(90, 70), Qt::ShiftModifier);
    release(QPointF(90, 70), Qt::ShiftModifier);
    EXPECT_EQ(curve->controlPointAtIndex(0, true), QPointF(90, 70));
}

TEST_F(BezierEditingTest, AShiftDragOfAHandleMovesItAndLeavesTheCurveSelected)
{
    auto curve = addCurve({{80, 70}, {150, 90}});
    // The arguments begin with the handle, 1 being the second, and then the index of the control
    // point.
    curve->moveModifier(1, 1, QPointF(170, 90), true);
    curve->selectControlPointAtIndex(1, true);
    doc->undoManager()->removeAllActions();
    ASSERT_EQ(secondHandle(*curve, 1), QPointF(170, 90));
    press(QPointF(170, 90), Qt::ShiftModifier);
    // The handle goes 10 across and 1 down from (170, 90); the lock drops the smaller part, giving
    // (180, 90).
    drag(QPointF(180, 91), Qt::ShiftModifier);
    release(QPointF(180, 91), Qt::ShiftModifier);
    EXPECT_EQ(secondHandle(*curve, 1), QPointF(180, 90)) << "Shift keeps the handle on its axis";
    EXPECT_EQ(curve->controlPointAtIndex(1, true), QPointF(150, 90));
    EXPECT_TRUE(canvas->graphicIsSelected(curve.get()));
    EXPECT_FALSE(curve->movingBezierPoint());
    EXPECT_EQ(doc->undoManager()->undoCount(), 1);
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Move"));
}

TEST_F(BezierEditingTest, ADoubleClickOnAnOpenCurveDrawsOnAndAClosedCurveOnlyRecordsTheStep)
{
    auto open = addCurve({{80, 70}, {150, 90}, {100, 150}}, false);
    int textEditingStarted = 0;
    NotificationCenter::defaultCenter().addObserver(this, ASTextArea::StartEditingTextNotification, nullptr,
                                                    [&textEditingStarted](const Notification &) { ++textEditingStarted; });
    doubleClick(QPointF(110, 100));
    // The observer's lambda holds a reference to a local counter, so it must be removed before the
    // test returns.
    NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_TRUE(host.bezier);
    EXPECT_EQ(canvas->editingBezierGraphic(), open.get());
    EXPECT_EQ(textEditingStarted, 0) << "a curve is drawn on, not given a text editor";
    EXPECT_EQ(canvas->editingGraphic(), nullptr);
    click(QPointF(190, 170));
    // The curve came with three points, so four also shows that the double-click itself added
    // none.
    EXPECT_EQ(open->numControlPoints(), 4) << "the first click after the double-click adds a point";
    open->removeControlPointAndModifiersAtIndex(3);

    // Puts the curve back to a finished, unselected one, now closed, with an empty history, so
    // that the step name checked at the end can come only from the second double-click.
    host.bezier = false;
    canvas->setEditingBezierGraphic(nullptr);
    open->setClosedPath(true);
    doc->undoManager()->removeAllActions();
    canvas->clearSelection();
    doubleClick(QPointF(110, 100));
    EXPECT_FALSE(host.bezier);
    EXPECT_EQ(canvas->editingBezierGraphic(), nullptr);
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Start Editing"));
}

TEST_F(BezierEditingTest, APressOnAMiddlePointAddsNothingButItsDragPullsTheLastHandleAsAnAddPointStep)
{
    auto curve = startDrawing({{80, 70}, {150, 90}, {120, 160}});
    // Gives the history a named step, which a click that adds nothing must neither follow with
    // another nor rename.
    curve->setFillColor(QColor(1, 2, 3));
    doc->undoManager()->setActionName(QStringLiteral("Fill Color"));
    ASSERT_EQ(doc->undoManager()->undoCount(), 1);

    click(QPointF(150, 90));
    EXPECT_EQ(doc->undoManager()->undoCount(), 1) << "nothing added, no step";
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Fill Color")) << "the earlier step keeps its name";

    press(QPointF(150, 90));
    drag(QPointF(160, 120));
    release(QPointF(170, 130));
    EXPECT_EQ(curve->numControlPoints(), 3);
    EXPECT_EQ(secondHandle(*curve, 2), QPointF(170, 130)) << "the last point's handle, not the pressed one's";
    EXPECT_EQ(secondHandle(*curve, 1), QPointF(150, 90));
    EXPECT_EQ(doc->undoManager()->undoCount(), 2);
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Add Point")) << "named though no point was added";
}

// Which handle the closing drag pulls depends on where the first point's second handle lies. If it
// is on the point (80, 70), the drag moves the first handle to (60, 50) and leaves the second
// alone. If it was pulled out, the second goes to (60, 50) and the first mirrors it to (160 - 60,
// 140 - 50) = (100, 90).
TEST_F(BezierEditingTest, ClosingOnTheFirstPointPullsItsFirstHandleWhileTheSecondStillLiesOnThePoint)
{
    struct Case {
        const char *name;
        bool secondHandleOff;  // the first point's second handle was pulled out before
        QPointF first, second; // its handles after the closing drag to (60, 50)
    } cases[] = {
        {"second handle on the point", false, {60, 50}, {80, 70}},
        {"second handle pulled out", true, {100, 90}, {60, 50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = startDrawing({{80, 70}, {150, 90}});
        if (c.secondHandleOff)
            curve->moveModifier(1, 0, QPointF(100, 60), false);
        press(QPointF(80, 70));
        drag(QPointF(60, 50));
        release(QPointF(60, 50));
        EXPECT_TRUE(curve->closedPath());
        const QRectF handles = curve->modifierRectAtIndex(0, true);
        EXPECT_EQ(handles.topLeft(), c.first);
        EXPECT_EQ(QPointF(handles.width(), handles.height()), c.second);
        EXPECT_FALSE(host.bezier);
    }
}

struct StatusPlaceCase {
    const char *name;
    QRectF visible;
    double zoom;
    double curveTop;
    QRectF frame;
};

// The frame comes from a static function of its arguments alone, so no canvas or document is set
// up.
class BezierStatusPlaceTest : public ::testing::TestWithParam<StatusPlaceCase>
{
};

TEST_P(BezierStatusPlaceTest, ThePanelIsCentredAtTheBottomForACurveInTheUpperHalfElseAtTheTop)
{
    const StatusPlaceCase &c = GetParam();
    EXPECT_EQ(ASGraphicView::bezierStatusWindowFrame(c.visible, QSizeF(200, 60), c.zoom, c.curveTop), c.frame);
}

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// StatusPlaceCase.
void PrintTo(const StatusPlaceCase &c, std::ostream *os)
{
    *os << c.name;
}

// The panel's 200 by 60 is a screen size, divided by the zoom to give page units. In the last case
// it becomes 100 by 30, so x = 50 + (200 - 100) / 2 = 100 and y = 40 + 150 - 30 = 160. The middle
// there is 40 + 75 = 115, and a curve top of 60 lies above it, hence the bottom. A top exactly on
// the middle counts as the lower half.
INSTANTIATE_TEST_SUITE_P(
    Table, BezierStatusPlaceTest,
    ::testing::Values(StatusPlaceCase{"UpperHalfGoesToTheBottom", {0, 0, 400, 300}, 1.0, 50, {100, 240, 200, 60}},
                      StatusPlaceCase{"LowerHalfGoesToTheTop", {0, 0, 400, 300}, 1.0, 200, {100, 0, 200, 60}},
                      StatusPlaceCase{"TheMiddleItselfGoesToTheTop", {0, 0, 400, 300}, 1.0, 150, {100, 0, 200, 60}},
                      StatusPlaceCase{"ScrolledAtZoomTwo", {50, 40, 200, 150}, 2.0, 60, {100, 160, 100, 30}}));

// The panel as the canvas sees it, recording where it was put.
class RecordingStatusWindow : public ASBezierStatusWindow
{
public:
    // The list belongs to the test and must outlive the calls to showAtTopLeft.
    explicit RecordingStatusWindow(QList<QPoint> *shownAt) : m_shownAt(shownAt) {}
    QSize frameSize() const override { return {200, 60}; }
    void showAtTopLeft(const QPoint &topLeft) override
    {
        m_shownAt->append(topLeft);
        m_shown = true;
    }
    bool isShown() const override { return m_shown; }
    // Closing just clears the flag and the object lives on, so the same panel can be shown again.
    void close() override { m_shown = false; }

private:
    QList<QPoint> *m_shownAt;
    bool m_shown = false;
};

TEST_F(BezierEditingTest, OneStatusPanelShowsWhileACurveIsDrawnAndClosesWhenDrawingEnds)
{
    QList<QPoint> shownAt;
    int made = 0;
    // Must be set before drawing starts, since that is when the panel is made.
    ASBezierStatusController::current().make = [&shownAt, &made] {
        ++made;
        return std::make_unique<RecordingStatusWindow>(&shownAt);
    };
    auto curve = startDrawing({{80, 70}, {150, 90}});
    // The controller owns the panel. This pointer stays good through the second drawing because
    // the panel is reused, which the count of one at the end confirms.
    ASBezierStatusWindow *panel = ASBezierStatusController::current().window.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isShown());
    // The curve's top (60) is in the upper half of the visible rectangle (0, 0, 400, 300).
    ASSERT_EQ(shownAt.size(), 1);
    // x is (400 - 200) / 2 = 100 and y is 300 - 60 = 240 in the canvas, turned into screen
    // coordinates for a window of its own.
    EXPECT_EQ(shownAt.first(), canvas->mapToGlobal(QPoint(100, 240)));

    click(curve->controlPointAtIndex(0, true));
    EXPECT_FALSE(panel->isShown()) << "closing the path ends drawing";
    startDrawing({{80, 70}});
    EXPECT_TRUE(panel->isShown());
    EXPECT_EQ(made, 1) << "one panel for the process";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(canvas.get(), &esc);
    EXPECT_FALSE(panel->isShown());
}

}  // namespace
