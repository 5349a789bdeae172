// The main window's toolbar and the design-area commands it sends: the items the window controller
// makes as the toolbar's delegate, their validation from the canvas's selection, the grid and
// slideshow pull-downs, the store page, and the forwarding of commands to the canvas and edit area.
#include "ASWindowController.h"

#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASAppController.h"
#include "ASMainWindow.h"
#include "ASShellContext.h"
#include "HUDToolTable.h"
#include "ImagePopUpButton.h"
#include "LocalizedString.h"
#include "MissingReceiver.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "ToolbarItem.h"
#include "Workspace.h"

#include <QApplication>
#include <QMenu>
#include <QUrl>

namespace {

const QString kToolbarStrings = QStringLiteral("Toolbar");

QString toolbarString(const QString &key)
{
    return LocalizedString(key, kToolbarStrings);
}

// One row of the button table. Label and tool tip are keys for the Toolbar strings, and the action
// is compared as text, colon included, when the button is pressed. The texts are read as Latin-1,
// so other characters would not survive.
struct ButtonItem {
    const char *identifier;
    const char *label;
    const char *toolTip;
    const char *action;
    int tag;
    const char *image;
};

// The items with a button of their own, in the order of the allowed list.
const ButtonItem kButtonItems[] = {
    {"ASInsertTextID", "New Text", "Create a new text box", "createTextBoxAction:", 1, "TBInsertText"},
    {"ASInsertCurvedTextID", "Curved Text", "Create a new curved text box", "createTextBoxAction:", 2, "TBInsertCurvedText"},
    {"ASCropID", "Crop", "Crop or uncrop the selected image", "cropToolbarAction:", 0, "TBCrop"},
    {"ASBringForwardID", "Forward", "Bring the selected object(s) forward", "bringForward:", 0, "TBBringForward"},
    {"ASSendBackwardID", "Backward", "Send the selected object(s) backward", "sendBackward:", 0, "TBSendBackward"},
    {"ASBringToFrontID", "Front", "Bring the selected object(s) to the front (top)", "bringToFront:", 0, "TBBringToFront"},
    {"ASSendToBackID", "Back", "Send the selected object(s) to the back (bottom)", "sendToBack:", 0, "TBSendToBack"},
    {"ASGroupID", "Group", "Group the selected objects into one item - or ungroup the selected group", "group:", 0, "TBGroup"},
    {"ASUngroupID", "Ungroup", "Separate grouped objects into separate objects", "ungroup:", 0, "TBUngroup"},
    {"ASLockID", "Lock", "Lock the selected object(s) so they can't be modified - or unlock the selected object(s)", "lock:", 0, "TBLock"},
    {"ASUnlockID", "Unlock", "Unlock the selected object(s)", "unlock:", 0, "TBUnlock"},
    // The inspector's font and colour panels for the selection.
    {"ASFontPanelID", "Fonts", "Show the font panel of the inspector", "orderFrontFontPanel:", 0, "TBFonts"},
    {"ASColorPanelID", "Colors", "Show the color panel of the inspector", "orderFrontColorPanel:", 0, "TBColors"},
    {"ASShowRulersID", "Rulers", "Toggle the text rulers", "toggleRulers:", 0, "TBRulers"},
    {"ASTrimToPageID", "Trim To Page", "Show/hide graphics that lie outside of the page boundaries", "trimToPageAction:", 0, "TBTrimOn"},
    {"ASAlbumoraStoreID", "Albumora Store", "Go to the Albumora Store", "AlbumoraStoreAction:", 0, "TBAlbumoraStore"},
};

// Returns a pointer into the static table, which stays valid for the whole run, or null for an
// identifier without a row, such as the grid and slideshow pull-downs.
const ButtonItem *buttonItem(const QString &identifier)
{
    for (const ButtonItem &button : kButtonItems)
        if (identifier == QLatin1String(button.identifier))
            return &button;
    return nullptr;
}

// Validation calls this again and again, so the picture is replaced only when its name differs. An
// empty image name changes the label and leaves the picture alone, which the Crop item relies on.
void setItemLook(ToolbarItem *item, const QString &labelKey, const QString &imageName)
{
    item->setLabel(toolbarString(labelKey));
    if (!imageName.isEmpty() && item->imageName() != imageName)
        item->setImage(imageName, NamedImage::image(imageName));
}

// The edit area's commands act in design mode only.
void forwardToEditArea(const ASWindowController *controller, void (ASEditController::*command)(QObject *), QObject *sender)
{
    // Both conditions are tested at the moment of the command, so a command arriving in another
    // mode, or before there is an edit controller, does nothing.
    if (controller->mode() == ASWindowController::DesignMode && controller->editController())
        (controller->editController()->*command)(sender);
}

}  // namespace

