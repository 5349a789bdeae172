// The add, delete and info control: import through the open panel, the delete sheet and the deferred
// deletion to the Trash, and the kit information sheet.
#include "KVTessakitController.h"

#include "Alert.h"
#include "KVBrowserPictureCache.h"
#include "KVDeleteSheet.h"
#include "KVKitInfoSheet.h"
#include "KVKitPaths.h"
#include "KVPreviewView.h"
#include "KVTessakitModel.h"
#include "KVTessakitStrings.h"
#include "ObjectStore.h"
#include "OpenPanel.h"
#include "PathUtilities.h"
#include "RunLoop.h"
#include "StringForms.h"
#include "TessakitConstants.h"
#include "TessakitFile.h"
#include "UserDefaults.h"
#include "VLProgressWindow.h"
#include "Workspace.h"

#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QUrl>

namespace K = KVTessakitModel::Kit;

namespace {

// Builds the label of a kit in both sheets. Only the suffix goes through arg, so a percent sign in
// the kit's own name stays as it is. "Autumn" by "Lee" gives "Autumn (Lee)"; without an author it
// is just "Autumn".
QString kitListName(const RecordPtr &kit)
{
    const QString author = kit->text(K::author);
    return author.isEmpty() ? kit->text(K::name) : kit->text(K::name) + QStringLiteral(" (%1)").arg(author);
}

}  // namespace

// The segment numbers are the positions in the control: 0 adds, 1 deletes, 2 shows information.
// Other numbers do nothing.
void KVTessakitController::plusMinusAction(int segment)
{
    switch (segment) {
    case 0: importTessakitAction(); break;
    case 1: deleteTessakitAction(); break;
    case 2: tessakitInfoAction(); break;
    default: break;
    }
}

// ---- import ----

void KVTessakitController::importTessakitAction()
{
    OpenPanel panel;
    panel.title = KVTessakitStrings::view(QStringLiteral("Import Kits"));
    panel.allowsMultipleSelection = true;
    panel.canChooseDirectories = false;
    panel.nameFilters = {KVTessakitStrings::view(QStringLiteral("Kit files")) + QStringLiteral(" (*.tessakit)")};
    panel.packageExtensions = {QStringLiteral("tessakit")};  // a kit file is a folder, chosen as a file
    // The panel may answer after the controller has been destroyed, so the callback goes through a
    // guarded pointer instead of a bare this.
    QPointer<KVTessakitController> self(this);
    panel.beginSheet(window(), [self](int code, const QStringList &paths) {
        if (self)
            self->openPanelDidEnd(code, paths);
    });
}

// The paths are captured by value, since the deferred import runs after this call has returned and
// its arguments are gone.
void KVTessakitController::openPanelDidEnd(int returnCode, const QStringList &paths)
{
    if (returnCode != OpenPanel::OK)
        return;
    // After the panel has gone, so the progress sheet can open on the same window.
    RunLoop::perform(this, [this, paths] { importTessakits(paths); });
}

// ---- deleting kits ----

void KVTessakitController::deleteTessakitAction()
{
    // Row i of the sheet, m_allKitsArray[i] and m_tessakitsSelectedForDelete[i] must mean the same
    // kit from here until the deletion has run. The information sheet fills and clears the same
    // m_allKitsArray, so both lists are taken anew at each opening.
    m_allKitsArray = allKits();
    m_tessakitsSelectedForDelete = QList<bool>(m_allKitsArray.size(), false);
    // The sheet is made once and then reused, and its signals are connected only here; connecting
    // at each opening would toggle a tick twice per click. If the sheet has been destroyed, the
    // guarded pointer is null and a new one is made.
    if (!m_deleteSheet) {
        m_deleteSheet = new KVDeleteSheet(window());
        connect(m_deleteSheet->model(), &KVDeleteTableModel::tickClicked, this, [this](int row) { deleteTickClicked(row); });
        connect(m_deleteSheet, &KVDeleteSheet::deleteClicked, this, [this] { deleteSheetAction(true); });
        connect(m_deleteSheet, &KVDeleteSheet::cancelClicked, this, [this] { deleteSheetAction(false); });
        // Escape rejects a dialog without a click on Cancel, so it is treated as Cancel too.
        connect(m_deleteSheet, &QDialog::rejected, this, [this] { deleteSheetAction(false); });
    }
    QStringList names;
    for (const RecordPtr &kit : std::as_const(m_allKitsArray))
        names.append(kitListName(kit));
    m_deleteSheet->model()->setRows(names, m_tessakitsSelectedForDelete);
    // Nothing is ticked yet; deleteTickClicked enables the button with the first tick.
    m_deleteSheet->deleteButton()->setEnabled(false);
    m_deleteSheet->open();
}

