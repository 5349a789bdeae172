// The graphics drawer end to end in the real window: the drawer opened with its tab in the window's
// tab strip, photos and clip art double-clicked onto the page, the sample kit offered and a kit paper
// double-clicked out of the kit browser, and kit files handed to the program as the desktop or the
// command line hands them, each imported into the kit library.
#include "RealWindowFixture.h"
#include "Pasteboard.h"

#include "ASClipArtController.h"
#include "ASCompImageButton.h"
#include "ASDrawerController.h"
#include "ASDrawerInsertion.h"
#include "ASImage.h"
#include "ASRectangle.h"
#include "Alert.h"
#include "AlbumoraResources.h"
#include "DrawerFixture.h"
#include "ImageButton.h"
#include "KVImageBrowser.h"
#include "KVImageBrowserView.h"
#include "KVLibraryPath.h"
#include "KVPathControl.h"
#include "KVTessakitController.h"
#include "KVTessakitModel.h"
#include "UndoManager.h"
#include "Workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QGuiApplication>
#include <QListView>
#include <QMimeData>
#include <QStandardPaths>
#include <QTableView>

namespace {

using namespace drawerfixture;

class EndToEndGraphicsDrawerTest : public RealWindowTest
{
protected:
    static void SetUpTestSuite() { initAlbumoraResources(); }
    void writeLibrary() override
    {
        RealWindowTest::writeLibrary();
        clipArt = writeClipArt(homePath() + QStringLiteral("/Clip Art"));
        useClipArtFolder(clipArt);
        writePng(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/beach.png"), 40, 30,
                 Qt::green);
        Workspace::setURLOpener([this](const QUrl &url) {
            opened.append(url.toString());
            return true;
        });
    }
    void TearDown() override
    {
        RealWindowTest::TearDown();
        Workspace::setURLOpener({});
    }

    ASDrawerController *drawer() const { return controller() ? controller()->graphicsDrawer() : nullptr; }
    void openGraphicsDrawer()
    {
        QTest::mouseClick(window()->graphicsTab, Qt::LeftButton);
        runPendingEvents();
        ASSERT_NE(drawer(), nullptr);
        ASSERT_TRUE(drawer()->mainView()->isVisible());
    }
    void clickTab(int mode)
    {
        QTest::mouseClick(drawer()->tabForMode(mode), Qt::LeftButton);
        runPendingEvents();
        ASSERT_EQ(drawer()->mode(), mode);
    }
    // Clicks the picture, then double-clicks it, as a user does.
    static void doubleClickRow(QAbstractItemView *grid, int row)
    {
        const QModelIndex index = grid->model()->index(row, 0);
        grid->scrollTo(index);
        const QPoint at = grid->visualRect(index).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        runPendingEvents();
    }
    GraphicList pageImages() const
    {
        GraphicList images;
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (dynamic_cast<ASImage *>(g.get()))
                    images.append(g);
        return images;
    }
    static void clickRow(QTableView *table, const QString &text)
    {
        QAbstractItemModel *model = table->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString().trimmed() == text) {
                table->scrollTo(model->index(row, 0));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model->index(row, 0)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << text.toStdString();
    }

