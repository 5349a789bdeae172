#pragma once
// The records a fetch found, in its order, made into records only when they are read. A list of
// 13,000 graphics of which a grid shows forty costs the keys and the sort, not 13,000 records:
// ObjectStore::fetchList reads only each row's key and its sort values, and at(i) makes the record of
// row i the first time it is asked for (the same record object every holder of the store sees).
//
// A fetch made while the store has pending work cannot keep keys (pending inserts have none yet), so
// it holds its records made at once; the list reads the same either way.
//
// A row deleted after the fetch answers a gone record or null (a grid cell then shows nothing); the
// list itself never changes. Copies share what they have made. Main thread only, like the store.
#include "StoreError.h"
#include "StoreRecord.h"

#include <QList>
#include <memory>

class ObjectStorePrivate;

class StoreRecordList
{
public:
    StoreRecordList() = default;
    // A list of records already made (a filter's result, a list of one).
    explicit StoreRecordList(const QList<RecordPtr> &records);

    qsizetype size() const { return m_shared ? m_shared->count : 0; }
    bool isEmpty() const { return size() == 0; }
    // The record at index, made at the first read; null out of range or when its row is gone.
    RecordPtr at(qsizetype index) const;
    // Every record, in order (each made now if not yet).
    QList<RecordPtr> records() const;
    // How many records have been made so far (for tests and measurements).
    qsizetype madeCount() const;

    const StoreError &error() const { return m_error; }

private:
    friend class ObjectStorePrivate;
    struct Shared {
        std::weak_ptr<ObjectStorePrivate> store;
        int entity = -1;
        QList<qint64> ids;           // empty when the records were made at once
        QList<RecordPtr> records;    // one per row; null until made
        qsizetype count = 0;
        qsizetype made = 0;
    };
    std::shared_ptr<Shared> m_shared;
    StoreError m_error;
};
