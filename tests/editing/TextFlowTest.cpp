// Linked text flow in the edit area and the pages of a page document: the queries the menus are
// titled from, boxes put into the flow and taken out (each the other's undo), pages added, removed,
// disconnected and reconnected with their containers renumbered, the pages of a group kept in step,
// and the flow's editors.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASPageView.h"
#include "ASRectangle.h"
#include "ASTextArea.h"
#include "Beep.h"
#include "EditHost.h"
#include "HUDWindowController.h"
#include "LayoutManager.h"
#include "NotificationCenter.h"
#include "TempHome.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Records how the edit controller calls its main inspector, without building a real panel. The
// fields are public so that a test can read or reset them between steps.
class CountingInspector : public HUDWindowController
{
public:
    void updateFromGraphicView(ASGraphicView *) override { ++updates; }
    void addTextView(QWidget *) override { ++textViews; }
    // Zeroes the count where the other overrides add to theirs, so textViews is the number of
    // editors handed over since the last clear. After editing ends it must read 0, not the total
    // of the test.
    void clearTextViews() override { textViews = 0; }
    void updateSelectedTools() override { ++toolUpdates; }
    int selectedToolsTag() const override { return shownTag; }
    int updates = 0;
    int textViews = 0;
    int toolUpdates = 0;
    // What selectedToolsTag() answers; a test sets it to pretend that a certain tool panel is
    // showing.
    int shownTag = 0;
};

// Gives each test a document of one page, an edit controller showing it in a plain widget, and
// helpers that address graphics as (page, index) on the selected layer. Much of the setup goes
// straight to the document, past the canvases, so a test that needs a canvas's notification posts
// it by hand.
class TextFlowTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
        UserDefaults::resetStandardUserDefaults();
        // The scope is made before the document and the controller and given up after both in
        // TearDown.
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        // Tests take several steps in a row without returning to the event loop and undo them one
        // by one, so steps must not be gathered by event.
        doc->undoManager()->setGroupsByEvent(false);
        // The host must hold the document before setWindowController, because that call is where
        // the controller takes up the document to show.
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        host.win = &window;
        edit->setWindowController(&host);
        edit->setMainInspector(&inspector);
        edit->setStandaloneInspectors({});
        window.resize(900, 700);
        edit->showPageInView(&window, QRect(0, 0, 900, 700));
        edit->updateView();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the controller first, then the document it
        // shows, then the scope. Some tests call TearDown and SetUp themselves to get a fresh
        // document for each case, so the pair must stay repeatable. The window, host and inspector
        // are plain members and live through that, and the inspector keeps its counts.
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    int layer() const { return doc->selectedLayerIndex(); }
    // Pages until the document has n, each shown on a canvas of its own.
    void pages(int n)
    {
        // Adds pages but never takes any away, so n below the present count fails the check below.
        // Each page gets two empty layers, because at() looks up the selected layer on every page
        // it is asked for.
        while (doc->numPages() < n)
            doc->addPageWithGraphics({GraphicList(), GraphicList()});
        // The pages went into the document without the controller, so the canvases have to be made
        // again to match.
        edit->resetGraphicViewsForDocument();
        // An ASSERT in a helper leaves the helper alone; the calling test is marked failed but
        // runs on.
        ASSERT_EQ(edit->numberOfPages(), n);
    }
    // Puts an unlinked text box on the page's selected layer. With the default index 0 it goes
    // before what is already there and moves those graphics up by one, so boxes added A, then B,
    // stand as B at 0 and A at 1.
    std::shared_ptr<ASTextArea> box(int page, const QString &text = QString(), int index = 0)
    {
        auto b = std::make_shared<ASTextArea>();
        // Small on purpose of the flow tests: a long text does not fit into one box and runs on
        // into the next containers.
        b->setBounds(QRectF(50, 50, 120, 40));
        if (!text.isEmpty())
            b->setContents(text);
        doc->insertGraphic(b, index, layer(), page);
        return b;
    }
    // Like box(), goes in at index 0 by default and shifts the others up. The returned pointer
    // keeps naming the same graphic when its index changes.
    GraphicPtr rectangle(int page, int index = 0)
    {
        auto r = std::make_shared<ASRectangle>();
        r->setBounds(QRectF(10, 10, 20, 20));
        doc->insertGraphic(r, index, layer(), page);
        return r;
    }
    GraphicPtr at(int page, int index) const { return doc->graphicsOnPage(page).at(layer()).at(index); }
    // Null when the graphic at that place is not a text box. containerAt() uses the result
    // unchecked, so it may be asked about text boxes only.
    ASTextArea *textAt(int page, int index) const { return dynamic_cast<ASTextArea *>(at(page, index).get()); }
    qint64 containerAt(int page, int index) const { return textAt(page, index)->multitextContainerIndex(); }
    // Counts 0 when the document has no layout manager, which is the state before the first box is
    // linked and after the last one leaves.
    int containers() const
    {
        return doc->multitextLayoutManager() ? int(doc->multitextLayoutManager()->textContainers().size()) : 0;
    }
    // The box standing at (page, index) put into the flow from its own canvas.
    void link(int page, int index)
    {
        // The canvas is selected first so that the controller works on the page the box stands on.
        edit->selectGraphicView(edit->graphicViews().at(page));
        edit->insertInTextFlow(at(page, index));
        // Linking is setup here, so its undo steps are dropped, along with all earlier ones. A
        // test about the linking steps themselves has to call insertInTextFlow directly.
        doc->undoManager()->removeAllActions();
    }
    QString flowText() const { return doc->multitextStorage() ? doc->multitextStorage()->string() : QStringLiteral("<none>"); }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    CountingInspector inspector;
    QWidget window;
    std::unique_ptr<ASEditController> edit;
};

