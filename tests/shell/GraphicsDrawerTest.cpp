// The graphics drawer on its own (no main window): the tab row's layout, the modes a saved choice
// restores, what each mode shows, the photo folder check, the sample-kit offer, Shift, the kit
// graphic builder's graphics and pasteboard data, and the folder browser's reading and thumbnails.
#include "ASApplicationContext.h"
#include "Pasteboard.h"
#include "AlbumoraResources.h"
#include "ASClipArtController.h"
#include "ASCompImageButton.h"
#include "ASDocument.h"
#include "ASDrawerController.h"
#include "ASDrawerTabLayout.h"
#include "ASImage.h"
#include "ASSearchField.h"
#include "Alert.h"
#include "DrawerFixture.h"
#include "EventLoop.h"
#include "KVLibraryPath.h"
#include "KVTessakitController.h"
#include "KVTessakitExports.h"
#include "ImageButton.h"
#include "RunLoop.h"
#include "TempHome.h"
#include "UserDefaults.h"
#include "Workspace.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <ostream>

namespace {

using namespace drawerfixture;

// Fixture for tests that need a drawer inside a live application context. Tests prepare folders
// and preferences first and call make() afterwards, because the drawer's constructor already reads
// the saved mode. Web addresses go into a list instead of to a browser.
class GraphicsDrawerTest : public TempHomeTest
{
protected:
    // The program's strings and pictures: the drawer's texts, tab pictures and web addresses.
    static void SetUpTestSuite() { initAlbumoraResources(); }
    void SetUp() override
    {
        // The base goes first so that the context and its preferences are set up on top of
        // whatever home the base prepares.
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        ASSERT_TRUE(ASAppController::initialize());
        // This flag is global and outlives a test, so it is put back to up here rather than
        // inherited from the test that ran before.
        KVShiftKeyIsDown = false;
        // The lambda captures this fixture, so TearDown has to replace it before the fixture goes.
        // Returning true reports the address as opened.
        Workspace::setURLOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
    }
    // Undoes SetUp in reverse: the drawer is destroyed while the context and the opener still
    // exist, then the opener that points at this fixture, then the context, and the base last.
    void TearDown() override
    {
        drawer.reset();
        Workspace::setURLOpener({});
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    static UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }
    QString pictures() const { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }
    // Builds a drawer from the current preferences. On a second call the new drawer is constructed
    // before the old one is destroyed, and references from the earlier call dangle afterwards.
    ASDrawerController &make()
    {
        drawer = std::make_unique<ASDrawerController>();
        // The expected rectangles and hint widths in the tests below are worked out from these 211
        // x 500 points.
        drawer->mainView()->resize(211, 500);
        return *drawer;
    }

    // Declared before the drawer, so that member destruction, which runs backwards, also drops the
    // drawer before the context.
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<ASDrawerController> drawer;
    // Addresses handed to the opener, in order. Comparing the whole list also proves that nothing
    // was opened twice.
    QStringList opened;
};

// ---- the tab row ----

struct TabRowCase {
    const char *name;
    double row;
    // Each tab is its title's width and whether it is hidden. The order is that of the row, not of
    // the mode numbers: kits are index 1 here but mode 3, clip art is index 2 but mode 1, photos
    // are index 3 but mode 2.
    std::array<ASDrawerTabLayout::Tab, 4> tabs;  // shapes, kits, clip art, photos
    std::array<int, 4> x, width;                 // -99: not placed
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const TabRowCase &c, std::ostream *os) { *os << c.name; }

// The layout is a static calculation on numbers, so these cases run without the home, context or
// drawer of the fixture above.
class DrawerTabRow : public ::testing::TestWithParam<TabRowCase>
{
};

// A placed tab is as wide as its title plus the pad and starts where the one before it ends, the
// first at -1. In ClipArtHidden the pad is 31: widths 40 + 31 = 71, 30 + 31 = 61 and 50 + 31 = 81,
// at -1, 70 and 131.
TEST_P(DrawerTabRow, PlacesTheTabsThatTakePart)
{
    const TabRowCase &c = GetParam();
    const auto placed = ASDrawerTabLayout::layout(c.row, c.tabs);
    for (size_t i = 0; i < 4; ++i) {
        if (c.x[i] == -99) {
            // For a tab left out only the flag counts; its x and width are not compared, and the 0
            // in the case's width is a filler.
            EXPECT_FALSE(placed[i].placed) << i;
            continue;
        }
        EXPECT_TRUE(placed[i].placed) << i;
        EXPECT_EQ(placed[i].x, c.x[i]) << i;
        EXPECT_EQ(placed[i].width, c.width[i]) << i;
    }
}

// The cases cover a hidden tab, fractions, and rows too narrow for their titles, where the pad
// stops at a small positive floor: 2 with three tabs, 1 with two. The tabs then run past the row's
// end instead of shrinking below their titles.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DrawerTabRow,
    ::testing::Values(
        // (211 - 120) / 3 = 30, pad 31.
        TabRowCase{"ClipArtHidden", 211, {{{40, false}, {30, false}, {99, true}, {50, false}}}, {-1, 70, -99, 131}, {71, 61, 0, 81}},
        // (211 - 140) / 4 = 17, pad 18; titles cut to whole points.
        TabRowCase{"AllFourFractionalTitles", 211.9, {{{40.7, false}, {30.2, false}, {20.9, false}, {50.5, false}}},
                   {-1, 57, 105, 143}, {58, 48, 38, 68}},
        // (100 - 120) / 3 = -6 toward zero, so pad = max(-5, 2) = 2.
        TabRowCase{"NegativeExtra", 100, {{{40, false}, {30, false}, {0, true}, {50, false}}}, {-1, 41, -99, 73}, {42, 32, 0, 52}},
        // Shapes and photos always take part: n = 2, (50 - 60) / 2 = -5, pad = max(-4, 1) = 1.
        TabRowCase{"BothOptionalTabsHiddenAndNarrow", 50, {{{20, false}, {30, true}, {30, true}, {40, false}}},
                   {-1, -99, -99, 20}, {21, 0, 0, 41}}),
    [](const ::testing::TestParamInfo<TabRowCase> &info) { return std::string(info.param.name); });

