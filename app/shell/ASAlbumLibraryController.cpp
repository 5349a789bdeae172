// The album library on disk: "Library.xml" in the Scrapbooks folder, one
// dictionary per album folder, and the loaders that repair both against what is really on disk.
#include "ASAlbumLibraryController.h"

#include "ASAlbumLibraryHost.h"
#include "ASAlbumTableView.h"
#include "ASMainWindow.h"
#include "ASGetInfoController.h"
#include "ASHelpWindowController.h"
#include "ASTemplateChooser.h"

#include "ASDocument.h"
#include "ASApplicationContext.h"
#include "IoError.h"
#include "LocalizedString.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "RunLoop.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

using PagePackageFormat::storedFlag;
using PagePackageFormat::storedPageSide;
using PagePackageFormat::storedStrings;

const QString &kPageExtension = PagePackageFormat::PageExtension;
const QString &kAlbumDictExtension = PagePackageFormat::AlbumDictionaryExtension;
const QString &kContentsFileName = PagePackageFormat::ContentsFile;
const QString &kOldAlbumDictName = PagePackageFormat::OldAlbumDictionaryFile;
const QString kStringsTable = QStringLiteral("Albumora Strings");
const QString kInEntry = QStringLiteral("in");
const QString kDummyEntry = QStringLiteral("dum");

// Compares the whole entry, so only a bare entry counts as a dummy cell; a full path whose last
// component is the same word does not.
bool isDummyEntry(const QString &entry)
{
    return entry == kInEntry || entry == kDummyEntry;
}

// A last component that names something inside its folder.
bool isUsableComponent(const QString &component)
{
    // Stored names are joined to a folder of the library, so one that could lead elsewhere is
    // refused: ".." would name the parent, a slash another level, and a zero character would cut
    // the name short in a system call.
    return !component.isEmpty() && component != QLatin1String(".") && component != QLatin1String("..")
           && !component.contains(QLatin1Char('/')) && !component.contains(QChar(0));
}

// Hidden and system entries are included, so each caller has to filter out what it does not want.
QFileInfoList folderEntries(const QString &folder)
{
    // Sorted by name, so that rebuilds do not depend on the file system's order.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

// An album folder: a real folder, not hidden and not a package (pages, templates and album packages
// carry the program's extensions). Any other dot belongs to the user's name ("Trip 2.5", "Mr. Smith"):
// the name cleaner keeps dots, so the library must too. The library check and the folders it adds
// use this one test, or an album would come and go on every other load.
bool isAlbumFolder(const QFileInfo &info)
{
    const QString name = info.fileName();
    // isDir() is also true for a link to a folder, so links need a test of their own.
    return info.isDir() && !info.isSymLink() && !name.startsWith(QLatin1Char('.'))
           && !ASAlbumLibraryController::isPackageName(name);
}

bool isNonEmptyFolder(const QString &path)
{
    const QFileInfo info(path);
    // Hidden and system entries count as contents, so a folder holding just a dot file is not
    // empty.
    return info.isDir() && !QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QVariantList variantList(const QStringList &strings)
{
    QVariantList list;
    list.reserve(strings.size());
    for (const QString &text : strings)
        list.append(text);
    return list;
}

}  // namespace

ASAlbumLibraryController::ASAlbumLibraryController(ASAlbumLibraryHost &host, QObject *parent) : QObject(parent), m_host(host) {}

ASAlbumLibraryController::~ASAlbumLibraryController() = default;

// The window and the document are asked of the host on each call and not kept here, so a change on
// the host's side is seen at once. The answer may be null: setSelectedAlbumRows works without a
// main window.
ASMainWindow *ASAlbumLibraryController::mainWindow() const
{
    return m_host.mainWindow();
}

QWidget *ASAlbumLibraryController::window() const
{
    return m_host.window();
}

ASDocument *ASAlbumLibraryController::document() const
{
    return m_host.document();
}

void ASAlbumLibraryController::deselectAll()
{
    m_host.deselectAll();
}

QString ASAlbumLibraryController::selectedAlbumPath() const
{
    return albumPathAtIndex(selectedAlbumRow());
}

// value() answers an empty string for a row out of range, so the case of no selected album needs
// no test.
QString ASAlbumLibraryController::selectedAlbumName() const
{
    return m_albumNamesArray.value(selectedAlbumRow());
}

// The flag marks page lists changed since the last write. saveAlbumXMLFile clears it, so repeated
// calls write once.
void ASAlbumLibraryController::saveAlbumXMLFileIfNeeded()
{
    if (m_saveAlbumXMLFile)
        saveAlbumXMLFile();
}

void ASAlbumLibraryController::setLoadingPage(bool on)
{
    m_host.setLoadingPage(on);
}

void ASAlbumLibraryController::releaseGetInfo()
{
    m_getInfo.reset();
}

QString ASAlbumLibraryController::scrapbooksPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/Veltrane/Albumora/Scrapbooks");
}

QString ASAlbumLibraryController::libraryFilePath()
{
    return stringByAppendingPathComponent(scrapbooksPath(), PagePackageFormat::LibraryFile);
}

// Logs the problem and also keeps it in a list, which the next loadLibrary empties before it
// starts.
void ASAlbumLibraryController::noteLibraryProblem(const QString &problem)
{
    qWarning().noquote() << "Album library:" << problem;
    m_libraryProblems.append(problem);
}

void ASAlbumLibraryController::scheduleLibraryLoad()
{
    RunLoop::perform(this, [this] { loadLibrary(); });
}