const QString ASWindowController::EditModeToolbarIdentifier = QStringLiteral("ASEditModeToolbarID2");

// ---- Design-area commands

void ASWindowController::toggleRulers(QObject *sender)
{
    forwardToEditArea(this, &ASEditController::toggleRulers, sender);
}

void ASWindowController::hideGrid(QObject *sender)
{
    forwardToEditArea(this, &ASEditController::hideGrid, sender);
}

void ASWindowController::toggleGridAbove(QObject *sender)
{
    forwardToEditArea(this, &ASEditController::toggleGridAbove, sender);
}

void ASWindowController::toggleGridBelow(QObject *sender)
{
    forwardToEditArea(this, &ASEditController::toggleGridBelow, sender);
}

void ASWindowController::snapToGrid(QObject *sender)
{
    forwardToEditArea(this, &ASEditController::snapToGrid, sender);
}

void ASWindowController::drawAlignmentGuides(QObject *sender)
{
    forwardToEditArea(this, &ASEditController::drawAlignmentGuides, sender);
}

// Keeps the inspector centred as the window moves. A move may arrive while the window or the edit
// controller does not exist, hence the test.
void ASWindowController::windowDidMove()
{
    if (m_window && m_editController)
        m_editController->centerInspectorWindow(nullptr);
}

// The route for toolbar buttons that act on the canvas: find the selected canvas, check the mode,
// turn the button's action into the command that fits the selection, perform it and validate the
// toolbar again.
void ASWindowController::performCanvasCommand(const QString &action, QObject *sender)
{
    ASGraphicView *canvas = editController() ? editController()->selectedGraphicView() : nullptr;
    if (!canvas)
        return;
    // Crop goes to the canvas in every mode (the canvas has nothing to crop without a page); the
    // other commands act in design mode only.
    if (m_windowMode != DesignMode && action != QLatin1String("cropToolbarAction:"))
        return;
    // The toolbar's Group and Lock buttons turn into Ungroup and Unlock for a selection they would
    // only undo; everything else is the canvas's command of that name. The crop button crops or
    // uncrops one picture, else crops with the selected shape or text box.
    const ToolbarSelection selection = toolbarSelection();
    // Group and Lock are translated under the same conditions that choose their labels in
    // validateToolbarItemForSelection, so the two places have to change together. With three
    // objects selected and all locked, unlocked is 0 and "lock:" becomes "unlock:"; with one of
    // them unlocked it stays "lock:".
    QString command = action;
    if (action == QLatin1String("cropToolbarAction:"))
        command = selection.cropUncrop > 0 ? QStringLiteral("cropUncrop:") : QStringLiteral("cropWithShape:");
    else if (action == QLatin1String("group:") && selection.ungroupEnabled && !selection.groupEnabled)
        command = QStringLiteral("ungroup:");
    else if (action == QLatin1String("lock:") && selection.all > selection.unlocked && selection.unlocked == 0)
        command = QStringLiteral("unlock:");
    // A command the canvas does not take is reported under its translated name, not under the
    // button's action.
    if (!canvas->performAction(command, sender))
        MissingReceiver::report(command);
    // Grouping and locking change what the selection allows without changing the selection.
    if (m_editToolbar)
        m_editToolbar->validateVisibleItems();
}

