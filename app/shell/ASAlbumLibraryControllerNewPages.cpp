// New albums and pages: the plus-button commands, the end of the template chooser, blank pages and
// spreads of the album's size, pages and albums made from files and templates, and the author record
// written into each, and the sheets shown after files were opened. The chooser is reached through its
// maker only, so the library works the same with the real chooser, with a test's, and with none (the
// commands then make blank ones).
#include "ASAlbumLibraryController.h"

#include "ASAlbumLibraryHost.h"
#include "ASDocument.h"
#include "ASHelpWindowController.h"
#include "ASTemplateChooser.h"
#include "Archiver.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "OpenPanel.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PlistDictionary.h"
#include "PrintSettings.h"
#include "PropertyList.h"
#include "RunLoop.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kAlbumoraStrings = QStringLiteral("Albumora Strings");
const QString kFormat = QStringLiteral("Albumora Format");
// Binding a reference does not read the string behind it. That matters in a static initialiser,
// because the order in which objects from different source files are constructed is not fixed.
const QString &kPageExtension = PagePackageFormat::PageExtension;
const QString &kAlbumDictExtension = PagePackageFormat::AlbumDictionaryExtension;
// The bound given to readDictionaryFile when a copied album's dictionary is read back: 64 << 20 is
// 67,108,864 bytes, or 64 MiB.
constexpr qsizetype kMaxDictionaryBytes = qsizetype(64) << 20;

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

struct AuthorDefaults {
    QString name;
    QString url;
    QImage picture;
};

// Reads the defaults afresh at each call, so a changed name, URL or picture applies to the next
// page or album made. Nothing is cached between calls.
AuthorDefaults authorDefaults()
{
    AuthorDefaults author{defaults().stringForKey(QStringLiteral("Author Name")),
                          defaults().stringForKey(QStringLiteral("Author URL")), QImage()};
    const QByteArray data = defaults().dataForKey(QStringLiteral("Author Picture Data"));
    if (!data.isEmpty())
        author.picture = QImage::fromData(data);
    // A null picture covers two cases at once: no bytes were stored, or fromData could not decode
    // the stored ones. Both fall back to the named image.
    if (author.picture.isNull())
        author.picture = NamedImage::image(QStringLiteral("AuthorPicture"));
    return author;
}

// A typed name as a file name, or the default when nothing of it can name a file.
QString componentForName(const QString &name, const char *fallback)
{
    const QString component = cleanFileName(name);
    return component.isEmpty() ? QString::fromLatin1(fallback) : component;
}

// Encodes the image in memory. A null image and a failed encoding both give an empty array, so
// saveAuthorFileWithName needs a single isEmpty test to leave the picture out of the record.
QByteArray tiffData(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    // On failure a fresh empty array is returned instead of data, which may already hold part of
    // an encoding.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "TIFF"))
        return {};
    return data;
}

}  // namespace

// The two markers travel in the parameter that otherwise holds a source path. createPageWithName
// and createAlbumWithName compare against them before they treat the value as a path, so a new
// kind of blank page needs its test in both places.
const QString ASAlbumLibraryController::BlankPageMarker = QStringLiteral("Blank Page");
const QString ASAlbumLibraryController::BlankSpreadMarker = QStringLiteral("Blank 2-Page Spread");

// ---- The plus button and the chooser

