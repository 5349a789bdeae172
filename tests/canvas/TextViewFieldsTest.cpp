// The box editor keeps merge fields whole: under selection by mouse and keyboard, deletion, typing,
// copy and paste (the fields travel beside the styled text), drops, and it tells the canvas of drags
// out of it.
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "ASTextView.h"
#include "Beep.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "PropertyList.h"
#include "TextAttributes.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace TextAttributes;

namespace {

// A reference, because copying a string from another source file during static initialisation
// could happen before that string is constructed.
const QString &FieldKey = ASTextArea::MergeFieldAttributeName;
// The index is a number on purpose: the copy and paste test checks that it does not come back as a
// string.
const QVariantMap FirstName{{QStringLiteral("ASPropertyName"), QStringLiteral("First")},
                            {QStringLiteral("ASDateFormatIndex"), 2}};
const QVariantMap LastName{{QStringLiteral("ASPropertyName"), QStringLiteral("Last")}};

QVariantMap sans()
{
    return {{Font, makeFont(QStringLiteral("Liberation Sans"), 14)}, {Color, QColor(Qt::black)}};
}

// "Alice" (5 to 10) and, when asked, "Bob" (15 to 18) are fields.
AttributedString fieldedText(const QString &text, bool withBob = false)
{
    // The ranges are fixed, so a caller's text must have "Alice" at 5 and, with `withBob`, "Bob"
    // at 15, as in "Dear Alice and Bob."
    AttributedString result(text, sans());
    result.addAttribute(FieldKey, FirstName, 5, 5);
    if (withBob)
        result.addAttribute(FieldKey, LastName, 15, 3);
    return result;
}

void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    // sendEvent delivers synchronously, so the events can live on the stack and the key's effect
    // is visible as soon as this helper returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

class FieldEditorTest : public ::testing::Test
{
protected:
    TextStorage storage;
    UndoManager undo;
    // Declared after the storage and the undo manager it works with, so it is destroyed before
    // them; TearDown keeps the same order.
    std::unique_ptr<ASTextView> view;