// The tag comes from the button table, where 1 belongs to the text box and 2 to the curved one.
void ASWindowController::createTextBoxAction(int tag)
{
    if (m_windowMode == DesignMode && editController())
        editController()->createTextBoxAction(tag);
}

// ---- The toolbar

void ASWindowController::setupToolbars()
{
    // Makes repeated calls harmless: a second toolbar would also register the observer below a
    // second time.
    if (!m_window || m_editToolbar)
        return;
    m_editToolbar = new Toolbar(EditModeToolbarIdentifier, m_window.get());
    m_editToolbar->setAllowsUserCustomization(true);
    m_editToolbar->setAutosavesConfiguration(true);
    m_editToolbar->setDelegate(this);
    m_editToolbar->hide();  // the design mode gives it to the window
    // No particular canvas is named here, so graphicSelectionChanged has to sort out the
    // notifications that concern this window.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::SelectionDidChangeNotification, nullptr,
                                                    [this](const Notification &notification) { graphicSelectionChanged(notification); });
}

// Names the rows of kButtonItems, the two pull-downs and the toolbar's own spacing items. A new
// row in the table is not offered to the user until its identifier is added here as well.
QStringList ASWindowController::toolbarAllowedItemIdentifiers() const
{
    return {QStringLiteral("ASInsertTextID"),   QStringLiteral("ASInsertCurvedTextID"), QStringLiteral("ASCropID"),
            QStringLiteral("ASBringForwardID"), QStringLiteral("ASSendBackwardID"),     QStringLiteral("ASBringToFrontID"),
            QStringLiteral("ASSendToBackID"),   QStringLiteral("ASGroupID"),            QStringLiteral("ASUngroupID"),
            QStringLiteral("ASLockID"),         QStringLiteral("ASUnlockID"),           QStringLiteral("ASFontPanelID"),
            QStringLiteral("ASColorPanelID"),   QStringLiteral("ASShowRulersID"),       QStringLiteral("ASShowGridID"),
            QStringLiteral("ASTrimToPageID"),   QStringLiteral("ASSlideshowID"),        QStringLiteral("ASAlbumoraStoreID"),
            Toolbar::SeparatorItemIdentifier,   Toolbar::SpaceItemIdentifier,           Toolbar::FlexibleSpaceItemIdentifier};
}

// Ungroup and Unlock are left out because the Group and Lock buttons turn into them when the
// selection calls for it. They can still be added by customizing, as can the other items of the
// allowed list.
QStringList ASWindowController::toolbarDefaultItemIdentifiers() const
{
    const QString space = Toolbar::SpaceItemIdentifier;
    return {space,
            QStringLiteral("ASInsertTextID"),
            QStringLiteral("ASInsertCurvedTextID"),
            QStringLiteral("ASCropID"),
            space,
            QStringLiteral("ASBringForwardID"),
            QStringLiteral("ASSendBackwardID"),
            space,
            QStringLiteral("ASGroupID"),
            QStringLiteral("ASLockID"),
            space,
            QStringLiteral("ASShowRulersID"),
            QStringLiteral("ASShowGridID"),
            QStringLiteral("ASTrimToPageID"),
            QStringLiteral("ASSlideshowID"),
            Toolbar::FlexibleSpaceItemIdentifier,
            QStringLiteral("ASAlbumoraStoreID")};
}