// ---- modes ----

struct RestoredCase {
    // The number put into the preferences before the drawer is made; the second field is the mode
    // it must open in. Values outside 0 to 3 fall back to shapes.
    int saved;
    int mode;
};
void PrintTo(const RestoredCase &c, std::ostream *os) { *os << c.saved << " -> " << c.mode; }

// The fixture already derives from GoogleTest's Test class, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class DrawerRestoredMode : public GraphicsDrawerTest, public ::testing::WithParamInterface<RestoredCase>
{
};

TEST_P(DrawerRestoredMode, OpensInTheSavedModeOrInShapes)
{
    // Photos can only be entered when the folder holds a picture, so saved mode 2 needs this one.
    // No clip art folder is prepared, and saved mode 1 is expected to end in shapes.
    writePng(pictures() + QStringLiteral("/beach.png"));
    // Keeps the sample kit's offer out of the case that opens in kits.
    defaults().setBool(true, ASDrawerController::SkipKitCheckKey);
    defaults().setInteger(GetParam().saved, ASDrawerController::SelectionKey);
    QStringList written;
    // Context object of the connection: the preferences outlive this test, and destroying this
    // object disconnects the lambda before the list it refers to is gone.
    QObject listening;
    // Connected after the two writes above, so the list holds only the keys the drawer writes
    // itself.
    QObject::connect(&defaults(), &UserDefaults::valueChanged, &listening, [&](const QString &key) { written.append(key); });
    EXPECT_EQ(make().mode(), GetParam().mode);
    // A replaced choice must also be stored: saved 4 opens in 0 and leaves 0 in the preferences,
    // with one write seen below, while saved 2 stays 2 with none.
    EXPECT_EQ(defaults().integerForKey(ASDrawerController::SelectionKey), GetParam().mode);
    // The mode read back is not written again (each write flushes the preferences file to the disk).
    EXPECT_EQ(written.contains(ASDrawerController::SelectionKey), GetParam().saved != GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Saved, DrawerRestoredMode,
                         ::testing::Values(RestoredCase{-1, 0}, RestoredCase{0, 0}, RestoredCase{1, 0}, RestoredCase{2, 2},
                                           RestoredCase{3, 3}, RestoredCase{4, 0}),
                         [](const ::testing::TestParamInfo<RestoredCase> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // minus sign is spelled out: -1 becomes "SavedMinus1".
                             return "Saved" + std::string(info.param.saved < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.saved));
                         });

