// The cursor rectangles of a view: clipping to the visible part and which cursor shows where
// rectangles overlap.
#include "CursorRectSet.h"

#include <gtest/gtest.h>

namespace {

Qt::CursorShape shapeAt(const CursorRectSet &set, const QPointF &point)
{
    const QCursor *cursor = set.cursorAt(point);
    return cursor ? cursor->shape() : Qt::BlankCursor;  // blank stands for "no rectangle"
}

TEST(CursorRectSet, TheSmallestRectangleHoldingThePointWinsWhicheverCameFirst)
{
    CursorRectSet set;
    set.reset(QRectF(0, 0, 200, 100));
    set.addCursorRect(QRectF(10, 10, 50, 30), Qt::IBeamCursor);      // a text box, before the arrow
    set.addCursorRect(QRectF(0, 0, 200, 100), Qt::ArrowCursor);      // everything shown
    set.addCursorRect(QRectF(56, 36, 8, 8), Qt::SizeFDiagCursor);    // a knob, after it
    set.addCursorRect(QRectF(56, 36, 8, 8), Qt::SizeBDiagCursor);    // the same square again

    struct Case {
        const char *name;
        QPointF point;
        Qt::CursorShape shape;
    } cases[] = {
        {"inside the text box", {20, 20}, Qt::IBeamCursor},
        {"outside it", {100, 80}, Qt::ArrowCursor},
        {"on the knob inside the box", {57, 37}, Qt::SizeBDiagCursor},  // equal areas: the last added
        {"on the knob outside the box", {62, 42}, Qt::SizeBDiagCursor},
        {"on the box's right edge", {60, 20}, Qt::ArrowCursor},
        {"outside the view", {250, 50}, Qt::BlankCursor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapeAt(set, c.point), c.shape);
    }
}

TEST(CursorRectSet, RectanglesAreClippedAndThoseOutsideTheClipAreDropped)
{
    CursorRectSet set;
    set.reset(QRectF(0, 0, 100, 100));
    set.addCursorRect(QRectF(90, 90, 20, 20), Qt::CrossCursor);
    set.addCursorRect(QRectF(150, 10, 20, 20), Qt::IBeamCursor);
    set.addCursorRect(QRectF(20, 20, 0, 10), Qt::IBeamCursor);
    ASSERT_EQ(set.entries().size(), 1);
    EXPECT_EQ(set.entries().first().rect, QRectF(90, 90, 10, 10));

    set.reset(QRectF(0, 0, 50, 50));
    EXPECT_TRUE(set.isEmpty()) << "a rebuild starts from nothing";
    EXPECT_EQ(set.cursorAt(QPointF(95, 95)), nullptr);
}

}  // namespace
