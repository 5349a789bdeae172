/*
 * Drives a text view with synthetic key, mouse and drop events, or with its commands called
 * directly, then checks the text in the storage and the view's selection. Most tests use a fixture
 * that ties one editor's layout manager to a storage of its own, so an edit goes from the event
 * through the view and its delegate into the storage and comes back as notifications. The linked
 * flow, geometry and ownership tests build their own objects, because they depend on how these are
 * created and destroyed. Delegates and undo managers are locals of a test, so they are detached
 * before the test returns, while the fixture's view lives on until TearDown.
 */
#include "TextView.h"

#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "TextViewDelegate.h"
#include "UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

// The map holds a font and nothing else. Tests compare it with whole attribute maps, so an extra
// attribute such as a colour makes the comparison fail.
QVariantMap sans(double size = 12)
{
    return {{Font, makeFont(Sans, size)}};
}

// sendEvent delivers straight to the widget and returns once the event is handled, so the widget
// needs no focus and the events can live on the stack. No ShortcutOverride is sent first; a test
// that needs one builds it itself.
void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Each UTF-16 unit becomes a key press of its own with key code 0, so the view has only the
// event's text to go by. Typing "Hi!" is therefore three separate edits, which the notification
// counts rely on.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        sendKey(widget, 0, Qt::NoModifier, QString(c));
}

// Takes a point in the view's own coordinates and maps it to widget coordinates, as mouse events
// expect. The timestamp is set by hand, so a test decides whether two clicks are close enough in
// time to belong together without having to wait.
void click(TextView *view, const QPointF &viewPoint, QEvent::Type type = QEvent::MouseButtonPress,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier, ulong timestamp = 0)
{
    const QPointF local = view->viewToWidgetTransform().map(viewPoint);
    QMouseEvent press(type, local, view->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, modifiers);
    press.setTimestamp(timestamp);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, view->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, modifiers);
    release.setTimestamp(timestamp);
    QApplication::sendEvent(view, &release);
}

// Counts what the view reports and answers its questions from two flags, so a test can change the
// answers halfway through. With the default flags edits are allowed and a proposed selection is
// returned unchanged.
struct RecordingDelegate : TextViewDelegate {
    int changes = 0;
    int begins = 0;
    bool allowChanges = true;
    bool selectWholeText = false;
    QList<TextRange> askedRanges;
    QList<QString> commands;

    bool textViewShouldChangeTextInRange(TextView *, TextRange range, const QString &) override
    {
        // The range is noted before the answer is given, so refused edits are recorded as well.
        askedRanges.append(range);
        return allowChanges;
    }
    TextRange textViewWillChangeSelection(TextView *view, TextRange, TextRange proposed) override
    {
        // The proposed range is dropped when the flag is set: with a text of five characters,
        // asking for {2, 0} gives {0, 5}.
        return selectWholeText ? TextRange{0, view->textStorage()->length()} : proposed;
    }
    void textDidBeginEditing(TextView *) override { ++begins; }
    void textDidChange(TextView *) override { ++changes; }
    bool textViewDoCommandBySelector(TextView *, const QString &selector) override
    {
        commands.append(selector);
        // Returning true claims the command. Only cancelOperation: is claimed, so other commands
        // are recorded here and still carried out by the view.
        return selector == QLatin1String("cancelOperation:");
    }
};

// An editor of its own over a storage, as a standalone text box edits.
class EditorFixture : public ::testing::Test
{
protected:
    // Declared before the view and so destroyed after it. The view's layout manager is registered
    // with this storage, which must still exist when the view takes it down.
    TextStorage storage;
    std::unique_ptr<TextView> view;

