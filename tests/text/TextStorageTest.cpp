#include "TextStorage.h"

#include "Archiver.h"
#include "FontSubstitutions.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextContainer.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {

QFont font(const QString &family, double size, int weight = QFont::Normal, bool italic = false)
{
    return makeFont(family, size, weight, italic);
}

// Builds text from runs given as {location, length, attributes}. A rejected list fails the calling
// test but doesn't stop it, so the comparisons after it run on whatever result then holds.
AttributedString runs(const QString &text, const QList<AttributedString::Run> &list)
{
    AttributedString result;
    EXPECT_TRUE(AttributedString::fromRuns(text, list, &result)) << text.toStdString();
    return result;
}

// The style is a plain map, as it would be stored. Line height and tab stops are fixed extras, so
// that a fractional number and a nested list have to survive the trip as well.
QVariantMap paragraph(int alignment, double spacing, double firstIndent, double headIndent)
{
    QVariantMap style;
    style.insert(QStringLiteral("alignment"), alignment);
    style.insert(QStringLiteral("paragraphSpacing"), spacing);
    style.insert(QStringLiteral("firstLineHeadIndent"), firstIndent);
    style.insert(QStringLiteral("headIndent"), headIndent);
    style.insert(QStringLiteral("lineHeightMultiple"), 1.5);
    style.insert(QStringLiteral("tabStops"), QVariantList{28.0, 56.0});
    return style;
}

// An attribute value that is itself a map, so comparing two runs has to look inside the value.
QVariantMap field(const QString &name)
{
    return {{QStringLiteral("ASFieldName"), name}, {QStringLiteral("ASDateFormatIndex"), 2}};
}

// The name goes to SCOPED_TRACE, so a failure inside the shared loops tells which text caused it.
struct RoundTripCase {
    const char *name;
    AttributedString text;
};

// The runs of each case follow on from one another and cover the whole text, counting every
// separator as a character: "\n\nab\n" is five characters, split 1 + 1 + 2 + 1.
std::vector<RoundTripCase> roundTripCases()
{
    const QVariantMap helvetica{{Font, font(QStringLiteral("Helvetica"), 12)}};
    // These values show up rounding: a size of 17.5 is lost if sizes become whole numbers, and a
    // red of 0.25 lies between 8-bit steps (0.25 × 255 = 63.75), so narrowing the colour would
    // change it.
    const QVariantMap styled{{Font, font(QStringLiteral("Courier New"), 17.5, QFont::Bold, true)},
                             {Color, QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f)},
                             {BackgroundColor, QColor(Qt::yellow)},
                             {Kern, 2.5},
                             {Underline, 1}};
    const QVariantMap withField{{Font, font(QStringLiteral("Liberation Serif"), 9)},
                                {QStringLiteral("MRGFieldAttributeName"), field(QStringLiteral("First"))}};
    // Kerning of 0.0 is a value of its own and must not come back as a missing key.
    const QVariantMap paragraphs{{ParagraphStyle, paragraph(2, 6, 10, 4)}, {Kern, 0.0}};
    const QVariantMap unknown{{QStringLiteral("SomeoneElsesKey"), QVariantList{1, QStringLiteral("two")}},
                              {QStringLiteral("MRGFieldAttributeName"), field(QStringLiteral("Last"))}};
    // The separator cases put run borders in awkward places. In "ab\ncd" the first run is {0, 2},
    // so the line break at index 2 belongs to the second run; in the mixed case "\r\n" lies inside
    // one run and counts as two characters.
    return {
        {"empty", AttributedString()},
        {"plain", AttributedString(QStringLiteral("no attributes at all"))},
        {"one font", AttributedString(QStringLiteral("Hello"), helvetica)},
        {"every character attribute",
         runs(QStringLiteral("abcdefgh"), {{0, 3, helvetica}, {3, 3, styled}, {6, 2, {}}})},
        {"merge field", runs(QStringLiteral("Dear Name,"), {{0, 5, helvetica}, {5, 4, withField}, {9, 1, helvetica}})},
        {"paragraph settings and kerning off",
         runs(QStringLiteral("one\ntwo\nthree"), {{0, 8, paragraphs}, {8, 5, helvetica}})},
        {"keys the text system does not know", AttributedString(QStringLiteral("x\ny"), unknown)},
        {"every kind of separator",
         runs(QStringLiteral("a\rb\r\nc") + QChar::ParagraphSeparator + QStringLiteral("d") + QChar::LineSeparator + "e",
              {{0, 2, helvetica}, {2, 4, styled}, {6, 4, {}}})},
        {"separators with attributes of their own",
         runs(QStringLiteral("\n\nab\n"), {{0, 1, styled}, {1, 1, helvetica}, {2, 2, {}}, {4, 1, withField}})},
        {"run ending exactly at a separator", runs(QStringLiteral("ab\ncd"), {{0, 2, styled}, {2, 3, helvetica}})},
    };
}

}  // namespace