// Moves an old library into place if needed, reads the library file, brings its lists into line
// with the folders on disk, and selects an album. The lists must be settled before the selection,
// because selecting a row loads that album from its folder.
void ASAlbumLibraryController::loadLibrary()
{
    m_albumPathsArray.clear();
    m_albumNamesArray.clear();
    m_libraryProblems.clear();

    const QString scrapbooks = scrapbooksPath();
    bool conversionDue = false;
    const QString &support = ASApplicationContext::current().ASApplicationSupportPath;
    // The old library is moved only while there is no Scrapbooks folder, so an existing library is
    // not replaced. Without the test for an empty support path, the old library's path would
    // become relative to the working directory.
    if (!QFileInfo(scrapbooks).isDir() && !support.isEmpty()) {
        const QString oldLibrary = stringByAppendingPathComponent(support, QStringLiteral("Library"));
        const QFileInfo oldInfo(oldLibrary);
        if (oldInfo.isDir() && !oldInfo.isSymLink()) {
            // Only the parent folder is made, because the rename itself has to create the
            // Scrapbooks name.
            QDir().mkpath(stringByDeletingLastPathComponent(scrapbooks));
            conversionDue = QDir().rename(oldLibrary, scrapbooks);
            if (!conversionDue)
                noteLibraryProblem(QStringLiteral("the old library %1 could not be moved to %2").arg(oldLibrary, scrapbooks));
        }
    }

    int selectedIndex = 0;
    bool changed = false;
    IoError problem;
    // A read error and a missing result are handled apart: the error is noted for the user, and
    // without a result the lists are rebuilt from the folders further down.
    const std::optional<PagePackageFormat::Library> library =
        PagePackageFormat::readLibrary(libraryFilePath(), MaxLibraryFileBytes, &problem);
    if (problem.isError())
        noteLibraryProblem(problem.message + QStringLiteral("; the library is rebuilt from the album folders"));

    if (library) {
        m_albumPathsArray = library->albumPaths;
        m_albumNamesArray = library->albumNames;
        if (m_albumPathsArray.size() > MaxListEntries) {
            noteLibraryProblem(QStringLiteral("the library lists %1 albums; only the first %2 are read")
                                   .arg(m_albumPathsArray.size())
                                   .arg(MaxListEntries));
            // Only the paths are cut here; the length check that follows trims the names to match.
            m_albumPathsArray.resize(MaxListEntries);
        }
        // The two lists are read together everywhere: a missing name becomes the folder's name.
        if (m_albumNamesArray.size() != m_albumPathsArray.size()) {
            // With three paths and one name, rows 1 and 2 get names made from their folders. With
            // one path and three names the loop does nothing and the resize drops the last two.
            for (qsizetype i = m_albumNamesArray.size(); i < m_albumPathsArray.size(); ++i)
                m_albumNamesArray.append(albumNameForFolderName(lastPathComponent(m_albumPathsArray.at(i))));
            m_albumNamesArray.resize(m_albumPathsArray.size());
            changed = true;
        }
        selectedIndex = library->selectedAlbumIndex;

        // The converted paths must reach the disk: the old ones name folders with an extension,
        // which the next load would drop, losing the albums' names.
        if (conversionDue) {
            // Renames folders and rewrites the paths, so it has to come before the folder is
            // listed; the listing would otherwise hold the old names and every converted row would
            // fail the test below.
            updateLibraryFolderFromV1();
            changed = true;
        }

        // Done before the listing, so nothing removed here is still in the map when the rows are
        // checked.
        removeLeftoverCopies(scrapbooks);
        QHash<QString, QFileInfo> entries;
        for (const QFileInfo &info : folderEntries(scrapbooks))
            entries.insert(info.fileName(), info);

        // A folder listed twice would be one album in two rows: deleting one would take the other's
        // pages along. The first listing wins.
        QHash<QString, qsizetype> firstListing;
        // Walking backwards lets the earliest row overwrite later ones: for the folders A, B, A
        // the map ends with A at 0, and row 2 fails the comparison below.
        for (qsizetype i = m_albumPathsArray.size() - 1; i >= 0; --i)
            firstListing.insert(lastPathComponent(m_albumPathsArray.at(i)), i);

        // Runs from the end so that a removal does not shift rows still to be visited, which also
        // keeps the row numbers in firstListing valid. With row 2 selected and row 1 removed the
        // selection becomes 1; if row 0 is selected and removed it becomes -1, which the range
        // check further down turns into 0.
        for (qsizetype i = m_albumPathsArray.size() - 1; i >= 0; --i) {
            const QString component = lastPathComponent(m_albumPathsArray.at(i));
            const bool usable = isUsableComponent(component) && entries.contains(component)
                                && isAlbumFolder(entries.value(component)) && firstListing.value(component) == i;
            if (usable)
                continue;
            m_albumPathsArray.removeAt(i);
            m_albumNamesArray.removeAt(i);
            // Keep the same album selected; when the selected one went, the one before it.
            if (i <= selectedIndex)
                --selectedIndex;
            changed = true;
        }

        // Built after the removals, from the rows that are left, so an album folder without a row
        // gets one appended.
        QSet<QString> listed;
        for (const QString &path : std::as_const(m_albumPathsArray))
            listed.insert(lastPathComponent(path));
        // The folder is listed again because the hash has no order; this way new albums are
        // appended sorted by name.
        for (const QFileInfo &info : folderEntries(scrapbooks)) {
            if (!isAlbumFolder(info) || listed.contains(info.fileName()) || m_albumPathsArray.size() >= MaxListEntries)
                continue;
            m_albumPathsArray.append(stringByAppendingPathComponent(scrapbooks, info.fileName()));
            m_albumNamesArray.append(albumNameForFolderName(info.fileName()));
            changed = true;
        }
    } else {
        manuallyLoadLibrary();
        selectedIndex = 0;
        // An empty result is not saved here, as the block below asks for a first album and saves
        // after that.
        if (!m_albumPathsArray.isEmpty())
            saveLibraryXMLFile();
    }

    if (m_albumPathsArray.isEmpty()) {
        m_albumPageSize = QSizeF(DefaultPageSide, DefaultPageSide);
        m_host.processPlusButton(1);
        saveLibraryXMLFile();
    }

    m_loadingLibrarySelection = selectedIndex;
    // An answer of 0 or more is the row to select in place of the stored one, and leads to the
    // alert below. A negative answer means there is nothing recovered.
    const int recoveredIndex = m_host.checkForRecoveredFile();
    if (recoveredIndex >= 0)
        selectedIndex = recoveredIndex;
    // Catches the -1 the removals can leave and a stored index that is too large. With no albums
    // it gives 0, which reloadAlbumTableAndSelectIndex passes over as out of range.
    if (selectedIndex < 0 || selectedIndex >= m_albumPathsArray.size())
        selectedIndex = 0;

    reloadAlbumTableAndSelectIndex(selectedIndex);
    // Saved after the selection is made, because the library file also stores the selected row.
    if (changed)
        saveLibraryXMLFile();
    if (recoveredIndex >= 0)
        RunLoop::perform(this, [this] { m_host.displayRecoveredFileAlert(); });
    if (m_albumPathsArray.isEmpty())
        hidePageView(true, LocalizedString(QStringLiteral("Nothing Selected"), kStringsTable));
    m_libraryLoaded = true;
    // This is a reference into the context, so the path is copied and the original emptied before
    // the call; a later load then does not open the same file again.
    QString &pendingOpen = ASApplicationContext::current().ASPendingOpenFilePath;
    if (!pendingOpen.isEmpty()) {
        const QString pending = pendingOpen;
        pendingOpen.clear();
        m_host.openFiles(QStringList{pending});
    }
}

