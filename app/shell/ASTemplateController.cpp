// Templates on disk: saving the open page or the selected album as a template and filing opened
// templates and template libraries into the user's own template folders. The template chooser reads
// the folders laid out here.
#include "ASTemplateController.h"

#include "ASAlbumLibraryController.h"
#include "ASTemplateHost.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "SavePanel.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QString kProject = QStringLiteral("Scrapbooks");
const QString kSinglePages = QStringLiteral("Single Pages");
const QString kSpreads = QStringLiteral("2-Page Spreads");
// The setting holds the popup's index: 0 for a template, 1 for a smart one.
const QString kSaveTemplateType = QStringLiteral("SaveTemplateType");
// Used for both sides when a template's page size cannot be read, which files it under "864x864
// pt".
constexpr double kUnknownTemplateSide = 864.0;
// The size limit handed to readAlbum(): 64 times 1,048,576, or 67,108,864 bytes.
constexpr qsizetype kMaxDictionaryBytes = qsizetype(64) << 20;

// A folder or file name that stays where it is put.
bool isUsableComponent(const QString &component)
{
    // A slash or ".." would lead the path out of its folder, and a null character would end the
    // name early in system calls.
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
    // exists() follows links and answers false for one whose target is gone, so the link itself is
    // tested too. Only a name that is really free gets the copy directly.
    if (!QFileInfo::exists(to) && !QFileInfo(to).isSymLink())
        return ASAlbumLibraryController::copyItemAtPath(from, to);
    // The copy is made beside the target, so that the later steps are plain renames within one
    // folder.
    const QString fresh = stringByMakingPathUnique(to + QStringLiteral(".new"));
    if (fresh.isEmpty() || !ASAlbumLibraryController::copyItemAtPath(from, fresh))
        return false;
    // The old item is moved aside first, because a rename does not replace a folder that has
    // contents. If that fails, the target is still in place and only the new copy has to go.
    const QString old = stringByMakingPathUnique(to + QStringLiteral(".old"));
    if (old.isEmpty() || !QDir().rename(to, old)) {
        QFileInfo(fresh).isDir() ? void(QDir(fresh).removeRecursively()) : void(QFile::remove(fresh));
        return false;
    }
    if (!QDir().rename(fresh, to)) {
        // The new copy could not take the name, so the old item gets it back.
        QDir().rename(old, to);
        return false;
    }
    // isDir() follows links. A link to a folder must be removed as a file, or the contents of the
    // folder it points to would be deleted.
    QFileInfo(old).isDir() && !QFileInfo(old).isSymLink() ? void(QDir(old).removeRecursively()) : void(QFile::remove(old));
    return true;
}

}  // namespace

// The host is kept by reference and must outlive the controller.
ASTemplateController::ASTemplateController(ASTemplateHost &host, QObject *parent) : QObject(parent), m_host(host) {}

ASTemplateController::~ASTemplateController() = default;

// ---- The user's template folders

QString ASTemplateController::templateSizeString(const QSizeF &pageSize)
{
    // The sides are cut to whole points, so 612.9 by 792 gives "612x792 pt" and sizes differing by
    // less than a point can share a folder.
    return QString::asprintf("%dx%d pt", int(pageSize.width()), int(pageSize.height()));
}

// Builds and, if needed, creates a path such as Templates/My Templates/Scrapbooks/612x792
// pt/Single Pages below the support folder. An empty result means that a component was unusable or
// the folder could not be made.
QString ASTemplateController::createMyTemplatesFolderWithProjectString(const QString &project, const QString &sizeStr,
                                                                     bool singlePagesFolder, bool spreadsFolder,
                                                                     bool isSmartTemplates)
{
    const QString support = ASApplicationContext::current().ASApplicationSupportPath;
    if (support.isEmpty() || !isUsableComponent(project) || !isUsableComponent(sizeStr))
        return {};
    QString path = stringByAppendingPathComponent(
        stringByAppendingPathComponent(support, QStringLiteral("Templates")),
        isSmartTemplates ? QStringLiteral("My Smart Templates") : QStringLiteral("My Templates"));
    path = stringByAppendingPathComponent(stringByAppendingPathComponent(path, project), sizeStr);
    // Single pages win if both flags are set. With neither, the size folder itself is the answer,
    // which is where album templates go.
    if (singlePagesFolder)
        path = stringByAppendingPathComponent(path, kSinglePages);
    else if (spreadsFolder)
        path = stringByAppendingPathComponent(path, kSpreads);
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return {};
    return path;
}

// ---- Saving a page or an album as a template

QWidget *ASTemplateController::saveTemplateAccessoryView() const
{
    // Null unless a template save panel is open, since templatePanelDidEnd() clears it.
    return m_saveTemplateAccessoryView.data();
}

