// Text boxes in a linked flow of their page document: joining it with and without a container and an
// editor, text typed into one box running on into the next, the share of the text each box shows and
// its copy keeps, and measuring, merge fields and the badge of a linked box.
#include "ASDocument.h"
#include "ASTextArea.h"
#include "AlbumoraResources.h"
#include "FakeEditingHost.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "StringForms.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {

const QString Sans = QStringLiteral("Liberation Sans");

AttributedString sansText(const QString &text)
{
    return AttributedString(text, {{Font, makeFont(Sans, 12)}, {Color, QColor(Qt::black)}});
}

// Words enough to fill two boxes of 120 × 40 points and more.
QString longText()
{
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    return words.join(QLatin1Char(' '));
}

// A document of two pages with a flow, and a canvas for each page to place the boxes' editors in.
class TextAreaFlowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        document = std::make_unique<ASDocument>();
        document->undoManager()->setGroupsByEvent(false);
        document->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
        for (auto &view : views) {
            view = std::make_unique<FakeEditingHost>();
            view->resize(600, 400);
        }
    }
    void TearDown() override
    {
        // Editing ends while the boxes and the canvases holding their editors are still there.
        for (const auto &box : boxes)
            for (auto &view : views)
                box->endEditingInView(view.get());
        for (auto &view : views)
            view.reset();
        boxes.clear();
        document.reset();
        TempHomeTest::TearDown();
    }

    // A box on the page that joins the flow as container `index`, with a new container and, when
    // asked, an editor in the page's canvas.
    std::shared_ptr<ASTextArea> linkedBox(const QRectF &bounds, int page, qint64 index, bool textView = false)
    {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(bounds);
        document->insertGraphic(box, int(document->graphicsOnPage(page).value(1).size()), 1, page);
        box->setMultitextContainerIndex(index, true, textView, textView ? views[page].get() : nullptr);
        boxes.append(box);
        return box;
    }

    // Three boxes, two on page 0 and one on page 1, in a flow holding text.
    void makeThreeBoxFlow(const QString &text)
    {
        document->createMultitextStorage();
        document->multitextStorage()->setAttributedString(sansText(text));
        linkedBox(QRectF(10, 10, 120, 40), 0, 0);
        linkedBox(QRectF(10, 200, 120, 40), 0, 1);
        linkedBox(QRectF(300, 10, 120, 40), 1, 2);
    }

    TextRange rangeOf(int box) const
    {
        TextContainer *container = boxes.at(box)->multitextContainer();
        return container->layoutManager()->glyphRangeForTextContainer(container);
    }

    std::unique_ptr<FakeEditingHost> views[2];
    std::unique_ptr<ASDocument> document;
    QList<std::shared_ptr<ASTextArea>> boxes;
};

}  // namespace

TEST_F(TextAreaFlowTest, TextTypedIntoTheFirstBoxFlowsIntoTheNextAcrossPages)
{
    document->createMultitextStorage();
    const auto first = linkedBox(QRectF(10, 10, 120, 40), 0, 0, true);
    const auto second = linkedBox(QRectF(10, 200, 120, 40), 0, 1, true);
    const auto third = linkedBox(QRectF(300, 10, 120, 600), 1, 2, true);

    first->startEditingWithEvent(nullptr, views[0].get(), false);
    TextView *editor = first->textEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->textContainer(), first->multitextContainer());
    EXPECT_EQ(editor->textStorage(), document->multitextStorage());
    editor->insertText(longText());

    // The text is the document's, shared by every box of the flow.
    EXPECT_EQ(document->multitextStorage()->string(), longText());
    for (const auto &box : boxes)
        EXPECT_EQ(box->contents(), document->multitextStorage());
    // Each box holds a part, the parts follow each other, and the third box takes the rest.
    const TextRange a = rangeOf(0), b = rangeOf(1), c = rangeOf(2);
    EXPECT_EQ(a.location, 0);
    EXPECT_GT(a.length, 0);
    EXPECT_EQ(b.location, a.location + a.length);
    EXPECT_GT(b.length, 0);
    EXPECT_EQ(c.location, b.location + b.length);
    EXPECT_EQ(c.location + c.length, qint64(longText().size()));
    EXPECT_EQ(first->multitextShare().string() + second->multitextShare().string() + third->multitextShare().string(),
              longText());
    // A linked box never grows to its text: the flow runs on into the next box instead.
    EXPECT_EQ(first->bounds(), QRectF(10, 10, 120, 40));
    EXPECT_EQ(second->bounds(), QRectF(10, 200, 120, 40));
    first->endEditingInView(views[0].get());
}