// Makes a new item on each call, in one of three forms: a plain button described by kButtonItems,
// a pull-down for the grid or slideshow, or a bare item for any other identifier.
ToolbarItem *ASWindowController::toolbarItemForItemIdentifier(const QString &identifier, bool willBeInsertedIntoToolbar)
{
    auto *item = new ToolbarItem(identifier);
    if (const ButtonItem *button = buttonItem(identifier)) {
        const QString label = toolbarString(QString::fromLatin1(button->label));
        item->setLabel(label);
        item->setPaletteLabel(label);
        item->setToolTip(toolbarString(QString::fromLatin1(button->toolTip)));
        // The action below reads the tag back from its sender, which is how two buttons can share
        // "createTextBoxAction:".
        item->setTag(button->tag);
        const QString image = QString::fromLatin1(button->image);
        item->setImage(image, NamedImage::image(image));
        const QString action = QString::fromLatin1(button->action);
        // The item may outlive the controller, so the action holds a guarded pointer and does
        // nothing once the controller is gone.
        QPointer<ASWindowController> self(this);
        item->setAction(action, [self, action](ToolbarItem *sender) {
            if (!self)
                return;
            // The controller handles rulers, the store, text boxes and the inspector panels
            // itself; any other action is taken as a canvas command. A new row whose action is not
            // a canvas command therefore needs a branch here. The font and colour actions share
            // one branch, since the item's identifier tells them apart.
            if (action == QLatin1String("toggleRulers:"))
                self->toggleRulers(sender);
            else if (action == QLatin1String("AlbumoraStoreAction:"))
                self->AlbumoraStoreAction(sender);
            else if (action == QLatin1String("createTextBoxAction:"))
                self->createTextBoxAction(sender->tag());
            else if (action == QLatin1String("orderFrontFontPanel:") || action == QLatin1String("orderFrontColorPanel:"))
                self->showInspectorPanelForItem(sender->itemIdentifier());
            else
                self->performCanvasCommand(action, sender);
        });
        return item;
    }
    // Past this point just the grid and slideshow identifiers are built further; others get the
    // bare item back.
    const bool grid = identifier == QLatin1String("ASShowGridID");
    if (!grid && identifier != QLatin1String("ASSlideshowID"))
        return item;

    item->setLabel(toolbarString(grid ? QStringLiteral("Grid") : QStringLiteral("Slideshow")));
    item->setToolTip(toolbarString(grid ? QStringLiteral("Show or hide the grid") : QStringLiteral("Show slideshow")));
    // Only an item that really goes into a small toolbar gets the 24-pixel height. One made for
    // another purpose, such as the customization palette, keeps 32.
    const bool small = willBeInsertedIntoToolbar && m_editToolbar && m_editToolbar->sizeMode() == Toolbar::SmallSize;
    auto *button = new ImagePopUpButton(QRect(0, 0, 38, small ? 24 : 32), true);
    button->setObjectName(identifier);
    const QString icon = grid ? QStringLiteral("TBGrid") : QStringLiteral("TBSlideshow");
    button->setIconImage(NamedImage::image(icon));
    QFont font = QApplication::font();
    // A font whose size is set in pixels reports a point size of -1, and Qt does not accept a size
    // of zero or less, so the result is held at 1 or more. A 13-point font becomes 11.
    font.setPointSizeF(std::max(1.0, font.pointSizeF() - 2.0));  // the small system size
    button->setFont(font);
    // The first entry serves as the pull-down's title and not as a choice. It is given no object
    // name here, unlike the choices added below.
    QAction *title = button->addItem(QStringLiteral("(dummy)"), 9999);
    title->setShortcut(QKeySequence());
    // The title is a key for the Toolbar strings; the action identifies the command both when the
    // entry is chosen and when the menu is validated.
    struct Choice {
        const char *title;
        const char *action;
    };
    const QList<Choice> choices = grid ? QList<Choice>{{"Hide Grid", "hideGrid:"},
                                                       {"Show Grid ABOVE Artwork", "toggleGridAbove:"},
                                                       {"Show Grid BELOW Artwork", "toggleGridBelow:"}}
                                       : QList<Choice>{{"1 Page Per Screen", "slideshow1Action:"}, {"2 Pages Per Screen", "slideshow2Action:"}};
    QPointer<ASWindowController> self(this);
    for (const Choice &choice : choices) {
        QAction *entry = button->addItem(toolbarString(QString::fromLatin1(choice.title)), 0);
        const QString action = QString::fromLatin1(choice.action);
        // The object name carries the action to the validation below, so an entry without one
        // would not be enabled or disabled there.
        entry->setObjectName(action);
        // With the controller as the connection's context, Qt drops the connection when the
        // controller is destroyed.
        QObject::connect(entry, &QAction::triggered, this, [self, action, entry] {
            if (!self)
                return;
            // The texts have to match the actions in the list of choices exactly; an entry with an
            // action not named here would do nothing when chosen.
            if (action == QLatin1String("hideGrid:"))
                self->hideGrid(entry);
            else if (action == QLatin1String("toggleGridAbove:"))
                self->toggleGridAbove(entry);
            else if (action == QLatin1String("toggleGridBelow:"))
                self->toggleGridBelow(entry);
            else if (action == QLatin1String("slideshow1Action:"))
                self->slideshow1Action(entry);
            else if (action == QLatin1String("slideshow2Action:"))
                self->slideshow2Action(entry);
        });
    }
    // The pull-down is a menu like the others: its choices are judged by the window's table as it opens.
    QMenu *menu = button->buttonMenu();
    // The state is fetched once for each opening and used for the whole menu, so the entries are
    // judged by the same moment. Between openings their enabled state may be out of date, which
    // does not matter while the menu is closed.
    QObject::connect(menu, &QMenu::aboutToShow, this, [self, menu] {
        if (!self)
            return;
        const MenuState state = self->menuState();
        for (QAction *entry : menu->actions())
            if (!entry->objectName().isEmpty())
                entry->setEnabled(validateMenuItemInState(entry->objectName(), 0, state).enabled);
    });
    item->setView(button);
    // Equal minimum and maximum sizes fix the view at the button's size, 38 by 24 or 38 by 32.
    item->setMinSize(button->size());
    item->setMaxSize(button->size());
    return item;
}

