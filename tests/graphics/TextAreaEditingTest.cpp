// Editing a text box in place: the editors it takes and gives back, what it tells the canvas and the
// edit area, rotation of the editor and growth while typing.
#include "ASTextArea.h"
#include "FakeDocumentHost.h"
#include "FakeEditingHost.h"
#include "FontManager.h"
#include "NotificationCenter.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

AttributedString sansText(const QString &text, double size = 12)
{
    return AttributedString(text, {{Font, makeFont(Sans, size)}});
}

// The text-editing notifications one box posts, in order.
class EditingNotificationLog
{
public:
    // Registers one observer for each of the four names, all with this box's ASGraphic part as the
    // sender. They append to the same list, so the order across different notifications is kept.
    explicit EditingNotificationLog(const ASTextArea *box)
    {
        for (const QString &name :
             {ASTextArea::StartEditingTextNotification, ASTextArea::EndEditingTextNotification,
              ASTextArea::StartEditingMultitextNotification, ASTextArea::EndEditingMultitextNotification}) {
            m_tokens << NotificationCenter::defaultCenter().addObserver(
                this, name, static_cast<const ASGraphic *>(box), [this](const Notification &n) { names << n.name(); });
        }
    }
    // Each callback captures this log, so all the tokens are given back before it is destroyed.
    ~EditingNotificationLog()
    {
        for (auto token : m_tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    EditingNotificationLog(const EditingNotificationLog &) = delete;
    EditingNotificationLog &operator=(const EditingNotificationLog &) = delete;
    QStringList names;

private:
    QList<NotificationCenter::Token> m_tokens;
};

// The tests run no event loop, so an object passed to deleteLater would stay alive. The null
// receiver delivers the pending deletions of every object.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Boxes on a page of a fresh document and a canvas to edit them in. Editing that a test leaves open is
// ended, so the shared editor is free for the next test.
class TextEditingTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The base class prepares the temporary home before the document and the canvas are
        // created.
        TempHomeTest::SetUp();
        document = std::make_unique<FakeDocumentHost>();
        undo = document->undoManager();
        view = std::make_unique<FakeEditingHost>();
        view->resize(800, 600);
    }
    void TearDown() override
    {
        // Runs for every box, including those already finished or never edited, so ending must be
        // harmless for them. It covers boxes from addBox edited in the fixture's own view; a test
        // that uses another view has to end that editing itself.
        for (const auto &box : boxes)
            box->endEditingInView(view.get());
        // Editors given up above are deleted here, while the boxes, the view and the document
        // still exist.
        flushDeferredDeletes();
        boxes.clear();
        view.reset();
        document.reset();
        // The font manager is shared by the whole process. A font left selected would be taken up
        // by empty boxes in later tests.
        FontManager::sharedFontManager().clearSelectedFont();
        TempHomeTest::TearDown();
    }

    // The box is held both by the document and by this fixture, so it outlives the pointer a test
    // keeps.
    std::shared_ptr<ASTextArea> addBox(const QRectF &bounds, const QString &text = QString())
    {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(bounds);
        // Tests for null, not for empty: without the argument the box has no text storage at all,
        // while an empty text that is not null would still give it one. Tests below depend on that
        // difference.
        if (!text.isNull())
            box->setContents(sansText(text));
        document->place(box);
        boxes.append(box);
        return box;
    }

    std::unique_ptr<FakeDocumentHost> document;
    // Borrowed from the document and valid only as long as it exists.
    UndoManager *undo = nullptr;
    std::unique_ptr<FakeEditingHost> view;
    QList<std::shared_ptr<ASTextArea>> boxes;
};

}  // namespace