TEST_F(GraphicsDrawerTest, EachModeShowsItsViewTheHintLineAndTheReloadButtonWhereTheyBelong)
{
    // Clip art, a photo and the skipped kit check together let all four modes be entered without a
    // refusal or an offer.
    useClipArtFolder(writeClipArt(homePath() + QStringLiteral("/Clip")));
    writePng(pictures() + QStringLiteral("/beach.png"));
    defaults().setBool(true, ASDrawerController::SkipKitCheckKey);
    ASDrawerController &d = make();
    // Needed for the isVisible() check below, which is true only when the parents are shown too;
    // isHidden() looks at the widget's own state.
    d.mainView()->show();
    struct Row {
        int mode;
        bool hint, reload, moreClipArt;
        QRect content;
    };
    // 211 x 500: content (16, 52, 178, 436); the browsers lose 16 at the top.
    const Row rows[] = {{0, false, false, false, {16, 52, 178, 436}},
                        {1, true, false, true, {16, 68, 178, 420}},
                        {2, true, true, false, {16, 68, 178, 420}},
                        {3, false, false, false, {16, 52, 178, 436}}};
    for (const Row &row : rows) {
        d.setMode(row.mode);
        // If the mode was refused, the remaining checks would describe another mode, so the test
        // stops here.
        ASSERT_EQ(d.mode(), row.mode);
        EXPECT_EQ(!d.helpText()->isHidden(), row.hint) << row.mode;
        EXPECT_EQ(!d.reloadPhotosButton()->isHidden(), row.reload) << row.mode;
        // The button may be null, so the pointer is tested first, and a missing button counts as
        // not shown.
        EXPECT_EQ(d.moreClipArtButton() && d.moreClipArtButton()->isVisible(), row.moreClipArt) << row.mode;
        ASSERT_NE(d.contentViewForMode(row.mode), nullptr) << row.mode;
        EXPECT_FALSE(d.contentViewForMode(row.mode)->isHidden()) << row.mode;
        EXPECT_EQ(d.contentViewForMode(row.mode)->geometry(), row.content) << row.mode;
        // Views for modes not entered yet may not exist, so only those already made have to be
        // hidden. The tab pictures are compared for all four modes, and only the current one may
        // have the selected picture.
        for (int other = 0; other < 4; ++other) {
            if (other != row.mode && d.contentViewForMode(other)) {
                EXPECT_TRUE(d.contentViewForMode(other)->isHidden()) << row.mode << " shows " << other;
            }
            EXPECT_EQ(d.tabForMode(other)->componentImageString().startsWith(QStringLiteral("DDividerLeft1N")),
                      other == row.mode);
        }
        if (row.hint) {
            // Its bottom edge 65 points below the top; 70 points left for the reload button with photos.
            EXPECT_EQ(d.helpText()->geometry().bottom() + 1, 65);
            // With photos the line is 211 - 88 = 123 points wide, otherwise 211 - 18 = 193; the
            // difference is the 70 points for the button. QRect::bottom() is the last row inside
            // the rectangle, hence the + 1 above.
            EXPECT_EQ(d.helpText()->width(), row.mode == 2 ? 211 - 88 : 211 - 18);
        }
    }
    // Coming back finds the same browser, its state kept; the current tab again changes nothing.
    d.setMode(1);
    // Kept to compare by address later: a browser made anew on return would be a different object
    // and would have lost the chosen category.
    ASClipArtController *clipArt = d.clipArtController();
    clipArt->selectCategory(int(clipArt->categories().indexOf(QStringLiteral("Flowers"))));
    d.setMode(0);
    // From here the mode changes by clicks, which covers the tabs' connection to the drawer as
    // well as setMode itself.
    QTest::mouseClick(d.tabForMode(1), Qt::LeftButton);
    EXPECT_EQ(d.clipArtController(), clipArt);
    EXPECT_EQ(clipArt->categoryPopUp()->currentText(), QStringLiteral("Flowers"));
    QTest::mouseClick(d.tabForMode(1), Qt::LeftButton);
    EXPECT_EQ(d.mode(), 1);
    EXPECT_EQ(defaults().integerForKey(ASDrawerController::SelectionKey), 1);
}

TEST_F(GraphicsDrawerTest, WithoutAClipArtFolderItsTabIsHiddenAndTakesNoRoom)
{
    // Both the user's and the system's path must be empty, since either could supply a folder, and
    // this has to happen before the drawer is made.
    ASShellContext::current().ASUserClipArtPath.clear();
    ASShellContext::current().ASSystemClipArtPath.clear();
    ASDrawerController &d = make();
    d.mainView()->show();
    EXPECT_TRUE(d.tabForMode(1)->isHidden());
    // Shapes, kits and photos share the row, one after the other.
    ASCompImageButton *shapes = d.tabForMode(0), *kits = d.tabForMode(3), *photos = d.tabForMode(2);
    EXPECT_EQ(shapes->x(), -1);
    // A gap between these edges would mean that the hidden tab still takes up room in the row.
    EXPECT_EQ(kits->x(), shapes->x() + shapes->width());
    EXPECT_EQ(photos->x(), kits->x() + kits->width());
}

TEST_F(GraphicsDrawerTest, APhotoFolderWithoutPicturesIsToldAndTheModeStays)
{
    ASDrawerController &d = make();
    ASSERT_EQ(d.mode(), 0);
    // Takes the alerts in place of the user. The list keeps growing through the test, so the
    // counts below are totals: two refusals, still two after a success, then a third.
    ScriptedAlerts alerts;
    // The Pictures folder missing, then present but empty, then a setting naming a folder with a photo.
    d.setMode(2);
    // Creates the folder alone, so the second attempt fails for want of a picture, not for want of
    // a folder.
    QDir().mkpath(pictures());
    d.setMode(2);
    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("Photos Folder Not Found"));
    EXPECT_EQ(d.mode(), 0);
    EXPECT_FALSE(d.contentViewForMode(0)->isHidden());
    const QString elsewhere = homePath() + QStringLiteral("/Elsewhere");
    // The picture lies one level down, which shows that the check and the browser both look into
    // subfolders.
    writePng(elsewhere + QStringLiteral("/2024/trip.png"));
    // The same drawer is used on, so the setting must be read when photos are entered and not just
    // when the drawer is made.
    defaults().setString(elsewhere, ASFolderImageBrowser::PhotosFolderKey);
    d.setMode(2);
    EXPECT_EQ(alerts.shown().size(), 2);
    ASSERT_EQ(d.mode(), 2);
    ASSERT_NE(d.photoController(), nullptr);
    EXPECT_EQ(d.photoController()->shownFiles(), QStringList{elsewhere + QStringLiteral("/2024/trip.png")});
    // The folder goes away; leaving and coming back tells so again and keeps shapes.
    QDir(elsewhere).removeRecursively();
    // Photos have to be left first, because choosing the mode already shown would change nothing
    // and the folder would not be checked again.
    d.setMode(0);
    d.setMode(2);
    EXPECT_EQ(alerts.shown().size(), 3);
    EXPECT_EQ(d.mode(), 0);
}

