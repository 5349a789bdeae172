// Modifier knobs: where knobs 9 and 10 sit on each class, how dragging them sets the modifiers (the
// wedge, the arrow head and the block arrow in full), that a knob dragged inside its range ends up
// under the pointer, and that the canvas's knob test finds the modifier knob.
#include "ModifiedShapeSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Bounds shared by the tables: origin (10, 20), 200 × 100, centre (110, 70).
const QRectF Bounds(10, 20, 200, 100);

QPointF onCircle(const QPointF &c, double radius, double degrees)
{
    const double t = degrees * std::numbers::pi / 180.0;
    return {c.x() + radius * std::cos(t), c.y() + radius * std::sin(t)};
}

using Configure = std::function<void(ASModifiedShape &)>;

void none(ASModifiedShape &) {}

Configure angle(qint64 degrees)
{
    return [degrees](ASModifiedShape &s) { dynamic_cast<ASArrowHead &>(s).setAngle(degrees); };
}

Configure modifiers(double m1, double m2)
{
    return [m1, m2](ASModifiedShape &s) {
        s.setModifier1(m1);
        s.setModifier2(m2);
    };
}

ModifiedShapePtr shapeFor(const char *className, const Configure &configure)
{
    ModifiedShapePtr shape = makeModifiedShape(className);
    shape->setBounds(Bounds);
    configure(*shape);
    return shape;
}

}  // namespace

TEST(ModifiedShapeKnobs, KnobsSitWhereEachClassPutsThem)
{
    struct Row
    {
        const char *label;
        const char *className;
        Configure configure;
        QPointF knob9, knob10;
    };
    const QPointF zero;
    const Row rows[] = {
        {"rounded rectangle", "ASRoundedRect", none, {210, 45}, zero},
        {"rounded corner variant", "ASOneRoundCorner", [](ASModifiedShape &s) { s.setModifier1(0.8); }, {210, 100}, zero},
        {"pill: no knob", "ASRoundedRect", [](ASModifiedShape &s) { s.setAlternateShape(1); }, zero, zero},
        // Arms 0.5 × 100 thick: the inner top right corner of the centre square.
        {"cross", "ASCross", none, {135, 45}, zero},
        {"arc-end rectangle", "ASArcEndRect", none, {160, 20}, zero},
        {"trapezoid", "ASIsocelesTrapezoid", none, {160, 20}, zero},
        {"arrow", "ASArrow", none, {130, 50}, zero},
        {"arrow mirrored", "ASArrow", [](ASModifiedShape &s) { s.setFlippedHorizontally(true); }, {90, 50}, zero},
        {"arrow mirrored upside down only", "ASArrow", [](ASModifiedShape &s) { s.setFlippedVertically(true); },
         {130, 50}, zero},
        {"trapezoid mirrored: the knob stays", "ASIsocelesTrapezoid",
         [](ASModifiedShape &s) { s.setFlippedHorizontally(true); }, {160, 20}, zero},
        {"arrow head up", "ASArrowHead", angle(0), {110, 95}, zero},
        {"arrow head left", "ASArrowHead", angle(90), {160, 70}, zero},
        {"arrow head down", "ASArrowHead", angle(180), {110, 45}, zero},
        {"arrow head right", "ASArrowHead", angle(270), {60, 70}, zero},
        {"arrow head at an odd angle", "ASArrowHead", angle(30), zero, zero},
        // The middle of the slice at half the width, the end edge at a quarter of it.
        {"wedge", "ASWedge", none, onCircle({110, 70}, 100, -45), {160, 70}},
        {"wedge turned", "ASWedge", modifiers(200, 120), onCircle({110, 70}, 100, -140), onCircle({110, 70}, 50, -80)},
        {"polygon: none", "ASPolygon", none, zero, zero},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const ModifiedShapePtr shape = shapeFor(row.className, row.configure);
        EXPECT_TRUE(pointNear(shape->modifierKnob1Point(), row.knob9, 1e-9));
        EXPECT_TRUE(pointNear(shape->modifierKnob2Point(), row.knob10, 1e-9));
    }

    // The corner case of the family table: 100 × 40 with 0.25, at (100, 10) from the origin.
    ASRoundedRect small;
    small.setBounds(QRectF(0, 0, 100, 40));
    EXPECT_TRUE(pointNear(small.modifierKnob1Point(), {100, 10}));
}

