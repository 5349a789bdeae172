// The unit of work: inserts, changes and deletes kept in memory, replayed into a transaction that a
// save commits and a fetch rolls back.
#include "ObjectStore.h"

#include "ObjectStorePrivate.h"

// Nothing reaches the file here: the record joins the inserted list, which keeps it alive until a
// save or rollback, and has no key before a save. A failure returns null and fills in the error
// when the caller passed one.
RecordPtr ObjectStore::insert(const QString &entity, StoreError *error)
{
    auto fail = [error](StoreError e) {
        if (error)
            *error = e;
        return RecordPtr();
    };
    if (StoreError e = d->writable(); !e.ok())
        return fail(e);
    const int index = d->schema->entityIndex(entity);
    if (index < 0)
        return fail(StoreError::make(StoreError::Invalid, QStringLiteral("the store has no entity %1").arg(entity)));
    RecordPtr record(new StoreRecord(d->schema, index, d, StoreRecord::State::Inserted));
    d->inserted.append(record);
    // Clears whatever an earlier call left in the caller's error, so it can be tested after a
    // success too.
    if (error)
        *error = {};
    return record;
}

// The record gets an empty store pointer, so it is never part of the pending work and remove()
// refuses it. A missing schema or an unknown entity gives null.
RecordPtr ObjectStore::makeTransientRecord(std::shared_ptr<const StoreSchema> schema, const QString &entity)
{
    if (!schema)
        return nullptr;
    const int index = schema->entityIndex(entity);
    if (index < 0)
        return nullptr;
    return RecordPtr(new StoreRecord(std::move(schema), index, {}, StoreRecord::State::Transient));
}

// Only marks the record and its dependents in memory; the rows go when save() replays the deletes.
StoreError ObjectStore::remove(const RecordPtr &record)
{
    if (StoreError e = d->writable(); !e.ok())
        return e;
    if (!record)
        return StoreError::make(StoreError::Invalid, QStringLiteral("no record to delete"));
    // A transient record has no store to lock, so it ends up here as well and the state picks the
    // message.
    if (record->m_store.lock() != d)
        return StoreError::make(StoreError::Invalid, record->m_state == StoreRecord::State::Transient
                                                         ? QStringLiteral("a transient record cannot be deleted from a store")
                                                         : QStringLiteral("the record belongs to another store"));
    if (record->m_state == StoreRecord::State::Gone)
        return {};  // deleted already: nothing left to do
    d->cascadeDelete(record);
    return {};
}

// Walks the to-one relationships backwards, depth first. The record is marked or dropped before
// its dependents are visited, so saved records that point at each other end the recursion at the
// first check.
void ObjectStorePrivate::cascadeDelete(const RecordPtr &record)
{
    if (record->m_deleted || record->m_state == StoreRecord::State::Gone)
        return;
    // A record that was never saved has no row to delete, so it just leaves the pending work.
    if (record->m_state == StoreRecord::State::Inserted) {
        inserted.removeOne(record);
        record->forget();
    } else {
        record->m_deleted = true;
        deleted.append(record);
    }
    // Every record in memory whose to-one relationship points here goes with it. Rows no one has
    // loaded are deleted by the file's own ON DELETE CASCADE.
    const QString &entityName = schema->entities()[record->m_entity].name();
    // Collected first and deleted after the loops, because the recursive call removes entries from
    // the inserted list that is being walked here. A saved record found through two relationships
    // is listed twice, and the second call returns at once.
    QList<RecordPtr> dependents;
    auto pointsHere = [&](const StoreRecord &candidate, qsizetype relationship) {
        const StoreRecord::Link &link = candidate.m_links[relationship];
        // A pending link overrides the saved key, so a record moved elsewhere since the last save
        // is spared. The zero check matters for an unsaved record: its key is 0, and so is an
        // empty link's, which would otherwise match.
        return link.pending ? link.pending == record : (record->m_id != 0 && link.id == record->m_id);
    };
    for (qsizetype e = 0; e < qsizetype(schema->entities().size()); ++e) {
        const QList<StoreEntity::Relationship> &relationships = schema->entities()[e].relationships();
        for (qsizetype r = 0; r < relationships.size(); ++r) {
            if (relationships[r].target != entityName)
                continue;
            for (const std::weak_ptr<StoreRecord> &weak : std::as_const(live[e]))
                if (RecordPtr candidate = weak.lock(); candidate && candidate->m_state == StoreRecord::State::Saved
                                                       && !candidate->m_deleted && pointsHere(*candidate, r))
                    dependents.append(candidate);
            for (const RecordPtr &candidate : std::as_const(inserted))
                if (candidate->m_entity == e && pointsHere(*candidate, r))
                    dependents.append(candidate);
        }
    }
    for (const RecordPtr &dependent : std::as_const(dependents))
        cascadeDelete(dependent);
}