    void SetUp() override
    {
        // makeEditor returns a bare pointer that the caller owns. The height of 1e6 is far more
        // than the tests' text needs, so lines wrap at the width but do not run out of room.
        view.reset(TextView::makeEditor(QRectF(0, 0, 200, 100), QSizeF(200, 1e6)));
        storage.addLayoutManager(view->layoutManager());
    }
    void TearDown() override
    {
        view.reset();
        // Tests register observers under the fixture's address on the shared center, with
        // callbacks that refer to the tests' own locals. They have to go before the next test
        // posts anything.
        NotificationCenter::defaultCenter().removeObserver(this);
    }
    // Replaces the text through the storage rather than as an edit made by the view. It leaves no
    // undo step: in the typing test the count is 1 after setText and three typed letters.
    void setText(const QString &text, const QVariantMap &attributes = sans())
    {
        storage.setAttributedString(AttributedString(text, attributes));
    }
    // Gives the leading edge of the character, halfway up its line, in view coordinates. The
    // layout manager answers in container coordinates, so the container's origin is added at the
    // end.
    QPointF pointOf(qint64 index)
    {
        LayoutManager *layout = view->layoutManager();
        const int line = layout->lineFragmentIndexForCharacterIndex(index);
        return QPointF(layout->xForCharacterIndex(index, line), layout->lineFragmentAtIndex(line).rect.center().y())
               + view->textContainerOrigin();
    }
};

}  // namespace

// Three key presses must give three notes of each kind, so nothing is merged or sent twice, while
// the begin message comes only with the first change.
TEST_F(EditorFixture, TypingEditsTheStorageAndTellsEveryone)
{
    RecordingDelegate delegate;
    view->setDelegate(&delegate);
    int storageNotes = 0, viewNotes = 0, selectionNotes = 0;
    auto &center = NotificationCenter::defaultCenter();
    center.addObserver(this, TextStorage::DidProcessEditingNotification, &storage, [&](const Notification &) { ++storageNotes; });
    center.addObserver(this, TextView::DidChangeNotification, view.get(), [&](const Notification &) { ++viewNotes; });
    center.addObserver(this, TextView::DidChangeSelectionNotification, view.get(), [&](const Notification &n) {
        ++selectionNotes;
        EXPECT_TRUE(n.userInfo().contains(TextView::OldSelectedCharacterRangeKey));
    });
    type(view.get(), QStringLiteral("Hi!"));
    EXPECT_EQ(storage.string(), QStringLiteral("Hi!"));
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 0}));
    EXPECT_EQ(storageNotes, 3);
    EXPECT_EQ(viewNotes, 3);
    EXPECT_EQ(selectionNotes, 3);
    EXPECT_EQ(delegate.changes, 3);
    EXPECT_EQ(delegate.begins, 1);
    // The delegate is asked with the range about to be replaced, not the one that results. For
    // typing that is the empty caret range before the insertion: 0, then 1, then 2.
    EXPECT_EQ(delegate.askedRanges, (QList<TextRange>{{0, 0}, {1, 0}, {2, 0}}));
    // The delegate is a local and dies when the test returns, before TearDown destroys the view,
    // so the view must let go of it here.
    view->setDelegate(nullptr);
}

TEST_F(EditorFixture, TheDelegateCanRefuseEditsAndRedirectTheSelection)
{
    setText(QStringLiteral("fixed"));
    RecordingDelegate delegate;
    delegate.allowChanges = false;
    view->setDelegate(&delegate);
    // With the caret at the end, Backspace has a character to delete, so the unchanged text shows
    // the refusal and not an empty command.
    view->setSelectedRange({5, 0});
    type(view.get(), QStringLiteral("xyz"));
    sendKey(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(storage.string(), QStringLiteral("fixed"));
    EXPECT_EQ(delegate.changes, 0);
    delegate.selectWholeText = true;
    view->setSelectedRange({2, 0});
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 5}));
    // Commands reach the delegate first; the one it takes goes no further.
    sendKey(view.get(), Qt::Key_Escape);
    EXPECT_EQ(delegate.commands.last(), QStringLiteral("cancelOperation:"));
    view->setDelegate(nullptr);
}

// The text is "ab", a break and "cd". The first three characters, break included, are red at size
// 20 and the last two are plain at size 9, so the source of a typed character's style can be told
// from its attributes.
TEST_F(EditorFixture, TypedTextTakesTheStyleBeforeTheCaret)
{
    QVariantMap red = sans(20);
    red.insert(Color, QColor(Qt::red));
    AttributedString text(QStringLiteral("ab\ncd"), red);
    text.setAttributes(sans(9), 3, 2);
    storage.setAttributedString(text);
    view->setSelectedRange({2, 0});
    type(view.get(), QStringLiteral("X"));
    EXPECT_EQ(storage.attributesAtIndex(2), red);
    // At the start of a paragraph typing takes the paragraph's own first character.
    view->setSelectedRange({4, 0});
    // After the X the break sits at index 3 and "c" at 4. The character before the caret is the
    // red break, yet Y must get the size 9 style of "c", or typing at a line start would take on
    // the look of the paragraph above.
    type(view.get(), QStringLiteral("Y"));
    EXPECT_EQ(storage.string(), QStringLiteral("abX\nYcd"));
    EXPECT_EQ(storage.attributesAtIndex(4), sans(9));
}

