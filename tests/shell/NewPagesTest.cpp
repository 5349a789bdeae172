// New albums and pages: blank pages and spreads of the album's size, the chooser's OK and Cancel, the
// spacer cell the flow started from, the smart-template help, albums from pages and templates, and the
// author record.
#include "AlbumOpsSupport.h"

#include "ASGetInfoController.h"
#include "Archiver.h"
#include "PrintSettings.h"
#include "UserDefaults.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

using namespace albumops;

// Drives the album library through its two-step chooser flow: a plus-button call opens the
// chooser, and chooseTemplate(true) or chooseTemplate(false) then ends it as OK or Cancel. Tests
// write albums to disk first, load a controller over them, and compare the page lists with what
// landed in the folders. The scripted chooser stands in for the real window, so no test waits for
// input.
class NewPagesTest : public AlbumOpsTest
{
protected:
    // The chooser answers as scripted when the controller asks it.
    void attachChooser(OpsController &wc, const ChooserAnswer &answer)
    {
        // The answer is captured by copy, so a temporary passed by the caller may go away before
        // the chooser is made. Every chooser made afterwards gives this same answer until
        // attachChooser is called again. The lambda also holds the fixture, whose lists and
        // counters it fills.
        wc.library().setTemplateChooserMaker([this, answer](const QSizeF &size, bool albums, ASAlbumLibraryController *) {
            requestedSizes.append(size);
            requestedAlbums.append(albums);
            return std::make_unique<ScriptedChooser>(answer, &begun, &closed);
        });
    }
    // Grows in step with requestedAlbums, one entry for each chooser made, and is not cleared
    // between requests; a test that asks several times has to look at the last entry.
    QList<QSizeF> requestedSizes;
    QList<bool> requestedAlbums;
    int begun = 0;
    int closed = 0;
};

// The parent owns the document, so it lives as long as the controller passed in and callers do not
// delete it. The check is an EXPECT because gtest's ASSERT macros need a function returning void;
// a failed read is therefore reported and the document is still returned.
ASDocument *readPage(const QString &path, QObject *parent)
{
    auto *page = new ASDocument(parent);
    EXPECT_TRUE(page->readFromFile(path, QStringLiteral("Albumora Format"), nullptr)) << path.toStdString();
    return page;
}

TEST_F(NewPagesTest, BlankPagesAndSpreadsTakeTheAlbumSize)
{
    // A spread is two album pages wide and no taller: 612 x 792 gives 1224 x 792. The orientation
    // follows the album page and not the spread, so that 1224-wide spread is still Portrait, a
    // square album counts as Portrait, and only 792 x 612 is Landscape.
    const struct Case {
        const char *label;
        QSizeF album;
        bool spread;
        double pageWidth;
        qint64 orientation;
    } cases[] = {
        {"spread in a Letter album", {612, 792}, true, 1224, PrintSettings::Portrait},
        {"page in a 12 x 12 album", {864, 864}, false, 864, PrintSettings::Portrait},
        {"page in a wide album", {792, 612}, false, 792, PrintSettings::Landscape},
    };
    // Numbers the albums so that a case does not write into the folder of the one before; the
    // library is rewritten each time to list just the current one.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = QStringLiteral("Album %1").arg(++n);
        writeAlbum(name, {{"First"}}, c.album);
        writeLibraryOf({name});
        OpsController &wc = load();
        ASSERT_EQ(wc.library().albumPageSize(), c.album);
        // Chosen as the chooser names them.
        wc.library().createPageWithName("Blank", c.spread ? ASAlbumLibraryController::BlankSpreadMarker : ASAlbumLibraryController::BlankPageMarker);
        // Must hold before last() is used: with no page added, last() would be "First" and the
        // checks below would read the wrong package.
        ASSERT_EQ(wc.library().pagePathsArray().size(), 2);
        const QString path = wc.library().pagePathsArray().last();
        EXPECT_EQ(wc.library().selectedPageIndex(), 1);
        EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"First", "Blank"}));
        EXPECT_EQ(wc.library().pageSpreadsArray().last(), c.spread);
        EXPECT_EQ(wc.library().numPageSpreads(), c.spread ? 1 : 0);
        ASDocument *page = readPage(path, &wc);
        const QVariantMap info = page->dimensionInfo();
        EXPECT_EQ(info.value("pageWidth").toDouble(), c.pageWidth);
        EXPECT_EQ(info.value("pageHeight").toDouble(), c.album.height());
        // One label in one row and one column, with no margins, covers the whole page, so the
        // label has the page's own width and height.
        EXPECT_EQ(info.value("labelWidth").toDouble(), c.pageWidth);
        EXPECT_EQ(info.value("labelHeight").toDouble(), c.album.height());
        EXPECT_EQ(info.value("numRows").toInt(), 1);
        EXPECT_EQ(info.value("numColumns").toInt(), 1);
        EXPECT_EQ(info.value("topMargin").toDouble(), 0.0);
        EXPECT_EQ(info.value("leftMargin").toDouble(), 0.0);
        EXPECT_EQ(PagePackageFormat::storedFlag(info.value("isPageSpread")), c.spread);
        // The paper is one page, even for a spread.
        EXPECT_EQ(page->printInfo().paperSize, c.album);
        EXPECT_EQ(page->printInfo().orientation, c.orientation);
    }
    // Written without touching the page lists, as the default album's page is.
    const QString loose = controller->library().createBlankPageWithName("Loose", controller->library().albumPathAtIndex(0), false, false);
    // The returned path is a package folder, and its contents file is already on disk although the
    // loaded album still lists just "First" and "Blank" from the last case.
    EXPECT_TRUE(QFileInfo(loose + "/Contents.zemrad").isFile());
    EXPECT_EQ(controller->library().pagePathsArray().size(), 2);
}

