// The main window in the real program's pieces: a launch through the application controller on a
// fixture library, driven with synthesised mouse events and checked in grabs at chosen pixels.
#include "ASAlbumTableView.h"
#include "ASAppController.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASDocument.h"
#include "ASDoubleSlider.h"
#include "ASMainWindow.h"
#include "ASSplitView.h"
#include "ASSplitViewSizeButton.h"
#include "ASSliderView.h"
#include "ASPageGridView.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "AppContext.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"
#include "ImageButton.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <functional>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

using fixture::runEventsUntil;

using fixture::near;

class MainWindowTest : public RealWindowTest
{
protected:
    // Each test writes the library it starts on, or none.
    void writeLibrary() override {}
    void writeFixture() { fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath()); }
    QImage grab() const { return window()->grab().toImage(); }
    // Where the page lies on the canvas, in the canvas's pixels.
    QRectF pageRect() const { return canvas()->pageToViewTransform().mapRect(canvas()->visiblePageRect()); }
    // The colour of the design area's page at a point given as a fraction of the page.
    QColor pageColorAt(double fx, double fy) const
    {
        const QRectF page = pageRect();
        const QPoint at = canvas()->mapTo(window(), QPointF(page.x() + page.width() * fx, page.y() + page.height() * fy).toPoint());
        return grab().pixelColor(at);
    }
};

TEST_F(MainWindowTest, TheFirstLaunchGivesACentredWindowWithThreeColumns)
{
    writeFixture();
    launch();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Albumora"));
    EXPECT_EQ(window()->size(), QSize(1000, 700));
    const QRect available = window()->screen()->availableGeometry();
    EXPECT_LE(std::abs(window()->geometry().center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(window()->geometry().center().y() - available.center().y()), 1);

    // With no drawer open: the left column at its registered width, the design area takes the rest.
    const QList<int> sizes = window()->designSplitView->sizes();
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes.at(0), 200);
    EXPECT_EQ(sizes.at(2), 0);
    EXPECT_EQ(sizes.at(1), window()->designSplitView->width() - 2 - 200);
    EXPECT_EQ(window()->albumSuperview->height(), 75);
    // The pages below a one-point divider, to the column's foot.
    EXPECT_EQ(window()->pageSuperview->geometry(), QRect(0, 76, 200, window()->albumPageSplitView->height() - 76));
    EXPECT_TRUE(controller()->columnWidthsInitialized());
    EXPECT_EQ(controller()->mode(), ASWindowController::DesignMode);
    EXPECT_NE(controller()->editController(), nullptr);
}

TEST_F(MainWindowTest, ColumnSizesSurviveARestart)
{
    writeFixture();
    launch();
    // The divider between the left column and the design area, dragged 60 points to the right.
    // The divider's grab area lies over the start of the design area.
    ASSplitView *split = window()->designSplitView;
    const QPoint grip = split->dividerRectAtIndex(0).center().toPoint();
    QWidget *divider = split->childAt(grip);
    ASSERT_NE(divider, nullptr);
    const QPoint local = divider->mapFrom(split, grip);
    QTest::mousePress(divider, Qt::LeftButton, {}, local);
    QTest::mouseMove(divider, local + QPoint(60, 0));
    QTest::mouseRelease(divider, Qt::LeftButton, {}, local);  // the grab area has moved with the pointer
    runPendingEvents();
    const int dragged = window()->designSplitView->sizes().at(0);
    EXPECT_EQ(dragged, 260);
    EXPECT_EQ(UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("Column 1 Width v2")), double(dragged));
    // The size button drags the album area 45 points taller.
    QWidget *sizeButton = window()->albumSplitViewSizeButton;
    const QPoint centre = sizeButton->rect().center();
    QTest::mousePress(sizeButton, Qt::LeftButton, {}, centre);
    QTest::mouseMove(sizeButton, centre + QPoint(0, 45));
    QTest::mouseRelease(sizeButton, Qt::LeftButton, {}, centre + QPoint(0, 45));
    EXPECT_EQ(window()->albumSuperview->height(), 120);
    // The second divider, beside the drawer column, does not move.
    EXPECT_FALSE(window()->designSplitView->dividerIsEnabled(1));
    EXPECT_TRUE(window()->designSplitView->dividerRectAtIndex(1).isEmpty());
    quit();

    UserDefaults::resetStandardUserDefaults();  // as a new process reads the file
    ASSERT_TRUE(ASAppController::initialize());
    launch();
    EXPECT_EQ(window()->designSplitView->sizes().at(0), dragged);
    EXPECT_EQ(window()->albumSuperview->height(), 120);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("New Preferences")));
}

