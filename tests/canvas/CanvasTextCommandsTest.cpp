// The canvas's text commands: Add Text to Shape gives a shape its first text and opens it with the
// word selected, text typed with no editor open only beeps, the editors the canvas hands to text boxes
// keep merge fields whole, and the interface text view pastes in the style of what it replaces.
#include "CanvasFixture.h"

#include "ASImage.h"
#include "ASTextArea.h"
#include "ASTextEditorView.h"
#include "ASTextView.h"
#include "Beep.h"
#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {

class CanvasTextCommandsTest : public CanvasFixture
{
protected:
    void TearDown() override
    {
        // Close an editor that a test left open before the base class takes its own state down.
        canvas->endEditing();
        // Objects given to deleteLater() die only when a DeferredDelete event is delivered. No
        // event loop runs between tests, so the pending ones are delivered by hand here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CanvasFixture::TearDown();
    }
};

TEST_F(CanvasTextCommandsTest, AddTextToShapeOpensTheShapeWithTheWordSelected)
{
    auto shape = addRectangle(QRectF(60, 50, 120, 80), Qt::red);
    // Adding the rectangle does not select it, and with no selection the command is refused.
    EXPECT_FALSE(canvas->canAddTextToShape());
    canvas->selectGraphic(shape);
    ASSERT_TRUE(canvas->canAddTextToShape());
    canvas->performAction(QStringLiteral("addTextToShape:"), nullptr);

    ASSERT_NE(shape->ownContents(), nullptr);
    EXPECT_EQ(shape->ownContents()->string(), QStringLiteral("Text"));
    const QFont font = shape->ownContents()->attribute(Font, 0).value<QFont>();
    EXPECT_EQ(font.pointSizeF(), 12.0);
    EXPECT_EQ(shape->ownContents()->attribute(Color, 0).value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(canvas->editingGraphic(), shape.get());
    auto *editor = qobject_cast<ASTextView *>(shape->textEditor());
    ASSERT_NE(editor, nullptr) << "the canvas edits text in views that keep merge fields whole";
    // A range is a start and a length, so {0, 4} covers all four letters of "Text".
    EXPECT_EQ(editor->selectedRange(), (TextRange{0, 4}));

    // Typing replaces the word.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, QStringLiteral("H"));
    // Sent straight to the editor, so the test does not depend on which widget has the keyboard
    // focus.
    QApplication::sendEvent(editor, &key);
    EXPECT_EQ(shape->ownContents()->string(), QStringLiteral("H"));
}

TEST_F(CanvasTextCommandsTest, AddTextToShapeActsOnlyOnAnUnlockedGraphicThatHoldsText)
{
    auto image = std::make_shared<ASImage>();
    image->setBounds(QRectF(60, 50, 40, 40));
    doc->insertGraphic(image, 0, 1, 0);
    auto locked = addRectangle(QRectF(120, 50, 40, 40), Qt::blue);
    locked->setLocked(true);
    canvas->selectGraphic(image);
    EXPECT_FALSE(canvas->canAddTextToShape());
    // selectGraphic adds to the selection, so the image has to be dropped first; otherwise it
    // could be the reason for the second refusal.
    canvas->deselectAll(nullptr);
    canvas->selectGraphic(locked);
    EXPECT_FALSE(canvas->canAddTextToShape());
    // Calls the command itself, past its validation: it has to refuse the locked shape on its own,
    // creating no text and opening no editor.
    canvas->addTextToShape(nullptr);
    EXPECT_EQ(locked->ownContents(), nullptr);
    EXPECT_EQ(canvas->editingGraphic(), nullptr);
}

TEST_F(CanvasTextCommandsTest, TypingOnTheCanvasWithNoEditorOnlyBeeps)
{
    auto shape = addRectangle(QRectF(60, 50, 120, 80), Qt::red);
    canvas->selectGraphic(shape);
    // Empties the undo stack so that canUndo() below answers for the key press alone, not for
    // adding the shape.
    doc->undoManager()->removeAllActions();
    const QRectF before = shape->bounds();
    BeepTesting::resetBeepCount();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(canvas.get(), &key);
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    EXPECT_EQ(shape->ownContents(), nullptr);
    EXPECT_EQ(shape->bounds(), before);
    EXPECT_FALSE(doc->undoManager()->canUndo());
    // A command chord is not text.
    QKeyEvent chord(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("k"));
    QApplication::sendEvent(canvas.get(), &chord);
    // Still 1, the beep of the plain "a": the Control chord added none, though its event carries
    // the text "k".
    EXPECT_EQ(BeepTesting::beepCount(), 1);
}

// Joins one editor view to a text storage and an undo manager, with no canvas involved. Each test
// starts from "plain bold", where characters 0 to 5 are 12 point and 6 to 9 are 20 point bold, so
// a test can tell which run's style a change took up.
class TextEditorViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.reset(ASTextEditorView::makeEditor(QRectF(0, 0, 200, 60), QSizeF(200, 1e6)));
        // The view lays out whatever this storage holds, so the tests edit through the view and
        // read the result from the storage.
        storage.addLayoutManager(view->layoutManager());
        view->setAllowsUndo(true);
        view->setUndoManager(&undo);
        undo.setGroupsByEvent(false);
        AttributedString text(QStringLiteral("plain bold"), {{Font, makeFont(QStringLiteral("Liberation Sans"), 12)}});
        text.addAttribute(Font, makeFont(QStringLiteral("Liberation Sans"), 20, QFont::Bold), 6, 4);
        storage.setAttributedString(text);
    }
    // Members are destroyed in reverse order, so the view, declared last, goes first, while the
    // storage and the undo manager it was given still exist.
    TextStorage storage;
    UndoManager undo;
    std::unique_ptr<ASTextEditorView> view;
};

