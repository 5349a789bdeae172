// The window's controllers on their own, each handed a fake of the one interface it serves and no main
// window: the export controller writes a page and an album through a fake album library, the templates
// controller files templates for a fake library, and the album library loads, opens and deletes through
// a fake window.
#include "ASAlbumLibraryController.h"
#include "ASAlbumLibraryHost.h"
#include "ASDocument.h"
#include "ASExportController.h"
#include "ASExportHost.h"
#include "ASPageBackground.h"
#include "ASRectangle.h"
#include "ASTemplateController.h"
#include "ASTemplateHost.h"
#include "Alert.h"
#include "AppContext.h"
#include "ExportFormatDictionary.h"
#include "FixtureLibrary.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using fixture::runEventsUntil;

// ---- Export and print through a fake album library

// The page background as a plain colour, counting what it is asked to draw.
class FakeBackground : public ASPageBackground
{
public:
    // Fills the area in one flat colour, so a test can tell background from square by reading a
    // single pixel.
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override
    {
        ++colourDrawn;
        painter->fillRect(rect, colour);
    }
    // Draws nothing and only counts the call, so the exported pixels come from the flat colour and
    // the page's own graphics.
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override { ++imageDrawn; }
    // Pure blue has no red in it and the test square has no blue, so the red and blue channels
    // alone decide which of the two a pixel shows.
    QColor colour = QColor(0, 0, 255);
    int colourDrawn = 0, imageDrawn = 0;
};

// An album of one loaded album with its page list, and the open page; no window.
class FakeExportHost : public ASExportHost
{
public:
    QWidget *window() const override { return nullptr; }
    ASDocument *document() const override { return page; }
    void deselectAll() override { ++deselections; }
    // Runs the continuation at once and never the second callback, so an export is finished when
    // the call returns and the test can look at its file straight away.
    void saveOrPromptForPage(std::function<void()> done, std::function<void()>) override { done(); }
    void setLoadingPage(bool on) override { loading = on; }
    void hideFileExtension(const QString &path) override { hidden.append(path); }
    QStringList pagePathsArray() const override { return pagePaths; }
    QStringList pageNamesArray() const override { return pageNames; }
    // Built from the length of pagePaths, so it has one entry for each page without being filled
    // separately.
    QList<bool> pageSpreadsArray() const override { return QList<bool>(pagePaths.size(), false); }
    QStringList albumNamesArray() const override { return {QStringLiteral("Album")}; }
    QSizeF albumPageSize() const override { return pageSize; }
    // The first page counts as selected; with no pages the answer is -1, since index 0 would name
    // nothing.
    int selectedPageIndex() const override { return pagePaths.isEmpty() ? -1 : 0; }
    bool selectedPageIsSpread() const override { return false; }
    int selectedAlbumRow() const override { return 0; }
    int loadedAlbumIndex() const override { return 0; }
    // Only index 0 names an album, matching the single entry of albumNamesArray(); any other index
    // gives a null string.
    QString albumPathAtIndex(int index) const override { return index == 0 ? albumFolder : QString(); }

    // Borrowed: the fixture owns the document and sets this pointer once the page has been read.
    ASDocument *page = nullptr;
    // The two lists run in parallel, so a path and its name have to be appended together.
    QStringList pagePaths, pageNames;
    QString albumFolder;
    QSizeF pageSize{200, 100};
    int deselections = 0;
    bool loading = false;
    QStringList hidden;
};