// Serialises the dictionary once just to learn whether XML can hold it, and discards that result.
// Only a refusal there leads to the old-style form; a failure to write the XML file itself is
// reported to the caller through error.
bool ASAlbumLibraryController::writeLibraryFile(const QString &path, const QVariantMap &dict, QString *error)
{
    PropertyList::Error refused;
    PropertyList::writeXml(dict, &refused);
    if (!refused.isError())
        return PropertyList::writeXmlFile(path, dict, error);
    // Names read from an old-style file may hold characters XML cannot carry (control characters):
    // such a file is written old-style again, which holds every character and which every reader
    // of these files accepts, rather than failing every save or changing the user's names.
    qWarning().noquote() << "Album library:" << path << "is written old-style:" << refused.message;
    return PropertyList::writeOldStyleFile(path, dict, error);
}

bool ASAlbumLibraryController::saveLibraryXMLFile()
{
    QDir().mkpath(scrapbooksPath());
    QVariantMap library;
    library.insert(QStringLiteral("AlbumPaths"), variantList(m_albumPathsArray));
    library.insert(QStringLiteral("AlbumNames"), variantList(m_albumNamesArray));
    // A negative row, for no selection, is stored as 0, so the file holds an index that the next
    // load can use.
    library.insert(QStringLiteral("SelectedAlbumIndex"), qint64(qMax(0, selectedAlbumRow())));
    QString error;
    if (!ASAlbumLibraryController::writeLibraryFile(libraryFilePath(), library, &error)) {
        noteLibraryProblem(QStringLiteral("%1 could not be written: %2").arg(libraryFilePath(), error));
        return false;
    }
    return true;
}

// Rebuilds both lists from the Scrapbooks folder alone, in order of name. Names that existed only
// in the library file are lost here, so each album is called after its folder.
void ASAlbumLibraryController::manuallyLoadLibrary()
{
    const QString scrapbooks = scrapbooksPath();
    QDir().mkpath(scrapbooks);
    removeLeftoverCopies(scrapbooks);
    m_albumPathsArray.clear();
    m_albumNamesArray.clear();
    for (const QFileInfo &info : folderEntries(scrapbooks)) {
        if (!isAlbumFolder(info) || m_albumPathsArray.size() >= MaxListEntries)
            continue;
        m_albumPathsArray.append(stringByAppendingPathComponent(scrapbooks, info.fileName()));
        m_albumNamesArray.append(albumNameForFolderName(info.fileName()));
    }
    // The cards album comes last, after the user's own albums.
    const qsizetype cards = m_albumNamesArray.indexOf(LocalizedString(QStringLiteral("Cards"), kStringsTable));
    if (cards >= 0) {
        // The target is a position before the move, so the list's size means behind the last row:
        // Cards, Trip, Zoo with 0 moved to 3 becomes Trip, Zoo, Cards. Both lists move alike, or
        // names and paths would no longer belong together.
        moveObjectAtIndex(m_albumPathsArray, cards, m_albumPathsArray.size());
        moveObjectAtIndex(m_albumNamesArray, cards, m_albumNamesArray.size());
    }
}

