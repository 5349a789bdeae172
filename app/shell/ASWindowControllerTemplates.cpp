// Templates on disk: saving the open page or the selected album as a template, filing opened
// templates and template libraries into the user's own template folders, the sheets shown after
// files were opened, and the open panel for the program's files. The template chooser reads the
// folders laid out here.
#include "ASWindowController.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "OpenPanel.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "SavePanel.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The project level of each path built here, between the My Templates or My Smart Templates folder
// and the size folder.
const QString kProject = QStringLiteral("Scrapbooks");
const QString kSinglePages = QStringLiteral("Single Pages");
const QString kSpreads = QStringLiteral("2-Page Spreads");
// Preference that remembers the last confirmed choice in the save panel's popup, stored as its
// index: 0 for a template, 1 for a smart template.
const QString kSaveTemplateType = QStringLiteral("SaveTemplateType");
// Width and height assumed, in points, when a template's own size cannot be read; such a template
// is filed under "864x864 pt".
constexpr double kUnknownTemplateSide = 864.0;
// Size limit handed to the reader of an album's dictionary: 64 shifted by 20 bits is 67,108,864
// bytes.
constexpr qsizetype kMaxDictionaryBytes = qsizetype(64) << 20;

// A folder or file name that stays where it is put.
bool isUsableComponent(const QString &component)
{
    // The name becomes one level of a path, so anything that would add, drop or climb a level is
    // refused. "864x864 pt" passes; an empty name, ".." and "a/b" do not.
    return !component.isEmpty() && component != QLatin1String(".") && component != QLatin1String("..")
           && !component.contains(QLatin1Char('/')) && !component.contains(QChar(0));
}

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("DialogStrings"));
}

// Puts a copy of from at to; what was at to stays until the copy is whole, so a failed copy never
// costs the template saved there before.
bool replaceWithCopy(const QString &from, const QString &to)
{
    // exists() follows links and so reports false for a link whose target is gone. The isSymLink
    // test catches that case and sends it through the swap below instead of a plain copy.
    if (!QFileInfo::exists(to) && !QFileInfo(to).isSymLink())
        return ASWindowController::copyItemAtPath(from, to);
    // The new copy is made beside its destination, so that the later steps are renames within one
    // folder rather than a second long copy.
    const QString fresh = stringByMakingPathUnique(to + QStringLiteral(".new"));
    if (fresh.isEmpty() || !ASWindowController::copyItemAtPath(from, fresh))
        return false;
    // QDir::rename does not replace an existing entry, so what is there has to be moved aside
    // before the new copy can take the name. If it cannot be moved, the new copy is discarded and
    // the destination is left as it was.
    const QString old = stringByMakingPathUnique(to + QStringLiteral(".old"));
    if (old.isEmpty() || !QDir().rename(to, old)) {
        QFileInfo(fresh).isDir() ? void(QDir(fresh).removeRecursively()) : void(QFile::remove(fresh));
        return false;
    }
    // When the new copy cannot take the name, the earlier template is renamed back into place and
    // the caller is told of the failure.
    if (!QDir().rename(fresh, to)) {
        QDir().rename(old, to);
        return false;
    }
    // The old entry goes last, once the new one has its name. A folder is removed with its
    // contents, but a link is removed as a link, so the folder it points to keeps its files.
    QFileInfo(old).isDir() && !QFileInfo(old).isSymLink() ? void(QDir(old).removeRecursively()) : void(QFile::remove(old));
    return true;
}

}  // namespace

// ---- The user's template folders

QString ASWindowController::templateSizeString(const QSizeF &pageSize)
{
    // The conversion to int drops fractions, so 612.5 by 792 gives "612x792 pt" and shares a
    // folder with 612 by 792. The text is used as a folder name, which is why it has to satisfy
    // isUsableComponent.
    return QString::asprintf("%dx%d pt", int(pageSize.width()), int(pageSize.height()));
}

