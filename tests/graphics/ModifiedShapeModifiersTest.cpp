// Modifier defaults, ranges, titles and knob masks of the whole family; the clamping setters, which
// never skip a call; the variants; and copying, which applies the variant before the modifiers.
#include "ModifiedShapeSupport.h"

#include "AlbumoraResources.h"
#include "GraphicTestSupport.h"
#include "PropertyList.h"
#include "UndoManager.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Table rows are turned into shapes by class name, and literal expected values are compared with
// what the getters return after a set, a variant change, an undo or a copy. One fixture works on
// loose shapes and loads only the resources; the other puts a shape on a document page, so that
// undo steps and notifications can be counted. Each table test builds a new shape for each row,
// which keeps rows independent, and traces the row so that a failure names it. Order matters
// throughout: a variant can overwrite modifiers or change their range, so a variant set before a
// modifier gives a different result from one set after it.
struct FamilyRow
{
    // Serves three ways: as the key for makeModifiedShape, as the expected className(), and as the
    // key for the graphic factory lookup.
    const char *name;
    // A range of 0 to 0 marks a modifier the class doesn't use; whatever is set is then stored as
    // 0.
    double modifier1, min1, max1;
    double modifier2, min2, max2;
    const char *title;
    // Every row holds 0xFF and may add 0x100, 0x200 or both, as in 0x3FF for the wedge. The extra
    // bits can't be derived from the ranges: ASPolygon has a range but stays at 0xFF, and ASArrow
    // has two ranges but adds only 0x100.
    quint64 knobMask;
};

// The family as a user meets it: what a new shape starts with and how far each modifier goes.
const FamilyRow Family[] = {
    {"ASModifiedShape", 0, 0, 0, 0, 0, 0, "", 0xFF},
    {"ASRoundedRect", 0.25, 0.01, 0.5, 0, 0, 0, "", 0x1FF},
    {"ASReverseRoundedRect", 0.25, 0.01, 0.5, 0, 0, 0, "", 0x1FF},
    {"ASOneRoundCorner", 0.25, 0.01, 0.99, 0, 0, 0, "", 0x1FF},
    {"ASTwoRoundCorner", 0.25, 0.01, 0.5, 0, 0, 0, "", 0x1FF},
    {"ASReverseTwoRoundCorner", 0.25, 0.01, 0.99, 0, 0, 0, "", 0x1FF},
    {"ASThreeRoundCorner", 0.25, 0.01, 0.5, 0, 0, 0, "", 0x1FF},
    {"ASTwoRoundCorner2", 0.25, 0.01, 0.99, 0, 0, 0, "", 0x1FF},
    {"ASPolygon", 5, 3, 13, 0, 0, 0, "Sides", 0xFF},
    {"ASCross", 0.5, 0.01, 0.95, 0, 0, 0, "", 0x1FF},
    {"ASStarPolygon", 8, 3, 25, 0.25, 0.005, 0.45, "Points", 0x2FF},
    {"ASArcEndRect", 0.25, 0.01, 0.5, 0, 0, 0, "", 0x1FF},
    {"ASGear", 5, 3, 25, 0.5, 0.01, 0.95, "Sides", 0x2FF},
    {"ASWedge", 90, 90, 450, 90, 0, 360, "", 0x3FF},
    {"ASIsocelesTrapezoid", 0.25, 0, 0.5, 0, 0, 0, "", 0x1FF},
    {"ASArrowHead", 0.25, 0, 0.95, 0, 0, 0, "", 0x1FF},
    {"ASArrow", 0.6, 0.01, 0.99, 0.3, 0.01, 0.49, "", 0x1FF},
};

class ModifiedShapeFamily : public ::testing::Test
{
protected:
    // Runs before each test, so the strings table can be opened by its resource path whichever
    // test runs first or alone.
    void SetUp() override { initAlbumoraResources(); }
};

}  // namespace