void ASAlbumLibraryController::plusButtonAction(int tag)
{
    // Tag 2 makes a page and tag 1 an album. Any other tag is dropped here, before the selection
    // is touched.
    if (tag != 1 && tag != 2)
        return;
    deselectAll();
    // The continuation may run only after the user has answered about the edited page, and the
    // controller can be gone by then. The guarded pointer is null in that case and the command
    // ends quietly.
    QPointer<ASAlbumLibraryController> self(this);
    saveOrPromptForPage([self, tag] {
        if (!self)
            return;
        if (self->m_templateChooserMaker) {
            self->m_host.processPlusButton(tag);
            return;
        }
        // No chooser attached: the command makes what the chooser offers first, a blank page.
        if (tag == 2) {
            self->createPageWithName(LocalizedString(QStringLiteral("New Page"), kAlbumoraStrings), BlankPageMarker);
        } else {
            // The flag must be raised before the call: createAlbumWithName reads it at its end to
            // decide whether the new album is selected, and lowers it again.
            self->m_forceSelectPage1 = true;
            self->createAlbumWithName(LocalizedString(QStringLiteral("New Album"), kAlbumoraStrings), self->m_albumPageSize,
                                      BlankPageMarker);
        }
    });
}

// Makes the chooser and begins its sheet, with code 1 asking for albums. The answer comes back
// through chooseTemplate, which takes the chooser out of m_layoutSheetController.
void ASAlbumLibraryController::processPlusButton(int code)
{
    if (!m_templateChooserMaker)
        return;
    // Fractions of a point are cut off, not rounded: an album of 612.9 x 792.5 gives the chooser
    // 612 x 792.
    const QSizeF size(int(m_albumPageSize.width()), int(m_albumPageSize.height()));
    // The member owns the chooser while its sheet is up. A maker may return null, and then no
    // sheet begins.
    m_layoutSheetController = m_templateChooserMaker(size, code == 1, this);
    if (m_layoutSheetController)
        m_layoutSheetController->beginSheet();
}

// Remembers the place of the clicked spacer and the cells that were selected before the click, so
// chooseTemplate can put them back on cancel. Indices outside the page list are skipped: with four
// pages, a former selection of 1 and 7 keeps only page 1.
void ASAlbumLibraryController::setClickedDummyPageIndex(int index, const QList<int> &selectionBefore)
{
    // While this is zero or more, it is also the position at which the next new page goes in.
    // chooseTemplate sets it back to -1.
    m_clickedDummyPageIndex = index;
    m_preDummyClickSelection.clear();
    for (int selected : selectionBefore)
        if (selected >= 0 && selected < m_pagePathsArray.size())
            insertCellInSortedArray(cellPointForPageIndex(selected), m_preDummyClickSelection);
}

void ASAlbumLibraryController::chooseTemplate(bool ok)
{
    // Ownership moves to a local, so the member is already empty while the rest runs and the
    // chooser is destroyed at the point chosen below.
    std::unique_ptr<ASTemplateChooser> chooser = std::move(m_layoutSheetController);
    QString path, name;
    bool albums = false;
    QSizeF albumSize;
    bool helpDue = false;
    // All answers are copied out now, because the chooser is closed and destroyed before the page
    // or album is made from them.
    if (ok && chooser) {
        path = chooser->selectedPath();
        name = chooser->nameString();
        albums = chooser->showingAlbums();
        albumSize = chooser->albumSize();
        helpDue = chooser->isSmartTemplate() && !defaults().boolForKey(QStringLiteral("DisableSmartTemplateHelp"));
    }
    if (chooser)
        chooser->closeLayoutSheet();
    chooser.reset();

    if (ok) {
        if (!albums) {
            createPageWithName(name.isEmpty() ? LocalizedString(QStringLiteral("New Page"), kAlbumoraStrings) : name, path);
        } else {
            // A new album opens on its first page.
            m_forceSelectPage1 = true;
            createAlbumWithName(name.isEmpty() ? LocalizedString(QStringLiteral("New Album"), kAlbumoraStrings) : name,
                                albumSize, path);
        }
        if (helpDue) {
            // The help window is built and given its first view once, then kept. Later smart
            // templates only show the same window again.
            if (!m_smartTemplateHelp) {
                m_smartTemplateHelp = std::make_unique<ASHelpWindowController>(window());
                m_smartTemplateHelp->showViewIndex(0, LocalizedString(QStringLiteral("Smart Template Instructions"),
                                                                      kAlbumoraStrings));
            }
            m_smartTemplateHelp->showWindow();
        }
    } else {
        // A cancelled chooser can leave a library without albums. The default albums are then made
        // and the first is selected, so that a page can be added afterwards.
        if (m_albumPathsArray.isEmpty()) {
            createDefaultAlbums();
            reloadAlbumTableAndSelectIndex(0);
        }
        if (m_clickedDummyPageIndex >= 0) {
            // The spacer's click is taken back: the cells selected before it, without opening anything.
            m_ignoreTableSelectionChanges = true;
            m_selectedCells = m_preDummyClickSelection;
            // Both refreshes run while m_ignoreTableSelectionChanges is still raised. Lowering it
            // before them would let the restored cells count as a new selection.
            refreshPageGrid();
            updatePageSelectorPopup();
            m_ignoreTableSelectionChanges = false;
        }
    }
    // The spacer state is cleared on both outcomes, and only at the end, since createPageWithName
    // above still reads m_clickedDummyPageIndex for the insertion place.
    m_preDummyClickSelection.clear();
    m_clickedDummyPageIndex = -1;
}

