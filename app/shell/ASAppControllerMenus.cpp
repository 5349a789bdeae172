// The main menu, built from one table: each item's menu, title, action name, key, tag, the role that
// carries the command out and how the item is enabled each time its menu opens. The items are named
// after their actions, so that one validation pass per menu decides about them all.
#include "ASAppController.h"

#include "ASAlbumLibraryController.h"
#include "ASDocument.h"
#include "ASExportController.h"
#include "ASGetInfoController.h"
#include "ASPreferencePanesWindow.h"
#include "ASTemplateController.h"
#include "ASWindowController.h"
#include "LocalizedString.h"
#include "OpenPanel.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>

namespace {

// The objects a command can go to; a command runs only while its receiver is there.
struct MenuTargets {
    ASAppController *app = nullptr;
    ASWindowController *window = nullptr;
    ASAlbumLibraryController *library = nullptr;
    ASExportController *exports = nullptr;
    ASTemplateController *templates = nullptr;
};

enum class Receiver { App, Window, Library, Export, Templates };

// How an item is enabled when its menu opens.
enum class Enabling {
    AppValidates,   // ASAppController::validateMenuItem of its action
    WithWindow,     // whenever the main window controller is there
    PageSaves,      // the open page's own answer for "saveDocument:"
    OneAlbum,       // exactly one album selected
    AnyAlbum,       // one or more albums selected
    SelectedPage,   // one album selected and a page in it
    PageTemplate,   // one album selected and a page open
};

enum class Kind { Item, Separator, Submenu, EmptyMenu };

using Command = void (*)(const MenuTargets &targets, QAction *sender, int tag);

struct MenuItem {
    Kind kind;
    const char *menu;          // the menu's title in the menu bar
    const char *title;         // the item's title (a strings-table key when table is set)
    const char *table;         // the strings table of the title, or null for a literal
    const char *action;        // the item's name; a submenu's or menu's object name
    QKeySequence key;
    int tag;                   // handed to the command
    Receiver receiver;
    Enabling enabling;
    Command run;               // null: the item carries no command of its own
};

// Renaming edits the name field of Get Info on that tab.
void renameThroughGetInfo(ASAlbumLibraryController &library, int tab)
{
    library.getInfoAction(nullptr);
    if (ASGetInfoController *info = library.getInfoController()) {
        info->getInfoTabView->setCurrentIndex(tab);
        QLineEdit *field = tab == ASGetInfoController::AlbumTab ? info->albumNameField : info->pageNameField;
        field->setFocus();
        field->selectAll();
    }
}

// The printing and author panes in a plain window of tabs, which stands in for the preferences window
// until that window is built; it is made once and kept on the main window.
void showPreferences(QWidget *window)
{
    auto *prefs = window->findChild<ASPreferencePanesWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!prefs) {
        PreferencePaneRegistry registry;
        ASPreferencePanesWindow::registerPanes(registry);
        prefs = new ASPreferencePanesWindow(registry, window);
    }
    prefs->show();
    prefs->raise();
    prefs->activateWindow();
}

// Albums and pages chosen in an open panel are opened as the desktop would open them.
void importAlbumsAndPages(ASWindowController *window)
{
    OpenPanel panel;
    panel.nameFilters = {QStringLiteral("Albums and pages (*.albumoraa *.albumora)")};
    QPointer<ASWindowController> target = window;
    panel.beginSheet(window->window(), [target](int returnCode, const QStringList &chosen) {
        if (target && returnCode == OpenPanel::OK)
            target->openFiles(chosen);
    });
}

