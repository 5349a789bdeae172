// The text of a text box: defaults, replacing the text with undo, opacity reaching the text colours,
// scaling fonts and kerning, the common paragraph alignment, and copies.
#include "ASShape.h"
#include "ASTextArea.h"
#include "GraphicTestSupport.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TextAttributes;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

// An attribute is left out unless asked for: an invalid colour means no Color entry. hasKern is
// separate from kern because a kerning of 0 and no kerning behave differently when scaled.
QVariantMap styled(double size, const QColor &color = QColor(), double kern = 0, bool hasKern = false)
{
    QVariantMap attributes{{Font, makeFont(Sans, size)}};
    if (color.isValid())
        attributes.insert(Color, color);
    if (hasKern)
        attributes.insert(Kern, kern);
    return attributes;
}

// A writing direction of 1 is right to left; it matters for natural alignment, which has no side
// of its own.
QVariantMap paragraph(int alignment, int writingDirection = -1)
{
    ParagraphSettings settings;
    settings.alignment = alignment;
    settings.baseWritingDirection = writingDirection;
    QVariantMap attributes = styled(12);
    attributes.insert(ParagraphStyle, settings.toMap());
    return attributes;
}

// A text box on page 0 of a fresh document, so its setters record undo one by one.
class TextBoxOnPageTest : public DocumentPageTest
{
protected:
    void SetUp() override
    {
        DocumentPageTest::SetUp();
        // A fatal failure in the base SetUp() ends only that function, so it has to be checked
        // here before the page is used.
        if (HasFatalFailure())
            return;
        box = std::make_shared<ASTextArea>();
        // Set while the box is not yet on the page, ahead of the changes whose undo the tests look
        // at.
        box->setBounds(QRectF(10, 20, 200, 100));
        placeOnPage(box);
    }
    void TearDown() override
    {
        // The fixture gives up its box before the base class takes the document down.
        box.reset();
        DocumentPageTest::TearDown();
    }

    std::shared_ptr<ASTextArea> box;
};

}  // namespace

TEST(TextAreaDefaults, NewBoxHasTheDocumentedSettingsAndNoText)
{
    ASTextArea box;
    EXPECT_EQ(box.contents(), nullptr);
    EXPECT_FALSE(box.drawsStroke());
    EXPECT_EQ(box.backgroundColor(), QColor(Qt::white));
    EXPECT_FALSE(box.drawsBackgroundColor());
    // -1 stands for a box that is not linked; linked boxes have an index from 0 up.
    EXPECT_EQ(box.multitextContainerIndex(), -1);
    EXPECT_EQ(box.textBoxType(), 0);
    EXPECT_EQ(box.labelIndexForNewTextEditor(), -1);
    EXPECT_TRUE(box.textIsLocked());
    EXPECT_EQ(box.curveStartingAngle(), 270);
    EXPECT_DOUBLE_EQ(box.spiralRate(), 0.2);
    // The same limits are at work elsewhere: setBounds() raises smaller sizes to 8 by 5, and 1e6
    // is the widest layout requiredSize() uses.
    EXPECT_EQ(box.minSize(), QSizeF(8, 5));
    EXPECT_EQ(box.maxSize(), QSizeF(1e6, 1e6));
    EXPECT_TRUE(box.isTextBox());
    EXPECT_FALSE(box.isShape());
    EXPECT_FALSE(box.isShapeWithText());
    EXPECT_TRUE(box.isEditable());
    EXPECT_FALSE(box.supportsImageMask());
}

TEST(TextAreaDefaults, ShapeHoldsTextAsSoonAsItsStorageExistsEvenEmpty)
{
    ASShape shape;
    EXPECT_FALSE(shape.isTextBox());
    EXPECT_FALSE(shape.isShapeWithText());
    // An empty string still creates a storage, and it is the storage, not the length of its text,
    // that makes the shape count as one with text.
    shape.setContents(QString());
    EXPECT_TRUE(shape.isShapeWithText());
}