TEST_F(EditorFixture, DeletingAllTextLeavesAnEditableEmptyText)
{
    setText(QStringLiteral("some\ntext to go"));
    view->selectAll();
    sendKey(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(storage.length(), 0);
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 0}));
    // An empty text has no characters to measure, but the caret still needs a place and a size to
    // be drawn. A null rectangle would mean zero width and zero height.
    EXPECT_FALSE(view->insertionPointRect().isNull());
    sendKey(view.get(), Qt::Key_Backspace);  // nothing left to delete: nothing happens
    sendKey(view.get(), Qt::Key_Delete);
    type(view.get(), QStringLiteral("new"));
    EXPECT_EQ(storage.string(), QStringLiteral("new"));
}

// The commands are called by name, without keys, so a failure here lies in the command itself. One
// editor serves the whole table, so each round sets text and selection again before its command
// runs.
TEST_F(EditorFixture, EditingAndMovementCommands)
{
    struct Case {
        const char *name;
        QString text;
        TextRange selection;
        const char *command;
        QString expectedText;
        TextRange expectedSelection;
    };
    // The break is at index 5, the second line starts at 6 and the length is 12. The expected
    // ranges for line, paragraph and document moves come from these numbers.
    const QString two = QStringLiteral("first\nsecond");
    // Selections are written as {location, length}. "down keeps the column" starts at column 2 of
    // the first line and lands at 6 + 2 = 8. "word backward" removes the five letters of "three"
    // from thirteen characters and leaves the caret at 8. With a selection, left and right go to
    // its edges without stepping further: {2, 3} gives 2 or 5.
    const Case cases[] = {
        {"backspace", "abcdef", {3, 0}, "deleteBackward:", "abdef", {2, 0}},
        {"backspace at the start", "abc", {0, 0}, "deleteBackward:", "abc", {0, 0}},
        {"delete forward", "abcdef", {3, 0}, "deleteForward:", "abcef", {3, 0}},
        {"delete forward at the end", "abc", {3, 0}, "deleteForward:", "abc", {3, 0}},
        {"backspace removes a selection", "abcdef", {1, 3}, "deleteBackward:", "aef", {1, 0}},
        {"word backward", "one two three", {13, 0}, "deleteWordBackward:", "one two ", {8, 0}},
        {"newline", "ab", {1, 0}, "insertNewline:", "a\nb", {2, 0}},
        {"line break", "ab", {1, 0}, "insertLineBreak:", QStringLiteral("a") + QChar::LineSeparator + "b", {2, 0}},
        {"tab", "ab", {1, 0}, "insertTab:", "a\tb", {2, 0}},
        {"left collapses a selection", "abcdef", {2, 3}, "moveLeft:", "abcdef", {2, 0}},
        {"right collapses a selection", "abcdef", {2, 3}, "moveRight:", "abcdef", {5, 0}},
        {"left", "abcdef", {2, 0}, "moveLeft:", "abcdef", {1, 0}},
        {"extend right", "abcdef", {2, 0}, "moveRightAndModifySelection:", "abcdef", {2, 1}},
        {"extend left", "abcdef", {2, 0}, "moveLeftAndModifySelection:", "abcdef", {1, 1}},
        {"end of line stops before the break", two, {1, 0}, "moveToEndOfLine:", two, {5, 0}},
        {"beginning of line", two, {9, 0}, "moveToBeginningOfLine:", two, {6, 0}},
        {"down keeps the column", "first\nfirst", {2, 0}, "moveDown:", "first\nfirst", {8, 0}},
        {"down from the last line goes to the end", two, {8, 0}, "moveDown:", two, {12, 0}},
        {"up from the first line goes to the start", two, {3, 0}, "moveUp:", two, {0, 0}},
        {"end of document", two, {0, 0}, "moveToEndOfDocument:", two, {12, 0}},
        {"select paragraph", two, {8, 0}, "selectParagraph:", two, {6, 6}},
        {"word right", "one two", {0, 0}, "moveWordRight:", "one two", {4, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The text must be set before the selection, since a range such as {13, 0} only fits the
        // text of its own case.
        setText(c.text);
        view->setSelectedRange(c.selection);
        view->doCommandBySelector(QString::fromLatin1(c.command));
        EXPECT_EQ(storage.string(), c.expectedText);
        EXPECT_EQ(view->selectedRange(), c.expectedSelection);
    }
}

// Shift and Right from index 1 select "b", and Return then replaces that selection instead of
// adding to it, which leaves "a", a break and "c".
TEST_F(EditorFixture, KeysMapToCommands)
{
    setText(QStringLiteral("abc"));
    view->setSelectedRange({1, 0});
    sendKey(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->selectedRange(), (TextRange{1, 1}));
    sendKey(view.get(), Qt::Key_Return);
    EXPECT_EQ(storage.string(), QStringLiteral("a\nc"));
    // Editing keys are the editor's even when a menu binds them.
    QKeyEvent selectAll(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(view.get(), &selectAll);
    EXPECT_TRUE(selectAll.isAccepted());
    QKeyEvent function(QEvent::ShortcutOverride, Qt::Key_F5, Qt::NoModifier);
    // Events start out accepted, so the flag is cleared first. It is still clear afterwards only
    // if the editor leaves F5 alone.
    function.ignore();
    QApplication::sendEvent(view.get(), &function);
    EXPECT_FALSE(function.isAccepted());
}

TEST_F(EditorFixture, TypingIsOneUndoStepAndOtherEditsAreTheirOwn)
{
    UndoManager undo;
    view->setAllowsUndo(true);
    view->setUndoManager(&undo);
    setText(QStringLiteral("> "));
    view->setSelectedRange({2, 0});
    type(view.get(), QStringLiteral("abc"));
    // Closing the group marks the end of an undo step. The three letters were typed while it was
    // open and so count as one; the Backspace that follows is closed separately and becomes the
    // second.
    undo.closeEventGroup();
    EXPECT_EQ(undo.undoCount(), 1);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Typing"));
    sendKey(view.get(), Qt::Key_Backspace);
    undo.closeEventGroup();
    EXPECT_EQ(storage.string(), QStringLiteral("> ab"));
    EXPECT_EQ(undo.undoCount(), 2);
    undo.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("> abc"));
    undo.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("> "));
    // Undoing puts the caret back where the typing began, at 2, as well as removing the letters.
    EXPECT_EQ(view->selectedRange(), (TextRange{2, 0}));
    undo.redo();
    EXPECT_EQ(storage.string(), QStringLiteral("> abc"));
    // Typing after an undo starts a new step rather than extending the undone one.
    view->setSelectedRange({5, 0});
    type(view.get(), QStringLiteral("d"));
    undo.closeEventGroup();
    // Only the "d" may disappear. Had it joined the redone step, this undo would have taken "abc"
    // with it.
    undo.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("> abc"));
    view->setUndoManager(nullptr);
}

