// Templates on disk: where opened templates and template libraries are filed, saving the open page
// and the selected album as templates through the save panel, the template-added sheet's create
// button, and the open panel for the program's files.
#include "ASTemplateController.h"
#include "AlbumOpsSupport.h"

#include "OpenPanel.h"
#include "SavePanel.h"

#include <QComboBox>
#include <QWidget>

#include <limits>

namespace {

using namespace albumops;

// Each test writes its input under sources(), lets the controller returned by load() file it, and
// compares the result with paths built by mine().
class TemplatesOnDiskTest : public AlbumOpsTest
{
protected:
    void SetUp() override
    {
        AlbumOpsTest::SetUp();
        // Moves the support folder under the test's home, so everything filed lands there. The
        // tests call load() only after this.
        appContext().ASApplicationSupportPath = homePath() + QStringLiteral("/support/Albumora");
        QDir().mkpath(appContext().ASApplicationSupportPath);
        QDir().mkpath(sources());
    }
    QString sources() const { return homePath() + QStringLiteral("/incoming"); }
    // Takes a path relative to the Templates folder, without a leading slash.
    QString mine(const QString &rest) const
    {
        return appContext().ASApplicationSupportPath + QStringLiteral("/Templates/") + rest;
    }
    // A page template made as the page document writes one.
    QString writeTemplate(const QString &name, const QSizeF &pageSize, bool spread, int shapes = 0)
    {
        const QString path = stringByAppendingPathComponent(sources(), name);
        writePage(path, pageSize, spread, shapes);
        return path;
    }
    // An album template: a folder of pages with its dictionary; no dictionary when size is empty.
    QString writeAlbumTemplate(const QString &name, const QSizeF &size)
    {
        const QString folder = stringByAppendingPathComponent(sources(), name);
        // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
        // function that returns a QString.
        EXPECT_TRUE(QDir().mkpath(folder));
        // An empty size only leaves out the dictionary; the folder still gets a page, of 864 x
        // 864.
        writePage(folder + QStringLiteral("/One.albumora"), size.isEmpty() ? QSizeF(864, 864) : size);
        if (!size.isEmpty()) {
            // The three lists run in parallel, one entry for each page.
            const QVariantMap dict{{QStringLiteral("PagePaths"), QVariantList{folder + QStringLiteral("/One.albumora")}},
                                   {QStringLiteral("PageNames"), QVariantList{QStringLiteral("One")}},
                                   {QStringLiteral("PageSpreads"), QVariantList{false}},
                                   {QStringLiteral("PageWidth"), size.width()},
                                   {QStringLiteral("PageHeight"), size.height()}};
            // The dictionary takes the folder's name without its extension: Holiday.albumoraat
            // holds Holiday.albumoraad.
            EXPECT_TRUE(PropertyList::writeXmlFile(folder + QStringLiteral("/") + stringByDeletingPathExtension(name)
                                                       + QStringLiteral(".albumoraad"),
                                                   dict));
        }
        return folder;
    }
};

TEST_F(TemplatesOnDiskTest, PageTemplatesAreFiledByPageSizeAndKind)
{
    const struct Case {
        const char *label;
        const char *file;
        QSizeF size;  // the package's page size; empty: a package without contents
        bool spread;
        bool smart;
        const char *expected;
    } cases[] = {
        {"a letter page", "Letter.albumorapt", {612, 792}, false, false, "My Templates/Scrapbooks/612x792 pt/Single Pages/Letter.albumorapt"},
        {"a letter spread under one page's size", "Wide.albumorapt", {612, 792}, true, false,
         "My Templates/Scrapbooks/612x792 pt/2-Page Spreads/Wide.albumorapt"},
        {"a smart page", "Smart.albumorasp", {595, 842}, false, true, "My Smart Templates/Scrapbooks/595x842 pt/Single Pages/Smart.albumorasp"},
        {"fractions are cut off", "Odd.albumorapt", {612.9, 792.6}, false, false, "My Templates/Scrapbooks/612x792 pt/Single Pages/Odd.albumorapt"},
        {"no contents: 864 x 864", "Bare.albumorapt", {}, false, false, "My Templates/Scrapbooks/864x864 pt/Single Pages/Bare.albumorapt"},
        // Stored sides no page has are refused, and the template goes where one of unknown size goes.
        {"a side beyond any page: 864 x 864", "Huge.albumorapt", {1e12, 792}, false, false,
         "My Templates/Scrapbooks/864x864 pt/Single Pages/Huge.albumorapt"},
        {"a side that is no number: 864 x 864", "Endless.albumorapt", {612, std::numeric_limits<double>::infinity()}, false,
         false, "My Templates/Scrapbooks/864x864 pt/Single Pages/Endless.albumorapt"},
        {"a spread less than a point wide: 864 x 864", "Sliver.albumorapt", {0.5, 792}, true, false,
         "My Templates/Scrapbooks/864x864 pt/2-Page Spreads/Sliver.albumorapt"},
    };
    OpsController &wc = load();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        QString path;
        // isEmpty() holds when either side is zero or less, which includes the default QSizeF of
        // -1 x -1. The 0.5 and infinite sides do not count as empty, so those packages are really
        // written with them.
        if (c.size.isEmpty()) {
            path = stringByAppendingPathComponent(sources(), c.file);
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            path = writeTemplate(c.file, c.size, c.spread);
        }
        const QStringList copies = wc.copyPageTemplateFiles({path}, c.smart);
        // The smart flag is passed in by the caller, and the expected path includes the root it
        // selects.
        ASSERT_EQ(copies, QStringList{mine(c.expected)});
        EXPECT_TRUE(QFileInfo(copies.first()).isDir());
    }
    // A second copy of the same file is made unique beside the first.
    const QStringList again = wc.copyPageTemplateFiles({stringByAppendingPathComponent(sources(), "Letter.albumorapt")}, false);
    EXPECT_EQ(again, QStringList{mine("My Templates/Scrapbooks/612x792 pt/Single Pages/Letter 2.albumorapt")});
}

