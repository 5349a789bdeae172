// The property-list form of the modified shapes: their keys after the text-box keys, the order in
// which the reader applies the variant and the modifiers, and save-and-reopen of every class.
#include "ModifiedShapeSupport.h"

#include "GraphicPropertyListSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Compares values as saved text, so a check also pins the digits written: "5.000000" does not
// equal "5".
QString stringAt(const PlistDictionary &d, const char *key)
{
    return d.value(QString::fromLatin1(key)).toString();
}

// Works on a copy of the row's keys and puts the class name in last, so it would replace a "Class"
// entry already there. The map sorts its keys, so the order in which a row lists them never
// reaches the reader.
QVariantMap dictionaryFor(const char *className, const QVariantMap &keys)
{
    QVariantMap d = keys;
    d.insert(QStringLiteral("Class"), QString::fromLatin1(className));
    return d;
}

// Returns null when nothing was loaded or the class does not match, and records that failure
// without ending the test, so callers assert on the pointer before using it. The cast also accepts
// derived classes, which lets the table test below ask for ASModifiedShape whatever class a row
// names.
template <class Shape>
std::shared_ptr<Shape> loadAs(const QVariantMap &dictionary)
{
    const GraphicPtr graphic = loadGraphic(dictionary);
    auto shape = std::dynamic_pointer_cast<Shape>(graphic);
    EXPECT_TRUE(shape) << "not the expected class";
    return shape;
}

}  // namespace

TEST(ModifiedShapePropertyList, TheModifierKeysFollowTheTextBoxKeys)
{
    ASStarPolygon star;
    star.setAlternateShape(1);
    // Set after the variant because choosing a variant brings a second modifier of its own, about
    // 0.19 for this star. 0.3 differs from that, so the read-back below can tell which of the two
    // survived.
    star.setModifier2(0.3);
    const PlistDictionary d = star.propertyListRepresentation();
    EXPECT_EQ(stringAt(d, "Class"), QStringLiteral("ASStarPolygon"));
    EXPECT_EQ(stringAt(d, "ShapeModifier1"), QStringLiteral("5.000000"));
    EXPECT_EQ(stringAt(d, "ShapeModifier2"), QStringLiteral("0.300000"));
    EXPECT_EQ(stringAt(d, "AlternateShape"), QStringLiteral("1"));
    // Written last, in this order, after the keys of every base class.
    const QStringList keys = d.keys();
    // Stops before the slice below, whose start would be negative with fewer than three keys.
    ASSERT_GE(keys.size(), 3);
    EXPECT_EQ(keys.mid(keys.size() - 3), (QStringList{"ShapeModifier1", "ShapeModifier2", "AlternateShape"}));
    // Must hold for the order check that follows to mean anything: indexOf gives -1 for an absent
    // key, which would count as coming first.
    EXPECT_TRUE(d.contains(QStringLiteral("TextResizeMask")));
    EXPECT_LT(keys.indexOf(QStringLiteral("TextResizeMask")), keys.indexOf(QStringLiteral("ShapeModifier1")));

    // Read back, the saved second modifier wins over the one the variant brings.
    const auto read = loadAs<ASStarPolygon>(throughText(d));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->alternateShape(), 1);
    EXPECT_DOUBLE_EQ(read->modifier1(), 5);
    EXPECT_DOUBLE_EQ(read->modifier2(), 0.3);
}

TEST(ModifiedShapePropertyList, AnArrowHeadAddsItsAngleLast)
{
    ASArrowHead head;
    head.setAngle(180);
    const PlistDictionary d = head.propertyListRepresentation();
    EXPECT_EQ(d.keys().last(), QStringLiteral("ArrowHeadAngle"));
    // The angle is saved as a whole number, without the six decimals of the modifiers.
    EXPECT_EQ(stringAt(d, "ArrowHeadAngle"), QStringLiteral("180"));
    const auto read = loadAs<ASArrowHead>(throughText(d));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->angle(), 180);
}

