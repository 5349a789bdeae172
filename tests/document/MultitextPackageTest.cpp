// A linked text flow and the parent pages in the page package: saved with the page, read back into
// the same boxes, left out of pages that have neither, and pages of older or damaged files opening
// without them. And the edited texts of a text box through the same file.
#include "PackageFixture.h"

#include "ASTextArea.h"
#include "Archiver.h"
#include "LayoutManager.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <algorithm>

namespace {

// Most tests here build a flow on the fixture's document, save it, then read the package into a
// second, empty document, so nothing still in memory can satisfy the checks. Damaged input comes
// from rewriting the contents file of a page that was saved normally.
class MultitextPackageTest : public PackageFixture
{
protected:
    // The caller gets shared ownership, but the document holds the box too, so the result may be
    // dropped, as makeFlow() does.
    std::shared_ptr<ASTextArea> linkedBox(ASDocument &document, int page, qint64 index, const QRectF &bounds)
    {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(bounds);
        // The insertion index is the current size of layer 1, so each new box goes after the ones
        // already there and boxesOf() lists them in the order they were added.
        document.insertGraphic(box, int(document.graphicsOnPage(page).value(1).size()), 1, page);
        box->setMultitextContainerIndex(index, true);
        return box;
    }

    // The linked boxes of a document's pages, page by page, front to back.
    static QList<ASTextArea *> boxesOf(const ASDocument &document)
    {
        // The pointers are borrowed: they stay valid only while the document lives and keeps these
        // graphics. Graphics in layer 1 that are not text boxes are skipped by the cast.
        QList<ASTextArea *> boxes;
        for (int page = 0; page < document.numPages(); ++page)
            for (const GraphicPtr &graphic : document.graphicsOnPage(page).value(1))
                if (auto *box = dynamic_cast<ASTextArea *>(graphic.get()))
                    boxes.append(box);
        return boxes;
    }

    // Fifty different words, "word0" to "word49", with single spaces between and none at the end.
    // As no word repeats, text that is lost, doubled or out of order changes the string.
    static QString text()
    {
        QStringList words;
        for (int i = 0; i < 50; ++i)
            words << QStringLiteral("word%1").arg(i);
        return words.join(QLatin1Char(' '));
    }

    // Two pages, three boxes in the flow, page 1 a group of its own.
    void makeFlow()
    {
        // Adds one page to whatever the document has: a new document goes from one page to two,
        // but one that already has two ends with three, while the boxes still go on pages 0 and 1.
        doc->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
        doc->setParentPageNum(1, 1);
        // The storage has to exist before its text can be set through multitextStorage(), which is
        // null in a document without a flow.
        doc->createMultitextStorage();
        const QVariantMap attributes{{TextAttributes::Font, TextAttributes::makeFont(QStringLiteral("Liberation Sans"), 12)}};
        doc->multitextStorage()->setAttributedString(AttributedString(text(), attributes));
        // Two short boxes and a tall one: the text must run past the first two so that every box
        // has a share, and the third must have room for all the rest, since the tests compare the
        // joined shares with the whole text.
        linkedBox(*doc, 0, 0, QRectF(10, 10, 120, 40));
        linkedBox(*doc, 0, 1, QRectF(10, 200, 120, 40));
        linkedBox(*doc, 1, 2, QRectF(300, 10, 120, 600));
    }