TEST(TextAreaDefaults, MultipliersAreMadeEmptyOnRequestAndEmptiedByRemove)
{
    ASTextArea box;
    EXPECT_TRUE(box.shrinkMultipliers().isEmpty());
    // The accessor returns a reference to the box's own list, so appending here changes the box.
    // After removeMultipliers() the next call answers an empty list again.
    box.shrinkMultipliers().append(2.0);
    box.expandMultipliers().append(3.0);
    box.removeMultipliers();
    EXPECT_TRUE(box.shrinkMultipliers().isEmpty());
    EXPECT_TRUE(box.expandMultipliers().isEmpty());
}

TEST(TextAreaDefaults, BoxTypeIsAPlainStoreThatPostsNothing)
{
    ASTextArea box;
    int posted = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        &posted, ASGraphic::DidChangeNotification, static_cast<const ASGraphic *>(&box),
        [&posted](const Notification &) { ++posted; });
    box.setTextBoxType(2);
    // Removed before the checks, since the callback refers to the local counter.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(box.textBoxType(), 2);
    EXPECT_EQ(posted, 0);
    EXPECT_DOUBLE_EQ(box.recipientTextHeight(), 0.0);  // nothing drawn yet
}

TEST_F(TextBoxOnPageTest, UndoOfSetContentsRestoresTheOldTextAndAttributes)
{
    AttributedString first(QStringLiteral("Red title"), styled(24, QColor(255, 0, 0), 1.5, true));
    // Two runs: "Red " keeps the 24 point font and "title" turns bold at 10, both red with a
    // kerning of 1.5. The undo has to bring back this split and not one style for the whole text.
    first.addAttribute(Font, makeFont(Sans, 10, QFont::Bold), 4, 5);
    box->setContents(first);
    // Drops the undo of the first setContents(), so the single undo below can only take back the
    // second.
    undo->removeAllActions();

    box->setContents(AttributedString(QStringLiteral("Plain"), styled(9)));
    ASSERT_EQ(box->contents()->string(), QStringLiteral("Plain"));
    undo->undo();
    EXPECT_EQ(box->contents()->attributedString(), first);
    // The undo of the undo is a redo back to the new text.
    undo->redo();
    EXPECT_EQ(box->contents()->string(), QStringLiteral("Plain"));
}

TEST_F(TextBoxOnPageTest, FirstSetContentsUndoesToAnEmptyTextNotToNoStorage)
{
    // The box has no storage before this call. Undo goes back to an empty text and keeps the
    // storage that was created.
    box->setContents(QStringLiteral("Hello"));
    undo->undo();
    ASSERT_NE(box->contents(), nullptr);
    EXPECT_EQ(box->contents()->length(), 0);
}

TEST_F(TextBoxOnPageTest, PlainStringTakesTheAttributesOfTheTextItReplaces)
{
    box->setContents(AttributedString(QStringLiteral("old"), styled(30, QColor(0, 0, 255))));
    box->setContents(QStringLiteral("new text"));
    // Index 5 lies beyond the three characters of the old text, so this shows that the attributes
    // are spread over the whole new string and not just over the length replaced.
    const QVariantMap attributes = box->contents()->attributesAtIndex(5);
    EXPECT_EQ(attributes.value(Color).value<QColor>(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(attributes.value(Font).value<QFont>().pointSizeF(), 30.0);
}

TEST_F(TextBoxOnPageTest, EditingTheStorageInPlaceMarksTheBoxChanged)
{
    // Set before the observer is registered, so its own change post is not counted and the
    // expected 1 belongs to the edit alone.
    box->setContents(QStringLiteral("abc"));
    int posted = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        &posted, ASGraphic::DidChangeNotification, static_cast<const ASGraphic *>(box.get()),
        [&posted](const Notification &) { ++posted; });
    // The edit goes straight to the storage, past the box's setters, so the box has to learn of it
    // from its storage in order to post.
    box->contents()->replaceCharactersInRange(TextRange{1, 1}, QStringLiteral("X"));
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posted, 1);
}