// Gathers what validation and performCanvasCommand need to know about a canvas. Without a canvas
// the selection keeps its default values.
ASWindowController::ToolbarSelection ASWindowController::toolbarSelectionForCanvas(const ASGraphicView *canvas)
{
    ToolbarSelection selection;
    if (!canvas)
        return selection;
    // The canvas decides what grouping and cropping would do with its selection, from the state it
    // keeps of it: the toolbar asks once an item.
    const ASGraphicView::CommandState commands = canvas->commandState();
    selection.unlocked = commands.unlocked;
    // Counts locked and unlocked objects together, so all minus unlocked is the number of locked
    // ones. Five selected with two unlocked means three are locked.
    selection.all = canvas->selectedGraphics().size();
    selection.trimToPage = commands.trimToPage;
    selection.groupEnabled = commands.groupEnabled;
    selection.ungroupEnabled = commands.ungroupEnabled;
    selection.cropUncrop = commands.cropUncrop;
    selection.cropWithShape = commands.cropWithShape;
    return selection;
}

// Asked anew on each call rather than stored, so a command acts on the selection as it is now, not
// as it was when the toolbar was last validated.
ASWindowController::ToolbarSelection ASWindowController::toolbarSelection() const
{
    return toolbarSelectionForCanvas(editController() ? editController()->selectedGraphicView() : nullptr);
}

// Adds to the general rules what has to be asked of the live canvas: whether a crop is under way
// and which inspector panels fit the selection.
bool ASWindowController::validateToolbarItem(ToolbarItem *item)
{
    // Runs first for any item because it also sets labels and pictures. The Crop item thus shows
    // the right label even when it is disabled further down.
    const bool enabled = validateToolbarItemForSelection(item, m_windowMode == DesignMode, toolbarSelection());
    // The font and colour items apply when the inspector has that panel for the canvas's selection.
    // Crop rests while a crop is under way (Return, the crop panel or another selection ends it).
    if (item) {
        const QString id = item->itemIdentifier();
        if (id == QLatin1String("ASFontPanelID") || id == QLatin1String("ASColorPanelID")) {
            // Passing false asks for the unlocked objects alone, so a selection of locked objects
            // does not count as one for fonts or colours.
            const ASGraphicView *canvas = editController() ? editController()->selectedGraphicView() : nullptr;
            return m_windowMode == DesignMode && canvas && !canvas->isCropping()
                   && inspectorToolForPanelItem(id, canvas->selectedGraphics(false)) != 0;
        }
        if (id == QLatin1String("ASCropID") && editController() && editController()->selectedGraphicView()
            && editController()->selectedGraphicView()->isCropping())
            return false;
    }
    return enabled;
}