// Albums have no "Single Pages" or "2-Page Spreads" level. The size comes from the dictionary, and
// without one the album goes under 864x864 pt.
TEST_F(TemplatesOnDiskTest, AlbumTemplatesAreFiledInTheSizeFolderItself)
{
    OpsController &wc = load();
    const QString wide = writeAlbumTemplate("Holiday.albumoraat", QSizeF(792, 612));
    const QString bare = writeAlbumTemplate("Plain.albumorasa", QSizeF());
    EXPECT_EQ(wc.copyAlbumTemplateFiles({wide}, false), QStringList{mine("My Templates/Scrapbooks/792x612 pt/Holiday.albumoraat")});
    EXPECT_EQ(wc.copyAlbumTemplateFiles({bare}, true), QStringList{mine("My Smart Templates/Scrapbooks/864x864 pt/Plain.albumorasa")});
    // Looks inside the copy to be sure the pages came along with the folder.
    EXPECT_TRUE(QFileInfo(mine("My Templates/Scrapbooks/792x612 pt/Holiday.albumoraat/One.albumora/Contents.zemrad")).isFile());
}

// The library holds five entries of which three are templates. The loose page and the text file
// are not copied, yet they count towards the progress.
TEST_F(TemplatesOnDiskTest, ATemplateLibraryFilesEachKindAndShowsProgressBeyondTwoEntries)
{
    OpsController &wc = load();
    const QString library = sources() + QStringLiteral("/Set.albumoratl");
    ASSERT_TRUE(QDir().mkpath(library));
    writePage(library + QStringLiteral("/A.albumorapt"), QSizeF(612, 792));
    writePage(library + QStringLiteral("/B.albumorasp"), QSizeF(612, 792), true);
    writePage(library + QStringLiteral("/Stray.albumora"), QSizeF(612, 792));
    {
        // The inner block closes the file before the library is copied.
        QFile note(library + QStringLiteral("/Read Me.txt"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    }
    const QString album = writeAlbumTemplate("C.albumoraat", QSizeF(612, 792));
    // writeAlbumTemplate() builds only in the source folder, so the album is moved into the
    // library afterwards. Its dictionary keeps the old page paths, but the expected folder depends
    // on the size alone.
    ASSERT_TRUE(QDir().rename(album, library + QStringLiteral("/C.albumoraat")));

    const QStringList copies = wc.copyTemplateLibraryFiles({library});
    // Each entry is filed by its own kind, so a single library feeds both the plain and the smart
    // root.
    EXPECT_EQ(copies, QStringList({mine("My Templates/Scrapbooks/612x792 pt/Single Pages/A.albumorapt"),
                                   mine("My Smart Templates/Scrapbooks/612x792 pt/2-Page Spreads/B.albumorasp"),
                                   mine("My Templates/Scrapbooks/612x792 pt/C.albumoraat")}));
    ASSERT_EQ(wc.progress.size(), 1);
    EXPECT_EQ(wc.progress.at(0).max, 5.0);
    EXPECT_EQ(wc.progress.at(0).messages, QStringList{"Loading templates..."});
    // One step for each entry, skipped ones included, so the last value reaches the maximum of 5.
    EXPECT_EQ(wc.progress.at(0).values, QList<double>({1, 2, 3, 4, 5}));
    EXPECT_TRUE(wc.progress.at(0).ended);

    // Two entries go without a progress sheet.
    const QString small = sources() + QStringLiteral("/Small.albumoratl");
    ASSERT_TRUE(QDir().mkpath(small));
    writePage(small + QStringLiteral("/D.albumorapt"), QSizeF(864, 864));
    writePage(small + QStringLiteral("/E.albumorapt"), QSizeF(864, 864));
    EXPECT_EQ(wc.copyTemplateLibraryFiles({small}).size(), 2);
    // The count is still 1 from the first library, so the smaller one added no progress sheet.
    EXPECT_EQ(wc.progress.size(), 1);
}

// Changing the type popup must move the panel to the other root and switch the allowed extension
// while the panel is still open. The choice is then remembered for the next panel.
TEST_F(TemplatesOnDiskTest, SavingThePageAsATemplateFollowsTheTypePopup)
{
    writeAlbum("Letters", {{"Front"}, {"Wide", true}}, QSizeF(612, 792));
    writeLibraryOf({"Letters"});
    OpsController &wc = load();
    openPage(wc, 0);
    ScriptedSavePanels panels;
    QString directoryShown, smartDirectory;
    QStringList smartTypes;
    // This function runs while the panel is being answered, so the directory is read once before
    // the popup changes and once after.
    panels.answer({[&](SavePanel &panel) {
                       directoryShown = panel.directory;
                       auto *popup = panel.accessoryView->findChild<QComboBox *>("saveTemplateAccessoryPopup");
                       // A failure here leaves only the lambda; the test itself goes on.
                       ASSERT_NE(popup, nullptr);
                       // The combo box signals the change during this call, so the panel's
                       // directory and types can be read on the very next lines.
                       popup->setCurrentIndex(1);
                       smartDirectory = panel.directory;
                       smartTypes = panel.allowedFileTypes;
                   },
                   "Mine"});
    wc.templates().savePageAsTemplate(nullptr);
    EXPECT_EQ(panels.shownCount(), 1);
    EXPECT_EQ(panels.proposedNames(), QStringList{"Front"});
    EXPECT_EQ(directoryShown, mine("My Templates/Scrapbooks/612x792 pt/Single Pages"));
    EXPECT_EQ(smartDirectory, mine("My Smart Templates/Scrapbooks/612x792 pt/Single Pages"));
    EXPECT_EQ(smartTypes, QStringList{"albumorasp"});
    const QString saved = mine("My Smart Templates/Scrapbooks/612x792 pt/Single Pages/Mine.albumorasp");
    EXPECT_TRUE(QFileInfo(saved + "/Contents.zemrad").isFile());
    // The popup's index is stored as it is: 1 for the smart type.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("SaveTemplateType"), 1);
    // Nothing of the finished panel may linger: the panel reference and the folder path are both
    // cleared after saving.
    EXPECT_FALSE(wc.templates().templateSavePanel());
    EXPECT_TRUE(wc.templates().templateFolderPath().isEmpty());

    // The next panel starts with the type chosen last; a spread goes with the spreads.
    wc.setDocument(nullptr);
    openPage(wc, 1);
    wc.library().reloadPageTableAndSelectIndex(1);
    // Guards the setup: without a selected spread, the folder checked below would prove nothing.
    ASSERT_TRUE(wc.selectedPageIsSpread());
    panels.answer({{}, "Pair"});
    wc.templates().savePageAsTemplate(nullptr);
    // This answer never touches the popup, so the smart extension can only come from the stored
    // type.
    EXPECT_EQ(panels.allowedTypesWhenAnswered().last(), QStringList{"albumorasp"});
    EXPECT_TRUE(QFileInfo(mine("My Smart Templates/Scrapbooks/612x792 pt/2-Page Spreads/Pair.albumorasp/Contents.zemrad")).isFile());
}

TEST_F(TemplatesOnDiskTest, SavingTheAlbumAsATemplateCopiesItsFolderAndReplacesAnOlderOne)
{
    writeAlbum("Summer", {{"Beach"}, {"Harbour"}}, QSizeF(612, 792));
    writeLibraryOf({"Summer"});
    OpsController &wc = load();
    // Sets the plain type explicitly, so the expected albumoraat extension does not hang on an
    // earlier choice.
    UserDefaults::standardUserDefaults().setInteger(0, "SaveTemplateType");
    ScriptedSavePanels panels;
    panels.answer({{}, "Summer"});
    wc.templates().saveAlbumAsTemplate(nullptr);
    ASSERT_EQ(panels.allowedTypesWhenAnswered(), QList<QStringList>{QStringList{"albumoraat"}});
    const QString saved = mine("My Templates/Scrapbooks/612x792 pt/Summer.albumoraat");
    EXPECT_TRUE(QFileInfo(saved + "/Beach.albumora/Contents.zemrad").isFile());
    EXPECT_TRUE(QFileInfo(saved + "/Harbour.albumora/Contents.zemrad").isFile());
    // Saved again under the same name: the new copy takes the place of the old, nothing left beside.
    QFile::remove(saved + "/Summer.albumoraad");
    panels.answer({{}, "Summer"});
    wc.templates().saveAlbumAsTemplate(nullptr);
    EXPECT_TRUE(QFileInfo(saved + "/Summer.albumoraad").isFile());
    // Comparing the whole listing also catches a second copy under another name or a leftover from
    // the replacement.
    EXPECT_EQ(QDir(mine("My Templates/Scrapbooks/612x792 pt")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Summer.albumoraat"});
}

// openFiles() sorts the templates into three lists that wait for the sheet's answer. Button 2
// creates from them and empties them, while another button empties them without creating anything.
TEST_F(TemplatesOnDiskTest, TheTemplateAddedSheetsCreateButtonMakesPagesThenAlbums)
{
    writeAlbum("Summer", {{"Beach"}}, QSizeF(864, 864));
    writeLibraryOf({"Summer"});
    OpsController &wc = load();
    // The shape counts differ, 2 here and 1 for the smart page, so the page made from this
    // template can be told apart by its graphics.
    const QString page = writeTemplate("Frame.albumorapt", QSizeF(864, 864), false, 2);
    const QString smart = writeTemplate("Slots.albumorasp", QSizeF(864, 864), false, 1);
    const QString album = writeAlbumTemplate("Trip.albumoraat", QSizeF(864, 864));
    wc.openFiles({page, smart, album});
    ASSERT_EQ(wc.library().newPageTemplatePaths().size(), 1);
    ASSERT_EQ(wc.library().newSmartPageTemplatePaths().size(), 1);
    ASSERT_EQ(wc.library().newAlbumTemplatePaths().size(), 1);

    wc.library().templateAddedNotificationSheetAction(2);
    // New pages follow the existing one in the selected album, plain templates before smart ones.
    EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"Beach", "Frame", "Slots"}));
    // Index 1 is Frame, which must carry the two shapes of its template.
    EXPECT_EQ(graphicsInPage(wc.library().pagePathsArray().at(1)), 2);
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList({"Summer", "Trip"}));
    EXPECT_TRUE(wc.library().newPageTemplatePaths().isEmpty());
    EXPECT_TRUE(wc.library().newAlbumTemplatePaths().isEmpty());

    // Any other button only forgets the lists.
    wc.openFiles({writeTemplate("Other.albumorapt", QSizeF(864, 864), false)});
    ASSERT_EQ(wc.library().newPageTemplatePaths().size(), 1);
    wc.library().templateAddedNotificationSheetAction(1);
    EXPECT_TRUE(wc.library().newPageTemplatePaths().isEmpty());
    // Still Summer and Trip, so button 1 made no album.
    EXPECT_EQ(wc.library().albumNamesArray().size(), 2);
}