TEST_F(ModifiedShapeFamily, NewShapesHaveTheirDefaultsRangesTitlesAndKnobs)
{
    for (const FamilyRow &row : Family) {
        SCOPED_TRACE(row.name);
        const ModifiedShapePtr shape = makeModifiedShape(row.name);
        // The shape is dereferenced from here on, so a null one must stop the test. The assertion
        // leaves the whole test, not just this row, and later rows then go unchecked.
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->className(), QString::fromLatin1(row.name));
        EXPECT_EQ(shape->alternateShape(), 0);
        EXPECT_DOUBLE_EQ(shape->modifier1(), row.modifier1);
        EXPECT_DOUBLE_EQ(shape->minModifier1(), row.min1);
        EXPECT_DOUBLE_EQ(shape->maxModifier1(), row.max1);
        EXPECT_DOUBLE_EQ(shape->modifier2(), row.modifier2);
        EXPECT_DOUBLE_EQ(shape->minModifier2(), row.min2);
        EXPECT_DOUBLE_EQ(shape->maxModifier2(), row.max2);
        EXPECT_EQ(shape->modifier1Title(), QString::fromLatin1(row.title));
        EXPECT_EQ(shape->modifier2Title(), QString());
        EXPECT_EQ(shape->knobMask(), row.knobMask);
        EXPECT_TRUE(shape->isShape());
        // The factory of the page reader makes the same class from the name it writes.
        const ASGraphic::GraphicFactory factory = ASGraphic::graphicClassNamed(row.name);
        // Calling a null factory would crash, hence an assertion that ends the test rather than an
        // expectation that carries on.
        ASSERT_NE(factory, nullptr);
        const GraphicPtr made = factory();
        EXPECT_EQ(made->className(), QString::fromLatin1(row.name));
    }
}

TEST_F(ModifiedShapeFamily, OnlyTheGearAndTheWedgeTellTheInspectorOfASecondModifier)
{
    for (const FamilyRow &row : Family) {
        SCOPED_TRACE(row.name);
        const QString name = row.name;
        // Having a second range is not enough for hasModifier2(): ASStarPolygon and ASArrow also
        // store a second modifier, yet both must answer false.
        EXPECT_EQ(makeModifiedShape(name)->hasModifier2(), name == "ASGear" || name == "ASWedge");
    }
}

TEST_F(ModifiedShapeFamily, TheSlidersTableIsAmongTheProgramsResources)
{
    // A missing table would go unnoticed through the titles, which fall back to their keys.
    EXPECT_EQ(ASModifiedShape::SlidersTable, QStringLiteral("ShapeSliders"));
    QFile file(QStringLiteral(":/Albumora/strings/ShapeSliders.strings"));
    // Without an open file the reads below would only yield empty data, so the test ends here
    // instead of reporting misleading failures.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PropertyList::Error error;
    const QVariantMap table = PropertyList::readStringsTable(file.readAll(), &error);
    EXPECT_FALSE(error.isError());
    // A missing key gives an invalid QVariant, whose toString() is empty, so this fails for an
    // absent entry. The text equals its key, which is why the table has to be read directly.
    EXPECT_EQ(table.value(QStringLiteral("Sides")).toString(), QStringLiteral("Sides"));
    EXPECT_EQ(table.value(QStringLiteral("Points")).toString(), QStringLiteral("Points"));
}

// ---- Clamping ----

