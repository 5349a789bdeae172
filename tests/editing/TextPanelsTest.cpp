// The inspector's text panels bound to a canvas: the Font panel's common values, its family and face
// boxes (completion, arrows, Return), size checks and font changes of whole boxes and of an editor's
// selection or insertion point, each one undo step that gives every run its own font back; the
// alignment buttons; the typography panel's paragraph values, kerning and case; curved text.
#include "ASApplicationContext.h"
#include "ASCompImageButton.h"
#include "ASCurvedTextPanel.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASFontPanel.h"
#include "ASFontPreview.h"
#include "ASFontPreviewPanel.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASSettings.h"
#include "ASTextArea.h"
#include "ASTextRuns.h"
#include "ASTypographyPanel.h"
#include "AlbumoraResources.h"
#include "ColorWell.h"
#include "EditHost.h"
#include "FontManager.h"
#include "HUDComboBox.h"
#include "HUDLabel.h"
#include "HUDRadioButton.h"
#include "HUDResizeBox.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "LayoutManager.h"
#include "RunLoop.h"
#include "SSCircularSlider.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

using namespace TextAttributes;

// The tests look these families up by index in the installed list and compare applied fonts with
// them by name, so all three have to be present on the machine; for a missing family
// indexOfFamily() gives -1 and the expected indexes lose their meaning.
const QString Sans = QStringLiteral("Liberation Sans");
const QString Serif = QStringLiteral("Liberation Serif");
const QString DejaVu = QStringLiteral("DejaVu Sans");

// One stretch of text in a single font, turned into attributed text by styled(). The extra
// attributes in more may hold a colour, kerning or paragraph style; a Font entry there would be
// overwritten by the one made from family and size.
struct TextRun {
    const char *text;
    QString family;
    double size;
    QVariantMap more = {};
};

// The tests follow one path: addBox() puts text on the page, editBox() optionally opens an editor
// on it, show() selects the boxes, refreshes a panel and empties the undo stack, and the test then
// acts on the panel's controls and reads the box's text storage. Panels, editor and document share
// the document's undo manager, so steps() counts what an action recorded, whichever of them
// recorded it. An editor has to be opened before show() if the panel is to start from its
// selection.
class TextPanelsTest : public TempHomeTest
{
protected:
    // The order matters: the base set-up runs before the user defaults are reset, and host has its
    // document and edit controller before the controller is given the host and builds its view.
    // The host holds plain pointers, so the fixture keeps ownership of both.
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        scope = std::make_unique<ASApplicationContext::Scope>();
        UserDefaults::resetStandardUserDefaults();
        doc = std::make_unique<ASDocument>();
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        edit->setWindowController(&host);
        edit->updateView();
        hud = std::make_unique<HUDWindowController>(HUDWindowController::ContextualMode, nullptr);
    }
    // Takes things down in the reverse of the order they were built. The editor and the inspector
    // go while the canvas and the document's undo manager they were handed still exist, and the
    // defaults are reset before the base class finishes.
    void TearDown() override
    {
        editor.reset();
        hud.reset();
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    ASGraphicView *canvas() const { return edit->selectedGraphicView(); }
    // Joins the runs in order, so a run's first index is the sum of the UTF-16 lengths before it:
    // with "one " and "two" the second run starts at 4. An empty list gives an empty text.
    static AttributedString styled(const QList<TextRun> &runs)
    {
        AttributedString text;
        for (const TextRun &run : runs) {
            QVariantMap attributes = run.more;
            attributes.insert(Font, makeFont(run.family, run.size));
            text.append(AttributedString(QString::fromUtf8(run.text), attributes));
        }
        return text;
    }
    // The box goes into the document first and gets its text afterwards, and both happen before
    // show() empties the undo stack. The rectangle is moved to the visible page's corner; boxes
    // added together lie on top of each other, which does no harm as the tests select them
    // directly and not by clicking on the canvas.
    std::shared_ptr<ASTextArea> addBox(const QList<TextRun> &runs)
    {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(40, 40, 300, 80).translated(canvas()->visiblePageRect().topLeft()));
        doc->insertGraphic(box, 0, 1, 0);
        box->setContents(styled(runs));
        return box;
    }
    // The tag and the Panel type have to belong together, since the cast is not checked. Asking
    // again for the same tag refreshes the panel for the new selection, and because the undo stack
    // is emptied at the end, a test must call this before the action it wants to count.
    template <class Panel>
    Panel *show(int tag, const GraphicList &graphics)
    {
        canvas()->clearSelection();
        for (const GraphicPtr &g : graphics)
            canvas()->selectGraphic(g);
        auto *panel = static_cast<Panel *>(hud->panel(tag));
        panel->view();
        panel->updateFromGraphicView(canvas());
        undo()->closeEventGroup();
        // What the set-up itself recorded is no concern of the tests.
        undo()->removeAllActions();
        return panel;
    }
    // The tags used with show() are 10 for the Font panel, 16 for typography, 22 for curved text
    // and 23 for the font preview.
    ASFontPanel *fontPanel(const GraphicList &graphics) { return show<ASFontPanel>(10, graphics); }
    // An editor on the box's text, its selection at range, handed to the inspector.
    TextView *editBox(ASTextArea &box, TextRange selection)
    {
        editor.reset(TextView::makeEditor(QRectF(0, 0, 300, 80), QSizeF(300, 1e6)));
        // The editor's layout manager joins the box's own text storage, so the view and the box
        // work on one text, and a change made through the editor can be read from box.contents().
        box.contents()->addLayoutManager(editor->layoutManager());
        // With the document's undo manager the editor's changes land on the same stack as those of
        // unedited boxes, which lets steps() count both alike.
        editor->setUndoManager(undo());
        editor->setAllowsUndo(true);
        editor->setSelectedRange(selection);
        // The inspector gets a plain pointer while the fixture owns the view. Tests that go on
        // with an unedited box afterwards call clearTextViews() as well as resetting the editor.
        hud->addTextView(editor.get());
        return editor.get();
    }
    UndoManager *undo() const { return doc->undoManager(); }
    // Closing the open group first makes the actions recorded so far count. This has a side
    // effect: whatever is recorded after the call starts a new group, so a call between two edits
    // also keeps them apart as separate steps.
    int steps() const
    {
        undo()->closeEventGroup();
        return undo()->undoCount();
    }
    static QFont fontAt(const TextStorage &text, qint64 index) { return text.attribute(Font, index).value<QFont>(); }
    // Gives -1 for a family that is not installed. The index matches the panel's own as long as
    // the panel lists the installed families and not a list set with setFontFamilies().
    static int indexOfFamily(const QString &family)
    {
        return int(FontManager::sharedFontManager().availableFontFamilies().indexOf(family));
    }

    // Members are built in this order and destroyed in reverse, so the clock exists before the
    // document, controllers and editor and outlives them.
    RunLoop::ManualClock clock;
    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    std::unique_ptr<ASEditController> edit;
    std::unique_ptr<HUDWindowController> hud;
    std::unique_ptr<TextView> editor;
};

// ---- Font panel: what it shows