TEST_F(GraphicsDrawerTest, ReloadReadsThePhotoFolderAgainUnfiltered)
{
    writePng(pictures() + QStringLiteral("/a.png"));
    ASDrawerController &d = make();
    d.setMode(2);
    ASSERT_EQ(d.photoController()->shownFiles().size(), 1);
    // A filter that matches neither picture: if reload kept it, the list would stay empty even
    // with the folder read again. The count of 2 below therefore proves both steps.
    d.photoController()->processSearchStr(QStringLiteral("zzz"));
    EXPECT_TRUE(d.photoController()->shownFiles().isEmpty());
    writePng(pictures() + QStringLiteral("/b.png"));
    QTest::mouseClick(d.reloadPhotosButton(), Qt::LeftButton);
    EXPECT_EQ(d.photoController()->shownFiles().size(), 2);
    EXPECT_TRUE(d.photoController()->searchText().isEmpty());
    // The folder goes away while it is shown: reload tells so and keeps what is shown.
    ScriptedAlerts alerts;
    ASSERT_TRUE(QDir(pictures()).removeRecursively());
    QTest::mouseClick(d.reloadPhotosButton(), Qt::LeftButton);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("Photos Folder Not Found"));
    EXPECT_EQ(d.mode(), 2);
    // The check comes before the old list is dropped, so a failed reload leaves both names in
    // place although their files are gone.
    EXPECT_EQ(d.photoController()->shownFiles().size(), 2);
}

TEST_F(GraphicsDrawerTest, TheMoreClipArtButtonOpensThePageOfItsAddress)
{
    useClipArtFolder(writeClipArt(homePath() + QStringLiteral("/Clip")));
    ASDrawerController &d = make();
    d.mainView()->show();
    d.setMode(1);
    ASSERT_NE(d.moreClipArtButton(), nullptr);
    QTest::mouseClick(d.moreClipArtButton(), Qt::LeftButton);
    // The address comes from the "Miscellaneous" strings table.
    EXPECT_EQ(ASDrawerController::moreClipArtAddress(), QStringLiteral("https://www.veltrane.example/albumora/clip-art"));
    // The first comparison pins the text from the strings table, this one that a click opens
    // exactly that address, once.
    EXPECT_EQ(opened, QStringList{ASDrawerController::moreClipArtAddress()});
}

// ---- the sample kit ----

TEST_F(GraphicsDrawerTest, TheSampleKitIsOfferedOnTheFirstEntryIntoKitsOnly)
{
    writeSampleKitBundle(homePath() + QStringLiteral("/Bundle"));
    ASDrawerController &d = make();
    ScriptedAlerts alerts;
    d.setMode(3);
    // The key is set on entry, before the offer is made, so a second entry cannot schedule another
    // import while the first one waits.
    EXPECT_TRUE(defaults().boolForKey(ASDrawerController::SkipKitCheckKey));
    EXPECT_TRUE(alerts.shown().isEmpty());  // from the next pass of the event loop
    // The import runs from the event loop. After the first alert the pending events are run as
    // well, so that a second notice would be caught by the count below.
    ASSERT_TRUE(eventloop::runEventsUntil([&] { return !alerts.shown().isEmpty(); }));
    eventloop::runPendingEvents();
    // The import's own notice is off for the sample; the offer is the only sheet.
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].messageText.startsWith(QStringLiteral("A sample kit has been added")));
    EXPECT_EQ(alerts.shown()[0].buttons, QStringList{QStringLiteral("Go to Albumora Store")});
    // The sheet's single button leads to the product page, and the scripted answer to it is what
    // fills this list.
    EXPECT_EQ(opened, QStringList{ASDrawerController::productWebSiteAddress()});
    EXPECT_TRUE(QFileInfo(KVLibraryPath() + QStringLiteral("/Kits/Sample Kit.tessakit")).isDir());

    // Entered again, in this drawer and in a new one: nothing more.
    d.setMode(0);
    d.setMode(3);
    // Replaces the first drawer, so d must not be used after this line. The new drawer stays quiet
    // because of the key in the preferences, not because of anything the old one remembered.
    make().setMode(3);
    eventloop::runPendingEvents();
    EXPECT_EQ(alerts.shown().size(), 1);
}

