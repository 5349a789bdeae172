// Albums and pages as wholes: renaming, duplicating, deleting to the Trash, copying pages into another
// album, and drag and drop in the album list and the page grid. Every name the user typed passes the
// file-name cleaner before it names a folder or a package, and every move is checked: when one fails,
// the lists keep the old name and path and the user is told, so the lists never name something that is
// not on disk.
#include "ASAlbumLibraryController.h"

#include "ASAlbumLibraryHost.h"
#include "ASAlbumTableView.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "Alert.h"
#include "Archiver.h"
#include "LocalizedString.h"
#include "OpenPanel.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "VLProgressWindow.h"
#include "PropertyList.h"
#include "RunLoop.h"
#include "StringForms.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

const QString kAlbumoraStrings = QStringLiteral("Albumora Strings");
const QString kDialogStrings = QStringLiteral("DialogStrings");
const QString kFormat = QStringLiteral("Albumora Format");
const QString &kPageExtension = PagePackageFormat::PageExtension;
const QString &kAlbumExtension = PagePackageFormat::AlbumExtension;
const QString &kAlbumDictExtension = PagePackageFormat::AlbumDictionaryExtension;
// 64 << 20 is 67,108,864 bytes, the same limit the header sets for the library file. Both
// dictionary readers below pass it on.
constexpr qsizetype kMaxDictionaryBytes = qsizetype(64) << 20;
// More cells or rows than any grid shows: a payload claiming more is not ours.
constexpr qsizetype kMaxPasteboardEntries = 100000;

// The whole last component must match, so a page package called "in.albumora" is not taken for a
// marker, while "in" is one with or without a folder in front of it.
bool isDummyEntry(const QString &entry)
{
    const QString last = lastPathComponent(entry);
    return last == QLatin1String("in") || last == QLatin1String("dum");
}

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), kDialogStrings);
}

QString albumoraString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), kAlbumoraStrings);
}

// The dictionary file of an album folder, read; nothing when there is none or it is damaged.
std::optional<QVariantMap> readAlbumDictionary(const QString &albumPath, QString *dictPath = nullptr)
{
    const QString path = stringByAppendingPathComponent(albumPath, ASAlbumLibraryController::albumDictNameForAlbumAtPath(albumPath));
    // The path is handed out before the file is read, so a caller has it even when the read gives
    // nothing.
    if (dictPath)
        *dictPath = path;
    return PagePackageFormat::readDictionaryFile(path, kMaxDictionaryBytes);
}

bool writeDictionary(const QString &path, const QVariantMap &dict)
{
    // The property-list writer goes through a save file: a failed write leaves the old one.
    return ASAlbumLibraryController::writeLibraryFile(path, dict);
}

// The page size an album folder's dictionary stores (single precision, as stored); nothing when it
// has no readable dictionary.
std::optional<QSizeF> storedAlbumSize(const QString &albumPath)
{
    const QString path = stringByAppendingPathComponent(albumPath, ASAlbumLibraryController::albumDictNameForAlbumAtPath(albumPath));
    const std::optional<PagePackageFormat::Album> album = PagePackageFormat::readAlbum(path, kMaxDictionaryBytes);
    if (!album)
        return std::nullopt;
    return QSizeF(float(album->pageWidth), float(album->pageHeight));
}

// One side may be the stored size, already narrowed to float, and the other the double kept in
// memory. A width of 841.89 differs from its own float value as a double, so both are narrowed
// before they are compared.
bool sameSinglePrecision(const QSizeF &a, const QSizeF &b)
{
    return float(a.width()) == float(b.width()) && float(a.height()) == float(b.height());
}

// A folder's entries without following links: a link inside a package or album that is copied is made
// again only when it leads to something inside the copy, so a copy never reaches outside it.
bool copyFolder(const QString &from, const QString &to, const QString &root)
{
    // The step is reported before the folder is made, so an observer that ends the process here
    // leaves a copy without this folder.
    ASAlbumLibraryController::stepForTesting(QStringLiteral("copy ") + lastPathComponent(from));
    // mkdir fails when the folder is already there, so a copy is not mixed into existing contents.
    if (!QDir().mkdir(to))
        return false;
    // Hidden brings in dot files. System brings in links whose target is missing, and also pipes
    // and devices, which the branches below pass over.
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = stringByAppendingPathComponent(to, entry.fileName());
        // Links are tested first because isDir and isFile look through a link at its target, which
        // would copy what the link leads to.
        if (entry.isSymLink()) {
            // The absolute target is made relative to the link's own folder and then laid over the
            // copy. When /A/p is copied, a link in it to /A/p/y becomes "y" and lands inside the
            // copy; a link to /A/q becomes "../q", which lands beside the copy and is left out.
            const QString link = entry.symLinkTarget();
            const QString relative = QFileInfo(entry.filePath()).dir().relativeFilePath(link);
            const QString inCopy = QDir::cleanPath(stringByAppendingPathComponent(to, relative));
            // The path stays absolute when the target is on another drive. The slash after root
            // keeps a neighbour whose name merely begins like the copy's folder from passing. A
            // link left out does not fail the copy.
            if (!QDir::isRelativePath(relative) || !(inCopy.startsWith(root + QLatin1Char('/'))))
                continue;
            // The link is stored relative, so it still holds once the staging folder has been
            // renamed to its final name.
            if (!QFile::link(relative, target))
                return false;
        } else if (entry.isDir()) {
            // The root stays the top folder of the copy at every depth, so a link in a subfolder
            // may lead to another part of the same package.
            if (!copyFolder(entry.filePath(), target, root))
                return false;
        } else if (entry.isFile()) {
            ASAlbumLibraryController::stepForTesting(QStringLiteral("copy ") + entry.fileName());
            if (!QFile::copy(entry.filePath(), target))
                return false;
        }
        // Anything else (a pipe, a device) is no part of a page and would block or leak a copy.
    }
    return true;
}

}  // namespace

QVariantList ASAlbumLibraryController::rebasedPagePaths(const QVariant &stored, const QString &folder)
{
    QVariantList paths;
    for (const QString &entry : PagePackageFormat::storedStrings(stored)) {
        const QString name = storedNameComponent(entry);
        // With the folder "/S/Trip 2", "/old/Trip/p1.albumora" becomes "/S/Trip 2/p1.albumora" and
        // "dum" stays "dum". An entry without a usable name is kept too, so that the positions
        // still match the album's PageNames and PageSpreads.
        paths.append(isDummyEntry(entry) || name.isEmpty() ? lastPathComponent(entry)
                                                           : stringByAppendingPathComponent(folder, name));
    }
    return paths;
}