// The answer is 1 for a single linked box, 0 for a single graphic that could be linked, and -1
// when there is no such single graphic: nothing, a picture, or several at once.
TEST_F(TextFlowTest, TheSelectedObjectsTypeIsOneOnlyForASingleLinkedBox)
{
    // Each graphic goes in at index 0, so they end up in reverse order: linked box 0, standalone
    // box 1, shape 2, picture 3. The indexes in the cases below rest on this.
    auto picture = std::make_shared<ASImage>();
    picture->setBounds(QRectF(0, 0, 50, 50));
    doc->insertGraphic(picture, 0, layer(), 0);
    const GraphicPtr shape = rectangle(0);
    box(0, QStringLiteral("standalone"));
    box(0, QStringLiteral("linked"));
    link(0, 0);
    ASGraphicView *canvas = edit->selectedGraphicView();
    struct Case { const char *name; QList<int> selected; int type; };
    const Case cases[] = {
        {"nothing selected", {}, -1},
        {"a shape, which carries text as a box does", {2}, 0},
        {"a picture", {3}, -1},
        {"a standalone box", {1}, 0},
        {"a linked box", {0}, 1},
        {"two boxes", {0, 1}, -1},
    };
    for (const Case &c : cases) {
        // Selecting adds to what is selected, so each case starts from nothing.
        canvas->deselectAll(nullptr);
        for (int index : c.selected)
            canvas->selectGraphic(at(0, index));
        EXPECT_EQ(edit->multitextTypeOfSelectedObject(), c.type) << c.name;
    }
}

// On a page document of one page: a new text box deselects everything, any other graphic leaves the
// selection; a changed graphic refreshes the inspector's tools, unless it shows the crop tool.
TEST_F(TextFlowTest, OnOnePageAnInsertedBoxDeselectsAllAndChangesRefreshTheTools)
{
    // Held by pointer, since the graphics added below take index 0 and push it along.
    const GraphicPtr shape = rectangle(0);
    ASGraphicView *canvas = edit->selectedGraphicView();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    struct Insert {
        const char *name;
        bool textBox;
        bool deselects;
    };
    const Insert inserts[] = {{"a text box", true, true}, {"a rectangle", false, false}};
    for (const Insert &c : inserts) {
        SCOPED_TRACE(c.name);
        // Selected anew for each case, because the text box case leaves nothing selected.
        canvas->selectGraphic(shape);
        const GraphicPtr added = c.textBox ? GraphicPtr(box(0)) : rectangle(0);
        // The graphic went into the document directly, so the canvas's announcement of an
        // insertion is made here.
        center.postNotification(ASGraphicView::InsertGraphicNotification, static_cast<const ASGraphic *>(added.get()));
        EXPECT_EQ(canvas->selectedGraphics(true).isEmpty(), c.deselects);
        EXPECT_EQ(doc->numPages(), 1);
    }
    struct Change {
        const char *name;
        int shownTag;
        bool refreshes;
    };
    // The two tags differ in what the inspector claims to show; the change made to the shape is
    // the same in both cases.
    const Change changes[] = {{"the colour panel", 11, true}, {"the crop tool", 19, false}};
    for (const Change &c : changes) {
        SCOPED_TRACE(c.name);
        inspector.shownTag = c.shownTag;
        inspector.toolUpdates = 0;
        // Moved by 5 each time, so the bounds really differ from the last ones in both cases. The
        // check is for more than zero refreshes, as one change may cause several.
        shape->setBounds(shape->bounds().translated(5, 0));
        EXPECT_EQ(inspector.toolUpdates > 0, c.refreshes);
    }
}