QWidget *ASAlbumLibraryController::smartTemplateHelpWindow() const
{
    return m_smartTemplateHelp ? m_smartTemplateHelp->window() : nullptr;
}

// ---- Pages

QString ASAlbumLibraryController::createBlankPageWithName(const QString &name, const QString &albumPath, bool updateArrays, bool isSpread)
{
    // The host's flag is saved and put back instead of simply cleared, so a call made while the
    // host is already loading a page leaves it loading.
    const bool wasLoading = m_host.isLoadingPage();
    m_host.setLoadingPage(true);
    ASDocument page;
    page.setDimensionInfo(ASDocument::blankPageDimensionInfo(m_albumPageSize, isSpread));
    // The paper is one page even for a spread, turned when the page is wider than high.
    page.ourSetPrintInfo(PrintSettings::forPaperSize(m_albumPageSize));
    m_host.setLoadingPage(wasLoading);
    const QString path = stringByMakingPathUnique(stringByAppendingPathComponent(
        albumPath, componentForName(name, "New Page") + QLatin1Char('.') + kPageExtension));
    QString error;
    if (path.isEmpty() || !page.writeSafelyToFile(path, kFormat, &error)) {
        noteLibraryProblem(QStringLiteral("the page %1 could not be written: %2").arg(path, error));
        return {};
    }
    hideFileExtension(path);
    // A remembered spacer index counts only from 0 up to the number of pages. With three pages,
    // index 1 inserts before the second page, 3 appends, and -1 or 5 also fall back to appending.
    if (updateArrays) {
        const int at = (m_clickedDummyPageIndex >= 0 && m_clickedDummyPageIndex <= m_pagePathsArray.size())
                           ? m_clickedDummyPageIndex
                           : int(m_pagePathsArray.size());
        // Paths, names and spread flags are parallel arrays with one entry per page at the same
        // index, so all three take the insertion at the same place. m_numPageSpreads grows with
        // each true flag.
        m_pagePathsArray.insert(at, path);
        m_pageNamesArray.insert(at, name);
        m_pageSpreadsArray.insert(at, isSpread);
        if (isSpread)
            ++m_numPageSpreads;
    }
    rebuildPageList();
    return path;
}