const QString ASAlbumLibraryController::CopyingMarker = QStringLiteral(".copying-");
const QString ASAlbumLibraryController::PagePboardType = QStringLiteral("AOPagePboardType");
const QString ASAlbumLibraryController::AlbumPboardType = QStringLiteral("AOAlbumPboardType");

// ---- File-system steps

bool ASAlbumLibraryController::moveItemAtPath(const QString &from, const QString &to)
{
    // An existing target refuses the move, so whatever already has the new name is neither
    // replaced nor merged with.
    if (from.isEmpty() || to.isEmpty() || QFileInfo::exists(to))
        return false;
    return QDir().rename(from, to);
}

bool ASAlbumLibraryController::moveItemToTrash(const QString &path)
{
    return QFile::moveToTrash(path);
}

bool ASAlbumLibraryController::copyItemAtPath(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    // A copy inside its own source would copy itself for ever.
    if (to.isEmpty() || QFileInfo::exists(to) || source.isSymLink() || !source.exists() || isPathInside(to, from))
        return false;
    bool copied = false;
    if (source.isDir()) {
        // Written beside under a hidden name and moved in when whole: a copy cut short (the program
        // killed half way through an album) leaves only a hidden folder, which no list takes for an
        // album or a page and the next load clears away.
        const QString staging = stagingPathForCopy(to);
        // The order matters: the copy must be whole before it takes its name, and the target is
        // tested again because it may have appeared while a long copy ran. Staging lies in the
        // target's own folder, so the last step is a plain rename. The root is cleaned because
        // copyFolder compares it with cleaned paths.
        copied = !staging.isEmpty() && copyFolder(from, staging, QDir::cleanPath(staging))
                 && !QFileInfo::exists(to) && QDir().rename(staging, to);
        if (!copied && !staging.isEmpty())
            QDir(staging).removeRecursively();  // half a package is no page
    } else {
        // A single file is copied directly to its name; only folders go through the staging step.
        copied = QFile::copy(from, to);
    }
    return copied;
}

QString ASAlbumLibraryController::stagingPathForCopy(const QString &target)
{
    const QString folder = stringByDeletingLastPathComponent(target);
    const QString name = lastPathComponent(target);
    if (folder.isEmpty() || name.isEmpty())
        return {};
    // After 100 taken names the result is empty, which copyItemAtPath treats as a failed copy.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The number is padded to eight hex digits: a copy to "/S/Trip" may be staged as
        // "/S/.Trip.copying-0000beef". The dot and the marker are what isLeftoverCopy looks for,
        // so the two must change together.
        const QString candidate = stringByAppendingPathComponent(
            folder, QStringLiteral(".%1%2%3").arg(name, CopyingMarker).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // exists() follows links and is false for a link whose target is missing, so such a link
        // needs its own test.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return {};
}

bool ASAlbumLibraryController::isLeftoverCopy(const QString &name)
{
    // Both signs are required: a visible folder whose name happens to contain the marker is an
    // ordinary album or page and stays.
    return name.startsWith(QLatin1Char('.')) && name.contains(CopyingMarker);
}

void ASAlbumLibraryController::removeLeftoverCopies(const QString &folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link to a folder passes isDir, and clearing it would empty the folder it leads to, so
        // links are left alone. A copy still being made has the same kind of name, so this must
        // not run on a folder that copyItemAtPath is filling.
        if (isLeftoverCopy(entry.fileName()) && entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
    }
}

std::function<void(const QString &)> &ASAlbumLibraryController::stepObserver()
{
    // One observer serves every controller of the process. It is made on first use, so it does not
    // depend on the order in which other statics are set up.
    static std::function<void(const QString &)> observer;
    return observer;
}

void ASAlbumLibraryController::setStepObserverForTesting(std::function<void(const QString &)> observer)
{
    stepObserver() = std::move(observer);
}

void ASAlbumLibraryController::stepForTesting(const QString &step)
{
    // The observer is called in place, so the operation stands still until it returns; with none
    // set the step costs only this test.
    if (const auto &observer = stepObserver())
        observer(step);
}

void ASAlbumLibraryController::tellUser(const QString &message, const QString &information)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = information;
    alert.buttons = {dialogString("OK")};
    alert.beginSheet(window(), [](Alert::Answer) {});
}

std::unique_ptr<ASAlbumLibraryController::Progress> ASAlbumLibraryController::startProgress(const QString &title, double max)
{
    // A maker that was set replaces the built-in progress window entirely; the code below is not
    // reached then.
    if (m_progressMaker)
        return m_progressMaker(title, max, window());
    // Adapts the progress window to the sheet interface. The window is held by a QPointer, so if
    // it is destroyed first the later calls do nothing.
    class Sheet : public Progress
    {
    public:
        explicit Sheet(VLProgressWindow *window) : m_window(window) {}
        // Ending here closes the window also when an operation returns without calling end().
        ~Sheet() override { end(); }
        void setMessage(const QString &message) override { if (m_window) m_window->setMessage(message); }
        void setValue(double value) override { if (m_window) m_window->setValue(value); }
        void setIndeterminate(bool on) override { if (m_window) m_window->setIndeterminate(on); }
        void end() override
        {
            if (m_window)
                m_window->endProgressWindow();
            // Forgetting the window makes end() repeatable: the callers' own end() and the one in
            // the destructor close it once between them.
            m_window = nullptr;
        }

    private:
        QPointer<VLProgressWindow> m_window;
    };
    // A sheet that paints itself and never runs the event loop: deferred work (a page about to open,
    // a timer) must not run between the steps of an album operation.
    return std::make_unique<Sheet>(VLProgressWindow::startProgressWindowWithTitle(title, max, window()));
}

void ASAlbumLibraryController::rebuildPageList()
{
    // Where spacers belong depends on where the spreads fall, so the old ones are taken out before
    // new ones are placed, and the thumbnails follow the finished list. Indexes and cells taken
    // before this call may name other entries afterwards, which is why the callers find their
    // pages again by path.
    clearDummyPages();
    loadDummyPages();
    refreshPageThumbnails();
}

// ---- Renaming

