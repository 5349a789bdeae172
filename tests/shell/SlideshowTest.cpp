// The slideshow of an album: the pages rendered once at 72 dpi into the temporary "Slideshow" folder,
// the screens of one and two pages per screen with their names and pictures, the full-screen window
// driven by keys and its timer, and the whole of it started from the real window's toolbar.
#include "ASRectangle.h"
#include "ImagePopUpButton.h"
#include "PropertyList.h"
#include "RealWindowFixture.h"
#include "SlideshowWindow.h"
#include "Alert.h"
#include "Beep.h"
#include "Toolbar.h"
#include "ToolbarItem.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using fixture::runEventsUntil;

constexpr double Side = fixture::PageSide;
const QColor Red(200, 0, 0), Green(0, 160, 0), Blue(0, 0, 200), Yellow(230, 200, 0);
// The blank printed page of the spacer that puts the spread on facing pages.
const QColor Paper(255, 255, 255);

using fixture::near;

// An album of the pages A and B and the spread S, whose halves carry squares of their own colours.
class SlideshowTest : public RealWindowTest
{
protected:
    void writeLibrary() override
    {
        const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
        const QString folder = scrapbooks + QStringLiteral("/Book");
        ASSERT_TRUE(QDir().mkpath(folder));
        fixture::writePage(folder + QStringLiteral("/A.albumora"), {"A", QColor(250, 250, 250), false, Red});
        fixture::writePage(folder + QStringLiteral("/B.albumora"), {"B", QColor(250, 250, 250), false, Green});
        fixture::writeSpreadPage(folder + QStringLiteral("/S.albumora"), Blue, Yellow);
        const QVariantMap dict{{QStringLiteral("PagePaths"), QVariantList{folder + "/A.albumora", folder + "/B.albumora", folder + "/S.albumora"}},
                               {QStringLiteral("PageNames"), QVariantList{"A", "B", "S"}},
                               {QStringLiteral("PageSpreads"), QVariantList{false, false, true}},
                               {QStringLiteral("SelectedPageIndex"), qint64(0)},
                               {QStringLiteral("PageWidth"), Side},
                               {QStringLiteral("PageHeight"), Side}};
        ASSERT_TRUE(PropertyList::writeXmlFile(folder + QStringLiteral("/Book.albumoraad"), dict));
        const QVariantMap library{{QStringLiteral("AlbumPaths"), QVariantList{folder}},
                                  {QStringLiteral("AlbumNames"), QVariantList{"Book"}},
                                  {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
        ASSERT_TRUE(PropertyList::writeXmlFile(scrapbooks + QStringLiteral("/Library.xml"), library));
    }

    static QString slideshowFolder() { return ASApplicationContext::current().ASTemporaryFilesPath + QStringLiteral("Slideshow"); }
    SlideshowWindow *show() const { return controller()->slideshowWindow(); }
    // The colour at the middle of the left and of the right half of a two-page image, or of a page.
    static QColor centreOf(const QImage &image, int half)
    {
        const int w = half < 0 ? image.width() : image.width() / 2;
        const int x = half <= 0 ? w / 2 : w + w / 2;
        return image.pixelColor(x, image.height() / 2);
    }
    static bool isBlank(const QImage &image, int half) { return centreOf(image, half).alpha() == 0; }
    // The slideshow item of a screen as the window sees it.
    QImage screenImage(int index) const { return SlideshowWindow::imageForItem(controller()->slideshowItemAtIndex(index)); }
};

TEST_F(SlideshowTest, TheAlbumIsRenderedOncePerPrintedPageAt72DotsPerInch)
{
    launch();
    controller()->slideshow1Action(nullptr);
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(QDir::cleanPath(controller()->slideshowFolderPath()), QDir::cleanPath(slideshowFolder()));
    const QStringList files = QDir(slideshowFolder()).entryList(QDir::Files, QDir::Name);
    // A and B, the spacer before the spread (a blank page, so the spread lands on facing pages),
    // then the spread's two halves.
    EXPECT_EQ(files, (QStringList{"Page 1.png", "Page 2.png", "Page 3.png", "Page 4.png", "Page 5.png"}));
    const QColor expected[] = {Red, Green, Paper, Blue, Yellow};
    for (int page = 1; page <= 5; ++page) {
        const QImage image(slideshowFolder() + QString::asprintf("/Page %d.png", page));
        ASSERT_EQ(image.size(), QSize(int(Side), int(Side))) << page;  // 72 dpi: one pixel per point
        EXPECT_TRUE(near(centreOf(image, -1), expected[page - 1])) << page << " " << centreOf(image, -1).name().toStdString();
    }
}

TEST_F(SlideshowTest, OneOrTwoPagesPerScreenGiveTheScreensOfAnOpenBook)
{
    launch();
    struct Screen {
        const char *name;
        QColor left, right;  // an invalid colour: that half is empty
    };
    struct Case {
        bool single;
        QList<Screen> screens;
    };
    const Case cases[] = {
        {true, {{"Page 1", Red, {}}, {"Page 2", Green, {}}, {"Page 3", Paper, {}}, {"Page 4", Blue, {}}, {"Page 5", Yellow, {}}}},
        {false, {{"Page 1", {}, Red}, {"Pages 2-3", Green, Paper}, {"Pages 4-5", Blue, Yellow}}},
    };
    for (const Case &c : cases) {
        if (c.single)
            controller()->slideshow1Action(nullptr);
        else
            controller()->slideshow2Action(nullptr);
        ASSERT_NE(show(), nullptr);
        ASSERT_EQ(controller()->numberOfSlideshowItems(), c.screens.size()) << c.single;
        ASSERT_EQ(show()->itemCount(), c.screens.size());
        // The window's own sequence: screen 0 first, each right arrow the next, then round again.
        for (int i = 0; i <= int(c.screens.size()); ++i) {
            const int expected = i % int(c.screens.size());
            const Screen &screen = c.screens.at(expected);
            EXPECT_EQ(show()->currentIndex(), expected) << c.single;
            EXPECT_EQ(show()->currentName(), QString::fromLatin1(screen.name)) << c.single;
            const QImage image = show()->currentImage();
            if (c.single) {
                EXPECT_EQ(controller()->slideshowItemAtIndex(expected).toString(),
                          ASApplicationContext::current().ASTemporaryFilesPath + QString::asprintf("Slideshow/Page %d.png", expected + 1));
                EXPECT_EQ(image.size(), QSize(int(Side), int(Side)));
                EXPECT_TRUE(near(centreOf(image, -1), screen.left)) << screen.name;
            } else {
                EXPECT_EQ(image.size(), QSize(int(2 * Side), int(Side)));
                for (int half : {0, 1}) {
                    const QColor want = half == 0 ? screen.left : screen.right;
                    if (want.isValid())
                        EXPECT_TRUE(near(centreOf(image, half), want)) << screen.name << " half " << half;
                    else
                        EXPECT_TRUE(isBlank(image, half)) << screen.name << " half " << half;
                }
            }
            QTest::keyClick(show(), Qt::Key_Right);
        }
        QTest::keyClick(show(), Qt::Key_Escape);
        EXPECT_FALSE(show()->isVisible());
    }
    EXPECT_TRUE(controller()->nameOfSlideshowItemAtIndex(3).isEmpty());  // beyond the two-page screens
    EXPECT_TRUE(screenImage(-1).isNull());
}

TEST_F(SlideshowTest, AShowReusesTheRenderedPagesUntilThePageIsReallyEdited)
{
    launch();
    controller()->slideshow1Action(nullptr);
    ASSERT_NE(show(), nullptr);
    QTest::keyClick(show(), Qt::Key_Escape);
    // A file of our own in the folder shows whether the folder was made again.
    const QString marker = slideshowFolder() + QStringLiteral("/marker");
    {
        QFile file(marker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    controller()->slideshow2Action(nullptr);
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_TRUE(show()->isVisible());
    QTest::keyClick(show(), Qt::Key_Escape);

    // The first real edit discards the pages; the next show asks about the page, then renders anew.
    ASDocument *page = controller()->document();
    ASSERT_NE(page, nullptr);
    page->updateChangeCount(Document::ChangeDone);
    EXPECT_TRUE(controller()->slideshowFolderPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(slideshowFolder()));
    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);  // Don't Save
    controller()->slideshow1Action(nullptr);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("Do you want to save the changes you made to this page?"));
    ASSERT_TRUE(runEventsUntil([this] { return show() && show()->isVisible(); }));
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_TRUE(QFileInfo::exists(slideshowFolder() + QStringLiteral("/Page 4.png")));
    QTest::keyClick(show(), Qt::Key_Escape);

    // Cancelling the prompt shows nothing.
    page = controller()->document();
    page->updateChangeCount(Document::ChangeDone);
    ScriptedAlerts cancel;
    cancel.answer(Alert::ThirdButton);
    controller()->slideshow1Action(nullptr);
    runPendingEvents();
    EXPECT_TRUE(show() == nullptr || !show()->isVisible());
    EXPECT_TRUE(controller()->slideshowFolderPath().isEmpty());
}

TEST_F(SlideshowTest, AShowAfterThePageListChangedShowsTheAlbumsCurrentPages)
{
    launch();
    controller()->slideshow1Action(nullptr);
    ASSERT_NE(show(), nullptr);
    QTest::keyClick(show(), Qt::Key_Escape);
    ASSERT_EQ(QDir(slideshowFolder()).entryList(QDir::Files).size(), 5);
    const auto pages = [this] {
        int count = 0;
        for (const QString &entry : controller()->library().pagePathsArray())
            count += ASAlbumLibraryController::isDummyPageEntry(entry) ? 0 : 1;
        return count;
    };
    // Duplicating A puts its copy second and the spread on the left without the spacer: as many
    // printed pages as before, but other ones, without editing the open page.
    controller()->library().duplicateSelectedPages();
    ASSERT_TRUE(runEventsUntil([&pages] { return pages() == 4; }));
    controller()->slideshow1Action(nullptr);
    EXPECT_EQ(show()->itemCount(), 5);
    EXPECT_EQ(QDir(slideshowFolder()).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(show()->currentImage().size(), QSize(int(Side), int(Side)));
    EXPECT_TRUE(near(centreOf(screenImage(1), -1), Red)) << centreOf(screenImage(1), -1).name().toStdString();
    EXPECT_TRUE(near(centreOf(screenImage(2), -1), Green)) << centreOf(screenImage(2), -1).name().toStdString();
}

TEST_F(SlideshowTest, AStaleFolderFromAnEarlierRunIsReplaced)
{
    launch();
    ASSERT_TRUE(QDir().mkpath(slideshowFolder()));
    const QString stale = slideshowFolder() + QStringLiteral("/Page 9.png");
    {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    controller()->slideshow1Action(nullptr);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(slideshowFolder() + QStringLiteral("/Page 1.png")));
    EXPECT_EQ(show()->itemCount(), 5);
}

// Starting from the toolbar's pull-down shows the first screen full screen; the keys move on and
// end the show.
TEST_F(SlideshowTest, TheToolbarsSlideshowShowsTheAlbumFullScreen)
{
    launch();
    Toolbar *toolbar = controller()->editToolbar();
    ASSERT_NE(toolbar, nullptr);
    QAction *onePage = nullptr;
    for (QAction *action : window()->findChildren<QAction *>(QStringLiteral("slideshow1Action:")))
        onePage = action;
    ASSERT_NE(onePage, nullptr);
    onePage->trigger();
    ASSERT_TRUE(runEventsUntil([this] { return show() && show()->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(show()));
    EXPECT_TRUE(show()->isFullScreen());
    EXPECT_TRUE(show()->options().wrapAround);
    const auto centreColour = [this] {
        const QImage grab = show()->grab().toImage();
        return grab.pixelColor(grab.width() / 2, grab.height() / 2);
    };
    const auto cornerColour = [this] { return show()->grab().toImage().pixelColor(1, 1); };
    EXPECT_TRUE(near(centreColour(), Red)) << centreColour().name().toStdString();
    // The page fills the screen as far as it fits: the page's own background reaches the screen's
    // edge along its longer side (the offscreen screen is square, so at every corner).
    EXPECT_EQ(show()->size(), show()->screen()->geometry().size());
    EXPECT_TRUE(near(cornerColour(), QColor(250, 250, 250))) << cornerColour().name().toStdString();
    QTest::keyClick(show(), Qt::Key_Right);
    EXPECT_TRUE(near(centreColour(), Green)) << centreColour().name().toStdString();
    QTest::keyClick(show(), Qt::Key_Left);
    QTest::keyClick(show(), Qt::Key_Left);  // back past the first: the last
    EXPECT_TRUE(near(centreColour(), Yellow)) << centreColour().name().toStdString();
    QTest::keyClick(show(), Qt::Key_Escape);
    EXPECT_FALSE(show()->isVisible());
}

// The window alone, over a data source of coloured screens.
class ColourSource : public SlideshowDataSource
{
public:
    explicit ColourSource(QList<QColor> colours) : m_colours(std::move(colours)) {}
    int numberOfSlideshowItems() const override { return int(m_colours.size()); }
    QVariant slideshowItemAtIndex(int index) const override
    {
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(m_colours.value(index));
        return image;
    }
    QString nameOfSlideshowItemAtIndex(int index) const override { return QString::number(index); }

private:
    QList<QColor> m_colours;
};

TEST(SlideshowWindowTest, KeysAndTheTimerMoveThroughTheScreens)
{
    struct Step {
        int key;           // 0: let the timer run once
        int wrappedIndex;  // with wrap-around
        int stoppedIndex;  // without it
    };
    const Step steps[] = {
        {Qt::Key_Right, 1, 1}, {Qt::Key_Down, 2, 2}, {Qt::Key_Right, 0, 2}, {Qt::Key_Left, 2, 1},
        {Qt::Key_Up, 1, 0},    {Qt::Key_Left, 0, 0}, {Qt::Key_Left, 2, 0},  {0, 0, 1},
    };
    for (bool wrap : {true, false}) {
        SlideshowWindow window;
        SlideshowWindow::Options options;
        options.wrapAround = wrap;
        options.intervalMilliseconds = 60000;  // the timer is driven by hand below
        window.runSlideshow(std::make_shared<ColourSource>(QList<QColor>{Qt::red, Qt::green, Qt::blue}),
                            SlideshowWindow::ImagesMode, options);
        ASSERT_EQ(window.currentIndex(), 0);
        for (const Step &step : steps) {
            if (step.key)
                QTest::keyClick(&window, Qt::Key(step.key));
            else
                window.showNext();  // what the timer does
            EXPECT_EQ(window.currentIndex(), wrap ? step.wrappedIndex : step.stoppedIndex) << wrap << " key " << step.key;
        }
        // Space pauses and resumes; Esc ends the show once.
        int finished = 0;
        QObject::connect(&window, &SlideshowWindow::finished, [&finished] { ++finished; });
        QTest::keyClick(&window, Qt::Key_Space);
        EXPECT_TRUE(window.isPaused());
        QTest::keyClick(&window, Qt::Key_Space);
        EXPECT_FALSE(window.isPaused());
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isRunning());
        EXPECT_EQ(finished, 1);
        const int index = window.currentIndex();
        window.showNext();  // a stopped show stays where it ended
        EXPECT_EQ(window.currentIndex(), index);
    }
}

TEST(SlideshowWindowTest, TheTimerGoesOnByItselfAndPausedItWaits)
{
    RunLoop::ManualClock clock;
    SlideshowWindow window;
    SlideshowWindow::Options options;
    options.wrapAround = true;
    options.intervalMilliseconds = 30;
    window.runSlideshow(std::make_shared<ColourSource>(QList<QColor>{Qt::red, Qt::green}), SlideshowWindow::ImagesMode, options);
    clock.advance(29);
    EXPECT_EQ(window.currentIndex(), 0);
    clock.advance(1);
    EXPECT_EQ(window.currentIndex(), 1);
    clock.advance(30);
    EXPECT_EQ(window.currentIndex(), 0);  // round again
    window.togglePause();
    const int paused = window.currentIndex();
    clock.advance(150);
    EXPECT_EQ(window.currentIndex(), paused);
    window.stopSlideshow();
}

TEST(SlideshowWindowTest, ItemsArePicturesOrTheirFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(7, 5, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString file = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(file));
    EXPECT_EQ(SlideshowWindow::imageForItem(QVariant::fromValue(picture)).size(), QSize(7, 5));
    EXPECT_EQ(SlideshowWindow::imageForItem(file).size(), QSize(7, 5));
    EXPECT_TRUE(SlideshowWindow::imageForItem(dir.filePath(QStringLiteral("missing.png"))).isNull());
    EXPECT_TRUE(SlideshowWindow::imageForItem(QVariant()).isNull());
    EXPECT_TRUE(SlideshowWindow::imageForItem(QVariant(3)).isNull());
}

}  // namespace
