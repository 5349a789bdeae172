// The canvas's state: what it starts with, its settings, its page geometry and the pointers it keeps.
#include "CanvasFixture.h"

#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"
#include "ASInspectorHost.h"
#include "ASPageShadowPicture.h"
#include "NamedImage.h"
#include "NotificationCenter.h"

#include <QImageReader>

namespace {

using CanvasStateTest = CanvasFixture;

// The canvas takes these settings when it is made, so each row is written to the defaults before
// makeCanvas() builds a new one. showsGrid() folds two stored flags into one number: 0 for none, 1
// for above and 2 for below, with above winning when both are stored.
TEST_F(CanvasStateTest, StartsFromTheStoredGridSnapAndTrimSettings)
{
    struct Case {
        const char *name;
        bool snap, grid, gridBelow, trim;
        int showsGrid;
    };
    const Case cases[] = {
        {"nothing stored", false, false, false, false, 0},
        {"grid above", false, true, false, false, 1},
        {"grid below", false, false, true, false, 2},
        {"both grids: above wins", false, true, true, false, 1},
        {"snap and trim", true, false, false, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(c.snap, QStringLiteral("Snap To Grid"));
        defaults.setBool(c.grid, QStringLiteral("Show Grid"));
        defaults.setBool(c.gridBelow, QStringLiteral("Show Grid Below"));
        defaults.setBool(c.trim, QStringLiteral("Trim To Page"));
        makeCanvas();
        EXPECT_EQ(canvas->snapsToGrid(), c.snap);
        EXPECT_EQ(canvas->showsGrid(), c.showsGrid);
        EXPECT_EQ(canvas->trimToPageIsOn(), c.trim);
        EXPECT_EQ(canvas->gridColor(), QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
        EXPECT_EQ(canvas->numSubpages(), 1);
        EXPECT_EQ(canvas->numColumns(), 1);
    }
}

// Starting with both flags stored makes the first step telling: after setting 2, the "above" flag
// must have been cleared, or showsGrid() would still answer 1. Values outside 0 to 2, such as 3
// and -1, turn the grid off, and the last step shows it can be turned on again from there.
TEST_F(CanvasStateTest, SetShowsGridSetsExactlyTheMatchingFlag)
{
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Show Grid"));
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Show Grid Below"));
    makeCanvas();
    const std::pair<int, int> cases[] = {{2, 2}, {1, 1}, {0, 0}, {3, 0}, {-1, 0}, {2, 2}};
    for (const auto &[set, shown] : cases) {
        canvas->setShowsGrid(set);
        EXPECT_EQ(canvas->showsGrid(), shown) << "setShowsGrid " << set;
    }
}

// The action must change the stored default and the canvas together, so both are compared after
// the first toggle. The starting value is read rather than assumed.
TEST_F(CanvasStateTest, TogglingTrimToPageTwiceRestoresTheStoredValue)
{
    const bool before = UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Trim To Page"));
    canvas->trimToPageAction(nullptr);
    EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Trim To Page")), !before);
    EXPECT_EQ(canvas->trimToPageIsOn(), !before);
    canvas->trimToPageAction(nullptr);
    EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Trim To Page")), before);
}

TEST_F(CanvasStateTest, GridSpacingsAreReadFromTheDefaultsAtEveryUse)
{
    EXPECT_EQ(canvas->gridSpacing(), 9.0);
    EXPECT_EQ(canvas->guideSpacing(), 8);
    // The same canvas is kept after the defaults change; a spacing cached when the canvas was made
    // would still give 9 and 8 below.
    UserDefaults::standardUserDefaults().setDouble(12.5, QStringLiteral("Grid Spacing"));
    UserDefaults::standardUserDefaults().setInteger(4, QStringLiteral("Grid Guide Spacing"));
    EXPECT_EQ(canvas->gridSpacing(), 12.5);
    EXPECT_EQ(canvas->guideSpacing(), 4);
}

TEST_F(CanvasStateTest, VisiblePageRectRoundsThePageOriginToWholePointsAtTheZoom)
{
    struct Case {
        double zoom;
        QRectF given, stored;
    };
    const Case cases[] = {
        {2.0, QRectF(101, 51, 1224, 1584), QRectF(51, 26, 612, 792)},
        {1.0, QRectF(7, 7, 612, 792), QRectF(7, 7, 612, 792)},
        {0.5, QRectF(10.2, 3.3, 306, 396), QRectF(20, 7, 612, 792)},
        {4.0, QRectF(1.9, 2.1, 2448.4, 3168), QRectF(0, 1, 612, 792)},
    };
    for (const Case &c : cases) {
        host.zoom = c.zoom;
        canvas->setVisiblePageRect(c.given);
        EXPECT_EQ(canvas->visiblePageRect(), c.stored) << "zoom " << c.zoom;
    }
}

// Graphics hold canvas coordinates, so a new page origin must shift them by the same amount to
// keep their place on the page. Here the shift is (+1, -14): (60, 50) goes to (61, 36) and (100,
// 90) to (101, 76). It is not an edit, so nothing may be left to undo.
TEST_F(CanvasStateTest, GraphicsOfEveryLayerMoveWithThePageOriginWithoutUndo)
{
    const auto back = addRectangle(QRectF(60, 50, 20, 10), Qt::red, 0);
    const auto front = addRectangle(QRectF(100, 90, 30, 30), Qt::blue, 1);
    host.zoom = 2.0;
    canvas->setVisiblePageRect(QRectF(101, 51, 1224, 1584));  // origin (50, 40) becomes (51, 26)
    EXPECT_EQ(back->bounds(), QRectF(61, 36, 20, 10));
    EXPECT_EQ(front->bounds(), QRectF(101, 76, 30, 30));
    EXPECT_EQ(front->visiblePageOrigin(), QPointF(51, 26));
    EXPECT_FALSE(doc->undoManager()->canUndo());

    // The shift is the difference between the old and new origins, so a repeated call has to add
    // zero rather than shift again.
    canvas->setVisiblePageRect(QRectF(101, 51, 1224, 1584));
    EXPECT_EQ(back->bounds(), QRectF(61, 36, 20, 10)) << "the same rectangle again moves nothing";
}

// Sub-pages are numbered from 0 along each row. With two columns, number 1 starts at 10 + 100 + 7
// = 117, and number 3 is in the second column of the second row, at y = 20 + 50 + 7 = 77.
TEST_F(CanvasStateTest, SubpagesAreLaidOutInRowsAndColumnsSevenPointsApart)
{
    canvas->setVisiblePageRect(QRectF(10, 20, 100, 50));
    canvas->setNumSubpages(4, 2);
    EXPECT_EQ(canvas->pageRectForSubpageNum(0), QRectF(10, 20, 100, 50));
    EXPECT_EQ(canvas->pageRectForSubpageNum(1), QRectF(117, 20, 100, 50));
    EXPECT_EQ(canvas->pageRectForSubpageNum(3), QRectF(117, 77, 100, 50));
    // Zero columns must not reach a division when the row and column are worked out.
    canvas->setNumSubpages(4, 0);
    EXPECT_EQ(canvas->pageRectForSubpageNum(3), QRectF(10, 20, 100, 50)) << "no columns: every sub-page is the page";
}

TEST_F(CanvasStateTest, GraphicsAreThePagesLayersAndNothingWithoutADocumentOrPage)
{
    addRectangle(QRectF(60, 50, 20, 10), Qt::red);
    // The outer list has an entry for each layer, empty ones included; the rectangle is on layer
    // 1.
    EXPECT_EQ(canvas->graphics().size(), 2);
    EXPECT_EQ(canvas->graphics().at(1).size(), 1);
    canvas->setMultitextPageNum(5);
    EXPECT_TRUE(canvas->graphics().isEmpty());
    // Going back to a page that exists makes the next empty result come from the missing document
    // alone.
    canvas->setMultitextPageNum(0);
    host.doc = nullptr;
    EXPECT_TRUE(canvas->graphics().isEmpty());
    EXPECT_EQ(canvas->document(), nullptr);
}

// A message is kept only together with the hidden state, so text passed while showing the page is
// dropped, and hiding it again without text does not bring back the earlier message. The checks
// are for a null string, not merely an empty one.
TEST_F(CanvasStateTest, HidingThePageKeepsAMessageOnlyWhileHidden)
{
    canvas->setPageIsHidden(true, QStringLiteral("No page selected"));
    EXPECT_TRUE(canvas->pageIsHidden());
    EXPECT_EQ(canvas->hiddenPageMessage(), QStringLiteral("No page selected"));
    canvas->setPageIsHidden(false, QStringLiteral("ignored"));
    EXPECT_TRUE(canvas->hiddenPageMessage().isNull());
    canvas->setPageIsHidden(true, QString());
    EXPECT_TRUE(canvas->hiddenPageMessage().isNull());
}

TEST_F(CanvasStateTest, MakesItsEighteenCursorsFromTheirImagesWithTheirHotSpots)
{
    const auto &table = ASGraphicView::cursorTable();
    ASSERT_EQ(table.size(), 18u);
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].imageName);
        const QImage image = NamedImage::image(QString::fromLatin1(table[i].imageName));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(16, 16));
        // The loop index doubles as the cursor kind, so the table's rows must stay in the order of
        // the enumeration. The three hot spots checked by name after the loop catch a row that has
        // moved, which this comparison of the table with itself would miss.
        const QCursor cursor = canvas->cursor(ASGraphicView::CursorKind(i));
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), table[i].hotSpot);
    }
    EXPECT_EQ(table[ASGraphicView::BezierToolCursor].hotSpot, QPoint(8, 1));
    EXPECT_EQ(table[ASGraphicView::DottedIBeamCursor].hotSpot, QPoint(2, 1));
    EXPECT_EQ(table[ASGraphicView::FieldPopupCursor].hotSpot, QPoint(8, 5));
}

