// The Edit and Arrange menus: the undo and redo of the open page, and the commands of the design
// area's selected canvas, from one table of items (menu, title, action, key, tag, enabling). Every
// canvas command goes through the window controller's sendDesignAction under its action name.
//
// Enabling asks the canvas when a menu opens, and again before a key equivalent is matched (a key
// fires without its menu being shown): a disabled item lets its key go on to the widget with the
// focus, an enabled one is judged once more when it fires.
#include "ASAppController.h"

#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASWindowController.h"
#include "Beep.h"
#include "UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace {

// What an item needs of the open page and its selected canvas (N: the unlocked selected graphics).
enum class Needs {
    Undo,              // the page's undo manager can undo
    Redo,              // it can redo
    Canvas,            // a canvas in the design mode
    AnySelected,       // N ≥ 1
    Grouping,          // the canvas's groupCommandEnabled
    Ungrouping,        // its ungroupCommandEnabled
    SomeLocked,        // a selected graphic is locked
    LooseAtLeastTwo,   // no group member selected, N ≥ 2
    LooseAtLeastOne,   // no group member selected, N ≥ 1
    LooseAtLeastThree, // no group member selected, N ≥ 3
};

enum class Kind { Item, Separator, Submenu, EndSubmenu };

struct DesignItem {
    Kind kind;
    const char *menu;
    const char *title;
    const char *action;
    QKeySequence key;
    int tag;
    Needs needs;
};

const QList<DesignItem> &designItems()
{
    using N = Needs;
    const char *edit = "&Edit";
    const char *arrange = "&Arrange";
    const auto separator = [](const char *menu) { return DesignItem{Kind::Separator, menu, "", "", {}, 0, N::Canvas}; };
    static const QList<DesignItem> items{
        {Kind::Item, edit, "Undo", "undo:", QKeySequence::Undo, 0, N::Undo},
        {Kind::Item, edit, "Redo", "redo:", QKeySequence::Redo, 0, N::Redo},
        separator(edit),
        // Backspace and Delete reach the canvas through its key bindings; the item has no key of its own.
        {Kind::Item, edit, "Delete", "delete:", {}, 0, N::AnySelected},
        {Kind::Item, edit, "Select All", "selectAll:", QKeySequence::SelectAll, 0, N::Canvas},
        {Kind::Item, edit, "Deselect All", "deselectAll:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), 0, N::Canvas},

        {Kind::Item, arrange, "Bring to Front", "bringToFront:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight), 0,
         N::AnySelected},
        {Kind::Item, arrange, "Bring Forward", "bringForward:", QKeySequence(Qt::CTRL | Qt::Key_BracketRight), 0, N::AnySelected},
        {Kind::Item, arrange, "Send Backward", "sendBackward:", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), 0, N::AnySelected},
        {Kind::Item, arrange, "Send to Back", "sendToBack:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft), 0,
         N::AnySelected},
        separator(arrange),
        {Kind::Submenu, arrange, "Align", "alignMenu", {}, 0, N::Canvas},
        {Kind::Item, arrange, "Left Edges", "alignLeftEdges:", {}, 0, N::Grouping},
        {Kind::Item, arrange, "Right Edges", "alignRightEdges:", {}, 0, N::Grouping},
        {Kind::Item, arrange, "Top Edges", "alignTopEdges:", {}, 0, N::Grouping},
        {Kind::Item, arrange, "Bottom Edges", "alignBottomEdges:", {}, 0, N::Grouping},
        {Kind::Item, arrange, "Horizontal Centers", "alignHorizontalCenters:", {}, 0, N::Grouping},
        {Kind::Item, arrange, "Vertical Centers", "alignVerticalCenters:", {}, 0, N::Grouping},
        {Kind::EndSubmenu, arrange, "", "", {}, 0, N::Canvas},
        {Kind::Item, arrange, "Make Same Width", "makeSameWidth:", {}, 0, N::LooseAtLeastTwo},
        {Kind::Item, arrange, "Make Same Height", "makeSameHeight:", {}, 0, N::LooseAtLeastTwo},
        {Kind::Item, arrange, "Make Natural Size", "makeNaturalSize:", {}, 0, N::LooseAtLeastOne},
        {Kind::Submenu, arrange, "Distribute", "distributeMenu", {}, 0, N::Canvas},
        {Kind::Item, arrange, "Horizontally", "distributeEvenly:", {}, ASGraphicView::DistributeHorizontallyTag,
         N::LooseAtLeastThree},
        {Kind::Item, arrange, "Vertically", "distributeEvenly:", {}, ASGraphicView::DistributeVerticallyTag,
         N::LooseAtLeastThree},
        {Kind::EndSubmenu, arrange, "", "", {}, 0, N::Canvas},
        separator(arrange),
        {Kind::Item, arrange, "Group", "group:", QKeySequence(Qt::CTRL | Qt::Key_G), 0, N::Grouping},
        {Kind::Item, arrange, "Ungroup", "ungroup:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), 0, N::Ungrouping},
        {Kind::Item, arrange, "Lock", "lock:", QKeySequence(Qt::CTRL | Qt::Key_L), 0, N::AnySelected},
        {Kind::Item, arrange, "Unlock", "unlock:", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), 0, N::SomeLocked},
    };
    return items;
}

