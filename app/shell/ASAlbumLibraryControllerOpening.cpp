// Opening the selected page as the window's page document, the selection questions that first deal
// with an edited page (the page save prompt and what waits for it), the temporary page folder that
// holds the open page's auto-recover copy, and the recovered pages made from such copies after the
// program ended abnormally.
#include "ASAlbumLibraryController.h"

#include "ASAlbumLibraryHost.h"
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASGraphicView.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ASShellContext.h"
#include "Alert.h"
#include "IoError.h"
#include "LocalizedString.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "RunLoop.h"
#include "UserDefaults.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

namespace {

const QString kAlbumoraStrings = QStringLiteral("Albumora Strings");
const QString kDialogStrings = QStringLiteral("DialogStrings");
const QString kPromptKey = QStringLiteral("Page Save Prompt");
const QString kPageType = QStringLiteral("Albumora Format");
constexpr int kDeferredOpenMilliseconds = 100;

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString recoveredSuffix()
{
    return LocalizedString(QStringLiteral(" (recovered)"), kAlbumoraStrings);
}

QString withRecoveredSuffix(const QString &name)
{
    const QString suffix = recoveredSuffix();
    return name.endsWith(suffix) ? name : name + suffix;
}

// Moves a recovered copy into its album, once: after the move the temporary folder no longer holds
// it, so a start that ends before the folder is emptied cannot add it a second time. Across file
// systems it is copied whole (beside, then moved in) and the copy removed after.
bool moveRecoveredCopy(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return false;
    if (QDir().rename(from, to))
        return true;
    if (!ASAlbumLibraryController::copyItemAtPath(from, to))
        return false;
    QDir(from).removeRecursively();
    return true;
}

// The page lists of an album dictionary as stored, the names and spreads fitted to the paths.
struct StoredPageLists {
    QStringList paths;
    QStringList names;
    QList<bool> spreads;
};

StoredPageLists readPageLists(const QVariantMap &dict)
{
    const PagePackageFormat::Album album = PagePackageFormat::albumFromDictionary(dict);
    StoredPageLists lists{album.pagePaths, album.pageNames, album.pageSpreads};
    while (lists.names.size() < lists.paths.size())
        lists.names.append(QStringLiteral("(Recovered)"));
    lists.names.resize(lists.paths.size());
    ASAlbumLibraryController::errorCheckSpreadsArray(lists.spreads, lists.paths.size());
    return lists;
}

void storePageLists(QVariantMap &dict, const StoredPageLists &lists, qsizetype selected)
{
    QVariantList paths, names, spreads;
    for (const QString &path : lists.paths)
        paths.append(path);
    for (const QString &name : lists.names)
        names.append(name);
    for (bool spread : lists.spreads)
        spreads.append(spread);
    dict.insert(QStringLiteral("PagePaths"), paths);
    dict.insert(QStringLiteral("PageNames"), names);
    dict.insert(QStringLiteral("PageSpreads"), spreads);
    dict.insert(QStringLiteral("SelectedPageIndex"), qint64(selected));
}

}  // namespace

ASAlbumLibraryController::PageCanvas *ASAlbumLibraryController::canvas()
{
    if (m_pageCanvas)
        return m_pageCanvas;
    return m_host.windowPageCanvas();
}

void ASAlbumLibraryController::endCanvasEditing()
{
    PageCanvas *page = canvas();
    if (page && page->editingGraphic())
        page->endEditing();
}

void ASAlbumLibraryController::hidePageView(bool hide, const QString &message)
{
    deselectAll();
    m_pageIsHidden = hide;
    m_pageViewMessage = hide ? message : QString();
    if (PageCanvas *page = canvas())
        page->setPageIsHidden(hide, message);
    m_host.pageViewMessageChanged();
}

// ---- Opening a page