    QString clipArt;
    QStringList opened;
};

TEST_F(EndToEndGraphicsDrawerTest, APhotoAndAClipArtPictureDoubleClickedLandOnThePageAndStayAfterARestart)
{
    launch();
    const int before = int(pageImages().size());
    openGraphicsDrawer();
    clickTab(ASDrawerController::PhotosMode);

    ASClipArtController *photos = drawer()->photoController();
    ASSERT_NE(photos, nullptr);
    ASSERT_EQ(photos->shownFiles().size(), 1);
    ASSERT_TRUE(runEventsUntil([&] { return !photos->isThumbnailPending(0); }));
    doubleClickRow(photos->gridView(), 0);

    GraphicList images = pageImages();
    ASSERT_EQ(images.size(), before + 1);
    const GraphicPtr photo = images.first();  // in front of what stood there
    EXPECT_FALSE(photo->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_EQ(photo->bounds().size(), QSizeF(40, 30));
    EXPECT_EQ(photo->bounds().center(), ASDrawerInsertion::visiblePartOfPage(*canvas()).center());
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    EXPECT_EQ(canvas()->selectedGraphics().first(), photo);

    // Clip art: the Flowers category, its rose.
    clickTab(ASDrawerController::ClipArtMode);
    ASClipArtController *clip = drawer()->clipArtController();
    ASSERT_NE(clip, nullptr);
    clip->selectCategory(int(clip->categories().indexOf(QStringLiteral("Flowers"))));
    ASSERT_EQ(clip->shownFiles(), QStringList{clipArt + QStringLiteral("/Flowers/rose.png")});
    doubleClickRow(clip->gridView(), 0);
    images = pageImages();
    ASSERT_EQ(images.size(), before + 2);
    EXPECT_EQ(images.first()->bounds().size(), QSizeF(12, 12));
    // One step of the page's undo takes the rose off again, and Redo brings it back.
    UndoManager *undo = controller()->document()->undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(pageImages().size(), before + 1);
    undo->redo();
    ASSERT_EQ(pageImages().size(), before + 2);

    // Back to photos, which the drawer keeps as its choice.
    clickTab(ASDrawerController::PhotosMode);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());

    restart();
    images = pageImages();
    ASSERT_EQ(images.size(), before + 2);
    QList<QSizeF> sizes;
    for (const GraphicPtr &g : images) {
        sizes.append(g->bounds().size());
        EXPECT_FALSE(g->imageOfType(ASGraphic::FillImage).isNull());
    }
    EXPECT_TRUE(sizes.contains(QSizeF(40, 30)));
    EXPECT_TRUE(sizes.contains(QSizeF(12, 12)));
    ASSERT_NE(drawer(), nullptr);
    EXPECT_TRUE(drawer()->mainView()->isVisible());
    EXPECT_EQ(drawer()->mode(), ASDrawerController::PhotosMode);
}

TEST_F(EndToEndGraphicsDrawerTest, AClipArtPictureDraggedOutOfTheDrawerCarriesItsPageGraphicAndItsFile)
{
    launch();
    openGraphicsDrawer();
    clickTab(ASDrawerController::ClipArtMode);
    ASClipArtController *clip = drawer()->clipArtController();
    clip->selectCategory(int(clip->categories().indexOf(QStringLiteral("Animals"))));
    ASSERT_EQ(clip->shownFiles().size(), 2);
    QListView *grid = clip->gridView();
    const QPoint press = grid->visualRect(grid->model()->index(1, 0)).center();

    QStringList formats;
    QList<QUrl> urls;
    QByteArray graphics;
    ASFolderImageBrowser::setDragPerformer([&](QDrag *drag) {
        formats = drag->mimeData()->formats();
        urls = drag->mimeData()->urls();
        graphics = drag->mimeData()->data(Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line 1")));
        return Qt::CopyAction;
    });
    // The dog chosen with a click, then pressed again and moved past the drag distance.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, press);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, press, 1000);  // not a double click
    const QPoint to = press + QPoint(QApplication::startDragDistance() + 4, 0);
    for (const QPoint &at : {press + QPoint(1, 0), to}) {
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
    }
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    ASFolderImageBrowser::setDragPerformer({});

    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls.first().toLocalFile(), clipArt + QStringLiteral("/Animals/dog.png"));
    EXPECT_TRUE(formats.contains(QStringLiteral("text/uri-list")));
    const GraphicList dragged = ASDocument::graphicsForData(graphics, {clipArt});
    ASSERT_EQ(dragged.size(), 1);
    auto *image = dynamic_cast<ASImage *>(dragged.first().get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->lazyImagePath(), clipArt + QStringLiteral("/Animals/dog.png"));
    EXPECT_EQ(image->bounds().size(), QSizeF(30, 20));

    // What the drawer hands out is what the page's Paste reads: put on the clipboard as it was
    // dragged, Ctrl+V on the canvas lands the dog on the page.
    auto *onClipboard = new QMimeData;
    onClipboard->setData(Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line 1")), graphics);
    onClipboard->setUrls(urls);
    QGuiApplication::clipboard()->setMimeData(onClipboard);
    runPendingEvents();
    const qsizetype before = pageImages().size();
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_V, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_EQ(pageImages().size(), before + 1);
    EXPECT_EQ(controller()->document()->undoManager()->undoActionName(), QStringLiteral("Paste"));
}

TEST_F(EndToEndGraphicsDrawerTest, TheKitsTabOffersTheSampleKitOnceAndAPaperDoubleClickedLandsOnThePage)
{
    writeSampleKitBundle(homePath() + QStringLiteral("/Bundle"));
    launch();
    const int before = int(pageImages().size());
    openGraphicsDrawer();
    ScriptedAlerts alerts;
    clickTab(ASDrawerController::KitsMode);
    ASSERT_TRUE(runEventsUntil([&] { return !alerts.shown().isEmpty(); }));
    runPendingEvents();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].messageText.startsWith(QStringLiteral("A sample kit has been added")));
    EXPECT_EQ(opened, QStringList{ASDrawerController::productWebSiteAddress()});