TEST_F(MainWindowTest, ChoosingAnAlbumAndAPageShowsThePageInTheDesignArea)
{
    writeFixture();
    launch();
    ASAlbumTableView *albums = window()->albumTable;
    ASSERT_EQ(albums->count(), 2);
    EXPECT_EQ(albums->item(0)->text(), QStringLiteral("Summer Holiday"));
    EXPECT_EQ(albums->item(1)->text(), QStringLiteral("Birthday"));

    // The first album's first page opens by itself once the library is loaded.
    ASSERT_NE(controller()->document(), nullptr);
    EXPECT_TRUE(near(pageColorAt(0.5, 0.5), QColor(250, 220, 40)));   // the yellow disc
    EXPECT_TRUE(near(pageColorAt(0.1, 0.1), QColor(110, 180, 240)));  // sky blue around it

    QTest::mouseClick(albums->viewport(), Qt::LeftButton, {}, albums->visualItemRect(albums->item(1)).center());
    ASSERT_TRUE(runEventsUntil([this] { return controller()->library().loadedAlbumIndex() == 1 && controller()->library().selectedPageIndex() == 1
                                               && controller()->document()
                                               && controller()->document()->fileName().endsWith(QLatin1String("Cake.albumora")); }));
    runPendingEvents();
    ASPageGridView *grid = window()->pageTable;
    // Two columns, the first page on the right of the leading cell: Cake (0,1), Balloons (1,0),
    // Presents (1,1).
    EXPECT_EQ(controller()->library().pageNamesArray(), (QStringList{"in", "Cake", "Balloons", "Presents"}));
    EXPECT_EQ(grid->cellForPageIndex(1), QPoint(0, 1));
    EXPECT_EQ(grid->cellForPageIndex(3), QPoint(1, 1));
    ASSERT_NE(grid->item(1, 1), nullptr);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Presents"));
    // The page thumbnail shows in the grid: the cell's centre holds the page's red disc.
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    const QPoint cellCentre = grid->viewport()->mapTo(window(), cell.center() - QPoint(0, 9));
    EXPECT_TRUE(near(grab().pixelColor(cellCentre), QColor(220, 30, 30))) << grab().pixelColor(cellCentre).name().toStdString();

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(runEventsUntil([this] { return controller()->document()->fileName().endsWith(QLatin1String("Presents.albumora")); }));
    runPendingEvents();
    EXPECT_EQ(controller()->library().selectedPageIndex(), 3);
    EXPECT_TRUE(near(pageColorAt(0.5, 0.5), QColor(220, 30, 30)));    // the red disc
    EXPECT_TRUE(near(pageColorAt(0.1, 0.1), QColor(250, 160, 60)));   // on orange
    EXPECT_TRUE(near(pageColorAt(0.27, 0.27), QColor(250, 160, 60))); // outside the disc, inside its bounds
    EXPECT_EQ(window()->pageSelectorPopup->currentText(), QStringLiteral("Page 3 of 3"));
    EXPECT_EQ(window()->pageSelectorPopup->itemText(0), QStringLiteral("Page 1"));
}

