// Bringing albums, pages, templates, kits and images in from files: the program's files that the
// desktop, the command line, the open panel or a drop hand over, sorted by kind and copied into the
// library (pages of another size refused with the size's name), filed as templates or placed on the
// open page, and the sheet that tells what was added.
#include "ASAlbumLibraryController.h"

#include "ASAlbumLibraryHost.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "OpenPanel.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

const QString &kPageExtension = PagePackageFormat::PageExtension;
const QString &kAlbumExtension = PagePackageFormat::AlbumExtension;
const QString &kAlbumDictExtension = PagePackageFormat::AlbumDictionaryExtension;

// The key is the English text itself. Changing the wording at a call therefore also changes which
// translation is looked up.
QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

QString albumoraString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("Albumora Strings"));
}

// Compares in single precision, because page sides read from a file pass through float while the
// album size may hold a double. A side of 595.28 as a double differs from the same side narrowed
// to float, but both are equal after the cast.
bool sameSinglePrecision(const QSizeF &a, const QSizeF &b)
{
    return float(a.width()) == float(b.width()) && float(a.height()) == float(b.height());
}

}  // namespace

// ---- Bringing files in

QString ASAlbumLibraryController::nameForPageSize(const QSizeF &size)
{
    // Fractions are cut before the comparison, so 612.4 x 792.9 is still Letter. The names hold
    // for one orientation only: 792 x 612 comes out as "792 x 612 pt".
    const int width = int(size.width());
    const int height = int(size.height());
    if (width == 612 && height == 792)
        return QStringLiteral("Letter");
    if (width == 864 && height == 864)
        return QStringLiteral("12\" x 12\"");
    if (width == 595 && height == 842)
        return QStringLiteral("A4");
    return QString::asprintf("%d x %d pt", width, height);
}

void ASAlbumLibraryController::copyAlbumFilesToLibrary(const QStringList &paths)
{
    // The count before copying is also the index of the first album that will be added.
    const int formerCount = int(m_albumPathsArray.size());
    QDir().mkpath(scrapbooksPath());
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString name = cleanFileName(stringByDeletingPathExtension(lastPathComponent(path)));
        // Albums are folders, so plain files are passed over. The link test is separate because
        // isDir follows a link and would accept one that points to a folder.
        if (name.isEmpty() || !info.isDir() || info.isSymLink())
            continue;
        // An album whose name is taken gets a free path beside the existing one and overwrites
        // nothing. The name shown in the list stays the cleaned file name.
        const QString target = stringByMakingPathUnique(stringByAppendingPathComponent(scrapbooksPath(), name));
        if (target.isEmpty() || !copyItemAtPath(path, target)) {
            noteLibraryProblem(QStringLiteral("the album %1 could not be copied into the library").arg(path));
            continue;
        }
        // Path and name are appended together, and only after the copy succeeded, which keeps the
        // two arrays in step.
        m_albumPathsArray.append(target);
        m_albumNamesArray.append(name);
    }
    // With three albums before and two copied, index 3 is selected, the first of the new ones. If
    // nothing was copied, the selection stays.
    if (m_albumPathsArray.size() > formerCount)
        reloadAlbumTableAndSelectIndex(formerCount);
    saveLibraryXMLFile();
}

