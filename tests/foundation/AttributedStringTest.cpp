/*
 * Checks how a styled string keeps its text and its attribute runs in step while it is styled,
 * edited, sliced, joined, built from runs, compared and carried in a QVariant. The table-driven
 * editing tests take a fresh sample(), apply one operation and compare the outcome with a layout()
 * string that spells out the runs. expectWellFormed() then checks the run rules on the same
 * object, including attribute values, which layout() leaves out. The tests share only constants
 * and helper functions, so they can run in any order.
 */
#include "AttributedString.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

#include <limits>

namespace {

using StyleRun = AttributedString::Run;

const QString kBold = QStringLiteral("Bold");
const QString kColor = QStringLiteral("Color");

QVariantMap bold() { return {{kBold, true}}; }
QVariantMap red() { return {{kColor, QColor(Qt::red)}}; }

// "text|bold" style description of the runs, so a failing case shows the whole layout at once.
QString layout(const AttributedString &text)
{
    QStringList parts;
    for (const StyleRun &run : text.runs()) {
        // A QVariantMap returns its keys sorted, so a run with both attributes prints as
        // "Bold,Color" whatever order they were added in. Values are not printed: two colours
        // would look the same here.
        QStringList keys = run.attributes.keys();
        parts << QStringLiteral("%1@%2+%3[%4]")
                     .arg(text.string().mid(run.location, run.length))
                     .arg(run.location)
                     .arg(run.length)
                     .arg(keys.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char(' '));
}

// Checks the invariants every operation must keep: runs tile the string, none empty, no equal neighbours.
void expectWellFormed(const AttributedString &text)
{
    // Holds the end of the runs seen so far. Comparing it with the next location catches gaps and
    // overlaps alike, and comparing it with the length at the end catches runs that stop short or
    // go too far. Empty text passes only with no runs.
    qsizetype position = 0;
    for (qsizetype i = 0; i < text.runs().size(); ++i) {
        const StyleRun &run = text.runs().at(i);
        EXPECT_EQ(run.location, position) << layout(text).toStdString();
        EXPECT_GT(run.length, 0) << layout(text).toStdString();
        if (i > 0) {
            EXPECT_NE(run.attributes, text.runs().at(i - 1).attributes) << layout(text).toStdString();
        }
        position += run.length;
    }
    EXPECT_EQ(position, text.length());
}

// Gives runs at 0+5, 5+5 and 10+5 over 15 characters. The offsets in the case tables are worked
// out from this layout, so changing it means recomputing them.
AttributedString sample()
{
    // "Hello" plain, " big " bold, "world" red
    AttributedString text(QStringLiteral("Hello big world"));
    text.setAttributes(bold(), 5, 5);
    text.setAttributes(red(), 10, 5);
    return text;
}

TEST(AttributedString, ConstructionGivesOneRunOrNoneForEmptyText)
{
    const AttributedString text(QStringLiteral("abc"), bold());
    ASSERT_EQ(text.runs().size(), 1);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(text.runs().first(), (StyleRun{0, 3, bold()}));
    EXPECT_TRUE(AttributedString(QString(), bold()).runs().isEmpty());
    EXPECT_TRUE(AttributedString().isEmpty());
}

TEST(AttributedString, AttributesAtReportsTheEffectiveRange)
{
    const AttributedString text = sample();
    // Starting at -1 makes a lookup that leaves the outputs unwritten fail the checks below.
    qsizetype location = -1, length = -1;
    EXPECT_EQ(text.attributesAt(7, &location, &length), bold());
    EXPECT_EQ(location, 5);
    EXPECT_EQ(length, 5);
    // 14 is the last valid index; 15 equals the length and already counts as outside in the loop
    // below.
    EXPECT_EQ(text.attributeAt(kColor, 14), QVariant(QColor(Qt::red)));
    EXPECT_TRUE(text.attributesAt(0).isEmpty());

    for (qsizetype outside : {qsizetype(-1), qsizetype(15), qsizetype(1000)}) {
        EXPECT_TRUE(text.attributesAt(outside, &location, &length).isEmpty()) << outside;
        // On the first pass this still held 5 from the lookup above, so 0 shows that a miss also
        // writes the length.
        EXPECT_EQ(length, 0);
    }
}

struct RangeCase {
    const char *name;
    qsizetype location;
    qsizetype length;
    const char *expected;  // layout() of "Hello big world" after setAttributes(red) over the range
};

TEST(AttributedString, SetAttributesSplitsAndMergesRuns)
{
    // Clipping keeps the end of the range, not its length: -3 with length 5 ends at 2, so only
    // "He" turns red. Red over 8+2 touches the red run at 10 and the two become 8+7. With the
    // largest length, adding location 2 to it would overflow, yet the expected run is 2+13.
    const RangeCase cases[] = {
        {"inside one run", 1, 2, "H@0+1[] el@1+2[Color] lo@3+2[]  big @5+5[Bold] world@10+5[Color]"},
        {"across two runs", 3, 4, "Hel@0+3[] lo b@3+4[Color] ig @7+3[Bold] world@10+5[Color]"},
        {"meets the equal run after it", 8, 2, "Hello@0+5[]  bi@5+3[Bold] g world@8+7[Color]"},
        {"whole string", 0, 15, "Hello big world@0+15[Color]"},
        {"clipped at the end", 12, 100, "Hello@0+5[]  big @5+5[Bold] world@10+5[Color]"},
        {"clipped at the start", -3, 5, "He@0+2[Color] llo@2+3[]  big @5+5[Bold] world@10+5[Color]"},
        {"empty range", 3, 0, "Hello@0+5[]  big @5+5[Bold] world@10+5[Color]"},
        {"negative length", 3, -2, "Hello@0+5[]  big @5+5[Bold] world@10+5[Color]"},
        {"beyond the end", 40, 3, "Hello@0+5[]  big @5+5[Bold] world@10+5[Color]"},
        {"huge length does not overflow", 2, std::numeric_limits<qsizetype>::max(), "He@0+2[] llo big world@2+13[Color]"},
    };
    for (const RangeCase &c : cases) {
        AttributedString text = sample();
        text.setAttributes(red(), c.location, c.length);
        EXPECT_EQ(layout(text).toStdString(), c.expected) << c.name;
        expectWellFormed(text);
    }
}

TEST(AttributedString, AddAndRemoveAttributeTouchOnlyTheirKey)
{
    AttributedString text = sample();
    text.addAttribute(kColor, QColor(Qt::red), 3, 4);  // "lo" plain and " b" bold gain red
    EXPECT_EQ(layout(text).toStdString(), "Hel@0+3[] lo@3+2[Color]  b@5+2[Bold,Color] ig @7+3[Bold] world@10+5[Color]");
    expectWellFormed(text);

    // Without Bold, the " b" run at 5+2 holds only the same Color as "lo" at 3+2, so they merge
    // into 3+4. "Hel" and "ig " are both plain now but stay apart because they do not touch.
    text.removeAttribute(kBold, 0, 15);
    EXPECT_EQ(layout(text).toStdString(), "Hel@0+3[] lo b@3+4[Color] ig @7+3[] world@10+5[Color]");
    expectWellFormed(text);

    // An invalid value removes the key rather than storing "nothing".
    text.addAttribute(kColor, QVariant(), 0, 15);
    EXPECT_EQ(layout(text).toStdString(), "Hello big world@0+15[]");
}

struct ReplaceCase {
    const char *name;
    qsizetype location;
    qsizetype length;
    const char *replacement;
    const char *expected;  // layout() after replacing in sample()
};

TEST(AttributedString, ReplacedTextTakesTheAttributesBeforeIt)
{
    // Inserted text takes the style of the character at location - 1, or at 0 that of the first
    // character before the edit. Replacing 0+7 with "Y" therefore gives a plain "Y", although bold
    // "ig " follows it. Replacing 3+9 removes "lo big wo", so "-" joins plain "Hel" and "rld"
    // moves to 4.
    const ReplaceCase cases[] = {
        {"insert inside a run", 7, 0, "XX", "Hello@0+5[]  bXXig @5+7[Bold] world@12+5[Color]"},
        {"insert at a boundary takes the left run", 5, 0, "XX", "HelloXX@0+7[]  big @7+5[Bold] world@12+5[Color]"},
        {"insert at 0 takes the first character", 0, 0, "XX", "XXHello@0+7[]  big @7+5[Bold] world@12+5[Color]"},
        {"append at the end", 15, 0, "!", "Hello@0+5[]  big @5+5[Bold] world!@10+6[Color]"},
        {"replace across runs", 3, 9, "-", "Hel-@0+4[] rld@4+3[Color]"},
        {"replace a whole run", 5, 5, "_", "Hello_@0+6[] world@6+5[Color]"},
        {"delete from 0", 0, 7, "", "ig @0+3[Bold] world@3+5[Color]"},
        {"replace from 0 into the bold run", 0, 7, "Y", "Y@0+1[] ig @1+3[Bold] world@4+5[Color]"},
        {"delete everything", 0, 15, "", ""},
        {"clipped location appends", 99, 0, "?", "Hello@0+5[]  big @5+5[Bold] world?@10+6[Color]"},
    };
    for (const ReplaceCase &c : cases) {
        AttributedString text = sample();
        text.replaceCharacters(c.location, c.length, QString::fromUtf8(c.replacement));
        EXPECT_EQ(layout(text).toStdString(), c.expected) << c.name;
        expectWellFormed(text);
    }

    // At 0 there is no character before: the text takes the style of the one after the caret.
    AttributedString boldFirst(QStringLiteral("ab"));
    boldFirst.setAttributes(bold(), 0, 1);
    boldFirst.replaceCharacters(0, 0, QStringLiteral("X"));
    EXPECT_EQ(layout(boldFirst).toStdString(), "Xa@0+2[Bold] b@2+1[]");

    AttributedString empty;
    // With no character on either side to copy from, the new text gets no attributes.
    empty.replaceCharacters(0, 0, QStringLiteral("new"));
    EXPECT_EQ(empty, AttributedString(QStringLiteral("new")));
}

TEST(AttributedString, SubstringAndAppend)
{
    const AttributedString text = sample();
    // Covers indexes 3 to 11, cutting the plain and red runs; locations in the result count from 0
    // again.
    const AttributedString middle = text.substring(3, 9);
    EXPECT_EQ(layout(middle).toStdString(), "lo@0+2[]  big @2+5[Bold] wo@7+2[Color]");
    EXPECT_TRUE(text.substring(4, 0).runs().isEmpty());
    EXPECT_EQ(text.substring(-5, 100), text);

    AttributedString joined = text.substring(0, 5);
    joined.append(text.substring(5, 10));
    EXPECT_EQ(joined, text);

    // Appending a run equal to the last one merges them; appending to itself doubles.
    AttributedString same(QStringLiteral("ab"), bold());
    // Source and target are the same object, so append has to cope with its argument changing as
    // it writes.
    same.append(same);
    EXPECT_EQ(layout(same).toStdString(), "abab@0+4[Bold]");
}

TEST(AttributedString, FromRunsAcceptsOnlyATiling)
{
    const QString text = QStringLiteral("abcdef");
    struct Case {
        const char *name;
        QList<StyleRun> runs;
        bool valid;
    };
    // The "negative length" runs chain without a gap and end at -1 + 7 = 6, the text's length, so
    // adding up positions alone would accept them; the sign of each length has to be checked too.
    const Case cases[] = {
        {"exact tiling", {{0, 2, bold()}, {2, 4, red()}}, true},
        {"equal neighbours are merged", {{0, 2, bold()}, {2, 4, bold()}}, true},
        {"empty run in place is dropped", {{0, 2, bold()}, {2, 0, red()}, {2, 4, {}}}, true},
        {"gap", {{0, 2, bold()}, {3, 3, red()}}, false},
        {"overlap", {{0, 3, bold()}, {2, 4, red()}}, false},
        {"short", {{0, 5, bold()}}, false},
        {"past the end", {{0, 7, bold()}}, false},
        {"negative length", {{0, -1, bold()}, {-1, 7, red()}}, false},
        {"does not start at 0", {{1, 5, bold()}}, false},
        {"no runs for text", {}, false},
        {"out of order", {{2, 4, red()}, {0, 2, bold()}}, false},
        {"huge length", {{0, std::numeric_limits<qsizetype>::max(), bold()}}, false},
    };
    for (const Case &c : cases) {
        // Starts with other content so that a rejected call can be seen to leave the output as it
        // was.
        AttributedString out(QStringLiteral("untouched"));
        const AttributedString before = out;
        EXPECT_EQ(AttributedString::fromRuns(text, c.runs, &out), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(out.string(), text) << c.name;
            // The expected runs are not listed, so this is what proves that equal neighbours were
            // merged and the empty run dropped.
            expectWellFormed(out);
        } else {
            EXPECT_EQ(out, before) << c.name;
        }
    }
    AttributedString empty(QStringLiteral("x"));
    // No runs is a valid tiling of empty text, and success replaces the old "x".
    EXPECT_TRUE(AttributedString::fromRuns(QString(), {}, &empty));
    EXPECT_TRUE(empty.isEmpty());
}

TEST(AttributedString, EqualityLooksAtTextAndAttributes)
{
    EXPECT_EQ(sample(), sample());
    AttributedString other = sample();
    other.addAttribute(QStringLiteral("Kern"), 1.5, 0, 1);
    EXPECT_NE(other, sample());
    EXPECT_NE(AttributedString(QStringLiteral("a")), AttributedString(QStringLiteral("b")));
    // Built in different steps, the same styling compares equal.
    AttributedString stepwise(QStringLiteral("Hello big world"));
    stepwise.setAttributes(red(), 5, 10);
    // setAttributes replaces the whole map instead of adding to it, so 5+5 ends up with Bold alone
    // and red remains only on 10+5, as in sample().
    stepwise.setAttributes(bold(), 5, 5);
    EXPECT_EQ(stepwise, sample());
}

TEST(AttributedString, TravelsInQVariantAndComparesThere)
{
    const QVariant a = QVariant::fromValue(sample());
    const QVariant b = QVariant::fromValue(sample());
    EXPECT_EQ(a.metaType(), QMetaType::fromType<AttributedString>());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, QVariant::fromValue(AttributedString(QStringLiteral("x"))));
    EXPECT_EQ(a.value<AttributedString>(), sample());
    // Finding the type by its name works only if it is registered under exactly this spelling.
    EXPECT_EQ(QMetaType::fromName("AttributedString"), QMetaType::fromType<AttributedString>());

    // Attribute values that are themselves styled strings or fonts compare by value too.
    const QVariantMap nested{{QStringLiteral("Font"), QFont(QStringLiteral("DejaVu Sans"), 12)},
                             {QStringLiteral("Inner"), a}};
    AttributedString x(QStringLiteral("t"), nested), y(QStringLiteral("t"), nested);
    EXPECT_EQ(x, y);
}

}  // namespace
