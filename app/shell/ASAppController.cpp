#include "ASAppController.h"

#include "ASApplicationContext.h"
#include "ASRulerView.h"
#include "ASWindowController.h"
#include "UserDefaults.h"

#include <QDir>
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
} // namespace

ASAppController::ASAppController(QObject *parent) : QObject(parent)
{
    ASApplicationContext::current().ASSharedAppController = this;
}

ASAppController::~ASAppController()
{
    ASApplicationContext &context = ASApplicationContext::current();
    if (context.ASSharedAppController == this)
        context.ASSharedAppController = nullptr;
}

QVariantMap ASAppController::registeredDefaultValues()
{
    return QVariantMap{
        {QStringLiteral("AutoRecover Save Interval"), 5},  // minutes; 0 turns the auto-recover timer off
        {QStringLiteral("Image Quality"), 150},            // dpi of images prepared for the screen
        {QStringLiteral("Print Quality"), 300},            // dpi of printed and exported images
        {QStringLiteral("Preferred Printer"), 0},          // 0 the system's default printer, n the n-th one
        {QStringLiteral("Units Type"), 0},                 // 0 inches, 1 centimetres, 2 points
        {QStringLiteral("Page Save Prompt"), true},
        {QStringLiteral("Notify User When File Is Added"), true},
        {QStringLiteral("Layout Sheet Size"), QStringLiteral("{734, 542}")},
        {QStringLiteral("Snap To Grid"), false},
        {QStringLiteral("Show Grid"), false},
        {QStringLiteral("Show Grid Below"), false},
        {QStringLiteral("Grid Spacing"), 9.0},             // points between minor grid lines
        {QStringLiteral("Grid Guide Spacing"), 8},         // minor steps between major grid lines
    };
}

void ASAppController::registerDefaults()
{
    UserDefaults::standardUserDefaults().registerDefaults(registeredDefaultValues());
}

QString ASAppController::temporaryFilesFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache + QStringLiteral("/com.veltrane.Albumora cache/Temporary Files/");
}

QString ASAppController::supportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Veltrane");
}

QString ASAppController::applicationSupportFolder()
{
    return supportFolder() + QStringLiteral("/Albumora");
}

bool ASAppController::createFolders()
{
    const QString temporary = temporaryFilesFolder();
    const QString support = applicationSupportFolder();
    ASApplicationContext &context = ASApplicationContext::current();
    context.ASTemporaryFilesPath = temporary;
    context.ASApplicationSupportPath = support;

    bool ok = makeFolder(QFileInfo(QDir::cleanPath(temporary)).path(), true);  // the cache folder
    ok = makeFolder(temporary, true) && ok;
    ok = makeFolder(supportFolder(), false) && ok;
    ok = makeFolder(support, false) && ok;
    ok = makeFolder(support + QStringLiteral("/Templates"), false) && ok;
    ok = makeFolder(support + QStringLiteral("/Elements"), false) && ok;
    return ok;
}

bool ASAppController::initialize()
{
    registerDefaults();
    // Before any window is made, so every scroll view's rulers are the edit area's.
    ASRulerView::installAsRulerClass();
    ASApplicationContext::current().ASImageDisplayDPI =
        UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Image Quality"));
    ASWindowController::installDocumentWindowControllers();
    return createFolders();
}
