/*
 * Holds a record's attribute values and to-one links in two lists that run parallel to the
 * entity's attributes and relationships, so a name is first turned into an index through the
 * schema. Setters check the key, the record's state and the store before they touch anything, and
 * the first change to a saved record copies both lists aside and reports the record to its store.
 * Inverse relationships are not held here: they are fetched from the store at each call. The store
 * is referenced weakly, so a record can outlive it.
 */
#include "StoreRecord.h"

#include "ObjectStorePrivate.h"
#include "StoreSchema.h"
#include "StringForms.h"

StoreRecord::StoreRecord(std::shared_ptr<const StoreSchema> schema, int entity, std::weak_ptr<ObjectStorePrivate> store,
                         State state)
    : m_schema(std::move(schema)), m_entity(entity), m_store(std::move(store)), m_state(state)
{
    // Both lists get their full size here, so an index found through the entity is valid in them
    // without a further check. The entity index must be valid in the schema.
    const StoreEntity &e = m_schema->entities()[m_entity];
    m_values.resize(e.attributes().size());
    m_links.resize(e.relationships().size());
}

StoreRecord::~StoreRecord() = default;

const StoreEntity &StoreRecord::entity() const
{
    return m_schema->entities()[m_entity];
}

const QString &StoreRecord::entityName() const
{
    return entity().name();
}

QVariant StoreRecord::value(const QString &key) const
{
    if (m_state == State::Gone)
        return QVariant();
    // An unknown key and a missing value both read as an invalid QVariant; a caller that must tell
    // them apart has to ask the entity.
    const int index = entity().attributeIndex(key);
    return index < 0 ? QVariant() : m_values[index];
}

QString StoreRecord::text(const QString &key) const
{
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : QString();
}

qint64 StoreRecord::integer(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return 0;
    // A value held as text is parsed by longLongValue instead of QVariant's own conversion, which
    // answers 0 for a text that is not wholly a number.
    return v.metaType().id() == QMetaType::QString ? longLongValue(v.toString()) : v.toLongLong();
}

double StoreRecord::real(const QString &key) const
{
    const QVariant v = value(key);
    if (!v.isValid())
        return 0;
    return v.metaType().id() == QMetaType::QString ? doubleValue(v.toString()) : v.toDouble();
}

