#pragma once
// What a fetch asks for: the records of one entity that satisfy the predicate, in the order of the
// sort keys. A fetch sees the store as the unit of work has it: pending inserts that match are
// included, pending deletes (and the records deleted with them) are left out, pending changes count.
#include "StorePredicate.h"
#include "StoreSortDescriptor.h"

#include <QList>
#include <QString>

struct StoreFetchRequest {
    StoreFetchRequest(const QString &entity = QString(), const StorePredicate &predicate = StorePredicate(),
                      const QList<StoreSortDescriptor> &sorts = {})
        : entity(entity), predicate(predicate), sorts(sorts)
    {
    }

    QString entity;
    StorePredicate predicate;
    QList<StoreSortDescriptor> sorts;
};
