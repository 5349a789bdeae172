// The page document's side of a linked text flow: the shared text and its layout, the containers in
// box order, the flow's end with its last box, and the parent pages kept in step with the pages.
#include "DocumentFixture.h"

#include "FakeEditingHost.h"
#include "ASTextArea.h"
#include "LayoutManager.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QPointer>

namespace {

class MultitextDocumentTest : public DocumentFixture
{
protected:
    // A box on layer 1 of the page, linked as container `index` with a container of its own.
    std::shared_ptr<ASTextArea> linkedBox(int page, qint64 index, const QRectF &bounds = QRectF(0, 0, 100, 30))
    {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(bounds);
        doc->insertGraphic(box, int(doc->graphicsOnPage(page).value(1).size()), 1, page);
        box->setMultitextContainerIndex(index, true);
        return box;
    }
    void addPages(int count)
    {
        for (int i = 0; i < count; ++i)
            doc->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
    }
    QList<TextContainer *> containers() const { return doc->multitextLayoutManager()->textContainers(); }
};

}  // namespace

TEST_F(MultitextDocumentTest, ThePageKeepsNoFlowUntilOneIsMade)
{
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    EXPECT_EQ(doc->multitextLayoutManager(), nullptr);
    doc->deleteMultitextStorage();  // nothing to drop
    EXPECT_EQ(doc->multitextStorage(), nullptr);
}

TEST_F(MultitextDocumentTest, MakingTheFlowGivesSharedTextWithOneLayout)
{
    doc->createMultitextStorage();
    TextStorage *text = doc->multitextStorage();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(doc->multitextLayoutManager(), nullptr);
    EXPECT_EQ(text->length(), 0);
    EXPECT_EQ(text->layoutManagers(), QList<LayoutManager *>{doc->multitextLayoutManager()});
    EXPECT_EQ(doc->multitextLayoutManager()->textStorage(), text);
    EXPECT_TRUE(doc->multitextLayoutManager()->textContainers().isEmpty());
    // The edit area appends the first box's text at once.
    text->appendAttributedString(AttributedString(QStringLiteral("first box")));

    // Making it again keeps the flow that is there, text and containers.
    linkedBox(0, 0);
    doc->createMultitextStorage();
    EXPECT_EQ(doc->multitextStorage(), text);
    EXPECT_EQ(doc->multitextStorage()->string(), QStringLiteral("first box"));
    EXPECT_EQ(containers().size(), 1);
}

TEST_F(MultitextDocumentTest, DroppingTheFlowTakesTheContainersFromTheirEditors)
{
    doc->createMultitextStorage();
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(QRectF(0, 0, 100, 30));
    doc->insertGraphic(box, 0, 1, 0);
    FakeEditingHost view;
    box->setMultitextContainerIndex(0, true, true, &view);
    ASSERT_NE(box->multitextContainer(), nullptr);
    QPointer<TextView> editor = box->multitextContainer()->textView();
    ASSERT_TRUE(editor);

    doc->deleteMultitextStorage();
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    EXPECT_EQ(doc->multitextLayoutManager(), nullptr);
    EXPECT_EQ(box->contents(), nullptr);
    EXPECT_EQ(box->multitextContainer(), nullptr);
    ASSERT_TRUE(editor);  // the canvas's, still there
    EXPECT_EQ(editor->textContainer(), nullptr);
    box->endEditingInView(&view);
}