// Copies the pages whose size fits the loaded album and refuses the others. It returns false only
// when a size was refused, and that has its own alert; a failed copy is noted as a library problem
// and does not change the result.
bool ASAlbumLibraryController::copyPageFilesToSelectedAlbum(const QStringList &paths)
{
    const QString albumPath = albumPathAtIndex(m_loadedAlbumIndex);
    if (albumPath.isEmpty())
        return true;
    QString firstNewPath;
    std::optional<QSizeF> refusedSize;
    bool copiedAny = false;
    for (const QString &path : paths) {
        // A page without dimension info is judged as a single square page with the default side.
        QSizeF size(DefaultPageSide, DefaultPageSide);
        bool spread = false;
        if (const std::optional<QVariantMap> dimensions = dimensionInfoForFileAtPath(path)) {
            spread = PagePackageFormat::storedFlag(dimensions->value(QStringLiteral("isPageSpread")));
            size = QSizeF(float(PagePackageFormat::storedPageSide(dimensions->value(QStringLiteral("pageWidth")))),
                          float(PagePackageFormat::storedPageSide(dimensions->value(QStringLiteral("pageHeight")))));
            // A spread stores the width of both its pages, and the album size describes one. A
            // spread of 1728 x 864 is halved to 864 x 864 and so fits a 12" x 12" album.
            if (spread)
                size.setWidth(size.width() / 2.0);
        }
        if (!sameSinglePrecision(size, m_albumPageSize)) {
            // One alert answers for the whole batch, so only the first refused size is kept for
            // its text.
            if (!refusedSize)
                refusedSize = size;
            continue;
        }
        const QString target = stringByMakingPathUnique(stringByAppendingPathComponent(albumPath, lastPathComponent(path)));
        if (target.isEmpty() || !copyItemAtPath(path, target)) {
            noteLibraryProblem(QStringLiteral("the page %1 could not be copied into %2").arg(path, albumPath));
            continue;
        }
        hideFileExtension(target);
        // Opened pages go to the end of the album, unlike new ones, which can go in at a clicked
        // spacer. The path, name and flag arrays must grow together.
        m_pagePathsArray.append(target);
        m_pageNamesArray.append(stringByDeletingPathExtension(lastPathComponent(path)));
        m_pageSpreadsArray.append(spread);
        if (spread)
            ++m_numPageSpreads;
        // The selection goes to the first file's page; when that one was refused, to the last page.
        if (&path == &paths.first())
            firstNewPath = target;
        copiedAny = true;
    }
    // The list, selection and album file are brought up to date once for the batch, and not at all
    // when no page was copied.
    if (copiedAny) {
        rebuildPageList();
        // firstNewPath stays empty when the first file was refused or could not be copied. It is
        // then not found, and the index -1 is replaced by the last page.
        int select = int(m_pagePathsArray.indexOf(firstNewPath));
        if (select < 0)
            select = int(m_pagePathsArray.size()) - 1;
        reloadPageTableAndSelectIndex(select);
        refreshPageGrid();
        m_host.zoomToFit();
        saveAlbumXMLFile();
        updatePageSelectorPopup();
    }
    if (!refusedSize)
        return true;
    Alert alert;
    alert.messageText = dialogString("Invalid page size");
    // The size name replaces %@ after the text has been translated, so a translation can put the
    // placeholder wherever its sentence needs it.
    alert.informativeText = dialogString("The page size (%@) doesn't match the selected album size. Please choose an album of "
                                         "the appropriate size, then open the page again.")
                                .replace(QStringLiteral("%@"), nameForPageSize(*refusedSize));
    alert.buttons = {dialogString("OK")};
    alert.beginSheet(window(), [](Alert::Answer) {});
    return false;
}

// Chooses the texts from the counts alone. The branches for one kind of file require the other
// library kinds to be zero, so a mixture falls through: one page and one album give "The items
// have been added" with the plural second sentence, since items is 2.
ASAlbumLibraryController::AddedFilesSheet ASAlbumLibraryController::addedFilesSheetFor(const OpenedCounts &c)
{
    AddedFilesSheet sheet;
    // Images and template libraries are not counted as items. Opening three images alone gives 0
    // items, and the rule below then picks the empty second text.
    const int items = c.pages + c.albums + c.pageTemplates + c.smartPageTemplates + c.albumTemplates + c.smartAlbumTemplates;
    const QString secondByRule = albumoraString(items == 1 ? "You may delete the original file if you wish."
                                                : c.images > 0 ? ""
                                                               : "You may delete the original files if you wish.");
    // Template libraries are not part of this test either. They have a branch of their own further
    // down, which checks their count directly.
    const bool noTemplates = c.pageTemplates == 0 && c.smartPageTemplates == 0 && c.albumTemplates == 0 && c.smartAlbumTemplates == 0;
    const bool noPageTemplates = c.pageTemplates == 0 && c.smartPageTemplates == 0;
    const bool noAlbumTemplates = c.albumTemplates == 0 && c.smartAlbumTemplates == 0;
    // Fills in a sheet that only informs. The button title is left unset, because
    // displayAddedFilesSheet shows OK for this kind.
    auto files = [&](const char *first, const QString &second) {
        sheet.templates = false;
        sheet.firstText = albumoraString(first);
        sheet.secondText = second;
    };
    // Fills in a sheet that asks a question. The button title becomes the first button in
    // displayAddedFilesSheet, next to Cancel.
    auto templates = [&](const char *first, const char *second, const char *button) {
        sheet.templates = true;
        sheet.firstText = albumoraString(first);
        sheet.secondText = albumoraString(second);
        sheet.buttonTitle = albumoraString(button);
    };
    if (c.pages == 1 && c.albums == 0 && noTemplates)
        files("The page has been added to the selected album.", secondByRule);
    else if (c.pages > 1 && c.albums == 0 && noTemplates)
        files("The pages have been added to the selected album.", secondByRule);
    else if (c.albums == 1 && c.pages == 0 && noTemplates)
        files("The album has been added to your library.", secondByRule);
    else if (c.albums > 1 && c.pages == 0 && noTemplates)
        files("The albums have been added to your library.", secondByRule);
    else if (c.pages == 0 && c.albums == 0 && noAlbumTemplates && (c.pageTemplates == 1 || c.smartPageTemplates == 1))
        templates("The page template has been added to Albumora. Would you like to create a new page using this template?",
                  "The template will also be available in the Template Chooser. You may delete the original file if you wish.",
                  "Create Page");
    else if (c.pages == 0 && c.albums == 0 && noAlbumTemplates && (c.pageTemplates >= 2 || c.smartPageTemplates >= 2))
        templates("The page templates have been added to Albumora. Would you like to create new pages using these templates?",
                  "The templates will also be available in the Template Chooser. You may delete the original files if you wish.",
                  "Create Pages");
    else if (c.pages == 0 && c.albums == 0 && noPageTemplates && (c.albumTemplates == 1 || c.smartAlbumTemplates == 1))
        templates("The album template has been added to Albumora. Would you like to create a new album using this template?",
                  "The template will also be available in the Template Chooser. You may delete the original file if you wish.",
                  "Create Album");
    else if (c.pages == 0 && c.albums == 0 && noPageTemplates && (c.albumTemplates >= 2 || c.smartAlbumTemplates >= 2))
        templates("The album templates have been added to Albumora. Would you like to create new albums using these templates?",
                  "The templates will also be available in the Template Chooser. You may delete the original files if you wish.",
                  "Create Albums");
    else if (c.pages == 0 && c.albums == 0 && noTemplates && c.templateLibraries > 0)
        files("The templates have been added to Albumora.", albumoraString("You may delete the original file if you wish."));
    else if (c.images > 0)
        files("The image(s) have been inserted in your document.", secondByRule);
    else
        files("The items have been added to Albumora.", secondByRule);
    return sheet;
}