// The chooser's name is left empty here, which is why the pages come out as "New Page".
TEST_F(NewPagesTest, ChoosingABlankPageAppendsItOrPutsItAtTheSpacer)
{
    writeAlbum("Trip", {{"A"}, {"B"}, {"C"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    attachChooser(wc, {ASAlbumLibraryController::BlankPageMarker, ""});

    // The argument 2 asks for a page and 1 for an album, as the flag recorded by the chooser maker
    // shows.
    wc.library().plusButtonAction(2);
    ASSERT_EQ(begun, 1);
    EXPECT_EQ(requestedSizes, QList<QSizeF>{QSizeF(864, 864)});
    EXPECT_EQ(requestedAlbums, QList<bool>{false});
    // The library holds the chooser from the plus button until chooseTemplate, which lets go of it
    // on OK.
    ASSERT_NE(wc.library().layoutSheetController(), nullptr);
    wc.library().chooseTemplate(true);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(wc.library().layoutSheetController(), nullptr);
    EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"A", "B", "C", "New Page"}));
    EXPECT_EQ(wc.library().selectedPageIndex(), 3);
    // Read from the album's own dictionary on disk: the new page is stored there at once, not just
    // in the lists in memory.
    EXPECT_EQ(readDict(wc.library().albumPathAtIndex(0)).value("PageNames").toStringList(), QStringList({"A", "B", "C", "New Page"}));

    // Started from the spacer before C: the page takes the spacer's place.
    wc.library().setClickedDummyPageIndex(2, {0});
    wc.processPlusButton(2);
    wc.library().chooseTemplate(true);
    EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"A", "B", "New Page", "C", "New Page"}));
    EXPECT_EQ(wc.library().selectedPageIndex(), 2);
    EXPECT_EQ(wc.library().clickedDummyPageIndex(), -1);
    // Two pages may share a shown name but not a folder, so the second one gets a number in its
    // file name alone.
    EXPECT_EQ(lastPathComponent(wc.library().pagePathsArray().at(2)), QStringLiteral("New Page 2.albumora"));

    // Cancelled from a spacer: the selection before it comes back and nothing is added.
    wc.library().setClickedDummyPageIndex(1, {4});
    wc.processPlusButton(2);
    wc.library().chooseTemplate(false);
    EXPECT_EQ(wc.library().pageNamesArray().size(), 5);
    EXPECT_EQ(wc.library().selectedPageIndex(), 4);
    EXPECT_EQ(wc.library().clickedDummyPageIndex(), -1);
}