TEST_F(TextBoxOnPageTest, GraphicAlphaRecoloursEveryRunAndUndoesWithIt)
{
    AttributedString text(QStringLiteral("redplain"), styled(12, QColor(255, 0, 0)));
    // Leaves "red" coloured and gives "plain" no Color attribute at all, which is a different case
    // from black text.
    text.removeAttribute(Color, 3, 5);
    box->setContents(text);
    undo->removeAllActions();

    box->setGraphicAlpha(0.5);
    // Index 0 is in the red run, index 4 in the one without a colour. That run must receive an
    // explicit black, because an opacity can be stored only as part of a colour.
    const QColor red = box->contents()->attribute(Color, 0).value<QColor>();
    const QColor black = box->contents()->attribute(Color, 4).value<QColor>();
    // rgb() leaves the alpha out, so hue and opacity are checked apart. The opacity needs a
    // tolerance because QColor keeps its components as 16-bit integers, which cannot hold 0.5
    // exactly.
    EXPECT_EQ(red.rgb(), QColor(255, 0, 0).rgb());
    EXPECT_NEAR(red.alphaF(), 0.5, 1e-3);
    EXPECT_EQ(black.rgb(), QColor(0, 0, 0).rgb());
    EXPECT_NEAR(black.alphaF(), 0.5, 1e-3);
    EXPECT_DOUBLE_EQ(box->graphicAlpha(), 0.5);

    // One undo must take back both the box's opacity and the recoloured text; otherwise the two
    // would disagree.
    undo->undo();
    EXPECT_DOUBLE_EQ(box->graphicAlpha(), 1.0);
    EXPECT_NEAR(box->contents()->attribute(Color, 0).value<QColor>().alphaF(), 1.0, 1e-3);
}

