#include "ASAppController.h"
#include "ASPreferencePanesWindow.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASGetInfoController.h"
#include "ASLayoutSheetController.h"
#include "ASShellContext.h"
#include "ASWindowController.h"
#include "Alert.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "OpenPanel.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>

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
    for (const QPointer<HUDWindowController> &inspector : std::as_const(m_standaloneInspectors))
        if (inspector)
            context.ASStandaloneInspectors.removeAll(inspector.data());
    if (m_windowController && context.ASSharedWindowController == m_windowController.data())
        context.ASSharedWindowController = nullptr;
    if (m_smartInspector && context.ASSmartInspector == m_smartInspector.data())
        context.ASSmartInspector = nullptr;
    if (ASShellContext::current().ASSharedAppController == this)
        ASShellContext::current().ASSharedAppController = nullptr;
}

void ASAppController::checkForTemporaryFiles()
{
    const QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    if (folder.isEmpty())
        return;
    const QFileInfoList items = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const bool hasPageCopy = std::any_of(items.begin(), items.end(), [](const QFileInfo &item) {
        return pathExtension(item.fileName()) == QLatin1String("albumora");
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
    m_windowController->setTemplateChooserMaker([](const QSizeF &size, bool albums, ASWindowController *controller) {
        return std::unique_ptr<ASTemplateChooser>(std::make_unique<ASLayoutSheetController>(size, albums, controller));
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
    context.ASSmartInspector = m_smartInspector.data();
    if (!contextual && m_toggleInspectorMenuItem)
        m_toggleInspectorMenuItem->setText(LocalizedString(QStringLiteral("Show Smart Inspector"), QStringLiteral("Miscellaneous")));
    m_smartInspector->setToolsMenu(m_inspectorToolsMenu);
    restoreStandaloneInspectors();

    if (!m_filesToOpen.isEmpty()) {
        routeFiles(m_filesToOpen);
        m_filesToOpen.clear();
    }
    m_applicationDidFinishLaunching = true;
    m_state = Launched;
}

void ASAppController::buildMainMenu()
{
    QMainWindow *window = m_windowController ? qobject_cast<QMainWindow *>(m_windowController->window()) : nullptr;
    if (!window)
        return;
    QMenuBar *bar = window->menuBar();
    // Each item is named after its action, so that one validation pass can decide about it.
    auto item = [this](QMenu *menu, const QString &title, const char *action, std::function<void(QAction *)> run = {}) {
        QAction *added = menu->addAction(title);
        added->setObjectName(QString::fromLatin1(action));
        if (run)
            connect(added, &QAction::triggered, this, [added, run] { run(added); });
        return added;
    };
    auto validate = [this](QMenu *menu) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    action->setEnabled(validateMenuItem(action->objectName()));
        });
    };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    QAction *save = item(file, QStringLiteral("Save"), "saveDocument:", [this](QAction *) {
        if (m_windowController)
            m_windowController->saveCurrentPage();
    });
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Export and print of the selected page and album, and the printer calibration sheet.
    if (ASWindowController *controller = m_windowController.data()) {
        QPointer<ASWindowController> target(controller);
        const auto act = [target](void (ASWindowController::*action)(QObject *)) {
            return [target, action](QAction *sender) {
                if (target)
                    (target.data()->*action)(sender);
            };
        };
        item(file, QStringLiteral("Export\u2026"), "exportPageAction:", act(&ASWindowController::exportPageAction))
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        item(file, QStringLiteral("Export Album\u2026"), "exportAlbumAction:", act(&ASWindowController::exportAlbumAction))
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
        file->addSeparator();
        item(file, QStringLiteral("Print\u2026"), "printPage:", act(&ASWindowController::printPage))
            ->setShortcut(QKeySequence::Print);
        item(file, QStringLiteral("Print Album\u2026"), "printAlbum:", act(&ASWindowController::printAlbum))
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
        item(file, QStringLiteral("Printer Calibration\u2026"), "openPrinterCalibrationSheet:",
             act(&ASWindowController::openPrinterCalibrationSheet));
        // ---- Online printing
        item(file, QStringLiteral("Print Online\u2026"), "printOnline:", act(&ASWindowController::printOnline));
        file->addSeparator();
    }
    // ---- Preferences: the printing and author panes in a plain window of tabs, which stands in for
    // the preferences window until that window is built; it is made once and kept on the main window.
    item(file, QStringLiteral("Preferences\u2026"), "showPrefsPanel:", [window](QAction *) {
        auto *prefs = window->findChild<ASPreferencePanesWindow *>(QString(), Qt::FindDirectChildrenOnly);
        if (!prefs) {
            PreferencePaneRegistry registry;
            ASPreferencePanesWindow::registerPanes(registry);
            prefs = new ASPreferencePanesWindow(registry, window);
        }
        prefs->show();
        prefs->raise();
        prefs->activateWindow();
    })->setShortcut(QKeySequence::Preferences);
    file->addSeparator();
    QAction *quit = item(file, QStringLiteral("Quit Albumora"), "myTerminateAction:", [this](QAction *sender) { myTerminateAction(sender); });
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    validate(file);
    // Saving is the open page's to decide, after the pass above.
    connect(file, &QMenu::aboutToShow, this, [this, save] {
        const ASDocument *page = m_windowController ? m_windowController->document() : nullptr;
        save->setEnabled(page && page->validateMenuItem({QStringLiteral("saveDocument:"), 0}));
    });

    // The arrange commands act on the page canvas; they carry their keys from the start.
    QMenu *arrange = bar->addMenu(QStringLiteral("&Arrange"));
    m_bringToFrontMenuItem = item(arrange, QStringLiteral("Bring to Front"), "bringToFront:");
    m_sendToBackMenuItem = item(arrange, QStringLiteral("Send to Back"), "sendToBack:");
    m_bringToFrontMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight));
    m_sendToBackMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft));
    validate(arrange);

    // ---- Albums and pages as wholes: new, duplicate, rename, delete, Get Info, import.
    {
        QPointer<ASWindowController> wc = m_windowController;
        auto command = [wc](QMenu *menu, const QString &title, const char *action, std::function<void(ASWindowController *)> run) {
            QAction *added = menu->addAction(title);
            added->setObjectName(QString::fromLatin1(action));
            QObject::connect(added, &QAction::triggered, menu, [wc, run] {
                if (wc)
                    run(wc.data());
            });
            return added;
        };
        // Renaming edits the name field of Get Info on that tab.
        auto rename = [](ASWindowController *c, int tab) {
            c->getInfoAction(nullptr);
            if (ASGetInfoController *info = c->getInfoController()) {
                info->getInfoTabView->setCurrentIndex(tab);
                QLineEdit *field = tab == ASGetInfoController::AlbumTab ? info->albumNameField : info->pageNameField;
                field->setFocus();
                field->selectAll();
            }
        };
        QMenu *albumMenu = bar->addMenu(QStringLiteral("Al&bum"));
        command(albumMenu, QStringLiteral("New Album"), "newAlbumAction:", [](ASWindowController *c) { c->plusButtonAction(1); });
        command(albumMenu, QStringLiteral("Duplicate Album"), "duplicateAlbumAction:", [](ASWindowController *c) { c->duplicateAlbumAction(nullptr); });
        command(albumMenu, QStringLiteral("Rename Album..."), "renameAlbumAction:", [rename](ASWindowController *c) { rename(c, ASGetInfoController::AlbumTab); });
        command(albumMenu, QStringLiteral("Delete Album..."), "deleteAlbumAction:", [](ASWindowController *c) { c->deletePageOrAlbumAction(0); });
        albumMenu->addSeparator();
        command(albumMenu, QStringLiteral("Import..."), "importFilesAction:", [](ASWindowController *c) {
            OpenPanel panel;
            panel.nameFilters = {QStringLiteral("Albums and pages (*.albumoraa *.albumora)")};
            QPointer<ASWindowController> target = c;
            panel.beginSheet(c->window(), [target](int returnCode, const QStringList &chosen) {
                if (target && returnCode == OpenPanel::OK)
                    target->openFiles(chosen);
            });
        });
        QMenu *pageMenu = bar->addMenu(QStringLiteral("&Page"));
        QAction *newPage = command(pageMenu, QStringLiteral("New Page"), "newPageAction:", [](ASWindowController *c) { c->plusButtonAction(2); });
        newPage->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
        QAction *duplicatePage = command(pageMenu, QStringLiteral("Duplicate Page"), "duplicatePageAction:", [](ASWindowController *c) { c->duplicatePageAction(nullptr); });
        duplicatePage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        command(pageMenu, QStringLiteral("Rename Page..."), "renamePageAction:", [rename](ASWindowController *c) { rename(c, ASGetInfoController::PageTab); });
        command(pageMenu, QStringLiteral("Delete Page..."), "deletePageAction:", [](ASWindowController *c) { c->deletePageOrAlbumAction(1); });
        pageMenu->addSeparator();
        QAction *getInfo = command(pageMenu, QStringLiteral("Get Info"), "getInfoAction:", [](ASWindowController *c) { c->getInfoAction(nullptr); });
        getInfo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
        command(pageMenu, QStringLiteral("Import Images..."), "importAction:", [](ASWindowController *c) { c->importAction(nullptr); });
        // New albums and pages need exactly one album; the rest need what they act on.
        auto validateOperations = [wc](QMenu *menu) {
            QObject::connect(menu, &QMenu::aboutToShow, menu, [wc, menu] {
                const bool oneAlbum = wc && wc->selectedAlbumRows().size() == 1;
                const bool anyAlbum = wc && !wc->selectedAlbumRows().isEmpty();
                const bool page = oneAlbum && wc->selectedPageIndex() >= 0;
                for (QAction *action : menu->actions()) {
                    const QString name = action->objectName();
                    if (action->isSeparator())
                        continue;
                    if (name == QLatin1String("newAlbumAction:") || name == QLatin1String("importFilesAction:"))
                        action->setEnabled(bool(wc));
                    else if (name == QLatin1String("duplicateAlbumAction:") || name == QLatin1String("deleteAlbumAction:"))
                        action->setEnabled(anyAlbum);
                    else if (name == QLatin1String("renameAlbumAction:") || name == QLatin1String("newPageAction:")
                             || name == QLatin1String("getInfoAction:"))
                        action->setEnabled(oneAlbum);
                    else
                        action->setEnabled(page);
                }
            });
        };
        validateOperations(albumMenu);
        validateOperations(pageMenu);

        // ---- Templates: the page or album saved as a template, and the program's files opened.
        albumMenu->addSeparator();
        QAction *saveAlbumTemplate = command(albumMenu, QStringLiteral("Save as Template\u2026"), "saveAlbumAsTemplate:",
                                             [](ASWindowController *c) { c->saveAlbumAsTemplate(nullptr); });
        pageMenu->addSeparator();
        QAction *savePageTemplate = command(pageMenu, QStringLiteral("Save as Template\u2026"), "savePageAsTemplate:",
                                            [](ASWindowController *c) { c->savePageAsTemplate(nullptr); });
        // After the pass above: an album saves while one is selected, a page while one is open.
        QObject::connect(albumMenu, &QMenu::aboutToShow, albumMenu, [wc, saveAlbumTemplate] {
            saveAlbumTemplate->setEnabled(wc && wc->selectedAlbumRows().size() == 1);
        });
        QObject::connect(pageMenu, &QMenu::aboutToShow, pageMenu, [wc, savePageTemplate] {
            savePageTemplate->setEnabled(wc && wc->selectedAlbumRows().size() == 1 && wc->document());
        });
        QAction *open = new QAction(QStringLiteral("Open\u2026"), file);
        open->setObjectName(QStringLiteral("ourOpenFile:"));
        open->setShortcut(QKeySequence::Open);
        QObject::connect(open, &QAction::triggered, file, [wc] {
            if (wc)
                wc->ourOpenFile(nullptr);
        });
        file->insertAction(file->actions().value(0), open);
        QObject::connect(file, &QMenu::aboutToShow, file, [wc, open] { open->setEnabled(bool(wc)); });
    }

    QMenu *windowMenu = bar->addMenu(QStringLiteral("&Window"));
    m_toggleInspectorMenuItem =
        item(windowMenu, LocalizedString(QStringLiteral("Hide Smart Inspector"), QStringLiteral("Miscellaneous")), "toggleContextualInspector:",
             [this](QAction *sender) { toggleContextualInspector(sender); });
    validate(windowMenu);

    // ---- Inspectors: a further standalone inspector, and the Tools menu the main inspector fills
    // with its tools (each item's data is its tool tag).
    item(windowMenu, QStringLiteral("New Standalone Inspector"), "newStandaloneInspector:",
         [this](QAction *sender) { newStandaloneInspector(sender); });
    m_inspectorToolsMenu = bar->addMenu(QStringLiteral("&Tools"));
    m_inspectorToolsMenu->setObjectName(QStringLiteral("inspectorToolsMenu"));
    connect(m_inspectorToolsMenu, &QMenu::triggered, this, [this](QAction *chosen) {
        if (chosen->objectName() == QLatin1String("inspectorToolsAction:"))
            inspectorToolsAction(chosen->data().toInt());
    });

    // ---- Preferred printer: a submenu of the File menu, filled at launch.
    m_preferredPrinterMenu = new QMenu(QStringLiteral("Preferred Printer"), file);
    m_preferredPrinterMenu->setObjectName(QStringLiteral("preferredPrinterMenu"));
    file->insertMenu(quit, m_preferredPrinterMenu);
    file->insertSeparator(quit);
    item(m_preferredPrinterMenu, QStringLiteral("System Default Printer"), "preferredPrinterAction:");
    m_preferredPrinterMenu->addSeparator();
    connect(m_preferredPrinterMenu, &QMenu::triggered, this, [this](QAction *chosen) { preferredPrinterAction(chosen); });

    // ---- Help: the user guide, the support page and the welcome window; then software update.
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    buildHelpMenu(help);
    item(help, QStringLiteral("Check for Updates\u2026"), "checkForAppUpdates:", [this](QAction *sender) { checkForAppUpdates(sender); });
    validate(help);
}

void ASAppController::myTerminateAction(QObject *sender)
{
    m_isTerminating = true;
    m_state = Terminating;
    if (ASWindowController *controller = m_windowController.data()) {
        ASDocument *document = controller->document();
        if (document && document->isDocumentEdited()) {
            // The save path calls this again once the page is saved or discarded.
            controller->saveThenQuit();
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
    if (enabled.contains(action))
        return true;
    // ---- Online printing saves the page or the album, so it needs one of them.
    if (action == QLatin1String("printOnline:"))
        return m_windowController
               && (m_windowController->validatePrintMenuItem(QStringLiteral("exportPageAction:"))
                   || m_windowController->validatePrintMenuItem(QStringLiteral("exportAlbumAction:")));
    // The print and export commands are the window controller's to judge.
    return m_windowController && m_windowController->validatePrintMenuItem(action);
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