TEST_F(TextEditingTest, StandaloneBoxEditsItsOwnTextWithTheSharedEditorAndGivesItBack)
{
    const auto box = addBox(QRectF(20, 30, 150, 40), QStringLiteral("Hello"));
    EditingNotificationLog log(box.get());

    // The last argument asks for the whole text to be selected. It is false here, so the insertion
    // point is expected at the start.
    box->startEditingWithEvent(nullptr, view.get(), false);
    TextView *editor = box->textEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor, ASTextArea::sharedTextEditor());
    EXPECT_TRUE(ASTextArea::sharedTextEditorInUse());
    EXPECT_EQ(view->editingGraphic(), box.get());
    EXPECT_EQ(view->editorView(), editor);
    EXPECT_EQ(editor->parentWidget(), view.get());
    EXPECT_EQ(editor->delegate(), static_cast<TextViewDelegate *>(box.get()));
    // The editor works directly on the box's own storage, so typing changes the box without a step
    // that copies the text back.
    EXPECT_EQ(editor->textStorage(), box->contents());
    EXPECT_EQ(editor->frame(), box->bounds());
    // Lines wrap at the box's width, 150, while the height is practically unlimited, so text
    // longer than the box can still be laid out and the editor can grow downwards.
    EXPECT_EQ(editor->textContainer()->containerSize(), QSizeF(150, 1e6));
    EXPECT_FALSE(editor->isHorizontallyResizable());
    EXPECT_TRUE(editor->isVerticallyResizable());
    EXPECT_EQ(editor->selectedRange(), (TextRange{0, 0}));
    EXPECT_EQ(log.names, QStringList{ASTextArea::StartEditingTextNotification});

    box->endEditingInView(view.get());
    EXPECT_EQ(log.names, (QStringList{ASTextArea::StartEditingTextNotification, ASTextArea::EndEditingTextNotification}));
    EXPECT_EQ(box->textEditor(), nullptr);
    EXPECT_EQ(view->editingGraphic(), nullptr);
    EXPECT_EQ(view->editorView(), nullptr);
    // A Qt parent deletes its child widgets. If the shared editor remained a child of the canvas,
    // it would be destroyed along with it.
    EXPECT_EQ(editor->parentWidget(), nullptr);
    EXPECT_EQ(editor->delegate(), nullptr);
    // Detaching the storage keeps the editor from changing this box's text when it is next used
    // for another one.
    EXPECT_EQ(editor->textStorage(), nullptr);
    EXPECT_FALSE(ASTextArea::sharedTextEditorInUse());
    EXPECT_EQ(box->contents()->string(), QStringLiteral("Hello"));
}

TEST_F(TextEditingTest, SelectContentsSelectsTheWholeText)
{
    const auto box = addBox(QRectF(0, 0, 100, 40), QStringLiteral("Select me"));
    box->startEditingWithEvent(nullptr, view.get(), true);
    EXPECT_EQ(box->textEditor()->selectedRange(), (TextRange{0, 9}));
}

TEST_F(TextEditingTest, BoxesEditedOneAfterTheOtherShareOneEditorAndASecondIsMadeOnlyWhileItIsInUse)
{
    const auto first = addBox(QRectF(0, 0, 100, 40), QStringLiteral("first"));
    const auto second = addBox(QRectF(0, 100, 100, 40), QStringLiteral("second"));
    // A canvas records one edited graphic, so two boxes being edited at the same time need two
    // canvases.
    FakeEditingHost otherView;

    first->startEditingWithEvent(nullptr, view.get(), false);
    TextView *shared = first->textEditor();
    second->startEditingWithEvent(nullptr, &otherView, false);
    // The pointer clears itself when the editor is deleted, which lets the test check that the
    // deletion really happens.
    QPointer<TextView> own = second->textEditor();
    ASSERT_TRUE(own);
    EXPECT_NE(own.data(), shared);
    EXPECT_EQ(own->textStorage(), second->contents());

    // Ending the second frees its own editor; the first still holds the shared one.
    second->endEditingInView(&otherView);
    // The editor's deletion may be deferred, so pending deletions are carried out before the
    // check.
    flushDeferredDeletes();
    EXPECT_TRUE(own.isNull());
    EXPECT_TRUE(ASTextArea::sharedTextEditorInUse());

    // Once the first box gives the shared editor back, the second gets it instead of another one
    // of its own.
    first->endEditingInView(view.get());
    second->startEditingWithEvent(nullptr, view.get(), false);
    EXPECT_EQ(second->textEditor(), shared);
}