TEST_F(EditorFixture, AttributeChangesAreUndoableAndAtACaretOnlyChangeTyping)
{
    UndoManager undo;
    view->setAllowsUndo(true);
    view->setUndoManager(&undo);
    setText(QStringLiteral("colour me"));
    // Taken before the changes so that text and attributes can be compared together after the
    // undo.
    const AttributedString before = storage.attributedString();
    view->setSelectedRange({0, 6});
    view->changeColor(Qt::red);
    view->loosenKerning();
    EXPECT_EQ(storage.attribute(Color, 3).value<QColor>(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(storage.attribute(Kern, 3).toDouble(), TextView::KerningStep);
    // The selection covers indexes 0 to 5, the word "colour". Index 3 lies inside it and index 7,
    // the "m", lies outside and must have no colour.
    EXPECT_FALSE(storage.attribute(Color, 7).isValid());
    undo.closeEventGroup();
    // Colour and kerning were changed within one open group, so a single undo reverts both.
    undo.undo();
    EXPECT_EQ(storage.attributedString(), before);
    view->setSelectedRange({9, 0});
    view->changeFont(makeFont(QStringLiteral("DejaVu Sans"), 30));
    // With nothing selected there are no characters to change, so the font is only remembered for
    // typing. The storage stays equal to the snapshot until the "!" arrives at index 9 with the
    // new font.
    EXPECT_EQ(storage.attributedString(), before);
    type(view.get(), QStringLiteral("!"));
    EXPECT_EQ(storage.attribute(Font, 9).value<QFont>(), makeFont(QStringLiteral("DejaVu Sans"), 30));
    view->setUndoManager(nullptr);
}

TEST_F(EditorFixture, ClicksPlaceTheCaretAndSelectWordsAndParagraphs)
{
    setText(QStringLiteral("hello world\nsecond line"));
    // Half a unit to the right of the leading edge of character 7 is still nearer to that edge
    // than to the next one, so the caret goes to 7.
    click(view.get(), pointOf(7) + QPointF(0.5, 0), QEvent::MouseButtonPress, Qt::NoModifier, 1000);
    EXPECT_EQ(view->selectedRange(), (TextRange{7, 0}));
    click(view.get(), pointOf(8), QEvent::MouseButtonDblClick, Qt::NoModifier, 1100);
    // Index 8 lies in "world", which covers 6 to 10.
    EXPECT_EQ(view->selectedRange(), (TextRange{6, 5}));
    click(view.get(), pointOf(8), QEvent::MouseButtonPress, Qt::NoModifier, 1200);
    // The press comes 100 ms after the double click, at the same place. The paragraph includes its
    // break, so its length is 11 + 1 = 12.
    EXPECT_EQ(view->selectedRange(), (TextRange{0, 12}));  // a third click takes the paragraph
    // The long gap before this press makes it a plain single click again. It sets the anchor at 2,
    // and the Shift click at 15 extends from there: 15 - 2 = 13.
    click(view.get(), pointOf(2), QEvent::MouseButtonPress, Qt::NoModifier, 9000);
    click(view.get(), pointOf(15), QEvent::MouseButtonPress, Qt::ShiftModifier, 20000);
    EXPECT_EQ(view->selectedRange(), (TextRange{2, 13}));
    // Right of a line's end the caret goes before the break.
    click(view.get(), QPointF(190, pointOf(0).y()), QEvent::MouseButtonPress, Qt::NoModifier, 30000);
    EXPECT_EQ(view->selectedRange(), (TextRange{11, 0}));
}

// Two containers belong to one layout manager, and text that does not fit in the first runs on in
// the second. The views are declared last, so they are destroyed before the layout manager and the
// storage.
TEST(TextViewLinkedFlow, ViewsOnTheContainersOfOneFlowShareTheText)
{
    TextStorage storage;
    LayoutManager layout;
    storage.addLayoutManager(&layout);
    // The typed text has no font of its own, so the containers are sized by the default font. One
    // holds a single line and the other three, each with one unit to spare.
    const qreal line = layout.defaultLineHeightForFont(defaultFont());
    TextContainer *first = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(120, line + 1)));
    TextContainer *second = layout.addTextContainer(std::make_unique<TextContainer>(QSizeF(120, 3 * line + 1)));
    TextView one(QRectF(0, 0, 120, line + 1), first);
    TextView two(QRectF(0, 100, 120, 3 * line + 1), second);
    EXPECT_EQ(first->textView(), &one);
    EXPECT_EQ(second->textView(), &two);
    EXPECT_EQ(one.textStorage(), &storage);
    type(&one, QStringLiteral("words that run on into the next box"));
    const TextRange a = one.visibleGlyphRange();
    const TextRange b = two.visibleGlyphRange();
    EXPECT_GT(a.length, 0);
    // The second view starts exactly where the first one stops, with no gap or overlap. The next
    // check compares a glyph count with the text's length, which works because this text has one
    // glyph per character.
    EXPECT_EQ(b.location, a.location + a.length);
    EXPECT_EQ(b.location + b.length, storage.length());
    // An edit in the second view reflows the first one's text too.
    two.setSelectedRange({0, 0});
    type(&two, QStringLiteral("Many "));
    EXPECT_TRUE(storage.string().startsWith(QStringLiteral("Many words")));
    // The first view's caret stays after the text it typed, which moved along.
    EXPECT_EQ(one.selectedRange(), (TextRange{storage.length(), 0}));
    // Taking a container away leaves its view without text, not dangling.
    layout.removeTextContainerAtIndex(1);
    EXPECT_EQ(two.textContainer(), nullptr);
    EXPECT_EQ(two.textStorage(), nullptr);
    // Typing and painting must both cope with a view that has no container and no storage.
    type(&two, QStringLiteral("ignored"));
    QImage image(200, 200, QImage::Format_ARGB32);
    two.render(&image);
    // The layout manager is a local declared after the storage and is destroyed first, so it is
    // taken off the storage's list beforehand.
    storage.removeLayoutManager(&layout);
}