TEST_F(NewPagesTest, SpacerIndicesAboveAByteAreKept)
{
    // 128 is the first index a signed byte cannot hold; one page after that spacer, so that an index
    // lost on the way (taken for no spacer) would append the page after it instead.
    constexpr int Spacer = 128;
    QList<PageSpec> pages;
    // The bound is inclusive: 129 pages, P0 to P128, leaving P128 as the one page after the
    // insertion point.
    for (int i = 0; i <= Spacer; ++i)
        pages.append({QStringLiteral("P%1").arg(i)});
    writeAlbum("Big", pages);
    writeLibraryOf({"Big"});
    OpsController &wc = load();
    attachChooser(wc, {ASAlbumLibraryController::BlankPageMarker, "Here"});
    wc.library().setClickedDummyPageIndex(Spacer, {0});
    EXPECT_EQ(wc.library().clickedDummyPageIndex(), Spacer);
    wc.processPlusButton(2);
    wc.library().chooseTemplate(true);
    // Inserted properly, "Here" is at 128 and P128 moves to 129. Had the index been lost, the two
    // would have changed places, so both ends are checked.
    EXPECT_EQ(wc.library().pageNamesArray().at(Spacer), QStringLiteral("Here"));
    EXPECT_EQ(wc.library().pageNamesArray().last(), QStringLiteral("P%1").arg(Spacer));
}

TEST_F(NewPagesTest, TheSmartTemplateHelpShowsUnlessDisabled)
{
    const QString templ = homePath() + "/Smart.albumorasp";
    writePage(templ, QSizeF(864, 864));
    const struct {
        const char *label;
        bool smart;
        bool disabled;
        bool shown;
    } cases[] = {
        {"smart", true, false, true},
        {"smart, help disabled", true, true, false},
        {"not smart", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an album holding just "A"; pages added by the case before would
        // otherwise show up in the names compared below.
        QDir(scrapbooks()).removeRecursively();
        writeAlbum("Trip", {{"A"}});
        writeLibraryOf({"Trip"});
        OpsController &wc = load();
        // Set in every case, false included, so the true of the second case does not reach the
        // third, where the help must stay away because the template is not smart. The value comes
        // before the key.
        UserDefaults::standardUserDefaults().setBool(c.disabled, "DisableSmartTemplateHelp");
        ChooserAnswer answer{templ, "From template"};
        answer.smart = c.smart;
        attachChooser(wc, answer);
        wc.processPlusButton(2);
        wc.library().chooseTemplate(true);
        EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"A", "From template"}));
        // The window may not exist at all when no help was due, so a null pointer counts as not
        // shown, just as a hidden window does.
        EXPECT_EQ(wc.library().smartTemplateHelpWindow() != nullptr && wc.library().smartTemplateHelpWindow()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(wc.library().smartTemplateHelpWindow()->windowTitle(), QStringLiteral("Smart Template Instructions"));
        }
    }
}

// The help window's own box decides whether the next smart template shows it again.
TEST_F(NewPagesTest, TheHelpWindowsBoxDecidesWhetherTheNextSmartTemplateShowsIt)
{
    const QString templ = homePath() + "/Smart.albumorasp";
    writePage(templ, QSizeF(864, 864));
    const struct {
        const char *label;
        int clicks;
        bool shownNextTime;
    } cases[] = {
        {"ticked, then Done", 1, false},
        {"ticked and unticked, then Done", 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(scrapbooks()).removeRecursively();
        // Clears what the case before stored, so the help appears for the first template and its
        // box starts unticked; one click then leaves it ticked, two leave it unticked.
        UserDefaults::standardUserDefaults().removeObjectForKey("DisableSmartTemplateHelp");
        writeAlbum("Trip", {{"A"}});
        writeLibraryOf({"Trip"});
        OpsController &wc = load();
        ChooserAnswer answer{templ, "First"};
        answer.smart = true;
        attachChooser(wc, answer);
        wc.processPlusButton(2);
        wc.library().chooseTemplate(true);
        QWidget *help = wc.library().smartTemplateHelpWindow();
        ASSERT_TRUE(help && help->isVisible());
        auto *box = help->findChild<QCheckBox *>();
        auto *done = help->findChild<QPushButton *>();
        ASSERT_TRUE(box && done);
        // The clicks go near the left edge, where the tick box is drawn. A QCheckBox stretched
        // wider than its text does not react to a click in its empty part, so the middle of the
        // widget could miss.
        for (int i = 0; i < c.clicks; ++i)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::mouseClick(done, Qt::LeftButton);
        // Done has to hide the window first; otherwise its being visible after the second template
        // would prove nothing.
        ASSERT_FALSE(help->isVisible());

        ChooserAnswer next{templ, "Second"};
        next.smart = true;
        attachChooser(wc, next);
        wc.processPlusButton(2);
        wc.library().chooseTemplate(true);
        EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"A", "First", "Second"}));
        // Uses the pointer taken before Done, so the test relies on the library keeping the same
        // window and hiding it rather than deleting it.
        EXPECT_EQ(help->isVisible(), c.shownNextTime);
        EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey("DisableSmartTemplateHelp"), !c.shownNextTime);
    }
}

