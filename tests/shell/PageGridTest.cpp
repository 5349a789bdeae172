// The page list as the page grid shows it: the dummy entries of the two layouts, the mapping between
// entries and cells, the thumbnails and the spread flags they correct, the grid's data source
// answers, and the layout buttons and page selector. No window: the grid's state is the controller's.
#include "ASWindowController.h"
#include "AppContext.h"
#include "EventLoop.h"
#include "FixtureLibrary.h"
#include "PageListFixture.h"
#include "RunLoop.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QFileInfo>
#include <QImage>

namespace {

using pagelist::PageSpec;

// The controller with the page opening and the template chooser recorded instead of run.
class GridController : public ASWindowController
{
public:
    // The column count is set before the tests call loadLibrary(), because the load lays out the
    // entries for the layout in force: "A S B" gets a leading "in" in two columns and none in one.
    explicit GridController(int columns) { library().setNumberOfPageTableColumns(columns); }
    // Recording the index instead of opening lets a test tell a cell that is merely selected from
    // a page that is really opened, and lets the album's pages be stand-alone fixtures.
    void selectPageAtIndexNum(int index) override { openedPages.append(index); }
    void processPlusButton(int code) override { plusButtonCodes.append(code); }
    QList<int> openedPages;
    QList<int> plusButtonCodes;
};

// Shortens the controller's page paths to names a test can list. Dummy entries keep their last
// path component, "in" or "dum", while real pages also lose their extension, so ".../A.albumora"
// becomes "A". The order stays that of pagePathsArray(), so a position in the result is also a
// page index.
QStringList entries(const ASWindowController &controller)
{
    QStringList names;
    for (const QString &path : controller.library().pagePathsArray())
        names.append(ASAlbumLibraryController::isDummyPageEntry(path) ? lastPathComponent(path)
                                                                 : stringByDeletingPathExtension(lastPathComponent(path)));
    return names;
}

QList<PageSpec> pages(const QString &layout)
{
    // "A S1 B": a letter is a single page, S... a spread.
    QList<PageSpec> list;
    // SkipEmptyParts drops empty pieces, so a layout without any names gives an empty list rather
    // than one nameless page. The spread flag comes from the first letter alone, so a single page
    // in these layouts must not start with a capital S.
    for (const QString &name : layout.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append(PageSpec{name, name.startsWith(QLatin1Char('S')), {}, {}});
    return list;
}

class PageGridTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // The context scope is opened after the base class has set up the temporary home, so what
        // the scope creates already runs inside that home.
        m_scope = std::make_unique<ASApplicationContext::Scope>();
    }
    void TearDown() override
    {
        // Released by hand before the base class tears the home down. Left to the destructor, the
        // scope would outlive the home, since members are destroyed after TearDown() has run.
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    // The deferred opening of the page the grid selected.
    static void letTheOpeningDelayPass() { eventloop::advanceClock(fixture::DeferredOpenMilliseconds); }
    // Declared before m_scope, so it is constructed earlier and destroyed later than the pointer.
    // The tests step time with letTheOpeningDelayPass() instead of sleeping.
    RunLoop::ManualClock clock;
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
};

// ---- Dummy entries and cells

struct GridCase {
    const char *name;
    int columns;
    const char *pages;
    QStringList entries;
    int rows;
    // A cell is written as a QPoint with the row in x and the column in y, so {2, 0} is the third
    // row's left cell. The data source calls take the column first, which is why they are passed
    // y() and then x().
    QList<QPoint> cells;               // cell of each entry
    QList<QPoint> rightHalves;         // cells that are the covered half of a spread
};

// A spread must begin in the left column, so a spacer "dum" is put in when the entries before it
// leave the right column next. For "S" in two columns, "in" takes (0,0), the spacer (0,1) and the
// spread row 1. One column keeps the same spacers but has no leading "in": "A S1 B S2" becomes A,
// S1, B, dum, S2 in five rows.
TEST_F(PageGridTest, DummyEntriesAndCellsOfBothLayouts)
{
    const GridCase cases[] = {
        {"two columns, a spread between pages", 2, "A S B", {"in", "A", "S", "B"}, 3,
         {{0, 0}, {0, 1}, {1, 0}, {2, 0}}, {{1, 1}}},
        {"two columns, a spread first", 2, "S", {"in", "dum", "S"}, 2, {{0, 0}, {0, 1}, {1, 0}}, {{1, 1}}},
        {"two columns, two spreads", 2, "A S1 B S2", {"in", "A", "S1", "B", "dum", "S2"}, 4,
         {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 0}}, {{1, 1}, {3, 1}}},
        {"one column, two spreads", 1, "A S1 B S2", {"A", "S1", "B", "dum", "S2"}, 5,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {}},
        {"one column, a spread first", 1, "S A", {"dum", "S", "A"}, 3, {{0, 0}, {1, 0}, {2, 0}}, {}},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.name);
        pagelist::writeAlbum(pages(QString::fromLatin1(c.pages)));
        GridController controller(c.columns);
        controller.library().loadLibrary();
        // An ASSERT, because the loop below uses one position for the expected entries, the
        // expected cells and the controller's own arrays; with differing lists those would no
        // longer line up.
        ASSERT_EQ(entries(controller), c.entries);
        EXPECT_EQ(controller.library().numberOfRowsInPageTable(), c.rows);
        for (qsizetype i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE(c.entries.at(i).toStdString());
            EXPECT_EQ(controller.library().cellPointForPageIndex(int(i)), c.cells.at(i));
            // The two mappings must be inverses of each other for each entry, dummies included:
            // entry 3 of "A S B" is B at (2,0), and (2,0) leads back to 3.
            EXPECT_EQ(controller.library().pageIndexForCellPoint(c.cells.at(i)), int(i));
            const bool spread = controller.library().pageSpreadsArray().at(i);
            // A spread covers two cells in the two-column grid but one in the single column, where
            // there is no second cell to cover.
            EXPECT_EQ(controller.library().spanForPageTableCell(c.cells.at(i).y(), c.cells.at(i).x()), spread && c.columns == 2 ? 2 : 1);
            const QString value = controller.library().objectValueForPageTableCell(c.cells.at(i).y(), c.cells.at(i).x());
            // The spacer has no text, whereas the leading cell answers with its entry name "in".
            EXPECT_EQ(value, c.entries.at(i) == QLatin1String("dum") ? QString() : c.entries.at(i));
        }
        // The right half of a spread belongs to no entry of its own: it has index -1, a span of 0
        // and no text, and the spread is reached through its left cell.
        for (const QPoint &half : c.rightHalves) {
            EXPECT_EQ(controller.library().pageIndexForCellPoint(half), -1);
            EXPECT_EQ(controller.library().spanForPageTableCell(half.y(), half.x()), 0);
            EXPECT_EQ(controller.library().objectValueForPageTableCell(half.y(), half.x()), QString());
        }
        // An index the walk never meets answers its row; so does a cell outside the grid.
        EXPECT_EQ(controller.library().cellPointForPageIndex(40), QPoint(40, 0));
        EXPECT_EQ(controller.library().pageIndexForCellPoint(QPoint(40, 1)), 40);
        // An index past the end of the list counts as a single cell, so asking for its span needs
        // no range check first.
        EXPECT_EQ(controller.library().cellSpanForPageAtIndex(40), 1);
    }
}

