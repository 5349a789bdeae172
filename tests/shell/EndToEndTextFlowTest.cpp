// End to end through the real program: a text box on the open page is put into a text flow from the
// Page menu, a page is added below it (a second canvas with a linked box), the user types until the
// text runs on into the second box, drags the window's left divider towards the edge (it stops 100
// points short), saves with the keyboard and starts the program again: both boxes are there with the
// shared text split between them, and the column keeps the dragged width.
#include "RealWindowFixture.h"

#include "ASSplitView.h"
#include "ASTextArea.h"
#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

namespace {

class EndToEndTextFlowTest : public RealWindowTest
{
protected:
    // The fixture library, with a small text box on the first page (the page the program opens on).
    void writeLibrary() override
    {
        RealWindowTest::writeLibrary();
        const QString path = stringByAppendingPathComponent(
            stringByAppendingPathComponent(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Summer Holiday")),
            QStringLiteral("Beach.albumora"));
        ASDocument document;
        QString error;
        ASSERT_TRUE(document.readFromFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        using namespace TextAttributes;
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(100, 60, 260, 40));
        box->setContents(AttributedString(QStringLiteral("Waves"), {{Font, makeFont(QStringLiteral("Liberation Sans"), 24)},
                                                                    {Color, QColor(Qt::black)}}));
        document.insertGraphic(box, 0, document.layerCount() - 1, 0);
        ASWindowController window;
        window.setDocument(&document);
        ASSERT_TRUE(document.saveToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        window.setDocument(nullptr);
    }

    // The page's text box on page n.
    std::shared_ptr<ASTextArea> boxOn(int page) const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(page))
            for (const GraphicPtr &g : layer)
                if (auto box = std::dynamic_pointer_cast<ASTextArea>(g))
                    return box;
        return nullptr;
    }
    ASEditController *edit() const { return controller()->editController(); }
};

TEST_F(EndToEndTextFlowTest, AFlowOverTwoPagesKeepsItsTextSplitAndTheColumnItsWidthAfterARestart)
{
    launch();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Beach.albumora")));
    std::shared_ptr<ASTextArea> first = boxOn(0);
    ASSERT_NE(first, nullptr);

    // Only a selected text box can go into a flow.
    EXPECT_FALSE(menuItem("toggleTextFlow:")->isEnabled());
    EXPECT_FALSE(menuItem("removePage:")->isEnabled());
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(first->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics(true).size(), 1);
    EXPECT_EQ(menuItem("toggleTextFlow:")->text(), QStringLiteral("Create Text Flow"));
    choose("toggleTextFlow:");
    runPendingEvents();
    first = boxOn(0);
    ASSERT_TRUE(first->isLinked());
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Create Text Flow"));

    // Add Page: a second canvas below the first, its box the flow's second container.
    choose("addPage:");
    runPendingEvents();
    ASSERT_EQ(controller()->document()->numPages(), 2);
    ASSERT_EQ(edit()->numberOfPages(), 2);
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Add Page"));
    ASGraphicView *below = edit()->graphicViews().at(1);
    EXPECT_GT(below->geometry().top(), edit()->graphicViews().at(0)->geometry().bottom());
    EXPECT_TRUE(below->isVisible());
    const std::shared_ptr<ASTextArea> second = boxOn(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->multitextContainerIndex(), 1);

    // Typing into the first box runs on into the second.
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, pixelsOf(first->bounds().center()));
    runPendingEvents();
    TextView *editor = first->textEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(edit()->multitextEditors().size(), 2);
    // Ctrl+End puts the caret after the box's text; then words are typed, key by key, until the text
    // no longer fits the first box and runs on into the second.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QString typed = QStringLiteral("Waves");
    const QStringList words = {QStringLiteral(" roll"), QStringLiteral(" in"), QStringLiteral(" over"),
                               QStringLiteral(" the"), QStringLiteral(" sand")};
    for (int word = 0; word < 40 && second->multitextShare().string().isEmpty(); ++word) {
        QTest::keyClicks(editor, words.at(word % words.size()));
        typed += words.at(word % words.size());
        runPendingEvents();
    }
    EXPECT_EQ(controller()->document()->multitextStorage()->string(), typed);
    const QString firstShare = first->multitextShare().string();
    const QString secondShare = second->multitextShare().string();
    ASSERT_FALSE(secondShare.isEmpty());
    EXPECT_TRUE(firstShare.startsWith(QLatin1String("Waves")));
    EXPECT_EQ(firstShare + secondShare, typed);
    // A press beside the box ends the editing and takes the flow's editors down.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(first->bounds().bottomLeft() + QPointF(10, 200)));
    runPendingEvents();
    EXPECT_TRUE(edit()->multitextEditors().isEmpty());

    // A press on the second page makes it the page the commands act on; the menu tells its number.
    QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(below->width() - 5, 5));
    runPendingEvents();
    EXPECT_EQ(edit()->selectedPageNum(), 1);
    EXPECT_EQ(menuItem("removePage:")->text(), QStringLiteral("Remove Page 2"));
    EXPECT_TRUE(menuItem("removePage:")->isEnabled());
    EXPECT_EQ(menuItem("reconnectOnePage:")->text(), QStringLiteral("Reconnect Page 2"));
    EXPECT_TRUE(menuItem("reconnectOnePage:")->isEnabled());
    EXPECT_FALSE(menuItem("disconnectOnePage:")->isEnabled());

    // The left divider dragged towards the window's edge stops 100 points short of it.
    ASSplitView *split = window()->designSplitView;
    const QPoint grip = split->dividerRectAtIndex(0).center().toPoint();
    QWidget *divider = split->childAt(grip);
    ASSERT_NE(divider, nullptr);
    const QPoint local = divider->mapFrom(split, grip);
    QTest::mousePress(divider, Qt::LeftButton, {}, local);
    QTest::mouseMove(divider, local + QPoint(-150, 0));
    QTest::mouseMove(divider, local + QPoint(-400, 0));
    QTest::mouseRelease(divider, Qt::LeftButton, {}, local + QPoint(-400, 0));
    runPendingEvents();
    EXPECT_EQ(split->sizes().at(0), 100);

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    ASSERT_TRUE(controller()->document()->fileName().endsWith(QLatin1String("Beach.albumora")));
    ASSERT_EQ(controller()->document()->numPages(), 2);
    EXPECT_EQ(edit()->numberOfPages(), 2);
    const std::shared_ptr<ASTextArea> firstAgain = boxOn(0);
    const std::shared_ptr<ASTextArea> secondAgain = boxOn(1);
    ASSERT_NE(firstAgain, nullptr);
    ASSERT_NE(secondAgain, nullptr);
    EXPECT_EQ(firstAgain->multitextContainerIndex(), 0);
    EXPECT_EQ(secondAgain->multitextContainerIndex(), 1);
    EXPECT_EQ(firstAgain->multitextShare().string(), firstShare);
    EXPECT_EQ(secondAgain->multitextShare().string(), secondShare);
    EXPECT_EQ(window()->designSplitView->sizes().at(0), 100);
}

}  // namespace
