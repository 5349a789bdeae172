// Fetching: a predicate tree compiled to a WHERE clause with bound values, the rows turned into the
// records in memory, and the order made by the sort keys.
#include "ObjectStore.h"

#include "ObjectStorePrivate.h"
#include "SearchFolding.h"
#include "StringForms.h"

#include <QMap>

#include <algorithm>

namespace {

// Compiles one fetch's predicate against its entity: key paths become aliased columns, joined through
// their to-one relationships; values become bound parameters.
class PredicateCompiler
{
public:
    // The schema and the store are kept by reference, so a compiler must not outlive them. The
    // callers here make one as a local for a single statement, since joins and values pile up in
    // it.
    PredicateCompiler(const StoreSchema &schema, int entity, const ObjectStorePrivate &store)
        : m_schema(schema), m_entity(entity), m_store(store)
    {
    }

    // Writes one predicate node as SQL, calling itself for the terms of And and Or. Values are
    // appended in the order their ? marks stand in the text, so the caller binds them by position.
    // After an error the joins and values may hold parts of the failed predicate.
    StoreError compile(const StorePredicate &predicate, QString *sql);
    // The column a sort key's path ends at (joined through its to-one relationships), as SQL text.
    StoreError sortColumn(const QString &keyPath, QString *sql);
    // Read this only after the last compile() or sortColumn() call for the statement: either may
    // add a join, and SQL built too early would name an alias that no join defines.
    QString joins() const { return m_joins.join(QLatin1Char(' ')); }
    const QVariantList &values() const { return m_values; }

private:
    // Where a key path ends: the alias of the table and the entity that hold its last step.
    struct Column {
        QString alias;
        int entity = -1;
        int attribute = -1;     // an attribute at the end, or
        int relationship = -1;  // a to-one relationship at the end
    };
    StoreError resolve(const QString &keyPath, Column *column);

    const StoreSchema &m_schema;
    int m_entity;
    const ObjectStorePrivate &m_store;
    // Kept in the order made: the join for "kit.owner" refers to the alias of "kit", which must
    // come before it in the statement.
    QStringList m_joins;
    QMap<QString, QString> m_aliases;  // relationship path ("kit", "kit.owner") → alias
    QVariantList m_values;
};

// Follows a path from the fetched entity, whose table the statement must call t0. For
// "kit.owner.name", "kit" joins j1 on t0's column, "owner" joins j2 on j1's, and the result is
// alias j2 with the index of "name".
StoreError PredicateCompiler::resolve(const QString &keyPath, Column *column)
{
    const QStringList steps = keyPath.split(QLatin1Char('.'));
    QString alias = QStringLiteral("t0");
    int entity = m_entity;
    QString path;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const StoreEntity &e = m_schema.entities()[entity];
        const bool last = i + 1 == steps.size();
        const int attribute = e.attributeIndex(steps[i]);
        const int relationship = e.relationshipIndex(steps[i]);
        // The last step is not joined. A relationship at the end is answered by its own column in
        // the current table, which holds the target's id, so comparing it needs no further table.
        if (last && (attribute >= 0 || relationship >= 0)) {
            *column = Column{alias, entity, attribute, relationship};
            return {};
        }
        // Reached when the step is unknown, or when an attribute stands before the end of the
        // path: only a relationship leads on to another table.
        if (relationship < 0)
            return StoreError::make(StoreError::Invalid,
                                    QStringLiteral("%1 has no %2 %3").arg(e.name(), last ? QStringLiteral("key") : QStringLiteral("to-one relationship"), steps[i]));
        // The path so far, this step included, is the key for the alias. The step's name alone
        // would not do, as two entities may each have a relationship of that name.
        path += (path.isEmpty() ? QString() : QStringLiteral(".")) + steps[i];
        const int target = m_schema.entityIndex(e.relationships()[relationship].target);
        // A path met before, in another term or in a sort key, gives its alias back, so the same
        // table is not joined twice for it.
        QString next = m_aliases.value(path);
        if (next.isEmpty()) {
            // Aliases are not removed from the map, so its size plus one is a number not yet used:
            // j1, j2 and so on.
            next = QStringLiteral("j%1").arg(m_aliases.size() + 1);
            m_aliases.insert(path, next);
            // LEFT JOIN keeps a row whose relationship is empty and reads the target's columns as
            // NULL. An inner join would drop that row, even where another term of an Or accepts it
            // or the path only serves to sort.
            m_joins.append(QStringLiteral("LEFT JOIN %1 %2 ON %2.id = %3.%4")
                               .arg(ObjectStorePrivate::quoted(m_schema.entities()[target].name()), next, alias,
                                    ObjectStorePrivate::quoted(e.relationships()[relationship].name)));
        }
        alias = next;
        entity = target;
    }
    return StoreError::make(StoreError::Invalid, QStringLiteral("an empty key path"));
}

// Uses the same aliases as compile(), so a path named in both the predicate and a sort key shares
// its joins. It binds no values.
StoreError PredicateCompiler::sortColumn(const QString &keyPath, QString *sql)
{
    Column column;
    if (StoreError e = resolve(keyPath, &column); !e.ok())
        return e;
    // The path may end at a relationship as far as resolve() is concerned, but an id is no value
    // to order or group by.
    if (column.attribute < 0)
        return StoreError::make(StoreError::Invalid, QStringLiteral("%1 is not an attribute to sort by").arg(keyPath));
    *sql = column.alias + QLatin1Char('.') + ObjectStorePrivate::quoted(m_schema.entities()[column.entity].attributes()[column.attribute].name);
    return {};
}

