#include "ASAppController.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASInspectorWindows.h"
#include "ASLayoutSheetController.h"
#include "ASAlbumLibraryController.h"
#include "ASExportController.h"
#include "ASShellContext.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "HUDStatusController.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {
const QString kDialogStrings = QStringLiteral("DialogStrings");

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), kDialogStrings);
}

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}
}  // namespace

ASAppController::ASAppController(QObject *parent) : QObject(parent)
{
    checkForTemporaryFiles();
    ASShellContext::current().ASSharedAppController = this;
}

ASAppController::~ASAppController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (SoftwareUpdater::shared().delegate() == this)
        SoftwareUpdater::shared().setDelegate(nullptr);
    ASApplicationContext &context = ASApplicationContext::current();
    QList<HUDWindowController *> others = ASInspectorWindows::current().standalone;
    for (const QPointer<HUDWindowController> &inspector : std::as_const(m_standaloneInspectors))
        if (inspector)
            others.removeAll(inspector.data());
    ASInspectorWindows::setStandalone(others);
    if (m_windowController && context.ASSharedWindowController == m_windowController.data())
        context.ASSharedWindowController = nullptr;
    if (m_smartInspector && ASInspectorWindows::current().main == m_smartInspector.data())
        ASInspectorWindows::setMain(nullptr);
    if (ASShellContext::current().ASSharedAppController == this)
        ASShellContext::current().ASSharedAppController = nullptr;
}

void ASAppController::checkForTemporaryFiles()
{
    const QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    if (folder.isEmpty())
        return;
    const QFileInfoList items = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // The open page keeps its copy in a folder named after its album, so the copies are looked for
    // there as well as at the top.
    const auto isPageCopy = [](const QFileInfo &item) { return pathExtension(item.fileName()) == QLatin1String("albumora"); };
    const bool hasPageCopy = std::any_of(items.begin(), items.end(), [&isPageCopy](const QFileInfo &item) {
        if (isPageCopy(item))
            return true;
        if (!item.isDir() || item.isSymLink() || !pathExtension(item.fileName()).isEmpty())
            return false;
        const QFileInfoList inside = QDir(item.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        return std::any_of(inside.begin(), inside.end(), isPageCopy);
    });
    if (!hasPageCopy)
        return;

    Alert alert;
    alert.messageText = dialogString("Open AutoRecover files?");
    alert.informativeText =
        dialogString("It appears that the application wasn't properly shut down the last time it was run. Temporary "
                     "copies of the documents you were working on were automatically saved for you.\r\rWould you like "
                     "to open the AutoRecover files or move them to the trash?");
    alert.buttons = {dialogString("Open Files"), dialogString("Move Files to Trash")};
    if (alert.runModal().button != Alert::SecondButton)
        return;  // the main window adds each copy back to its album when it loads the library
    // Every item goes, not only the page copies; what cannot be moved stays.
    for (const QFileInfo &item : items)
        QFile::moveToTrash(item.filePath());
    // No untitled page is made in their place: the program declines untitled documents everywhere
    // else, and one made here would have a window controller of its own beside the main window.
}

void ASAppController::applicationOpenFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (ASApplicationContext::current().ASSharedWindowController && m_windowController) {
        routeFiles(paths);
        return;
    }
    m_filesToOpen = paths;  // only the last batch before the launch is handled
}

void ASAppController::routeFiles(const QStringList &paths)
{
    const bool kits = pathExtension(paths.first()) == QLatin1String("tessakit");
    const QStringList copy = paths;
    if (kits) {
        RunLoop::perform(this, [this, copy] { importTessakits(copy); });
        return;
    }
    QPointer<ASWindowController> controller = m_windowController;
    RunLoop::perform(this, [controller, copy] {
        if (controller)
            controller->openFiles(copy);
    });
}

void ASAppController::createDocumentsFolders()
{
    const QString maker = documentsFolder();
    if (!QFileInfo::exists(maker))
        QDir().mkpath(maker);
    const QString own = maker + QStringLiteral("/Albumora");
    if (!QFileInfo::exists(own))
        QDir().mkdir(own);
}

void ASAppController::applicationDidFinishLaunching(QObject *)
{
    createDocumentsFolders();
    installFeedUpdater();
    NotificationCenter::defaultCenter().addObserver(this, SoftwareUpdater::WillRestartNotification, nullptr,
                                                    [this](const Notification &) { prepareForUpdate(); });
    if (!defaults().boolForKey(QStringLiteral("SkipWelcomeWindow")) && openWelcomeWindowAction(nullptr)) {
        m_state = Welcome;
        return;
    }
    applicationDidFinishLaunching();
}