bool ASAlbumLibraryController::replaceAlbumNameAtIndex(int index, const QString &name)
{
    // An unchanged name also returns false, but without a message, since nothing went wrong.
    if (index < 0 || index >= m_albumNamesArray.size() || name == m_albumNamesArray.at(index))
        return false;
    const QString oldPath = albumPathAtIndex(index);
    // Only this cleaned form reaches the disk. The album list shows the name as it was typed, so
    // the two may differ.
    const QString component = cleanFileName(name);
    if (oldPath.isEmpty() || component.isEmpty()) {
        tellUser(dialogString("The album could not be renamed."), dialogString("Please choose another name."));
        return false;
    }
    QString newPath = oldPath;
    // When the typed name cleans to the folder's present name, only the shown name changes and
    // nothing is moved.
    if (lastPathComponent(oldPath) != component) {
        newPath = stringByMakingPathUnique(stringByAppendingPathComponent(scrapbooksPath(), component));
        // The move comes before any change to the lists, so a failure can return with the old name
        // and path still in place.
        if (newPath.isEmpty() || !m_host.moveItemAtPath(oldPath, newPath)) {
            tellUser(dialogString("The album could not be renamed."),
                     dialogString("The album folder could not be moved to its new name."));
            return false;
        }
    }
    // Keeps the table reload below from being taken for a selection change by the user. A return
    // added before the flag is cleared would leave such changes ignored from then on.
    m_ignoreTableSelectionChanges = true;
    m_albumNamesArray[index] = name;
    m_albumPathsArray[index] = newPath;
    hideFileExtension(newPath);

    // The dictionary takes the new folder's name; renamed rather than removed and written, so that an
    // album is never without one.
    const QString oldDict = stringByAppendingPathComponent(newPath, albumDictNameForAlbumAtPath(newPath));
    // A folder "Trip 2" gets the dictionary "Trip 2.albumoraad". The folder has already moved, so
    // both names are built on the new path.
    const QString ownDict = stringByAppendingPathComponent(newPath, lastPathComponent(newPath) + QLatin1Char('.') + kAlbumDictExtension);
    if (oldDict != ownDict && QFileInfo(oldDict).isFile())
        QFile::rename(oldDict, ownDict);

    // Only the loaded album has its page paths in memory. Each real entry keeps its file name and
    // changes its folder; the dummy entries stay bare.
    if (index == m_loadedAlbumIndex) {
        for (QString &entry : m_pagePathsArray) {
            if (!isDummyEntry(entry))
                entry = stringByAppendingPathComponent(newPath, lastPathComponent(entry));
        }
        // The open page may lie in some other folder, so it follows only when its folder was the
        // old album path. Without the new name its next save would aim at a folder that is gone.
        if (document() && !document()->fileName().isEmpty()
            && stringByDeletingLastPathComponent(document()->fileName()) == oldPath) {
            document()->setFileName(stringByAppendingPathComponent(newPath, lastPathComponent(document()->fileName())));
            moveAutoRecoverCopyToAlbumFolder(lastPathComponent(newPath));
        }
        saveAlbumXMLFile();
    }
    reloadAlbumTableView();
    saveLibraryXMLFile();
    m_ignoreTableSelectionChanges = false;
    return true;
}

bool ASAlbumLibraryController::replacePageNameAtIndex(int index, const QString &name)
{
    if (index < 0 || index >= m_pagePathsArray.size() || isDummyEntry(m_pagePathsArray.at(index)))
        return false;
    QString shown = name;
    // The slash is replaced before the comparison: typing "Day 1/2" over a page shown as "Day 1-2"
    // gives the same text and changes nothing.
    shown.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (shown == m_pageNamesArray.value(index))
        return false;
    const QString oldPath = m_pagePathsArray.at(index);
    const QString albumPath = stringByDeletingLastPathComponent(oldPath);
    // The file name is cleaned from the typed text, not from the shown form, so it may differ from
    // the name in the grid.
    const QString component = cleanFileName(name);
    if (component.isEmpty()) {
        tellUser(dialogString("The page could not be renamed."), dialogString("Please choose another name."));
        return false;
    }
    const QString fileName = component + QLatin1Char('.') + kPageExtension;
    QString newPath = oldPath;
    // The name is compared with its extension: "Beach" asks for "Beach.albumora", and a page that
    // already has this file keeps it instead of being given a unique name beside itself.
    if (lastPathComponent(oldPath) != fileName) {
        newPath = stringByMakingPathUnique(stringByAppendingPathComponent(albumPath, fileName));
        if (newPath.isEmpty() || !m_host.moveItemAtPath(oldPath, newPath)) {
            tellUser(dialogString("The page could not be renamed."),
                     dialogString("The page file could not be moved to its new name."));
            return false;
        }
    }
    m_ignoreTableSelectionChanges = true;
    m_pageNamesArray[index] = shown;
    m_pagePathsArray[index] = newPath;
    hideFileExtension(newPath);
    saveAlbumXMLFile();
    // The document is compared with the old path, because the list already holds the new one. It
    // must follow the package, or its next save would write under the old name.
    if (index == selectedPageIndex() && document() && document()->fileName() == oldPath)
        document()->setFileName(newPath);
    refreshPageGrid();
    updatePageSelectorPopup();
    m_ignoreTableSelectionChanges = false;
    return true;
}