TEST_F(TextEditingTest, EditorTurnsWithABoxAtARightAngleOnly)
{
    struct Case {
        double rotation;
        bool editorTurns;
    };
    // Multiples of 90 degrees in either direction turn the editor. At 45 degrees the text is
    // edited upright, over the unturned bounds.
    const Case cases[] = {{90, true}, {-90, true}, {180, true}, {270, true}, {45, false}, {0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rotation);
        const auto box = addBox(QRectF(100, 100, 120, 40), QStringLiteral("turn"));
        box->setRotation(c.rotation);
        box->startEditingWithEvent(nullptr, view.get(), false);
        TextView *editor = box->textEditor();
        ASSERT_NE(editor, nullptr);
        if (c.editorTurns) {
            EXPECT_DOUBLE_EQ(editor->frameRotation(), c.rotation);
            // A turned editor starts where the box's top-left corner ends up after the turn, not
            // at the corner of the unturned bounds.
            const QPointF origin = box->rotatedPoint(box->bounds().topLeft(), false);
            EXPECT_NEAR(editor->frame().x(), origin.x(), 1e-9);
            EXPECT_NEAR(editor->frame().y(), origin.y(), 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(editor->frameRotation(), 0.0);
            EXPECT_EQ(editor->frame(), box->bounds());
        }
        // Each pass ends its editing so that the next box gets the same shared editor. This also
        // checks that no rotation is carried over from one box to the next.
        box->endEditingInView(view.get());
        // Given back unturned over the box.
        EXPECT_DOUBLE_EQ(editor->frameRotation(), 0.0);
        EXPECT_EQ(editor->frame().topLeft(), box->bounds().topLeft());
    }
}

TEST_F(TextEditingTest, TypingGrowsTheBoxAndNeverShrinksIt)
{
    const QString longText = QStringLiteral("This sentence is long enough to need several lines in the box");
    struct Case {
        const char *name;
        QRectF bounds;
        QString typed;
        bool taller;
        bool wider;
    };
    // The three boxes differ in which way they may grow. At 100 wide the width is fixed and the
    // height follows the wrapped lines; at 9 wide the box follows the length of its text instead;
    // at 300 by 200 the text already fits.
    const Case cases[] = {
        {"a box 100 wide grows down, never sideways", QRectF(10, 10, 100, 20), longText, true, false},
        {"a box at its minimum width grows sideways", QRectF(10, 10, 9, 20), QStringLiteral("Sideways"), false, true},
        {"a roomy box keeps its size", QRectF(10, 10, 300, 200), QStringLiteral("Hi"), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto box = addBox(c.bounds, QString(""));
        box->startEditingWithEvent(nullptr, view.get(), false);
        box->textEditor()->insertText(c.typed);
        EXPECT_EQ(box->contents()->string(), c.typed);
        const QRectF b = box->bounds();
        EXPECT_EQ(b.topLeft(), c.bounds.topLeft());
        if (c.taller) {
            // Growth must stop exactly at the height the text needs when wrapped at the starting
            // width, with no extra space.
            EXPECT_DOUBLE_EQ(b.height(), box->requiredSize(c.bounds.width()).height());
            EXPECT_GT(b.height(), c.bounds.height());
        } else {
            EXPECT_DOUBLE_EQ(b.height(), c.bounds.height());
        }
        if (c.wider) {
            // Asking for the size at a width of a million measures the text without wrapping, so
            // the box becomes as wide as its single line.
            EXPECT_DOUBLE_EQ(b.width(), box->requiredSize(1e6).width());
        } else {
            EXPECT_DOUBLE_EQ(b.width(), c.bounds.width());
        }

        // Deleting the text again leaves the grown box as it is.
        for (int i = 0; i < c.typed.size(); ++i)
            box->textEditor()->deleteBackward();
        // The storage is now empty but still there, and the box keeps the largest size it reached.
        EXPECT_EQ(box->contents()->length(), 0);
        EXPECT_EQ(box->bounds(), b);
        box->endEditingInView(view.get());
    }
}

TEST_F(TextEditingTest, TypingIntoABoxWithoutTextKeepsWhatWasTyped)
{
    const auto box = addBox(QRectF(0, 0, 100, 40));
    // Makes sure that the box starts without a storage, since the editing has to supply one that
    // the box then keeps.
    ASSERT_EQ(box->contents(), nullptr);
    box->startEditingWithEvent(nullptr, view.get(), false);
    box->textEditor()->insertText(QStringLiteral("typed"));
    box->endEditingInView(view.get());
    ASSERT_NE(box->contents(), nullptr);
    EXPECT_EQ(box->contents()->string(), QStringLiteral("typed"));
}

// The counterpart to the test above: a storage needed during the editing must not stay with the
// box if nothing was typed, or merely opening a box would change it.
TEST_F(TextEditingTest, EditingABoxWithoutTextAndTypingNothingLeavesItWithoutText)
{
    const auto box = addBox(QRectF(0, 0, 100, 40));
    box->startEditingWithEvent(nullptr, view.get(), false);
    box->endEditingInView(view.get());
    EXPECT_EQ(box->contents(), nullptr);
}

TEST_F(TextEditingTest, AnEmptyBoxTakesTheSelectedFontAndATextBoxKeepsItsOwn)
{
    const QFont selected = makeFont(QStringLiteral("Liberation Mono"), 20);
    // The selected family differs from the one the filled box uses, so the family found afterwards
    // shows which of the two was applied.
    FontManager::sharedFontManager().setSelectedFont(selected, false);

    const auto empty = addBox(QRectF(0, 0, 100, 40), QString(""));
    empty->startEditingWithEvent(nullptr, view.get(), false);
    empty->textEditor()->insertText(QStringLiteral("mono"));
    // The family is read from the typed text itself, so it shows the font that was actually
    // stored.
    EXPECT_EQ(empty->contents()->attribute(Font, 0).value<QFont>().family(), selected.family());
    empty->endEditingInView(view.get());

    const auto filled = addBox(QRectF(0, 50, 100, 40), QStringLiteral("sans"));
    filled->startEditingWithEvent(nullptr, view.get(), false);
    // Starting to edit is enough for this check: text already in the box must not be restyled by
    // the font selected elsewhere.
    EXPECT_EQ(filled->contents()->attribute(Font, 0).value<QFont>().family(), Sans);
}

TEST_F(TextEditingTest, LinkedBoxPostsTheFlowNotificationsAroundEditing)
{
    const auto box = addBox(QRectF(0, 0, 100, 40));
    box->setMultitextContainerIndex(0, false);
    EditingNotificationLog log(box.get());

    box->startEditingWithEvent(nullptr, view.get(), false);
    // The notice about the flow comes first, before the one about the text.
    EXPECT_EQ(log.names, (QStringList{ASTextArea::StartEditingMultitextNotification,
                                      ASTextArea::StartEditingTextNotification}));
    // A linked box's editor is placed by the edit area, which records the box with the canvas.
    view->setEditingGraphic(box.get(), nullptr);
    // Cleared so that the next check sees only what ending posts.
    log.names.clear();
    box->endEditingInView(view.get());
    // Unlike a standalone box, a linked one posts just the flow's notice when editing ends, not
    // the text notice as well.
    EXPECT_EQ(log.names, QStringList{ASTextArea::EndEditingMultitextNotification});
    EXPECT_EQ(view->editingGraphic(), nullptr);
    EXPECT_FALSE(ASTextArea::sharedTextEditorInUse());
}

TEST_F(TextEditingTest, FirstEditTurnsATextPlaceholderIntoAnOrdinaryBox)
{
    const auto box = addBox(QRectF(0, 0, 200, 40), QStringLiteral("Your title here"));
    box->setIsPlaceholder(true);
    box->setPlaceholderTypeString(ASTextArea::RegularTextPlaceholderType);
    box->startEditingWithEvent(nullptr, view.get(), false);
    TextView *editor = box->textEditor();

    // While it is a placeholder any click selects the whole text.
    editor->setSelectedRange(TextRange{3, 0});
    // A click at position 3 is widened to all 15 characters, so the next typing replaces the whole
    // prompt instead of landing in the middle of it.
    EXPECT_EQ(editor->selectedRange(), (TextRange{0, 15}));
    editor->insertText(QStringLiteral("Mine"));
    // The first change clears the placeholder state, and from then on a click keeps its place, as
    // the last check shows with position 1.
    EXPECT_FALSE(box->isPlaceholder());
    EXPECT_EQ(box->contents()->string(), QStringLiteral("Mine"));
    editor->setSelectedRange(TextRange{1, 0});
    EXPECT_EQ(editor->selectedRange(), (TextRange{1, 0}));
}

TEST_F(TextEditingTest, ABoxThatGoesAwayWhileEditingLeavesNoEditorCallingIt)
{
    // Created directly instead of with addBox, because the document and the fixture would each
    // hold the box and the reset below would not destroy it.
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(QRectF(0, 0, 100, 40));
    box->setContents(sansText(QStringLiteral("gone")));
    box->startEditingWithEvent(nullptr, view.get(), false);
    QPointer<TextView> editor = box->textEditor();
    // The canvas was given a plain pointer to the box, so it is cleared before the box goes away.
    view->setEditingGraphic(nullptr, nullptr);
    box.reset();
    // The editor must outlive the box. The checks that follow make sure that it has let go of the
    // box and its text and is free for another one.
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->delegate(), nullptr);
    EXPECT_EQ(editor->textStorage(), nullptr);
    EXPECT_FALSE(ASTextArea::sharedTextEditorInUse());
    editor->insertText(QStringLiteral("x"));  // goes nowhere, reaches no freed box
}