// Takes the extension off each listed album folder, then renames the folder's old dictionary after
// the album and points its page paths at the new folder. It works on the lists already loaded and
// leaves saving the library file to loadLibrary.
void ASAlbumLibraryController::updateLibraryFolderFromV1()
{
    const QString scrapbooks = scrapbooksPath();
    for (qsizetype i = 0; i < m_albumPathsArray.size(); ++i) {
        const QString oldComponent = lastPathComponent(m_albumPathsArray.at(i));
        const QString newComponent = stringByDeletingPathExtension(oldComponent);
        if (!isUsableComponent(oldComponent) || !isUsableComponent(newComponent))
            continue;
        const QString newFolder = stringByAppendingPathComponent(scrapbooks, newComponent);
        m_albumPathsArray[i] = newFolder;
        const QString oldFolder = stringByAppendingPathComponent(scrapbooks, oldComponent);
        // A folder already there under the new name is left as it is; the row then refers to that
        // folder.
        if (oldFolder != newFolder && !QFileInfo::exists(newFolder))
            QDir().rename(oldFolder, newFolder);

        for (const QFileInfo &info : folderEntries(newFolder)) {
            if (pathExtension(info.fileName()) == kPageExtension)
                hideFileExtension(info.filePath());
        }

        const QString oldDict = stringByAppendingPathComponent(newFolder, kOldAlbumDictName);
        if (!QFileInfo(oldDict).isFile())
            continue;
        const QString newDict = stringByAppendingPathComponent(newFolder, newComponent + QLatin1Char('.') + kAlbumDictExtension);
        // QFile::rename does not overwrite, so when a dictionary already has the new name that one
        // stays, and the old file is deleted.
        if (!QFile::rename(oldDict, newDict)) {
            QFile::remove(oldDict);
            continue;
        }
        IoError problem;
        std::optional<QVariantMap> dict = PagePackageFormat::readDictionaryFile(newDict, MaxLibraryFileBytes, &problem);
        if (!dict) {
            if (problem.isError())
                noteLibraryProblem(problem.message);
            continue;
        }
        QVariantList pagePaths;
        // Stored pages name the folder by its old path, so only the last component is kept and
        // joined to the new folder. The dictionary's other entries are written back as they were
        // read.
        for (const QString &stored : storedStrings(dict->value(QStringLiteral("PagePaths"))))
            pagePaths.append(stringByAppendingPathComponent(newFolder, lastPathComponent(stored)));
        dict->insert(QStringLiteral("PagePaths"), pagePaths);
        QString error;
        if (ASAlbumLibraryController::writeLibraryFile(newDict, *dict, &error))
            hideFileExtension(newDict);
        else
            noteLibraryProblem(QStringLiteral("%1 could not be written: %2").arg(newDict, error));
    }
}

// Makes one album with one blank page. The folder gets the cleaned name and the list the name as
// localised; if cleaning leaves nothing, no album is made.
void ASAlbumLibraryController::createDefaultAlbums()
{
    const QString name = LocalizedString(QStringLiteral("New Album"), kStringsTable);
    const QString folderName = cleanFileName(name);
    if (folderName.isEmpty())
        return;
    const QString albumPath = stringByAppendingPathComponent(scrapbooksPath(), folderName);
    QDir().mkpath(albumPath);
    m_albumPathsArray.append(albumPath);
    m_albumNamesArray.append(name);
    // Set before the page is written, because writeBlankPage takes the page's size from this
    // member.
    m_albumPageSize = QSizeF(DefaultPageSide, DefaultPageSide);

    QString pageName = cleanFileName(LocalizedString(QStringLiteral("New Page"), kStringsTable));
    if (pageName.isEmpty())
        pageName = QStringLiteral("New Page");
    const QString pagePath = stringByMakingPathUnique(
        stringByAppendingPathComponent(albumPath, pageName + QLatin1Char('.') + kPageExtension));
    // The extension is hidden only once the page has been written; without a unique path or after
    // a failed write the album stays in the list without a page.
    if (!pagePath.isEmpty() && writeBlankPage(pagePath))
        hideFileExtension(pagePath);
}

bool ASAlbumLibraryController::writeBlankPage(const QString &path)
{
    // A blank page of the album's page size, not the paper a lone new document starts from.
    ASDocument page;
    page.dimensionInfo() = ASDocument::blankPageDimensionInfo(m_albumPageSize, false);
    // The print settings and the dimensions both come from m_albumPageSize, so the paper matches
    // the page.
    page.ourSetPrintInfo(PrintSettings::forPaperSize(m_albumPageSize));
    QString error;
    if (page.writeSafelyToFile(path, ASDocument::documentTypeStringForExtension(kPageExtension), &error))
        return true;
    noteLibraryProblem(QStringLiteral("the page %1 could not be written: %2").arg(path, error));
    return false;
}

bool ASAlbumLibraryController::isPackageName(const QString &name)
{
    static const QStringList packages{PagePackageFormat::PageExtension,          PagePackageFormat::AlbumExtension,
                                      PagePackageFormat::PageTemplateExtension,  PagePackageFormat::AlbumTemplateExtension,
                                      PagePackageFormat::SmartPageTemplateExtension,
                                      PagePackageFormat::SmartAlbumTemplateExtension,
                                      PagePackageFormat::TemplateLibraryExtension, QStringLiteral("tessakit")};
    const QString extension = pathExtension(name);
    // Case is ignored, so a folder ending in ".TESSAKIT" counts as a package too.
    return !extension.isEmpty() && packages.contains(extension, Qt::CaseInsensitive);
}