// The controller's list holds the ticks and the model is made to follow it. With rows 0 and 2
// ticked, unticking 0 keeps the Delete button enabled; unticking 2 as well disables it.
void KVTessakitController::deleteTickClicked(int row)
{
    if (row < 0 || row >= m_tessakitsSelectedForDelete.size())
        return;
    m_tessakitsSelectedForDelete[row] = !m_tessakitsSelectedForDelete[row];
    if (m_deleteSheet) {
        m_deleteSheet->model()->setTick(row, m_tessakitsSelectedForDelete[row]);
        m_deleteSheet->deleteButton()->setEnabled(m_tessakitsSelectedForDelete.contains(true));
    }
}

void KVTessakitController::deleteSheetAction(bool deleteButton)
{
    // Delete leaves both lists filled, because deleteSelectedKits reads them on a later turn of
    // the run loop, when the sheet is already hidden. Every other ending drops them here.
    if (deleteButton && m_tessakitsSelectedForDelete.contains(true)) {
        RunLoop::perform(this, [this] { deleteSelectedKits(); });
    } else {
        m_allKitsArray.clear();
        m_tessakitsSelectedForDelete.clear();
    }
    // A Cancel arriving from the hiding would clear the lists the deferred deletion still needs.
    if (m_deleteSheet && m_deleteSheet->isVisible()) {
        const QSignalBlocker quiet(m_deleteSheet);  // ending it is not a second Cancel
        m_deleteSheet->hide();
    }
}

// Works in a fixed order: remove the ticked records, save, move the folders to the Trash, refresh
// the grid, report, go home. It relies on the two lists left by deleteSheetAction and clears them
// itself.
void KVTessakitController::deleteSelectedKits()
{
    ObjectStore *store = m_library.store();
    // The scale covers every listed kit, not just the ticked ones: with five kits and two ticked
    // the bar still runs from 1 to 5.
    VLProgressWindow *progress = VLProgressWindow::startProgressWindowWithTitle(QString(), double(m_allKitsArray.size()), window());
    progress->setMessage(KVTessakitStrings::view(QStringLiteral("Deleting the selected kits\u2026")));
    QStringList folders, names;
    for (qsizetype i = 0; i < m_allKitsArray.size(); ++i) {
        progress->setValue(double(i + 1));
        if (!m_tessakitsSelectedForDelete.value(i) || !store)
            continue;
        // Name and folder are read before the record is removed, as both are needed after the
        // save. They are appended together, so folders[i] and names[i] belong to the same kit; a
        // null folder is appended too, to keep the indexes aligned.
        const RecordPtr &kit = m_allKitsArray[i];
        const QString folder = KVKitPaths::kitFolder(kit->text(K::filename));
        names.append(kit->text(K::name));
        folders.append(folder);
        store->remove(kit);
    }
    // The records go first; a folder left behind would come back at the next rebuild, so each move is
    // checked and the kits whose folders stayed are named.
    const bool saved = m_library.saveChanges();
    // Folders move only after a successful save; otherwise the stored library could still list
    // kits whose files are in the Trash.
    QStringList stayed;
    if (saved) {
        QStringList existing;
        for (const QString &folder : std::as_const(folders))
            if (!folder.isNull())
                existing.append(folder);
        // The result holds the paths that could not be moved, and they are matched back to kit
        // names by index. If the folders of A, B and C are passed and B's comes back, stayed holds
        // just "B".
        const QStringList left = Workspace::recycleFiles(existing);
        for (qsizetype i = 0; i < folders.size(); ++i)
            if (!folders[i].isNull() && left.contains(folders[i]))
                stayed.append(names[i]);
        afterSave();
    }
    // The grid is reloaded here because the switch to mode 0 at the end empties m_kitsArray
    // without reloading it, and the grid would keep the removed records.
    m_kitsArray = allKits();
    reloadKitsGrid();
    progress->endProgressWindow();
    // Zero after a failed save, which keeps the confirmation below from appearing.
    const qsizetype deleted = saved ? names.size() : 0;
    m_allKitsArray.clear();
    m_tessakitsSelectedForDelete.clear();

    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (!stayed.isEmpty()) {
        // Not a confirmation the user may silence: these folders are still in the library.
        Alert alert;
        alert.style = Alert::Warning;
        alert.messageText = KVTessakitStrings::dialog(stayed.size() == 1 ? QStringLiteral("A kit file could not be moved to the Trash.")
                                                                        : QStringLiteral("Some kit files could not be moved to the Trash."));
        alert.informativeText =
            KVTessakitStrings::dialog(QStringLiteral("These kits were removed from the library, but their files are still in it and will come back when the library is next rebuilt: %@"))
                .replace(QStringLiteral("%@"), stayed.join(QStringLiteral(", ")));
        alert.buttons = {KVTessakitStrings::dialog(QStringLiteral("OK"))};
        if (window())
            alert.beginSheet(window(), [](Alert::Answer) {});
        else
            alert.runModal();
    } else if (deleted > 0 && !defaults.boolForKey(QStringLiteral("DisableDeleteConfirmation"))) {
        Alert alert;
        alert.style = Alert::Informational;
        alert.messageText = KVTessakitStrings::dialog(deleted == 1 ? QStringLiteral("The selected kit was deleted.")
                                                                   : QStringLiteral("The selected kits were deleted."));
        alert.informativeText = KVTessakitStrings::dialog(deleted == 1 ? QStringLiteral("The kit file has been moved to the Trash.")
                                                                       : QStringLiteral("The kit files have been moved to the Trash."));
        alert.buttons = {KVTessakitStrings::dialog(QStringLiteral("OK"))};
        alert.showsSuppressionButton = true;
        // Captures nothing, so it can run after the controller is gone. The sheet and the modal
        // alert share it.
        auto ended = [](Alert::Answer answer) {
            if (answer.suppressed)
                UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("DisableDeleteConfirmation"));
        };
        if (window())
            alert.beginSheet(window(), ended);
        else
            ended(alert.runModal());
    }
    // The selected kit may be one of those just deleted; mode 0 drops it along with the lists
    // built from it.
    switchToMode(0, m_mode, true);
}