TEST_F(TextPanelsTest, TheFontPanelShowsWhatTheSelectedTextsShare)
{
    // Each row gives the boxes to select together and what the controls must then show; an empty
    // string means that the selection has no common value.
    struct Case {
        const char *name;
        QList<QList<TextRun>> boxes;  // an empty list is an image
        const char *family;
        const char *face;
        const char *sizeText;
        double stepper;
    };
    // The stepper cannot be empty, so it shows 12 when there is no common size. The last row
    // proves that this is a fallback and not the first size found: its one text is 14 point, yet
    // the stepper stands at 12 because the image before it has no font.
    const Case cases[] = {
        {"12 and 14 point", {{{"one", Sans, 12}}, {{"two", Sans, 14}}}, "Liberation Sans", "Regular", "", 12},
        {"two families in one box", {{{"one ", Sans, 12}, {"two", DejaVu, 18}}}, "", "", "", 12},
        {"one font", {{{"one", Serif, 24.5}}}, "Liberation Serif", "Regular", "24.5", 24.5},
        {"an image first", {{}, {{"two", Sans, 14}}}, "", "", "", 12},
    };
    for (const Case &c : cases) {
        GraphicList selection;
        for (const QList<TextRun> &runs : c.boxes) {
            // An empty list stands for a graphic without text here, not for an empty text box,
            // which addBox() would have made of it.
            if (runs.isEmpty()) {
                auto image = std::make_shared<ASImage>();
                image->setBounds(QRectF(10, 10, 20, 20));
                doc->insertGraphic(image, 0, 1, 0);
                selection.append(image);
            } else {
                selection.append(addBox(runs));
            }
        }
        ASFontPanel *panel = fontPanel(selection);
        EXPECT_EQ(panel->familyBox()->currentText(), QLatin1String(c.family)) << c.name;
        EXPECT_EQ(panel->faceBox()->currentText(), QLatin1String(c.face)) << c.name;
        EXPECT_EQ(panel->sizeBox()->currentText(), QLatin1String(c.sizeText)) << c.name;
        EXPECT_EQ(panel->sizeStepper()->value(), c.stepper) << c.name;
        // Filling the boxes from the selection must not count as a choice by the user, so neither
        // box may be marked dirty after a refresh.
        EXPECT_FALSE(panel->familyIsDirty() || panel->faceIsDirty()) << c.name;
        for (const GraphicPtr &g : selection)
            doc->removeGraphic(g, 1, 0);
    }
}

// ---- Font panel: changes of whole boxes

TEST_F(TextPanelsTest, AFamilyPickedForTwoFamiliesKeepsEachRunsSizeAndOneUndoGivesEachItsFontBack)
{
    // "one " covers indexes 0 to 3 and "two" 4 to 6, so the checks at 0 and 5 below read one
    // character from each run.
    auto box = addBox({{"one ", Sans, 12}, {"two", Serif, 18}});
    const AttributedString before = box->contents()->attributedString();
    ASFontPanel *panel = fontPanel({box});
    // Two families share no index, so the panel starts without a choice. What Return applies later
    // can therefore come from the typed letters alone.
    ASSERT_EQ(panel->selectedFamilyIndex(), -1);

    panel->familyBox()->lineEdit()->setFocus();
    // The letters are lower case on purpose: completion replaces them by the name as the list
    // spells it, before Return is pressed.
    QTest::keyClicks(panel->familyBox()->lineEdit(), QStringLiteral("dejavu sans"));
    EXPECT_EQ(panel->familyBox()->currentText(), DejaVu);
    QTest::keyClick(panel->familyBox()->lineEdit(), Qt::Key_Return);

    const TextStorage &text = *box->contents();
    EXPECT_EQ(fontAt(text, 0).family(), DejaVu);
    EXPECT_EQ(fontAt(text, 0).pointSizeF(), 12);
    EXPECT_EQ(fontAt(text, 5).family(), DejaVu);
    EXPECT_EQ(fontAt(text, 5).pointSizeF(), 18);
    // Two runs received different fonts, but both changes belong to one group, so a single undo is
    // enough to restore the mixed fonts.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Font"));
    EXPECT_EQ(panel->familyBox()->currentText(), DejaVu) << "the refresh shows the new family";
    EXPECT_TRUE(doc->isDocumentEdited());

    undo()->undo();
    EXPECT_EQ(box->contents()->attributedString(), before);
    undo()->redo();
    EXPECT_EQ(fontAt(text, 5).family(), DejaVu);
}

// Checks completion twice, first by calling completedString() directly and then through keys in
// the field, and ends with a box whose family is not in the list.
TEST_F(TextPanelsTest, FamilyCompletionTakesTheFirstSortedNameInAnyCaseAndNoMatchChangesNothing)
{
    const QStringList families = FontManager::sharedFontManager().availableFontFamilies();
    // Works out the expected name from the installed list, as which families begin with "lib"
    // differs between machines. The list's order decides among several matches, as it must in the
    // panel.
    const auto firstStartingWith = [&](const QString &letters) {
        for (const QString &f : families)
            if (f.startsWith(letters, Qt::CaseInsensitive))
                return f;
        return QString();
    };
    auto box = addBox({{"words", Sans, 12}});
    ASFontPanel *panel = fontPanel({box});
    // "LIBERATION SE" shows that the letters typed last narrow the match: "Liberation Sans" agrees
    // as far as the S and drops out at the E, which leaves Liberation Serif.
    const struct {
        const char *typed;
        QString expected;  // empty: no family begins so
    } cases[] = {
        {"lib", firstStartingWith(QStringLiteral("lib"))},
        {"LIBERATION SE", Serif},
        {"dEjAvU", firstStartingWith(QStringLiteral("dejavu"))},
        {"qqzx", QString()},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        // The call does more than return a name: it also moves the panel's chosen family and marks
        // it dirty on a match, or sets the choice to -1 when nothing matches. The checks below
        // cover both effects.
        const QString answer = panel->completedString(ASFontPanel::Family, typed);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(answer, typed) << c.typed;
            EXPECT_EQ(panel->selectedFamilyIndex(), -1) << c.typed;
        } else {
            EXPECT_EQ(answer, c.expected) << c.typed;
            EXPECT_EQ(panel->selectedFamilyIndex(), indexOfFamily(c.expected)) << c.typed;
            EXPECT_TRUE(panel->familyIsDirty()) << c.typed;
        }
    }

    // Typed letters that begin no family stay as typed; Return then changes nothing.
    panel->update();
    QLineEdit *field = panel->familyBox()->lineEdit();
    // The field still holds a family name, so it is selected to let the first key replace it
    // instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("qqzx"));
    EXPECT_EQ(field->text(), QStringLiteral("qqzx"));
    EXPECT_EQ(panel->selectedFamilyIndex(), -1);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(fontAt(*box->contents(), 0).family(), Sans);
    // The choice is -1 at this point, and Return must neither apply a fallback font nor leave an
    // empty undo step.
    EXPECT_EQ(steps(), 0);

    // A family that is not installed shows by name without a choice, its faces none; Return in
    // either box changes nothing.
    auto stray = addBox({{"words", QStringLiteral("Nowhere Grotesk"), 12}});
    panel = fontPanel({stray});
    EXPECT_EQ(panel->familyBox()->currentText(), QStringLiteral("Nowhere Grotesk"));
    // The name is shown from the text's own font, but an index would point at a different,
    // installed family. Keeping the choice at -1 is what stops Return from replacing the stray
    // font.
    EXPECT_EQ(panel->selectedFamilyIndex(), -1);
    EXPECT_EQ(panel->familyBox()->currentIndex(), -1);
    EXPECT_EQ(panel->selectedFaceIndex(), -1);
    QTest::keyClick(panel->familyBox()->lineEdit(), Qt::Key_Return);
    QTest::keyClick(panel->faceBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(fontAt(*stray->contents(), 0).family(), QStringLiteral("Nowhere Grotesk"));
    EXPECT_EQ(steps(), 0);
}