StoreError PredicateCompiler::compile(const StorePredicate &predicate, QString *sql)
{
    using Kind = StorePredicate::Kind;
    // Two switches share the kinds. This one takes those without a key path; the rest fall
    // through, have their path resolved and are told apart below.
    switch (predicate.kind()) {
    // True for each row, so that callers can write "WHERE" without asking whether there is a
    // condition.
    case Kind::All:
        *sql = QStringLiteral("1");
        return {};
    case Kind::And:
    case Kind::Or: {
        const bool conjunction = predicate.kind() == Kind::And;
        // With no terms And is true and Or is false, the values that leave a surrounding
        // combination unchanged. Joining nothing would give "()", which is not valid SQL here.
        if (predicate.terms().isEmpty()) {
            *sql = conjunction ? QStringLiteral("1") : QStringLiteral("0");
            return {};
        }
        // The brackets around the joined parts keep nested groups together: And(a, Or(b, c))
        // becomes (a AND (b OR c)). Without them AND would bind tighter than OR and change the
        // meaning.
        QStringList parts;
        for (const StorePredicate &term : predicate.terms()) {
            QString part;
            if (StoreError e = compile(term, &part); !e.ok())
                return e;
            parts.append(part);
        }
        *sql = QLatin1Char('(') + parts.join(conjunction ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + QLatin1Char(')');
        return {};
    }
    default:
        break;
    }

    Column column;
    if (StoreError e = resolve(predicate.keyPath(), &column); !e.ok())
        return e;
    const StoreEntity &e = m_schema.entities()[column.entity];
    if (predicate.kind() == Kind::IsRecord) {
        if (column.relationship < 0)
            return StoreError::make(StoreError::Invalid, QStringLiteral("%1 is not a to-one relationship").arg(predicate.keyPath()));
        const QString target = column.alias + QLatin1Char('.') + ObjectStorePrivate::quoted(e.relationships()[column.relationship].name);
        const RecordPtr &record = predicate.record();
        // No record asks for rows that point at nothing. On a longer path such as "kit.owner" this
        // also matches rows without a kit, as the LEFT JOIN then reads owner as NULL.
        if (!record) {
            *sql = target + QStringLiteral(" IS NULL");
            return {};
        }
        // Each entity has its own table, so an id means nothing without its entity: a record of
        // another one could share its number with a valid target and match by accident.
        if (record->entityName() != e.relationships()[column.relationship].target)
            return StoreError::make(StoreError::Invalid, QStringLiteral("%1 cannot point at a %2 record").arg(predicate.keyPath(), record->entityName()));
        if (record->state() == StoreRecord::State::Transient)
            return StoreError::make(StoreError::Invalid, QStringLiteral("a transient record is in no store"));
        // A record without a row can be no row's target, so the term becomes false rather than an
        // error, and an Or around it can still match. Otherwise IS compares the ids; unlike =, it
        // gives false and not NULL for an empty relationship.
        const qint64 id = m_store.currentKey(*record);
        if (record->state() == StoreRecord::State::Gone || id == 0) {
            *sql = QStringLiteral("0");
            return {};
        }
        *sql = target + QStringLiteral(" IS ?");
        m_values.append(qlonglong(id));
        return {};
    }
    if (column.attribute < 0)
        return StoreError::make(StoreError::Invalid, QStringLiteral("%1 is a relationship: compare it with isRecord").arg(predicate.keyPath()));
    const StoreEntity::Attribute &attribute = e.attributes()[column.attribute];
    const QString name = column.alias + QLatin1Char('.') + ObjectStorePrivate::quoted(attribute.name);
    // From here the path is known to end at an attribute.
    switch (predicate.kind()) {
    case Kind::Equals: {
        QVariant value;
        // The value is brought to the attribute's type before it is bound, so that the database
        // compares like with like. A value that cannot be converted is an error and not an empty
        // result.
        if (!ObjectStorePrivate::convertValue(predicate.value(), attribute.type, &value))
            return StoreError::make(StoreError::Invalid, QStringLiteral("%1 cannot be compared with a value of type %2")
                                                             .arg(predicate.keyPath(), QString::fromLatin1(predicate.value().metaType().name())));
        // The conversion succeeded but left no value, which asks for the rows without one. In SQL
        // "= NULL" is true for no row, hence IS NULL and no bound value.
        if (!value.isValid()) {
            *sql = name + QStringLiteral(" IS NULL");
            return {};
        }
        *sql = name + QStringLiteral(" = ?");
        m_values.append(value);
        return {};
    }
    // instr() minds case and has no wildcards, so % and _ in the search text stand for themselves,
    // unlike with LIKE. A NULL column gives NULL, and the row does not match.
    case Kind::Contains:
        if (attribute.type != StoreEntity::Type::Text)
            return StoreError::make(StoreError::Invalid, QStringLiteral("%1 holds no text").arg(predicate.keyPath()));
        *sql = QStringLiteral("instr(%1, ?) > 0").arg(name);
        m_values.append(predicate.value());
        return {};
    // The search runs on the attribute's second, folded column. The text looked for is folded as
    // well, since instr() would otherwise miss it for a difference in case.
    case Kind::ContainsIgnoringCase:
        if (!attribute.folded())
            return StoreError::make(StoreError::Invalid,
                                    QStringLiteral("%1 is not kept folded, so it cannot be searched ignoring case").arg(predicate.keyPath()));
        *sql = QStringLiteral("instr(%1.%2, ?) > 0").arg(column.alias, ObjectStorePrivate::quoted(attribute.foldedColumn()));
        m_values.append(foldedForSearch(predicate.value().toString()));
        return {};
    default:
        break;
    }
    return StoreError::make(StoreError::Invalid, QStringLiteral("an unknown predicate"));
}

// The value a sort key reads from a record: its key path followed through to-one relationships to
// the attribute at index `attribute` of the last entity.
QVariant sortValue(const RecordPtr &record, const QStringList &steps, int attribute)
{
    // Takes the value from memory, so unsaved changes count. A missing or gone record on the way
    // gives an invalid value, which setSortKey() treats as missing.
    RecordPtr at = record;
    // The last step names the attribute and is left out of the walk: "kit.owner.name" calls
    // related() twice, and a path of one step not at all.
    for (qsizetype i = 0; i + 1 < steps.size() && at; ++i)
        at = at->related(steps[i]);
    if (!at || at->state() == StoreRecord::State::Gone)
        return QVariant();
    return ObjectStorePrivate::attributeValue(*at, attribute);
}

// The attribute index a valid sort key path ends at.
int sortAttribute(const StoreSchema &schema, int entity, const QStringList &steps)
{
    // The path must have passed sortKeyProblem() first. The index of an unknown relationship would
    // be negative and is used here without a test.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        const StoreEntity &e = schema.entities()[entity];
        entity = schema.entityIndex(e.relationships()[e.relationshipIndex(steps[i])].target);
    }
    return schema.entities()[entity].attributeIndex(steps.last());
}