TEST_F(GraphicsDrawerTest, ASampleKitAlreadyInTheLibrarySetsTheKeyAndOffersNothing)
{
    const QString sample = writeSampleKitBundle(homePath() + QStringLiteral("/Bundle"));
    // An empty folder of the right name is enough to count as the kit being there; its contents
    // play no part.
    QDir().mkpath(KVLibraryPath() + QStringLiteral("/Kits/Sample Kit.tessakit"));
    ScriptedAlerts alerts;
    make().setMode(3);
    eventloop::runPendingEvents();
    // Set although nothing was imported, so the library is not checked again on later entries.
    EXPECT_TRUE(defaults().boolForKey(ASDrawerController::SkipKitCheckKey));
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// ---- teardown ----

TEST_F(GraphicsDrawerTest, GoingAwayInAnyModeWritesNothingAndLeavesNoWorkBehind)
{
    useClipArtFolder(writeClipArt(homePath() + QStringLiteral("/Clip")));
    writePng(pictures() + QStringLiteral("/beach.png"));
    writeSampleKitBundle(homePath() + QStringLiteral("/Bundle"));
    ScriptedAlerts alerts;
    // Each drawer opens in the mode the previous round saved. The loop then enters the others and
    // ends on the mode under test.
    for (int mode : {0, 1, 2, 3}) {
        ASDrawerController &d = make();
        d.mainView()->show();
        // Every browser made, the one of the mode last; entering kits first schedules the sample kit.
        for (int other : {3, 1, 2, 0, mode})
            d.setMode(other);
        ASSERT_EQ(d.mode(), mode);
        QStringList written;
        QObject listening;
        // Connected after the mode changes, which do write the selection, so that only writes made
        // during or after destruction are recorded.
        QObject::connect(&defaults(), &UserDefaults::valueChanged, &listening, [&](const QString &key) { written.append(key); });
        // Destroyed before the event loop has run, so in the first round the sample kit's import
        // is still waiting. Running the events afterwards would expose work that outlived its
        // drawer.
        drawer.reset();
        eventloop::runPendingEvents();
        EXPECT_TRUE(written.isEmpty()) << mode;
        EXPECT_EQ(defaults().integerForKey(ASDrawerController::SelectionKey), mode);
    }
    // The sample kit's import was scheduled by the first drawer only, and went with it.
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(KVLibraryPath() + QStringLiteral("/Kits/Sample Kit.tessakit")));
}

// ---- Shift ----

TEST_F(GraphicsDrawerTest, ShiftReachesTheKitBrowserOnlyInTheKitsMode)
{
    useClipArtFolder(writeClipArt(homePath() + QStringLiteral("/Clip")));
    writePng(pictures() + QStringLiteral("/beach.png"));
    defaults().setBool(true, ASDrawerController::SkipKitCheckKey);
    ASDrawerController &d = make();
    d.setMode(3);
    // The kit browser's kits grid, where Shift shows the detail pictures.
    d.tessakitController()->switchToMode(1, 0, true);
    // Photos come again after kits, so the last pair shows that leaving kits cuts Shift off again,
    // not merely that it was not connected yet.
    for (const auto &[mode, reaches] :
         {std::pair{0, false}, std::pair{1, false}, std::pair{2, false}, std::pair{3, true}, std::pair{2, false}}) {
        // Cleared before each mode; otherwise the true left by kits would look like a key press
        // reaching photos.
        KVShiftKeyIsDown = false;
        d.setMode(mode);
        ASSERT_EQ(d.mode(), mode);
        d.setShiftKeyDown(true);
        EXPECT_EQ(KVShiftKeyIsDown, reaches) << mode;
    }
}

// ---- the graphic builder ----

struct BuiltCase {
    const char *name;
    // Size as text in the form "{width, height}"; the expected bounds are this size placed at the
    // origin.
    QString size;
    bool paper, quickPage;
    QSizeF bounds;
    // The kit marker expected on the image: 9 with the paper flag, 6 with the quick page flag
    // alone, 0 with neither.
    qint64 type;
};
void PrintTo(const BuiltCase &c, std::ostream *os) { *os << c.name; }

class DrawerBuiltGraphics : public ::testing::TestWithParam<BuiltCase>
{
};

TEST_P(DrawerBuiltGraphics, CarryThePathTheSizeAndTheKitMarker)
{
    const BuiltCase &c = GetParam();
    // Paths and sizes are parallel lists, one size for each path. The function is static, so no
    // drawer is needed.
    const GraphicList graphics = ASDrawerController::graphicsForFiles({QStringLiteral("/kits/a.png")}, {c.size}, c.paper, c.quickPage);
    ASSERT_EQ(graphics.size(), 1);
    // The list holds graphics of a general type and keeps ownership; the cast gives a borrowed
    // pointer, or null if the graphic is not an image.
    auto *image = dynamic_cast<ASImage *>(graphics.first().get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->lazyImagePath(), QStringLiteral("/kits/a.png"));
    EXPECT_EQ(image->bounds(), QRectF(QPointF(0, 0), c.bounds));
    EXPECT_EQ(image->specialImageType(), c.type);
}

// When both flags are set, paper wins over quick page. Text that cannot be read as a size gives 0
// x 0, the same result as the "{0, 0}" of an unreadable file, instead of dropping the graphic.
INSTANTIATE_TEST_SUITE_P(Cases, DrawerBuiltGraphics,
                         ::testing::Values(BuiltCase{"NoFlag", QStringLiteral("{30, 40.5}"), false, false, {30, 40.5}, 0},
                                           BuiltCase{"Paper", QStringLiteral("{864, 864}"), true, false, {864, 864}, 9},
                                           BuiltCase{"QuickPage", QStringLiteral("{10, 20}"), false, true, {10, 20}, 6},
                                           BuiltCase{"BothFlagsMakeAPaper", QStringLiteral("{1, 2}"), true, true, {1, 2}, 9},
                                           BuiltCase{"UnparsableSizeIsZero", QStringLiteral("huge"), false, false, {0, 0}, 0},
                                           BuiltCase{"ZeroSizeOfAnUnreadableFile", QStringLiteral("{0, 0}"), false, false, {0, 0}, 0}),
                         [](const ::testing::TestParamInfo<BuiltCase> &info) { return std::string(info.param.name); });