void ASTemplateController::savePageAsTemplate(QObject *)
{
    if (!m_host.document())
        return;
    m_host.deselectAll();
    const QString size = templateSizeString(m_host.albumPageSize());
    const bool spread = m_host.selectedPageIsSpread();
    // Both folders are prepared now, so the panel's popup can switch between them without working
    // out the page again.
    m_templateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, !spread, spread, false);
    m_smartTemplateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, !spread, spread, true);
    // Must be set before the panel is built, because templateTypePopupAction() picks the file
    // extension by it.
    m_savingAlbumTemplate = false;
    beginTemplateSavePanel(false);
}

void ASTemplateController::saveAlbumAsTemplate(QObject *)
{
    if (m_host.selectedAlbumPath().isEmpty())
        return;
    m_host.deselectAll();
    const QString size = templateSizeString(m_host.albumPageSize());
    // Neither subfolder is asked for: an album template belongs to its page size, not to single
    // pages or spreads.
    m_templateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, false, false, false);
    m_smartTemplateFolderPath = createMyTemplatesFolderWithProjectString(kProject, size, false, false, true);
    m_savingAlbumTemplate = true;
    beginTemplateSavePanel(true);
}

void ASTemplateController::beginTemplateSavePanel(bool album)
{
    auto panel = std::make_shared<SavePanel>();
    // Stored before the popup is set up, since templateTypePopupAction() does nothing without a
    // panel.
    m_templateSavePanel = panel;
    auto *accessory = new QWidget(m_host.window());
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
    // Any stored value other than 1 counts as the plain template, which keeps the popup index
    // valid.
    const int type = defaults().integerForKey(kSaveTemplateType) == 1 ? 1 : 0;
    popup->setCurrentIndex(type);
    // Called directly because the popup already stands at 0 after its first item, so setting 0
    // would signal nothing. The signal is connected only afterwards, so a start at 1 is not
    // handled twice.
    templateTypePopupAction(type);
    panel->nameFieldValue = album ? m_host.selectedAlbumName() : m_host.selectedPageName();
    connect(popup, &QComboBox::currentIndexChanged, this, [this](int index) { templateTypePopupAction(index); });
    // The sheet can be answered after the controller is gone; the guarded pointer then turns the
    // answer into nothing.
    QPointer<ASTemplateController> self(this);
    SavePanel::beginSheet(panel, m_host.window(), [self](SavePanel::Answer answer) {
        if (self)
            self->templatePanelDidEnd(answer.ok, answer.fileName, answer.extensionHidden);
    });
}

void ASTemplateController::templateTypePopupAction(int index)
{
    if (!m_templateSavePanel)
        return;
    // The popup's index decides both the extension and the folder, so the two change together and
    // a smart template is not offered the plain folder.
    const bool smart = index == 1;
    if (m_savingAlbumTemplate)
        m_templateSavePanel->allowedFileTypes = {smart ? PagePackageFormat::SmartAlbumTemplateExtension
                                                       : PagePackageFormat::AlbumTemplateExtension};
    else
        m_templateSavePanel->allowedFileTypes = {smart ? PagePackageFormat::SmartPageTemplateExtension
                                                       : PagePackageFormat::PageTemplateExtension};
    m_templateSavePanel->directory = smart ? m_smartTemplateFolderPath : m_templateFolderPath;
}

// Ends the save for OK and Cancel alike: writes the template if a name was given, then drops the
// state that beginTemplateSavePanel() and its callers set up.
void ASTemplateController::templatePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden)
{
    auto *popup = m_saveTemplateAccessoryView
                      ? m_saveTemplateAccessoryView->findChild<QComboBox *>(QStringLiteral("saveTemplateAccessoryPopup"))
                      : nullptr;
    // The accessory view belongs to the window and may have gone with it; the type then falls back
    // to the plain template.
    const int type = popup ? popup->currentIndex() : 0;
    if (ok && !fileName.isEmpty()) {
        // The choice is remembered on OK even if the writing then fails; Cancel leaves the setting
        // alone.
        defaults().setInteger(type, kSaveTemplateType);
        bool written = false;
        if (m_savingAlbumTemplate) {
            // The album is copied from disk, so its pending changes have to be written before the
            // copy.
            m_host.saveAlbumXMLFileIfNeeded();
            // The path is asked for again, since the selection may have changed while the sheet
            // was open; with no album selected nothing is written.
            const QString album = m_host.selectedAlbumPath();
            written = !album.isEmpty() && replaceWithCopy(album, fileName);
        } else if (ASDocument *page = m_host.document()) {
            QString error;
            // The page writes itself beside what had the name and swaps it in.
            written = page->writeSafelyToFile(fileName,
                                                    type == 1 ? QStringLiteral("Albumora Smart Page Template")
                                                              : QStringLiteral("Albumora Page Template"),
                                                    &error);
            if (!written)
                m_host.noteLibraryProblem(QStringLiteral("the template %1 could not be written: %2").arg(fileName, error));
        }
        // Only a file that was really written has its extension hidden.
        if (written && extensionHidden)
            m_host.hideFileExtension(fileName);
    }
    m_templateFolderPath.clear();
    m_smartTemplateFolderPath.clear();
    m_templateSavePanel.reset();
    // Deleted later rather than at once, because this call comes from the sheet that has been
    // showing the view.
    if (m_saveTemplateAccessoryView)
        m_saveTemplateAccessoryView->deleteLater();
    m_saveTemplateAccessoryView = nullptr;
}