// An index is first brought into the list, then moved off a dummy. A spacer goes back to the page
// before it, or forward when no page precedes it. In "A S1 B S2" index 4 is the spacer and gives
// 3, page B; in "S" alone the indexes 0 and 1 are both dummies and give 2. An empty album answers
// 0, although no page stands there.
TEST_F(PageGridTest, AdjustingAnIndexLandsOnAPage)
{
    struct Case {
        const char *name;
        int columns;
        const char *pages;
        QList<QPair<int, int>> adjusted;  // index → page index
    } cases[] = {
        {"leading cell and spacer before a first spread", 2, "S", {{0, 2}, {1, 2}, {2, 2}, {-4, 2}, {9, 2}}},
        {"the leading cell moves on to the first page", 2, "A S B", {{0, 1}, {3, 3}, {10, 3}}},
        {"a spacer moves back to the page before it", 2, "A S1 B S2", {{4, 3}, {5, 5}}},
        {"one column: a spacer first moves on to its spread", 1, "S A", {{0, 1}, {-1, 1}, {2, 2}}},
        {"an empty album", 2, "", {{0, 0}, {3, 0}, {-1, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pagelist::writeAlbum(pages(QString::fromLatin1(c.pages)));
        GridController controller(c.columns);
        controller.library().loadLibrary();
        for (const auto &[index, page] : c.adjusted)
            EXPECT_EQ(controller.library().adjustPageIndexIfNecessary(index), page) << index;
    }
}

TEST_F(PageGridTest, TheStoredSelectionFollowsItsPageIntoTheNewDummyEntries)
{
    // Written while two columns were shown: the stored index counts the leading cell and spacer.
    const QString album = pagelist::writeAlbum(pages("A S1 B S2"));
    // The dictionary is written by hand so that the stored index fits the two-column list: 3
    // counts in, A, S1, B. In one column the same page is entry 2 and entry 3 is the spacer, so a
    // load that reused the number unchanged would select the wrong entry.
    PropertyList::writeXmlFile(album + QStringLiteral("/Trip.albumoraad"),
                               QVariantMap{{QStringLiteral("PagePaths"),
                                            QVariantList{"in", album + "/A.albumora", album + "/S1.albumora",
                                                         album + "/B.albumora", "dum", album + "/S2.albumora"}},
                                           {QStringLiteral("PageNames"), QVariantList{"in", "A", "S1", "B", "dum", "S2"}},
                                           {QStringLiteral("PageSpreads"), QVariantList{false, false, true, false, false, true}},
                                           {QStringLiteral("SelectedPageIndex"), qint64(3)}});
    for (int columns : {2, 1}) {
        SCOPED_TRACE(columns);
        GridController controller(columns);
        controller.library().loadLibrary();
        EXPECT_EQ(controller.selectedPageName(), QStringLiteral("B"));
        letTheOpeningDelayPass();
        // The selection is in place right after the load, but the page opens after the delay, and
        // just once. The ASSERT also guards the first() below.
        ASSERT_EQ(controller.openedPages.size(), 1);
        // The opened index is compared by page name, because B has a different index in the two
        // layouts: 3 in two columns and 2 in one.
        EXPECT_EQ(entries(controller).value(controller.openedPages.first()), QStringLiteral("B"));
    }
}

// ---- Thumbnails

TEST_F(PageGridTest, ImagesAreFittedByTheirLargerExcessInPoints)
{
    // The side that exceeds its limit by more points sets the scale, not the side with the larger
    // ratio. For 300 x 200 in a 160 x 80 box the excesses are 140 and 120, so the width decides:
    // the factor is 160/300 and the height comes to 106.7, above the box's 80.
    struct Case {
        QSizeF image;
        double maxWidth, maxHeight;
        QSizeF fitted;
    } cases[] = {
        {{300, 200}, 160, 80, {160, 160 * 200.0 / 300}},  // the width's excess decides, the height stays above 80
        {{300, 200}, 80, 80, {80, 80 * 200.0 / 300}},
        {{100, 300}, 80, 80, {80 * 100.0 / 300, 80}},
        {{50, 60}, 80, 80, {50, 60}},                       // fits: left as it is
        {{80, 80}, 80, 80, {80, 80}},
    };
    for (const Case &c : cases) {
        const QSizeF fitted = ASAlbumLibraryController::fittedImageSize(c.image, c.maxWidth, c.maxHeight);
        EXPECT_NEAR(fitted.width(), c.fitted.width(), 1e-9);
        EXPECT_NEAR(fitted.height(), c.fitted.height(), 1e-9);
    }
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The fitted height of 106.67 is rounded to the nearest whole pixel, 107, not cut off to 106.
    EXPECT_EQ(ASAlbumLibraryController::scaleImage(image, 160, 80).size(), QSize(160, 107));
    // Data larger than the box is scaled down proportionally, by every quality; data that fits stays.
    const QByteArray jpeg = pagelist::jpegOfSize(QSize(480, 240));
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        const QImage scaled = ASAlbumLibraryController::scaleImageFromData(jpeg, 240, 120, quality);
        EXPECT_EQ(scaled.deviceIndependentSize(), QSizeF(240, 120));
        // JPEG is lossy and scaling blends pixels, so the red of the middle pixel may differ from
        // 200 by up to 12.
        EXPECT_LE(std::abs(scaled.pixelColor(120, 60).red() - 200), 12);
        EXPECT_EQ(ASAlbumLibraryController::scaleImageFromData(jpeg, 960, 960, quality).size(), QSize(480, 240));
    }
    // Bytes that cannot be decoded give a null image, which the caller can test for.
    EXPECT_TRUE(ASAlbumLibraryController::scaleImageFromData("not a picture", 80, 80, 2).isNull());
}

TEST_F(PageGridTest, ThumbnailsComeFromThePreviewsOrAreBlankPagesOfTheAlbumShape)
{
    // The two sizes of a page are its small and its large preview; an empty size means that
    // preview is not written. The four pages therefore cover a small preview, a large one alone,
    // and none at all for a single page and a spread.
    const QString album = pagelist::writeAlbum({
        {"Small", false, QSize(120, 80), {}},
        {"Large only", false, {}, QSize(900, 600)},
        {"Bare", false, {}, {}},
        {"Bare spread", true, {}, {}},
    });
    GridController controller(1);
    controller.library().loadLibrary();
    ASSERT_EQ(entries(controller), (QStringList{"Small", "Large only", "Bare", "Bare spread"}));
    const QList<QImage> thumbnails = controller.library().pageThumbnailsArray();
    ASSERT_EQ(thumbnails.size(), 4);
    // 120 x 80 exceeds the thumbnail's width, so it is scaled by 80/120 and the height of 53.3
    // becomes 53.
    EXPECT_EQ(thumbnails.at(0).size(), QSize(80, 53));
    // The large preview made a small one in the package, which the thumbnail is made from.
    const QImage written(album + QStringLiteral("/Large only.albumora/Preview120.jpg"));
    // The fixture wrote no small preview for this page, so the file can be read here because the
    // load made it: 900 x 600 scaled to 120 wide is 80 high.
    EXPECT_EQ(written.size(), QSize(120, 80));
    EXPECT_EQ(thumbnails.at(1).size(), QSize(80, 53));
    // Blank pages shaped like the album's 600 x 400 page, a spread twice as wide.
    EXPECT_EQ(thumbnails.at(2).size(), QSize(80, 53));
    EXPECT_EQ(thumbnails.at(2).pixelColor(40, 26), QColor(Qt::white));
    EXPECT_EQ(thumbnails.at(3).size(), QSize(160, 53));
    // The leading cell of two columns is a blank page too, but its cell shows none.
    GridController two(2);
    two.library().loadLibrary();
    // The two calls differ for the leading cell: thumbnailForPageAtIndex() still makes the blank
    // page, while pageThumbnailAtIndex(), like the cell's display, gives a null image.
    EXPECT_EQ(two.library().thumbnailForPageAtIndex(0).size(), QSize(80, 53));
    EXPECT_TRUE(two.library().pageThumbnailAtIndex(0).isNull());
    EXPECT_TRUE(two.library().displayForPageTableCell(0, 0).image.isNull());
}

// A small preview outweighs both the listed flag and the page's contents: 120 and 121 wide mean a
// single page, 240 wide a spread. Without a small preview the contents decide, even if there is a
// large one.
TEST_F(PageGridTest, ThumbnailsCorrectTheListedSpreadFlags)
{
    struct Case {
        const char *name;
        PageSpec page;       // the second page, after a single page "A"
        bool listed;         // its flag in the album dictionary
        bool corrected;      // its flag after the load
        QStringList entries; // two columns
    } cases[] = {
        {"a listed spread with a single page's thumbnail", {"P", false, QSize(120, 80), {}}, true, false, {"in", "A", "P"}},
        {"a listed single page with a spread's thumbnail", {"P", false, QSize(240, 80), {}}, false, true, {"in", "A", "P"}},
        {"a thumbnail 121 wide is a single page", {"P", true, QSize(121, 80), {}}, true, false, {"in", "A", "P"}},
        {"a listed spread without previews keeps its own flag", {"P", true, {}, {}}, true, true, {"in", "A", "P"}},
        {"a listed single page whose contents say spread", {"P", true, {}, {}}, false, true, {"in", "A", "P"}},
        {"only the large preview: the contents decide", {"P", false, {}, QSize(400, 300)}, true, false, {"in", "A", "P"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument holds the flags listed in the dictionary, which may contradict the
        // pages' own. That contradiction is what the load has to settle.
        pagelist::writeAlbum({{"A", false, {}, {}}, c.page, {"S", true, {}, {}}}, {false, c.listed, true});
        GridController controller(2);
        controller.library().loadLibrary();
        QStringList expected = c.entries;
        // The spread after them needs a spacer exactly when P is a single page (S would start right).
        if (!c.corrected)
            expected << "dum";
        // With P a spread the rows are in A, P, S; with P a single page they are in A, P dum, S.
        // The entry list thus shows that the spacers were laid out from the corrected flag and not
        // from the listed one.
        expected << "S";
        EXPECT_EQ(entries(controller), expected);
        // Index 2 is P, after "in" and A.
        EXPECT_EQ(controller.library().pageSpreadsArray().at(2), c.corrected);
        EXPECT_EQ(controller.library().numPageSpreads(), c.corrected ? 2 : 1);
        // The album needs saving just when the load changed a flag; a load that agrees with the
        // dictionary must not mark it.
        EXPECT_EQ(controller.library().needsAlbumXMLFileSave(), c.listed != c.corrected);
        EXPECT_FALSE(controller.library().reloadPages());
    }
}

// ---- The grid's data source

TEST_F(PageGridTest, CellsShowTheirEntryAndTheDropLine)
{
    // One album serves all the cases; a new controller loads it for each, so no drop target
    // carries over.
    pagelist::writeAlbum(pages("A S B"));
    struct Case {
        const char *name;
        int columns;
        // Besides real cells, two values have a meaning of their own: {-2, -2} is a drop after the
        // last page and {-1, -1} is no drop. The line is drawn where the page would go in: left of
        // a single page in two columns, above a spread or a page in one column, and after the last
        // page on its right or, in one column, below it.
        QPoint target;
        QPoint cell;
        bool left, top, right, bottom;
    } cases[] = {
        {"two columns: a drop on a page's cell", 2, {0, 1}, {0, 1}, true, false, false, false},
        {"two columns: a drop on a spread", 2, {1, 0}, {1, 0}, false, true, false, false},
        {"two columns: after the last page", 2, {-2, -2}, {2, 0}, false, false, true, false},
        {"two columns: no line elsewhere", 2, {-2, -2}, {0, 1}, false, false, false, false},
        {"one column: a drop on a page", 1, {1, 0}, {1, 0}, false, true, false, false},
        {"one column: after the last page", 1, {-2, -2}, {2, 0}, false, false, false, true},
        {"no drop", 2, {-1, -1}, {0, 1}, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridController controller(c.columns);
        controller.library().loadLibrary();
        controller.library().setDragTargetCell(c.target);
        const ASAlbumLibraryController::PageCellDisplay display = controller.library().displayForPageTableCell(c.cell.y(), c.cell.x());
        EXPECT_EQ(display.leftLine, c.left);
        EXPECT_EQ(display.topLine, c.top);
        EXPECT_EQ(display.rightLine, c.right);
        EXPECT_EQ(display.bottomLine, c.bottom);
        EXPECT_FALSE(display.image.isNull());
    }
    pagelist::writeAlbum(pages("A B S"));
    GridController controller(2);
    controller.library().loadLibrary();
    ASSERT_EQ(entries(controller), (QStringList{"in", "A", "B", "dum", "S"}));
    // The spacer shows its placeholder without the page backing and cannot be renamed; the selected
    // cell is marked.
    const ASAlbumLibraryController::PageCellDisplay spacer = controller.library().displayForPageTableCell(1, 1);
    EXPECT_FALSE(spacer.image.isNull());
    EXPECT_FALSE(spacer.drawsBackground);
    EXPECT_TRUE(controller.library().displayForPageTableCell(0, 1).drawsBackground);
    // Neither kind of dummy can be renamed, nor can a cell beyond the last row; A, in column 1 of
    // row 0, can.
    EXPECT_FALSE(controller.library().shouldEditPageTableCell(1, 1));
    EXPECT_FALSE(controller.library().shouldEditPageTableCell(0, 0));
    EXPECT_TRUE(controller.library().shouldEditPageTableCell(1, 0));
    EXPECT_FALSE(controller.library().shouldEditPageTableCell(0, 9));
    // The test has selected nothing itself, so the mark on A comes from the selection the load
    // made.
    EXPECT_TRUE(controller.library().displayForPageTableCell(1, 0).selected);
    EXPECT_FALSE(controller.library().displayForPageTableCell(0, 1).selected);
}

TEST_F(PageGridTest, SelectingPathsSortsTheCellsAndMayOpenNothing)
{
    const QString album = pagelist::writeAlbum(pages("A B C"));
    GridController controller(2);
    controller.library().loadLibrary();
    letTheOpeningDelayPass();
    // The load opens its selected page after the delay. That opening is let through and forgotten
    // here, so that whatever is recorded later comes from the calls under test.
    controller.openedPages.clear();
    // The paths are given out of grid order and one names no page. The result is sorted by cell, A
    // at {0, 1} before C at {1, 1}, and the unknown path is dropped without an error.
    controller.library().selectPagePaths({album + "/C.albumora", album + "/A.albumora", album + "/gone.albumora"}, false);
    EXPECT_EQ(controller.library().selectedCells(), (QStringList{"{0, 1}", "{1, 1}"}));
    EXPECT_EQ(controller.library().selectedPagePaths(), (QStringList{album + "/A.albumora", album + "/C.albumora"}));
    EXPECT_TRUE(controller.openedPages.isEmpty());
    // The flag must be down again afterwards, or later clicks in the grid would be ignored.
    EXPECT_FALSE(controller.library().ignoreTableSelectionChanges());
    // The text form is "{row, column}" and accepts decimals. Text that is not a cell gives (-1,
    // -1), the same value that stands for no cell elsewhere.
    EXPECT_EQ(ASAlbumLibraryController::cellPointFromString(QStringLiteral("{2.0, 1}")), QPoint(2, 1));
    EXPECT_EQ(ASAlbumLibraryController::cellPointFromString(QStringLiteral("nonsense")), QPoint(-1, -1));
}

// ---- Layout buttons and the page selector

TEST_F(PageGridTest, SwitchingLayoutsRebuildsTheDummiesAndKeepsTheSelectedPages)
{
    const QString album = pagelist::writeAlbum(pages("A S1 B S2"));
    GridController controller(2);
    controller.library().loadLibrary();
    letTheOpeningDelayPass();
    controller.openedPages.clear();
    controller.library().selectPagePaths({album + "/B.albumora"}, false);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();

    controller.library().pageButtonAction(ASAlbumLibraryController::SinglePageButton);
    EXPECT_EQ(entries(controller), (QStringList{"A", "S1", "B", "dum", "S2"}));
    EXPECT_EQ(controller.library().numberOfPageTableColumns(), 1);
    EXPECT_EQ(controller.selectedPageName(), QStringLiteral("B"));
    // B keeps the cell {2, 0} in both layouts, but its index goes from 3 to 2 as "in" disappears;
    // the name checked above shows that the selection followed the page.
    EXPECT_EQ(controller.library().selectedCells(), QStringList{"{2, 0}"});
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("SingleColumnPageTableKey")));
    // The thumbnails stay parallel to the entries, so the spacer has one as well: four pages and
    // one "dum" make five.
    EXPECT_EQ(controller.library().pageThumbnailsArray().size(), 5);

    // The single button again changes nothing.
    controller.library().pageButtonAction(ASAlbumLibraryController::SinglePageButton);
    EXPECT_EQ(entries(controller), (QStringList{"A", "S1", "B", "dum", "S2"}));

    controller.library().pageButtonAction(ASAlbumLibraryController::DoublePageButton);
    EXPECT_EQ(entries(controller), (QStringList{"in", "A", "S1", "B", "dum", "S2"}));
    EXPECT_EQ(controller.library().selectedCells(), QStringList{"{2, 0}"});
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("SingleColumnPageTableKey")));
    letTheOpeningDelayPass();
    // Rebuilding the list reselects the page but must not open it again, so nothing is recorded
    // even once the delay has passed after both switches.
    EXPECT_TRUE(controller.openedPages.isEmpty());
}

// Selector items leave out the leading cell, so in two columns an item's entry index is one
// higher: item 2 is entry 3, page B, and item 3 is entry 4, the spacer.
TEST_F(PageGridTest, ThePageSelectorSkipsTheLeadingCellAndStartsANewPageAtASpacer)
{
    pagelist::writeAlbum(pages("A S1 B S2"));
    GridController controller(2);
    controller.library().loadLibrary();
    letTheOpeningDelayPass();
    controller.openedPages.clear();
    // Items: A, S1, B, dum, S2. The pages open through the page opening itself, which needs real
    // page files; here the selection it leaves is what counts.
    controller.library().pageSelectorAction(2);
    EXPECT_EQ(controller.library().selectedCells(), QStringList{"{2, 0}"});
    EXPECT_EQ(controller.selectedPageName(), QStringLiteral("B"));
    controller.library().pageSelectorAction(3);
    EXPECT_EQ(controller.library().selectedCells(), QStringList{"{2, 1}"});
    EXPECT_EQ(controller.library().clickedDummyPageIndex(), 4);
    EXPECT_EQ(controller.plusButtonCodes, QList<int>{2});
    // The selection from before the click on the spacer is kept, here B's cell, while the spacer
    // itself is the selected one.
    EXPECT_EQ(controller.library().preDummyClickSelection(), QStringList{"{2, 0}"});
    // Past the end nothing happens.
    controller.library().pageSelectorAction(9);
    EXPECT_EQ(controller.library().selectedCells(), QStringList{"{2, 1}"});
}

}  // namespace