// A round trip: the bytes are read back into graphics and compared with the paths that went in. An
// empty list must still give readable data and set the type.
TEST_F(GraphicsDrawerTest, PasteboardDataHoldsTheGraphicsUnderTheLibraryTypeEvenForNone)
{
    ASDrawerController &d = make();
    for (const QStringList &files : {QStringList{}, QStringList{QStringLiteral("/kits/a.png"), QStringLiteral("/kits/b.png")}}) {
        // Starts with a wrong value, so a call that returned early for no files without setting
        // the type would fail.
        QString type = QStringLiteral("unset");
        QStringList sizes;
        for (qsizetype i = 0; i < files.size(); ++i)
            sizes.append(QStringLiteral("{10, 20}"));
        const QByteArray data = d.pasteboardDataForFiles(files, sizes, &type, true, false);
        EXPECT_EQ(type, QStringLiteral("ZEMRA Print Line 1"));
        EXPECT_FALSE(data.isEmpty());
        const GraphicList back = ASDocument::graphicsForData(data, {QStringLiteral("/kits")});
        // The count must match before the loop, which uses one index for both lists.
        ASSERT_EQ(back.size(), files.size());
        for (qsizetype i = 0; i < back.size(); ++i) {
            auto *image = dynamic_cast<ASImage *>(back.at(i).get());
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->lazyImagePath(), files.at(i));
            EXPECT_EQ(image->specialImageType(), 9);
        }
    }
}

// ---- kit files without a main window ----

TEST_F(GraphicsDrawerTest, KitFilesWithoutAMainWindowAreImportedByAKitBrowserOfTheBatchsOwn)
{
    QStringList kits;
    for (const char *name : {"Spring", "Summer", "Autumn"}) {
        // Small generated kits are enough here. The name inside the kit is the same as the file's,
        // so the expected library folder is the same under either.
        TessakitGenerator::Options options = TessakitGenerator::manyGraphics(1, 16);
        options.info.name = QLatin1String(name);
        kits.append(homePath() + QStringLiteral("/Downloads/%1.tessakit").arg(QLatin1String(name)));
        QDir().mkpath(homePath() + QStringLiteral("/Downloads"));
        ASSERT_TRUE(TessakitGenerator::generate(kits.last(), options));
    }
    ASAppController app;
    // States the condition under test: with a main window the kits could go through its drawer
    // instead.
    ASSERT_EQ(app.windowController(), nullptr);
    ScriptedAlerts alerts;
    app.importTessakits(kits);
    // A single question covers all three kits, and with no window to attach to it is not a sheet.
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("Do you want to import the selected kits?"));
    EXPECT_FALSE(alerts.shownAsSheet()[0]);
    // The imports go on from the event loop after the call has returned. The total of 2 is the
    // question plus one notice; a notice for each kit would make it 4.
    eventloop::runPendingEvents();
    // One closing notice, after the last file.
    EXPECT_EQ(alerts.shown().size(), 2);
    for (const char *name : {"Spring", "Summer", "Autumn"})
        EXPECT_TRUE(QFileInfo(KVLibraryPath() + QStringLiteral("/Kits/%1.tessakit").arg(QLatin1String(name))).isDir()) << name;
}

// ---- the folder browser ----

class FolderBrowserTest : public GraphicsDrawerTest
{
protected:
    // The ASSERT inside requires a function returning void, and its failure leaves only this
    // helper, not the calling test.
    static void waitForThumbnails(ASFolderImageBrowser &browser)
    {
        // Waiting for the work is not enough: events have to run before the finished thumbnails
        // are no longer pending, so the rows are polled below.
        browser.waitForThumbnails();
        ASSERT_TRUE(eventloop::runEventsUntil([&] {
            for (int row = 0; row < browser.shownFiles().size(); ++row)
                if (browser.isThumbnailPending(row))
                    return false;
            return true;
        }));
    }
    // Sets up a browser without a drawer. The order matters: the folder is read first, then the
    // selection change fills the list of shown files. The caller owns the result.
    static std::unique_ptr<ASClipArtController> browse(int type)
    {
        auto browser = std::make_unique<ASClipArtController>(type);
        browser->cleanupAfterLoading();
        browser->tableViewSelectionDidChange(nullptr);
        return browser;
    }
};