    void SetUp() override
    {
        view.reset(ASTextView::makeEditor(QRectF(0, 0, 400, 100), QSizeF(400, 1e6)));
        // This joins the editor to the test's own storage, so what is done in the view can be read
        // from `storage`. It comes before the text is set, so the view's layout follows that
        // change.
        storage.addLayoutManager(view->layoutManager());
        view->setAllowsUndo(true);
        view->setUndoManager(&undo);
        // Undo steps should not depend on when an event loop happens to turn.
        undo.setGroupsByEvent(false);
        storage.setAttributedString(fieldedText(QStringLiteral("Dear Alice, hi")));
        // The clipboard is shared by the whole process, so each test starts with an empty one.
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        view.reset();
        // Covers a test that an ASSERT ends early: its observers hold references to local
        // variables and must not stay registered.
        NotificationCenter::defaultCenter().removeObserver(this);
    }
    // Gives the widget point at the leading edge of a character, halfway down its line: layout
    // coordinates, plus the container's origin, mapped from view to widget. A click there means
    // the boundary before `index`, so index 5 is the caret just before "Alice" and 7 lies between
    // "l" and "i".
    QPointF widgetPointOf(qint64 index) const
    {
        LayoutManager *layout = view->layoutManager();
        const int line = layout->lineFragmentIndexForCharacterIndex(index);
        const QPointF viewPoint = QPointF(layout->xForCharacterIndex(index, line),
                                          layout->lineFragmentAtIndex(line).rect.center().y())
                                  + view->textContainerOrigin();
        return view->viewToWidgetTransform().map(viewPoint);
    }
    void click(qint64 index)
    {
        const QPointF local = widgetPointOf(index);
        QMouseEvent press(QEvent::MouseButtonPress, local, view->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(view.get(), &press);
        // The release comes at the same point as the press, which makes it a click and not a drag,
        // and reports no button as still held.
        QMouseEvent release(QEvent::MouseButtonRelease, local, view->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(view.get(), &release);
    }
    QList<TextRange> allFields() const { return view->fieldsOverlappingRange({0, storage.length()}); }
};

// One gesture on "Dear Alice, hi" with "Alice" (5, 5) a field: a click at an index, or a caret and
// keys ('<' and '>' Shift-arrows, 'B' Backspace, 'D' Delete, other letters typed).
struct SelectionCase {
    const char *name;
    qint64 clickAt;  // -1: no click
    // Used, like `keys`, only when `clickAt` is -1.
    qint64 caret;
    const char *keys;
    TextRange selection;
    const char *text;
    // A length of 0 means that no field may be left.
    TextRange field;  // where the field is afterwards
};

// googletest finds this overload through the type's namespace and prints the case's name on
// failure, where it would otherwise dump the struct's bytes.
void PrintTo(const SelectionCase &c, std::ostream *os)
{
    *os << c.name;
}

class FieldSelection : public FieldEditorTest, public ::testing::WithParamInterface<SelectionCase>
{
};

// Performs the gesture, then checks selection, text and field together, since a gesture could get
// one right and still damage another.
TEST_P(FieldSelection, KeepsTheFieldWhole)
{
    const SelectionCase &c = GetParam();
    if (c.clickAt >= 0) {
        click(c.clickAt);
    } else {
        view->setSelectedRange({c.caret, 0});
        // Every key acts on the selection the previous one left, so a string such as "BB" tests a
        // sequence and not two separate presses.
        for (const char *k = c.keys; *k; ++k) {
            switch (*k) {
            case '<': sendKey(view.get(), Qt::Key_Left, Qt::ShiftModifier); break;
            case '>': sendKey(view.get(), Qt::Key_Right, Qt::ShiftModifier); break;
            case 'B': sendKey(view.get(), Qt::Key_Backspace); break;
            case 'D': sendKey(view.get(), Qt::Key_Delete); break;
            // Typed characters travel as event text with key 0. The four command characters
            // therefore cannot be typed in a case.
            default: sendKey(view.get(), 0, Qt::NoModifier, QString(QLatin1Char(*k))); break;
            }
        }
    }
    EXPECT_EQ(view->selectedRange(), c.selection);
    EXPECT_EQ(storage.string(), QString::fromLatin1(c.text));
    const QList<TextRange> fields = allFields();
    if (c.field.length == 0) {
        EXPECT_TRUE(fields.isEmpty());
    } else {
        // Stops the test here on a wrong count, because `first()` must not be called on an empty
        // list.
        ASSERT_EQ(fields.size(), 1);
        EXPECT_EQ(fields.first(), c.field);
        EXPECT_EQ(storage.attribute(FieldKey, c.field.location).toMap(), FirstName);
    }
}

// Shift-arrows cross the field in one step. From 3, three rights go to 4, 5 and 10, selecting {3,
// 7}; from 12, lefts go to 11, 10, 5 and then 4. In the shrinking case the rights reach 12 and the
// three lefts come back over 11 and 10 to 5. Backspace at 10 first selects {5, 5}, and only the
// second press deletes it. The case names become part of the test names, so they hold letters
// only.
INSTANTIATE_TEST_SUITE_P(
    Gestures, FieldSelection,
    ::testing::Values(
        SelectionCase{"ClickInsideSelectsTheField", 7, 0, "", {5, 5}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"ClickJustBeforeStaysACaret", 5, 0, "", {5, 0}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"ClickJustAfterStaysACaret", 10, 0, "", {10, 0}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"ShiftRightIntoTheFieldTakesItWhole", -1, 3, ">>>", {3, 7}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"ShiftLeftIntoTheFieldTakesItWhole", -1, 12, "<<<", {5, 7}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"ShiftLeftGoesOnFromTheFieldsStart", -1, 12, "<<<<", {4, 8}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"ShrinkingBackIntoTheFieldStopsAtItsStart", -1, 0, ">>>>>>>><<<", {0, 5}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"BackspaceAtTheFieldsEndSelectsIt", -1, 10, "B", {5, 5}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"ASecondBackspaceDeletesIt", -1, 10, "BB", {5, 0}, "Dear , hi", {0, 0}},
        SelectionCase{"DeleteAtTheFieldsStartSelectsIt", -1, 5, "D", {5, 5}, "Dear Alice, hi", {5, 5}},
        SelectionCase{"TypingAfterTheFieldDoesNotExtendIt", -1, 10, "xy", {12, 0}, "Dear Alicexy, hi", {5, 5}},
        SelectionCase{"TypingBeforeTheFieldDoesNotJoinIt", -1, 5, "x", {6, 0}, "Dear xAlice, hi", {6, 5}}),
    [](const ::testing::TestParamInfo<SelectionCase> &info) { return std::string(info.param.name); });

// A caret strictly inside a field overlaps it, one on either edge does not, and {10, 5} touches
// "Alice" and "Bob" without entering them. Adjusting {7, 9}, which runs from 7 to 16, widens both
// ends to 5 and 18, hence {5, 13}.
TEST_F(FieldEditorTest, FieldsOverlappingARangeLeaveOutFieldsThatOnlyTouchIt)
{
    storage.setAttributedString(fieldedText(QStringLiteral("Dear Alice and Bob."), true));
    EXPECT_EQ(view->fieldsOverlappingRange({7, 0}), (QList<TextRange>{{5, 5}}));
    EXPECT_TRUE(view->fieldsOverlappingRange({5, 0}).isEmpty());
    EXPECT_TRUE(view->fieldsOverlappingRange({10, 5}).isEmpty());
    // From 4 to 16 the range reaches just one character into "Bob", yet the field is reported with
    // its full range.
    EXPECT_EQ(view->fieldsOverlappingRange({4, 12}), (QList<TextRange>{{5, 5}, {15, 3}}));
    // The end of the text is a valid caret position with no character behind it to look up.
    EXPECT_TRUE(view->fieldsOverlappingRange({storage.length(), 0}).isEmpty());
    // A first field and a last one: the selection takes both ends whole.
    EXPECT_EQ(view->adjustRangeToFieldBoundaries({7, 9}, {0, 0}), (TextRange{5, 13}));
}

TEST_F(FieldEditorTest, TypingRightAfterAFieldIsOneUndoStepOfPlainText)
{
    view->setSelectedRange({10, 0});
    for (QChar c : QStringLiteral("abc"))
        sendKey(view.get(), 0, Qt::NoModifier, QString(c));
    EXPECT_EQ(storage.string(), QStringLiteral("Dear Aliceabc, hi"));
    // The first typed character is the one most likely to inherit the field from its left
    // neighbour.
    EXPECT_FALSE(storage.attribute(FieldKey, 10).isValid());
    // The three letters arrive as separate key events, yet a single undo takes them all away.
    undo.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("Dear Alice, hi"));
}

TEST_F(FieldEditorTest, CopiedFieldsPasteIntoAnotherBoxAtTheSamePlaces)
{
    storage.setAttributedString(fieldedText(QStringLiteral("Dear Alice and Bob."), true));
    // From the start of "Alice" to the end of "Bob", 5 to 18, with the plain " and " in between.
    view->setSelectedRange({5, 13});
    view->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(TextMimeData::MergeFieldsType));
    EXPECT_TRUE(data->hasFormat(TextMimeData::AttributedStringMimeType));
    // With fields in the selection no plain text is offered, unlike in the ordinary copy.
    EXPECT_FALSE(data->hasText());
    EXPECT_EQ(data->data(TextMimeData::MergeFieldsType), view->fieldRangeDataForPasteboard());
    // Ranges relative to the copied text, in the old-style form.
    const QVariantList entries = PropertyList::readOldStyle(data->data(TextMimeData::MergeFieldsType)).toList();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).toMap().value(QStringLiteral("ASFieldRangeKey")).toString(), QStringLiteral("{0, 5}"));
    // "Bob" began at 15 and the copied text at 5, so its range is stored from 10.
    EXPECT_EQ(entries.at(1).toMap().value(QStringLiteral("ASFieldRangeKey")).toString(), QStringLiteral("{10, 3}"));

    TextStorage other(AttributedString(QStringLiteral("Hi !"), sans()));
    // Declared after its storage, so it is destroyed first, as in the fixture.
    std::unique_ptr<ASTextView> second(ASTextView::makeEditor(QRectF(0, 0, 400, 100), QSizeF(400, 1e6)));
    other.addLayoutManager(second->layoutManager());
    second->setSelectedRange({3, 0});
    second->paste();
    EXPECT_EQ(other.string(), QStringLiteral("Hi Alice and Bob!"));
    // The paste went in at 3, so the stored starts 0 and 10 become 3 and 13.
    EXPECT_EQ(second->fieldsOverlappingRange({0, other.length()}), (QList<TextRange>{{3, 5}, {13, 3}}));
    // The dictionaries come back as they went, numbers as numbers.
    EXPECT_EQ(other.attribute(FieldKey, 3), QVariant(FirstName));
    // A plain old-style property list has no number type, so a number is easily turned into a
    // string on the way.
    EXPECT_NE(other.attribute(FieldKey, 3).toMap().value(QStringLiteral("ASDateFormatIndex")).metaType().id(),
              QMetaType::QString);
    EXPECT_EQ(other.attribute(FieldKey, 13), QVariant(LastName));
    // Index 8 is the space right after "Alice", which must not be drawn into the field.
    EXPECT_FALSE(other.attribute(FieldKey, 8).isValid());
}