// Answers whether the item is enabled and, as a side effect, updates the label and picture of
// items that stand for two commands. It works from its arguments alone, so the caller has to pass
// a current selection.
bool ASWindowController::validateToolbarItemForSelection(ToolbarItem *item, bool designMode, const ToolbarSelection &s)
{
    // Outside design mode an item counts as enabled and keeps its look; the mode check in the
    // commands themselves decides what a click does.
    if (!designMode || !item)
        return true;
    const QString id = item->itemIdentifier();
    // Both can be true at once: with three selected and one unlocked, all is 3 and unlocked is 1.
    const bool anyUnlocked = s.unlocked > 0;
    const bool someLocked = s.all > s.unlocked;
    // The items that are plainly one canvas command follow the canvas's validation table, as the
    // menus do; Group, Lock and Crop stand for two commands each and choose between them below.
    ASGraphicView::CommandState commands;
    // The selection is copied back into the form the canvas's validation table takes. A condition
    // the table needs in future must be carried through ToolbarSelection and set here too.
    commands.unlocked = s.unlocked;
    commands.someLocked = someLocked;
    commands.groupEnabled = s.groupEnabled;
    commands.ungroupEnabled = s.ungroupEnabled;
    commands.cropUncrop = s.cropUncrop;
    commands.cropWithShape = s.cropWithShape;
    commands.trimToPage = s.trimToPage;
    if (id == QLatin1String("ASBringForwardID") || id == QLatin1String("ASSendBackwardID") || id == QLatin1String("ASBringToFrontID")
        || id == QLatin1String("ASSendToBackID") || id == QLatin1String("ASUngroupID") || id == QLatin1String("ASUnlockID"))
        return ASGraphicView::validateCommand(item->action(), commands).enabled;
    // Ungroup is shown when ungrouping is the only possibility. If the selection could be both
    // grouped and ungrouped, the button stays Group, and performCanvasCommand sends "group:" to
    // match.
    if (id == QLatin1String("ASGroupID")) {
        if (s.ungroupEnabled && !s.groupEnabled)
            setItemLook(item, QStringLiteral("Ungroup"), QStringLiteral("TBUngroup"));
        else
            setItemLook(item, QStringLiteral("Group"), QStringLiteral("TBGroup"));
        return s.groupEnabled || s.ungroupEnabled;
    }
    // A mixed selection shows Lock, which then applies to what is still unlocked; Unlock appears
    // when everything selected is locked. With nothing selected both counts are 0 and the item is
    // disabled.
    if (id == QLatin1String("ASLockID")) {
        if (someLocked && !anyUnlocked)
            setItemLook(item, QStringLiteral("Unlock"), QStringLiteral("TBUnlock"));
        else
            setItemLook(item, QStringLiteral("Lock"), QStringLiteral("TBLock"));
        return anyUnlocked || someLocked;
    }
    if (id == QLatin1String("ASCropID")) {
        // Here cropUncrop 1 means one picture can be cropped and 0 that none can. So 0 with
        // cropWithShape 0 shows a disabled Crop, and 1 with 0 shows an enabled one.
        if (s.cropUncrop <= 1 && s.cropWithShape == 0) {
            setItemLook(item, QStringLiteral("Crop"), QString());
            return s.cropUncrop == 1;
        }
        // Tested before the shape cases, so an uncroppable picture wins over cropping with a
        // shape, just as performCanvasCommand prefers "cropUncrop:" for any value above 0.
        if (s.cropUncrop == 2) {
            setItemLook(item, QStringLiteral("Uncrop"), QString());
            return true;
        }
        // A value of 1 stands for a shape and 2 for a text box; both lead to the same command,
        // "cropWithShape:", and differ in the label.
        if (s.cropWithShape == 1) {
            setItemLook(item, QStringLiteral("Crop w/ Shape"), QString());
            return true;
        }
        if (s.cropWithShape == 2) {
            setItemLook(item, QStringLiteral("Crop w/ Text"), QString());
            return true;
        }
        return false;
    }
    if (id == QLatin1String("ASTrimToPageID")) {
        // State 1 means trimming is on, so the button offers to turn it off. The trailing spaces
        // in that label are part of the lookup key, and removing them would ask for a different
        // string.
        const ASGraphicView::MenuValidation trim = ASGraphicView::validateCommand(item->action(), commands);
        if (trim.state == 1)
            setItemLook(item, QStringLiteral("Trim Off       "), QStringLiteral("TBTrimOff"));
        else
            setItemLook(item, QStringLiteral("Trim To Page"), QStringLiteral("TBTrimOn"));
        return trim.enabled;
    }
    // Items without a rule above, such as the text, ruler, grid and store items, are always
    // enabled here.
    return true;
}