// Builds the path level by level and creates it, for example Templates/My
// Templates/Scrapbooks/612x792 pt/Single Pages below the support folder. Album templates pass
// false for both folder flags and stop at the size level; if both were true, the single pages
// would win. An empty result means that there is no folder to use, and the filing methods skip the
// template then.
QString ASWindowController::createMyTemplatesFolderWithProjectString(const QString &project, const QString &sizeStr,
                                                                     bool singlePagesFolder, bool spreadsFolder,
                                                                     bool isSmartTemplates)
{
    const QString support = ASApplicationContext::current().ASApplicationSupportPath;
    // With an empty support path the rest would become a relative path and land in whatever the
    // working directory is.
    if (support.isEmpty() || !isUsableComponent(project) || !isUsableComponent(sizeStr))
        return {};
    QString path = stringByAppendingPathComponent(
        stringByAppendingPathComponent(support, QStringLiteral("Templates")),
        isSmartTemplates ? QStringLiteral("My Smart Templates") : QStringLiteral("My Templates"));
    path = stringByAppendingPathComponent(stringByAppendingPathComponent(path, project), sizeStr);
    if (singlePagesFolder)
        path = stringByAppendingPathComponent(path, kSinglePages);
    else if (spreadsFolder)
        path = stringByAppendingPathComponent(path, kSpreads);
    // mkpath also creates the missing parents, so the first template of a new size needs no
    // preparation.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return {};
    return path;
}

// ---- Saving a page or an album as a template

QWidget *ASWindowController::saveTemplateAccessoryView() const
{
    // Null when no template panel is up, since templatePanelDidEnd clears it.
    return m_saveTemplateAccessoryView.data();
}

// Both the plain and the smart folder are prepared before the panel opens, because the popup can
// switch between them while it is up. The folders, m_savingAlbumTemplate and the panel then stay
// in members until templatePanelDidEnd.
void ASWindowController::savePageAsTemplate(QObject *)
{
    if (!m_document)
        return;
    deselectAll();
    const QString size = templateSizeString(m_albumPageSize);
    const bool spread = selectedPageIsSpread();
    // m_albumPageSize goes in unchanged for a spread too, which matches copyPageTemplateFiles,
    // where a spread is filed under the size of one of its pages.
    m_templateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, !spread, spread, false);
    m_smartTemplateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, !spread, spread, true);
    // Has to be set before the panel is built: templateTypePopupAction picks the file type from it
    // at once, and templatePanelDidEnd later decides from it what to write.
    m_savingAlbumTemplate = false;
    beginTemplateSavePanel(false);
}

// Works like savePageAsTemplate, but needs a selected album with a path rather than an open
// document, and files the result directly in the size folder.
void ASWindowController::saveAlbumAsTemplate(QObject *)
{
    if (albumPathAtIndex(selectedAlbumRow()).isEmpty())
        return;
    deselectAll();
    const QString size = templateSizeString(m_albumPageSize);
    m_templateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, false, false, false);
    m_smartTemplateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, false, false, true);
    m_savingAlbumTemplate = true;
    beginTemplateSavePanel(true);
}

// Sets up the sheet with its popup and returns; the saving happens in templatePanelDidEnd when the
// sheet answers. The panel is put into m_templateSavePanel first, because templateTypePopupAction
// does nothing without it.
void ASWindowController::beginTemplateSavePanel(bool album)
{
    auto panel = std::make_shared<SavePanel>();
    m_templateSavePanel = panel;
    auto *accessory = new QWidget(window());
    accessory->setObjectName(QStringLiteral("saveTemplateAccessoryView"));
    auto *layout = new QHBoxLayout(accessory);
    layout->addWidget(new QLabel(LocalizedString(QStringLiteral("Save as:"), QStringLiteral("Albumora Strings")), accessory));
    auto *popup = new QComboBox(accessory);
    popup->setObjectName(QStringLiteral("saveTemplateAccessoryPopup"));
    popup->addItem(LocalizedString(QStringLiteral("Template"), QStringLiteral("Albumora Strings")));
    popup->addItem(LocalizedString(QStringLiteral("Smart Template"), QStringLiteral("Albumora Strings")));
    layout->addWidget(popup);
    accessory->hide();
    m_saveTemplateAccessoryView = accessory;
    panel->accessoryView = accessory;
    panel->canSelectHiddenExtension = true;
    // Any stored value other than 1, including a preference never written, selects the plain
    // template.
    const int type = defaults().integerForKey(kSaveTemplateType) == 1 ? 1 : 0;
    popup->setCurrentIndex(type);
    // Called by hand because the popup is not connected yet, and because setting index 0 on a
    // popup already at 0 would send no signal. Without it the panel would open with no file type
    // or folder set here.
    templateTypePopupAction(type);
    // Suggests the name of the selected album or page, or nothing when the row lies outside the
    // list of names.
    panel->nameFieldValue = album ? (selectedAlbumRow() >= 0 && selectedAlbumRow() < m_albumNamesArray.size()
                                         ? m_albumNamesArray.at(selectedAlbumRow())
                                         : QString())
                                  : (selectedPageIndex() >= 0 && selectedPageIndex() < m_pageNamesArray.size()
                                         ? m_pageNamesArray.at(selectedPageIndex())
                                         : QString());
    connect(popup, &QComboBox::currentIndexChanged, this, [this](int index) { templateTypePopupAction(index); });
    // The sheet may answer after the controller is gone; the guarded pointer turns that answer
    // into nothing.
    QPointer<ASWindowController> self(this);
    SavePanel::beginSheet(panel, window(), [self](SavePanel::Answer answer) {
        if (self)
            self->templatePanelDidEnd(answer.ok, answer.fileName, answer.extensionHidden);
    });
}