TEST_F(EditorFixture, CopyAndPasteCarryTheExactText)
{
    // A custom attribute with a nested map and a fractional kerning are added to the font, because
    // plain text on the clipboard would lose them. Only the text view's own format can bring them
    // back unchanged.
    QVariantMap fielded = sans(14);
    fielded.insert(QStringLiteral("MRGFieldAttributeName"), QVariantMap{{QStringLiteral("ASFieldName"), QStringLiteral("First")}});
    fielded.insert(Kern, 1.5);
    AttributedString text(QStringLiteral("Dear Name!"), sans());
    text.setAttributes(fielded, 5, 4);
    storage.setAttributedString(text);
    view->setSelectedRange({4, 6});
    view->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(TextMimeData::AttributedStringMimeType));
    EXPECT_EQ(data->text(), QStringLiteral(" Name!"));
    view->setSelectedRange({0, 0});
    view->paste();
    // The six characters copied from index 4 now stand at the front, and the comparison covers
    // their attributes as well.
    EXPECT_EQ(storage.attributedSubstringFromRange({0, 6}), text.substring(4, 6));
    // Pasting to match the style takes the characters only.
    view->setSelectedRange({storage.length(), 0});
    view->pasteAndMatchStyle();
    // The text is now 22 characters long, so this looks at index 19, the "m" of the pasted "Name".
    // In the source it carried the field attributes; here it has the plain style of the "!" before
    // the caret.
    EXPECT_EQ(storage.attributesAtIndex(storage.length() - 3), sans());
    // Cut removes what it copies.
    view->setSelectedRange({0, 6});
    view->cut();
    EXPECT_EQ(storage.string(), QStringLiteral("Dear Name! Name!"));
}