// Both ways of making a page, writing a blank one and copying a source, end with the page in the
// arrays and its author record written, then share the selection and saving steps below. A failure
// returns before the arrays change.
void ASAlbumLibraryController::createPageWithName(const QString &name, const QString &sourceFilePath)
{
    const QString albumPath = albumPathAtIndex(m_loadedAlbumIndex);
    if (albumPath.isEmpty())
        return;
    const AuthorDefaults author = authorDefaults();
    // The same rule as in createBlankPageWithName, which works out its own position. This value
    // serves only the copied page.
    const int insertion = (m_clickedDummyPageIndex >= 0 && m_clickedDummyPageIndex <= m_pagePathsArray.size())
                              ? m_clickedDummyPageIndex
                              : int(m_pagePathsArray.size());
    QString path;
    if (sourceFilePath == BlankPageMarker || sourceFilePath == BlankSpreadMarker) {
        path = createBlankPageWithName(name, albumPath, true, sourceFilePath == BlankSpreadMarker);
        if (path.isEmpty())
            return;
        // The record goes in after the page has been written, because saveAuthorFileWithName
        // refuses a package folder that does not exist.
        saveAuthorFileWithName(author.name, author.url, author.picture, path);
    } else {
        path = stringByMakingPathUnique(stringByAppendingPathComponent(
            albumPath, componentForName(name, "New Page") + QLatin1Char('.') + kPageExtension));
        if (path.isEmpty() || !copyItemAtPath(sourceFilePath, path)) {
            noteLibraryProblem(QStringLiteral("the page %1 could not be copied into %2").arg(sourceFilePath, albumPath));
            return;
        }
        hideFileExtension(path);
        saveAuthorFileWithName(author.name, author.url, author.picture, path);
        // The spread flag comes from the source's dimension info. A source without any is entered
        // as a single page.
        const std::optional<QVariantMap> dimensions = dimensionInfoForFileAtPath(sourceFilePath);
        const bool spread = dimensions && PagePackageFormat::storedFlag(dimensions->value(QStringLiteral("isPageSpread")));
        m_pagePathsArray.insert(insertion, path);
        m_pageNamesArray.insert(insertion, name);
        m_pageSpreadsArray.insert(insertion, spread);
        if (spread)
            ++m_numPageSpreads;
        rebuildPageList();
    }
    // The spacer cells are rebuilt around the new page: it is found by its path.
    m_selectedCells.clear();
    // The path identifies the new page without doubt, since it was made unique before the page was
    // written or copied.
    reloadPageTableAndSelectIndex(int(m_pagePathsArray.indexOf(path)));
    refreshPageGrid();
    m_host.zoomToFit();
    // The album is saved only now, when the arrays already hold the new page.
    saveAlbumXMLFile();
    updatePageSelectorPopup();
}

// ---- Albums

