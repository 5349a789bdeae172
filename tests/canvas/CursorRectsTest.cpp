// The canvas's cursor rectangles: what the pointer shows over each part of the canvas, rebuilt from
// the canvas's state in the fixed order (space bar, bezier drawing, text, the arrow, the knobs).
#include "CanvasMouse.h"

#include "ASCurvedLine.h"
#include "ASTextArea.h"
#include "EventLoop.h"

#include <QKeyEvent>

namespace {

const QColor Green(40, 160, 60);

// The rectangle spans (80, 60) to (120, 90), so the knob positions used below follow from it: knob
// 5 at (120, 75), knob 4 at (80, 75), knob 1 at (80, 60), knob 6 at (80, 90) and knob 8 at (120,
// 90). The host's mode flags are plain fields, so a test that flips one has to make the canvas
// rebuild its rectangles, usually by calling invalidateCursorRects().
class CursorRectsTest : public CanvasMouseFixture
{
protected:
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        shape = addRectangle(QRectF(80, 60, 40, 30), Green);
    }

    // The cursor shown at a point (canvas units), by name: a canvas cursor by its table name, the
    // system's by its shape, "none" outside every rectangle.
    std::string cursorAt(const QPointF &point) { return nameOf(canvas->cursorAtPoint(point)); }
    // Image cursors all report the same shape, BitmapCursor, so the shape alone cannot tell them
    // apart. Those fall through to a comparison with the canvas's own cursors, and "unknown" means
    // an image the table does not hold.
    std::string nameOf(const QCursor *cursor) const
    {
        if (!cursor)
            return "none";
        switch (cursor->shape()) {
        case Qt::OpenHandCursor: return "hand";
        case Qt::IBeamCursor: return "ibeam";
        case Qt::ArrowCursor: return "arrow";
        case Qt::BitmapCursor: break;
        default: return "other";
        }
        const auto &table = ASGraphicView::cursorTable();
        // The search stops at the first match, so two kinds that used an equal cursor would both
        // go by the name of the lower kind.
        for (int kind = 0; kind < ASGraphicView::CursorCount; ++kind)
            if (*cursor == canvas->cursor(ASGraphicView::CursorKind(kind)))
                return table[size_t(kind)].imageName;
        return "unknown";
    }
    // The cursor the widget shows now.
    std::string shown() const
    {
        // The qualified call is needed because the canvas has its own cursor(kind), which hides
        // the widget's. The result is a value, so it is kept in a local before its address is
        // taken.
        const QCursor c = canvas->QWidget::cursor();
        return nameOf(&c);
    }
    void key(QEvent::Type type, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // sendEvent() delivers the event before it returns, so cursorAt() can be asked straight
        // after. The widget's own cursor follows on a later pass of the event loop, which is why
        // shown() is read after runPendingEvents().
        QKeyEvent event(type, k, modifiers);
        QApplication::sendEvent(canvas.get(), &event);
    }
    void hover(const QPointF &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Points in the tests are canvas units while mouse events carry widget pixels, so at zoom
        // 2 the point (120, 75) is sent as (240, 150).
        const QPointF pixels = point * host.zoom;
        QMouseEvent move(QEvent::MouseMove, pixels, canvas->mapToGlobal(pixels), Qt::NoButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(canvas.get(), &move);
    }
    // The rectangles that show the cursor of that name.
    QList<QRectF> rectsOf(const char *name)
    {
        // Reads the entries of the set itself instead of probing points, so a test can check the
        // exact size and number of the rectangles.
        QList<QRectF> found;
        for (const CursorRectSet::Entry &entry : canvas->cursorRects().entries())
            if (nameOf(&entry.cursor) == name)
                found.append(entry.rect);
        return found;
    }

    std::shared_ptr<ASTextArea> addTextBox(const QRectF &bounds)
    {
        auto box = std::make_shared<ASTextArea>();
        box->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        box->setBounds(bounds);
        box->setContents(QStringLiteral("Text"));
        doc->insertGraphic(box, 0, 1, 0);
        // Empties the undo history so that inserting the box leaves no step behind.
        doc->undoManager()->removeAllActions();
        return box;
    }

    std::shared_ptr<ASRectangle> shape;
};

TEST_F(CursorRectsTest, TheSpaceBarShowsTheHandEverywhereOverKnobsAndText)
{
    addTextBox(QRectF(150, 100, 60, 30));
    canvas->selectGraphic(shape);
    host.text = true;
    canvas->invalidateCursorRects();
    key(QEvent::KeyPress, Qt::Key_Space);
    // The points are, in turn, knob 5 of the selected shape, the inside of the text box, and two
    // bare spots. With the space bar up the first two would show other cursors.
    for (const QPointF &p : {QPointF(120, 75), QPointF(160, 110), QPointF(10, 10), QPointF(199, 149)}) {
        SCOPED_TRACE(p.x());
        EXPECT_EQ(cursorAt(p), "hand");
    }
    key(QEvent::KeyRelease, Qt::Key_Space);
    // Releasing the key is enough to bring the I-beam back; the test does not invalidate the
    // rectangles a second time.
    EXPECT_EQ(cursorAt(QPointF(160, 110)), "ibeam");
}

TEST_F(CursorRectsTest, WhileACurveIsDrawnTheBezierToolShowsAtOnceWithoutAMove)
{
    auto curve = std::make_shared<ASCurvedLine>();
    curve->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    curve->setBounds(QRectF(60, 60, 50, 50));
    doc->insertGraphic(curve, 0, 1, 0);
    canvas->selectGraphic(shape);
    // Leaves the pointer at rest inside the shape before drawing begins, so the cursor checked
    // below can only come from the change of mode.
    hover(QPointF(100, 75));
    host.bezier = true;
    canvas->setEditingBezierGraphic(curve.get());
    eventloop::runPendingEvents();
    EXPECT_EQ(shown(), "BezierToolCursor") << "set on the next pass, the pointer never moved";
    EXPECT_EQ(cursorAt(QPointF(120, 75)), "BezierToolCursor") << "over the selection's knob too";
    EXPECT_EQ(cursorAt(QPointF(5, 140)), "BezierToolCursor");
    // The test leaves host.bezier set. Ending the edit of the curve is enough for the knob of the
    // still selected shape to show its resize cursor again.
    canvas->setEditingBezierGraphic(nullptr);
    EXPECT_EQ(cursorAt(QPointF(120, 75)), "HResizeCursor");
}

TEST_F(CursorRectsTest, AtZoomTwoAKnobsRectangleIsFourCanvasPointsWide)
{
    // Knobs keep their size on screen: four canvas units at zoom 2 are eight pixels. Around knob 5
    // at (120, 75) that gives the square from (118, 73) to (122, 77), and around knob 4 it would
    // start at x = 78, which the trim moves to 79.
    host.zoom = 2.0;
    canvas->resize(Width * 2, Height * 2);
    canvas->selectGraphic(shape);
    const QList<QRectF> middleRight = rectsOf("HResizeCursor");
    ASSERT_EQ(middleRight.size(), 2) << "knobs 4 and 5";
    // Knob 5 keeps its whole square; knob 4 loses a point on its left.
    EXPECT_TRUE(middleRight.contains(QRectF(118, 73, 4, 4)));
    EXPECT_TRUE(middleRight.contains(QRectF(79, 73, 3, 4)));
    EXPECT_TRUE(rectsOf("UpperLeftResizeCursor").contains(QRectF(79, 59, 3, 3))) << "knob 1 trimmed on two sides";
    EXPECT_TRUE(rectsOf("UpperLeftResizeCursor").contains(QRectF(118, 88, 4, 4))) << "knob 8 untrimmed";
}

TEST_F(CursorRectsTest, TwoLooseGraphicsShowNoKnobCursorsAndATurnedGroupShowsItsOwnUnturned)
{
    auto other = addRectangle(QRectF(140, 60, 40, 30), Green);
    canvas->selectGraphic(shape);
    // Selecting the second graphic adds it to the selection, so from here on two ungrouped
    // graphics are selected and neither has knobs of its own.
    canvas->selectGraphic(other);
    EXPECT_EQ(cursorAt(QPointF(120, 75)), "arrow");
    EXPECT_EQ(cursorAt(QPointF(80, 60)), "arrow");

    // The two as a group framed (80, 60, 100, 30), turned a quarter about its centre (130, 75).
    const QRectF frame(80, 60, 100, 30);
    // The group is made by setting the members directly, and every member carries the same frame
    // and angle. The count set on the other graphic below makes it the parent; it counts the
    // members besides itself, hence 1 for a group of two.
    for (const auto &g : {other, shape}) {
        g->setIsGrouped(true);
        g->setGroupBounds(frame);
        g->setGroupRotation(90.0);
    }
    other->setGroupedChildrenCount(1);
    canvas->invalidateCursorRects();
    // Knob 5, the middle of the right edge (180, 75), turned a quarter lies 50 points below the centre.
    const QPointF knob5 = shape->rotatedPoint(QPointF(180, 75), true);
    EXPECT_NEAR(knob5.x(), 130.0, 1e-9);
    EXPECT_EQ(cursorAt(knob5), "HResizeCursor") << "the rectangle turns, the cursor does not";
    EXPECT_EQ(cursorAt(QPointF(180, 75)), "arrow") << "nothing where the unturned knob would be";
}

TEST_F(CursorRectsTest, CommandOverKnobFiveSwitchesToTheRotationCursorWithoutAMove)
{
    canvas->selectGraphic(shape);
    hover(QPointF(120, 75));
    EXPECT_EQ(shown(), "HResizeCursor");
    key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // The key press alone must change the cursor; the pending pass applies it to the widget while
    // the pointer stays where hover() left it.
    eventloop::runPendingEvents();
    EXPECT_EQ(shown(), "MiddleRightRotateCursor");
    key(QEvent::KeyRelease, Qt::Key_Control);
    eventloop::runPendingEvents();
    EXPECT_EQ(shown(), "HResizeCursor");
    EXPECT_EQ(cursorAt(QPointF(80, 90)), "UpperRightResizeCursor") << "knob 6 shares the other diagonal";
}

TEST_F(CursorRectsTest, ACurveShowsItsPointsAndOnlyTheHandlesOffTheirPoints)
{
    auto curve = std::make_shared<ASCurvedLine>();
    curve->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    curve->setBounds(QRectF(60, 60, 150, 100));
    // A new point is added with its handles lying on it, so at first there are two points to show
    // and no handle apart from them.
    curve->addControlPointAndModifiersAtPoint(QPointF(150, 100));
    curve->addControlPointAndModifiersAtPoint(QPointF(180, 130));
    doc->insertGraphic(curve, 0, 1, 0);
    canvas->selectGraphic(curve);
    EXPECT_EQ(rectsOf("BezierControlCursor").size(), 2);
    EXPECT_TRUE(rectsOf("BezierModifierCursor").isEmpty()) << "every handle lies on its point";

    // Moves one handle of the second point away from it. The list below must hold exactly one
    // rectangle, 8 by 8 around (190, 140), so the handles still on their points add nothing.
    curve->moveModifier(1, 1, QPointF(190, 140), false);
    canvas->invalidateCursorRects();
    EXPECT_EQ(rectsOf("BezierModifierCursor"), QList<QRectF>{QRectF(186, 136, 8, 8)});
    EXPECT_EQ(cursorAt(QPointF(190, 140)), "BezierModifierCursor");
}

TEST_F(CursorRectsTest, TextModeShowsTheIBeamOverTextAndOnlyOverTheBoxBeingEdited)
{
    auto box = addTextBox(QRectF(150, 100, 60, 30));
    EXPECT_EQ(cursorAt(QPointF(160, 110)), "arrow") << "outside text mode a box has no I-beam";
    host.text = true;
    canvas->invalidateCursorRects();
    EXPECT_EQ(cursorAt(QPointF(160, 110)), "ibeam");
    EXPECT_EQ(cursorAt(QPointF(10, 10)), "none") << "no arrow in text mode";

    canvas->setEditingGraphic(box.get(), nullptr);
    canvas->invalidateCursorRects();
    EXPECT_EQ(rectsOf("ibeam"), QList<QRectF>{QRectF(150, 100, 60, 30)});
    // The canvas was handed a bare pointer to the box, so it is cleared before the test lets go of
    // its objects.
    canvas->setEditingGraphic(nullptr, nullptr);
}

TEST_F(CursorRectsTest, AGraphicThatLeftThePageLeavesNoRectangleBehind)
{
    canvas->selectGraphic(shape);
    EXPECT_EQ(cursorAt(QPointF(120, 75)), "HResizeCursor");
    // No invalidateCursorRects() follows here: removing the graphic has to drop the knob
    // rectangles by itself, even though the graphic was selected.
    doc->removeGraphic(shape, 1, 0);
    EXPECT_EQ(cursorAt(QPointF(120, 75)), "arrow");
}

}  // namespace
