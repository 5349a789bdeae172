// The text-box keys of the property-list form: what a saved and reopened box keeps, the text's styles
// above all, and how the reader takes missing and damaged values.
#include "ASTextArea.h"
#include "Archiver.h"
#include "GraphicPropertyListSupport.h"
#include "TextAttributes.h"
#include "TextStorage.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {

// Compared as a list, so a key written in another position fails just as a missing one does. A new
// text-box key must be added here at the place where it is written.
const QStringList &textKeysInWriteOrder()
{
    static const QStringList keys = {
        "Text", "TextResizeMask", "MultitextContainerIndex", "TextBackgroundColor", "DrawsBackgroundColor",
        "HorizontalAlignment", "VerticalAlignment", "TextBoxType", "EditedTextArray", "AddressIndexArray",
        "TextIsCurved", "TextIsSpiral", "TextDrawsOnInsideOfCurve", "TextCurveStartingAngle", "TextSpiralRate",
    };
    return keys;
}

// Text with every kind of style a page keeps: two faces and sizes, colours, kerning, underline,
// paragraph settings and a merge field.
AttributedString richText()
{
    // Each paragraph setting gets a value of its own, so two settings swapped on the way would
    // show. The negative tail indent checks that the sign is kept.
    ParagraphSettings centred;
    centred.alignment = ParagraphSettings::Center;
    centred.lineSpacing = 2.5;
    centred.paragraphSpacing = 6;
    centred.firstLineHeadIndent = 12;
    centred.headIndent = 4;
    centred.tailIndent = -8;
    centred.tabStops = {36, 72};
    centred.hasTabStops = true;

    AttributedString text(QStringLiteral("Dear NAME,\nsee you on DATE"),
                          {{Font, makeFont(QStringLiteral("Liberation Sans"), 14)},
                           {Color, QColor::fromRgbF(0.2f, 0.4f, 0.6f, 1.0f)},
                           {ParagraphStyle, centred.toMap()}});
    // The ranges are NAME at 5, "Dear" at 0, "see" at 11 and DATE at 22, so the text breaks into
    // several runs with different sets of attributes. The size of 22.5 checks that a fractional
    // point size survives.
    text.addAttribute(Font, makeFont(QStringLiteral("Liberation Serif"), 22.5, QFont::Bold, true), 5, 4);
    text.addAttribute(Kern, 1.25, 5, 4);
    text.addAttribute(Underline, 1, 0, 4);
    text.addAttribute(BackgroundColor, QColor::fromRgbF(1, 1, 0, 0.5f), 11, 3);
    text.addAttribute(ASTextArea::MergeFieldAttributeName,
                      QVariantMap{{QStringLiteral("ASDateFormatIndex"), 3}, {QStringLiteral("Key"), QStringLiteral("date")}},
                      22, 4);
    // Kerning of 0 is not the same as no kerning attribute: the attribute must still be there
    // after reopening.
    text.addAttribute(Kern, 0.0, 22, 4);
    return text;
}

// Takes the box to its property list, through throughText and back through the loader. The result
// is null when the loaded graphic is not a text box, so callers assert it before use.
std::shared_ptr<ASTextArea> reopened(const ASTextArea &box)
{
    return std::dynamic_pointer_cast<ASTextArea>(loadGraphic(throughText(box.propertyListRepresentation())));
}

}  // namespace

TEST(TextAreaPropertyList, KeysFollowTheBaseKeysInWriteOrder)
{
    ASTextArea box;
    // Text, edited texts and address indexes are written only when present, so they are set here
    // to get the full list of fifteen keys. The edited list is empty but not null, and that is
    // enough for its key to be written.
    box.setContents(QStringLiteral("x"));
    box.setEditedTextArray(std::make_shared<QVariantList>());
    box.setAddressIndexArray(QVariantList{1, 2});
    const QStringList keys = box.propertyListRepresentation().keys();
    // Whatever comes before the last fifteen keys is taken as the base part; of that part only the
    // first key, the class, is checked.
    const QStringList base = keys.mid(0, keys.size() - textKeysInWriteOrder().size());
    EXPECT_EQ(keys.mid(base.size()), textKeysInWriteOrder());
    EXPECT_EQ(keys.first(), QStringLiteral("Class"));
    EXPECT_EQ(box.propertyListRepresentation().value(QStringLiteral("Class")).toString(), QStringLiteral("ASTextArea"));
}