TEST_F(EditorFixture, DroppedTextIsInsertedAndSelected)
{
    setText(QStringLiteral("ab"));
    QMimeData data;
    data.setText(QStringLiteral("XY"));
    // Drop events give their position in widget coordinates. This point is the edge between "a"
    // and "b", so the text goes in at index 1.
    const QPointF at = view->viewToWidgetTransform().map(pointOf(1));
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view->concludeDragOperation(&drop);
    EXPECT_EQ(storage.string(), QStringLiteral("aXYb"));
    EXPECT_EQ(view->selectedRange(), (TextRange{1, 2}));
    view->setEditable(false);
    // A fresh event for the second drop, so that nothing the first one set on its event carries
    // over.
    QDropEvent refused(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view->concludeDragOperation(&refused);
    EXPECT_EQ(storage.string(), QStringLiteral("aXYb"));
}

TEST_F(EditorFixture, AResizableViewGrowsWithItsText)
{
    view->setFrame(QRectF(10, 10, 100, 20));
    view->setVerticallyResizable(true);
    view->setMinSize({8, 5});
    view->setMaxSize({1e6, 1e6});
    // At a width of 100 the three short words stay on one line each, so the height depends only on
    // the number of breaks.
    view->textContainer()->setContainerSize({100, 1e6});
    setText(QStringLiteral("one"));
    const qreal oneLine = view->frame().height();
    view->setSelectedRange({3, 0});
    view->doCommandBySelector(QStringLiteral("insertNewline:"));
    type(view.get(), QStringLiteral("two"));
    sendKey(view.get(), Qt::Key_Return);
    type(view.get(), QStringLiteral("three"));
    EXPECT_EQ(storage.string(), QStringLiteral("one\ntwo\nthree"));
    // Exactly three times the height of one line, so the frame adds no fixed margin of its own.
    // The width stays at 100 because only vertical growth is switched on so far.
    EXPECT_NEAR(view->frame().height(), 3 * oneLine, 1e-6);
    EXPECT_DOUBLE_EQ(view->frame().width(), 100.0);
    view->setHorizontallyResizable(true);
    // The container has to be widened too, otherwise the long line would wrap at 100 and the frame
    // would have no reason to grow sideways.
    view->textContainer()->setContainerSize({1e6, 1e6});
    type(view.get(), QStringLiteral(" and a much longer last line of text"));
    EXPECT_GT(view->frame().width(), 150.0);
    EXPECT_EQ(view->frame().topLeft(), QPointF(10, 10));
}

TEST(TextViewGeometry, ARotatedFrameTurnsAboutItsOrigin)
{
    auto view = std::unique_ptr<TextView>(TextView::makeEditor(QRectF(50, 20, 100, 40), QSizeF(100, 1e6)));
    view->setSuperviewTransform(QTransform::fromScale(2, 2));  // zoomed in twice
    // Doubling the frame gives (100, 40) with size 200 by 80. The widget is one pixel larger on
    // each side, hence 99, 39, 202 and 82.
    EXPECT_EQ(view->geometry(), QRect(99, 39, 202, 82));
    view->setFrameRotation(90);
    // Turned clockwise about the frame's origin: the view now hangs to the left of it.
    const QRect g = view->geometry();
    EXPECT_EQ(g.size(), QSize(82, 202));
    // The frame's origin is the fixed point of the turn. Scaled by two it is (100, 40), and the
    // view's own (0, 0) must still land there after the rotation.
    EXPECT_EQ(view->viewToWidgetTransform().map(QPointF(0, 0)) + QPointF(g.topLeft()), QPointF(100, 40));
    const QPointF inside(30, 10);
    const QPointF widgetPoint = view->viewToWidgetTransform().map(inside);
    EXPECT_NEAR(view->convertPointFromWidget(widgetPoint).x(), inside.x(), 1e-9);
    EXPECT_NEAR(view->convertPointFromWidget(widgetPoint).y(), inside.y(), 1e-9);
    EXPECT_TRUE(view->mask().isEmpty());  // right angles need no mask
    view->setFrameRotation(45);
    EXPECT_FALSE(view->mask().isEmpty());
    // At 45 degrees the widget is the upright box around a tilted rectangle. The mask cuts off the
    // corners, which would otherwise belong to this view and cover what lies beneath.
    EXPECT_FALSE(view->mask().contains(QPoint(1, 1)));  // a corner of the bounding box is not the view's
}

TEST_F(EditorFixture, PaintsItsTextAndSelection)
{
    view->resize(200, 100);
    setText(QStringLiteral("MMMM"), sans(30));
    view->setSelectedRange({2, 2});
    QImage image(view->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view->render(&image);
    int dark = 0, highlighted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The value is the largest of the three colour channels, so a pixel below 60 is nearly
            // black. This counts the cores of the letters and leaves out their blended edges.
            if (c.value() < 60)
                ++dark;
            // Either of two highlight colours counts, and only an exact match does, so highlight
            // pixels blended with a letter's edge are left out.
            if (c == QColor(181, 213, 255) || c == QColor(212, 212, 212))
                ++highlighted;
        }
    EXPECT_GT(dark, 100);
    EXPECT_GT(highlighted, 100);
}

TEST(TextViewOwnership, AnEditorFreesItsOwnLayoutManager)
{
    TextStorage storage(QStringLiteral("text"), {});
    // A QPointer becomes null by itself when its object is deleted, so the layout manager's fate
    // can be checked after the view is gone.
    QPointer<LayoutManager> layout;
    {
        std::unique_ptr<TextView> view(TextView::makeEditor(QRectF(0, 0, 50, 50), QSizeF(1e6, 1e6)));
        layout = view->layoutManager();
        storage.addLayoutManager(layout);
        EXPECT_EQ(storage.layoutManagers().size(), 1);
    }
    EXPECT_TRUE(layout.isNull());
    // Deleting the layout manager must also take it off the storage's list, or the storage would
    // keep a dangling pointer and use it at its next edit.
    EXPECT_TRUE(storage.layoutManagers().isEmpty());
}
