// The line's keys in its property-list form: written after the text-box keys in their order, read back
// through the class table, and a saved and reopened line that writes the same dictionary again.
#include "GraphicPropertyListSupport.h"
#include "LineTestSupport.h"

namespace {

const QStringList LineKeys = {"LineAngle",      "LineStartsAtLowerLeft", "LineArrow1Type",
                              "LineArrow2Type", "LineArrow1Size",        "LineArrow2Size"};

std::shared_ptr<ASLine> sampleLine()
{
    auto line = std::make_shared<ASLine>();
    line->setBounds(QRectF(12, 34, 150, 60));
    line->setAngle(135);
    line->setStartsAtLowerLeft(true);
    line->setArrow1Type(3);
    line->setArrow2Type(10);
    line->setArrow1Size(1.25);
    line->setArrow2Size(0.3);
    line->setDrawsStroke(true);
    line->setStrokeLineWidth(2.5);
    line->setRotation(12.5);
    line->setLineDash({2.0, 1.0, 0.0, 0.0}, 2);
    return line;
}

TEST(LinePropertyList, LineKeysFollowTheTextBoxKeysInOrder)
{
    const PlistDictionary d = sampleLine()->propertyListRepresentation();
    const QStringList keys = d.keys();
    ASSERT_GE(keys.size(), LineKeys.size());
    EXPECT_EQ(keys.mid(keys.size() - LineKeys.size()), LineKeys);
    EXPECT_EQ(d.value("Class").toString(), QStringLiteral("ASLine"));
    // The text-box keys come before them, as for every class derived from the text box.
    EXPECT_LT(keys.indexOf("TextResizeMask"), keys.indexOf("LineAngle"));

    EXPECT_EQ(d.value("LineAngle").toString(), QStringLiteral("135"));
    EXPECT_EQ(d.value("LineStartsAtLowerLeft").toString(), QStringLiteral("YES"));
    EXPECT_EQ(d.value("LineArrow1Type").toString(), QStringLiteral("3"));
    EXPECT_EQ(d.value("LineArrow2Type").toString(), QStringLiteral("10"));
    EXPECT_EQ(d.value("LineArrow1Size").toString(), QStringLiteral("1.250000"));
    EXPECT_EQ(d.value("LineArrow2Size").toString(), QStringLiteral("0.300000"));
}

TEST(LinePropertyList, SavedAndReopenedLineWritesTheSameDictionary)
{
    const auto line = sampleLine();
    const PlistDictionary first = line->propertyListRepresentation();
    const GraphicPtr read = loadGraphic(throughText(first));
    const auto reopened = std::dynamic_pointer_cast<ASLine>(read);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->className(), QStringLiteral("ASLine"));
    EXPECT_EQ(reopened->angle(), 135);
    EXPECT_TRUE(reopened->startsAtLowerLeft());
    EXPECT_EQ(reopened->arrow1Type(), 3);
    EXPECT_EQ(reopened->arrow2Type(), 10);
    EXPECT_EQ(reopened->arrow1Size(), 1.25);
    // Six-decimal numbers come back at single precision.
    EXPECT_EQ(reopened->arrow2Size(), double(0.3f));
    EXPECT_EQ(reopened->bounds(), line->bounds());

    const PlistDictionary second = reopened->propertyListRepresentation();
    EXPECT_EQ(second.keys(), first.keys());
    EXPECT_TRUE(second == first);
    // What the line draws is the same too.
    EXPECT_EQ(reopened->shapeBezierPath(), line->shapeBezierPath());
}

TEST(LinePropertyList, MissingKeysKeepTheDefaults)
{
    const GraphicPtr read = loadGraphic(QVariantMap{{"Class", "ASLine"}, {"Bounds", "{{0, 0}, {100, 20}}"}});
    const auto line = std::dynamic_pointer_cast<ASLine>(read);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->angle(), 0);
    EXPECT_FALSE(line->startsAtLowerLeft());
    EXPECT_EQ(line->arrow1Type(), 0);
    EXPECT_EQ(line->arrow1Size(), 1.0);
    EXPECT_EQ(line->arrow2Size(), 1.0);
}

TEST(LinePropertyList, ValuesAreReadTheWayStoredNumbersAreRead)
{
    // Flags are "YES" exactly; integers and sizes take their leading number.
    const QVariantMap d{{"Class", "ASLine"},          {"LineAngle", "90.00"},        {"LineStartsAtLowerLeft", "yes"},
                        {"LineArrow1Type", "7 dots"}, {"LineArrow1Size", "2.5 pt"}, {"LineArrow2Size", "junk"}};
    const auto line = std::dynamic_pointer_cast<ASLine>(loadGraphic(d));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->angle(), 90);
    EXPECT_FALSE(line->startsAtLowerLeft());
    EXPECT_EQ(line->arrow1Type(), 7);
    EXPECT_EQ(line->arrow1Size(), 2.5);
    EXPECT_EQ(line->arrow2Size(), 0.0);
}

}  // namespace
