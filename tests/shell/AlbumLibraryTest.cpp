// The album library on disk: "Library.xml", the album dictionaries, and how loading repairs both
// against the folders that are really there.
#include "AppContext.h"
#include "ASWindowController.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "TempHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

// The controller with its window seams recorded instead of shown.
class RecordingWindowController : public ASWindowController
{
public:
    // One column: the lists then hold the pages alone (no leading cell) unless a spread needs a spacer.
    RecordingWindowController() { library().setNumberOfPageTableColumns(1); }
    void processPlusButton(int code) override { plusButtonCodes.append(code); }
    // Answers the row a test has chosen. With -1 the stored selection stands; with 1 the load is
    // expected to end on row 1 whatever the library file says.
    int checkForRecoveredFile() override { return recoveredAlbumIndex; }
    void displayRecoveredFileAlert() override { ++recoveredAlerts; }
    void openFiles(const QStringList &paths) override { openedFiles += paths; }
    // The index counts the cells of the page list, spacers included, so tests turn it into a page
    // number with pageNumber() before comparing.
    void selectPageAtIndexNum(int index) override { openedPages.append(index); }

    QList<int> plusButtonCodes;
    int recoveredAlbumIndex = -1;
    int recoveredAlerts = 0;
    // Paths are appended, so a file opened twice would show up twice and fail the comparison.
    QStringList openedFiles;
    QList<int> openedPages;
};

// Replaces the whole content of the file. QFile makes no folders, so the parent folder has to
// exist already.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT leaves this helper but not the test that called it: the failure is recorded
    // and the caller carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void writePlist(const QString &path, const QVariantMap &dict)
{
    ASSERT_TRUE(PropertyList::writeXmlFile(path, dict)) << path.toStdString();
}

// Answers an empty map when the top level is something other than a dictionary, so a comparison on
// a key then fails instead of crashing.
QVariantMap readPlist(const QString &path)
{
    return PropertyList::readFile(path).toMap();
}

// A page package with a real "Contents.zemrad" carrying its DimensionInfo.
QString makePage(const QString &folder, const QString &fileName, bool spread = false, double width = 600,
                 double height = 400)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    // EXPECT is used because ASSERT needs a function without a return value. mkpath() also
    // succeeds when the folder is there already, so a case may reuse a page.
    EXPECT_TRUE(QDir().mkpath(path));
    // Sizes and the spread flag are stored as text ("600", "YES"), the form in which the tests
    // further down read dimension info back.
    const QVariantMap dimensions{{QStringLiteral("pageWidth"), QString::number(width)},
                                 {QStringLiteral("pageHeight"), QString::number(height)},
                                 {QStringLiteral("isPageSpread"), spread ? QStringLiteral("YES") : QStringLiteral("NO")}};
    const QVariantMap contents{{QStringLiteral("DimensionInfo"), dimensions},
                               {QStringLiteral("DocumentVersion"), QStringLiteral("5301")}};
    writeFile(path + QStringLiteral("/Contents.zemrad"), PropertyList::writeOldStyle(contents));
    return path;
}

// The grid's spacer cells ("dum") stand between the pages where spreads need them; the repairs are
// about the pages, so these are left out when lists are compared.
bool isSpacer(const QString &entry)
{
    // The whole last component is compared, so a page file called "in.albumora" is a page while a
    // bare "in" is a spacer.
    return lastPathComponent(entry) == QLatin1String("in") || lastPathComponent(entry) == QLatin1String("dum");
}

// Filters a list that runs parallel to the page paths: the path at a position decides whether the
// entry there stays. Names, spread flags or the paths themselves can be passed. With paths {"dum",
// "/t/A.albumora"} and names {"dum", "a"} the answer is {"a"}. It stops at the shorter list, so
// neither is read past its end.
template <typename T>
QList<T> withoutSpacers(const QStringList &paths, const QList<T> &list)
{
    QList<T> pages;
    for (qsizetype i = 0; i < list.size() && i < paths.size(); ++i)
        if (!isSpacer(paths.at(i)))
            pages.append(list.at(i));
    return pages;
}

// The entry at index counted among the pages alone; -1 for no entry or a spacer.
int pageNumber(const QStringList &paths, qint64 index)
{
    if (index < 0 || index >= paths.size() || isSpacer(paths.at(index)))
        return -1;
    // Counts the pages before index. For the cells page, spacer, page and index 2 the answer is 1,
    // the second page.
    int number = 0;
    for (qint64 i = 0; i < index; ++i)
        number += isSpacer(paths.at(i)) ? 0 : 1;
    return number;
}

// Makes paths comparable without the test home in front of them. It hides where a path points, so
// tests that care about the place check the full path as well.
QStringList lastComponents(const QStringList &paths)
{
    QStringList components;
    for (const QString &path : paths)
        components.append(lastPathComponent(path));
    return components;
}

// Lets queued calls and timers run for the whole time given, with no early return. A call that
// comes twice within that time is therefore seen too.
void runEventLoopFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Builds an album dictionary with the keys the loader reads. Paths, names and spreads are parallel
// lists but are deliberately not checked against each other, since many cases need them to
// disagree.
QVariantMap albumDict(const QStringList &paths, const QStringList &names, const QVariantList &spreads, int selected,
                      double width = 600, double height = 400)
{
    QVariantMap dict{{QStringLiteral("PagePaths"), paths},
                     {QStringLiteral("PageNames"), names},
                     {QStringLiteral("SelectedPageIndex"), qint64(selected)},
                     {QStringLiteral("PageWidth"), width},
                     {QStringLiteral("PageHeight"), height}};
    // An empty list leaves the key out altogether, which lets a case store a dictionary without
    // spread flags.
    if (!spreads.isEmpty())
        dict.insert(QStringLiteral("PageSpreads"), spreads);
    return dict;
}

