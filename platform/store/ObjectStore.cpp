// Opening and closing the store, its SQL helpers, migrations and the check of the file's tables.
#include "ObjectStore.h"

#include "ObjectStorePrivate.h"
#include "SearchFolding.h"
#include "StoreMigration.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlRecord>

#include <limits>

namespace {

// Opens, upgrades, checks and closes the SQLite file behind an object store, and supplies the SQL
// text and value conversions its rows need. ObjectStore::open() makes a connection under a name
// unique in the process, reads the file's version, runs the schema's migrations in one
// transaction, checks the tables and only then marks the store open. StoreMigration's steps work
// on that same connection, inside the transaction migrate() began. The INSERT and UPDATE texts and
// the list of bound values are built apart, so they rely on one shared column order. SQLite
// failures become a StoreError kind in sqlError(), and callers add the context.
QString nextConnectionName()
{
    // Qt finds connections by name, and adding one under a name in use replaces the older
    // connection, so two stores open at once need different names.
    static QAtomicInt counter;
    return QStringLiteral("ObjectStore-%1").arg(counter.fetchAndAddRelaxed(1));
}

// SQLite's primary result codes that decide what kind of failure it was.
enum SqliteCode {
    SqliteBusy = 5,
    SqliteLocked = 6,
    SqliteReadOnly = 8,
    SqliteCorrupt = 11,
    SqliteCantOpen = 14,
    SqliteConstraint = 19,
    SqliteNotADatabase = 26,
};

}  // namespace

// ---- the private part: connection and statements ----

ObjectStorePrivate::~ObjectStorePrivate()
{
    // Releases the connection even when the private part goes away without ObjectStore::close().
    closeConnection();
}

// The gate for changes: an empty StoreError means that writing is allowed. The open check comes
// first, because open() sets readOnly while the store still counts as closed.
StoreError ObjectStorePrivate::writable() const
{
    if (!open)
        return StoreError::make(StoreError::NotOpen, QStringLiteral("the store is not open"));
    if (readOnly)
        return StoreError::make(StoreError::ReadOnly, QStringLiteral("the store was opened read-only"));
    return {};
}

StoreError ObjectStorePrivate::sqlError(const QSqlError &error, const QString &context)
{
    // Codes not listed below stay Other, which open() and migrate() then turn into a kind that
    // fits their step. Example of the masking: 2067, a broken UNIQUE constraint, is 8 * 256 + 19,
    // so its low byte gives 19 and the kind Constraint.
    StoreError::Kind kind = StoreError::Other;
    switch (error.nativeErrorCode().toInt() & 0xff) {  // extended codes carry the primary one in the low byte
    case SqliteBusy:
    case SqliteLocked: kind = StoreError::Busy; break;
    case SqliteReadOnly: kind = StoreError::ReadOnly; break;
    case SqliteCorrupt:
    case SqliteNotADatabase: kind = StoreError::Damaged; break;
    case SqliteCantOpen: kind = StoreError::CannotOpen; break;
    case SqliteConstraint: kind = StoreError::Constraint; break;
    default: break;
    }
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown SQLite error");
    return StoreError::make(kind, text).within(context);
}

// Prepares each SQL text once and keeps the query under that text until the connection closes. The
// pointer leads into the cache, so it must not outlive closeConnection(). On failure the result is
// null, *error is set and nothing is cached, so a later call prepares again; on success *error is
// left as it was.
QSqlQuery *ObjectStorePrivate::statement(const QString &sql, StoreError *error)
{
    auto found = statements.find(sql);
    if (found == statements.end()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(sql)) {
            *error = sqlError(query.lastError(), QString());
            return nullptr;
        }
        found = statements.insert(sql, query);
    }
    return &found.value();
}

// Runs one statement outside the cache, binding the values to its question marks in order. The
// query is local, so nothing stays open after the return. It does not look at the open flag, which
// lets open() and the migrations use it before the store counts as open.
StoreError ObjectStorePrivate::execute(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return sqlError(query.lastError(), QString());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return sqlError(query.lastError(), QString());
    return {};
}