QByteArray StoreRecord::bytes(const QString &key) const
{
    const QVariant v = value(key);
    // A text value is not turned into bytes: anything but a QByteArray reads as empty.
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

namespace {
StoreError refusal(const QString &message)
{
    return StoreError::make(StoreError::Invalid, message);
}
}  // namespace

// Runs every check and the conversion before the first write, so a refused call leaves the record
// as it was. Setting the value already held succeeds without marking a change.
StoreError StoreRecord::setValue(const QString &key, const QVariant &value)
{
    const int index = entity().attributeIndex(key);
    if (index < 0)
        return refusal(QStringLiteral("%1 has no attribute %2").arg(entityName(), key));
    if (m_state == State::Gone)
        return refusal(QStringLiteral("the %1 record is gone").arg(entityName()));
    if (m_deleted)
        return refusal(QStringLiteral("the %1 record is deleted").arg(entityName()));
    std::shared_ptr<ObjectStorePrivate> store = m_store.lock();
    // A transient record needs no store. For the other states the locked pointer also keeps the
    // store alive until the method returns.
    if (m_state != State::Transient) {
        if (!store)
            return StoreError::make(StoreError::NotOpen, QStringLiteral("the record's store is closed"));
        if (StoreError e = store->writable(); !e.ok())
            return e;
    }
    QVariant converted;
    if (!ObjectStorePrivate::convertValue(value, entity().attributes()[index].type, &converted))
        return refusal(QStringLiteral("%1.%2 cannot hold a value of type %3")
                           .arg(entityName(), key, QString::fromLatin1(value.metaType().name())));
    // QVariant can call numbers of different types equal, such as the integer 1 and the double
    // 1.0, so the types are compared too.
    if (m_values[index] == converted && m_values[index].metaType() == converted.metaType())
        return {};
    // Must come before the assignment, because it copies the current values as the saved ones.
    markChanged();
    m_values[index] = converted;
    return {};
}

// Takes the snapshot once, at the first change of a saved record. A later call must not repeat it,
// or the copy would hold values already changed. Transient and inserted records have no saved
// values to keep, so they return at once.
void StoreRecord::markChanged()
{
    if (m_state != State::Saved || m_changed)
        return;
    m_savedValues = m_values;
    m_savedLinks = m_links;
    m_changed = true;
    if (std::shared_ptr<ObjectStorePrivate> store = m_store.lock())
        store->noteChanged(shared_from_this());
}

void StoreRecord::forget()
{
    m_state = State::Gone;
    m_deleted = false;
    m_changed = false;
    // fill() keeps the length of the lists, so indexes stay valid on a gone record. Emptying the
    // links also lets go of any pending target they kept alive.
    m_values.fill(QVariant());
    m_links.fill(Link());
    m_savedValues.clear();
    m_savedLinks.clear();
}

qint64 StoreRecord::linkTarget(const Link &link) const
{
    if (!link.pending)
        return link.id;
    if (link.pending->m_state == State::Gone)
        return 0;
    // The target's own key is preferred; while that is still 0 the replay key stands in. With m_id
    // 0 and m_replayId 7 the answer is 7, and with both 0 it is 0, the same as no target.
    return link.pending->m_id ? link.pending->m_id : link.pending->m_replayId;
}

// Looks for a to-one relationship of this entity first, and tries the name as an inverse when
// there is none.
RecordPtr StoreRecord::related(const QString &name) const
{
    if (m_state == State::Gone)
        return nullptr;
    std::shared_ptr<ObjectStorePrivate> store = m_store.lock();
    const int index = entity().relationshipIndex(name);
    if (index >= 0) {
        const Link &link = m_links[index];
        // A pending target is answered straight from the link, so this works even after the store
        // has closed. A saved one needs the store to load it by key.
        if (link.pending)
            return link.pending->m_state == State::Gone ? nullptr : link.pending;
        if (!link.id || !store)
            return nullptr;
        return store->loadRecord(m_schema->entityIndex(entity().relationships()[index].target), link.id);
    }
    const StoreSchema::Inverse inverse = m_schema->inverse(m_entity, name);
    if (!inverse.isValid() || inverse.kind != StoreEntity::InverseKind::ToOne || !store || m_state == State::Transient)
        return nullptr;
    const StoreEntity &child = m_schema->entities()[inverse.entity];
    // The inverse is found from the other side, by fetching the child records whose relationship
    // points here. The const cast is needed because this method is const while the predicate takes
    // a pointer to a non-const record.
    StoreFetchResult result = store->fetch(
        {child.name(), StorePredicate::isRecord(child.relationships()[inverse.relationship].name,
                                                std::const_pointer_cast<StoreRecord>(shared_from_this()))});
    return result.records.isEmpty() ? nullptr : result.records.first();
}

// Each call runs a new fetch, so a caller that needs the list more than once should keep it. A
// to-one inverse answers an empty list here; related() reads that kind.
QList<RecordPtr> StoreRecord::relatedRecords(const QString &name) const
{
    if (m_state == State::Gone || m_state == State::Transient)
        return {};
    std::shared_ptr<ObjectStorePrivate> store = m_store.lock();
    const StoreSchema::Inverse inverse = m_schema->inverse(m_entity, name);
    if (!store || !inverse.isValid() || inverse.kind != StoreEntity::InverseKind::ToMany)
        return {};
    const StoreEntity &child = m_schema->entities()[inverse.entity];
    return store
        ->fetch({child.name(), StorePredicate::isRecord(child.relationships()[inverse.relationship].name,
                                                        std::const_pointer_cast<StoreRecord>(shared_from_this()))})
        .records;
}

StoreError StoreRecord::setRelated(const QString &name, const RecordPtr &target)
{
    const int index = entity().relationshipIndex(name);
    if (index < 0)
        return refusal(QStringLiteral("%1 has no to-one relationship %2").arg(entityName(), name));
    if (m_state == State::Gone || m_deleted)
        return refusal(QStringLiteral("the %1 record is %2").arg(entityName(), m_deleted ? QStringLiteral("deleted")
                                                                                         : QStringLiteral("gone")));
    if (m_state == State::Transient)
        return refusal(QStringLiteral("a transient record has no relationships"));
    std::shared_ptr<ObjectStorePrivate> store = m_store.lock();
    if (!store)
        return StoreError::make(StoreError::NotOpen, QStringLiteral("the record's store is closed"));
    if (StoreError e = store->writable(); !e.ok())
        return e;
    Link link;
    if (target) {
        // The store is known to be open at this point, so a target whose own store pointer is
        // empty or expired fails this comparison too.
        if (target->m_store.lock() != store)
            return refusal(QStringLiteral("%1.%2 cannot point at a record of another store or a transient one")
                               .arg(entityName(), name));
        if (target->entityName() != entity().relationships()[index].target)
            return refusal(QStringLiteral("%1.%2 cannot point at a %3 record")
                               .arg(entityName(), name, target->entityName()));
        if (target->m_state == State::Gone || target->m_deleted)
            return refusal(QStringLiteral("%1.%2 cannot point at a deleted record").arg(entityName(), name));
        // An inserted target has no key yet, so the link holds the record itself, which also keeps
        // it alive. A saved target is held by key alone.
        if (target->m_state == State::Inserted)
            link.pending = target;
        else
            link.id = target->m_id;
    }
    if (m_links[index] == link)
        return {};
    markChanged();
    m_links[index] = link;
    return {};
}
