/*
 * Lays text from a TextStorage out over one or more TextContainers and checks ranges, rectangles,
 * hit testing, drawing and outlines. The fixture attaches one LayoutManager to one storage; a test
 * adds containers, sets the text and asks, and layout is done when a question needs it, so edits
 * and container changes show in the next answer. Expected sizes are worked out from the line
 * height and the padding and not from fixed pixels. The tests of partial layout compare every line
 * with a second manager that lays out a copy of the text from nothing.
 */
#include "LayoutManager.h"

#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

// The smallest attribute map a test needs, with nothing but the font in it; tests add paragraph
// styles, colours or kerning to a copy.
QVariantMap sans(double size)
{
    return {{Font, makeFont(Sans, size)}};
}

// A storage laid out over containers of the given sizes.
class LayoutFixture : public ::testing::Test
{
protected:
    TextStorage storage;
    LayoutManager layout;

    void SetUp() override { storage.addLayoutManager(&layout); }
    // Detaches while both objects are alive. layout is declared after storage and is therefore
    // destroyed first.
    void TearDown() override { storage.removeLayoutManager(&layout); }

    // The manager takes ownership, so the returned pointer is for asking questions and is not to
    // be deleted. The padding is set before the container is handed over.
    TextContainer *addContainer(QSizeF size, qreal padding = 5)
    {
        auto container = std::make_unique<TextContainer>(size);
        container->setLineFragmentPadding(padding);
        return layout.addTextContainer(std::move(container));
    }
    // Replaces the whole text together with its attributes, so nothing of an earlier call in the
    // same test remains.
    void setText(const QString &text, const QVariantMap &attributes = sans(12))
    {
        storage.setAttributedString(AttributedString(text, attributes));
    }
    qreal lineHeight(double size = 12) const { return layout.defaultLineHeightForFont(makeFont(Sans, size)); }
};

// words(3) is "word0 word1 word2", with no space at the end; words(0) is empty. The growing
// numbers make the words differ in width.
QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("word%1").arg(i);
    return list.join(QLatin1Char(' '));
}

}  // namespace

TEST_F(LayoutFixture, PointSizedFontsGivePointSizedLines)
{
    // 72 dpi, no hinting: a 12 point font has a line about 12 points high, on any screen.
    const qreal twelve = lineHeight(12);
    EXPECT_GT(twelve, 12.0);
    EXPECT_LT(twelve, 15.0);
    // Without hinting the height grows in proportion to the size, so 24 points give twice the
    // height of 12.
    EXPECT_NEAR(lineHeight(24), 2 * twelve, 0.05);
    // A million points each way stands for no limit at all: nothing wraps and nothing overflows.
    TextContainer *container = addContainer({1e6, 1e6});
    setText(QStringLiteral("one line"));
    EXPECT_NEAR(layout.usedRectForTextContainer(container).height(), twelve, 1e-9);
}