TEST_F(TextAreaFlowTest, TypingRedrawsEveryLinkedBoxOnEveryPage)
{
    makeThreeBoxFlow(QStringLiteral("short"));
    struct Pages : ASPageObserver {
        QList<QPair<ASGraphic *, int>> changed;
        void graphicChanged(ASGraphic *graphic, ASGraphicChange, const QRectF &, int page) override { changed.append({graphic, page}); }
    } pages;
    document->addPageObserver(&pages);
    document->multitextStorage()->insertAttributedString(sansText(longText()), 0);
    document->removePageObserver(&pages);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages.changed.contains(qMakePair(static_cast<ASGraphic *>(boxes.at(i).get()), i < 2 ? 0 : 1))) << i;
}

TEST_F(TextAreaFlowTest, JoiningWithoutAContainerLeavesTheFlowAsItIs)
{
    makeThreeBoxFlow(QStringLiteral("shared"));
    auto box = std::make_shared<ASTextArea>();
    box->setContents(QStringLiteral("own"));
    document->insertGraphic(box, 0, 1, 0);
    box->setMultitextContainerIndex(2, false);
    EXPECT_EQ(document->multitextLayoutManager()->textContainers().size(), 3);
    EXPECT_EQ(box->contents(), document->multitextStorage());
    EXPECT_EQ(box->multitextContainer(), boxes.at(2)->multitextContainer());
}

TEST_F(TextAreaFlowTest, AJoiningBoxTakesTheContainerOfItsIndexAtItsSize)
{
    document->createMultitextStorage();
    const auto first = linkedBox(QRectF(0, 0, 100, 30), 0, 0);
    const auto last = linkedBox(QRectF(0, 100, 100, 30), 0, 1);
    // Joins between them: the caller moves the later boxes up first, as the edit area does.
    last->setMultitextContainerIndex(2, false);
    const auto middle = linkedBox(QRectF(0, 50, 140, 25), 0, 1);
    const QList<TextContainer *> containers = document->multitextLayoutManager()->textContainers();
    ASSERT_EQ(containers.size(), 3);
    EXPECT_EQ(containers.at(0), first->multitextContainer());
    EXPECT_EQ(containers.at(1), middle->multitextContainer());
    EXPECT_EQ(containers.at(2), last->multitextContainer());
    EXPECT_EQ(containers.at(1)->containerSize(), QSizeF(140, 25));
    // A number past the last container appends.
    linkedBox(QRectF(0, 200, 90, 30), 1, 10);
    ASSERT_EQ(document->multitextLayoutManager()->textContainers().size(), 4);
    EXPECT_EQ(document->multitextLayoutManager()->textContainers().constLast()->containerSize(), QSizeF(90, 30));
}

TEST_F(TextAreaFlowTest, WithoutSharedTextNoContainerIsMade)
{
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(QRectF(0, 0, 100, 30));
    document->insertGraphic(box, 0, 1, 0);
    box->setMultitextContainerIndex(0, true, true, views[0].get());
    EXPECT_EQ(document->multitextLayoutManager(), nullptr);
    EXPECT_EQ(box->multitextContainer(), nullptr);
    EXPECT_EQ(box->contents(), nullptr);
    EXPECT_EQ(views[0]->editingRecords.size(), 0);
}

TEST_F(TextAreaFlowTest, ResizingALinkedBoxLaysTheFlowOutAgainAtOnce)
{
    makeThreeBoxFlow(longText());
    const TextRange before = rangeOf(0);
    int posted = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, ASTextArea::MultitextBoundsChangeNotification, static_cast<const ASGraphic *>(boxes.at(0).get()),
        [&](const Notification &) {
            // Whoever hears of the change finds the flow already laid out at the new size.
            EXPECT_EQ(boxes.at(0)->multitextContainer()->containerSize(), QSizeF(120, 80));
            ++posted;
        });
    boxes.at(0)->setBounds(QRectF(10, 10, 120, 80));
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posted, 1);
    EXPECT_GT(rangeOf(0).length, before.length);
    EXPECT_EQ(rangeOf(1).location, rangeOf(0).length);
}

