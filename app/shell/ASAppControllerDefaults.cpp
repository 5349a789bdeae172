// The application controller's class initialisation: the registered defaults, the display resolution,
// and the folders the rest of the program relies on (temporary files, support, clip art, templates,
// elements), with the one-time moves of what ships beside the program.
#include "ASAppController.h"
#include "ASRulerView.h"

#include "ASApplicationContext.h"
#include "ASSettings.h"
#include "ASShellContext.h"
#include "ASWindowController.h"
#include "LocalizedString.h"
#include "PathUtilities.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QFileDevice::Permissions kGroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                               | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Makes the folder and its missing parents. A private folder is made with owner-only access, and one
// that already exists is only accepted as a real folder (not a link somewhere else) and is tightened
// to owner-only access, because other users must not see or plant the pages it holds.
bool makeFolder(const QString &path, bool isPrivate)
{
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    if (info.isSymLink() && isPrivate)
        return false;
    if (info.exists()) {
        if (!info.isDir())
            return false;
        if (isPrivate && (QFile::permissions(clean) & kGroupOrOther))
            return QFile::setPermissions(clean, kPrivate);
        return true;
    }
    const QString parent = QFileInfo(clean).path();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent))
        return false;
    if (isPrivate)
        return QDir().mkdir(clean, kPrivate);
    return QDir().mkdir(clean);
}

bool existsAt(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(path));
    return info.exists() || info.isSymLink();
}

// Copies a file or a folder tree to target, which must not exist. Links are copied as what they
// point at only when that lies inside the source, so a shipped tree can never pull in other files.
bool copyTree(const QString &source, const QString &target, const QString &root)
{
    const QFileInfo info(source);
    if (info.isSymLink() && !isPathInside(info.canonicalFilePath(), root))
        return true;  // skipped, not a failure: it was never ours to copy
    if (info.isDir()) {
        if (!QDir().mkdir(target))
            return false;
        const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (!copyTree(entry.filePath(), stringByAppendingPathComponent(target, entry.fileName()), root))
                return false;
        }
        return true;
    }
    return QFile::copy(source, target);
}

// Whether target holds the same files with the same bytes as source (the links copyTree skipped aside).
bool sameTree(const QString &source, const QString &target, const QString &root)
{
    const QFileInfo info(source);
    if (info.isSymLink() && !isPathInside(info.canonicalFilePath(), root))
        return true;
    const QFileInfo copy(target);
    if (info.isDir()) {
        if (!copy.isDir())
            return false;
        const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &entry : entries) {
            if (!sameTree(entry.filePath(), stringByAppendingPathComponent(target, entry.fileName()), root))
                return false;
        }
        return true;
    }
    if (!copy.isFile() || copy.size() != info.size())
        return false;
    QFile a(source), b(target);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    }
    return b.atEnd();
}

// Copies source to destination through a sibling that only takes the final name once every file is
// in place and checked, so an interrupted copy never looks finished. Answers whether it did.
bool copyTreeSafely(const QString &source, const QString &destination)
{
    const QString root = QFileInfo(source).canonicalFilePath();
    if (root.isEmpty() || existsAt(destination))
        return false;
    const QString partial = stringByMakingPathUnique(destination + QStringLiteral(".partial"));
    if (partial.isEmpty())
        return false;
    if (!copyTree(source, partial, root) || !sameTree(source, partial, root) || !QDir().rename(partial, destination)) {
        QFileInfo(partial).isDir() ? (void)QDir(partial).removeRecursively() : (void)QFile::remove(partial);
        return false;
    }
    return true;
}

QVariant integerDefault(qint64 value) { return QVariant::fromValue(value); }
}  // namespace

// ---- Registered defaults