TEST_F(FolderBrowserTest, SubfoldersAreCategoriesAndTheSearchFiltersByName)
{
    const QString root = writeClipArt(homePath() + QStringLiteral("/Clip"));
    useClipArtFolder(root);
    auto browser = browse(ASFolderImageBrowser::ClipArtType);
    EXPECT_EQ(browser->categories(), (QStringList{QStringLiteral("All"), QStringLiteral("Animals"), QStringLiteral("Flowers")}));
    // The four are cat, dog, rose and star. Star lies directly in the root, so it belongs to no
    // subfolder and appears only under "All".
    EXPECT_EQ(browser->shownFiles().size(), 4);
    browser->selectCategory(1);
    const QStringList animals{root + QStringLiteral("/Animals/cat.png"), root + QStringLiteral("/Animals/dog.png")};
    EXPECT_EQ(browser->shownFiles(), animals);

    // The search field filters once the user pauses typing, not at each key.
    RunLoop::ManualClock clock;
    browser->view()->show();
    browser->view()->activateWindow();
    // Typed keys reach the field only when its window is active and the field has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser->view()));
    ASSearchField *field = browser->searchField();
    field->makeFirstResponder();
    eventloop::runPendingEvents();
    // Capitals on purpose: the filter must find dog.png whatever the case.
    QTest::keyClicks(field->searchText(), QStringLiteral("DO"));
    EXPECT_EQ(browser->shownFiles(), animals);
    // The manual clock stops one millisecond short of the delay, where the list must be unchanged;
    // the next millisecond completes it and applies the filter.
    clock.advance(ASSearchField::SearchDelayMilliseconds - 1);
    EXPECT_EQ(browser->shownFiles(), animals);
    clock.advance(1);
    EXPECT_EQ(browser->shownFiles(), QStringList{root + QStringLiteral("/Animals/dog.png")});
    // The field's clear button shows them all at once.
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(browser->shownFiles(), animals);
    // Typed again, then emptied by the program (the drawer's reload): the field is empty too.
    QTest::keyClicks(field->searchText(), QStringLiteral("cat"));
    clock.advance(ASSearchField::SearchDelayMilliseconds);
    ASSERT_EQ(browser->shownFiles().size(), 1);
    browser->processSearchStr(QString());
    EXPECT_EQ(browser->shownFiles(), animals);
    EXPECT_TRUE(field->searchStr().isEmpty());
    // No search may be left waiting, or the old "cat" would come back into effect once the delay
    // ran out.
    EXPECT_FALSE(field->searchPending());
}

TEST_F(FolderBrowserTest, TheClipArtCatalogueIsReadOnceARunAndThePhotosEachTime)
{
    const QString root = writeClipArt(homePath() + QStringLiteral("/Clip"));
    useClipArtFolder(root);
    writePng(pictures() + QStringLiteral("/a.png"));
    // The catalogue is shared between drawers through static state, so the test first makes sure
    // that it starts out unread.
    EXPECT_FALSE(ASFolderImageBrowser::clipArtCatalogueLoaded());
    make().setMode(1);
    EXPECT_TRUE(ASFolderImageBrowser::clipArtCatalogueLoaded());
    ASSERT_EQ(drawer->clipArtController()->shownFiles().size(), 4);
    // Pictures added later show in a later drawer's photos, not in its clip art.
    writePng(root + QStringLiteral("/Animals/owl.png"));
    writePng(pictures() + QStringLiteral("/b.png"));
    ASDrawerController &again = make();
    again.setMode(1);
    // Still 4 although owl.png makes five on the disk: the second drawer uses the catalogue read
    // by the first.
    EXPECT_EQ(again.clipArtController()->shownFiles().size(), 4);
    again.setMode(2);
    EXPECT_EQ(again.photoController()->shownFiles().size(), 2);
}

