// End to end through the real program: a text box on the open page is opened for editing with a
// double-click, typed into, left with a press beside it, saved with the keyboard shortcut, and read back after the
// program is started again. Along the way the window controller answers the canvas's question whether
// text is being edited, as the edit area has it.
#include "RealWindowFixture.h"

#include "ASCurvedLine.h"
#include "ASTextArea.h"
#include "Beep.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <functional>

namespace {


constexpr const char *Words = "Sunny day";

class EndToEndTextEditingTest : public RealWindowTest
{
protected:
    // The fixture library, with a text box added under the yellow disc's top of the first page (the
    // page the program opens on).
    void writeLibrary() override
    {
        using namespace TextAttributes;
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(100, 60, 400, 80));
        box->setContents(AttributedString(QString::fromLatin1(Words),
                                          {{Font, makeFont(QStringLiteral("Liberation Sans"), 36)},
                                           {Color, QColor(Qt::black)}}));
        writeLibraryAddingToFirstPage(box);
    }

    std::shared_ptr<ASTextArea> theBox() const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (auto box = std::dynamic_pointer_cast<ASTextArea>(g))
                    return box;
        return nullptr;
    }
    static QString textOf(const ASTextArea &box) { return box.contents() ? box.contents()->string() : QString(); }
};

TEST_F(EndToEndTextEditingTest, ATextBoxEditedInPlaceKeepsItsNewTextAfterSavingAndARestart)
{
    launch();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Beach.albumora")));
    const std::shared_ptr<ASTextArea> box = theBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(textOf(*box), QString::fromLatin1(Words));
    EXPECT_FALSE(controller()->textMode());

    // A double-click on the words opens the box for editing: the edit area is in text mode, and the
    // window controller says so to the canvas.
    const QPoint words = pixelsOf(box->bounds().center());
    ASSERT_TRUE(canvas()->rect().contains(words));
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, words);
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), box.get());
    EXPECT_TRUE(controller()->editController()->textMode());
    EXPECT_TRUE(controller()->textMode());
    // Only the page's own mode edits text; the edit area's state does not count in the others.
    for (int mode : {int(ASWindowController::LibraryMode), int(ASWindowController::PageGridMode)}) {
        controller()->setWindowMode(mode);
        EXPECT_FALSE(controller()->textMode()) << mode;
    }
    controller()->setWindowMode(ASWindowController::DesignMode);
    EXPECT_TRUE(controller()->textMode());

    // Typing goes to the editor over the box, at the end of its text.
    TextView *editor = box->textEditor();
    ASSERT_NE(editor, nullptr);
    editor->setSelectedRange({qint64(textOf(*box).size()), 0});
    QTest::keyClicks(editor, QStringLiteral(" at the sea"));
    runPendingEvents();
    EXPECT_EQ(textOf(*box), QStringLiteral("Sunny day at the sea"));

    // In text mode a press on the words stays with the editor.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, words);
    runPendingEvents();
    EXPECT_EQ(canvas()->editingGraphic(), box.get());
    EXPECT_TRUE(controller()->textMode());

    // A press on the bare page beside the box leaves text mode: the editor closes.
    const QPoint beside = pixelsOf(box->bounds().bottomLeft() + QPointF(10, 40));
    ASSERT_TRUE(canvas()->rect().contains(beside));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, beside);
    runPendingEvents();
    EXPECT_FALSE(controller()->textMode());
    EXPECT_FALSE(controller()->editController()->textMode());
    EXPECT_EQ(canvas()->editingGraphic(), nullptr);
    EXPECT_EQ(textOf(*box), QStringLiteral("Sunny day at the sea"));

    // Saved with the keyboard shortcut of File > Save.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Beach.albumora")));
    const std::shared_ptr<ASTextArea> reopened = theBox();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(textOf(*reopened), QStringLiteral("Sunny day at the sea"));
    EXPECT_FALSE(controller()->textMode()) << "a new start edits no text";
}

// While a box is edited, the Edit menu's commands chosen with the mouse act on its text, as its keys
// do: Copy copies the selected words (not the box), Paste and Match Style pastes in the words' style,
// Cut and Delete are there only with a selection; once editing ends they are the canvas's again.
TEST_F(EndToEndTextEditingTest, TheEditMenuActsOnTheEditedTextWhileABoxIsEdited)
{
    launch();
    const std::shared_ptr<ASTextArea> box = theBox();
    ASSERT_NE(box, nullptr);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), box.get());
    TextView *editor = box->textEditor();
    ASSERT_NE(editor, nullptr);

    editor->setSelectedRange({0, 0});
    for (const char *action : {"copy:", "cut:", "delete:"})
        EXPECT_FALSE(menuItem(action)->isEnabled()) << action << " without a selection";
    choose("selectAll:");
    EXPECT_EQ(editor->selectedRange().length, qint64(textOf(*box).size()));

    editor->setSelectedRange({0, 5});
    QApplication::clipboard()->clear();
    choose("copy:");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Sunny"));
    EXPECT_EQ(textOf(*box), QString::fromLatin1(Words));

    QApplication::clipboard()->setText(QStringLiteral("Rainy"));
    editor->setSelectedRange({0, 5});
    choose("pasteAndMatchStyle:");
    runPendingEvents();
    EXPECT_EQ(textOf(*box), QStringLiteral("Rainy day"));
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Paste"));
    // The pasted word keeps the box's 36-point type.
    const QFont pasted = box->contents()->attribute(TextAttributes::Font, 0).value<QFont>();
    EXPECT_EQ(pasted.pointSizeF(), 36.0);

    editor->setSelectedRange({5, 4});
    choose("delete:");
    EXPECT_EQ(textOf(*box), QStringLiteral("Rainy"));

    // A press beside the box ends editing: Paste and Match Style is the text's only, Copy the box's.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().bottomLeft() + QPointF(10, 40)));
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), nullptr);
    EXPECT_FALSE(menuItem("pasteAndMatchStyle:")->isEnabled());
}