// The exact form must survive the trip through the document: the archiver stores what comes back.
TEST(TextStorageRoundTrip, AttributedStringComesBackExactly)
{
    for (const RoundTripCase &c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        TextStorage storage(c.text);
        EXPECT_EQ(storage.length(), c.text.length());
        EXPECT_EQ(storage.string(), c.text.string());
        EXPECT_EQ(storage.attributedString(), c.text);
        // And again over a storage that held something else.
        TextStorage reused(QStringLiteral("previous\ncontents"), {{Kern, 1.0}});
        // The old text has a line break and kerning, so leftovers of either its blocks or its
        // attributes would show in the comparison.
        reused.setAttributedString(c.text);
        EXPECT_EQ(reused.attributedString(), c.text);
        // Looks up each index by itself, separators included, which is a different route from the
        // whole-text comparison above.
        for (qint64 i = 0; i < c.text.length(); ++i)
            ASSERT_EQ(storage.attributesAtIndex(i), c.text.attributesAt(qsizetype(i))) << "index " << i;
    }
}

// Saved and loaded: the text the storage hands the archiver comes back equal and lays out the same.
TEST(TextStorageRoundTrip, ThroughTheArchiver)
{
    for (const RoundTripCase &c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        TextStorage saved(c.text);
        QString error;
        const QByteArray data = Archiver::archive(QVariant::fromValue(saved.attributedString()), &error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        const QVariant value = Archiver::unarchive(data, &error);
        // Checked before the conversion because value() gives a default-constructed text when the
        // type doesn't match, and for the "empty" case that would pass as a correct result.
        ASSERT_EQ(value.metaType(), QMetaType::fromType<AttributedString>()) << error.toStdString();
        TextStorage loaded(value.value<AttributedString>());
        EXPECT_EQ(loaded.attributedString(), c.text);
        // Both layouts get the same 150-point width, so equal text must break into the same lines.
        // The pointers a and b are only borrowed, as the containers are handed over to the layout
        // managers.
        LayoutManager before, after;
        TextContainer *a = before.addTextContainer(std::make_unique<TextContainer>(QSizeF(150, 1e6)));
        TextContainer *b = after.addTextContainer(std::make_unique<TextContainer>(QSizeF(150, 1e6)));
        saved.addLayoutManager(&before);
        loaded.addLayoutManager(&after);
        EXPECT_EQ(before.usedRectForTextContainer(a), after.usedRectForTextContainer(b));
        // Uses character indexes as glyph indexes, which relies on the layout giving one glyph for
        // each character of these texts.
        for (qint64 i = 0; i < c.text.length(); ++i)
            ASSERT_EQ(before.locationForGlyphAtIndex(i), after.locationForGlyphAtIndex(i)) << "glyph " << i;
        // The layout managers are declared after both storages and so are destroyed first.
        // Detaching them here keeps either storage from still listing one that is gone.
        saved.removeLayoutManager(&before);
        loaded.removeLayoutManager(&after);
    }
}

TEST(TextStorageRoundTrip, SubstringsAndAppendsKeepAttributes)
{
    for (const RoundTripCase &c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        TextStorage storage(c.text);
        const qint64 half = c.text.length() / 2;
        // The length given is that of the whole text, so from half onwards the range runs past the
        // end and must be cut there.
        EXPECT_EQ(storage.attributedSubstringFromRange({half, c.text.length()}), c.text.substring(half, c.text.length()));
        TextStorage built;
        // The split can fall right before a separator: "ab\ncd" has length 5, so half is 2 and the
        // second piece begins with the line break.
        built.appendAttributedString(c.text.substring(0, half));
        built.appendAttributedString(c.text.substring(half, c.text.length()));
        EXPECT_EQ(built.attributedString(), c.text);
    }
}

// QTextDocument uses U+FDD0 and U+FDD1 itself to mark where frames begin and end, so they can't be
// kept as text. Each is swapped for one U+FFFD, which keeps the length at 4 and later indexes in
// place.
TEST(TextStorage, ReservedCharactersAreStoredAsReplacementCharacters)
{
    const QString text = QStringLiteral("a") + QChar(0xFDD0) + QStringLiteral("b") + QChar(0xFDD1);
    TextStorage storage{AttributedString(text)};
    EXPECT_EQ(storage.length(), 4);
    EXPECT_EQ(storage.string(), QStringLiteral("a\uFFFDb\uFFFD"));
    EXPECT_EQ(storage.document()->blockCount(), 1);
}

// The text is "abcdef" with first on indexes 0 to 2 and second on 3 to 5, so location 3 is the
// border: replacing there looks at "d", inserting there looks at "c".
TEST(TextStorage, ReplacedCharactersInheritAttributesByPosition)
{
    const QVariantMap first{{Kern, 1.0}}, second{{Kern, 2.0}};
    struct Case {
        const char *name;
        TextRange range;
        QVariantMap expected;
    } cases[] = {
        {"replacing takes the first replaced character's", {3, 2}, second},
        {"inserting takes the character before", {3, 0}, first},
        {"inserting at the start takes the first character's", {0, 0}, first},
        {"appending takes the last character's", {6, 0}, second},
        {"a location past the end appends", {600, 5}, second},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextStorage storage(runs(QStringLiteral("abcdef"), {{0, 3, first}, {3, 3, second}}));
        storage.replaceCharactersInRange(c.range, QStringLiteral("XY"));
        // Where the new text should begin: a location of 600 is cut to the text's length, 6.
        const qint64 at = std::min<qint64>(c.range.location, 6);
        EXPECT_EQ(storage.string().mid(qsizetype(at), 2), QStringLiteral("XY"));
        EXPECT_EQ(storage.attributesAtIndex(at), c.expected);
    }
    // With no character to inherit from, the new text gets no attributes.
    TextStorage empty;
    empty.replaceCharactersInRange({0, 0}, QStringLiteral("new"));
    EXPECT_EQ(empty.attributedString(), AttributedString(QStringLiteral("new")));
}

TEST(TextStorage, RangesOutsideTheTextAreClipped)
{
    TextStorage storage(AttributedString(QStringLiteral("hello"), {{Kern, 1.0}}));
    // Clipping keeps the range's end rather than its length: {-5, 7} ends at 2, so only "he" goes.
    storage.deleteCharactersInRange({-5, 7});
    EXPECT_EQ(storage.string(), QStringLiteral("llo"));
    storage.addAttribute(Color, QColor(Qt::red), {2, 1000});
    EXPECT_EQ(storage.attribute(Color, 2).value<QColor>(), QColor(Qt::red));
    // A range wholly past the end and one with a negative length are both accepted. The last call
    // has a negative location and length and acts as an insertion at the start.
    storage.setAttributes({}, {10, 3});
    storage.removeAttribute(Kern, {1, -4});
    storage.replaceCharactersInRange({-3, -3}, QStringLiteral(">"));
    EXPECT_EQ(storage.string(), QStringLiteral(">llo"));
    EXPECT_TRUE(storage.attributesAtIndex(99).isEmpty());
}

TEST(TextStorage, DeletingAllTextLeavesAnEmptyStorage)
{
    TextStorage storage(runs(QStringLiteral("ab\ncd\n"), {{0, 3, {{Kern, 1.0}}}, {3, 3, {{Kern, 2.0}}}}));
    storage.deleteCharactersInRange({0, storage.length()});
    EXPECT_EQ(storage.length(), 0);
    EXPECT_EQ(storage.attributedString(), AttributedString());
    // A QTextDocument keeps one block even when empty, so an empty storage is one empty block.
    EXPECT_EQ(storage.document()->blockCount(), 1);
    storage.replaceCharactersInRange({0, 0}, QStringLiteral("again"));
    // The new text must not pick up kerning from the characters deleted before it.
    EXPECT_EQ(storage.attributedString(), AttributedString(QStringLiteral("again")));
}

TEST(TextStorage, AttributeEditsLeaveCharactersAndSeparatorsAlone)
{
    // Indexes 1 and 3 are a carriage return and a paragraph separator. Attribute edits must style
    // them like other characters without turning one kind of separator into another.
    TextStorage storage(AttributedString(QStringLiteral("a\rb") + QChar::ParagraphSeparator + "c"));
    storage.addAttribute(Color, QColor(Qt::blue), {0, 5});
    storage.addAttributes({{Kern, 3.0}, {Underline, 1}}, {1, 3});
    // Takes the underline off "b" alone, so the separators on both sides keep theirs and the
    // middle splits into three runs.
    storage.removeAttribute(Underline, {2, 1});
    EXPECT_EQ(storage.string(), QStringLiteral("a\rb") + QChar::ParagraphSeparator + "c");
    const AttributedString expected = runs(storage.string(), {
        {0, 1, {{Color, QColor(Qt::blue)}}},
        {1, 1, {{Color, QColor(Qt::blue)}, {Kern, 3.0}, {Underline, 1}}},
        {2, 1, {{Color, QColor(Qt::blue)}, {Kern, 3.0}}},
        {3, 1, {{Color, QColor(Qt::blue)}, {Kern, 3.0}, {Underline, 1}}},
        {4, 1, {{Color, QColor(Qt::blue)}}},
    });
    EXPECT_EQ(storage.attributedString(), expected);
}

TEST(TextStorage, LongestEffectiveRangeOfOneAttributeSpansOtherChanges)
{
    const QVariantMap f = field(QStringLiteral("Name"));
    const QString key = QStringLiteral("MRGFieldAttributeName");
    // The field covers indexes 2 to 6 with one value, but kerning and colour split it into the
    // runs {2, 2} and {4, 3}.
    TextStorage storage(runs(QStringLiteral("xxFIELDyy"), {{0, 2, {}},
                                                           {2, 2, {{key, f}, {Kern, 1.0}}},
                                                           {4, 3, {{key, f}, {Color, QColor(Qt::red)}}},
                                                           {7, 2, {}}}));
    TextRange range;
    EXPECT_EQ(storage.attribute(key, 5, &range).toMap(), f);
    EXPECT_EQ(range, (TextRange{2, 5}));
    // The last argument limits the search: {2, 5} cut to {3, 3} leaves 3 to 5.
    storage.attribute(key, 5, &range, {3, 3});
    EXPECT_EQ(range, (TextRange{3, 3}));
    // For a missing attribute the range is the stretch that lacks it, here the final "yy".
    EXPECT_FALSE(storage.attribute(key, 8, &range).isValid());
    EXPECT_EQ(range, (TextRange{7, 2}));
    // Asking for all attributes together stops at any change, so only the run {4, 3} is found.
    storage.attributesAtIndex(4, &range, {0, 9});
    EXPECT_EQ(range, (TextRange{4, 3}));
}

TEST(TextStorage, ParagraphStyleOfAParagraphIsItsFirstCharacters)
{
    const QVariantMap centred{{ParagraphStyle, paragraph(2, 0, 0, 0)}};
    // Only "a" is centred, yet the whole first block must be, since a block has a single
    // alignment.
    TextStorage storage(runs(QStringLiteral("ab\ncd"), {{0, 1, centred}, {1, 4, {}}}));
    const QTextBlock first = storage.document()->begin();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    storage.addAttribute(ParagraphStyle, paragraph(1, 0, 0, 0), {3, 1});
    // Index 3 is "c", the first character of the second paragraph, so its block follows.
    // AlignAbsolute keeps right meaning right in right-to-left text too.
    EXPECT_EQ(storage.document()->begin().next().blockFormat().alignment(), Qt::AlignRight | Qt::AlignAbsolute);
}

// Records the storage's edit state at each notification. The values are copied inside the handler
// because the storage clears them once the edit is processed.
class TextStorageNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NotificationCenter::defaultCenter().addObserver(this, TextStorage::DidProcessEditingNotification, &storage,
                                                        [this](const Notification &n) {
                                                            EXPECT_EQ(n.object(), &storage);
                                                            posted.append({storage.editedMask(), storage.editedRange(),
                                                                           storage.changeInLength()});
                                                        });
    }
    // The centre is shared and its handler captures this fixture, so it must be removed before the
    // fixture is destroyed.
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(this); }

    struct Posted {
        int mask;
        TextRange range;
        qint64 delta;
    };
    TextStorage storage{QStringLiteral("0123456789"), {}};
    QList<Posted> posted;
};