    // The kit browser shows the import; into the kit, its papers, and the first paper double-clicked.
    KVTessakitController *kits = drawer()->tessakitController();
    ASSERT_NE(kits, nullptr);
    ASSERT_EQ(kits->mode(), 1);
    KVImageBrowser *kitGrid = kits->outlets().imageBrowserK;
    int sample = -1;
    for (int i = 0; i < kits->kitsArray().size(); ++i)
        if (kits->kitsArray().at(i) && kits->kitsArray().at(i)->text(KVTessakitModel::Kit::name) == QStringLiteral("Sample Kit"))
            sample = i;
    ASSERT_GE(sample, 0);
    QTest::mouseClick(kitGrid->viewport(), Qt::LeftButton, {}, kitGrid->visualRect(kitGrid->model()->index(sample, 0)).center());
    runPendingEvents();
    ASSERT_EQ(kits->mode(), 2);
    clickRow(kits->outlets().tableViewI, QStringLiteral("Paper"));
    runPendingEvents();
    ASSERT_EQ(kits->mode(), 3);
    ASSERT_FALSE(kits->objectsArray().isEmpty());
    // A paper asks whether it becomes the background: not this time, it goes on the page.
    alerts.answer(Alert::SecondButton);
    doubleClickRow(kits->outlets().imageBrowserG, 0);
    runPendingEvents();

    ASSERT_EQ(alerts.shown().size(), 2);
    EXPECT_EQ(alerts.shown()[1].messageText, QStringLiteral("Do you want to use this paper as the background image?"));
    const GraphicList images = pageImages();
    ASSERT_EQ(images.size(), before + 1);
    auto *paper = dynamic_cast<ASImage *>(images.first().get());
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->specialImageType(), ASImage::PaperAsGraphicImage);
    EXPECT_FALSE(paper->imageOfType(ASGraphic::FillImage).isNull());
}