// Why a sort key's path does not lead through to-one relationships to an attribute, or empty.
QString sortKeyProblem(const StoreSchema &schema, int entity, const QString &keyPath)
{
    // Returns an empty string for a good path. The public entry points run this before they open a
    // transaction or a query, so a bad path needs no clean-up.
    const QStringList steps = keyPath.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const StoreEntity &e = schema.entities()[entity];
        // Only an attribute will do at the end, even if the entity has a relationship of that
        // name.
        if (i + 1 == steps.size())
            return e.attributeIndex(steps[i]) >= 0 ? QString() : QStringLiteral("%1 has no attribute %2 to sort by").arg(e.name(), steps[i]);
        const int relationship = e.relationshipIndex(steps[i]);
        if (relationship < 0)
            return QStringLiteral("%1 has no to-one relationship %2").arg(e.name(), steps[i]);
        entity = schema.entityIndex(e.relationships()[relationship].target);
    }
    return QStringLiteral("an empty sort key");
}

// One value prepared for comparing. The comparison of its sort key decides whether text or number
// is filled; the other keeps its default, and both do when the value is missing.
struct SortKey {
    bool missing = true;
    QString text;     // case-folded
    qint64 number = 0;
};

// Does the costly conversion and case folding once per value, so that the many comparisons of a
// sort need not repeat them.
void setSortKey(SortKey &key, const QVariant &value, StoreSortDescriptor::Comparison comparison)
{
    key.missing = !value.isValid() || value.isNull();
    if (key.missing)
        return;
    // Integer also works on attributes kept as text: 9 then comes before 10, while as texts "10"
    // comes before "9".
    if (comparison == StoreSortDescriptor::Comparison::Integer)
        key.number = value.metaType().id() == QMetaType::QString ? longLongValue(value.toString()) : value.toLongLong();
    else
        key.text = value.toString().toCaseFolded();
}

// The order of count rows by their keys (keys per row, row-major), stable: ties keep the rows' order.
std::vector<qsizetype> sortedOrder(const std::vector<SortKey> &table, qsizetype count, const QList<StoreSortDescriptor> &sorts)
{
    // Key k of row i stands at i * keys + k. The result lists row indices by place: order[0] is
    // the row that comes first.
    const qsizetype keys = sorts.size();
    std::vector<qsizetype> order(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (qsizetype k = 0; k < keys; ++k) {
            const SortKey &x = table[size_t(a * keys + k)];
            const SortKey &y = table[size_t(b * keys + k)];
            int c = 0;
            // A missing value counts as less than a present one: missing against present gives 0 -
            // 1 = -1. So missing values come first in ascending order and last in descending
            // order; two of them tie and the next key decides.
            if (x.missing || y.missing)
                c = int(!x.missing) - int(!y.missing);
            else if (sorts[k].comparison == StoreSortDescriptor::Comparison::Integer)
                c = x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
            else
                c = x.text.compare(y.text);
            // Descending turns the test over instead of negating the result. Equal rows must
            // compare false both ways, or std::stable_sort would have no valid ordering.
            if (c != 0)
                return sorts[k].ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return order;
}

// The order of found rows by their prepared ranks (row-major, keys per row; rows[i] is the ranked
// row of found row i), stable. When every rank and the found row's index fit in 64 bits together,
// each found row becomes one number (its ranks, a descending key's turned over, then its index) and
// those are sorted as they are: no comparison reads the ranks table again.
std::vector<qsizetype> rankedOrder(const std::vector<int> &rank, const std::vector<qsizetype> &rows, int maxRank,
                                   const QList<StoreSortDescriptor> &sorts)
{
    // Example with maxRank 5, two keys and ten rows: ranks take 3 bits, indices 4, together 10.
    // Row 7 with rank 2 ascending and rank 1 descending gives (2 << 3) | (5 - 1) = 20, then (20 <<
    // 4) | 7 = 327. The mask 15 gives 7 back.
    const qsizetype keys = sorts.size();
    const qsizetype count = qsizetype(rows.size());
    // The number of bits a value needs, at least one: 0 gives 1 and 4 gives 3. The limit comes
    // first in the test because shifting a 64-bit number by 64 is undefined.
    auto bitsFor = [](quint64 value) {
        int bits = 1;
        while (bits < 64 && (value >> bits) != 0)
            ++bits;
        return bits;
    };
    // One width serves all the keys, taken from the highest rank of any of them, so each rank fits
    // its place and cannot spill into the key before it.
    const int rankBits = bitsFor(quint64(std::max(maxRank, 0)));
    const int indexBits = bitsFor(quint64(std::max<qsizetype>(count - 1, 0)));
    std::vector<qsizetype> order(static_cast<size_t>(count));
    if (rankBits * keys + indexBits <= 64) {
        std::vector<quint64> packed(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i) {
            quint64 value = 0;
            // The ranks cover the whole entity while only some rows were found, so the place in
            // the table comes from rows[i] and not from i.
            const size_t at = size_t(rows[size_t(i)] * keys);
            for (qsizetype k = 0; k < keys; ++k) {
                const int r = rank[at + size_t(k)];
                // The first key ends up in the highest bits and so weighs most. A descending rank
                // becomes maxRank - r, which reverses the order and stays within 0 to maxRank,
                // hence within the same bits.
                value = (value << rankBits) | quint64(sorts[k].ascending ? r : maxRank - r);
            }
            // The index in the low bits makes each number unique and settles ties in favour of the
            // earlier row. That is why plain std::sort is enough to keep the order stable.
            packed[size_t(i)] = (indexBits == 64 ? 0 : value << indexBits) | quint64(i);
        }
        std::sort(packed.begin(), packed.end());
        const quint64 indexMask = indexBits >= 64 ? ~quint64(0) : (quint64(1) << indexBits) - 1;
        for (qsizetype i = 0; i < count; ++i)
            order[size_t(i)] = qsizetype(packed[size_t(i)] & indexMask);
        return order;
    }
    // Too wide for one number. With 100,000 different values and as many rows, ranks and indices
    // take 17 bits each: two keys need 51 bits and are packed, three need 68 and come here.
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const size_t ra = size_t(rows[size_t(a)] * keys), rb = size_t(rows[size_t(b)] * keys);
        for (qsizetype k = 0; k < keys; ++k) {
            const int x = rank[ra + size_t(k)], y = rank[rb + size_t(k)];
            if (x != y)
                return sorts[k].ascending ? x < y : x > y;
        }
        return false;
    });
    return order;
}

}  // namespace