// Leaving bezier mode ends the drawing of the curve on the page's canvas, and Shift pressed and
// released over the canvas reaches the window controller, which shows the detail thumbnails while it
// is held.
TEST_F(EndToEndTextEditingTest, LeavingBezierModeEndsTheCurveAndShiftOverTheCanvasShowsDetailThumbnails)
{
    launch();
    auto curve = std::make_shared<ASCurvedLine>();
    curve->setVisiblePageOrigin(canvas()->visiblePageRect().topLeft());
    curve->addControlPointAndModifiersAtPoint(QPointF(100, 400));
    ASDocument *page = controller()->document();
    page->insertGraphic(curve, 0, page->layerCount() - 1, 0);
    controller()->setBezierMode(true);
    canvas()->setEditingBezierGraphic(curve.get());
    ASSERT_EQ(canvas()->editingBezierGraphic(), curve.get());
    controller()->setBezierMode(true);
    EXPECT_EQ(canvas()->editingBezierGraphic(), curve.get()) << "staying in the mode keeps the curve";
    controller()->setBezierMode(false);
    EXPECT_FALSE(controller()->bezierMode());
    EXPECT_EQ(canvas()->editingBezierGraphic(), nullptr);

    struct Step {
        const char *name;
        bool press;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;  // as the event reports them
        bool showing;
    };
    const Step steps[] = {
        {"Shift down", true, Qt::Key_Shift, Qt::ShiftModifier, true},
        {"Control down with Shift held", true, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier, true},
        {"Shift up with Control held", false, Qt::Key_Shift, Qt::ControlModifier, false},
        {"Control up", false, Qt::Key_Control, Qt::NoModifier, false},
    };
    canvas()->setFocus();
    for (const Step &step : steps) {
        if (step.press)
            QTest::keyPress(canvas(), step.key, step.modifiers);
        else
            QTest::keyRelease(canvas(), step.key, step.modifiers);
        EXPECT_EQ(controller()->showingDetailThumbnails(), step.showing) << step.name;
    }
}

}  // namespace

namespace {

// Words copied in another program are pasted into text, never onto the page: Edit > Paste on the
// canvas with nothing edited reads graphics, files and pictures only, so plain or styled words place
// nothing there, name no undo step and beep; with the box open the same Ctrl+V puts them into its text.
TEST_F(EndToEndTextEditingTest, WordsFromAnotherProgramPasteIntoTheEditedBoxButNotOntoThePage)
{
    BeepTesting::setSilent(true);
    launch();
    const std::shared_ptr<ASTextArea> box = theBox();
    ASSERT_NE(box, nullptr);
    qsizetype before = 0;
    for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
        before += layer.size();
    // The bare page beside the box, clicked so that the canvas has the keyboard.
    const QPoint beside = pixelsOf(box->bounds().bottomLeft() + QPointF(10, 40));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, beside);
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), nullptr);
    UndoManager *undo = controller()->document()->undoManager();
    const auto steps = undo->undoCount();

    const auto plain = [] {
        auto *data = new QMimeData;
        data->setText(QStringLiteral(" windy"));
        return data;
    };
    const auto styled = [] {
        auto *data = new QMimeData;
        TextMimeData::writeAttributedString(data, AttributedString(QStringLiteral(" windy"), {{TextAttributes::Color, QColor(Qt::red)}}));
        return data;
    };
    for (const auto &make : {std::function<QMimeData *()>(plain), std::function<QMimeData *()>(styled)}) {
        QApplication::clipboard()->setMimeData(make());
        const int beeps = BeepTesting::beepCount();
        QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
        runPendingEvents();
        qsizetype after = 0;
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            after += layer.size();
        EXPECT_EQ(after, before);
        EXPECT_EQ(undo->undoCount(), steps);
        EXPECT_EQ(BeepTesting::beepCount(), beeps + 1);
    }

    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, pixelsOf(box->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->editingGraphic(), box.get());
    TextView *editor = box->textEditor();
    ASSERT_NE(editor, nullptr);
    QApplication::clipboard()->setMimeData(plain());
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_EQ(textOf(*box), QStringLiteral("Sunny day windy"));
    BeepTesting::setSilent(false);
}

}  // namespace