TEST_F(FieldEditorTest, CopyWithoutFieldsIsTheOrdinaryCopy)
{
    view->setSelectedRange({0, 4});
    view->copy();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("Dear"));
    EXPECT_FALSE(data->hasFormat(TextMimeData::MergeFieldsType));
}

TEST_F(FieldEditorTest, PastedFieldDataThatIsDamagedOrHasNoStyledTextBringsNoField)
{
    // The styled text says "Alice" is a field, the field data is damaged: the text comes without it.
    auto damaged = new QMimeData;
    // Writes styled text and field data together; the next line then replaces only the field data,
    // so the field attribute inside the styled text stays.
    TextMimeData::writeAttributedStringWithFields(damaged, fieldedText(QStringLiteral("Dear Alice")), FieldKey);
    damaged->setData(TextMimeData::MergeFieldsType, QByteArray("(garbage"));
    // The clipboard takes ownership of the data, so the test does not delete it.
    QApplication::clipboard()->setMimeData(damaged);
    view->setSelectedRange({0, 0});
    view->paste();
    EXPECT_EQ(storage.string(), QStringLiteral("Dear AliceDear Alice, hi"));
    // Only the original field remains, moved from 5 to 15 by the ten pasted characters. Fields in
    // a paste come from the field data, not from the attribute in the styled text.
    EXPECT_EQ(allFields(), (QList<TextRange>{{15, 5}}));

    // Field data beside plain text only: nothing is pasted.
    auto plain = new QMimeData;
    plain->setText(QStringLiteral("Alice"));
    // The field data itself is valid here, so the missing styled text is the only reason for the
    // paste to do nothing.
    plain->setData(TextMimeData::MergeFieldsType, TextMimeData::mergeFieldData({{{0, 5}, FirstName}}));
    QApplication::clipboard()->setMimeData(plain);
    view->paste();
    EXPECT_EQ(storage.string(), QStringLiteral("Dear AliceDear Alice, hi"));
}

