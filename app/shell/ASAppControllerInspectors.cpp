// The application controller's inspectors, printer menu and kit files: the main inspector's two
// modes, the Tools menu, the standalone inspectors made, restored and saved, the preferred printer,
// and the confirmation before kit files opened from outside are imported.
#include "ASAppController.h"

#include "ASApplicationContext.h"
#include "ASGraphic.h"
#include "ASInspectorWindows.h"
#include "ASSettings.h"
#include "HUDWindowController.h"
#include "KVTessakitController.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "RunLoop.h"
#include "StringForms.h"
#include "SystemPrinters.h"
#include "UserDefaults.h"
#include "ASWindowController.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {
// Keeps the inspector windows, printer choice and kit imports in step with the stored user
// defaults, which these methods read on entry and write back when the user decides something. The
// menus come from buildMainMenu, which must run first: it finds the Tools and printer menus and
// routes their chosen actions to inspectorToolsAction and preferredPrinterAction. Each standalone
// inspector, new or restored, passes through addStandaloneInspector, which lists it, publishes the
// list and arranges its removal on closing. A kit batch goes from importTessakits through the
// optional question to importTessakitSheetDidEnd, then by way of the run loop to
// importSelectedTessakits.
UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

QString miscellaneous(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("Miscellaneous"));
}

const QString kShowContextualInspector = QStringLiteral("Show Contextual Inspector");
const QString kPreferredPrinter = ASSettings::PreferredPrinter.name();
}  // namespace

HUDWindowController *ASAppController::smartInspector() const
{
    return m_smartInspector.data();
}

// Null until buildMainMenu has found the menu, and null again once the menu is destroyed.
QMenu *ASAppController::inspectorToolsMenu() const
{
    return m_inspectorToolsMenu.data();
}

// Flips the stored preference first, so the choice is kept even when there is no main inspector to
// show or hide. The menu item's text names what the next choice will do, not the present state.
void ASAppController::toggleContextualInspector(QObject *)
{
    const bool wasContextual = defaults().boolForKey(kShowContextualInspector);
    defaults().setBool(!wasContextual, kShowContextualInspector);
    HUDWindowController *inspector = m_smartInspector.data();
    if (wasContextual) {
        if (inspector) {
            inspector->orderOut();
            inspector->setInspectorMode(HUDWindowController::NonContextualMode);
        }
        if (m_toggleInspectorMenuItem)
            m_toggleInspectorMenuItem->setText(miscellaneous("Show Smart Inspector"));
        return;
    }
    if (inspector)
        inspector->setInspectorMode(HUDWindowController::ContextualMode);
    // The edit area brings the inspector up to date with the selection.
    NotificationCenter::defaultCenter().postNotification(ASGraphic::UpdateUtilityWindowsForSelectionNotification, this);
    if (m_toggleInspectorMenuItem)
        m_toggleInspectorMenuItem->setText(miscellaneous("Hide Smart Inspector"));
}

// buildMainMenu calls this with the tag held in the chosen Tools item's data. While the main
// inspector is hidden or absent, the tool goes to all the standalone inspectors; otherwise the
// main one takes it.
void ASAppController::inspectorToolsAction(int toolTag)
{
    HUDWindowController *main = m_smartInspector.data();
    const QList<HUDWindowController *> standalone = standaloneInspectors();
    if (!standalone.isEmpty() && !(main && main->isWindowVisible())) {
        for (HUDWindowController *inspector : standalone)
            inspector->toolsPopupAction(toolTag);
        return;
    }
    if (!main)
        return;
    // Visibility is part of the test: a hidden panel already on this tool must be opened below,
    // not collapsed.
    if (toolTag == main->selectedToolsTag() && main->isWindowVisible()) {
        // The same tool again collapses or expands the panel.
        main->collapseButtonAction();
        return;
    }
    main->forceOpen();
    main->toolsPopupAction(toolTag);
}

QPointF ASAppController::topRightInspectorOrigin()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Leaves 285 between the origin and the right edge of the usable area. Without a screen the
    // fallback area gives x = 0 + 1024 - 285 = 739 and y = 160.
    return QPointF(area.x() + area.width() - 285, area.y() + 160);
}

