// The canvas's side of editing a text box in place: starting and ending are undo steps of their own,
// and undoing them opens and closes the editor again.
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "FontManager.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "UndoManager.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts what the canvas does about its cursor rectangles, which follow what is edited.
class CursorCountingView : public ASGraphicView
{
public:
    // Only counts and does not call the base version, so the tests see the requests without the
    // work they would start.
    void invalidateCursorRects() override { ++cursorRectInvalidations; }
    int cursorRectInvalidations = 0;
};

class CanvasTextEditingTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        undo = document.undoManager();
        undo->setGroupsByEvent(false);
        view.resize(800, 600);
        box->setBounds(QRectF(0, 0, 100, 40));
        box->setContents(AttributedString(
            QStringLiteral("undo"), {{TextAttributes::Font, TextAttributes::makeFont(QStringLiteral("Liberation Sans"), 12)}}));
        document.insertGraphic(box, 0, 0, 0);
        // Drops what setting up the box registered, so the first step on the stack is the one a
        // test makes.
        undo->removeAllActions();
    }
    void TearDown() override
    {
        // Ends editing while both the box and the view still exist, since both are members
        // destroyed only after TearDown.
        box->endEditingInView(&view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The font manager is shared by the whole process, so a font selected here would otherwise
        // carry over into later tests.
        FontManager::sharedFontManager().clearSelectedFont();
        TempHomeTest::TearDown();
    }

    ASDocument document;
    UndoManager *undo = nullptr;
    CursorCountingView view;
    std::shared_ptr<ASTextArea> box = std::make_shared<ASTextArea>();
};

TEST_F(CanvasTextEditingTest, UndoReopensAndClosesTheEditor)
{
    view.startEditingGraphic(box.get(), nullptr, false);
    EXPECT_EQ(view.editingGraphic(), box.get());
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Start Editing"));
    view.endEditing();
    EXPECT_EQ(view.editingGraphic(), nullptr);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("End Editing"));

    // The steps come off in reverse: the first undo takes back End Editing and reopens the editor,
    // the second takes back Start Editing and closes it.
    undo->undo();
    EXPECT_EQ(view.editingGraphic(), box.get());
    EXPECT_NE(box->textEditor(), nullptr);
    undo->undo();
    EXPECT_EQ(view.editingGraphic(), nullptr);
    EXPECT_EQ(box->textEditor(), nullptr);
    // Start, end, reopen and close make four changes of what is edited, each needing at least one
    // invalidation; more are allowed.
    EXPECT_GE(view.cursorRectInvalidations, 4);
}

TEST_F(CanvasTextEditingTest, EndingWithNothingEditedDoesNothing)
{
    // No editor is open, so the call must not register an End Editing step that undo would then
    // have to reverse.
    view.endEditing();
    EXPECT_EQ(view.editingGraphic(), nullptr);
    EXPECT_FALSE(undo->canUndo());
}

}  // namespace