QList<QPair<QString, QVariant>> ASAppController::registeredDefaultList()
{
    // The keys the layers below read come with their defaults from ASSettings; the rest are the shell's.
    const QVariant yes(true), no(false);
    return {
        {QStringLiteral("New Preferences"), yes},
        {QStringLiteral("Second Launch"), no},
        {QStringLiteral("Table Font Size"), integerDefault(0)},
        {QStringLiteral("Update Frequency"), integerDefault(1)},            // days
        {QStringLiteral("Last Checked For Updates"), 0.0},                  // seconds since the reference date
        {QStringLiteral("Display First Name First"), yes},
        {QStringLiteral("Contact Sort Field"), integerDefault(0)},
        ASSettings::DrawDynamicGuides.registration(),
        ASSettings::UnitsType.registration(),                               // 0 inches, 1 centimetres, 2 points
        ASSettings::GridSpacing.registration(),                             // points
        ASSettings::GridGuideSpacing.registration(),
        ASSettings::ShowGrid.registration(),
        ASSettings::ShowGridBelow.registration(),
        ASSettings::SnapToGrid.registration(),
        {QStringLiteral("Draw Crop Marks"), no},
        {QStringLiteral("Draw Label Outlines"), yes},
        {QStringLiteral("Crop To Labels"), yes},
        {QStringLiteral("Bleed Size"), integerDefault(0)},
        ASSettings::PrintQuality.registration(),                            // dpi of printed and exported images
        ASSettings::ImageQuality.registration(),                            // dpi of images prepared for the screen
        ASSettings::PreferredPrinter.registration(),                        // 0 the system's default, n the n-th
        // There is no address book here to name the user's own card.
        {QStringLiteral("My Person ID"), QString(QLatin1String(""))},
        {QStringLiteral("My Logo"), QByteArray("")},
        {QStringLiteral("My Signature"), QByteArray("")},
        {QStringLiteral("Show Columns"), no},
        {QStringLiteral("Column 1 Width"), 140.0},
        {QStringLiteral("Column 1 Width v2"), 200.0},                       // the main window's left column
        {QStringLiteral("Column 2 Width"), 150.0},
        {QStringLiteral("Show Unlock Info Sheet"), yes},
        {QStringLiteral("Show Lock Info Sheet"), yes},
        {QStringLiteral("Confirm Delete Favorite"), yes},
        {QStringLiteral("Confirm Delete Favorite Collection"), yes},
        {QStringLiteral("Confirm Delete Text Object"), yes},
        {QStringLiteral("Confirm Delete Field"), yes},
        {QStringLiteral("Graphics Drawer Open"), integerDefault(-1)},       // open drawer index, -1 none
        ASSettings::GraphicsDrawerWidth.registration(),
        {QStringLiteral("Graphics Drawer Selection"), integerDefault(0)},
        {QStringLiteral("Fields Drawer Width"), 211.0},
        {QStringLiteral("Fields Drawer Mode"), integerDefault(0)},
        ASSettings::ScrapbookDrawerWidth.registration(),                    // the Favorites drawer
        ASSettings::TextDrawerWidth.registration(),
        {QStringLiteral("Shape Document Index"), integerDefault(0)},
        {QStringLiteral("Shape Cell Size"), QStringLiteral("{55, 55}")},
        {QStringLiteral("Clip Art Cell Size"), QStringLiteral("{61, 81}")},
        {QStringLiteral("Clip Art Search ALL Words"), yes},
        {QStringLiteral("Clip Art Category Height"), 51.0},
        {QStringLiteral("iPhoto Cell Size"), QStringLiteral("{61, 81}")},
        {QStringLiteral("iPhoto Category Height"), 51.0},
        {QStringLiteral("Mask Cell Size"), QStringLiteral("{61, 81}")},
        {QStringLiteral("Scrapbook Cell Size"), QStringLiteral("{82, 82}")},  // the Favorites library
        {QStringLiteral("Shapes Outline Height"), 0.0},
        {QStringLiteral("Favorites Outline Height"), 65.0},
        {QStringLiteral("Shapes Collection Index"), integerDefault(0)},
        {QStringLiteral("Favorites Collection Index"), integerDefault(0)},
        {QStringLiteral("Scrapbook Outline Height"), 130.0},
        {QStringLiteral("Scrapbook Collection Index"), integerDefault(0)},
        {QStringLiteral("Ask To Use Paper Element"), yes},
        {QStringLiteral("Print Country"), integerDefault(2)},
        {QStringLiteral("Layout Sheet Size"), QStringLiteral("{734, 542}")},
        {QStringLiteral("Layout Sheet Document List Width"), 200.0},
        {QStringLiteral("Recent Layouts Array"), QVariantList()},
        {QStringLiteral("Layout Sheet Selected PaperCode"), QStringLiteral("5881")},
        ASSettings::AutoRecoverSaveInterval.registration(),                 // minutes; 0 turns it off
        {QStringLiteral("Show Contextual Inspector"), yes},
        {QStringLiteral("Standalone Inspector Location"), QStringLiteral("{-1, -1}")},
        {QStringLiteral("Crop Constraint Type"), integerDefault(0)},
        {QStringLiteral("Crop Constraint Custom Ratio"), QStringLiteral("{6, 4}")},
        {QStringLiteral("Check For Version 1 Files"), yes},
        {QStringLiteral("Smart Inspector Window Gap"), integerDefault(5)},  // points
        {QStringLiteral("Page Save Prompt"), yes},
        {QStringLiteral("Notify User When File Is Added"), yes},
        {QStringLiteral("Album Table Height"), 75.0},                       // the main window's album area
        {QStringLiteral("Tessakit Zoom Setting 1"), 0.4},
        {QStringLiteral("Tessakit Zoom Setting 2"), 0.4},
        ASSettings::ShowGroupHUDWindow.registration(),
    };
}