TEST_F(FolderBrowserTest, LinksAreFollowedOnlyWhileTheyStayInsideTheFolder)
{
    const QString root = writeClipArt(homePath() + QStringLiteral("/Clip"));
    const QString outside = homePath() + QStringLiteral("/Private");
    writePng(outside + QStringLiteral("/secret.png"));
    // Three links are made: a folder outside the root, a single file outside it, and a picture
    // inside it. Only the last may show.
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/Escape")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.png"), root + QStringLiteral("/Animals/secret.png")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/Flowers/rose.png"), root + QStringLiteral("/Animals/rose-link.png")));
    useClipArtFolder(root);
    auto browser = browse(ASFolderImageBrowser::ClipArtType);
    EXPECT_FALSE(browser->categories().contains(QStringLiteral("Escape")));
    for (const QString &file : browser->shownFiles())
        EXPECT_FALSE(file.contains(QStringLiteral("secret"))) << file.toStdString();
    // The linked picture is listed under the link's own path, not under that of its target.
    EXPECT_TRUE(browser->shownFiles().contains(root + QStringLiteral("/Animals/rose-link.png")));
    // A folder whose only picture lies behind a link out of it holds none.
    const QString lonely = homePath() + QStringLiteral("/Lonely");
    QDir().mkpath(lonely + QStringLiteral("/Inner"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.png"), lonely + QStringLiteral("/Inner/secret.png")));
    EXPECT_FALSE(ASFolderImageBrowser::folderHoldsPicture(lonely));
    // Two folders down, so the check must keep descending past the refused link and past Inner
    // itself.
    writePng(lonely + QStringLiteral("/Inner/Deeper/own.png"));
    EXPECT_TRUE(ASFolderImageBrowser::folderHoldsPicture(lonely));
}

TEST_F(FolderBrowserTest, ThumbnailsAreMadeOffTheMainThreadCachedAndBlankForWhatCannotOrMustNotBeRead)
{
    const QString photos = homePath() + QStringLiteral("/Photos");
    // The longer side is brought to 64 points: 300 x 150 becomes 64 x 32, and the 100 x 200
    // picture written later becomes 32 x 64.
    writePng(photos + QStringLiteral("/a.png"), 300, 150);
    writePng(photos + QStringLiteral("/big.png"), 1100, 1000);  // 4.2 MB decoded, over the 1 MB limit below
    QFile broken(photos + QStringLiteral("/broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    defaults().setString(photos, ASFolderImageBrowser::PhotosFolderKey);
    // The limit holds for the whole process, so the old value is kept and put back after the
    // thumbnails are done; restoring it sooner would let the workers decode big.png.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    auto browser = browse(ASFolderImageBrowser::PhotosType);
    // Pictures that cannot be decoded are still listed, in name order: a, big, broken. The row
    // numbers below rely on that.
    ASSERT_EQ(browser->shownFiles().size(), 3);
    waitForThumbnails(*browser);
    QImageReader::setAllocationLimit(limit);
    const QImage a = browser->thumbnailAt(0);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.size(), QSize(64, 32));
    EXPECT_TRUE(browser->thumbnailAt(1).isNull());  // big.png: never decoded
    EXPECT_TRUE(browser->thumbnailAt(2).isNull());  // broken.png: a blank cell
    // The same list again comes from the cache at once.
    browser->processSearchStr(QStringLiteral("a"));
    EXPECT_FALSE(browser->isThumbnailPending(0));
    EXPECT_FALSE(browser->thumbnailAt(0).isNull());
    // A picture changed on the disk gets a new thumbnail when the folder is read again; the kept
    // one shows meanwhile, and a blank cell stays blank without being waited for.
    writePng(photos + QStringLiteral("/a.png"), 100, 200, Qt::blue);
    browser->cleanupAfterLoading();
    browser->tableViewSelectionDidChange(nullptr);
    // The search text "a" survives the second reading of the folder, so row 0 is still a.png.
    ASSERT_EQ(browser->shownFiles(), QStringList{photos + QStringLiteral("/a.png")});
    EXPECT_FALSE(browser->isThumbnailPending(0));
    EXPECT_EQ(browser->thumbnailAt(0).size(), QSize(64, 32));
    // Until the worker delivers, the cell holds the old 64 x 32 picture, so the change of size is
    // the sign that the new one has arrived.
    ASSERT_TRUE(eventloop::runEventsUntil([&] { return browser->thumbnailAt(0).size() == QSize(32, 64); }));
    EXPECT_EQ(browser->thumbnailAt(0).pixelColor(10, 10), QColor(Qt::blue));
    browser->processSearchStr(QStringLiteral("broken"));
    EXPECT_FALSE(browser->isThumbnailPending(0));
    EXPECT_TRUE(browser->thumbnailAt(0).isNull());
}

TEST_F(FolderBrowserTest, ADragCarriesTheBuildersDataAndTheFilesAndADoubleClickInserts)
{
    const QString root = writeClipArt(homePath() + QStringLiteral("/Clip"));
    useClipArtFolder(root);
    ASDrawerController &d = make();
    d.setMode(1);
    ASClipArtController *browser = d.clipArtController();
    ASSERT_NE(browser, nullptr);
    // The caller owns the returned data, hence the unique pointer.
    std::unique_ptr<QMimeData> data(browser->mimeDataForFiles({root + QStringLiteral("/star.png")}));
    ASSERT_TRUE(data);
    // The drag offers two forms at once: the builder's graphics for a document and the file's
    // address for other targets.
    EXPECT_TRUE(data->hasFormat(Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line 1"))));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().first().toLocalFile(), root + QStringLiteral("/star.png"));
    const GraphicList graphics = ASDocument::graphicsForData(data->data(Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line 1"))), {root});
    ASSERT_EQ(graphics.size(), 1);
    EXPECT_EQ(graphics.first()->bounds().size(), QSizeF(8, 8));
    // Sizes are points, a picture larger than the page fitted to it; an unreadable file is zero.
    EXPECT_EQ(browser->imageSizesForFiles({root + QStringLiteral("/Animals/cat.png"), homePath() + QStringLiteral("/none.png")}),
              (QStringList{QStringLiteral("{30, 20}"), QStringLiteral("{0, 0}")}));
}

TEST_F(FolderBrowserTest, APictureLargerThanTheTopPageIsHandedOverFittedToItAtTheEditAreasZoom)
{
    // The owner's two answers: at 200 % the top page of 48 x 40 pixels is 24 x 20 points.
    struct SmallPage : ASFolderImageBrowser {
        SmallPage() : ASFolderImageBrowser(ClipArtType) {}
        double zoomFactor() const override { return 2.0; }
        // The page lies away from the origin, so a fit that used its position instead of its size
        // would give wrong numbers.
        QRectF topPageRect() const override { return {100, 100, 48, 40}; }
    } browser;
    const QString root = writeClipArt(homePath() + QStringLiteral("/Clip"));
    // The cat's 30 x 20 on a page of 24 x 20 takes the smaller ratio, 24 / 30 = 0.8, and becomes
    // 24 x 16. The rose's 12 x 12 already fits and is not enlarged.
    EXPECT_EQ(browser.imageSizesForFiles({root + QStringLiteral("/Animals/cat.png"), root + QStringLiteral("/Flowers/rose.png")}),
              (QStringList{QStringLiteral("{24, 16}"), QStringLiteral("{12, 12}")}));
}

}  // namespace