QString ASAlbumLibraryController::albumNameForFolderName(const QString &folderName)
{
    // Only a package extension is cut off, so "Trip 2.5" keeps its ".5".
    return isPackageName(folderName) ? stringByDeletingPathExtension(folderName) : folderName;
}

// Keeps just the last component of the stored path and joins it to the present Scrapbooks folder,
// so a library still works after the documents folder has moved. An empty answer means a row out
// of range or an unusable name, and callers must test for it.
QString ASAlbumLibraryController::albumPathAtIndex(int index) const
{
    if (index < 0 || index >= m_albumPathsArray.size())
        return {};
    const QString component = lastPathComponent(m_albumPathsArray.at(index));
    if (!isUsableComponent(component))
        return {};
    return stringByAppendingPathComponent(scrapbooksPath(), component);
}

// Prefers the dictionary named after the folder. If the folder was renamed outside the program,
// the first file with the right extension, by name, is taken instead, and later saves go to that
// file as well. With neither, the folder's own name is answered although no such file exists yet,
// which is where a first save goes.
QString ASAlbumLibraryController::albumDictNameForAlbumAtPath(const QString &albumPath)
{
    const QString ownName = lastPathComponent(albumPath) + QLatin1Char('.') + kAlbumDictExtension;
    if (QFileInfo::exists(stringByAppendingPathComponent(albumPath, ownName)))
        return ownName;
    for (const QFileInfo &info : folderEntries(albumPath)) {
        if (info.isFile() && !info.isSymLink() && pathExtension(info.fileName()) == kAlbumDictExtension)
            return info.fileName();
    }
    return ownName;
}

bool ASAlbumLibraryController::saveAlbumXMLFile()
{
    // Cleared before anything can fail, so a save that does not succeed is not tried again until
    // something sets the flag anew.
    m_saveAlbumXMLFile = false;
    // The page lists belong to the loaded album only. With several rows or none selected they are
    // empty, and writing them into a selected row's folder would wipe that album's page list.
    const QString albumPath = albumPathAtIndex(m_loadedAlbumIndex);
    // A missing album folder is not made again, so a late save cannot bring back an album that is
    // gone.
    if (albumPath.isEmpty() || !QFileInfo(albumPath).isDir())
        return false;
    QVariantList spreads;
    for (bool spread : std::as_const(m_pageSpreadsArray))
        spreads.append(spread);
    QVariantMap dict;
    // The lists are written as they stand, with any dummy cells in them. checkListedPages drops
    // those cells on the next load and lowers the stored selected index for each one at or before
    // it.
    dict.insert(QStringLiteral("PagePaths"), variantList(m_pagePathsArray));
    dict.insert(QStringLiteral("PageNames"), variantList(m_pageNamesArray));
    dict.insert(QStringLiteral("PageSpreads"), spreads);
    dict.insert(QStringLiteral("SelectedPageIndex"), qint64(qMax(0, selectedPageIndex())));
    dict.insert(QStringLiteral("PageWidth"), m_albumPageSize.width());
    dict.insert(QStringLiteral("PageHeight"), m_albumPageSize.height());
    const QString dictPath = stringByAppendingPathComponent(albumPath, albumDictNameForAlbumAtPath(albumPath));
    QString error;
    if (!ASAlbumLibraryController::writeLibraryFile(dictPath, dict, &error)) {
        noteLibraryProblem(QStringLiteral("%1 could not be written: %2").arg(dictPath, error));
        return false;
    }
    hideFileExtension(dictPath);
    return true;
}

// Makes the flags match the page count: three flags for five pages gain two false ones, and three
// flags for two pages lose the last. A negative count is taken as 0.
void ASAlbumLibraryController::errorCheckSpreadsArray(QList<bool> &spreads, qsizetype numPages)
{
    numPages = qMax<qsizetype>(0, numPages);
    if (spreads.size() > numPages)
        spreads.resize(numPages);
    while (spreads.size() < numPages)
        spreads.append(false);
}

bool ASAlbumLibraryController::fileAtPathIsValid(const QString &path)
{
    const QFileInfo info(path);
    // A file of zero length is refused, since it can hold no page; what is inside a longer file is
    // not looked at.
    return info.isFile() && info.isReadable() && info.size() != 0;
}

std::optional<QVariantMap> ASAlbumLibraryController::dimensionInfoForFileAtPath(const QString &pagePath)
{
    return PagePackageFormat::dimensionInfoOfPage(pagePath);
}

void ASAlbumLibraryController::repairStrippedPackages(const QString &albumPath)
{
    // A page folder that lost its extension on the way (a copy through a program that does not know
    // packages) gets it back, so that the page list can find it.
    for (const QFileInfo &info : folderEntries(albumPath)) {
        const QString name = info.fileName();
        // A folder with any extension is passed over, so only names that have lost theirs are
        // considered, and the contents file below must then show that the folder is a page.
        if (name.startsWith(QLatin1Char('.')) || !info.isDir() || info.isSymLink() || !pathExtension(name).isEmpty())
            continue;
        if (!fileAtPathIsValid(stringByAppendingPathComponent(info.filePath(), kContentsFileName)))
            continue;
        // The unique name keeps a restored folder from colliding with a page that already has the
        // same name and its extension.
        const QString target = stringByMakingPathUnique(info.filePath() + QLatin1Char('.') + kPageExtension);
        if (!target.isEmpty() && QDir().rename(info.filePath(), target))
            hideFileExtension(target);
    }
}