// The drawer as a user goes through it from start to end: the drawer opened with its tab in the
// window, a photo of the Pictures folder double-clicked onto the page, a clip-art picture dragged out
// of the drawer and dropped on the canvas, a generated kit paper handed over by the kit browser as a
// paper and made the background through the paper question, then Ctrl+S and a restart: the page file
// holds both pictures and the background, and the drawer opens on Photos again.
TEST_F(EndToEndGraphicsDrawerTest, APhotoADroppedClipArtPictureAndAKitPaperBackgroundAreInThePageFileAfterARestart)
{
    writeSampleKitBundle(homePath() + QStringLiteral("/Bundle"));
    launch();
    const QString path = controller()->document()->fileName();
    const int before = int(pageImages().size());
    ASSERT_TRUE(controller()->document()->backgroundImagePath().isEmpty());

    // 1. The graphics drawer opened, Photos chosen, the photo double-clicked: it lands centred in the
    // visible part of the page.
    openGraphicsDrawer();
    clickTab(ASDrawerController::PhotosMode);
    ASClipArtController *photos = drawer()->photoController();
    ASSERT_NE(photos, nullptr);
    const QString beach = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/beach.png");
    ASSERT_EQ(photos->shownFiles(), QStringList{beach});
    ASSERT_TRUE(runEventsUntil([&] { return !photos->isThumbnailPending(0); }));
    doubleClickRow(photos->gridView(), 0);
    GraphicList images = pageImages();
    ASSERT_EQ(images.size(), before + 1);
    const GraphicPtr photo = images.first();
    EXPECT_EQ(photo->bounds().size(), QSizeF(40, 30));
    EXPECT_EQ(photo->bounds().center(), ASDrawerInsertion::visiblePartOfPage(*canvas()).center());
    // The browser's two questions are answered by the window's edit area.
    EXPECT_EQ(photos->zoomFactor(), controller()->editController()->zoomFactor());
    EXPECT_EQ(photos->topPageRect(), controller()->editController()->topPageRect());
    EXPECT_FALSE(photos->topPageRect().isEmpty());

    // 2. Clip art: the dog dragged out of the grid and dropped on the canvas, as the system delivers it.
    clickTab(ASDrawerController::ClipArtMode);
    ASClipArtController *clip = drawer()->clipArtController();
    ASSERT_NE(clip, nullptr);
    QComboBox *categories = clip->categoryPopUp();
    categories->setFocus();
    QTest::keyClick(categories, Qt::Key_Down);  // "All" to "Animals"
    ASSERT_EQ(categories->currentText(), QStringLiteral("Animals"));
    ASSERT_EQ(clip->shownFiles().size(), 2);
    QListView *grid = clip->gridView();
    const QPoint press = grid->visualRect(grid->model()->index(1, 0)).center();
    const QPointF dropAt = ASDrawerInsertion::visiblePartOfPage(*canvas()).center() + QPointF(-60, 60);
    Qt::DropAction dropped = Qt::IgnoreAction;
    ASFolderImageBrowser::setDragPerformer([&](QDrag *drag) {
        dropped = deliverDrop(canvas(), *drag->mimeData(), pixelsOf(dropAt));
        return dropped;
    });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, press);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, press, 1000);  // not a double click
    const QPoint to = press + QPoint(QApplication::startDragDistance() + 4, 0);
    for (const QPoint &at : {press + QPoint(1, 0), to}) {
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
    }
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    ASFolderImageBrowser::setDragPerformer({});
    runPendingEvents();
    EXPECT_EQ(dropped, Qt::CopyAction);
    images = pageImages();
    ASSERT_EQ(images.size(), before + 2);
    const GraphicPtr dog = images.first();
    EXPECT_NE(dog, photo);
    EXPECT_EQ(dog->bounds().size(), QSizeF(30, 20));
    EXPECT_FALSE(dog->imageOfType(ASGraphic::FillImage).isNull());
    // Centred where the pointer let go (to the pixel).
    EXPECT_LE((dog->bounds().center() - dropAt).manhattanLength(), 1.0);

    // 3. Kits: the sample kit is offered once; its generated paper double-clicked in the kit browser
    // reaches the builder as a paper, and "Use As Background" makes it the page's background.
    ScriptedAlerts alerts;
    clickTab(ASDrawerController::KitsMode);
    ASSERT_TRUE(runEventsUntil([&] { return !alerts.shown().isEmpty(); }));
    runPendingEvents();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown()[0].messageText.startsWith(QStringLiteral("A sample kit has been added")));
    // The import's progress window took the keyboard and went; the window manager gives it back to
    // the main window (the offscreen platform has none to do so), or Ctrl+S below would reach nothing.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    KVTessakitController *kits = drawer()->tessakitController();
    ASSERT_NE(kits, nullptr);
    ASSERT_EQ(kits->mode(), 1);
    KVImageBrowser *kitGrid = kits->outlets().imageBrowserK;
    int sample = -1;
    for (int i = 0; i < kits->kitsArray().size(); ++i)
        if (kits->kitsArray().at(i) && kits->kitsArray().at(i)->text(KVTessakitModel::Kit::name) == QStringLiteral("Sample Kit"))
            sample = i;
    ASSERT_GE(sample, 0);
    QTest::mouseClick(kitGrid->viewport(), Qt::LeftButton, {}, kitGrid->visualRect(kitGrid->model()->index(sample, 0)).center());
    runPendingEvents();
    clickRow(kits->outlets().tableViewI, QStringLiteral("Paper"));
    runPendingEvents();
    ASSERT_EQ(kits->mode(), 3);
    ASSERT_FALSE(kits->objectsArray().isEmpty());
    alerts.answer(Alert::FirstButton);
    const qsizetype asked = alerts.shown().size();
    doubleClickRow(kits->outlets().imageBrowserG, 0);
    runPendingEvents();
    ASSERT_EQ(alerts.shown().size(), asked + 1);
    EXPECT_EQ(alerts.shown().last().messageText, QStringLiteral("Do you want to use this paper as the background image?"));
    EXPECT_EQ(alerts.shown().last().buttons.value(0), QStringLiteral("Use As Background"));
    const QString background = controller()->document()->backgroundImagePath();
    EXPECT_TRUE(background.startsWith(KVLibraryPath() + QStringLiteral("/Kits/Sample Kit.tessakit/"))) << background.toStdString();
    EXPECT_FALSE(controller()->document()->backgroundImage().isNull());
    EXPECT_EQ(pageImages().size(), before + 2);  // the paper is no graphic of the page

    // 4. Back to Photos, Ctrl+S, and the program started again.
    clickTab(ASDrawerController::PhotosMode);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
    restart();
    ASSERT_EQ(controller()->document()->fileName(), path);
    ASSERT_NE(drawer(), nullptr);
    EXPECT_TRUE(drawer()->mainView()->isVisible());
    EXPECT_EQ(drawer()->mode(), ASDrawerController::PhotosMode);
    // The file itself holds the photo, the dog and the paper as the background.
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    QList<QSizeF> sizes;
    for (const GraphicList &layer : reread.graphicsOnPage(0))
        for (const GraphicPtr &g : layer)
            if (dynamic_cast<ASImage *>(g.get())) {
                sizes.append(g->bounds().size());
                EXPECT_FALSE(g->imageOfType(ASGraphic::FillImage).isNull());
            }
    EXPECT_EQ(sizes.size(), before + 2);
    EXPECT_TRUE(sizes.contains(QSizeF(40, 30)));
    EXPECT_TRUE(sizes.contains(QSizeF(30, 20)));
    EXPECT_FALSE(reread.backgroundImagePath().isEmpty());
    EXPECT_FALSE(reread.backgroundImage().isNull());
    EXPECT_FALSE(controller()->document()->backgroundImage().isNull());
}