// The order matters because data often comes in several formats at once, and an earlier type is
// preferred. The expected size is the sum of the three groups, so an extra or missing entry fails
// even if the slices match.
TEST_F(CanvasStateTest, RegistersItsDropTypesInOrderOfPreference)
{
    const QStringList types = ASGraphicView::acceptedDragTypes();
    const QStringList first{QStringLiteral("application/x-color"), QStringLiteral("text/uri-list"),
                            QStringLiteral("application/x-albumora-graphics"),
                            QStringLiteral("application/x-albumora-library-graphics"), QStringLiteral("text/html"), QStringLiteral("text/plain")};
    EXPECT_EQ(types.mid(0, first.size()), first);
    EXPECT_TRUE(types.contains(QStringLiteral("image/png")));
    // Then the program's styled text and the page-description pictures, before the image formats.
    const QStringList more{QStringLiteral("application/x-albumora-attributed-string"), QStringLiteral("application/pdf"),
                           QStringLiteral("application/postscript")};
    EXPECT_EQ(types.mid(first.size(), more.size()), more);
    EXPECT_EQ(types.size(), first.size() + more.size() + QImageReader::supportedMimeTypes().size());
    EXPECT_TRUE(canvas->acceptDrops());
}

// An inspector of the test's own: it keeps the canvas it shows, as the real inspectors do.
class ShowingInspector : public ASInspectorHost, public ASGraphicViewClient
{
public:
    void forceSelectCropTools(bool, bool) override {}
    void centerWindowUnderSelectedGraphics() override {}
    ASGraphicView *selectedGraphicView() const override { return shown; }
    void setSelectedGraphicView(ASGraphicView *view) override { shown = view; }
    // This pointer does not own the canvas, so it would dangle if the canvas did not clear it on
    // its way out.
    ASGraphicView *shown = nullptr;
};