// Follows the flow from none to two boxes and back, checking that the step is named "Create" when
// there was no flow and "Insert" when there was one.
TEST_F(TextFlowTest, CreateThenInsertEachUndoneByTakingTheBoxOutAgain)
{
    box(0, QStringLiteral("First"), 0);
    box(0, QStringLiteral("Second"), 1);
    UndoManager *undo = doc->undoManager();

    edit->insertInTextFlow(at(0, 0));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Create Text Flow"));
    // A box entering the flow keeps its text: it is the start of the flow.
    EXPECT_EQ(flowText(), QStringLiteral("First"));
    EXPECT_EQ(containerAt(0, 0), 0);

    // The second box takes container 1, the number after the first box's 0, and its text joins the
    // shared text.
    edit->insertInTextFlow(at(0, 1));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Insert In Text Flow"));
    EXPECT_EQ(containerAt(0, 1), 1);
    EXPECT_EQ(containers(), 2);
    EXPECT_TRUE(flowText().contains(QStringLiteral("Second")));

    // Steps come back last first: this takes out the second box alone and the flow lives on with
    // one container. The next undo takes out the last box and ends the flow.
    undo->undo();
    EXPECT_FALSE(textAt(0, 1)->isLinked());
    EXPECT_EQ(containers(), 1);
    EXPECT_TRUE(textAt(0, 0)->isLinked());
    undo->undo();
    EXPECT_FALSE(textAt(0, 0)->isLinked());
    // The last box out drops the shared text; the box keeps its share as its own text.
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    EXPECT_EQ(textAt(0, 0)->attributedContents().string(), QStringLiteral("First"));

    // Redo puts them back in, and the next first box makes the flow again.
    undo->redo();
    // One redo brings back the first of the two steps, so the second box is still outside the
    // flow. That is why removing the first box below empties the flow again.
    EXPECT_TRUE(textAt(0, 0)->isLinked());
    EXPECT_EQ(flowText(), QStringLiteral("First"));
    edit->removeFromTextFlow(at(0, 0));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Remove From Text Flow"));
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    edit->insertInTextFlow(at(0, 0));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Create Text Flow"));
}

// All the text is in the first box and the other two are empty, so its leaving must both renumber
// the others (1 to 0, 2 to 1) and leave the flow without text.
TEST_F(TextFlowTest, ABoxLeavingTheFlowKeepsItsShareAndTheOthersCloseUp)
{
    box(0, QStringLiteral("Alpha"), 0);
    box(0, QString(), 1);
    box(0, QString(), 2);
    for (int i = 0; i < 3; ++i)
        link(0, i);
    ASSERT_EQ(containers(), 3);
    const GraphicPtr copy = edit->removeFromTextFlow(at(0, 0));
    ASSERT_TRUE(copy);
    // Compared with what stands on the page after the call, so the returned graphic must be the
    // one the document now holds.
    EXPECT_EQ(copy, at(0, 0));
    EXPECT_EQ(static_cast<ASTextArea *>(copy.get())->attributedContents().string(), QStringLiteral("Alpha"));
    EXPECT_EQ(containerAt(0, 1), 0);
    EXPECT_EQ(containerAt(0, 2), 1);
    EXPECT_EQ(containers(), 2);
    // The share left with the box: the flow keeps the rest, nothing twice.
    EXPECT_EQ(flowText(), QString());
    // Put back, the box brings its text into the flow again, after the page's other boxes.
    edit->insertInTextFlow(copy);
    EXPECT_EQ(flowText(), QStringLiteral("Alpha"));
    // Its place on the page is still index 0, but containers 0 and 1 are taken by the two boxes
    // that stayed, so it comes back as 2. Page order and flow order can differ.
    EXPECT_EQ(containerAt(0, 0), 2);
}

TEST_F(TextFlowTest, AddPageCopiesTheLastPageWithNewContainersAfterTheOthers)
{
    pages(3);
    for (int page = 0; page < 3; ++page) {
        rectangle(page, 0);
        box(page, QString(), 1);
    }
    // Set before linking, so the text enters the flow together with the first box.
    textAt(0, 1)->setContents(QStringLiteral("Flow"));
    for (int page = 0; page < 3; ++page)
        link(page, 1);
    ASSERT_EQ(containers(), 3);

    edit->addPage();
    ASSERT_EQ(doc->numPages(), 4);
    ASSERT_EQ(edit->numberOfPages(), 4);
    EXPECT_EQ(edit->graphicViews().at(3)->multitextPageNum(), 3);
    // Plain graphics are copies of page 2's, the linked box a copy with the next container.
    EXPECT_NE(at(3, 0), at(2, 0));
    EXPECT_EQ(at(3, 0)->bounds(), at(2, 0)->bounds());
    EXPECT_NE(at(3, 1), at(2, 1));
    // Containers 0 to 2 belong to the three older pages, so the copy takes 3.
    EXPECT_EQ(containerAt(3, 1), 3);
    EXPECT_EQ(containers(), 4);
    // The new page is its own parent: it starts a group of its own and does not join the group of
    // the page it was copied from.
    EXPECT_EQ(doc->parentPageNumForPage(3), 3);
    // The backdrop is tall enough for all four pages.
    const QSizeF page = edit->pageView()->pageSize();
    EXPECT_GE(edit->pageView()->height(), 4 * page.height());
    const QRect last = edit->graphicViews().at(3)->geometry();
    EXPECT_LE(last.bottom(), edit->pageView()->height());
    EXPECT_GT(last.top(), edit->graphicViews().at(2)->geometry().top());
}