TEST_F(MainWindowTest, AnEditShowsAtOnceAndChangingPagesAsksAboutIt)
{
    writeFixture();
    launch();
    ASDocument *beach = controller()->document();
    ASSERT_NE(beach, nullptr);
    const QString beachPath = beach->fileName();
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(0, 0, fixture::PageSide / 5, fixture::PageSide / 5));
    shape->setFillColor(Qt::black);
    shape->setFillType(1);
    shape->setDrawsStroke(false);
    beach->insertGraphic(shape, 0, 1, 0);
    beach->undoManager()->closeEventGroup();
    runPendingEvents();
    EXPECT_TRUE(near(pageColorAt(0.1, 0.1), Qt::black));  // the page's corner, now under the new square

    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);  // Don't Save
    ASPageGridView *grid = window()->pageTable;
    const QPoint harbour = grid->cellForPageIndex(2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(harbour.x(), harbour.y())).center());
    ASSERT_TRUE(runEventsUntil([this] { return controller()->document()->fileName().endsWith(QLatin1String("Harbour.albumora")); }));
    runPendingEvents();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
    EXPECT_EQ(controller()->library().selectedPageIndex(), 2);
    EXPECT_TRUE(near(pageColorAt(0.1, 0.1), QColor(40, 150, 110)));  // the harbour page
    EXPECT_EQ(fixture::graphicsInPageFile(beachPath), 1);  // discarded: the file holds the disc only
}

TEST_F(MainWindowTest, ChangingAlbumsWithAnEditedPageAsksFirst)
{
    writeFixture();
    launch();
    ASDocument *beach = controller()->document();
    ASSERT_NE(beach, nullptr);
    const QString beachPath = beach->fileName();
    beach->insertGraphic(std::make_shared<ASRectangle>(), 0, 1, 0);
    beach->undoManager()->closeEventGroup();
    ASAlbumTableView *albums = window()->albumTable;
    const QPoint birthday = albums->visualItemRect(albums->item(1)).center();
    {
        ScriptedAlerts alerts;
        alerts.answer(Alert::ThirdButton);  // Cancel
        QTest::mouseClick(albums->viewport(), Qt::LeftButton, {}, birthday);
        advanceClock(fixture::DeferredOpenMilliseconds);
        EXPECT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(controller()->library().loadedAlbumIndex(), 0);
        EXPECT_EQ(controller()->document(), beach);
        EXPECT_TRUE(beach->isDocumentEdited());
        EXPECT_TRUE(albums->item(0)->isSelected());
        EXPECT_FALSE(albums->item(1)->isSelected());
    }
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton);  // Save
    QTest::mouseClick(albums->viewport(), Qt::LeftButton, {}, birthday);
    ASSERT_TRUE(runEventsUntil([this] { return controller()->document()->fileName().endsWith(QLatin1String("Cake.albumora")); }));
    runPendingEvents();
    EXPECT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(controller()->library().loadedAlbumIndex(), 1);
    EXPECT_TRUE(near(pageColorAt(0.1, 0.1), QColor(250, 170, 200)));  // the birthday album's first page
    EXPECT_EQ(fixture::graphicsInPageFile(beachPath), 2);
}

TEST_F(MainWindowTest, ClosingTheWindowQuitsAndWritesTheLibrary)
{
    writeFixture();
    launch();
    QFile::remove(ASAlbumLibraryController::libraryFilePath());
    window()->close();
    runPendingEvents();
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(m_app->isTerminating());
    EXPECT_TRUE(QFileInfo::exists(ASAlbumLibraryController::libraryFilePath()));
    EXPECT_EQ(appContext().ASSharedWindowController, nullptr);
}