TEST_F(FieldEditorTest, PasteAndMatchStyleOverAFieldTakesItsStyleButNotTheField)
{
    auto data = new QMimeData;
    data->setText(QStringLiteral("Bob"));
    QApplication::clipboard()->setMimeData(data);
    QAction item;
    // The menu check recognises the command by the action's object name.
    item.setObjectName(QStringLiteral("pasteAndMatchStyle:"));
    EXPECT_TRUE(view->validateMenuItem(&item));
    view->setSelectedRange({5, 5});
    view->pasteAndMatchStyle();
    EXPECT_EQ(storage.string(), QStringLiteral("Dear Bob, hi"));
    // Comparing the whole attribute set shows two things at once: the font and colour of the
    // replaced text are kept, and the field key is gone.
    EXPECT_EQ(storage.attributesAtIndex(5), sans());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Paste"));
    QApplication::clipboard()->clear();
    // With nothing on the clipboard to paste, the command is disabled.
    EXPECT_FALSE(view->validateMenuItem(&item));
}

TEST_F(FieldEditorTest, ADropInsideAFieldLandsBeforeItWithTheDroppedFields)
{
    QMimeData data;
    AttributedString dropped(QStringLiteral("Hey, Smith"), sans());
    dropped.addAttribute(FieldKey, LastName, 5, 5);
    TextMimeData::writeAttributedStringWithFields(&data, dropped, FieldKey);
    // Index 7 is inside "Alice", so the insertion moves back to 5. The ten dropped characters end
    // up selected as {5, 10}, "Smith" lands at 5 + 5 = 10, and "Alice" moves from 5 to 15.
    QDropEvent drop(widgetPointOf(7), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    view->concludeDragOperation(&drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(storage.string(), QStringLiteral("Dear Hey, SmithAlice, hi"));
    EXPECT_EQ(view->selectedRange(), (TextRange{5, 10}));
    // The two fields now touch at 15 and must still be listed as two.
    EXPECT_EQ(allFields(), (QList<TextRange>{{10, 5}, {15, 5}}));
    EXPECT_EQ(storage.attribute(FieldKey, 10).toMap(), LastName);

    // Field data with no text inserts nothing.
    QMimeData bare;
    bare.setData(TextMimeData::MergeFieldsType, TextMimeData::mergeFieldData({{{0, 5}, FirstName}}));
    QDropEvent refused(widgetPointOf(1), Qt::CopyAction, &bare, Qt::LeftButton, Qt::NoModifier);
    view->concludeDragOperation(&refused);
    // A drop that inserts nothing is left unaccepted, which tells the drag's source that nothing
    // was taken.
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(storage.string(), QStringLiteral("Dear Hey, SmithAlice, hi"));
}

TEST_F(FieldEditorTest, DroppedPlainTextGetsItsFieldsOverTheRangeEndingAtTheCaret)
{
    // What the canvas does after it has put the dropped words in: they end at the caret.
    storage.setAttributedString(AttributedString(QStringLiteral("Hi Alice"), sans()));
    view->setSelectedRange({8, 0});
    QMimeData data;
    data.setText(QStringLiteral("Alice"));
    EXPECT_FALSE(view->replaceDroppedTextWithFields(&data));  // no field data: nothing to restore
    data.setData(TextMimeData::MergeFieldsType, TextMimeData::mergeFieldData({{{0, 5}, FirstName}}));
    // The text is already there, so only the attributes change: five characters ending at caret 8
    // give the range {3, 5}.
    EXPECT_TRUE(view->replaceDroppedTextWithFields(&data));
    EXPECT_EQ(storage.string(), QStringLiteral("Hi Alice"));
    EXPECT_EQ(allFields(), (QList<TextRange>{{3, 5}}));
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 5}));
    // Longer than the text before the caret: nothing changes.
    view->setSelectedRange({2, 0});
    // Five characters ending at caret 2 would have to start at -3, so the call refuses.
    EXPECT_FALSE(view->replaceDroppedTextWithFields(&data));
}