const QList<MenuItem> &mainMenuItems()
{
    using R = Receiver;
    using E = Enabling;
    const char *file = "&File";
    const char *arrange = "&Arrange";
    const char *album = "Al&bum";
    const char *page = "&Page";
    const char *view = "&View";
    const char *window = "&Window";
    const char *tools = "&Tools";
    const char *help = "&Help";
    const auto separator = [](const char *menu) {
        return MenuItem{Kind::Separator, menu, "", nullptr, "", {}, 0, R::App, E::AppValidates, nullptr};
    };
    static const QList<MenuItem> items{
        // ---- File: opening and saving, export and print, preferences, the preferred printer, quitting.
        {Kind::Item, file, "Open\u2026", nullptr, "ourOpenFile:", QKeySequence::Open, 0, R::Library, E::WithWindow,
         [](const MenuTargets &t, QAction *, int) { t.library->ourOpenFile(nullptr); }},
        {Kind::Item, file, "Save", nullptr, "saveDocument:", QKeySequence(Qt::CTRL | Qt::Key_S), 0, R::Library, E::PageSaves,
         [](const MenuTargets &t, QAction *, int) { t.library->saveCurrentPage(); }},
        {Kind::Item, file, "Export\u2026", nullptr, "exportPageAction:", QKeySequence(Qt::CTRL | Qt::Key_E), 0, R::Export,
         E::AppValidates, [](const MenuTargets &t, QAction *sender, int) { t.exports->exportPageAction(sender); }},
        {Kind::Item, file, "Export Album\u2026", nullptr, "exportAlbumAction:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), 0,
         R::Export, E::AppValidates, [](const MenuTargets &t, QAction *sender, int) { t.exports->exportAlbumAction(sender); }},
        separator(file),
        {Kind::Item, file, "Print\u2026", nullptr, "printPage:", QKeySequence::Print, 0, R::Export, E::AppValidates,
         [](const MenuTargets &t, QAction *sender, int) { t.exports->printPage(sender); }},
        {Kind::Item, file, "Print Album\u2026", nullptr, "printAlbum:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), 0, R::Export,
         E::AppValidates, [](const MenuTargets &t, QAction *sender, int) { t.exports->printAlbum(sender); }},
        {Kind::Item, file, "Printer Calibration\u2026", nullptr, "openPrinterCalibrationSheet:", {}, 0, R::Export, E::AppValidates,
         [](const MenuTargets &t, QAction *sender, int) { t.exports->openPrinterCalibrationSheet(sender); }},
        {Kind::Item, file, "Print Online\u2026", nullptr, "printOnline:", {}, 0, R::Export, E::AppValidates,
         [](const MenuTargets &t, QAction *sender, int) { t.exports->printOnline(sender); }},
        separator(file),
        {Kind::Item, file, "Preferences\u2026", nullptr, "showPrefsPanel:", QKeySequence::Preferences, 0, R::Window,
         E::AppValidates, [](const MenuTargets &t, QAction *, int) { showPreferences(t.window->window()); }},
        separator(file),
        // Filled with the printers at launch; its choices go to preferredPrinterAction.
        {Kind::Submenu, file, "Preferred Printer", nullptr, "preferredPrinterMenu", {}, 0, R::App, E::WithWindow, nullptr},
        separator(file),
        {Kind::Item, file, "Quit Albumora", nullptr, "myTerminateAction:", QKeySequence(Qt::CTRL | Qt::Key_Q), 0, R::App,
         E::AppValidates, [](const MenuTargets &t, QAction *sender, int) { t.app->myTerminateAction(sender); }},

        // ---- Arrange: the arrange commands act on the page canvas; they carry their keys from the start.
        {Kind::Item, arrange, "Bring to Front", nullptr, "bringToFront:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
         0, R::App, E::AppValidates, nullptr},
        {Kind::Item, arrange, "Send to Back", nullptr, "sendToBack:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft), 0,
         R::App, E::AppValidates, nullptr},

        // ---- Album: albums as wholes, and the album saved as a template.
        {Kind::Item, album, "New Album", nullptr, "newAlbumAction:", {}, 1, R::Library, E::WithWindow,
         [](const MenuTargets &t, QAction *, int tag) { t.library->plusButtonAction(tag); }},
        {Kind::Item, album, "Duplicate Album", nullptr, "duplicateAlbumAction:", {}, 0, R::Library, E::AnyAlbum,
         [](const MenuTargets &t, QAction *, int) { t.library->duplicateAlbumAction(nullptr); }},
        {Kind::Item, album, "Rename Album...", nullptr, "renameAlbumAction:", {}, ASGetInfoController::AlbumTab, R::Library,
         E::OneAlbum, [](const MenuTargets &t, QAction *, int tag) { renameThroughGetInfo(*t.library, tag); }},
        {Kind::Item, album, "Delete Album...", nullptr, "deleteAlbumAction:", {}, 0, R::Library, E::AnyAlbum,
         [](const MenuTargets &t, QAction *, int tag) { t.library->deletePageOrAlbumAction(tag); }},
        separator(album),
        {Kind::Item, album, "Import...", nullptr, "importFilesAction:", {}, 0, R::Window, E::WithWindow,
         [](const MenuTargets &t, QAction *, int) { importAlbumsAndPages(t.window); }},
        separator(album),
        {Kind::Item, album, "Save as Template\u2026", nullptr, "saveAlbumAsTemplate:", {}, 0, R::Templates, E::OneAlbum,
         [](const MenuTargets &t, QAction *, int) { t.templates->saveAlbumAsTemplate(nullptr); }},

        // ---- Page: pages as wholes, Get Info, images, and the page saved as a template.
        {Kind::Item, page, "New Page", nullptr, "newPageAction:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), 2, R::Library,
         E::OneAlbum, [](const MenuTargets &t, QAction *, int tag) { t.library->plusButtonAction(tag); }},
        {Kind::Item, page, "Duplicate Page", nullptr, "duplicatePageAction:", QKeySequence(Qt::CTRL | Qt::Key_D), 0, R::Library,
         E::SelectedPage, [](const MenuTargets &t, QAction *, int) { t.library->duplicatePageAction(nullptr); }},
        {Kind::Item, page, "Rename Page...", nullptr, "renamePageAction:", {}, ASGetInfoController::PageTab, R::Library,
         E::SelectedPage, [](const MenuTargets &t, QAction *, int tag) { renameThroughGetInfo(*t.library, tag); }},
        {Kind::Item, page, "Delete Page...", nullptr, "deletePageAction:", {}, 1, R::Library, E::SelectedPage,
         [](const MenuTargets &t, QAction *, int tag) { t.library->deletePageOrAlbumAction(tag); }},
        separator(page),
        {Kind::Item, page, "Get Info", nullptr, "getInfoAction:", QKeySequence(Qt::CTRL | Qt::Key_I), 0, R::Library, E::OneAlbum,
         [](const MenuTargets &t, QAction *, int) { t.library->getInfoAction(nullptr); }},
        {Kind::Item, page, "Import Images...", nullptr, "importAction:", {}, 0, R::Library, E::SelectedPage,
         [](const MenuTargets &t, QAction *, int) { t.library->importAction(nullptr); }},
        separator(page),
        {Kind::Item, page, "Save as Template\u2026", nullptr, "savePageAsTemplate:", {}, 0, R::Templates, E::PageTemplate,
         [](const MenuTargets &t, QAction *, int) { t.templates->savePageAsTemplate(nullptr); }},

        // ---- View: the zoom stops of the page, as the zoom slider has them.
        {Kind::Item, view, "Zoom In", nullptr, "zoomIn:", QKeySequence::ZoomIn, 0, R::Window, E::WithWindow,
         [](const MenuTargets &t, QAction *sender, int) { t.window->zoomIn(sender); }},
        {Kind::Item, view, "Zoom Out", nullptr, "zoomOut:", QKeySequence::ZoomOut, 0, R::Window, E::WithWindow,
         [](const MenuTargets &t, QAction *sender, int) { t.window->zoomOut(sender); }},
        {Kind::Item, view, "Actual Size", nullptr, "zoomToActualSize:", QKeySequence(Qt::CTRL | Qt::Key_0), 0, R::Window,
         E::WithWindow, [](const MenuTargets &t, QAction *sender, int) { t.window->zoomToActualSize(sender); }},

        // ---- Window: the main inspector and a further standalone inspector.
        {Kind::Item, window, "Hide Smart Inspector", "Miscellaneous", "toggleContextualInspector:", {}, 0, R::App,
         E::AppValidates, [](const MenuTargets &t, QAction *sender, int) { t.app->toggleContextualInspector(sender); }},
        {Kind::Item, window, "New Standalone Inspector", nullptr, "newStandaloneInspector:", {}, 0, R::App, E::AppValidates,
         [](const MenuTargets &t, QAction *sender, int) { t.app->newStandaloneInspector(sender); }},

        // ---- Tools: filled by the main inspector with its tools (each item's data is its tool tag).
        {Kind::EmptyMenu, tools, "", nullptr, "inspectorToolsMenu", {}, 0, R::App, E::AppValidates, nullptr},

        // ---- Help: the user guide, the support page (tag 1), the welcome window; the software update.
        {Kind::Item, help, "Albumora User Guide", nullptr, "myShowHelp:", {}, 0, R::App, E::AppValidates,
         [](const MenuTargets &t, QAction *, int tag) { t.app->myShowHelp(tag); }},
        {Kind::Item, help, "Albumora Support", nullptr, "myShowHelp:", {}, ASAppController::SupportHelpTag, R::App,
         E::AppValidates, [](const MenuTargets &t, QAction *, int tag) { t.app->myShowHelp(tag); }},
        separator(help),
        {Kind::Item, help, "Welcome to Albumora", nullptr, "openWelcomeWindowAction:", {}, 0, R::App, E::AppValidates,
         [](const MenuTargets &t, QAction *sender, int) { t.app->openWelcomeWindowAction(sender); }},
        separator(help),
        {Kind::Item, help, "Check for Updates\u2026", nullptr, "checkForAppUpdates:", {}, 0, R::App, E::AppValidates,
         [](const MenuTargets &t, QAction *sender, int) { t.app->checkForAppUpdates(sender); }},
    };
    return items;
}

}  // namespace

