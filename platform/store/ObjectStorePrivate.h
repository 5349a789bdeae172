#pragma once
// Inside ObjectStore: the SQLite connection, the records in memory, the pending work, and the SQL the
// store writes. Only platform/store includes this header.
//
// Pending work lives in memory. To fetch with pending work, the store replays it inside a transaction,
// runs the query and rolls the transaction back, so a fetch sees exactly what a save would write;
// save() replays it the same way and commits.
#include "ObjectStore.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

class ObjectStorePrivate : public std::enable_shared_from_this<ObjectStorePrivate>
{
public:
    ~ObjectStorePrivate();

    QString connectionName;
    QSqlDatabase db;
    QString path;
    bool open = false;
    bool readOnly = false;
    std::shared_ptr<const StoreSchema> schema;

    // Per entity, the records handed out, by key. Entries of records no one holds any more are
    // purged now and then (purgeLive), never from a record's destructor, which may run while a
    // loop walks the table.
    std::vector<QHash<qint64, std::weak_ptr<StoreRecord>>> live;
    qsizetype livePurgeAt = 4096;
    QList<RecordPtr> inserted;  // in the order they were made
    QList<RecordPtr> changed;   // saved records with changes
    QList<RecordPtr> deleted;   // saved records to delete, the cascade included
    QHash<QString, QSqlQuery> statements;

    // The order of every row of an entity by a list of sort keys, as ranks: rows that tie on a key
    // share its rank. Made once from the whole table and kept until this connection commits, the
    // store closes, or another connection commits (PRAGMA data_version), so that a long list is
    // sorted by comparing small integers instead of reading and folding every row's texts.
    struct SortRanks {
        int entity = -1;
        QList<StoreSortDescriptor> sorts;  // key paths and comparisons; the direction is applied later
        qint64 dataVersion = -1;
        std::vector<qint64> ids;           // the rows' keys, ascending (a row is its index here)
        std::vector<int> ranks;            // row-major: row × keys + key
        int maxRank = 0;                   // the largest rank of any key
    };
    std::vector<SortRanks> sortRanks;
    qint64 dataVersion();
    // The ranks for the entity and sorts while they are fresh; made when missing or stale if make is
    // set (never while there is pending work). Null when there are none, with *error on a failure.
    const SortRanks *sortRanksFor(int entity, const QList<StoreSortDescriptor> &sorts, StoreError *error, bool make);

    // NotOpen or ReadOnly when the store cannot take a write; success otherwise.
    StoreError writable() const;
    bool hasChanges() const { return !inserted.isEmpty() || !changed.isEmpty() || !deleted.isEmpty(); }

    // A prepared statement, kept for the next use of the same text.
    QSqlQuery *statement(const QString &sql, StoreError *error);
    // Runs a statement once with values bound in order.
    StoreError execute(const QString &sql, const QVariantList &values = {});
    StoreError begin();
    StoreError commit();
    void rollbackTransaction();
    static StoreError sqlError(const QSqlError &error, const QString &context);

    // Opening.
    StoreError readVersion(int *version);
    StoreError migrate(int from);
    StoreError verifyTables();
    void closeConnection();

    // Pending work.
    StoreError replay(QList<RecordPtr> *goneMeanwhile);
    void endReplay();
    void cascadeDelete(const RecordPtr &record);
    void noteChanged(const RecordPtr &record);

    // Records.
    RecordPtr liveRecord(int entity, qint64 id) const;
    static const QVariant &attributeValue(const StoreRecord &record, int attribute) { return record.m_values[attribute]; }
    // The key a record has in the file now: its own when saved, its replayed one while pending work
    // is replayed, 0 otherwise.
    qint64 currentKey(const StoreRecord &record) const { return record.m_id ? record.m_id : record.m_replayId; }
    // The record of a row: the one in memory, or made from the row. With refresh, a clean record in
    // memory takes the row as it is now, as a fetch does (another connection may have changed it).
    RecordPtr loadRecord(int entity, qint64 id, bool refresh = false);
    RecordPtr recordFromRow(int entity, const QSqlQuery &query);
    void purgeLive();
    StoreFetchResult fetch(const StoreFetchRequest &request);
    StoreRecordList fetchList(const StoreFetchRequest &request);
    StoreValuesResult fetchDistinctValues(const StoreFetchRequest &request, const QStringList &keyPaths);

    // SQL text. Names come from a validated schema and are quoted.
    static QString quoted(const QString &name);
    static QString columnType(StoreEntity::Type type);
    QString selectList(int entity, const QString &alias) const;  // id, attributes, links
    QString insertStatement(int entity) const;
    QString updateStatement(int entity) const;
    QVariantList rowValues(const StoreRecord &record) const;     // attributes with shadows, then links
    static QVariant storedValue(const QVariant &value, StoreEntity::Type type);
    // A value given by a caller, converted to the attribute's kind; false when it does not convert.
    static bool convertValue(const QVariant &given, StoreEntity::Type type, QVariant *converted);
    static QVariant valueFromColumn(const QVariant &column, StoreEntity::Type type);
};
