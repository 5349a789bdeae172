// Sizing a text box: the minimum size, the size its text needs, natural size, the type tab and the
// outline; and the merge-field ranges the drawing and the canvas read.
#include "ASTextArea.h"
#include "Beep.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TextAttributes;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

// The font is the sole attribute, set over the whole string, so a measured size depends on nothing
// but the characters, the face and the point size.
AttributedString sansText(const QString &text, double size = 12)
{
    return AttributedString(text, {{Font, makeFont(Sans, size)}});
}

// The used rectangle of a text laid out alone at a width, by a layout manager of the test's own.
QRectF usedRect(const AttributedString &text, double width)
{
    // An independent measurement: the expected sizes in the table below come from here, not from
    // the box under test. The container is 1e6 high, so a wrapped text does not run out of room
    // downward.
    TextStorage storage(text);
    LayoutManager layout;
    storage.addLayoutManager(&layout);
    TextContainer *container = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(width, 1e6)));
    const QRectF used = layout.usedRectForTextContainer(container);
    // Detached before the function ends: layout is declared after storage and so is destroyed
    // first, and storage was given its plain address. The used rectangle has been copied out by
    // then.
    storage.removeLayoutManager(&layout);
    return used;
}

// Counts the posts that arrive while action runs. Passing a sender leaves out posts by other
// graphics, and the count is read as soon as action returns, so a post delivered later would be
// missed.
int countPosts(const QString &name, const ASGraphic *sender, const std::function<void()> &action)
{
    int posted = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        &posted, name, sender, [&posted](const Notification &) { ++posted; });
    action();
    // The callback writes to the local posted through a reference, so it must be unregistered
    // before this function returns.
    NotificationCenter::defaultCenter().removeObserver(token);
    return posted;
}

}  // namespace