void ASAlbumLibraryController::selectPageAtIndex(int index)
{
    if (index < 0 || index >= m_pagePathsArray.size() || isDummyPageEntry(m_pagePathsArray.at(index)))
        return;
    const QString path = pagePathAtIndex(index);
    if (path.isEmpty())
        return;
    endCanvasEditing();
    if (mainWindow()) {
        mainWindow()->progressIndicator->show();
        mainWindow()->progressText->setText(LocalizedString(QStringLiteral("Loading Page..."), kAlbumoraStrings));
        mainWindow()->progressText->show();
        mainWindow()->progressText->repaint();
    }
    m_host.orderOutInspector();
    deselectAll();

    // Whatever led here, a page with edits is never closed unsaved: the selection questions ask first,
    // and a way round them (a page hidden behind a message, a selection made by the program) saves it.
    // A page that cannot be saved keeps its auto-recover copy.
    bool previousSaved = true;
    if (ASDocument *open = m_host.document(); open && open->isDocumentEdited())
        previousSaved = saveCurrentPage();

    auto *document = new ASDocument(this);
    m_host.setLoadingPage(true);
    QString error;
    const bool opened =
        document->initWithContentsOfFile(path, ASDocument::documentTypeStringForExtension(pathExtension(path)), &error);
    m_host.setLoadingPage(false);

    QPointer<ASDocument> previous = m_host.document();
    if (opened) {
        m_host.setDocument(document);
        // Guarded: a page released while this controller itself goes away finds no one to tell.
        QPointer<ASAlbumLibraryController> self(this);
        connect(document, &Document::closed, this, [self, document] {
            if (self)
                self->documentClosed(document);
        });
        connect(document, &QObject::destroyed, this, [self] {
            if (self && !self->document())
                if (PageCanvas *page = self->canvas())
                    page->setDocument(nullptr);
        });
    } else {
        qWarning().noquote() << "The page" << path << "could not be opened:" << error;
        document->deleteLater();
        // The page shown before is left as well: the grid no longer selects it.
        m_host.setDocument(nullptr);
    }
    if (previous && previous != document) {
        if (!previousSaved)
            previous->forceSaveTemporaryFile();  // the copy holds the edits the save could not keep
        previous->killTempFileTimer();
        if (PageCanvas *page = canvas())
            page->setDocument(nullptr);
        if (!previousSaved) {
            // Its copy stays for the next start's recovery: the temporary folder is kept.
            previous->setTemporaryFilePath(QString());
            noteLibraryProblem(QStringLiteral("the page %1 could not be saved; its auto-recover copy is kept").arg(previous->fileName()));
        }
        previous->close();
        previous->deleteLater();
        if (previousSaved)
            emptyTemporaryFilesFolder();
    }
    if (opened) {
        // Named after the album folder and the page, so that a start after an abnormal end can put
        // the copy back into its album; as private as the temporary-files folder it is in.
        const QString &temporary = ASApplicationContext::current().ASTemporaryFilesPath;
        const QString albumFolder = albumNameForFolderName(lastPathComponent(albumPathAtIndex(selectedAlbumRow())));
        if (!temporary.isEmpty() && !albumFolder.isEmpty()) {
            const QString folder = stringByAppendingPathComponent(temporary, albumFolder);
            const bool made = QFileInfo(folder).isDir()
                              || QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            const int selected = selectedPageIndex();
            if (made && selected >= 0)
                document->setTemporaryFilePath(stringByAppendingPathComponent(folder, lastPathComponent(pagePathAtIndex(selected))));
        }
        // The layer pop-up lists the new page's layers.
        m_host.pageOpened();
        if (PageCanvas *page = canvas())
            page->setDocument(document);
        hidePageView(false, QString());
    } else {
        hidePageView(true, LocalizedString(QStringLiteral("The page could not be opened."), kAlbumoraStrings));
    }
    if (mainWindow()) {
        mainWindow()->progressIndicator->hide();
        mainWindow()->progressText->clear();
    }
    updatePageSelectorPopup();
    m_host.layersWindowFollowPage();
}

void ASAlbumLibraryController::documentClosed(ASDocument *document)
{
    // A closed page is no longer the window's, nor the canvas's, even before it is released.
    if (m_host.document() != document)
        return;
    if (PageCanvas *page = canvas())
        page->setDocument(nullptr);
    m_host.setDocument(nullptr);
}

// ---- The selection questions

bool ASAlbumLibraryController::pageNeedsAttention() const
{
    return document() && document()->isDocumentEdited() && !m_pageIsHidden;
}

bool ASAlbumLibraryController::shouldSelectAlbumRows(const QList<int> &rows)
{
    if (m_ignoreTableSelectionChanges)
        return true;
    if (rows == m_selectedAlbumRows)
        return false;
    if (m_saveAlbumXMLFile)
        saveAlbumXMLFile();
    return leavePageOrAsk([this, rows] { m_postSaveAlbumTableSelection = rows; });
}

