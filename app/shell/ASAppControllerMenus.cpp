// The main menu, built from one table: each item's menu, title, action name, key, tag, the role that
// carries the command out and how the item is enabled each time its menu opens. The items are named
// after their actions, so that one validation pass per menu decides about them all.
//
// The Edit and Arrange items act on the open page and the design area's selected canvas, whose state
// changes without any menu opening: they are judged again before a key is matched (a key fires without
// its menu being shown), so a disabled item's key goes on to the widget with the focus, and once more
// when they fire, with a beep when the canvas refuses. The canvas commands go through the canvas's
// command table under the item's action name. The window's own commands (albums, pages, print and
// export, insert, background, text flow, view) are judged, titled and checked by the window
// controller's rule table, the same way: as their menu opens, before a key and when they fire.
#include "ASAppController.h"

#include "ASAlbumLibraryController.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASExportController.h"
#include "ASGetInfoController.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASInspectorHost.h"
#include "ASApplicationContext.h"
#include "ASTemplateController.h"
#include "ASWindowController.h"
#include "Beep.h"
#include "LocalizedString.h"
#include "MissingReceiver.h"
#include "OpenPanel.h"
#include "PagePackageFormat.h"
#include "UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The objects a command can go to; a command runs only while its receiver is there.
struct MenuTargets {
    ASAppController *app = nullptr;
    ASWindowController *window = nullptr;
    ASAlbumLibraryController *library = nullptr;
    ASExportController *exports = nullptr;
    ASTemplateController *templates = nullptr;
    ASGraphicView *canvas = nullptr;  // the design area's selected canvas, in the design mode only
    ASEditController *edit = nullptr; // the design area, in the design mode only
    UndoManager *pageUndo = nullptr;  // the open page's
};

enum class Receiver { App, Window, Library, Export, Templates, Canvas, PageUndo, EditArea };

// How an item is enabled when its menu opens.
enum class Enabling {
    AppValidates,   // ASAppController::validateMenuItem of its action
    WithWindow,     // whenever the main window controller is there
    PageSaves,      // the open page's own answer for "saveDocument:"
    PageCanUndo,    // the open page can undo; titled after the step ("Undo Move")
    PageCanRedo,    // it can redo; titled after the step
    CanvasTable,    // the selected canvas's validation table (ASGraphicView::validateMenuItem)
    Duplicating,    // duplicateTarget finds something to duplicate
    WindowTable,    // the window controller's rule table (ASWindowController::validateMenuItem)
};

// A Submenu's items are the rows that follow it, up to its EndSubmenu.
enum class Kind { Item, Separator, Submenu, EndSubmenu, EmptyMenu };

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
    const char *asks = nullptr; // with WindowTable: the action the window is asked about, when not the item's
};

// Judged when the item's menu opens, before a key is matched and when the item fires.
bool judgedLive(Enabling enabling)
{
    return enabling == Enabling::PageCanUndo || enabling == Enabling::PageCanRedo || enabling == Enabling::CanvasTable
           || enabling == Enabling::Duplicating || enabling == Enabling::WindowTable;
}

// The canvas's and the window's answers for the items of one validation pass (a menu opening, a key
// about to be matched, an item firing): the state of each is read once for them all. A submenu's name
// has no rule: it is enabled with a canvas.
class ValidationPass
{
public:
    explicit ValidationPass(const ASGraphicView *canvas, const ASWindowController *window = nullptr)
        : m_canvas(canvas), m_window(window)
    {
    }
    const ASGraphicView *canvas() const { return m_canvas; }
    const ASWindowController *window() const { return m_window; }
    ASGraphicView::MenuValidation answer(const QString &action)
    {
        if (!m_canvas)
            return {false, QString(), ASGraphicView::LeaveState};
        if (!m_state)
            m_state = m_canvas->commandState();
        return ASGraphicView::validateCommand(action, *m_state);
    }
    ASWindowController::MenuAnswer windowAnswer(const QString &action, int tag)
    {
        if (!m_window)
            return {};
        if (!m_windowState)
            m_windowState = m_window->menuState();
        return ASWindowController::validateMenuItemInState(action, tag, *m_windowState);
    }

private:
    const ASGraphicView *m_canvas;
    const ASWindowController *m_window;
    std::optional<ASGraphicView::CommandState> m_state;
    std::optional<ASWindowController::MenuState> m_windowState;
};