void ASAlbumLibraryController::moveAutoRecoverCopyToAlbumFolder(const QString &albumFolderName)
{
    // The open page's copy lives in a folder named after its album, which is how a start after an
    // abnormal end finds the album again: the folder follows the album's new name.
    ASDocument *page = document();
    const QString &temporary = ASApplicationContext::current().ASTemporaryFilesPath;
    if (!page || page->temporaryFilePath().isEmpty() || temporary.isEmpty())
        return;
    const QString oldCopy = page->temporaryFilePath();
    const QString oldFolder = stringByDeletingLastPathComponent(oldCopy);
    const QString newFolder = stringByAppendingPathComponent(temporary, albumNameForFolderName(albumFolderName));
    // Different shown names can lead to the same folder of copies; then there is nothing to move.
    if (QDir::cleanPath(oldFolder) == QDir::cleanPath(newFolder))
        return;
    // The folder is made readable, writable and searchable for its owner alone.
    if (!QFileInfo(newFolder).isDir()
        && !QDir().mkdir(newFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return;  // the copy stays where it is, still found under the old name
    const QString newCopy = stringByAppendingPathComponent(newFolder, lastPathComponent(oldCopy));
    // A copy that cannot be moved keeps its old path in the document, so path and file still
    // agree. When no copy has been written yet, only the path is switched.
    if (QFileInfo::exists(oldCopy) && !(QDir().rename(oldCopy, newCopy)))
        return;
    page->setTemporaryFilePath(newCopy);
    QDir().rmdir(oldFolder);  // only when nothing else is in it
}

// ---- Which list, which pages

int ASAlbumLibraryController::firstResponderTable() const
{
    if (!mainWindow())
        return -1;
    const QWidget *focus = QApplication::focusWidget();
    // The focus may sit in a child of the table, such as the editor of a name being typed, so
    // descendants count as the table itself.
    if (focus && (focus == mainWindow()->albumTable || mainWindow()->albumTable->isAncestorOf(focus)))
        return AlbumTable;
    if (focus && (focus == mainWindow()->pageTable || mainWindow()->pageTable->isAncestorOf(focus)))
        return PageGrid;
    return -1;
}

QList<int> ASAlbumLibraryController::selectedPageIndexes() const
{
    QList<int> indexes;
    for (const QString &cell : m_selectedCells) {
        const int index = pageIndexForCellPoint(cellPointFromString(cell));
        // Cells without an entry, such as the right half of a spread, come back as -1 and drop out
        // here together with spacers and repeated entries.
        if (index >= 0 && index < m_pagePathsArray.size() && !isDummyEntry(m_pagePathsArray.at(index))
            && !indexes.contains(index))
            indexes.append(index);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void ASAlbumLibraryController::setSelectedPageIndexes(const QList<int> &indexes)
{
    QStringList cells;
    for (int index : indexes) {
        // Callers pass indexOf results directly: the -1 of a path that was not found is dropped
        // here.
        if (index < 0 || index >= m_pagePathsArray.size() || isDummyEntry(m_pagePathsArray.at(index)))
            continue;
        const QPoint cell = cellPointForPageIndex(index);
        if (!cells.contains(cellPointString(cell)))
            insertCellInSortedArray(cell, cells);
    }
    // Only the list of cells changes: no page is opened and nothing is redrawn, so callers refresh
    // the grid themselves.
    m_selectedCells = cells;
}

QList<QPoint> ASAlbumLibraryController::selectedCellPoints() const
{
    QList<QPoint> cells;
    for (const QString &cell : m_selectedCells)
        cells.append(cellPointFromString(cell));
    return cells;
}

// ---- Duplicating

void ASAlbumLibraryController::duplicate(QObject *sender)
{
    const int table = firstResponderTable();
    if (table == AlbumTable)
        duplicateAlbumAction(sender);
    else if (table == PageGrid)
        duplicatePageAction(sender);
}

void ASAlbumLibraryController::duplicateAlbumAction(QObject *)
{
    m_host.orderOutInspector();
    deselectAll();
    QPointer<ASAlbumLibraryController> self(this);
    // The albums are copied from disk, so the open page is dealt with first or its latest edits
    // would be missing from the copy. The answer may come after the controller is gone, hence the
    // QPointer. Cancel runs nothing, as no second function is given.
    saveOrPromptForPage([self] {
        if (self)
            self->duplicateSelectedAlbums();
    });
}

void ASAlbumLibraryController::duplicatePageAction(QObject *)
{
    m_host.orderOutInspector();
    deselectAll();
    QPointer<ASAlbumLibraryController> self(this);
    saveOrPromptForPage([self] {
        if (self)
            self->duplicateSelectedPages();
    });
}

void ASAlbumLibraryController::duplicateSelectedAlbums()
{
    QList<int> rows = m_selectedAlbumRows;
    if (rows.isEmpty())
        return;
    const bool several = rows.size() > 1;
    // A single album has no steps to count, so the bar gets a maximum of 0 and runs as
    // indeterminate; with several it counts from 1 to their number.
    std::unique_ptr<Progress> progress = startProgress(QStringLiteral(" "), several ? rows.size() : 0);
    progress->setMessage(dialogString(several ? "Duplicating albums..." : "Duplicating album..."));
    progress->setIndeterminate(!several);
    const QString loadedPath = albumPathAtIndex(m_loadedAlbumIndex);
    QStringList copies;
    int step = 0;
    // Going from the last row to the first keeps the rows still to come valid, since each copy is
    // inserted below its source. Rows 0 and 2 of A, B, C give A, A copy, B, C, C copy. This needs
    // the rows in ascending order.
    for (qsizetype r = rows.size() - 1; r >= 0; --r) {
        const int row = rows.at(r);
        if (several)
            progress->setValue(++step);
        const QString source = albumPathAtIndex(row);
        const QString copy = source.isEmpty() ? QString() : stringByMakingPathUnique(source);
        if (copy.isEmpty() || !copyItemAtPath(source, copy)) {
            // One failed copy is noted and the others still go ahead; the failed album gets no
            // row.
            noteLibraryProblem(QStringLiteral("the album %1 could not be copied").arg(source));
            continue;
        }
        m_albumPathsArray.insert(row + 1, copy);
        // The copy shows the same name as its source; only the folder name is made unique.
        m_albumNamesArray.insert(row + 1, m_albumNamesArray.at(row));
        // The loop runs backwards, so prepending puts the copies back in list order.
        copies.prepend(copy);
        QString dictPath;
        // The copied dictionary still lists pages by the source's folder, so its paths are
        // re-based onto the copy.
        if (std::optional<QVariantMap> dict = readAlbumDictionary(copy, &dictPath)) {
            dict->insert(QStringLiteral("PagePaths"), rebasedPagePaths(dict->value(QStringLiteral("PagePaths")), copy));
            if (writeDictionary(dictPath, *dict))
                hideFileExtension(dictPath);
        }
    }
    // The loaded album keeps its pages; its row may have moved down.
    m_loadedAlbumIndex = int(m_albumPathsArray.indexOf(loadedPath));
    m_selectedAlbumRows.clear();
    if (m_loadedAlbumIndex >= 0)
        m_selectedAlbumRows = {m_loadedAlbumIndex};
    // The loaded album is written before the copies are selected, because selecting can bring
    // another album's pages into the lists.
    saveAlbumXMLFile();
    reloadAlbumTableView();
    selectAlbumPaths(copies);
    saveAlbumXMLFile();
    progress->end();
    saveLibraryXMLFile();
}

void ASAlbumLibraryController::duplicateSelectedPages()
{
    QList<int> indexes;
    for (int index : selectedPageIndexes())
        if (!isDummyEntry(m_pagePathsArray.value(index)))
            indexes.append(index);
    if (indexes.isEmpty())
        return;
    const bool several = indexes.size() > 1;
    std::unique_ptr<Progress> progress = startProgress(QStringLiteral(" "), several ? indexes.size() : 0);
    progress->setMessage(dialogString(several ? "Duplicating pages..." : "Duplicating page..."));
    progress->setIndeterminate(!several);
    QStringList copies;
    int step = 0;
    // Backwards for the same reason as with albums: a copy inserted at index + 1 moves only
    // entries that are already done.
    for (qsizetype i = indexes.size() - 1; i >= 0; --i) {
        const int index = indexes.at(i);
        if (several)
            progress->setValue(++step);
        const QString source = m_pagePathsArray.at(index);
        const QString copy = stringByMakingPathUnique(source);
        if (copy.isEmpty() || !copyItemAtPath(source, copy)) {
            noteLibraryProblem(QStringLiteral("the page %1 could not be copied").arg(source));
            continue;
        }
        hideFileExtension(copy);
        // The copy looks like its source, so handing over the cached thumbnail spares
        // refreshPageThumbnails from making it anew.
        copyCachedThumbnail(source, copy);
        const bool spread = m_pageSpreadsArray.value(index);
        // Paths, names and spreads are parallel lists, so the copy must go in at the same index in
        // each, and the spread count must follow.
        m_pagePathsArray.insert(index + 1, copy);
        m_pageNamesArray.insert(index + 1, m_pageNamesArray.value(index));
        m_pageSpreadsArray.insert(index + 1, spread);
        if (spread)
            ++m_numPageSpreads;
        copies.append(copy);
    }
    // The dummy entries are rebuilt around the copies: the selection is found again by its paths.
    QStringList selectedPaths;
    for (int index : selectedPageIndexes())
        selectedPaths.append(m_pagePathsArray.value(index));
    rebuildPageList();
    QList<int> selection;
    // After one page the original stays selected: its copy went in behind it, so its cell still
    // named it when the paths were collected. After several the copies are selected; their
    // reversed order does not matter, as the cells are inserted sorted.
    for (const QString &path : std::as_const(several ? copies : selectedPaths))
        selection.append(int(m_pagePathsArray.indexOf(path)));
    setSelectedPageIndexes(selection);
    refreshPageGrid();
    saveAlbumXMLFile();
    updatePageSelectorPopup();
    progress->end();
}

// ---- Deleting

void ASAlbumLibraryController::deletePageOrAlbumAction(int tag)
{
    deleteKeyPressedInTableView(tag == 1 ? PageGrid : AlbumTable);
}

void ASAlbumLibraryController::deleteKeyPressedInTableView(int table)
{
    // The question of each list, for one item (named) and for several.
    struct Question {
        const char *one;
        const char *oneInformation;
        const char *several;
        const char *severalInformation;
    };
    static const Question pageQuestion{
        "Are you sure you want to delete the page \"%@\"?",
        "The page file will be moved to the Trash in the Finder. If you later change your mind, drag the page file "
        "out of the Trash and double-click it.",
        "Are you sure you want to delete the selected pages?",
        "The page files will be moved to the Trash in the Finder. If you later change your mind, drag the page files "
        "out of the Trash and double-click them."};
    static const Question albumQuestion{
        "Are you sure you want to delete the album \"%@\"?",
        "The album file will be moved to the Trash in the Finder. If you later change your mind, drag the album file "
        "out of the Trash and double-click it.",
        "Are you sure you want to delete the selected albums?",
        "The album files will be moved to the Trash in the Finder. If you later change your mind, drag the album "
        "files out of the Trash and double-click them."};

    // Any value but PageGrid means the album table here.
    const bool pages = table == PageGrid;
    QList<int> items;
    if (pages) {
        for (int index : selectedPageIndexes())
            if (!isDummyEntry(m_pagePathsArray.value(index)))
                items.append(index);
    } else {
        items = m_selectedAlbumRows;
    }
    if (items.isEmpty())
        return;
    const Question &question = pages ? pageQuestion : albumQuestion;
    Alert alert;
    alert.buttons = {dialogString("Delete"), dialogString("Cancel")};
    if (items.size() == 1) {
        const QString name = (pages ? m_pageNamesArray : m_albumNamesArray).value(items.first());
        // The name is put in after the text has been looked up, so a translation may place it
        // anywhere in the sentence.
        alert.messageText = dialogString(question.one).replace(QStringLiteral("%@"), name);
        alert.informativeText = dialogString(question.oneInformation);
    } else {
        alert.messageText = dialogString(question.several);
        alert.informativeText = dialogString(question.severalInformation);
    }
    QPointer<ASAlbumLibraryController> self(this);
    // The indexes are captured as they were when the question was asked, and the handlers use them
    // as they are. The lists must therefore keep their order until the answer comes.
    alert.beginSheet(window(), [self, pages, items](Alert::Answer answer) {
        if (!self)
            return;
        // "Delete" stands first in the buttons, so it alone gives 1; the handlers return at once
        // on anything else.
        const int returnCode = answer.button == Alert::FirstButton ? 1 : 0;
        if (pages)
            self->deletePageAlertDidEnd(returnCode, items);
        else
            self->deleteAlbumAlertDidEnd(returnCode, items);
    });
}

void ASAlbumLibraryController::deleteAlbumAlertDidEnd(int returnCode, const QList<int> &rows)
{
    if (returnCode != 1)
        return;
    // Rows are removed by index further down, so a row given twice would take its neighbour with
    // it. Sorting also makes the first deleted row the lowest one, which the new selection starts
    // from.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const QString loadedPath = albumPathAtIndex(m_loadedAlbumIndex);
    QList<int> deleted;
    QStringList failed;
    for (int row : std::as_const(sorted)) {
        const QString folder = albumPathAtIndex(row);
        if (folder.isEmpty())
            continue;
        // In the Trash an album is a package that opening brings back into a library.
        const QString package = folder + QLatin1Char('.') + kAlbumExtension;
        // When the package name is taken or the renaming fails, the folder goes to the Trash under
        // its plain name.
        const bool renamed = !QFileInfo::exists(package) && m_host.moveItemAtPath(folder, package);
        if (m_host.moveItemToTrash(renamed ? package : folder)) {
            deleted.append(row);
            continue;
        }
        // The album was not trashed, so it gets its folder name back; otherwise the row that stays
        // in the list would name a folder that is gone.
        if (renamed && !m_host.moveItemAtPath(package, folder))
            noteLibraryProblem(QStringLiteral("the album %1 is left at %2").arg(folder, package));
        failed.append(m_albumNamesArray.at(row));
    }
    if (!failed.isEmpty())
        tellUser(dialogString("Some albums could not be moved to the Trash."), failed.join(QStringLiteral(", ")));
    // When every album failed, the lists still match the disk and nothing needs reloading or
    // saving.
    if (deleted.isEmpty())
        return;

    // The open page of a deleted album must never be saved back into the library.
    const bool loadedDeleted = deleted.contains(m_loadedAlbumIndex);
    if (loadedDeleted && document()) {
        document()->deleteTemporaryFile();
        document()->updateChangeCount(Document::ChangeCleared);
    }
    // From the highest row down, so that the remaining indexes stay right: removing 2 and then 0
    // from A, B, C, D leaves B and D.
    for (qsizetype i = deleted.size() - 1; i >= 0; --i) {
        m_albumPathsArray.removeAt(deleted.at(i));
        m_albumNamesArray.removeAt(deleted.at(i));
    }
    m_loadedAlbumIndex = loadedDeleted ? -1 : int(m_albumPathsArray.indexOf(loadedPath));
    // The pending dictionary write belonged to an album that is now in the Trash, so it is
    // dropped.
    if (loadedDeleted)
        m_saveAlbumXMLFile = false;
    m_selectedAlbumRows.clear();
    // The row of the first deleted album now holds the one that followed it. Deleting rows 1 and 2
    // of four selects row 1, the former row 3; deleting only row 3 leaves three rows and selects
    // row 2; deleting all of them gives -1.
    int select = deleted.first();
    if (select >= m_albumPathsArray.size())
        select = int(m_albumPathsArray.size()) - 1;
    reloadAlbumTableAndSelectIndex(select);
    // With no album left, none will load and replace the page lists, so they are emptied here
    // along with the selection, the thumbnails and the temporary files.
    if (m_albumPathsArray.isEmpty()) {
        m_pagePathsArray.clear();
        m_pageNamesArray.clear();
        m_pageSpreadsArray.clear();
        m_numPageSpreads = 0;
        m_selectedCells.clear();
        loadPageThumbnails();
        if (document())
            document()->updateChangeCount(Document::ChangeCleared);
        emptyTemporaryFilesFolder();
        hidePageView(true, albumoraString("Nothing Selected"));
    }
    saveLibraryXMLFile();
}

void ASAlbumLibraryController::deletePageAlertDidEnd(int returnCode, const QList<int> &pageIndexes)
{
    if (returnCode != 1 || pageIndexes.isEmpty())
        return;
    QList<int> sorted = pageIndexes;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    const QString albumPath = albumPathAtIndex(m_loadedAlbumIndex);
    QStringList failed;
    // Backwards, so that a removal does not shift the entries still to be deleted.
    for (qsizetype i = sorted.size() - 1; i >= 0; --i) {
        const int index = sorted.at(i);
        if (index < 0 || index >= m_pagePathsArray.size() || isDummyEntry(m_pagePathsArray.at(index)))
            continue;
        const QString path = m_pagePathsArray.at(index);
        // Only a path inside the loaded album's folder may go to the Trash. A listed page that
        // lies elsewhere is reported as failed and keeps its entry.
        if (!isPathInside(path, albumPath) || !m_host.moveItemToTrash(path)) {
            failed.append(m_pageNamesArray.value(index));
            continue;
        }
        if (document() && document()->fileName() == path) {
            // Gone to the Trash: its changes must not bring it back on the next save.
            document()->deleteTemporaryFile();
            document()->updateChangeCount(Document::ChangeCleared);
        }
        // The spread flag is read before the removals below put the next page's flag at this
        // index.
        if (m_pageSpreadsArray.value(index))
            --m_numPageSpreads;
        m_pagePathsArray.removeAt(index);
        m_pageNamesArray.removeAt(index);
        m_pageSpreadsArray.removeAt(index);
    }
    if (!failed.isEmpty())
        tellUser(dialogString("Some pages could not be moved to the Trash."), failed.join(QStringLiteral(", ")));
    // The selected cells belong to the old layout and could name other pages once the list is
    // rebuilt.
    m_selectedCells.clear();
    rebuildPageList();
    // The page that moved up is selected, past any spacer. With "in", A, B, deleting B gives
    // min(2, 1) = 1, which is A. Deleting the only page from "in", A gives 0, steps over "in" to
    // 1, and falls back to 0, the last entry.
    int select = std::min(sorted.first(), int(m_pagePathsArray.size()) - 1);
    while (select >= 0 && select < m_pagePathsArray.size() && isDummyEntry(m_pagePathsArray.at(select)))
        ++select;
    if (select >= m_pagePathsArray.size())
        select = int(m_pagePathsArray.size()) - 1;
    reloadPageTableAndSelectIndex(select);
    refreshPageGrid();
    saveAlbumXMLFile();
    updatePageSelectorPopup();
    // A list holding nothing but a dummy entry counts as an empty album, just like a list with no
    // entries.
    if (m_pagePathsArray.isEmpty() || (m_pagePathsArray.size() == 1 && isDummyEntry(m_pagePathsArray.first())))
        hidePageView(true, albumoraString("Empty Album"));
}

// ---- Copying pages into another album

void ASAlbumLibraryController::copyPages(const QList<int> &pageIndexes, int albumIndex)
{
    // Only the target album's folder and dictionary change; the page lists in memory do not learn
    // of the copies. The target should therefore not be the loaded album, and
    // tableViewValidateDropProposedRow refuses the selected row.
    const QString albumPath = albumPathAtIndex(albumIndex);
    if (albumPath.isEmpty())
        return;
    QList<int> sorted = pageIndexes;
    std::sort(sorted.begin(), sorted.end());
    QVariantList paths, names, spreads;
    for (int index : std::as_const(sorted)) {
        if (index < 0 || index >= m_pagePathsArray.size() || isDummyEntry(m_pagePathsArray.at(index)))
            continue;
        const QString source = m_pagePathsArray.at(index);
        // The target album may already have a page of this file name, so the copy gets a unique
        // one. The name shown in the list is carried over unchanged.
        const QString target = stringByMakingPathUnique(stringByAppendingPathComponent(albumPath, lastPathComponent(source)));
        if (target.isEmpty())
            continue;
        bool copied = false;
        if (document() && document()->fileName() == source && document()->isDocumentEdited()) {
            // The open page's unsaved changes go along: the copy is written from the page itself.
            QString error;
            copied = document()->writeToFile(target, kFormat, &error);
            if (copied)
                hideFileExtension(target);
        } else {
            copied = copyItemAtPath(source, target);
        }
        if (!copied) {
            noteLibraryProblem(QStringLiteral("the page %1 could not be copied to %2").arg(source, albumPath));
            continue;
        }
        // The three lists grow together and only after a successful copy, so a failed page leaves
        // no entry in any of them.
        paths.append(target);
        names.append(m_pageNamesArray.value(index));
        spreads.append(m_pageSpreadsArray.value(index));
    }
    QString dictPath;
    std::optional<QVariantMap> dict = readAlbumDictionary(albumPath, &dictPath);
    // Without a readable dictionary there is no list to extend; packages copied so far stay in the
    // album folder.
    if (!dict)
        return;
    // The new entries go after those already stored, and the rest of the dictionary is written
    // back as it was read.
    auto appended = [&](const QString &key, const QVariantList &more) {
        QVariantList list = PagePackageFormat::storedList(dict->value(key));
        list.append(more);
        dict->insert(key, list);
    };
    appended(QStringLiteral("PagePaths"), paths);
    appended(QStringLiteral("PageNames"), names);
    appended(QStringLiteral("PageSpreads"), spreads);
    if (writeDictionary(dictPath, *dict))
        hideFileExtension(dictPath);
}

// ---- Pasteboard payloads

QList<QPoint> ASAlbumLibraryController::cellsFromPasteboard(const QMimeData *drag)
{
    QList<QPoint> cells;
    if (!drag || !drag->hasFormat(PagePboardType))
        return cells;
    const QVariant list = Archiver::unarchive(drag->data(PagePboardType));
    if (list.typeId() != QMetaType::QVariantList)
        return cells;
    const QVariantList entries = list.toList();
    // An oversized list is refused as a whole, whereas a single entry of the wrong kind below is
    // only skipped.
    if (entries.size() > kMaxPasteboardEntries)
        return cells;
    for (const QVariant &entry : entries) {
        if (entry.typeId() != QMetaType::QString)
            continue;
        const QPointF point = pointFromString(entry.toString());
        // The range is checked before the conversion because turning an infinite or too large
        // double into an int is undefined. "{3, 1}" becomes row 3, column 1; a row of 1e9 is
        // skipped. Negative cells pass and are left to the callers' lookup.
        if (std::isfinite(point.x()) && std::isfinite(point.y()) && std::abs(point.x()) < 1e6 && std::abs(point.y()) < 1e6)
            cells.append(QPoint(int(point.x()), int(point.y())));
    }
    return cells;
}

QList<int> ASAlbumLibraryController::rowsFromPasteboard(const QMimeData *drag)
{
    QList<int> rows;
    if (!drag || !drag->hasFormat(AlbumPboardType))
        return rows;
    const QVariant list = Archiver::unarchive(drag->data(AlbumPboardType));
    if (list.typeId() != QMetaType::QVariantList || list.toList().size() > kMaxPasteboardEntries)
        return rows;
    for (const QVariant &entry : list.toList()) {
        // The rows are written as qint64, so LongLong is the one type accepted.
        if (entry.typeId() != QMetaType::LongLong)
            continue;
        const qint64 row = entry.toLongLong();
        // The bound is tested on the 64-bit value, before it is narrowed to int. Whether the row
        // exists in the album list is left to the caller.
        if (row >= 0 && row < kMaxPasteboardEntries && !rows.contains(int(row)))
            rows.append(int(row));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ASAlbumLibraryController::tableViewWriteCells(const QList<QPoint> &cells, QMimeData *pasteboard)
{
    if (!pasteboard)
        return true;
    QVariantList strings;
    for (const QPoint &cell : cells)
        strings.append(stringFromPoint(QPointF(cell)));
    pasteboard->setData(PagePboardType, Archiver::archive(strings));
    // The size is remembered at the start of the drag, for the album list to compare with each
    // album under the pointer. The dictionary's value is preferred; the size in memory serves when
    // it cannot be read.
    m_dragPageSize = m_albumPageSize;
    if (const std::optional<QSizeF> size = storedAlbumSize(albumPathAtIndex(m_loadedAlbumIndex)))
        m_dragPageSize = *size;
    return true;
}

int ASAlbumLibraryController::tableViewValidateDropProposedCell(const QMimeData *drag, const QPoint &, int position) const
{
    // Pages are only reordered within the grid, so a drop counts between cells and not on one.
    return drag && drag->hasFormat(PagePboardType) && position == DropAbove ? DragOperationGeneric : DragOperationNone;
}

bool ASAlbumLibraryController::tableViewAcceptDropCell(const QMimeData *drag, const QPoint &cell, int)
{
    if (!drag || !drag->hasFormat(PagePboardType))
        return false;
    // The cells come from the pasteboard, which any program may fill: a cell that names no page of
    // this grid refuses the whole drop rather than moving some of what was meant.
    QStringList moving;
    // All cells are checked before the first move, so a refusal leaves the lists untouched. Paths
    // are collected instead of indexes because each move shifts the indexes; spacers in the drag
    // are simply passed over.
    for (const QPoint &dragged : cellsFromPasteboard(drag)) {
        const int index = pageIndexForCellPoint(dragged);
        if (index < 0 || index >= m_pagePathsArray.size())
            return false;
        if (!isDummyEntry(m_pagePathsArray.at(index)) && !moving.contains(m_pagePathsArray.at(index)))
            moving.append(m_pagePathsArray.at(index));
    }
    const int columns = m_pageTableColumns;
    QPoint target = cell;
    for (const QString &path : std::as_const(moving)) {
        const int from = int(m_pagePathsArray.indexOf(path));
        // Row -2 stands for the place behind the last entry, so there the list's size is the goal.
        // Both positions are looked up anew for each page, since the move before it changed them.
        const int to = target.x() == -2 ? int(m_pagePathsArray.size()) : pageIndexForCellPoint(target);
        if (from < 0 || to < 0)
            continue;
        // The four lists run in parallel and must be moved alike. The spacers are left where they
        // fall until rebuildPageList sets them anew.
        moveObjectAtIndex(m_pagePathsArray, from, to);
        moveObjectAtIndex(m_pageNamesArray, from, to);
        moveObjectAtIndex(m_pageSpreadsArray, from, to);
        moveObjectAtIndex(m_pageThumbnailsArray, from, to);
        // Moving towards the front puts the page at the target cell, so the next one goes after it.
        if (to <= from && target.x() != -2) {
            // With two columns, a target at row 1, column 1 steps to column 2, which is past the
            // edge, and so becomes row 2, column 0.
            target.setY(target.y() + 1);
            if (target.y() >= columns)
                target = QPoint(target.x() + 1, 0);
        }
    }
    rebuildPageList();
    QList<int> selection;
    for (const QString &path : std::as_const(moving))
        selection.append(int(m_pagePathsArray.indexOf(path)));
    setNeedsAlbumXMLFileSave(true);
    // Both paths are cleaned before they are compared, so a different spelling of the same path
    // still counts as the open page.
    const QString openPage = document() ? QDir::cleanPath(document()->fileName()) : QString();
    if (selection.size() == 1 && !openPage.isEmpty()
        && QDir::cleanPath(pagePathAtIndex(selection.first())) == openPage) {
        // The open page only moved in the list: it stays open as it is. Opening it again would read
        // it from disk and throw away edits not yet saved.
        m_selectedCells = {cellPointString(cellPointForPageIndex(selection.first()))};
    } else if (selection.size() == 1) {
        // A single page that is not open is selected and then opened, as after a click; several
        // pages are only marked as selected.
        reloadPageTableAndSelectIndex(selection.first());
    } else {
        setSelectedPageIndexes(selection);
    }
    refreshPageGrid();
    saveAlbumXMLFile();
    updatePageSelectorPopup();
    return true;
}

bool ASAlbumLibraryController::tableViewWriteRowsWithIndexes(const QList<int> &rows, QMimeData *pasteboard)
{
    if (!pasteboard)
        return true;
    QVariantList list;
    // The explicit qint64 fixes the type in the archive; rowsFromPasteboard passes over numbers of
    // another type.
    for (int row : rows)
        list.append(qint64(row));
    pasteboard->setData(AlbumPboardType, Archiver::archive(list));
    return true;
}

int ASAlbumLibraryController::tableViewValidateDropProposedRow(const QMimeData *drag, int row, int position) const
{
    if (drag && drag->hasFormat(PagePboardType)) {
        // Pages are dropped onto an album, not between two, and not onto the selected one, which
        // they come from.
        if (position == DropAbove || row == selectedAlbumRow())
            return DragOperationNone;
        // Pages may be copied only into an album of the same page size: 864 x 864 pages are
        // refused by a 612 x 792 album, and so is an album whose dictionary cannot be read.
        const std::optional<QSizeF> size = storedAlbumSize(albumPathAtIndex(row));
        return size && sameSinglePrecision(*size, m_dragPageSize) ? DragOperationCopy : DragOperationNone;
    }
    // Albums can only be put in another order, so dropping one on a row has no meaning; between
    // rows it is a move.
    if (drag && drag->hasFormat(AlbumPboardType) && position == DropOn)
        return DragOperationNone;
    return DragOperationGeneric;
}

bool ASAlbumLibraryController::tableViewAcceptDropRow(const QMimeData *drag, int row, int)
{
    if (drag && drag->hasFormat(AlbumPboardType)) {
        QStringList moving;
        // Rows past the end of the list are skipped; negative ones were already dropped by
        // rowsFromPasteboard. Paths are kept because each move changes the rows.
        for (int dragged : rowsFromPasteboard(drag))
            if (dragged < m_albumPathsArray.size())
                moving.append(m_albumPathsArray.at(dragged));
        const QString loadedPath = m_albumPathsArray.value(m_loadedAlbumIndex);
        QStringList selectedPaths;
        for (int selected : std::as_const(m_selectedAlbumRows))
            selectedPaths.append(m_albumPathsArray.value(selected));
        // The list's size is a valid goal: it is the place behind the last album.
        int target = std::clamp(row, 0, int(m_albumPathsArray.size()));
        for (const QString &path : std::as_const(moving)) {
            const int from = int(m_albumPathsArray.indexOf(path));
            moveObjectAtIndex(m_albumPathsArray, from, target);
            moveObjectAtIndex(m_albumNamesArray, from, target);
            // An album coming from the target row or below lands at the target, so the next one
            // goes after it; one from above leaves the target as it is. Dragging rows 0 and 3 to
            // position 2 keeps 2 after the first move and gives 3 after the second.
            if (from >= target)
                ++target;
        }
        // The loaded album keeps its pages wherever its row went.
        m_loadedAlbumIndex = int(m_albumPathsArray.indexOf(loadedPath));
        // The old selection is first carried to its new rows. If the question asked by
        // setSelectedAlbumRows holds the change back, the table still marks the albums that were
        // selected before the drop.
        m_selectedAlbumRows.clear();
        for (const QString &path : std::as_const(selectedPaths))
            if (m_albumPathsArray.contains(path))
                m_selectedAlbumRows.append(int(m_albumPathsArray.indexOf(path)));
        std::sort(m_selectedAlbumRows.begin(), m_selectedAlbumRows.end());
        reloadAlbumTableView();
        QList<int> rows;
        for (const QString &path : std::as_const(moving))
            rows.append(int(m_albumPathsArray.indexOf(path)));
        setSelectedAlbumRows(rows);
        reloadAlbumTableView();
        saveLibraryXMLFile();
        return true;
    }
    if (drag && drag->hasFormat(PagePboardType)) {
        QList<int> pages;
        for (const QPoint &cell : cellsFromPasteboard(drag)) {
            const int index = pageIndexForCellPoint(cell);
            // Unlike a drop in the grid, a cell without a page is left out and the others are
            // still copied; copyPages drops the spacers.
            if (index >= 0)
                pages.append(index);
        }
        copyPages(pages, row);
    }
    return true;
}