// Index 0 is refused with a beep, yet a page is still added, at the end. The first page therefore
// keeps container 0 and the new page's box gets 1.
TEST_F(TextFlowTest, InsertingAPageAtIndexZeroBeepsAndAppends)
{
    box(0, QStringLiteral("x"));
    link(0, 0);
    edit->multitextInsertPageAtIndex(0, false);
    EXPECT_EQ(BeepTesting::beepCount(), 1);
    ASSERT_EQ(doc->numPages(), 2);
    EXPECT_EQ(containerAt(0, 0), 0);
    EXPECT_EQ(containerAt(1, 0), 1);
}

// Page 1 holds two containers, so everything behind it drops by 2: page 2's box goes from 3 to 1
// and page 3's from 4 to 2. Lowering by one per page would leave a gap in the numbers.
TEST_F(TextFlowTest, RemovingAPageLowersTheLaterContainersByTheSpanRemoved)
{
    pages(4);
    // Page 0 one box, page 1 two, pages 2 and 3 one each: containers 0 | 1 2 | 3 | 4.
    box(0);
    box(1, QString(), 0);
    box(1, QString(), 1);
    box(2);
    box(3);
    link(0, 0);
    link(1, 0);
    link(1, 1);
    link(2, 0);
    link(3, 0);
    ASSERT_EQ(containerAt(3, 0), 4);
    // Kept to show that the later pages move up with the very same graphics, not with copies of
    // them.
    const GraphicPtr third = at(2, 0);
    const GraphicPtr fourth = at(3, 0);

    edit->multitextRemovePageAtIndex(1);
    ASSERT_EQ(doc->numPages(), 3);
    ASSERT_EQ(edit->numberOfPages(), 3);
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(edit->graphicViews().at(page)->multitextPageNum(), page);
    EXPECT_EQ(at(1, 0), third);
    EXPECT_EQ(at(2, 0), fourth);
    EXPECT_EQ(containerAt(1, 0), 1);
    EXPECT_EQ(containerAt(2, 0), 2);
    EXPECT_EQ(containers(), 3);
}

TEST_F(TextFlowTest, PagesThatAreNotThereOrTheFirstAreNotRemoved)
{
    pages(2);
    struct Case { const char *name; int index; };
    const Case cases[] = {{"page 0", 0}, {"past the end", 5}, {"below -1", -2}};
    for (const Case &c : cases) {
        // Reset for each case, so the count of 1 below means one beep per refused call.
        BeepTesting::resetBeepCount();
        edit->multitextRemovePageAtIndex(c.index);
        EXPECT_EQ(doc->numPages(), 2) << c.name;
        EXPECT_EQ(BeepTesting::beepCount(), 1) << c.name;
    }
    // Remove Page takes the selected page, never page 0.
    edit->selectGraphicView(edit->graphicViews().at(0));
    edit->removePage();
    EXPECT_EQ(doc->numPages(), 2);
    // Page 1 can go, which leaves a single page; the selection then falls back to the canvas of
    // page 0.
    edit->selectGraphicView(edit->graphicViews().at(1));
    edit->removePage();
    EXPECT_EQ(doc->numPages(), 1);
    EXPECT_EQ(edit->selectedGraphicView(), edit->graphicViews().at(0));
}