// A 200 x 100 page on a blue background with a red square at (20, 20), written as a package.
void writeSquarePage(const QString &path)
{
    // The assertion at the end needs a void function and returns only from this one: a failed
    // write marks the test as failed, but the caller carries on.
    ASDocument page;
    page.setDimensionInfo(ASDocument::blankPageDimensionInfo(QSizeF(200, 100), false));
    auto square = std::make_shared<ASRectangle>();
    // The square covers 20 to 60 both ways, so its centre is (40, 40), the point the pixel checks
    // read; (150, 80) lies well outside it.
    square->setBounds(QRectF(20, 20, 40, 40));
    square->setFillColor(QColor(255, 0, 0));
    square->setFillType(1);
    square->setDrawsStroke(false);
    // The layer is taken from the count, so the square goes into the last one however many a blank
    // page starts with.
    page.insertGraphic(square, 0, page.layerCount() - 1, 0);
    QString error;
    ASSERT_TRUE(page.writeSafelyToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
}

class ExportSeamTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        // Made once the temporary home exists and before the context's paths are changed below;
        // TearDown drops it before the home goes.
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        appContext().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmpfiles/");
        QDir().mkpath(appContext().ASTemporaryFilesPath);
        host.albumFolder = homePath() + QStringLiteral("/Album");
        QDir().mkpath(host.albumFolder);
        // Two pages, of which only the first is opened below; an album export has to fetch the
        // second from its package.
        for (const char *name : {"One", "Two"}) {
            const QString path = host.albumFolder + QStringLiteral("/%1.albumora").arg(QLatin1String(name));
            writeSquarePage(path);
            host.pagePaths.append(path);
            host.pageNames.append(QString::fromLatin1(name));
        }
        // The open page is read back from its package, not kept from the writing, so it is a
        // document with a file behind it, as in the program.
        page = std::make_unique<ASDocument>();
        ASSERT_TRUE(page->readFromFile(host.pagePaths.first(), QStringLiteral("Albumora Format"), nullptr));
        // Starts the page as unedited, so a test can tell whether an export marked it as changed.
        page->updateChangeCount(Document::ChangeCleared);
        host.page = page.get();
        // Kept apart from the album folder, so whatever turns up here was written by an export.
        out = homePath() + QStringLiteral("/Exports");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the document goes first, while the context it was
        // read under still exists.
        page.reset();
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    // Builds the settings through ExportFormatDictionary, so the tests never spell out its keys.
    // The default of 72 makes one pixel of one point: a 200 x 100 page gives a 200 x 100 image.
    QVariantMap format(const QString &name, int type, int resolution = 72) const
    {
        ExportFormatDictionary f;
        f.filePath = out + QLatin1Char('/') + name;
        f.formatType = type;
        f.resolution = resolution;
        f.tiffCompression = ExportFormatDictionary::TiffLzw;
        // Full quality keeps the JPEG's colours close to the originals, so the same pixel limits
        // serve every bitmap format.
        f.jpegQuality = 1.0;
        return f.toDictionary();
    }

    // The exporters hold on to this host and the background below. They are locals of the test
    // bodies, so these members outlive them.
    FakeExportHost host;
    FakeBackground background;
    std::unique_ptr<ASDocument> page;
    QString out;

private:
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
};

struct BitmapCase {
    const char *name;
    int type;
    int resolution;
    // The page's size in points times resolution / 72: at 144 the 200 x 100 page becomes 400 x
    // 200.
    QSize pixels;
};

TEST_F(ExportSeamTest, TheOpenPageIsWrittenInEachBitmapFormatWithoutAWindow)
{
    const BitmapCase cases[] = {
        {"page.png", ExportFormatDictionary::Png, 72, {200, 100}},
        {"page.jpg", ExportFormatDictionary::Jpeg, 72, {200, 100}},
        {"page.tif", ExportFormatDictionary::Tiff, 144, {400, 200}},
    };
    ASExportController exporter(host, background);
    for (const BitmapCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each format, so every export has to clear the selection itself and cannot
        // pass on an earlier one's call.
        const int deselections = host.deselections;
        ASSERT_TRUE(exporter.exportPageWithFormat(format(QString::fromLatin1(c.name), c.type, c.resolution)));
        // A file that is missing or cannot be read gives a null image of size 0 x 0, so the size
        // assertion stops the test before pixel() is called outside an image.
        const QImage written(out + QLatin1Char('/') + QLatin1String(c.name));
        ASSERT_EQ(written.size(), c.pixels);
        // The page's square over the background the export controller was handed.
        const double k = c.resolution / 72.0;
        // Page points are scaled to pixels first. At 144, k is 2, so the square's centre is read
        // at (80, 80) and the background at (300, 160). The limits of 200 and 60 leave room for
        // the slight colour shifts of JPEG.
        EXPECT_GT(qRed(written.pixel(int(40 * k), int(40 * k))), 200);
        // Red alone would also pass for a mix of both colours; little blue shows that the square
        // covers the background.
        EXPECT_LT(qBlue(written.pixel(int(40 * k), int(40 * k))), 60);
        EXPECT_GT(qBlue(written.pixel(int(150 * k), int(80 * k))), 200);
        EXPECT_GT(host.deselections, deselections);
    }
    // Shows that the blue came from the background object handed in, not from a default of the
    // exporter.
    EXPECT_GT(background.colourDrawn, 0);
    // SetUp cleared the change count, so this holds only if none of the three exports marked the
    // open page as edited.
    EXPECT_FALSE(page->isDocumentEdited());
}