TEST_F(NewPagesTest, ACopiedPageGetsTheUsersAuthorRecordInPlaceOfItsOwn)
{
    writeAlbum("Trip", {{"A"}});
    writeLibraryOf({"Trip"});
    const QString source = homePath() + "/Given.albumora";
    writePage(source, QSizeF(864, 864), true);
    // The source carries a record of its own, so finding the user's name in the copy shows that
    // the record was replaced and not merely added where none was.
    ASSERT_TRUE(ASAlbumLibraryController::saveAuthorFileWithName("Someone Else", "http://else.example", QImage(), source));
    UserDefaults::standardUserDefaults().setString("Me", "Author Name");
    UserDefaults::standardUserDefaults().setString("https://me.example", "Author URL");
    OpsController &wc = load();
    wc.library().createPageWithName("Given", source);
    EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"A", "Given"}));
    EXPECT_EQ(wc.library().pageSpreadsArray(), QList<bool>({false, true}));
    // The record is an archived dictionary in the page's folder; the read is limited to 1 << 24
    // bytes, which is 16 MiB.
    const QVariantMap record = Archiver::unarchive(PagePackageFormat::readBoundedFile(wc.library().pagePathsArray().at(1) + "/Author", 1 << 24)).toMap();
    EXPECT_EQ(record.value("AuthorName").toString(), QStringLiteral("Me"));
    EXPECT_EQ(record.value("AuthorURL").toString(), QStringLiteral("https://me.example"));
}