// Shows either kind of sheet and passes the answer on: a template sheet ends in
// templateAddedNotificationSheetAction, while a plain one acts only if its suppression switch was
// set.
void ASAlbumLibraryController::displayAddedFilesSheet(const AddedFilesSheet &sheet)
{
    Alert alert;
    alert.style = Alert::Informational;
    alert.messageText = sheet.firstText;
    alert.informativeText = sheet.secondText;
    // The order of the buttons carries meaning, since the answer below is told apart by
    // FirstButton. The create button has to stay first.
    alert.buttons = sheet.templates ? QStringList{sheet.buttonTitle, dialogString("Cancel")} : QStringList{dialogString("OK")};
    // The file-added sheet carries the switch that silences it; the template-added sheet's first
    // button is the create button (tag 2).
    alert.showsSuppressionButton = !sheet.templates;
    QPointer<ASAlbumLibraryController> self(this);
    // Copied out because sheet is a reference and the answer can arrive after the caller's object
    // is gone.
    const bool templates = sheet.templates;
    alert.beginSheet(window(), [self, templates](Alert::Answer answer) {
        if (!self)
            return;
        // Any answer but the first button becomes tag 1, which makes nothing but still clears the
        // remembered template paths.
        if (templates)
            self->templateAddedNotificationSheetAction(answer.button == Alert::FirstButton ? 2 : 1);
        else if (answer.suppressed)
            self->fileAddedNotificationSheetAction(true);
    });
}