TEST_F(FieldEditorTest, ADragOutOfTheViewIsAnnouncedBeforeAndAfter)
{
    QStringList heard;
    // The handlers capture `heard` by reference, so they have to be removed before the test
    // returns.
    for (const QString &name : {ASGraphicView::DragStartedInTextViewNotification, ASGraphicView::DragEndedInTextViewNotification})
        NotificationCenter::defaultCenter().addObserver(this, name, nullptr, [&, editor = view.get()](const Notification &n) {
            EXPECT_EQ(n.object(), static_cast<const TextView *>(editor));
            heard.append(n.name());
        });
    view->setSelectedRange({5, 5});
    auto data = new QMimeData;
    ASSERT_TRUE(view->writeSelectionToMimeData(data, view->selectedRange()));
    EXPECT_TRUE(data->hasFormat(TextMimeData::MergeFieldsType));
    EXPECT_FALSE(data->hasText());
    // The drag's own loop, where the platform runs one, is called off from inside it.
    QStringList heardDuring;
    QObject timerOwner;  // the timer goes with the test where the platform runs no loop
    // A zero timer fires only when an event loop turns, here the drag's own. The copy taken then
    // shows what had been announced while the drag was still running.
    QTimer::singleShot(0, &timerOwner, [&] {
        heardDuring = heard;
        QDrag::cancel();
    });
    view->dragImage(QImage(), QPointF(), QSizeF(), nullptr, data, view.get(), true);
    // The call returns once the drag is over, so both notifications have been heard by now, in
    // this order.
    EXPECT_EQ(heard, (QStringList{ASGraphicView::DragStartedInTextViewNotification,
                                  ASGraphicView::DragEndedInTextViewNotification}));
    // Empty when no loop ran and the timer never fired; there is then no state during the drag to
    // check.
    if (!heardDuring.isEmpty()) {
        EXPECT_EQ(heardDuring, QStringList{ASGraphicView::DragStartedInTextViewNotification});
    }
    // A drag that was called off must leave the dragged field in place.
    EXPECT_EQ(storage.string(), QStringLiteral("Dear Alice, hi"));
    NotificationCenter::defaultCenter().removeObserver(this);
}

}  // namespace
