#pragma once
// Kit import: copying kit files into the library and indexing them in the library store, one file of a
// batch at a time, and the rebuild pass that brings the store in line with the kit folders present.
//
// One file (importTessakit with index i of a batch of n):
//   1. The path is standardised (tilde expanded); the library path is KVLibraryPath()/Kits/<its last
//      component>, made unique in that folder.
//   2. The kit is read. An unreadable kit is skipped and remembered for the closing notice.
//   3. The package is copied to the library path (KVKitPackageCopier: the reader's checked names
//      only, within size limits) and the copy is read back and checked to be the same kit. A failed
//      copy leaves nothing: the partial copy is removed and no record was made.
//   4. Only then the kit is indexed: a Kit record and an Object record per graphic (with progress),
//      and every other kit with exactly the same UID (never a pattern; an empty UID matches nothing)
//      is deleted from the store. Its folder goes to the Trash once the batch is saved, so the old
//      copy survives a failed save; a source inside that folder was copied before anything went.
//   5. The last file (i + 1 == n) stores the library names of the batch's imported kits, joined by
//      "|||", under "LastImportString", shows the closing notice when asked (which names the files
//      that could not be read), and saves the store.
// Everything runs on the main thread; the progress sheet is painted between graphics.
//
// Rebuild (verifyAllKits, once per store, at the first listing of kits): records of kit folders that
// are gone are deleted; ".tessakit" folders without a record are indexed under an indeterminate sheet
// and the store is saved when one was.
#include "KVKitPackageCopier.h"
#include "KVTessakitLibraryStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TessakitFile;
class VLProgressWindow;

class KVKitImporter
{
public:
    explicit KVKitImporter(KVTessakitLibraryStore &library);

    // The window progress sheets and notices belong to (null: application-wide).
    void setWindowProvider(std::function<QWidget *()> window) { m_window = std::move(window); }
    void setCopyLimits(const KVKitPackageCopier::Limits &limits) { m_limits = limits; }

    // What the last file of a batch reports.
    struct BatchResult {
        QStringList imported;    // library file names of the kits imported
        QStringList unreadable;  // paths of the files that could not be read or copied
        bool saved = false;
    };
    // Imports one file of a batch; answers true when the call ended the batch (result filled).
    bool importTessakit(const QString &path, int index, int count, bool displayConfirmation, BatchResult *result = nullptr);

    // Reads the kit at source (or, without one, at libraryKitPath) and indexes it; with a source the
    // package is first copied to libraryKitPath. Answers the new Kit record, null when the kit could
    // not be read, copied or indexed (then nothing was made). *problem says why.
    RecordPtr importTessakitAtPath(const QString &source, const QString &libraryKitPath, bool showProgress, int index,
                                   int count, QString *problem = nullptr);
    // Deletes every kit whose UID is exactly uid, other than except; their folders are trashed at the
    // next successful save of a batch or rebuild (trashPendingFolders).
    void deleteDuplicateKitWithUID(const QString &uid, const RecordPtr &except = nullptr);
    QList<RecordPtr> verifyAllKits(const QList<RecordPtr> &kits);

    // Moves the folders of replaced kits to the Trash (a folder the Trash refuses is removed); called
    // after a save succeeded.
    void trashPendingFolders();
    // Forgets them (after a failed save, whose rollback brought their records back).
    void dropPendingFolders() { m_pendingTrash.clear(); }
    const QStringList &pendingTrash() const { return m_pendingTrash; }

    // Display names of the kit-type constants ("Complete Kit"); the empty text for others.
    static QString englishNameForKitType(const QString &kitType);
    // The stored kit-size texts ("12x12 inches", "8.5x11 inches", "4x6 inches", "Other"); empty else.
    static QString kitSizeString(const QString &kitSize);

private:
    RecordPtr indexKit(const TessakitFile &kit, const QString &libraryKitPath, VLProgressWindow *progress);
    void showNotice(const BatchResult &result) const;
    bool save();

    KVTessakitLibraryStore &m_library;
    std::function<QWidget *()> m_window;
    KVKitPackageCopier::Limits m_limits;
    QStringList m_batchNames;
    QStringList m_batchUnreadable;
    QStringList m_pendingTrash;
};