// Loads one album's page lists, from its dictionary where there is one and otherwise from the
// folder, then repairs them, adds the grid's dummy cells and selects a page. Paths, names and
// spread flags are parallel lists: index i must mean the same page in all three after every step.
void ASAlbumLibraryController::selectAlbumAtIndex(int index)
{
    if (index < 0 || index >= m_albumPathsArray.size())
        return;
    // Changes waiting for the loaded album go to its own folder before its lists are dropped.
    if (m_saveAlbumXMLFile)
        saveAlbumXMLFile();
    endCanvasEditing();

    m_pagePathsArray.clear();
    m_pageNamesArray.clear();
    m_pageSpreadsArray.clear();
    m_pageThumbnailsArray.clear();
    m_numPageSpreads = 0;
    m_selectedCells.clear();
    // saveAlbumXMLFile writes to the folder of this row, so it changes only after the previous
    // album has been saved and its lists emptied.
    m_loadedAlbumIndex = index;

    const QString albumPath = albumPathAtIndex(index);
    if (albumPath.isEmpty()) {
        finishAlbumLoad(0, false);
        return;
    }
    // Comes before the dictionary and the page folders are read, so that they are read in the
    // state it leaves.
    finishInterruptedSizeChange(albumPath);
    IoError problem;
    std::optional<PagePackageFormat::Album> dict = PagePackageFormat::readAlbum(
        stringByAppendingPathComponent(albumPath, albumDictNameForAlbumAtPath(albumPath)), MaxLibraryFileBytes, &problem);
    if (problem.isError())
        noteLibraryProblem(problem.message + QStringLiteral("; the album is rebuilt from its folder"));

    // Both calls work on the folder before the pages are checked, so a page folder that gets its
    // extension back is found under its listed path.
    removeLeftoverCopies(albumPath);
    repairStrippedPackages(albumPath);

    if (!dict) {
        const QString oldDict = stringByAppendingPathComponent(albumPath, kOldAlbumDictName);
        const QString ownDict =
            stringByAppendingPathComponent(albumPath, lastPathComponent(albumPath) + QLatin1Char('.') + kAlbumDictExtension);
        // An unreadable dictionary already at ownDict stops this rename, since QFile::rename does
        // not overwrite; the album is then rebuilt from its folder below.
        if (QFileInfo(oldDict).isFile() && QFile::rename(oldDict, ownDict)) {
            hideFileExtension(ownDict);
            problem = IoError();
            dict = PagePackageFormat::readAlbum(ownDict, MaxLibraryFileBytes, &problem);
            if (problem.isError())
                noteLibraryProblem(problem.message);
        }
    }
    if (!dict) {
        // The rebuilt lists are saved right away, so finishAlbumLoad is told that nothing has
        // changed and does not write them again.
        manuallyLoadAlbumAtIndex(index);
        clearDummyPages();
        loadDummyPages();
        loadPageThumbnails();
        saveAlbumXMLFile();
        finishAlbumLoad(0, false);
        return;
    }

    const QStringList storedPaths = dict->pagePaths.mid(0, MaxListEntries);
    for (const QString &stored : storedPaths) {
        const QString component = lastPathComponent(stored);
        if (isDummyEntry(component) || !isUsableComponent(component)) {
            // Kept bare: the page check drops it with its name and flag.
            m_pagePathsArray.append(component);
            continue;
        }
        // Stored without its extension it gets it back; a dot of the user's ("Mr. Smith") is no extension.
        const QString name = isPackageName(component) ? component : component + QLatin1Char('.') + kPageExtension;
        m_pagePathsArray.append(stringByAppendingPathComponent(albumPath, name));
    }
    // With four paths and two names, the last two pages are called "(Recovered)"; surplus names
    // are cut by the resize.
    m_pageNamesArray = dict->pageNames;
    while (m_pageNamesArray.size() < m_pagePathsArray.size())
        m_pageNamesArray.append(QStringLiteral("(Recovered)"));
    m_pageNamesArray.resize(m_pagePathsArray.size());
    if (dict->hasPageSpreads)
        m_pageSpreadsArray = dict->pageSpreads.mid(0, MaxListEntries);
    // Without stored flags the list is empty here, and this call fills it with false for each
    // page.
    errorCheckSpreadsArray(m_pageSpreadsArray, m_pagePathsArray.size());
    m_numPageSpreads = int(m_pageSpreadsArray.count(true));

    int selectedIndex = dict->selectedPageIndex;
    const double width = dict->pageWidth;
    const double height = dict->pageHeight;
    // Both sides must be positive: one bad side makes the default size replace both.
    m_albumPageSize = (width > 0.0 && height > 0.0) ? QSizeF(width, height) : QSizeF(DefaultPageSide, DefaultPageSide);

    // Two separate statements, because joining the calls with || would skip the second whenever
    // the first answered true. Unlisted pages go on the end, so they do not move the selected
    // index.
    bool changed = checkListedPages(albumPath, selectedIndex);
    if (addUnlistedPages(albumPath))
        changed = true;

    // The grid's own dummy cells go in now, and move the pages after them: the selection follows
    // its page, not its index.
    const QString selectedPath = m_pagePathsArray.value(selectedIndex);
    clearDummyPages();
    loadDummyPages();
    loadPageThumbnails();
    // Tested after the thumbnails are loaded. When it is set, the dummy cells are laid out afresh
    // and the album is marked for saving.
    if (m_reloadPages) {
        clearDummyPages();
        loadDummyPages();
        m_saveAlbumXMLFile = true;
        m_reloadPages = false;
    }
    // If the path is no longer listed, indexOf answers -1, which finishAlbumLoad turns into the
    // first entry. The same happens when the index was already out of range and no path was found
    // for it.
    if (!selectedPath.isEmpty())
        selectedIndex = int(m_pagePathsArray.indexOf(selectedPath));
    finishAlbumLoad(selectedIndex, changed);
}

