// The comments of the Get Info sheet in the real main window are the program's own text editor: it
// draws its border, pastes styled words from another program in the field's own style with its key
// (Ctrl+Alt+Shift+V) as one undo step "Paste", offers that command in its contextual menu only while
// the clipboard holds text, and what was written there is the page's comments once the sheet is
// confirmed.
#include "ASGetInfoController.h"
#include "ASTextEditorField.h"
#include "ASTextEditorView.h"
#include "RealWindowFixture.h"
#include "TextAttributes.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

class GetInfoCommentsWindowTest : public RealWindowTest
{
protected:
    // The editor's contextual menu as a right-click opens it: whether its paste-and-match-style item
    // is enabled; the menu is closed again.
    static bool pasteAndMatchStyleOffered(ASTextEditorView *editor)
    {
        const QPoint at = editor->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->mapToGlobal(at));
        QApplication::sendEvent(editor, &event);
        QMenu *menu = nullptr;
        for (QMenu *shown : editor->findChildren<QMenu *>())
            if (shown->isVisible())
                menu = shown;
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return false;
        bool enabled = false;
        for (QAction *item : menu->actions())
            if (item->objectName() == QLatin1String("pasteAndMatchStyle:"))
                enabled = item->isEnabled();
        menu->close();
        runPendingEvents();
        return enabled;
    }
};

TEST_F(GetInfoCommentsWindowTest, StyledWordsPastedIntoTheCommentsTakeTheFieldsStyleAndBecomeThePagesComments)
{
    launch();
    choose("getInfoAction:");
    ASGetInfoController *info = controller()->library().getInfoController();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(runEventsUntil([info] { return info->getInfoPanel->isVisible(); }));
    QTabBar *tabs = info->getInfoTabView->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(ASGetInfoController::PageTab).center());
    ASSERT_EQ(info->getInfoTabView->currentIndex(), int(ASGetInfoController::PageTab));
    runPendingEvents();

    ASTextEditorField *comments = info->pageCommentsTextView;
    ASTextEditorView *editor = comments->editor();
    ASSERT_TRUE(editor->isVisible());
    // A thin dark border round the white field.
    const QImage shot = editor->grab().toImage();
    const int middle = shot.height() / 2;
    const auto darkest = [&shot, middle](int from, int to) {
        int gray = 255;
        for (int x = from; x <= to; ++x)
            gray = std::min(gray, qGray(shot.pixel(x, middle)));
        return gray;
    };
    EXPECT_LT(darkest(0, 2), 80) << "left border";
    EXPECT_LT(darkest(shot.width() - 3, shot.width() - 1), 80) << "right border";
    EXPECT_GT(qGray(shot.pixel(shot.width() / 2, shot.height() - 6)), 200) << "inside";

    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
    QTest::keyClicks(editor, QStringLiteral("Sunny "));
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("Sunny "));

    // Large red words copied in another program.
    using namespace TextAttributes;
    auto *copied = new QMimeData;
    TextMimeData::writeAttributedString(copied, AttributedString(QStringLiteral("Windy"),
                                                                 {{Font, makeFont(QStringLiteral("Liberation Sans"), 30)},
                                                                  {Color, QColor(Qt::red)}}));
    QApplication::clipboard()->setMimeData(copied);
    EXPECT_TRUE(pasteAndMatchStyleOffered(editor));

    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    runPendingEvents();
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("Sunny Windy"));
    TextStorage *text = editor->textStorage();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->attribute(Font, 8), text->attribute(Font, 2)) << "the pasted word takes the field's style";
    EXPECT_NE(text->attribute(Color, 8).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(comments->undoManager()->undoActionName(), QStringLiteral("Paste"));
    comments->undoManager()->undo();
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("Sunny "));
    comments->undoManager()->redo();
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("Sunny Windy"));

    // Nothing to paste: the contextual menu offers no paste-and-match-style.
    QApplication::clipboard()->clear();
    runPendingEvents();
    EXPECT_FALSE(pasteAndMatchStyleOffered(editor));

    // Many lines: the editor grows with them and the field scrolls to keep the caret in view.
    QString lines = QStringLiteral("Sunny Windy");
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("line %1").arg(i));
        lines += QStringLiteral("\nline %1").arg(i);
    }
    runPendingEvents();
    EXPECT_EQ(comments->toPlainText(), lines);
    EXPECT_GT(editor->height(), comments->height());
    EXPECT_GT(comments->scrollArea()->verticalScrollBar()->value(), 0);
    const QPoint caret = editor->mapTo(comments, editor->viewToWidgetTransform().map(editor->insertionPointRect().center()).toPoint());
    EXPECT_TRUE(comments->rect().contains(caret)) << caret.x() << ", " << caret.y();

    QPushButton *ok = nullptr;
    for (QPushButton *button : info->getInfoPanel->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("OK"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(runEventsUntil([info] { return !info->getInfoPanel->isVisible(); }));
    EXPECT_EQ(controller()->document()->pageCommentsStr(), lines);
}

}  // namespace