// Uses a made-up list so that the results do not depend on the installed fonts, and types real
// keys so that the field's text, its selected part and the two indexes can be checked together.
TEST_F(TextPanelsTest, KeysTypedIntoTheFamilyBoxCompleteToTheFirstSortedNameAsItIsSpelled)
{
    auto box = addBox({{"words", Sans, 12}});
    ASFontPanel *panel = fontPanel({box});
    // Sorted case-insensitively, as the font list is; names that differ from the letters' case.
    panel->setFontFamilies({QStringLiteral("Abc"), QStringLiteral("aBd Sans"), QStringLiteral("ABD Serif"),
                            QStringLiteral("abe"), QStringLiteral("Zeta")});
    QLineEdit *field = panel->familyBox()->lineEdit();
    field->setFocus();
    // Completion runs after each key and leaves the part it added selected, so the next key
    // replaces that part. For "abd se" the field goes from "Abc" at "ab" to "aBd Sans" at "abd",
    // and at the last letter to "ABD Serif" with "rif" selected.
    const struct {
        const char *name;
        const char *keys;         // typed after selecting the field's text
        // The first Backspace removes the selected completion and the next one a typed letter.
        // Neither may complete again, or the user could never delete; that is why "abd" and two
        // Backspaces leave "aB" with no choice.
        int backspaces;           // then this many Backspaces
        const char *text;         // the field afterwards
        const char *completed;    // its selected part
        int index;
    } cases[] = {
        {"the first of several, in its own case", "AB", 0, "Abc", "c", 0},
        {"a later name", "abd", 0, "aBd Sans", " Sans", 1},
        {"the next letter narrows it", "abd se", 0, "ABD Serif", "rif", 2},
        {"the whole name", "ZETA", 0, "Zeta", "", 4},
        {"no name begins so", "abx", 0, "Abx", "", -1},  // the letters before it were completed
        {"Backspace takes the completion back", "abd", 1, "aBd", "", -1},
        {"and the letter before it", "abd", 2, "aB", "", -1},
    };
    for (const auto &c : cases) {
        // Each case starts by replacing the whole text the case before it left, so the rows do not
        // depend on one another.
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(c.keys));
        for (int i = 0; i < c.backspaces; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text(), QLatin1String(c.text)) << c.name;
        EXPECT_EQ(field->selectedText(), QLatin1String(c.completed)) << c.name;
        EXPECT_EQ(panel->selectedFamilyIndex(), c.index) << c.name;
        // The panel's own choice and the combo box's current row are separate values and have to
        // agree, including at -1 when no name fits.
        EXPECT_EQ(panel->familyBox()->currentIndex(), c.index) << c.name;
    }
    // Return on letters that begin no name changes nothing and adds nothing to the list.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(fontAt(*box->contents(), 0).family(), Sans);
    // The count is still that of the five names set above: typed text that matches nothing is not
    // taken in as a new entry.
    EXPECT_EQ(panel->familyBox()->count(), 5);
    EXPECT_EQ(steps(), 0);

    // The face box completes among its family's faces in their own order.
    panel->setFontFamilies(FontManager::sharedFontManager().availableFontFamilies());
    panel = fontPanel({box});
    // The face box lists the faces of the chosen family, so the part below means something only if
    // the panel is back at Liberation Sans with the installed list in place.
    ASSERT_EQ(panel->selectedFamilyIndex(), indexOfFamily(Sans));
    QLineEdit *face = panel->faceBox()->lineEdit();
    // Faces keep the order the family gives them, so the expected one is the first in that order
    // that begins with the letters. "b" may thus land on Bold or Bold Italic, whichever comes
    // first.
    for (const char *letters : {"b", "BOLD I", "it"}) {
        int expected = -1;
        for (int i = 0; expected < 0 && i < panel->fontFaces().size(); ++i)
            if (panel->fontFaces().at(i).faceName.startsWith(QLatin1String(letters), Qt::CaseInsensitive))
                expected = i;
        ASSERT_GE(expected, 0) << letters;
        face->selectAll();
        QTest::keyClicks(face, QString::fromLatin1(letters));
        EXPECT_EQ(panel->selectedFaceIndex(), expected) << letters;
        EXPECT_EQ(face->text(), panel->fontFaces().at(expected).faceName) << letters;
        EXPECT_TRUE(panel->faceIsDirty()) << letters;
    }
    // The last letters typed were "it", so Return applies the face found for them; the two before
    // it were choices that were never applied.
    QTest::keyClick(face, Qt::Key_Return);
    EXPECT_EQ(ASTextRuns::faceNameForFont(fontAt(*box->contents(), 0)), panel->fontFaces().at(panel->selectedFaceIndex()).faceName);
}

// Arrow keys change the panel's choice and the text shown in the box, while the document's text
// and undo stack stay as they are until Return applies the choice.
TEST_F(TextPanelsTest, ArrowKeysStepTheFamilyAndFaceBoxesWithoutChangingTheTextUntilReturn)
{
    auto box = addBox({{"words", Sans, 12}});
    ASFontPanel *panel = fontPanel({box});
    // The test moves one row down and one row above this index, so the list needs a family on
    // either side of Liberation Sans.
    const int sans = indexOfFamily(Sans);
    ASSERT_EQ(panel->selectedFamilyIndex(), sans);
    QLineEdit *family = panel->familyBox()->lineEdit();
    QTest::keyClick(family, Qt::Key_Down);
    EXPECT_EQ(panel->selectedFamilyIndex(), sans + 1);
    // After an arrow the whole name is selected, unlike after typing, where the selection covers
    // just the part that completion added.
    EXPECT_EQ(family->selectedText(), panel->fontFamilies().at(sans + 1));
    // From sans + 1, two presses up lead past the starting family to sans - 1, so that Return has
    // a real change to make.
    QTest::keyClick(family, Qt::Key_Up);
    QTest::keyClick(family, Qt::Key_Up);
    EXPECT_EQ(panel->selectedFamilyIndex(), sans - 1);
    EXPECT_EQ(steps(), 0) << "the arrows only choose";
    QTest::keyClick(family, Qt::Key_Return);
    EXPECT_EQ(fontAt(*box->contents(), 0).family(), panel->fontFamilies().at(sans - 1));
    EXPECT_EQ(steps(), 1);

    // The face box: from Regular down to the next face of the family, applied on Return.
    panel = fontPanel({box});
    // The text now has the neighbouring family. Choosing Liberation Sans and applying it brings
    // back a family with several faces, and the step this records is cleared so that it is not
    // left on the stack.
    panel->comboBoxSelectionDidChange(ASFontPanel::Family, indexOfFamily(Sans));
    panel->fontToolsAction(ASFontPanel::FamilyBox);
    undo()->removeAllActions();
    QLineEdit *face = panel->faceBox()->lineEdit();
    const int regular = panel->selectedFaceIndex();
    ASSERT_GE(regular, 0);
    // There has to be a face after the current one, or the Down key would have nowhere to go and
    // the checks would prove nothing.
    ASSERT_GT(panel->fontFaces().size(), regular + 1);
    QTest::keyClick(face, Qt::Key_Down);
    EXPECT_EQ(panel->selectedFaceIndex(), regular + 1);
    QTest::keyClick(face, Qt::Key_Return);
    EXPECT_EQ(ASTextRuns::faceNameForFont(fontAt(*box->contents(), 0)), panel->fontFaces().at(regular + 1).faceName);
    EXPECT_EQ(fontAt(*box->contents(), 0).pointSizeF(), 12) << "a face keeps the size";
}