namespace {

struct ClampRow
{
    const char *name;
    // The test treats whatever is not 1 as the second modifier.
    int modifier;  // 1 or 2
    double value;
    double stored;
};

// Comparisons with NaN are false, so a clamp made of plain comparisons can let it through. The
// rows using it pin the result to the lower limit.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The same input can end differently by class: 0.7 becomes 0.5 for ASRoundedRect, whose maximum is
// 0.5, but stays 0.7 for ASOneRoundCorner, whose maximum is 0.99.
const ClampRow Clamps[] = {
    {"ASRoundedRect", 1, 0.7, 0.5},
    {"ASRoundedRect", 1, 0.001, 0.01},
    {"ASRoundedRect", 1, 0.3, 0.3},
    {"ASRoundedRect", 2, 0.3, 0.0},  // no second modifier: its range is 0..0
    {"ASReverseRoundedRect", 1, 0.7, 0.5},
    {"ASOneRoundCorner", 1, 0.7, 0.7},
    {"ASOneRoundCorner", 1, 1.5, 0.99},
    {"ASTwoRoundCorner", 1, 0.7, 0.5},
    {"ASReverseTwoRoundCorner", 1, 0.7, 0.7},
    {"ASThreeRoundCorner", 1, 0.7, 0.5},
    {"ASTwoRoundCorner2", 1, 0.7, 0.7},
    {"ASTwoRoundCorner2", 1, 0.0, 0.01},
    {"ASPolygon", 1, 2, 3},
    {"ASPolygon", 1, 14, 13},
    {"ASPolygon", 1, 7.9, 7.9},  // stored as given; the outline truncates
    {"ASCross", 1, 0.96, 0.95},
    {"ASCross", 1, 0, 0.01},
    {"ASStarPolygon", 1, 26, 25},
    {"ASStarPolygon", 2, 0.001, 0.005},
    {"ASStarPolygon", 2, 0.5, 0.45},
    {"ASArcEndRect", 1, 0.6, 0.5},
    {"ASGear", 1, 2, 3},
    {"ASGear", 2, 1, 0.95},
    {"ASGear", 2, 0, 0.01},
    {"ASWedge", 1, 0, 90},
    {"ASWedge", 1, 500, 450},
    {"ASWedge", 2, -10, 0},
    {"ASWedge", 2, 400, 360},
    {"ASIsocelesTrapezoid", 1, -0.1, 0},
    {"ASIsocelesTrapezoid", 1, 0.6, 0.5},
    {"ASArrowHead", 1, -1, 0},
    {"ASArrowHead", 1, 1, 0.95},
    {"ASArrow", 1, 0, 0.01},
    {"ASArrow", 1, 1, 0.99},
    {"ASArrow", 2, 0.5, 0.49},
    {"ASArrow", 2, 0, 0.01},
    {"ASModifiedShape", 1, 3, 0},
    // Values no number field should hold: a NaN falls to the minimum, infinities to the limits.
    {"ASWedge", 1, NaN, 90},
    {"ASStarPolygon", 2, NaN, 0.005},
    {"ASGear", 1, Inf, 25},
    {"ASArrow", 2, -Inf, 0.01},
};

}  // namespace

TEST_F(ModifiedShapeFamily, SettersKeepEveryModifierInsideItsRange)
{
    for (const ClampRow &row : Clamps) {
        SCOPED_TRACE(::testing::Message() << row.name << " modifier " << row.modifier << " set to " << row.value);
        // A new shape for each row keeps a value stored by one row from hiding a failed set in the
        // next.
        const ModifiedShapePtr shape = makeModifiedShape(row.name);
        if (row.modifier == 1) {
            shape->setModifier1(row.value);
            EXPECT_DOUBLE_EQ(shape->modifier1(), row.stored);
        } else {
            shape->setModifier2(row.value);
            EXPECT_DOUBLE_EQ(shape->modifier2(), row.stored);
        }
    }
}

// ---- Undo and change notices ----

namespace {

// A modified shape on a page of a document, so its setters record undo one by one.
class ModifiedShapeOnPage : public DocumentPageTest
{
protected:
    // This override replaces the base SetUp, so the base must be called explicitly; the resources
    // are loaded before it runs.
    void SetUp() override
    {
        initAlbumoraResources();
        DocumentPageTest::SetUp();
    }