// Drops entries from the three lists whose page cannot be used, and keeps the spread count and the
// selected index in step. Apart from repairing interrupted saves it leaves the disk alone: a
// dropped entry's folder is not deleted.
bool ASAlbumLibraryController::checkListedPages(const QString &albumPath, int &selectedIndex)
{
    // The grid's own dummy cells are rebuilt after the load, so stored ones go, as does a page
    // listed twice (one package in two cells: deleting one would delete the other).
    QHash<QString, qsizetype> firstListing;
    for (qsizetype i = m_pagePathsArray.size() - 1; i >= 0; --i)
        firstListing.insert(m_pagePathsArray.at(i), i);

    // The copies killed saves left ("<page>.saving-…", "<page>.old-…"), found in one listing of the
    // folder: only the pages that have one need the repair, which lists the folder again.
    static const QRegularExpression leftover(QStringLiteral("^(.+)\\.(saving|old)-[0-9a-f]{1,8}$"));
    QSet<QString> interrupted;
    for (const QString &entry :
         QDir(albumPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = leftover.match(entry);
        if (match.hasMatch())
            interrupted.insert(match.captured(1));
    }

    bool changed = false;
    for (qsizetype i = m_pagePathsArray.size() - 1; i >= 0; --i) {
        const QString path = m_pagePathsArray.at(i);
        // A page a killed save took away comes back from its complete copy; beside a whole page in
        // place, the copies such saves left are removed.
        if (!isDummyEntry(path) && interrupted.contains(lastPathComponent(path)) && isPathInside(path, albumPath)) {
            // A missing page is restored and a whole one has its leftovers cleared, while a page
            // that is there with a bad contents file is not touched. The link test keeps a
            // dangling link, for which exists() is false, from being taken for a missing page.
            const QFileInfo page(path);
            if ((!page.exists() && !page.isSymLink())
                || fileAtPathIsValid(stringByAppendingPathComponent(path, kContentsFileName)))
                ASDocument::recoverInterruptedSave(path);
        }
        // Tested after the recovery, so a page that has just come back is kept. A path outside the
        // album is dropped even when a real page is there.
        const bool keep = !isDummyEntry(path) && firstListing.value(path) == i && isPathInside(path, albumPath)
                          && isNonEmptyFolder(path)
                          && fileAtPathIsValid(stringByAppendingPathComponent(path, kContentsFileName));
        if (keep)
            continue;
        // The flag is read before it is removed, or the count of spreads would no longer match the
        // list.
        if (m_pageSpreadsArray.at(i))
            --m_numPageSpreads;
        m_pagePathsArray.removeAt(i);
        m_pageNamesArray.removeAt(i);
        m_pageSpreadsArray.removeAt(i);
        // Keep the same page selected; when the selected one went, the one before it.
        if (i <= selectedIndex)
            --selectedIndex;
        changed = true;
    }
    return changed;
}

// Appends pages found in the folder but not in the lists, such as ones copied in by hand. Links
// are passed over, and so are pages whose dimensions cannot be read.
bool ASAlbumLibraryController::addUnlistedPages(const QString &albumPath)
{
    QSet<QString> listed;
    for (const QString &path : std::as_const(m_pagePathsArray))
        listed.insert(lastPathComponent(path));
    bool changed = false;
    for (const QFileInfo &info : folderEntries(albumPath)) {
        const QString name = info.fileName();
        if (pathExtension(name) != kPageExtension || listed.contains(name) || info.isSymLink()
            || m_pagePathsArray.size() >= MaxListEntries)
            continue;
        const std::optional<QVariantMap> dimensions = dimensionInfoForFileAtPath(info.filePath());
        if (!dimensions)
            continue;
        const bool spread = storedFlag(dimensions->value(QStringLiteral("isPageSpread")));
        m_pagePathsArray.append(info.filePath());
        m_pageNamesArray.append(stringByDeletingPathExtension(name));
        m_pageSpreadsArray.append(spread);
        if (spread)
            ++m_numPageSpreads;
        changed = true;
    }
    return changed;
}

void ASAlbumLibraryController::finishAlbumLoad(int selectedIndex, bool changed)
{
    // Covers the -1 left by a removed selection, and lets m_forceSelectPage1 override the stored
    // page.
    if (selectedIndex < 0 || selectedIndex >= m_pageNamesArray.size() || m_forceSelectPage1)
        selectedIndex = 0;
    reloadPageTableAndSelectIndex(selectedIndex);
    // Written after the page is selected, because the dictionary also stores the selected page's
    // index.
    if (changed)
        saveAlbumXMLFile();
    updatePageSelectorPopup();
    // An album without pages can still hold a single dummy cell, so that case counts as empty too.
    if (m_pagePathsArray.isEmpty() || (m_pagePathsArray.size() == 1 && isDummyEntry(m_pagePathsArray.first())))
        hidePageView(true, LocalizedString(QStringLiteral("Empty Album"), kStringsTable));
}

void ASAlbumLibraryController::manuallyLoadAlbumAtIndex(int index)
{
    m_pagePathsArray.clear();
    m_pageNamesArray.clear();
    m_pageSpreadsArray.clear();
    m_numPageSpreads = 0;
    // The default stands when the folder has no pages or the first one gives no usable size.
    m_albumPageSize = QSizeF(DefaultPageSide, DefaultPageSide);
    const QString albumPath = albumPathAtIndex(index);
    if (albumPath.isEmpty())
        return;
    bool first = true;
    for (const QFileInfo &info : folderEntries(albumPath)) {
        if (pathExtension(info.fileName()) != kPageExtension || info.isSymLink() || !isNonEmptyFolder(info.filePath())
            || m_pagePathsArray.size() >= MaxListEntries)
            continue;
        // Unlike addUnlistedPages, this lists a page whose dimensions cannot be read, as a single
        // page.
        const std::optional<QVariantMap> dimensions = dimensionInfoForFileAtPath(info.filePath());
        const bool spread = dimensions && storedFlag(dimensions->value(QStringLiteral("isPageSpread")));
        m_pagePathsArray.append(info.filePath());
        m_pageNamesArray.append(stringByDeletingPathExtension(info.fileName()));
        m_pageSpreadsArray.append(spread);
        if (spread)
            ++m_numPageSpreads;
        if (first && dimensions) {
            // The album's size is that of one page, so a spread's width is halved: a first page of
            // 1200 by 600 marked as a spread gives 600 by 600.
            double width = storedPageSide(dimensions->value(QStringLiteral("pageWidth")));
            const double height = storedPageSide(dimensions->value(QStringLiteral("pageHeight")));
            if (spread)
                width /= 2.0;
            if (width > 0.0 && height > 0.0)
                m_albumPageSize = QSizeF(width, height);
        }
        // Cleared after the first listed page whether or not it had dimensions, so later pages do
        // not set the album's size.
        first = false;
    }
}

// Drops rows that are out of range or repeated, and does nothing if the selection stays the same.
// With a main window the table makes the change and reports back through albumTableRowsDidChange;
// without one, or while table changes are ignored, the question is asked here and a refusal leaves
// the old selection.
void ASAlbumLibraryController::setSelectedAlbumRows(const QList<int> &rows)
{
    QList<int> valid;
    for (int row : rows) {
        if (row >= 0 && row < m_albumPathsArray.size() && !valid.contains(row))
            valid.append(row);
    }
    // Sorted so that the comparison with the present selection does not depend on the order in
    // which the rows were given.
    std::sort(valid.begin(), valid.end());
    if (valid == m_selectedAlbumRows)
        return;
    // In the window the album list asks (the same question) and hands the change back, so the list
    // shows the selection the moment it is made.
    if (mainWindow() && !m_ignoreTableSelectionChanges) {
        ASAlbumTableView *table = mainWindow()->albumTable;
        // A table that has not caught up with the list could lack the rows about to be selected.
        if (table->rowCount() != m_albumNamesArray.size())
            table->reloadData();
        table->selectRowIndexes(valid, false);
        return;
    }
    if (!shouldSelectAlbumRows(valid))
        return;
    albumTableRowsDidChange(valid);
}

void ASAlbumLibraryController::albumTableRowsDidChange(const QList<int> &rows)
{
    // The rows are stored even while selection changes are being ignored; only the reaction to
    // them is held back.
    m_selectedAlbumRows = rows;
    albumTableSelectionDidChange();
}

void ASAlbumLibraryController::albumTableSelectionDidChange()
{
    if (m_ignoreTableSelectionChanges)
        return;
    // Just one selected row loads an album. With none or several the page lists are emptied and a
    // message takes the page's place.
    if (m_selectedAlbumRows.size() == 1) {
        selectAlbumAtIndex(m_selectedAlbumRows.first());
    } else {
        removeAllPagesFromTable();
        const QString message = m_selectedAlbumRows.isEmpty() ? QStringLiteral("Nothing Selected")
                                                              : QStringLiteral("Multiple Selected Albums");
        hidePageView(true, LocalizedString(message, kStringsTable));
    }
    m_host.clearSlideshow();
}

// Reloads the table with reactions switched off, then loads the album directly, so the album is
// read again even if its row was already selected. An index out of range leaves the remaining
// selection and loads nothing.
void ASAlbumLibraryController::reloadAlbumTableAndSelectIndex(int index)
{
    m_ignoreTableSelectionChanges = true;
    QList<int> rows;
    // The list may have become shorter, so rows past its end are dropped before the table is
    // reloaded.
    for (int row : std::as_const(m_selectedAlbumRows)) {
        if (row < m_albumPathsArray.size())
            rows.append(row);
    }
    m_selectedAlbumRows = rows;
    reloadAlbumTableView();
    if (index >= 0 && index < m_albumPathsArray.size()) {
        m_selectedAlbumRows = {index};
        // Switched back on before the album is loaded, so selection changes made during the load
        // are acted on. The line at the end does the same for an index out of range.
        m_ignoreTableSelectionChanges = false;
        selectAlbumAtIndex(index);
    }
    m_ignoreTableSelectionChanges = false;
}

void ASAlbumLibraryController::selectAlbumPaths(const QStringList &paths)
{
    QList<int> rows;
    for (qsizetype i = 0; i < m_albumPathsArray.size(); ++i) {
        // Whole stored paths are compared, not just folder names. Paths that match no row are
        // passed over, and if none match the selection becomes empty.
        if (paths.contains(m_albumPathsArray.at(i)))
            rows.append(int(i));
    }
    setSelectedAlbumRows(rows);
    reloadAlbumTableView();
}