TEST_F(TextPanelsTest, ASizeThatIsNoNumberNotAboveZeroOrTooLargeIsRefusedAndTheLastSizeShowsAgain)
{
    auto box = addBox({{"words", Sans, 12}});
    ASFontPanel *panel = fontPanel({box});
    // The entries cover different reasons for refusal. "nan" is one to watch: Qt reads it as a
    // number, and as every ordering comparison with it is false, a range check has to be written
    // so that it fails for it.
    for (const char *typed : {"abc", "0", "-3", "5000", "", "nan"}) {
        panel->sizeBox()->setEditText(QString::fromLatin1(typed));
        panel->fontToolsAction(ASFontPanel::SizeBox);
        // A refused entry must not stay in the box, since the box would then show a size that the
        // text does not have.
        EXPECT_EQ(panel->sizeBox()->currentText(), QStringLiteral("12")) << typed;
        EXPECT_EQ(fontAt(*box->contents(), 0).pointSizeF(), 12) << typed;
    }
    EXPECT_EQ(steps(), 0);

    QLineEdit *field = panel->sizeBox()->lineEdit();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("18"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(fontAt(*box->contents(), 0).pointSizeF(), 18);
    EXPECT_EQ(panel->sizeStepper()->value(), 18);
    // The stepper goes on from the size just entered, 18 to 19, which works only if the Return
    // above also updated its value. Entry and step are recorded separately and make two steps.
    panel->sizeStepper()->step(1);
    EXPECT_EQ(fontAt(*box->contents(), 0).pointSizeF(), 19);
    EXPECT_EQ(panel->sizeBox()->currentText(), QStringLiteral("19"));
    EXPECT_EQ(steps(), 2);
}

// ---- Font panel: in an editor

TEST_F(TextPanelsTest, AtAnInsertionPointOnlyAFamilyPickChangesTheTypingFont)
{
    auto box = addBox({{"words", Sans, 12}});
    // A range of length 0 is an insertion point: there are no characters to change, so a font
    // change could act on the typing attributes alone.
    TextView *view = editBox(*box, {2, 0});
    // Gives the typing font a known start, so that the checks do not depend on what the editor
    // takes over from the text around the insertion point.
    view->setTypingAttributes({{Font, makeFont(Sans, 12)}});
    ASFontPanel *panel = fontPanel({box});
    const AttributedString before = box->contents()->attributedString();
    const auto typingFont = [view] { return view->typingAttributes().value(Font).value<QFont>(); };

    // A face, then a size: the typing font stays.
    panel->comboBoxSelectionDidChange(ASFontPanel::Face, int(panel->fontFaces().size()) - 1);
    panel->fontToolsAction(ASFontPanel::FaceBox);
    // The typing font is compared as a whole here, so neither the face just applied nor any other
    // part of the font may have slipped through.
    EXPECT_EQ(typingFont(), makeFont(Sans, 12));
    panel->sizeBox()->setEditText(QStringLiteral("30"));
    panel->fontToolsAction(ASFontPanel::SizeBox);
    EXPECT_EQ(typingFont().pointSizeF(), 12);

    // A family: the next letters come in it, at the size they had.
    panel->comboBoxSelectionDidChange(ASFontPanel::Family, indexOfFamily(Serif));
    panel->fontToolsAction(ASFontPanel::FamilyBox);
    EXPECT_EQ(typingFont().family(), Serif);
    // The family is changed within the typing font, not replaced by a new font from the panel: the
    // 30 entered in the size box above does not come along.
    EXPECT_EQ(typingFont().pointSizeF(), 12);
    EXPECT_EQ(box->contents()->attributedString(), before) << "the text itself is untouched";
    EXPECT_EQ(panel->familyBox()->currentText(), Serif) << "the panel shows the typing font";
}

TEST_F(TextPanelsTest, AnEditorsSelectionChangesAloneAsOneUndoStep)
{
    auto box = addBox({{"one two three", Sans, 12}});
    // The range covers "two", indexes 4 to 6. The checks at 3 and 7 read the characters just
    // outside it, where a range one too long at either end would show.
    editBox(*box, {4, 3});
    ASFontPanel *panel = fontPanel({box});
    panel->sizeBox()->setEditText(QStringLiteral("20"));
    panel->fontToolsAction(ASFontPanel::SizeBox);
    const TextStorage &text = *box->contents();
    EXPECT_EQ(fontAt(text, 3).pointSizeF(), 12);
    EXPECT_EQ(fontAt(text, 4).pointSizeF(), 20);
    EXPECT_EQ(fontAt(text, 6).pointSizeF(), 20);
    EXPECT_EQ(fontAt(text, 7).pointSizeF(), 12);
    // The typing attributes follow the change, so that letters typed over the selection come in
    // the new size.
    EXPECT_EQ(editor->typingAttributes().value(Font).value<QFont>().pointSizeF(), 20);
    EXPECT_EQ(steps(), 1);
    undo()->undo();
    EXPECT_EQ(fontAt(text, 4).pointSizeF(), 12);
}

// ---- Text colour

TEST_F(TextPanelsTest, AColourOverThreeColouredRunsIsOneStepThatGivesEachRunItsColourBack)
{
    const auto coloured = [](Qt::GlobalColor c) { return QVariantMap{{Color, QColor(c)}}; };
    // The runs cover 0 to 3, 4 to 9 and 10 to 15. The loop further down reads indexes 0, 5 and the
    // last one, which is one character in each colour.
    auto box = addBox({{"red ", Sans, 12, coloured(Qt::red)}, {"green ", Sans, 12, coloured(Qt::green)},
                       {"yellow", Sans, 12, coloured(Qt::yellow)}});
    const AttributedString before = box->contents()->attributedString();
    ASFontPanel *panel = fontPanel({box});
    EXPECT_EQ(panel->colorWell()->color(), QColor(Qt::red)) << "the first character's colour";

    // Answers the colour choice in place of a user. It has to exist and hold its answer before the
    // click, because the click on the well is what asks for the colour.
    ScriptedColorChoices chooser;
    chooser.answer(QColor(Qt::blue));
    QTest::mouseClick(panel->colorWell(), Qt::LeftButton);
    ASSERT_EQ(chooser.shown().size(), 1);
    const TextStorage &text = *box->contents();
    for (qint64 i : {qint64(0), qint64(5), text.length() - 1})
        EXPECT_EQ(text.attribute(Color, i).value<QColor>(), QColor(Qt::blue)) << i;
    // Three runs with three old colours are changed in one group; the comparison with the earlier
    // text after the undo shows that each old colour was recorded, not just the one the well
    // displayed.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Text Color"));
    undo()->undo();
    EXPECT_EQ(box->contents()->attributedString(), before);
}

// ---- Font preview

TEST_F(TextPanelsTest, AFontChosenInThePreviewGoesToEveryBoxWholeSizeIncludedAndUndoesRunByRun)
{
    // The first box mixes two families and two sizes, and the second box has a third font. The
    // preview gives all of them one font, size included, where a pick in the Font panel's family
    // box keeps each run's size.
    auto first = addBox({{"Sea ", Sans, 12}, {"and sand", DejaVu, 30}});
    auto second = addBox({{"Shells", Serif, 14}});
    const AttributedString firstBefore = first->contents()->attributedString();
    auto *panel = show<ASFontPreviewPanel>(23, {first, second});
    ASFontPreview *preview = panel->preview();
    EXPECT_EQ(preview->previewString(), QStringLiteral("Sea and sand")) << "the first box's text";
    EXPECT_EQ(steps(), 0) << "showing the selection's font changes nothing";

    // The size is set before the family is picked, and the pick then carries both to the boxes:
    // each ends in Liberation Serif at 20 point.
    preview->setPreviewFontSize(20);
    QListWidget *list = preview->familyList();
    const QList<QListWidgetItem *> liberation = list->findItems(Serif, Qt::MatchExactly);
    ASSERT_EQ(liberation.size(), 1);
    // Making the item current is the choice itself; no further action is sent to the panel.
    list->setCurrentItem(liberation.first());
    for (const auto &box : {first, second}) {
        const TextStorage &text = *box->contents();
        for (qint64 i : {qint64(0), text.length() - 1}) {
            EXPECT_EQ(fontAt(text, i).family(), Serif);
            EXPECT_EQ(fontAt(text, i).pointSizeF(), 20);
        }
    }
    EXPECT_EQ(preview->preview()->font().family(), Serif);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Font"));
    // The number is taken, not fixed, and the check is that one undo removes exactly one step and
    // brings the first box's two different fonts back.
    const int before = steps();
    undo()->undo();
    EXPECT_EQ(steps(), before - 1);
    EXPECT_EQ(first->contents()->attributedString(), firstBefore) << "each run has its own font back";

    // A new selection brings its text to the preview.
    panel = show<ASFontPreviewPanel>(23, {second});
    EXPECT_EQ(preview->previewString(), QStringLiteral("Shells"));
}

// Runs without the text fixture, as the size is worked out from the user defaults alone by a
// static function. The temporary home has to exist before the defaults are reset and used.
TEST(FontPreviewSize, ThePanelOpensAtTheSavedWindowSizeLess22OrAtTheDefault)
{
    TempHome home;
    UserDefaults::resetStandardUserDefaults();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *name;
        // Optional values keep "never saved" apart from a saved 0. Both lead to the default size,
        // but they reach it by different routes.
        std::optional<double> width, height;  // none: not saved
        // The saved height is the window's, so 22 is taken off: 400 gives 378. Limits apply too:
        // 100 by 100 is raised to 495 by 126, and the huge size is cut to 4096 each way, leaving
        // 4074 for the height. If either value is unusable, both fall back to 495 by 350.
        QSize panel;
    } cases[] = {
        {"nothing saved", {}, {}, {495, 350}},
        {"a saved size", 600.0, 400.0, {600, 378}},
        {"a height without a width", {}, 400.0, {495, 350}},
        {"a width of 0", 0.0, 400.0, {495, 350}},
        {"below what the grip allows", 100.0, 100.0, {495, 126}},
        {"beyond any window", 1e9, 1e12, {4096, 4074}},
        {"not a number", 600.0, nan, {495, 350}},
    };
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    for (const auto &c : cases) {
        // Both keys are removed before each row, or a row that saves nothing would read the values
        // of the row before it.
        defaults.removeObjectForKey(QStringLiteral("ASFontPreviewWindowWidth"));
        defaults.removeObjectForKey(QStringLiteral("ASFontPreviewWindowHeight"));
        if (c.width)
            defaults.setDouble(*c.width, QStringLiteral("ASFontPreviewWindowWidth"));
        if (c.height)
            defaults.setDouble(*c.height, QStringLiteral("ASFontPreviewWindowHeight"));
        EXPECT_EQ(ASFontPreviewPanel::chosenPanelSize(), c.panel) << c.name;
    }
    UserDefaults::resetStandardUserDefaults();
}