// Gives a test its own home, support folder and Scrapbooks folder, and writes the files a load
// starts from. The usual order is to make the albums and pages, write the dictionaries and the
// library, and then create a controller and call loadLibrary(), because the load compares the
// files with the folders present at that moment.
class AlbumLibraryTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        appContext().ASApplicationSupportPath = homePath() + QStringLiteral("/support/Albumora");
        // Asked for after the home and the support path are set and then kept, so paths built by
        // album() share their root with those the controller is expected to report.
        m_scrapbooks = ASAlbumLibraryController::scrapbooksPath();
    }
    void TearDown() override
    {
        TempHomeTest::TearDown();
    }

    QString scrapbooks() const { return m_scrapbooks; }
    QString album(const QString &name) const { return m_scrapbooks + QLatin1Char('/') + name; }

    // Makes an empty album folder, and the Scrapbooks folder above it when that is missing, and
    // answers its full path.
    QString makeAlbum(const QString &name) const
    {
        const QString path = album(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // Stores the library as given, without checking it. Paths and names may differ in length and
    // the index may lie outside the list, which is what the repair cases need.
    void writeLibrary(const QStringList &paths, const QStringList &names, int selected) const
    {
        QDir().mkpath(m_scrapbooks);
        writePlist(ASAlbumLibraryController::libraryFilePath(),
                   {{QStringLiteral("AlbumPaths"), paths},
                    {QStringLiteral("AlbumNames"), names},
                    {QStringLiteral("SelectedAlbumIndex"), qint64(selected)}});
    }

private:
    // As a member it is constructed before SetUp() runs and destroyed after TearDown(), so it
    // spans the fixture's changes to appContext().
    ASApplicationContext::Scope m_contextScope;
    QString m_scrapbooks;
};

// ---- The library index ----

struct LibraryCase {
    // Printed through SCOPED_TRACE when a check fails, since the cases share one test body.
    const char *name;
    QStringList folders;      // album folders on disk
    QStringList storedPaths;  // "AlbumPaths" as stored; "@" stands for the Scrapbooks folder
    // Parallel to storedPaths, though it may be shorter; a row without a stored name is named
    // after its folder.
    QStringList storedNames;
    // Counts rows of storedPaths before the repair, while selectedRow counts rows of albums after
    // it. Dropping a row ahead of the selected one makes the two differ.
    int storedSelected;
    QStringList albums;  // expected folder names, in table order
    QStringList names;   // expected display names
    int selectedRow;     // expected selected and loaded row
};

// Builds the folders of a case, stores a library that may disagree with them, loads it with a new
// controller and compares the lists in memory, then on disk. Selection follows the album and not
// the number: with A, B, C stored and B gone, index 2 becomes row 1 (still C), while index 1 moves
// back to row 0 (A).
TEST_F(AlbumLibraryTest, LoadingRepairsTheLibraryAgainstTheFolders)
{
    // A dropped row takes its name along. "/other/A" resolves to the folder A, which is listed
    // already, so "a again" goes with it and index 1 still means B. The last components of "@/.."
    // and "@/A/.." are "..", which names no album, so in that case the selected A moves from row 1
    // to row 0.
    const QList<LibraryCase> cases{
        {"the selected album's folder was deleted: the one before it is selected",
         {"A", "C"}, {"@/A", "@/B", "@/C"}, {"a", "b", "c"}, 1, {"A", "C"}, {"a", "c"}, 0},
        {"the deleted album was the first and selected: the first is selected",
         {"B", "C"}, {"@/A", "@/B", "@/C"}, {"a", "b", "c"}, 0, {"B", "C"}, {"b", "c"}, 0},
        {"an album before the selected one was deleted: the same album stays selected",
         {"A", "C"}, {"@/A", "@/B", "@/C"}, {"a", "b", "c"}, 2, {"A", "C"}, {"a", "c"}, 1},
        {"a folder added by hand is listed last, named after the folder",
         {"A", "Hand Made"}, {"@/A"}, {"a"}, 0, {"A", "Hand Made"}, {"a", "Hand Made"}, 0},
        {"paths written under another home resolve by their last component",
         {"Trip", "Zoo"}, {"/home/someone/Documents/Old/Trip", "/elsewhere/Zoo/"}, {"trip", "zoo"}, 1,
         {"Trip", "Zoo"}, {"trip", "zoo"}, 1},
        {"an album listed twice keeps its first row only",
         {"A", "B"}, {"@/A", "@/B", "/other/A"}, {"a", "b", "a again"}, 1, {"A", "B"}, {"a", "b"}, 1},
        {"entries that name no folder inside the library are dropped",
         {"A"}, {"@/..", "@/A", "/", "", "@/A/.."}, {"up", "a", "root", "empty", "up2"}, 1, {"A"}, {"a"}, 0},
        // A dot is part of an album's name ("Trip 2.5"); only the program's packages are no albums.
        {"a listed album with a dot in its name stays, and one on disk is added",
         {"A", "Old.album", "Mr. Smith"}, {"@/A", "@/Old.album"}, {"a", "old"}, 0, {"A", "Old.album", "Mr. Smith"},
         {"a", "old", "Mr. Smith"}, 0},
        {"a listed package is dropped and packages are not added",
         {"A", "Old.albumoraa", "Day.albumora"}, {"@/A", "@/Old.albumoraa"}, {"a", "old"}, 0, {"A"}, {"a"}, 0},
        {"a selected index past the end selects the first album",
         {"A", "B"}, {"@/A", "@/B"}, {"a", "b"}, 7, {"A", "B"}, {"a", "b"}, 0},
        {"a negative selected index selects the first album",
         {"A", "B"}, {"@/A", "@/B"}, {"a", "b"}, -3, {"A", "B"}, {"a", "b"}, 0},
        {"fewer names than paths: the missing names come from the folders",
         {"A", "B"}, {"@/A", "@/B"}, {"a"}, 0, {"A", "B"}, {"a", "B"}, 0},
        {"hidden folders are not albums", {"A", ".cache"}, {"@/A"}, {"a"}, 0, {"A"}, {"a"}, 0},
    };
    for (const LibraryCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases reuse folder names such as A and B. A folder left from the case before would be
        // taken for one added by hand and appear as an extra row.
        QDir(scrapbooks()).removeRecursively();
        for (const QString &folder : c.folders)
            makeAlbum(folder);
        QStringList stored;
        // replace() changes the string it is called on, and the case is const, so it works on a
        // copy.
        for (const QString &path : c.storedPaths)
            stored.append(QString(path).replace(QStringLiteral("@"), scrapbooks()));
        writeLibrary(stored, c.storedNames, c.storedSelected);

        RecordingWindowController controller;
        controller.library().loadLibrary();

        EXPECT_EQ(lastComponents(controller.library().albumPathsArray()), c.albums);
        EXPECT_EQ(controller.library().albumNamesArray(), c.names);
        // Selection is a list of rows because several albums can be selected together; here
        // exactly one row is expected, the same one that is loaded.
        EXPECT_EQ(controller.library().selectedAlbumRows(), QList<int>{c.selectedRow});
        EXPECT_EQ(controller.library().loadedAlbumIndex(), c.selectedRow);
        for (int i = 0; i < controller.library().albumPathsArray().size(); ++i) {
            // The comparison by last component would also accept "/elsewhere/Zoo". This one shows
            // that the entry now points into the Scrapbooks folder.
            EXPECT_EQ(controller.library().albumPathAtIndex(i), album(c.albums.at(i)));
            EXPECT_TRUE(isPathInside(controller.library().albumPathAtIndex(i), scrapbooks()));
        }
        // Whatever was repaired is on disk now.
        if (lastComponents(stored) != c.albums || c.storedNames.size() != c.names.size()) {
            // Reached when a row or a name was added or dropped. A case that merely corrects the
            // index, such as 7 to 0, has equal lists and skips this block, so the file is not
            // checked there.
            const QVariantMap written = readPlist(ASAlbumLibraryController::libraryFilePath());
            EXPECT_EQ(lastComponents(written.value(QStringLiteral("AlbumPaths")).toStringList()), c.albums);
            EXPECT_EQ(written.value(QStringLiteral("AlbumNames")).toStringList(), c.names);
            EXPECT_EQ(written.value(QStringLiteral("SelectedAlbumIndex")).toLongLong(), c.selectedRow);
        }
        // The plus button action is what a load without albums triggers. Each case ends with at
        // least one album, so nothing may be recorded.
        EXPECT_TRUE(controller.plusButtonCodes.isEmpty());
    }
}

// In alphabetical order "Cards" would stand between "Beach" and "Zoo", so finding it last shows
// that it is placed by name. The two packages are left out of the list although they are folders
// on disk too.
TEST_F(AlbumLibraryTest, WithoutALibraryFileTheFoldersAreListedAndCardsGoesLast)
{
    for (const char *folder : {"Beach", "Cards", "Zoo"})
        makeAlbum(QString::fromLatin1(folder));
    makePage(scrapbooks(), QStringLiteral("Stray.albumora"));  // a package is not an album
    QDir().mkpath(scrapbooks() + QStringLiteral("/Moved.albumoraa"));

    RecordingWindowController controller;
    controller.library().loadLibrary();

    const QStringList expected{"Beach", "Zoo", "Cards"};
    EXPECT_EQ(lastComponents(controller.library().albumPathsArray()), expected);
    // With no stored names to go by, the display names are the folder names.
    EXPECT_EQ(controller.library().albumNamesArray(), expected);
    EXPECT_EQ(controller.library().loadedAlbumIndex(), 0);
    const QVariantMap written = readPlist(ASAlbumLibraryController::libraryFilePath());
    EXPECT_EQ(lastComponents(written.value(QStringLiteral("AlbumPaths")).toStringList()), expected);
}

TEST_F(AlbumLibraryTest, ACorruptLibraryFileIsReportedAndRebuiltFromTheFolders)
{
    // The second entry is well-formed XML with the wrong top level, so parsing without an error is
    // not enough to accept a file. The third starts like a binary property list and ends after
    // three more bytes: 8 + 3 = 11, the length passed.
    const QList<QPair<const char *, QByteArray>> corruptions{
        {"a cut-off property list", QByteArrayLiteral("<?xml version=\"1.0\"?><plist><dict><key>Album")},
        {"an array, not a dictionary", PropertyList::writeXml(QVariantList{QStringLiteral("A")})},
        {"a binary property list", QByteArray("bplist00\x01\x02\x03", 11)},
    };
    for (const auto &[name, bytes] : corruptions) {
        SCOPED_TRACE(name);
        QDir(scrapbooks()).removeRecursively();
        makeAlbum(QStringLiteral("Trip"));
        writeFile(ASAlbumLibraryController::libraryFilePath(), bytes);

        RecordingWindowController controller;
        controller.library().loadLibrary();

        EXPECT_EQ(lastComponents(controller.library().albumPathsArray()), QStringList{"Trip"});
        // ASSERT, because first() in the next check must not be called on an empty list.
        ASSERT_FALSE(controller.library().libraryProblems().isEmpty());
        EXPECT_TRUE(controller.library().libraryProblems().first().contains(QStringLiteral("Library.xml")));
        // The unreadable file has been replaced, so the next start finds a library that can be
        // read.
        EXPECT_EQ(readPlist(ASAlbumLibraryController::libraryFilePath()).value(QStringLiteral("AlbumNames")).toStringList(),
                  QStringList{"Trip"});
    }
}

TEST_F(AlbumLibraryTest, AnEmptyLibraryOpensTheChooserAndSaysNothingIsSelected)
{
    RecordingWindowController controller;
    // A size unlike the default is set first. Without it, 864 by 864 after the load could simply
    // be a value nobody had touched.
    controller.library().setAlbumPageSize(QSizeF(100, 100));
    controller.library().loadLibrary();

    EXPECT_TRUE(QFileInfo(scrapbooks()).isDir());
    // Comparing the whole list checks the code and also that the chooser is asked for once, not
    // twice.
    EXPECT_EQ(controller.plusButtonCodes, QList<int>{1});
    EXPECT_EQ(controller.library().albumPageSize(), QSizeF(864, 864));
    EXPECT_EQ(controller.library().pageViewMessage(), QStringLiteral("Nothing Selected"));
    EXPECT_EQ(controller.library().loadedAlbumIndex(), -1);
    const QVariantMap written = readPlist(ASAlbumLibraryController::libraryFilePath());
    // A missing key would read as an empty list as well, so its presence is checked separately.
    EXPECT_TRUE(written.contains(QStringLiteral("AlbumPaths")));
    EXPECT_TRUE(written.value(QStringLiteral("AlbumPaths")).toList().isEmpty());
    // In memory no album is -1, but the index read back from the file is 0.
    EXPECT_EQ(written.value(QStringLiteral("SelectedAlbumIndex")).toLongLong(), 0);
}

TEST_F(AlbumLibraryTest, AfterLoadingThePendingFileOpensAndARecoveredAlbumIsSelected)
{
    makeAlbum(QStringLiteral("A"));
    makeAlbum(QStringLiteral("B"));
    writeLibrary({album("A"), album("B")}, {"a", "b"}, 0);
    // No such file is created. openFiles() is overridden to record the path, so the test sees the
    // hand-over and not an import.
    const QString pending = homePath() + QStringLiteral("/Downloads/Gift.albumora");
    appContext().ASPendingOpenFilePath = pending;

    RecordingWindowController controller;
    // The library file selects row 0, so ending on row 1 can come from the recovered album alone.
    controller.recoveredAlbumIndex = 1;
    controller.library().loadLibrary();

    EXPECT_EQ(controller.library().loadedAlbumIndex(), 1);
    EXPECT_EQ(controller.openedFiles, QStringList{pending});
    // The path is taken out of the context when it is handed over; left there, a later load would
    // open the file again.
    EXPECT_TRUE(appContext().ASPendingOpenFilePath.isEmpty());
    // The alert waits until the load has finished.
    EXPECT_EQ(controller.recoveredAlerts, 0);
    // The alert is delivered through the event loop, which has not run since the load, so it needs
    // these few milliseconds to arrive.
    runEventLoopFor(20);
    EXPECT_EQ(controller.recoveredAlerts, 1);
}

TEST_F(AlbumLibraryTest, LoadingAnAlbumClearsCopiesKilledSavesLeftBesideWholePages)
{
    const QString albumPath = makeAlbum(QStringLiteral("Trip"));
    // "Day 1" is whole, so both copies beside it are leftovers. "Day 2" exists merely as its
    // ".old-" copy, and deleting that one would lose the page.
    const QString whole = makePage(albumPath, QStringLiteral("Day 1.albumora"));
    // Copies beside a whole page go; a page whose save took it away comes back from its copy.
    makePage(albumPath, QStringLiteral("Day 1.albumora.saving-0badf00d"));
    makePage(albumPath, QStringLiteral("Day 1.albumora.old-00c0ffee"));
    makePage(albumPath, QStringLiteral("Day 2.albumora.old-00c0ffee"));
    writeLibrary({albumPath}, {"Trip"}, 0);
    // The dictionary lists "Day 2.albumora", which is not on disk at this point. Its entry
    // survives only if the copy is put back before the list is checked against the folder.
    writeFile(albumPath + QStringLiteral("/Trip.albumoraad"),
                          PropertyList::writeXml(QVariantMap{
                              {QStringLiteral("PagePaths"), QStringList{whole, albumPath + QStringLiteral("/Day 2.albumora")}},
                              {QStringLiteral("PageNames"), QStringList{QStringLiteral("Day 1"), QStringLiteral("Day 2")}}}));
    RecordingWindowController controller;
    controller.library().loadLibrary();
    // Hidden entries are included, so a leftover with a leading dot would be found as well.
    const QStringList left = QDir(albumPath).entryList({QStringLiteral("*.saving-*"), QStringLiteral("*.old-*")},
                                                       QDir::AllEntries | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    EXPECT_TRUE(QFileInfo(albumPath + QStringLiteral("/Day 2.albumora/Contents.zemrad")).isFile());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(controller.library().pageNamesArray(), (QStringList{"Day 1", "Day 2"}));
}

TEST_F(AlbumLibraryTest, APendingFileNothingCanOpenYetStaysPending)
{
    makeAlbum(QStringLiteral("A"));
    writeLibrary({album("A")}, {"a"}, 0);
    const QString pending = homePath() + QStringLiteral("/Downloads/Gift.albumora");
    appContext().ASPendingOpenFilePath = pending;
    // The plain controller and not the recording one, because here the real openFiles() has to
    // decide what becomes of the path.
    ASWindowController controller;
    // One column: the list holds no leading cell, so a page added would be all it holds.
    controller.library().setNumberOfPageTableColumns(1);
    controller.library().loadLibrary();
    // The loaded library opens it now; a file that is not there adds nothing and is not parked again.
    EXPECT_TRUE(appContext().ASPendingOpenFilePath.isEmpty());
    EXPECT_TRUE(controller.library().pagePathsArray().isEmpty());
    EXPECT_EQ(controller.library().albumNamesArray(), QStringList{"a"});
    // Before any album is known, a file handed over waits for the library.
    ASWindowController early;
    // loadLibrary() was not called on this controller, so the path goes back into the context
    // field that the load above had emptied.
    early.openFiles({pending});
    EXPECT_EQ(appContext().ASPendingOpenFilePath, pending);
}

TEST_F(AlbumLibraryTest, TheOldLibraryIsMovedAndConverted)
{
    // The old library lies under the support folder. The test writes nothing to the Scrapbooks
    // folder, so whatever is found there after the load has been moved.
    const QString oldLibrary = appContext().ASApplicationSupportPath + QStringLiteral("/Library");
    const QString oldAlbum = oldLibrary + QStringLiteral("/Trip.album");
    QDir().mkpath(oldAlbum);
    makePage(oldAlbum, QStringLiteral("Day 1.albumora"));
    // The stored 500 by 300 differs from the page's own 600 by 400 and from the default 864 by
    // 864, which shows that the size was carried over from the old dictionary.
    writePlist(oldAlbum + QStringLiteral("/Album.xml"),
               albumDict({oldAlbum + QStringLiteral("/Day 1.albumora")}, {"Day one"}, {}, 0, 500, 300));
    writePlist(oldLibrary + QStringLiteral("/Library.xml"),
               {{QStringLiteral("AlbumPaths"), QStringList{oldAlbum}},
                {QStringLiteral("AlbumNames"), QStringList{"My trip"}},
                {QStringLiteral("SelectedAlbumIndex"), qint64(0)}});

    RecordingWindowController controller;
    controller.library().loadLibrary();

    EXPECT_FALSE(QFileInfo::exists(oldLibrary));
    // The folder "Trip.album" has lost its extension in the move, while the display name "My trip"
    // is kept from the old library file.
    EXPECT_EQ(controller.library().albumPathsArray(), QStringList{album("Trip")});
    EXPECT_EQ(controller.library().albumNamesArray(), QStringList{"My trip"});
    // The converted dictionary is named after the new folder and replaces "Album.xml". The page
    // paths in it have to be rewritten too, since they named the folder that is gone.
    const QString dict = album("Trip") + QStringLiteral("/Trip.albumoraad");
    ASSERT_TRUE(QFileInfo::exists(dict));
    EXPECT_FALSE(QFileInfo::exists(album("Trip") + QStringLiteral("/Album.xml")));
    EXPECT_EQ(readPlist(dict).value(QStringLiteral("PagePaths")).toStringList(),
              QStringList{album("Trip") + QStringLiteral("/Day 1.albumora")});
    EXPECT_EQ(controller.library().pageNamesArray(), QStringList{"Day one"});
    EXPECT_EQ(controller.library().albumPageSize(), QSizeF(500, 300));
    EXPECT_EQ(lastComponents(
                  readPlist(ASAlbumLibraryController::libraryFilePath()).value(QStringLiteral("AlbumPaths")).toStringList()),
              QStringList{"Trip"});
}

// ---- Loading an album ----

struct AlbumCase {
    const char *name;
    // Fills the album folder and answers its dictionary "Trip.albumoraad" (empty: none is written).
    std::function<QVariantMap(const QString &albumPath)> setUp;
    // These lists leave the spacers out, so the loaded lists go through withoutSpacers() before
    // they are compared.
    QStringList pageNames;  // expected
    QStringList pageFiles;  // expected last components of the page paths
    QList<bool> spreads;    // expected
    // Counted among the pages alone, unlike the index the library holds, which counts cells.
    int selectedPage;       // expected, -1 for none
    QSizeF pageSize;        // expected
    QString message;        // expected canvas message, empty when a page shows
    // False means that the file is not looked at, not that the load left it unchanged.
    bool rewritten;         // the dictionary on disk now holds the repaired lists
};

// For each case the album folder is filled, the library written and the album loaded through
// loadLibrary(). The four lists of checks follow the data: the page lists in memory, the
// dictionary on disk if it was repaired, and finally the page that opens once the event loop runs.
TEST_F(AlbumLibraryTest, LoadingAnAlbumRepairsItsPageList)
{
    const QList<AlbumCase> cases{
        {"a dictionary as written loads as it stands",
         [](const QString &a) {
             makePage(a, "One.albumora");
             makePage(a, "Two.albumora", true);
             return albumDict({a + "/One.albumora", a + "/Two.albumora"}, {"one", "two"}, {false, true}, 1);
         },
         {"one", "two"}, {"One.albumora", "Two.albumora"}, {false, true}, 1, QSizeF(600, 400), {}, false},
        {"three paths and one name: the others are recovered",
         [](const QString &a) {
             for (const char *page : {"A.albumora", "B.albumora", "C.albumora"})
                 makePage(a, page);
             // Listed pages without a stored name become "(Recovered)". An unlisted page found in
             // the folder is named after its file instead, as "New" is in a later case.
             return albumDict({a + "/A.albumora", a + "/B.albumora", a + "/C.albumora"}, {"first"}, {}, 0);
         },
         {"first", "(Recovered)", "(Recovered)"}, {"A.albumora", "B.albumora", "C.albumora"},
         {false, false, false}, 0, QSizeF(600, 400), {}, false},
        {"a page width of 0 gives the default page size",
         [](const QString &a) {
             makePage(a, "A.albumora");
             // The width is 0 and the height a usable 400. One bad side discards both, so the
             // result is 864 by 864 and not 864 by 400.
             return albumDict({a + "/A.albumora"}, {"a"}, {false}, 0, 0, 400);
         },
         {"a"}, {"A.albumora"}, {false}, 0, QSizeF(864, 864), {}, false},
        {"a page size that cannot be paper gives the default page size",
         [](const QString &a) {
             makePage(a, "A.albumora");
             return albumDict({a + "/A.albumora"}, {"a"}, {false}, 0, -5, 1e30);
         },
         {"a"}, {"A.albumora"}, {false}, 0, QSizeF(864, 864), {}, false},
        {"stored dummy cells are dropped, even beside a page named like one",
         [](const QString &a) {
             makePage(a, "in.albumora");
             makePage(a, "B.albumora");
             // Index 2 is "B" in the stored list. Dropping the leading "in" moves it to page 1;
             // the "dum" behind it has no effect on the selection.
             return albumDict({"in", a + "/in.albumora", a + "/B.albumora", "dum"}, {"in", "page in", "b", "dum"},
                              {false, false, false, false}, 2);
         },
         {"page in", "b"}, {"in.albumora", "B.albumora"}, {false, false}, 1, QSizeF(600, 400), {}, true},
        {"a page folder that lost its extension gets it back and comes last",
         [](const QString &a) {
             makePage(a, "A.albumora");
             // Listed nowhere and without the extension. Its natural name belongs to another page,
             // so it is renamed "Stripped 2" and put after the listed ones.
             makePage(a, "Stripped");
             makePage(a, "Stripped.albumora");  // that name is taken: the repair must not merge them
             return albumDict({a + "/A.albumora", a + "/Stripped.albumora"}, {"a", "s"}, {false, false}, 0);
         },
         {"a", "s", "Stripped 2"}, {"A.albumora", "Stripped.albumora", "Stripped 2.albumora"},
         {false, false, false}, 0, QSizeF(600, 400), {}, true},
        {"missing, empty and broken packages drop out; the selected page moves back",
         [](const QString &a) {
             makePage(a, "A.albumora");
             QDir().mkpath(a + "/Empty.albumora");
             // makePage() writes usable contents first and answers the path; the outer call then
             // cuts the file down to nothing.
             writeFile(makePage(a, "Broken.albumora") + "/Contents.zemrad", {});
             makePage(a, "D.albumora");
             // The stored selection, index 1, is the missing page, so the page before it, "a", is
             // selected. Its spread flag is dropped with it, which is why no true remains in the
             // expected flags.
             return albumDict({a + "/A.albumora", a + "/Gone.albumora", a + "/Empty.albumora", a + "/Broken.albumora",
                               a + "/D.albumora"},
                              {"a", "gone", "empty", "broken", "d"}, {false, true, false, false, false}, 1);
         },
         {"a", "d"}, {"A.albumora", "D.albumora"}, {false, false}, 0, QSizeF(600, 400), {}, true},
        {"dropping a page before the selected one keeps that page selected",
         [](const QString &a) {
             makePage(a, "A.albumora");
             makePage(a, "C.albumora");
             // Index 2 becomes 1, because one entry ahead of the selected page goes away.
             return albumDict({a + "/A.albumora", a + "/Gone.albumora", a + "/C.albumora"}, {"a", "gone", "c"},
                              {false, false, false}, 2);
         },
         {"a", "c"}, {"A.albumora", "C.albumora"}, {false, false}, 1, QSizeF(600, 400), {}, true},
        {"paths written elsewhere resolve inside the album, the extension added when missing",
         [](const QString &a) {
             makePage(a, "A.albumora");
             makePage(a, "B.albumora");
             // This package really exists, but next to the album and not in it. Resolving by last
             // component inside the album finds nothing there, so the entry is dropped.
             makePage(a + "/..", "Outside.albumora");
             return albumDict({"/old/library/Trip.album/A.albumora", "B", a + "/../Outside.albumora", "/", ".."},
                              {"a", "b", "outside", "root", "up"}, {}, 1);
         },
         {"a", "b"}, {"A.albumora", "B.albumora"}, {false, false}, 1, QSizeF(600, 400), {}, true},
        {"entries without the extension whose names hold dots of their own find their pages",
         [](const QString &a) {
             makePage(a, "Mr. Smith.albumora");
             makePage(a, "Vol. 2.5.albumora");
             makePage(a, "C.albumora");
             // The extension has to be appended, not swapped for whatever follows the last dot:
             // "Vol. 2.5" would otherwise be looked up as "Vol. 2.albumora" and the page would be
             // dropped.
             return albumDict({"Mr. Smith", "/old/Trip.album/Vol. 2.5", a + "/C.albumora"}, {"smith", "vol", "c"}, {}, 2);
         },
         {"smith", "vol", "c"}, {"Mr. Smith.albumora", "Vol. 2.5.albumora", "C.albumora"}, {false, false, false}, 2,
         QSizeF(600, 400), {}, false},
        {"a page listed twice is shown once",
         [](const QString &a) {
             makePage(a, "A.albumora");
             // The second entry resolves to the same page and was the selected one, so the
             // selection falls back to the row that stays.
             return albumDict({a + "/A.albumora", "/x/A.albumora"}, {"a", "again"}, {false, false}, 1);
         },
         {"a"}, {"A.albumora"}, {false}, 0, QSizeF(600, 400), {}, true},
        {"spread flags are fitted to the pages; an unlisted page comes with its own flag",
         [](const QString &a) {
             makePage(a, "A.albumora", true);
             makePage(a, "B.albumora");
             makePage(a, "New.albumora", true);
             // One flag for two listed pages: A keeps true and B is filled up with false. "New" is
             // not listed and brings true from its own dimension info, giving true, false, true.
             return albumDict({a + "/A.albumora", a + "/B.albumora"}, {"a", "b"}, {true}, 0);
         },
         {"a", "b", "New"}, {"A.albumora", "B.albumora", "New.albumora"}, {true, false, true}, 0, QSizeF(600, 400),
         {}, true},
        {"an album without pages or dictionary is empty, default-sized and gets a dictionary",
         [](const QString &) { return QVariantMap(); }, {}, {}, {}, -1, QSizeF(864, 864), "Empty Album", true},
        {"without a dictionary the pages come from the folder and the first sets the size",
         [](const QString &a) {
             // A spread is two pages wide, so the album's page width is half of it: 1200 / 2 =
             // 600, with the height kept at 500. "Hollow" has no contents file and is not listed.
             makePage(a, "A.albumora", true, 1200, 500);
             makePage(a, "B.albumora");
             QDir().mkpath(a + "/Hollow.albumora");
             return QVariantMap();
         },
         {"A", "B"}, {"A.albumora", "B.albumora"}, {true, false}, 0, QSizeF(600, 500), {}, true},
        {"a corrupt dictionary is rebuilt from the folder",
         [](const QString &a) {
             makePage(a, "A.albumora");
             // The case writes the dictionary file itself and answers an empty map, so the loop
             // below does not overwrite the damaged file.
             writeFile(a + "/Trip.albumoraad", "<?xml version=\"1.0\"?><plist><array><string>");
             return QVariantMap();
         },
         {"A"}, {"A.albumora"}, {false}, 0, QSizeF(600, 400), {}, true},
        {"a dictionary named after another folder is the album's dictionary",
         [](const QString &a) {
             makePage(a, "A.albumora");
             // Neither the file name nor the stored folder matches "Trip". The kept name shows
             // that the dictionary was used, since a list rebuilt from the folder would name the
             // page "A".
             writePlist(a + "/Holiday.albumoraad", albumDict({"/far/Holiday/A.albumora"}, {"kept name"}, {}, 0));
             return QVariantMap();
         },
         {"kept name"}, {"A.albumora"}, {false}, 0, QSizeF(600, 400), {}, false},
        {"an old album dictionary is taken over",
         [](const QString &a) {
             makePage(a, "A.albumora");
             // The size 700 by 500 can come from this dictionary alone, as the page itself is 600
             // by 400.
             writePlist(a + "/Album.xml", albumDict({"A"}, {"from old"}, {false}, 0, 700, 500));
             return QVariantMap();
         },
         {"from old"}, {"A.albumora"}, {false}, 0, QSizeF(700, 500), {}, false},
    };
    for (const AlbumCase &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(scrapbooks()).removeRecursively();
        const QString albumPath = makeAlbum(QStringLiteral("Trip"));
        const QVariantMap dict = c.setUp(albumPath);
        // An empty map means that no dictionary exists or that the case has written its own.
        if (!dict.isEmpty())
            writePlist(albumPath + QStringLiteral("/Trip.albumoraad"), dict);
        writeLibrary({albumPath}, {"Trip"}, 0);

        RecordingWindowController controller;
        controller.library().loadLibrary();

        // The unfiltered list is kept, because both the selected index and the index of the opened
        // page refer to its cells.
        const QStringList paths = controller.library().pagePathsArray();
        EXPECT_EQ(withoutSpacers(paths, controller.library().pageNamesArray()), c.pageNames);
        EXPECT_EQ(lastComponents(withoutSpacers(paths, paths)), c.pageFiles);
        EXPECT_EQ(withoutSpacers(paths, controller.library().pageSpreadsArray()), c.spreads);
        // Derived from the expected flags, so the counter cannot drift from the list it sums up.
        EXPECT_EQ(controller.library().numPageSpreads(), int(c.spreads.count(true)));
        EXPECT_EQ(pageNumber(paths, controller.library().selectedPageIndex()), c.selectedPage);
        EXPECT_EQ(controller.library().albumPageSize(), c.pageSize);
        EXPECT_EQ(controller.library().pageViewMessage(), c.message);
        for (const QString &path : withoutSpacers(paths, paths))
            EXPECT_TRUE(isPathInside(path, albumPath)) << path.toStdString();

        if (c.rewritten) {
            const QVariantMap written = readPlist(albumPath + QStringLiteral("/Trip.albumoraad"));
            const QStringList writtenPaths = written.value(QStringLiteral("PagePaths")).toStringList();
            EXPECT_EQ(lastComponents(withoutSpacers(writtenPaths, writtenPaths)), c.pageFiles);
            EXPECT_EQ(withoutSpacers(writtenPaths, written.value(QStringLiteral("PageNames")).toStringList()), c.pageNames);
            // With no pages the expected page is -1 and the stored index finds no page either.
            // Raising both sides to 0 lets an empty album pass, while real page numbers are
            // compared as they are.
            EXPECT_EQ(qMax(0, pageNumber(writtenPaths, written.value(QStringLiteral("SelectedPageIndex")).toLongLong())),
                      qMax(0, c.selectedPage));
            EXPECT_DOUBLE_EQ(written.value(QStringLiteral("PageWidth")).toDouble(), c.pageSize.width());
            EXPECT_DOUBLE_EQ(written.value(QStringLiteral("PageHeight")).toDouble(), c.pageSize.height());
        }
        // The selected page opens a moment after the load, never inside it.
        EXPECT_TRUE(controller.openedPages.isEmpty());
        if (c.selectedPage >= 0) {
            // The page is opened by a delayed call, so the loop has to run before anything is
            // recorded. An album without pages skips this wait.
            runEventLoopFor(200);
            // One entry exactly: none would make first() invalid, and two would mean that the page
            // was opened twice.
            ASSERT_EQ(controller.openedPages.size(), 1);
            EXPECT_EQ(pageNumber(paths, controller.openedPages.first()), c.selectedPage);
        }
    }
}

TEST_F(AlbumLibraryTest, ForcingTheFirstPageOverridesTheStoredSelection)
{
    const QString albumPath = makeAlbum(QStringLiteral("Trip"));
    makePage(albumPath, QStringLiteral("A.albumora"));
    makePage(albumPath, QStringLiteral("B.albumora"));
    writePlist(albumPath + QStringLiteral("/Trip.albumoraad"),
               albumDict({albumPath + "/A.albumora", albumPath + "/B.albumora"}, {"a", "b"}, {}, 1));
    writeLibrary({albumPath}, {"Trip"}, 0);

    RecordingWindowController controller;
    // Set before the load, which is when the stored selection, index 1, would otherwise be
    // applied.
    controller.library().setForceSelectPage1(true);
    controller.library().loadLibrary();
    EXPECT_EQ(controller.library().selectedPageIndex(), 0);
}

// ---- Writing the album dictionary and selecting albums ----

TEST_F(AlbumLibraryTest, TheAlbumDictionaryIsWrittenForTheLoadedAlbumOnly)
{
    const QString a = makeAlbum(QStringLiteral("A"));
    const QString b = makeAlbum(QStringLiteral("B"));
    makePage(a, QStringLiteral("One.albumora"));
    makePage(b, QStringLiteral("Two.albumora"));
    writeLibrary({a, b}, {"a", "b"}, 0);

    RecordingWindowController controller;
    controller.library().loadLibrary();
    ASSERT_EQ(controller.library().loadedAlbumIndex(), 0);
    ASSERT_EQ(controller.library().pageNamesArray(), QStringList{"One"});

    // A pending change goes to the album it belongs to before another album loads.
    controller.library().setAlbumPageSize(QSizeF(320, 240));
    // The flag marks the new size as unsaved. Changing the selection has to write album A first,
    // since after that the lists and the size in memory belong to B.
    controller.library().setNeedsAlbumXMLFileSave(true);
    controller.library().setSelectedAlbumRows({1});
    // The cleared flag and the 320 in A's own file together show that the change was saved and not
    // just forgotten.
    EXPECT_FALSE(controller.library().needsAlbumXMLFileSave());
    EXPECT_EQ(readPlist(a + "/A.albumoraad").value(QStringLiteral("PageWidth")).toDouble(), 320.0);
    EXPECT_EQ(controller.library().loadedAlbumIndex(), 1);
    EXPECT_EQ(controller.library().pageNamesArray(), QStringList{"Two"});

    // With two rows the page lists are empty; writing them would wipe the selected album's pages.
    controller.library().setSelectedAlbumRows({0, 1});
    EXPECT_EQ(controller.library().pageViewMessage(), QStringLiteral("Multiple Selected Albums"));
    EXPECT_TRUE(controller.library().pagePathsArray().isEmpty());
    // Answers false and leaves both files alone; the next two checks find the page names of A and
    // B still in place.
    EXPECT_FALSE(controller.library().saveAlbumXMLFile());
    EXPECT_EQ(readPlist(b + "/B.albumoraad").value(QStringLiteral("PageNames")).toStringList(), QStringList{"Two"});
    EXPECT_EQ(readPlist(a + "/A.albumoraad").value(QStringLiteral("PageNames")).toStringList(), QStringList{"One"});

    controller.library().setSelectedAlbumRows({});
    EXPECT_EQ(controller.library().pageViewMessage(), QStringLiteral("Nothing Selected"));
    // Unlike the album dictionary, the library file can be saved with nothing selected; the index
    // then reads 0.
    EXPECT_TRUE(controller.library().saveLibraryXMLFile());
    EXPECT_EQ(readPlist(ASAlbumLibraryController::libraryFilePath()).value(QStringLiteral("SelectedAlbumIndex")).toLongLong(),
              0);

    // Selects by path and not by row, and loads the album as a click on its row would: B's page is
    // in the list again.
    controller.library().selectAlbumPaths({b});
    EXPECT_EQ(controller.library().selectedAlbumRows(), QList<int>{1});
    EXPECT_EQ(controller.library().pageNamesArray(), QStringList{"Two"});
    EXPECT_TRUE(controller.library().saveLibraryXMLFile());
    EXPECT_EQ(readPlist(ASAlbumLibraryController::libraryFilePath()).value(QStringLiteral("SelectedAlbumIndex")).toLongLong(),
              1);
}

// Starts from an empty library, so the single album and its page must come from
// createDefaultAlbums(). The page is checked on disk first and then through the reloaded table.
TEST_F(AlbumLibraryTest, TheDefaultAlbumHoldsOneBlankPage)
{
    RecordingWindowController controller;
    controller.library().loadLibrary();
    controller.library().createDefaultAlbums();

    ASSERT_EQ(controller.library().albumNamesArray(), QStringList{"New Album"});
    EXPECT_EQ(controller.library().albumPageSize(), QSizeF(864, 864));
    const QString page = album("New Album") + QStringLiteral("/New Page.albumora");
    EXPECT_TRUE(ASAlbumLibraryController::fileAtPathIsValid(page + QStringLiteral("/Contents.zemrad")));
    const std::optional<QVariantMap> info = ASAlbumLibraryController::dimensionInfoForFileAtPath(page);
    // The optional is read through -> below, which needs a value in it.
    ASSERT_TRUE(info.has_value());
    // The label is as large as the page, in one row and one column without margins, so it covers
    // the page completely. The numbers are stored as text and converted before they are compared.
    const QList<QPair<const char *, double>> sizes{{"pageWidth", 864}, {"pageHeight", 864}, {"labelWidth", 864},
                                                   {"labelHeight", 864}, {"numRows", 1},    {"numColumns", 1},
                                                   {"topMargin", 0},     {"leftMargin", 0}};
    for (const auto &[key, value] : sizes)
        EXPECT_EQ(info->value(QLatin1String(key)).toString().toDouble(), value) << key;
    EXPECT_EQ(info->value(QStringLiteral("isPageSpread")).toString(), QStringLiteral("NO"));

    controller.library().reloadAlbumTableAndSelectIndex(0);
    EXPECT_EQ(controller.library().pageNamesArray(), QStringList{"New Page"});
    EXPECT_EQ(controller.library().pageSpreadsArray(), QList<bool>{false});
}

TEST_F(AlbumLibraryTest, DimensionInfoIsReadOnlyFromAUsableContentsFile)
{
    const QString albumPath = makeAlbum(QStringLiteral("Trip"));
    const auto info =
        ASAlbumLibraryController::dimensionInfoForFileAtPath(makePage(albumPath, QStringLiteral("Good.albumora"), true));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->value(QStringLiteral("isPageSpread")).toString(), QStringLiteral("YES"));

    // Each function builds its package and answers the path. It runs inside the loop, so a package
    // is made right before it is read and under its case's name in the trace.
    const QList<QPair<const char *, std::function<QString()>>> unusable{
        {"no contents file",
         [&] {
             QDir().mkpath(albumPath + "/None.albumora");
             return albumPath + "/None.albumora";
         }},
        {"an empty contents file",
         [&] {
             const QString p = makePage(albumPath, "Empty.albumora");
             writeFile(p + "/Contents.zemrad", {});
             return p;
         }},
        {"contents that are a folder",
         [&] {
             // Making the path with "x" at the end turns "Contents.zemrad" itself into a folder:
             // the name exists but there is no file to read.
             QDir().mkpath(albumPath + "/Dir.albumora/Contents.zemrad/x");
             return albumPath + "/Dir.albumora";
         }},
        {"contents without dimension info",
         [&] {
             const QString p = makePage(albumPath, "NoInfo.albumora");
             writeFile(p + "/Contents.zemrad", "{ DocumentVersion = 5301; }");
             return p;
         }},
        {"dimension info that is not a dictionary",
         [&] {
             const QString p = makePage(albumPath, "Flat.albumora");
             // The file parses, but "big" is a string. The value's type has to be checked, not
             // just that the key is there.
             writeFile(p + "/Contents.zemrad", "{ DimensionInfo = big; }");
             return p;
         }},
    };
    for (const auto &[name, make] : unusable) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ASAlbumLibraryController::dimensionInfoForFileAtPath(make()).has_value());
    }
}