TEST(TextAreaBounds, NeverBelowTheMinimumSize)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        QRectF requested;
        QRectF stored;
    };
    // Width and height are clamped separately, and the origin stays as requested: 3 by 2 becomes 8
    // by 5, but 100 by 4 becomes 100 by 5. A negative width is not normalised, so the box at x 10
    // with width -20 stays at x 10 and does not move to -10. A width that is not a number compares
    // false with everything, so a plain "less than 8" check would let it through; the table asks
    // for 8.
    const Case cases[] = {
        {"both too small", QRectF(1, 2, 3, 2), QRectF(1, 2, 8, 5)},
        {"exactly the minimum", QRectF(0, 0, 8, 5), QRectF(0, 0, 8, 5)},
        {"only too low", QRectF(5, 5, 100, 4), QRectF(5, 5, 100, 5)},
        {"only too narrow", QRectF(5, 5, 7.9, 40), QRectF(5, 5, 8, 40)},
        {"negative width", QRectF(10, 10, -20, 30), QRectF(10, 10, 8, 30)},
        {"not a number", QRectF(0, 0, nan, 30), QRectF(0, 0, 8, 30)},
        {"large stays", QRectF(0, 0, 500, 300), QRectF(0, 0, 500, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each row, so that no row starts from the bounds the previous one left.
        ASTextArea box;
        box.setBounds(c.requested);
        EXPECT_EQ(box.bounds(), c.stored);
    }
}

TEST(TextAreaBounds, OnlyALinkedBoxPostsTheBoundsChangeAlsoWhenClamped)
{
    // The bounds do change here, yet no post is expected, because a new box has container index -1
    // and is not linked.
    ASTextArea standalone;
    EXPECT_EQ(countPosts(ASTextArea::MultitextBoundsChangeNotification, &standalone,
                         [&] { standalone.setBounds(QRectF(0, 0, 3, 2)); }),
              0);

    ASTextArea linked;
    // Index 0 already counts as linked; only the standalone value -1 is outside the range.
    linked.setMultitextContainerIndex(0, false);
    EXPECT_EQ(countPosts(ASTextArea::MultitextBoundsChangeNotification, &linked,
                         [&] { linked.setBounds(QRectF(0, 0, 3, 2)); }),
              1);
    EXPECT_EQ(linked.bounds().size(), QSizeF(8, 5));
    // Every setting of the bounds, even to the same rectangle.
    EXPECT_EQ(countPosts(ASTextArea::MultitextBoundsChangeNotification, &linked,
                         [&] { linked.setBounds(QRectF(0, 0, 8, 5)); }),
              1);
}

TEST(TextAreaRequiredSize, SizeTheTextNeedsTable)
{
    const AttributedString oneLine = sansText(QStringLiteral("One line of text"));
    const AttributedString longText = sansText(QStringLiteral("A text that is far too long to stand on one line of a narrow box"));
    const AttributedString tiny = sansText(QStringLiteral("i"), 1);
    struct Case {
        const char *name;
        std::optional<AttributedString> text;  // none: the box has no storage
        double width;
        QSizeF expected;
    };
    // The expected size is the used rectangle plus one point of width; the height gets no such
    // addition.
    const auto plusOne = [](const QRectF &used) { return QSizeF(used.width() + 1, used.height()); };
    const QRectF tinyUsed = usedRect(tiny, 1e6);
    // A box without storage and a box with an empty storage take different paths and must both
    // answer the minimum, 8 by 5. The rows for 1e6 and 1e9 share one expected size, since a
    // requested width is cut to the container's 1e6 before layout. For the 1 point letter the used
    // height gives way to the minimum of 5, while its width is still the used width plus one.
    const Case cases[] = {
        {"no storage", std::nullopt, 100, QSizeF(8, 5)},
        {"empty text", AttributedString(), 100, QSizeF(8, 5)},
        {"one line is one point wider than its used width", oneLine, 1e6, plusOne(usedRect(oneLine, 1e6))},
        {"a width beyond the container counts as the container's", oneLine, 1e9, plusOne(usedRect(oneLine, 1e6))},
        {"wrapped at the width", longText, 100, plusOne(usedRect(longText, 100))},
        {"a tiny text keeps the minimum height", tiny, 1e6, QSizeF(tinyUsed.width() + 1, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASTextArea box;
        // Skipping the call leaves contents() null, which setting an empty string would not do:
        // that creates a storage of length 0.
        if (c.text)
            box.setContents(*c.text);
        const QSizeF size = box.requiredSize(c.width);
        EXPECT_NEAR(size.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(size.height(), c.expected.height(), 1e-9);
        // Measuring leaves nothing attached to the shared layout manager.
        EXPECT_EQ(ASTextArea::sharedMeasuringLayoutManager()->textStorage(), nullptr);
    }
}

// The same box is measured three times, so an answer kept from an earlier width would fail the
// strict height comparisons.
TEST(TextAreaRequiredSize, NarrowerWidthsGiveTallerTexts)
{
    ASTextArea box;
    box.setContents(sansText(QStringLiteral("Several words that wrap into more lines as the box narrows")));
    const QSizeF wide = box.requiredSize(1e6);
    const QSizeF medium = box.requiredSize(150);
    const QSizeF narrow = box.requiredSize(60);
    EXPECT_LT(wide.height(), medium.height());
    EXPECT_LT(medium.height(), narrow.height());
    // Wrapped lines fit within the requested width, and the one extra point comes on top: 150 + 1
    // = 151, and 60 + 1 = 61 below.
    EXPECT_LE(medium.width(), 151.0);
    EXPECT_LE(narrow.width(), 61.0);
}

TEST(TextAreaNaturalSize, StandaloneBoxTakesItsTextsSizeAtItsOrigin)
{
    ASTextArea box;
    box.setBounds(QRectF(30, 40, 20, 20));
    box.setContents(sansText(QStringLiteral("Natural size")));
    // Measured at 1e6, the largest width a box may have, so the text stays on one line and does
    // not wrap at the box's present width of 20. The natural size must follow this measurement and
    // not the current bounds.
    const QSizeF needed = box.requiredSize(1e6);
    box.makeNaturalSize();
    EXPECT_EQ(box.bounds(), QRectF(QPointF(30, 40), needed));
}

TEST(TextAreaNaturalSize, LinkedBoxOnlyBeeps)
{
    BeepTesting::setSilent(true);
    // The beep count is shared by the whole process, so it starts from zero here to make the exact
    // count of 1 below meaningful.
    BeepTesting::resetBeepCount();
    ASTextArea box;
    box.setBounds(QRectF(30, 40, 20, 20));
    // With an index of 0 or more the box is one of several linked containers, and a request for
    // natural size is refused: one beep, bounds untouched.
    box.setMultitextContainerIndex(1, false);
    box.makeNaturalSize();
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    EXPECT_EQ(box.bounds(), QRectF(30, 40, 20, 20));
}

TEST(TextAreaTypeTab, TabBoundsAndHandleBoundsByBoxType)
{
    struct Case {
        qint64 type;
        bool hasTab;
    };
    // Types -1 and 0 have no tab; 1, 2 and 3 do.
    const Case cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {3, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        ASTextArea box;
        box.setBounds(QRectF(100, 200, 150, 60));
        box.setTextBoxType(c.type);
        const QRectF tab = box.textTabBounds();
        // The qualified name bypasses the virtual call and runs the base class version, which
        // knows nothing of the tab. It gives the rectangle the tab's height is added to.
        const QRectF base = box.ASGraphic::shadowDrawingBoundsWithHandles(true);
        if (!c.hasTab) {
            EXPECT_EQ(tab, QRectF());
            EXPECT_EQ(box.shadowDrawingBoundsWithHandles(true), base);
            continue;
        }
        // Standing on the top edge, 4 points in, 20 points wider than its label.
        EXPECT_DOUBLE_EQ(tab.x(), 104.0);
        // Height and width depend on how the label measures, so they are only bounded from below;
        // the position can be checked exactly. The y axis points down, so a tab standing on the
        // box's top edge ends at y 200.
        EXPECT_GT(tab.height(), 0.0);
        EXPECT_DOUBLE_EQ(tab.y() + tab.height(), 200.0);
        EXPECT_GT(tab.width(), 20.0);
        // Grown upward by the tab's height with handles only.
        EXPECT_EQ(box.shadowDrawingBoundsWithHandles(true), base.adjusted(0, -tab.height(), 0, 0));
        EXPECT_EQ(box.shadowDrawingBoundsWithHandles(false), box.ASGraphic::shadowDrawingBoundsWithHandles(false));
    }
}

TEST(TextAreaOutline, RectangleInsetByHalfTheStrokeWithItsWidthAndDash)
{
    ASTextArea box;
    box.setBounds(QRectF(10, 10, 100, 50));
    box.setStrokeLineWidth(4);
    BezierPath path = box.shapeBezierPath();
    // A stroke is centred on its path, so a 4 point line is inset by 2 on each side to keep its
    // outer edge on the bounds: the origin goes from 10 to 12, the width from 100 to 96 and the
    // height from 50 to 46.
    EXPECT_EQ(path.bounds(), QRectF(12, 12, 96, 46));
    EXPECT_DOUBLE_EQ(path.lineWidth(), 4.0);
    EXPECT_FALSE(path.isDashed());

    // The second argument is the number of entries in use, so the two trailing zeros are ignored.
    // With a line width of 4, the entries 2 and 1 become 8 and 4.
    box.setLineDash({2, 1, 0, 0}, 2);
    path = box.shapeBezierPath();
    // Dash entries are in units of the line width.
    EXPECT_EQ(path.lineDash(), (QList<qreal>{8, 4}));
    EXPECT_DOUBLE_EQ(path.lineDashPhase(), 0.0);
    // A text box's outline is its rectangle; only a shape with text answers the text along its outline.
    EXPECT_EQ(box.bezierPath(), path);
}

TEST(TextAreaBlockDelta, ZeroWhenNeitherBlockAlignmentIsSet)
{
    ASTextArea box;
    EXPECT_EQ(box.blockAlignmentDelta(), QSizeF(0, 0));
}

TEST(TextAreaMergeFields, FieldsOverlappingARange)
{
    AttributedString text = sansText(QStringLiteral("0123456789abcdefghij"));
    const QVariantMap field{{QStringLiteral("ASDateFormatIndex"), 1}};
    // Two fields, at characters 2 to 5 and 9 to 12, with an unmarked gap from 6 to 8 between them.
    text.addAttribute(ASTextArea::MergeFieldAttributeName, field, 2, 4);
    text.addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("Name"), 2}}, 9, 4);
    ASTextArea box;
    box.setContents(text);
    struct Case {
        TextRange range;
        QList<TextRange> expected;
    };
    // A hit returns the field's full range, not the overlapping part: {4, 3} covers characters 4
    // to 6 and gets {2, 4}. A field's end is exclusive, so {6, 2} touches neither field. The last
    // row starts at the text's length, 20, where there is no character left to look up.
    const Case cases[] = {
        {{0, 20}, {{2, 4}, {9, 4}}},
        {{4, 3}, {{2, 4}}},
        {{6, 2}, {}},
        {{3, 0}, {{2, 4}}},  // a caret inside a field, after its first character
        {{2, 0}, {}},        // a caret before the field's first character
        {{20, 5}, {}},       // at the end of the text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.location << "," << c.range.length);
        EXPECT_EQ(box.fieldsOverlappingRange(c.range), c.expected);
    }
}

TEST(TextAreaMergeFields, RolloverRecordsOnlyForFieldsWithAFormatChoice)
{
    AttributedString text = sansText(QStringLiteral("Dear NAME, on DATE"));
    text.addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("Name"), 1}}, 5, 4);
    // Of the two fields only this one carries a format index, so the name field at 5 must not
    // produce a record.
    text.addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("ASDateFormatIndex"), 2}}, 14, 4);
    ASTextArea box;
    // Without text there is no list at all; the answer is null, not an empty list.
    EXPECT_EQ(box.fieldRolloverArray(), nullptr);
    box.setBounds(QRectF(0, 0, 300, 40));
    box.setContents(text);
    const QVariantList *records = box.fieldRolloverArray();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1);
    const QVariantMap record = records->first().toMap();
    EXPECT_EQ(record.value(QStringLiteral("ASFieldRange")).toString(), stringFromRange(TextRange{14, 4}));
    EXPECT_FALSE(record.value(QStringLiteral("ASRolloverRectArray")).toList().isEmpty());
    EXPECT_EQ(ASTextArea::sharedMeasuringLayoutManager()->textStorage(), nullptr);
    // Kept as a copy, because records points into the box's own list, which is replaced when the
    // bounds change. For the same reason the pointer is fetched again after setBounds.
    const QVariant wideRects = record.value(QStringLiteral("ASRolloverRectArray"));
    // Computed anew at the new width once the bounds change: the field moves to a later line.
    box.setBounds(QRectF(0, 0, 60, 40));
    const QVariantList *narrow = box.fieldRolloverArray();
    ASSERT_NE(narrow, nullptr);
    ASSERT_EQ(narrow->size(), 1);
    EXPECT_NE(narrow->first().toMap().value(QStringLiteral("ASRolloverRectArray")), wideRects);
}

TEST(TextAreaMergeFields, EditingTheTextKeepsTheRolloverCacheUntilItIsReset)
{
    AttributedString text = sansText(QStringLiteral("on DATE"));
    // The format index is 0 here, so having the key is what makes a field count, whatever its
    // value.
    text.addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("ASTimeFormatIndex"), 0}}, 3, 4);
    ASTextArea box;
    box.setBounds(QRectF(0, 0, 300, 40));
    box.setContents(text);
    const QVariantList *records = box.fieldRolloverArray();
    ASSERT_NE(records, nullptr);
    // Copied by value: comparing through the pointer later would compare the box's list with
    // itself.
    const QVariantList cached = *records;
    // The canvas asks again while the user types; only bounds, zoom or the end of editing recompute.
    box.contents()->replaceCharactersInRange(TextRange{0, 0}, QStringLiteral("later "));
    ASSERT_NE(box.fieldRolloverArray(), nullptr);
    EXPECT_EQ(*box.fieldRolloverArray(), cached);
    box.resetFieldRolloverArray();
    EXPECT_EQ(box.fieldRolloverArray()->first().toMap().value(QStringLiteral("ASFieldRange")).toString(),
              stringFromRange(TextRange{9, 4}));
}
