/*
 * Opens the kit library's object store at the first request and keeps the outcome for the life of
 * the object. Listing and saving both reach the file through store(), which answers null after a
 * failed opening, so both check for that. The first listing also passes its kits through the
 * rebuild function, when one is set. The All Kits entry is a transient record put in front of
 * lists for display.
 */
#include "KVTessakitLibraryStore.h"

#include "Alert.h"
#include "KVLibraryPath.h"
#include "KVTessakitModel.h"
#include "LocalizedString.h"
#include "TessakitGUI.h"
#include "UniqueIdentifier.h"

#include <QDir>

KVTessakitLibraryStore::KVTessakitLibraryStore(const ObjectStore::Options &options) : m_options(options)
{
    TessakitGUI::initResources();
}

KVTessakitLibraryStore::~KVTessakitLibraryStore() = default;

QString KVTessakitLibraryStore::libraryPath()
{
    return KVLibraryPath() + QStringLiteral("/data");
}

bool KVTessakitLibraryStore::createLibraryFolders()
{
    return QDir().mkpath(KVLibraryPath() + QStringLiteral("/Kits"));
}

ObjectStore *KVTessakitLibraryStore::store()
{
    if (!m_tried)
        open();
    return m_store.isOpen() ? &m_store : nullptr;
}

void KVTessakitLibraryStore::open()
{
    // Set before anything else, so that a call to store() made while the alert of a failed opening
    // is up does not open again.
    m_tried = true;
    createLibraryFolders();  // a folder that cannot be made shows as the store's own error below
    const QString path = libraryPath();
    m_openError = m_store.open(path, KVTessakitModel::schema(), m_options);
    // When the files cannot be removed, the error of the first opening stays in m_openError and is
    // presented; otherwise the second opening's result replaces it.
    if (m_openError.kind == StoreError::Damaged) {
        // Nothing in a damaged index is lost for good: the kit folders stay and are indexed again.
        if (ObjectStore::removeFiles(path))
            m_openError = m_store.open(path, KVTessakitModel::schema(), m_options);
    }
    if (!m_openError.ok())
        presentError(QStringLiteral("The Tessakit Library could not be opened."), m_openError);
}

void KVTessakitLibraryStore::presentError(const QString &message, const StoreError &error) const
{
    Alert alert;
    alert.style = Alert::Critical;
    alert.messageText = LocalizedString(message, QStringLiteral("DialogStrings"));
    alert.informativeText = error.message;
    alert.runModal();
}

bool KVTessakitLibraryStore::saveChanges()
{
    ObjectStore *s = store();
    if (!s)
        return false;  // the opening error was presented already
    const StoreError error = s->save();
    if (error.ok())
        return true;
    // Rolled back before the alert, so that code running while it is up already sees the store
    // without the failed changes.
    s->rollback();
    presentError(QStringLiteral("The Tessakit Library could not be saved."), error);
    return false;
}

QList<RecordPtr> KVTessakitLibraryStore::allKitsSortedBy(const QString &attribute)
{
    ObjectStore *s = store();
    if (!s)
        return {};
    QList<RecordPtr> kits =
        s->fetch({KVTessakitModel::KitEntity, StorePredicate::all(), {StoreSortDescriptor::textIgnoringCase(attribute)}}).records;
    if (m_verifyPending && m_verify) {
        m_verifyPending = false;  // first: the pass lists kits itself
        // The answer is returned as it comes, not sorted again here, so its order is the pass's
        // own.
        return m_verify(kits);
    }
    return kits;
}

QList<RecordPtr> KVTessakitLibraryStore::allKits()
{
    return allKitsSortedBy(KVTessakitModel::Kit::name);
}

void KVTessakitLibraryStore::setVerifyKits(VerifyKits verify)
{
    m_verify = std::move(verify);
    // An empty function leaves nothing pending; setting another one makes the pass due again even
    // after an earlier one ran.
    m_verifyPending = bool(m_verify);
}

RecordPtr KVTessakitLibraryStore::allKitsItem()
{
    if (!m_allKitsItem) {
        m_allKitsItem = ObjectStore::makeTransientRecord(KVTessakitModel::schema(), KVTessakitModel::KitEntity);
        m_allKitsItem->setValue(KVTessakitModel::Kit::UID, UUIDString());
        m_allKitsItem->setValue(KVTessakitModel::Kit::filename, allKitsFilename);
        m_allKitsItem->setValue(KVTessakitModel::Kit::name, allKitsName);  // not localised: it is a record's name
    }
    return m_allKitsItem;
}

QList<RecordPtr> KVTessakitLibraryStore::insertAllKitsItemInKitsArray(const QList<RecordPtr> &kits)
{
    QList<RecordPtr> list{allKitsItem()};
    list.append(kits);
    return list;
}

QList<RecordPtr> KVTessakitLibraryStore::kitsListForBrowsing(const QList<RecordPtr> &kits)
{
    // One kit stays a list of one; two kits give three entries.
    return kits.size() >= 2 ? insertAllKitsItemInKitsArray(kits) : kits;
}

bool KVTessakitLibraryStore::isAllKitsItem(const RecordPtr &kit)
{
    // The state is tested too, so a stored kit whose filename happens to be "allkits" is not taken
    // for the item.
    return kit && kit->state() == StoreRecord::State::Transient && kit->text(KVTessakitModel::Kit::filename) == allKitsFilename;
}

QString KVTessakitLibraryStore::combinedStringFromArray(const QStringList &texts)
{
    return texts.isEmpty() ? QString(QLatin1String("")) : texts.join(QLatin1Char('|'));
}