// Goes through the inspector's real window instead of show(), because a drag of the grip has to
// move the window, title bar, panel and preview together.
TEST_F(TextPanelsTest, TheFontPreviewsGripResizesTheInspectorAndTheNextOpeningTakesThatSize)
{
    auto box = addBox({{"Shells", Serif, 14}});
    canvas()->selectGraphic(box);
    hud->updateFromGraphicView(canvas());
    hud->selectToolsWithTag(23);
    HUDWindow *window = hud->window();
    window->show();
    // The window must be on screen before positions are mapped and the mouse is pressed; otherwise
    // its geometry might not be settled yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *panel = static_cast<ASFontPreviewPanel *>(hud->panel(23));
    EXPECT_EQ(hud->panelView()->size(), QSize(495, 350));
    // The window is 20 taller than the panel, 370 against 350. This differs from the 22 taken off
    // a saved height when the panel is opened again.
    EXPECT_EQ(window->size(), QSize(495, 370));
    const QRect previewBefore = panel->preview()->geometry();

    // The grip sits in the panel's corner; dragging it out makes the window, the panel and the
    // preview bigger, and the release stores the window's size.
    HUDResizeBox *grip = panel->resizeBox();
    // Point (16, 16) of the grip falls on the panel's bottom right corner. The same mapping is
    // used after the drag to check that the grip stays in that corner.
    EXPECT_EQ(grip->mapTo(hud->panelView(), QPoint(16, 16)), QPoint(495, 350));
    // Kept in screen coordinates because the grip moves along with the window's corner while it is
    // dragged. Each move is mapped back to the grip's current place; fixed local points would add
    // the grip's own movement to the distance.
    const QPoint press = grip->mapToGlobal(QPoint(8, 8));
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(8, 8));
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(grip, grip->mapFromGlobal(press + QPoint(30, 20) * step));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(press + QPoint(90, 60)));
    // The drag covers (90, 60) in all: 495 + 90 gives 585, and 370 + 60 gives 430. The panel and
    // the preview grow by the same amounts.
    EXPECT_EQ(window->size(), QSize(585, 430));
    EXPECT_EQ(hud->panelView()->size(), QSize(585, 410));
    EXPECT_EQ(hud->titleBarView()->width(), 585);
    EXPECT_EQ(panel->preview()->size(), previewBefore.size() + QSize(90, 60));
    EXPECT_EQ(grip->mapTo(hud->panelView(), QPoint(16, 16)), QPoint(585, 410));
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("ASFontPreviewWindowWidth")), 585);
    EXPECT_DOUBLE_EQ(defaults.doubleForKey(QStringLiteral("ASFontPreviewWindowHeight")), 430);

    // Another panel has its own size; coming back, the preview takes the saved one.
    hud->selectToolsWithTag(10);
    EXPECT_EQ(window->width(), ASFontPanel::PanelWidth);
    hud->selectToolsWithTag(23);
    // On reopening, the panel's height comes from the saved window height, 430 - 22 = 408, and so
    // is two less than the 410 it had at the end of the drag.
    EXPECT_EQ(hud->panelView()->size(), QSize(585, 430 - 22));
    EXPECT_EQ(grip->mapTo(hud->panelView(), QPoint(16, 16)), QPoint(585, 408));
}

// ---- Alignment