// SQLite transactions do not nest, so each successful call has to be matched by commit() or
// rollbackTransaction() before the next one.
StoreError ObjectStorePrivate::begin()
{
    // IMMEDIATE takes the write lock at once, so two writers never deadlock halfway through.
    return execute(QStringLiteral("BEGIN IMMEDIATE"));
}

// A COMMIT that fails, for instance on a lock, can leave the transaction open; the caller then has
// to call rollbackTransaction(), as migrate() does.
StoreError ObjectStorePrivate::commit()
{
    StoreError e = execute(QStringLiteral("COMMIT"));
    if (e.ok())
        sortRanks.clear();  // the committed rows may sort differently now
    return e;
}

// Ends the reads of cached statements first, so that no half-read result is open when the rows
// under it change back. The result of ROLLBACK is ignored on purpose: after some errors SQLite has
// already rolled back by itself and reports that no transaction is active.
void ObjectStorePrivate::rollbackTransaction()
{
    for (QSqlQuery &query : statements)
        query.finish();
    execute(QStringLiteral("ROLLBACK"));
}

// Can be called again without harm: the empty connection name marks that there is nothing left to
// remove.
void ObjectStorePrivate::closeConnection()
{
    // The cached queries belong to the connection, so they have to go before it is closed and
    // removed.
    statements.clear();
    sortRanks.clear();
    if (!connectionName.isEmpty()) {
        db.close();
        // removeDatabase() expects that no QSqlDatabase object still refers to the connection, and
        // this member is one, so it is emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        connectionName.clear();
    }
    open = false;
}

// ---- SQL text ----