// A text without characters still needs a line for the caret. It is as wide as the padding on both
// sides, 2 × 5 = 10, and takes its height from the default font, as there is no character to give
// one.
TEST_F(LayoutFixture, UsedRectOfAnEmptyTextIsTheExtraLineFragment)
{
    TextContainer *container = addContainer({200, 100});
    const QRectF used = layout.usedRectForTextContainer(container);
    EXPECT_EQ(used.topLeft(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(used.width(), 2 * container->lineFragmentPadding());
    EXPECT_NEAR(used.height(), layout.defaultLineHeightForFont(defaultFont()), 1e-9);
    EXPECT_EQ(layout.glyphRangeForTextContainer(container), (TextRange{0, 0}));
    EXPECT_EQ(layout.extraLineFragmentTextContainer(), container);
    EXPECT_EQ(layout.extraLineFragmentUsedRect(), used);
}

TEST_F(LayoutFixture, UsedWidthIsTheTextWidthPlusPaddingOnBothSides)
{
    TextContainer *container = addContainer({1e6, 1e6});
    setText(QStringLiteral("Hello"));
    const QRectF used = layout.usedRectForTextContainer(container);
    const QRectF glyphs = layout.boundingRectForGlyphRange({0, 5}, container);
    EXPECT_DOUBLE_EQ(glyphs.left(), 5.0);
    // The glyphs begin after 5 points of padding, and the used rectangle counts another 5 at the
    // right, hence the 10.
    EXPECT_NEAR(used.width(), glyphs.width() + 10, 1e-9);
    // An independent measure of the same word. It uses the layout's own font and point-sized
    // device, since a screen's metrics would give other widths.
    const QFontMetricsF metrics(layoutFont(makeFont(Sans, 12)), pointDevice());
    EXPECT_NEAR(glyphs.width(), metrics.horizontalAdvance(QStringLiteral("Hello")), 0.05);
}

TEST_F(LayoutFixture, TextOverflowingTheFirstContainerGoesOnInTheSecond)
{
    const qreal h = lineHeight();
    // Room for three lines and one spare point: the point takes up rounding errors but is far too
    // little for a fourth line.
    TextContainer *first = addContainer({120, 3 * h + 1});
    TextContainer *second = addContainer({80, 1e4});
    setText(words(30));
    const TextRange a = layout.glyphRangeForTextContainer(first);
    const TextRange b = layout.glyphRangeForTextContainer(second);
    // The ranges partition the text, in container order.
    EXPECT_EQ(a.location, 0);
    EXPECT_GT(a.length, 0);
    EXPECT_EQ(b.location, a.location + a.length);
    EXPECT_EQ(b.location + b.length, storage.length());
    EXPECT_NEAR(layout.usedRectForTextContainer(first).height(), 3 * h, 1e-6);
    // The second container is narrower, 80 against 120, and gets the larger rest of the text, so
    // it must need more than three lines.
    EXPECT_GT(layout.usedRectForTextContainer(second).height(), 3 * h);
    // Every line of the second container starts at its top and is broken to its own width.
    int lines = 0;
    for (int i = 0; i < layout.numberOfLineFragments(); ++i) {
        const LayoutManager::LineFragmentInfo line = layout.lineFragmentAtIndex(i);
        const TextContainer *owner = line.container;
        EXPECT_LE(line.usedRect.right(), owner->containerSize().width() + 1e-6);
        // The counter moves only for lines of the second container, so the check of the top
        // applies to its first line alone.
        if (owner == second && lines++ == 0) {
            EXPECT_DOUBLE_EQ(line.rect.top(), 0.0);
        }
    }
    EXPECT_EQ(layout.textContainerForGlyphAtIndex(b.location), second);
}

TEST_F(LayoutFixture, TextThatFitsNowhereIsNotLaidOut)
{
    const qreal h = lineHeight();
    // Half a line high, so no line fits. The container is passed over with an empty range, and the
    // next one starts at character 0 as if it were the first.
    TextContainer *tooShort = addContainer({300, h / 2});
    TextContainer *twoLines = addContainer({100, 2 * h + 0.5});
    setText(words(40));
    EXPECT_EQ(layout.glyphRangeForTextContainer(tooShort), (TextRange{0, 0}));
    const TextRange b = layout.glyphRangeForTextContainer(twoLines);
    EXPECT_EQ(b.location, 0);
    EXPECT_LT(b.length, storage.length());
    // The last character is in no container, and asking for it is allowed: the container is null
    // and the rectangle is null too.
    EXPECT_EQ(layout.textContainerForGlyphAtIndex(storage.length() - 1), nullptr);
    EXPECT_TRUE(layout.lineFragmentRectForGlyphAtIndex(storage.length() - 1).isNull());
    // A container added at the end takes the rest.
    TextContainer *rest = addContainer({1e4, 1e4});
    // Adding a container continues the layout where it had stopped, without a gap or an overlap.
    const TextRange c = layout.glyphRangeForTextContainer(rest);
    EXPECT_EQ(c.location, b.location + b.length);
    EXPECT_EQ(c.location + c.length, storage.length());
}

TEST_F(LayoutFixture, ContainersCanBeInsertedAndRemovedInTheMiddle)
{
    const qreal h = lineHeight();
    TextContainer *first = addContainer({150, h + 1});
    TextContainer *last = addContainer({150, 1e4});
    setText(words(20));
    // Kept to show below that inserting a container and removing it again leaves the last one with
    // exactly the range it had.
    const TextRange before = layout.glyphRangeForTextContainer(last);
    TextContainer *middle = layout.insertTextContainer(std::make_unique<TextContainer>(QSizeF(150, h + 1)), 1);
    EXPECT_EQ(layout.textContainers(), (QList<TextContainer *>{first, middle, last}));
    const TextRange m = layout.glyphRangeForTextContainer(middle);
    // The first container starts at 0, so its length is also the place where the middle one has to
    // start.
    EXPECT_EQ(m.location, layout.glyphRangeForTextContainer(first).length);
    EXPECT_EQ(layout.glyphRangeForTextContainer(last).location, m.location + m.length);
    layout.removeTextContainerAtIndex(1);
    EXPECT_EQ(layout.textContainers(), (QList<TextContainer *>{first, last}));
    EXPECT_EQ(layout.glyphRangeForTextContainer(last), before);
}

// A line has to take at least one character even where none fits, or the layout would never get to
// the end of the text. Less the padding, the widths left are 30 - 10 = 20, 6 - 10 = -4 and 0.
TEST_F(LayoutFixture, LongWordsWiderThanTheContainerBreakAnywhere)
{
    const struct {
        const char *name;
        qreal width;
        qreal padding;
    } cases[] = {{"narrow", 30, 5}, {"narrower than its padding", 6, 5}, {"no width at all", 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's layout, so the previous case's container has to go before
        // the next one is added.
        while (!layout.textContainers().isEmpty())
            layout.removeTextContainerAtIndex(0);
        TextContainer *container = addContainer({c.width, 1e6}, c.padding);
        setText(QString(60, QLatin1Char('W')) + QStringLiteral(" tail"));
        const TextRange range = layout.glyphRangeForTextContainer(container);
        // Nothing is dropped for being too wide: the single container holds the whole text,
        // however narrow it is.
        EXPECT_EQ(range, (TextRange{0, storage.length()}));
        const int lines = layout.numberOfLineFragments();
        EXPECT_GT(lines, 2);
        for (int i = 0; i < lines; ++i)
            EXPECT_GT(layout.lineFragmentAtIndex(i).characterRange.length, 0);
    }
}

TEST_F(LayoutFixture, ParagraphsThatClipDoNotWrap)
{
    // Text set along a path is laid out on one line as long as the path, however long the text.
    TextContainer *container = addContainer({60, 1e4});
    QVariantMap clipped = sans(12);
    // The mode is passed as the plain number found in the style map; 2 is one that cuts lines off
    // and does not wrap them.
    clipped.insert(ParagraphStyle, QVariantMap{{QStringLiteral("lineBreakMode"), 2}});
    setText(words(10) + QStringLiteral("\nsecond"), clipped);
    EXPECT_EQ(layout.numberOfLineFragments(), 2);
    // The + 1 counts the line break itself, which belongs to the line it ends.
    EXPECT_EQ(layout.lineFragmentAtIndex(0).characterRange, (TextRange{0, storage.string().indexOf(QLatin1Char('\n')) + 1}));
    // The first paragraph has 59 characters, so character 40 is still on its line, and it is
    // placed beyond the container's 60 points.
    EXPECT_GT(layout.locationForGlyphAtIndex(40).x(), 60.0);
    EXPECT_EQ(layout.glyphRangeForTextContainer(container).length, storage.length());
}

TEST_F(LayoutFixture, LineFragmentsSpanTheContainerAndFollowOneAnother)
{
    TextContainer *container = addContainer({200, 1e6});
    setText(QStringLiteral("first paragraph\nsecond one is long enough to wrap over two lines\n"));
    // y and next carry the end of one line over as the start expected of the following one, so a
    // gap or an overlap in height or in characters fails at the line where it appears.
    qreal y = 0;
    qint64 next = 0;
    for (int i = 0; i < layout.numberOfLineFragments(); ++i) {
        const LayoutManager::LineFragmentInfo line = layout.lineFragmentAtIndex(i);
        EXPECT_DOUBLE_EQ(line.rect.left(), 0.0);
        EXPECT_DOUBLE_EQ(line.rect.width(), 200.0);
        EXPECT_DOUBLE_EQ(line.rect.top(), y);
        EXPECT_EQ(line.characterRange.location, next);
        y = line.rect.bottom();
        next = line.characterRange.location + line.characterRange.length;
    }
    EXPECT_EQ(next, storage.length());
    // The paragraph's separator belongs to its last line; the text's end makes an empty extra line.
    TextRange effective;
    // "first paragraph" has 15 characters, so index 15 is the line break and its line covers 0 to
    // 15, a length of 16.
    layout.lineFragmentRectForGlyphAtIndex(15, &effective);
    EXPECT_EQ(effective, (TextRange{0, 16}));
    EXPECT_FALSE(layout.extraLineFragmentRect().isNull());
    EXPECT_EQ(layout.extraLineFragmentTextContainer(), container);
}

// Indents, spacing and alignment are each turned into a position that can be worked out by hand.
// The later parts replace the text in the same container, so each paragraph style stands alone.
TEST_F(LayoutFixture, ParagraphSettingsPlaceTheLines)
{
    TextContainer *container = addContainer({300, 1e6});
    QVariantMap style;
    style.insert(QStringLiteral("firstLineHeadIndent"), 20.0);
    style.insert(QStringLiteral("headIndent"), 8.0);
    style.insert(QStringLiteral("paragraphSpacing"), 10.0);
    QVariantMap attributes = sans(12);
    attributes.insert(ParagraphStyle, style);
    storage.setAttributedString(AttributedString(words(20) + QStringLiteral("\nnext"), attributes));
    const LayoutManager::GlyphInfo first = layout.glyphAtIndex(0);
    // The indent counts from the padding and not from the container's edge: 5 + 20 = 25 for the
    // first line, and 5 + 8 = 13 for the ones after it.
    EXPECT_NEAR(first.location.x(), 5 + 20, 1e-6);
    const LayoutManager::LineFragmentInfo second = layout.lineFragmentAtIndex(1);
    EXPECT_NEAR(layout.glyphAtIndex(second.characterRange.location).location.x(), 5 + 8, 1e-6);
    // Spacing after the paragraph pushes the next one down.
    const qint64 nextStart = storage.string().indexOf(QStringLiteral("next"));
    const int nextLine = layout.lineFragmentIndexForCharacterIndex(nextStart);
    const LayoutManager::LineFragmentInfo lastOfFirst = layout.lineFragmentAtIndex(nextLine - 1);
    // Measured from the bottom of the used rectangle, which does not include the spacing after the
    // paragraph.
    EXPECT_NEAR(layout.lineFragmentAtIndex(nextLine).rect.top() - lastOfFirst.usedRect.bottom(), 10.0, 1e-6);

    // Where a short line lands in a 300 point container with 5 points of padding.
    const struct {
        int alignment;
        // Picks the one coordinate that the alignment fixes: the left edge, the right edge or the
        // middle of the text.
        qreal (*edge)(const QRectF &);
        // With 5 points of padding in 300, the left edge is 5, the right edge 300 - 5 = 295 and
        // the middle 150.
        qreal expected;
    } alignments[] = {
        {0, [](const QRectF &r) { return r.left(); }, 5},
        {1, [](const QRectF &r) { return r.right(); }, 295},
        {2, [](const QRectF &r) { return r.center().x(); }, 150},
        {4, [](const QRectF &r) { return r.left(); }, 5},  // natural, left to right
    };
    for (const auto &a : alignments) {
        SCOPED_TRACE(a.alignment);
        QVariantMap aligned = sans(12);
        aligned.insert(ParagraphStyle, QVariantMap{{QStringLiteral("alignment"), a.alignment}});
        storage.setAttributedString(AttributedString(QStringLiteral("abcde"), aligned));
        EXPECT_NEAR(a.edge(layout.boundingRectForGlyphRange({0, 5}, container)), a.expected, 0.01);
    }
    // Justified lines fill the container but the paragraph's last one.
    QVariantMap justified = sans(12);
    justified.insert(ParagraphStyle, QVariantMap{{QStringLiteral("alignment"), 3}});
    storage.setAttributedString(AttributedString(words(30), justified));
    const int lines = layout.numberOfLineFragments();
    ASSERT_GT(lines, 2);
    // A justified line's used rectangle takes the full 300 points, padding included, while its
    // glyphs end at the padding, at 295.
    EXPECT_DOUBLE_EQ(layout.lineFragmentAtIndex(0).usedRect.width(), 300.0);
    EXPECT_NEAR(layout.boundingRectForGlyphRange(layout.lineFragmentAtIndex(1).characterRange, container).right(), 295.0, 0.5);
    // The paragraph's last line is not stretched, so it stays narrower than the container.
    EXPECT_LT(layout.lineFragmentAtIndex(lines - 1).usedRect.width(), 300.0);
}

TEST_F(LayoutFixture, KerningAndFontSizeChangeTheLayout)
{
    TextContainer *container = addContainer({1e6, 1e6});
    setText(QStringLiteral("abcd"));
    const qreal plain = layout.boundingRectForGlyphRange({0, 4}, container).width();
    QVariantMap kerned = sans(12);
    kerned.insert(Kern, 5.0);
    setText(QStringLiteral("abcd"), kerned);
    // The kerning is added after each of the four characters, the last one included, which makes
    // 20 points and not 15.
    EXPECT_NEAR(layout.boundingRectForGlyphRange({0, 4}, container).width(), plain + 4 * 5.0, 0.05);
    setText(QStringLiteral("abcd"), sans(24));
    // This also shows that the new text no longer carries the kerning of the one before it.
    EXPECT_NEAR(layout.boundingRectForGlyphRange({0, 4}, container).width(), 2 * plain, 0.1);
    EXPECT_NEAR(layout.usedRectForTextContainer(container).height(), lineHeight(24), 1e-6);
}

// Edits the storage directly and asks the layout at once. No call announces the change, so the
// attached manager has to notice it through the storage.
TEST_F(LayoutFixture, EditsLayTheTextOutAgain)
{
    TextContainer *container = addContainer({100, 1e6});
    setText(QStringLiteral("short"));
    const qreal oneLine = layout.usedRectForTextContainer(container).height();
    storage.replaceCharactersInRange({5, 0}, QStringLiteral(" and then a good deal more text"));
    EXPECT_GT(layout.usedRectForTextContainer(container).height(), 2 * oneLine);
    EXPECT_EQ(layout.glyphRangeForTextContainer(container).length, storage.length());
    storage.replaceCharactersInRange({0, 0}, QStringLiteral("x\n"));
    EXPECT_EQ(layout.lineFragmentAtIndex(1).characterRange.location, 2);
    storage.deleteCharactersInRange({0, storage.length()});
    EXPECT_EQ(layout.glyphRangeForTextContainer(container), (TextRange{0, 0}));
    // With the text gone, the empty line for the caret remains and counts as a line.
    EXPECT_EQ(layout.numberOfLineFragments(), 1);
    // Five points are less than a line's height, so even the empty line finds no room and the
    // count drops to 0.
    container->setContainerSize({5, 5});
    EXPECT_EQ(layout.numberOfLineFragments(), 0);
}

namespace {
// Every line of a layout, for comparing two layouts of the same text.
QList<QString> linesOf(LayoutManager &layout)
{
    QList<QString> lines;
    for (int i = 0; i < layout.numberOfLineFragments(); ++i) {
        const LayoutManager::LineFragmentInfo l = layout.lineFragmentAtIndex(i);
        // Puts the container, characters, rectangles and baseline of a line into one text, so that
        // two layouts compare as lists and a failure shows the whole line that differs.
        lines << QStringLiteral("%1 %2+%3 %4,%5 %6x%7 used %8,%9 %10 base %11")
                     .arg(l.containerIndex).arg(l.characterRange.location).arg(l.characterRange.length)
                     .arg(l.rect.x()).arg(l.rect.y()).arg(l.rect.width()).arg(l.rect.height())
                     .arg(l.usedRect.x()).arg(l.usedRect.width()).arg(l.usedRect.height()).arg(l.baseline);
    }
    return lines;
}
}  // namespace

// After an edit only the edited paragraphs are laid out again; the ones after it are taken back
// when they start in the same place. Whatever the edit, the result must be a fresh layout's.
TEST_F(LayoutFixture, RelayingOutAfterAnEditMatchesAFreshLayout)
{
    // Four containers of four lines each make the edits move lines across container borders as
    // well as within one. The half point leaves room for rounding.
    const qreal h = lineHeight();
    for (int i = 0; i < 4; ++i)
        addContainer({140, 4 * h + 0.5});
    QStringList paragraphs;
    // i % 4 gives each paragraph between 0 and 3 extra words, so short and longer paragraphs take
    // turns.
    for (int i = 0; i < 12; ++i)
        paragraphs << QStringLiteral("paragraph %1 ").arg(i) + words(i % 4);
    setText(paragraphs.join(QLatin1Char('\n')));
    const struct {
        const char *name;
        // Works on whatever text it is given. The edits are not undone, so each case starts from
        // the text the previous one left.
        std::function<void(TextStorage &)> edit;
    } edits[] = {
        {"a character in a paragraph", [](TextStorage &s) { s.replaceCharactersInRange({3, 0}, QStringLiteral("x")); }},
        {"enough to add a line", [](TextStorage &s) { s.replaceCharactersInRange({14, 0}, words(5)); }},
        {"a paragraph split", [](TextStorage &s) { s.replaceCharactersInRange({30, 0}, QStringLiteral("\n")); }},
        {"two paragraphs merged", [](TextStorage &s) { s.deleteCharactersInRange({s.string().indexOf(QLatin1Char('\n')), 1}); }},
        {"across paragraphs", [](TextStorage &s) { s.deleteCharactersInRange({20, 60}); }},
        {"a taller font", [](TextStorage &s) { s.addAttribute(Font, makeFont(Sans, 30), {40, 3}); }},
        {"a colour only", [](TextStorage &s) { s.addAttribute(Color, QColor(Qt::red), {50, 10}); }},
        {"at the very end", [](TextStorage &s) { s.replaceCharactersInRange({s.length(), 0}, QStringLiteral(" end")); }},
        {"at the very start", [](TextStorage &s) { s.replaceCharactersInRange({0, 0}, QStringLiteral("\n\n")); }},
        {"several in one batch",
         [](TextStorage &s) {
             // The three changes reach the layout as one batch. The positions still apply to the
             // text as changed so far: the delete counts from a length that already includes the
             // "ab".
             s.beginEditing();
             s.replaceCharactersInRange({5, 0}, QStringLiteral("ab"));
             s.deleteCharactersInRange({s.length() - 30, 5});
             s.replaceCharactersInRange({60, 0}, QStringLiteral("\nnew\n"));
             s.endEditing();
         }},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        layout.numberOfLineFragments();  // laid out before the edit, so there is something to keep
        e.edit(storage);
        LayoutManager fresh;
        for (TextContainer *c : layout.textContainers())
            fresh.addTextContainer(std::make_unique<TextContainer>(c->containerSize()));
        // A storage of its own lets the second manager lay out the same text with no earlier
        // result to reuse.
        TextStorage copy(storage.attributedString());
        copy.addLayoutManager(&fresh);
        EXPECT_EQ(linesOf(layout), linesOf(fresh));
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(layout.glyphRangeForTextContainer(layout.textContainers()[c]),
                      fresh.glyphRangeForTextContainer(fresh.textContainers()[c]));
        // fresh and copy end with this turn of the loop, so they are separated first.
        copy.removeLayoutManager(&fresh);
    }
}

namespace {
// The text of each line and where it starts across, for comparing line breaking.
QStringList lineTexts(LayoutManager &layout, const QString &text)
{
    QStringList lines;
    for (int i = 0; i < layout.numberOfLineFragments(); ++i) {
        const LayoutManager::LineFragmentInfo l = layout.lineFragmentAtIndex(i);
        // The container and the height are left out on purpose: they must differ between many
        // containers and a single tall one, while text, left edge and width must not. Three
        // decimals keep tiny rounding differences from counting.
        lines << QStringLiteral("%1|%2|%3")
                     .arg(text.mid(int(l.characterRange.location), int(l.characterRange.length)))
                     .arg(l.usedRect.x(), 0, 'f', 3)
                     .arg(l.usedRect.width(), 0, 'f', 3);
    }
    return lines;
}
}  // namespace

// A paragraph running over many containers is laid out a container at a time; its lines must break
// and sit exactly as they do when the whole paragraph is laid out at once in one tall container.
TEST_F(LayoutFixture, AParagraphOverManyContainersBreaksAsItWouldInOne)
{
    const qreal h = lineHeight();
    // Each Hebrew word is followed by a number, so right-to-left lines also contain runs that go
    // left to right.
    QString hebrew;
    for (int i = 0; i < 500; ++i)
        hebrew += QStringLiteral("\u05E9\u05DC\u05D5\u05DD %1 ").arg(i);
    // Each of these words has at least 37 letters and digits, too many for 160 points at this
    // size, so they have to break inside.
    QString longWords;
    for (int i = 0; i < 120; ++i)
        longWords += QStringLiteral("abcdefghijklmnopqrstuvwxyz%1abcdefghij ").arg(i);
    const struct {
        const char *name;
        QString text;
        int alignment;
    } cases[] = {
        {"words, longer than a first piece's text", words(700), ParagraphSettings::Left},
        {"justified", words(700), ParagraphSettings::Justified},
        {"words wider than a line", longWords, ParagraphSettings::Left},
        {"right to left", hebrew, ParagraphSettings::Natural},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphSettings settings;
        settings.alignment = c.alignment;
        QVariantMap attributes = sans(12);
        attributes.insert(ParagraphStyle, settings.toMap());
        setText(c.text, attributes);
        // Removes the previous case's containers, so that each case fills 40 new ones from the
        // start.
        while (!layout.textContainers().isEmpty())
            layout.removeTextContainerAtIndex(0);
        // 40 containers of six lines give room for 240 lines.
        for (int i = 0; i < 40; ++i)
            addContainer({160, 6 * h + 0.5});
        LayoutManager whole;
        // Same width and same padding as the small containers; with either one different the lines
        // would break elsewhere and the comparison would mean nothing.
        auto tall = std::make_unique<TextContainer>(QSizeF(160, 1e6));
        tall->setLineFragmentPadding(5);
        whole.addTextContainer(std::move(tall));
        TextStorage copy(storage.attributedString());
        copy.addLayoutManager(&whole);
        const QStringList pieces = lineTexts(layout, c.text);
        // Characters in container 20 prove that the paragraph really runs over more than twenty
        // containers. If it ended sooner, the comparison would not test what it should.
        ASSERT_GT(layout.glyphRangeForTextContainer(layout.textContainers().at(20)).length, 0);
        EXPECT_EQ(pieces, lineTexts(whole, c.text));
        copy.removeLayoutManager(&whole);
    }
}

// Typing in a paragraph that runs over many containers lays it out again from the edited container
// (from the one before when the edit is in a container's first line, which may pull a word back);
// the result is a fresh layout's.
TEST_F(LayoutFixture, AnEditInAPieceOfALongParagraphLaysOutFromItsContainer)
{
    const qreal h = lineHeight();
    for (int i = 0; i < 30; ++i)
        addContainer({160, 4 * h + 0.5});
    setText(words(600));
    // Lays out the whole text first. Without an earlier result there would be nothing to keep, and
    // the pass after the edit would start at the first container.
    layout.numberOfLineFragments();
    TextContainer *middle = layout.textContainers().at(15);
    const int firstLine = layout.lineFragmentIndexForCharacterIndex(layout.glyphRangeForTextContainer(middle).location, false);
    ASSERT_GE(firstLine, 0);
    const TextRange second = layout.lineFragmentAtIndex(firstLine + 1).characterRange;
    const TextRange first = layout.lineFragmentAtIndex(firstLine).characterRange;
    // The cases below type into this line, so it has to lie in container 15 too and not in the
    // next one.
    ASSERT_EQ(layout.lineFragmentAtIndex(firstLine + 1).containerIndex, 15);
    const struct {
        const char *name;
        qint64 at;
        QString typed;
        // The container in which the new layout pass must begin: 15 itself, or 14 when the change
        // can affect the line before.
        int from;
    } edits[] = {
        {"a letter in the container's second line", second.location + 2, QStringLiteral("x"), 15},
        {"a space in the first word of the container", first.location + 2, QStringLiteral(" "), 14},
        {"a new paragraph in the container", second.location + 2, QStringLiteral("\n"), 15},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.name);
        storage.replaceCharactersInRange({e.at, 0}, e.typed);
        // The question is asked for its effect: it makes the layout run, so that lastLayoutPass()
        // describes the pass this edit caused.
        layout.numberOfLineFragments();
        // Equal lines alone would also come from laying everything out again. This check shows
        // that the containers before e.from were left alone.
        EXPECT_EQ(layout.lastLayoutPass().firstContainer, e.from);
        LayoutManager fresh;
        for (TextContainer *c : layout.textContainers()) {
            auto copy = std::make_unique<TextContainer>(c->containerSize());
            copy->setLineFragmentPadding(c->lineFragmentPadding());
            fresh.addTextContainer(std::move(copy));
        }
        TextStorage copy(storage.attributedString());
        copy.addLayoutManager(&fresh);
        EXPECT_EQ(linesOf(layout), linesOf(fresh));
        copy.removeLayoutManager(&fresh);
        // Takes the typed text out again, because the positions in the table were worked out on
        // the unedited text; the layout is then brought up to date, so the next case starts from a
        // finished one.
        storage.deleteCharactersInRange({e.at, e.typed.size()});
        layout.numberOfLineFragments();
    }
}

TEST_F(LayoutFixture, CaretPositionsAndHitTesting)
{
    TextContainer *container = addContainer({1e6, 1e6});
    setText(QStringLiteral("abc\ndef"));
    qreal previous = -1;
    for (qint64 i = 0; i <= 3; ++i) {
        const qreal x = layout.xForCharacterIndex(i, 0);
        EXPECT_GT(x, previous);
        previous = x;
        const LayoutManager::LineFragmentInfo line = layout.lineFragmentAtIndex(0);
        // A point just right of a caret place must lead back to the same index, so the two
        // directions agree.
        EXPECT_EQ(layout.characterIndexForPoint(QPointF(x + 0.1, line.rect.center().y()), container), i);
    }
    // Past the end of a line ending in a break: before the break, never after it.
    EXPECT_EQ(layout.characterIndexForPoint(QPointF(500, 2), container), 3);
    // Below the last line a point counts as the end of the text, 7, and above and left of
    // everything, in the next check, as 0.
    EXPECT_EQ(layout.characterIndexForPoint(QPointF(500, 1000), container), 7);
    EXPECT_EQ(layout.characterIndexForPoint(QPointF(-50, -50), container), 0);
    // The caret steps over the line break in one move, from the end of "abc" to the start of
    // "def", and back again.
    EXPECT_EQ(layout.nextCursorPosition(3, false), 4);
    EXPECT_EQ(layout.previousCursorPosition(4, false), 3);
    EXPECT_EQ(layout.lineFragmentIndexForCharacterIndex(7), 1);
}

TEST_F(LayoutFixture, BoundingAndSelectionRectangles)
{
    TextContainer *container = addContainer({400, 1e6});
    setText(QStringLiteral("one\ntwo"));
    const QRectF first = layout.boundingRectForGlyphRange({0, 3}, container);
    const QRectF both = layout.boundingRectForGlyphRange({0, 7}, container);
    EXPECT_DOUBLE_EQ(both.top(), first.top());
    EXPECT_NEAR(both.height(), 2 * first.height(), 1e-6);
    // Characters 1 to 4 are "ne", the line break and "t", so the selection touches two lines and
    // gives one rectangle for each.
    const QList<QRectF> rects = layout.rectArrayForCharacterRange({1, 4}, {1, 4}, container);
    ASSERT_EQ(rects.size(), 2);
    EXPECT_DOUBLE_EQ(rects[0].right(), 400.0);  // the selection runs on: shown to the line's end
    EXPECT_LT(rects[1].right(), 400.0);
    EXPECT_EQ(layout.glyphRangeForBoundingRect(QRectF(0, 0, 400, 1e6), container), (TextRange{0, 7}));
    // A zero-length range has a zero-width rectangle at its place.
    EXPECT_DOUBLE_EQ(layout.boundingRectForGlyphRange({1, 0}, container).width(), 0.0);
    // Character 4 is the "t" that starts the second line, so it stands right at the padding.
    EXPECT_EQ(layout.locationForGlyphAtIndex(4).x(), 5.0);
    EXPECT_GT(layout.locationForGlyphAtIndex(4).y(), 0.0);  // on the baseline, below the line's top
}

TEST_F(LayoutFixture, TemporaryAttributesAreNeverStored)
{
    addContainer({1e6, 1e6});
    setText(QStringLiteral("Dear Name, hello"));
    // A copy from before, so that any trace the temporary attributes left in the stored text would
    // show as a difference.
    const AttributedString stored = storage.attributedString();
    layout.addTemporaryAttribute(Color, QColor(Qt::gray), {5, 4});
    layout.addTemporaryAttributes({{BackgroundColor, QColor(Qt::yellow)}}, {0, 2});
    EXPECT_EQ(storage.attributedString(), stored);
    TextRange range;
    EXPECT_EQ(layout.temporaryAttribute(Color, 6, &range).value<QColor>(), QColor(Qt::gray));
    EXPECT_EQ(range, (TextRange{5, 4}));
    // They follow the text: characters typed before move them, characters typed inside get none.
    storage.replaceCharactersInRange({0, 0}, QStringLiteral(">>"));
    // The two characters typed in front have moved the grey range from {5, 4} to {7, 4}. This one
    // lands in its middle and splits it into {7, 2} and {10, 2}, with 9 left without colour.
    storage.replaceCharactersInRange({9, 0}, QStringLiteral("x"));
    EXPECT_EQ(layout.temporaryAttribute(Color, 7, &range).value<QColor>(), QColor(Qt::gray));
    EXPECT_EQ(range, (TextRange{7, 2}));
    EXPECT_FALSE(layout.temporaryAttribute(Color, 9).isValid());
    EXPECT_EQ(storage.attributedString().string(), storage.string());
    EXPECT_TRUE(storage.attributesAtIndex(7).value(Color).isNull());
    layout.removeTemporaryAttribute(Color, {0, storage.length()});
    EXPECT_FALSE(layout.temporaryAttribute(Color, 7).isValid());
    // Setting an empty map clears every temporary attribute in the range, including the yellow
    // background that the removal of Color did not touch.
    layout.setTemporaryAttributes({}, {0, storage.length()});
    EXPECT_TRUE(layout.temporaryAttributesAtCharacterIndex(2).isEmpty());
}

namespace {
// The share of the pixels in a rectangle that are close to a colour.
double shareOfColour(const QImage &image, const QRect &rect, QColor colour)
{
    int hits = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ++all;
            // A pixel counts when each channel is within 40 of the colour, so the blended pixels
            // at the edge of a letter mostly count for neither side.
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40
                && std::abs(pixel.blue() - colour.blue()) < 40)
                ++hits;
        }
    // A rectangle without pixels gives 0 and avoids a division by zero.
    return all ? double(hits) / all : 0;
}
}  // namespace