TEST(ModifiedShapeKnobs, DraggingAKnobSetsTheModifiers)
{
    struct Row
    {
        const char *label;
        const char *className;
        Configure configure;
        KnobNumber knob;
        QPointF point;
        double modifier1, modifier2;
    };
    const QPointF centre(110, 70);
    const Row rows[] = {
        {"rounded rectangle", "ASRoundedRect", none, 9, {300, 50}, 0.3, 0},
        {"rounded rectangle past its range", "ASRoundedRect", none, 9, {210, 100}, 0.5, 0},
        {"rounded rectangle above the top", "ASRoundedRect", none, 9, {210, 0}, 0.01, 0},
        {"one round corner goes further", "ASOneRoundCorner", none, 9, {210, 100}, 0.8, 0},
        // Half the width is the measure, though the height is the smaller side.
        {"cross", "ASCross", none, 9, {150, 0}, 0.4, 0},
        {"arc-end rectangle", "ASArcEndRect", none, 9, {170, 99}, 0.2, 0},
        {"arc-end rectangle beyond the right edge", "ASArcEndRect", none, 9, {230, 20}, 0.01, 0},
        {"trapezoid", "ASIsocelesTrapezoid", none, 9, {110, 20}, 0.5, 0},
        {"trapezoid beyond the right edge", "ASIsocelesTrapezoid", none, 9, {230, 20}, 0, 0},
        // Distance from the centre over the width (star) and twice that (gear).
        {"star", "ASStarPolygon", none, 10, {140, 110}, 8, 0.25},
        {"gear", "ASGear", none, 10, {140, 110}, 5, 0.5},
        {"gear from the centre", "ASGear", none, 10, centre, 5, 0.01},
        // The block arrow: x sets the head, y the shaft.
        {"arrow", "ASArrow", none, 9, {70, 40}, 0.3, 0.2},
        {"arrow mirrored", "ASArrow", [](ASModifiedShape &s) { s.setFlippedHorizontally(true); }, 9, {70, 40}, 0.7, 0.2},
        {"arrow below the middle", "ASArrow", none, 9, {200, 100}, 0.95, 0.49},
        {"double-headed arrow", "ASArrow", [](ASModifiedShape &s) { s.setAlternateShape(1); }, 9, {70, 40}, 0.51, 0.2},
        // The arrow head measures from the base edge opposite its tip.
        {"arrow head up", "ASArrowHead", angle(0), 9, {0, 90}, 0.3, 0},
        {"arrow head left", "ASArrowHead", angle(90), 9, {150, 0}, 0.3, 0},
        {"arrow head down", "ASArrowHead", angle(180), 9, {0, 60}, 0.4, 0},
        {"arrow head right", "ASArrowHead", angle(270), 9, {110, 500}, 0.5, 0},
        {"arrow head beyond its tip", "ASArrowHead", angle(0), 9, {0, 0}, 0.95, 0},
        {"arrow head at an odd angle", "ASArrowHead", angle(30), 9, {110, 70}, 0, 0},
        // Wedge knob 9: the middle of the slice follows the pointer (ψ clockwise from straight up).
        {"wedge middle to the right", "ASWedge", none, 9, {150, 70}, 405, 90},
        {"wedge middle up", "ASWedge", none, 9, {110, 0}, 135, 90},
        {"wedge middle left", "ASWedge", none, 9, {0, 70}, 225, 90},
        {"wedge middle down", "ASWedge", none, 9, {110, 100}, 315, 90},
        {"wedge middle at the centre", "ASWedge", modifiers(300, 60), 9, centre, 90, 60},
        {"whole disc middle up", "ASWedge", modifiers(90, 360), 9, {110, 0}, 270, 360},
        // Wedge knob 10: the end edge moves to the pointer.
        {"wedge end up: empty", "ASWedge", none, 10, {110, 0}, 90, 0},
        {"wedge end down", "ASWedge", none, 10, {110, 100}, 90, 180},
        {"wedge end left", "ASWedge", none, 10, {0, 70}, 90, 270},
        {"wedge end behind the start", "ASWedge", modifiers(405, 90), 10, {110, 0}, 405, 315},
        {"wedge end after the start", "ASWedge", modifiers(405, 90), 10, {200, 70}, 405, 45},
        {"wedge starting straight up, end down", "ASWedge", modifiers(450, 90), 10, {110, 100}, 450, 180},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const ModifiedShapePtr shape = shapeFor(row.className, row.configure);
        EXPECT_EQ(shape->moveModifierKnob(row.knob, row.point, false), row.knob);
        EXPECT_NEAR(shape->modifier1(), row.modifier1, 1e-9);
        EXPECT_NEAR(shape->modifier2(), row.modifier2, 1e-9);
        // Constraining proportions changes nothing.
        const ModifiedShapePtr constrained = shapeFor(row.className, row.configure);
        constrained->moveModifierKnob(row.knob, row.point, true);
        EXPECT_NEAR(constrained->modifier1(), row.modifier1, 1e-9);
        EXPECT_NEAR(constrained->modifier2(), row.modifier2, 1e-9);
    }
}