void ObjectStorePrivate::noteChanged(const RecordPtr &record)
{
    // The list holds the record strongly, so its changes survive until a save or rollback even
    // when the caller lets go of it.
    changed.append(record);
}

bool ObjectStore::hasChanges() const
{
    return d->hasChanges();
}

// Writes the pending work in the order inserts, late links, changes, deletes. The caller opens the
// transaction beforehand, ends it afterwards, and calls endReplay() if it rolls back. The pending
// lists are left as they are, so the same work can be replayed again.
StoreError ObjectStorePrivate::replay(QList<RecordPtr> *goneMeanwhile)
{
    struct Fixup {
        RecordPtr record;
        int relationship;
    };
    QList<Fixup> fixups;
    StoreError error;
    for (const RecordPtr &record : std::as_const(inserted)) {
        QSqlQuery *query = statement(insertStatement(record->m_entity), &error);
        if (!query)
            return error.within(QStringLiteral("adding a record"));
        const QVariantList values = rowValues(*record);
        for (qsizetype i = 0; i < values.size(); ++i)
            query->bindValue(int(i), values[i]);
        if (!query->exec())
            return sqlError(query->lastError(), QStringLiteral("adding a record"));
        // From here on currentKey() answers this key, which lets records inserted later in the
        // loop link to this one straight away.
        record->m_replayId = query->lastInsertId().toLongLong();
        for (qsizetype r = 0; r < record->m_links.size(); ++r)
            if (record->m_links[r].pending && !record->linkTarget(record->m_links[r]))
                fixups.append({record, int(r)});  // its target is inserted later in this replay
    }
    // Second pass, when every insert has its key. If A points at B and was made first, A is
    // inserted as 7 while B has no key; B then becomes 8, and this update writes 8 into A's link.
    for (const Fixup &fixup : std::as_const(fixups)) {
        const StoreEntity &e = schema->entities()[fixup.record->m_entity];
        const qint64 target = fixup.record->linkTarget(fixup.record->m_links[fixup.relationship]);
        if (StoreError e2 = execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?")
                                        .arg(quoted(e.name()), quoted(e.relationships()[fixup.relationship].name)),
                                    {target ? QVariant(qlonglong(target)) : QVariant(QMetaType::fromType<qlonglong>()),
                                     qlonglong(fixup.record->m_replayId)});
            !e2.ok())
            return e2.within(QStringLiteral("relating a record"));
    }
    // Changes before deletes: a record moved away from a deleted one must not go with it.
    for (const RecordPtr &record : std::as_const(changed)) {
        // A record that is also to be deleted needs no update; the loop below removes its row.
        if (record->m_deleted || record->m_state != StoreRecord::State::Saved)
            continue;
        const QString sql = updateStatement(record->m_entity);
        if (sql.isEmpty())
            continue;
        QSqlQuery *query = statement(sql, &error);
        if (!query)
            return error.within(QStringLiteral("changing a record"));
        const QVariantList values = rowValues(*record);
        for (qsizetype i = 0; i < values.size(); ++i)
            query->bindValue(int(i), values[i]);
        // The key follows the row's values: with five values at positions 0 to 4, it is bound at
        // 5.
        query->bindValue(int(values.size()), qlonglong(record->m_id));
        if (!query->exec())
            return sqlError(query->lastError(), QStringLiteral("changing a record"));
        // SQLite counts a matched row even when its values stay the same, so zero means that the
        // row is gone.
        if (query->numRowsAffected() == 0 && goneMeanwhile)
            goneMeanwhile->append(record);  // deleted by another connection meanwhile
    }
    for (const RecordPtr &record : std::as_const(deleted)) {
        QSqlQuery *query = statement(QStringLiteral("DELETE FROM %1 WHERE id = ?")
                                         .arg(quoted(schema->entities()[record->m_entity].name())),
                                     &error);
        if (!query)
            return error.within(QStringLiteral("deleting a record"));
        query->bindValue(0, qlonglong(record->m_id));
        // The row may already have gone with its target through the file's own cascade; a delete
        // that matches nothing is no error.
        if (!query->exec())
            return sqlError(query->lastError(), QStringLiteral("deleting a record"));
    }
    // Finished but kept prepared: no statement stays active when the caller ends the transaction,
    // and the next replay can use them again.
    for (QSqlQuery &query : statements)
        query.finish();
    return {};
}