QVariantMap ASAppController::registeredDefaultValues()
{
    QVariantMap values;
    for (const auto &[key, value] : registeredDefaultList())
        values.insert(key, value);
    return values;
}

void ASAppController::registerDefaults()
{
    UserDefaults::standardUserDefaults().registerDefaults(registeredDefaultValues());
}

// ---- Folders

QString ASAppController::localizedApplicationName()
{
    const QString name = LocalizedString(QStringLiteral("Albumora"), QStringLiteral("Application Names"));
    // The name becomes a folder name: it must stay one component.
    const QString clean = cleanFileName(name);
    return clean.isEmpty() ? QStringLiteral("Albumora") : clean;
}

QString ASAppController::cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/com.veltrane.Albumora cache");
}

QString ASAppController::temporaryFilesFolder()
{
    return cacheFolder() + QStringLiteral("/Temporary Files/");
}

QString ASAppController::supportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Veltrane");
}

QString ASAppController::applicationSupportFolder()
{
    return supportFolder() + QLatin1Char('/') + localizedApplicationName();
}

QString ASAppController::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Veltrane");
}

QString ASAppController::systemSupportFolder()
{
    const QString &chosen = ASShellContext::current().systemSupportFolder;
    return chosen.isEmpty() ? QStringLiteral("/usr/share/Veltrane") : chosen;
}

void ASAppController::setSystemSupportFolder(const QString &folder)
{
    ASShellContext::current().systemSupportFolder = folder;
}

QString ASAppController::bundleResourceFolder()
{
    const QString &chosen = ASShellContext::current().bundleResourceFolder;
    return chosen.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/albumora"))
                            : chosen;
}

QString ASAppController::bundleResourcePath(const QString &name)
{
    const QString folder = bundleResourceFolder();
    const QString path = QDir::cleanPath(stringByAppendingPathComponent(folder, name));
    return existsAt(path) ? path : QString();
}

void ASAppController::setBundleResourceFolder(const QString &folder)
{
    ASShellContext::current().bundleResourceFolder = folder;
}

bool ASAppController::createFolders()
{
    const QString temporary = temporaryFilesFolder();
    const QString support = applicationSupportFolder();
    ASApplicationContext &context = ASApplicationContext::current();
    context.ASTemporaryFilesPath = temporary;
    context.ASApplicationSupportPath = support;

    bool ok = makeFolder(supportFolder(), false);
    ok = makeFolder(support, false) && ok;
    ok = makeFolder(cacheFolder(), true) && ok;
    ok = makeFolder(temporary, true) && ok;
    setupClipArtFolders();
    moveBundledClipArt();
    ok = makeFolder(support + QStringLiteral("/Templates"), false) && ok;
    ok = setupElementsFolder() && ok;
    return ok;
}