TEST_F(LayoutFixture, DrawingUsesStoredAndTemporaryColours)
{
    // Without padding the first letter starts at the image's left edge, so the glyph rectangles
    // can be used as pixel positions directly.
    TextContainer *container = addContainer({1e6, 1e6}, 0);
    QVariantMap blue = sans(40);
    blue.insert(Color, QColor(Qt::blue));
    storage.setAttributedString(AttributedString(QStringLiteral("MMMM"), blue));
    // The last two letters get a temporary red over their stored blue, and the first letter gets a
    // green background. The second letter has neither and serves as the control.
    layout.addTemporaryAttribute(Color, QColor(Qt::red), {2, 2});
    layout.addTemporaryAttribute(BackgroundColor, QColor(Qt::green), {0, 1});
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it has finished before the pixels are
        // read.
        QPainter painter(&image);
        const TextRange range = layout.glyphRangeForTextContainer(container);
        // The background goes first; drawn after the glyphs it would cover them.
        layout.drawBackgroundForGlyphRange(range, QPointF(0, 0), &painter);
        layout.drawGlyphsForGlyphRange(range, QPointF(0, 0), &painter);
    }
    const QRectF m0 = layout.boundingRectForGlyphRange({0, 1}, container);
    const QRectF m1 = layout.boundingRectForGlyphRange({1, 1}, container);
    const QRectF m3 = layout.boundingRectForGlyphRange({3, 1}, container);
    // The letter's strokes fill only part of its rectangle, so a modest share is enough to prove
    // the colour, while 0.01 allows for stray edge pixels where a colour must be absent.
    EXPECT_GT(shareOfColour(image, m1.toRect(), Qt::blue), 0.15);
    EXPECT_LT(shareOfColour(image, m1.toRect(), Qt::red), 0.01);
    EXPECT_GT(shareOfColour(image, m3.toRect(), Qt::red), 0.15);
    EXPECT_GT(shareOfColour(image, m0.toRect(), Qt::green), 0.2);
    EXPECT_LT(shareOfColour(image, m1.toRect(), Qt::green), 0.01);
}