TEST_F(MainWindowTest, DrawerTabsFollowTheOpenDrawer)
{
    writeFixture();
    launch();
    struct Case {
        const char *name;
        int drawer;
        int favorites, text, graphics;
        const char *favoritesImages;
    } cases[] = {
        {"none", -1, 79, 64, 85, "FavoritesTab0|FavoritesTab0H"},
        {"graphics", 0, 79, 64, 85, "FavoritesTab0|FavoritesTab0H"},
        {"favorites", 2, 87, 56, 85, "FavoritesTab1|FavoritesTab1H"},
        {"text", 3, 79, 72, 77, "FavoritesTab0|FavoritesTab0H"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (controller()->openDrawerIndex() != c.drawer)
            controller()->toggleDrawer(c.drawer < 0 ? controller()->openDrawerIndex() : c.drawer);
        ASSERT_EQ(controller()->openDrawerIndex(), c.drawer);
        const QRect favorites = window()->favoritesTab->geometry();
        const QRect text = window()->textTab->geometry();
        const QRect graphics = window()->graphicsTab->geometry();
        EXPECT_EQ(favorites.height(), c.favorites);
        EXPECT_EQ(text.height(), c.text);
        EXPECT_EQ(graphics.height(), c.graphics);
        // Stacked upwards from 12 points above the stack's bottom, each where the previous ends.
        EXPECT_EQ(favorites.bottom() + 1, 252 - 12);
        EXPECT_EQ(text.bottom() + 1, favorites.top());
        EXPECT_EQ(graphics.bottom() + 1, text.top());
        EXPECT_EQ(window()->favoritesTab->componentImageString(), QLatin1String(c.favoritesImages));
        // The open drawer's column has its registered width; none open, it has none.
        EXPECT_EQ(window()->designSplitView->sizes().at(2), c.drawer < 0 ? 0 : 211);
        EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Graphics Drawer Open")), c.drawer);
    }
}

TEST_F(MainWindowTest, TheTabStackIsCentredInItsStrip)
{
    writeFixture();
    launch();
    struct Case {
        int T;
        int stackTop, bottomFiller, topFiller;
    } cases[] = {
        // b = (T - 253) / 2 toward zero and y = min(b + 1, T - 252), both measured from the strip's
        // bottom; the stack's top is T - y - 252 from the strip's top.
        {600, 174, 173, 174},
        {601, 174, 174, 174},
        {252, 0, 0, 0},
        {200, 0, 0, 0},  // y = -52: the stack hangs below the strip, the fillers have no height
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.T);
        window()->drawerTabsView->resize(21, c.T);
        controller()->updateDrawerTabPositions();
        EXPECT_EQ(window()->tabStackView->y(), c.stackTop);
        EXPECT_EQ(window()->tabOutsideBottom->height(), c.bottomFiller);
        EXPECT_EQ(window()->tabOutsideTop->height(), c.topFiller);
    }
}

TEST_F(MainWindowTest, TheZoomSliderStaysCentredUnderTheDesignAreaButClearOfTheProgressGroup)
{
    writeFixture();
    launch();
    const QWidget *design = window()->designView;
    const int designX = design->mapTo(window()->contentView, QPoint(0, 0)).x();
    const int centred = designX + (design->width() - window()->sliderView->width()) / 2;
    EXPECT_LE(std::abs(window()->sliderView->x() - std::max(centred, window()->progressView->x() + window()->progressView->width())), 1);
    EXPECT_GE(window()->progressView->x(), window()->pageSelectorSuperview->geometry().right() + 5);
}

TEST_F(MainWindowTest, TheZoomSliderAndCommandsStepThroughTheStopsAndZoomTheDesignArea)
{
    writeFixture();
    launch();
    ASDoubleSlider *slider = window()->zoomSlider;
    ASWindowController *c = controller();
    EXPECT_EQ(c->zoomSliderValue(), 6.0);
    EXPECT_EQ(c->zoomFactor(), 1.0);
    const double widthAtOne = pageRect().width();

    struct Step { const char *name; std::function<void()> act; double position; double zoom; };
    const Step steps[] = {
        {"zoom in from 100 %", [c] { c->zoomIn(nullptr); }, 6.8, 252.0 / (5.2 * 5.2 + 5.2 * 5.2 * 5.2)},
        {"back to actual size", [c] { c->zoomToActualSize(nullptr); }, 6.0, 1.0},
        {"zoom out from 100 %", [c] { c->zoomOut(nullptr); }, 5.09, 252.0 / (6.91 * 6.91 + 6.91 * 6.91 * 6.91)},
        // A move by the user near 100 % snaps there; 5.7 is outside the band.
        {"the user moves to 5.8", [slider] { slider->setValue(5800); }, 6.0, 1.0},
        {"the user moves to 5.7", [slider] { slider->setValue(5700); }, 5.7, 252.0 / (6.3 * 6.3 + 6.3 * 6.3 * 6.3)},
        {"a page sets a stop's position", [c] { c->setZoomSliderValue(9.7865); }, 9.7865, 252.0 / (2.2135 * 2.2135 + 2.2135 * 2.2135 * 2.2135)},
        {"zoom in to the top", [c] { c->zoomIn(nullptr); }, 10.0, 21.0},
        {"zoom in at the top", [c] { c->zoomIn(nullptr); }, 10.0, 21.0},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(c->zoomSliderValue(), step.position) << step.name;
        EXPECT_DOUBLE_EQ(c->zoomFactor(), step.zoom) << step.name;
    }
    c->zoomToActualSize(nullptr);
    c->zoomIn(nullptr);
    runPendingEvents();
    EXPECT_NEAR(pageRect().width(), widthAtOne * c->zoomFactor(), 1.0);
}