// The keys belonged to rows that were rolled back. Left in place, currentKey() would keep
// answering them for rows that no longer exist.
void ObjectStorePrivate::endReplay()
{
    for (const RecordPtr &record : std::as_const(inserted))
        record->m_replayId = 0;
}

// Replays the pending work and commits it, and only then touches the records. On a failure the
// lists and the records' changes remain, so the caller may save again or roll back.
StoreError ObjectStore::save()
{
    if (!d->open)
        return StoreError::make(StoreError::NotOpen, QStringLiteral("the store is not open"));
    // Asked before writable(), so saving a read-only store with nothing pending succeeds.
    if (!d->hasChanges())
        return {};
    if (StoreError e = d->writable(); !e.ok())
        return e;
    const QString context = QStringLiteral("saving %1").arg(d->path);
    if (StoreError e = d->begin(); !e.ok())
        return e.within(context);
    QList<RecordPtr> goneMeanwhile;
    if (StoreError e = d->replay(&goneMeanwhile); !e.ok()) {
        d->rollbackTransaction();
        d->endReplay();
        return e.within(context);
    }
    if (StoreError e = d->commit(); !e.ok()) {
        d->rollbackTransaction();
        d->endReplay();
        return e.within(context);
    }

    // The file has it all; now the records in memory follow.
    for (const RecordPtr &record : std::as_const(d->inserted)) {
        record->m_id = record->m_replayId;
        record->m_replayId = 0;
        record->m_state = StoreRecord::State::Saved;
        // Entered under its new key, so that a later lookup by key can find this same object.
        d->live[record->m_entity].insert(record->m_id, record);
    }
    // Turns pending links into plain keys and drops the values kept for a rollback, which makes
    // the saved state the new starting point.
    auto settle = [](StoreRecord &record) {
        for (StoreRecord::Link &link : record.m_links)
            if (link.pending) {
                link.id = link.pending->m_state == StoreRecord::State::Gone ? 0 : link.pending->m_id;
                link.pending.reset();
            }
        record.m_savedValues.clear();
        record.m_savedLinks.clear();
        record.m_changed = false;
    };
    // A separate pass, because settling reads the target's key. In one loop, an A made before its
    // target B would take B's key while it was still 0.
    for (const RecordPtr &record : std::as_const(d->inserted))
        settle(*record);
    for (const RecordPtr &record : std::as_const(d->changed))
        if (record->m_state == StoreRecord::State::Saved && !record->m_deleted)
            settle(*record);
    // Another connection deleted these rows, so their records end like those deleted here.
    for (const RecordPtr &record : std::as_const(goneMeanwhile)) {
        d->live[record->m_entity].remove(record->m_id);
        record->forget();
    }
    for (const RecordPtr &record : std::as_const(d->deleted)) {
        d->live[record->m_entity].remove(record->m_id);
        record->forget();
    }
    d->inserted.clear();
    d->changed.clear();
    d->deleted.clear();
    return {};
}

// Works in memory alone, since pending work reaches the file only inside a transaction that is
// committed or undone.
void ObjectStore::rollback()
{
    for (const RecordPtr &record : std::as_const(d->inserted))
        record->forget();
    for (const RecordPtr &record : std::as_const(d->changed)) {
        // Restoring empties the saved copies, so a record listed twice must be skipped the second
        // time, or its values would be replaced by empty lists.
        if (!record->m_changed)
            continue;
        record->m_values = record->m_savedValues;
        record->m_links = record->m_savedLinks;
        record->m_savedValues.clear();
        record->m_savedLinks.clear();
        record->m_changed = false;
    }
    // Clearing the mark is enough: these records kept their values and their place in the live
    // table.
    for (const RecordPtr &record : std::as_const(d->deleted))
        record->m_deleted = false;
    d->inserted.clear();
    d->changed.clear();
    d->deleted.clear();
}