bool ASAlbumLibraryController::shouldSelectCells(const QStringList &cells)
{
    if (m_ignoreTableSelectionChanges)
        return true;
    if (cells == m_selectedCells)
        return false;
    for (const QString &cell : cells) {
        const int index = pageIndexForCellPoint(cellPointFromString(cell));
        if (index < 0 || index >= m_pagePathsArray.size())
            return false;
        const QString component = lastPathComponent(m_pagePathsArray.at(index));
        if (component == QLatin1String("in"))
            return false;
        if (component == QLatin1String("dum")) {
            if (cells.size() > 1)
                return false;
            m_preDummyClickSelection = m_selectedCells;
        }
    }
    return leavePageOrAsk([this, cells] { m_postSavePageTableSelection = cells; });
}

void ASAlbumLibraryController::pageTableSelectionDidChange()
{
    if (m_ignoreTableSelectionChanges)
        return;
    m_saveAlbumXMLFile = true;
    if (m_selectedCells.size() == 1) {
        const int index = pageIndexForCellPoint(cellPointFromString(m_selectedCells.first()));
        if (index >= 0 && index < m_pagePathsArray.size()) {
            if (lastPathComponent(m_pagePathsArray.at(index)) == QLatin1String("dum")) {
                m_clickedDummyPageIndex = index;
                m_host.processPlusButton(2);
            } else {
                selectPageAtIndex(index);
            }
        }
    } else if (m_selectedCells.size() > 1) {
        hidePageView(true, LocalizedString(QStringLiteral("Multiple Selected Pages"), kAlbumoraStrings));
    } else {
        hidePageView(true, LocalizedString(QStringLiteral("Nothing Selected"), kAlbumoraStrings));
    }
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
    m_host.clearSlideshow();
}

void ASAlbumLibraryController::reloadPageTableAndSelectIndex(int index)
{
    m_ignoreTableSelectionChanges = true;
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
    const int adjusted = adjustPageIndexIfNecessary(index);
    const QPoint cell = cellPointForPageIndex(adjusted);
    if (cell.x() >= 0 && cell.y() >= 0 && cell.x() < numberOfRowsInPageTable() && cell.y() < m_pageTableColumns) {
        m_selectedCells = {cellPointString(cell)};
        m_ignoreTableSelectionChanges = false;
        // Later, so that the grid shows its selection before the page loads.
        const QString entry = m_pagePathsArray.value(adjusted);
        RunLoop::performAfterDelay(
            this,
            [this, adjusted, entry] {
                // The list may have changed in the meantime: the page meant must still stand there.
                if (m_pagePathsArray.value(adjusted) == entry)
                    m_host.selectPageAtIndexNum(adjusted);
            },
            kDeferredOpenMilliseconds);
        if (mainWindow()) {
            mainWindow()->pageTable->reloadData();
            mainWindow()->pageTable->scrollToCell(cell);
        }
    }
    m_ignoreTableSelectionChanges = false;
}

void ASAlbumLibraryController::userSelectedPageIndex(int index)
{
    if (index < 0 || index >= m_pagePathsArray.size())
        return;
    const QStringList proposal{cellPointString(cellPointForPageIndex(index))};
    if (shouldSelectCells(proposal))
        setSelectedCells(proposal);
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
}

void ASAlbumLibraryController::userSelectedAlbumRows(const QList<int> &rows)
{
    setSelectedAlbumRows(rows);
}

// ---- Saving and the save prompt

bool ASAlbumLibraryController::saveCurrentPage()
{
    ASDocument *document = m_host.document();
    if (!document)
        return true;
    // A crop under way ends with the selection, so the page is saved cropped as shown.
    if (PageCanvas *page = canvas(); page && page->isCropping())
        page->clearSelection();
    endCanvasEditing();
    if (mainWindow()) {
        mainWindow()->progressIndicator->show();
        mainWindow()->progressText->setText(LocalizedString(QStringLiteral("Saving Page..."), kAlbumoraStrings));
        mainWindow()->progressText->show();
        mainWindow()->progressText->repaint();
    }
    document->saveDocument(nullptr);
    if (mainWindow()) {
        mainWindow()->progressIndicator->hide();
        mainWindow()->progressText->clear();
    }
    return !document->isDocumentEdited();
}