bool canvasMeets(const ASGraphicView *canvas, const QString &action)
{
    return ValidationPass(canvas).answer(action).enabled;
}

// What Duplicate acts on goes by the keyboard focus: the album list (with at least one album) and the
// page grid (with a page selected) duplicate albums and pages; elsewhere the design area's canvas
// duplicates its selected graphics. One item and one key for all three.
enum class DuplicateTarget { None, Albums, Pages, Graphics };

// The pass, when given, answers for the canvas and the window from the state it read already.
DuplicateTarget duplicateTarget(const MenuTargets &t, ValidationPass *pass = nullptr)
{
    if (!t.library || !t.window)
        return DuplicateTarget::None;
    // The lists' duplicating is the window's to judge.
    switch (const int table = t.library->firstResponderTable()) {
    case ASAlbumLibraryController::AlbumTable:
    case ASAlbumLibraryController::PageGrid:
        if (!(pass && pass->window() == t.window ? pass->windowAnswer(QStringLiteral("duplicate:"), 0)
                                                  : t.window->validateMenuItem(QStringLiteral("duplicate:")))
                 .enabled)
            return DuplicateTarget::None;
        return table == ASAlbumLibraryController::AlbumTable ? DuplicateTarget::Albums : DuplicateTarget::Pages;
    default:
        if (pass && pass->canvas() == t.canvas)
            return pass->answer(QStringLiteral("duplicate:")).enabled ? DuplicateTarget::Graphics : DuplicateTarget::None;
        return canvasMeets(t.canvas, QStringLiteral("duplicate:")) ? DuplicateTarget::Graphics : DuplicateTarget::None;
    }
}

void runDuplicate(const MenuTargets &t, QAction *sender, int)
{
    switch (duplicateTarget(t)) {
    case DuplicateTarget::Albums:
    case DuplicateTarget::Pages: t.library->duplicate(sender); break;
    case DuplicateTarget::Graphics: t.canvas->performAction(QStringLiteral("duplicate:"), sender); break;
    case DuplicateTarget::None: break;
    }
}

// The canvas's command under the item's name (every item is named after its action).
void runOnCanvas(const MenuTargets &t, QAction *sender, int)
{
    if (!t.canvas->performAction(sender->objectName(), sender))
        MissingReceiver::report(sender->objectName());
}

// A crop under way is finished before the undo stack is worked on, as Return would finish it: undo
// would otherwise close and take back the crop's open group under a canvas still cropping.
void finishCropOnPage(const MenuTargets &t)
{
    if (t.window && t.window->editController())
        for (ASGraphicView *canvas : t.window->editController()->graphicViews())
            canvas->finishCropInProgress();
}

// "Undo Move", or plain "Undo" when the step has no name.
QString undoTitle(const char *verb, const QString &name)
{
    const QString title = QString::fromLatin1(verb);
    return name.isEmpty() ? title : title + QLatin1Char(' ') + name;
}

// Calls back before the application matches a key against the shortcuts: the override request that
// comes first for each key press is the moment.
class ShortcutValidation : public QObject
{
public:
    ShortcutValidation(QObject *parent, std::function<void()> validate) : QObject(parent), m_validate(std::move(validate)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride)
            m_validate();
        return false;
    }

private:
    std::function<void()> m_validate;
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