    // A saved page of two pages whose first holds a linked box, its contents then given `extra` keys
    // (or, with a null value, without that key), as an older program or a damaged file has them.
    QString pageWithLinkedBox(const QString &name, const QVariantMap &extra)
    {
        // Uses a document of its own and never creates a storage in it, so the saved contents hold
        // a numbered box but no flow text unless `extra` supplies some.
        ASDocument document;
        document.addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(0, 0, 100, 30));
        document.insertGraphic(box, 0, 1, 0);
        box->setMultitextContainerIndex(0, false);
        const QString package = path(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(saveAs(package, document));
        QVariantMap contents = contentsOf(package);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            contents.insert(it.key(), it.value());
        // The file is flushed and closed when it goes out of scope at the return, so the caller
        // can open the package at once.
        QFile file(package + QStringLiteral("/Contents.zemrad"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(PropertyList::writeOldStyle(contents));
        return package;
    }
};

}  // namespace

TEST_F(MultitextPackageTest, AFlowSavesAndReopensWithTheSameTextInTheSameBoxes)
{
    makeFlow();
    // Each box's share is noted before the save, as the expected result for the same box after
    // reopening.
    QStringList shares;
    for (ASTextArea *box : boxesOf(*doc))
        shares << box->multitextShare().string();
    ASSERT_EQ(shares.size(), 3);
    // Three empty shares would also match after a failed layout, so each must hold some text
    // before the comparison means anything.
    for (const QString &share : shares)
        EXPECT_FALSE(share.isEmpty());
    const QString package = path(QStringLiteral("Flow.albumora"));
    ASSERT_TRUE(saveAs(package, *doc));

    ASDocument reopened;
    QString error;
    ASSERT_TRUE(reopened.readFromFile(package, QStringLiteral("Albumora Format"), &error)) << error;
    ASSERT_NE(reopened.multitextStorage(), nullptr);
    EXPECT_EQ(reopened.multitextStorage()->attributedString(), doc->multitextStorage()->attributedString());
    EXPECT_EQ(reopened.multitextLayoutManager()->textContainers().size(), 3);
    // Each page is its own parent here: page 0 by default, page 1 because makeFlow() set it.
    EXPECT_EQ(reopened.parentPages(), (QList<int>{0, 1}));
    const QList<ASTextArea *> boxes = boxesOf(reopened);
    ASSERT_EQ(boxes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes.at(i)->multitextContainerIndex(), i);
        // Compares pointers, not text: every box must refer to the document's one storage, not to
        // a copy with equal words.
        EXPECT_EQ(boxes.at(i)->contents(), reopened.multitextStorage());
        EXPECT_EQ(boxes.at(i)->multitextShare().string(), shares.at(i));
    }
}

// A page whose boxes carry numbers with a gap or a repeat (a damaged or hand-made file) opens with
// the boxes numbered anew in page order, each with a container, and the whole text in the flow.
TEST_F(MultitextPackageTest, MissingOrRepeatedNumbersAreRenumberedAndNoTextIsLost)
{
    // The numbers go to the boxes in page order: with {0, 4, 9} the box on page 1 is saved as
    // number 9, although only three containers exist.
    const struct {
        const char *name;
        QList<qint64> numbers;
    } cases[] = {
        {"a repeat", {0, 0, 1}},
        {"a gap", {0, 4, 9}},
        {"out of order", {2, 0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, as makeFlow() adds a page and three boxes every time and a
        // second round would otherwise find six boxes.
        doc = std::make_unique<ASDocument>();
        makeFlow();
        const QList<ASTextArea *> written = boxesOf(*doc);
        ASSERT_EQ(written.size(), 3);
        for (int i = 0; i < 3; ++i)
            written.at(i)->setMultitextContainerIndex(c.numbers.at(i), false);
        const QString package = path(QStringLiteral("%1.albumora").arg(QLatin1String(c.name)));
        ASSERT_TRUE(saveAs(package, *doc));

        ASDocument reopened;
        QString error;
        ASSERT_TRUE(reopened.readFromFile(package, QStringLiteral("Albumora Format"), &error)) << error;
        ASSERT_NE(reopened.multitextStorage(), nullptr);
        EXPECT_EQ(reopened.multitextStorage()->string(), text());
        EXPECT_EQ(reopened.multitextLayoutManager()->textContainers().size(), 3);
        const QList<ASTextArea *> boxes = boxesOf(reopened);
        ASSERT_EQ(boxes.size(), 3);
        // Read in container order, the boxes show the text once, all of it.
        QList<ASTextArea *> inFlow = boxes;
        // Sorted by the number each box has after reading, so the shares can be joined in the
        // order the text flows whatever the order on the pages.
        std::sort(inFlow.begin(), inFlow.end(), [](const ASTextArea *a, const ASTextArea *b) {
            return a->multitextContainerIndex() < b->multitextContainerIndex();
        });
        QString shown;
        for (int i = 0; i < 3; ++i) {
            // After sorting, number i at place i for all three proves the numbers are exactly 0, 1
            // and 2, with no gap or repeat.
            EXPECT_EQ(inFlow.at(i)->multitextContainerIndex(), i);
            shown += inFlow.at(i)->multitextShare().string();
        }
        EXPECT_EQ(shown, text());
    }
}

TEST_F(MultitextPackageTest, APageWithoutAFlowOrGroupsWritesNeitherKey)
{
    // Both pages keep the default parent 0, which is what counts as having no groups.
    doc->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
    const QString package = path(QStringLiteral("Plain.albumora"));
    ASSERT_TRUE(saveAs(package, *doc));
    const QVariantMap contents = contentsOf(package);
    EXPECT_FALSE(contents.contains(QStringLiteral("MultitextStorage")));
    EXPECT_FALSE(contents.contains(QStringLiteral("ParentPageArray")));

    // The document already has two pages, so this makes a third. Page 1 becomes its own parent and
    // the new page 2 keeps 0, hence the array 0, 1, 0 below, stored as strings.
    makeFlow();
    ASSERT_TRUE(saveAs(package, *doc));
    const QVariantMap withFlow = contentsOf(package);
    EXPECT_TRUE(withFlow.contains(QStringLiteral("MultitextStorage")));
    EXPECT_EQ(withFlow.value(QStringLiteral("ParentPageArray")).toList(), (QVariantList{"0", "1", "0"}));
}

TEST_F(MultitextPackageTest, OlderAndDamagedContentsOpenWithoutAFlow)
{
    struct Case {
        const char *name;
        QVariantMap extra;
        QList<int> parents;
    };
    // Every case is a page of two pages. A parent that is missing or names no page reads as 0, so
    // {"5", "-1"} and {"0"} both give {0, 0}; entries beyond the page count are ignored, so {"0",
    // "1", "1", "1"} gives {0, 1}.
    const Case cases[] = {
        {"written before flows were kept", {}, {0, 0}},
        {"text that is no archive", {{"MultitextStorage", QByteArray("not an archive")}}, {0, 0}},
        {"text of the wrong kind", {{"MultitextStorage", Archiver::archive(QVariantList{1, 2})}}, {0, 0}},
        {"parents naming no page", {{"ParentPageArray", QVariantList{"5", "-1"}}}, {0, 0}},
        {"parents that are no list", {{"ParentPageArray", "1"}}, {0, 0}},
        {"too few parents", {{"ParentPageArray", QVariantList{"0"}}}, {0, 0}},
        {"too many parents", {{"ParentPageArray", QVariantList{"0", "1", "1", "1"}}}, {0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString package = pageWithLinkedBox(QStringLiteral("%1.albumora").arg(c.name), c.extra);
        ASDocument opened;
        QString error;
        // Damage to these keys must not make the read fail; only the flow or the parents are given
        // up.
        ASSERT_TRUE(opened.readFromFile(package, QStringLiteral("Albumora Format"), &error)) << error;
        EXPECT_EQ(opened.multitextStorage(), nullptr);
        EXPECT_EQ(opened.parentPages(), c.parents);
        // The linked box keeps its number and shows nothing.
        const auto *box = dynamic_cast<ASTextArea *>(opened.graphicsOnPage(0).value(1).value(0).get());
        // Also catches a lost box: value(0) of an empty list gives a null pointer, and casting
        // that gives null again.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->multitextContainerIndex(), 0);
        EXPECT_EQ(box->contents(), nullptr);
    }
}

TEST_F(MultitextPackageTest, ReadingAPageReplacesTheFlowTheDocumentHad)
{
    const QString plain = path(QStringLiteral("Plain.albumora"));
    // A document as constructed, with one page and no flow, so its package has nothing to
    // overwrite the old flow with. Reading must clear it.
    ASDocument other;
    ASSERT_TRUE(saveAs(plain, other));
    makeFlow();
    QString error;
    ASSERT_TRUE(doc->readFromFile(plain, QStringLiteral("Albumora Format"), &error)) << error;
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    // One parent shows that the second page from makeFlow() has gone too.
    EXPECT_EQ(doc->parentPages(), QList<int>{0});
}

TEST_F(MultitextPackageTest, EditedTextsRoundTripThroughThePage)
{
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(QRectF(10, 10, 200, 50));
    box->setContents(QStringLiteral("Dear NAME"));
    const AttributedString forAnn(QStringLiteral("Dear Ann"), {{TextAttributes::Color, QColor(Qt::red)}});
    // One text is filed under a uid, the next under label index 3 with an empty uid, so both ways
    // of finding an edited text are covered.
    box->setEditedText(forAnn, QStringLiteral("uid-ann"));
    box->setLabelIndexForNewTextEditor(3);
    box->setEditedText(AttributedString(QStringLiteral("Dear label three")), QString());
    addGraphic(box);
    const QString package = path(QStringLiteral("Edited.albumora"));
    ASSERT_TRUE(saveAs(package, *doc));

    ASDocument reopened;
    QString error;
    ASSERT_TRUE(reopened.readFromFile(package, QStringLiteral("Albumora Format"), &error)) << error;
    const auto *read = dynamic_cast<ASTextArea *>(reopened.graphicsOnPage(0).value(1).value(0).get());
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->editedTextArray());
    EXPECT_EQ(read->editedTextArray()->size(), 2);
    // Starts at -1, so the 0 expected below can only come from the lookup having written it.
    qint64 index = -1;
    EXPECT_EQ(read->editedTextForLabelIndex(-1, QStringLiteral("uid-ann"), &index), forAnn);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(read->editedTextForLabelIndex(3, QString(), &index), AttributedString(QStringLiteral("Dear label three")));
    EXPECT_EQ(index, 1);
}

TEST_F(MultitextPackageTest, TheSearchTextHoldsTheFlowOnce)
{
    makeFlow();
    const QString content = doc->metadataDictionary().value(QStringLiteral("kMDItemTextContent")).toString();
    // The first and last words stand for both ends of the flow, and neither occurs inside another
    // word, as "word4" does in "word40". A count of 1 means the text is there and is not repeated
    // for each of the three boxes.
    EXPECT_EQ(content.count(QStringLiteral("word0 ")), 1);
    EXPECT_EQ(content.count(QStringLiteral("word49")), 1);
}