TEST_F(ExportSeamTest, TheNativeFormatCopiesThePackageTheHostNames)
{
    ASExportController exporter(host, background);
    // A native page is a package, that is a folder, so the check looks for the contents file
    // inside it and not for a plain file.
    ASSERT_TRUE(exporter.exportPageWithFormat(format(QStringLiteral("Copy.albumora"), ExportFormatDictionary::Native)));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/Copy.albumora/") + PagePackageFormat::ContentsFile).isFile());
    ASSERT_TRUE(exporter.exportAlbumWithFormat(format(QStringLiteral("Album.albumoraa"), ExportFormatDictionary::Native)));
    // Looks at the second page, which was never opened, to show that the whole album was copied
    // and not just the page in the window.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/Album.albumoraa/Two.albumora/") + PagePackageFormat::ContentsFile).isFile());
}

// The files are numbered by position, "Page 1.png" and "Page 2.png", and do not take the pages'
// names One and Two.
TEST_F(ExportSeamTest, AnAlbumInABitmapFormatIsAFolderOfItsPagesReadThroughTheHost)
{
    ASExportController exporter(host, background);
    ASSERT_TRUE(exporter.exportAlbumWithFormat(format(QStringLiteral("Pages"), ExportFormatDictionary::Png)));
    for (const char *file : {"Page 1.png", "Page 2.png"}) {
        const QImage written(out + QStringLiteral("/Pages/") + QLatin1String(file));
        ASSERT_EQ(written.size(), QSize(200, 100)) << file;
        // At 72 the square's centre is pixel (40, 40) itself. On the second file this shows that
        // its content was drawn, since that page exists only on disk.
        EXPECT_GT(qRed(written.pixel(40, 40)), 200) << file;
    }
    // The pages were read off screen as the window's own, and given back.
    EXPECT_FALSE(host.loading);
    EXPECT_FALSE(exporter.printingAlbum());
}

TEST_F(ExportSeamTest, AFormatNobodyRegisteredIsToldAndWritesNothing)
{
    // Has to be in place before the exports run: it takes their alerts and keeps them for the
    // checks below.
    ScriptedAlerts alerts;
    ASExportController exporter(host, background);
    EXPECT_FALSE(exporter.exportPageWithFormat(format(QStringLiteral("page.xyz"), 9)));
    EXPECT_FALSE(exporter.exportAlbumWithFormat(format(QStringLiteral("album.xyz"), 9)));
    // One alert for each refused call, page and album alike, so neither fails silently or tells
    // the user twice.
    ASSERT_EQ(alerts.shown().size(), 2);
    for (const Alert &alert : alerts.shown()) {
        EXPECT_EQ(alert.messageText, QStringLiteral("The export could not be completed."));
        EXPECT_TRUE(alert.informativeText.contains(QStringLiteral("The format is not known.")));
    }
    // Also catches a folder made for the album before its format was looked up.
    EXPECT_TRUE(QDir(out).isEmpty());
}

// ---- Templates filed for a fake album library