QString ObjectStorePrivate::quoted(const QString &name)
{
    // Nothing inside the name is escaped: a double quote in it would end the identifier early, so
    // names must not contain one.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString ObjectStorePrivate::columnType(StoreEntity::Type type)
{
    switch (type) {
    case StoreEntity::Type::Text: return QStringLiteral("TEXT");
    case StoreEntity::Type::Integer: return QStringLiteral("INTEGER");
    case StoreEntity::Type::Real: return QStringLiteral("REAL");
    case StoreEntity::Type::Bytes: return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

// The order is a contract with whoever reads the row: id in column 0, attribute i in column 1 + i,
// then the relationships after the last attribute. With the alias t, an attribute name and a
// relationship kit this gives t.id, t."name", t."kit". Folded columns are left out, as they serve
// searching and not the record's values.
QString ObjectStorePrivate::selectList(int entity, const QString &alias) const
{
    const StoreEntity &e = schema->entities()[entity];
    QStringList columns{alias + QStringLiteral(".id")};
    for (const StoreEntity::Attribute &attribute : e.attributes())
        columns.append(alias + QLatin1Char('.') + quoted(attribute.name));
    for (const StoreEntity::Relationship &relationship : e.relationships())
        columns.append(alias + QLatin1Char('.') + quoted(relationship.name));
    return columns.join(QStringLiteral(", "));
}

namespace {
// Fixes the order that insertStatement() and updateStatement() share with rowValues(): each
// attribute, directly followed by its folded column if it has one, then the relationships. A
// folded name, a plain size and a relationship kit make four columns. Change the order here and in
// rowValues() together, or values land in the wrong columns.
QStringList writtenColumns(const StoreEntity &e)
{
    QStringList columns;
    for (const StoreEntity::Attribute &attribute : e.attributes()) {
        columns.append(ObjectStorePrivate::quoted(attribute.name));
        if (attribute.folded())
            columns.append(ObjectStorePrivate::quoted(attribute.foldedColumn()));
    }
    for (const StoreEntity::Relationship &relationship : e.relationships())
        columns.append(ObjectStorePrivate::quoted(relationship.name));
    return columns;
}
}  // namespace

// The id is not among the columns, so SQLite assigns it.
QString ObjectStorePrivate::insertStatement(int entity) const
{
    const StoreEntity &e = schema->entities()[entity];
    const QStringList columns = writtenColumns(e);
    // An entity without attributes and relationships has only its id, and SQLite does not accept
    // an empty column list, hence the separate form.
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(e.name()));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(e.name()), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The id is the last question mark, so it has to be bound after the values from rowValues().
QString ObjectStorePrivate::updateStatement(int entity) const
{
    const StoreEntity &e = schema->entities()[entity];
    QStringList assignments;
    for (const QString &column : writtenColumns(e))
        assignments.append(column + QStringLiteral(" = ?"));
    // With no columns to set there is no valid UPDATE, so the empty string tells the caller that
    // there is nothing to run.
    if (assignments.isEmpty())
        return QString();
    return QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(quoted(e.name()), assignments.join(QStringLiteral(", ")));
}

QVariant ObjectStorePrivate::storedValue(const QVariant &value, StoreEntity::Type type)
{
    // A typed null binds as SQL NULL.
    if (!value.isValid()) {
        switch (type) {
        case StoreEntity::Type::Text: return QVariant(QMetaType::fromType<QString>());
        case StoreEntity::Type::Integer: return QVariant(QMetaType::fromType<qlonglong>());
        case StoreEntity::Type::Real: return QVariant(QMetaType::fromType<double>());
        case StoreEntity::Type::Bytes: return QVariant(QMetaType::fromType<QByteArray>());
        }
    }
    return value;
}

// Gives the values for the columns of writtenColumns(), in the same order. It takes m_values to
// run parallel to the entity's attributes and m_links to its relationships.
QVariantList ObjectStorePrivate::rowValues(const StoreRecord &record) const
{
    const StoreEntity &e = schema->entities()[record.m_entity];
    QVariantList values;
    // An upper bound: at most two values for an attribute, its own and the folded one, and one for
    // a relationship.
    values.reserve(e.attributes().size() * 2 + e.relationships().size());
    for (qsizetype i = 0; i < e.attributes().size(); ++i) {
        const StoreEntity::Attribute &attribute = e.attributes()[i];
        const QVariant &value = record.m_values[i];
        values.append(storedValue(value, attribute.type));
        // The folded text is computed from the value on each write, so the two columns cannot
        // drift apart. A missing value gives NULL in both.
        if (attribute.folded())
            values.append(value.isValid() ? QVariant(foldedForSearch(value.toString()))
                                          : QVariant(QMetaType::fromType<QString>()));
    }
    for (const StoreRecord::Link &link : record.m_links) {
        const qint64 target = record.linkTarget(link);
        // A target of 0 means that the link points at nothing. It has to be stored as NULL, since
        // a 0 would count as a reference to a row with that id and break the foreign key.
        values.append(target ? QVariant(qlonglong(target)) : QVariant(QMetaType::fromType<qlonglong>()));
    }
    return values;
}

// Accepts a value only if its type suits the attribute, and brings it to the one form used for
// that type. Text is not parsed: the string "5" is refused for an Integer, while true becomes 1.
// On refusal the result is false and *converted stays untouched. An invalid variant is accepted
// for every type and means no value.
bool ObjectStorePrivate::convertValue(const QVariant &given, StoreEntity::Type type, QVariant *converted)
{
    if (!given.isValid()) {
        *converted = QVariant();
        return true;
    }
    const int id = given.metaType().id();
    const bool integral = id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong
                          || id == QMetaType::ULongLong || id == QMetaType::Long || id == QMetaType::ULong
                          || id == QMetaType::Short || id == QMetaType::UShort || id == QMetaType::Bool;
    switch (type) {
    case StoreEntity::Type::Text:
        if (id != QMetaType::QString)
            return false;
        *converted = given.toString().isNull() ? QVariant() : given;
        return true;
    case StoreEntity::Type::Integer:
        if (!integral)
            return false;
        // SQLite integers are signed 64-bit. 9223372036854775807 still fits, but
        // 9223372036854775808 would turn negative in toLongLong(), so it is refused.
        if (id == QMetaType::ULongLong && given.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return false;
        *converted = QVariant(qlonglong(given.toLongLong()));
        return true;
    case StoreEntity::Type::Real:
        // Whole numbers are welcome here, but a double holds them exactly only up to 2^53; larger
        // ones may be rounded.
        if (!integral && id != QMetaType::Double && id != QMetaType::Float)
            return false;
        *converted = QVariant(given.toDouble());
        return true;
    case StoreEntity::Type::Bytes:
        if (id != QMetaType::QByteArray)
            return false;
        *converted = given.toByteArray().isNull() ? QVariant() : given;
        return true;
    }
    return false;
}

QVariant ObjectStorePrivate::valueFromColumn(const QVariant &column, StoreEntity::Type type)
{
    // NULL comes back as an invalid variant, the same form convertValue() gives for no value.
    // Without this check a NULL text would read as an empty string and a NULL number as 0.
    if (column.isNull())
        return QVariant();
    switch (type) {
    case StoreEntity::Type::Text: return QVariant(column.toString());
    case StoreEntity::Type::Integer: return QVariant(qlonglong(column.toLongLong()));
    case StoreEntity::Type::Real: return QVariant(column.toDouble());
    case StoreEntity::Type::Bytes: return QVariant(column.toByteArray());
    }
    return QVariant();
}

// ---- opening: version, migrations, tables ----

StoreError ObjectStorePrivate::readVersion(int *version)
{
    // Leaves *version alone on failure. A file just made has no tables and the version 0, so
    // migrate() then starts with step 1.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Reading the schema touches the file's first pages: a file that is not a database, or whose
    // schema is damaged, says so here rather than at the first fetch.
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
        return sqlError(query.lastError(), QStringLiteral("reading the store"));
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return sqlError(query.lastError(), QStringLiteral("reading the store's version"));
    *version = query.value(0).toInt();
    return {};
}

// Runs the steps from + 1 up to the schema's version, in order: a file at 1 under a schema at 3
// gets steps 2 and 3, then the version 3. One transaction covers it all, so a failure in step 3
// undoes step 2 as well and the file stays at 1.
StoreError ObjectStorePrivate::migrate(int from)
{
    if (StoreError e = begin(); !e.ok())
        return e.within(QStringLiteral("upgrading the store"));
    for (int version = from + 1; version <= schema->version(); ++version) {
        // The step object lives for one round of the loop, so a migration must not keep a
        // reference to it.
        StoreMigration step(this, version);
        StoreError e = schema->migrationTo(version)(step);
        if (!e.ok()) {
            rollbackTransaction();
            // Only the vague kinds become Schema. Busy, ReadOnly, Damaged and the like keep their
            // kind, since the caller may act on them differently.
            if (e.kind == StoreError::Other || e.kind == StoreError::Invalid)
                e.kind = StoreError::Schema;
            return e.within(QStringLiteral("upgrading the store to version %1").arg(version));
        }
    }
    // The version is part of the file's header and so of this transaction.
    if (StoreError e = execute(QStringLiteral("PRAGMA user_version = %1").arg(schema->version())); !e.ok()) {
        rollbackTransaction();
        return e.within(QStringLiteral("upgrading the store"));
    }
    if (StoreError e = commit(); !e.ok()) {
        rollbackTransaction();
        return e.within(QStringLiteral("upgrading the store"));
    }
    return {};
}

// Checks names only: a column's type is not compared, and columns the schema does not know are
// tolerated. It stops at the first thing missing.
StoreError ObjectStorePrivate::verifyTables()
{
    for (const StoreEntity &entity : schema->entities()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(entity.name()))))
            return sqlError(query.lastError(), QStringLiteral("reading the table %1").arg(entity.name()));
        QSet<QString> columns;
        while (query.next())
            columns.insert(query.value(1).toString());
        if (columns.isEmpty())
            return StoreError::make(StoreError::Schema, QStringLiteral("the store has no table %1").arg(entity.name()));
        QStringList wanted{QStringLiteral("id")};
        for (const StoreEntity::Attribute &attribute : entity.attributes()) {
            wanted.append(attribute.name);
            if (attribute.folded())
                wanted.append(attribute.foldedColumn());
        }
        for (const StoreEntity::Relationship &relationship : entity.relationships())
            wanted.append(relationship.name);
        for (const QString &column : wanted)
            if (!columns.contains(column))
                return StoreError::make(StoreError::Schema,
                                        QStringLiteral("the store lacks the column %1.%2").arg(entity.name(), column));
    }
    return {};
}

// ---- migration steps ----

StoreError StoreMigration::createEntity(const StoreEntity &entity)
{
    // Identifiers cannot be bound as values and go into the SQL as text, so they are checked
    // first. Every name check in this method comes before the first statement runs.
    if (!StoreEntity::isValidName(entity.name()))
        return StoreError::make(StoreError::Invalid, QStringLiteral("\"%1\" cannot name an entity").arg(entity.name()));
    // AUTOINCREMENT keeps SQLite from giving the id of a deleted row to a new one, so an old id
    // cannot come to mean another record.
    QStringList columns{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    QStringList indexes;
    const QString table = ObjectStorePrivate::quoted(entity.name());
    for (const StoreEntity::Attribute &attribute : entity.attributes()) {
        if (!StoreEntity::isValidName(attribute.name))
            return StoreError::make(StoreError::Invalid, QStringLiteral("\"%1\" cannot name an attribute").arg(attribute.name));
        columns.append(ObjectStorePrivate::quoted(attribute.name) + QLatin1Char(' ')
                       + ObjectStorePrivate::columnType(attribute.type));
        if (attribute.folded())
            columns.append(ObjectStorePrivate::quoted(attribute.foldedColumn()) + QStringLiteral(" TEXT"));
        if (attribute.indexed())
            indexes.append(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                               .arg(ObjectStorePrivate::quoted(entity.name() + QLatin1Char('_') + attribute.name), table,
                                    ObjectStorePrivate::quoted(attribute.name)));
    }
    for (const StoreEntity::Relationship &relationship : entity.relationships()) {
        if (!StoreEntity::isValidName(relationship.name) || !StoreEntity::isValidName(relationship.target))
            return StoreError::make(StoreError::Invalid, QStringLiteral("\"%1\" cannot name a relationship").arg(relationship.name));
        // SQLite does not look for the referenced table when it creates this one, so entities that
        // point at each other can be created in either order. The cascade works only with foreign
        // keys switched on, which open() does for its connection.
        columns.append(QStringLiteral("%1 INTEGER REFERENCES %2(id) ON DELETE CASCADE")
                           .arg(ObjectStorePrivate::quoted(relationship.name), ObjectStorePrivate::quoted(relationship.target)));
        // The cascade and the inverses look records up by this column.
        indexes.append(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                           .arg(ObjectStorePrivate::quoted(entity.name() + QLatin1Char('_') + relationship.name), table,
                                ObjectStorePrivate::quoted(relationship.name)));
    }
    if (StoreError e = m_store->execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
        !e.ok())
        return e.within(QStringLiteral("creating %1").arg(entity.name()));
    // The indexes can be made only once their table exists, so they were collected above and run
    // here.
    for (const QString &index : std::as_const(indexes))
        if (StoreError e = m_store->execute(index); !e.ok())
            return e.within(QStringLiteral("indexing %1").arg(entity.name()));
    return {};
}

// Rows already in the table get NULL in the new column and in its folded column, so the two agree
// without a pass over the rows.
StoreError StoreMigration::addAttribute(const QString &entity, const StoreEntity::Attribute &attribute)
{
    if (!StoreEntity::isValidName(entity) || !StoreEntity::isValidName(attribute.name))
        return StoreError::make(StoreError::Invalid, QStringLiteral("\"%1.%2\" cannot name an attribute").arg(entity, attribute.name));
    if (attribute.folded() && attribute.type != StoreEntity::Type::Text)
        return StoreError::make(StoreError::Invalid, QStringLiteral("%1.%2 is folded but holds no text").arg(entity, attribute.name));
    const QString table = ObjectStorePrivate::quoted(entity);
    const QString context = QStringLiteral("adding %1.%2").arg(entity, attribute.name);
    if (StoreError e = m_store->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                            .arg(table, ObjectStorePrivate::quoted(attribute.name),
                                                 ObjectStorePrivate::columnType(attribute.type)));
        !e.ok())
        return e.within(context);
    if (attribute.folded())
        if (StoreError e = m_store->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                                                .arg(table, ObjectStorePrivate::quoted(attribute.foldedColumn())));
            !e.ok())
            return e.within(context);
    if (attribute.indexed())
        if (StoreError e = m_store->execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                                .arg(ObjectStorePrivate::quoted(entity + QLatin1Char('_') + attribute.name),
                                                     table, ObjectStorePrivate::quoted(attribute.name)));
            !e.ok())
            return e.within(context);
    return {};
}