// Choosing files only queues the opening, so the filed template must be absent straight after the
// call and present once events have run.
TEST_F(TemplatesOnDiskTest, TheOpenPanelOffersTheProgramsFilesAndOpensThemOnTheNextTurn)
{
    writeAlbum("Summer", {{"Beach"}}, QSizeF(864, 864));
    writeLibraryOf({"Summer"});
    OpsController &wc = load();
    const QString page = writeTemplate("Frame.albumorapt", QSizeF(864, 864), false);
    ScriptedOpenPanels panels;
    panels.answer({page});
    wc.library().ourOpenFile(nullptr);
    ASSERT_EQ(panels.shown().size(), 1);
    const OpenPanel &shown = panels.shown().first();
    EXPECT_TRUE(shown.allowsMultipleSelection);
    EXPECT_FALSE(shown.canChooseDirectories);
    for (const char *type : {"albumora", "albumoraa", "albumorapt", "albumoraat", "albumorasp", "albumorasa", "albumoratl", "tessakit"})
        EXPECT_TRUE(shown.nameFilters.join(' ').contains(QStringLiteral("*.") + type + QLatin1Char(' '))
                    || shown.nameFilters.join(' ').contains(QStringLiteral("*.") + type + QLatin1Char(')')))
            << type;
    EXPECT_FALSE(QFileInfo::exists(mine("My Templates/Scrapbooks/864x864 pt/Single Pages/Frame.albumorapt")));
    eventloop::runPendingEvents();
    EXPECT_TRUE(QFileInfo::exists(mine("My Templates/Scrapbooks/864x864 pt/Single Pages/Frame.albumorapt")));

    panels.answer({});  // Cancel opens nothing
    wc.library().ourOpenFile(nullptr);
    eventloop::runPendingEvents();
    // The one entry is Frame from the first round, still waiting because no sheet action has
    // emptied the list. Cancel added nothing to it.
    EXPECT_EQ(wc.library().newPageTemplatePaths().size(), 1);
}

// The argument is the state of the switch and the setting is its reverse: true stores false, and
// false turns the sheet back on.
TEST_F(TemplatesOnDiskTest, TheFileAddedSheetsSwitchSilencesIt)
{
    OpsController &wc = load();
    wc.library().fileAddedNotificationSheetAction(true);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey("Notify User When File Is Added"));
    wc.library().fileAddedNotificationSheetAction(false);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("Notify User When File Is Added"));
}

}  // namespace