// The map holds weak pointers, so an entry may outlast its record. An expired entry and a record
// marked Gone both count as not there. The entity must be a valid index.
RecordPtr ObjectStorePrivate::liveRecord(int entity, qint64 id) const
{
    const auto found = live[entity].constFind(id);
    if (found == live[entity].constEnd())
        return nullptr;
    RecordPtr record = found->lock();
    return record && record->m_state != StoreRecord::State::Gone ? record : nullptr;
}

// The query must stand on a row and have the columns of selectList(): the id, the attributes, then
// the relationships. A record still in memory is reused, so that one row has one object and its
// holders see the same values.
RecordPtr ObjectStorePrivate::recordFromRow(int entity, const QSqlQuery &query)
{
    const StoreEntity &e = schema->entities()[entity];
    const qint64 id = query.value(0).toLongLong();
    RecordPtr record = liveRecord(entity, id);
    if (record && (record->m_changed || record->m_deleted))
        return record;  // its pending state is what the replay wrote
    // The new record is entered by its id at once, so a later read of the same row finds it.
    // insert() also replaces an expired entry left under that id.
    if (!record) {
        record.reset(new StoreRecord(schema, entity, weak_from_this(), StoreRecord::State::Saved));
        record->m_id = id;
        live[entity].insert(id, record);
    }
    // A clean record takes the row as it is now, in case another connection changed it.
    int column = 1;
    // The running column number continues from the attributes into the relationships. Changing the
    // order of either loop without the select list would put values in the wrong places.
    for (qsizetype i = 0; i < e.attributes().size(); ++i)
        record->m_values[i] = valueFromColumn(query.value(column++), e.attributes()[i].type);
    // Only the target's id is taken, with 0 for none. The null pointer drops a target remembered
    // from before, which may no longer be the right one.
    for (qsizetype i = 0; i < e.relationships().size(); ++i) {
        const QVariant target = query.value(column++);
        record->m_links[i] = StoreRecord::Link{target.isNull() ? 0 : target.toLongLong(), nullptr};
    }
    return record;
}

// Gives the record of one id, or null if the store is closed, the entity unknown, the row gone or
// the query failed. With refresh a clean record is read again; one with pending work is returned
// as it stands, so its changes are not lost.
RecordPtr ObjectStorePrivate::loadRecord(int entity, qint64 id, bool refresh)
{
    if (entity < 0 || !open)
        return nullptr;
    if (RecordPtr record = liveRecord(entity, id); record && (!refresh || record->m_changed || record->m_deleted))
        return record;
    StoreError error;
    // The statement belongs to the store and is not deleted here. Each way out after exec() calls
    // finish(), as an unfinished read would stay open in the database.
    QSqlQuery *query = statement(QStringLiteral("SELECT %1 FROM %2 t0 WHERE t0.id = ?")
                                     .arg(selectList(entity, QStringLiteral("t0")), quoted(schema->entities()[entity].name())),
                                 &error);
    if (!query)
        return nullptr;
    query->bindValue(0, qlonglong(id));
    if (!query->exec() || !query->next()) {
        query->finish();
        return nullptr;  // deleted meanwhile: the relationship answers nothing
    }
    // The row has to be read before finish(), which discards it.
    RecordPtr record = recordFromRow(entity, *query);
    query->finish();
    return record;
}