// Albums and pages chosen in an open panel are opened as the desktop would open them.
void importAlbumsAndPages(ASWindowController *window)
{
    OpenPanel panel;
    panel.nameFilters = {QStringLiteral("Albums and pages (*.albumoraa *.albumora)")};
    // Both are folders here: the panel chooses them as files instead of walking into them.
    panel.packageExtensions = {PagePackageFormat::AlbumExtension, PagePackageFormat::PageExtension};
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
    const char *edit = "&Edit";
    const char *arrange = "&Arrange";
    const char *insert = "&Insert";
    const char *album = "Al&bum";
    const char *page = "&Page";
    const char *view = "&View";
    const char *window = "&Window";
    const char *tools = "&Tools";
    const char *help = "&Help";
    const auto separator = [](const char *menu) {
        return MenuItem{Kind::Separator, menu, "", nullptr, "", {}, 0, R::App, E::AppValidates, nullptr};
    };
    const auto endSubmenu = [](const char *menu) {
        return MenuItem{Kind::EndSubmenu, menu, "", nullptr, "", {}, 0, R::App, E::AppValidates, nullptr};
    };
    // A command of the selected canvas, enabled, titled and checked by the canvas's own table.
    const auto canvas = [](const char *menu, const char *title, const char *action, QKeySequence key, int tag = 0) {
        return MenuItem{Kind::Item, menu, title, nullptr, action, key, tag, R::Canvas, E::CanvasTable, runOnCanvas};
    };
    const auto canvasSubmenu = [](const char *menu, const char *title, const char *name) {
        return MenuItem{Kind::Submenu, menu, title, nullptr, name, {}, 0, R::Canvas, E::CanvasTable, nullptr};
    };
    const QKeySequence none;
    // A command the window controller's rule table enables, titles and checks; asks names the action
    // the table knows it by when the item's own name differs.
    const auto windowItem = [](const char *menu, const char *title, const char *action, QKeySequence key, int tag,
                               Receiver receiver, Command run, const char *asks = nullptr) {
        return MenuItem{Kind::Item, menu, title, nullptr, action, key, tag, receiver, E::WindowTable, run, asks};
    };
    // A command of the design area, judged by the window's table, carried out by the edit area.
    const auto editArea = [windowItem](const char *menu, const char *title, const char *action, Command run) {
        return windowItem(menu, title, action, {}, 0, R::EditArea, run);
    };
    static const QList<MenuItem> items{
        // ---- File: opening and saving, export and print, preferences, the preferred printer, quitting.
        windowItem(file, "Open\u2026", "ourOpenFile:", QKeySequence::Open, 0, R::Library,
                   [](const MenuTargets &t, QAction *, int) { t.library->ourOpenFile(nullptr); }),
        {Kind::Item, file, "Save", nullptr, "saveDocument:", QKeySequence(Qt::CTRL | Qt::Key_S), 0, R::Library, E::PageSaves,
         [](const MenuTargets &t, QAction *, int) { t.library->saveCurrentPage(); }},
        windowItem(file, "Export\u2026", "exportPageAction:", QKeySequence(Qt::CTRL | Qt::Key_E), 0, R::Export,
                   [](const MenuTargets &t, QAction *sender, int) { t.exports->exportPageAction(sender); }),
        windowItem(file, "Export Album\u2026", "exportAlbumAction:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), 0, R::Export,
                   [](const MenuTargets &t, QAction *sender, int) { t.exports->exportAlbumAction(sender); }),
        separator(file),
        windowItem(file, "Print\u2026", "printPage:", QKeySequence::Print, 0, R::Export,
                   [](const MenuTargets &t, QAction *sender, int) { t.exports->printPage(sender); }),
        windowItem(file, "Print Album\u2026", "printAlbum:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), 0, R::Export,
                   [](const MenuTargets &t, QAction *sender, int) { t.exports->printAlbum(sender); }),
        windowItem(file, "Printer Calibration\u2026", "openPrinterCalibrationSheet:", {}, 0, R::Export,
                   [](const MenuTargets &t, QAction *sender, int) { t.exports->openPrinterCalibrationSheet(sender); }),
        windowItem(file, "Print Online\u2026", "printOnline:", {}, 0, R::Export,
                   [](const MenuTargets &t, QAction *sender, int) { t.exports->printOnline(sender); }),
        separator(file),
        {Kind::Item, file, "Preferences\u2026", nullptr, "showPrefsPanel:", QKeySequence(Qt::CTRL | Qt::Key_Comma), 0, R::App,
         E::AppValidates, [](const MenuTargets &t, QAction *sender, int) { t.app->showPrefsPanel(sender); }},
        separator(file),
        // Filled with the printers at launch; its choices go to preferredPrinterAction.
        {Kind::Submenu, file, "Preferred Printer", nullptr, "preferredPrinterMenu", {}, 0, R::App, E::WithWindow, nullptr},
        endSubmenu(file),
        separator(file),
        {Kind::Item, file, "Quit Albumora", nullptr, "myTerminateAction:", QKeySequence(Qt::CTRL | Qt::Key_Q), 0, R::App,
         E::AppValidates, [](const MenuTargets &t, QAction *sender, int) { t.app->myTerminateAction(sender); }},

        // ---- Edit: undo and redo of the open page, and the canvas's deleting and selecting.
        {Kind::Item, edit, "Undo", nullptr, "undo:", QKeySequence::Undo, 0, R::PageUndo, E::PageCanUndo,
         [](const MenuTargets &t, QAction *, int) {
             finishCropOnPage(t);
             t.pageUndo->undo();
         }},
        {Kind::Item, edit, "Redo", nullptr, "redo:", QKeySequence::Redo, 0, R::PageUndo, E::PageCanRedo,
         [](const MenuTargets &t, QAction *, int) {
             finishCropOnPage(t);
             t.pageUndo->redo();
         }},
        separator(edit),
        canvas(edit, "Cut", "cut:", QKeySequence::Cut),
        canvas(edit, "Copy", "copy:", QKeySequence::Copy),
        canvas(edit, "Paste", "paste:", QKeySequence::Paste),
        canvas(edit, "Paste and Match Style", "pasteAndMatchStyle:", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V)),
        {Kind::Item, edit, "Duplicate", nullptr, "duplicate:", QKeySequence(Qt::CTRL | Qt::Key_D), 0, R::Library,
         E::Duplicating, runDuplicate},
        // Backspace and Delete reach the canvas through its key bindings; the item has no key of its own.
        canvas(edit, "Delete", "delete:", none),
        canvas(edit, "Select All", "selectAll:", QKeySequence::SelectAll),
        canvas(edit, "Deselect All", "deselectAll:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)),
        // Text for the selected shape, edited at once with the word selected.
        canvas(edit, "Add Text to Shape", "addTextToShape:", none),

        // ---- Arrange: stacking, alignment, sizes, distributing, grouping and locking on the canvas.
        canvas(arrange, "Bring to Front", "bringToFront:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight)),
        canvas(arrange, "Bring Forward", "bringForward:", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)),
        canvas(arrange, "Send Backward", "sendBackward:", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)),
        canvas(arrange, "Send to Back", "sendToBack:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft)),
        separator(arrange),
        canvasSubmenu(arrange, "Align", "alignMenu"),
        canvas(arrange, "Left Edges", "alignLeftEdges:", none),
        canvas(arrange, "Right Edges", "alignRightEdges:", none),
        canvas(arrange, "Top Edges", "alignTopEdges:", none),
        canvas(arrange, "Bottom Edges", "alignBottomEdges:", none),
        canvas(arrange, "Horizontal Centers", "alignHorizontalCenters:", none),
        canvas(arrange, "Vertical Centers", "alignVerticalCenters:", none),
        endSubmenu(arrange),
        canvas(arrange, "Make Same Width", "makeSameWidth:", none),
        canvas(arrange, "Make Same Height", "makeSameHeight:", none),
        canvas(arrange, "Make Natural Size", "makeNaturalSize:", none),
        canvasSubmenu(arrange, "Distribute", "distributeMenu"),
        canvas(arrange, "Horizontally", "distributeEvenly:", none, ASGraphicView::DistributeHorizontallyTag),
        canvas(arrange, "Vertically", "distributeEvenly:", none, ASGraphicView::DistributeVerticallyTag),
        endSubmenu(arrange),
        separator(arrange),
        canvas(arrange, "Group", "group:", QKeySequence(Qt::CTRL | Qt::Key_G)),
        canvas(arrange, "Ungroup", "ungroup:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)),
        canvas(arrange, "Lock", "lock:", QKeySequence(Qt::CTRL | Qt::Key_L)),
        canvas(arrange, "Unlock", "unlock:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)),
        // Crop and mask mode.
        separator(arrange),
        canvas(arrange, "Crop Image", "cropUncrop:", none),
        canvas(arrange, "Crop with Shape", "cropWithShape:", none),
        canvas(arrange, "Mask Image", "maskImage:", none),
        separator(arrange),
        // Checked while the first selected graphic is a placeholder; choosing it then undefines.
        canvas(arrange, "Define as Placeholder", "defineAsPlaceholder:", none),
        canvas(arrange, "Placeholder Settings\u2026", "editPlaceholderSettings:", none),
        separator(arrange),
        editArea(arrange, "Move\u2026", "moveGraphicsAction:",
                 [](const MenuTargets &t, QAction *, int) { t.edit->moveGraphicsAction(); }),

        // ---- Insert: the graphics drawer opened on what is to be inserted.
        windowItem(insert, "Shape", "insertShapeAction:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->insertShapeAction(sender); }),
        windowItem(insert, "Photo", "insertPhotoAction:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->insertPhotoAction(sender); }),
        windowItem(insert, "Tessakit Image", "insertTessakitImageAction:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->insertTessakitImageAction(sender); }),

        // ---- Album: albums as wholes, and the album saved as a template.
        windowItem(album, "New Album", "newAlbumAction:", {}, 1, R::Library,
                   [](const MenuTargets &t, QAction *, int tag) { t.library->plusButtonAction(tag); }, "plusButtonAction:"),
        windowItem(album, "Duplicate Album", "duplicateAlbumAction:", {}, 0, R::Library,
                   [](const MenuTargets &t, QAction *, int) { t.library->duplicateAlbumAction(nullptr); }),
        windowItem(album, "Rename Album...", "renameAlbumAction:", {}, ASGetInfoController::AlbumTab, R::Library,
                   [](const MenuTargets &t, QAction *, int tag) { renameThroughGetInfo(*t.library, tag); }),
        windowItem(album, "Delete Album...", "deleteAlbumAction:", {}, 2, R::Library,
                   [](const MenuTargets &t, QAction *, int tag) { t.library->deletePageOrAlbumAction(tag); },
                   "deletePageOrAlbumAction:"),
        separator(album),
        windowItem(album, "Import...", "importFilesAction:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *, int) { importAlbumsAndPages(t.window); }),
        separator(album),
        windowItem(album, "Save as Template\u2026", "saveAlbumAsTemplate:", {}, 0, R::Templates,
                   [](const MenuTargets &t, QAction *, int) { t.templates->saveAlbumAsTemplate(nullptr); }),

        // ---- Page: pages as wholes, Get Info, images, and the page saved as a template.
        windowItem(page, "New Page", "newPageAction:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), 2, R::Library,
                   [](const MenuTargets &t, QAction *, int tag) { t.library->plusButtonAction(tag); }, "plusButtonAction:"),
        // Ctrl+D is Edit > Duplicate's, which duplicates the selected pages while the page grid has the focus.
        windowItem(page, "Duplicate Page", "duplicatePageAction:", {}, 0, R::Library,
                   [](const MenuTargets &t, QAction *, int) { t.library->duplicatePageAction(nullptr); }),
        windowItem(page, "Rename Page...", "renamePageAction:", {}, ASGetInfoController::PageTab, R::Library,
                   [](const MenuTargets &t, QAction *, int tag) { renameThroughGetInfo(*t.library, tag); }),
        windowItem(page, "Delete Page...", "deletePageAction:", {}, 1, R::Library,
                   [](const MenuTargets &t, QAction *, int tag) { t.library->deletePageOrAlbumAction(tag); },
                   "deletePageOrAlbumAction:"),
        // ---- Page: linked text flow and the pages of the open page document (its canvases).
        separator(page),
        editArea(page, "Create Text Flow", "toggleTextFlow:", [](const MenuTargets &t, QAction *, int) { t.edit->toggleTextFlow(); }),
        editArea(page, "Add Page", "addPage:", [](const MenuTargets &t, QAction *, int) { t.edit->addPage(); }),
        editArea(page, "Remove Page", "removePage:", [](const MenuTargets &t, QAction *, int) { t.edit->removePage(); }),
        editArea(page, "Disconnect Page", "disconnectOnePage:", [](const MenuTargets &t, QAction *, int) { t.edit->disconnectOnePage(); }),
        editArea(page, "Disconnect Pages", "disconnectPageRange:", [](const MenuTargets &t, QAction *, int) { t.edit->disconnectPageRange(); }),
        editArea(page, "Reconnect Page", "reconnectOnePage:", [](const MenuTargets &t, QAction *, int) { t.edit->reconnectOnePage(); }),
        editArea(page, "Reconnect Pages", "reconnectPageRange:", [](const MenuTargets &t, QAction *, int) { t.edit->reconnectPageRange(); }),
        separator(page),
        windowItem(page, "Get Info", "getInfoAction:", QKeySequence(Qt::CTRL | Qt::Key_I), 0, R::Library,
                   [](const MenuTargets &t, QAction *, int) { t.library->getInfoAction(nullptr); }),
        windowItem(page, "Import Images...", "importAction:", {}, 0, R::Library,
                   [](const MenuTargets &t, QAction *, int) { t.library->importAction(nullptr); }),
        separator(page),
        // The open page's background, through the edit area.
        editArea(page, "Background Color\u2026", "backgroundColorSheetAction:",
                 [](const MenuTargets &t, QAction *, int) { t.edit->backgroundColorSheetAction(); }),
        editArea(page, "Choose Background Image\u2026", "chooseBackgroundImageAction:",
                 [](const MenuTargets &t, QAction *, int) { t.edit->chooseBackgroundImageAction(); }),
        editArea(page, "Background Image Settings\u2026", "backgroundImageSheetAction:",
                 [](const MenuTargets &t, QAction *, int) { t.edit->backgroundImageSheetAction(); }),
        editArea(page, "Use Selected Image as Background", "useSelectedImageAsBackgroundAction:",
                 [](const MenuTargets &t, QAction *sender, int) {
                     t.edit->useSelectedImageAsBackgroundAction(sender);
                 }),
        editArea(page, "Clear Background Image", "clearBackgroundImageAction:",
                 [](const MenuTargets &t, QAction *, int) { t.edit->clearBackgroundImageAction(); }),
        editArea(page, "Define Background Placeholder\u2026", "defineBackgroundPlaceholderAction:",
                 [](const MenuTargets &t, QAction *, int) { t.edit->defineBackgroundPlaceholderAction(); }),
        editArea(page, "Clear Background Placeholder", "clearBackgroundPlaceholderAction:",
                 [](const MenuTargets &t, QAction *, int) { t.edit->clearBackgroundPlaceholderAction(); }),
        separator(page),
        windowItem(page, "Save as Template\u2026", "savePageAsTemplate:", {}, 0, R::Templates,
                   [](const MenuTargets &t, QAction *, int) { t.templates->savePageAsTemplate(nullptr); }),

        // ---- View: the zoom stops of the page, as the zoom slider has them.
        windowItem(view, "Zoom In", "zoomIn:", QKeySequence::ZoomIn, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->zoomIn(sender); }),
        windowItem(view, "Zoom Out", "zoomOut:", QKeySequence::ZoomOut, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->zoomOut(sender); }),
        windowItem(view, "Actual Size", "zoomToActualSize:", QKeySequence(Qt::CTRL | Qt::Key_0), 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->zoomToActualSize(sender); }),
        // ---- View: the design area's rulers, grid, snapping, guides and trimming, checked as they are.
        separator(view),
        windowItem(view, "Show Rulers", "toggleRulers:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->toggleRulers(sender); }),
        windowItem(view, "Snap to Grid", "snapToGrid:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->snapToGrid(sender); }),
        windowItem(view, "Alignment Guides", "drawAlignmentGuides:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->drawAlignmentGuides(sender); }),
        separator(view),
        windowItem(view, "Hide Grid", "hideGrid:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->hideGrid(sender); }),
        windowItem(view, "Show Grid Above Artwork", "toggleGridAbove:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->toggleGridAbove(sender); }),
        windowItem(view, "Show Grid Below Artwork", "toggleGridBelow:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) { t.window->toggleGridBelow(sender); }),
        separator(view),
        windowItem(view, "Trim to Page", "trimToPageAction:", {}, 0, R::Window,
                   [](const MenuTargets &t, QAction *sender, int) {
                       t.window->performCanvasCommand(QStringLiteral("trimToPageAction:"), sender);
                   }),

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
            if (t.window->mode() == ASWindowController::DesignMode && t.window->editController()) {
                t.canvas = t.window->editController()->selectedGraphicView();
                t.edit = t.window->editController();
            }
            if (ASDocument *page = t.window->document())
                t.pageUndo = page->undoManager();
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
        case Receiver::Canvas: return t.canvas != nullptr;
        case Receiver::PageUndo: return t.pageUndo != nullptr;
        case Receiver::EditArea: return t.edit != nullptr;
        }
        return false;
    };
    // Whether the row's item is enabled now.
    // The action the window's table knows the row's item by.
    const auto askedAction = [](const MenuItem &row, const QString &action) {
        return row.asks ? QString::fromLatin1(row.asks) : action;
    };
    const auto enabledNow = [this, targets, askedAction](const MenuItem &row, const QString &action,
                                                         ValidationPass *pass = nullptr) {
        const MenuTargets t = targets();
        const ASWindowController *wc = t.window;
        switch (row.enabling) {
        case Enabling::AppValidates: return validateMenuItem(action);
        case Enabling::WithWindow: return wc != nullptr;
        case Enabling::PageSaves: {
            const ASDocument *page = wc ? wc->document() : nullptr;
            // A crop under way is an edit Save finishes and keeps.
            return page && (page->validateMenuItem({QStringLiteral("saveDocument:"), 0}) || (t.canvas && t.canvas->isCropping()));
        }
        case Enabling::PageCanUndo: return t.pageUndo && t.pageUndo->canUndo();
        case Enabling::PageCanRedo: return t.pageUndo && t.pageUndo->canRedo();
        case Enabling::CanvasTable: return pass && pass->canvas() == t.canvas ? pass->answer(action).enabled
                                                                             : canvasMeets(t.canvas, action);
        case Enabling::Duplicating: return duplicateTarget(t, pass) != DuplicateTarget::None;
        case Enabling::WindowTable:
            if (pass && pass->window() == wc)
                return pass->windowAnswer(askedAction(row, action), row.tag).enabled;
            return wc && wc->validateMenuItem(askedAction(row, action), row.tag).enabled;
        }
        return false;
    };
    const auto validate = [targets, enabledNow, askedAction](QAction *action, const MenuItem &row, ValidationPass &pass) {
        // The window's table titles and checks its items for the case at hand, enabled or not.
        if (row.enabling == Enabling::WindowTable && pass.window()) {
            const ASWindowController::MenuAnswer answer = pass.windowAnswer(askedAction(row, action->objectName()), row.tag);
            if (!answer.title.isNull())
                action->setText(answer.title);
            if (answer.state >= 0) {
                action->setCheckable(true);
                action->setChecked(answer.state == 1);
            }
            action->setEnabled(answer.enabled);
            return;
        }
        const bool enabled = enabledNow(row, action->objectName(), &pass);
        action->setEnabled(enabled);
        // The canvas may title an item or check it (Crop Image or Uncrop Image, Trim to Page).
        if (row.enabling == Enabling::CanvasTable && row.kind == Kind::Item)
            if (pass.canvas() && pass.canvas() == targets().canvas) {
                const ASGraphicView::MenuValidation answer = pass.answer(action->objectName());
                if (!answer.title.isNull())
                    action->setText(answer.title);
                if (answer.state != ASGraphicView::LeaveState) {
                    action->setCheckable(true);
                    action->setChecked(answer.state == 1);
                }
            }
        if (row.enabling == Enabling::PageCanUndo || row.enabling == Enabling::PageCanRedo) {
            const UndoManager *undo = targets().pageUndo;
            const bool undoing = row.enabling == Enabling::PageCanUndo;
            action->setText(undoTitle(row.title, !enabled ? QString() : undoing ? undo->undoActionName() : undo->redoActionName()));
        }
    };

    QHash<QString, QMenu *> menus;
    QList<QMenu *> order;  // the menus and submenus, each validated when it opens
    QHash<QAction *, const MenuItem *> rowOf;
    QList<QPointer<QAction>> live;
    QMenu *submenu = nullptr;
    for (const MenuItem &row : mainMenuItems()) {
        const QString menuTitle = QString::fromLatin1(row.menu);
        QMenu *menu = menus.value(menuTitle);
        if (!menu) {
            menu = bar->addMenu(menuTitle);
            menus.insert(menuTitle, menu);
            order.append(menu);
        }
        QMenu *into = submenu ? submenu : menu;
        const QString title = row.table ? LocalizedString(QString::fromLatin1(row.title), QString::fromLatin1(row.table))
                                        : QString::fromUtf8(row.title);
        switch (row.kind) {
        case Kind::EmptyMenu:
            menu->setObjectName(QString::fromLatin1(row.action));
            continue;
        case Kind::Separator:
            into->addSeparator();
            continue;
        case Kind::Submenu: {
            submenu = new QMenu(title, menu);
            submenu->setObjectName(QString::fromLatin1(row.action));
            menu->addMenu(submenu);
            rowOf.insert(submenu->menuAction(), &row);
            order.append(submenu);
            continue;
        }
        case Kind::EndSubmenu:
            submenu = nullptr;
            continue;
        case Kind::Item:
            break;
        }
        QAction *item = into->addAction(title);
        item->setObjectName(QString::fromLatin1(row.action));
        if (!row.key.isEmpty()) {
            // A desktop can bind several keys to Undo and Redo (Ctrl+Shift+Z and Ctrl+Y); the table
            // names the standard key, and every one of its bindings acts.
            if (row.key == QKeySequence(QKeySequence::Undo))
                item->setShortcuts(QKeySequence::Undo);
            else if (row.key == QKeySequence(QKeySequence::Redo))
                item->setShortcuts(QKeySequence::Redo);
            else
                item->setShortcut(row.key);
        }
        // The canvas reads a sender's tag from this property (Distribute's direction).
        if (row.receiver == Receiver::Canvas)
            item->setProperty(ASGraphicView::SenderTagProperty, row.tag);
        rowOf.insert(item, &row);
        // An item with a key is judged again before each key is matched, whatever its kind: its
        // state from the last time its menu opened is stale once the page changed (Save, after an
        // edit made while the File menu was closed).
        if (judgedLive(row.enabling) || !row.key.isEmpty())
            live.append(item);
        if (row.run)
            connect(item, &QAction::triggered, this, [targets, hasReceiver, enabledNow, item, &row] {
                const MenuTargets t = targets();
                // An enabled item whose receiver is gone is the program's fault, never passed over.
                if (!hasReceiver(t, row.receiver)) {
                    MissingReceiver::report(item->objectName());
                    return;
                }
                if (judgedLive(row.enabling) && !enabledNow(row, item->objectName())) {
                    Beep();
                    return;
                }
                QPointer<ASWindowController> window = t.window;
                row.run(t, item, row.tag);
                // A command may change what the selection allows without changing the selection
                // (grouping, locking): the toolbar is judged again.
                if (window && window->editToolbar() && window->mode() == ASWindowController::DesignMode)
                    window->editToolbar()->validateVisibleItems();
            });
    }

    // One validation pass per menu, each time it opens.
    for (QMenu *menu : std::as_const(order)) {
        connect(menu, &QMenu::aboutToShow, this, [menu, rowOf, validate, targets] {
            ValidationPass pass(targets().canvas, targets().window);
            for (QAction *action : menu->actions())
                if (const MenuItem *row = rowOf.value(action))
                    validate(action, *row, pass);
        });
    }
    // The items that follow the page and its canvas, and those with keys, again before each key is
    // matched.
    qApp->installEventFilter(new ShortcutValidation(bar, [live, rowOf, validate, targets] {
        ValidationPass pass(targets().canvas, targets().window);
        for (const QPointer<QAction> &action : live) {
            if (!action)
                continue;
            const MenuItem &row = *rowOf.value(action.data());
            validate(action.data(), row, pass);
            // The key saves whenever a page is open, edited or not: it also keeps the page's zoom.
            if (row.enabling == Enabling::PageSaves) {
                const MenuTargets t = targets();
                action->setEnabled(t.window && t.window->document());
            }
        }
    }));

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