// ---- kit information ----

void KVTessakitController::tessakitInfoAction()
{
    m_allKitsArray = allKits();
    if (!m_kitInfoSheet) {
        m_kitInfoSheet = new KVKitInfoSheet(window());
        connect(m_kitInfoSheet, &KVKitInfoSheet::kitSelected, this, [this](int row) { loadKitInfoAtIndex(row); });
        connect(m_kitInfoSheet, &KVKitInfoSheet::openURLClicked, this, [this](int tag) { openURL(tag); });
        connect(m_kitInfoSheet, &KVKitInfoSheet::doneClicked, this, [this] { kitInfoSheetAction(); });
        connect(m_kitInfoSheet, &QDialog::rejected, this, [this] { kitInfoSheetAction(); });
    }
    QStringList names;
    for (const RecordPtr &kit : std::as_const(m_allKitsArray))
        names.append(kitListName(kit));
    m_kitInfoSheet->kitListModel()->setStringList(names);
    // The first kit is loaded by a direct call, so the fields do not depend on the list reporting
    // its new selection. In an empty library no kit is loaded.
    if (!m_allKitsArray.isEmpty()) {
        m_kitInfoSheet->kitTableView()->setCurrentIndex(m_kitInfoSheet->kitListModel()->index(0));
        loadKitInfoAtIndex(0);
    }
    m_kitInfoSheet->open();
}