// A key typed into a box of a long flow lays out again from that box on, never the boxes before it,
// and stops once the text after the edit falls where it was.
TEST_F(TextFlowTest, AKeyInTheMiddleOfAThirtyBoxFlowLaysOutFromItsBoxOn)
{
    pages(10);
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs.append(QStringLiteral("Line %1").arg(i));
    // The first box gets all 60 lines and the other 29 are empty until linking lets the text run
    // on into them.
    for (int page = 0; page < 10; ++page)
        for (int b = 0; b < 3; ++b)
            box(page, page == 0 && b == 0 ? paragraphs.join(QLatin1Char('\n')) : QString(), b);
    for (int page = 0; page < 10; ++page)
        for (int b = 0; b < 3; ++b)
            link(page, b);
    LayoutManager *flow = doc->multitextLayoutManager();
    TextStorage *text = doc->multitextStorage();
    const QList<TextContainer *> boxes = flow->textContainers();
    ASSERT_EQ(boxes.size(), 30);
    // Lays out the whole flow before the first edit, so that the pass read after an edit covers
    // what that edit caused and no leftover work.
    flow->ensureLayoutForTextContainer(boxes.constLast());
    TextContainer *middle = boxes.at(15);
    const TextRange shown = flow->characterRangeForGlyphRange(flow->glyphRangeForTextContainer(middle));
    // Box 15 must hold some text, or the edit would not fall inside it and the pass would start
    // elsewhere.
    ASSERT_GT(shown.length, 0);
    struct Case {
        const char *name;
        QString typed;
        bool later;  // whether the boxes after it take new text
    };
    const Case cases[] = {
        {"a letter", QStringLiteral("x"), false},
        {"a new paragraph, which moves the rest on", QStringLiteral("\n"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two characters into box 15, so the text of boxes 0 to 14 stays as it was.
        text->replaceCharactersInRange(TextRange{shown.location + 2, 0}, c.typed);
        flow->ensureLayoutForTextContainer(boxes.constLast());
        const LayoutManager::LayoutPass pass = flow->lastLayoutPass();
        // A letter fits into its line, so the pass begins and ends at box 15. A new paragraph
        // pushes each later line down, so the pass runs from 15 to the last box, 29.
        EXPECT_EQ(pass.firstContainer, 15);
        if (c.later)
            EXPECT_EQ(pass.lastContainer, 29);
        else
            EXPECT_EQ(pass.lastContainer, 15);
        // Takes out just what was typed and lays out again, so the next case starts from the same
        // text and shown.location still holds.
        text->replaceCharactersInRange(TextRange{shown.location + 2, c.typed.size()}, QString());
        flow->ensureLayoutForTextContainer(boxes.constLast());
    }
}

// What a page document holds, page by page: the graphics (by identity), the linked boxes' numbers,
// each linked box's share of the text, and the parents; and the canvases' page numbers.
struct PagesState {
    // One list per page, its layers run together in order. The pointers are compared and never
    // followed, and they do not keep a graphic alive; equal lists mean that the same objects stand
    // in the same order, not copies of them.
    QList<QList<const ASGraphic *>> graphics;
    // Runs in step with shares: entry i of both lists describes the same linked box, taken in
    // page, layer and stacking order.
    QList<qint64> numbers;
    QStringList shares;
    QList<int> parents;
    // Read from the edit controller while the other page lists come from the document, so canvases
    // that fall out of step with the pages show up in a comparison.
    QList<qint64> canvases;
    QString text;
    int containers = 0;
    // Defaulted, so a field added to the struct is compared without further work; the compiler
    // derives != from it as well.
    friend bool operator==(const PagesState &, const PagesState &) = default;
};

// GoogleTest finds this by the type's namespace and uses it for the message when two states
// differ, so it has to stay beside PagesState.
void PrintTo(const PagesState &state, std::ostream *os)
{
    *os << state.graphics.size() << " pages (graphics";
    for (const auto &page : state.graphics) {
        *os << ' ';
        for (const ASGraphic *graphic : page)
            *os << (reinterpret_cast<quintptr>(graphic) & 0xfff) << ',';
    }
    *os << "), canvases";
    for (qint64 c : state.canvases)
        *os << ' ' << c;
    *os << ", numbers";
    for (qint64 n : state.numbers)
        *os << ' ' << n;
    *os << ", shares \"" << state.shares.join(QLatin1Char('|')).toStdString() << "\", parents";
    for (int p : state.parents)
        *os << ' ' << p;
    *os << ", " << state.containers << " containers";
}

// Adds snapshots of the whole document to the fixture, so an undo can be checked against
// everything at once rather than field by field.
class PageUndoTest : public TextFlowTest
{
protected:
    PagesState state() const
    {
        PagesState s;
        for (int page = 0; page < doc->numPages(); ++page) {
            QList<const ASGraphic *> graphics;
            // Every layer is walked, not just the selected one, so a stray graphic left on another
            // layer counts as a difference.
            for (const GraphicList &layer : doc->graphicsOnPage(page))
                for (const GraphicPtr &graphic : layer) {
                    graphics.append(graphic.get());
                    // Unlinked boxes and other graphics count in the graphics list but have no
                    // number or share to record.
                    if (const auto *box = dynamic_cast<const ASTextArea *>(graphic.get()); box && box->isLinked()) {
                        s.numbers.append(box->multitextContainerIndex());
                        s.shares.append(box->multitextShare().string());
                    }
                }
            s.graphics.append(graphics);
            s.parents.append(doc->parentPageNumForPage(page));
        }
        for (const ASGraphicView *canvas : edit->graphicViews())
            s.canvases.append(canvas->multitextPageNum());
        s.text = flowText();
        s.containers = containers();
        return s;
    }
    // Pages 0 to 3: page 0 a rectangle and a box, page 1 two boxes, pages 2 and 3 one each, all in
    // one flow whose text reaches every box (containers 0 | 1 2 | 3 | 4).
    void fourLinkedPages()
    {
        pages(4);
        rectangle(0, 0);
        // The 80 words and the spaces between them come to 549 characters, far more than one small
        // box shows, so the text runs through all five.
        QStringList words;
        for (int i = 0; i < 80; ++i)
            words << QStringLiteral("word%1").arg(i);
        box(0, words.join(QLatin1Char(' ')), 1);
        box(1, QString(), 0);
        box(1, QString(), 1);
        box(2);
        box(3);
        // Linked one page at a time (a group would link its pages' boxes together), then one group.
        for (int page = 0; page < 4; ++page)
            doc->setParentPageNum(page, page);
        link(0, 1);
        link(1, 0);
        link(1, 1);
        link(2, 0);
        link(3, 0);
        for (int page = 0; page < 4; ++page)
            doc->setParentPageNum(0, page);
        ASSERT_EQ(containers(), 5);
        // Checks that the text gets as far as the last page. With empty shares, a test could not
        // tell whether an undo had restored them.
        for (const ASTextArea *b : {textAt(1, 0), textAt(3, 0)})
            ASSERT_FALSE(b->multitextShare().string().isEmpty());
        // Leaves the undo stack empty, so the first step a test takes is also the only one to
        // undo.
        doc->undoManager()->removeAllActions();
    }
};

TEST_F(PageUndoTest, AddPageIsOneNamedStepUndoneByTakingThePageOutAgain)
{
    fourLinkedPages();
    const PagesState before = state();
    UndoManager *undo = doc->undoManager();
    edit->addPage();
    const PagesState added = state();
    ASSERT_EQ(added.graphics.size(), 5);
    // The fifth page has index 4 and is its own parent.
    EXPECT_EQ(added.parents.constLast(), 4);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Page"));

    undo->undo();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(edit->numberOfPages(), 4);
    // One undo must empty the stack: if adding the page had been recorded as several steps, some
    // would be left here.
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    // Equal by identity, so redo has to put back the page that was taken out and may not copy the
    // last page a second time.
    EXPECT_EQ(state(), added);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Add Page"));
    undo->undo();
    EXPECT_EQ(state(), before);
}

TEST_F(PageUndoTest, RemovingPageOneIsUndoneWithTheSamePageItsContainersAndTheText)
{
    fourLinkedPages();
    // Page 3 gets a group of its own, so the parents differ between pages and a removal that mixes
    // them up cannot go unnoticed after the undo.
    doc->setParentPageNum(3, 3);
    const PagesState before = state();
    UndoManager *undo = doc->undoManager();
    edit->selectGraphicView(edit->graphicViews().at(1));
    edit->removePage();
    const PagesState removed = state();
    ASSERT_EQ(removed.graphics.size(), 3);
    // Page 1's containers 1 and 2 are gone; page 2's goes from 3 to 1 and page 3's from 4 to 2.
    EXPECT_EQ(removed.numbers, (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Remove Page"));

    undo->undo();
    EXPECT_EQ(state(), before);
    // The undo also brings the user back to the page that was removed, not just the document's
    // contents.
    EXPECT_EQ(edit->selectedGraphicView(), edit->graphicViews().at(1));
    undo->redo();
    EXPECT_EQ(state(), removed);
    undo->undo();
    EXPECT_EQ(state(), before);
}

// With the only linked box gone the shared text is dropped, so undo has to build the flow anew and
// fill it, not merely renumber what is left.
TEST_F(PageUndoTest, RemovingThePageThatHoldsTheWholeFlowGivesItsTextBackOnUndo)
{
    pages(2);
    box(1, QStringLiteral("Only here"));
    link(1, 0);
    const PagesState before = state();
    edit->selectGraphicView(edit->graphicViews().at(1));
    edit->removePage();
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    doc->undoManager()->undo();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(flowText(), QStringLiteral("Only here"));
}

TEST_F(PageUndoTest, DisconnectAndReconnectAreUndoneToExactlyWhatWas)
{
    struct Case {
        const char *name;
        int page;
        // A pointer to the controller's member, so one loop can run each command on the controller
        // of the moment, which SetUp replaces for every case.
        void (ASEditController::*command)();
        const char *step;
    };
    const Case cases[] = {
        {"disconnect one page", 2, &ASEditController::disconnectOnePage, "Disconnect Page"},
        {"disconnect a range", 1, &ASEditController::disconnectPageRange, "Disconnect Pages"},
        {"reconnect one page", 3, &ASEditController::reconnectOnePage, "Reconnect Page"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs an untouched document and undo stack. The setup made by the framework
        // before the test is simply thrown away the first time.
        TearDown();
        SetUp();
        fourLinkedPages();
        // Gives each command something valid to do: pages 1 and 2 are in group 0 and can be
        // disconnected, page 3 stands alone and can be reconnected.
        doc->setParentPageNum(3, 3);
        const PagesState before = state();
        edit->selectGraphicView(edit->graphicViews().at(c.page));
        (edit.get()->*c.command)();
        const PagesState after = state();
        // Without this, a command that did nothing would pass the undo and redo checks below.
        EXPECT_NE(after, before);
        EXPECT_EQ(doc->undoManager()->undoActionName(), QString::fromLatin1(c.step));
        doc->undoManager()->undo();
        EXPECT_EQ(state(), before);
        doc->undoManager()->redo();
        EXPECT_EQ(state(), after);
    }
}

// A step recorded before a page went or came names its page by number; undoing back to it finds that
// page where it was, because the page's removal or insertion is undone first.
TEST_F(PageUndoTest, AnOlderStepStillActsOnItsOwnPageAfterPagesWereRemovedOrInserted)
{
    struct Case {
        const char *name;
        int selected;
        void (ASEditController::*command)();
    };
    const Case cases[] = {
        {"page 1 removed", 1, &ASEditController::removePage},
        {"page 1 reconnected (removed, a new one inserted)", 1, &ASEditController::reconnectOnePage},
        {"a page added", 2, &ASEditController::addPage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        pages(3);
        // Pages 1 and 2 each stand alone, which reconnecting page 1 needs.
        doc->setParentPageNum(1, 1);
        doc->setParentPageNum(2, 2);
        const GraphicPtr mark1 = rectangle(1);
        edit->selectGraphicView(edit->graphicViews().at(c.selected));
        // Drops the setup, including the insertion of mark1, so exactly two steps follow: the
        // rectangle and the command.
        doc->undoManager()->removeAllActions();
        const PagesState before = state();
        // The older step: a rectangle put on page 2.
        const GraphicPtr mark2 = rectangle(2);
        (edit.get()->*c.command)();
        // Undoes the command, after which mark2 must stand on page 2 again; the second undo then
        // takes mark2 out.
        doc->undoManager()->undo();
        EXPECT_EQ(at(2, 0), mark2);
        doc->undoManager()->undo();
        EXPECT_EQ(state(), before);
        EXPECT_EQ(at(1, 0), mark1);
    }
}

TEST_F(TextFlowTest, DisconnectAndReconnectRanges)
{
    pages(4);
    // Pages 0 to 2 in group 0, page 3 its own.
    doc->setParentPageNum(3, 3);
    // A PageRange is the first page and a count: {1, 2} means pages 1 and 2. Disconnecting covers
    // the selected page to the end of its group, reconnecting the whole group.
    struct Case { const char *name; int page; bool disconnectValid; ASEditController::PageRange disconnect;
                  bool reconnectValid; ASEditController::PageRange reconnect; };
    const Case cases[] = {
        {"page 0", 0, false, {0, 3}, false, {0, 3}},
        {"page 1 of the group", 1, true, {1, 2}, false, {0, 3}},
        {"the last of the group", 2, true, {2, 1}, false, {0, 3}},
        {"a page of its own", 3, false, {3, 1}, true, {3, 1}},
    };
    for (const Case &c : cases) {
        edit->selectGraphicView(edit->graphicViews().at(c.page));
        // Starts from the opposite of the expected answer, so a query that never writes its result
        // fails.
        bool valid = !c.disconnectValid;
        EXPECT_EQ(edit->pageRangeForDisconnectIsValid(&valid), c.disconnect) << c.name;
        EXPECT_EQ(valid, c.disconnectValid) << c.name;
        valid = !c.reconnectValid;
        EXPECT_EQ(edit->pageRangeForReconnectIsValid(&valid), c.reconnect) << c.name;
        EXPECT_EQ(valid, c.reconnectValid) << c.name;
    }

    // Disconnecting from page 1 makes pages 1 and 2 a group of their own; undo joins them again.
    edit->selectGraphicView(edit->graphicViews().at(1));
    doc->undoManager()->removeAllActions();
    edit->disconnectPageRange();
    EXPECT_EQ(doc->parentPageNumForPage(1), 1);
    EXPECT_EQ(doc->parentPageNumForPage(2), 1);
    bool valid = false;
    // The selection is still on page 1, and its new group can be reconnected since it is no longer
    // group 0.
    EXPECT_EQ(edit->pageRangeForReconnectIsValid(&valid), (ASEditController::PageRange{1, 2}));
    EXPECT_TRUE(valid);
    doc->undoManager()->undo();
    EXPECT_EQ(doc->parentPageNumForPage(1), 0);
    EXPECT_EQ(doc->parentPageNumForPage(2), 0);
    EXPECT_EQ(doc->numPages(), 4);
    EXPECT_EQ(edit->numberOfPages(), 4);

    // One page alone, each step named.
    edit->selectGraphicView(edit->graphicViews().at(1));
    // Unlike the range command this takes page 1 alone out; page 2 stays in group 0 although it
    // comes after it.
    edit->disconnectOnePage();
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Disconnect Page"));
    EXPECT_EQ(doc->parentPageNumForPage(1), 1);
    EXPECT_EQ(doc->parentPageNumForPage(2), 0);
    // Nothing is selected again in between: disconnecting must leave page 1 selected for this to
    // act on it.
    edit->reconnectOnePage();
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Reconnect Page"));
    EXPECT_EQ(doc->parentPageNumForPage(1), 0);
    EXPECT_EQ(doc->numPages(), 4);
    EXPECT_EQ(edit->numberOfPages(), 4);

    // Without a selected page the ranges are empty and invalid.
    ASEditController bare;
    // Starts out true, so the query has to set it to false itself.
    valid = true;
    EXPECT_EQ(bare.pageRangeForDisconnectIsValid(&valid), (ASEditController::PageRange{0, 0}));
    EXPECT_FALSE(valid);
}

TEST_F(TextFlowTest, ThePagesOfAGroupFollowInsertionsDeletionsAndBoundsChanges)
{
    pages(2);
    ASSERT_EQ(doc->parentPageNumForPage(1), 0);
    const GraphicPtr shape = rectangle(0);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Announcing the insertion on page 0 is what makes the copy on page 1; putting the shape into
    // the document did not do it alone.
    center.postNotification(ASGraphicView::InsertGraphicNotification, static_cast<const ASGraphic *>(shape.get()));
    ASSERT_EQ(doc->graphicsOnPage(1).at(layer()).size(), 1);
    EXPECT_NE(at(1, 0), shape);

    // A graphic not on the selected page's layer ends the update at once.
    auto loose = std::make_shared<ASRectangle>();
    // The arguments are index, layer and page. Layer 0 is not the selected one, which is why shape
    // is still found at (0, 0) below.
    doc->insertGraphic(loose, 0, 0, 0);
    center.postNotification(ASTextArea::MultitextBoundsChangeNotification, static_cast<const ASGraphic *>(loose.get()));
    EXPECT_EQ(at(1, 0)->bounds(), shape->bounds());

    // The bounds are set first and then announced, as the copy on page 1 takes them from the shape
    // at the time of the notification.
    shape->setBoundsNoOtherChanges(QRectF(200, 200, 30, 30));
    center.postNotification(ASTextArea::MultitextBoundsChangeNotification, static_cast<const ASGraphic *>(shape.get()));
    EXPECT_EQ(at(1, 0)->bounds(), QRectF(200, 200, 30, 30));

    center.postNotification(ASGraphicView::DeleteGraphicNotification, static_cast<const ASGraphic *>(shape.get()));
    EXPECT_TRUE(doc->graphicsOnPage(1).at(layer()).isEmpty());
    EXPECT_EQ(at(0, 0), shape);  // the canvas removes its own

    // A deleted linked box leaves the flow first, and its copies go from every page.
    box(0, QStringLiteral("t"));
    link(0, 0);
    doc->setParentPageNum(1, 1);
    // The shared pointer keeps the box alive through the notification, which takes it out of the
    // document.
    const GraphicPtr linked = at(0, 0);
    center.postNotification(ASGraphicView::DeleteGraphicNotification, static_cast<const ASGraphic *>(linked.get()));
    EXPECT_EQ(doc->multitextStorage(), nullptr);
    // Here the box goes from page 0 as well, unlike the plain shape above, whose own page was left
    // for the canvas.
    EXPECT_EQ(doc->graphicsOnPage(0).at(layer()).size(), 1);  // the rectangle
}

// Starting to edit one linked box opens the whole flow: every container gets a text view on its
// own page's canvas, so typing can run across pages.
TEST_F(TextFlowTest, EditingTheFlowGivesEveryContainerAnEditorAndTakesThemAllDown)
{
    box(0, QStringLiteral("One two three four five six seven eight nine ten"));
    link(0, 0);
    // Copies the page with its linked box, which gives the flow a second container on a second
    // canvas.
    edit->addPage();
    ASSERT_EQ(containers(), 2);
    const GraphicPtr first = at(0, 0);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.postNotification(ASTextArea::StartEditingMultitextNotification, static_cast<const ASGraphic *>(first.get()));
    const QList<TextView *> editors = edit->multitextEditors();
    ASSERT_EQ(editors.size(), 2);
    EXPECT_EQ(inspector.textViews, 2);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(doc->multitextLayoutManager()->textContainers().at(c)->textView(), editors.at(c));
    EXPECT_EQ(editors.at(1)->parentWidget(), edit->graphicViews().at(1)->editorParent());
    EXPECT_EQ(edit->graphicViews().at(0)->editingGraphic(), first.get());
    // The edited box's own start hands no editor a second time.
    center.postNotification(ASTextArea::StartEditingTextNotification, static_cast<const ASGraphic *>(first.get()));
    EXPECT_EQ(inspector.textViews, 2);
    EXPECT_TRUE(edit->textMode());

    // Noted before the end of editing, as earlier steps may have updated the inspector already.
    const int updates = inspector.updates;
    center.postNotification(ASTextArea::EndEditingMultitextNotification, static_cast<const ASGraphic *>(first.get()));
    EXPECT_TRUE(edit->multitextEditors().isEmpty());
    EXPECT_EQ(inspector.textViews, 0);
    EXPECT_GT(inspector.updates, updates);
    // The containers outlive the editors, so each must let go of its view; a pointer left behind
    // would name a widget that is on its way out.
    for (TextContainer *container : doc->multitextLayoutManager()->textContainers())
        EXPECT_EQ(container->textView(), nullptr);
    for (ASGraphicView *canvas : edit->graphicViews())
        EXPECT_EQ(canvas->editingGraphic(), nullptr);
    // Widgets handed to deleteLater wait for an event loop, which the test does not run. This
    // deletes them while the document and the canvases still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TextFlowTest, OpeningADocumentOfSeveralPagesShowsACanvasPerPage)
{
    pages(3);
    auto other = std::make_unique<ASDocument>();
    // Switching documents takes two steps: the host is given the other document, then the
    // controller is given the host again and rebuilds its canvases from it.
    host.doc = other.get();
    edit->setWindowController(&host);
    EXPECT_EQ(edit->numberOfPages(), 1);
    // Going back to the first document shows all three of its pages, and also leaves neither host
    // nor controller on the other document, which is destroyed when the test ends.
    host.doc = doc.get();
    edit->setWindowController(&host);
    EXPECT_EQ(edit->numberOfPages(), 3);
}

}  // namespace