TEST_F(MultitextDocumentTest, RemovingContainersMovesTheLaterBoxesDownAndTheLastOneEndsTheFlow)
{
    addPages(1);
    doc->createMultitextStorage();
    doc->multitextStorage()->setAttributedString(AttributedString(QStringLiteral("shared")));
    const auto a = linkedBox(0, 0);
    const auto b = linkedBox(0, 1);
    const auto c = linkedBox(1, 2);
    TextContainer *ofA = a->multitextContainer();
    TextContainer *ofC = c->multitextContainer();

    doc->removeMultitextContainerAtIndex(1);
    EXPECT_EQ(a->multitextContainerIndex(), 0);
    EXPECT_EQ(c->multitextContainerIndex(), 1);
    EXPECT_EQ(containers(), (QList<TextContainer *>{ofA, ofC}));
    EXPECT_EQ(c->multitextContainer(), ofC);

    // Out of range: nothing changes.
    doc->removeMultitextContainerAtIndex(5);
    doc->removeMultitextContainerAtIndex(-1);
    EXPECT_EQ(containers().size(), 2);

    doc->removeMultitextContainerAtIndex(1);
    ASSERT_NE(doc->multitextStorage(), nullptr);
    doc->removeMultitextContainerAtIndex(0);
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    EXPECT_EQ(doc->multitextLayoutManager(), nullptr);
}

// Taking boxes out of the flow as the edit area does: the standalone copy (which keeps its share of
// the text) takes the box's place, and the box's container goes.
TEST_F(MultitextDocumentTest, TakingEveryBoxOutOfAFlowOfThreeOnTwoPagesLeavesNoEmptyBoxAndNoFlow)
{
    addPages(1);
    doc->createMultitextStorage();
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("word%1").arg(i);
    doc->multitextStorage()->setAttributedString(AttributedString(words.join(QLatin1Char(' '))));
    linkedBox(0, 0);
    linkedBox(0, 1);
    linkedBox(1, 2, QRectF(0, 0, 100, 400));

    // Last box first, the way a page's boxes leave a flow.
    const struct { int page, position; } order[] = {{1, 0}, {0, 1}, {0, 0}};
    for (const auto &place : order) {
        const GraphicPtr box = doc->graphicsOnPage(place.page).at(1).at(place.position);
        const auto *linked = static_cast<const ASTextArea *>(box.get());
        const qint64 index = linked->multitextContainerIndex();
        const GraphicPtr copy = box->copy();
        doc->removeGraphicAtIndex(place.position, 1, place.page);
        doc->insertGraphic(copy, place.position, 1, place.page);
        doc->removeMultitextContainerAtIndex(int(index));
        const auto *standalone = static_cast<const ASTextArea *>(copy.get());
        ASSERT_NE(standalone->contents(), nullptr) << place.page << "," << place.position;
        EXPECT_GT(standalone->contents()->length(), 0);
    }
    EXPECT_EQ(doc->multitextStorage(), nullptr);
}

TEST_F(MultitextDocumentTest, ContainersAreBuiltAnewInBoxOrder)
{
    addPages(1);
    doc->createMultitextStorage();
    // Numbers with a gap and a repeat, as a damaged or hand-made page may have them.
    const auto onPage1 = linkedBox(1, 7, QRectF(0, 0, 50, 20));
    const auto second = linkedBox(0, 3, QRectF(0, 0, 60, 20));
    const auto first = linkedBox(0, 0, QRectF(0, 0, 70, 20));
    const auto repeat = linkedBox(1, 3, QRectF(0, 0, 80, 20));
    auto standalone = std::make_shared<ASTextArea>();
    doc->insertGraphic(standalone, 0, 0, 0);

    doc->resetTextContainers();
    EXPECT_EQ(first->multitextContainerIndex(), 0);
    EXPECT_EQ(second->multitextContainerIndex(), 1);
    EXPECT_EQ(repeat->multitextContainerIndex(), 2);  // the same number on a later page comes later
    EXPECT_EQ(onPage1->multitextContainerIndex(), 3);
    EXPECT_EQ(standalone->multitextContainerIndex(), -1);
    ASSERT_EQ(containers().size(), 4);
    EXPECT_EQ(containers().at(0)->containerSize(), QSizeF(70, 20));
    EXPECT_EQ(containers().at(1)->containerSize(), QSizeF(60, 20));
    EXPECT_EQ(containers().at(2)->containerSize(), QSizeF(80, 20));
    EXPECT_EQ(containers().at(3)->containerSize(), QSizeF(50, 20));
    EXPECT_EQ(doc->numMultitextContainersOnPage(0), 2);
    EXPECT_EQ(doc->numMultitextContainersOnPage(1), 2);
    EXPECT_EQ(doc->numMultitextContainersOnPage(2), 0);
}