TEST(ModifiedShapePropertyList, TheReaderAppliesTheVariantFirstAndClampsWhatItReads)
{
    struct Row
    {
        const char *label;
        const char *className;
        QVariantMap keys;
        qint64 variant;
        double modifier1, modifier2;
    };
    // Each row shows one effect of the order or the range. The first pill brings a radius of 0.5
    // with its variant, and the file's 0.2 then replaces it; with the variant applied last, 0.5
    // would remain. The arrow's 0.3 is read when the variant's range is already in force, so it is
    // raised to 0.51. The polygon's 40 and 2 come down to 13 and 0.
    const Row rows[] = {
        {"a pill with its own radius", "ASRoundedRect", {{"AlternateShape", "1"}, {"ShapeModifier1", "0.200000"}}, 1, 0.2,
         0},
        {"a pill without a radius takes the pill's", "ASRoundedRect", {{"AlternateShape", "1"}}, 1, 0.5, 0},
        {"a double-headed arrow limits the head", "ASArrow", {{"AlternateShape", "1"}, {"ShapeModifier1", "0.300000"}},
         1, 0.51, 0.3},
        {"out of range in the file", "ASPolygon", {{"ShapeModifier1", "40"}, {"ShapeModifier2", "2"}}, 0, 13, 0},
        {"a number that does not parse reads 0", "ASWedge", {{"ShapeModifier1", "wide"}, {"ShapeModifier2", "x"}}, 0,
         90, 0},
        {"no keys: the defaults", "ASGear", {}, 0, 5, 0.5},
        {"numbers held as numbers", "ASStarPolygon", {{"AlternateShape", 1}, {"ShapeModifier1", 12.0}}, 1, 12,
         0.1909859317102744},
        {"a pill read without the prefix", "RoundedRect", {{"AlternateShape", "1"}}, 1, 0.5, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const auto shape = loadAs<ASModifiedShape>(dictionaryFor(row.className, row.keys));
        // Ends the whole test on a null shape, so the rows after a failing one are not run.
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->alternateShape(), row.variant);
        EXPECT_DOUBLE_EQ(shape->modifier1(), row.modifier1);
        EXPECT_DOUBLE_EQ(shape->modifier2(), row.modifier2);
    }
}

