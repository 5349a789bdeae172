// End to end through the real program: a text box on the open page holds a merge field; it is opened
// with a double-click, the field is chosen with a click inside it, copied with the keyboard, and
// pasted after the last word; the page is saved with Ctrl+S and read back after the program is started
// again, with both fields in their places.
#include "MergeFieldText.h"
#include "RealWindowFixture.h"

#include "ASTextArea.h"
#include "ASTextView.h"
#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextStorage.h"

#include <QApplication>

namespace {

using mergefields::fieldsOf;
using mergefields::pixelsInEditor;

class EndToEndMergeFieldTest : public RealWindowTest
{
protected:
    // The fixture library, with a box reading "Dear Alice, hello" ("Alice" a field) on the first page.
    void writeLibrary() override { writeLibraryAddingToFirstPage(mergefields::fixtureFieldBox()); }

    std::shared_ptr<ASTextArea> theBox() const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (auto box = std::dynamic_pointer_cast<ASTextArea>(g))
                    return box;
        return nullptr;
    }
};

TEST_F(EndToEndMergeFieldTest, ACopiedFieldPastedAfterAWordIsKeptWholeThroughASaveAndARestart)
{
    launch();
    const std::shared_ptr<ASTextArea> box = theBox();
    ASSERT_NE(box, nullptr);

    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), box.get());
    auto *editor = qobject_cast<ASTextView *>(box->textEditor());
    ASSERT_NE(editor, nullptr);

    // A click inside the field chooses all of it.
    QTest::mouseClick(editor, Qt::LeftButton, {}, pixelsInEditor(editor, 7));
    runPendingEvents();
    EXPECT_EQ(editor->selectedRange(), (TextRange{5, 5}));
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Space, Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_NE(box->contents(), nullptr);
    EXPECT_EQ(box->contents()->string(), QStringLiteral("Dear Alice, hello Alice"));
    const QList<QPair<TextRange, QString>> expected{{{5, 5}, QStringLiteral("First")}, {{18, 5}, QStringLiteral("First")}};
    EXPECT_EQ(fieldsOf(*box), expected);

    // A press beside the box ends the editing; Ctrl+S saves.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().bottomLeft() + QPointF(10, 40)));
    runPendingEvents();
    EXPECT_EQ(canvas()->editingGraphic(), nullptr);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    const std::shared_ptr<ASTextArea> reopened = theBox();
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->contents(), nullptr);
    EXPECT_EQ(reopened->contents()->string(), QStringLiteral("Dear Alice, hello Alice"));
    EXPECT_EQ(fieldsOf(*reopened), expected);
}

}  // namespace