TEST_F(MultitextDocumentTest, ParentPagesFollowTheirPages)
{
    // Pages 0 to 3 in the groups {0, 1} and {2, 3}.
    addPages(3);
    EXPECT_EQ(doc->parentPages(), (QList<int>{0, 0, 0, 0}));  // never set: one group
    doc->setParentPageNum(2, 2);
    doc->setParentPageNum(2, 3);
    doc->setParentPageNum(1, 9);  // no page 9: nothing
    EXPECT_EQ(doc->parentPages(), (QList<int>{0, 0, 2, 2}));
    EXPECT_EQ(doc->parentPageNumForPage(3), 2);
    EXPECT_EQ(doc->parentPageNumForPage(40), 0);

    struct Case {
        const char *name;
        std::function<void(ASDocument &)> change;
        QList<int> parents;
    };
    const Case cases[] = {
        {"a page inserted before a group moves its number",
         [](ASDocument &d) { d.insertPageWithGraphics({GraphicList(), GraphicList()}, 1); }, {0, 0, 0, 3, 3}},
        {"a page inserted at the front", [](ASDocument &d) { d.insertPageWithGraphics({GraphicList(), GraphicList()}, 0); },
         {0, 1, 1, 3, 3}},
        {"an appended page", [](ASDocument &d) { d.addPageWithGraphics({GraphicList(), GraphicList()}); },
         {0, 0, 2, 2, 0}},
        {"a page removed before a group", [](ASDocument &d) { d.removePageAtIndex(1); }, {0, 1, 1}},
        {"the first page of a group removed: the group is named after the page left first",
         [](ASDocument &d) { d.removePageAtIndex(2); }, {0, 0, 2}},
        {"the last page removed", [](ASDocument &d) { d.removePageAtIndex(3); }, {0, 0, 2}},
        {"a page past the end is refused", [](ASDocument &d) { d.removePageAtIndex(4); }, {0, 0, 2, 2}},
    };
    const QList<int> start = doc->parentPages();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASDocument d;
        d.setParentPageNum(0, 0);
        for (int i = 1; i < start.size(); ++i)
            d.addPageWithGraphics({GraphicList(), GraphicList()});
        for (int i = 0; i < start.size(); ++i)
            d.setParentPageNum(start.at(i), i);
        c.change(d);
        EXPECT_EQ(d.parentPages(), c.parents);
        EXPECT_EQ(d.parentPages().size(), d.numPages());
    }
}

// Boxes of a flow copied to the pasteboard come back as standalone boxes holding the text each showed,
// so a paste never joins them to the flow of the page they land on.
TEST_F(MultitextDocumentTest, BoxesOfAFlowGoToThePasteboardStandingAlone)
{
    doc->createMultitextStorage();
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("word%1").arg(i);
    doc->multitextStorage()->setAttributedString(AttributedString(words.join(QLatin1Char(' '))));
    const auto first = linkedBox(0, 0);
    const auto second = linkedBox(0, 1, QRectF(0, 40, 100, 400));
    ASSERT_GT(second->multitextShare().length(), 0);

    const GraphicList pasted = ASDocument::graphicsForData(ASDocument::dataForGraphics(GraphicList{first, second}));
    ASSERT_EQ(pasted.size(), 2);
    for (qsizetype i = 0; i < pasted.size(); ++i) {
        SCOPED_TRACE(i);
        const auto *box = static_cast<const ASTextArea *>(pasted.at(i).get());
        ASSERT_TRUE(pasted.at(i)->isTextBox());
        EXPECT_FALSE(box->isLinked());
        ASSERT_NE(box->contents(), nullptr);
        EXPECT_EQ(box->contents()->string(), (i == 0 ? first : second)->multitextShare().string());
    }
    // The boxes on the page are still in their flow.
    EXPECT_TRUE(first->isLinked());
    EXPECT_TRUE(second->isLinked());
}