// Adds the folded column to an attribute that exists already and fills it for the rows present.
// Running it again is harmless: the column is kept and its values are computed anew.
StoreError StoreMigration::foldAttribute(const QString &entity, const QString &attribute)
{
    if (!StoreEntity::isValidName(entity) || !StoreEntity::isValidName(attribute))
        return StoreError::make(StoreError::Invalid, QStringLiteral("\"%1.%2\" cannot name an attribute").arg(entity, attribute));
    const QString table = ObjectStorePrivate::quoted(entity);
    // This has to be the same name that foldedColumn() gives for the attribute, because
    // verifyTables() and the write statements look for that one.
    const QString shadowName = attribute + QStringLiteral("__folded");
    const QString shadow = ObjectStorePrivate::quoted(shadowName);
    const QString context = QStringLiteral("folding %1.%2").arg(entity, attribute);
    QSqlQuery query(m_store->db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return ObjectStorePrivate::sqlError(query.lastError(), context);
    // ALTER TABLE fails on a column that is already there, so the table's columns are searched
    // first.
    bool hasShadow = false;
    while (query.next())
        hasShadow = hasShadow || query.value(1).toString() == shadowName;
    // Ends the read of the table's layout before ALTER TABLE changes it.
    query.finish();
    if (!hasShadow)
        if (StoreError e = m_store->execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(table, shadow)); !e.ok())
            return e.within(context);
    if (!query.exec(QStringLiteral("SELECT id, %1 FROM %2").arg(ObjectStorePrivate::quoted(attribute), table)))
        return ObjectStorePrivate::sqlError(query.lastError(), context);
    // All rows are read into memory before the first UPDATE, so the table is not changed under a
    // running SELECT. A row without text keeps a null here and stays NULL in the folded column.
    QList<std::pair<qlonglong, QVariant>> values;
    while (query.next())
        values.append({query.value(0).toLongLong(),
                       query.isNull(1) ? QVariant(QMetaType::fromType<QString>()) : QVariant(foldedForSearch(query.value(1).toString()))});
    query.finish();
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, shadow);
    // The braces follow the order of the question marks: the folded text first, then the id.
    for (const auto &[id, folded] : std::as_const(values))
        if (StoreError e = m_store->execute(update, {folded, id}); !e.ok())
            return e.within(context);
    return {};
}