void ASAlbumLibraryController::emptyTemporaryFilesFolder()
{
    const QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    if (folder.isEmpty())
        return;
    // The page being opened may already draw from files here (a converted background).
    const QStringList inUse = document() ? document()->temporaryFilesInUse() : QStringList();
    for (const QFileInfo &item : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (inUse.contains(QDir::cleanPath(item.filePath())))
            continue;
        if (item.isDir() && !item.isSymLink())
            QDir(item.filePath()).removeRecursively();
        else
            QFile::remove(item.filePath());
    }
}

void ASAlbumLibraryController::displaySavePrompt()
{
    if (m_promptingForPage)
        return;
    m_promptingForPage = true;
    Alert alert;
    alert.messageText = LocalizedString(QStringLiteral("Do you want to save the changes you made to this page?"), kDialogStrings);
    alert.icon = m_host.savePageAppIcon();
    alert.informativeText = LocalizedString(QStringLiteral("Your changes will be lost if you don't save them."), kDialogStrings);
    alert.buttons = {LocalizedString(QStringLiteral("Save"), kDialogStrings),
                     LocalizedString(QStringLiteral("Don't Save"), kDialogStrings),
                     LocalizedString(QStringLiteral("Cancel"), kDialogStrings)};
    // The check box turns the prompt off, and only together with Save (below).
    alert.showsSuppressionButton = true;
    alert.suppressionTitle = LocalizedString(QStringLiteral("Always save without asking"), kDialogStrings);
    QPointer<ASAlbumLibraryController> self(this);
    alert.beginSheet(window(), [self](Alert::Answer answer) {
        if (!self)
            return;
        const int tag = answer.button == Alert::FirstButton ? 2 : answer.button == Alert::SecondButton ? 1 : 0;
        self->savePromptPanelAction(tag, answer.suppressed);
    });
}

void ASAlbumLibraryController::savePromptPanelAction(int tag, bool skipPromptChecked)
{
    bool goOn = false;
    if (tag == 2) {
        // A page that could not be saved is not left: going on would lose its changes.
        goOn = saveCurrentPage();
        if (skipPromptChecked)
            defaults().setBool(false, kPromptKey);
    } else if (tag == 1) {
        if (ASDocument *document = m_host.document()) {
            if (PageCanvas *page = canvas(); page && page->isCropping())
                page->cancelOperation();
            QString error;
            if (!document->revertToContentsOfFile(document->fileName(), kPageType, &error))
                qWarning().noquote() << "The page could not be read again:" << error;
            document->updateChangeCount(Document::ChangeCleared);
        }
        emptyTemporaryFilesFolder();
        goOn = true;
    }
    m_promptingForPage = false;
    if (!goOn) {
        m_clickedDummyPageIndex = -1;
        m_preDummyClickSelection.clear();
    }

    if (m_postSaveAlbumTableSelection) {
        const QList<int> rows = *m_postSaveAlbumTableSelection;
        m_postSaveAlbumTableSelection.reset();
        if (goOn)
            setSelectedAlbumRows(rows);
        reloadAlbumTableView();
    } else if (m_postSavePageTableSelection) {
        const QStringList cells = *m_postSavePageTableSelection;
        m_postSavePageTableSelection.reset();
        if (goOn) {
            setSelectedCells(cells);
            if (mainWindow() && !cells.isEmpty())
                mainWindow()->pageTable->scrollToCell(cellPointFromString(cells.first()));
        }
        if (mainWindow())
            mainWindow()->pageTable->reloadData();
    } else if (m_postSaveDone || m_postSaveCancelled) {
        std::function<void()> done = std::move(m_postSaveDone);
        std::function<void()> cancelled = std::move(m_postSaveCancelled);
        m_postSaveDone = {};
        m_postSaveCancelled = {};
        if (goOn && done)
            done();
        else if (!goOn && cancelled)
            cancelled();
    } else if (m_postSaveCommandPending) {
        const int code = m_postSaveAction;
        m_postSaveAction = 0;
        m_postSaveCommandPending = false;
        if (goOn) {
            m_host.runPostponedCommand(code);
        } else if (code == QuitAfterSave) {
            if (auto *app = ASShellContext::current().ASSharedAppController)
                app->cancelTermination();
        }
    }
}