// Builds the inspector's tool menu for the given objects and returns the tag of the first tool
// that fits the item, or 0 if there is none. For colours, the menu's order decides between the
// shape and the line tool when it has both. Validation and showInspectorPanelForItem both use
// this, so an enabled item and the panel it opens agree.
int ASWindowController::inspectorToolForPanelItem(const QString &identifier, const GraphicList &unlocked)
{
    const bool font = identifier == QLatin1String("ASFontPanelID");
    if (!font && identifier != QLatin1String("ASColorPanelID"))
        return 0;
    HUDToolTable::ToolMenuRequest request;
    request.selection = unlocked;
    for (const HUDToolTable::ToolItem &tool : HUDToolTable::toolMenu(request).items) {
        if (font && tool.tag == HUDToolTable::FontTools)
            return tool.tag;
        if (!font && (tool.tag == HUDToolTable::ShapeColorTools || tool.tag == HUDToolTable::LineColorTools))
            return tool.tag;
    }
    return 0;
}

// Looks up the mode, the canvas and the tool again at the click, as the selection may have changed
// since the item was validated, and does nothing if no panel applies any more.
void ASWindowController::showInspectorPanelForItem(const QString &identifier)
{
    const ASGraphicView *canvas = editController() ? editController()->selectedGraphicView() : nullptr;
    if (m_windowMode != DesignMode || !canvas)
        return;
    const int tool = inspectorToolForPanelItem(identifier, canvas->selectedGraphics(false));
    if (tool == 0)
        return;
    // Without a shared application controller there is nobody to show the panel, and the click has
    // no effect.
    if (ASAppController *app = ASShellContext::current().ASSharedAppController)
        app->inspectorToolsAction(tool);
}

// Entering or leaving a crop need not change the selection, so no selection notification can be
// counted on. The Crop, Fonts and Colors items depend on the crop state and are validated again
// here.
void ASWindowController::cropModeChanged()
{
    if (m_windowMode == DesignMode && m_editToolbar)
        m_editToolbar->validateVisibleItems();
}

// Receives the notification from any canvas in the program and refreshes this window's toolbar
// when the sender is one of its own.
void ASWindowController::graphicSelectionChanged(const Notification &notification)
{
    const auto *canvas = static_cast<const ASGraphicView *>(notification.object());
    if (!canvas || m_windowMode != DesignMode || !m_editToolbar || !editController())
        return;
    // Only the canvases of this window's page: the object is compared, never used, until it is one.
    for (ASGraphicView *view : editController()->graphicViews()) {
        // A canvas in the edit area that shows a different document is passed over as well.
        if (view == canvas && view->document() == document()) {
            m_editToolbar->validateVisibleItems();
            return;
        }
    }
}

// The address is looked up in the Miscellaneous strings, so a localization can lead to its own
// store page without a change to the code.
QString ASWindowController::storeAddress()
{
    return LocalizedString(QStringLiteral("Albumora Store Address"), QStringLiteral("Miscellaneous"));
}

void ASWindowController::AlbumoraStoreAction(QObject *)
{
    Workspace::openURL(QUrl(storeAddress()));
}