TEST(ModifiedShapeKnobs, TheDocumentedArrowHeadAndWedgeDrags)
{
    // An arrow head pointing left in 200 × 50, dragged to 40 points left of its right edge.
    ASArrowHead head;
    head.setBounds(QRectF(0, 0, 200, 50));
    head.setAngle(90);
    head.moveModifierKnob(9, QPointF(160, 25), false);
    EXPECT_NEAR(head.modifier1(), 0.2, 1e-12);

    // The wedge's middle dragged straight right: the slice runs from −45° to 45°, its middle under
    // the pointer.
    ASWedge wedge;
    wedge.setBounds(QRectF(0, 0, 100, 100));
    wedge.moveModifierKnob(9, QPointF(90, 50), false);
    EXPECT_DOUBLE_EQ(wedge.modifier1(), 405);
    const BezierPath slice = wedge.shapeBezierPath();
    EXPECT_TRUE(slice.containsPoint(QPointF(90, 50)));
    EXPECT_TRUE(slice.containsPoint(QPointF(80, 25)));
    EXPECT_FALSE(slice.containsPoint(QPointF(75, 15)));
}

TEST(ModifiedShapeKnobs, AKnobDraggedInsideItsRangeLandsUnderThePointer)
{
    struct Row
    {
        const char *label;
        const char *className;
        Configure configure;
        QPointF point;
    };
    const Row rows[] = {
        {"rounded rectangle (the knob keeps to the right edge)", "ASRoundedRect", none, {210, 60}},
        {"arc-end rectangle (the knob keeps to the top edge)", "ASArcEndRect", none, {180, 20}},
        {"arrow", "ASArrow", none, {80, 40}},
        {"arrow mirrored", "ASArrow", [](ASModifiedShape &s) { s.setFlippedHorizontally(true); }, {80, 40}},
        {"arrow head up (the knob keeps to the axis)", "ASArrowHead", angle(0), {110, 90}},
        {"arrow head left", "ASArrowHead", angle(90), {180, 70}},
        {"arrow head down", "ASArrowHead", angle(180), {110, 60}},
        {"arrow head right", "ASArrowHead", angle(270), {100, 70}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const ModifiedShapePtr shape = shapeFor(row.className, row.configure);
        shape->moveModifierKnob(9, row.point, false);
        EXPECT_TRUE(pointNear(shape->modifierKnob1Point(), row.point, 1e-9));
    }
}

TEST(ModifiedShapeKnobs, WedgeKnobsTurnTowardsThePointer)
{
    // Whatever the slice, after a drag each knob lies in the direction of the pointer.
    const QPointF centre(110, 70);
    for (double start : {90.0, 180.0, 333.0, 450.0}) {
        for (double sweep : {0.0, 45.0, 200.0, 360.0}) {
            for (double direction : {-170.0, -90.0, -10.0, 0.0, 60.0, 135.0}) {
                SCOPED_TRACE(::testing::Message() << start << " " << sweep << " towards " << direction);
                const QPointF pointer = onCircle(centre, 30, direction);
                ASWedge wedge;
                wedge.setBounds(Bounds);
                wedge.setModifier1(start);
                wedge.setModifier2(sweep);
                wedge.moveModifierKnob(9, pointer, false);
                EXPECT_TRUE(pointNear(wedge.modifierKnob1Point(), onCircle(centre, 100, direction), 1e-9));
                wedge.moveModifierKnob(10, pointer, false);
                EXPECT_TRUE(pointNear(wedge.modifierKnob2Point(), onCircle(centre, 50, direction), 1e-9));
            }
        }
    }
}

TEST(ModifiedShapeKnobs, AKnobTheClassDoesNotOfferIsNotDragged)
{
    struct Row
    {
        const char *label;
        const char *className;
        Configure configure;
        KnobNumber knob;
    };
    const Row rows[] = {
        {"polygon", "ASPolygon", none, 9},
        {"base class", "ASModifiedShape", none, 9},
        {"pill", "ASRoundedRect", [](ASModifiedShape &s) { s.setAlternateShape(1); }, 9},
        {"rounded rectangle, knob 10", "ASRoundedRect", none, 10},
        {"star, knob 9", "ASStarPolygon", none, 9},
        {"wedge, a resize knob", "ASWedge", none, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const ModifiedShapePtr shape = shapeFor(row.className, row.configure);
        const double m1 = shape->modifier1(), m2 = shape->modifier2();
        EXPECT_EQ(shape->moveModifierKnob(row.knob, QPointF(50, 60), false), 0);
        EXPECT_DOUBLE_EQ(shape->modifier1(), m1);
        EXPECT_DOUBLE_EQ(shape->modifier2(), m2);
    }
}

TEST(ModifiedShapeKnobs, TheCanvasFindsTheModifierKnobBeforeACornerItCovers)
{
    // A trapezoid at 0 has its knob on the top right corner, where resize knob 3 is too.
    ASIsocelesTrapezoid trapezoid;
    trapezoid.setBounds(Bounds);
    trapezoid.setModifier1(0);
    EXPECT_EQ(trapezoid.knobUnderPoint(QPointF(210, 20)), 9);

    // A mirrored block arrow is found at its mirrored knob, and not where it would be unmirrored.
    ASArrow arrow;
    arrow.setBounds(Bounds);
    arrow.setFlippedHorizontally(true);
    EXPECT_EQ(arrow.knobUnderPoint(QPointF(90, 50)), 9);
    EXPECT_EQ(arrow.knobUnderPoint(QPointF(130, 50)), 0);

    // Knob 10 of a star exists once its outline was built, on its last inner point.
    ASStarPolygon star;
    star.setBounds(Bounds);
    star.shapeBezierPath();
    EXPECT_EQ(star.knobUnderPoint(star.modifierKnob2Point()), 10);

    // The pill has no modifier knob, whatever sits at the place of the ordinary one.
    ASRoundedRect pill;
    pill.setBounds(Bounds);
    pill.setAlternateShape(1);
    EXPECT_EQ(pill.knobUnderPoint(QPointF(210, 70)), 5);
}