TEST_F(TextEditorViewTest, PasteMatchesTheStyleOfTheReplacedTextAsOneStep)
{
    auto data = new QMimeData;
    // The copied text is red and names no font, so it differs from the text it will replace in
    // both attributes checked below.
    TextMimeData::writeAttributedString(data, AttributedString(QStringLiteral("BIG"), {{Color, QColor(Qt::red)}}));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    QAction item;
    item.setObjectName(QStringLiteral("pasteAndMatchStyle:"));
    EXPECT_TRUE(view->validateMenuItem(&item));
    // Selects "bold". After the paste "BIG" fills positions 6 to 8, so the attribute checks at 7
    // look at its middle letter.
    view->setSelectedRange({6, 4});
    view->pasteAndMatchStyle();
    EXPECT_EQ(storage.string(), QStringLiteral("plain BIG"));
    EXPECT_EQ(storage.attribute(Font, 7).value<QFont>(), makeFont(QStringLiteral("Liberation Sans"), 20, QFont::Bold));
    EXPECT_FALSE(storage.attribute(Color, 7).isValid());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Paste"));
    // A single undo must bring back the whole old text, which shows that removing, inserting and
    // restyling were registered as one step.
    undo.undo();
    EXPECT_EQ(storage.string(), QStringLiteral("plain bold"));

    QApplication::clipboard()->clear();
    // The same item is refused once the clipboard is empty, while copy: below stays enabled
    // because it does not depend on the clipboard.
    EXPECT_FALSE(view->validateMenuItem(&item));
    QAction other;
    other.setObjectName(QStringLiteral("copy:"));
    EXPECT_TRUE(view->validateMenuItem(&other));
}

TEST_F(TextEditorViewTest, DrawsABlackBorderRoundItself)
{
    view->setDrawsBackground(true);
    view->setBackgroundColor(Qt::white);
    const QImage picture = view->grab().toImage();
    // The picture is in widget pixels, so points of the 200 by 60 view are mapped first: (0, 30)
    // is halfway down the left edge, and (100, 50) is well inside, 10 above the bottom.
    const QPoint edge = view->viewToWidgetTransform().map(QPointF(0, 30)).toPoint();
    const QPoint inside = view->viewToWidgetTransform().map(QPointF(100, 50)).toPoint();
    // qGray runs from 0 for black to 255 for white, so a limit of 80 still accepts a border pixel
    // slightly blended with the white background.
    EXPECT_LT(qGray(picture.pixel(edge)), 80);
    EXPECT_EQ(picture.pixel(inside), QColor(Qt::white).rgb());
}

}  // namespace