void ASAppController::buildMainMenu()
{
    QMainWindow *window = m_windowController ? qobject_cast<QMainWindow *>(m_windowController->window()) : nullptr;
    if (!window)
        return;
    QMenuBar *bar = window->menuBar();
    QPointer<ASWindowController> controller = m_windowController;
    const auto targets = [this, controller] {
        MenuTargets t;
        t.app = this;
        t.window = controller.data();
        if (t.window) {
            t.library = &t.window->library();
            t.exports = &t.window->exportController();
            t.templates = &t.window->templates();
        }
        return t;
    };
    const auto hasReceiver = [](const MenuTargets &t, Receiver receiver) {
        switch (receiver) {
        case Receiver::App: return t.app != nullptr;
        case Receiver::Window: return t.window != nullptr;
        case Receiver::Library: return t.library != nullptr;
        case Receiver::Export: return t.exports != nullptr;
        case Receiver::Templates: return t.templates != nullptr;
        }
        return false;
    };

    QHash<QString, QMenu *> menus;
    QList<QMenu *> order;
    QHash<QAction *, const MenuItem *> rowOf;
    for (const MenuItem &row : mainMenuItems()) {
        const QString menuTitle = QString::fromLatin1(row.menu);
        QMenu *menu = menus.value(menuTitle);
        if (!menu) {
            menu = bar->addMenu(menuTitle);
            menus.insert(menuTitle, menu);
            order.append(menu);
        }
        const QString title = row.table ? LocalizedString(QString::fromLatin1(row.title), QString::fromLatin1(row.table))
                                        : QString::fromUtf8(row.title);
        switch (row.kind) {
        case Kind::EmptyMenu:
            menu->setObjectName(QString::fromLatin1(row.action));
            continue;
        case Kind::Separator:
            menu->addSeparator();
            continue;
        case Kind::Submenu: {
            auto *submenu = new QMenu(title, menu);
            submenu->setObjectName(QString::fromLatin1(row.action));
            menu->addMenu(submenu);
            rowOf.insert(submenu->menuAction(), &row);
            continue;
        }
        case Kind::Item:
            break;
        }
        QAction *item = menu->addAction(title);
        item->setObjectName(QString::fromLatin1(row.action));
        if (!row.key.isEmpty())
            item->setShortcut(row.key);
        rowOf.insert(item, &row);
        if (row.run)
            connect(item, &QAction::triggered, this, [targets, hasReceiver, item, &row] {
                const MenuTargets t = targets();
                if (hasReceiver(t, row.receiver))
                    row.run(t, item, row.tag);
            });
    }

    // One validation pass per menu, each time it opens.
    for (QMenu *menu : std::as_const(order)) {
        connect(menu, &QMenu::aboutToShow, this, [this, controller, menu, rowOf] {
            const ASWindowController *wc = controller.data();
            const int albums = wc ? int(wc->library().selectedAlbumRows().size()) : 0;
            for (QAction *action : menu->actions()) {
                const MenuItem *row = rowOf.value(action);
                if (!row)
                    continue;
                bool enabled = false;
                switch (row->enabling) {
                case Enabling::AppValidates: enabled = validateMenuItem(action->objectName()); break;
                case Enabling::WithWindow: enabled = wc != nullptr; break;
                case Enabling::PageSaves: {
                    const ASDocument *page = wc ? wc->document() : nullptr;
                    enabled = page && page->validateMenuItem({QStringLiteral("saveDocument:"), 0});
                    break;
                }
                case Enabling::OneAlbum: enabled = albums == 1; break;
                case Enabling::AnyAlbum: enabled = albums > 0; break;
                case Enabling::SelectedPage: enabled = albums == 1 && wc->library().selectedPageIndex() >= 0; break;
                case Enabling::PageTemplate: enabled = albums == 1 && wc->document() != nullptr; break;
                }
                action->setEnabled(enabled);
            }
        });
    }

    m_bringToFrontMenuItem = bar->findChild<QAction *>(QStringLiteral("bringToFront:"));
    m_sendToBackMenuItem = bar->findChild<QAction *>(QStringLiteral("sendToBack:"));
    m_toggleInspectorMenuItem = bar->findChild<QAction *>(QStringLiteral("toggleContextualInspector:"));

    m_inspectorToolsMenu = bar->findChild<QMenu *>(QStringLiteral("inspectorToolsMenu"));
    connect(m_inspectorToolsMenu, &QMenu::triggered, this, [this](QAction *chosen) {
        if (chosen->objectName() == QLatin1String("inspectorToolsAction:"))
            inspectorToolsAction(chosen->data().toInt());
    });

    m_preferredPrinterMenu = bar->findChild<QMenu *>(QStringLiteral("preferredPrinterMenu"));
    m_preferredPrinterMenu->addAction(QStringLiteral("System Default Printer"))->setObjectName(QStringLiteral("preferredPrinterAction:"));
    m_preferredPrinterMenu->addSeparator();
    connect(m_preferredPrinterMenu, &QMenu::triggered, this, [this](QAction *chosen) { preferredPrinterAction(chosen); });
}
