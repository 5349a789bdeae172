// The document's page observers: what reaches them when a graphic changes and when pages come and go.
#include "DocumentFixture.h"

#include <QImage>
#include <QList>

#include <functional>

namespace {

// The tests put RecordingObservers on the fixture's document, edit graphics or pages, and compare
// what was recorded with what the document should tell. Every callback becomes one Heard entry in
// a single list, so the order between graphic changes and page events can be checked too.
// makePages builds the pages before the observer is added, which keeps the setup out of the
// recording.
struct Heard {
    QString what;  // "changed", "inserted", "removed"
    ASGraphic *graphic = nullptr;
    QRectF rect;
    int page = -1;
    // Says something only in "changed" entries: the page callbacks pass {} here, which gives the
    // enum's zero value and not this default.
    ASGraphicChange change = ASGraphicChange::Look;
};

class RecordingObserver : public ASPageObserver
{
public:
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override
    {
        heard.append({QStringLiteral("changed"), graphic, rect, page, change});
        // The entry is appended before the hook runs, so an observer that unregisters itself in
        // the hook still holds the change that set it off. An unset hook has to be skipped, since
        // calling an empty std::function throws.
        if (onChange)
            onChange();
    }
    void pageInserted(int page) override { heard.append({QStringLiteral("inserted"), nullptr, {}, page, {}}); }
    void pageRemoved(int page) override { heard.append({QStringLiteral("removed"), nullptr, {}, page, {}}); }

    QList<Heard> heard;
    std::function<void()> onChange;
};

class PageObserverTest : public DocumentFixture
{
protected:
    // An album page of `pages` pages, each with graphic "P<n>" on layer 1.
    void makePages(int pages)
    {
        // With registration off, an undo in a test takes back the test's own edit and not this
        // setup.
        undo()->disableUndoRegistration();
        // Starts at 1 because the document already has page 0; makePages(1) adds no page and only
        // fills that one.
        for (int page = 1; page < pages; ++page)
            doc->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
        for (int page = 0; page < pages; ++page)
            doc->insertGraphic(StubGraphic::make(QStringLiteral("P%1").arg(page), QRectF(page, 0, 10, 10)), 0, 1, page);
        undo()->enableUndoRegistration();
    }
    // value() gives an empty layer or a null pointer where at() would assert. The raw pointer does
    // not keep the graphic alive.
    ASGraphic *on(int page) const { return doc->graphicsOnPage(page).value(1).value(0).get(); }
};

TEST_F(PageObserverTest, AChangeOnPageThreeOfTwentyReachesEachObserverOnceWithItsRectangle)
{
    makePages(20);
    RecordingObserver first, second;
    doc->addPageObserver(&first);
    doc->addPageObserver(&second);
    doc->addPageObserver(&first);  // a second registration is the same observer
    ASGraphic *graphic = on(3);
    // Three different rectangles, so the check below shows which of them is reported: the last and
    // largest.
    static_cast<StubGraphic *>(graphic)->setRects(QRectF(3, 0, 10, 10), QRectF(2, -1, 12, 12), QRectF(1, -2, 20, 20));
    graphic->didChange();
    for (const RecordingObserver *observer : {&first, &second}) {
        // Has to be an ASSERT, as first() on an empty list is invalid.
        ASSERT_EQ(observer->heard.size(), 1);
        const Heard &h = observer->heard.first();
        EXPECT_EQ(h.what, QStringLiteral("changed"));
        EXPECT_EQ(h.graphic, graphic);
        EXPECT_EQ(h.page, 3);
        EXPECT_EQ(h.rect, QRectF(1, -2, 20, 20));  // where it draws, shadow and handles included
    }
}

// How each change is told: what changed comes with the rectangle, so that an observer can redraw or
// refresh from that alone.
TEST_F(PageObserverTest, EachChangeIsToldOnceWithWhatChanged)
{
    makePages(1);
    RecordingObserver observer;
    doc->addPageObserver(&observer);
    const auto other = StubGraphic::make(QStringLiteral("Q"), QRectF(40, 0, 10, 10));
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::green);
    struct Case {
        const char *name;
        std::function<void()> edit;
        ASGraphicChange change;
    };
    // The cases run in this order on one page and build on each other. The last three need `other`
    // inserted, restacked and then removed, and once it is inserted at index 0, on(0) no longer
    // gives the graphic that the earlier cases edit.
    const Case cases[] = {
        {"bounds", [&] { on(0)->setBounds(QRectF(5, 5, 20, 20)); }, ASGraphicChange::Geometry},
        {"rotation", [&] { on(0)->setRotation(30); }, ASGraphicChange::Geometry},
        {"mirroring", [&] { on(0)->setFlippedHorizontally(true); }, ASGraphicChange::Geometry},
        {"fill colour", [&] { on(0)->setFillColor(Qt::red); }, ASGraphicChange::Look},
        {"shadow", [&] { on(0)->setShadowInfo(1, 4, 4, 90, 0.5, Qt::black); }, ASGraphicChange::Look},
        {"picture", [&] { on(0)->setImage(picture, ASGraphic::FillImage); }, ASGraphicChange::Content},
        {"adjustment", [&] { on(0)->setBrightness(20); }, ASGraphicChange::Content},
        {"inserted", [&] { doc->insertGraphic(other, 0, 1, 0); }, ASGraphicChange::Geometry},
        {"restacked", [&] { doc->moveGraphic(other, 2, 1, 0); }, ASGraphicChange::Geometry},
        {"removed", [&] { doc->removeGraphic(other, 1, 0); }, ASGraphicChange::Removed},
    };
    for (const Case &c : cases) {
        // Leaves only the current case's entries, so after the loop last() belongs to the removal.
        observer.heard.clear();
        step(c.edit);
        QList<ASGraphicChange> told;
        for (const Heard &h : observer.heard)
            told.append(h.change);
        // A bounds setter tells of the old area and of the new one, both as the same change.
        ASSERT_FALSE(told.isEmpty()) << c.name;
        for (const ASGraphicChange change : told)
            EXPECT_EQ(change, c.change) << c.name;
        EXPECT_LE(told.size(), 2) << c.name;
    }
    // The removed graphic's rectangle is where it was.
    EXPECT_EQ(observer.heard.last().rect, QRectF(40, 0, 10, 10));
}