// ---- Filing opened templates

QStringList ASTemplateController::fileTemplates(const QStringList &paths, bool isSmartTemplates,
                                               const std::function<TemplateFolder(const QString &)> &folderOf)
{
    // Shared by page and album templates, which differ only in how folderOf finds the size and
    // subfolder. A template that cannot be filed is left out of the result and the loop goes on
    // with the next.
    QStringList copies;
    for (const QString &path : paths) {
        const TemplateFolder where = folderOf(path);
        const QString folder = createMyTemplatesFolderWithProjectString(kProject, templateSizeString(where.pageSize),
                                                                        where.singlePages, where.spreads, isSmartTemplates);
        const QString name = lastPathComponent(path);
        if (folder.isEmpty() || !isUsableComponent(name))
            continue;
        // An opened template does not replace one already filed under the same name, unlike a save
        // from the panel; it gets a name of its own.
        const QString copy = stringByMakingPathUnique(stringByAppendingPathComponent(folder, name));
        if (copy.isEmpty() || !ASAlbumLibraryController::copyItemAtPath(path, copy)) {
            m_host.noteLibraryProblem(QStringLiteral("the template %1 could not be copied into %2").arg(path, folder));
            continue;
        }
        copies.append(copy);
    }
    return copies;
}

QStringList ASTemplateController::copyPageTemplateFiles(const QStringList &paths, bool isSmartTemplates)
{
    return fileTemplates(paths, isSmartTemplates, [](const QString &path) {
        // A file without readable dimensions is filed as a single page of unknown size.
        TemplateFolder where{QSizeF(kUnknownTemplateSide, kUnknownTemplateSide), true, false};
        if (const std::optional<QVariantMap> info = ASAlbumLibraryController::dimensionInfoForFileAtPath(path)) {
            // The stored sides are untrusted: a size no page has (not finite, not positive, beyond the
            // largest page) is refused and the template filed under the unknown size, as for albums.
            double width = PagePackageFormat::storedPageSide(info->value(QStringLiteral("pageWidth")));
            double height = PagePackageFormat::storedPageSide(info->value(QStringLiteral("pageHeight")));
            const bool spread = info->contains(QStringLiteral("isPageSpread"))
                                && PagePackageFormat::storedFlag(info->value(QStringLiteral("isPageSpread")));
            // A spread is filed under the size of one of its pages.
            if (spread)
                width /= 2;
            // One bad side discards both: 612 by 0 becomes 864 by 864. The test follows the
            // halving, so a spread is judged by its single page, and it stays filed as a spread.
            if (width < 1 || height < 1)
                width = height = kUnknownTemplateSide;
            where = TemplateFolder{QSizeF(width, height), !spread, spread};
        }
        return where;
    });
}

QStringList ASTemplateController::copyAlbumTemplateFiles(const QStringList &paths, bool isSmartTemplates)
{
    return fileTemplates(paths, isSmartTemplates, [](const QString &path) {
        TemplateFolder where{QSizeF(kUnknownTemplateSide, kUnknownTemplateSide), false, false};
        // An album template is a folder; its page size is read from the dictionary file inside it.
        const QString dictPath = stringByAppendingPathComponent(path, ASAlbumLibraryController::albumDictNameForAlbumAtPath(path));
        if (const std::optional<PagePackageFormat::Album> album = PagePackageFormat::readAlbum(dictPath, kMaxDictionaryBytes))
            if (album->pageWidth >= 1 && album->pageHeight >= 1)
                where.pageSize = QSizeF(album->pageWidth, album->pageHeight);
        return where;
    });
}

QStringList ASTemplateController::copyTemplateLibraryFiles(const QStringList &paths)
{
    QStringList copies;
    for (const QString &library : paths) {
        const QFileInfo libraryInfo(library);
        // A library has to be a real folder; plain files and links to folders are passed over
        // without a notice.
        if (!libraryInfo.isDir() || libraryInfo.isSymLink())
            continue;
        // Only the library's top level is read, hidden entries included, in name order, which is
        // also the order of the returned copies.
        const QStringList entries = QDir(library).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        std::unique_ptr<ASProgressSheet> progress;
        // One or two entries are copied without a progress sheet, so progress stays null and each
        // use of it below is checked.
        if (entries.size() > 2) {
            progress = m_host.startProgress(QStringLiteral(" "), double(entries.size()));
            progress->setMessage(dialogString("Loading templates..."));
        }
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Entries of other kinds count as well, so with five entries the bar runs from 1 to 5
            // whatever they are.
            if (progress)
                progress->setValue(double(i + 1));
            const QString entry = stringByAppendingPathComponent(library, entries.at(i));
            const QString extension = pathExtension(entry);
            // The extension alone decides the kind and whether it is smart; entries with any other
            // extension are skipped. Each is passed on as a list of one, so that the progress
            // moves entry by entry.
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