// The inspector showing the canvas comes second in the standalone list, so a search that stopped
// at the first entry would leave its pointer set.
TEST_F(CanvasStateTest, ACanvasGoingAwayClearsEveryInspectorThatShowsIt)
{
    ShowingInspector main, standalone, other;
    ASInspectorClients &inspectors = ASInspectorClients::current();
    inspectors.main = &main;
    inspectors.standalone = {&other, &standalone};
    main.shown = canvas.get();
    standalone.shown = canvas.get();
    auto elsewhere = std::make_unique<ASGraphicView>();
    other.shown = elsewhere.get();

    canvas.reset();
    EXPECT_EQ(main.shown, nullptr);
    EXPECT_EQ(standalone.shown, nullptr);
    EXPECT_EQ(other.shown, elsewhere.get()) << "an inspector showing another canvas keeps it";
    // The registry outlives this test while the inspectors are locals, so their addresses have to
    // be taken out before they go. It also keeps the second canvas's destruction from looking at
    // them.
    inspectors.main = nullptr;
    inspectors.standalone.clear();
}

TEST_F(CanvasStateTest, ACanvasGoingAwayStopsObservingItsDocumentAndTheNotifications)
{
    const int before = NotificationCenter::defaultCenter().observerCount();
    canvas.reset();
    EXPECT_LT(NotificationCenter::defaultCenter().observerCount(), before);
    // A change after the canvas went must not reach it (the sanitizer would see it).
    auto shape = std::make_shared<ASRectangle>();
    // The insertion changes the document and the new bounds change a graphic in it, so both kinds
    // of change are made with no canvas left to hear them.
    doc->insertGraphic(shape, 0, 1, 0);
    shape->setBounds(QRectF(1, 2, 3, 4));
}

}  // namespace

namespace {

TEST_F(CanvasStateTest, ThePageShadowFallsFourPointsStraightDownBlurredByEight)
{
    const ASPageShadowPicture *shadow = canvas->pageShadow();
    ASSERT_NE(shadow, nullptr);
    // For an angle d short of a quarter turn, x is off by about 4d but y by only about 2d², which
    // is why x gets the looser tolerance.
    EXPECT_NEAR(shadow->offset().x(), 0.0, 1e-4);
    EXPECT_NE(shadow->offset().x(), 0.0) << "the angle is a little under a quarter turn";
    EXPECT_NEAR(shadow->offset().y(), -4.0, 1e-9);
    EXPECT_EQ(shadow->blurRadius(), 8.0);
    EXPECT_EQ(shadow->color(), QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.6f));
}

}  // namespace