class FakeTemplateHost : public ASTemplateHost
{
public:
    QWidget *window() const override { return nullptr; }
    ASDocument *document() const override { return nullptr; }
    void deselectAll() override {}
    // The size used when a template stores none of its own; the last filing case expects its
    // folder, 864x864 pt.
    QSizeF albumPageSize() const override { return {864, 864}; }
    bool selectedPageIsSpread() const override { return false; }
    QString selectedPageName() const override { return {}; }
    QString selectedAlbumPath() const override { return {}; }
    QString selectedAlbumName() const override { return {}; }
    void saveAlbumXMLFileIfNeeded() override {}
    // Kept instead of shown, so the test can require that filing raised no problem and print the
    // texts if it did.
    void noteLibraryProblem(const QString &problem) override { problems.append(problem); }
    void hideFileExtension(const QString &) override {}
    // No progress sheet is handed out, so the controller has to do its copying without one.
    std::unique_ptr<ASProgressSheet> startProgress(const QString &, double) override { return nullptr; }
    QStringList problems;
};

// One template to write and the folder it should end up in. Page templates get a further level for
// single pages or spreads below the size; album templates stop at the size.
struct FilingCase {
    const char *name;
    bool album;
    QSizeF size;            // empty: no size stored
    bool spread;
    const char *folder;     // under "My Templates/Scrapbooks"
};

TEST(TemplateSeamTest, TemplatesAreFiledUnderTheSizeTheirFilesStore)
{
    TempHome home;
    ASApplicationContext::Scope scope;
    scope.context().ASApplicationSupportPath = home.path() + QStringLiteral("/Support");
    // Folder names give the size of one page, so the spread stored as 1728 x 864 belongs under
    // 1728 / 2 = 864, that is 864x864 pt.
    const FilingCase cases[] = {
        {"a letter page", false, {612, 792}, false, "612x792 pt/Single Pages"},
        {"a spread filed under one of its pages", false, {1728, 864}, true, "864x864 pt/2-Page Spreads"},
        {"an album with its page size", true, {612, 792}, false, "612x792 pt"},
        {"an album without a dictionary", true, {}, false, "864x864 pt"},
    };
    FakeTemplateHost host;
    ASTemplateController templates(host);
    int n = 0;
    for (const FilingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each case its own source name, and the extension tells the
        // controller's two kinds of template apart.
        const QString source = home.path() + QStringLiteral("/Source%1.%2").arg(++n).arg(
                                                 c.album ? PagePackageFormat::AlbumTemplateExtension : PagePackageFormat::PageTemplateExtension);
        if (c.album) {
            ASSERT_TRUE(QDir().mkpath(source));
            // A default QSizeF is (-1, -1), which counts as empty, so the last case gets a bare
            // folder with no dictionary and the host's page size has to step in.
            if (!c.size.isEmpty()) {
                // The dictionary sits inside the album folder and repeats the folder's full name,
                // with its own extension added after it.
                ASSERT_TRUE(PropertyList::writeXmlFile(
                    source + QLatin1Char('/') + lastPathComponent(source) + QLatin1Char('.') + PagePackageFormat::AlbumDictionaryExtension,
                    QVariantMap{{QStringLiteral("PageWidth"), c.size.width()}, {QStringLiteral("PageHeight"), c.size.height()}}));
            }
        } else {
            ASDocument page;
            // The size asked for is that of one page, with the flag making it a spread, so the
            // spread case passes half its stored width.
            page.setDimensionInfo(ASDocument::blankPageDimensionInfo(c.spread ? QSizeF(c.size.width() / 2, c.size.height()) : c.size,
                                                                     c.spread));
            ASSERT_TRUE(page.writeSafelyToFile(source, QStringLiteral("Albumora Format"), nullptr));
        }
        const QStringList copies = c.album ? templates.copyAlbumTemplateFiles({source}, false)
                                           : templates.copyPageTemplateFiles({source}, false);
        // One path goes in, so one has to come out; stopping here also keeps first() below from
        // being called on an empty list.
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(copies.first(), scope.context().ASApplicationSupportPath + QStringLiteral("/Templates/My Templates/Scrapbooks/")
                                      + QLatin1String(c.folder) + QLatin1Char('/') + lastPathComponent(source));
        // Both kinds of template are folders on disk, so this confirms that the returned path was
        // really created.
        EXPECT_TRUE(QFileInfo(copies.first()).isDir());
    }
    EXPECT_TRUE(host.problems.isEmpty()) << host.problems.join(QLatin1Char('\n')).toStdString();
}