// Index 1 means smart. Together with m_savingAlbumTemplate this picks one of four extensions, and
// the folder follows the same choice, so that a smart template is not offered the plain folder.
void ASWindowController::templateTypePopupAction(int index)
{
    if (!m_templateSavePanel)
        return;
    const bool smart = index == 1;
    if (m_savingAlbumTemplate)
        m_templateSavePanel->allowedFileTypes = {smart ? PagePackageFormat::SmartAlbumTemplateExtension
                                                       : PagePackageFormat::AlbumTemplateExtension};
    else
        m_templateSavePanel->allowedFileTypes = {smart ? PagePackageFormat::SmartPageTemplateExtension
                                                       : PagePackageFormat::PageTemplateExtension};
    m_templateSavePanel->directory = smart ? m_smartTemplateFolderPath : m_templateFolderPath;
}

// Runs for a confirmed and for a cancelled sheet. Writing depends on the answer, but the clearing
// at the end happens either way, so the next save starts without leftovers.
void ASWindowController::templatePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden)
{
    auto *popup = m_saveTemplateAccessoryView
                      ? m_saveTemplateAccessoryView->findChild<QComboBox *>(QStringLiteral("saveTemplateAccessoryPopup"))
                      : nullptr;
    // Must be read before the accessory view is released below; with the view already gone the
    // plain type is assumed.
    const int type = popup ? popup->currentIndex() : 0;
    if (ok && !fileName.isEmpty()) {
        // The type is remembered on confirmation, so cancelling leaves the earlier preference
        // alone.
        defaults().setInteger(type, kSaveTemplateType);
        bool written = false;
        if (m_savingAlbumTemplate) {
            // The template is copied from the album on disk, so a pending write of the album's XML
            // has to come first or the copy would lack it.
            if (m_saveAlbumXMLFile)
                saveAlbumXMLFile();
            const QString album = albumPathAtIndex(selectedAlbumRow());
            // An album that no longer has a path counts as not written, and replaceWithCopy is not
            // reached.
            written = !album.isEmpty() && replaceWithCopy(album, fileName);
        } else if (m_document) {
            QString error;
            // The page writes itself beside what had the name and swaps it in.
            written = m_document->writeSafelyToFile(fileName,
                                                    type == 1 ? QStringLiteral("Albumora Smart Page Template")
                                                              : QStringLiteral("Albumora Page Template"),
                                                    &error);
            if (!written)
                noteLibraryProblem(QStringLiteral("the template %1 could not be written: %2").arg(fileName, error));
        }
        // The extension is hidden on a file that was written; after a failure there may be nothing
        // at that path.
        if (written && extensionHidden)
            hideFileExtension(fileName);
    }
    m_templateFolderPath.clear();
    m_smartTemplateFolderPath.clear();
    // Also makes a late templateTypePopupAction harmless, as it returns when there is no panel.
    m_templateSavePanel.reset();
    if (m_saveTemplateAccessoryView)
        m_saveTemplateAccessoryView->deleteLater();
    m_saveTemplateAccessoryView = nullptr;
}

// ---- Filing opened templates