TEST_F(AlbumLibraryTest, SpreadFlagsAreFittedToThePageCount)
{
    struct SpreadCase {
        QList<bool> spreads;
        qsizetype count;
        QList<bool> expected;
    };
    // A list that is too long is cut at the end, and one that is too short is filled with false. A
    // count of -2 is treated like 0 and gives an empty list.
    const QList<SpreadCase> cases{
        {{true, false, true}, 1, {true}},
        {{true}, 3, {true, false, false}},
        {QList<bool>(), 0, QList<bool>()},
        {{true}, -2, QList<bool>()},
    };
    for (const SpreadCase &c : cases) {
        // The function changes the list in place, so it gets a copy of the constant case.
        QList<bool> list = c.spreads;
        ASAlbumLibraryController::errorCheckSpreadsArray(list, c.count);
        EXPECT_EQ(list, c.expected) << "count " << c.count;
    }
}


// Album and library files written old-style by another version may name albums and pages with
// control characters, which XML cannot carry. Such a file still saves (old-style again, which every
// reader of these files takes), and the names come back exactly as they were.
TEST_F(AlbumLibraryTest, NamesXmlCannotCarryStillSaveAndComeBackExactly)
{
    const QString folder = makeAlbum(QStringLiteral("Trip"));
    // The control characters stand in the middle and at the end of the name, so trimming or
    // dropping them would make the comparison fail.
    const QString pageName = QStringLiteral("Day\x01 one\x1f");
    const QString albumName = QStringLiteral("Trip\x07");
    const QString page = makePage(folder, QStringLiteral("Day 1.albumora"));
    // Both files are stored old-style because the XML form has no way to hold these names.
    writeFile(folder + QStringLiteral("/Trip.albumoraad"),
              PropertyList::writeOldStyle(albumDict({page}, {pageName}, {false}, 0)));
    writeFile(ASAlbumLibraryController::libraryFilePath(),
              PropertyList::writeOldStyle(QVariantMap{{QStringLiteral("AlbumPaths"), QStringList{folder}},
                                                      {QStringLiteral("AlbumNames"), QStringList{albumName}},
                                                      {QStringLiteral("SelectedAlbumIndex"), qint64(0)}}));
    {
        // The inner block ends this controller before the second one loads, so the second can know
        // the names from the files alone.
        RecordingWindowController controller;
        controller.library().loadLibrary();
        ASSERT_EQ(controller.library().pageNamesArray(), QStringList{pageName});
        EXPECT_TRUE(controller.library().saveAlbumXMLFile());
        EXPECT_TRUE(controller.library().saveLibraryXMLFile());
        // A page added later is saved with the rest.
        makePage(folder, QStringLiteral("Day 2.albumora"));
        // Clearing the selection and choosing row 0 again loads the album afresh, and that is when
        // the new page in the folder is noticed.
        controller.library().setSelectedAlbumRows({});
        controller.library().setSelectedAlbumRows({0});
        EXPECT_EQ(controller.library().pageNamesArray(), (QStringList{pageName, "Day 2"}));
        // A failed save inside the reload would be reported here, where no return value shows it.
        EXPECT_TRUE(controller.library().libraryProblems().filter(QStringLiteral("could not be written")).isEmpty())
            << controller.library().libraryProblems().join("; ").toStdString();
    }
    EXPECT_EQ(readPlist(folder + QStringLiteral("/Trip.albumoraad")).value(QStringLiteral("PageNames")).toStringList(),
              (QStringList{pageName, "Day 2"}));
    // A complete round trip: names read, saved and read again by a new controller equal the first
    // ones, control characters included.
    RecordingWindowController again;
    again.library().loadLibrary();
    EXPECT_EQ(again.library().albumNamesArray(), QStringList{albumName});
    EXPECT_EQ(again.library().pageNamesArray(), (QStringList{pageName, "Day 2"}));
}

}  // namespace