// The canvas the commands go to: the design area's selected one, in the design mode only.
ASGraphicView *commandCanvas(const ASWindowController *window)
{
    if (!window || window->mode() != ASWindowController::DesignMode || !window->editController())
        return nullptr;
    return window->editController()->selectedGraphicView();
}

UndoManager *pageUndoManager(const ASWindowController *window)
{
    const ASDocument *page = window ? window->document() : nullptr;
    return page ? page->undoManager() : nullptr;
}

bool itemEnabled(const ASWindowController *window, Needs needs)
{
    if (needs == Needs::Undo || needs == Needs::Redo) {
        const UndoManager *undo = pageUndoManager(window);
        return undo && (needs == Needs::Undo ? undo->canUndo() : undo->canRedo());
    }
    const ASGraphicView *canvas = commandCanvas(window);
    if (!canvas)
        return false;
    const qsizetype n = canvas->selectedGraphics(false).size();
    switch (needs) {
    case Needs::Canvas: return true;
    case Needs::AnySelected: return n >= 1;
    case Needs::Grouping: return canvas->groupCommandEnabled();
    case Needs::Ungrouping: return canvas->ungroupCommandEnabled();
    case Needs::SomeLocked: {
        const GraphicList &all = canvas->selectedGraphics();
        return std::any_of(all.cbegin(), all.cend(), [](const GraphicPtr &g) { return g->locked(); });
    }
    // A selection holding a group member is what ungrouping applies to.
    case Needs::LooseAtLeastTwo: return !canvas->ungroupCommandEnabled() && n >= 2;
    case Needs::LooseAtLeastOne: return !canvas->ungroupCommandEnabled() && n >= 1;
    case Needs::LooseAtLeastThree: return !canvas->ungroupCommandEnabled() && n >= 3;
    case Needs::Undo:
    case Needs::Redo: break;
    }
    return false;
}

// Validates every design item before the application matches a key against the shortcuts: the
// override request that comes first for each key press is the moment.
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

// "Undo Move", or plain "Undo" when the step has no name.
QString undoTitle(const char *verb, const QString &name)
{
    const QString title = QString::fromLatin1(verb);
    return name.isEmpty() ? title : title + QLatin1Char(' ') + name;
}

}  // namespace

void ASAppController::buildDesignMenus(QMenuBar *bar)
{
    QPointer<ASWindowController> controller = m_windowController;
    QList<std::function<void()>> validations;
    QHash<QString, QMenu *> menus;
    QMenu *submenu = nullptr;
    for (const DesignItem &row : designItems()) {
        QMenu *&menu = menus[QString::fromLatin1(row.menu)];
        if (!menu)
            menu = bar->addMenu(QString::fromLatin1(row.menu));
        QMenu *into = submenu ? submenu : menu;
        switch (row.kind) {
        case Kind::Separator:
            into->addSeparator();
            continue;
        case Kind::Submenu:
            submenu = menu->addMenu(QString::fromUtf8(row.title));
            submenu->setObjectName(QString::fromLatin1(row.action));
            continue;
        case Kind::EndSubmenu:
            submenu = nullptr;
            continue;
        case Kind::Item:
            break;
        }
        QAction *item = into->addAction(QString::fromUtf8(row.title));
        item->setObjectName(QString::fromLatin1(row.action));
        item->setShortcut(row.key);
        item->setProperty(ASGraphicView::SenderTagProperty, row.tag);
        const Needs needs = row.needs;
        const QString action = QString::fromLatin1(row.action);
        const auto validate = [controller, item = QPointer<QAction>(item), needs] {
            if (!item)
                return;
            item->setEnabled(itemEnabled(controller.data(), needs));
            UndoManager *undo = pageUndoManager(controller.data());
            if (needs == Needs::Undo)
                item->setText(undoTitle("Undo", undo && undo->canUndo() ? undo->undoActionName() : QString()));
            else if (needs == Needs::Redo)
                item->setText(undoTitle("Redo", undo && undo->canRedo() ? undo->redoActionName() : QString()));
        };
        validations.append(validate);
        QObject::connect(into, &QMenu::aboutToShow, item, validate);
        QObject::connect(item, &QAction::triggered, this, [controller, item, needs, action] {
            ASWindowController *window = controller.data();
            if (!itemEnabled(window, needs)) {
                Beep();
                return;
            }
            if (needs == Needs::Undo)
                pageUndoManager(window)->undo();
            else if (needs == Needs::Redo)
                pageUndoManager(window)->redo();
            else
                window->sendDesignAction(action, item);
        });
    }
    qApp->installEventFilter(new ShortcutValidation(bar, [validations] {
        for (const auto &validate : validations)
            validate();
    }));
    m_bringToFrontMenuItem = bar->findChild<QAction *>(QStringLiteral("bringToFront:"));
    m_sendToBackMenuItem = bar->findChild<QAction *>(QStringLiteral("sendToBack:"));
}
