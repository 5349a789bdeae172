#pragma once
// What a fetch answers: the records found, in order, or an error and no records.
#include "StoreError.h"
#include "StoreRecord.h"

#include <QList>
#include <QVariantList>

struct StoreFetchResult {
    QList<RecordPtr> records;
    StoreError error;
};

// What a fetch of values answers: rows of values (one per key path asked for; an invalid value for a
// missing one), or an error and no rows.
struct StoreValuesResult {
    QList<QVariantList> rows;
    StoreError error;
};
