/*
 * Opens an ObjectStore with a three-entity schema on a file in a temporary folder that lives as
 * long as the fixture. addKit and addObject insert records and leave saving to the test.
 * fetchNames and names turn what the store answers into plain lists for comparison, while
 * withConnection and scalar read the file through a connection of their own and so see only
 * committed rows. A test therefore has to save before it looks past the store.
 */
#pragma once
// What the object store's tests share: a small schema shaped like the kit library (kits, their
// graphics, and a one-to-one detail of a graphic), a fixture with a fresh folder for store files, and
// helpers that look at a store file with SQLite directly, past the store.
#include "ObjectStore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Kept outside the namespace below, next to StoreError itself, because GoogleTest finds PrintTo by
// argument lookup.
inline void PrintTo(const StoreError &error, std::ostream *os)
{
    *os << StoreError::kindName(error.kind).toStdString() << " (" << error.message.toStdString() << ")";
}

namespace StoreTest {

// A Folded text has a second column beside it, such as name__folded beside name, which raw SQL in
// the tests has to fill as well.
inline StoreEntity kitEntity()
{
    return StoreEntity(QStringLiteral("Kit"))
        .text(QStringLiteral("UID"), StoreEntity::Indexed)
        .text(QStringLiteral("name"), StoreEntity::Folded)
        .text(QStringLiteral("author"), StoreEntity::Folded);
}

// type is Indexed but not Folded, unlike name, although tests sort it ignoring case too. The last
// argument of toOne names the way back, so a kit reaches its graphics as "objects".
inline StoreEntity objectEntity()
{
    return StoreEntity(QStringLiteral("Object"))
        .text(QStringLiteral("name"), StoreEntity::Folded)
        .text(QStringLiteral("tagString"), StoreEntity::Folded)
        .text(QStringLiteral("type"), StoreEntity::Indexed)
        .integer(QStringLiteral("index"))
        .bytes(QStringLiteral("thumbnail"))
        .toOne(QStringLiteral("kit"), QStringLiteral("Kit"), QStringLiteral("objects"));
}

// The inverse is declared ToOne as well, which makes "detail" on an object a single record and not
// a list.
inline StoreEntity detailEntity()
{
    return StoreEntity(QStringLiteral("Detail"))
        .real(QStringLiteral("weight"))
        .toOne(QStringLiteral("object"), QStringLiteral("Object"), QStringLiteral("detail"), StoreEntity::InverseKind::ToOne);
}

// Version 1: the three entities as above.
inline std::shared_ptr<StoreSchema> kitSchema()
{
    auto schema = std::make_shared<StoreSchema>(QStringLiteral("TestKits"));
    schema->entity(kitEntity()).entity(objectEntity()).entity(detailEntity());
    // Builds the tables from the same functions that declare the entities, so the two descriptions
    // can't drift apart. Each table comes after the one it refers to, Kit, Object, Detail, and the
    // first error skips the rest and is returned.
    schema->migration(1, [](StoreMigration &m) {
        StoreError e = m.createEntity(kitEntity());
        if (e.ok())
            e = m.createEntity(objectEntity());
        if (e.ok())
            e = m.createEntity(detailEntity());
        return e;
    });
    return schema;
}

class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Only forms the path and creates nothing. Calls with the same name within a test lead to the
    // same file, which lets a test reopen its store.
    QString filePath(const QString &name = QStringLiteral("store.sqlite")) const { return m_dir.filePath(name); }

    // A store on a fresh file (or the given one), open, with the kit schema; a failure fails the test.
    std::unique_ptr<ObjectStore> openStore(const QString &path = QString(), ObjectStore::Options options = {})
    {
        auto store = std::make_unique<ObjectStore>();
        const StoreError e = store->open(path.isEmpty() ? filePath() : path, kitSchema(), options);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // After a failed open the caller still gets the store object.
        EXPECT_TRUE(e.ok()) << e.message.toStdString();
        return store;
    }

    static RecordPtr addKit(ObjectStore &store, const QString &name, const QString &author = QString())
    {
        RecordPtr kit = store.insert(QStringLiteral("Kit"));
        EXPECT_TRUE(kit);
        EXPECT_TRUE(kit->setValue(QStringLiteral("name"), name).ok());
        // Tests for null and not for empty: left out, the author stays unset, while an empty but
        // non-null text is stored as a value.
        if (!author.isNull()) {
            EXPECT_TRUE(kit->setValue(QStringLiteral("author"), author).ok());
        }
        return kit;
    }

    // The index is written even when it is left at 0, so it is never missing. A null kit leaves
    // the relationship unset.
    static RecordPtr addObject(ObjectStore &store, const RecordPtr &kit, const QString &name, qint64 index = 0)
    {
        RecordPtr object = store.insert(QStringLiteral("Object"));
        EXPECT_TRUE(object);
        EXPECT_TRUE(object->setValue(QStringLiteral("name"), name).ok());
        EXPECT_TRUE(object->setValue(QStringLiteral("index"), index).ok());
        if (kit) {
            EXPECT_TRUE(object->setRelated(QStringLiteral("kit"), kit).ok());
        }
        return object;
    }

    static QStringList names(const QList<RecordPtr> &records, const QString &key = QStringLiteral("name"))
    {
        QStringList list;
        for (const RecordPtr &record : records)
            list.append(record->text(key));
        return list;
    }

    // An error counts as a test failure but still returns the names that were fetched, so the
    // caller's comparison runs too.
    static QStringList fetchNames(ObjectStore &store, const QString &entity, const StorePredicate &predicate = {},
                                  const QList<StoreSortDescriptor> &sorts = {})
    {
        const StoreFetchResult result = store.fetch({entity, predicate, sorts});
        EXPECT_TRUE(result.error.ok()) << result.error.message.toStdString();
        return names(result.records);
    }

    // Runs work on a second SQLite connection to the file, past the store.
    void withConnection(const QString &path, const std::function<void(QSqlDatabase &)> &work)
    {
        // Qt knows connections by name for the whole process, so each call takes a new number and
        // nested calls don't replace one another's connection.
        const QString name = QStringLiteral("store-test-%1").arg(++m_connections);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            work(db);
            db.close();
        }
        // Has to come after the inner block, where the last QSqlDatabase handle dies; Qt warns
        // about removing a connection that is still in use. For the same reason work must not let
        // a query outlive its call.
        QSqlDatabase::removeDatabase(name);
    }

    // Answers the first column of the first row, or an invalid variant when the statement fails or
    // finds no row.
    QVariant scalar(const QString &path, const QString &sql)
    {
        QVariant value;
        withConnection(path, [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        });
        return value;
    }

    // An unreadable file gives an empty array, which can't equal a real digest of 32 bytes.
    static QByteArray fileDigest(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

private:
    QTemporaryDir m_dir;
    int m_connections = 0;
};

}  // namespace StoreTest