TEST_F(PageObserverTest, GraphicsKeepTheirPageAsPagesComeAndGo)
{
    makePages(4);
    RecordingObserver observer;
    doc->addPageObserver(&observer);
    ASGraphic *third = on(2);
    doc->insertPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()}, 1);
    EXPECT_EQ(third->pageIndex(), 3);
    doc->removePageAtIndex(0);
    EXPECT_EQ(third->pageIndex(), 2);
    // Four pages, plus one inserted, less one removed, leaves indexes 0 to 3. The new page is
    // therefore 4, and the graphic stays on page 2.
    doc->addPageWithGraphics(ASDocument::Layers{GraphicList(), GraphicList()});
    third->didChange();
    const QStringList expected{QStringLiteral("inserted 1"), QStringLiteral("removed 0"), QStringLiteral("inserted 4"),
                               QStringLiteral("changed 2")};
    QStringList got;
    for (const Heard &h : observer.heard)
        got << QStringLiteral("%1 %2").arg(h.what).arg(h.page);
    EXPECT_EQ(got, expected);
}

TEST_F(PageObserverTest, AGraphicOffItsPageOrOfAnotherDocumentCausesNothing)
{
    makePages(2);
    RecordingObserver observer;
    const GraphicPtr removed = doc->graphicsOnPage(1).value(1).value(0);
    step([&] { doc->removeGraphicAtIndex(0, 1, 1); });  // kept alive by the undo stack
    // Added only after the removal, which would otherwise be recorded and break the isEmpty check.
    doc->addPageObserver(&observer);
    removed->didChange();
    ASDocument other;
    other.insertGraphic(StubGraphic::make(QStringLiteral("X")), 0, 1, 0);
    // This graphic sits at page 0, layer 1 of its own document, a place that exists in `doc` as
    // well, so position alone must not make it count as one of doc's graphics.
    doc->invalidateGraphic(other.graphicsOnPage(0).value(1).value(0).get());
    EXPECT_TRUE(observer.heard.isEmpty());
    undo()->undo();  // back on page 1: heard again
    ASSERT_EQ(observer.heard.size(), 1);
    EXPECT_EQ(observer.heard.first().page, 1);
    EXPECT_EQ(removed->pageIndex(), 1);
}

TEST_F(PageObserverTest, AnObserverThatLeavesWhileToldStopsTheOthersFromHearingIt)
{
    makePages(1);
    RecordingObserver leaving, removedByIt, staying;
    // Changes the set of observers while the document is still telling them. `leaving` is
    // registered first, so `removedByIt` goes before its turn and must hear nothing, while
    // `staying`, last in line, must not be skipped.
    leaving.onChange = [&] {
        doc->removePageObserver(&leaving);
        doc->removePageObserver(&removedByIt);
    };
    doc->addPageObserver(&leaving);
    doc->addPageObserver(&removedByIt);
    doc->addPageObserver(&staying);
    on(0)->didChange();
    // The second change reaches `staying` alone, hence its two entries against one for `leaving`.
    on(0)->didChange();
    EXPECT_EQ(leaving.heard.size(), 1);
    EXPECT_TRUE(removedByIt.heard.isEmpty());
    EXPECT_EQ(staying.heard.size(), 2);
}

} // namespace
