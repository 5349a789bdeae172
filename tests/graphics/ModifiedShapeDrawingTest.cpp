// A few modified shapes drawn offscreen and checked at chosen pixels: the filled outline lands where
// the modifiers put it, and the drawing mirrors the outline of a mirrored shape.
#include "ModifiedShapeSupport.h"

#include "Beep.h"
#include "GraphicDrawingSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor Red(255, 0, 0);
// Fully transparent, so a clear probe fails on any paint there, not just on red.
const QColor Clear(0, 0, 0, 0);

struct Probe
{
    // Counted in the same units as the row's bounds, from the top left with y down: the rectangle
    // at (10, 10) is probed at (11, 11).
    QPoint pixel;
    bool filled;
};

struct PictureRow
{
    const char *label;
    const char *className;
    QRectF bounds;
    // Runs on the shape made from className; a cast inside it to another class throws, so the two
    // must agree.
    std::function<void(ASModifiedShape &)> configure;
    QList<Probe> probes;
};

}  // namespace

class ModifiedShapeDrawing : public DrawingTest
{
};

TEST_F(ModifiedShapeDrawing, FilledShapesCoverWhatTheirModifiersSay)
{
    const auto none = [](ASModifiedShape &) {};
    // Each row mixes filled and clear probes, so neither a blank picture nor a filled bounding box
    // passes. Wedges sweep clockwise from straight up: 90 degrees fills the upper right quarter,
    // 270 leaves only the upper left clear. The mirrored arrow takes x to 150 - x, so (95, 10)
    // turns from filled to clear.
    const PictureRow rows[] = {
        // Corners of radius 10 about (20, 20) and its mirror images.
        {"rounded rectangle", "ASRoundedRect", {10, 10, 100, 40}, none,
         {{{11, 11}, false}, {{14, 14}, true}, {{108, 48}, false}, {{60, 30}, true}, {{60, 11}, true}}},
        {"five-pointed star", "ASStarPolygon", {0, 0, 120, 120}, [](ASModifiedShape &s) { s.setAlternateShape(1); },
         {{{60, 60}, true}, {{60, 20}, true}, {{86, 23}, false}, {{5, 5}, false}, {{60, 110}, false}}},
        {"twelve-pointed star", "ASStarPolygon", {0, 0, 120, 120},
         [](ASModifiedShape &s) {
             // Twelve tips stand 30 degrees apart, so they also point down and left, where a
             // five-pointed star has none. The inner points lie at 0.4 × 120 = 48 from the centre,
             // the tips at 60.
             s.setModifier1(12);
             s.setModifier2(0.4);
         },
         {{{60, 60}, true}, {{60, 5}, true}, {{60, 115}, true}, {{5, 60}, true}, {{5, 5}, false}}},
        {"wedge, the default quarter", "ASWedge", {0, 0, 100, 100}, none,
         {{{75, 25}, true}, {{25, 25}, false}, {{25, 75}, false}, {{75, 75}, false}}},
        {"wedge, three quarters", "ASWedge", {0, 0, 100, 100}, [](ASModifiedShape &s) { s.setModifier2(270); },
         {{{75, 25}, true}, {{75, 75}, true}, {{25, 75}, true}, {{25, 25}, false}}},
        {"block arrow", "ASArrow", {0, 0, 150, 60}, none,
         {{{5, 30}, true}, {{5, 5}, false}, {{95, 10}, true}, {{145, 5}, false}, {{145, 30}, true}}},
        {"block arrow mirrored", "ASArrow", {0, 0, 150, 60}, [](ASModifiedShape &s) { s.setFlippedHorizontally(true); },
         {{{145, 30}, true}, {{145, 5}, false}, {{55, 10}, true}, {{5, 5}, false}, {{95, 10}, false}}},
        {"arrow head pointing right", "ASArrowHead", {0, 0, 100, 60},
         [](ASModifiedShape &s) { dynamic_cast<ASArrowHead &>(s).setAngle(270); },
         {{{10, 30}, false}, {{40, 30}, true}, {{90, 30}, true}, {{50, 5}, false}}},
        {"cross with thin arms", "ASCross", {0, 0, 100, 100}, [](ASModifiedShape &s) { s.setModifier1(0.2); },
         {{{50, 5}, true}, {{5, 50}, true}, {{50, 50}, true}, {{30, 30}, false}, {{70, 70}, false}}},
    };
    for (const PictureRow &row : rows) {
        SCOPED_TRACE(row.label);
        const ModifiedShapePtr shape = makeModifiedShape(row.className);
        shape->setBounds(row.bounds);
        shape->setFillType(1);
        shape->setFillColor(Red);
        // A stroke would colour pixels beside the outline and blur what the fill alone covers.
        shape->setDrawsStroke(false);
        // Comes last, so a row can override the common settings above.
        row.configure(*shape);
        // No bounds reach past 150, so every probe lies inside the picture.
        const QImage picture = renderGraphic(*shape, nullptr, 200, 200);
        for (const Probe &probe : row.probes)
            EXPECT_TRUE(colorIs(picture, probe.pixel.x(), probe.pixel.y(), probe.filled ? Red : Clear));
    }
}

TEST_F(ModifiedShapeDrawing, AnArrowHeadAtAnOddAngleDrawsNothing)
{
    BeepTesting::setSilent(true);
    ASArrowHead head;
    head.setBounds(QRectF(10, 10, 100, 60));
    head.setFillType(1);
    head.setFillColor(Red);
    // Not one of the quarter turns 0, 90, 180 and 270; the table above shows that 270 does draw.
    head.setAngle(100);
    const QImage picture = renderGraphic(head, nullptr, 200, 200);
    // Searches the whole picture for any alpha, so even a faint edge pixel fails the test.
    EXPECT_TRUE(boxOf(picture, [](const QColor &c) { return c.alpha() != 0; }).isNull());
}
