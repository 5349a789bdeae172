/*
 * Checks that styled text survives a trip through QMimeData and that measured text sizes agree
 * with one another. The round-trip tests write into a QMimeData in memory and read the same object
 * back, so the system clipboard plays no part; others feed hand-made data or HTML straight to the
 * readers. Success is reported through an ok flag, separate from the returned text. Merge fields
 * are tested twice, first as raw property-list data with good and bad ranges, then as attributes
 * carried beside the HTML.
 */
#include "TextMimeData.h"

#include "TextAttributes.h"
#include "TextMeasurement.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <gtest/gtest.h>

#include <ostream>

using namespace TextAttributes;

namespace {
const QString Sans = QStringLiteral("Liberation Sans");
}

TEST(TextMimeData, TheExactFormComesFirstAndBackWhole)
{
    // "Name" starts at index 5 and is 4 long. With the kerning on 0 to 3, the text splits at 4, 5
    // and 9 into four runs.
    AttributedString text(QStringLiteral("Dear Name,\nhello"), {{Font, makeFont(Sans, 12)}});
    text.addAttribute(QStringLiteral("MRGFieldAttributeName"), QVariantMap{{QStringLiteral("k"), 1}}, 5, 4);
    text.addAttribute(Kern, 1.25, 0, 4);
    QMimeData data;
    TextMimeData::writeAttributedString(&data, text);
    EXPECT_TRUE(data.hasFormat(TextMimeData::AttributedStringMimeType));
    EXPECT_TRUE(data.hasHtml());
    EXPECT_EQ(data.text(), text.string());
    bool ok = false;
    const AttributedString back = TextMimeData::readAttributedString(&data, &ok);
    EXPECT_TRUE(ok);
    // Integers come back from the archive as 64-bit ones; compare what the archive keeps.
    EXPECT_EQ(back.string(), text.string());
    // An equal count shows that reading neither splits a run nor joins two neighbours.
    EXPECT_EQ(back.runs().size(), text.runs().size());
    EXPECT_EQ(back.attributeAt(Kern, 0).toDouble(), 1.25);
    EXPECT_EQ(back.attributeAt(QStringLiteral("MRGFieldAttributeName"), 6).toMap().value(QStringLiteral("k")).toInt(), 1);
}