void ASAppController::setupClipArtFolders()
{
    ASShellContext &context = ASShellContext::current();
    context.ASSystemClipArtPath.clear();
    context.ASUserClipArtPath.clear();
    struct Candidate {
        QString path;
        bool system;
    };
    QList<Candidate> candidates;
    if (QFileInfo(systemSupportFolder()).isDir()) {
        candidates.append({systemSupportFolder() + QStringLiteral("/Clip Art"), true});
        candidates.append({systemSupportFolder() + QStringLiteral("/Clip Art alias"), true});
    }
    candidates.append({supportFolder() + QStringLiteral("/Clip Art"), false});
    candidates.append({supportFolder() + QStringLiteral("/Clip Art alias"), false});
    // A later candidate of the same pair wins, so an existing alias beats the plain folder.
    for (const Candidate &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate.path);
        if (!info.exists())
            continue;
        const QString resolved = info.canonicalFilePath() + QLatin1Char('/');
        (candidate.system ? context.ASSystemClipArtPath : context.ASUserClipArtPath) = resolved;
    }
}

bool ASAppController::moveBundledClipArt()
{
    const QString bundled = bundleResourcePath(QStringLiteral("Clip Art"));
    if (bundled.isEmpty() || !QFileInfo(bundled).isDir())
        return true;
    ASShellContext &context = ASShellContext::current();
    const QString present = !context.ASUserClipArtPath.isEmpty() ? context.ASUserClipArtPath : context.ASSystemClipArtPath;

    QFileInfoList newItems;
    const QFileInfoList items = QDir(bundled).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &item : items) {
        if (present.isEmpty() || !existsAt(stringByAppendingPathComponent(present, item.fileName())))
            newItems.append(item);
    }

    bool allMoved = true;
    QStringList copied;
    if (!newItems.isEmpty()) {
        if (context.ASUserClipArtPath.isEmpty()) {
            context.ASUserClipArtPath = supportFolder() + QStringLiteral("/Clip Art/");
            makeFolder(context.ASUserClipArtPath, false);
        }
        // Only folders move; plain files stay behind and go with the bundle's folder.
        for (const QFileInfo &item : std::as_const(newItems)) {
            if (!item.isDir() || item.isSymLink())
                continue;
            const QString target = stringByAppendingPathComponent(context.ASUserClipArtPath, item.fileName());
            if (!copyTreeSafely(item.filePath(), target)) {
                qWarning().noquote() << "Clip art: could not copy" << item.filePath() << "to" << target;
                allMoved = false;
                break;
            }
            copied.append(target);
        }
    }
    // Nothing shipped is deleted until every new folder has been copied and checked; after a failed
    // copy the originals stay for the next start, and what was copied already stays too, so the next
    // start counts it as present.
    if (!allMoved)
        return false;
    return QDir(bundled).removeRecursively();
}

bool ASAppController::setupElementsFolder()
{
    const QString elements = applicationSupportFolder() + QStringLiteral("/Elements");
    const QFileInfo info(elements);
    if ((info.exists() || info.isSymLink()) && (!info.isDir() || info.isSymLink()))
        QFile::remove(elements);
    if (!makeFolder(elements, false))
        return false;
    if (existsAt(elements + QStringLiteral("/Elements 1007d")) || existsAt(elements + QStringLiteral("/Elements 1007i")))
        return true;
    const QString shipped = bundleResourcePath(QStringLiteral("Elements"));
    // The copy is its own marker: it takes its name only once it is whole, so a failed copy is simply
    // tried again at the next start.
    if (!shipped.isEmpty())
        copyTreeSafely(shipped, elements + QStringLiteral("/Elements 1007i"));
    return true;
}

bool ASAppController::initialize()
{
    registerDefaults();
    // Before any window is made, so every scroll view's rulers are the edit area's.
    ASRulerView::installAsRulerClass();
    ASApplicationContext::current().ASImageDisplayDPI =
        double(ASSettings::ImageQuality.value());
    ASWindowController::installDocumentWindowControllers();
    return createFolders();
}