// Shows the added-files sheet a second after the files went in, unless the user has switched it
// off or a page was refused, in which case the page size alert is already up.
void ASAlbumLibraryController::finishOpeningFiles(const OpenedCounts &counts, bool refusedNone)
{
    if (!UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Notify User When File Is Added")) || !refusedNone)
        return;
    // Only the sheet for the latest files shows; other pending work (a page about to open) stays.
    delete m_addedSheetTimer.data();
    // The timer is a child of the controller and is destroyed with it, so the callback cannot run
    // on a controller that no longer exists.
    auto *timer = new RunLoop::Timer(this);
    timer->setSingleShot(true);
    const AddedFilesSheet sheet = addedFilesSheetFor(counts);
    // The sheet is captured by value, as counts and the local are gone when the timer fires. The
    // timer is freed with deleteLater because it is still emitting its own signal at that moment.
    connect(timer, &RunLoop::Timer::timeout, this, [this, timer, sheet] {
        timer->deleteLater();
        m_host.displayAddedFilesSheet(sheet);
    });
    m_addedSheetTimer = timer;
    // Each new sheet restarts the wait. Files opened at 0 ms and again at 400 ms lead to a single
    // sheet, at 1400 ms, which speaks of the second lot.
    timer->start(1000);
}

// Works in stages: wait if the library is not ready, settle an edited page, sort the paths by
// extension, then hand each kind to its copier. The middle stage ends this call, and the same
// paths come back through the host once the user has decided.
void ASAlbumLibraryController::openFiles(const QStringList &paths)
{
    // An album package makes an album of its own: it opens into a library loaded empty (the only album
    // deleted, its package opened from the Trash). Anything else needs an album to go into.
    const bool bringsAnAlbum = std::any_of(paths.cbegin(), paths.cend(), [](const QString &path) {
        return pathExtension(stringByStandardizingPath(stringByExpandingTildeInPath(path))) == kAlbumExtension;
    });
    if (!m_libraryLoaded || (m_albumPathsArray.isEmpty() && !bringsAnAlbum)) {
        // Before the library is in, the first path waits for its load.
        QString &pending = ASApplicationContext::current().ASPendingOpenFilePath;
        // Only one path can wait, and the first to arrive keeps the place: a later call does not
        // overwrite it.
        if (pending.isEmpty() && !paths.isEmpty())
            pending = paths.first();
        return;
    }
    // Pages, album packages and album dictionaries end with another page open: an edited page is saved
    // or asked about first, as a click in the grid would, and the files open after Save or Don't Save.
    const bool leavesThePage = std::any_of(paths.cbegin(), paths.cend(), [](const QString &path) {
        const QString extension = pathExtension(stringByStandardizingPath(stringByExpandingTildeInPath(path)));
        return extension == kPageExtension || extension == kAlbumExtension || extension == kAlbumDictExtension;
    });
    if (leavesThePage && pageNeedsAttention()) {
        QPointer<ASAlbumLibraryController> self(this);
        // The continuation can run after this call has returned, so it takes its own copy of the
        // list.
        const QStringList waiting = paths;
        saveOrPromptForPage([self, waiting] {
            if (self)
                self->m_host.openFiles(waiting);
        });
        return;
    }
    QStringList pages, albums, pageTemplates, albumTemplates, smartPageTemplates, smartAlbumTemplates, libraries, kits, images;
    // Image types are whatever Qt's installed readers support, in lower case. The extension is
    // lowered as well before the lookup, so JPG matches jpg, while the package extensions are
    // compared exactly.
    QStringList imageTypes;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        imageTypes.append(QString::fromLatin1(format).toLower());
    for (const QString &given : paths) {
        // Each path is expanded and standardised before it is compared, so that a path written
        // with a tilde can match the full album paths held by the library.
        const QString path = stringByStandardizingPath(stringByExpandingTildeInPath(given));
        const QString extension = pathExtension(path);
        if (extension == kPageExtension) {
            // A page that already lies in the library is shown where it is, not copied. It is
            // recognised by three consecutive folder names anywhere in the path: in /home/u/
            // followed by these three, the match is at i = 2. The bound i + 2 keeps the last
            // lookup inside the list.
            const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            bool inLibrary = false;
            for (qsizetype i = 0; i + 2 < components.size() && !inLibrary; ++i)
                inLibrary = components.at(i) == QLatin1String("Documents") && components.at(i + 1) == QLatin1String("Veltrane")
                            && components.at(i + 2) == QLatin1String("Albumora");
            if (inLibrary) {
                const QString folder = stringByDeletingLastPathComponent(path);
                for (int album = 0; album < m_albumPathsArray.size(); ++album) {
                    if (albumPathAtIndex(album) != folder)
                        continue;
                    reloadAlbumTableAndSelectIndex(album);
                    // The page can be looked up only after its album has been selected, because
                    // m_pagePathsArray holds the pages of the loaded album.
                    const int page = int(m_pagePathsArray.indexOf(path));
                    if (page >= 0)
                        reloadPageTableAndSelectIndex(page);
                    refreshPageGrid();
                    break;
                }
                return;
            }
            pages.append(path);
        } else if (extension == kAlbumExtension) {
            albums.append(path);
        } else if (extension == PagePackageFormat::PageTemplateExtension) {
            pageTemplates.append(path);
        } else if (extension == PagePackageFormat::AlbumTemplateExtension) {
            albumTemplates.append(path);
        } else if (extension == PagePackageFormat::SmartPageTemplateExtension) {
            smartPageTemplates.append(path);
        } else if (extension == PagePackageFormat::SmartAlbumTemplateExtension) {
            smartAlbumTemplates.append(path);
        } else if (extension == PagePackageFormat::TemplateLibraryExtension) {
            libraries.append(path);
        } else if (extension == QLatin1String("tessakit")) {
            kits.append(path);
        } else if (extension == kAlbumDictExtension) {
            // An album dictionary stands for the album folder it lies in. That album is selected
            // and nothing is copied.
            const QString folder = stringByDeletingLastPathComponent(path);
            for (int album = 0; album < m_albumPathsArray.size(); ++album) {
                if (albumPathAtIndex(album) == folder) {
                    reloadAlbumTableAndSelectIndex(album);
                    break;
                }
            }
            return;
        } else if (!extension.isEmpty() && imageTypes.contains(extension.toLower())) {
            images.append(path);
        }
    }
    // Stays true when no pages were given, so openings of other kinds can still show their sheet.
    bool refusedNone = true;
    // Pages go before albums. copyAlbumFilesToLibrary selects the first album it adds, and pages
    // copied after it would land there and not in the album the user had selected.
    if (!pages.isEmpty())
        refusedNone = copyPageFilesToSelectedAlbum(pages);
    if (!albums.isEmpty())
        copyAlbumFilesToLibrary(albums);
    // All four lists are assigned on each pass, with an empty list when a kind is absent.
    // Templates from an earlier opening are thus not created again by the next sheet's button. The
    // flag tells the host whether they are smart templates.
    m_newPageTemplatePaths = pageTemplates.isEmpty() ? QStringList() : m_host.copyPageTemplateFiles(pageTemplates, false);
    m_newAlbumTemplatePaths = albumTemplates.isEmpty() ? QStringList() : m_host.copyAlbumTemplateFiles(albumTemplates, false);
    m_newSmartPageTemplatePaths = smartPageTemplates.isEmpty() ? QStringList() : m_host.copyPageTemplateFiles(smartPageTemplates, true);
    m_newSmartAlbumTemplatePaths = smartAlbumTemplates.isEmpty() ? QStringList() : m_host.copyAlbumTemplateFiles(smartAlbumTemplates, true);
    if (!libraries.isEmpty())
        m_host.copyTemplateLibraryFiles(libraries);
    // Each kit is imported with its position and the total, so three kits are passed as 0, 1 and 2
    // of 3. The added-files sheet is not started from here in this case.
    if (!kits.isEmpty()) {
        for (qsizetype i = 0; i < kits.size(); ++i)
            m_host.importTessakit(kits.at(i), int(i), int(kits.size()));
        return;
    }
    if (!images.isEmpty())
        m_host.placeImageFiles(images);
    OpenedCounts counts;
    counts.pages = int(pages.size());
    counts.albums = int(albums.size());
    counts.pageTemplates = int(pageTemplates.size());
    counts.smartPageTemplates = int(smartPageTemplates.size());
    counts.albumTemplates = int(albumTemplates.size());
    counts.smartAlbumTemplates = int(smartAlbumTemplates.size());
    counts.templateLibraries = int(libraries.size());
    counts.images = int(images.size());
    finishOpeningFiles(counts, refusedNone);
}

// ---- Images on the open page

int ASAlbumLibraryController::placeImageFiles(const QStringList &paths)
{
    // The window reads and places the pictures and tells the user of the files it could not place.
    return paths.isEmpty() ? 0 : m_host.placeImageFiles(paths);
}

void ASAlbumLibraryController::importAction(QObject *)
{
    OpenPanel panel;
    panel.allowsMultipleSelection = true;
    // Folders may be chosen here, unlike in ourOpenFile, because importPanelDidEnd replaces a
    // folder by the files in it.
    panel.canChooseDirectories = true;
    QStringList patterns;
    // The filter is built from the formats Qt can read at run time, so it follows the installed
    // image plugins.
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    panel.nameFilters = {QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')))};
    QPointer<ASAlbumLibraryController> self(this);
    panel.beginSheet(window(), [self](int returnCode, const QStringList &paths) {
        if (self)
            self->importPanelDidEnd(returnCode, paths);
    });
}

void ASAlbumLibraryController::importPanelDidEnd(int returnCode, const QStringList &paths)
{
    if (returnCode != 1)
        return;
    // Every chosen file and every file of a chosen folder go in as one batch, so they are read
    // together and the ones that cannot be placed are named in one alert.
    QStringList files;
    // A folder contributes the files directly inside it, sorted by name, and its subfolders are
    // not entered. Files are not checked by type at this point; chosen files keep the order in
    // which they were given.
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir()) {
            for (const QFileInfo &entry : QDir(path).entryInfoList(QDir::Files, QDir::Name))
                files.append(entry.filePath());
        } else {
            files.append(path);
        }
    }
    // An empty batch, such as one empty folder, ends in placeImageFiles with 0, and the host is
    // not called.
    placeImageFiles(files);
}