TEST_F(TextPanelsTest, MixedAlignmentsLightNoButtonAndRightMakesBothRightAsOneEditedStep)
{
    // In these attributes 0 is left, 1 right, 2 centre and 4 natural. The numbers do not follow
    // the order in which one might name the buttons, so ASFontPanel::RightButton must not be
    // assumed to equal the stored value.
    const auto styleOf = [](int alignment) {
        return QVariantMap{{ParagraphStyle, QVariantMap{{QStringLiteral("alignment"), alignment}}}};
    };
    auto left = addBox({{"left", Sans, 12, styleOf(0)}});
    auto centre = addBox({{"centre", Sans, 12, styleOf(2)}});
    const AttributedString leftBefore = left->contents()->attributedString();
    const AttributedString centreBefore = centre->contents()->attributedString();
    ASFontPanel *panel = fontPanel({left, centre});
    // Left and centre have no common value, which the panel reports as -1 and shows with all four
    // buttons in their unlit image.
    EXPECT_EQ(panel->shownAlignment(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(panel->alignmentButton(ASFontPanel::AlignmentButton(i))->componentImageString().contains(QStringLiteral("Middle0")));

    undo()->removeAllActions();
    // Adding the boxes already marked the document as edited. Unless the count is cleared here,
    // the check after the click would pass even if the alignment did not count as an edit.
    doc->updateChangeCount(Document::ChangeCleared);
    QTest::mouseClick(panel->alignmentButton(ASFontPanel::RightButton), Qt::LeftButton);
    EXPECT_EQ(ASTextRuns::alignmentForText(*left->contents(), {0, 4}), 1);
    EXPECT_EQ(ASTextRuns::alignmentForText(*centre->contents(), {0, 6}), 1);
    EXPECT_EQ(panel->shownAlignment(), 1);
    EXPECT_TRUE(panel->alignmentButton(ASFontPanel::RightButton)->componentImageString().startsWith(QStringLiteral("HUDDividerLeft1")));
    // Both boxes change under one press and share one step, so the single undo below has to
    // restore a left and a centred text.
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Alignment"));
    EXPECT_TRUE(doc->isDocumentEdited()) << "an alignment of boxes not being edited counts as an edit";
    undo()->undo();
    EXPECT_EQ(left->contents()->attributedString(), leftBefore);
    EXPECT_EQ(centre->contents()->attributedString(), centreBefore);
}

TEST(TextRunsAlignment, TheRangeReadsEveryParagraphItTouchesAndNaturalFollowsTheWritingDirection)
{
    const auto paragraph = [](const char *text, QVariantMap style) {
        return AttributedString(QString::fromLatin1(text), {{ParagraphStyle, style}});
    };
    // The paragraphs cover indexes 0 to 4, 5 to 11 and 12 to 22, line ends included; the ranges in
    // the table are chosen against these numbers.
    AttributedString text = paragraph("left\n", {{QStringLiteral("alignment"), 0}});
    text.append(paragraph("centre\n", {{QStringLiteral("alignment"), 2}}));
    // Natural alignment has no side of its own: with writing direction 1, right to left, it reads
    // as 1, right.
    text.append(paragraph("natural rtl", {{QStringLiteral("alignment"), 4}, {QStringLiteral("baseWritingDirection"), 1}}));
    TextStorage storage(text);
    // {0, 5} ends just before index 5 but still takes in the run that starts there, so left meets
    // centre and the answer is -1. {40, 0} lies behind the 23 characters and reads the last
    // paragraph, which gives 1.
    const struct {
        const char *name;
        TextRange range;
        int expected;
    } cases[] = {
        {"inside the first", {1, 2}, 0},
        {"up to the second's start", {0, 5}, -1},  // the run starting at the range's end is read
        {"inside the second", {6, 3}, 2},
        {"natural in right-to-left text", {13, 2}, 1},
        {"past the end", {40, 0}, 1},
        {"everything", {0, storage.length()}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ASTextRuns::alignmentForText(storage, c.range), c.expected) << c.name;
    TextStorage empty;
    // An empty text has no alignment to report and gives -1, the same answer as mixed paragraphs.
    // Text that merely lacks a paragraph style is different and reads as 0.
    EXPECT_EQ(ASTextRuns::alignmentForText(empty, {0, 0}), -1);
    TextStorage plain(AttributedString(QStringLiteral("no style")));
    EXPECT_EQ(ASTextRuns::alignmentForText(plain, {0, 3}), 0) << "no paragraph style reads as left";
}

}  // namespace

namespace {

// ---- Typography

TEST_F(TextPanelsTest, AParagraphValueTheBoxDoesNotShareShowsEmptyAndAnEntryChangesOnlyThatValue)
{
    // Spacing and indent differ between the paragraphs while the alignment is the same. That lets
    // the test tell the one value it enters from the neighbours in the same style map, which have
    // to survive.
    const auto style = [](double spacing, double indent) {
        return QVariantMap{{ParagraphStyle, QVariantMap{{QStringLiteral("lineSpacing"), spacing},
                                                        {QStringLiteral("headIndent"), indent},
                                                        {QStringLiteral("alignment"), 2}}}};
    };
    auto box = addBox({{"first\n", Sans, 12, style(0, 3)}, {"second", Sans, 12, style(4, 9)}});
    const AttributedString before = box->contents()->attributedString();
    auto *panel = show<ASTypographyPanel>(16, {box});
    // The spacings 0 and 4 have no common value, so the field is empty; the stepper, which cannot
    // be empty, stands at 0.
    EXPECT_EQ(panel->field(ASTextRuns::LineSpacing)->text(), QString());
    EXPECT_EQ(panel->stepper(ASTextRuns::LineSpacing)->value(), 0);
    // The styles hold no line multiple and no space after. A missing value reads as its default, 1
    // for the multiple and 0 for the space, and counts as shared.
    EXPECT_EQ(panel->field(ASTextRuns::LineMultiple)->text(), QStringLiteral("1"));
    EXPECT_EQ(panel->field(ASTextRuns::SpaceAfter)->text(), QStringLiteral("0"));

    doc->updateChangeCount(Document::ChangeCleared);
    HUDTextField *field = panel->field(ASTextRuns::LineSpacing);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("6"));
    QTest::keyClick(field, Qt::Key_Return);
    const TextStorage &text = *box->contents();
    for (qint64 i : {qint64(0), text.length() - 1}) {
        const QVariantMap paragraph = text.attribute(ParagraphStyle, i).toMap();
        EXPECT_EQ(paragraph.value(QStringLiteral("lineSpacing")).toDouble(), 6) << i;
        EXPECT_EQ(paragraph.value(QStringLiteral("alignment")).toInt(), 2) << "the other settings stay";
    }
    // The indents 3 and 9 are still different, so the entry was merged into each paragraph's own
    // style. Writing one common style over the range would have made them equal.
    EXPECT_EQ(text.attribute(ParagraphStyle, 0).toMap().value(QStringLiteral("headIndent")).toDouble(), 3);
    EXPECT_EQ(text.attribute(ParagraphStyle, text.length() - 1).toMap().value(QStringLiteral("headIndent")).toDouble(), 9);
    EXPECT_EQ(field->text(), QStringLiteral("6"));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Paragraph"));
    EXPECT_TRUE(doc->isDocumentEdited());
    undo()->undo();
    EXPECT_EQ(box->contents()->attributedString(), before);

    // Refused entries change nothing.
    undo()->removeAllActions();
    // "inf" is read as a number by Qt, so it takes a check of its own besides those for text that
    // is no number and for values below zero.
    for (const char *typed : {"abc", "-2", "inf"}) {
        field->setText(QString::fromLatin1(typed));
        panel->fieldAction(ASTextRuns::LineSpacing);
        EXPECT_EQ(box->contents()->attributedString(), before) << typed;
    }
    // The line multiple has a stricter lower bound than values that may be 0: an entry of 0 is
    // refused here.
    panel->field(ASTextRuns::LineMultiple)->setText(QStringLiteral("0"));
    panel->fieldAction(ASTextRuns::LineMultiple);
    EXPECT_EQ(box->contents()->attributedString(), before);
    EXPECT_EQ(steps(), 0);
}

// With an insertion point the fields do not read the paragraph around it. The text has a line
// spacing of 5, yet the field shows the default 0.
TEST_F(TextPanelsTest, AtAnInsertionPointTheTypographyFieldsShowTheDefaults)
{
    const QVariantMap spaced{{ParagraphStyle, QVariantMap{{QStringLiteral("lineSpacing"), 5.0}}}};
    auto box = addBox({{"words", Sans, 12, spaced}});
    editBox(*box, {2, 0});
    auto *panel = show<ASTypographyPanel>(16, {box});
    // One entry for each ParagraphValue in the order of that enumeration. The loop runs to
    // ParagraphValueCount, so a value added there needs its default here, or the loop reads past
    // the array.
    const char *expected[] = {"1", "0", "0", "0", "0"};
    for (int i = 0; i < ASTextRuns::ParagraphValueCount; ++i)
        EXPECT_EQ(panel->field(ASTextRuns::ParagraphValue(i))->text(), QLatin1String(expected[i])) << i;

    // A value entered there changes the paragraph the insertion point is in, as one edit.
    panel->field(ASTextRuns::LineSpacing)->setText(QStringLiteral("8"));
    panel->fieldAction(ASTextRuns::LineSpacing);
    // Read at index 0 although the insertion point is at 2: a paragraph value applies to the
    // paragraph as a whole, not to the place of the insertion point.
    EXPECT_EQ(box->contents()->attribute(ParagraphStyle, 0).toMap().value(QStringLiteral("lineSpacing")).toDouble(), 8);
    EXPECT_EQ(editor->selectedRange(), (TextRange{2, 0}));
    EXPECT_EQ(steps(), 1);
}

// Covers a box with no editor open, where the panel changes the text storage itself and has to
// record the undo step and mark the document as edited.
TEST_F(TextPanelsTest, EachKerningStepOfAnUneditedBoxMovesBySizeOver72AsItsOwnEditedStep)
{
    auto box = addBox({{"small", Sans, 12}, {"big", Sans, 24}});
    auto *panel = show<ASTypographyPanel>(16, {box});
    doc->updateChangeCount(Document::ChangeCleared);
    const TextStorage &text = *box->contents();
    const auto kernAt = [&text](qint64 i) { return text.attribute(Kern, i).toDouble(); };
    panel->kernStepper()->step(1);
    panel->kernStepper()->step(1);
    // One step adds the run's size over 72: 12 / 72 is 1/6 and 24 / 72 is 1/3. After two steps
    // "small" has 2/6 and "big", which starts at index 5, has 4/6.
    EXPECT_DOUBLE_EQ(kernAt(0), 2.0 / 6.0);
    EXPECT_DOUBLE_EQ(kernAt(6), 4.0 / 6.0);
    // The two presses came without a call of steps() between them, so the panel itself has to keep
    // them in separate groups.
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Set Kerning"));
    EXPECT_TRUE(doc->isDocumentEdited());
    panel->kernStepper()->step(-1);
    EXPECT_DOUBLE_EQ(kernAt(0), 1.0 / 6.0);
    undo()->undo();
    EXPECT_DOUBLE_EQ(kernAt(0), 2.0 / 6.0);

    QTest::mouseClick(panel->defaultKernButton(), Qt::LeftButton);
    // Default kerning takes the attribute away instead of storing 0, so the text is again like one
    // that was never kerned. The stepper goes back to 0 with it.
    EXPECT_FALSE(text.attribute(Kern, 0).isValid());
    EXPECT_FALSE(text.attribute(Kern, 6).isValid());
    EXPECT_EQ(panel->kernStepper()->value(), 0);
    undo()->undo();
    EXPECT_DOUBLE_EQ(kernAt(6), 4.0 / 6.0);
}

// An edit of a box that is not being edited is a named step of its own that marks the page edited:
// undone, it gives back the text as it was just before, and an earlier edit of the same box stays
// its own step (without this, undoing the earlier setContents threw the later edit away unseen).
TEST_F(TextPanelsTest, AKerningAlignmentOrParagraphEditOfAnUneditedBoxMarksThePageEditedAndUndoesInOneStep)
{
    using Typography = ASTypographyPanel;
    // The actions take the base class so that one table can serve two panels. Each casts to the
    // panel it needs, so its tool number must be that panel's tag: 10 for ASFontPanel and 16 for
    // ASTypographyPanel.
    const struct {
        const char *name;
        const char *undoName;
        int tool;
        std::function<void(ASInspectorPanel *)> act;
    } cases[] = {
        {"kerning up", "Set Kerning", 16, [](ASInspectorPanel *p) { static_cast<Typography *>(p)->kernStepper()->step(1); }},
        {"kerning down", "Set Kerning", 16, [](ASInspectorPanel *p) { static_cast<Typography *>(p)->kernStepper()->step(-1); }},
        {"default kerning", "Set Kerning", 16,
         [](ASInspectorPanel *p) { QTest::mouseClick(static_cast<Typography *>(p)->defaultKernButton(), Qt::LeftButton); }},
        {"alignment", "Set Alignment", 10,
         [](ASInspectorPanel *p) {
             QTest::mouseClick(static_cast<ASFontPanel *>(p)->alignmentButton(ASFontPanel::JustifiedButton), Qt::LeftButton);
         }},
        {"a paragraph value", "Set Paragraph", 16,
         [](ASInspectorPanel *p) {
             auto *panel = static_cast<Typography *>(p);
             panel->field(ASTextRuns::SpaceAfter)->setText(QStringLiteral("7"));
             panel->fieldAction(ASTextRuns::SpaceAfter);
         }},
    };
    for (const auto &c : cases) {
        // The first run comes with kerning of 1.5, because the default kerning button would
        // otherwise have nothing to remove and the text would not change.
        auto box = addBox({{"kerned ", Sans, 12, {{Kern, 1.5}}}, {"words", Sans, 12}});
        const AttributedString original = box->contents()->attributedString();
        ASInspectorPanel *panel = show<ASInspectorPanel>(c.tool, {box});
        doc->updateChangeCount(Document::ChangeCleared);
        // The earlier edit: the box's text given again, recorded as setContents records it.
        AttributedString earlier = original;
        // The added "!" makes the earlier text differ from the original, so the two undos can be
        // told apart by the text they lead back to.
        earlier.append(AttributedString(QStringLiteral("!"), {{Font, makeFont(Sans, 12)}}));
        box->setContents(earlier);
        // Besides checking the count, this call closes the group of setContents(), so the panel's
        // edit that follows cannot be merged into it.
        ASSERT_EQ(steps(), 1) << c.name;
        // The text was replaced after show() had refreshed the panel, so the panel is brought up
        // to date before the action.
        panel->update();

        c.act(panel);
        EXPECT_NE(box->contents()->attributedString(), earlier) << c.name;
        EXPECT_EQ(steps(), 2) << c.name;
        EXPECT_EQ(undo()->undoActionName(), QLatin1String(c.undoName)) << c.name;
        undo()->undo();
        EXPECT_EQ(box->contents()->attributedString(), earlier) << c.name << ": one undo takes back the edit alone";
        // One of the two edits is still in place after the first undo, so the document must still
        // count as edited; it becomes clean only with the second.
        EXPECT_TRUE(doc->isDocumentEdited()) << c.name;
        undo()->undo();
        EXPECT_EQ(box->contents()->attributedString(), original) << c.name;
        // Both edits counted: undone, the page is as it was when it was clean.
        EXPECT_FALSE(doc->isDocumentEdited()) << c.name;
        undo()->redo();
        undo()->redo();
        EXPECT_NE(box->contents()->attributedString(), earlier) << c.name << ": redo brings it back";
        // The document outlives the loop's cases, so the box is taken out again to leave the page
        // as the next case expects it.
        doc->removeGraphic(box, 1, 0);
    }
}

// What has no text to change is passed over: an image, an empty box, an editor that takes no
// attribute change. Alone they leave no step; beside a box with text only that box changes.
TEST_F(TextPanelsTest, GraphicsWithoutTextEmptyBoxesAndEditorsWithoutARangeAreSkipped)
{
    // Each action goes through show(), which empties the undo stack, so steps() afterwards counts
    // this action alone. The controls are set and their actions called directly, which lets the
    // same code run on a selection that has no text.
    const struct {
        const char *name;
        std::function<void(const GraphicList &)> act;
    } actions[] = {
        {"family", [this](const GraphicList &g) {
             ASFontPanel *panel = fontPanel(g);
             panel->comboBoxSelectionDidChange(ASFontPanel::Family, indexOfFamily(Serif));
             panel->fontToolsAction(ASFontPanel::FamilyBox);
         }},
        {"size", [this](const GraphicList &g) {
             ASFontPanel *panel = fontPanel(g);
             panel->sizeBox()->setEditText(QStringLiteral("30"));
             panel->fontToolsAction(ASFontPanel::SizeBox);
         }},
        {"colour", [this](const GraphicList &g) {
             ASFontPanel *panel = fontPanel(g);
             panel->colorWell()->setColor(Qt::blue);
             panel->fontToolsAction(ASFontPanel::TextColorWell);
         }},
        {"alignment", [this](const GraphicList &g) { fontPanel(g)->textAlignmentAction(ASFontPanel::RightButton); }},
        {"kerning", [this](const GraphicList &g) { show<ASTypographyPanel>(16, g)->kernStepper()->step(1); }},
        {"case", [this](const GraphicList &g) {
             show<ASTypographyPanel>(16, g)->caseAction(ASTypographyPanel::UpperCaseButton);
         }},
        {"line spacing", [this](const GraphicList &g) {
             auto *panel = show<ASTypographyPanel>(16, g);
             panel->field(ASTextRuns::LineSpacing)->setText(QStringLiteral("5"));
             panel->fieldAction(ASTextRuns::LineSpacing);
         }},
        {"a font from the preview", [this](const GraphicList &g) {
             show<ASFontPreviewPanel>(23, g)->preview()->setSelectedFont(makeFont(Serif, 20));
         }},
    };
    auto image = std::make_shared<ASImage>();
    image->setBounds(QRectF(10, 10, 20, 20));
    doc->insertGraphic(image, 0, 1, 0);
    // An empty list of runs gives a text box of length 0. It differs from the image in having a
    // text storage, but there are no characters to carry an attribute.
    auto empty = addBox({});
    auto words = addBox({{"some words", Sans, 12}});
    const AttributedString wordsBefore = words->contents()->attributedString();
    for (const auto &a : actions) {
        // Nothing with text: nothing changes and no step is left.
        a.act({image, empty});
        EXPECT_EQ(empty->contents()->length(), 0) << a.name;
        EXPECT_EQ(steps(), 0) << a.name;

        // Beside a box with text, that box alone changes, as one step.
        a.act({image, empty, words});
        EXPECT_NE(words->contents()->attributedString(), wordsBefore) << a.name;
        EXPECT_EQ(empty->contents()->length(), 0) << a.name;
        EXPECT_EQ(steps(), 1) << a.name;
        // Puts the words back after each action, so that all actions start from the same text and
        // can be compared with wordsBefore.
        undo()->undo();
        EXPECT_EQ(words->contents()->attributedString(), wordsBefore) << a.name;

        // An editor that takes no attribute change (not editable) is passed over.
        TextView *view = editBox(*words, {0, 4});
        view->setEditable(false);
        a.act({words});
        EXPECT_EQ(words->contents()->attributedString(), wordsBefore) << a.name << " in an editor without a range";
        EXPECT_EQ(steps(), 0) << a.name << " in an editor without a range";
        // The inspector lets go of the editor and the editor is destroyed, so that the next action
        // meets the words as a box that is not being edited.
        hud->clearTextViews();
        editor.reset();
    }
}

TEST_F(TextPanelsTest, CaseButtonsChangeTheSelectedWordsOrTheWholeBoxKeepingRunsAndSelection)
{
    using Button = ASTypographyPanel::CaseButton;
    // The apostrophe does not begin a word but the hyphen does: "o'neil's" becomes "O'neil's" and
    // "cat-nap" becomes "Cat-Nap". In "sunDAY" the selected "DAY" follows a letter, so its D is
    // not the start of a word and the result is "sunday".
    const struct {
        const char *name;
        const char *text;
        TextRange edited;  // location -1: the box is not edited
        Button button;
        const char *expected;
    } cases[] = {
        {"upper, whole box", "hello WORLD", {-1, 0}, ASTypographyPanel::UpperCaseButton, "HELLO WORLD"},
        {"lower, whole box", "Hello WORLD", {-1, 0}, ASTypographyPanel::LowerCaseButton, "hello world"},
        {"capitalised, whole box", "o'neil's BIG cat-nap", {-1, 0}, ASTypographyPanel::NormalCaseButton, "O'neil's Big Cat-Nap"},
        {"a word in the middle of a run", "one two three", {4, 3}, ASTypographyPanel::UpperCaseButton, "one TWO three"},
        {"capitalised selection inside a word", "sunDAY", {3, 3}, ASTypographyPanel::NormalCaseButton, "sunday"},
    };
    for (const auto &c : cases) {
        // An editor left by the case before would still be the inspector's text view, and the
        // whole-box cases need a box that nobody is editing.
        editor.reset();
        hud->clearTextViews();
        auto box = addBox({{c.text, Sans, 12}});
        if (c.edited.location >= 0)
            editBox(*box, c.edited);
        auto *panel = show<ASTypographyPanel>(16, {box});
        QTest::mouseClick(panel->caseButton(c.button), Qt::LeftButton);
        EXPECT_EQ(box->contents()->string(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(steps(), 1) << c.name;
        EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Change Case")) << c.name;
        if (c.edited.location >= 0) {
            // Changing case replaces characters, which could easily collapse or move the
            // selection; the range has to be the same afterwards.
            EXPECT_EQ(editor->selectedRange(), c.edited) << c.name << ": the word stays selected";
        }
        undo()->undo();
        EXPECT_EQ(box->contents()->string(), QString::fromUtf8(c.text)) << c.name;
        doc->removeGraphic(box, 1, 0);
    }

    // Runs keep their attributes: a bold start stays bold.
    TextStorage runs(styled({{"heLL", Sans, 12, {{Color, QColor(Qt::red)}}}, {"o THERE", Sans, 12}}));
    // The last argument 0 asks for capitalised words. The word "heLLo" runs across the border
    // between the two runs, so the "o" must not be treated as a word's start: the result is "Hello
    // There".
    ASTextRuns::forceCase(runs, {0, runs.length()}, 0);
    EXPECT_EQ(runs.string(), QStringLiteral("Hello There"));
    // Indexes 3 and 4 are the two sides of the run border. The colour still ends between them, so
    // the new characters took over the attributes of those they replaced.
    EXPECT_EQ(runs.attribute(Color, 3).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(runs.attribute(Color, 4).isValid());
}

TEST_F(TextPanelsTest, BalanceButtonsPlaceTheTextBlockOfEverySelectedBoxAsOneStep)
{
    auto first = addBox({{"one", Sans, 12}});
    auto second = addBox({{"two", Sans, 12}});
    auto *panel = show<ASTypographyPanel>(16, {first, second});
    // Boxes start with the text block at left and top, which both light up; the horizontal and the
    // vertical setting each have a lit button of their own.
    EXPECT_TRUE(panel->balanceButtonIsLit(ASTypographyPanel::BalanceLeft));
    EXPECT_TRUE(panel->balanceButtonIsLit(ASTypographyPanel::BalanceTop));
    QTest::mouseClick(panel->balanceButton(ASTypographyPanel::BalanceRight), Qt::LeftButton);
    QTest::mouseClick(panel->balanceButton(ASTypographyPanel::BalanceMiddle), Qt::LeftButton);
    for (const auto &box : {first, second}) {
        // Horizontally 2 is right, and vertically 1 is middle. The second press leaves the first
        // one's result alone, as the two directions are stored separately.
        EXPECT_EQ(box->textBlockHorizontalAlignment(), 2);
        EXPECT_EQ(box->textBlockVerticalAlignment(), 1);
    }
    EXPECT_TRUE(panel->balanceButtonIsLit(ASTypographyPanel::BalanceRight));
    EXPECT_FALSE(panel->balanceButtonIsLit(ASTypographyPanel::BalanceLeft));
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Perfect Balance"));
    undo()->undo();
    // One undo takes back the middle placement in the vertical direction and leaves the horizontal
    // one at right.
    EXPECT_EQ(first->textBlockVerticalAlignment(), 0);
    EXPECT_EQ(first->textBlockHorizontalAlignment(), 2) << "each press is its own step";
}

}  // namespace

namespace {

// ---- Curved text

TEST(CurvedTextAngle, TheAngleShowsFrom0To359WithTheDegreeMark)
{
    // Full turns are taken off: 450 - 360 gives 90, and 720 gives 0. A negative angle is not
    // wrapped round, so -5 shows as 0 and not as 355.
    const struct {
        qint64 degrees;
        const char *shown;
    } cases[] = {{0, "0"}, {360, "0"}, {450, "90"}, {720, "0"}, {1, "1"}, {359, "359"}, {-5, "0"}, {270, "270"}};
    for (const auto &c : cases)
        EXPECT_EQ(ASCurvedTextPanel::angleText(c.degrees), QString::fromLatin1(c.shown) + QChar(0x00BA)) << c.degrees;
}

TEST_F(TextPanelsTest, TheCurvedTextPanelShowsTheFirstBoxAndSetsEveryBoxOneStepAtATime)
{
    auto first = addBox({{"round", Sans, 12}});
    auto second = addBox({{"about", Sans, 12}});
    for (const auto &box : {first, second})
        box->setIsCurved(true);
    // More than a full turn on purpose: the label shows 90, while the box keeps 450, which the
    // last undo has to bring back. The second box keeps its default of 270.
    first->setCurveStartingAngle(450);
    first->setDrawsOnInsideOfCurve(true);
    first->setSpiralRate(0.5);
    auto *panel = show<ASCurvedTextPanel>(22, {first, second});
    // All controls are filled from the first box. The second still has its defaults, so a panel
    // that looked for common values could not show these.
    EXPECT_EQ(panel->angleLabel()->text(), QStringLiteral("90") + QChar(0x00BA));
    EXPECT_TRUE(panel->insideButton()->isChecked());
    EXPECT_TRUE(panel->circleButton()->isChecked());
    EXPECT_DOUBLE_EQ(panel->spiralRateSlider()->doubleValue(), 0.5);

    // Setting the slider does not change the boxes; the action called next reads it. The fraction
    // is dropped, so 45.7 becomes 45 in both boxes.
    panel->angleSlider()->setAngle(45.7, 1.0);
    panel->curvedTextToolsAction(ASCurvedTextPanel::AngleSlider);
    EXPECT_EQ(first->curveStartingAngle(), 45) << "cut, not rounded";
    EXPECT_EQ(second->curveStartingAngle(), 45);
    EXPECT_EQ(panel->angleLabel()->text(), QStringLiteral("45") + QChar(0x00BA));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Curved Text Settings"));

    // A point is given because QTest otherwise clicks in the middle of the widget; this one lies
    // near the left edge.
    QTest::mouseClick(panel->spiralButton(), Qt::LeftButton, {}, QPoint(6, 9));
    QTest::mouseClick(panel->outsideButton(), Qt::LeftButton, {}, QPoint(6, 9));
    EXPECT_TRUE(first->isSpiral() && second->isSpiral());
    EXPECT_FALSE(first->drawsOnInsideOfCurve() || second->drawsOnInsideOfCurve());
    panel->spiralRateSlider()->setDoubleValue(0.8);
    panel->curvedTextToolsAction(ASCurvedTextPanel::SpiralRate);
    EXPECT_DOUBLE_EQ(second->spiralRate(), 0.8);
    // The angle, the spiral, the outside placement and the spiral rate make one step each,
    // although each of them changed two boxes.
    EXPECT_EQ(steps(), 4);
    undo()->undo();
    undo()->undo();
    EXPECT_TRUE(first->drawsOnInsideOfCurve());
    // The two undos took back the rate and then the outside placement. The second box returns to
    // its own rate of 0.2 and not to the 0.5 of the first box, so old values are recorded box by
    // box.
    EXPECT_DOUBLE_EQ(second->spiralRate(), 0.2);
    undo()->undo();
    undo()->undo();
    // The last two undos take back the spiral and the angle, and each box gets its own starting
    // angle back, 450 and 270.
    EXPECT_EQ(first->curveStartingAngle(), 450);
    EXPECT_EQ(second->curveStartingAngle(), 270);
}

}  // namespace