TEST_F(LayoutFixture, GlyphOutlinesForTextOnAPath)
{
    addContainer({1e6, 1e6});
    // A letter, a space, a letter and a tab, at the indexes 0 to 3 used below.
    setText(QStringLiteral("A b\t"));
    EXPECT_FALSE(layout.glyphOutline(0, LayoutManager::OutlineOrientation::YDown).isEmpty());
    EXPECT_TRUE(layout.glyphOutline(1, LayoutManager::OutlineOrientation::YDown).isEmpty());  // the space
    EXPECT_FALSE(layout.glyphAtIndex(1).advance == 0);  // but it keeps its place
    // A tab is marked as not shown, while a space is not, although neither has an outline.
    EXPECT_TRUE(layout.notShownAttributeForGlyphAtIndex(3));
    EXPECT_FALSE(layout.notShownAttributeForGlyphAtIndex(1));
    // Outlines have their origin on the baseline: upright letters lie above it in y-down space,
    // below it in y-up space.
    const QRectF down = layout.glyphOutline(0, LayoutManager::OutlineOrientation::YDown).boundingRect();
    const QRectF up = layout.glyphOutline(0, LayoutManager::OutlineOrientation::YUp).boundingRect();
    EXPECT_LT(down.bottom(), 0.5);
    // At 12 points a capital reaches more than 8 points above the baseline, and y grows downwards
    // here, hence the negative bound.
    EXPECT_LT(down.top(), -8.0);
    // The two orientations mirror each other at the baseline, so the top of one is the negated
    // bottom of the other and the height is the same.
    EXPECT_NEAR(up.top(), -down.bottom(), 1e-6);
    EXPECT_NEAR(up.height(), down.height(), 1e-6);
    const QPainterPath all = layout.glyphOutlinesForGlyphRange({0, 4}, QPointF(100, 100), LayoutManager::OutlineOrientation::YDown);
    EXPECT_GT(all.boundingRect().left(), 100.0);
    // The given point is the origin of the layout and not a baseline: the letters hang below y =
    // 100, where a single glyph's outline would rise above its origin.
    EXPECT_GT(all.boundingRect().top(), 100.0);
}