TEST_F(TextStorageNotificationTest, EachEditOutsideABatchPostsAtOnce)
{
    storage.replaceCharactersInRange({2, 3}, QStringLiteral("ab"));
    storage.addAttribute(Kern, 1.0, {0, 2});
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0].mask, TextStorage::EditedCharacters | TextStorage::EditedAttributes);
    // Ranges are in the text after the edit: three characters became two, hence {2, 2} and a
    // change of -1.
    EXPECT_EQ(posted[0].range, (TextRange{2, 2}));
    EXPECT_EQ(posted[0].delta, -1);
    EXPECT_EQ(posted[1].mask, TextStorage::EditedAttributes);
    EXPECT_EQ(posted[1].range, (TextRange{0, 2}));
    EXPECT_EQ(storage.editedMask(), 0);  // cleared once processed
}

TEST_F(TextStorageNotificationTest, ABatchPostsOnceWithTheUnionOfItsEdits)
{
    storage.beginEditing();
    storage.beginEditing();
    storage.replaceCharactersInRange({8, 0}, QStringLiteral("XYZ"));  // 01234567XYZ89
    // Closes only the inner level, so nothing is posted yet.
    storage.endEditing();
    EXPECT_TRUE(posted.isEmpty());
    // Deleting ahead of an earlier edit moves it: "XYZ" goes from 8 to 6 and now ends at 9. The
    // length changes add up to 3 - 2 = 1.
    storage.deleteCharactersInRange({1, 2});                          // 034567XYZ89
    storage.addAttribute(Kern, 2.0, {0, 1});
    storage.endEditing();
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].mask, TextStorage::EditedCharacters | TextStorage::EditedAttributes);
    EXPECT_EQ(posted[0].range, (TextRange{0, 9}));  // from the attribute change to the end of "XYZ"
    EXPECT_EQ(posted[0].delta, 1);
    storage.endEditing();  // unbalanced: ignored
    EXPECT_EQ(posted.size(), 1);
}