// Fills the sheet from the kit's package on disk; the record supplies only the filename that leads
// to it. The range check also turns away a row of -1 and a selection reported after
// kitInfoSheetAction has cleared the list.
void KVTessakitController::loadKitInfoAtIndex(int row)
{
    if (!m_kitInfoSheet || row < 0 || row >= m_allKitsArray.size())
        return;
    const QString folder = KVKitPaths::kitFolder(m_allKitsArray[row]->text(K::filename));
    TessakitFile kit;
    if (folder.isNull() || !kit.readFromURL(QUrl::fromLocalFile(folder)))
        return;  // a package that vanished leaves the sheet on the kit shown before
    const TessakitInfo &info = kit.info();
    KVKitInfoSheet &s = *m_kitInfoSheet;
    s.tagsField()->setText(info.tags.join(QStringLiteral(", ")));
    s.descriptionField()->setText(info.description);
    const QString type = KVKitImporter::englishNameForKitType(info.kitType);
    // A size other than these three gives an empty text, which the next field leaves out.
    const QString size = info.kitSize == Tessakit::AO12x12KitSize  ? QStringLiteral("12x12 inches")
                         : info.kitSize == Tessakit::AOLetterKitSize ? QStringLiteral("8.5x11 inches")
                         : info.kitSize == Tessakit::AO4x6KitSize    ? QStringLiteral("4x6 inches (brag)")
                                                                     : QString();
    // Joins only what is known: both parts give "type, 12x12 inches", a single part stands alone
    // without a comma, and neither gives an empty field.
    s.typeSizeField()->setText(!type.isEmpty() && !size.isEmpty() ? QStringLiteral("%1, %2").arg(type, size) : type.isEmpty() ? size : type);
    s.designerImageView()->setImage(KVBrowserPictureCache::decode(KVKitPaths::readPictureData(KVKitPaths::artistPicturePath(
                                                                      m_allKitsArray[row]->text(K::filename))),
                                                                  512));
    // Designer and owner go through the same code, so the rule for enabling the open button is the
    // same for both. All the texts have one type, so the compiler would not notice two of them
    // swapped in a call.
    auto person = [](const KVKitInfoSheet::PersonFields &fields, const QString &name, const QString &contact, const QString &url,
                     const QString &email, const QString &phone, const QString &description, const QString &address) {
        fields.name->setText(name);
        fields.contactName->setText(contact);
        fields.url->setText(url);  // shown as text; opened only as a web address
        fields.emailAddress->setText(email);
        fields.phoneNumber->setText(phone);
        fields.description->setText(description);
        fields.address->setPlainText(address);
        fields.openButton->setEnabled(!url.isEmpty() && Workspace::isOpenableWebAddress(QUrl(url)));
    };
    person(s.designer(), info.designerName, info.designerContactName, info.designerURL, info.designerEmailAddress,
           info.designerPhoneNumber, info.designerDescription, info.designerAddress);
    person(s.owner(), info.ownerName, info.ownerContactName, info.ownerURL, info.ownerEmailAddress, info.ownerPhoneNumber,
           info.ownerDescription, info.ownerAddress);
    // There are two texts only: every value but the commercial one reads as Public Domain.
    s.licenseTypeField()->setText(info.licenseType == Tessakit::AOCommercialLicense ? KVTessakitStrings::view(QStringLiteral("Commercial"))
                                                                                     : KVTessakitStrings::view(QStringLiteral("Public Domain")));
    // The test is for a price being present, not for its value, so a price of 0 is shown and only
    // a missing one leaves the field empty.
    s.suggestedRetailPriceField()->setText(info.suggestedRetailPrice ? stringFromDouble(*info.suggestedRetailPrice) : QString());
    s.currencyField()->setText(info.currency);
    s.copyrightField()->setText(info.copyright);
    s.licenseAgreementView()->setPlainText(info.licenseAgreement);
    QList<QVariantMap> releases;
    for (auto it = info.releases.crbegin(); it != info.releases.crend(); ++it)
        releases.append(*it);  // the last release first
    m_releasesArray = releases;
    s.setReleases(m_releasesArray);
}

// Tag 1 is the designer and any other tag the owner. The address is read back from the field, so
// what opens is what the sheet shows.
void KVTessakitController::openURL(int tag)
{
    if (!m_kitInfoSheet)
        return;
    const QString address = (tag == 1 ? m_kitInfoSheet->designer() : m_kitInfoSheet->owner()).url->text();
    if (!address.isEmpty())
        Workspace::openURL(QUrl(address));  // refuses anything but http and https
}

// Serves both Done and a rejected dialog. A second call does no harm: the lists are already empty
// and a hidden sheet is left alone.
void KVTessakitController::kitInfoSheetAction()
{
    m_allKitsArray.clear();
    m_releasesArray.clear();
    if (m_kitInfoSheet && m_kitInfoSheet->isVisible()) {
        // Keeps a rejected signal sent during the hiding from calling this method again.
        const QSignalBlocker quiet(m_kitInfoSheet);
        m_kitInfoSheet->hide();
    }
}