TEST(TextAreaScaling, KerningTable)
{
    struct Case {
        const char *name;
        bool hasKern;
        double kern;
        bool ignoreStandard;
        bool expectKern;
        double expected;
    };
    // With a factor of 3, a kerning that is set is multiplied: 2 gives 6 and -1.5 gives -4.5.
    // Multiplying 0 would have no effect, so 0 becomes the factor itself, 3. Text without the
    // attribute gets the factor as well, unless ignoreStandard is true, in which case it stays
    // without.
    const Case cases[] = {
        {"kerning 2 scaled by 3", true, 2.0, true, true, 6.0},
        {"negative kerning keeps its sign", true, -1.5, true, true, -4.5},
        {"kerning 0 becomes the factor", true, 0.0, true, true, 3.0},
        {"no kerning stays none when ignoring standard", false, 0.0, true, false, 0.0},
        {"no kerning gets the factor otherwise", false, 0.0, false, true, 3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text(QStringLiteral("Kern"), styled(12, QColor(), c.kern, c.hasKern));
        ASTextArea::adjustKerningInString(text, 3.0, c.ignoreStandard);
        const QVariant kern = text.attributeAt(Kern, 1);
        // Whether the attribute exists is checked first, since an invalid variant converts to 0
        // and would look like a kerning of 0.
        ASSERT_EQ(kern.isValid(), c.expectKern);
        if (c.expectKern) {
            EXPECT_DOUBLE_EQ(kern.toDouble(), c.expected);
        }

        // The storage form scales the same way.
        TextStorage storage(AttributedString(QStringLiteral("Kern"), styled(12, QColor(), c.kern, c.hasKern)));
        ASTextArea::adjustKerningInString(storage, 3.0, c.ignoreStandard);
        EXPECT_EQ(storage.attributedString(), text);
    }
}

TEST(TextAreaScaling, FontSizesScaleRunByRunAndScaleBackByTheInverse)
{
    AttributedString text(QStringLiteral("small BIG none"), styled(10));
    // The runs are "small " at 10 points, "BIG" at 36 bold italic, one space at 10, and "none",
    // which loses its font on the next line. One size applied to the whole string would fail: 10
    // must become 25 while 36 becomes 90.
    text.addAttribute(Font, makeFont(Sans, 36, QFont::Bold, true), 6, 3);
    text.removeAttribute(Font, 10, 4);
    const AttributedString original = text;

    ASTextArea::adjustFontSizeInString(text, 2.5);
    EXPECT_DOUBLE_EQ(text.attributeAt(Font, 0).value<QFont>().pointSizeF(), 25.0);
    const QFont big = text.attributeAt(Font, 7).value<QFont>();
    EXPECT_DOUBLE_EQ(big.pointSizeF(), 90.0);
    EXPECT_TRUE(big.bold());
    EXPECT_TRUE(big.italic());
    EXPECT_EQ(big.family(), Sans);
    EXPECT_FALSE(text.attributeAt(Font, 11).isValid());  // a run without a font stays without

    // The inverse factor is 0.4, so 25 returns to 10 and 90 to 36. The whole string is compared,
    // so face, weight, slant and the run without a font must be unchanged too.
    ASTextArea::adjustFontSizeInString(text, 1.0 / 2.5);
    EXPECT_EQ(text, original);
}

TEST(TextAreaScaling, ScalingABoxScalesItsTextAndKernsAgainByTheInverse)
{
    ASTextArea box;
    // The kerning is not 0, so it is simply multiplied and can be undone by the inverse: 2 × 4 =
    // 8, then 8 × 0.25 = 2. The font goes from 12 to 48 and back.
    box.setContents(AttributedString(QStringLiteral("ab"), styled(12, QColor(), 2.0, true)));
    box.scaleOtherSettingsByFactor(4.0);
    EXPECT_DOUBLE_EQ(box.contents()->attribute(Font, 0).value<QFont>().pointSizeF(), 48.0);
    EXPECT_DOUBLE_EQ(box.contents()->attribute(Kern, 0).toDouble(), 8.0);
    box.scaleOtherSettingsByFactor(0.25);
    EXPECT_DOUBLE_EQ(box.contents()->attribute(Font, 0).value<QFont>().pointSizeF(), 12.0);
    EXPECT_DOUBLE_EQ(box.contents()->attribute(Kern, 0).toDouble(), 2.0);
}

TEST(TextAreaScaling, AFactorThatWouldRemoveTheFontSizeLeavesTheFont)
{
    AttributedString text(QStringLiteral("x"), styled(12));
    // 12 × 0 is no usable point size, so the font keeps its 12 points.
    ASTextArea::adjustFontSizeInString(text, 0.0);
    EXPECT_DOUBLE_EQ(text.attributeAt(Font, 0).value<QFont>().pointSizeF(), 12.0);
}

TEST(TextAreaAlignment, CommonParagraphAlignmentTable)
{
    struct Paragraph {
        QString text;
        QVariantMap attributes;
    };
    struct Case {
        const char *name;
        QList<Paragraph> paragraphs;
        qint64 expected;
    };
    const QVariantMap noStyle = styled(12);
    // The results are 0 for left, 1 for right, 2 for centred, 3 for justified and -2 when
    // paragraphs differ. Natural alignment is resolved before paragraphs are compared: right to
    // left it equals right, otherwise left, so natural beside left gives 0 and not -2. A paragraph
    // without a style counts as left in the same way. The "\n" ends the first paragraph, so the
    // "b" after it starts a second one with its own style.
    const Case cases[] = {
        {"one centred paragraph", {{"a\n", paragraph(ParagraphSettings::Center)}}, 2},
        {"centred and left differ", {{"a\n", paragraph(ParagraphSettings::Center)}, {"b", paragraph(ParagraphSettings::Left)}}, -2},
        {"natural counts as left", {{"a\n", paragraph(ParagraphSettings::Natural)}, {"b", paragraph(ParagraphSettings::Left)}}, 0},
        {"natural right to left is right", {{"a", paragraph(ParagraphSettings::Natural, 1)}}, 1},
        {"natural right to left beside right", {{"a\n", paragraph(ParagraphSettings::Natural, 1)}, {"b", paragraph(ParagraphSettings::Right)}}, 1},
        {"justified", {{"a", paragraph(ParagraphSettings::Justified)}}, 3},
        {"no paragraph style counts as left", {{"a", noStyle}}, 0},
        {"no style beside centred differs", {{"a\n", noStyle}, {"b", paragraph(ParagraphSettings::Center)}}, -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text;
        for (const Paragraph &p : c.paragraphs)
            text.append(AttributedString(p.text, p.attributes));
        ASTextArea box;
        box.setContents(text);
        EXPECT_EQ(box.textAlignment(), c.expected);
    }
}

TEST(TextAreaAlignment, NoOrEmptyTextIsLeft)
{
    ASTextArea box;
    EXPECT_EQ(box.textAlignment(), 0);
    // Now a storage exists but has no paragraph to read, a separate case from the missing storage
    // above; both answer left.
    box.setContents(QString());
    EXPECT_EQ(box.textAlignment(), 0);
}

TEST(TextAreaCopy, CopyHasTheTextAndSettingsAndIsStandalone)
{
    ASTextArea box;
    box.setBounds(QRectF(0, 0, 50, 40));
    const AttributedString text(QStringLiteral("copied"), styled(14, QColor(0, 128, 0)));
    box.setContents(text);
    box.setTextResizeMask(5);
    box.setBackgroundColor(QColor(10, 20, 30));
    box.setDrawsBackgroundColor(true);
    box.setTextBlockHorizontalAlignment(1);
    box.setTextBlockVerticalAlignment(2);
    box.setPostnetBarcodeWidth(33);
    box.setTextBoxType(2);
    box.setLabelIndexForNewTextEditor(4);
    // Held by a shared pointer so that the test can check below that the copy received this very
    // list and not an equal one.
    auto edited = std::make_shared<QVariantList>(QVariantList{QVariantMap{{"EditedTextLabelIndex", 1}}});
    box.setEditedTextArray(edited);
    box.setTextIsLocked(false);
    box.setIsCurved(true);
    box.setIsSpiral(true);
    box.setDrawsOnInsideOfCurve(true);
    box.setCurveStartingAngle(90);
    box.setSpiralRate(0.5);

    const auto copy = std::dynamic_pointer_cast<ASTextArea>(box.copy());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy->contents(), nullptr);
    // The storages must be different objects; equal text alone would not show that.
    EXPECT_NE(copy->contents(), box.contents());
    EXPECT_EQ(copy->contents()->attributedString(), text);
    EXPECT_EQ(copy->textResizeMask(), 5u);
    EXPECT_EQ(copy->backgroundColor(), QColor(10, 20, 30));
    EXPECT_TRUE(copy->drawsBackgroundColor());
    EXPECT_EQ(copy->textBlockHorizontalAlignment(), 1);
    EXPECT_EQ(copy->textBlockVerticalAlignment(), 2);
    EXPECT_DOUBLE_EQ(copy->postnetBarcodeWidth(), 33);
    EXPECT_EQ(copy->textBoxType(), 2);
    EXPECT_EQ(copy->labelIndexForNewTextEditor(), 4);
    EXPECT_EQ(copy->editedTextArray(), edited);  // the same list, handed on as is
    EXPECT_FALSE(copy->textIsLocked());
    EXPECT_TRUE(copy->isCurved());
    EXPECT_TRUE(copy->isSpiral());
    EXPECT_TRUE(copy->drawsOnInsideOfCurve());
    EXPECT_EQ(copy->curveStartingAngle(), 90);
    EXPECT_DOUBLE_EQ(copy->spiralRate(), 0.5);
    EXPECT_EQ(copy->multitextContainerIndex(), -1);

    // The copy's text is its own.
    copy->contents()->replaceCharactersInRange(TextRange{0, 6}, QStringLiteral("x"));
    EXPECT_EQ(box.contents()->string(), QStringLiteral("copied"));
}

TEST(TextAreaCopy, CopyOfALinkedBoxIsStandaloneWithoutText)
{
    ASTextArea box;
    box.setContents(QStringLiteral("own text is not the linked text"));
    // Once linked, the box no longer answers with its own text but with the text shared by the
    // linked boxes, and here there is none.
    box.setMultitextContainerIndex(2, false);
    EXPECT_EQ(box.contents(), nullptr);  // the document keeps no shared text
    const auto copy = std::dynamic_pointer_cast<ASTextArea>(box.copy());
    ASSERT_TRUE(copy);
    // The copy does not join the linked boxes: its index is back at -1, and the text set before
    // linking does not reappear in it.
    EXPECT_EQ(copy->multitextContainerIndex(), -1);
    EXPECT_EQ(copy->contents(), nullptr);
}

// The curved-text settings: isCurved is a plain store; the other four record undo and mark the box
// changed on every call, the same value included.
TEST_F(TextBoxOnPageTest, CurvedTextSettingsTable)
{
    // Each row supplies its setters and reader as functions, so one loop runs the same steps on
    // settings of different types; read wraps the value in a QVariant for comparison.
    struct Case {
        const char *name;
        std::function<void(ASTextArea &)> setSame;   // sets the value the box already has
        std::function<void(ASTextArea &)> setOther;
        std::function<QVariant(const ASTextArea &)> read;
        bool undoable;
    };
    const Case cases[] = {
        {"isCurved", [](ASTextArea &b) { b.setIsCurved(false); }, [](ASTextArea &b) { b.setIsCurved(true); },
         [](const ASTextArea &b) { return QVariant(b.isCurved()); }, false},
        {"isSpiral", [](ASTextArea &b) { b.setIsSpiral(false); }, [](ASTextArea &b) { b.setIsSpiral(true); },
         [](const ASTextArea &b) { return QVariant(b.isSpiral()); }, true},
        {"drawsOnInsideOfCurve", [](ASTextArea &b) { b.setDrawsOnInsideOfCurve(false); },
         [](ASTextArea &b) { b.setDrawsOnInsideOfCurve(true); },
         [](const ASTextArea &b) { return QVariant(b.drawsOnInsideOfCurve()); }, true},
        {"curveStartingAngle", [](ASTextArea &b) { b.setCurveStartingAngle(270); },
         [](ASTextArea &b) { b.setCurveStartingAngle(90); },
         [](const ASTextArea &b) { return QVariant(b.curveStartingAngle()); }, true},
        {"spiralRate", [](ASTextArea &b) { b.setSpiralRate(0.2); }, [](ASTextArea &b) { b.setSpiralRate(0.6); },
         [](const ASTextArea &b) { return QVariant(b.spiralRate()); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so its count starts from zero. The undo stack is shared by the
        // rows and is cleared on the next line.
        GraphicNotificationLog log(box.get());
        undo->removeAllActions();
        const QVariant before = c.read(*box);
        // Both counts are taken before setOther() runs, so they belong to this call alone: 1 for
        // the undoable settings although the value stays the same, 0 for isCurved.
        c.setSame(*box);
        EXPECT_EQ(undo->undoCount(), c.undoable ? 1 : 0);
        EXPECT_EQ(log.count(ASGraphic::DidChangeNotification), c.undoable ? 1 : 0);
        c.setOther(*box);
        EXPECT_NE(c.read(*box), before);
        if (c.undoable) {
            // Takes back setOther() and leaves the setting at its default for the rows that
            // follow.
            undo->undo();
            EXPECT_EQ(c.read(*box), before);
        } else {
            EXPECT_FALSE(undo->canUndo());
            // No undo was recorded for this setting, so the test puts the old value back by hand.
            c.setSame(*box);
        }
    }
}