void ASAppController::newStandaloneInspector(QObject *)
{
    auto *inspector = new HUDWindowController(HUDWindowController::StandaloneMode, this);
    const QPointF stored = pointFromString(defaults().stringForKey(QStringLiteral("Standalone Inspector Location")));
    // Taken before the new inspector is added, so last() below is the previous inspector and not
    // this one.
    const QList<HUDWindowController *> shown = standaloneInspectors();
    QPointF origin;
    // A stored (-1, -1) means no fixed place and wins even when other inspectors are shown.
    // Otherwise a new inspector goes one spacing below the last one, and the stored place serves
    // only the first.
    if (stored == QPointF(-1, -1))
        origin = topRightInspectorOrigin();
    else if (!shown.isEmpty())
        origin = shown.last()->windowOrigin() + QPointF(0, StandaloneInspectorSpacing);
    else
        origin = stored;
    inspector->setStandaloneToolTag(NewStandaloneToolTag, origin);
    if (!inspector->isWindowVisible())
        inspector->setWindowOrigin(topRightInspectorOrigin());
    addStandaloneInspector(inspector);
    // Posted after the inspector is listed and published, so whoever handles the notification can
    // already find it there.
    NotificationCenter::defaultCenter().postNotification(ASGraphic::UpdateUtilityWindowsForSelectionNotification, this);
}

// Takes tag and origin as given, with no fallback position and no selection notification. The
// returned inspector is deleted after it closes, so a caller must not keep the bare pointer beyond
// that.
HUDWindowController *ASAppController::newStandaloneInspector(int toolTag, const QPointF &origin)
{
    auto *inspector = new HUDWindowController(HUDWindowController::StandaloneMode, this);
    inspector->setStandaloneToolTag(toolTag, origin);
    addStandaloneInspector(inspector);
    return inspector;
}

void ASAppController::addStandaloneInspector(HUDWindowController *inspector)
{
    m_hasStandaloneInspectorList = true;
    m_standaloneInspectors.append(inspector);
    // The closing inspector is itself the sender, so it is only scheduled for deletion; deleting
    // it here would destroy it while its signal is still being delivered. It leaves the published
    // list first.
    connect(inspector, &HUDWindowController::standaloneInspectorClosed, this, [this](HUDWindowController *closed) {
        m_standaloneInspectors.removeAll(closed);
        publishStandaloneInspectors();
        closed->deleteLater();
    });
    publishStandaloneInspectors();
}

// Hands over the whole list, so it has to be called after every change to m_standaloneInspectors.
void ASAppController::publishStandaloneInspectors()
{
    ASInspectorWindows::setStandalone(standaloneInspectors());
}

// Skips inspectors that were destroyed without announcing their closing, and keeps the order of
// creation, which the placing of a new inspector relies on.
QList<HUDWindowController *> ASAppController::standaloneInspectors() const
{
    QList<HUDWindowController *> inspectors;
    for (const QPointer<HUDWindowController> &inspector : m_standaloneInspectors)
        if (inspector)
            inspectors.append(inspector.data());
    return inspectors;
}

// Adds to the inspectors already there without clearing them, so a second call would double them.
// A record without a tool tag is skipped; one without coordinates opens at (0, 0).
void ASAppController::restoreStandaloneInspectors()
{
    const QVariantList saved = defaults().arrayForKey(QStringLiteral("Standalone Inspector Array"));
    for (const QVariant &entry : saved) {
        const QVariantMap record = entry.toMap();
        if (!record.contains(QStringLiteral("ToolTag")))
            continue;
        newStandaloneInspector(record.value(QStringLiteral("ToolTag")).toInt(),
                               QPointF(record.value(QStringLiteral("XLoc")).toDouble(),
                                       record.value(QStringLiteral("YLoc")).toDouble()));
    }
}

// ---- Preferred printer

QMenu *ASAppController::preferredPrinterMenu() const
{
    return m_preferredPrinterMenu.data();
}

// Can be run again to refresh the printers: the first two entries, the system default and the
// separator, stay, and the rest are replaced. Does nothing before buildMainMenu has added those
// two.
void ASAppController::buildPreferredPrinterMenu()
{
    QMenu *menu = m_preferredPrinterMenu.data();
    if (!menu || menu->actions().size() < 2)
        return;
    QList<QAction *> items = menu->actions();
    QAction *systemDefault = items.first();
    systemDefault->setCheckable(true);
    systemDefault->setChecked(false);
    for (qsizetype i = items.size() - 1; i >= 2; --i) {
        menu->removeAction(items.at(i));
        delete items.at(i);
    }
    const QStringList names = SystemPrinters::printerNames();
    for (const QString &name : names) {
        QAction *printer = menu->addAction(name);
        printer->setObjectName(systemDefault->objectName());  // the default item's action
        printer->setCheckable(true);
    }
    // The stored number is 0 for the system default and k for the k-th printer, which sits at menu
    // index k + 1 because of the separator. With three printers, 2 checks index 3, while 5 is past
    // the end and falls back to the default. A negative number checks nothing.
    const int n = defaults().integerForKey(kPreferredPrinter);
    const int count = int(names.size());
    int checked = -1;
    if (n >= count + 1)
        checked = 0;
    else if (n >= 1)
        checked = n + 1;
    else if (n == 0)
        checked = 0;
    items = menu->actions();
    if (checked >= 0 && checked < items.size())
        items.at(checked)->setChecked(true);
}