// Removes the entries of records nobody holds any more. The full sweep runs only when the count
// reaches a limit, so most calls just add up the table sizes.
void ObjectStorePrivate::purgeLive()
{
    qsizetype total = 0;
    for (const auto &table : live)
        total += table.size();
    if (total < livePurgeAt)
        return;
    total = 0;
    for (auto &table : live) {
        table.removeIf([](const auto &entry) { return entry.value().expired(); });
        total += table.size();
    }
    // The next sweep waits until the maps have doubled, and for 4096 entries at least: with 3000
    // left the limit is 6000, with 1000 left it is 4096. This keeps the cost per added record
    // small.
    livePurgeAt = qMax<qsizetype>(4096, total * 2);
}

StoreFetchResult ObjectStore::fetch(const StoreFetchRequest &request)
{
    return d->fetch(request);
}

// Finds the rows with SQL but orders them in memory, as the folded and integer comparisons are
// made by setSortKey() and not by the database. Without sort keys the records stand in the order
// of their ids.
StoreFetchResult ObjectStorePrivate::fetch(const StoreFetchRequest &request)
{
    StoreFetchResult result;
    if (!open) {
        result.error = StoreError::make(StoreError::NotOpen, QStringLiteral("the store is not open"));
        return result;
    }
    const int entity = schema->entityIndex(request.entity);
    if (entity < 0) {
        result.error = StoreError::make(StoreError::Invalid, QStringLiteral("the store has no entity %1").arg(request.entity));
        return result;
    }
    const QString context = QStringLiteral("fetching %1 records").arg(request.entity);
    for (const StoreSortDescriptor &sort : request.sorts)
        if (const QString problem = sortKeyProblem(*schema, entity, sort.keyPath); !problem.isEmpty()) {
            result.error = StoreError::make(StoreError::Invalid, problem).within(context);
            return result;
        }
    // Done before the query, which may add many entries to the maps.
    purgeLive();

    // Pending work is written into a transaction that is rolled back after the query, so the query
    // sees what a save would leave.
    const bool replaying = hasChanges();
    // If begin() fails there is nothing to undo. If replay() fails part of the work may be
    // written, so the rollback and endReplay() follow at once.
    if (replaying) {
        if (StoreError e = begin(); !e.ok()) {
            result.error = e.within(context);
            return result;
        }
        if (StoreError e = replay(nullptr); !e.ok()) {
            rollbackTransaction();
            endReplay();
            result.error = e.within(context);
            return result;
        }
    }
    // Each way out below must call this, or the transaction would stay open with the replayed work
    // in it. Without pending work it does nothing.
    auto finish = [&]() {
        if (replaying) {
            rollbackTransaction();
            endReplay();
        }
    };

    // Compiled after the replay and before finish(), because a term on a record asks for its key
    // as it is at this moment.
    PredicateCompiler compiler(*schema, entity, *this);
    QString where;
    if (StoreError e = compiler.compile(request.predicate, &where); !e.ok()) {
        finish();
        result.error = e.within(context);
        return result;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The alias t0 is the one the compiler starts from. Ordering by id gives the later stable sort
    // a fixed order for ties.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 WHERE %4 ORDER BY t0.id")
                            .arg(selectList(entity, QStringLiteral("t0")), quoted(schema->entities()[entity].name()),
                                 compiler.joins(), where);
    if (!query.prepare(sql)) {
        result.error = sqlError(query.lastError(), context);
        finish();
        return result;
    }
    // The ? marks stand only in the WHERE part, so the compiler's values fill them in order.
    for (const QVariant &value : compiler.values())
        query.addBindValue(value);
    if (!query.exec()) {
        result.error = sqlError(query.lastError(), context);
        finish();
        return result;
    }
    // Inserted records have a row only inside the replay. Their replay ids lead back to the
    // objects in memory; recordFromRow() would make a second object under an id that the rollback
    // takes away.
    QHash<qint64, RecordPtr> replayed;
    if (replaying)
        for (const RecordPtr &record : std::as_const(inserted))
            if (record->m_entity == entity)
                replayed.insert(record->m_replayId, record);
    while (query.next()) {
        if (!replayed.isEmpty()) {
            const qint64 id = query.value(0).toLongLong();
            if (const RecordPtr record = replayed.value(id)) {
                result.records.append(record);
                continue;
            }
        }
        result.records.append(recordFromRow(entity, query));
    }
    // next() also returns false on an error, so the end of the loop does not prove that all rows
    // were read. A partial result is dropped.
    if (query.lastError().isValid()) {
        result.error = sqlError(query.lastError(), context);
        result.records.clear();
    }
    // The read is closed before the transaction under it is rolled back. The records have copied
    // what they need by now.
    query.finish();
    finish();
    if (!result.error.ok() || request.sorts.isEmpty() || result.records.size() < 2)
        return result;

    // Sort keys are read once per record: folded texts compare by code unit.
    const qsizetype count = result.records.size();
    const qsizetype keys = request.sorts.size();
    std::vector<SortKey> table(size_t(count * keys));
    // The keys form the outer loop so that each path is split and looked up once and not for each
    // record. The values still land row by row, as sortedOrder() expects.
    for (qsizetype k = 0; k < keys; ++k) {
        const StoreSortDescriptor &sort = request.sorts[k];
        const QStringList steps = sort.keyPath.split(QLatin1Char('.'));
        const int attribute = sortAttribute(*schema, entity, steps);
        for (qsizetype i = 0; i < count; ++i)
            setSortKey(table[size_t(i * keys + k)], sortValue(result.records[i], steps, attribute), sort.comparison);
    }
    const std::vector<qsizetype> order = sortedOrder(table, count, request.sorts);
    QList<RecordPtr> sorted;
    sorted.reserve(count);
    for (qsizetype i : order)
        sorted.append(result.records[i]);
    result.records = std::move(sorted);
    return result;
}

StoreRecordList ObjectStore::fetchList(const StoreFetchRequest &request)
{
    return d->fetchList(request);
}

// Builds the ranks that fetchList() uses when it finds them but does not make itself. An ok answer
// does not promise that they exist: with unsaved changes nothing is built and no error is set.
// hasSortOrder() tells.
StoreError ObjectStore::prepareSortOrder(const QString &entity, const QList<StoreSortDescriptor> &sorts)
{
    if (!d->open)
        return StoreError::make(StoreError::NotOpen, QStringLiteral("the store is not open"));
    const int index = d->schema->entityIndex(entity);
    if (index < 0)
        return StoreError::make(StoreError::Invalid, QStringLiteral("the store has no entity %1").arg(entity));
    for (const StoreSortDescriptor &sort : sorts)
        if (const QString problem = sortKeyProblem(*d->schema, index, sort.keyPath); !problem.isEmpty())
            return StoreError::make(StoreError::Invalid, problem);
    StoreError error;
    d->sortRanksFor(index, sorts, &error, true);
    return error;
}

// Only looks and builds nothing, though a stale order found on the way is dropped. A closed store
// or an unknown entity answers false.
bool ObjectStore::hasSortOrder(const QString &entity, const QList<StoreSortDescriptor> &sorts)
{
    const int index = d->open ? d->schema->entityIndex(entity) : -1;
    StoreError error;
    return index >= 0 && d->sortRanksFor(index, sorts, &error, false);
}

// SQLite changes this number when another connection has committed. Commits of this connection
// leave it as it is, so an equal number rules out only changes from elsewhere. -1 means it could
// not be read.
qint64 ObjectStorePrivate::dataVersion()
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA data_version")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

namespace {
// The direction is left out on purpose: ranks are kept ascending and rankedOrder() turns a key
// over, so one prepared order serves both. The order of the keys does matter.
bool sameKeys(const QList<StoreSortDescriptor> &a, const QList<StoreSortDescriptor> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].keyPath != b[i].keyPath || a[i].comparison != b[i].comparison)
            return false;
    return true;
}
}  // namespace