void ASAlbumLibraryController::createAlbumWithName(const QString &name, const QSizeF &pageSize, const QString &sourceFilePath)
{
    // Pending changes of the loaded album are saved first, because the end of this method may
    // select another album.
    if (m_saveAlbumXMLFile)
        saveAlbumXMLFile();
    const AuthorDefaults author = authorDefaults();
    const QString folder = stringByMakingPathUnique(
        stringByAppendingPathComponent(scrapbooksPath(), componentForName(name, "New Album")));
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        noteLibraryProblem(QStringLiteral("the album folder %1 could not be made").arg(folder));
        return;
    }
    // Names and paths are parallel too, and are appended only once the folder exists. The list
    // keeps the name as typed, while the folder may carry a cleaned or altered one to be valid and
    // unique.
    m_albumNamesArray.append(name);
    m_albumPathsArray.append(folder);
    hideFileExtension(folder);

    // The source decides the content: a marker gives one blank page, a page or page template is
    // copied as the single page, and a folder of another kind is copied entry by entry. If none
    // applies, or the page fails, the album stays in the list without pages.
    const QString extension = pathExtension(sourceFilePath);
    if (sourceFilePath == BlankPageMarker || sourceFilePath == BlankSpreadMarker) {
        ASDocument page;
        page.setDimensionInfo(ASDocument::blankPageDimensionInfo(pageSize, sourceFilePath == BlankSpreadMarker));
        page.ourSetPrintInfo(PrintSettings::forPaperSize(pageSize));
        // No unique name is needed here, as the folder has just been made under a path that was
        // free.
        const QString path = stringByAppendingPathComponent(
            folder, componentForName(LocalizedString(QStringLiteral("New Page"), kAlbumoraStrings), "New Page")
                        + QLatin1Char('.') + kPageExtension);
        QString error;
        if (page.writeSafelyToFile(path, kFormat, &error)) {
            hideFileExtension(path);
            saveAuthorFileWithName(author.name, author.url, author.picture, path);
        } else {
            noteLibraryProblem(QStringLiteral("the page %1 could not be written: %2").arg(path, error));
        }
    } else if (extension == kPageExtension || extension == PagePackageFormat::PageTemplateExtension
               || extension == PagePackageFormat::SmartPageTemplateExtension) {
        // The page takes the source's name with the page extension, so a template called Beach
        // becomes the page Beach.
        const QString path = stringByAppendingPathComponent(
            folder, componentForName(stringByDeletingPathExtension(lastPathComponent(sourceFilePath)), "New Page")
                        + QLatin1Char('.') + kPageExtension);
        if (copyItemAtPath(sourceFilePath, path)) {
            hideFileExtension(path);
            saveAuthorFileWithName(author.name, author.url, author.picture, path);
        } else {
            noteLibraryProblem(QStringLiteral("the page %1 could not be copied into %2").arg(sourceFilePath, folder));
        }
    } else if (QFileInfo(sourceFilePath).isDir() && !QFileInfo(sourceFilePath).isSymLink()) {
        // An album template: its visible entries, each page getting the user's author record.
        for (const QFileInfo &entry : QDir(sourceFilePath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                                         QDir::Name)) {
            // The filter asks for hidden entries as well, so names with a leading dot are dropped
            // here by hand.
            if (entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            const QString target = stringByAppendingPathComponent(folder, entry.fileName());
            if (!copyItemAtPath(entry.filePath(), target))
                continue;
            hideFileExtension(target);
            // Pages are folders, so only folders get the author record. Loose files such as the
            // album dictionary are just copied.
            if (QFileInfo(target).isDir())
                saveAuthorFileWithName(author.name, author.url, author.picture, target);
        }
        const QString dictPath =
            stringByAppendingPathComponent(folder, lastPathComponent(folder) + QLatin1Char('.') + kAlbumDictExtension);
        if (std::optional<QVariantMap> dict = PagePackageFormat::readDictionaryFile(dictPath, kMaxDictionaryBytes)) {
            // The page paths copied with the template are rebased on the new folder before the
            // dictionary is written back. Left as they were, they could still name the template's
            // own location.
            dict->insert(QStringLiteral("PagePaths"), rebasedPagePaths(dict->value(QStringLiteral("PagePaths")), folder));
            if (ASAlbumLibraryController::writeLibraryFile(dictPath, *dict))
                hideFileExtension(dictPath);
        }
    }
    // The album folder gets a record of its own beside those in its pages.
    saveAuthorFileWithName(author.name, author.url, author.picture, folder);

    // The new album was appended, so its row is the last: with five albums now in the list, index
    // 4. Without the flag the table is reloaded and no row is asked for.
    if (m_forceSelectPage1) {
        reloadAlbumTableAndSelectIndex(int(m_albumPathsArray.size()) - 1);
        m_forceSelectPage1 = false;
    } else {
        reloadAlbumTableView();
    }
    saveLibraryXMLFile();
    m_host.zoomToFit();
}

// ---- The author record

bool ASAlbumLibraryController::saveAuthorFileWithName(const QString &name, const QString &url, const QImage &picture,
                                                const QString &packagePath)
{
    // A picture alone is not worth a record: without a name and a URL nothing is written. One of
    // the two is enough, and the other is then stored empty.
    if (name.isEmpty() && url.isEmpty())
        return false;
    PlistDictionary record{{QStringLiteral("AuthorName"), name}, {QStringLiteral("AuthorURL"), url}};
    const QByteArray pictureData = tiffData(picture);
    if (!pictureData.isEmpty())
        record.insert(QStringLiteral("AuthorPicture"), pictureData);
    const QByteArray archived = Archiver::archive(QVariant::fromValue(record));
    if (archived.isEmpty() || !QFileInfo(packagePath).isDir())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit. The early
    // return therefore leaves an existing record untouched instead of half written.
    QSaveFile file(stringByAppendingPathComponent(packagePath, PagePackageFormat::AuthorFile));
    if (!file.open(QIODevice::WriteOnly) || file.write(archived) != archived.size())
        return false;
    return file.commit();
}

