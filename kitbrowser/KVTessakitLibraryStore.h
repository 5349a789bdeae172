#pragma once
// The kit library store of one kit browser controller: the object store "data" inside the library
// package (KVLibraryPath.h), its Kit and Object records (KVTessakitModel.h), saving, the sorted list
// of kits with the one-time rebuild pass, and the All Kits item. Every controller has its own store on
// the same file.
//
// Opening, at the first use: the package and its "Kits" folder are made when missing, then the store
// is opened. Only a file SQLite reports damaged or not a database is deleted and made again (empty;
// the kit folders stay, so the rebuild pass indexes them again). A store that is busy or locked by
// another program, made by a later version, or that cannot be opened for any other reason is left
// exactly as it is: the error is presented once, and the store stays closed for this controller —
// fetches answer nothing and saves fail, without presenting again.
//
// Errors are presented through the platform's alert service (Alert.h), so tests answer them.
// Main thread only.
#include "ObjectStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class KVTessakitLibraryStore
{
public:
    // The rebuild pass (verifyAllKits): given the kits found, answers the list to use instead.
    using VerifyKits = std::function<QList<RecordPtr>(const QList<RecordPtr> &kits)>;

    explicit KVTessakitLibraryStore(const ObjectStore::Options &options = ObjectStore::Options());
    ~KVTessakitLibraryStore();
    KVTessakitLibraryStore(const KVTessakitLibraryStore &) = delete;
    KVTessakitLibraryStore &operator=(const KVTessakitLibraryStore &) = delete;

    // KVLibraryPath() + "/data".
    static QString libraryPath();
    // The support folder, the package and its "Kits" folder, made when missing; true when all exist.
    static bool createLibraryFolders();

    // The open store, opened at the first call; null when it could not be opened.
    ObjectStore *store();
    // Why the store could not be opened (success while it is open or not tried yet).
    const StoreError &openError() const { return m_openError; }

    // Saves the store. On failure rolls every unsaved change back and presents the error; answers
    // whether the save succeeded (false, silently, when the store never opened).
    bool saveChanges();

    // Every Kit record sorted ascending by the attribute, ignoring case. While the rebuild pass is
    // pending, the list first goes through it (once per store object) and its answer is returned.
    // Fetch errors give an empty list and are not presented.
    QList<RecordPtr> allKitsSortedBy(const QString &attribute);
    QList<RecordPtr> allKits();  // sorted by name
    // The rebuild pass to run at the first listing of kits; setting it makes it pending.
    void setVerifyKits(VerifyKits verify);
    bool isVerifyKitsPending() const { return m_verifyPending; }

    // The All Kits item: a Kit record that belongs to no store and is never saved, made once, with a
    // new identifier, filename "allkits" and name "All Kits".
    RecordPtr allKitsItem();
    // A new list: the All Kits item, then the kits.
    QList<RecordPtr> insertAllKitsItemInKitsArray(const QList<RecordPtr> &kits);
    // The list the kits grid shows: with two or more kits, the All Kits item first; else the kits.
    QList<RecordPtr> kitsListForBrowsing(const QList<RecordPtr> &kits);
    static bool isAllKitsItem(const RecordPtr &kit);

    // The texts joined by "|"; the empty text for an empty list.
    static QString combinedStringFromArray(const QStringList &texts);

    static inline const QString allKitsFilename = QStringLiteral("allkits");
    static inline const QString allKitsName = QStringLiteral("All Kits");

private:
    void open();
    void presentError(const QString &message, const StoreError &error) const;

    ObjectStore::Options m_options;
    ObjectStore m_store;
    bool m_tried = false;
    StoreError m_openError;
    VerifyKits m_verify;
    bool m_verifyPending = false;
    RecordPtr m_allKitsItem;
};