bool ASAlbumLibraryController::leavePageOrAsk(const std::function<void()> &rememberWhatWaits)
{
    if (!pageNeedsAttention())
        return true;
    if (!defaults().boolForKey(kPromptKey)) {
        saveCurrentPage();
        return true;
    }
    if (m_promptingForPage)
        return false;
    rememberWhatWaits();
    displaySavePrompt();
    return false;
}

void ASAlbumLibraryController::saveOrPromptForPage(std::function<void()> done, std::function<void()> cancelled)
{
    if (leavePageOrAsk([this, &done, &cancelled] {
            m_postSaveDone = std::move(done);
            m_postSaveCancelled = std::move(cancelled);
        }))
        done();
}

bool ASAlbumLibraryController::leavePageBeforeCommand(int code)
{
    return leavePageOrAsk([this, code] {
        m_postSaveAction = code;
        m_postSaveCommandPending = true;
    });
}

void ASAlbumLibraryController::runPostponedCommand(int code)
{
    switch (code) {
    case QuitAfterSave:
        emptyTemporaryFilesFolder();
        if (auto *app = ASShellContext::current().ASSharedAppController)
            app->myTerminateAction(this);
        break;
    case NewAlbumAfterSave:
    case NewPageAfterSave:
        m_host.processPlusButton(code);
        break;
    case ExportPageAfterSave:
        m_host.exportPage();
        break;
    case ExportAlbumAfterSave:
        m_host.exportAlbum();
        break;
    case DuplicateAlbumsAfterSave:
        duplicateSelectedAlbums();
        break;
    case DuplicatePagesAfterSave:
        duplicateSelectedPages();
        break;
    default:
        // The slideshow (8) comes with its own window, which is not built yet: nothing runs.
        break;
    }
}

void ASAlbumLibraryController::saveThenQuit()
{
    if (!defaults().boolForKey(kPromptKey)) {
        // A page that could not be saved keeps the program open (its alert says why): quitting would
        // lose the changes, and emptying the temporary files its auto-recover copy too.
        if (!saveCurrentPage()) {
            if (auto *app = ASShellContext::current().ASSharedAppController)
                app->cancelTermination();
            return;
        }
        emptyTemporaryFilesFolder();
        if (auto *app = ASShellContext::current().ASSharedAppController)
            app->myTerminateAction(nullptr);
        return;
    }
    // Quitting asks about an edited page even when the canvas hides it.
    if (m_promptingForPage)
        return;
    m_postSaveAction = QuitAfterSave;
    m_postSaveCommandPending = true;
    displaySavePrompt();
}

// ---- Recovered pages

int ASAlbumLibraryController::checkForRecoveredFile()
{
    const QString temporary = ASApplicationContext::current().ASTemporaryFilesPath;
    if (temporary.isEmpty())
        return -1;
    int found = -1;
    bool everyCopyPlaced = true;
    const QFileInfoList folders = QDir(temporary).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &folder : folders) {
        // An album's folder of page copies; a package here is something else.
        if (folder.isSymLink() || isPackageName(folder.fileName()))
            continue;
        const QFileInfoList copies = QDir(folder.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo &copy : copies) {
            if (copy.isSymLink() || pathExtension(copy.fileName()) != PagePackageFormat::PageExtension)
                continue;
            // A copy that does not read as a page (cut short, damaged) would be listed and never
            // open: it goes with the temporary-files folder.
            if (!dimensionInfoForFileAtPath(copy.filePath())) {
                noteLibraryProblem(QStringLiteral("the recovered copy %1 does not read as a page; it is dropped").arg(copy.filePath()));
                continue;
            }
            int album = addRecoveredPage(copy.filePath(), folder.fileName());
            // A copy whose album or page entry has gone still holds the user's work: it goes into
            // the selected album rather than away with the temporary-files folder.
            if (album < 0)
                album = addUnmatchedRecoveredPage(copy.filePath());
            if (album < 0)
                everyCopyPlaced = false;
            else if (found < 0)
                found = album;
        }
    }
    if (everyCopyPlaced)
        emptyTemporaryFilesFolder();
    else
        noteLibraryProblem(QStringLiteral("recovered pages in %1 found no album; they are left there").arg(temporary));
    return found;
}