void ASAppController::applicationDidFinishLaunching()
{
    if (m_applicationDidFinishLaunching || m_windowController)
        return;
    ASApplicationContext &context = ASApplicationContext::current();
    m_windowController = new ASWindowController(this);
    context.ASSharedWindowController = m_windowController.data();
    // ---- New albums and pages are chosen in the template chooser.
    m_windowController->library().setTemplateChooserMaker([](const QSizeF &size, bool albums, ASAlbumLibraryController *library) {
        return std::unique_ptr<ASTemplateChooser>(std::make_unique<ASLayoutSheetController>(size, albums, library));
    });
    m_windowController->loadWindow();
    // The menus live in the main window's menu bar, so they are built once it exists.
    buildMainMenu();
    buildPreferredPrinterMenu();
    m_windowController->showWindow();

    if (defaults().boolForKey(QStringLiteral("Second Launch")))
        defaults().setBool(false, QStringLiteral("Second Launch"));
    runUpdatePolicy();

    const bool contextual = defaults().boolForKey(QStringLiteral("Show Contextual Inspector"));
    m_smartInspector = new HUDWindowController(contextual ? HUDWindowController::ContextualMode : HUDWindowController::NonContextualMode, this);
    ASInspectorWindows::setMain(m_smartInspector.data());
    if (!contextual && m_toggleInspectorMenuItem)
        m_toggleInspectorMenuItem->setText(LocalizedString(QStringLiteral("Show Smart Inspector"), QStringLiteral("Miscellaneous")));
    m_smartInspector->setToolsMenu(m_inspectorToolsMenu);
    restoreStandaloneInspectors();
    // The panel over the page while a curve is drawn is one of the inspector-styled status panels.
    HUDStatusController::installAsBezierStatusWindow();

    if (!m_filesToOpen.isEmpty()) {
        routeFiles(m_filesToOpen);
        m_filesToOpen.clear();
    }
    m_applicationDidFinishLaunching = true;
    m_state = Launched;
}

void ASAppController::myTerminateAction(QObject *sender)
{
    m_isTerminating = true;
    m_state = Terminating;
    if (ASWindowController *controller = m_windowController.data()) {
        // A crop under way is finished first, as Return would, so it is saved or asked about as an edit.
        if (ASEditController *edit = controller->editController())
            for (ASGraphicView *canvas : edit->graphicViews())
                canvas->finishCropInProgress();
        ASDocument *document = controller->document();
        if (document && document->isDocumentEdited()) {
            // The save path calls this again once the page is saved or discarded.
            controller->library().saveThenQuit();
            return;
        }
        if (document)
            document->deleteTemporaryFile();
        ASApplicationContext &context = ASApplicationContext::current();
        if (context.ASSharedWindowController == controller)
            context.ASSharedWindowController = nullptr;
        controller->closeWindow();
        controller->teardown();  // writes the album and library files
        controller->deleteLater();
        m_windowController = nullptr;
    }
    if (m_hasStandaloneInspectorList) {
        QVariantList array;
        for (const HUDWindowController *inspector : standaloneInspectors()) {
            const QPointF origin = inspector->windowOrigin();
            array.append(QVariantMap{{QStringLiteral("ToolTag"), qint64(inspector->toolTag())},
                                     {QStringLiteral("XLoc"), double(origin.x())},
                                     {QStringLiteral("YLoc"), double(origin.y())}});
        }
        defaults().setObject(array, QStringLiteral("Standalone Inspector Array"));
    }
    const QString colorPanelMode = QStringLiteral("NSColorPanelMode");
    if (defaults().objectForKey(colorPanelMode).isValid() && defaults().integerForKey(colorPanelMode) == 0)
        defaults().removeObjectForKey(colorPanelMode);
    defaults().synchronize();
    if (m_terminator)
        m_terminator(sender);
    else
        QCoreApplication::quit();
}

void ASAppController::cancelTermination()
{
    // Left set, the flag would make the next close of the window end the program without asking
    // about the page, and the next page change quit after its save prompt.
    m_isTerminating = false;
    if (m_state == Terminating)
        m_state = m_applicationDidFinishLaunching ? Launched : Initialising;
}

bool ASAppController::validateMenuItem(const QString &action) const
{
    static const QStringList enabled{
        QStringLiteral("showPrefsPanel:"),        QStringLiteral("checkForAppUpdates:"),
        QStringLiteral("myTerminateAction:"),     QStringLiteral("myShowHelp:"),
        QStringLiteral("openWelcomeWindowAction:"), QStringLiteral("toggleContextualInspector:"),
        QStringLiteral("newStandaloneInspector:"), QStringLiteral("preferredPrinterAction:"),
        QStringLiteral("inspectorToolsAction:"),
    };
    // The window's commands (print, export, album and page) are the window controller's table's.
    return enabled.contains(action);
}

ASWindowController *ASAppController::windowController() const
{
    return m_windowController.data();
}

QAction *ASAppController::bringToFrontMenuItem() const
{
    return m_bringToFrontMenuItem.data();
}

QAction *ASAppController::sendToBackMenuItem() const
{
    return m_sendToBackMenuItem.data();
}

QAction *ASAppController::toggleInspectorMenuItem() const
{
    return m_toggleInspectorMenuItem.data();
}