TEST(ModifiedShapePropertyList, SavingAndReopeningKeepsEveryShapeExactly)
{
    using Configure = std::function<void(ASModifiedShape &)>;
    // The name serves to make the shape, to check the class after reopening and to label failures.
    // Several classes have two rows, so the label alone does not say which of them failed.
    struct Row
    {
        const char *className;
        // Takes the base class, so a setter that belongs to one subclass, such as setAngle, needs
        // a reference cast; that cast throws if the row names another class.
        Configure configure;
    };
    const Configure defaults = [](ASModifiedShape &) {};
    // Where a row sets both, the variant normally comes before the modifiers, since it would
    // otherwise replace or outdate them. The last row reverses this on purpose.
    const Row rows[] = {
        {"ASModifiedShape", defaults},
        {"ASRoundedRect", [](ASModifiedShape &s) { s.setModifier1(0.123456789); }},
        {"ASRoundedRect", [](ASModifiedShape &s) { s.setAlternateShape(1); s.setModifier1(0.3); }},
        {"ASReverseRoundedRect", defaults},
        {"ASOneRoundCorner", [](ASModifiedShape &s) { s.setModifier1(0.9); }},
        {"ASTwoRoundCorner", [](ASModifiedShape &s) { s.setAlternateShape(2); }},
        {"ASTwoRoundCorner2", [](ASModifiedShape &s) { s.setModifier1(0.75); }},
        {"ASReverseTwoRoundCorner", [](ASModifiedShape &s) { s.setModifier1(0.99); }},
        {"ASThreeRoundCorner", [](ASModifiedShape &s) { s.setModifier1(0.01); }},
        {"ASPolygon", [](ASModifiedShape &s) { s.setModifier1(7.9); }},
        {"ASCross", [](ASModifiedShape &s) { s.setModifier1(0.2); }},
        {"ASStarPolygon", [](ASModifiedShape &s) { s.setAlternateShape(1); }},
        {"ASStarPolygon", [](ASModifiedShape &s) { s.setModifier1(17); s.setModifier2(0.005); }},
        {"ASArcEndRect", [](ASModifiedShape &s) { s.setModifier1(0.5); }},
        {"ASGear", [](ASModifiedShape &s) { s.setModifier1(12); s.setModifier2(0.7); }},
        // More digits than single precision holds.
        {"ASWedge", [](ASModifiedShape &s) { s.setModifier1(333.3); s.setModifier2(123.456789); }},
        {"ASGear", [](ASModifiedShape &s) { s.setModifier1(17.3); }},
        {"ASIsocelesTrapezoid", [](ASModifiedShape &s) { s.setModifier1(0); }},
        {"ASArrowHead", [](ASModifiedShape &s) { dynamic_cast<ASArrowHead &>(s).setAngle(270); s.setModifier1(0.6); }},
        {"ASArrowHead", [](ASModifiedShape &s) { dynamic_cast<ASArrowHead &>(s).setAngle(45); }},
        {"ASArrow", [](ASModifiedShape &s) { s.setAlternateShape(1); s.setModifier1(0.7); s.setModifier2(0.1); }},
        // Saved while the variant's range was not yet applied: it is applied on reopening, once.
        {"ASArrow", [](ASModifiedShape &s) { s.setModifier1(0.2); s.setAlternateShape(1); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.className);
        // The name has to be one the factory knows: for others it returns null, and the next line
        // dereferences the result.
        const ModifiedShapePtr original = makeModifiedShape(row.className);
        // Properties of the base classes, set alike for every row, so that the key-by-key
        // comparison covers more than the modifiers.
        original->setBounds(QRectF(12.5, 30, 140, 90));
        original->setFillType(1);
        original->setFillColor(QColor(10, 200, 30));
        original->setStrokeLineWidth(2.5);
        original->setRotation(15);
        original->setFlippedHorizontally(true);
        row.configure(*original);

        // Saved once and reopened: the reopened shape saves the same dictionary again, and so does a
        // second generation.
        const PlistDictionary saved = original->propertyListRepresentation();
        const GraphicPtr reopened = loadGraphic(throughText(saved));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->className(), QString::fromLatin1(row.className));
        const PlistDictionary resaved = reopened->propertyListRepresentation();
        const GraphicPtr again = loadGraphic(throughText(resaved));
        ASSERT_TRUE(again);
        // The first reopening may round or clamp a value. After that nothing is left to adjust, so
        // a second round must give identical text; a value that drifted a little with each save
        // would show here.
        EXPECT_EQ(textForm(again->propertyListRepresentation()), textForm(resaved));
        // Compares the order too, and catches a key added on reopening, which the loop over the
        // saved keys would miss.
        EXPECT_EQ(resaved.keys(), saved.keys());
        // The modifier keys come back as they were written, unless the file broke a range.
        const QString name = QString::fromLatin1(row.className);
        // True just for the last row: its modifier is 0.2 while the variant's minimum is 0.51. The
        // other double-headed arrow has 0.7. Testing the class name as well keeps an out-of-range
        // value in any other class a failure.
        const bool clampedOnReading = name == "ASArrow" && original->modifier1() < original->minModifier1();
        for (const QString &key : saved.keys()) {
            if (clampedOnReading && key == "ShapeModifier1")
                continue;
            EXPECT_EQ(resaved.value(key).toString(), saved.value(key).toString()) << key.toStdString();
        }
        // The one key skipped above gets its own check: 0.2 was saved and the minimum comes back.
        if (clampedOnReading) {
            EXPECT_EQ(resaved.value("ShapeModifier1").toString(), QStringLiteral("0.510000"));
        }

        // The reopened shape draws the same outline, within the six decimals the file keeps.
        const auto *shape = dynamic_cast<const ASModifiedShape *>(reopened.get());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->alternateShape(), original->alternateShape());
        // Half a unit in the sixth decimal, the most that rounding can move a value. The rounded
        // rectangle's 0.123456789 is saved as 0.123457, about 2.1e-7 away.
        EXPECT_NEAR(shape->modifier2(), original->modifier2(), 5e-7);
        if (!clampedOnReading) {
            EXPECT_NEAR(shape->modifier1(), original->modifier1(), 5e-7);
        }
        // Null for every class but the arrow head, so other rows skip this. The angle is compared
        // exactly because it is saved as a whole number.
        if (const auto *head = dynamic_cast<const ASArrowHead *>(shape)) {
            EXPECT_EQ(head->angle(), dynamic_cast<const ASArrowHead &>(*original).angle());
        }
    }
}