TEST_F(NewPagesTest, NoAuthorRecordWithoutANameOrAddress)
{
    writeAlbum("Trip", {{"A"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    wc.library().createPageWithName("Plain", ASAlbumLibraryController::BlankPageMarker);
    wc.library().createAlbumWithName("Other", QSizeF(864, 864), ASAlbumLibraryController::BlankPageMarker);
    EXPECT_FALSE(QFileInfo::exists(wc.library().pagePathsArray().last() + "/Author"));
    EXPECT_FALSE(QFileInfo::exists(scrapbooks() + "/Other/Author"));
    EXPECT_FALSE(QFileInfo::exists(scrapbooks() + "/Other/New Page.albumora/Author"));
    // With neither a name nor an address there is nothing to record, and the call reports false.
    EXPECT_FALSE(ASAlbumLibraryController::saveAuthorFileWithName("", "", QImage(), scrapbooks() + "/Other"));
}

TEST_F(NewPagesTest, AlbumsComeFromBlankPagesPageTemplatesAndAlbumTemplates)
{
    writeAlbum("Trip", {{"A"}});
    writeLibraryOf({"Trip"});
    UserDefaults::standardUserDefaults().setString("Me", "Author Name");
    const QString pageTemplate = homePath() + "/Wedding.albumorapt";
    writePage(pageTemplate, QSizeF(612, 792));
    // An album template: a folder with its pages, a dictionary of its own name, and a hidden file.
    const QString albumTemplate = homePath() + "/Templates/Baby";
    QDir().mkpath(albumTemplate);
    writePage(albumTemplate + "/Cover.albumora", QSizeF(612, 792));
    writePage(albumTemplate + "/Inside.albumora", QSizeF(612, 792), true);
    // Opening the temporary for writing creates an empty file, which is closed again at the end of
    // the statement.
    QFile(albumTemplate + "/.DS_Store").open(QIODevice::WriteOnly);
    OpsController &wc = load();
    attachChooser(wc, {});

    // Pages made from templates are named after the template's files, Wedding.albumorapt giving
    // "Wedding". The blank spread would sit at index 0, so "dum" goes before it and the first real
    // page is 1; "Inside" is a spread at the odd index 1 and needs no spacer. The slash in
    // "Baby/Book" stays in the album's name but becomes a dash in its folder, where it would
    // separate directories.
    const struct Case {
        const char *label;
        ChooserAnswer answer;
        QString folder;
        QStringList pages;  // with the spacer a spread at an even index has before it
        int firstPage;
    } cases[] = {
        {"blank spread", {ASAlbumLibraryController::BlankSpreadMarker, "", true, QSizeF(612, 792)}, "New Album", {"dum", "New Page"}, 1},
        {"page template", {pageTemplate, "Wedding Album", true, QSizeF(612, 792)}, "Wedding Album", {"Wedding"}, 0},
        {"album template", {albumTemplate, "Baby/Book", true, QSizeF(612, 792)}, "Baby-Book", {"Cover", "Inside"}, 0},
    };
    // The cases share one controller and one library, so albums pile up and each case looks at the
    // last.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        attachChooser(wc, c.answer);
        wc.library().plusButtonAction(1);
        EXPECT_EQ(requestedAlbums.last(), true);
        wc.library().chooseTemplate(true);
        const QString folder = scrapbooks() + "/" + c.folder;
        EXPECT_EQ(wc.library().albumPathsArray().last(), folder);
        EXPECT_EQ(wc.library().albumNamesArray().last(), c.answer.name.isEmpty() ? QStringLiteral("New Album") : c.answer.name);
        // The new album is loaded, on its first page.
        EXPECT_EQ(wc.library().loadedAlbumIndex(), wc.library().albumPathsArray().size() - 1);
        EXPECT_EQ(wc.library().pageNamesArray(), c.pages);
        EXPECT_EQ(wc.library().selectedPageIndex(), c.firstPage);
        EXPECT_EQ(wc.library().albumPageSize(), QSizeF(612, 792));
        EXPECT_TRUE(QFileInfo(folder + "/Author").isFile());
        for (const QString &page : wc.library().pagePathsArray()) {
            // A spacer entry has no package on disk, so there is no author record to look for.
            if (!ASAlbumLibraryController::isDummyPageEntry(page)) {
                EXPECT_TRUE(QFileInfo(page + "/Author").isFile()) << page.toStdString();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(folder + "/.DS_Store"));
    }
    // The album template's album is still the loaded one after the loop: "Cover" is single and
    // "Inside" kept its spread flag through the copy.
    EXPECT_EQ(wc.library().pageSpreadsArray(), QList<bool>({false, true}));
    // Goes back to the first case's package by path, since that album is no longer loaded; 1224 is
    // twice the 612 of the chosen size.
    ASDocument *spread = readPage(scrapbooks() + "/New Album/New Page.albumora", &wc);
    EXPECT_EQ(spread->dimensionInfo().value("pageWidth").toDouble(), 1224.0);
}

// Cancel normally adds nothing, but a library without albums is given one with a single blank
// page, 864 x 864.
TEST_F(NewPagesTest, CancellingWithAnEmptyLibraryMakesTheDefaultAlbum)
{
    OpsController &wc = load();
    ASSERT_TRUE(wc.library().albumNamesArray().isEmpty());
    attachChooser(wc, {});
    wc.processPlusButton(1);
    wc.library().chooseTemplate(false);
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList{"New Album"});
    EXPECT_EQ(wc.library().pageNamesArray(), QStringList{"New Page"});
    EXPECT_EQ(wc.library().albumPageSize(), QSizeF(864, 864));
}

}  // namespace