TEST(TruncateStringInField, ShortensWithAnEllipsisUntilItFits)
{
    struct Case {
        const char *name;
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {"fits", QStringLiteral("Page"), 400, QStringLiteral("Page")},
        {"two letters in one point", QStringLiteral("AB"), 1, QString(QChar(0x2026))},
        {"one letter is never shortened", QStringLiteral("A"), 1, QStringLiteral("A")},
        {"empty", QString(), 1, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QLabel field(c.text);
        field.resize(c.width, 20);
        ASWindowController::truncateStringInField(&field);
        EXPECT_EQ(field.text(), c.expected);
    }
    QLabel field(QStringLiteral("A long album name that cannot fit"));
    field.resize(80, 20);
    ASWindowController::truncateStringInField(&field);
    EXPECT_TRUE(field.text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetricsF(field.font()).horizontalAdvance(field.text()), 75.0);
}

// A page whose shape is filled with a photo: the design area shows the photo as the shape's scaling
// mode places it.
struct ShownCase {
    const char *name;
    qint64 scaling;
    // Along the square's middle row, at five, seven, nine and eleven sixteenths of the page (the square
    // spans a quarter to three quarters).
    QColor colors[4];
};

class PhotoPageWindowModes : public MainWindowTest, public ::testing::WithParamInterface<ShownCase>
{
};

TEST_P(PhotoPageWindowModes, OpeningThePageShowsThePhotoAsItsScalingModePlacesIt)
{
    const ShownCase &c = GetParam();
    fixture::writePhotoLibrary(ASAlbumLibraryController::scrapbooksPath(), c.scaling);
    launch();
    ASSERT_TRUE(controller()->document());
    const GraphicPtr shape = controller()->document()->graphicsOnPage(0).value(controller()->document()->layerCount() - 1).value(0);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->fillImageScaling(), c.scaling);
    EXPECT_FALSE(shape->imageOfType(ASGraphic::FillImage).isNull());

    EXPECT_TRUE(near(pageColorAt(0.1, 0.5), fixture::PhotoPageGrey));
    const double xs[] = {0.3125, 0.4375, 0.5625, 0.6875};
    for (int i = 0; i < 4; ++i) {
        const QColor shown = pageColorAt(xs[i], 0.5);
        EXPECT_TRUE(near(shown, c.colors[i])) << "at " << xs[i] << ": " << shown.name().toStdString();
    }
}

const ShownCase shownCases[] = {
    // Tiles of half the square's side: red and blue twice across it.
    {"Tiled", 1, {fixture::PhotoRed, fixture::PhotoBlue, fixture::PhotoRed, fixture::PhotoBlue}},
    // The photo at its own size in the square's middle; around it the fill is transparent and the
    // grey page shows.
    {"Centred", 0, {fixture::PhotoPageGrey, fixture::PhotoRed, fixture::PhotoBlue, fixture::PhotoPageGrey}},
    // Never cut by a shape: the photo covers the whole square, one half each.
    {"ByCropRectangles", 2, {fixture::PhotoRed, fixture::PhotoRed, fixture::PhotoBlue, fixture::PhotoBlue}},
};

// Printed as its name, which ctest then names the case by.
void PrintTo(const ShownCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, PhotoPageWindowModes, ::testing::ValuesIn(shownCases));

}  // namespace