TEST(TextAreaPropertyList, OptionalKeysAreLeftOutWhenThereIsNothingToWrite)
{
    ASTextArea box;
    const PlistDictionary d = box.propertyListRepresentation();
    for (const char *key : {"Text", "EditedTextArray", "AddressIndexArray"})
        EXPECT_FALSE(d.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(d.contains(QStringLiteral("TextBackgroundColor")));  // white by default
    // The rate is stored as text with six decimals; a plain double of 0.2 would read "0.2" here.
    EXPECT_EQ(d.value(QStringLiteral("TextSpiralRate")).toString(), QStringLiteral("0.200000"));
    EXPECT_EQ(d.value(QStringLiteral("TextCurveStartingAngle")).toString(), QStringLiteral("270"));
    // The standalone index is written out and not left for the reader to assume. A missing key
    // would give an empty string.
    EXPECT_EQ(d.value(QStringLiteral("MultitextContainerIndex")).toString(), QStringLiteral("-1"));
}

TEST(TextAreaPropertyList, SavedAndReopenedBoxHasIdenticalTextAndAttributes)
{
    ASTextArea box;
    box.setBounds(QRectF(40, 50, 300, 120));
    box.setContents(richText());
    // The flags, box type, angle and spiral rate set below differ from those of a new box, so a
    // value lost on the way would come back as the default and fail.
    box.setTextResizeMask(9);
    box.setBackgroundColor(QColor::fromRgbF(0.9f, 0.8f, 0.7f, 0.6f));
    box.setDrawsBackgroundColor(true);
    box.setTextBlockHorizontalAlignment(2);
    box.setTextBlockVerticalAlignment(1);
    box.setTextBoxType(2);
    const AttributedString edited(QStringLiteral("Hello Ann"), {{Font, makeFont(QStringLiteral("Liberation Sans"), 11)}});
    // The edited entry nests an attributed string inside a map inside a list, so its styles have
    // to survive at that depth too.
    box.setEditedTextArray(std::make_shared<QVariantList>(QVariantList{
        QVariantMap{{QStringLiteral("EditedText"), QVariant::fromValue(edited)},
                    {QStringLiteral("EditedTextContactUID"), QStringLiteral("uid-1")}}}));
    box.setAddressIndexArray(QVariantList{qint64(3), qint64(1)});
    box.setIsCurved(true);
    box.setIsSpiral(true);
    box.setDrawsOnInsideOfCurve(true);
    box.setCurveStartingAngle(45);
    box.setSpiralRate(0.35);

    const auto copy = reopened(box);
    // Fatal checks, because the lines that follow dereference the copy and its contents.
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->contents(), nullptr);
    // richText() builds an equal string on each call, so the result is compared with a fresh one
    // and not with the storage it was saved from.
    EXPECT_EQ(copy->contents()->attributedString(), richText());
    EXPECT_EQ(copy->bounds(), box.bounds());
    EXPECT_EQ(copy->textResizeMask(), 9u);
    EXPECT_EQ(copy->backgroundColor(), box.backgroundColor());
    EXPECT_TRUE(copy->drawsBackgroundColor());
    EXPECT_EQ(copy->textBlockHorizontalAlignment(), 2);
    EXPECT_EQ(copy->textBlockVerticalAlignment(), 1);
    EXPECT_EQ(copy->textBoxType(), 2);
    ASSERT_TRUE(copy->editedTextArray());
    ASSERT_EQ(copy->editedTextArray()->size(), 1);
    const QVariantMap entry = copy->editedTextArray()->first().toMap();
    EXPECT_EQ(entry.value(QStringLiteral("EditedText")).value<AttributedString>(), edited);
    EXPECT_EQ(entry.value(QStringLiteral("EditedTextContactUID")).toString(), QStringLiteral("uid-1"));
    EXPECT_EQ(copy->addressIndexArray(), (QVariantList{qint64(3), qint64(1)}));
    EXPECT_TRUE(copy->isCurved());
    EXPECT_TRUE(copy->isSpiral());
    EXPECT_TRUE(copy->drawsOnInsideOfCurve());
    EXPECT_EQ(copy->curveStartingAngle(), 45);
    // Read back at single precision.
    EXPECT_DOUBLE_EQ(copy->spiralRate(), double(0.35f));

    // A second trip changes nothing more.
    EXPECT_EQ(reopened(*copy)->propertyListRepresentation(), copy->propertyListRepresentation());
}

TEST(TextAreaPropertyList, LinkedBoxKeepsItsIndex)
{
    ASTextArea box;
    box.setMultitextContainerIndex(3, false);
    const auto copy = reopened(box);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->multitextContainerIndex(), 3);
}

TEST(TextAreaPropertyList, MissingAndDamagedValuesKeepTheDefaults)
{
    // Three kinds of damage: bytes that are no archive, bytes that are no colour, and a sound
    // archive holding the wrong type. Each leaves its own setting at the default without stopping
    // the rest from loading. The class name without its prefix still makes an ASTextArea, and
    // integers are taken both as text and as numbers.
    const auto box = std::dynamic_pointer_cast<ASTextArea>(loadGraphic({
        {"Class", "TextArea"},
        {"Text", QByteArray("not an archive")},
        {"TextBackgroundColor", QByteArray("garbage")},
        {"EditedTextArray", Archiver::archive(QStringLiteral("a string, not an array"))},
        {"TextBoxType", "1"},
        {"HorizontalAlignment", qint64(2)},  // a number, as an in-memory dictionary may hold
    }));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->contents(), nullptr);
    EXPECT_EQ(box->backgroundColor(), QColor(Qt::white));
    EXPECT_FALSE(box->editedTextArray());
    EXPECT_EQ(box->textBoxType(), 1);
    EXPECT_EQ(box->textBlockHorizontalAlignment(), 2);
    EXPECT_EQ(box->curveStartingAngle(), 270);
    // A missing key leaves the default double untouched. Had 0.2 gone through the single precision
    // reader, it would be about 0.200000003 and fail here.
    EXPECT_DOUBLE_EQ(box->spiralRate(), 0.2);
    EXPECT_TRUE(box->textIsLocked());
    EXPECT_EQ(box->multitextContainerIndex(), -1);
}