TEST(TextMimeData, DamagedExactDataFallsBackToTheOtherForms)
{
    QMimeData data;
    // The length 10 is passed explicitly, so the array holds just these bytes whatever their
    // values.
    data.setData(TextMimeData::AttributedStringMimeType, QByteArray("ALBA\x01\x0b\xff\xff\xff\x7f", 10));
    data.setText(QStringLiteral("plain\r\ntext"));
    bool ok = false;
    const AttributedString text = TextMimeData::readAttributedString(&data, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text.string(), QStringLiteral("plain\ntext"));  // one paragraph break, not two
    QMimeData empty;
    // ok is still true from the read above, so the reader must clear it itself when no form is
    // present.
    TextMimeData::readAttributedString(&empty, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(TextMimeData::canReadAttributedString(nullptr));
}

TEST(TextMimeData, HtmlFromOtherProgramsKeepsItsStyles)
{
    const QString html = QStringLiteral(
        "<p align=\"center\"><b>Bold</b> and <span style=\"color:#ff0000; font-size:18pt\">red</span></p><p>two</p>");
    const AttributedString text = TextMimeData::attributedStringFromHtml(html);
    EXPECT_EQ(text.string(), QStringLiteral("Bold and red\ntwo"));
    EXPECT_EQ(text.attributeAt(Font, 0).value<QFont>().weight(), QFont::Bold);
    // "Bold and " takes indexes 0 to 8, so index 9 is the first letter of "red", inside the
    // coloured span.
    EXPECT_EQ(text.attributeAt(Color, 9).value<QColor>(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(text.attributeAt(Font, 9).value<QFont>().pointSizeF(), 18.0);
    EXPECT_EQ(ParagraphSettings::fromMap(text.attributeAt(ParagraphStyle, 0).toMap()).alignment, ParagraphSettings::Center);
}

TEST(TextMimeData, HtmlCannotMakeTheReaderLoadFiles)
{
    // A picture named by a path must not be read: a device file would never end.
    QElapsedTimer timer;
    timer.start();
    const AttributedString text =
        TextMimeData::attributedStringFromHtml(QStringLiteral("a<img src=\"file:///dev/zero\"><img src=\"/dev/urandom\">b"));
    // Reached only once the call returns: an endless read would hang the test here, while a merely
    // slow one fails at five seconds.
    EXPECT_LT(timer.elapsed(), 5000);
    // Only the two ends are checked, which leaves open what stands in the text for the pictures.
    EXPECT_TRUE(text.string().startsWith(QLatin1Char('a')));
    EXPECT_TRUE(text.string().endsWith(QLatin1Char('b')));
}

TEST(TextMeasurement, SizesAndBoundsOfStyledText)
{
    const AttributedString text(QStringLiteral("Hello\nWorld wide"), {{Font, makeFont(Sans, 12)}});
    const QSizeF size = TextMeasurement::sizeOfAttributedString(text);
    const QSizeF wide = TextMeasurement::sizeOfAttributedString(AttributedString(QStringLiteral("World wide"), {{Font, makeFont(Sans, 12)}}));
    // "World wide" is the wider of the two lines, so measuring it alone in the same font must give
    // the width of the whole text.
    EXPECT_DOUBLE_EQ(size.width(), wide.width());  // no padding, the widest line
    EXPECT_NEAR(size.height(), 2 * wide.height(), 1e-6);
    EXPECT_EQ(TextMeasurement::sizeOfAttributedString(AttributedString()), QSizeF());

    // One line with device metrics: the ink, around the baseline.
    const QRectF ink = TextMeasurement::boundingRectWithSize(text, {}, TextMeasurement::UsesDeviceMetrics);
    const QRectF type = TextMeasurement::boundingRectWithSize(text, {}, 0);
    // The baseline lies at y = 0 and y grows downwards, so ink above it has a negative top.
    EXPECT_LT(ink.top(), 0.0);
    EXPECT_LT(ink.height(), type.height());
    EXPECT_LT(ink.bottom(), 1.0);  // "Hello" has no descenders
    // With this option and ample room both lines are laid out, so the height matches the full size
    // instead of a single line.
    const QRectF lines = TextMeasurement::boundingRectWithSize(text, QSizeF(1000, 1000), TextMeasurement::UsesLineFragmentOrigin);
    EXPECT_NEAR(lines.height(), size.height(), 1e-6);
}

TEST(TextMeasurement, TruncationWithAnEllipsisFits)
{
    const AttributedString text(QStringLiteral("A rather long title for a library row"), {{Font, makeFont(Sans, 12)}});
    EXPECT_EQ(TextMeasurement::truncateWithEllipsisToWidth(text, 1e4), text);
    const AttributedString cut = TextMeasurement::truncateWithEllipsisToWidth(text, 80);
    EXPECT_TRUE(cut.string().endsWith(QChar(0x2026)));
    EXPECT_LE(TextMeasurement::sizeOfAttributedString(cut).width(), 80.0);
    EXPECT_EQ(cut.attributeAt(Font, cut.length() - 1), text.attributeAt(Font, 0));
    // Without its last character, the ellipsis, the result must be an untouched beginning of the
    // text.
    EXPECT_TRUE(text.string().startsWith(cut.string().chopped(1)));
    // Even when nothing fits, the ellipsis stays, so a result can be wider than the width asked
    // for.
    EXPECT_EQ(TextMeasurement::truncateWithEllipsisToWidth(text, 0).string(), QString(QChar(0x2026)));
}

// ---- Merge fields beside styled text

namespace {

const QString FieldAttribute = QStringLiteral("MRGFieldAttributeName");

struct FieldDataCase {
    const char *name;
    const char *data;
    QList<TextRange> kept;  // of a ten-character text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FieldDataCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const FieldDataCase &c, std::ostream *os)
{
    *os << c.name;
}

class MergeFieldData : public ::testing::TestWithParam<FieldDataCase>
{
};

// Compares the ranges alone, in the order of the data; the values of the fields are not looked at.
TEST_P(MergeFieldData, KeepsOnlyEntriesThatFitTheText)
{
    QList<TextRange> kept;
    for (const TextMimeData::MergeField &field : TextMimeData::readMergeFieldData(GetParam().data, 10))
        kept.append(field.range);
    EXPECT_EQ(kept, GetParam().kept);
}

// A range may end exactly at the text's end: {6, 4} ends at 10 and is kept, {6, 5} ends at 11 and
// is dropped. In HugeLength, start plus length exceeds a signed 64-bit integer, so a wrapped sum
// must not pass as fitting. A bad entry is skipped without losing the good one after it, and a
// value may be a bare word such as x. Case names become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MergeFieldData,
    ::testing::Values(
        FieldDataCase{"TwoGoodEntries",
                      "({ASFieldRangeKey = \"{0, 5}\"; ASFieldDictKey = {k = 1;};}, "
                      "{ASFieldRangeKey = \"{6, 4}\"; ASFieldDictKey = {k = 2;};})",
                      {{0, 5}, {6, 4}}},
        FieldDataCase{"NotAPropertyList", "({ASFieldRangeKey = ", {}},
        FieldDataCase{"NotAnArray", "{ASFieldRangeKey = \"{0, 5}\"; ASFieldDictKey = {k = 1;};}", {}},
        FieldDataCase{"PastTheEnd", "({ASFieldRangeKey = \"{6, 5}\"; ASFieldDictKey = {k = 1;};})", {}},
        FieldDataCase{"NegativeStart", "({ASFieldRangeKey = \"{-1, 3}\"; ASFieldDictKey = {k = 1;};})", {}},
        FieldDataCase{"EmptyRange", "({ASFieldRangeKey = \"{2, 0}\"; ASFieldDictKey = {k = 1;};})", {}},
        FieldDataCase{"RangeNotARange", "({ASFieldRangeKey = \"{2\"; ASFieldDictKey = {k = 1;};})", {}},
        FieldDataCase{"HugeLength", "({ASFieldRangeKey = \"{2, 9223372036854775807}\"; ASFieldDictKey = {k = 1;};})", {}},
        FieldDataCase{"NoValue", "({ASFieldRangeKey = \"{0, 5}\";}, {ASFieldRangeKey = \"{6, 4}\"; ASFieldDictKey = x;})",
                      {{6, 4}}},
        FieldDataCase{"EntryNotADictionary", "(word, {ASFieldRangeKey = \"{6, 4}\"; ASFieldDictKey = x;})", {{6, 4}}}),
    [](const ::testing::TestParamInfo<FieldDataCase> &info) { return std::string(info.param.name); });

}  // namespace

TEST(TextMimeData, FieldsTravelBesideTheStyledTextWithoutPlainText)
{
    AttributedString text(QStringLiteral("Dear Name and Date"), {{Font, makeFont(Sans, 12)}});
    const QVariantMap name{{QStringLiteral("ASPropertyName"), QStringLiteral("Name")}, {QStringLiteral("flag"), true}};
    const QVariantMap date{{QStringLiteral("ASDateFormatIndex"), 3}};
    text.addAttribute(FieldAttribute, name, 5, 4);
    // Covers 7 to 10, which cuts "Name" into the runs 5 to 6 and 7 to 8. The writer must join them
    // again, or three fields would be found below instead of two.
    text.addAttribute(Kern, 2.0, 7, 4);  // a run boundary inside the first field
    text.addAttribute(FieldAttribute, date, 14, 4);
    QMimeData data;
    TextMimeData::writeAttributedStringWithFields(&data, text, FieldAttribute);
    EXPECT_TRUE(TextMimeData::hasMergeFields(&data));
    EXPECT_TRUE(data.hasHtml());
    EXPECT_FALSE(data.hasText());
    const QList<TextMimeData::MergeField> fields = TextMimeData::readMergeFieldData(data.data(TextMimeData::MergeFieldsType), text.length());
    // Stops the test here on a wrong count, since at(0) and at(1) need both entries.
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields.at(0).range, (TextRange{5, 4}));
    EXPECT_EQ(fields.at(1).range, (TextRange{14, 4}));

    bool ok = false;
    const AttributedString back = TextMimeData::readAttributedStringWithFields(&data, FieldAttribute, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.string(), text.string());
    // Index 8 lies in the second of the two runs of "Name", so the value must reach past the
    // kerning boundary.
    EXPECT_EQ(back.attributeAt(FieldAttribute, 8).toMap(), name);
    EXPECT_EQ(back.attributeAt(FieldAttribute, 14).toMap(), date);
    // Index 10 is the "a" of "and": it carries kerning but lies between the fields.
    EXPECT_FALSE(back.attributeAt(FieldAttribute, 10).isValid());

    // Only the HTML of another program beside the field data: the fields come from the data alone.
    QMimeData foreign;
    // The ranges count characters of the styled text, so they land on "Name" and "Date" only if
    // the HTML gives back the same characters.
    foreign.setHtml(data.html());
    foreign.setData(TextMimeData::MergeFieldsType, data.data(TextMimeData::MergeFieldsType));
    const AttributedString fromHtml = TextMimeData::readAttributedStringWithFields(&foreign, FieldAttribute, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fromHtml.attributeAt(FieldAttribute, 6).toMap().value(QStringLiteral("ASPropertyName")).toString(),
              QStringLiteral("Name"));
    EXPECT_EQ(fromHtml.attributeAt(FieldAttribute, 15).toMap().value(QStringLiteral("ASDateFormatIndex")).toInt(), 3);

    // Text without fields is written the ordinary way.
    QMimeData ordinary;
    // Here plain text is offered too, unlike the text with fields above.
    TextMimeData::writeAttributedStringWithFields(&ordinary, AttributedString(QStringLiteral("plain")), FieldAttribute);
    EXPECT_FALSE(TextMimeData::hasMergeFields(&ordinary));
    EXPECT_EQ(ordinary.text(), QStringLiteral("plain"));
}