TEST_F(LayoutFixture, ComplexScriptsAndLigaturesAreSafe)
{
    TextContainer *container = addContainer({60, 1e6});
    QVariantMap dejavu{{Font, makeFont(QStringLiteral("DejaVu Sans"), 12)}};
    // Mixes cases where one character is not one glyph: a ligature character, joined Arabic, a
    // combining accent, an emoji that takes two UTF-16 units, a zero-width joiner and Hebrew.
    const QString text = QString::fromUtf8("ﬁnal office \u0633\u0644\u0627\u0645 e\u0301t\u00e9 \U0001F600 \u200d\n\u05e9\u05dc\u05d5\u05dd");
    storage.setAttributedString(AttributedString(text, dejavu));
    const TextRange range = layout.glyphRangeForTextContainer(container);
    EXPECT_EQ(range.location + range.length, storage.length());
    // Goes through every index, including the second half of the emoji and the one past the end.
    // The results are ignored; what counts is that each call returns.
    for (qint64 i = 0; i <= storage.length(); ++i) {
        layout.glyphOutline(i, LayoutManager::OutlineOrientation::YDown);
        layout.boundingRectForGlyphRange({i, 1}, container);
        layout.locationForGlyphAtIndex(i);
        layout.nextCursorPosition(i, true);
        layout.previousCursorPosition(i, false);
    }
    QImage image(100, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    layout.drawGlyphsForGlyphRange(range, QPointF(), &painter);
}

TEST_F(LayoutFixture, CompletionIsReportedLaterPerContainer)
{
    const qreal h = lineHeight();
    // One line fits in each of the two containers, so one word ends in the first, while thirty
    // words overflow both.
    TextContainer *first = addContainer({100, h + 1});
    TextContainer *second = addContainer({100, h + 1});
    QList<QPair<TextContainer *, bool>> reports;
    QObject::connect(&layout, &LayoutManager::didCompleteLayoutForTextContainer,
                     [&](TextContainer *container, bool atEnd) { reports.append({container, atEnd}); });
    setText(words(1));
    layout.glyphRangeForTextContainer(first);
    EXPECT_TRUE(reports.isEmpty());  // never from inside a query
    // The reports wait for the event loop, so none arrives before this call.
    QCoreApplication::processEvents();
    // The text ended in the first container, so the second one gets no report.
    ASSERT_EQ(reports.size(), 1);
    // The flag is true because the layout reached the end of the text in this container.
    EXPECT_EQ(reports[0], qMakePair(first, true));
    reports.clear();
    setText(words(30));
    layout.glyphRangeForTextContainer(first);
    QCoreApplication::processEvents();
    // One report for each container that was filled, and one more with a null container for the
    // text that found no room.
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[1], qMakePair(second, false));
    // The cast gives the pair the type that was recorded; a bare nullptr would make it a pair of
    // another type.
    EXPECT_EQ(reports[2], qMakePair(static_cast<TextContainer *>(nullptr), false));
}

TEST_F(LayoutFixture, MeasuringInAHugeContainerIsCheap)
{
    // The shared measuring layout of text boxes: one container of a million points each way.
    TextContainer *container = addContainer({1e6, 1e6});
    QStringList paragraphs;
    for (int i = 0; i < 200; ++i)
        paragraphs << words(12);
    setText(paragraphs.join(QLatin1Char('\n')));
    const QRectF used = layout.usedRectForTextContainer(container);
    // No paragraph wraps in a million points, so 200 paragraphs make exactly 200 lines, and the
    // height is their sum.
    EXPECT_NEAR(used.height(), 200 * lineHeight(), 1e-6);
    // The used width follows the longest paragraph and not the container, which is what makes so
    // wide a container usable for measuring.
    EXPECT_LT(used.width(), 1000.0);
    EXPECT_EQ(layout.numberOfLineFragments(), 200);
}