// Runs inside the transaction of migrate(), so the statement must not begin, commit or roll back
// one itself; a COMMIT here would make a half-done upgrade permanent. Qt's SQLite driver takes one
// statement per call.
StoreError StoreMigration::execute(const QString &statement, const QVariantList &values)
{
    return m_store->execute(statement, values);
}

// ---- the store ----

ObjectStore::ObjectStore() : d(std::make_shared<ObjectStorePrivate>()) {}

// Goes through close(), so pending work is dropped and not saved.
ObjectStore::~ObjectStore()
{
    close();
}

// The arguments are checked before a connection exists, so those failures have nothing to undo.
// Later ones have to close the connection again.
StoreError ObjectStore::open(const QString &path, std::shared_ptr<const StoreSchema> schema, const Options &options)
{
    // Comes before the checks: a call with a bad path or schema still closes the store that was
    // open.
    close();
    if (!schema)
        return StoreError::make(StoreError::Invalid, QStringLiteral("no schema"));
    if (const QString problem = schema->validate(); !problem.isEmpty())
        return StoreError::make(StoreError::Invalid, problem);
    if (path.isEmpty())
        return StoreError::make(StoreError::CannotOpen, QStringLiteral("no path for the store"));
    const QFileInfo info(path);
    // SQLite makes a missing file when it may write, so a missing file is an error only for a
    // read-only store.
    if (options.readOnly && !info.exists())
        return StoreError::make(StoreError::CannotOpen, QStringLiteral("there is no store at %1").arg(path));
    if (info.isDir())
        return StoreError::make(StoreError::CannotOpen, QStringLiteral("%1 is a folder").arg(path));

    d->connectionName = nextConnectionName();
    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connectionName);
    d->db.setDatabaseName(path);
    // Connect options take effect when the connection opens, so they are set before db.open(). A
    // negative timeout counts as 0, which means failing at once on a lock.
    QStringList connectOptions{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(0, options.busyTimeoutMs))};
    if (options.readOnly)
        connectOptions.append(QStringLiteral("QSQLITE_OPEN_READONLY"));
    d->db.setConnectOptions(connectOptions.join(QLatin1Char(';')));
    if (!d->db.open()) {
        StoreError e = ObjectStorePrivate::sqlError(d->db.lastError(), QStringLiteral("opening %1").arg(path));
        if (e.kind == StoreError::Other)
            e.kind = StoreError::CannotOpen;
        d->closeConnection();
        return e;
    }
    d->path = path;
    d->readOnly = options.readOnly;
    // The parameter is empty after the move, so the code below has to use d->schema.
    d->schema = std::move(schema);

    // Every failure from here on goes through this, which drops the connection and the schema. The
    // open flag needs no reset, as it is set only at the very end.
    auto fail = [this](StoreError e) {
        d->closeConnection();
        d->schema.reset();
        return e;
    };
    // Per connection, and only outside a transaction.
    if (StoreError e = d->execute(QStringLiteral("PRAGMA foreign_keys = ON")); !e.ok())
        return fail(e.within(QStringLiteral("opening %1").arg(path)));
    // SQLite keeps 2 MiB of pages by default; a library of tens of thousands of graphics is larger,
    // and every search that scans it would read it from the file again.
    if (StoreError e = d->execute(QStringLiteral("PRAGMA cache_size = -32768")); !e.ok())
        return fail(e.within(QStringLiteral("opening %1").arg(path)));
    int version = 0;
    if (StoreError e = d->readVersion(&version); !e.ok())
        return fail(e);
    // Under a schema at 3, a file at 4 is refused here before anything is written to it, a file at
    // 1 is migrated below, and a file at 3 skips both branches.
    if (version > d->schema->version())
        return fail(StoreError::make(StoreError::NewerVersion,
                                     QStringLiteral("the store %1 was made by a later version of the program (its version is %2, "
                                                    "this program knows %3)")
                                         .arg(path)
                                         .arg(version)
                                         .arg(d->schema->version())));
    if (version < d->schema->version()) {
        if (options.readOnly)
            return fail(StoreError::make(StoreError::ReadOnly,
                                         QStringLiteral("the store %1 needs upgrading from version %2, and it was opened read-only")
                                             .arg(path)
                                             .arg(version)));
        if (StoreError e = d->migrate(version); !e.ok())
            return fail(e);
    }
    // Runs after the migrations, so it also catches a step that did not build what the schema
    // describes.
    if (StoreError e = d->verifyTables(); !e.ok())
        return fail(e);
    // One empty entry per entity, at the same index the entity has in the schema.
    d->live.assign(d->schema->entities().size(), {});
    // Set last, so writable() refuses changes until the version and the tables have been checked.
    d->open = true;
    return {};
}

