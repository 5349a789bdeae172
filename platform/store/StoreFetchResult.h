#pragma once
// What a fetch answers: the records found, in order, or an error and no records.
#include "StoreError.h"
#include "StoreRecord.h"

#include <QList>

struct StoreFetchResult {
    QList<RecordPtr> records;
    StoreError error;
};