// ---- The sheets after files were opened

void ASAlbumLibraryController::fileAddedNotificationSheetAction(bool disableSwitchOn)
{
    // The switch says "disable" but the stored key says "notify", hence the negation.
    // finishOpeningFiles reads this key before it shows anything.
    defaults().setBool(!disableSwitchOn, QStringLiteral("Notify User When File Is Added"));
}

void ASAlbumLibraryController::templateAddedNotificationSheetAction(int tag)
{
    // The lists were filled by openFiles. They are copied and cleared before the tag is looked at,
    // so Cancel forgets them too and no later answer can use them again.
    const QStringList pages = m_newPageTemplatePaths + m_newSmartPageTemplatePaths;
    const QStringList albums = m_newAlbumTemplatePaths + m_newSmartAlbumTemplatePaths;
    m_newPageTemplatePaths.clear();
    m_newAlbumTemplatePaths.clear();
    m_newSmartPageTemplatePaths.clear();
    m_newSmartAlbumTemplatePaths.clear();
    if (tag != 2)
        return;
    for (const QString &page : pages)
        createPageWithName(stringByDeletingPathExtension(lastPathComponent(page)), page);
    // createAlbumWithName uses the size only for blank pages, so for a template path the default
    // side given here does not affect the copied pages.
    for (const QString &album : albums)
        createAlbumWithName(stringByDeletingPathExtension(lastPathComponent(album)),
                            QSizeF(DefaultPageSide, DefaultPageSide), album);
}

// ---- Opening the program's files

QStringList ASAlbumLibraryController::openableFileTypes()
{
    // Serves both as the panel's package list and as the source of its name filter. The album
    // dictionary extension is not among them, although openFiles accepts such a file when it is
    // handed one.
    return {PagePackageFormat::PageExtension,          PagePackageFormat::AlbumExtension,
            PagePackageFormat::PageTemplateExtension,  PagePackageFormat::AlbumTemplateExtension,
            PagePackageFormat::SmartPageTemplateExtension, PagePackageFormat::SmartAlbumTemplateExtension,
            PagePackageFormat::TemplateLibraryExtension,   QStringLiteral("tessakit")};
}

void ASAlbumLibraryController::ourOpenFile(QObject *)
{
    OpenPanel panel;
    panel.allowsMultipleSelection = true;
    panel.canChooseDirectories = false;
    // Pages, albums, templates and kits are folders here: the panel chooses them as files.
    panel.packageExtensions = openableFileTypes();
    QStringList patterns;
    for (const QString &type : openableFileTypes())
        patterns.append(QStringLiteral("*.") + type);
    panel.nameFilters = {QStringLiteral("Albumora files (%1)").arg(patterns.join(QLatin1Char(' ')))};
    // The sheet answers later through the callback, so the controller is held by a guarded pointer
    // and checked before use.
    QPointer<ASAlbumLibraryController> self(this);
    panel.beginSheet(window(), [self](int returnCode, const QStringList &paths) {
        if (self)
            self->openPanelDidEnd(returnCode, paths);
    });
}

void ASAlbumLibraryController::openPanelDidEnd(int returnCode, const QStringList &paths)
{
    if (returnCode != OpenPanel::OK || paths.isEmpty())
        return;
    QPointer<ASAlbumLibraryController> self(this);
    // The files are opened from the run loop and not inside the panel's callback. The list is
    // copied because the referenced one need not live that long.
    const QStringList chosen = paths;
    RunLoop::perform(this, [self, chosen] {
        if (self)
            self->m_host.openFiles(chosen);
    });
}