QStringList ASWindowController::copyPageTemplateFiles(const QStringList &paths, bool isSmartTemplates)
{
    // Holds the paths of the copies that succeeded. A template that fails is left out and the loop
    // goes on, so the result can be shorter than the input and positions need not match.
    QStringList copies;
    for (const QString &path : paths) {
        double width = kUnknownTemplateSide, height = kUnknownTemplateSide;
        bool spread = false;
        if (const std::optional<QVariantMap> info = dimensionInfoForFileAtPath(path)) {
            width = info->value(QStringLiteral("pageWidth")).toDouble();
            height = info->value(QStringLiteral("pageHeight")).toDouble();
            spread = info->contains(QStringLiteral("isPageSpread"))
                     && PagePackageFormat::storedFlag(info->value(QStringLiteral("isPageSpread")));
            // A spread is filed under the size of one of its pages.
            if (spread)
                width /= 2;
        }
        // For a spread of 1224 by 792 the width was halved above, so it goes to "612x792 pt/2-Page
        // Spreads", next to the single pages of the same album size.
        const QString folder = createMyTemplatesFolderWithProjectString(kProject, templateSizeString(QSizeF(width, height)),
                                                                        !spread, spread, isSmartTemplates);
        const QString name = lastPathComponent(path);
        if (folder.isEmpty() || !isUsableComponent(name))
            continue;
        // A template filed earlier under the same name is kept and the newcomer gets another name,
        // unlike in the save panel, where the chosen file is replaced.
        const QString copy = stringByMakingPathUnique(stringByAppendingPathComponent(folder, name));
        if (copy.isEmpty() || !copyItemAtPath(path, copy)) {
            noteLibraryProblem(QStringLiteral("the template %1 could not be copied into %2").arg(path, folder));
            continue;
        }
        copies.append(copy);
    }
    return copies;
}

// Takes the page size from the dictionary inside the album and otherwise files as
// copyPageTemplateFiles does, but without a folder for single pages or spreads.
QStringList ASWindowController::copyAlbumTemplateFiles(const QStringList &paths, bool isSmartTemplates)
{
    QStringList copies;
    for (const QString &path : paths) {
        double width = kUnknownTemplateSide, height = kUnknownTemplateSide;
        const QString dictPath = stringByAppendingPathComponent(path, albumDictNameForAlbumAtPath(path));
        if (const std::optional<QVariantMap> dict = PagePackageFormat::readDictionaryFile(dictPath, kMaxDictionaryBytes)) {
            bool wOk = false, hOk = false;
            const double w = dict->value(QStringLiteral("PageWidth")).toDouble(&wOk);
            const double h = dict->value(QStringLiteral("PageHeight")).toDouble(&hOk);
            // Both sides have to be numbers of at least 1, or neither is used: 612 by 0 is filed
            // under "864x864 pt", not "612x864 pt".
            if (wOk && hOk && w >= 1 && h >= 1) {
                width = w;
                height = h;
            }
        }
        const QString folder = createMyTemplatesFolderWithProjectString(kProject, templateSizeString(QSizeF(width, height)),
                                                                        false, false, isSmartTemplates);
        const QString name = lastPathComponent(path);
        if (folder.isEmpty() || !isUsableComponent(name))
            continue;
        const QString copy = stringByMakingPathUnique(stringByAppendingPathComponent(folder, name));
        if (copy.isEmpty() || !copyItemAtPath(path, copy)) {
            noteLibraryProblem(QStringLiteral("the template %1 could not be copied into %2").arg(path, folder));
            continue;
        }
        copies.append(copy);
    }
    return copies;
}