// A placeholder double-clicked on the canvas opens the drawer on what fits it: photos for a photo
// placeholder, the kit browser showing the graphics of the placeholder's kit type for any other.
struct PlaceholderCase {
    const char *name;
    const char *type;  // the placeholder's type
    int mode;          // the drawer's mode after the double-click
};
void PrintTo(const PlaceholderCase &c, std::ostream *os) { *os << c.name; }

class EndToEndPlaceholderDrawerTest : public EndToEndGraphicsDrawerTest, public ::testing::WithParamInterface<PlaceholderCase>
{
};

TEST_P(EndToEndPlaceholderDrawerTest, ADoubleClickedPlaceholderOpensTheDrawerOnWhatFitsIt)
{
    const PlaceholderCase &c = GetParam();
    writeSampleKitBundle(homePath() + QStringLiteral("/Bundle"));
    launch();
    // The sample kit brought into the kit library the first time Kits is chosen, then Shapes again.
    openGraphicsDrawer();
    ScriptedAlerts alerts;
    clickTab(ASDrawerController::KitsMode);
    ASSERT_TRUE(runEventsUntil([&] { return !alerts.shown().isEmpty(); }));
    runPendingEvents();
    window()->activateWindow();  // as the window manager does when the import's progress window goes
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    clickTab(ASDrawerController::ShapesMode);

    auto placeholder = std::make_shared<ASImage>();
    placeholder->setIsPlaceholder(true);
    placeholder->setPlaceholderTypeString(QLatin1String(c.type));
    const QRectF page = canvas()->visiblePageRect();
    placeholder->setVisiblePageOrigin(page.topLeft());
    placeholder->setBoundsNoOtherChanges(QRectF(page.topLeft() + QPointF(40, 40), QSizeF(80, 80)));
    controller()->document()->insertGraphic(placeholder, 0, int(controller()->document()->selectedLayerIndex()), 0);
    runPendingEvents();
    const QPoint at = pixelsOf(placeholder->bounds().center());
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, at);
    runPendingEvents();

    ASSERT_EQ(drawer()->mode(), c.mode);
    EXPECT_TRUE(drawer()->mainView()->isVisible());
    if (c.mode == ASDrawerController::KitsMode) {
        // The graphics of that type across the kits: the sample kit's papers.
        KVTessakitController *kits = drawer()->tessakitController();
        EXPECT_EQ(kits->mode(), 14);
        EXPECT_TRUE(kits->selectedType().endsWith(QLatin1String(c.type))) << kits->selectedType().toStdString();
        EXPECT_FALSE(kits->objectsArray().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Types, EndToEndPlaceholderDrawerTest,
                         ::testing::Values(PlaceholderCase{"Photo", "Photo", ASDrawerController::PhotosMode},
                                           PlaceholderCase{"Paper", "Paper", ASDrawerController::KitsMode}),
                         [](const ::testing::TestParamInfo<PlaceholderCase> &info) { return std::string(info.param.name); });

struct KitHandOff {
    const char *name;
    enum Way { Desktop, CommandLine, AlbumLibrary } way;
};
void PrintTo(const KitHandOff &c, std::ostream *os) { *os << c.name; }

class EndToEndKitFilesTest : public EndToEndGraphicsDrawerTest, public ::testing::WithParamInterface<KitHandOff>
{
};

TEST_P(EndToEndKitFilesTest, AKitFileGivenToTheProgramIsImportedAndShownAsTheLastImport)
{
    UserDefaults::standardUserDefaults().setBool(true, ASDrawerController::SkipKitCheckKey);
    TessakitGenerator::Options options = TessakitGenerator::manyGraphics(2, 16);
    options.info.name = QStringLiteral("Meadow");
    const QString kit = homePath() + QStringLiteral("/Downloads/Meadow.tessakit");
    QDir().mkpath(homePath() + QStringLiteral("/Downloads"));
    ASSERT_TRUE(TessakitGenerator::generate(kit, options));

    ScriptedAlerts alerts;
    const KitHandOff::Way way = GetParam().way;
    if (way == KitHandOff::CommandLine) {
        // Handed over before the launch, as the program's arguments are.
        start().applicationOpenFiles({kit});
    }
    launch();
    if (way == KitHandOff::Desktop)
        m_app->applicationOpenFiles({kit});
    else if (way == KitHandOff::AlbumLibrary)
        controller()->importTessakit(kit, 0, 1);
    ASSERT_TRUE(runEventsUntil([&] {
        return drawer() && drawer()->tessakitController() && drawer()->tessakitController()->showLastImport();
    }));
    runPendingEvents();
    if (way != KitHandOff::AlbumLibrary) {
        ASSERT_GE(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("Do you want to import the selected kit?"));
    }
    EXPECT_TRUE(drawer()->mainView()->isVisible());
    EXPECT_EQ(drawer()->mode(), ASDrawerController::KitsMode);
    KVTessakitController *kits = drawer()->tessakitController();
    EXPECT_EQ(kits->mode(), 1);
    EXPECT_EQ(kits->outlets().pathControlK->labelForSegment(1), QStringLiteral("Last Import"));
    EXPECT_TRUE(QFileInfo(KVLibraryPath() + QStringLiteral("/Kits/Meadow.tessakit")).isDir());
    EXPECT_TRUE(QFileInfo(kit).isDir());  // the file handed over stays where it was
}

INSTANTIATE_TEST_SUITE_P(HandOffs, EndToEndKitFilesTest,
                         ::testing::Values(KitHandOff{"OpenedFromTheDesktop", KitHandOff::Desktop},
                                           KitHandOff{"GivenOnTheCommandLine", KitHandOff::CommandLine},
                                           KitHandOff{"HandedOnByTheAlbumLibrary", KitHandOff::AlbumLibrary}),
                         [](const ::testing::TestParamInfo<KitHandOff> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

using namespace drawerfixture;

// What the kit browser's double-click hands the drawer, against what is selected on the page: the one
// selected unlocked placeholder takes a single picture, everything else goes onto the page.
struct BuilderCase {
    const char *name;
    int placeholders;       // selected placeholders
    bool locked;            // the placeholders are locked
    bool plainGraphic;      // a selected graphic that is no placeholder
    int files;
    int inserted;           // new graphics on the page
    bool selectionKept;     // the selection is left alone (else it is the new graphics)
};
void PrintTo(const BuilderCase &c, std::ostream *os) { *os << c.name; }

class EndToEndBuilderTest : public RealWindowTest, public ::testing::WithParamInterface<BuilderCase>
{
};

TEST_P(EndToEndBuilderTest, AKitPictureFillsOnlyTheOneSelectedUnlockedPlaceholder)
{
    const BuilderCase &c = GetParam();
    launch();
    controller()->openGraphicsDrawer();
    runPendingEvents();
    ASDrawerController *drawer = controller()->graphicsDrawer();
    ASSERT_NE(drawer, nullptr);
    ASDocument *page = controller()->document();
    const int layer = int(page->selectedLayerIndex());
    auto countGraphics = [page] {
        int n = 0;
        for (const GraphicList &l : page->graphicsOnPage(0))
            n += int(l.size());
        return n;
    };
    GraphicList selected;
    for (int i = 0; i < c.placeholders + (c.plainGraphic ? 1 : 0); ++i) {
        auto g = std::make_shared<ASImage>();
        g->setIsPlaceholder(i < c.placeholders);
        g->setVisiblePageOrigin(canvas()->visiblePageRect().topLeft());
        g->setBoundsNoOtherChanges(QRectF(canvas()->visiblePageRect().topLeft() + QPointF(20 + 60 * i, 20), QSizeF(50, 50)));
        page->insertGraphic(g, 0, layer, 0);
        if (c.locked && g->isPlaceholder())
            g->setLocked(true);
        selected.append(g);
    }
    canvas()->clearSelection();
    for (const GraphicPtr &g : selected)
        canvas()->selectGraphic(g);
    const GraphicList before = canvas()->selectedGraphics();
    const int count = countGraphics();

    QStringList files, sizes;
    for (int i = 0; i < c.files; ++i) {
        files.append(writePng(homePath() + QStringLiteral("/Kit/Images/p%1.png").arg(i), 16, 8));
        sizes.append(QStringLiteral("{16, 8}"));
    }
    drawer->insertTessakitFiles(files, sizes, false, false);
    runPendingEvents();

    EXPECT_EQ(countGraphics(), count + c.inserted);
    for (const GraphicPtr &g : selected)
        EXPECT_EQ(g->isPlaceholder(), selected.indexOf(g) < c.placeholders);  // placeholders stay placeholders
    // The one selected unlocked placeholder takes the one picture; nothing else is filled.
    const bool fills = c.placeholders == 1 && !c.locked && !c.plainGraphic && c.files == 1;
    for (const GraphicPtr &g : selected)
        EXPECT_EQ(!g->imageOfType(ASGraphic::FillImage).isNull(), fills && g->isPlaceholder());
    if (c.selectionKept) {
        EXPECT_EQ(canvas()->selectedGraphics(), before);
    } else {
        ASSERT_EQ(canvas()->selectedGraphics().size(), c.inserted);
        for (const GraphicPtr &g : canvas()->selectedGraphics())
            EXPECT_FALSE(selected.contains(g));
    }
}

// A kit picture for a placeholder that shows a picture already: the canvas asks first, and placed on
// the page instead it lands at the builder's drop point, the middle of the page's visible part.
class EndToEndBuilderDropPointTest : public RealWindowTest
{
};

TEST_F(EndToEndBuilderDropPointTest, APictureNotPutIntoAFilledPlaceholderLandsInTheMiddleOfTheVisiblePage)
{
    launch();
    controller()->openGraphicsDrawer();
    runPendingEvents();
    ASDrawerController *drawer = controller()->graphicsDrawer();
    ASSERT_NE(drawer, nullptr);
    ASDocument *page = controller()->document();
    // A square: a picture placeholder asks before its picture is replaced (a picture graphic would
    // simply take the new one).
    auto placeholder = std::make_shared<ASRectangle>();
    placeholder->setIsPlaceholder(true);
    placeholder->setDrawPlaceholderText(true);
    placeholder->setVisiblePageOrigin(canvas()->visiblePageRect().topLeft());
    placeholder->setBoundsNoOtherChanges(QRectF(canvas()->visiblePageRect().topLeft() + QPointF(20, 20), QSizeF(50, 50)));
    page->insertGraphic(placeholder, 0, int(page->selectedLayerIndex()), 0);
    const QString first = writePng(homePath() + QStringLiteral("/Kit/Images/first.png"), 16, 8, Qt::red);
    ASSERT_TRUE(canvas()->replacePlaceholderGraphic(placeholder, QImage(), first, placeholder->bounds().center()));
    canvas()->clearSelection();
    canvas()->selectGraphic(placeholder);

    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);  // Place On Canvas
    const QString second = writePng(homePath() + QStringLiteral("/Kit/Images/second.png"), 16, 8, Qt::blue);
    drawer->insertTessakitFiles({second}, {QStringLiteral("{16, 8}")}, false, false);
    runPendingEvents();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("Do you want to replace the current placeholder image?"));
    // The placeholder keeps its first picture; the second stands in the middle of what is seen.
    EXPECT_EQ(placeholder->imageOfType(ASGraphic::FillImage).pixelColor(0, 0), QColor(Qt::red));
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1);
    const GraphicPtr placed = canvas()->selectedGraphics().first();
    EXPECT_NE(placed, placeholder);
    EXPECT_EQ(placed->bounds().center(), ASDrawerInsertion::visiblePartOfPage(*canvas()).center());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, EndToEndBuilderTest,
    ::testing::Values(BuilderCase{"OnePlaceholderOneFile", 1, false, false, 1, 0, true},
                      BuilderCase{"ALockedPlaceholder", 1, true, false, 1, 1, false},
                      BuilderCase{"TwoPlaceholders", 2, false, false, 1, 1, false},
                      BuilderCase{"TwoFilesOnePlaceholder", 1, false, false, 2, 2, false},
                      BuilderCase{"AGraphicThatIsNoPlaceholder", 0, false, true, 1, 1, false},
                      BuilderCase{"NoFilesClearsTheSelection", 1, false, true, 0, 0, false}),
    [](const ::testing::TestParamInfo<BuilderCase> &info) { return std::string(info.param.name); });

}  // namespace