// ---- The album library in a fake window

// A window with no views: it records what the library starts instead of showing it.
class FakeLibraryHost : public ASAlbumLibraryHost
{
public:
    ASDocument *document() const override { return openPage; }
    ASMainWindow *mainWindow() const override { return nullptr; }
    QWidget *window() const override { return nullptr; }
    void updateButtonBarPosition() override {}
    QImage savePageAppIcon() const override { return {}; }
    // Keeps the pointer without owning it, and document() then returns the same one.
    void setDocument(ASDocument *document) override { openPage = document; }
    bool isLoadingPage() const override { return loading; }
    void setLoadingPage(bool on) override { loading = on; }
    void deselectAll() override {}
    ASPageCanvas *windowPageCanvas() override { return nullptr; }
    void pageOpened() override {}
    void layersWindowFollowPage() override {}
    void pageViewMessageChanged() override {}
    void orderOutInspector() override {}
    void zoomToFit() override {}
    void clearSlideshow() override {}
    void saveOffscreenPage(ASDocument &page) override { page.saveDocument(nullptr); }
    void exportPage() override {}
    void exportAlbum() override {}
    QStringList copyPageTemplateFiles(const QStringList &, bool) override { return {}; }
    QStringList copyAlbumTemplateFiles(const QStringList &, bool) override { return {}; }
    QStringList copyTemplateLibraryFiles(const QStringList &) override { return {}; }
    void importTessakit(const QString &, int, int) override {}
    void openFiles(const QStringList &paths) override { opened += paths; }
    // Records the request and opens nothing, so a test sees what the library asked for without a
    // page being loaded.
    void selectPageAtIndexNum(int index) override { selectedPages.append(index); }
    void processPlusButton(int code) override { plusButtons.append(code); }
    void runPostponedCommand(int) override {}
    int checkForRecoveredFile() override { return -1; }
    void displayRecoveredFileAlert() override {}
    void displayAddedFilesSheet(const ASAlbumLibraryController::AddedFilesSheet &) override {}
    int placeImageFiles(const QStringList &) override { return 0; }
    // Moves are carried out for real by the controller's own function, so files on disk follow
    // what the library does.
    bool moveItemAtPath(const QString &from, const QString &to) override { return ASAlbumLibraryController::moveItemAtPath(from, to); }
    // Unlike a move, this leaves the item where it is and reports success, so the library goes on
    // to update its lists and dictionary as after a real deletion.
    bool moveItemToTrash(const QString &path) override
    {
        trashed.append(path);
        return true;
    }

    ASDocument *openPage = nullptr;
    bool loading = false;
    QStringList opened, trashed;
    QList<int> selectedPages, plusButtons;
};

class LibrarySeamTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        // The scope comes first because the path is asked for under it; the sample albums must be
        // on disk before loadLibrary() reads them.
        fixture::writeLibrary(ASAlbumLibraryController::scrapbooksPath());
        library = std::make_unique<ASAlbumLibraryController>(host);
        library->setNumberOfPageTableColumns(1);
        library->loadLibrary();
    }
    void TearDown() override
    {
        // The controller refers to the host and works under the scope, so it goes before either of
        // them.
        library.reset();
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    FakeLibraryHost host;
    std::unique_ptr<ASAlbumLibraryController> library;

private:
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
};