int ASAlbumLibraryController::addRecoveredPage(const QString &copyPath, const QString &folderName)
{
    int album = -1;
    for (int i = 0; i < m_albumPathsArray.size(); ++i) {
        if (albumNameForFolderName(lastPathComponent(albumPathAtIndex(i))) == folderName) {
            album = i;
            break;
        }
    }
    if (album < 0)
        return -1;
    const QString albumPath = albumPathAtIndex(album);
    const QString dictPath = stringByAppendingPathComponent(albumPath, albumDictNameForAlbumAtPath(albumPath));
    IoError problem;
    std::optional<QVariantMap> dict = PagePackageFormat::readDictionaryFile(dictPath, MaxLibraryFileBytes, &problem);
    if (!dict)
        return -1;
    StoredPageLists lists = readPageLists(*dict);
    const QString copyName = lastPathComponent(copyPath);
    qsizetype entry = -1;
    for (qsizetype i = 0; i < lists.paths.size(); ++i) {
        if (lastPathComponent(lists.paths.at(i)) == copyName) {
            entry = i;
            break;
        }
    }
    if (entry < 0)
        return -1;

    const QString target = stringByMakingPathUnique(stringByAppendingPathComponent(
        albumPath, withRecoveredSuffix(stringByDeletingPathExtension(copyName)) + QLatin1Char('.') + PagePackageFormat::PageExtension));
    if (target.isEmpty() || !moveRecoveredCopy(copyPath, target))
        return -1;
    hideFileExtension(target);

    const qsizetype at = entry + 1;
    lists.paths.insert(at, target);
    lists.names.insert(at, withRecoveredSuffix(lists.names.at(entry)));
    lists.spreads.insert(at, lists.spreads.at(entry));
    storePageLists(*dict, lists, at);
    QString error;
    if (!ASAlbumLibraryController::writeLibraryFile(dictPath, *dict, &error))
        noteLibraryProblem(QStringLiteral("%1 could not be written: %2").arg(dictPath, error));
    else
        hideFileExtension(dictPath);
    return album;
}

int ASAlbumLibraryController::addUnmatchedRecoveredPage(const QString &copyPath)
{
    if (m_albumPathsArray.isEmpty())
        return -1;
    const int album = std::clamp(m_loadingLibrarySelection, 0, int(m_albumPathsArray.size()) - 1);
    const QString albumPath = albumPathAtIndex(album);
    if (albumPath.isEmpty())
        return -1;
    const QString name = withRecoveredSuffix(stringByDeletingPathExtension(lastPathComponent(copyPath)));
    const QString target = stringByMakingPathUnique(
        stringByAppendingPathComponent(albumPath, cleanFileName(name) + QLatin1Char('.') + PagePackageFormat::PageExtension));
    if (target.isEmpty() || !moveRecoveredCopy(copyPath, target))
        return -1;
    hideFileExtension(target);

    // Listed last and selected; an album without a readable dictionary lists it when it loads.
    const QString dictPath = stringByAppendingPathComponent(albumPath, albumDictNameForAlbumAtPath(albumPath));
    IoError problem;
    std::optional<QVariantMap> dict = PagePackageFormat::readDictionaryFile(dictPath, MaxLibraryFileBytes, &problem);
    if (!dict)
        return album;
    StoredPageLists lists = readPageLists(*dict);
    const std::optional<QVariantMap> dimensions = dimensionInfoForFileAtPath(target);
    lists.paths.append(target);
    lists.names.append(name);
    lists.spreads.append(dimensions && PagePackageFormat::storedFlag(dimensions->value(QStringLiteral("isPageSpread"))));
    storePageLists(*dict, lists, lists.paths.size() - 1);
    QString error;
    if (ASAlbumLibraryController::writeLibraryFile(dictPath, *dict, &error))
        hideFileExtension(dictPath);
    else
        noteLibraryProblem(QStringLiteral("%1 could not be written: %2").arg(dictPath, error));
    return album;
}

void ASAlbumLibraryController::displayRecoveredFileAlert()
{
    Alert alert;
    alert.style = Alert::Informational;
    alert.messageText =
        LocalizedString(QStringLiteral("Albumora wasn't properly shut down the last time it was run."), kDialogStrings);
    alert.informativeText = LocalizedString(
        QStringLiteral("Some of your changes may not have been saved. A copy of the page you were editing has been added "
                       "to the selected album with \"(recovered)\" appended to the page name."),
        kDialogStrings);
    alert.beginSheet(window(), [](Alert::Answer) {});
}