    // Returns the concrete type, so tests can call the setters without a cast. Callers rely on an
    // empty undo stack afterwards: one expects undoCount() to be 0 straight after placing a shape
    // and setting a variant.
    template <class Shape>
    std::shared_ptr<Shape> place()
    {
        auto shape = std::make_shared<Shape>();
        shape->setBounds(QRectF(10, 20, 200, 100));
        placeOnPage(shape);
        EXPECT_EQ(shape->document(), document.get());
        return shape;
    }
};

}  // namespace

TEST_F(ModifiedShapeOnPage, SettingTheSameValueTwiceRecordsTwoStepsAndTwoChanges)
{
    auto shape = place<ASRoundedRect>();
    // Attached after place(), so notices sent while the shape is being set up and placed stay out
    // of the count.
    GraphicNotificationLog log(shape.get());
    shape->setModifier1(0.3);
    shape->setModifier1(0.3);
    EXPECT_EQ(undo->undoCount(), 2);
    EXPECT_EQ(log.count(ASGraphic::DidChangeNotification), 2);

    undo->undo();
    // The first undo only reverts the second set, whose previous value was already 0.3, so nothing
    // visible changes. The second undo reaches the default of 0.25.
    EXPECT_DOUBLE_EQ(shape->modifier1(), 0.3);
    undo->undo();
    EXPECT_DOUBLE_EQ(shape->modifier1(), 0.25);
    undo->redo();
    EXPECT_DOUBLE_EQ(shape->modifier1(), 0.3);
}

TEST_F(ModifiedShapeOnPage, UndoingAClampedValueRestoresTheValueBefore)
{
    auto star = place<ASStarPolygon>();
    // The maximum is 0.45, so 0.9 is cut to that. The second modifier is set before the first, and
    // the undos below therefore take back the first modifier first.
    star->setModifier2(0.9);
    EXPECT_DOUBLE_EQ(star->modifier2(), 0.45);
    star->setModifier1(1);
    EXPECT_DOUBLE_EQ(star->modifier1(), 3);
    undo->undo();
    EXPECT_DOUBLE_EQ(star->modifier1(), 8);
    EXPECT_DOUBLE_EQ(star->modifier2(), 0.45);
    undo->undo();
    EXPECT_DOUBLE_EQ(star->modifier2(), 0.25);
    // Two undos empty the stack, so a clamped set records exactly one step, not one for the
    // request and another for the correction.
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(ModifiedShapeOnPage, TheVariantIsStoredWithoutUndoOrChangeNotice)
{
    // A variant that brings no modifiers records nothing at all.
    auto star = place<ASStarPolygon>();
    // The log starts after placement, so an empty list of names means that setting the variant
    // itself sent nothing.
    GraphicNotificationLog log(star.get());
    star->setAlternateShape(2);
    EXPECT_EQ(star->alternateShape(), 2);
    EXPECT_EQ(undo->undoCount(), 0);
    EXPECT_TRUE(log.names().isEmpty());
    EXPECT_DOUBLE_EQ(star->modifier1(), 8);
    EXPECT_DOUBLE_EQ(star->modifier2(), 0.25);

    // The five-pointed star sets its modifiers through their setters; undo takes those back but the
    // variant stays.
    star->setAlternateShape(1);
    EXPECT_DOUBLE_EQ(star->modifier1(), 5);
    EXPECT_DOUBLE_EQ(star->modifier2(), 0.1909859317102744);
    // One step for each of the two modifiers and none for the variant. The count was still 0 after
    // variant 2, so both steps come from this call.
    EXPECT_EQ(undo->undoCount(), 2);
    undo->undo();
    undo->undo();
    EXPECT_DOUBLE_EQ(star->modifier1(), 8);
    EXPECT_DOUBLE_EQ(star->modifier2(), 0.25);
    // After undo the shape holds variant 1 together with the modifiers of a new star, a mix that
    // setting the variant directly would not produce.
    EXPECT_EQ(star->alternateShape(), 1);
}

// ---- Variants ----

TEST_F(ModifiedShapeFamily, OnlyVariantOneBringsModifiers)
{
    struct Row
    {
        const char *name;
        qint64 variant;
        double modifier1, modifier2;
        // For the rounded classes listed, variants 2 and 3 also drop 0x100 from the mask although
        // they leave the modifier at 0.25. The star, the cross and the arrow keep their masks.
        quint64 knobMask;
    };
    // Variant 1 doesn't change the modifiers of every class: ASCross and ASArrow keep their
    // defaults. The arrow's 0.6 lies above the raised minimum of 0.51, so this table doesn't show
    // that limit.
    const Row rows[] = {
        {"ASRoundedRect", 1, 0.5, 0, 0xFF},  // the pill, without a knob
        {"ASRoundedRect", 2, 0.25, 0, 0xFF},
        {"ASOneRoundCorner", 1, 0.5, 0, 0xFF},
        {"ASReverseRoundedRect", 3, 0.25, 0, 0xFF},
        {"ASStarPolygon", 1, 5, 0.1909859317102744, 0x2FF},
        {"ASStarPolygon", 2, 8, 0.25, 0x2FF},
        {"ASCross", 1, 0.5, 0, 0x1FF},
        {"ASArrow", 1, 0.6, 0.3, 0x1FF},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.name << " variant " << row.variant);
        const ModifiedShapePtr shape = makeModifiedShape(row.name);
        shape->setAlternateShape(row.variant);
        EXPECT_EQ(shape->alternateShape(), row.variant);
        EXPECT_DOUBLE_EQ(shape->modifier1(), row.modifier1);
        EXPECT_DOUBLE_EQ(shape->modifier2(), row.modifier2);
        EXPECT_EQ(shape->knobMask(), row.knobMask);
    }
}

