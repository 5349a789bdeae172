#pragma once
// An object store over one SQLite file: the entities of a StoreSchema as tables, records in memory,
// and a unit of work that changes the file only when it is saved.
//
//     auto schema = std::make_shared<StoreSchema>(…);
//     ObjectStore store;
//     if (StoreError e = store.open(path, schema); !e.ok()) …           // e.kind tells why
//     RecordPtr kit = store.insert("Kit");
//     kit->setValue("name", "Spring");
//     StoreFetchResult r = store.fetch({"Kit", StorePredicate::containsIgnoringCase("name", "spr")});
//     store.save();                                                     // or store.rollback()
//
// Opening: the file is made when it is missing (unless read-only), foreign keys are switched on, the
// file's schema version (PRAGMA user_version) is read and the migrations above it run in one
// transaction. A version later than the schema's is StoreError::NewerVersion and the file is left
// as it is; a file SQLite calls damaged or not a database is StoreError::Damaged; a lock held by
// another connection that outlasts the busy timeout is StoreError::Busy. The store never deletes or
// replaces its file: a caller that may do so decides on the error's kind (removeFiles()).
//
// Unit of work: insert(), setValue(), setRelated() and remove() are pending until save(), which
// writes them all in one transaction, or rollback(), which drops them and puts every record in memory
// back as it was saved. remove() deletes, with the record, every record whose to-one relationship
// points at it, and theirs in turn (the cascade). Fetches answer the pending state (StoreFetchRequest).
// A failed save changes nothing in the file and keeps the pending work, so the caller can roll back.
//
// Read-only: opened with Options::readOnly, the store reads and refuses every write (insert,
// setValue, setRelated, remove) with StoreError::ReadOnly, and never writes to the file, not even
// to upgrade it: a file that would need a migration does not open.
//
// Each store keeps up to 32 MiB of the file's pages in memory, so repeated searches of a large store
// do not read it from the file each time.
//
// Main thread only (one SQLite connection per store, used by the thread that opened it). Errors are
// values: nothing here throws, and a failure never leaves half a change in the file.
#include "StoreError.h"
#include "StoreFetchRequest.h"
#include "StoreFetchResult.h"
#include "StoreMigration.h"
#include "StoreRecord.h"
#include "StoreRecordList.h"
#include "StoreSchema.h"

#include <QList>
#include <QString>
#include <memory>

class ObjectStore
{
public:
    struct Options {
        bool readOnly = false;
        int busyTimeoutMs = 2000;  // how long to wait for another connection's lock
    };

    ObjectStore();
    ~ObjectStore();
    ObjectStore(const ObjectStore &) = delete;
    ObjectStore &operator=(const ObjectStore &) = delete;

    // Closes what is open first. On failure the store stays closed.
    StoreError open(const QString &path, std::shared_ptr<const StoreSchema> schema, const Options &options);
    StoreError open(const QString &path, std::shared_ptr<const StoreSchema> schema) { return open(path, std::move(schema), Options()); }
    // Drops pending work and closes the file. Records already handed out keep their values but lose
    // their store: relationships answer nothing and changes are refused.
    void close();
    bool isOpen() const;
    bool isReadOnly() const;
    QString path() const;
    const StoreSchema *schema() const;

    // A new record, pending until save(); null (with *error) for an unknown entity or a store that is
    // closed or read-only.
    RecordPtr insert(const QString &entity, StoreError *error = nullptr);
    // A record of one of the schema's entities that belongs to no store and is never saved.
    static RecordPtr makeTransientRecord(std::shared_ptr<const StoreSchema> schema, const QString &entity);
    // Deletes the record and its cascade when the work is saved. A pending insert is simply dropped.
    StoreError remove(const RecordPtr &record);
    StoreFetchResult fetch(const StoreFetchRequest &request);
    // The same records in the same order, made only when read (StoreRecordList.h): for long lists
    // of which a view shows a few.
    StoreRecordList fetchList(const StoreFetchRequest &request);
    // Prepares the order of every record of the entity by the sort keys, so that later fetchList
    // calls with those keys read only the keys of the rows they find: one read of the whole table,
    // kept until a save, a close, or a commit by another connection. For an idle moment before long
    // lists are asked for; it does nothing while there is pending work.
    StoreError prepareSortOrder(const QString &entity, const QList<StoreSortDescriptor> &sorts);
    bool hasSortOrder(const QString &entity, const QList<StoreSortDescriptor> &sorts);
    // The distinct combinations of the values at keyPaths (attributes, or through to-one
    // relationships) among the records the request finds, each once, in the order of the first record
    // holding it; the request's sort keys are not used. Values compare exactly (binary, case counts).
    // No record is made: for lists of a few values over many records.
    StoreValuesResult fetchDistinctValues(const StoreFetchRequest &request, const QStringList &keyPaths);

    bool hasChanges() const;
    StoreError save();
    void rollback();

    // Deletes a store file and the files SQLite keeps beside it ("-journal", "-wal", "-shm"). True
    // when none of them is left.
    static bool removeFiles(const QString &path);

private:
    std::shared_ptr<ObjectStorePrivate> d;
};