void ASAppController::preferredPrinterAction(QAction *chosen)
{
    QMenu *menu = m_preferredPrinterMenu.data();
    if (!menu || !chosen)
        return;
    const QList<QAction *> items = menu->actions();
    const int i = int(items.indexOf(chosen));
    if (i < 0)
        return;
    // Choosing a checkable item toggles it, so picking the current printer again would clear its
    // mark; setting every item restores it and clears the others.
    if (items.size() > 1)
        for (qsizetype k = 0; k < items.size(); ++k)
            items.at(k)->setChecked(k == i);
    // The reverse of the mapping in buildPreferredPrinterMenu: index 3 is stored as 2, index 0 as
    // 0.
    defaults().setInteger(i >= 1 ? i - 1 : 0, kPreferredPrinter);
}

// ---- Kit files

void ASAppController::importTessakits(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (defaults().boolForKey(QStringLiteral("DisableImportTessakitConfirmation"))) {
        // A null answer tells the handler that no question was asked, so it leaves the suppression
        // setting alone.
        importTessakitSheetDidEnd(nullptr, ImportButtonCode, paths);
        return;
    }
    const QString dialogs = QStringLiteral("DialogStrings");
    Alert alert;
    alert.messageText = LocalizedString(paths.size() == 1 ? QStringLiteral("Do you want to import the selected kit?")
                                                          : QStringLiteral("Do you want to import the selected kits?"),
                                        dialogs);
    // Import has to stay first, since the answer is recognised by FirstButton. Any other button is
    // passed on as ImportButtonCode + 1, which merely has to differ from the import code.
    alert.buttons = {LocalizedString(QStringLiteral("Import"), dialogs), LocalizedString(QStringLiteral("Cancel"), dialogs)};
    alert.showsSuppressionButton = true;
    QWidget *window = m_windowController ? m_windowController->window() : nullptr;
    if (!window) {
        const Alert::Answer answer = alert.runModal();
        importTessakitSheetDidEnd(&answer, answer.button == Alert::FirstButton ? ImportButtonCode : ImportButtonCode + 1, paths);
        return;
    }
    // The sheet answers later, when the controller may be gone; the guarded pointer then drops the
    // answer. The paths are captured by value for the same reason.
    QPointer<ASAppController> self(this);
    alert.beginSheet(window, [self, paths](Alert::Answer answer) {
        if (self)
            self->importTessakitSheetDidEnd(&answer, answer.button == Alert::FirstButton ? ImportButtonCode : ImportButtonCode + 1, paths);
    });
}

void ASAppController::importTessakitSheetDidEnd(const Alert::Answer *answer, int returnCode, const QStringList &paths)
{
    // Stored before the button is looked at, so ticking the box counts with Cancel too, and later
    // batches are imported without asking.
    if (answer && answer->suppressed)
        defaults().setBool(true, QStringLiteral("DisableImportTessakitConfirmation"));
    if (returnCode != ImportButtonCode)
        return;
    if (m_windowController)
        m_windowController->openGraphicsDrawer();
    RunLoop::perform(this, [this, paths] { importSelectedTessakits(paths); });
}

// Every call carries the file's index and the batch size, so the receiver can tell where it
// stands: three files go as 0, 1 and 2 of 3. The window is tested again here because this runs
// separately from the answer.
void ASAppController::importSelectedTessakits(const QStringList &paths)
{
    const int count = int(paths.size());
    if (m_windowController) {
        for (int i = 0; i < count; ++i)
            m_windowController->importTessakit(paths.at(i), i, count);
        return;
    }
    // Without a main window, a kit browser of the batch's own does the import, its closing notice
    // after the last file. Its import ends within these calls; what it would still do later (its idle
    // sorting) it drops as it goes, so it goes once the batch is through.
    auto *kits = new KVTessakitController(this);
    for (int i = 0; i < count; ++i)
        kits->importTessakit(paths.at(i), i, count, i == count - 1);
    kits->cleanup();
    kits->deleteLater();
}