// Returns the kept ranks for these keys, or makes them if asked. The pointer leads into sortRanks
// and holds only until that list changes. Null without an error means that there are none and none
// were made.
const ObjectStorePrivate::SortRanks *ObjectStorePrivate::sortRanksFor(int entity, const QList<StoreSortDescriptor> &sorts,
                                                                     StoreError *error, bool make)
{
    const qint64 version = dataVersion();
    for (auto it = sortRanks.begin(); it != sortRanks.end(); ++it) {
        if (it->entity != entity || !sameKeys(it->sorts, sorts))
            continue;
        // An unreadable version matches nothing: without it there is no telling whether the rows
        // are still the same.
        if (version >= 0 && it->dataVersion == version)
            return &*it;
        sortRanks.erase(it);  // another connection committed: the rows may have changed
        break;
    }
    // Ranks are made from the saved rows. While changes are pending those differ from the records
    // in memory, and ranks built now would describe the wrong state.
    if (!make || version < 0 || hasChanges())
        return nullptr;

    // No predicate is compiled: the ranks cover each row of the entity, so that one order serves
    // any condition. There are therefore no values to bind.
    PredicateCompiler compiler(*schema, entity, *this);
    // The id comes first, so sort key k is read from column k + 1.
    QStringList columns{QStringLiteral("t0.id")};
    for (const StoreSortDescriptor &sort : sorts) {
        QString column;
        if (StoreError e = compiler.sortColumn(sort.keyPath, &column); !e.ok()) {
            *error = e;
            return nullptr;
        }
        columns.append(column);
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 ORDER BY t0.id")
                            .arg(columns.join(QStringLiteral(", ")), quoted(schema->entities()[entity].name()), compiler.joins());
    if (!query.prepare(sql) || !query.exec()) {
        *error = sqlError(query.lastError(), QStringLiteral("ordering %1 records").arg(schema->entities()[entity].name()));
        return nullptr;
    }
    SortRanks ranks;
    ranks.entity = entity;
    ranks.sorts = sorts;
    ranks.dataVersion = version;
    const qsizetype keys = sorts.size();
    std::vector<SortKey> table;
    QList<qint64> ids;
    while (query.next()) {
        ids.append(query.value(0).toLongLong());
        for (qsizetype k = 0; k < keys; ++k) {
            table.emplace_back();
            setSortKey(table.back(), query.value(int(k + 1)), sorts[k].comparison);
        }
    }
    query.finish();
    const qsizetype count = ids.size();
    ranks.ids.assign(ids.cbegin(), ids.cend());  // ascending: the query orders by key
    ranks.ranks.assign(size_t(count * keys), 0);
    for (qsizetype k = 0; k < keys; ++k) {
        // Each key alone, ascending; equal keys share a rank, so the ranks compare as the keys do.
        QList<StoreSortDescriptor> one{sorts[k]};
        // The direction is applied when a list is ordered, so the ranks must not contain it
        // already.
        one[0].ascending = true;
        std::vector<SortKey> column(static_cast<size_t>(count));
        for (qsizetype i = 0; i < count; ++i)
            column[size_t(i)] = table[size_t(i * keys + k)];
        const std::vector<qsizetype> order = sortedOrder(column, count, one);
        int rank = 0;
        // Walks the rows in sorted order and raises the rank where the value changes. For "b",
        // "a", "b" the order is 1, 0, 2 and the ranks by row are 1, 0, 1.
        for (qsizetype j = 0; j < count; ++j) {
            if (j > 0) {
                const SortKey &previous = column[size_t(order[size_t(j - 1)])];
                const SortKey &current = column[size_t(order[size_t(j)])];
                // Two missing values tie whatever else they hold. As they sort first they share
                // rank 0, and a present value next to them starts a new rank.
                const bool tie = previous.missing == current.missing
                                 && (previous.missing || (sorts[k].comparison == StoreSortDescriptor::Comparison::Integer
                                                              ? previous.number == current.number
                                                              : previous.text == current.text));
                if (!tie)
                    ++rank;
            }
            // order[j] turns the place back into the row, so the ranks lie in the same order as
            // ranks.ids, which fetchList() relies on to find them.
            ranks.ranks[size_t(order[size_t(j)] * keys + k)] = rank;
        }
        ranks.maxRank = std::max(ranks.maxRank, rank);
    }
    // Room is made before the new order is added, so it cannot be the one removed, and at most
    // four are held. A pointer got from an earlier call may end here.
    if (sortRanks.size() >= 4)
        sortRanks.erase(sortRanks.begin());  // the oldest order goes
    sortRanks.push_back(std::move(ranks));
    return &sortRanks.back();
}

// Reads ids and, where needed, sort values, but makes no records, so a long list costs little
// until it is looked at. The checks and the order of the result are those of fetch().
StoreRecordList ObjectStorePrivate::fetchList(const StoreFetchRequest &request)
{
    StoreRecordList list;
    // Pending inserts have no key yet: the records are made at once, as fetch() makes them.
    if (!open || hasChanges()) {
        StoreFetchResult result = fetch(request);
        list = StoreRecordList(result.records);
        list.m_error = result.error;
        return list;
    }
    // Failures come back as an empty list that carries the error.
    auto fail = [&](const StoreError &error) {
        StoreRecordList failed;
        failed.m_error = error;
        return failed;
    };
    const int entity = schema->entityIndex(request.entity);
    if (entity < 0)
        return fail(StoreError::make(StoreError::Invalid, QStringLiteral("the store has no entity %1").arg(request.entity)));
    const QString context = QStringLiteral("fetching %1 records").arg(request.entity);
    for (const StoreSortDescriptor &sort : request.sorts)
        if (const QString problem = sortKeyProblem(*schema, entity, sort.keyPath); !problem.isEmpty())
            return fail(StoreError::make(StoreError::Invalid, problem).within(context));

    // With the entity's ranks at hand only the keys of the rows are read; otherwise their sort values
    // too. Records are made when read (at()).
    const qsizetype keys = request.sorts.size();
    StoreError rankError;
    // Only looks for ranks: building them would read the whole entity, which a fetch of a few rows
    // should not pay for. Null just means the slower way.
    const SortRanks *ranks = keys > 0 ? sortRanksFor(entity, request.sorts, &rankError, false) : nullptr;
    PredicateCompiler compiler(*schema, entity, *this);
    QString where;
    if (StoreError e = compiler.compile(request.predicate, &where); !e.ok())
        return fail(e.within(context));
    QStringList columns{QStringLiteral("t0.id")};
    // The sort columns may need joins of their own, so they are asked for before joins() goes into
    // the statement.
    if (!ranks)
        for (const StoreSortDescriptor &sort : request.sorts) {
            QString column;
            if (StoreError e = compiler.sortColumn(sort.keyPath, &column); !e.ok())
                return fail(e.within(context));
            columns.append(column);
        }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 WHERE %4 ORDER BY t0.id")
                            .arg(columns.join(QStringLiteral(", ")), quoted(schema->entities()[entity].name()),
                                 compiler.joins(), where);
    if (!query.prepare(sql))
        return fail(sqlError(query.lastError(), context));
    for (const QVariant &value : compiler.values())
        query.addBindValue(value);
    if (!query.exec())
        return fail(sqlError(query.lastError(), context));
    QList<qint64> ids;
    std::vector<SortKey> table;
    while (query.next()) {
        ids.append(query.value(0).toLongLong());
        if (!ranks)
            for (qsizetype k = 0; k < keys; ++k) {
                table.emplace_back();
                setSortKey(table.back(), query.value(int(k + 1)), request.sorts[k].comparison);
            }
    }
    if (query.lastError().isValid())
        return fail(sqlError(query.lastError(), context));
    query.finish();

    // The list refers to the store weakly and does not keep it alive.
    auto shared = std::make_shared<StoreRecordList::Shared>();
    shared->store = weak_from_this();
    shared->entity = entity;
    shared->count = ids.size();
    // The ids already ascend, so without sort keys, or with fewer than two rows, nothing is left
    // to order.
    if (keys > 0 && ids.size() > 1) {
        std::vector<qsizetype> order;
        bool ranked = ranks != nullptr;
        std::vector<qsizetype> rows;
        if (ranked) {
            // Both key lists ascend: one walk finds every row (no hashing).
            rows.reserve(size_t(ids.size()));
            const std::vector<qint64> &all = ranks->ids;
            size_t at = 0;
            // For ranks of ids 2, 5, 9 and found ids 5, 9 the position moves to 1 and then to 2,
            // giving rows 1 and 2. It does not move back, so the walk is linear; it depends on
            // both queries ordering by id.
            for (qint64 id : std::as_const(ids)) {
                while (at < all.size() && all[at] < id)
                    ++at;
                if (at == all.size() || all[at] != id) {
                    ranked = false;  // a row the ranks do not know: they are stale after all
                    break;
                }
                rows.push_back(qsizetype(at));
            }
        }
        if (ranked) {
            const std::vector<int> &rank = ranks->ranks;
            order = rankedOrder(rank, rows, ranks->maxRank, request.sorts);
        } else {
            // The ranks failed and, because they were expected to do, no sort values were read.
            // With all ranks dropped the second call finds none and reads the values, so it does
            // not come here again.
            if (table.empty()) {
                sortRanks.clear();
                return fetchList(request);  // read the sort values after all
            }
            order = sortedOrder(table, ids.size(), request.sorts);
        }
        shared->ids.reserve(ids.size());
        for (qsizetype i : order)
            shared->ids.append(ids[i]);
    } else {
        shared->ids = std::move(ids);
    }
    // One empty slot per id, so that a record's place in the list matches its id's.
    shared->records.resize(shared->count);
    list.m_shared = std::move(shared);
    return list;
}

StoreValuesResult ObjectStore::fetchDistinctValues(const StoreFetchRequest &request, const QStringList &keyPaths)
{
    return d->fetchDistinctValues(request, keyPaths);
}

// Gives each different combination of values once, for the rows the predicate accepts. It works on
// columns and makes no records; the request's sort keys are not used.
StoreValuesResult ObjectStorePrivate::fetchDistinctValues(const StoreFetchRequest &request, const QStringList &keyPaths)
{
    StoreValuesResult result;
    if (!open) {
        result.error = StoreError::make(StoreError::NotOpen, QStringLiteral("the store is not open"));
        return result;
    }
    const int entity = schema->entityIndex(request.entity);
    if (entity < 0) {
        result.error = StoreError::make(StoreError::Invalid, QStringLiteral("the store has no entity %1").arg(request.entity));
        return result;
    }
    const QString context = QStringLiteral("fetching values of %1 records").arg(request.entity);
    if (keyPaths.isEmpty()) {
        result.error = StoreError::make(StoreError::Invalid, QStringLiteral("no values to fetch")).within(context);
        return result;
    }
    // The paths follow the same rule as sort keys: through to-one relationships to an attribute.
    // Having passed here they can be walked below without tests.
    for (const QString &keyPath : keyPaths)
        if (const QString problem = sortKeyProblem(*schema, entity, keyPath); !problem.isEmpty()) {
            result.error = StoreError::make(StoreError::Invalid, problem).within(context);
            return result;
        }

    // As fetch(): pending work is replayed into a transaction that is rolled back after the query.
    const bool replaying = hasChanges();
    if (replaying) {
        if (StoreError e = begin(); !e.ok()) {
            result.error = e.within(context);
            return result;
        }
        if (StoreError e = replay(nullptr); !e.ok()) {
            rollbackTransaction();
            endReplay();
            result.error = e.within(context);
            return result;
        }
    }
    auto finish = [&]() {
        if (replaying) {
            rollbackTransaction();
            endReplay();
        }
    };
    PredicateCompiler compiler(*schema, entity, *this);
    QString where;
    if (StoreError e = compiler.compile(request.predicate, &where); !e.ok()) {
        finish();
        result.error = e.within(context);
        return result;
    }
    QStringList columns;
    // These calls may add joins, so they come before the statement takes joins().
    for (const QString &keyPath : keyPaths) {
        QString column;
        if (StoreError e = compiler.sortColumn(keyPath, &column); !e.ok()) {
            finish();
            result.error = e.within(context);
            return result;
        }
        columns.append(column);
    }
    // Grouping compares the values exactly; each group stands where its first row stands.
    const QString list = columns.join(QStringLiteral(", "));
    // Rows 1, 2, 3 with "b", "a", "b" give "b" and then "a". Rows without a value form one group
    // of their own, as GROUP BY puts NULLs together.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 t0 %3 WHERE %4 GROUP BY %1 ORDER BY MIN(t0.id)")
                            .arg(list, quoted(schema->entities()[entity].name()), compiler.joins(), where);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        result.error = sqlError(query.lastError(), context);
        finish();
        return result;
    }
    for (const QVariant &value : compiler.values())
        query.addBindValue(value);
    if (!query.exec()) {
        result.error = sqlError(query.lastError(), context);
        finish();
        return result;
    }
    // A column arrives as the database stores it. The attribute's type, found once per path, lets
    // valueFromColumn() give the same kind of value a record would hold.
    QList<int> types;
    for (const QString &keyPath : keyPaths) {
        const QStringList steps = keyPath.split(QLatin1Char('.'));
        int at = entity;
        // Repeats the walk of sortAttribute() because that returns only the attribute's index, and
        // the entity it belongs to is needed as well.
        for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
            const StoreEntity &e = schema->entities()[at];
            at = schema->entityIndex(e.relationships()[e.relationshipIndex(steps[i])].target);
        }
        types.append(int(schema->entities()[at].attributes()[sortAttribute(*schema, entity, steps)].type));
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(keyPaths.size());
        for (qsizetype i = 0; i < keyPaths.size(); ++i)
            row.append(valueFromColumn(query.value(int(i)), StoreEntity::Type(types[i])));
        result.rows.append(row);
    }
    // As in fetch(), the loop may have ended on an error, and half a set of values must not pass
    // for the whole.
    if (query.lastError().isValid()) {
        result.error = sqlError(query.lastError(), context);
        result.rows.clear();
    }
    // The query is closed first and the replayed work rolled back after it; the values have been
    // copied into the result.
    query.finish();
    finish();
    return result;
}