// Treats a library as a folder of templates and looks at its direct entries, not deeper. The
// extension decides which copy method gets the entry and whether it counts as smart; entries with
// another extension are passed over.
QStringList ASWindowController::copyTemplateLibraryFiles(const QStringList &paths)
{
    QStringList copies;
    for (const QString &library : paths) {
        const QFileInfo libraryInfo(library);
        // A library that is a plain file or a link to a folder is skipped without stopping the
        // others.
        if (!libraryInfo.isDir() || libraryInfo.isSymLink())
            continue;
        const QStringList entries = QDir(library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        std::unique_ptr<Progress> progress;
        // Libraries of one or two entries are copied without a progress display.
        if (entries.size() > 2) {
            progress = startProgress(QStringLiteral(" "), double(entries.size()));
            progress->setMessage(dialogString("Loading templates..."));
        }
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Counts from 1, so the last entry brings the bar to its full value, entries.size().
            if (progress)
                progress->setValue(double(i + 1));
            const QString entry = stringByAppendingPathComponent(library, entries.at(i));
            const QString extension = pathExtension(entry);
            // The copy methods take lists, so a single entry is wrapped in one, and what comes
            // back is either one path or nothing.
            if (extension == PagePackageFormat::AlbumTemplateExtension)
                copies += copyAlbumTemplateFiles({entry}, false);
            else if (extension == PagePackageFormat::PageTemplateExtension)
                copies += copyPageTemplateFiles({entry}, false);
            else if (extension == PagePackageFormat::SmartAlbumTemplateExtension)
                copies += copyAlbumTemplateFiles({entry}, true);
            else if (extension == PagePackageFormat::SmartPageTemplateExtension)
                copies += copyPageTemplateFiles({entry}, true);
        }
        if (progress)
            progress->end();
    }
    return copies;
}

// ---- The sheets after files were opened

void ASWindowController::fileAddedNotificationSheetAction(bool disableSwitchOn)
{
    // The switch asks for silence while the preference stores the opposite, so switching it on
    // writes false.
    defaults().setBool(!disableSwitchOn, QStringLiteral("Notify User When File Is Added"));
}

// Tag 2 creates a page or album from each newly filed template; any other tag merely forgets them.
void ASWindowController::templateAddedNotificationSheetAction(int tag)
{
    // The lists are taken over and cleared before anything is created, so the same templates are
    // not used again by a later answer, whichever button was pressed now.
    const QStringList pages = m_newPageTemplatePaths + m_newSmartPageTemplatePaths;
    const QStringList albums = m_newAlbumTemplatePaths + m_newSmartAlbumTemplatePaths;
    m_newPageTemplatePaths.clear();
    m_newAlbumTemplatePaths.clear();
    m_newSmartPageTemplatePaths.clear();
    m_newSmartAlbumTemplatePaths.clear();
    if (tag != 2)
        return;
    // The new page is named after the file without its extension, so "Beach" comes from a template
    // file called Beach.
    for (const QString &page : pages)
        createPageWithName(stringByDeletingPathExtension(lastPathComponent(page)), page);
    for (const QString &album : albums)
        createAlbumWithName(stringByDeletingPathExtension(lastPathComponent(album)),
                            QSizeF(DefaultPageSide, DefaultPageSide), album);
}

// ---- Opening the program's files

QStringList ASWindowController::openableFileTypes()
{
    // The open panel builds its name filter from this list, so an extension missing here is not
    // offered there.
    return {PagePackageFormat::PageExtension,          PagePackageFormat::AlbumExtension,
            PagePackageFormat::PageTemplateExtension,  PagePackageFormat::AlbumTemplateExtension,
            PagePackageFormat::SmartPageTemplateExtension, PagePackageFormat::SmartAlbumTemplateExtension,
            PagePackageFormat::TemplateLibraryExtension,   QStringLiteral("tessakit")};
}

void ASWindowController::ourOpenFile(QObject *)
{
    OpenPanel panel;
    panel.allowsMultipleSelection = true;
    panel.canChooseDirectories = false;
    QStringList patterns;
    for (const QString &type : openableFileTypes())
        patterns.append(QStringLiteral("*.") + type);
    // Qt expects the patterns in brackets, separated by spaces, as in "(*.a *.b)".
    panel.nameFilters = {QStringLiteral("Albumora files (%1)").arg(patterns.join(QLatin1Char(' ')))};
    QPointer<ASWindowController> self(this);
    panel.beginSheet(window(), [self](int returnCode, const QStringList &paths) {
        if (self)
            self->openPanelDidEnd(returnCode, paths);
    });
}

void ASWindowController::openPanelDidEnd(int returnCode, const QStringList &paths)
{
    if (returnCode != OpenPanel::OK || paths.isEmpty())
        return;
    QPointer<ASWindowController> self(this);
    const QStringList chosen = paths;
    // The files are opened from the run loop instead of inside the panel's answer. The list is
    // captured by value because the reference passed in need not live that long, and the guard
    // covers a controller that goes away in between.
    RunLoop::perform(this, [self, chosen] {
        if (self)
            self->openFiles(chosen);
    });
}