TEST_F(TextAreaFlowTest, ACopyKeepsTheShareOfTheTextItsBoxShows)
{
    makeThreeBoxFlow(longText());
    // The middle box of a flow whose last box takes the rest.
    const TextRange middle = rangeOf(1);
    const auto middleCopy = std::dynamic_pointer_cast<ASTextArea>(boxes.at(1)->copy());
    ASSERT_TRUE(middleCopy);
    EXPECT_EQ(middleCopy->multitextContainerIndex(), -1);
    ASSERT_NE(middleCopy->contents(), nullptr);
    EXPECT_NE(middleCopy->contents(), document->multitextStorage());
    EXPECT_EQ(middleCopy->contents()->string(), longText().mid(middle.location, middle.length));
    // Styled as it was in the flow.
    EXPECT_EQ(middleCopy->contents()->attribute(Font, 0).value<QFont>().family(), Sans);

    // The last box also keeps what overflows it.
    const auto lastCopy = std::dynamic_pointer_cast<ASTextArea>(boxes.at(2)->copy());
    ASSERT_NE(lastCopy->contents(), nullptr);
    EXPECT_EQ(lastCopy->contents()->string(), longText().mid(rangeOf(2).location));
    EXPECT_GT(lastCopy->contents()->length(), rangeOf(2).length);
}

TEST_F(TextAreaFlowTest, ABoxThatTheTextDoesNotReachCopiesWithoutText)
{
    makeThreeBoxFlow(QStringLiteral("fits into the first box"));
    EXPECT_EQ(rangeOf(1).length, 0);
    const auto copy = std::dynamic_pointer_cast<ASTextArea>(boxes.at(1)->copy());
    EXPECT_EQ(copy->contents(), nullptr);
}

TEST_F(TextAreaFlowTest, ALinkedBoxMeasuresTheSharedText)
{
    makeThreeBoxFlow(QStringLiteral("shared text of the flow"));
    ASTextArea standalone;
    standalone.setContents(sansText(QStringLiteral("shared text of the flow")));
    EXPECT_EQ(boxes.at(1)->requiredSize(1e6), standalone.requiredSize(1e6));
    // Measuring leaves the flow's own layout where it was.
    EXPECT_EQ(document->multitextStorage()->layoutManagers(),
              QList<LayoutManager *>{document->multitextLayoutManager()});
}

TEST_F(TextAreaFlowTest, MergeFieldRectanglesLieInTheBoxesOwnContainer)
{
    // A field in the second box's part of the text.
    makeThreeBoxFlow(longText());
    const TextRange second = rangeOf(1);
    TextStorage *text = document->multitextStorage();
    const TextRange field{second.location + 2, 3};
    text->addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("ASDateFormatIndex"), 1}}, field);
    EXPECT_EQ(rangeOf(1), second);

    const QVariantList *records = boxes.at(1)->fieldRolloverArray();
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->size(), 1);
    const QVariantList rects = records->first().toMap().value(QStringLiteral("ASRolloverRectArray")).toList();
    ASSERT_EQ(rects.size(), 1);
    const QRectF rect = rectFromString(rects.first().toString());
    EXPECT_LT(rect.top(), 40.0);  // on the box's first line, not below the boxes before it
    // The container keeps the box's size, so the flow is laid out as before.
    EXPECT_EQ(boxes.at(1)->multitextContainer()->containerSize(), QSizeF(120, 40));
    EXPECT_EQ(rangeOf(2).location, second.location + second.length);
}

TEST_F(TextAreaFlowTest, ALinkedBoxDrawsOnlyItsShareAndItsBadge)
{
    initAlbumoraResources();
    makeThreeBoxFlow(longText());
    const auto draw = [&](ASTextArea &box, FakeEditingHost *view) {
        QImage image(460, 260, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        box.drawInView(&painter, FakeEditingHost::drawContextFor(view), false);
        return image;
    };
    const auto darkPixels = [](const QImage &image, const QRect &region) {
        int count = 0;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100)
                    ++count;
        return count;
    };
    // For output: the second box's text, inside the box only.
    const QImage printed = draw(*boxes.at(1), nullptr);
    EXPECT_GT(darkPixels(printed, QRect(10, 200, 120, 40)), 0);
    EXPECT_EQ(darkPixels(printed, QRect(0, 0, 460, 195)), 0);
    // On a canvas the badge marks the lower right corner; not for output.
    const QImage shown = draw(*boxes.at(1), views[0].get());
    const QRect corner(120, 230, 20, 20);
    const auto reddish = [](const QImage &image, const QRect &region) {
        int count = 0;
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > c.green() + 40 && c.red() > c.blue() + 40)
                    ++count;
            }
        return count;
    };
    EXPECT_GT(reddish(shown, corner), 0);
    EXPECT_EQ(reddish(printed, corner), 0);
}
