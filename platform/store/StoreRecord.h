#pragma once
// One record of an object store: an entity's attribute values and to-one relationships, held in
// memory. Records come from ObjectStore (insert, fetch, relationships), or are transient: made from an
// entity description and never saved (ObjectStore::makeTransientRecord).
//
// A store hands out one record object per stored row while any holder keeps it, so every holder sees
// the same values and the same pending changes. Records are shared (RecordPtr) and used on the thread
// of their store.
//
// States:
//   Transient  never in any store; values change in memory only.
//   Inserted   made by insert(), saved by the next save(), dropped by rollback().
//   Saved      a row of the store file; it may have pending changes and may be pending deletion.
//   Gone       deleted by a save, dropped by a rollback, or found deleted meanwhile (by another
//              connection): it answers nothing (null values, no relationships) and refuses changes.
// A record pending deletion still answers its values until the delete is saved, so a caller can read
// what it needs from a record it has just deleted; isDeleted() tells it apart.
//
// Values are read by key: value() for any kind, or the typed readers, which answer the empty text, 0
// or empty bytes for a missing value, an unknown key or a gone record. setValue() refuses (and
// answers) a key the entity does not have, a value that does not convert to the attribute's kind, and
// any change to a record of a read-only or closed store, or to a deleted or gone one.
#include "StoreError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class StoreEntity;
class StoreSchema;
class ObjectStorePrivate;
class StoreRecord;
using RecordPtr = std::shared_ptr<StoreRecord>;

class StoreRecord : public std::enable_shared_from_this<StoreRecord>
{
public:
    enum class State { Transient, Inserted, Saved, Gone };

    ~StoreRecord();
    StoreRecord(const StoreRecord &) = delete;
    StoreRecord &operator=(const StoreRecord &) = delete;

    const StoreEntity &entity() const;
    const QString &entityName() const;
    State state() const { return m_state; }
    bool isDeleted() const { return m_deleted; }   // pending deletion
    bool hasChanges() const { return m_changed; }  // pending changes of a saved record
    // The record's key in the store file; 0 until it is saved.
    qint64 storeId() const { return m_id; }

    QVariant value(const QString &key) const;
    QString text(const QString &key) const;
    qint64 integer(const QString &key) const;
    double real(const QString &key) const;
    QByteArray bytes(const QString &key) const;
    StoreError setValue(const QString &key, const QVariant &value);

    // The record a to-one relationship points at, or the first record of a to-one inverse; null when
    // there is none, when it is gone, or when the store is closed.
    RecordPtr related(const QString &name) const;
    // The records of a to-many inverse, in the store's order; empty on any failure.
    QList<RecordPtr> relatedRecords(const QString &name) const;
    // Points a to-one relationship at target (null: at none). The target must be a record of the same
    // store and of the relationship's entity, not transient, deleted or gone.
    StoreError setRelated(const QString &name, const RecordPtr &target);

private:
    friend class ObjectStore;
    friend class ObjectStorePrivate;

    // A to-one relationship: the key of a saved target, or a target that is still a pending insert.
    struct Link {
        qint64 id = 0;
        RecordPtr pending;
        bool operator==(const Link &other) const { return id == other.id && pending == other.pending; }
    };

    StoreRecord(std::shared_ptr<const StoreSchema> schema, int entity, std::weak_ptr<ObjectStorePrivate> store,
                State state);
    qint64 linkTarget(const Link &link) const;  // the target's key now (0 for none or unsaved)
    void markChanged();
    void forget();  // becomes Gone

    std::shared_ptr<const StoreSchema> m_schema;
    int m_entity = -1;
    std::weak_ptr<ObjectStorePrivate> m_store;
    State m_state = State::Transient;
    qint64 m_id = 0;
    bool m_deleted = false;
    bool m_changed = false;
    QList<QVariant> m_values;       // one per attribute
    QList<Link> m_links;            // one per to-one relationship
    QList<QVariant> m_savedValues;  // as in the file; kept only while there are changes
    QList<Link> m_savedLinks;
    qint64 m_replayId = 0;          // the row's key while pending work is replayed
};