TEST_F(LibrarySeamTest, LoadingTheLibraryAsksTheWindowToOpenTheSelectedPage)
{
    // The names are there as soon as loadLibrary() returns; only the opening of the page waits for
    // the event loop.
    EXPECT_EQ(library->albumNamesArray(), QStringList({"Summer Holiday", "Birthday"}));
    EXPECT_EQ(library->pageNamesArray(), QStringList({"Beach", "Harbour"}));
    // The page opens a moment later, through the window.
    ASSERT_TRUE(runEventsUntil([this] { return !host.selectedPages.isEmpty(); }));
    // Exactly one request, for the first page: a second one would make the list longer and fail
    // here.
    EXPECT_EQ(host.selectedPages, QList<int>{0});
    EXPECT_TRUE(host.plusButtons.isEmpty());
    EXPECT_TRUE(library->libraryProblems().isEmpty());
}

TEST_F(LibrarySeamTest, DeletingAPageAsksOnceAndTrashesItThroughTheWindow)
{
    struct Case {
        const char *name;
        int answer;
        QStringList pagesAfter;
    };
    // The order matters, as both cases share one library: cancelling leaves Beach at index 0 for
    // the confirmed case to delete.
    const Case cases[] = {
        {"cancelled", Alert::SecondButton, {"Beach", "Harbour"}},
        {"confirmed", Alert::FirstButton, {"Harbour"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so the count of one below means one question per deletion.
        ScriptedAlerts alerts;
        alerts.answer(c.answer);
        library->setSelectedPageIndexes({0});
        // Read before the deletion, since afterwards the first path is Harbour's.
        const QString beach = library->pagePathsArray().first();
        library->deletePageOrAlbumAction(1);
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("Are you sure you want to delete the page \"Beach\"?"));
        EXPECT_EQ(library->pageNamesArray(), c.pagesAfter);
        // The host's list runs on across the cases; it is still empty after the cancelled one and
        // holds just Beach's path after the confirmed one.
        EXPECT_EQ(host.trashed, c.answer == Alert::FirstButton ? QStringList{beach} : QStringList());
    }
    // The album's dictionary no longer lists the page.
    const QString album = library->albumPathAtIndex(0);
    // Read back from disk, because the loop only looked at the names the controller holds in
    // memory. The result is empty if the file cannot be read, hence the assertion before it is
    // used.
    const std::optional<PagePackageFormat::Album> stored = PagePackageFormat::readAlbum(
        album + QLatin1Char('/') + ASAlbumLibraryController::albumDictNameForAlbumAtPath(album), ASAlbumLibraryController::MaxLibraryFileBytes);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pageNames, QStringList{"Harbour"});
}

TEST_F(LibrarySeamTest, TheDeleteQuestionNamesOneItemAndCountsSeveral)
{
    struct Case {
        const char *name;
        int tag;              // 1 pages, 0 albums
        QList<int> selection;
        QString question;
    };
    // The page cases come first, so "Beach" is asked about while the album chosen at loading is
    // still the selected one.
    const Case cases[] = {
        {"one page", 1, {0}, QStringLiteral("Are you sure you want to delete the page \"Beach\"?")},
        {"two pages", 1, {0, 1}, QStringLiteral("Are you sure you want to delete the selected pages?")},
        {"one album", 0, {1}, QStringLiteral("Are you sure you want to delete the album \"Birthday\"?")},
        {"two albums", 0, {0, 1}, QStringLiteral("Are you sure you want to delete the selected albums?")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAlerts alerts;
        // The second button is Cancel, as the button list below shows, so nothing is removed and
        // the indexes of the later cases stay valid.
        alerts.answer(Alert::SecondButton);
        // Pages and albums have separate selections, so the one set here has to match the tag
        // passed to the delete command.
        if (c.tag == 1)
            library->setSelectedPageIndexes(c.selection);
        else
            library->setSelectedAlbumRows(c.selection);
        library->deletePageOrAlbumAction(c.tag);
        ASSERT_EQ(alerts.shown().size(), 1);
        // The whole text is compared: a single item is named in quotes, while several are asked
        // about together without names.
        EXPECT_EQ(alerts.shown().first().messageText, c.question);
        EXPECT_EQ(alerts.shown().first().buttons, QStringList({"Delete", "Cancel"}));
        EXPECT_TRUE(alerts.shown().first().informativeText.contains(QStringLiteral("Trash")));
        EXPECT_TRUE(host.trashed.isEmpty());
    }
}

}  // namespace