// The minimum depends on the variant at the moment it is asked for, while the stored modifier is
// only checked when set. A value below the current minimum can therefore persist after a variant
// change.
TEST_F(ModifiedShapeFamily, ADoubleHeadedArrowRaisesTheMinimumOnTheNextSet)
{
    ASArrow arrow;
    arrow.setModifier1(0.3);
    arrow.setAlternateShape(1);
    // The variant alone does not move the modifier into its new range…
    EXPECT_DOUBLE_EQ(arrow.modifier1(), 0.3);
    EXPECT_DOUBLE_EQ(arrow.minModifier1(), 0.51);
    // …the next set does, and every variant other than 0 counts as double-headed.
    arrow.setModifier1(0.3);
    EXPECT_DOUBLE_EQ(arrow.modifier1(), 0.51);
    arrow.setAlternateShape(7);
    EXPECT_DOUBLE_EQ(arrow.minModifier1(), 0.51);
    arrow.setAlternateShape(0);
    EXPECT_DOUBLE_EQ(arrow.minModifier1(), 0.01);
    // With the minimum back at 0.01, the same 0.3 that was raised to 0.51 above is stored
    // unchanged.
    arrow.setModifier1(0.3);
    EXPECT_DOUBLE_EQ(arrow.modifier1(), 0.3);
}

// ---- Copying ----

TEST_F(ModifiedShapeFamily, ACopyHasTheClassVariantAndModifiersOfTheOriginal)
{
    for (const QString &name : modifiedShapeClassNames()) {
        SCOPED_TRACE(name.toStdString());
        const ModifiedShapePtr original = makeModifiedShape(name);
        original->setBounds(QRectF(5, 6, 70, 80));
        // Must come before the modifiers: variant 1 overwrites them in some classes and narrows
        // the arrow's range. For the arrow the first modifier then becomes 0.51 + 0.75 × 0.48 =
        // 0.87, which the copy can hold without clamping.
        original->setAlternateShape(1);
        // Somewhere inside every range, away from every default.
        original->setModifier1(original->minModifier1() + 0.75 * (original->maxModifier1() - original->minModifier1()));
        // A quarter of the range gives the gear 0.01 + 0.25 × 0.94 = 0.245. Classes with a range
        // of 0 to 0 simply store 0.
        original->setModifier2(original->minModifier2() + 0.25 * (original->maxModifier2() - original->minModifier2()));
        const GraphicPtr copied = original->copy();
        // The cast only proves the common base, so the class name is compared as well. The pointer
        // doesn't own the copy and is valid only while copied lives.
        auto *copy = dynamic_cast<ASModifiedShape *>(copied.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->className(), name);
        EXPECT_EQ(copy->bounds(), QRectF(5, 6, 70, 80));
        EXPECT_EQ(copy->alternateShape(), 1);
        EXPECT_DOUBLE_EQ(copy->modifier1(), original->modifier1());
        EXPECT_DOUBLE_EQ(copy->modifier2(), original->modifier2());
    }
}