void ObjectStore::close()
{
    // A new private part: records handed out lose their store (their weak pointer expires).
    if (d->connectionName.isEmpty() && !d->open && d->live.empty())
        return;
    // Has to run while the connection and the private part are still in place; the next two lines
    // take both away.
    rollback();
    d->closeConnection();
    d = std::make_shared<ObjectStorePrivate>();
}

bool ObjectStore::isOpen() const
{
    return d->open;
}

bool ObjectStore::isReadOnly() const
{
    return d->readOnly;
}

QString ObjectStore::path() const
{
    return d->path;
}

// Null while the store is closed. The store owns a share of the schema only until it closes, so a
// caller that needs it longer should hold its own shared pointer.
const StoreSchema *ObjectStore::schema() const
{
    return d->schema.get();
}

// Works on the path alone and does not notice a store that has the file open, so close the store
// first.
bool ObjectStore::removeFiles(const QString &path)
{
    // A file that is not there counts as removed, so a path without any store gives true.
    bool clean = true;
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = path + suffix;
        // exists() follows links and is false for one whose target is gone, so links are asked
        // about separately. remove() stands before clean so that it still runs after an earlier
        // file could not be deleted.
        if (QFileInfo(file).exists() || QFileInfo(file).isSymLink())
            clean = QFile::remove(file) && clean;
    }
    return clean;
}