TEST_F(TextStorageNotificationTest, LayoutManagersHearOfEditsAtOnceEvenInsideABatch)
{
    LayoutManager layout;
    storage.addLayoutManager(&layout);
    EXPECT_EQ(layout.textStorage(), &storage);
    EXPECT_EQ(layout.numberOfGlyphs(), 10);
    storage.beginEditing();
    storage.replaceCharactersInRange({0, 0}, QStringLiteral("abc"));
    // Asked while the batch is still open: the layout must already count the new characters,
    // though observers are told only at the end.
    EXPECT_EQ(layout.numberOfGlyphs(), 13);
    storage.endEditing();
    // A layout manager belongs to one storage: adding it elsewhere takes it off this one.
    TextStorage other(QStringLiteral("x"), {});
    other.addLayoutManager(&layout);
    EXPECT_TRUE(storage.layoutManagers().isEmpty());
    EXPECT_EQ(layout.textStorage(), &other);
}

TEST(TextStorage, DestroyingTheStorageDetachesItsLayoutManagers)
{
    LayoutManager layout;
    {
        TextStorage storage(QStringLiteral("short lived"), {});
        storage.addLayoutManager(&layout);
    }
    // The layout manager outlives the storage here, so it must be left with no pointer to it and
    // no glyphs.
    EXPECT_EQ(layout.textStorage(), nullptr);
    EXPECT_EQ(layout.numberOfGlyphs(), 0);
}

TEST(FontSubstitutions, PageFontsDrawWithTheirStandIns)
{
    installFontSubstitutions();
    // QFontInfo reports the family really used for drawing, while QFont keeps the name asked for.
    // This needs the Liberation fonts on the machine.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Helvetica"))).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Courier New"))).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(substitutedFontFamily(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(substitutedFontFamily(QStringLiteral("DejaVu Sans")), QStringLiteral("DejaVu Sans"));
}