// Variant 1 writes 0.5 and the later set replaces it with 0.2. A copy that applied the modifier
// first would have it overwritten by the variant and end at 0.5.
TEST_F(ModifiedShapeFamily, ACopiedPillKeepsTheModifierChangedAfterwards)
{
    ASRoundedRect pill;
    pill.setAlternateShape(1);
    pill.setModifier1(0.2);
    const GraphicPtr copied = pill.copy();
    // A reference cast throws std::bad_cast if the copy is of another class, which fails the test
    // without a separate null check.
    auto &copy = dynamic_cast<ASRoundedRect &>(*copied);
    EXPECT_EQ(copy.alternateShape(), 1);
    EXPECT_DOUBLE_EQ(copy.modifier1(), 0.2);
}

TEST_F(ModifiedShapeFamily, ACopiedArrowIsLimitedByTheVariantInForce)
{
    // The original took the variant after its modifier, so its modifier lies below the new minimum;
    // the copy sets the variant first and the modifier is raised.
    ASArrow arrow;
    arrow.setModifier1(0.3);
    arrow.setAlternateShape(1);
    const GraphicPtr copied = arrow.copy();
    // The copy holds 0.51 while the original still holds 0.3, so a copy need not equal its
    // original when the modifier lies outside the current range.
    EXPECT_DOUBLE_EQ(dynamic_cast<ASArrow &>(*copied).modifier1(), 0.51);
}

// The angle is held apart from the variant and the modifiers, so the copy test over the whole
// family would not notice if it were lost.
TEST_F(ModifiedShapeFamily, ACopiedArrowHeadKeepsItsAngle)
{
    ASArrowHead head;
    head.setAngle(270);
    head.setModifier1(0.4);
    const GraphicPtr copied = head.copy();
    auto &copy = dynamic_cast<ASArrowHead &>(*copied);
    EXPECT_EQ(copy.angle(), 270);
    EXPECT_DOUBLE_EQ(copy.modifier1(), 0.4);
}

TEST_F(ModifiedShapeFamily, ArrowHeadFlipsTurnTheAngle)
{
    struct Row
    {
        qint64 angle, horizontally, vertically;
    };
    // A horizontal flip swaps 90 and 270, and a vertical flip swaps 0 and 180; the other two right
    // angles stay put each time. At 45 neither flip changes anything, so the rule is not a plain
    // mirroring, which would give 315 or 135.
    const Row rows[] = {{0, 0, 180}, {90, 270, 90}, {180, 180, 0}, {270, 90, 270}, {45, 45, 45}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.angle);
        ASArrowHead head;
        head.setAngle(row.angle);
        head.flipHorizontally();
        EXPECT_EQ(head.angle(), row.horizontally);
        // The flip is expressed by the angle alone. If the flag were set as well, the same flip
        // would be recorded twice.
        EXPECT_FALSE(head.flippedHorizontally());
        // The first flip may have changed the angle, so it is set again: from 90 it went to 270,
        // and a vertical flip would then leave 270 instead of the expected 90.
        head.setAngle(row.angle);
        head.flipVertically();
        EXPECT_EQ(head.angle(), row.vertically);
        EXPECT_FALSE(head.flippedVertically());
    }
}
